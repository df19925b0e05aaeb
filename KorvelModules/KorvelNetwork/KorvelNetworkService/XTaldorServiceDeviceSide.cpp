// TEMPORARY stubs of the device side, so that the service class links; the real operations
// replace this file.
#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"

XTaldorResetProcessor::XTaldorResetProcessor() : Thread ("Taldor Device Reset Thread") {}
XTaldorResetProcessor::~XTaldorResetProcessor() {}
void XTaldorResetProcessor::XsetListener (XNetworkListenerList<XTaldorControlCommandListener>* list)   { listeners = list; }
void XTaldorResetProcessor::XsetDelay (int milliseconds)   { delayMs = milliseconds; }
void XTaldorResetProcessor::run() {}

void XTaldorService::XtcpMessageHandler (int, MemoryBlock&, unsigned int, MemoryBlock&, unsigned int* replyLength, unsigned char*)
{
    *replyLength = 0;
}

void XTaldorService::XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result)
{
    XudpMessageFromHandler (datagram, length, {}, result);
}

void XTaldorService::XudpMessageFromHandler (MemoryBlock&, unsigned int, const XDatagramSource&, unsigned char*) {}

bool XTaldorService::xhandleTCPInternalTarget (KorvelTaldorCommandID, const unsigned char*, uint32, const unsigned char*, uint32, XTaldorMessage&) { return true; }
bool XTaldorService::xhandleUDPRunCommand (XTaldorMessage&)                { return true; }
bool XTaldorService::xhandleUDPTestMessage (const String&)                 { return true; }
bool XTaldorService::xhandleUDPTestResponseMessage (unsigned long long)    { return true; }
bool XTaldorService::xhandleTCPDeviceReset()                               { return resetting; }
bool XTaldorService::xhandleUDPDeviceReset (XTaldorMessage&)               { return resetting; }
bool XTaldorService::xhandleUDPDeviceEthernetSetup (XTaldorMessage&)       { return false; }
void XTaldorService::xhandleProjectGroupRequest (const unsigned char*, uint32, std::unique_ptr<XTaldorMessage>&) {}
