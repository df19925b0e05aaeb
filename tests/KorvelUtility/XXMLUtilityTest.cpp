#include "KorvelJuceHeader.h"
#include "KorvelUtility/XXMLUtility.h"
#include "KorvelUtility/XNumberAttributes.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelID/XLogCapture.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"
#include <gtest/gtest.h>
#include <iterator>
#include <cmath>
#include <limits>
#include <random>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    const char* const generalHeaderEdition0 =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<KORVEL>\n"
        "  <KORVEL_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"TaldorConsole\" XML_APP_VERSION=\"4.6.0\" XML_OEM_ID=\"0\">"
        "</KORVEL_HEADER>";

    // The permission bits of a file, -1 when there is none.
    int xmode (const File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
    }

    // A file stream that counts the writes it is asked for and refuses every one from
    // `refuseFrom` on (1 = the first).
    class XRefusingStream : public FileOutputStream
    {
    public:
        XRefusingStream (const File& file, int refuseFromWrite)
            : FileOutputStream (file), refuseFrom (refuseFromWrite) {}

        bool write (const void* data, size_t count) override
        {
            ++attempts;
            if (attempts >= refuseFrom)
                return false;
            return FileOutputStream::write (data, count);
        }

        int attempts = 0;

    private:
        const int refuseFrom;
    };

    // A fresh folder per test, removed afterwards; the edition is reset so no test leaks it.
    class XXMLUtilityTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            XOem::XsetOem (KorvelOemKorvel);
            folder = File::getSpecialLocation (File::tempDirectory)
                         .getChildFile ("xml-utility-" + String::toHexString (Random::getSystemRandom().nextInt64()));
            ASSERT_TRUE (folder.createDirectory().wasOk());
        }

        void TearDown() override
        {
            XOem::XsetOem (KorvelOemKorvel);
            folder.deleteRecursively();
        }

        File write (const String& name, const String& content)
        {
            const File file = folder.getChildFile (name);
            EXPECT_TRUE (file.replaceWithText (content, false, false, "\n"));
            return file;
        }

        File folder;
    };
}

TEST_F (XXMLUtilityTest, HeaderOfAGeneralDocumentInEdition0IsExact)
{
    const File file = folder.getChildFile ("header.xml");
    {
        FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        EXPECT_TRUE (XXMLUtility::XwriteXMLHeader (&stream, KorvelXMLTypeGeneral));
    }
    EXPECT_EQ (file.loadFileAsString(), generalHeaderEdition0);

    // The whole-file write with an empty body: header directly followed by the footer, no final line feed.
    const File whole = folder.getChildFile ("whole.xml");
    ASSERT_TRUE (XXMLUtility::XwriteXMLFile (whole, KorvelXMLTypeGeneral, nullptr));
    EXPECT_EQ (whole.loadFileAsString(), String (generalHeaderEdition0) + "</KORVEL>");
}

TEST_F (XXMLUtilityTest, HeaderNamesTheCurrentEditionAndTheProbeReadsItBack)
{
    XOem::XsetOem (KorvelOemHanvel);
    const File file = folder.getChildFile ("panel.xml");
    ASSERT_TRUE (XXMLUtility::XwriteXMLFile (file, KorvelXMLTypeControlPanel, [] (FileOutputStream& stream)
    {
        return XXMLUtility::XappendText (&stream, "\n<PAGE NAME=\"" + XXMLUtility::XconvertTextForXML ("A \"b\" & <c>") + "\"/>");
    }));

    EXPECT_TRUE (file.loadFileAsString().contains ("XML_TYPE=\"3\""));
    EXPECT_TRUE (file.loadFileAsString().contains ("XML_OEM_ID=\"7\""));

    String consoleApp, appVersion;
    KorvelOemID oem = KorvelOemNone;
    EXPECT_EQ (XXMLUtility::XretrieverKorvelXMLType (file, consoleApp, appVersion, oem), KorvelXMLTypeControlPanel);
    EXPECT_EQ (consoleApp, "TaldorConsole");
    EXPECT_EQ (appVersion, "4.6.0");
    EXPECT_EQ (oem, KorvelOemHanvel);

    // The escaped text comes back unchanged through the parser.
    String error;
    auto root = XXMLReader::XparseFile (file, error);
    ASSERT_NE (root, nullptr) << error;
    ASSERT_NE (root->getChildByName ("PAGE"), nullptr);
    EXPECT_EQ (root->getChildByName ("PAGE")->getStringAttribute ("NAME"), "A \"b\" & <c>");
}

