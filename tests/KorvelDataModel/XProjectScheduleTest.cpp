#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/XProjectListTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XUtility.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"

#include <gtest/gtest.h>

// The schedule list and its entries: their elements, the scheduler lines under a fixed time zone,
// the recurrence rules, rename and remove, the editor's orders and the scheduler file.
using namespace XProjectListTest;

namespace
{
    // Nine hours east of Greenwich all year: a line written in UTC instead of local time shows
    // another date or time of day.
    constexpr const char* C_scheduleZone = "XST-9";

    int64 xscheduleUTC (int year, int month, int day, int hours, int minutes)
    {
        return Time (year, month - 1, day, hours, minutes, 0, 0, false).toMilliseconds();
    }

    // A local time of the fixed zone, given by hand as its UTC instant.
    int64 xscheduleLocal (int year, int month, int day, int hours, int minutes)
    {
        return xscheduleUTC (year, month, day, hours, minutes) - (int64) 9 * 3600 * 1000;
    }

    String xscheduleLine (const char* type, int preset, const char* start, const char* end, const char* time, int month, int day, int weekday)
    {
        return String ("<SCHEDULE TYPE=\"") + type + "\" PRESET=\"" + String (preset) + "\" START_DATE=\"" + start
               + "\" END_DATE=\"" + end + "\" TIME=\"" + time + "\" MONTH=\"" + String (month) + "\" DAY=\"" + String (day)
               + "\" DAY_OF_WEEK=\"" + String (weekday) + "\"></SCHEDULE>\n";
    }

    const String C_schedulerFileStart ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n<SCHEDULE_LIST>\n");
    const String C_schedulerFileEnd ("</SCHEDULE_LIST>\n</KORVEL>");

    class XProjectScheduleFixture : public testing::Test
    {
    protected:
        XProjectScheduleFixture()
            : list (dynamic_cast<XProjectScheduleContainer*> (XBaseObject::XcreateObject (XProjectScheduleContainer::C_objectID,
                                                                                         nullptr, nullptr)))
        {
        }

        void SetUp() override    { ASSERT_NE (list, nullptr); }

        XProjectScheduleComponent* add (const String& name, uint16 preset, int64 start, int64 end,
                                        KorvelScheduleRecurringType type, KorvelObjectID id = XProjectScheduleComponent::C_objectID)
        {
            auto* entry = dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (id, list.get(), nullptr));
            EXPECT_NE (entry, nullptr);
            entry->XsetName (name);
            entry->XsetPresetID (preset);
            entry->XsetDateTime (start);
            entry->XsetRecurringType (type);
            entry->XsetEndDateTime (end);
            list->XaddChild (entry);
            return entry;
        }

        std::unique_ptr<XmlElement> element (const String& attributes)
        {
            return XModelTest::xparse ("<SCHEDULE_OBJECT DEF_ID=\"78103\" NAME=\"S\"" + attributes + "/>");
        }

        std::unique_ptr<XProjectScheduleContainer> list;
    };
}

