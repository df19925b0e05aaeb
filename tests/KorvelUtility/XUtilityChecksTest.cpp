#include "KorvelUtility/XUtility.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
    struct NameCase
    {
        const char* name;
        bool valid;
        const char* invalidChars;  // expected out text when invalid
    };
}

TEST (XUtilityChecks, KorvelDanteNameIsTheMacTextShape)
{
    struct Case { const char* name; bool expected; };
    const Case cases[] = {
        { "00-1a-2B-3c-4D-5e", true },
        { "zz-zz-zz-zz-zz-zz", true },   // only the hyphens are examined
        { "00:1a:2B:3c:4D:5e", false },
        { "00-1a-2B-3c-4D-5e0", false },
        { "00-1a-2B-3c-4D-5", false },
        { "", false },
        { "00-1a-2B-3c-4D-5\xc3\xa9", false },  // 17 characters but 18 bytes
        { "00-1a-2B-3c-4D-\xc3\xa9", true },    // 17 bytes
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XisKorvelDanteName (String::fromUTF8 (c.name)), c.expected) << c.name;
}

TEST (XUtilityChecks, DanteDeviceNameListsEveryBadCharacterInOrder)
{
    const NameCase cases[] = {
        { "Amp-01", true, nullptr },
        { "", true, nullptr },
        { "My_Amp 2_", false, "_ _" },
        { "a.b@c", false, ".@" },
    };

    for (const auto& c : cases)
    {
        String invalid ("untouched");
        EXPECT_EQ (XUtility::XvalidateDanteDeviceName (c.name, invalid), c.valid) << c.name;
        EXPECT_EQ (invalid, c.valid ? String ("untouched") : String (c.invalidChars)) << c.name;
    }
}

TEST (XUtilityChecks, LabelAndThirdPartyNamesListEachBadCharacterOnceInSetOrder)
{
    const NameCase labelCases[] = {
        { "In 1", true, nullptr },
        { "a.b.c@d", false, "@." },
        { "x@y", false, "@" },
    };

    for (const auto& c : labelCases)
    {
        String invalid ("untouched");
        EXPECT_EQ (XUtility::XvalidateDanteLabelName (c.name, invalid), c.valid) << c.name;
        EXPECT_EQ (invalid, c.valid ? String ("untouched") : String (c.invalidChars)) << c.name;
    }

    const NameCase thirdPartyCases[] = {
        { "Volume_1", true, nullptr },
        { "a=b c=d", false, "= " },
        { " \"q\"", false, "\" " },
    };

    for (const auto& c : thirdPartyCases)
    {
        String invalid ("untouched");
        EXPECT_EQ (XUtility::Xvalidate3rdPartyControlName (c.name, invalid), c.valid) << c.name;
        EXPECT_EQ (invalid, c.valid ? String ("untouched") : String (c.invalidChars)) << c.name;
    }

    EXPECT_TRUE (XUtility::Xvalidate3rdPartyControlNameLength (String::repeatedString ("x", 32)));
    EXPECT_FALSE (XUtility::Xvalidate3rdPartyControlNameLength (String::repeatedString ("x", 33)));
}

TEST (XUtilityChecks, DanteConnectionNamesSplitAtTheFirstAt)
{
    struct Case { const char* connection; const char* channel; const char* device; };
    const Case cases[] = {
        { "Left@Amp-01", "Left", "Amp-01" },
        { "Left@Amp@01", "Left", "Amp@01" },
        { "@Amp", "", "Amp" },
        { "NoAt", "", "" },
        { "", "", "" },
    };

    for (const auto& c : cases)
    {
        String device ("x"), channel ("y");
        XUtility::XbreakDanteConnectionName (c.connection, device, channel);
        EXPECT_EQ (channel, c.channel) << c.connection;
        EXPECT_EQ (device, c.device) << c.connection;
    }

    const auto built = XUtility::XconstructDanteConnectionName ("Amp-01", "Left");
    EXPECT_EQ (built, "Left@Amp-01");
    String device, channel;
    XUtility::XbreakDanteConnectionName (built, device, channel);
    EXPECT_EQ (device, "Amp-01");
    EXPECT_EQ (channel, "Left");
    EXPECT_TRUE (XUtility::XcompareDanteConnectionName (built, "Amp-01", "Left"));
    EXPECT_FALSE (XUtility::XcompareDanteConnectionName (built, "amp-01", "Left"));
}

