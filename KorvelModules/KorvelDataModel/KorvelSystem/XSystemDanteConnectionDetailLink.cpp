#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailLink.h"
#include "KorvelUtility/XLogger.h"

const char* const XSystemDanteConnectionDetailLink::C_elementName = "DD_LNK";

// The cable base writes the element around the link's body: a line feed, the start tag, the body,
// a line feed and the end tag.
XSystemDanteConnectionDetailLink::XSystemDanteConnectionDetailLink() : XSystemLink (C_elementName) {}

void XSystemDanteConnectionDetailLink::XobjectInitialize()
{
    connectionState = KorvelDanteConnectionLinkStateConnected;
    XSystemLink::XobjectInitialize();
    XsetNonEditable (true);
}

void XSystemDanteConnectionDetailLink::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLogLevelError,
                   "XSystemDanteConnectionDetailLink::XobjectClone: Does NOT support object clone for Dante Connection Detail Link!");
}

void XSystemDanteConnectionDetailLink::XsetLinkConnectionState (KorvelDanteConnectionLinkState state)
{
    connectionState = state;
    XinvokeDataModelUpdatedCallback();
}
