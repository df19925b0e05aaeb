#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeItemListener.h"

/*  The designer's component palette: one tree per kind of editor (device models and system
    components, DSP modules, control-logic blocks, panel controls, project presets, Lua UI
    controls), built once from the definition libraries, shown one at a time, with a search box
    and sort buttons. The user drags a leaf into an editor; the palette is that drag's container.
    The component selection panel makes the only instance. Message thread only. */
class XComponentSelectionDisplay : public XProjectPresetContainerListener,
                                   public XTreeItemListener,
                                   public Component,
                                   public DragAndDropContainer,
                                   public Button::Listener,
                                   public TextEditor::Listener
{
public:
    XComponentSelectionDisplay();
    ~XComponentSelectionDisplay() override;

    void XsetProjectType (KorvelProjectType type);
    // Follows the preset list of a project (none: the no-container preset leaves).
    void XsetProjectPreset (XProjectPresetContainer* container);
    void XreConstructDeviceTree (bool saveOpenStateFirst);
    // Stores the open branches of the five trees in the settings.
    void XsaveTreeOpenState();
    void XsetPanelOperatingMode (KorvelGUIOperatingMode mode);
    void XsetSelectionTree (KorvelSelectionPanelTreeItems tree);

    void XpresetModified (XBaseObject* source) override;
    void XtreeItemDoubleClicked (void* item, int row, void* dataObject) override;
    void XtreeItemSelected (int row, void* dataObject) override;
    void XtreeDropped (int insertIndex, void* dataObject) override;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    void textEditorTextChanged (TextEditor& editor) override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XComponentSelectionDisplay)
};
