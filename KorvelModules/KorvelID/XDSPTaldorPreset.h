#pragma once

#include "KorvelID/XDSPKorvelPreset.h"

class XDSPKorvelParameterID;

// Presets of a Taldor processor: each slot is an 80-byte header and one Taldor control message
// of numeric target segments ("/DSP/MixA/12/1/2/0/5:-20;...\r").
//
// Header, big-endian: 0 preset number (u16), 2 data length (u32, the filled size), 6 no-mute
// flag (0xFF recalls without muting, else 0), 7 name (32 bytes, UTF-8, zero-padded), 39 hash
// (32 hex characters), 71 nine bytes 0xFF; the data follows at 80. The hash covers the header
// (its hash field set to 0xFF) and the data.
//
// The cache file holds, in slot order, header and data of each slot that carries its own
// number and a filled size above 0.
class XDSPTaldorPreset : public XDSPKorvelPreset
{
public:
    using Ptr = ReferenceCountedObjectPtr<XDSPTaldorPreset>;

    static constexpr unsigned int C_headerSize = 80;
    static constexpr unsigned int C_maxDataSize = 1048576;
    static constexpr unsigned int C_numberOffset = 0;
    static constexpr unsigned int C_lengthOffset = 2;
    static constexpr unsigned int C_noMuteOffset = 6;
    static constexpr unsigned int C_nameOffset = 7;
    static constexpr unsigned int C_hashOffset = 39;

    XDSPTaldorPreset();
    ~XDSPTaldorPreset() override = default;

    void XinitializePresetHeader (uint64 id) override;
    bool XenablePreset (unsigned short slot, const String& name, bool noMute) override;
    // A buffer and a filled size above 0.
    bool XhasPreset (unsigned short slot) override;
    // Empty for a slot without buffer or data.
    String XgenerateHash (unsigned short slot) override;
    String XgetPresetName (unsigned short slot) override;

    // Appends "<target>:<value>" to the slot's data and writes the new length into the header;
    // false when the slot has no buffer or the data area has no room for it.
    bool XwriteNextPresetValue (unsigned short slot, const String& target, int value) override;
    using XDSPKorvelPreset::XwriteNextPresetValue;

    // Decodes the segment of the slot's data at `position` (an offset into the data, advanced
    // past the segment): the address from the target, with this image's device ID, and the value
    // as a decimal integer (0 when there is none).
    bool XobtainParamIDAndDateFromBuffer (unsigned short slot, unsigned int& position,
                                          XDSPKorvelParameterID& address, int& value);

    // All or nothing: a header whose number is not below the slot count or whose length is above
    // the data area, a record that the file cuts short, and a path that cannot be read each make
    // the load fail, and then no slot takes anything from the file. Slots the file does not name
    // keep what they held.
    bool XloadFromCacheFile() override;
    bool XwriteToCacheFile() override;
    XDSPKorvelPreset::Ptr XcloneImage() const override;

protected:
    unsigned int xgetFilledSize (unsigned short slot) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSPTaldorPreset)
};
