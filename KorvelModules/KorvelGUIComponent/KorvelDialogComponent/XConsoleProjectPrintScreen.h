#pragma once

#include "KorvelJuceHeader.h"

class XBaseContainer;

/*  The drawings of a project and how to export them: the project overview and every printable
    container below it, each with a toggle, exported as one JPEG picture per drawing into a chosen
    directory, as one DXF file of all drawings, or as one DXF file per drawing in a directory.

    Every file is written through a temporary file beside it and replaced in one step; a drawing
    that could not be written is named in a warning, and the success message comes only when
    every file was written. The export runs to its end inside the click, on the message thread. */
class XConsoleProjectPrintScreen : public Component,
                                   public Button::Listener,
                                   public ComboBox::Listener
{
public:
    XConsoleProjectPrintScreen();
    ~XConsoleProjectPrintScreen() override;

    // Lists the drawings of the project (null: none), every toggle on, and sizes the screen.
    void XactivateScreen (XBaseContainer* project);
    void XdeActivateScreen();

    // The format box's items and the save-mode box's items.
    static constexpr int C_formatJPEG = 1;
    static constexpr int C_formatDXF = 2;
    static constexpr int C_saveSingleFile = 1;
    static constexpr int C_saveSeparateFiles = 2;

    // The file name of a drawing: its name with every "/" as ":", then the extension.
    static String XgetDrawingFileName (const String& drawingName, bool dxf);

    XBaseContainer* XgetProject() const noexcept                  { return project; }
    const Array<XBaseContainer*>& XgetContainers() const noexcept  { return containers; }
    const StringArray& XgetDrawingNames() const noexcept           { return names; }
    int XgetToggleCount() const noexcept                           { return toggles.size(); }
    ToggleButton* XgetToggle (int index) const noexcept            { return toggles[index]; }
    ComboBox& XgetFormatBox() noexcept                             { return formatBox; }
    ComboBox& XgetSaveModeBox() noexcept                           { return saveModeBox; }
    TextButton& XgetExportButton() noexcept                        { return exportButton; }
    Label& XgetDescriptionLabel() noexcept                         { return descriptionLabel; }
    Label& XgetSaveModeLabel() noexcept                            { return saveModeLabel; }
    int XgetFormatGroupTop() const noexcept                        { return formatTop; }
    int XgetSelectionGroupTop() const noexcept                     { return selectionTop; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    void comboBoxChanged (ComboBox* box) override;

private:
    // The containers below `container` that print, depth first in child order.
    void XfindPrintContainer (XBaseContainer* container);
    void xaddDrawing (XBaseContainer* container);
    void XremoveContainerSelectButton();
    void XcheckExportEnable();
    void xupdateDescription();
    void xexport();

    // The ticked drawings: their containers and file names.
    void xtakeDrawings (Array<XBaseContainer*>& taken, StringArray& fileNames, bool dxf) const;
    // Asks before files of the names in the directory are replaced; true to go on.
    static bool xconfirmReplacing (const File& directory, const StringArray& fileNames);
    void xexportJPEG (const File& directory, const Array<XBaseContainer*>& taken, const StringArray& fileNames);
    void xexportSingleDXF (Array<XBaseContainer*>& taken);
    void xexportSeparateDXF (const File& directory, Array<XBaseContainer*>& taken, const StringArray& fileNames);
    // A warning that names the files that could not be written.
    static void xwarnFailed (const StringArray& failedFiles);

    XBaseContainer* project = nullptr;
    Label formatLabel;
    Label saveModeLabel;
    Label descriptionLabel;
    Label selectLabel;
    ComboBox formatBox;
    ComboBox saveModeBox;
    TextButton exportButton;
    OwnedArray<ToggleButton> toggles;
    Array<XBaseContainer*> containers;
    StringArray names;
    int formatTop = 0;
    int selectionTop = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleProjectPrintScreen)
};
