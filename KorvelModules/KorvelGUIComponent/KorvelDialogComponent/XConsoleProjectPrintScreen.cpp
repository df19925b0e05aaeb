#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPrintScreen.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDocumentEditor.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    constexpr int C_screenWidth = 500;
    constexpr int C_screenHeight = 400;
    constexpr int C_formatGroupHeight = 130;
    constexpr int C_toggleStep = 40;

    // The warning after an export that could not write every file: the text tables hold no
    // message for it, so it is written here, followed by the names of those files.
    const char* const C_failedFilesText = "The following files could not be saved:\n\n";

    void xsetupLabel (Label& label, const String& text, bool grey)
    {
        label.setText (text, dontSendNotification);
        label.setFont (Font (XLookAndFeel::C_fontSizeLarge));
        label.setJustificationType (Justification::centredLeft);
        if (grey)
            label.setColour (Label::textColourId, Colours::grey);
    }

    void xsetupBox (ComboBox& box)
    {
        box.setJustificationType (Justification::centredLeft);
        box.setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        box.setColour (ComboBox::textColourId, Colours::black);
    }
}

XConsoleProjectPrintScreen::XConsoleProjectPrintScreen()
{
    xsetupLabel (formatLabel, XLabelText::XgetLabel (617), false);
    xsetupLabel (saveModeLabel, XLabelText::XgetLabel (587), false);
    xsetupLabel (descriptionLabel, XLabelText::XgetLabel (620), true);
    xsetupLabel (selectLabel, XLabelText::XgetLabel (592), true);

    formatBox.addItem (XLabelText::XgetLabel (590), C_formatJPEG);
    formatBox.addItem (XLabelText::XgetLabel (593), C_formatDXF);
    saveModeBox.addItem (XLabelText::XgetLabel (588), C_saveSingleFile);
    saveModeBox.addItem (XLabelText::XgetLabel (589), C_saveSeparateFiles);
    xsetupBox (formatBox);
    xsetupBox (saveModeBox);
    formatBox.addListener (this);
    saveModeBox.addListener (this);

    exportButton.setButtonText (XLabelText::XgetLabel (618));
    exportButton.addListener (this);
    exportButton.setEnabled (false);

    for (Component* part : std::initializer_list<Component*> { &formatLabel, &saveModeLabel, &descriptionLabel, &selectLabel,
                                                               &formatBox, &saveModeBox, &exportButton })
        addAndMakeVisible (part);

    // The handlers set the texts and what is shown shortly after construction.
    formatBox.setSelectedId (C_formatJPEG, sendNotificationAsync);
    saveModeBox.setSelectedId (C_saveSeparateFiles, sendNotificationAsync);
    setSize (C_screenWidth, C_screenHeight);
}

XConsoleProjectPrintScreen::~XConsoleProjectPrintScreen()
{
    XremoveContainerSelectButton();
}

//==============================================================================
void XConsoleProjectPrintScreen::XactivateScreen (XBaseContainer* newProject)
{
    XremoveContainerSelectButton();
    containers.clear();
    names.clear();

    project = newProject;
    if (project != nullptr)
    {
        xaddDrawing (project);
        XfindPrintContainer (project);
    }

    formatTop = 10;
    selectionTop = 150;
    XcheckExportEnable();
    resized();
    setSize (getWidth(), selectionTop + 55 + C_toggleStep * toggles.size());
}

void XConsoleProjectPrintScreen::XdeActivateScreen()
{
    containers.clear();
    XremoveContainerSelectButton();
    names.clear();
    project = nullptr;
    XcheckExportEnable();
}

void XConsoleProjectPrintScreen::XfindPrintContainer (XBaseContainer* container)
{
    int index = 0;
    while (auto* child = container->XgetNextObject (index))
    {
        auto* childContainer = dynamic_cast<XBaseContainer*> (child);
        if (childContainer == nullptr)
            continue;

        if (childContainer->XgetchildPrintable())
            xaddDrawing (childContainer);
        XfindPrintContainer (childContainer);
    }
}

