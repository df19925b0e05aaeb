#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelUtility/XUtility.h"
#include "XDeviceIDTestSupport.h"
#include <gtest/gtest.h>
#include <functional>

// Writing typed attribute sets and generic parameter addresses through real file streams and
// reading their elements back through the system's XML reader.
namespace korvelgenerictest
{
    using korvelidtest::parse;

    // The text a writer puts into a real file stream; `written` receives its result.
    inline String writeText (const std::function<bool (FileOutputStream&)>& writer, bool& written)
    {
        TemporaryFile temp;
        {
            FileOutputStream stream (temp.getFile());
            EXPECT_TRUE (stream.openedOk());
            written = writer (stream);
        }
        return temp.getFile().loadFileAsString();
    }

    inline String writeText (const std::function<bool (FileOutputStream&)>& writer)
    {
        bool written = false;
        const String text = writeText (writer, written);
        EXPECT_TRUE (written) << text;
        return text;
    }

    // The used bytes of a set, "%02x" with single blanks.
    inline String usedBytes (const XGenericAttributeSet& set)
    {
        return XUtility::XformatHexStringData (set.XgetBuffer(), set.XgetUsedLength());
    }

    // A file stream that counts the writes asked of it and refuses each one from the
    // `refuseFrom`-th on.
    class XRefusingStream : public FileOutputStream
    {
    public:
        XRefusingStream (const File& file, int refuseFromWrite)
            : FileOutputStream (file), refuseFrom (refuseFromWrite) {}

        bool write (const void* data, size_t count) override
        {
            if (++attempts >= refuseFrom)
                return false;
            return FileOutputStream::write (data, count);
        }

        int attempts = 0;

    private:
        const int refuseFrom;
    };
}
