#pragma once

#include "KorvelJuceCoreHeader.h"

// The table of the parameters a DSP processor offers to other makers' control systems: a
// count field followed by fixed-size entries, in a buffer of fixed length filled with 0xFF. The
// whole buffer, fill included, is what is sent, hashed and cached. Multi-byte fields are
// big-endian. The families fix the layout; this base holds the buffer, the hash and the cache
// file "<deviceID>_3rdParty.dat" (exactly the buffer's bytes, nothing else).
//
// Shared by counted reference between the compile that fills it and the proxy that sends it;
// used by one thread at a time.
class XDSPKorvel3rdPartyControlConfig : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<XDSPKorvel3rdPartyControlConfig>;

    ~XDSPKorvel3rdPartyControlConfig() override;

    // A new buffer of 0xFF with no entries; the device ID goes back to 0.
    virtual void XinitializeBuffer();
    virtual int XgetNumOfConfig() const;

    void XsetDeviceID (uint64 deviceID)         { physicalDeviceID = deviceID; }
    uint64 XgetDeviceID() const                 { return physicalDeviceID; }

    // The whole buffer; `length` receives its full length.
    unsigned char* XgetConfigBuffer (unsigned int& length);

    // MD5 of the whole buffer, 32 lower-case hexadecimal digits; not kept.
    String XgenerateHash() const;

    // The cache holds exactly one buffer: a file of any other length is a corrupt cache and is
    // refused with the buffer left as it was.
    bool XloadFromCacheFile();
    bool XwriteToCacheFile();

    static constexpr int C_nameWidth = 33;
    static const String C_cacheFileSuffix;  // "_3rdParty.dat"

protected:
    XDSPKorvel3rdPartyControlConfig (int maximumEntries, unsigned int bufferLength, int countFieldWidth,
                                     int entrySize);

    // The next entry's bytes, or null (and the family's line logged with the maximum) when the
    // table is full. xcommitEntry then counts it.
    unsigned char* xnextEntry (const String& fullText);
    void xcommitEntry();

    // The fields both families begin their entries with: the name (33 bytes, cut, zero-padded,
    // no terminator when full), flags, string type, decimals and three signed 32-bit values.
    static void xwriteCommonFields (unsigned char* entry, const String& name, unsigned char flags,
                                    unsigned char stringType, unsigned char decimals, int multiplier,
                                    int minimumRaw, int maximumRaw);
    static void xwriteInt32 (unsigned char* field, int value);

    HeapBlock<unsigned char> buffer;

private:
    const int maximumNumberOfEntries;
    const unsigned int bufferSize;
    const int countWidth;
    const int entryLength;
    uint64 physicalDeviceID = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSPKorvel3rdPartyControlConfig)
};

//==============================================================================
// Cabrelon processors: 8192 bytes, a one-byte count, up to 100 entries of 64 bytes from byte 1.
class XDSPCabrelon3rdPartyControlConfig : public XDSPKorvel3rdPartyControlConfig
{
public:
    using Ptr = ReferenceCountedObjectPtr<XDSPCabrelon3rdPartyControlConfig>;

    XDSPCabrelon3rdPartyControlConfig();

    void XinitializeBuffer() override;

    bool XwriteCabrelonNextConfigValue (const String& name, unsigned char flags, unsigned char stringType,
                                        unsigned char decimals, int multiplier, int minimumRaw, int maximumRaw,
                                        int componentID, int channelID, int auxID, int parameterID);

    static constexpr unsigned int C_bufferLength = 8192;
    static constexpr int C_maxEntries = 100;
    static constexpr int C_entrySize = 64;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSPCabrelon3rdPartyControlConfig)
};

//==============================================================================
// Taldor processors: 131072 bytes, a big-endian 16-bit count, up to 1000 entries of 128 bytes
// from byte 2, each naming its parameter by its protocol target text.
class XDSPTaldor3rdPartyControlConfig : public XDSPKorvel3rdPartyControlConfig
{
public:
    using Ptr = ReferenceCountedObjectPtr<XDSPTaldor3rdPartyControlConfig>;

    XDSPTaldor3rdPartyControlConfig();

    void XinitializeBuffer() override;
    int XgetNumOfConfig() const override;

    bool XwriteTaldorNextConfigValue (const String& name, unsigned char flags, unsigned char stringType,
                                      unsigned char decimals, int multiplier, int minimumRaw, int maximumRaw,
                                      const String& target);

    static constexpr unsigned int C_bufferLength = 131072;
    static constexpr int C_maxEntries = 1000;
    static constexpr int C_entrySize = 128;
    static constexpr int C_targetOffset = 48;
    static constexpr int C_targetWidth = 64;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSPTaldor3rdPartyControlConfig)
};
