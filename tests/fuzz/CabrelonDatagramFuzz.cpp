#include "KorvelJuceHeader.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>

// Datagrams that devices send to this program's Cabrelon UDP ports: the first input byte picks
// the address the datagram came from (none, a fixed peer, or the address its own device block
// names), the rest is the datagram, handed on in a block of exactly its bytes, so any read past
// it is an overread. The service runs without clients, so nothing is sent. The listeners check
// what they get; the record of device addresses never grows past its bound.
namespace
{
    struct Listener : public XCabrelonDSPServiceListener, public XCabrelonDeviceServiceListener
    {
        void XDSPCabrelonDataUpdated (unsigned long long, XDSPKorvelParameterID* parameter, int) override
        {
            xcheck (parameter != nullptr && parameter->XgetModuleDefinitionName().getNumBytesAsUTF8() <= 8 * 3);
        }

        void XDSPQueryInterestedInDevice (unsigned long long, bool& interested) override   { interested = true; }

        void XDeviceInfoReceived (unsigned long long deviceID, XDeviceID* record, bool online) override
        {
            xcheck (record != nullptr && online && record->XgetDeviceID() == deviceID);
            xcheck (record->XgetDeviceName().getNumBytesAsUTF8() <= 32 * 3);
        }

        void XDeviceHeartBeatReceived (unsigned long long, unsigned short) override {}
        void XDeviceLocalProgressUpdate (unsigned long long, bool, bool, const String&, double) override {}
        void XDevicePresetRecalled (unsigned long long) override {}
        void XDeviceNetlistRenewed (unsigned long long) override {}
        void XConfigReLoadReceived() override {}
        void XAndroidFirmwareLoadReceived() override {}
        void XDeviceFlashActionReceived (bool) override {}
        void XDeviceUDPTestResultReceived (unsigned long long) override {}
    };

    XCabrelonService& xservice()
    {
        static XCabrelonService* service = []
        {
            XLogger::C_CurrentLogLevel = 0;
            static Listener listener;
            auto* instance = XCabrelonService::XgetInstance();
            instance->XaddDSPServiceListener (&listener);
            instance->XaddDeviceServiceListener (&listener);
            return instance;
        }();

        return *service;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;

    auto& service = xservice();
    const auto choice = data[0] % 3;
    const auto* frame = data + 1;
    const auto length = (unsigned int) (size - 1);

    XDatagramSource source;

    if (choice == 1)
        source = { "10.77.0.2", 10002 };
    else if (choice == 2 && length >= 149)
        source = { XUtility::XconvertIpAddressToString (frame + 145), 10002 };

    MemoryBlock datagram (frame, length);
    unsigned char result = 0;
    service.XudpMessageFromHandler (datagram, length, source, &result);

    bool drop = false;
    service.XcheckMessageFilter (XNetworkProtocolCabrelon, datagram.getData(), length, &drop);

    xcheck (service.xgetKnownDeviceCount() <= XCabrelonService::C_maxKnownDevices);
    return 0;
}
