#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessorFactory.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPCabrelonProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldor3rdPartyControlProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorProcessor.h"
#include "KorvelUtility/XLogger.h"
#include <atomic>

namespace
{
    enum KorvelTCPProcessorKind
    {
        KorvelTCPProcessorCabrelon = 0,
        KorvelTCPProcessorTaldor,
        KorvelTCPProcessorTaldor3rdPartyControl,
        KorvelTCPProcessorController,
        KorvelTCPProcessorKindCount
    };

    KorvelTCPProcessorKind xkindOf (XNetworkProtocol protocol)
    {
        switch (protocol)
        {
            case XNetworkProtocolTaldor:                 return KorvelTCPProcessorTaldor;
            case XNetworkProtocolTaldor3rdPartyControl:  return KorvelTCPProcessorTaldor3rdPartyControl;
            case XNetworkProtocolController:             return KorvelTCPProcessorController;
            default:                                     return KorvelTCPProcessorCabrelon;
        }
    }

    XTCPProcessor* xcreateCabrelonProcessor (StreamingSocket* socket, XServerProcessListener* listener)
    {
        return new XTCPCabrelonProcessor (socket, listener);
    }

    XTCPProcessor* xcreateTaldorProcessor (StreamingSocket* socket, XServerProcessListener* listener)
    {
        return new XTCPTaldorProcessor (socket, listener);
    }

    XTCPProcessor* xcreateTaldor3rdPartyControlProcessor (StreamingSocket* socket, XServerProcessListener* listener)
    {
        return new XTCPTaldor3rdPartyControlProcessor (socket, listener);
    }

    XTCPProcessor* xcreateControllerProcessor (StreamingSocket* socket, XServerProcessListener* listener)
    {
        return new XTCPControllerProcessor (socket, listener);
    }

    // One row per processor. A row may be replaced (XsetCreator), e.g. by a test that wants its
    // own processor; an emptied row makes the factory log and create nothing.
    std::atomic<XTCPProcessorFactory::XCreator> C_creators[KorvelTCPProcessorKindCount] = {
        { &xcreateCabrelonProcessor },               // XTCPCabrelonProcessor
        { &xcreateTaldorProcessor },                 // XTCPTaldorProcessor
        { &xcreateTaldor3rdPartyControlProcessor },  // XTCPTaldor3rdPartyControlProcessor
        { &xcreateControllerProcessor }              // XTCPControllerProcessor
    };
}

XTCPProcessor* XTCPProcessorFactory::XcreateProcessor (XNetworkProtocol protocol, StreamingSocket* socket,
                                                       XServerProcessListener* listener)
{
    const auto creator = C_creators[xkindOf (protocol)].load();

    if (creator == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTCPProcessorFactory::XcreateProcessor: Not Yet Implemented processor for protocol "
                                       + String ((int) protocol));
        return nullptr;
    }

    return creator (socket, listener);
}

XTCPProcessorFactory::XCreator XTCPProcessorFactory::XsetCreator (XNetworkProtocol protocol, XCreator creator)
{
    return C_creators[xkindOf (protocol)].exchange (creator);
}
