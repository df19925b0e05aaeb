#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerTable.h"

XSchedulerTable::XSchedulerTable() {}
XSchedulerTable::~XSchedulerTable() = default;

void XSchedulerTable::XdeActivateScreen() {}
void XSchedulerTable::XupdateScreen() {}
void XSchedulerTable::XaddResizedListener (XEditorListResizedListener*) {}
void XSchedulerTable::XremoveResizedListener (XEditorListResizedListener*) {}
bool XSchedulerTable::XupdateStringValue (int, int, String&) { return false; }
bool XSchedulerTable::XperformAction (int, int, KorvelTableAction) { return false; }
int XSchedulerTable::getNumRows() { return 0; }
void XSchedulerTable::paintRowBackground (Graphics&, int, int, int, bool) {}
void XSchedulerTable::paintCell (Graphics&, int, int, int, int, bool) {}
Component* XSchedulerTable::refreshComponentForCell (int, int, bool, Component* existing) { return existing; }
void XSchedulerTable::buttonClicked (Button*) {}
void XSchedulerTable::paint (Graphics&) {}
void XSchedulerTable::resized() {}
void XSchedulerTable::XactivateScreen (XProjectContainer*, XProjectScheduleContainer*) {}
bool XSchedulerTable::XupdateComboBoxValue (int, int, int) { return false; }

const String XSchedulerTable::C_yearList[51] {};
const int XSchedulerTable::C_yearID[51] {};
const String XSchedulerTable::C_monthList[13] {};
const int XSchedulerTable::C_monthID[13] {};
const String XSchedulerTable::C_dayList[32] {};
const int XSchedulerTable::C_dayID[32] {};
const String XSchedulerTable::C_hourList[25] {};
const int XSchedulerTable::C_hourID[25] {};
const String XSchedulerTable::C_minList[61] {};
const int XSchedulerTable::C_minID[61] {};
const String XSchedulerTable::C_recurringList[5] {};
const int XSchedulerTable::C_recurringID[5] {};