//==============================================================================
// One line per case, byte for byte, under the fixed zone: a weekly entry over a month, midnight of a
// Sunday, a OneTime entry whatever its end holds, and each recurrence's name.
TEST_F (XProjectScheduleFixture, SchedulerLinesUnderAFixedTimeZone)
{
    const ScopedTimeZone zone (C_scheduleZone);

    struct Case
    {
        const char* what;
        KorvelScheduleRecurringType type;
        uint16 preset;
        int64 start, end;
        String expected;
    };

    const Case cases[] {
        { "weekly from 2 to 30 June 2020", KorvelScheduleWeekly, 3, xscheduleLocal (2020, 6, 2, 7, 5), xscheduleLocal (2020, 6, 30, 7, 5),
          xscheduleLine ("Weekly", 3, "2020-06-02", "2020-06-30", "07:05", 6, 2, 2) },
        { "Sunday 5 January 2020 at midnight", KorvelScheduleDaily, 0, xscheduleLocal (2020, 1, 5, 0, 0), xscheduleLocal (2020, 1, 6, 0, 0),
          xscheduleLine ("Daily", 0, "2020-01-05", "2020-01-06", "00:00", 1, 5, 0) },
        { "OneTime repeats the start date", KorvelScheduleOneTime, 199, xscheduleLocal (2021, 12, 31, 23, 59), xscheduleLocal (2022, 3, 1, 0, 0),
          xscheduleLine ("OneTime", 199, "2021-12-31", "2021-12-31", "23:59", 12, 31, 5) },
        { "Monthly", KorvelScheduleMonthly, 7, xscheduleLocal (2024, 2, 29, 12, 30), xscheduleLocal (2025, 2, 28, 0, 0),
          xscheduleLine ("Monthly", 7, "2024-02-29", "2025-02-28", "12:30", 2, 29, 4) },
        { "Yearly, a preset past 255", KorvelScheduleYearly, 1000, xscheduleLocal (1999, 10, 3, 9, 0), xscheduleLocal (2030, 10, 3, 9, 0),
          xscheduleLine ("Yearly", 1000, "1999-10-03", "2030-10-03", "09:00", 10, 3, 0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* entry = add ("S", c.preset, c.start, c.end, c.type);
        EXPECT_EQ (entry->XgenerateScheduleConfigLine(), c.expected);

        const File file = File::createTempFile ("line");
        {
            FileOutputStream stream (file);
            EXPECT_TRUE (entry->XgenerateScheduleConfigFile (stream));
        }
        EXPECT_EQ (file.loadFileAsString(), c.expected);
        file.deleteFile();
    }
}

// Leaving OneTime puts the end exactly one day after the start; a change between recurring kinds
// and back to OneTime keeps the end; each change marks the list modified.
TEST_F (XProjectScheduleFixture, RecurrenceChangesMoveTheEndOnlyWhenLeavingOneTime)
{
    const int64 start = xscheduleUTC (2020, 6, 2, 5, 0);
    const int64 farEnd = xscheduleUTC (2020, 9, 1, 0, 0);
    auto* entry = add ("S", 1, start, farEnd, KorvelScheduleOneTime);

    list->XpropagateChildModifiedState (false);
    entry->XsetRecurringType (KorvelScheduleDaily);
    EXPECT_EQ (entry->XgetEndDateTime(), start + 86400000);
    EXPECT_TRUE (list->XisModified());

    entry->XsetEndDateTime (farEnd);
    entry->XsetRecurringType (KorvelScheduleWeekly);
    EXPECT_EQ (entry->XgetEndDateTime(), farEnd);
    entry->XsetRecurringType (KorvelScheduleOneTime);
    EXPECT_EQ (entry->XgetEndDateTime(), farEnd);
    EXPECT_EQ (entry->XgetRecurringType(), KorvelScheduleOneTime);

    // The preset alone marks nothing.
    list->XpropagateChildModifiedState (false);
    entry->XsetPresetID (5);
    EXPECT_FALSE (list->XisModified());
    EXPECT_EQ (entry->XgetPresetID(), 5);
}

// Leaving OneTime a day before the last representable time or later ends at that time; earlier
// starts get the day after, negative ones included.
TEST_F (XProjectScheduleFixture, TheDayAfterAStartNearTheEndOfTimeSaturates)
{
    constexpr int64 last = std::numeric_limits<int64>::max();
    const struct { const char* what; int64 start, end; } cases[] {
        { "one before the last", last - 1, last },
        { "the last itself", last, last },
        { "exactly a day before", last - XProjectScheduleComponent::C_oneDayMilliseconds, last },
        { "a day and a ms before", last - XProjectScheduleComponent::C_oneDayMilliseconds - 1, last - 1 },
        { "the first", std::numeric_limits<int64>::min(), std::numeric_limits<int64>::min() + XProjectScheduleComponent::C_oneDayMilliseconds },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto element = this->element (" PRESET_ID=\"3\" DATETIME=\"" + String (c.start) + "\" END_DATE=\"0\" TYPE=\"0\"");
        std::unique_ptr<XProjectScheduleComponent> entry (
            dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (XProjectScheduleComponent::C_objectID, nullptr, nullptr)));
        ASSERT_NE (entry, nullptr);
        ASSERT_TRUE (entry->XloadXML (element.get()));
        ASSERT_EQ (entry->XgetDateTime(), c.start);
        entry->XsetRecurringType (KorvelScheduleDaily);
        EXPECT_EQ (entry->XgetEndDateTime(), c.end);
    }
}

// A new entry: preset 1000, start and end now, OneTime; both IDs make one; a clone has the fields.
TEST_F (XProjectScheduleFixture, ANewEntryAndItsClone)
{
    for (const KorvelObjectID id : { (KorvelObjectID) 78103, (KorvelObjectID) 114001 })
    {
        const int64 before = Time::currentTimeMillis();
        std::unique_ptr<XProjectScheduleComponent> entry (
            dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
        ASSERT_NE (entry, nullptr) << id;
        EXPECT_EQ (entry->XgetPresetID(), 1000);
        EXPECT_GE (entry->XgetDateTime(), before);
        EXPECT_LE (entry->XgetDateTime(), Time::currentTimeMillis());
        EXPECT_EQ (entry->XgetEndDateTime(), entry->XgetDateTime());
        EXPECT_EQ (entry->XgetRecurringType(), KorvelScheduleOneTime);
    }

    for (const KorvelObjectID id : { (KorvelObjectID) 78102, (KorvelObjectID) 130017 })
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* madeList = dynamic_cast<XProjectScheduleContainer*> (made.get());
        ASSERT_NE (madeList, nullptr) << id;
        EXPECT_EQ ((int) madeList->XgetComponentTreeType(), 5);
    }

    auto* entry = add ("Morning", 12, 1000, 2000, KorvelScheduleMonthly);
    std::unique_ptr<XProjectScheduleComponent> copy (
        dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (78103, nullptr, nullptr)));
    entry->XobjectClone (copy.get(), false);
    EXPECT_EQ (copy->XgetComponentName(), String ("Morning"));
    EXPECT_EQ (copy->XgetPresetID(), 12);
    EXPECT_EQ (copy->XgetDateTime(), 1000);
    EXPECT_EQ (copy->XgetEndDateTime(), 2000);
    EXPECT_EQ (copy->XgetRecurringType(), KorvelScheduleMonthly);

    XModelTest::XTestLeaf other;
    XLogCapture log;
    entry->XobjectClone (&other, false);
    EXPECT_TRUE (log.XgetText().contains ("XProjectScheduleComponent::XobjectClone: Invalid object type!"));
}

