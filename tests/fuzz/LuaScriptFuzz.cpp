#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelLuaDriver/XLuaDeviceDriverProcessor.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"
#include <cstdint>

// Bytes as a driver script, as a driver file from the network may hold one: started in the
// sandbox, then given one event of each kind. Whatever the script does, the canary file outside
// the data folder is untouched, and the processor stops with every endpoint closed.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const File canary = []
    {
        const File file = File::getSpecialLocation (File::tempDirectory).getChildFile ("lua-fuzz-canary.txt");
        file.replaceWithText ("canary");
        return file;
    }();

    auto& settings = XLuaDeviceDriverProcessor::C_settings;
    settings.maxMemoryBytes = 16 * 1024 * 1024;
    settings.maxCallMs = 100;
    settings.maxSleepMs = 5;
    settings.maxTCPServers = settings.maxTCPClients = settings.maxUDPServers = settings.maxURLClients = 1;
    settings.urlRequestTimeoutMs = 100;
    settings.endpointStopWaitMs = 5000;
    XLuaDeviceDriverManager::XsetDebugMode (true);

    XLuaDeviceDriverDefinition::Ptr definition (new XLuaDeviceDriverDefinition());
    // As a driver file gives it: text decoded as UTF-8 with invalid sequences replaced.
    definition->XsetLuaScript (XUtility::XdecodeUTF8 (data, (int) jmin<size_t> (size, 1 << 20))
                               .replace ("$CANARY", canary.getFullPathName()));

    XLuaDeviceDriverProcessor::Ptr processor (new XLuaDeviceDriverProcessor ("127.0.0.1", definition.get(), nullptr));
    processor->XstartProcessor (1);

    XDSPGenericParameterID address;
    XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (&address);
    address.XreplaceKeyAttr (0, String ("Vol"));
    processor->XUIChangedHandler (&address, var ("1"));
    processor->XrunTimerTick();

    MemoryBlock bytes (data, jmin<size_t> (size, 64));
    processor->XtcpLuaConnectionCreatedHandler (1, 1, nullptr, 0);
    processor->XtcpLuaMessageHandler (1, 1, bytes, (unsigned int) bytes.getSize());
    processor->XtcpLuaConnectionRemovedHandler (1, 1, nullptr, 0);
    processor->XtcpLuaClientMessageHandler (1, bytes.getData(), (int) bytes.getSize());
    processor->XudpLuaMessageHandler (1, bytes, (unsigned int) bytes.getSize());
    bool json = true;
    processor->XURLCompleted (1, "http://127.0.0.1/", true, 200, json, "{\"v\": 1}");

    processor->XstopProcessor();
    xcheck (processor->XgetNumberOfTCPServers() == 0 && processor->XgetNumberOfTCPClients() == 0
            && processor->XgetNumberOfUDPServers() == 0 && processor->XgetNumberOfURLClients() == 0);
    xcheck (canary.loadFileAsString() == "canary");
    return 0;
}
