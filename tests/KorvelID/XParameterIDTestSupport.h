#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPParameterID.h"
#include "XGenericParameterTestSupport.h"
#include <gtest/gtest.h>

// Writing parameter addresses through real file streams and reading their elements back.
namespace korvelparamtest
{
    using korvelidtest::parse;
    using korvelgenerictest::XRefusingStream;

    // The text the address's XupdateDSPParamXML writes.
    inline String writeAddress (XDSPParameterID& address)
    {
        return korvelgenerictest::writeText ([&] (FileOutputStream& stream) { return address.XupdateDSPParamXML (&stream); });
    }

    // The element text read into the address; the result of XloadDSPParamXML.
    inline bool readAddress (XDSPParameterID& address, const String& text)
    {
        const auto element = parse (text);
        return element != nullptr && address.XloadDSPParamXML (element.get());
    }

    // How many stream writes a whole writer makes (one for a writer that gathers its element
    // first); then, for each k of them, a stream that refuses the k-th and later writes must make
    // the writer give false.
    inline void expectEveryRefusalReported (const std::function<bool (FileOutputStream&)>& writer)
    {
        TemporaryFile temp;
        int writes = 0;
        {
            XRefusingStream counting (temp.getFile(), std::numeric_limits<int>::max());
            ASSERT_TRUE (writer (counting));
            writes = counting.attempts;
        }
        ASSERT_GE (writes, 1);

        for (int refuse = 1; refuse <= writes; ++refuse)
        {
            XRefusingStream refusing (temp.getFile(), refuse);
            EXPECT_FALSE (writer (refusing)) << "refused from write " << refuse << " of " << writes;
        }
    }

    // String::hashCode64 as the wire peers compute it: h = 101 h + c over the code points.
    inline int64 hash64 (const String& text)
    {
        uint64 h = 0;
        for (auto c = text.getCharPointer(); ! c.isEmpty();)
            h = 101u * h + (uint64) c.getAndAdvance();
        return (int64) h;
    }

    // String::hashCode: h = 31 h + c, 32 bits.
    inline int hash32 (const String& text)
    {
        uint32 h = 0;
        for (auto c = text.getCharPointer(); ! c.isEmpty();)
            h = 31u * h + (uint32) c.getAndAdvance();
        return (int) h;
    }
}