//==============================================================================
// The attributes a file gives, read and written back: a missing preset reads 200 and writes
// back without the schedule's four attributes; a start that is no number reads 0; a recurrence
// outside 0 to 4 is logged and read as OneTime, whose line it then gets.
TEST_F (XProjectScheduleFixture, AnEntryReadFromAFile)
{
    struct Case
    {
        const char* attributes;
        int preset;
        int64 start, end;
        KorvelScheduleRecurringType type;
        bool logged;
        const char* writtenBack;   // the attributes after NAME
    };

    const Case cases[] {
        { " PRESET_ID=\"3\" DATETIME=\"1591045500000\" END_DATE=\"1593464700000\" TYPE=\"2\"", 3, 1591045500000LL, 1593464700000LL,
          KorvelScheduleWeekly, false, " PRESET_ID=\"3\" DATETIME=\"1591045500000\" END_DATE=\"1593464700000\" TYPE=\"2\"" },
        { " DATETIME=\"5\" TYPE=\"1\"", 200, 5, 0, KorvelScheduleDaily, false, "" },
        { " PRESET_ID=\"4\" DATETIME=\"soon\"", 4, 0, 0, KorvelScheduleOneTime, false,
          " PRESET_ID=\"4\" DATETIME=\"0\" END_DATE=\"0\" TYPE=\"0\"" },
        { " PRESET_ID=\"4\" DATETIME=\"10\" TYPE=\"7\"", 4, 10, 0, KorvelScheduleOneTime, true,
          " PRESET_ID=\"4\" DATETIME=\"10\" END_DATE=\"0\" TYPE=\"0\"" },
        { " PRESET_ID=\"4\" DATETIME=\"10\" TYPE=\"-1\"", 4, 10, 0, KorvelScheduleOneTime, true,
          " PRESET_ID=\"4\" DATETIME=\"10\" END_DATE=\"0\" TYPE=\"0\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        std::unique_ptr<XProjectScheduleComponent> entry (
            dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (78103, nullptr, nullptr)));
        const auto source = element (c.attributes);
        XLogCapture log;
        ASSERT_TRUE (entry->XloadXML (source.get()));
        EXPECT_EQ (log.XgetText().contains ("XProjectScheduleComponent::XloadXMLAttribute: Unknown recurrence"), c.logged)
            << log.XgetText();
        EXPECT_EQ (entry->XgetPresetID(), c.preset);
        EXPECT_EQ (entry->XgetDateTime(), c.start);
        EXPECT_EQ (entry->XgetEndDateTime(), c.end);
        EXPECT_EQ (entry->XgetRecurringType(), c.type);
        const String written = XModelTest::xwriteToText (*entry);
        EXPECT_TRUE (written.startsWith ("\n<SCHEDULE_OBJECT DEF_ID=\"78103\" ")) << written;
        EXPECT_TRUE (written.endsWith (" NAME=\"S\"" + String (c.writtenBack) + ">\n</SCHEDULE_OBJECT>")) << written;
    }
}

