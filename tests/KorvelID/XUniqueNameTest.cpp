#include "KorvelID/XUniqueName.h"
#include "XLogCapture.h"

namespace
{
    // What the containers do: step with XgenerateName until the name is free, then register it.
    String xaddUniqueName (XUniqueName& names, const String& base)
    {
        String name = names.XgenerateName (base);
        for (int steps = 0; names.XisNameUsed (name) && steps < 1000; ++steps)
            name = names.XgenerateName (name);
        names.XaddName (name);
        return name;
    }
}

TEST (XUniqueName, OneStepCandidatesOfRegisteredNames)
{
    struct Case { const char* base; const char* candidate; };
    const Case cases[] = {
        { "Dial", "Dial-1" },       { "Dial-1", "Dial-2" },     { "Dial-9", "Dial-10" },
        { "Dial_7", "Dial_8" },     { "Dial 7", "Dial 8" },     { "Dial_0", "Dial_1" },
        { "Dial-0", "Dial-1" },     { "Dial7", "Dial7-1" },     { "Dial_07", "Dial_07-1" },
        { "Dial00", "Dial00-1" },   { "12", "12-1" },           { "-3", "-4" },
        { "", "-1" },               { "Input 99", "Input 100" }, { "Dial--3", "Dial--4" },
        { "Dial_2147483647", "Dial_2147483648" },
        // Numbers beyond 32 bits are not counted on; the name gets a fresh "-1" instead.
        { "Dial_99999999999", "Dial_99999999999-1" }, { "Dial_2147483648", "Dial_2147483648-1" },
    };

    for (const auto& c : cases)
    {
        XUniqueName names;
        names.XaddName (c.base);
        EXPECT_EQ (names.XgenerateName (c.base), String (c.candidate)) << c.base;
    }
}

TEST (XUniqueName, FreeNameIsReturnedUnchanged)
{
    XUniqueName names;
    names.XaddName ("Dial");
    for (const char* name : { "Dial7", "Dial-3", "Dial_0", "", "Slider" })
        EXPECT_EQ (names.XgenerateName (name), String (name));
}

TEST (XUniqueName, CallerLoopCountsOnFromTakenNames)
{
    XUniqueName names;
    const char* expected[] = { "Dial", "Dial-1", "Dial-2", "Dial-3" };
    for (const char* name : expected)
        EXPECT_EQ (xaddUniqueName (names, "Dial"), String (name));

    names.XaddName ("Dial_3");
    EXPECT_EQ (xaddUniqueName (names, "Dial_3"), "Dial_4");
    EXPECT_EQ (xaddUniqueName (names, "Dial_3"), "Dial_5");

    // Different case is the same name.
    EXPECT_EQ (xaddUniqueName (names, "DIAL"), "DIAL-4");

    // A released name is free again and is found first.
    names.XreleaseName ("dial-1");
    EXPECT_EQ (xaddUniqueName (names, "Dial"), "Dial-1");
    EXPECT_EQ (xaddUniqueName (names, "Dial"), "Dial-5");

    // Digits glued to the stem: counting goes on behind a "-".
    names.XaddName ("Dial7");
    EXPECT_EQ (xaddUniqueName (names, "Dial7"), "Dial7-1");
    EXPECT_EQ (xaddUniqueName (names, "Dial7"), "Dial7-2");
}

TEST (XUniqueName, NamesCompareWithoutCase)
{
    XUniqueName names;
    names.XaddName ("dial");
    EXPECT_TRUE (names.XisNameUsed ("DIAL"));
    EXPECT_TRUE (names.XisNameUsed ("Dial"));
    EXPECT_FALSE (names.XisNameUsed ("Dial "));
    {
        XLogCapture log;
        names.XaddName ("Dial");
        EXPECT_EQ (log.XcountErrorLines ("XUniqueName::XaddName: Duplicate name already exists Name=\"Dial\""), 1)
            << log.XgetText();
    }

    names.XreleaseName ("DIAL");
    EXPECT_FALSE (names.XisNameUsed ("dial"));
    {
        XLogCapture log;
        names.XaddName ("Dial");
        EXPECT_TRUE (log.XgetText().isEmpty()) << log.XgetText();
    }
    EXPECT_TRUE (names.XisNameUsed ("dIAL"));
}

TEST (XUniqueName, ReleaseOfUnknownNameAndCleanup)
{
    XUniqueName names;
    names.XaddName ("Meter");
    names.XaddName ("Slider");
    names.XreleaseName ("Button");
    EXPECT_TRUE (names.XisNameUsed ("Meter"));
    EXPECT_TRUE (names.XisNameUsed ("Slider"));

    names.Xcleanup();
    EXPECT_FALSE (names.XisNameUsed ("Meter"));
    EXPECT_FALSE (names.XisNameUsed ("Slider"));
    EXPECT_EQ (names.XgenerateName ("Meter"), "Meter");
}
