#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"

// How often a schedule fires again after its start.
enum KorvelScheduleRecurringType : int
{
    KorvelScheduleOneTime = 0,
    KorvelScheduleDaily = 1,
    KorvelScheduleWeekly = 2,
    KorvelScheduleMonthly = 3,
    KorvelScheduleYearly = 4
};

/*  One schedule of a schedule list: the project preset it recalls, when it first fires (its
    time of day is the time the scheduler fires at), how often it fires again and the last date
    it does. Element SCHEDULE_OBJECT; one SCHEDULE line of the scheduler file.

    Times are milliseconds since 1970-01-01 00:00 UTC; the scheduler line gives their date and
    time of day in the local time of the computer that writes it. Message thread only. */
class XProjectScheduleComponent : public XNamedComponent
{
public:
    XProjectScheduleComponent();
    ~XProjectScheduleComponent() override;

    //==============================================================================
    // Preset 1000 (none chosen yet), start and end now, OneTime.
    void XobjectInitialize() override;
    // The named part, then the schedule's fields; a target of another class is logged.
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (XmlElement* element) override;
    // PRESET_ID (200 when missing), DATETIME, TYPE and END_DATE. A TYPE outside 0 to 4 has no
    // recurrence: it is logged and read as OneTime.
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    // The four schedule attributes follow the named ones unless the preset is 200, which a file
    // without PRESET_ID gives.
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    //==============================================================================
    uint16 XgetPresetID() const noexcept                            { return presetID; }
    int64 XgetDateTime() const noexcept                             { return startTime; }
    int64 XgetEndDateTime() const noexcept                          { return endTime; }
    KorvelScheduleRecurringType XgetRecurringType() const noexcept  { return recurrence; }

    // Stores the preset only.
    void XsetPresetID (uint16 newPresetID) noexcept                 { presetID = newPresetID; }
    // Each marks the list modified.
    void XsetDateTime (int64 time);
    void XsetEndDateTime (int64 time);
    // Leaving OneTime sets the end one day after the start; a change between recurring kinds
    // keeps the end. A recurrence outside 0 to 4 is logged and set as OneTime.
    void XsetRecurringType (KorvelScheduleRecurringType newRecurrence);

    //==============================================================================
    // The entry's line of the scheduler file; false when the stream refuses it.
    virtual bool XgenerateScheduleConfigFile (FileOutputStream& stream);
    // That line, built whole.
    String XgenerateScheduleConfigLine() const;

    // The name of a recurrence; "OneTime" for a number that names none.
    static const String& XgetRecurringName (int recurrence);

    static constexpr KorvelObjectID C_objectID = 78103;
    static constexpr KorvelObjectID C_otherObjectID = 114001;   // the same class under its second ID
    static constexpr uint16 C_noPresetChosen = 1000;
    static constexpr uint16 C_presetNotInFile = 200;
    static constexpr int64 C_oneDayMilliseconds = 86400000;
    static const String C_elementTag;           // "SCHEDULE_OBJECT"
    static const String C_recurringName[5];     // "OneTime", "Daily", "Weekly", "Monthly", "Yearly"

private:
    uint16 presetID = C_noPresetChosen;
    int64 startTime = 0;
    int64 endTime = 0;
    KorvelScheduleRecurringType recurrence = KorvelScheduleOneTime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProjectScheduleComponent)
};

// The editor's two orders of a schedule list: by start, and by name (case-sensitive text order).
// Each gives 0 when either entry is null and has no second key.
class XScheduleDateComparator
{
public:
    static int compareElements (const XProjectScheduleComponent* first, const XProjectScheduleComponent* second);
};

class XScheduleNameComparator
{
public:
    static int compareElements (const XProjectScheduleComponent* first, const XProjectScheduleComponent* second);
};