TEST_F (XXMLUtilityTest, AppendTextWritesPlainUtf8)
{
    const File file = folder.getChildFile ("text.xml");
    const String text = String (CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f" "e\n\xe4\xb8\xad")) + "\r\nend";
    {
        FileOutputStream stream (file);
        EXPECT_TRUE (XXMLUtility::XappendText (&stream, text));
        EXPECT_TRUE (XXMLUtility::XappendText (&stream, String()));
    }
    MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const MemoryBlock expected ("Gr\xc3\xbc\xc3\x9f" "e\n\xe4\xb8\xad\r\nend", 16);
    EXPECT_EQ (bytes, expected);
    EXPECT_FALSE (XXMLUtility::XappendText (nullptr, "x"));
}

TEST_F (XXMLUtilityTest, RefusedWritesStopAtTheFirstFailure)
{
    // A stream that refuses its first write: the header gives up after that one attempt.
    {
        XRefusingStream stream (folder.getChildFile ("refused.xml"), 1);
        EXPECT_FALSE (XXMLUtility::XwriteXMLHeader (&stream, KorvelXMLTypeGeneral));
        EXPECT_EQ (stream.attempts, 1);
    }

    // Refused at the fourth piece (XML_TYPE): nothing after it is attempted.
    {
        const File file = folder.getChildFile ("partial.xml");
        {
            XRefusingStream stream (file, 4);
            EXPECT_FALSE (XXMLUtility::XwriteXMLHeader (&stream, KorvelXMLTypeGeneral));
            EXPECT_EQ (stream.attempts, 4);
        }
        EXPECT_EQ (file.loadFileAsString(), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n  <KORVEL_HEADER");
    }

    // A stream whose file could not be opened refuses everything.
    {
        FileOutputStream stream (folder.getChildFile ("missing-folder/file.xml"));
        ASSERT_TRUE (stream.failedToOpen());
        EXPECT_FALSE (XXMLUtility::XwriteXMLHeader (&stream, KorvelXMLTypeGeneral));
        EXPECT_FALSE (XXMLUtility::XwriteXMLFooter (&stream));
        EXPECT_FALSE (XXMLUtility::XappendText (&stream, "x"));
    }

    // An unbuffered stream on a full device refuses the first write itself.
    const File full ("/dev/full");
    if (full.exists())
    {
        FileOutputStream stream (full, 0);
        ASSERT_TRUE (stream.openedOk());
        EXPECT_FALSE (XXMLUtility::XwriteXMLHeader (&stream, KorvelXMLTypeGeneral));
    }
}

TEST_F (XXMLUtilityTest, DocumentFailsWhenTheFlushDoesNotReachTheFile)
{
    // Every write fits the buffer and succeeds; only the flush meets the full device.
    const File full ("/dev/full");
    if (! full.exists())
        GTEST_SKIP() << "no /dev/full";

    FileOutputStream stream (full, XXMLUtility::C_writeBufferSize);
    ASSERT_TRUE (stream.openedOk());
    EXPECT_FALSE (XXMLUtility::XwriteXMLDocument (stream, KorvelXMLTypeGeneral,
                                                  [] (FileOutputStream& s) { return XXMLUtility::XappendText (&s, "\n<A/>"); }));
}

TEST (XXMLUtility, EscapingReplacesTheFiveCharactersAmpersandFirst)
{
    const struct { const char* text; const char* escaped; } cases[] = {
        { "a<b & 'c'", "a&lt;b &amp; &apos;c&apos;" },
        { "&amp;", "&amp;amp;" },
        { "\"quoted\"", "&quot;quoted&quot;" },
        { "x > y", "x &gt; y" },
        { "", "" },
        { "line\nfeed\ttab\rreturn\x01\x1f", "line&#10;feed&#9;tab&#13;return" },
        { "&lt;&", "&amp;lt;&amp;" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XXMLUtility::XconvertTextForXML (c.text), c.escaped) << c.text;
}

// Every class of character, escaped into a String and straight into a file: the same bytes.
TEST_F (XXMLUtilityTest, EscapedTextIsTheSameInAStringAndInAFile)
{
    // A long text crosses the escaping's internal pieces, with multi-byte characters and
    // entities falling on every offset around their ends.
    String longText, longEscaped;
    for (int i = 0; i < 700; ++i)
    {
        longText << (i % 3 == 0 ? "\xc3\xa9" : (i % 3 == 1 ? "&" : "x")) ;
        longEscaped << (i % 3 == 0 ? "\xc3\xa9" : (i % 3 == 1 ? "&amp;" : "x"));
    }

    const struct { String text; String escaped; } cases[] = {
        { "plain ASCII 0123 ~!#$%()*+,-./:;=?@[]^_`{|}", "plain ASCII 0123 ~!#$%()*+,-./:;=?@[]^_`{|}" },
        { "& \" ' < >", "&amp; &quot; &apos; &lt; &gt;" },
        { "\t\n\r", "&#9;&#10;&#13;" },
        { String::fromUTF8 ("a\x01\x08\x0b\x0c\x1f\x7f" "b"), String::fromUTF8 ("a\x7f" "b") },
        { String::fromUTF8 ("\xc3\xbc\xe4\xb8\xad\xf0\x9f\x8e\xb5"), String::fromUTF8 ("\xc3\xbc\xe4\xb8\xad\xf0\x9f\x8e\xb5") },
        { String::charToString ((juce_wchar) 0xfffe) + "|" + String::charToString ((juce_wchar) 0xfffd), "|" + String::charToString ((juce_wchar) 0xfffd) },
        { String(), String() },
        { longText, longEscaped },
        { String::repeatedString ("ab", 400) + "<" + String::fromUTF8 ("\xc3\xa9\x01") + String::repeatedString ("c", 600) + "&",
          String::repeatedString ("ab", 400) + "&lt;" + String::fromUTF8 ("\xc3\xa9") + String::repeatedString ("c", 600) + "&amp;" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (XXMLUtility::XconvertTextForXML (c.text), c.escaped) << c.text;

        const File file = folder.getChildFile ("escaped.xml");
        file.deleteFile();
        {
            FileOutputStream stream (file);
            ASSERT_TRUE (stream.openedOk());
            EXPECT_TRUE (XXMLUtility::XappendEscapedText (&stream, c.text));
            EXPECT_TRUE (XXMLUtility::XappendTaggedEscaped (&stream, " T=\"", c.text));
            EXPECT_TRUE (XXMLUtility::XappendEscapedAttribute (&stream, "U", c.text));
            EXPECT_TRUE (XXMLUtility::XappendNumberedEscaped (&stream, "S_", -12, c.text));
            // Written as given: the long texts cross the end of the gathering buffer unescaped too.
            EXPECT_TRUE (XXMLUtility::XappendTagged (&stream, " V=\"", c.text));
        }
        EXPECT_EQ (file.loadFileAsString(), c.escaped + " T=\"" + c.escaped + "\" U=\"" + c.escaped + "\" S_-12=\"" + c.escaped + "\""
                                                + " V=\"" + c.text + "\"") << c.text;
    }
}

namespace
{
    // The escaping's rule, one character at a time: what each character of the text becomes.
    String xescapedByTheRule (const String& text)
    {
        String escaped;
        for (auto next = text.getCharPointer(); ! next.isEmpty();)
        {
            const juce_wchar c = next.getAndAdvance();
            switch (c)
            {
                case '&':  escaped << "&amp;"; break;
                case '"':  escaped << "&quot;"; break;
                case '\'': escaped << "&apos;"; break;
                case '<':  escaped << "&lt;"; break;
                case '>':  escaped << "&gt;"; break;
                case '\t': escaped << "&#9;"; break;
                case '\n': escaped << "&#10;"; break;
                case '\r': escaped << "&#13;"; break;
                default:
                    if ((c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff))
                        escaped << String::charToString (c);
                    break;
            }
        }
        return escaped;
    }
}

// The escaping of a table of texts gives what the rule gives, character by character, as a
// String, straight into a file, and gathered behind texts of every length that leave the
// gathering's buffer ending anywhere within it: clean ASCII of every length across several
// words, every character that needs a change at every place of a word, the characters XML 1.0
// forbids, letters of two, three and four bytes, and texts longer than the gathering's buffer;
// alone and as attributes from kept openers.
TEST_F (XXMLUtilityTest, EscapingOfEveryKindOfCharacterAtEveryPlaceIsTheRule)
{
    const String clean ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !#$%()*+,-./:;=?@[]^_`{|}~\x7f");
    std::vector<String> texts;
    for (int length = 0; length <= 40; ++length)
        texts.push_back (clean.substring (0, length));

    const String special[] = {
        "&", "\"", "'", "<", ">", "\t", "\n", "\r", String::fromUTF8 ("\x01"), String::fromUTF8 ("\x1f"), String::fromUTF8 ("\x0b"),
        String::fromUTF8 ("\x7f"), String::fromUTF8 ("\xc3\xa9"), String::fromUTF8 ("\xe4\xb8\xad"), String::fromUTF8 ("\xf0\x9f\x8e\xb5"),
        String::charToString ((juce_wchar) 0xfffe), String::charToString ((juce_wchar) 0xffff), String::charToString ((juce_wchar) 0xfffd),
        String::charToString ((juce_wchar) 0xd800), String::charToString ((juce_wchar) 0x10ffff)
    };
    for (const auto& piece : special)
        for (int before = 0; before <= 17; ++before)
            for (const int after : { 0, 1, 7, 8, 9, 16 })
                texts.push_back (clean.substring (0, before) + piece + clean.substring (before, before + after));
    // Neighbours that need a change, and runs of them across a word.
    texts.push_back ("&&<<>>\"\"''");
    texts.push_back (String::fromUTF8 ("abcdefg\xc3\xa9hijklmn&\x01opqrstu\xe4\xb8\xadvwxyz<"));

    // Around the gathering's local buffer and the escaping's buffer of pieces (512 bytes each).
    for (const int length : { 500, 511, 512, 513, 520, 1023, 1024, 1025, 1500 })
    {
        texts.push_back (String::repeatedString ("x", length));
        texts.push_back (String::repeatedString ("x", length - 1) + "&");
        texts.push_back (String::repeatedString ("x", length - 2) + "<" + String::repeatedString ("y", 40));
        texts.push_back (String::repeatedString ("x", length - 3) + String::fromUTF8 ("\xf0\x9f\x8e\xb5") + "z");
        texts.push_back (String::repeatedString (String::fromUTF8 ("a&\xc3\xa9\x02"), length / 4));
    }

    // Openers that fit their block and one kept as a String.
    const String longName = String::repeatedString ("L", 40);
    const XXMLOpener shortOpener (" T=\""), longOpener (" " + longName + "=\"");

    const File file = folder.getChildFile ("escaped.xml");
    for (const auto& text : texts)
    {
        const String expected = xescapedByTheRule (text);
        SCOPED_TRACE (text.substring (0, 60));
        ASSERT_EQ (XXMLUtility::XconvertTextForXML (text), expected);

        file.deleteFile();
        String written;
        {
            FileOutputStream stream (file);
            ASSERT_TRUE (stream.openedOk());
            for (const int filled : { 0, 1, 3, 8, 470, 490, 500, 505, 509, 510, 511, 512, 600 })
            {
                XXMLPieces gathered;
                const String prefix = String::repeatedString ("p", filled);
                ASSERT_TRUE (gathered.append (prefix.toRawUTF8(), (size_t) filled));
                ASSERT_TRUE (gathered.appendEscaped (text));
                ASSERT_TRUE (gathered.appendTaggedEscaped (shortOpener, text));
                ASSERT_TRUE (gathered.appendTaggedEscaped (longOpener, text));
                ASSERT_TRUE (gathered.append ("|", 1));
                ASSERT_TRUE (gathered.writeTo (&stream));
                written << prefix << expected << " T=\"" << expected << "\" " << longName << "=\"" << expected << "\"|";
            }
            ASSERT_TRUE (XXMLUtility::XappendEscapedText (&stream, text));
            ASSERT_TRUE (XXMLUtility::XappendTaggedEscaped (&stream, " E=\"", text));
            written << expected << " E=\"" << expected << "\"";
        }
        ASSERT_EQ (file.loadFileAsString(), written);
    }
}

// The digits of every magnitude of up to six digits, and of each power of ten, one below it and
// one above it up to the largest magnitude, are those String gives.
TEST (XXMLPiecesDigits, EveryLengthOfNumberHasTheDigitsStringGives)
{
    std::vector<uint64> magnitudes;
    for (uint64 value = 0; value <= 1000000; ++value)
        magnitudes.push_back (value);
    for (uint64 power = 10; power <= 10000000000000000000ull; power *= 10)
    {
        magnitudes.insert (magnitudes.end(), { power - 1, power, power + 1, power + power / 2 });
        if (power > std::numeric_limits<uint64>::max() / 10)
            break;
    }
    magnitudes.push_back (std::numeric_limits<uint64>::max());

    for (const auto magnitude : magnitudes)
    {
        char digits[XXMLPieces::C_longestNumber + 1] = {};
        const size_t count = XXMLPieces::XputDigits (magnitude, digits);
        const String expected (magnitude);
        ASSERT_EQ (std::string (digits, count), expected.toStdString()) << magnitude;
    }
}

// Numbers are written as String gives them, to the ends of their ranges.
TEST_F (XXMLUtilityTest, NumbersAreWrittenAsStringGivesThem)
{
    const int64 values[] = { 0, 7, -7, 10, -10, 1000000, 2147483647, -2147483647 - 1, 0x001C2B200000ll,
                             std::numeric_limits<int64>::max(), std::numeric_limits<int64>::min() };
    const File file = folder.getChildFile ("numbers.xml");
    String expected;
    {
        FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        for (const auto value : values)
        {
            EXPECT_TRUE (XXMLUtility::XappendNumber (&stream, value));
            EXPECT_TRUE (XXMLUtility::XappendTaggedNumber (&stream, " N=\"", value));
            EXPECT_TRUE (XXMLUtility::XappendNumberAttribute (&stream, "M", value));
            expected << String (value) << " N=\"" << String (value) << "\" M=\"" << String (value) << "\"|";
            EXPECT_TRUE (XXMLUtility::XappendText (&stream, "|"));
        }
        EXPECT_TRUE (XXMLUtility::XappendUnsignedNumber (&stream, std::numeric_limits<uint64>::max()));
        EXPECT_TRUE (XXMLUtility::XappendUnsignedAttribute (&stream, "U", 0));
        expected << String (std::numeric_limits<uint64>::max()) << " U=\"0\"";
    }
    EXPECT_EQ (file.loadFileAsString(), expected);
    EXPECT_FALSE (XXMLUtility::XappendNumber (nullptr, 1));
    EXPECT_FALSE (XXMLUtility::XappendEscapedText (nullptr, "a"));
}

// The pieces a writer puts in its own buffer: each number's digits as String gives them, at every
// count of digits and on both sides of each power of ten; a text only while it is plain and fits.
TEST (XXMLUtility, PiecesPutInAWritersBufferAreWhatStringGives)
{
    std::vector<uint64> magnitudes { 0, std::numeric_limits<uint64>::max(), 120982601747ull, 100000000ull * 100000000ull - 1 };
    for (uint64 power = 1; power <= 10000000000000000000ull; power *= 10)
    {
        for (const uint64 value : { power - 1, power, power + 1, power * 3 + 7, power * 9 + power / 2 })
            magnitudes.push_back (value);
        if (power == 10000000000000000000ull)
            break;
    }

    for (const auto magnitude : magnitudes)
    {
        char text[XXMLUtility::C_longestNumber + 1] = {};
        char* end = XXMLUtility::XputLongDigits (text, magnitude);
        EXPECT_EQ (String (magnitude), String (text, (size_t) (end - text))) << (int64) magnitude;

        const int64 values[] = { (int64) magnitude, - (int64) (magnitude / 2) };
        for (const auto value : values)
        {
            end = XXMLUtility::XputNumber (text, value);
            EXPECT_EQ (String (value), String (text, (size_t) (end - text)));
        }
    }

    const struct { const char* text; size_t room; const char* put; } rows[] = {
        { "", 4, "" }, { "VKRCPU_0", 8, "VKRCPU_0" }, { "VKRCPU_0", 32, "VKRCPU_0" }, { "VKRCPU_01", 8, nullptr },
        { "a&b", 32, nullptr }, { "ab\"", 32, nullptr }, { "tab\t", 32, nullptr }, { "\xc3\x84", 32, nullptr },
    };
    for (const auto& row : rows)
    {
        char text[40] = {};
        char* end = XXMLUtility::XputPlainText (text, row.text, row.room);
        if (row.put == nullptr)
            EXPECT_EQ (nullptr, end) << row.text;
        else
            EXPECT_EQ (std::string (row.put), std::string (text, end != nullptr ? (size_t) (end - text) : 0)) << row.text;
    }
}

// A run of number attributes gives the text String gives, whether it fits its buffer, fills it
// with the next attribute, or has a name too long for it; what stood before it stays in front.
TEST (XXMLUtility, NumberAttributeRunsAreWrittenAsStringGivesThem)
{
    // Every count of digits, at both of its ends, either sign.
    const int64 values[] = { 0, 7, -7, 9, 10, 99, 100, 255, -10, 999, 1000, -999, -1000, 4096, 99999, 100000, 280014, -280014,
                             999999, 1000000, 2147483647, -2147483647 - 1, 4294967295ll, 4294967296ll, 0x001C2B200000ll,
                             99999999999999999ll, 100000000000000000ll, 999999999999999999ll, 1000000000000000000ll,
                             -1000000000000000000ll, std::numeric_limits<int64>::max(), std::numeric_limits<int64>::min() };
    // Names short and long: the longest that fits the opener's block, one byte more, and far more.
    const String names[] = { "MT", "DISPLAY_ORDER", String::repeatedString ("N", 29), String::repeatedString ("N", 30),
                             String::repeatedString ("LONG", 60) };

    for (const auto& name : names)
    {
        SCOPED_TRACE (name.substring (0, 30));
        const auto opener = XNumberAttributes::XOpener::XfromName (name);
        const String openerText = " " + name + "=\"";
        // Enough attributes to fill the buffer more than once.
        for (const size_t count : { (size_t) 1, (size_t) 4, std::size (values), 3 * std::size (values) })
        {
            XXMLPieces gathered;
            ASSERT_TRUE (gathered.append ("<E", 2));
            XNumberAttributes run (gathered);
            String expected ("<E");
            for (size_t i = 0; i < count; ++i)
            {
                const int64 value = values[i % std::size (values)];
                ASSERT_TRUE (run.Xadd (opener, value));
                expected << openerText << String (value) << "\"";
            }
            ASSERT_TRUE (run.Xflush());
            ASSERT_TRUE (gathered.append (">", 1));
            expected << ">";

            const File file = File::createTempFile ("run");
            {
                FileOutputStream stream (file);
                ASSERT_TRUE (gathered.writeTo (&stream));
            }
            EXPECT_EQ (file.loadFileAsString(), expected) << count;
            file.deleteFile();
        }
    }
}

// The gathering's attributes from kept openers give the text String gives: every count of digits
// at both of its ends and either sign, the largest unsigned figure, texts as given and escaped;
// with names that fit the opener's block and one that does not, and so many attributes that the
// gathering moves to the heap on the way.
TEST (XXMLUtility, KeptOpenersWriteWhatStringGives)
{
    std::vector<int64> values { 0, std::numeric_limits<int64>::max(), std::numeric_limits<int64>::min() };
    int64 power = 1;
    for (int digits = 1; digits <= 18; ++digits, power *= 10)
        for (const int64 value : { power - 1, power, power + 1, 2 * power, 9 * power })
        {
            values.push_back (value);
            values.push_back (-value);
        }

    const String names[] = { "MT", String::repeatedString ("N", 29), String::repeatedString ("N", 30) };
    for (const auto& name : names)
    {
        SCOPED_TRACE (name.length());
        const XXMLOpener opener (" " + name + "=\"");
        const String openerText = " " + name + "=\"";
        XXMLPieces gathered;
        String expected;
        for (int round = 0; round < 4; ++round)
        {
            for (const auto value : values)
            {
                ASSERT_TRUE (gathered.appendTaggedNumber (opener, value));
                expected << openerText << String (value) << "\"";
            }
            ASSERT_TRUE (gathered.appendTaggedDigits (opener, std::numeric_limits<uint64>::max(), false));
            ASSERT_TRUE (gathered.appendTaggedDigits (opener, 10000000000000000000ull, true));
            expected << openerText << String (std::numeric_limits<uint64>::max()) << "\"" << openerText << "-10000000000000000000\"";
            ASSERT_TRUE (gathered.appendTaggedEscaped (opener, String::fromUTF8 ("a<&>\"'\t\n\r\xc3\xa9")));
            ASSERT_TRUE (gathered.appendTagged (opener, "as is <"));
            expected << openerText << XXMLUtility::XconvertTextForXML (String::fromUTF8 ("a<&>\"'\t\n\r\xc3\xa9")) << "\""
                     << openerText << "as is <\"";
        }

        const File file = File::createTempFile ("openers");
        {
            FileOutputStream stream (file);
            ASSERT_TRUE (gathered.writeTo (&stream));
        }
        EXPECT_EQ (file.loadFileAsString(), expected);
        file.deleteFile();
    }
}

// Doubles as String (double) gives them, six significant digits in general notation, alone, in an
// attribute and in a list of figures; and a number under an indexed name.
TEST_F (XXMLUtilityTest, DoublesAreWrittenAsStringGivesThem)
{
    const double values[] = { 0.0, -0.0, 0.5, -2.25, 1.0 / 3.0, 2.0 / 3.0, 100.0, -7.0, 123456.0, 999999.0, -999999.0, 1e6, -1e6,
                              999999.5, 1234567.0, 0.0001,
                              0.00001234, 99.99995, 1e21, -1e-300, std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::lowest(), std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN() };
    const File file = folder.getChildFile ("doubles.xml");
    String expected;
    {
        FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        for (const auto value : values)
        {
            EXPECT_TRUE (XXMLUtility::XappendDouble (&stream, value));
            EXPECT_TRUE (XXMLUtility::XappendTaggedDouble (&stream, " D=\"", value));
            EXPECT_TRUE (XXMLUtility::XappendText (&stream, "|"));
            expected << String (value) << " D=\"" << String (value) << "\"|";
        }

        EXPECT_TRUE (XXMLUtility::XappendTaggedDoubles (&stream, " L=\"", values, std::size (values)));
        expected << " L=\"";
        for (const auto value : values)
            expected << String (value) << " ";
        expected << "\"";
        EXPECT_TRUE (XXMLUtility::XappendTaggedDoubles (&stream, " E=\"", values, 0));
        expected << " E=\"\"";

        EXPECT_TRUE (XXMLUtility::XappendIndexedNumber (&stream, " P", 3, "X=\"", -12));
        EXPECT_TRUE (XXMLUtility::XappendIndexedNumber (&stream, " U_IN_", 10, "=\"", 0));
        expected << " P3X=\"-12\" U_IN_10=\"0\"";
    }
    EXPECT_EQ (file.loadFileAsString(), expected);
    EXPECT_FALSE (XXMLUtility::XappendDouble (nullptr, 1.5));
    EXPECT_FALSE (XXMLUtility::XappendTaggedDoubles (nullptr, " L=\"", values, 1));
}

// The figures of a file in bulk, each as String (double) gives it: a quarter of a million of
// them, of every size from far below 0.0001 to far above a million, short decimals as the
// resource figures are, values a hair either side of a rounding tie in the sixth digit, and the
// powers of ten with their neighbours, where the six digits change their place.
TEST_F (XXMLUtilityTest, DoublesInBulkAreWrittenAsStringGivesThem)
{
    std::mt19937_64 random (63);
    std::vector<double> values;
    const auto addWithNeighbours = [&values] (double value)
    {
        for (const double figure : { value, std::nextafter (value, -HUGE_VAL), std::nextafter (value, HUGE_VAL) })
        {
            values.push_back (figure);
            values.push_back (-figure);
        }
    };
    for (int exponent = -8; exponent <= 8; ++exponent)
    {
        addWithNeighbours (std::pow (10.0, exponent));
        for (int i = 0; i < 4000; ++i)
            values.push_back ((random() % 2 == 0 ? 1.0 : -1.0) * std::uniform_real_distribution<double> (1.0, 10.0) (random)
                              * std::pow (10.0, exponent));
    }
    for (int i = 0; i < 60000; ++i)
        values.push_back ((double) (int64) (random() % 100000000) / std::pow (10.0, (double) (random() % 12)));
    for (int i = 0; i < 20000; ++i)
    {
        const int exponent = (int) (random() % 12) - 5;
        const double tie = ((double) (100000 + random() % 900000) + 0.5) * std::pow (10.0, exponent - 5);
        addWithNeighbours (tie);
        values.push_back (tie * (1.0 + 1.0e-12));
        values.push_back (tie * (1.0 - 1.0e-12));
    }
    for (const double edge : { 999999.4, 999999.5, 999999.6, 99999.95, 0.00099999949, 0.0009999995, 0.00009999995 })
        addWithNeighbours (edge);

    const File file = folder.getChildFile ("bulk-doubles.xml");
    {
        FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (XXMLUtility::XappendTaggedDoubles (&stream, "", values.data(), values.size()));
    }
    StringArray written;
    written.addTokens (file.loadFileAsString(), " \"", "");
    written.removeEmptyStrings();
    ASSERT_EQ (written.size(), (int) values.size());
    int wrong = 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (written[(int) i] != String (values[i]) && ++wrong <= 10)
            ADD_FAILURE() << String (values[i], 20) << " written as " << written[(int) i] << ", String gives " << String (values[i]);
    EXPECT_EQ (wrong, 0);
}

TEST_F (XXMLUtilityTest, ProbeReadsTheHeader)
{
    const String declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    const struct
    {
        const char* name;
        String content;         // empty: no file at all
        int type;
        bool headerFound;
        const char* consoleApp;
        const char* appVersion;
        KorvelOemID oem;
    } cases[] = {
        { "no file", {}, 0, false, "", "", KorvelOemNone },
        { "wrong root", declaration + "<OTHER><KORVEL_HEADER XML_TYPE=\"4\"/></OTHER>", 0, false, "", "", KorvelOemNone },
        { "no header", declaration + "<KORVEL><BODY/></KORVEL>", 0, false, "", "", KorvelOemNone },
        { "not xml", "just some text", 0, false, "", "", KorvelOemNone },
        { "current writer", declaration + "<KORVEL><KORVEL_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"TaldorConsole\" XML_APP_VERSION=\"4.6.0\" XML_OEM_ID=\"2\"/></KORVEL>",
          4, true, "TaldorConsole", "4.6.0", KorvelOemQuiller },
        { "older console", declaration + "<KORVEL><KORVEL_HEADER XML_TYPE=\"1\" XML_CONSOLE_APP=\"OzkConsole\" XML_APP_VERSION=\"3.1\"/></KORVEL>",
          1, true, "OzkConsole", "3.1", KorvelOemKorvel },
        { "other console", declaration + "<KORVEL><KORVEL_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"taldorconsole\" XML_OEM_ID=\"1\"/></KORVEL>",
          99, true, "taldorconsole", "", KorvelOemOrrin },
        { "no console", declaration + "<KORVEL><KORVEL_HEADER XML_TYPE=\"6\"/></KORVEL>", 6, true, "", "", KorvelOemKorvel },
        { "edition by name", declaration + "<KORVEL><KORVEL_HEADER XML_TYPE=\"4\" XML_OEM=\"Tolbrae\" XML_OEM_ID=\"0\"/></KORVEL>",
          4, true, "", "", KorvelOemTolbrae },
        { "unknown edition name", declaration + "<KORVEL><KORVEL_HEADER XML_TYPE=\"4\" XML_OEM=\"Nobody\" XML_OEM_ID=\"5\"/></KORVEL>",
          4, true, "", "", KorvelOemBrenaudio },
        { "empty edition name", declaration + "<KORVEL><KORVEL_HEADER XML_TYPE=\"4\" XML_OEM=\"\" XML_OEM_ID=\"6\"/></KORVEL>",
          4, true, "", "", KorvelOemPelma },
        { "edition number out of range", declaration + "<KORVEL><KORVEL_HEADER XML_TYPE=\"4\" XML_OEM_ID=\"4242\"/></KORVEL>",
          4, true, "", "", KorvelOemNone },
        { "negative edition number", declaration + "<KORVEL><KORVEL_HEADER XML_TYPE=\"4\" XML_OEM_ID=\"-1\"/></KORVEL>",
          4, true, "", "", KorvelOemNone },
        { "missing type", declaration + "<KORVEL><KORVEL_HEADER XML_CONSOLE_APP=\"TaldorConsole\"/></KORVEL>",
          0, true, "TaldorConsole", "", KorvelOemKorvel },
    };

    int fileNumber = 0;
    for (const auto& c : cases)
    {
        const File file = c.content.isEmpty() ? folder.getChildFile ("absent.xml")
                                              : write ("probe" + String (++fileNumber) + ".xml", c.content);
        String consoleApp ("unchanged"), appVersion ("unchanged");
        KorvelOemID oem = KorvelOemHanvel;

        EXPECT_EQ (XXMLUtility::XretrieverKorvelXMLType (file, consoleApp, appVersion, oem), c.type) << c.name;
        EXPECT_EQ (consoleApp, c.headerFound ? String (c.consoleApp) : String ("unchanged")) << c.name;
        EXPECT_EQ (appVersion, c.headerFound ? String (c.appVersion) : String ("unchanged")) << c.name;
        EXPECT_EQ (oem, c.headerFound ? c.oem : KorvelOemHanvel) << c.name;

        // The path form gives the same answer.
        String consoleApp2, appVersion2;
        KorvelOemID oem2 = KorvelOemHanvel;
        String path = file.getFullPathName();
        EXPECT_EQ (XXMLUtility::XretrieverKorvelXMLType (path, consoleApp2, appVersion2, oem2), c.type) << c.name;
    }

    // A folder is no file.
    String consoleApp, appVersion;
    KorvelOemID oem = KorvelOemNone;
    EXPECT_EQ (XXMLUtility::XretrieverKorvelXMLType (folder, consoleApp, appVersion, oem), 0);
    EXPECT_EQ (XXMLUtility::XretrieverKorvelXMLType (String ("relative/name.xml"), consoleApp, appVersion, oem), 0);
}

TEST_F (XXMLUtilityTest, LuaDriverProbeReadsTypeAndVersionOnly)
{
    const String declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    String version ("unchanged");

    EXPECT_EQ (XXMLUtility::XretrieverKorvelXMLLuaDriverType (folder.getChildFile ("none.xml"), version), 0);
    EXPECT_EQ (version, "unchanged");
    EXPECT_EQ (XXMLUtility::XretrieverKorvelXMLLuaDriverType (write ("bad.xml", declaration + "<LUA/>"), version), 0);
    EXPECT_EQ (version, "unchanged");

    // No console-application test: a foreign console still gives the type.
    EXPECT_EQ (XXMLUtility::XretrieverKorvelXMLLuaDriverType (
                   write ("driver.xml", declaration + "<KORVEL><KORVEL_HEADER XML_TYPE=\"15\" XML_CONSOLE_APP=\"Other\" XML_LUA_VERSION=\"1.2.3\"/></KORVEL>"),
                   version), 15);
    EXPECT_EQ (version, "1.2.3");

    EXPECT_EQ (XXMLUtility::XretrieverKorvelXMLLuaDriverType (
                   write ("old.xml", declaration + "<KORVEL><KORVEL_HEADER/></KORVEL>"), version), 0);
    EXPECT_EQ (version, "");
}

TEST_F (XXMLUtilityTest, FourBackupsKeepTheThreeNewest)
{
    const File file = folder.getChildFile ("Project.prj");
    auto backup = [&file] (int n) { return File (file.getFullPathName() + "_Backup_" + String (n)); };

    for (int call = 1; call <= 4; ++call)
    {
        ASSERT_TRUE (file.replaceWithText ("version " + String (call)));
        EXPECT_TRUE (XXMLUtility::XbackupFile (file));
    }

    EXPECT_EQ (backup (1).loadFileAsString(), "version 4");
    EXPECT_EQ (backup (2).loadFileAsString(), "version 3");
    EXPECT_EQ (backup (3).loadFileAsString(), "version 2");
    EXPECT_FALSE (backup (4).exists());
    EXPECT_EQ (file.loadFileAsString(), "version 4");

    // Without the file the backups still shift, nothing new is copied and no backup is reported.
    ASSERT_TRUE (file.deleteFile());
    EXPECT_FALSE (XXMLUtility::XbackupFile (file));
    EXPECT_FALSE (backup (1).exists());
    EXPECT_EQ (backup (2).loadFileAsString(), "version 4");
    EXPECT_EQ (backup (3).loadFileAsString(), "version 3");
}

TEST_F (XXMLUtilityTest, BackupIsReportedOnlyWhenTheCopyWasMade)
{
    const File file = write ("SystemDevice.xml", "identity");
    auto backup = [&file] (int n) { return File (file.getFullPathName() + "_Backup_" + String (n)); };

    // Every backup name is taken by a folder that holds a file: nothing can move or be copied.
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE (backup (n).getChildFile ("inside").create().wasOk());

    EXPECT_FALSE (XXMLUtility::XbackupFile (file));
    EXPECT_FALSE (XXMLUtility::XbackupFile (file, true));
    EXPECT_FALSE (XXMLUtility::XbackupReplacedFile (file));
    EXPECT_FALSE (XXMLUtility::XbackupReplacedFile (file, true));
    EXPECT_TRUE (backup (1).isDirectory());
    EXPECT_EQ (file.loadFileAsString(), "identity");
    EXPECT_EQ (korveltest::tempsBeside (folder.getChildFile ("SystemDevice.xml_Backup_1")), StringArray());

    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE (backup (n).deleteRecursively());
    EXPECT_TRUE (XXMLUtility::XbackupFile (file));
    EXPECT_EQ (backup (1).loadFileAsString(), "identity");
}

// A backup that cannot be made leaves the older ones where they were: none is dropped and the
// newest stays in place, by either way of making it.
TEST_F (XXMLUtilityTest, AFailedBackupKeepsTheOlderBackups)
{
    const File file = write ("Project.xml", "version 4");
    auto backup = [&file] (int n) { return File (file.getFullPathName() + "_Backup_" + String (n)); };

    // The new backup is made in a process that may open no more files (neither the file to copy
    // nor the new backup's temporary file). Held by a second name, the file cannot become its
    // backup by a link either.
    const File otherName = folder.getChildFile ("other.xml");
    ASSERT_EQ (::link (file.getFullPathName().toRawUTF8(), otherName.getFullPathName().toRawUTF8()), 0);

    using Backup = bool (*) (const File&, bool);
    for (Backup way : { (Backup) &XXMLUtility::XbackupFile, (Backup) &XXMLUtility::XbackupReplacedFile })
    {
        for (int n = 1; n <= 3; ++n)
            ASSERT_TRUE (backup (n).replaceWithText ("version " + String (4 - n)));

        XLogCapture log;
        EXPECT_EQ (korveltest::withoutFreeDescriptor ([&] { return way (file, true); }), 0);
        EXPECT_EQ (log.XcountLinesContaining ("XXMLUtility::XbackupFile: Cannot back up"), 1);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ (backup (n).loadFileAsString(), "version " + String (4 - n)) << n;
        EXPECT_EQ (file.loadFileAsString(), "version 4");
    }
}

TEST_F (XXMLUtilityTest, BackupOfAFileWithSecretsIsOwnerOnly)
{
    const File file = write ("SystemDevice.xml", "LOCAL_PASS=\"secret\"");
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0644), 0);
    const File backup (file.getFullPathName() + "_Backup_1");

    ASSERT_TRUE (XXMLUtility::XbackupFile (file, true));
    EXPECT_EQ (xmode (backup), 0600);
    EXPECT_EQ (backup.loadFileAsString(), "LOCAL_PASS=\"secret\"");

    // It stays so as it moves down.
    ASSERT_TRUE (XXMLUtility::XbackupFile (file, true));
    EXPECT_EQ (xmode (File (file.getFullPathName() + "_Backup_2")), 0600);
}

// A file that is only ever replaced by a rename: the same three backups, kept as they were when
// the file is replaced after each backup.
TEST_F (XXMLUtilityTest, ReplacedFileKeepsTheThreeNewestBackups)
{
    const File file = folder.getChildFile ("Project.xml");
    auto backup = [&file] (int n) { return File (file.getFullPathName() + "_Backup_" + String (n)); };
    auto replace = [&file] (const String& text)
    {
        return XUtility::XwriteFileThroughTemp (file, [&text] (FileOutputStream& out) { return XXMLUtility::XappendText (&out, text); }, true);
    };

    EXPECT_FALSE (XXMLUtility::XbackupReplacedFile (file, true));
    for (int version = 1; version <= 4; ++version)
    {
        if (version > 1)
            EXPECT_TRUE (XXMLUtility::XbackupReplacedFile (file, true));
        ASSERT_TRUE (replace ("version " + String (version)));
    }

    EXPECT_EQ (file.loadFileAsString(), "version 4");
    EXPECT_EQ (backup (1).loadFileAsString(), "version 3");
    EXPECT_EQ (backup (2).loadFileAsString(), "version 2");
    EXPECT_EQ (backup (3).loadFileAsString(), "version 1");
    EXPECT_FALSE (backup (4).exists());
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ (xmode (backup (n)), 0600) << n;

    // Without the file the backups still shift and none is reported.
    ASSERT_TRUE (file.deleteFile());
    EXPECT_FALSE (XXMLUtility::XbackupReplacedFile (file, true));
    EXPECT_FALSE (backup (1).exists());
    EXPECT_EQ (backup (2).loadFileAsString(), "version 3");
}

// The newest backup is the file itself under a second name where that keeps every promise, and
// a copy where it would not: a file readable by others whose backups must be the owner's, one
// that another name shares (a change through that name would change the backup).
TEST_F (XXMLUtilityTest, ReplacedFileBackupLinksOnlyWhereALinkKeepsThePromises)
{
    const struct { const char* what; int fileMode; bool sharedName; bool ownerOnly; bool linked; int backupMode; } cases[] = {
        { "owner-only file, owner-only backups", 0600, false, true, true, 0600 },
        { "file readable by others, owner-only backups", 0644, false, true, false, 0600 },
        { "file readable by others, backups without secrets", 0644, false, false, true, 0644 },
        { "file under a second name", 0600, true, true, false, 0600 },
    };

    const auto inode = [] (const File& f)
    {
        struct stat info {};
        return ::stat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (long long) info.st_ino : -1LL;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const File file = write ("Linked.xml", "old text");
        const File backup (file.getFullPathName() + "_Backup_1");
        const File other = folder.getChildFile ("Other.xml");
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), (mode_t) c.fileMode), 0);
        if (c.sharedName)
            ASSERT_EQ (::link (file.getFullPathName().toRawUTF8(), other.getFullPathName().toRawUTF8()), 0);

        ASSERT_TRUE (XXMLUtility::XbackupReplacedFile (file, c.ownerOnly));
        EXPECT_EQ (inode (backup) == inode (file), c.linked);
        EXPECT_EQ (xmode (backup), c.backupMode);
        EXPECT_EQ (backup.loadFileAsString(), "old text");
        EXPECT_EQ (korveltest::tempsBeside (folder.getChildFile ("Linked.xml_Backup_1")), StringArray());

        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }
}