// A recurrence that names none is written as OneTime, with the start date as its end.
TEST_F (XProjectScheduleFixture, AnUnknownRecurrenceIsWrittenAsOneTime)
{
    const ScopedTimeZone zone (C_scheduleZone);
    std::unique_ptr<XProjectScheduleComponent> entry (
        dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (78103, nullptr, nullptr)));
    const auto source = element (" PRESET_ID=\"9\" DATETIME=\"" + String (xscheduleLocal (2020, 6, 2, 7, 5)) + "\" END_DATE=\""
                                 + String (xscheduleLocal (2020, 6, 30, 7, 5)) + "\" TYPE=\"7\"");
    XLogCapture log;
    ASSERT_TRUE (entry->XloadXML (source.get()));
    EXPECT_EQ (entry->XgenerateScheduleConfigLine(), xscheduleLine ("OneTime", 9, "2020-06-02", "2020-06-02", "07:05", 6, 2, 2));

    entry->XsetRecurringType ((KorvelScheduleRecurringType) 9);
    EXPECT_EQ (entry->XgetRecurringType(), KorvelScheduleOneTime);
    EXPECT_TRUE (log.XgetText().contains ("XProjectScheduleComponent::XsetRecurringType: Unknown recurrence 9"));
}

// A SCHEDULER element written, read into a new list and written again is the same text, with
// its entries in order.
TEST_F (XProjectScheduleFixture, TheListReadsBackWhatItWrote)
{
    add ("Morning", 3, 1591045500000LL, 1593464700000LL, KorvelScheduleWeekly);
    add ("a<b&\"c\"", 0, 10, 20, KorvelScheduleYearly, 114001);
    add ("Kept", 200, 30, 40, KorvelScheduleDaily);

    const String text = XModelTest::xwriteToText (*list);
    EXPECT_TRUE (text.startsWith ("\n<SCHEDULER DEF_ID=\"130017\"")) << text;
    EXPECT_TRUE (text.endsWith ("\n</SCHEDULE_OBJECT>\n</SCHEDULER>")) << text;
    EXPECT_TRUE (text.contains ("\n<SCHEDULE_OBJECT DEF_ID=\"114001\"")) << text;

    std::unique_ptr<XProjectScheduleContainer> copy (
        dynamic_cast<XProjectScheduleContainer*> (XBaseObject::XcreateObject (130017, nullptr, nullptr)));
    const auto source = XModelTest::xparse (text);
    ASSERT_TRUE (copy->XloadXML (source.get()));
    ASSERT_EQ (copy->XgetNumberOfChild(), 3);
    EXPECT_EQ (XModelTest::xwriteToText (*copy), text);

    auto* first = dynamic_cast<XProjectScheduleComponent*> (copy->XgetAllChildrenArray()[0]);
    auto* second = dynamic_cast<XProjectScheduleComponent*> (copy->XgetAllChildrenArray()[1]);
    auto* third = dynamic_cast<XProjectScheduleComponent*> (copy->XgetAllChildrenArray()[2]);
    ASSERT_TRUE (first != nullptr && second != nullptr && third != nullptr);
    EXPECT_EQ (first->XgetEndDateTime(), 1593464700000LL);
    EXPECT_EQ (second->XgetComponentName(), String ("a<b&\"c\""));
    EXPECT_EQ (second->XgetRecurringType(), KorvelScheduleYearly);
    EXPECT_EQ (third->XgetPresetID(), 200);
    EXPECT_EQ (third->XgetDateTime(), 0);   // preset 200 keeps no dates

    // The first refused write fails the element.
    const File file = File::createTempFile ("refused");
    for (int allowed = 0; allowed < 6; ++allowed)
    {
        XModelTest::XFailingStream stream (file, allowed);
        EXPECT_FALSE (list->XupdateXML (&stream, false, false, false)) << allowed;
    }
    file.deleteFile();
}

