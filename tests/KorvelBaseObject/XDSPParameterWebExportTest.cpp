/*
 * Tests the script text that a DSP parameter writes for its range and value texts. Each parameter
 * is loaded from a small XML element first; then it either writes to a fresh temporary file that
 * is read back and compared, or to a stream that refuses a chosen write so that the returned
 * result can be checked. The fixture owns the temporary folder and removes it after each test.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include <gtest/gtest.h>

using namespace XDefinitionTest;

namespace
{
    // A file stream that refuses every write from the `refuseFrom`th (1 = the first) on.
    class XRefusingStream : public FileOutputStream
    {
    public:
        XRefusingStream (const File& file, int refuseFromWrite) : FileOutputStream (file), refuseFrom (refuseFromWrite) {}

        bool write (const void* data, size_t count) override
        {
            // The attempt is counted before the comparison: with refuseFrom 2 the first write sees
            // 1 < 2 and goes through, the second sees 2 < 2 and is refused. A refused write never
            // reaches the file.
            return ++attempts < refuseFrom && FileOutputStream::write (data, count);
        }

    private:
        const int refuseFrom;
        int attempts = 0;
    };

    class XDSPParameterWebExportTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-web-export", "");
            ASSERT_TRUE (folder.createDirectory().wasOk());
        }

        void TearDown() override { folder.deleteRecursively(); }

        // What the export writes for the parameter.
        String exported (XDSPParameterDefinition& parameter, int count, const StringArray& controlStrings)
        {
            const File file = folder.getNonexistentChildFile ("script", ".js");
            {
                // The inner scope closes the stream, which flushes its buffer, before the file is
                // read.
                FileOutputStream stream (file);
                EXPECT_TRUE (parameter.XgenerateWebFiles (&stream, count, controlStrings));
            }
            return file.loadFileAsString();
        }

        File folder;
    };
}

TEST_F (XDSPParameterWebExportTest, ValueTextsAreScriptStringLiterals)
{
    // Texts of the definition tables (the raw range) and of the user (the control's own texts)
    // can hold quotes, backslashes, line ends and "</script>": none may end the literal.
    XDSPParameterDefinition parameter;
    parameter.XloadXML (xparse ("<DSP_PARAMETER ID=\"1\" MAP_STR=\"TRUE\" D_MIN=\"0\" D_MAX=\"1\""
                                " STR_0=\"say &quot;hi&quot;\" STR_1=\"a\\b&lt;/script&gt;\"/>").get());

    // With a count of 0 the definition's own STR_ texts are written. The less-than sign comes out
    // as \x3C, so the page's parser never sees a closing script tag inside the literal.
    EXPECT_EQ (exported (parameter, 0, {}),
               "max:1, min:0, step:1,\nmapStr:true, str:[\"say \\\"hi\\\"\", \"a\\\\b\\x3C/script>\"],\n");
    // A count of 2 takes the first two control texts in place of the definition's and leaves the
    // third out.
    EXPECT_EQ (exported (parameter, 2, { "it's", "two\nlines", "not exported" }),
               "max:1, min:0, step:1,\nmapStr:true, str:[\"it\\'s\", \"two\\nlines\"],\n");
}

TEST_F (XDSPParameterWebExportTest, RefusedWriteIsReportedAsAFailure)
{
    const char* const plain = "<DSP_PARAMETER ID=\"1\" D_MIN=\"0\" D_MAX=\"1\"/>";
    const char* const mapped = "<DSP_PARAMETER ID=\"1\" MAP_STR=\"TRUE\" D_MIN=\"0\" D_MAX=\"1\" STR_0=\"Off\" STR_1=\"On\"/>";
    // A mapped parameter writes its range line first and its value texts second, so refusing from
    // write 2 lets the range line through and fails on the texts.
    const struct { const char* what; const char* element; int refuseFrom; } cases[] = {
        { "range line", plain, 1 },
        { "range line of a mapped parameter", mapped, 1 },
        { "value texts", mapped, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XDSPParameterDefinition parameter;
        parameter.XloadXML (xparse (c.element).get());
        // The cases share one file name, which does no harm because only the result is checked,
        // not the contents.
        XRefusingStream stream (folder.getChildFile ("refused.js"), c.refuseFrom);
        EXPECT_FALSE (parameter.XgenerateWebFiles (&stream, 0, {}));
        // A null stream has to be reported as a failure too.
        EXPECT_FALSE (parameter.XgenerateWebFiles (nullptr, 0, {}));
    }
}
