#include "KorvelGUIComponent/KorvelEditorGUIComponent/XComponentSelectionDisplay.h"

XComponentSelectionDisplay::XComponentSelectionDisplay() = default;
XComponentSelectionDisplay::~XComponentSelectionDisplay() = default;

void XComponentSelectionDisplay::XsetProjectType (KorvelProjectType) {}
void XComponentSelectionDisplay::XsetProjectPreset (XProjectPresetContainer*) {}
void XComponentSelectionDisplay::XreConstructDeviceTree (bool) {}
void XComponentSelectionDisplay::XsaveTreeOpenState() {}
void XComponentSelectionDisplay::XsetPanelOperatingMode (KorvelGUIOperatingMode) {}
void XComponentSelectionDisplay::XsetSelectionTree (KorvelSelectionPanelTreeItems) {}
void XComponentSelectionDisplay::XpresetModified (XBaseObject*) {}
void XComponentSelectionDisplay::XtreeItemDoubleClicked (void*, int, void*) {}
void XComponentSelectionDisplay::XtreeItemSelected (int, void*) {}
void XComponentSelectionDisplay::XtreeDropped (int, void*) {}
void XComponentSelectionDisplay::paint (Graphics&) {}
void XComponentSelectionDisplay::resized() {}
void XComponentSelectionDisplay::buttonClicked (Button*) {}
void XComponentSelectionDisplay::textEditorTextChanged (TextEditor&) {}
void XComponentSelectionDisplay::textEditorReturnKeyPressed (TextEditor&) {}
void XComponentSelectionDisplay::textEditorEscapeKeyPressed (TextEditor&) {}