TEST (XUtilityChecks, ActionEventStrings)
{
    EXPECT_EQ (XUtility::XconstructActionEventString ("Mute", -3), "Mute@-3");

    struct Case { const char* text; const char* name; int number; };
    const Case cases[] = {
        { "Mute@17", "Mute", 17 },
        { "Mute@x17", "Mute", 0 },
        { "Mute@-3", "Mute", -3 },
        { "Mute", "Mute", 0 },
        { "a@1@2", "a", 1 },
    };

    for (const auto& c : cases)
    {
        String name;
        int number = 99;
        XUtility::XbreakActionEventString (c.text, name, number);
        EXPECT_EQ (name, c.name) << c.text;
        EXPECT_EQ (number, c.number) << c.text;
    }
}

TEST (XUtilityChecks, DeviceVersionComparesMajorMinorBuild)
{
    struct Case { const char* required; const char* actual; bool full; bool major; };
    const Case cases[] = {
        { "4.1.0", "4.1.0", true, true },
        { "4.1.0", "4.0.9", false, true },
        { "4.1.0", "5", true, true },
        { "4.1", "4.1.0", true, true },
        { "4.1", "4.0.12", false, true },
        { "1.2.3", "1_2_4", true, true },
        { "1.2.3", "1 2-2", false, true },
        { "1.2.3.9", "1.2.3.0", true, true },   // a fourth field is ignored
        { "4.9.9", "4.0.0", false, true },
        { "4.9.9", "3.99", false, false },
        { "", "", true, true },
        { "", "0.1", true, true },
        { "1.0", "", false, false },
        { "2.10", "2.9", false, true },          // numbers, not text
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (XUtility::XcheckDeviceVersion (c.required, c.actual), c.full) << c.required << " vs " << c.actual;
        EXPECT_EQ (XUtility::XcheckDeviceMajorVersion (c.required, c.actual), c.major) << c.required << " vs " << c.actual;
    }
}

TEST (XUtilityChecks, SimplePasswordIsEmptyOrFourDigits)
{
    struct Case { const char* password; bool valid; };
    const Case cases[] = {
        { "", true }, { "0000", true }, { "9371", true },
        { "123", false }, { "12345", false }, { "12a4", false }, { " 123", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XvalidateSimplePassword (c.password), c.valid) << c.password;
}

TEST (XUtilityChecks, DeviceClockMustBeWithinThirtySecondsExclusive)
{
    const Time now (2019, 2, 7, 9, 5, 2);  // 2019-03-07 09:05:02 local time
    const auto text = [&now] (int offset) { return XUtility::XformatClockText (now + RelativeTime::seconds (offset)); };

    struct Case { int offset; bool valid; bool ahead; };
    const Case cases[] = {
        { 0, true, false },
        { 29, true, false },
        { -29, true, false },
        { 30, false, false },   // equal to the upper bound
        { -30, false, false },  // equal to the lower bound
        { 31, false, true },
        { -31, false, false },
    };

    for (const auto& c : cases)
    {
        bool ahead = ! c.ahead;
        EXPECT_EQ (XUtility::XvalidateTimeWithSystemClock (text (c.offset), ahead, now), c.valid) << c.offset;
        EXPECT_EQ (ahead, c.ahead) << c.offset;
    }

    // Against the real clock: the host's own clock text is in tolerance.
    bool ahead = true;
    EXPECT_TRUE (XUtility::XvalidateTimeWithSystemClock (XUtility::XgetSystemClock(), ahead));
    EXPECT_FALSE (ahead);
}

// The clock texts are made on many threads at once (the going-online checks of several units on
// their workers, the clock answers of the control port on its connections): each made whole, in
// the format, whatever the others do meanwhile.
TEST (XUtilityChecks, ClockTextsAreMadeOnManyThreadsAtOnce)
{
    constexpr int C_threads = 8, C_rounds = 500;
    std::atomic<int> malformed { 0 }, outOfTolerance { 0 };
    std::vector<std::thread> threads;

    for (int t = 0; t < C_threads; ++t)
        threads.emplace_back ([&]
        {
            for (int round = 0; round < C_rounds; ++round)
            {
                const auto clock = XUtility::XgetSystemClock();
                malformed += clock.length() == 19 && clock[4] == '-' && clock[10] == ' ' && clock[13] == ':' ? 0 : 1;
                bool ahead = false;
                outOfTolerance += XUtility::XvalidateTimeWithSystemClock (clock, ahead) ? 0 : 1;
            }
        });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (malformed.load(), 0);
    EXPECT_EQ (outOfTolerance.load(), 0);
}
