#pragma once

#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorProcessor.h"

// Serves one connection of an outside controller on the 3rd-party control port: text lines
// ended by CR, without ESC. Leading CRs are dropped, so a line ended by CR LF leaves the LF at
// the start of the next message.
class XTCPTaldor3rdPartyControlProcessor : public XTCPTaldorFramedProcessor
{
public:
    XTCPTaldor3rdPartyControlProcessor (StreamingSocket* socket, XServerProcessListener* listener);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPTaldor3rdPartyControlProcessor)
};
