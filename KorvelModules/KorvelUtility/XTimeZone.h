#pragma once

#include "KorvelJuceCoreHeader.h"

// Row number of the time-zone table, 0 to 99; row 0 is the custom zone.
using KorvelTimeZoneIndex = int;

// The fixed list of time zones a user picks a device clock's zone from: display name,
// daylight-saving flag text and the POSIX TZ value the device is given. Static members only.
class XTimeZone
{
public:
    XTimeZone() = delete;

    static constexpr int C_timeZoneCount = 100;

    // Column order of a row.
    enum Column
    {
        C_nameColumn = 0,
        C_daylightSavingColumn = 1,
        C_valueColumn = 2,
        C_columnCount = 3
    };

    static const String C_timeZoneList[C_timeZoneCount][C_columnCount];

    // The first of rows 1 to 99 whose display name (value) equals the text exactly; 0 for an
    // empty text or no match.
    static KorvelTimeZoneIndex XgetTimeZoneIndexByName (const String& name);
    static KorvelTimeZoneIndex XgetTimeZoneIndexByValue (const String& value);

    // The row's texts; the shared empty text for a row outside the table.
    static const String& XgetTimeZoneName (KorvelTimeZoneIndex index);
    static const String& XgetTimeZoneValue (KorvelTimeZoneIndex index);

    // Whether the row's flag is "true"; false for a row outside the table.
    static bool XisTimeZoneHasDLT (KorvelTimeZoneIndex index);

private:
    JUCE_LEAK_DETECTOR (XTimeZone)
};