void XConsoleProjectPrintScreen::xaddDrawing (XBaseContainer* container)
{
    String name, text;

    if (auto* named = dynamic_cast<XNamedComponent*> (container))
    {
        auto* object = dynamic_cast<XBaseObject*> (container);
        auto* parent = object != nullptr ? dynamic_cast<XNamedComponent*> (object->XgetParent()) : nullptr;
        if (container == project)
        {
            name = named->XgetComponentName();
            text = name + XLabelText::XgetLabel (621);
        }
        else if (parent != nullptr)
        {
            name = parent->XgetComponentName();
            text = name + XLabelText::XgetLabel (622);
        }
        else
        {
            name = text = named->XgetComponentName();
        }
    }

    auto* toggle = toggles.add (new ToggleButton (text));
    toggle->setToggleState (true, dontSendNotification);
    toggle->addListener (this);
    addAndMakeVisible (toggle);
    containers.add (container);
    names.add (name);
}

void XConsoleProjectPrintScreen::XremoveContainerSelectButton()
{
    for (auto* toggle : toggles)
        removeChildComponent (toggle);
    toggles.clear();
}

void XConsoleProjectPrintScreen::XcheckExportEnable()
{
    bool anyOn = false;
    for (auto* toggle : toggles)
        anyOn = anyOn || toggle->getToggleState();
    exportButton.setEnabled (anyOn);
}

String XConsoleProjectPrintScreen::XgetDrawingFileName (const String& drawingName, bool dxf)
{
    return drawingName.replaceCharacter ('/', ':') + (dxf ? ".dxf" : ".jpg");
}

//==============================================================================
void XConsoleProjectPrintScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    XConsoleDialogLayout::XpaintGroup (g, getWidth(), formatTop, C_formatGroupHeight, "Format Setting", 400);
    XConsoleDialogLayout::XpaintGroup (g, getWidth(), selectionTop, C_toggleStep * toggles.size() + 40, "Drawing Selection", 400);
}

void XConsoleProjectPrintScreen::resized()
{
    const int w = getWidth(), f = formatTop, s = selectionTop;
    formatLabel.setBounds (75, f + 20, 120, 20);
    saveModeLabel.setBounds (75, f + 45, 120, 20);
    formatBox.setBounds (195, f + 20, w - 265, 20);
    saveModeBox.setBounds (195, f + 45, w - 265, 20);
    descriptionLabel.setBounds (195, f + 70, w - 265, 20);
    exportButton.setBounds ((w - 200) / 2, f + 95, 200, 30);
    selectLabel.setBounds (75, s + 20, 450, 20);
    for (int j = 0; j < toggles.size(); ++j)
        toggles[j]->setBounds (75, s + 45 + C_toggleStep * j, 450, 30);
}

void XConsoleProjectPrintScreen::comboBoxChanged (ComboBox* box)
{
    if (box == &formatBox)
    {
        const bool dxf = formatBox.getSelectedId() == C_formatDXF;
        saveModeLabel.setVisible (dxf);
        saveModeBox.setVisible (dxf);
        XcheckExportEnable();
        exportButton.setButtonText (XLabelText::XgetLabel (dxf ? 591 : 618));
    }
    xupdateDescription();
}

void XConsoleProjectPrintScreen::xupdateDescription()
{
    const bool single = formatBox.getSelectedId() == C_formatDXF && saveModeBox.getSelectedId() == C_saveSingleFile;
    descriptionLabel.setText (XLabelText::XgetLabel (single ? 619 : 620), dontSendNotification);
}

void XConsoleProjectPrintScreen::buttonClicked (Button* button)
{
    if (button == &exportButton)
        xexport();
    else if (toggles.contains (dynamic_cast<ToggleButton*> (button)))
        XcheckExportEnable();
}