// Two saves of one file at once, each backing up the file it replaces as the project's save
// does (the backup made once the new text is whole, just before the rename), by threads and by
// processes: neither is told it failed because the other ran. The file and its newest backup
// each hold one save's whole text, readable by their owner only, and no temporary file stays.
TEST_F (XXMLUtilityTest, TwoSavesWithBackupsAtOnceBothGoThrough)
{
    constexpr int C_rounds = 100;
    const File file = folder.getChildFile ("Project.xml");
    const File newest (file.getFullPathName() + "_Backup_1");
    const String bodies[2] = { String::repeatedString ("a", 256 * 1024), String::repeatedString ("b", 512 * 1024) };
    const auto save = [&] (int w)
    {
        return XXMLUtility::XwriteXMLFile (file, KorvelXMLTypeGeneral, [&bodies, w] (FileOutputStream& out)
        {
            return XXMLUtility::XappendText (&out, bodies[w]);
        }, true, [&file] { return XXMLUtility::XbackupReplacedFile (file, true) || ! file.existsAsFile(); });
    };

    String documents[2];
    for (int w = 0; w < 2; ++w)
    {
        ASSERT_TRUE (save (w));
        documents[w] = file.loadFileAsString();
    }

    for (const bool processes : { false, true })
    {
        SCOPED_TRACE (processes ? "two processes" : "two threads");
        int failed = 0, cut = 0;
        for (int round = 0; round < C_rounds; ++round)
        {
            const auto saved = korveltest::atOnce (processes, save);
            failed += (saved[0] ? 0 : 1) + (saved[1] ? 0 : 1);
            for (const auto& written : { file, newest })
                cut += written.loadFileAsString() == documents[0] || written.loadFileAsString() == documents[1] ? 0 : 1;
        }

        EXPECT_EQ (failed, 0) << "saves told they failed";
        EXPECT_EQ (cut, 0) << "files that held no save's whole text";
        for (const auto& written : { file, newest })
            EXPECT_EQ (xmode (written), 0600) << written.getFullPathName();
        for (const auto& name : { file, newest })
            EXPECT_EQ (korveltest::tempsBeside (name), StringArray());
    }
}

