#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPCabrelonNetlist.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "XConfigImageTestSupport.h"
#include "XLogCapture.h"
#include <functional>

namespace korvelnetlisttest
{
    // One image kind with the layout it must have: the family and its core count.
    struct Layout
    {
        const char* name;
        std::function<XDSPKorvelNetlist::Ptr()> make;
        uint32 cores;
        uint32 sectionSize;
        uint32 bufferSize;
        uint32 filledAfterInit;
        uint32 permIDSection;
        uint32 dynamicIDSection;
        uint32 maxIDs;
    };

    inline XDSPKorvelNetlist::Ptr XmakeTaldor()   { return new XDSPTaldorNetlist(); }
    inline XDSPKorvelNetlist::Ptr XmakeCabrelon() { return new XDSPCabrelonNetlist(); }

    inline const std::vector<Layout>& Xlayouts()
    {
        static const std::vector<Layout> layouts {
            //  name             make            cores section  buffer              filled            perm IDs        dynamic IDs     IDs
            { "Taldor 1 core",   XmakeTaldor,    1,    8192,    8192 + 1073152,     8192 + 24576,     8192,           8192 + 4096,    1024 },
            { "Taldor 2 cores",  XmakeTaldor,    2,    8192,    2 * 8192 + 1073152, 16384 + 24576,    16384,          16384 + 4096,   2048 },
            { "Cabrelon",        XmakeCabrelon,  1,    4096,    65536,              65536,            62464,          63488,          512 },
        };
        return layouts;
    }

    inline XDSPKorvelNetlist::Ptr XmakeInitialized (const Layout& layout, uint64 deviceID = 77)
    {
        auto image = layout.make();
        image->XinitializeNetlistHeader (deviceID, layout.cores);
        return image;
    }

    inline std::vector<uint8> XfilledBytes (XDSPKorvelNetlist& image)
    {
        uint32 length = 0;
        const uint8* bytes = image.XgetFilledNetlistBuffer (length);
        return korvelimagetest::Xbytes (bytes, length);
    }

    inline uint8* XentireBuffer (XDSPKorvelNetlist& image, uint32& length)
    {
        return image.XgetEntireNetlistBuffer (length);
    }

    inline String XmD5 (const std::vector<uint8>& bytes)
    {
        return MD5 (bytes.data(), bytes.size()).toHexString();
    }

    inline uint16 XreadBE16 (const uint8* bytes)  { return (uint16) ((bytes[0] << 8) | bytes[1]); }

    // The text lines of a debug file, each with the CR LF that ends it.
    inline StringArray XfileLines (const File& file)
    {
        MemoryBlock block;
        file.loadFileAsData (block);
        const String text = block.toString();
        StringArray lines;
        int start = 0;
        for (int end = text.indexOf ("\r\n"); end >= 0; end = text.indexOf (start, "\r\n"))
        {
            lines.add (text.substring (start, end + 2));
            start = end + 2;
        }
        if (start < text.length())
            lines.add (text.substring (start));
        return lines;
    }
}