//==============================================================================
// Rename and remove: their messages, and nothing changes on failure.
TEST_F (XProjectScheduleFixture, RenameAndRemoveFollowTheirRules)
{
    auto* morning = add ("Morning", 1, 0, 0, KorvelScheduleOneTime);
    add ("Evening", 2, 0, 0, KorvelScheduleOneTime);
    std::unique_ptr<XProjectScheduleComponent> stranger (
        dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (78103, nullptr, nullptr)));

    struct Case
    {
        const char* what;
        XProjectScheduleComponent* entry;
        String newName;
        bool result;
        int messageID;   // 0: no message
        const char* nameAfter;
    };

    const Case cases[] {
        { "its own name", morning, "Morning", true, 0, "Morning" },
        { "another entry's name", morning, "Evening", false, 279, "Morning" },
        { "the empty name", morning, "", false, 274, "Morning" },
        { "not one of the list's", stranger.get(), "Noon", false, 273, "Morning" },
        { "a free name", morning, "Dawn", true, 0, "Dawn" },
        { "the old name now free again", morning, "Morning", true, 0, "Morning" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        String message ("before");
        EXPECT_EQ (list->XrenameScheduleObjectName (c.entry, c.newName, message), c.result);
        EXPECT_EQ (message, c.messageID == 0 ? String ("before") : XLiteral::XgetString (c.messageID));
        EXPECT_EQ (morning->XgetComponentName(), String (c.nameAfter));
    }

    String message;
    EXPECT_FALSE (list->XremoveScheduleItem (stranger.get(), message));
    EXPECT_EQ (message, XLiteral::XgetString (278));
    EXPECT_EQ (list->XgetNumberOfChild(), 2);

    list->XpropagateChildModifiedState (false);
    message.clear();
    EXPECT_TRUE (list->XremoveScheduleItem (morning, message));
    EXPECT_EQ (message, String());
    EXPECT_EQ (list->XgetNumberOfChild(), 1);
    EXPECT_TRUE (list->XisModified());
    EXPECT_EQ (list->XobtainAvailableName ("Morning"), String ("Morning"));   // its name is free
}

// The editor's two orders: by start, equal starts side by side in the order met; by name in text
// order (Schedule_10 before Schedule_2). What the list held before takes part.
TEST_F (XProjectScheduleFixture, TheEditorsOrders)
{
    auto* late = add ("Schedule_2", 1, 300, 0, KorvelScheduleOneTime);
    auto* early = add ("Schedule_10", 1, 100, 0, KorvelScheduleOneTime);
    auto* sameA = add ("b", 1, 200, 0, KorvelScheduleOneTime);
    auto* sameB = add ("B", 1, 200, 0, KorvelScheduleOneTime);

    Array<XProjectScheduleComponent*> byStart;
    list->XfillScheduleList (byStart, false);
    EXPECT_EQ (byStart, (Array<XProjectScheduleComponent*> { early, sameA, sameB, late }));

    Array<XProjectScheduleComponent*> byName;
    list->XfillScheduleList (byName, true);
    EXPECT_EQ (byName, (Array<XProjectScheduleComponent*> { sameB, early, late, sameA }));

    // A second fill into the same list: each entry goes after its equal.
    list->XfillScheduleList (byName, true);
    EXPECT_EQ (byName, (Array<XProjectScheduleComponent*> { sameB, sameB, early, early, late, late, sameA, sameA }));

    EXPECT_EQ (XScheduleDateComparator::compareElements (nullptr, early), 0);
    EXPECT_EQ (XScheduleNameComparator::compareElements (early, nullptr), 0);
}

// The schedule editor: panel type 3, made with the list as its data; false when none is made.
TEST_F (XProjectScheduleFixture, TheEditorIsMadeWithTheList)
{
    xcheckSingleEditor (*list, XProjectScheduleContainer::C_editorObjectID, KorvelEditingPanelSchedule);
}

