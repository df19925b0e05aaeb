#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XPropertyDataList.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
    constexpr auto C_row = KorvelPropertyName;

    // What one selected object adds to the row.
    struct AddedValue
    {
        bool readOnly;
        var value;
    };

    struct MergeCase
    {
        const char* name;
        std::vector<AddedValue> added;
        var value;
        bool multiple;
        bool readOnly;
        bool allSame;
    };
}

TEST (XPropertyDataListTest, ValuesOfSeveralObjectsMergeIntoTheFirstValue)
{
    const MergeCase cases[] = {
        { "one object", { { false, "A" } }, "A", false, false, true },
        { "A, B, A", { { false, "A" }, { false, "B" }, { false, "A" } }, "A", true, false, false },
        { "two equal", { { false, 7 }, { false, 7 } }, 7, true, false, true },
        { "read-only first", { { true, "A" }, { false, "A" } }, "A", true, true, true },
        { "read-only last", { { false, "A" }, { true, "A" } }, "A", true, true, true },
        { "two equal reals", { { false, 2.5 }, { false, 2.5 } }, 2.5, true, false, true },
        // A real that is no number is the same as nothing (and is never turned into a text).
        { "a text, then a real that is no number", { { false, "A" }, { false, std::nan ("") } }, "A", true, false, false },
    };

    for (const auto& c : cases)
    {
        XPropertyDataList list;
        for (const auto& added : c.added)
            list.XaddPropertyData (C_row, added.readOnly, added.value);

        const auto& slot = list.XgetPropertyDataObject (C_row);
        EXPECT_TRUE (list.XhasData (C_row)) << c.name;
        EXPECT_EQ (slot.value, c.value) << c.name;
        EXPECT_EQ (slot.multiple, c.multiple) << c.name;
        EXPECT_EQ (list.multiple, c.multiple) << c.name;
        EXPECT_EQ (slot.readOnly, c.readOnly) << c.name;
        EXPECT_EQ (slot.allSame, c.allSame) << c.name;
    }
}

TEST (XPropertyDataListTest, OptionsKeepOnlyWhatEveryObjectOffersWithTheFirstValues)
{
    XPropertyDataList list;
    auto& slot = list.XgetPropertyDataObject (C_row);
    EXPECT_FALSE (slot.hasOptions);

    list.XsetPropertyOptions (C_row, { "a", "b", "c" }, { 10, 20, 30 });
    EXPECT_TRUE (slot.hasOptions);
    EXPECT_EQ (slot.optionTexts, StringArray ({ "a", "b", "c" }));

    list.XsetPropertyOptions (C_row, { "c", "a", "d" }, { 1, 2, 3 });
    EXPECT_EQ (slot.optionTexts, StringArray ({ "a", "c" }));
    EXPECT_EQ (slot.optionValues, (Array<int> { 10, 30 }));

    // The comparison is exact: "A" is not "a".
    list.XsetPropertyOptions (C_row, { "A", "c" }, { 1, 2 });
    EXPECT_EQ (slot.optionTexts, StringArray ({ "c" }));
    EXPECT_EQ (slot.optionValues, (Array<int> { 30 }));

    list.XsetPropertyOptions (C_row, {}, {});
    EXPECT_TRUE (slot.optionTexts.isEmpty());
    EXPECT_TRUE (slot.optionValues.isEmpty());
    EXPECT_TRUE (slot.hasOptions);
}

TEST (XPropertyDataListTest, LimitsWidenToTheWidestRange)
{
    XPropertyData slot;
    EXPECT_FALSE (slot.hasLimits);
    EXPECT_EQ (slot.lowerLimit, 2147483647);
    EXPECT_EQ (slot.upperLimit, -2147483647);
    EXPECT_EQ (slot.thirdLimit, 0);

    // A first call takes even a negative third value as it stands.
    slot.XsetLimits (0, 10, -4);
    EXPECT_TRUE (slot.hasLimits);
    EXPECT_EQ (slot.thirdLimit, -4);

    slot.XclearData();
    slot.XsetLimits (0, 10, 2);
    slot.XsetLimits (-5, 5, 1);
    EXPECT_EQ (slot.lowerLimit, -5);
    EXPECT_EQ (slot.upperLimit, 10);
    EXPECT_EQ (slot.thirdLimit, 2);
}

TEST (XPropertyDataListTest, RemovingAndClearingLeaveTheIDs)
{
    XPropertyDataList list;
    list.XaddPropertyData (KorvelPropertyX, false, 3);
    list.XaddPropertyData (KorvelPropertyY, false, 4);
    list.XaddPropertyData (KorvelPropertyY, false, 5);
    list.XgetPropertyDataObject (KorvelPropertyY).XsetLimits (1, 2, 3);
    list.XsetPropertyOptions (KorvelPropertyY, { "a" }, { 1 });

    list.XremovePropertyData (KorvelPropertyX);
    EXPECT_FALSE (list.XhasData (KorvelPropertyX));
    EXPECT_TRUE (list.XhasData (KorvelPropertyY));
    EXPECT_EQ (list.XgetPropertyDataObject (KorvelPropertyX).propertyID, KorvelPropertyX);

    list.XclearAll();
    EXPECT_FALSE (list.multiple);
    for (int id = 0; id < XPropertyDataList::C_propertyCount; ++id)
    {
        const auto& slot = list.XgetPropertyDataObject (static_cast<KorvelPropertyID> (id));
        EXPECT_FALSE (list.XhasData (static_cast<KorvelPropertyID> (id))) << id;
        EXPECT_EQ (slot.propertyID, id);
        EXPECT_FALSE (slot.multiple || slot.readOnly || slot.allSame || slot.hasOptions || slot.hasLimits) << id;
        EXPECT_TRUE (slot.optionTexts.isEmpty()) << id;
        EXPECT_EQ (slot.lowerLimit, 2147483647) << id;
        EXPECT_EQ (slot.upperLimit, -2147483647) << id;
    }
    EXPECT_EQ (XPropertyDataList::C_propertyCount, 211);
}
