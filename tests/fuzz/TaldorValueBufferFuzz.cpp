#include "KorvelJuceHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

// A Taldor processor's current-value buffer as the processor sends it, from arbitrary bytes: the
// records are parsed and each target decoded into an address, as a full read-back does. Whatever
// the bytes, every record handed on has a target that begins with "/" and holds no ":", its value
// lies inside the buffer after the previous record's, and there are never more records than
// half the buffer's bytes.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XLogger::C_CurrentLogLevel = XLogLevelNone;

    // The buffer in a block of its own size, so that a read past it is seen.
    const auto length = (uint32) std::min<size_t> (size, XTaldorDSPDeviceProxy::C_settings.currentValueBufferBytes);
    std::unique_ptr<uint8[]> buffer (length > 0 ? new uint8[length] : nullptr);
    if (length > 0)
        std::memcpy (buffer.get(), data, length);

    const auto* begin = buffer.get();
    const uint8* lastEnd = begin;

    const int records = XTaldorDSPDeviceProxy::XparseCurrentValueBuffer (begin, length,
        [&] (const String& target, const uint8* value, uint32 valueLength)
        {
            xcheck (target.startsWithChar ('/'));
            xcheck (! target.containsChar (':'));
            xcheck ((value == nullptr) == (valueLength == 0));
            xcheck (value == nullptr || (value > lastEnd && value + valueLength <= begin + length));
            lastEnd = value != nullptr ? value + valueLength : lastEnd;

            XDSPKorvelParameterID address;
            address.XsetDevicePhysicalID (77);
            address.XsetDSPDeviceType (KorvelDSPTypeTaldor);

            if (address.XdecodeParameterFromControlString (target))
                address.XregenerateProxyKey();
        });

    xcheck (records >= 0 && (uint32) records <= length / 2);
    return 0;
}
