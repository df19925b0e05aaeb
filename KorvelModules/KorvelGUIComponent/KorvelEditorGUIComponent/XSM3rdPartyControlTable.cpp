#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSM3rdPartyControlTable.h"

XSM3rdPartyControlTable::XSM3rdPartyControlTable() {}
XSM3rdPartyControlTable::~XSM3rdPartyControlTable() = default;

void XSM3rdPartyControlTable::XdeActivateScreen() {}
void XSM3rdPartyControlTable::XupdateScreen() {}
void XSM3rdPartyControlTable::XaddResizedListener (XEditorListResizedListener*) {}
void XSM3rdPartyControlTable::XremoveResizedListener (XEditorListResizedListener*) {}
bool XSM3rdPartyControlTable::XupdateStringValue (int, int, String&) { return false; }
bool XSM3rdPartyControlTable::XperformAction (int, int, KorvelTableAction) { return false; }
int XSM3rdPartyControlTable::getNumRows() { return 0; }
void XSM3rdPartyControlTable::paintRowBackground (Graphics&, int, int, int, bool) {}
void XSM3rdPartyControlTable::paintCell (Graphics&, int, int, int, int, bool) {}
Component* XSM3rdPartyControlTable::refreshComponentForCell (int, int, bool, Component* existing) { return existing; }
void XSM3rdPartyControlTable::buttonClicked (Button*) {}
void XSM3rdPartyControlTable::paint (Graphics&) {}
void XSM3rdPartyControlTable::resized() {}
void XSM3rdPartyControlTable::XactivateScreen (XProjectContainer*, XProjectThirdPartyControlContainer*) {}
