#include "KorvelJuceHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelID/XDSPCabrelonNetlist.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

// A Cabrelon processor's current-value image and the netlist it is read against, both as a
// processor sends them, from arbitrary bytes. Input: two bytes (big-endian) giving the image's
// length, the image, then the netlist bytes, read into the netlist copy's whole buffer as the
// going-online check does. Whatever the bytes, the decode returns true or false, delivers only
// records that exist, in order and at most 4094 of them, and reads nothing outside either.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XLogger::C_CurrentLogLevel = XLogLevelNone;

    if (size < 2)
        return 0;

    const size_t declared = ((size_t) data[0] << 8 | data[1]) * 2;
    const size_t imageSize = std::min (declared, size - 2);
    // The image in a block of its own size, so that a read past it is seen.
    std::unique_ptr<uint8[]> image (imageSize > 0 ? new uint8[imageSize] : nullptr);
    if (imageSize > 0)
        std::memcpy (image.get(), data + 2, imageSize);

    XDSPCabrelonNetlist netlist;
    netlist.XinitializeNetlistHeader (77, 1);
    uint32 capacity = 0;
    auto* buffer = netlist.XgetEntireNetlistBuffer (capacity);
    xcheck (buffer != nullptr && capacity == XDSPCabrelonNetlist::C_bufferSize);
    const size_t rest = size - 2 - imageSize;
    std::memcpy (buffer, data + 2 + imageSize, std::min<size_t> (rest, capacity));

    if (! netlist.XUpdateCacheFromBuffer (capacity))
        return 0;

    uint32 delivered = 0;
    String error;
    const bool decoded = XCabrelonDSPDeviceProxy::XdecodeCurrentValueImage (
        image.get(), imageSize, netlist,
        [&] (XDSPKorvelParameterID& address, int)
        {
            xcheck (address.XgetModulePermID() != 0xFFFF);
            xcheck (address.XgetDevicePhysicalID() == 77);
            ++delivered;
        },
        error);

    xcheck (decoded || delivered == 0);
    xcheck (delivered <= XDSPCabrelonNetlist::C_maxRecords);
    xcheck (decoded || error.isNotEmpty());
    return 0;
}