TEST_F (XXMLUtilityTest, VersionBackupReplacesAnOlderCopy)
{
    const File file = write ("Devices.xml", "new");
    const File target (file.getFullPathName() + "_4.6.0");
    ASSERT_TRUE (target.replaceWithText ("old"));

    String version ("4.6.0");
    XXMLUtility::XbackupFileVersion (file, version);
    EXPECT_EQ (target.loadFileAsString(), "new");
}

// A copy cut short by a full disk (a file-size limit stands in for it) never takes the place of
// the older copy, and leaves no temporary file.
TEST_F (XXMLUtilityTest, AVersionBackupCutShortKeepsTheOlderCopy)
{
    const File file = write ("Devices.xml", String::repeatedString ("new ", 1000));
    const File target (file.getFullPathName() + "_4.6.0");
    ASSERT_TRUE (target.replaceWithText ("old"));

    String version ("4.6.0");
    EXPECT_EQ (korveltest::underFileSizeLimit (1000, [&] { XXMLUtility::XbackupFileVersion (file, version); return true; }), 1);
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (korveltest::tempsBeside (folder.getChildFile ("Devices.xml_4.6.0")), StringArray());
}

TEST_F (XXMLUtilityTest, WholeFileWriteReplacesTheTargetOnlyOnSuccess)
{
    const File target = folder.getChildFile ("Settings.xml");
    const File temp = folder.getChildFile ("temp_Settings.xml");
    auto body = [] (const String& text)
    {
        return [text] (FileOutputStream& stream) { return XXMLUtility::XappendText (&stream, "\n<SETTING V=\"" + text + "\"/>"); };
    };

    // A fresh file at the name earlier versions used is neither taken for this write's nor touched.
    ASSERT_TRUE (temp.replaceWithText ("stale stale stale"));
    ASSERT_TRUE (XXMLUtility::XwriteXMLFile (target, KorvelXMLTypeGeneral, body ("1")));
    EXPECT_EQ (temp.loadFileAsString(), "stale stale stale");
    ASSERT_TRUE (temp.deleteFile());
    const String first = target.loadFileAsString();
    EXPECT_EQ (first, String (generalHeaderEdition0) + "\n<SETTING V=\"1\"/></KORVEL>");

    // A body that fails leaves the old target as it was and no temporary file behind.
    EXPECT_FALSE (XXMLUtility::XwriteXMLFile (target, KorvelXMLTypeGeneral, [] (FileOutputStream& stream)
    {
        XXMLUtility::XappendText (&stream, "\n<HALF");
        return false;
    }));
    EXPECT_EQ (target.loadFileAsString(), first);
    EXPECT_EQ (korveltest::tempsBeside (target), StringArray());

    // A second good write replaces the target.
    ASSERT_TRUE (XXMLUtility::XwriteXMLFile (target, KorvelXMLTypeGeneral, body ("2")));
    EXPECT_TRUE (target.loadFileAsString().contains ("V=\"2\""));
    EXPECT_EQ (korveltest::tempsBeside (target), StringArray());

    // A body larger than the buffer arrives whole.
    const String big = String::repeatedString ("0123456789", 10000);
    ASSERT_TRUE (XXMLUtility::XwriteXMLFile (target, KorvelXMLTypeGeneral, body (big)));
    String error;
    auto root = XXMLReader::XparseFile (target, error);
    ASSERT_NE (root, nullptr) << error;
    EXPECT_EQ (root->getChildByName ("SETTING")->getStringAttribute ("V"), big);
}

