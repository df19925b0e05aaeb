#include "KorvelJuceHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonSMDeviceProxy.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

// What the mini-panel and site-manager proxies take from outside: the sizes a mini panel reports
// for its table and schematic with the bytes read back (first byte 0), and the local file names
// of a web load (first byte 1). Sizes past the bounds must be refused before anything is copied,
// an accepted table must hash over a clean padded buffer, and a resolved name must lie directly
// in the data folder or below its "web" folder, without a ".." part.
namespace
{
    uint32_t xreadBE32 (const uint8_t* bytes)
    {
        return ((uint32_t) bytes[0] << 24) | ((uint32_t) bytes[1] << 16) | ((uint32_t) bytes[2] << 8) | bytes[3];
    }

    const String& xdataFolder()
    {
        static const String folder = []
        {
            XLogger::C_CurrentLogLevel = 0;
            const String path ("/tmp/panel-read-back-fuzz/TaldorControl");
            XSystemSetting::XgetInstance()->systemDataFolder = path;
            return path;
        }();

        return folder;
    }

    void xreadBack (const uint8_t* data, size_t size)
    {
        if (size < 8)
            return;

        // The reported sizes; the bytes that follow are what the panel sends, repeated when the
        // size asks for more (a read fills the whole reported size or fails).
        const uint32_t configSize = xreadBE32 (data), schematicSize = xreadBE32 (data + 4);
        const uint8_t* bytes = data + 8;
        const size_t available = size - 8;

        String reason;
        const bool accepted = XCabrelonMiniDeviceProxy::XacceptReportedSizes (configSize, schematicSize, reason);
        xcheck (accepted == (configSize <= 15360 && schematicSize <= XDSPKorvelSchematic::C_maxSchematicSize));
        xcheck (accepted || reason.isNotEmpty());

        // Keep each run small: large schematics add nothing the size check does not cover.
        if (! accepted || schematicSize > 65536)
            return;

        HeapBlock<unsigned char> configBytes ((size_t) configSize + 1), schematicBytes ((size_t) schematicSize + 1);

        for (uint32_t index = 0; index < configSize; ++index)
            configBytes[index] = available > 0 ? bytes[index % available] : 0;

        for (uint32_t index = 0; index < schematicSize; ++index)
            schematicBytes[index] = available > 0 ? bytes[(index * 7) % available] : 0;

        XCabrelonMiniPanelConfig config;
        XDSPKorvelSchematic schematic;
        xcheck (XCabrelonMiniDeviceProxy::XadoptReadBack (config, schematic, configBytes, configSize, schematicBytes,
                                                          schematicSize));

        const int padded = ((int) configSize + 1023) / 1024 * 1024;
        xcheck (config.XgetPaddedSize() == padded);

        MemoryBlock expected (configBytes, configSize);
        expected.setSize ((size_t) padded, false);
        if ((size_t) padded > configSize)
            std::memset (static_cast<char*> (expected.getData()) + configSize, 0xFF, (size_t) padded - configSize);

        xcheck (config.XgetHash() == XUtility::XgenerateArrayHashCode (expected.getData(), padded));
        xcheck (schematic.XgetSchematicSize() == schematicSize);
        xcheck (schematic.XgetHash() == XUtility::XgenerateArrayHashCode (schematicBytes, (int) schematicSize));
    }

    void xresolve (const uint8_t* data, size_t size)
    {
        const auto& folder = xdataFolder();
        const String name = XUtility::XdecodeUTF8 (data, (int) size);
        const File file = XCabrelonSMDeviceProxy::XresolveLocalWebFile (name);

        if (file == File())
            return;

        const String path = file.getFullPathName();
        xcheck (path.startsWith (folder + "/"));

        StringArray parts;
        parts.addTokens (path.substring (folder.length() + 1), "/", {});
        xcheck (! parts.contains ("..") && ! parts.contains (".") && ! parts.contains (String()));
        xcheck (parts.size() == 1 || (parts.size() > 1 && parts[0] == "web"));
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    if (data[0] == 0)
        xreadBack (data + 1, size - 1);
    else
        xresolve (data + 1, size - 1);

    return 0;
}
