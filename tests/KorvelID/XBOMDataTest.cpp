#include "KorvelJuceHeader.h"
#include "KorvelID/XBOMData.h"
#include <gtest/gtest.h>

namespace
{
    // Texts on both sides of the in-place limit, in bytes of UTF-8: empty, short, exactly the
    // limit, one over, long, and characters of two, three and four bytes.
    const std::vector<String>& xtexts()
    {
        static const std::vector<String> texts {
            String(),
            "A",
            "Input 1(XLR)",
            "123456789012345",
            "1234567890123456",
            String::repeatedString ("Stage <left> & rack ", 20),
            String (CharPointer_UTF8 ("\xc3\x87" "a")),                                        // "Ça": 3 bytes
            String (CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c\xac")),   // 5 CJK: 15 bytes
            String (CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c\xac" "x")), // 16 bytes
            String (CharPointer_UTF8 ("\xf0\x9f\x98\x80 Amp \xf0\x9f\x98\x80 Zone \xf0\x9f\x98\x80")),      // 4-byte characters
        };
        return texts;
    }

    String xdescribe (const String& text)
    {
        return "text of " + String ((int) text.getNumBytesAsUTF8()) + " bytes: " + text.substring (0, 20);
    }
}

TEST (XBOMTextTest, HoldsEveryTextAsGiven)
{
    for (const auto& given : xtexts())
    {
        const XBOMText text (given);
        EXPECT_EQ (text.XgetText(), given) << xdescribe (given);
        EXPECT_EQ (String (text).getNumBytesAsUTF8(), given.getNumBytesAsUTF8()) << xdescribe (given);
        EXPECT_TRUE (text == given) << xdescribe (given);
        EXPECT_TRUE (given == text) << xdescribe (given);
        EXPECT_EQ (text.isEmpty(), given.isEmpty()) << xdescribe (given);
        EXPECT_EQ (text.isNotEmpty(), given.isNotEmpty()) << xdescribe (given);
        EXPECT_TRUE (text != given + "x") << xdescribe (given);
        // A text that is a start of the other is not equal to it.
        if (given.isNotEmpty())
            EXPECT_TRUE (text != given.dropLastCharacters (1)) << xdescribe (given);
    }
}

TEST (XBOMTextTest, CopiesMovesAndAssignmentsBetweenAnyTwoTextsKeepEachTextApart)
{
    for (const auto& first : xtexts())
        for (const auto& second : xtexts())
        {
            const auto both = xdescribe (first) + " / " + xdescribe (second);

            XBOMText target (first);
            const XBOMText source (second);
            target = source;
            EXPECT_EQ (target.XgetText(), second) << both;
            EXPECT_EQ (source.XgetText(), second) << both;
            // The copy shares nothing: changing it leaves the source as it was.
            target = first;
            EXPECT_EQ (target.XgetText(), first) << both;
            EXPECT_EQ (source.XgetText(), second) << both;

            XBOMText copied (source);
            EXPECT_TRUE (copied == source) << both;
            XBOMText moved (std::move (copied));
            EXPECT_EQ (moved.XgetText(), second) << both;
            EXPECT_TRUE (copied.isEmpty()) << both;

            XBOMText assigned (first);
            assigned = std::move (moved);
            EXPECT_EQ (assigned.XgetText(), second) << both;
            EXPECT_TRUE (moved.isEmpty()) << both;

            XBOMText appended (first);
            appended << second;
            EXPECT_EQ (appended.XgetText(), first + second) << both;
            EXPECT_EQ (XBOMText (first) == XBOMText (second), first == second) << both;
        }
}

TEST (XBOMTextTest, AssignedToItselfStaysTheSame)
{
    for (const auto& given : xtexts())
    {
        XBOMText text (given);
        auto& same = text;
        text = same;
        EXPECT_EQ (text.XgetText(), given) << xdescribe (given);
        text = std::move (same);
        EXPECT_EQ (text.XgetText(), given) << xdescribe (given);
        text = text.XgetText();
        EXPECT_EQ (text.XgetText(), given) << xdescribe (given);
    }
}

TEST (XBOMTextTest, ALineCopiedKeepsItsTextsAfterTheModelTextsChange)
{
    String name ("Amplifier with a rather long name"), maker ("Acme");
    XBOMData line;
    line.equipmentNumber = 3;
    line.cableNumber = 7;
    line.deviceName = name;
    line.manufacturer = maker;
    line.inputConnection = "None";

    name = "Renamed";
    maker = "Other";
    const XBOMData copy (line);
    EXPECT_EQ (copy.deviceName, "Amplifier with a rather long name");
    EXPECT_EQ (copy.manufacturer, "Acme");
    EXPECT_EQ (copy.inputConnection, "None");
    EXPECT_TRUE (copy.model.isEmpty());
    EXPECT_EQ (copy.equipmentNumber, 3);
    EXPECT_EQ (copy.cableNumber, 7);
}
