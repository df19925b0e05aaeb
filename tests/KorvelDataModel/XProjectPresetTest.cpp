/*
 * Checks a project's preset list on its own, then the preset operations that a project passes on
 * to its DSP processors. Lists come from the object factory, are edited or loaded from XML, and
 * are then turned into short texts, so that the children and the name table can be compared with
 * what is expected and with each other. Log lines are judged through a capture that lives only as
 * long as the step it covers. In the project tests a call runs from the project to a processor and
 * on to its fake schematic, which notes it in a journal shared by the schematics. That journal and
 * the modified state carry over between steps, so a test resets them before the step it judges.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelUtility/XLabelText.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The project's preset list and presets, and the preset operations the project runs across its
// DSP devices.
namespace XProjectPresetTest
{
    using XTaldorDSPDeviceTest::elementText;
    using XTaldorDSPDeviceTest::parseElement;

    // Stands for no stored preset: the list gives this name for the numbers 200 and 1000, and
    // shows it as the first entry of its option list.
    const String C_lastPowerOff = "Last Power Off Value";
    const String C_who = "XProjectPresetContainer::";
    // The XML tests write this number out again as DEF_ID="78100", so a change here alone makes
    // them fail.
    constexpr KorvelObjectID C_presetListObjectID = 78100;

    // Returns null, after a recorded failure, when the factory gives no object or one of another
    // type, so callers check the result before they use it.
    std::unique_ptr<XProjectPresetContainer> xmakeList (const XBaseObject* parent = nullptr)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_presetListObjectID, parent, nullptr));
        std::unique_ptr<XProjectPresetContainer> list (dynamic_cast<XProjectPresetContainer*> (object.get()));
        EXPECT_NE (list, nullptr);
        // Both pointers hold the same object at this point. Releasing the first leaves one owner;
        // without it the list would be deleted here and again by the caller. When the cast fails,
        // the first pointer keeps the object and deletes it.
        if (list != nullptr)
            object.release();
        return list;
    }

    // A name table as one text: "ID=name" for every name that is not empty.
    String xtableText (const StringArray& table)
    {
        // The table's size leads the text, so two tables with the same names but different lengths
        // do not compare equal. A table of 200 with only "A" at 0 gives "200: 0=A".
        StringArray entries;
        for (int i = 0; i < table.size(); ++i)
            if (table[i].isNotEmpty())
                entries.add (String (i) + "=" + table[i]);
        return String (table.size()) + ": " + entries.joinIntoString (", ");
    }

    // What a preset list's name table should hold: each preset's name at its ID.
    String xnamesOf (XProjectPresetContainer& list)
    {
        // Starts with an empty name for each possible ID, because the real table keeps its full
        // length and shows a free number as an empty string.
        StringArray names;
        for (int i = 0; i < XProjectPresetContainer::C_maxNumberOfPresets; ++i)
            names.add ({});
        // Works from the children alone, never from the table, which makes it an independent
        // check. Presets numbered 200 or more have no place in the table; setting such an index
        // would append an entry and change the size that xtableText puts first.
        for (auto* child : list.XgetAllChildrenArray())
            if (auto* preset = dynamic_cast<XProjectPreset*> (child); preset != nullptr && preset->XgetPresetID() < 200)
                names.set (preset->XgetPresetID(), preset->XgetPresetName());
        return xtableText (names);
    }

    // The list's presets in child order, "ID name" each, joined by " | ".
    String xpresetsOf (XProjectPresetContainer& list)
    {
        // Unlike xnamesOf, this keeps presets whose number is outside the table, such as "200 Lost
        // (mute)". The mute flag is reversed: true means that the preset does not mute, so the
        // suffix appears for false.
        StringArray presets;
        for (auto* child : list.XgetAllChildrenArray())
            if (auto* preset = dynamic_cast<XProjectPreset*> (child))
                presets.add (String (preset->XgetPresetID()) + " " + preset->XgetPresetName()
                             + (preset->XgetPresetMuteAction() ? "" : " (mute)"));
        return presets.joinIntoString (" | ");
    }

    // Counts the notifications and keeps the source of the last one, so a test can tell a missing
    // call from a doubled one.
    struct CountingListener : public XProjectPresetContainerListener
    {
        void XpresetModified (XBaseObject* source) override
        {
            ++calls;
            lastSource = source;
        }
        int calls = 0;
        XBaseObject* lastSource = nullptr;
    };

    //==============================================================================
    // Editing the list, one table: each step's result, its log line and whether the listeners
    // heard of it.

    TEST (XProjectPresetList, EditingFollowsTheTable)
    {
        auto list = xmakeList();
        ASSERT_NE (list, nullptr);
        CountingListener listener;
        list->XaddProjectPresetModifiedListener (&listener);
        list->XaddProjectPresetModifiedListener (&listener);    // held once

        using Edit = std::function<bool (XProjectPresetContainer&)>;
        // These helpers only build an edit; the list changes when the loop calls it. They capture
        // by value because the returned function outlives the helper's parameters.
        auto add = [] (int id, const String& name) -> Edit { return [=] (XProjectPresetContainer& l) { return l.XaddProjectPresetData ((uint16) id, name, true); }; };
        auto rename = [] (int id, const String& name) -> Edit { return [=] (XProjectPresetContainer& l) { return l.XmodifyProjectPresetName ((uint16) id, name); }; };
        auto remove = [] (int id) -> Edit { return [=] (XProjectPresetContainer& l) { return l.XremoveProjectPresetData ((uint16) id); }; };
        auto mute = [] (int id, bool flag) -> Edit { return [=] (XProjectPresetContainer& l) { return l.XsetProjectPresetMuteOnAction ((uint16) id, flag); }; };

        // An empty logLine means that the step must log no error at all. The presets text is the
        // whole list after the step, so a refused edit repeats the text of the step before.
        struct Step { const char* name; Edit edit; bool result; String logLine; String presets; };
        // The steps share one list and build on each other, so their order matters: the renames
        // need the 199 added earlier, and the last step needs the name "Z" freed by the removal.
        // The empty name is tried with ID 0, which is in use, so the message shows which test
        // comes first. Renaming a preset to its own name succeeds, so the duplicate test must
        // leave out the preset itself.
        const Step steps[] = {
            { "0 A", add (0, "A"), true, {}, "0 A" },
            { "1 A: name in use", add (1, "A"), false, C_who + "XaddProjectPresetData: Duplicate ID or name", "0 A" },
            { "0 B: ID in use", add (0, "B"), false, C_who + "XaddProjectPresetData: Duplicate ID or name", "0 A" },
            { "200", add (200, "C"), false, C_who + "XaddProjectPresetData: Invalid preset ID:200", "0 A" },
            { "201", add (201, "C"), false, C_who + "XaddProjectPresetData: Invalid preset ID:201", "0 A" },
            { "empty name before the duplicate test", add (0, ""), false,
              C_who + "XaddProjectPresetData: Preset name cannot be empty string.", "0 A" },
            { "199", add (199, "Last"), true, {}, "0 A | 199 Last" },
            { "rename to nothing", rename (0, ""), false, C_who + "XmodifyProjectPresetName: Preset name cannot be empty string.",
              "0 A | 199 Last" },
            { "rename to another's name", rename (0, "Last"), false, C_who + "XmodifyProjectPresetName: Duplicate name:Last",
              "0 A | 199 Last" },
            { "rename to its own name", rename (0, "A"), true, {}, "0 A | 199 Last" },
            { "rename", rename (199, "Z"), true, {}, "0 A | 199 Z" },
            { "rename a missing one", rename (7, "X"), false, C_who + "XmodifyProjectPresetName: Cannot locate preset:7", "0 A | 199 Z" },
            { "mute", mute (0, false), true, {}, "0 A (mute) | 199 Z" },
            { "mute a missing one", mute (7, false), false, C_who + "XsetProjectPresetMuteOnAction: Cannot locate preset:7",
              "0 A (mute) | 199 Z" },
            { "remove a missing one", remove (7), false, C_who + "XremoveProjectPresetData: Cannot locate preset:7", "0 A (mute) | 199 Z" },
            { "remove", remove (199), true, {}, "0 A (mute)" },
            { "the removed name is free again", add (5, "Z"), true, {}, "0 A (mute) | 5 Z" },
        };

        for (const auto& step : steps)
        {
            // The counter runs on through the whole table, so each step is judged by the
            // difference. The capture is new in each step and holds that step's lines only.
            const int before = listener.calls;
            XLogCapture log;
            EXPECT_EQ (step.edit (*list), step.result) << step.name;
            // A successful edit notifies once, even though the listener was added twice and even
            // when a rename leaves the name as it was. A refused edit must not notify.
            EXPECT_EQ (listener.calls - before, step.result ? 1 : 0) << step.name;
            if (step.result)
                EXPECT_EQ (listener.lastSource, list.get()) << step.name;
            // The total is checked as well as the expected line below, so an extra error next to
            // the right one also fails.
            EXPECT_EQ (log.XcountAllLines (XLogLevelError), step.logLine.isEmpty() ? 0 : 1) << step.name << log.XgetText();
            if (step.logLine.isNotEmpty())
                EXPECT_EQ (log.XcountErrorLines (step.logLine), 1) << step.name << log.XgetText();
            EXPECT_EQ (xpresetsOf (*list), step.presets) << step.name;
            // Holds after refused edits too: a failed add or rename must not leave its name in the
            // table.
            EXPECT_EQ (xtableText (*list->XgetPresetNamePointers()), xnamesOf (*list)) << step.name;
        }

        list->XremoveProjectPresetModifiedListener (&listener);
        ASSERT_TRUE (list->XaddProjectPresetData (9, "Nine", true));
        // Seven steps of the table succeed, and the add just above must not make it eight. One
        // removal is enough although the listener was added twice.
        EXPECT_EQ (listener.calls, 7);
    }

    TEST (XProjectPresetList, OptionsNamesAndLookUps)
    {
        auto list = xmakeList();
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->XgetpresetOptionNameList(), StringArray (C_lastPowerOff));
        EXPECT_EQ (list->XgetpresetOptionIDList(), Array<int> (201));
        // A new list starts at 1000, meaning that no preset has been applied. Loading a list
        // without these attributes gives 200 instead, as a later test shows.
        EXPECT_EQ (list->XgetLastAppliedOnlinePreset(), 1000);
        EXPECT_EQ (list->XgetLastAppliedOfflinePreset(), 1000);

        // Added with the higher number first, so the checks below show that the options follow the
        // order of adding and not the IDs.
        ASSERT_TRUE (list->XaddProjectPresetData (5, "Five", true));
        ASSERT_TRUE (list->XaddProjectPresetData (2, "Two", false));
        EXPECT_EQ (list->XgetpresetOptionNameList(), StringArray (C_lastPowerOff, "Five", "Two"));
        // An option ID is the preset number plus one: 5 gives 6 and 2 gives 3. The fixed first
        // entry follows the same sum, 200 + 1 = 201.
        EXPECT_EQ (list->XgetpresetOptionIDList(), Array<int> (201, 6, 3));
        ASSERT_TRUE (list->XmodifyProjectPresetName (5, "Fifth"));
        EXPECT_EQ (list->XgetpresetOptionNameList(), StringArray (C_lastPowerOff, "Fifth", "Two"));
        EXPECT_EQ ((*list->XgetPresetNamePointers())[5], "Fifth");

        {
            XLogCapture log;
            // Both special numbers have a name and are no error, so nothing may be logged. An
            // unknown number such as 7 gets a label text and an error line instead.
            EXPECT_EQ (list->XgetPresetName (200), C_lastPowerOff);
            EXPECT_EQ (list->XgetPresetName (1000), C_lastPowerOff);
            EXPECT_EQ (list->XgetPresetName (2), "Two");
            EXPECT_TRUE (log.XgetText().isEmpty());
        }
        {
            XLogCapture log;
            EXPECT_EQ (list->XgetPresetName (7), XLabelText::XgetLabel (652));
            EXPECT_EQ (log.XcountErrorLines (C_who + "XgetPresetName: Cannot locate preset:7"), 1);
        }

        // The look-up by name gives 1000 for the fixed entry as well as for an unknown name, so a
        // caller cannot tell the two apart by the result. The comparison is case-sensitive, which
        // is why "two" is not found.
        EXPECT_EQ (list->XgetPresetIDByName (C_lastPowerOff), 1000);
        EXPECT_EQ (list->XgetPresetIDByName ("Nobody"), 1000);
        EXPECT_EQ (list->XgetPresetIDByName ("Two"), 2);
        EXPECT_EQ (list->XgetPresetIDByName ("two"), 1000);
        ASSERT_NE (list->XgetProjectPreset (2), nullptr);
        EXPECT_FALSE (list->XgetProjectPreset (2)->XgetPresetMuteAction());
        EXPECT_EQ (list->XgetProjectPreset (3), nullptr);

        // The argument is tested as a bit mask, not as one value: 0xFF contains the bit 4 and is
        // accepted, while 0xFB has all the other low eight bits set and is refused.
        EXPECT_TRUE (list->XallowComponentPaste (4));
        EXPECT_TRUE (list->XallowComponentPaste (0xFFu));
        EXPECT_FALSE (list->XallowComponentPaste (0xFBu));
    }

    // The name table is rebuilt from the presets on every way a preset can leave, so it never
    // shows one that is gone.
    TEST (XProjectPresetList, TheNameTableNeverKeepsARemovedPreset)
    {
        auto list = xmakeList();
        ASSERT_NE (list, nullptr);
        for (int id : { 3, 4, 5, 6 })
            ASSERT_TRUE (list->XaddProjectPresetData ((uint16) id, "P" + String (id), true));

        // The pointer is kept through all the removals below. This works only while the list
        // refills the same array and does not replace it, which the last check of the test
        // confirms.
        const StringArray* table = list->XgetPresetNamePointers();
        ASSERT_EQ (table->size(), 200);

        // A preset renumbered by a clone of another preset (as an undo step restores one).
        std::unique_ptr<XBaseObject> template7 (XBaseObject::XcreateObject (XProjectPresetContainer::C_presetObjectID, nullptr, nullptr));
        // This preset has no parent and belongs to template7, so it keeps what is cloned into it
        // after the list's own preset is removed.
        auto* seven = dynamic_cast<XProjectPreset*> (template7.get());
        ASSERT_NE (seven, nullptr);
        ASSERT_TRUE (list->XaddProjectPresetData (2, "P2", true));
        // XobjectClone writes into its argument: the loose preset becomes number 2, "P2". Number 2
        // is then removed from the list, so that cloning back into preset 9 does not give two
        // presets the same number.
        list->XgetProjectPreset (2)->XobjectClone (seven, false);
        ASSERT_TRUE (list->XremoveProjectPresetData (2));
        ASSERT_TRUE (list->XaddProjectPresetData (9, "P9", true));
        seven->XobjectClone (list->XgetProjectPreset (9), false);    // now number 2, "P2"
        // The clone changed number and name inside a child, without an add or remove on the list.
        // The table must still move the entry from 9 to 2 and leave nothing behind at 9.
        EXPECT_EQ ((*list->XgetPresetNamePointers())[2], "P2");
        EXPECT_EQ ((*list->XgetPresetNamePointers())[9], "");

        struct Case { const char* name; std::function<void()> remove; int gone; };
        // The cases run in order on the same list, which starts with 3, 4, 5, 6 and the renumbered
        // 2. Each case removes one preset, and the last clears what is left, so the list ends
        // empty.
        const Case cases[] = {
            { "renumbered", [&] { EXPECT_TRUE (list->XremoveProjectPresetData (2)); }, 2 },
            { "by ID", [&] { EXPECT_TRUE (list->XremoveProjectPresetData (3)); }, 3 },
            { "as a child", [&] { list->XremoveChild (list->XgetProjectPreset (4)); }, 4 },
            { "by component ID", [&] { list->XremoveChild (list->XgetProjectPreset (5)->XgetComponentID()); }, 5 },
            { "clearing the list", [&] { list->XclearContainer(); }, 6 },
        };

        for (const auto& c : cases)
        {
            c.remove();
            EXPECT_EQ (list->XgetProjectPreset ((uint16) c.gone), nullptr) << c.name;
            // The whole table is compared, so a removal that also damages the entry of a remaining
            // preset is noticed.
            EXPECT_EQ (xtableText (*table), xnamesOf (*list)) << c.name;
            EXPECT_FALSE (table->contains ("P" + String (c.gone))) << c.name;
            EXPECT_FALSE (list->XgetpresetOptionNameList().contains ("P" + String (c.gone))) << c.name;
        }
        EXPECT_EQ (list->XgetNumberOfChild(), 0);
        EXPECT_EQ (list->XgetPresetNamePointers(), table);
    }

    //==============================================================================
    // XML.

    TEST (XProjectPresetList, WrittenListReadsBackTheSame)
    {
        auto list = xmakeList();
        ASSERT_NE (list, nullptr);
        // The name holds the characters that XML must escape, so both writing and reading have to
        // treat them properly. Number 7 is added before 0 to show that the file keeps child order.
        ASSERT_TRUE (list->XaddProjectPresetData (7, "Evening <\"&'>", false));
        ASSERT_TRUE (list->XaddProjectPresetData (0, "Morning", true));
        list->XsetLastAppliedOnlinePreset (7);
        // Preset 0 is a valid number and must be written and read back as 0, not taken for "none".
        list->XsetLastAppliedOfflinePreset (0);

        const String text = elementText (*list);
        auto element = parseElement (text);
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->getTagName(), "PROJECT_PRESET_LIST");
        EXPECT_EQ (element->getIntAttribute ("DEF_ID"), 78100);
        EXPECT_EQ (element->getStringAttribute ("LAST_ONLINE"), "7");
        EXPECT_EQ (element->getStringAttribute ("LAST_OFFLINE"), "0");
        ASSERT_EQ (element->getNumChildElements(), 2);
        auto* first = element->getChildElement (0);
        EXPECT_EQ (first->getTagName(), "PROJECT_PRESET");
        // The list reads back the children under the tag its presets write.
        EXPECT_EQ (XProjectPresetContainer::C_allowedXMLNode[0], XProjectPreset::C_elementTag);
        EXPECT_EQ (first->getIntAttribute ("DEF_ID"), 78101);
        EXPECT_EQ (first->getStringAttribute ("ID"), "7");
        EXPECT_EQ (first->getStringAttribute ("NAME"), "Evening <\"&'>");
        // NOMUTE carries the flag as it is stored, so a preset added with false is one that mutes.
        EXPECT_EQ (first->getStringAttribute ("NOMUTE"), "FALSE");
        EXPECT_EQ (element->getChildElement (1)->getStringAttribute ("NOMUTE"), "TRUE");

        auto read = xmakeList();
        ASSERT_NE (read, nullptr);
        XLogCapture log;
        ASSERT_TRUE (read->XloadXML (element.get()));
        EXPECT_TRUE (log.XgetText().isEmpty()) << log.XgetText();
        EXPECT_EQ (xpresetsOf (*read), "7 Evening <\"&'> (mute) | 0 Morning");
        EXPECT_EQ (read->XgetLastAppliedOnlinePreset(), 7);
        EXPECT_EQ (read->XgetLastAppliedOfflinePreset(), 0);
        EXPECT_EQ (*read->XgetPresetNamePointers(), *list->XgetPresetNamePointers());
        EXPECT_EQ (read->XgetpresetOptionNameList(), list->XgetpresetOptionNameList());
        // Again the preset numbers plus one, in file order: 7 gives 8 and 0 gives 1.
        EXPECT_EQ (read->XgetpresetOptionIDList(), Array<int> (201, 8, 1));
        // Writing the loaded list again must give the same text, which also covers attributes that
        // are not checked one by one above.
        EXPECT_EQ (elementText (*read), text);
    }

    TEST (XProjectPresetList, FileValuesOutsideTheRulesAreReadSafely)
    {
        // Each case is a list element put together from its attributes and children, with the
        // state expected after loading. The logLines are all the errors allowed, so an empty array
        // means none.
        struct Case
        {
            const char* name;
            String children;
            String listAttributes;
            String presets;
            int lastOnline, lastOffline;
            StringArray logLines;
        };
        const String list = C_who + "XloadXMLAttribute: ";
        // A missing attribute and a bad one differ: without LAST_ONLINE the value is 200, with an
        // unusable one it is 1000 and an error is logged. The number 65543 is 65536 + 7, so
        // cutting it to 16 bits before the range test would turn it into preset 7. A preset with
        // no usable ID stays in the list as 200. NOMUTE counts only when it is exactly "TRUE";
        // "true" or a missing attribute gives a preset that mutes.
        const Case cases[] = {
            { "no LAST attributes", "", "", {}, 200, 200, {} },
            { "LAST_ONLINE 65543 does not wrap to 7", "", "LAST_ONLINE=\"65543\" LAST_OFFLINE=\"1000\"", {}, 1000, 1000,
              list + "LAST_ONLINE out of range, read as 1000:65543" },
            // Only a plain number is a preset ID: neither a blank nor a number with more after it.
            { "LAST_ONLINE 7x and a blank LAST_OFFLINE", "", "LAST_ONLINE=\"7x\" LAST_OFFLINE=\"\"", {}, 1000, 1000,
              { list + "LAST_ONLINE out of range, read as 1000:7x", list + "LAST_OFFLINE out of range, read as 1000:" } },
            { "a preset without ID", "<PROJECT_PRESET DEF_ID=\"78101\" NAME=\"Lost\"/>", "", "200 Lost (mute)", 200, 200,
              C_who + "XaddChild: Invalid preset ID or name" },
            { "ID 65543 does not wrap to 7", "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"65543\" NAME=\"Big\" NOMUTE=\"TRUE\"/>", "",
              "200 Big", 200, 200, { "XProjectPreset::XloadXMLAttribute: Invalid preset ID, read as no preset:65543",
                                         C_who + "XaddChild: Invalid preset ID or name" } },
            // A second preset with a number in use is logged and not filed.
            { "a second preset with a used ID",
              "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"3\" NAME=\"First\" NOMUTE=\"TRUE\"/>"
              "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"3\" NAME=\"Second\" NOMUTE=\"TRUE\"/>", "", "3 First", 200, 200,
              C_who + "XaddChild: Duplicate preset ID, preset not added:3" },
            { "NOMUTE only for TRUE", "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"4\" NAME=\"Four\" NOMUTE=\"true\"/>", "", "4 Four (mute)",
              200, 200, {} },
        };

        for (const auto& c : cases)
        {
            auto element = parseElement ("<PROJECT_PRESET_LIST DEF_ID=\"78100\" " + c.listAttributes + ">" + c.children
                                         + "</PROJECT_PRESET_LIST>");
            ASSERT_NE (element, nullptr) << c.name;
            auto read = xmakeList();
            ASSERT_NE (read, nullptr);
            XLogCapture log;
            // Loading succeeds in all these cases: a bad value costs an error line and a
            // replacement value, and a duplicate preset is left out, but the rest of the list is
            // still read.
            EXPECT_TRUE (read->XloadXML (element.get())) << c.name;
            EXPECT_EQ (xpresetsOf (*read), c.presets) << c.name;
            EXPECT_EQ (read->XgetLastAppliedOnlinePreset(), c.lastOnline) << c.name;
            EXPECT_EQ (read->XgetLastAppliedOfflinePreset(), c.lastOffline) << c.name;
            // A preset read as number 200 is a child of the list but has no entry in the table,
            // and xnamesOf leaves it out in the same way.
            EXPECT_EQ (xtableText (*read->XgetPresetNamePointers()), xnamesOf (*read)) << c.name;
            EXPECT_EQ (log.XcountAllLines (XLogLevelError), c.logLines.size()) << c.name << log.XgetText();
            for (const auto& line : c.logLines)
                EXPECT_EQ (log.XcountErrorLines (line), 1) << c.name << log.XgetText();
        }
    }

    // Looks at the look-ups after such a load, and at what is left when the first preset is
    // removed.
    TEST (XProjectPresetList, AFilesSecondPresetWithAUsedIDLeavesTheFirstInCharge)
    {
        auto element = parseElement ("<PROJECT_PRESET_LIST DEF_ID=\"78100\">"
                                     "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"3\" NAME=\"First\" NOMUTE=\"TRUE\"/>"
                                     "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"3\" NAME=\"Second\" NOMUTE=\"TRUE\"/>"
                                     "</PROJECT_PRESET_LIST>");
        ASSERT_NE (element, nullptr);
        auto read = xmakeList();
        ASSERT_NE (read, nullptr);
        {
            XLogCapture log;
            ASSERT_TRUE (read->XloadXML (element.get()));
        }
        // The number, the option list and the look-up by name must all agree on the first preset.
        // If the second had overwritten only one of them, the list would contradict itself.
        EXPECT_EQ ((*read->XgetPresetNamePointers())[3], "First");
        EXPECT_EQ (read->XgetpresetOptionNameList(), StringArray (C_lastPowerOff, "First"));
        EXPECT_EQ (read->XgetPresetIDByName ("Second"), 1000);

        // Once the preset is removed, nothing of number 3 is left.
        EXPECT_TRUE (read->XremoveProjectPresetData (3));
        EXPECT_EQ (read->XgetProjectPreset (3), nullptr);
        EXPECT_EQ ((*read->XgetPresetNamePointers())[3], "");
        // No children remain, so the second preset was not kept as a hidden child that could take
        // over number 3.
        EXPECT_EQ (read->XgetNumberOfChild(), 0);
    }

    // Covers a preset that was read without an ID and so has the number 200.
    TEST (XProjectPresetList, APresetWithoutANumberStaysAndIsWrittenWithoutOne)
    {
        auto element = parseElement ("<PROJECT_PRESET_LIST DEF_ID=\"78100\"><PROJECT_PRESET DEF_ID=\"78101\" NAME=\"Lost\"/>"
                                     "</PROJECT_PRESET_LIST>");
        auto read = xmakeList();
        ASSERT_TRUE (element != nullptr && read != nullptr);
        {
            XLogCapture log;
            ASSERT_TRUE (read->XloadXML (element.get()));
        }
        ASSERT_EQ (read->XgetNumberOfChild(), 1);
        auto* lost = read->XgetAllChildrenArray().getFirst();
        {
            XLogCapture log;
            // Removal goes by the preset number, and 200 is not a valid one, so the call logs an
            // error and leaves the child where it is.
            read->XremoveChild (lost);
            EXPECT_EQ (log.XcountErrorLines (C_who + "XremoveChild: Invalid preset ID"), 1);
        }
        ASSERT_EQ (read->XgetNumberOfChild(), 1);

        auto written = parseElement (elementText (*lost));
        ASSERT_NE (written, nullptr);
        EXPECT_EQ (written->getTagName(), "PROJECT_PRESET");
        // None of the three attributes is written, so the name "Lost" does not survive saving, and
        // loading the result again gives a preset without a number once more.
        EXPECT_FALSE (written->hasAttribute ("ID") || written->hasAttribute ("NAME") || written->hasAttribute ("NOMUTE"));
    }

    TEST (XProjectPreset, NewClonedAndOrdered)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XProjectPresetContainer::C_presetObjectID, nullptr, nullptr));
        auto* preset = dynamic_cast<XProjectPreset*> (object.get());
        ASSERT_NE (preset, nullptr);
        // A preset fresh from the factory has number 1000, unlike one read from a file without an
        // ID, which has 200.
        EXPECT_EQ (preset->XgetPresetID(), 1000);
        EXPECT_EQ (preset->XgetPresetName(), "");
        EXPECT_TRUE (preset->XgetPresetMuteAction());

        auto list = xmakeList();
        ASSERT_TRUE (list->XaddProjectPresetData (12, "Twelve", false));
        ASSERT_TRUE (list->XaddProjectPresetData (4, "Four", true));
        auto* twelve = list->XgetProjectPreset (12);
        auto* four = list->XgetProjectPreset (4);
        twelve->XobjectClone (preset, false);
        EXPECT_EQ (preset->XgetPresetID(), 12);
        EXPECT_EQ (preset->XgetPresetName(), "Twelve");
        EXPECT_FALSE (preset->XgetPresetMuteAction());

        {
            XLogCapture log;
            auto other = xmakeList();
            // The target has to be a preset too. A list as target is refused with an error line.
            twelve->XobjectClone (other.get(), false);
            EXPECT_EQ (log.XcountErrorLines ("XProjectPreset::XobjectClone: Invalid object type!"), 1);
        }

        // The result depends on the numbers alone: 4 comes before 12, and the clone, which is a
        // different object with number 12, counts as equal. A null on either side also gives 0, so
        // such a pair is left unordered.
        EXPECT_EQ (XProjectPresetIDOrderComparator::compareElements (four, twelve), -1);
        EXPECT_EQ (XProjectPresetIDOrderComparator::compareElements (twelve, four), 1);
        EXPECT_EQ (XProjectPresetIDOrderComparator::compareElements (twelve, preset), 0);
        EXPECT_EQ (XProjectPresetIDOrderComparator::compareElements (nullptr, four), 0);
        EXPECT_EQ (XProjectPresetIDOrderComparator::compareElements (four, nullptr), 0);
    }

    //==============================================================================
    // The project: its preset list, and the preset operations across its DSP devices.

    // A project without a preset list, whose preset regeneration is the project's own.
    class XProjectWithoutPresets : public korveltest::FakeProjectContainer
    {
    public:
        // The flag makes the project hand out no preset list, although the object still has one as
        // a member.
        XProjectWithoutPresets()    { XinitContainerChecker (true, true); withoutPresets = true; }
        // The qualified call runs XProjectContainer's own code, whatever FakeProjectContainer does
        // for this method.
        void XregenerateMissingPresetEntry() override    { XProjectContainer::XregenerateMissingPresetEntry(); }
    };

    // A Taldor DSP processor that records the preset operations it is asked for and refuses them
    // when a test says so (otherwise it does what a processor does).
    class XScriptedProcessor : public XTaldorDSPDevice
    {
    public:
        // The call is noted before the answer is looked at, so refused calls are recorded too.
        // With answer false the base method is not reached, and the processor's schematic never
        // hears of the call. The two methods below work the same way.
        bool XactivateDevicePreset (bool online, uint16 preset) override
        {
            calls.add ("scripted activate " + String (online ? "online " : "offline ") + String (preset));
            return answer && XTaldorDSPDevice::XactivateDevicePreset (online, preset);
        }
        bool XcopyPresetValues (uint16 source, uint16 target) override
        {
            calls.add ("scripted copy " + String (source) + " to " + String (target));
            return answer && XTaldorDSPDevice::XcopyPresetValues (source, target);
        }
        bool XremovePresetValues (uint16 preset) override
        {
            calls.add ("scripted remove " + String (preset));
            return answer && XTaldorDSPDevice::XremovePresetValues (preset);
        }

        StringArray calls;
        // False makes all three operations refuse; it can be switched between calls.
        bool answer = true;
    };

    class XProjectPresetOperations : public testing::Test
    {
    protected:
        XProjectPresetOperations()
        {
            // Registers a maker for this ID, so that XcreateObject returns a scripted processor
            // when addProcessor asks for it.
            schematics.add (C_scriptedProcessorID, [] { return new XScriptedProcessor(); });
        }

        // Hands over ownership in the same way as xmakeList, but records no failure itself; a null
        // project is caught in SetUp.
        static std::unique_ptr<XProjectContainer> makeProject()
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr));
            std::unique_ptr<XProjectContainer> made (dynamic_cast<XProjectContainer*> (object.get()));
            if (made != nullptr)
                object.release();
            return made;
        }

        // Dereferences without a test, which relies on SetUp having found both the project and its
        // list.
        XProjectPresetContainer& presets()    { return *project->XgetProjectPresetContainer(); }

        // A Taldor DSP processor of the project (or of `owner`) with a fake schematic.
        XTaldorDSPDevice* addProcessor (const String& name, KorvelObjectID id = XTaldorDSPDeviceTest::C_processorID,
                                        XProjectContainer* owner = nullptr)
        {
            // The default is the fixture's own project; a test with a second project passes that
            // one instead.
            if (owner == nullptr)
                owner = project.get();
            auto* device = dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (id, owner, nullptr));
            EXPECT_NE (device, nullptr);
            if (device == nullptr)
                return nullptr;
            device->XsetName (name);
            owner->XaddChild (device);
            auto* schematic = XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, device, nullptr);
            // schematicOf dereferences the result of this same cast, so the factory must have made
            // the fake schematic.
            EXPECT_NE (dynamic_cast<korveltest::FakeSchematicContainer*> (schematic), nullptr);
            device->XaddChild (schematic);
            processors.add (device);
            // Drops whatever was noted while the processor was being set up. The journal is
            // shared, so calls noted for earlier processors go too: add all processors before the
            // calls to be checked.
            schematics.journal->calls.clear();
            return device;
        }

        // Returns void because the ASSERT macros need it. A failure leaves only this helper, and
        // the calling test goes on.
        void addTwoProcessors()
        {
            ASSERT_NE (addProcessor ("DSP 1"), nullptr);
            ASSERT_NE (addProcessor ("DSP 2"), nullptr);
        }

        // The index counts calls of addProcessor, whichever project owns the device. With a
        // scripted processor added first, "DSP 1" is index 1.
        korveltest::FakeSchematicContainer& schematicOf (int index)
        {
            return *dynamic_cast<korveltest::FakeSchematicContainer*> (processors[index]->XgetSchematic());
        }

        // The journal's calls about presets, in order.
        StringArray presetCalls() const
        {
            StringArray found;
            for (const auto& call : schematics.journal->calls)
                if (call.startsWith ("preset "))
                    found.add (call);
            return found;
        }

        void SetUp() override
        {
            // A fatal failure here keeps the test body from running, so the bodies can use the
            // project and presets() without testing them again.
            ASSERT_NE (project, nullptr);
            ASSERT_NE (project->XgetProjectPresetContainer(), nullptr);
        }

        // The project and everything in it (its preset list too) unmodified.
        void markClean()
        {
            // Clears the state from the project downwards. The checks after it make sure that a
            // later XisModified() reports the operation under test and not something left from the
            // set-up.
            project->XpropagateChildModifiedState (false);
            ASSERT_FALSE (project->XisModified());
            ASSERT_FALSE (presets().XisModified());
        }

        // The processor model that the factory makes as a scripted processor.
        static constexpr KorvelObjectID C_scriptedProcessorID = XTaldorDSPDeviceTest::C_fixedProcessorID;

        // Members are built in this order and destroyed in reverse, so the data folder, models and
        // schematic maker exist before the project is made and outlast it. The array of processors
        // holds plain pointers and deletes nothing.
        XTaldorDSPDeviceTest::DataFolder data;
        XTaldorDSPDeviceTest::Models models;
        korveltest::FakeSchematicMaker schematics;
        std::unique_ptr<XProjectContainer> project { makeProject() };
        Array<XTaldorDSPDevice*> processors;
    };

    TEST_F (XProjectPresetOperations, WithoutDSPDevicesEverythingSucceedsAndNothingIsModified)
    {
        // The project gets a child device that is not a DSP processor, so the operations have to
        // pass over it and not merely cope with an empty project.
        auto* controller = XBaseObject::XcreateObject (XTaldorControlDevice::C_defaultObjectID, project.get(), nullptr);
        ASSERT_NE (controller, nullptr);
        project->XaddChild (controller);
        markClean();

        // With no processor to ask there is none that can refuse, so the result is true. Copy and
        // remove also leave the project unmodified here, while with processors they mark it.
        EXPECT_TRUE (project->XactivatePreset (false, 3));
        EXPECT_TRUE (project->XactivatePreset (true, 3));
        EXPECT_TRUE (project->XcopyPresetValues (3, 4));
        EXPECT_TRUE (project->XremovePresetValues (3));
        EXPECT_FALSE (project->XisModified());
        project->XregenerateMissingPresetEntry();
        EXPECT_EQ (presets().XgetNumberOfChild(), 0);
    }

    // Processors are indexed here as 0 for the scripted one, 1 for "DSP 1" and 2 for "DSP 2".
    TEST_F (XProjectPresetOperations, EveryDeviceIsAskedInChildOrderAndAllMustAgree)
    {
        auto* first = dynamic_cast<XScriptedProcessor*> (addProcessor ("Scripted", C_scriptedProcessorID));
        ASSERT_NE (first, nullptr);
        addTwoProcessors();
        auto& scripted = first->calls;
        markClean();

        EXPECT_TRUE (project->XactivatePreset (false, 4));
        EXPECT_FALSE (project->XisModified());
        first->answer = false;
        // The scripted processor is the first child, so its refusal would hide the others if the
        // project stopped at the first false. The journal below shows that both plain processors
        // are still asked.
        EXPECT_FALSE (project->XactivatePreset (false, 5));
        EXPECT_EQ (scripted, StringArray ("scripted activate offline 4", "scripted activate offline 5"));
        // The scripted processor's own schematic applies 4 and is not asked for 5.
        EXPECT_EQ (presetCalls(), StringArray ("preset apply 4", "preset apply 4", "preset apply 4", "preset apply 5", "preset apply 5"));
        EXPECT_FALSE (project->XisModified());

        // A refusal of the first plain processor's schematic: the second is still asked.
        first->answer = true;
        schematicOf (1).state.failPresetOperations = true;
        // Two records are in use, the journal of the schematics and the calls of the scripted
        // processor. Both are emptied so that the lists below start with the copy.
        schematics.journal->calls.clear();
        scripted.clear();
        EXPECT_FALSE (project->XcopyPresetValues (3, 4));
        // The project counts as modified although the result is false, since the other processors
        // were still asked to copy and may have changed. Activating a preset leaves it unmodified
        // in either case.
        EXPECT_TRUE (project->XisModified());
        // Without this the check after the removal would pass on the state left by the copy.
        markClean();
        EXPECT_FALSE (project->XremovePresetValues (3));
        EXPECT_TRUE (project->XisModified());
        EXPECT_EQ (scripted, StringArray ("scripted copy 3 to 4", "scripted remove 3"));
        // Three entries for each operation: the failing schematic notes the call as well, and its
        // refusal does not keep the third one from being asked.
        EXPECT_EQ (presetCalls(), StringArray ("preset copy 3 to 4", "preset copy 3 to 4", "preset copy 3 to 4",
                                               "preset remove 3", "preset remove 3", "preset remove 3"));

        schematicOf (1).state.failPresetOperations = false;
        markClean();
        EXPECT_TRUE (project->XcopyPresetValues (3, 4));
        EXPECT_TRUE (project->XisModified());
        EXPECT_EQ (presets().XgetNumberOfChild(), 0);    // the list itself is not changed
    }

    TEST_F (XProjectPresetOperations, RegenerationAddsTheMissingEntries)
    {
        addTwoProcessors();
        // The first number of each pair is the preset number that the schematic holds values for;
        // 199 is the highest one the list accepts.
        schematicOf (0).presets.insert ({ 3, 0 });
        schematicOf (1).presets.insert ({ 4, 0 });
        schematicOf (1).presets.insert ({ 199, 0 });
        ASSERT_TRUE (presets().XaddProjectPresetData (3, "Kept", false));

        XLogCapture log;
        project->XregenerateMissingPresetEntry();
        EXPECT_TRUE (log.XgetText().isEmpty()) << log.XgetText();
        // A new entry is named after its number plus one, so 4 becomes "Preset 5" and 199 becomes
        // "Preset 200", and neither of them mutes. Preset 3 already has an entry and keeps its own
        // name and mute flag.
        EXPECT_EQ (xpresetsOf (presets()), "3 Kept (mute) | 4 Preset 5 | 199 Preset 200");
    }

    TEST_F (XProjectPresetOperations, RegenerationAddsNothingWhenTheNameIsTaken)
    {
        addTwoProcessors();
        schematicOf (1).presets.insert ({ 4, 0 });
        // Number 4 would be added as "Preset 5", and preset 9 already has that name.
        ASSERT_TRUE (presets().XaddProjectPresetData (9, "Preset 5", true));

        XLogCapture log;
        project->XregenerateMissingPresetEntry();
        // The add is refused by the list's usual duplicate test. No other name is tried, so number
        // 4 stays without an entry.
        EXPECT_EQ (log.XcountErrorLines (C_who + "XaddProjectPresetData: Duplicate ID or name"), 1);
        EXPECT_EQ (xpresetsOf (presets()), "9 Preset 5");
    }

    TEST_F (XProjectPresetOperations, RegenerationWithoutAPresetListDoesNothing)
    {
        XProjectWithoutPresets bare;
        auto* device = addProcessor ("Bare", XTaldorDSPDeviceTest::C_processorID, &bare);
        ASSERT_NE (device, nullptr);
        // With a list present this number would lead to an entry "Preset 5", so the test has
        // something to regenerate.
        schematicOf (0).presets.insert ({ 4, 0 });
        XLogCapture log;
        bare.XregenerateMissingPresetEntry();
        EXPECT_TRUE (log.XgetText().isEmpty()) << log.XgetText();
        // The values in the schematic stay as they were: a missing list is no reason to drop them.
        EXPECT_TRUE (schematicOf (0).presets.count ({ 4, 0 }) == 1);
        // The fake's own list, which the project does not hand out, stays empty.
        EXPECT_EQ (bare.presetList.XgetNumberOfChild(), 0);
        bare.XremoveChild (device);
    }

    TEST_F (XProjectPresetOperations, TheLastOfflinePresetMarksTheProjectOnlyWhenItChanges)
    {
        auto& list = presets();
        // Changes the number from its starting value, so the project is marked clean only after
        // this call.
        list.XsetLastAppliedOfflinePreset (5);
        markClean();
        list.XsetLastAppliedOfflinePreset (5);
        // The online number goes from 1000 to 6 here and still does not mark the project. Only a
        // real change of the offline number does, as the step to 7 shows.
        list.XsetLastAppliedOnlinePreset (6);
        EXPECT_FALSE (project->XisModified());
        EXPECT_EQ (list.XgetLastAppliedOnlinePreset(), 6);
        list.XsetLastAppliedOfflinePreset (7);
        EXPECT_TRUE (project->XisModified());
        EXPECT_EQ (list.XgetLastAppliedOfflinePreset(), 7);
    }
}
