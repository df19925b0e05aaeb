// TEMPORARY stubs of the group devices, so that the service class links; the real operations
// replace this file.
#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"

bool XTaldorService::XcreateGroupDeviceList (const unsigned long long*, uint32)   { return false; }
void XTaldorService::XclearAllGroupDevices() {}
String XTaldorService::XgetGroupDeviceIP (unsigned long long)                    { return {}; }
bool XTaldorService::XsendGroupTCPMessage (const XTaldorMessage*)                { return true; }
bool XTaldorService::xaddGroupDevice (unsigned long long)                        { return false; }
bool XTaldorService::xremoveGroupDevice (unsigned long long)                     { return false; }
void XTaldorService::xupdateGroupDeviceOnlineStatus (unsigned long long, const String&) {}
void XTaldorService::xcheckGroupDeviceOnline() {}
XTCPTaldorGroupMessageProcessor* XTaldorService::xcreateGroupProcessor()        { return nullptr; }
void XTaldorService::xremoveGroupProcessors() {}
void XTaldorService::xstopGroupProcessors() {}
