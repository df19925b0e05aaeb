#pragma once

#include "KorvelID/XDSPKorvelPreset.h"

// Presets of a Cabrelon processor: each slot a fixed record of 20992 bytes, value k belonging to
// parameter record k of the Cabrelon netlist image. The device's block of current values has the
// same layout.
//
// Layout, big-endian: 0 presence (0 holds a preset, 0xFF not), 1 name (32 bytes, UTF-8,
// zero-padded), 33 hash (32 hex characters), 65 no-mute flag (0xFF or 0), 66 446 bytes 0xFF,
// 512 value enable bytes (byte k 0 when value k is present, 0xFF when disabled), 4608 values
// (i32, value k at 4608 + 4k). At most 4094 values are written. The hash covers the whole slot
// with its hash field set to 0xFF. The filled size of a slot is the number of values written.
//
// The cache file holds one record per slot in slot order (0xFF bytes for a slot without buffer).
class XDSPCabrelonPreset : public XDSPKorvelPreset
{
public:
    using Ptr = ReferenceCountedObjectPtr<XDSPCabrelonPreset>;

    static constexpr unsigned int C_slotSize = 20992;
    static constexpr unsigned int C_numberOfCompiledPreset = 70;
    static constexpr unsigned int C_maxNumberOfValue = 4094;
    static constexpr unsigned int C_presenceOffset = 0;
    static constexpr unsigned int C_nameOffset = 1;
    static constexpr unsigned int C_hashOffset = 33;
    static constexpr unsigned int C_noMuteOffset = 65;
    static constexpr unsigned int C_enableOffset = 512;
    static constexpr unsigned int C_valueOffset = 4608;

    XDSPCabrelonPreset();
    ~XDSPCabrelonPreset() override = default;

    // Leaves 70 slots in use, the presets a Cabrelon processor holds.
    void XinitializePresetHeader (uint64 id) override;
    bool XenablePreset (unsigned short slot, const String& name, bool noMute) override;
    // A buffer whose presence byte is 0.
    bool XhasPreset (unsigned short slot) override;
    // Of every slot with a buffer, whatever its presence byte; empty without a buffer.
    String XgenerateHash (unsigned short slot) override;
    String XgetPresetName (unsigned short slot) override;

    // Value k (k = the values written so far) as enabled, or left disabled; false once 4094
    // values are written, and the enabled form also for a slot without buffer.
    bool XwriteNextPresetValue (unsigned short slot, int value) override;
    bool XwriteNextDisabledPresetValue (unsigned short slot) override;
    using XDSPKorvelPreset::XwriteNextPresetValue;

    // Value k of a preset; false when the value is disabled or the slot holds no preset.
    bool XgetPresetDataValue (unsigned short slot, unsigned int index, int& value);

    // All or nothing: the whole file is read first, and a file too short for a record per slot in
    // use (or longer than 200 records), or a path that cannot be read, makes the load fail with
    // no slot changed. After a load the slots match the file: a record that holds a preset is
    // copied into a fresh block that becomes the slot's buffer, any other record leaves the slot
    // without one. Hashes are left to XgenerateAllHash.
    bool XloadFromCacheFile() override;
    bool XwriteToCacheFile() override;
    XDSPKorvelPreset::Ptr XcloneImage() const override;

protected:
    unsigned int xgetFilledSize (unsigned short) override    { return C_slotSize; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSPCabrelonPreset)
};