//==============================================================================
void XConsoleProjectPrintScreen::xexport()
{
    auto* settings = XSystemSetting::XgetInstance();
    const bool dxf = formatBox.getSelectedId() == C_formatDXF;
    const bool single = dxf && saveModeBox.getSelectedId() == C_saveSingleFile;

    Array<XBaseContainer*> taken;
    StringArray fileNames;

    if (single)
    {
        xtakeDrawings (taken, fileNames, true);
        xexportSingleDXF (taken);
        return;
    }

    const File directory = XFileChooserBox::XbrowseForDirectory (XLiteral::XgetString (195), settings->lastBrowsedFolder);
    if (directory == File())
        return;
    settings->lastBrowsedFolder = directory;

    xtakeDrawings (taken, fileNames, dxf);
    if (! xconfirmReplacing (directory, fileNames))
        return;

    if (dxf)
        xexportSeparateDXF (directory, taken, fileNames);
    else
        xexportJPEG (directory, taken, fileNames);
}

void XConsoleProjectPrintScreen::xtakeDrawings (Array<XBaseContainer*>& taken, StringArray& fileNames, bool dxf) const
{
    for (int i = 0; i < toggles.size(); ++i)
    {
        if (! toggles[i]->getToggleState())
            continue;
        taken.add (containers[i]);
        fileNames.add (XgetDrawingFileName (names[i], dxf));
    }
}

bool XConsoleProjectPrintScreen::xconfirmReplacing (const File& directory, const StringArray& fileNames)
{
    String existing;
    for (const auto& fileName : fileNames)
        if (File (directory.getFullPathName() + "/" + fileName).exists())
            existing = "\"" + fileName + "\"\n" + existing;

    return existing.isEmpty() || XMessageBox::XshowYesNoMessage (XLiteral::XgetString (208) + existing + XLiteral::XgetString (199));
}

void XConsoleProjectPrintScreen::xexportJPEG (const File& directory, const Array<XBaseContainer*>& taken, const StringArray& fileNames)
{
    StringArray failed;

    for (int i = 0; i < taken.size(); ++i)
    {
        auto* container = taken[i];
        const File target (directory.getFullPathName() + "/" + fileNames[i]);

        // One editor at a time, over the real views of the drawing, as the designer sees it when
        // printing; the picture covers the whole drawing whatever the editor's own size.
        Image picture;
        {
            XDocumentEditor editor (container);
            editor.XinstantiateContainerGUIComponent();
            editor.XsetPrintingMode (true);
            const Rectangle<int> area (0, 0, container->XgetContainerWidth(), container->XgetContainerHeight());
            editor.setSize (area.getWidth(), area.getHeight());
            if (! area.isEmpty())
                picture = editor.createComponentSnapshot (area, false, 1.0f);
        }

        // The old file is replaced only once the new picture is complete.
        const bool written = picture.isValid() && XUtility::XwriteFileThroughTemp (target, [&picture] (FileOutputStream& out)
        {
            JPEGImageFormat jpeg;
            return jpeg.writeImageToStream (picture, out);
        });

        if (! written)
            failed.add (target.getFullPathName());
    }

    if (failed.isEmpty())
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (194) + directory.getFullPathName());
    else
        xwarnFailed (failed);
}

void XConsoleProjectPrintScreen::xexportSingleDXF (Array<XBaseContainer*>& taken)
{
    auto* settings = XSystemSetting::XgetInstance();
    const File file = XFileChooserBox::XbrowseForFileToSave (XLiteral::XgetString (197), settings->lastBrowsedFolder, "*.dxf");
    if (file == File())
        return;
    settings->lastBrowsedFolder = file.getParentDirectory();

    if (XDxfDocWriter::XgetInstance()->XsaveDXF (taken, file))
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (198) + file.getFullPathName());
    else
        xwarnFailed ({ file.getFullPathName() });
}

void XConsoleProjectPrintScreen::xexportSeparateDXF (const File& directory, Array<XBaseContainer*>& taken, const StringArray& fileNames)
{
    StringArray folders;
    for (int i = 0; i < fileNames.size(); ++i)
        folders.add (directory.getFullPathName() + "/");

    auto* writer = XDxfDocWriter::XgetInstance();
    if (writer->XsaveDXF (taken, folders, fileNames))
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (200) + directory.getFullPathName());
    else
        xwarnFailed (writer->XgetFailedTargets());
}

void XConsoleProjectPrintScreen::xwarnFailed (const StringArray& failedFiles)
{
    XMessageBox::XshowWarningMessage (C_failedFilesText + failedFiles.joinIntoString ("\n"));
}
