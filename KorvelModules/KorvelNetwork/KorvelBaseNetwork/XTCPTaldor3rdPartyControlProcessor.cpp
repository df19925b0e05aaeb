#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldor3rdPartyControlProcessor.h"

XTCPTaldor3rdPartyControlProcessor::XTCPTaldor3rdPartyControlProcessor (StreamingSocket* acceptedSocket,
                                                                        XServerProcessListener* listener)
    : XTCPTaldorFramedProcessor (acceptedSocket, listener, KorvelTaldorFrameStartText, "XTCPTaldor3rdPartyControlProcessor")
{
}
