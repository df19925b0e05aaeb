#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "FuzzCheck.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Requests to this program as a Cabrelon panel: the input is the byte stream of one connection,
// cut into frames by their own length fields, and each frame goes to the request handler in a
// block of exactly its bytes, as the TCP processor hands it on, so any read past the frame is an
// overread. Received loads run across the frames of one input; every input starts with no load
// open and an empty data folder. A reply, when one is built, must be one whole frame inside the
// reply block; no file may appear outside the data folder.
namespace
{
    struct Listener : public XCabrelonDSPServiceListener, public XCabrelonDeviceServiceListener
    {
        void XDSPCabrelonDataUpdated (unsigned long long, XDSPKorvelParameterID* parameter, int) override
        {
            xcheck (parameter != nullptr && parameter->XgetModuleDefinitionName().getNumBytesAsUTF8() <= 8 * 3);
        }

        void XDSPQueryInterestedInDevice (unsigned long long, bool& interested) override   { interested = true; }

        void XDeviceHeartBeatReceived (unsigned long long, unsigned short) override {}
        void XDeviceLocalProgressUpdate (unsigned long long, bool, bool, const String&, double) override {}
        void XDeviceInfoReceived (unsigned long long, XDeviceID*, bool) override {}
        void XDevicePresetRecalled (unsigned long long) override {}
        void XDeviceNetlistRenewed (unsigned long long) override {}
        void XConfigReLoadReceived() override {}
        void XAndroidFirmwareLoadReceived() override {}
        void XDeviceFlashActionReceived (bool) override {}
        void XDeviceUDPTestResultReceived (unsigned long long) override {}
    };

    File xsetUp (XCabrelonService& service)
    {
        XLogger::C_CurrentLogLevel = 0;
        static Listener listener;
        service.XaddDSPServiceListener (&listener);
        service.XaddDeviceServiceListener (&listener);
        XCabrelonService::C_settings.maxReceivedLoadBytes = 256 * 1024;

        const auto root = File::getSpecialLocation (File::tempDirectory).getChildFile ("cabrelon-panel-fuzz")
                              .getNonexistentSibling (false);
        const auto folder = root.getChildFile ("TaldorControl");
        folder.createDirectory();
        XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
        return folder;
    }

    // The frame that starts at `at`: its length value (as the processor passes it) and its size.
    void xcutFrame (const uint8_t* data, size_t size, size_t at, uint32_t& lengthValue, size_t& frameSize)
    {
        const auto left = size - at;

        if (left < 3)
        {
            lengthValue = 0;
            frameSize = left;
            return;
        }

        lengthValue = (uint32_t) ((data[at + 1] << 8) | data[at + 2]);

        if (lengthValue == 0xFFFF && left >= 25)
            lengthValue = ((uint32_t) data[at + 21] << 24) | ((uint32_t) data[at + 22] << 16)
                        | ((uint32_t) data[at + 23] << 8) | (uint32_t) data[at + 24];

        frameSize = (size_t) jmin ((uint64) lengthValue + 2, (uint64) left);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& service = *XCabrelonService::XgetInstance();
    static const File folder = xsetUp (service);

    // No load left open by the input before, and nothing in the folder.
    XCabrelonService::C_settings.receivedLoadAbandonMs = 0;
    service.xabandonIdleReceivedLoads();
    XCabrelonService::C_settings.receivedLoadAbandonMs = 60000;
    folder.deleteRecursively();
    folder.createDirectory();

    for (size_t at = 0; at < size;)
    {
        uint32_t lengthValue = 0;
        size_t frameSize = 0;
        xcutFrame (data, size, at, lengthValue, frameSize);

        MemoryBlock request (data + at, frameSize);
        MemoryBlock reply (2048, true);
        auto replyLength = (unsigned int) reply.getSize();
        unsigned char result = 0xEE;
        service.XtcpMessageHandler (1, request, lengthValue, reply, &replyLength, &result);

        xcheck (result != 0xEE);
        xcheck (replyLength <= reply.getSize());

        if (replyLength > 0)
        {
            const auto* bytes = static_cast<const unsigned char*> (reply.getData());
            xcheck (replyLength >= 20 && bytes[0] == 0x04 && bytes[replyLength - 1] == 0x05);
            xcheck ((unsigned int) ((bytes[1] << 8) | bytes[2]) + 2 == replyLength);
            xcheck (bytes[18] == result);
        }

        at += jmax ((size_t) 1, frameSize);
    }

    // Whatever the names asked for, every file stayed inside the data folder, and only the names
    // the panel side stores appeared there: never one of this program's own files.
    xcheck (folder.getParentDirectory().getNumberOfChildFiles (File::findFilesAndDirectories) == 1);

    for (const auto& entry : RangedDirectoryIterator (folder, false, "*", File::findFilesAndDirectories))
    {
        const auto name = entry.getFile().getFileName();
        const auto* temporary = std::find_if (std::begin (XCabrelonService::C_receivingBulkLoadFileName),
                                              std::end (XCabrelonService::C_receivingBulkLoadFileName),
                                              [&name] (const char* each) { return name == each; });
        xcheck (name == "ControlPanelConfig.xml" || name == "TaldorControlFW.zip" || name.startsWith ("PanelImage_")
                || temporary != std::end (XCabrelonService::C_receivingBulkLoadFileName));
    }

    return 0;
}