//==============================================================================
// The scheduler file: its whole text, its hash (the same for two compiles of the same list), an
// empty list's frame, and no status or message touched.
TEST_F (XProjectScheduleFixture, TheSchedulerFileAndItsHash)
{
    const ScopedTimeZone zone (C_scheduleZone);
    const ScopedDataFolder data;
    const File file = data.folder.getChildFile ("systemScheduler.conf");

    String hash ("stale");
    auto status = KorvelResultStatusWarning;
    String message ("earlier\n");
    ASSERT_TRUE (list->XcompileScheduler (hash, status, message));
    EXPECT_EQ (file.loadFileAsString(), C_schedulerFileStart + C_schedulerFileEnd);
    EXPECT_EQ (hash, XUtility::XgenerateFileHashCode (file));
    EXPECT_EQ (hash.length(), 32);

    add ("A", 3, xscheduleLocal (2020, 6, 2, 7, 5), xscheduleLocal (2020, 6, 30, 7, 5), KorvelScheduleWeekly);
    add ("B", 0, xscheduleLocal (2020, 1, 5, 0, 0), 0, KorvelScheduleOneTime);
    ASSERT_TRUE (list->XcompileScheduler (hash, status, message));
    EXPECT_EQ (file.loadFileAsString(), C_schedulerFileStart + xscheduleLine ("Weekly", 3, "2020-06-02", "2020-06-30", "07:05", 6, 2, 2)
                                            + xscheduleLine ("OneTime", 0, "2020-01-05", "2020-01-05", "00:00", 1, 5, 0) + C_schedulerFileEnd);
    const String first = hash;
    EXPECT_EQ (first, XUtility::XgenerateArrayHashCode (file.loadFileAsString().toRawUTF8(),
                                                        (int) file.loadFileAsString().getNumBytesAsUTF8()));

    ASSERT_TRUE (list->XcompileScheduler (hash, status, message));
    EXPECT_EQ (hash, first);
    EXPECT_EQ (status, KorvelResultStatusWarning);
    EXPECT_EQ (message, String ("earlier\n"));
    EXPECT_EQ (korveltest::tempsBeside (data.folder.getChildFile ("systemScheduler.conf")), StringArray());
}

// A file the disk cannot take whole fails the compile with an empty hash and leaves the last
// good file as it was: no cut file is hashed. Without a data folder nothing is written.
TEST_F (XProjectScheduleFixture, AFailedWriteFailsTheCompileAndHashesNothing)
{
    const ScopedDataFolder data;
    const File file = data.folder.getChildFile ("systemScheduler.conf");

    String hash;
    auto status = KorvelResultStatusOK;
    String message;
    ASSERT_TRUE (list->XcompileScheduler (hash, status, message));
    const String lastGood = file.loadFileAsString();

    for (int i = 0; i < 40; ++i)
        add ("Schedule " + String (i), (uint16) i, 1591045500000LL + i, 1593464700000LL, KorvelScheduleDaily);

    // The lines alone are far beyond 1 KiB.
    const int answer = korveltest::underFileSizeLimit (1024, [this]
    {
        String childHash ("stale");
        auto childStatus = KorvelResultStatusOK;
        String childMessage;
        XLogCapture log;
        const bool compiled = list->XcompileScheduler (childHash, childStatus, childMessage);
        return ! compiled && childHash.isEmpty() && childStatus == KorvelResultStatusOK && childMessage.isEmpty()
            && log.XgetText().contains ("XProjectScheduleContainer::XcompileScheduler: Cannot create config files. Scheduler NOT saved!");
    });
    EXPECT_EQ (answer, 1);
    EXPECT_EQ (file.loadFileAsString(), lastGood);

    // An entry whose line the stream refuses says so.
    auto* entry = dynamic_cast<XProjectScheduleComponent*> (list->XgetAllChildrenArray()[0]);
    const File refused = data.folder.getChildFile ("refused");
    XModelTest::XFailingStream stream (refused, 0);
    EXPECT_FALSE (entry->XgenerateScheduleConfigFile (stream));

    XSystemSetting::XgetInstance()->systemDataFolder = String();
    hash = "stale";
    XLogCapture log;
    EXPECT_FALSE (list->XcompileScheduler (hash, status, message));
    EXPECT_TRUE (hash.isEmpty());
    EXPECT_TRUE (log.XgetText().contains ("Scheduler NOT saved!"));
}