TEST_F (XXMLUtilityTest, WholeFileWriteFailsWhenTheTargetCannotBeReplaced)
{
    // The target name is taken by a folder: the move fails and the folder stays.
    const File target = folder.getChildFile ("Busy.xml");
    ASSERT_TRUE (target.getChildFile ("inside").create().wasOk());
    EXPECT_FALSE (XXMLUtility::XwriteXMLFile (target, KorvelXMLTypeGeneral, nullptr));
    EXPECT_TRUE (target.getChildFile ("inside").existsAsFile());

    // No temporary file can be made (a process that may open no more files).
    const File other = folder.getChildFile ("Other.xml");
    ASSERT_TRUE (other.replaceWithText ("old"));
    EXPECT_EQ (korveltest::withoutFreeDescriptor ([&] { return XXMLUtility::XwriteXMLFile (other, KorvelXMLTypeGeneral, nullptr); }), 0);
    EXPECT_EQ (other.loadFileAsString(), "old");
    EXPECT_EQ (korveltest::tempsBeside (other), StringArray());

    // A folder that does not exist is not created.
    const File gone = folder.getChildFile ("gone");
    EXPECT_FALSE (XXMLUtility::XwriteXMLFile (gone.getChildFile ("File.xml"), KorvelXMLTypeGeneral, nullptr));
    EXPECT_FALSE (gone.exists());
}

TEST_F (XXMLUtilityTest, OwnerOnlyFilesAreNotReadableByOthers)
{
    const File target = folder.getChildFile ("Secret.xml");
    ASSERT_TRUE (XXMLUtility::XwriteXMLFile (target, KorvelXMLTypeGeneral, nullptr, true));
    struct stat info {};
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, (mode_t) 0600);
}
