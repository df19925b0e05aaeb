/*
 * Looks time zones up by display name and by value in a fixed table, then reads names, values and
 * daylight saving flags back by row. Row 0 is the custom entry and also the answer when nothing
 * matches, so the round-trip loops start at row 1, where a 0 can only mean a failed lookup. The
 * tests only read the table, so they need no order among themselves.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/XTimeZone.h"
#include <gtest/gtest.h>

TEST (XTimeZone, LookUpByName)
{
    // A name has to match as a whole and in its case: "(UTC-10:00) Hawaii" gives row 3, but the
    // lower-case text or one trailing space gives 0.
    const struct { const char* name; int row; } cases[] = {
        { "Custom TimeZone", 0 },
        { "", 0 },
        { "(UTC-12:00) International Date Line West", 1 },
        { "(UTC-10:00) Hawaii", 3 },
        { "(utc-10:00) hawaii", 0 },
        { "(UTC-10:00) Hawaii ", 0 },
        { "(UTC+01:00) Amsterdam, Berlin, Bern, Rme, Stockholm, Vienna", 36 },
        { "(UTC+13:00) Nuku'alofa", 97 },
        { "(UTC+14:00) Kiritimati", 99 },
        { "Nowhere", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XTimeZone::XgetTimeZoneIndexByName (c.name), c.row) << c.name;

    // Display names are unique, so each leads back to its own row.
    for (int row = 1; row < XTimeZone::C_timeZoneCount; ++row)
        EXPECT_EQ (XTimeZone::XgetTimeZoneIndexByName (XTimeZone::XgetTimeZoneName (row)), row);
}

TEST (XTimeZone, LookUpByValueGivesTheFirstRowOfASharedValue)
{
    // The whole value is compared, since rows can differ by a prefix or an ending alone:
    // "CST+06:00:00" is row 10 and ">CST+06:00:00" row 13, and the EST value without its
    // ",M3.2.0,M11.1.0" ending leads to 16, not to the longer one at 15.
    const struct { const char* value; int row; } cases[] = {
        { "", 0 },
        { "PST+08:00:00PDT+07:00:00", 5 },
        { "CST+06:00:00", 10 },
        { ">CST+06:00:00", 13 },
        { "CET-01:00:00CEST-02:00:00", 36 },
        { "EET-02:00:00EEST-03:00:00", 42 },
        { "EST+05:00:00EDT+04:00:00,M3.2.0,M11.1.0", 15 },
        { "EST+05:00:00EDT+04:00:00", 16 },
        { "AEST-10AEDT-11,M10.1.0,M4.1.0/3", 88 },
        { "NZST-12:00NZDT-13:00:00", 94 },
        { "ChST-10:00:00", 89 },
        { "chst-10:00:00", 0 },
        { "UTC+00:00:00", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XTimeZone::XgetTimeZoneIndexByValue (c.value), c.row) << c.value;

    // Every value leads to a row that holds the same value and comes no later.
    for (int row = 1; row < XTimeZone::C_timeZoneCount; ++row)
    {
        const String& value = XTimeZone::XgetTimeZoneValue (row);
        const int found = XTimeZone::XgetTimeZoneIndexByValue (value);
        EXPECT_GE (found, 1) << row;
        EXPECT_LE (found, row) << row;
        EXPECT_EQ (XTimeZone::XgetTimeZoneValue (found), value) << row;
    }
}

TEST (XTimeZone, RowsAndDaylightSavingFlags)
{
    // The flag is a column of its own and can't be worked out from the value: Casablanca's value
    // has a summer part but the flag is false, Salvador's has none and the flag is true.
    const struct { int row; const char* name; const char* value; bool daylightSaving; } cases[] = {
        { 0, "Custom TimeZone", "", false },
        { 4, "(UTC-09:00) Alaska", "AKST+09:00:00AKDT+08:00:00", true },
        { 17, "(UTC-04:30) Caracas", "VET+04:30:00", false },
        { 29, "(UTC-03:00) Salvador", "BRT+03:00:00", true },
        { 33, "(UTC) Casablanca", "WET+00:00:00WEST-01:00:00", false },
        { 95, "(UTC+12:00) Fiji", "FJT-12:00:00FJST-13:00:00", false },
        { 98, "(UTC+13:00) Samoa", "WST-13:00:00WST-14:00:00", true },
        { 99, "(UTC+14:00) Kiritimati", "LINT-14:00:00", false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (XTimeZone::XgetTimeZoneName (c.row), c.name) << c.row;
        EXPECT_EQ (XTimeZone::XgetTimeZoneValue (c.row), c.value) << c.row;
        EXPECT_EQ (XTimeZone::XisTimeZoneHasDLT (c.row), c.daylightSaving) << c.row;
    }

    // Row 99 is the last, so 100 is the first row past the end; rows outside the table read as
    // empty text and no daylight saving.
    for (int row : { 100, 101, -1, 1 << 30 })
    {
        EXPECT_EQ (XTimeZone::XgetTimeZoneName (row), "") << row;
        EXPECT_EQ (XTimeZone::XgetTimeZoneValue (row), "") << row;
        EXPECT_FALSE (XTimeZone::XisTimeZoneHasDLT (row)) << row;
    }

    // 41 zones observe daylight saving, 58 do not, and Fiji alone is marked "custom".
    int observing = 0, none = 0, custom = 0;
    for (int row = 0; row < XTimeZone::C_timeZoneCount; ++row)
    {
        // The column is read directly because XisTimeZoneHasDLT answers false for "none" and
        // "custom" alike.
        const String& flag = XTimeZone::C_timeZoneList[row][XTimeZone::C_daylightSavingColumn];
        observing += XTimeZone::XisTimeZoneHasDLT (row) ? 1 : 0;
        none += flag == "none" ? 1 : 0;
        custom += flag == "custom" ? 1 : 0;
    }
    EXPECT_EQ (observing, 41);
    EXPECT_EQ (none, 58);
    EXPECT_EQ (custom, 1);
}
