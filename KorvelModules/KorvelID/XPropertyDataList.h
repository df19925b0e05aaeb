#pragma once

#include "KorvelJuceCoreHeader.h"

// The rows of the property sheet, 0 to 210. Only the rows that the object model core fills
// are named here; the others are used by their number.
enum KorvelPropertyID : int
{
    KorvelPropertyComponentID = 0,
    KorvelPropertyName = 1,
    KorvelPropertyType = 2,
    KorvelPropertyX = 3,
    KorvelPropertyY = 4,
    KorvelPropertyWidth = 5,
    KorvelPropertyHeight = 6,
    KorvelPropertyObjectColor = 7,
    KorvelPropertyBorderColor = 8,
    KorvelPropertyTextColor = 9,
    KorvelPropertyManufacturer = 20,
    KorvelPropertyFontSize = 22,
    KorvelPropertyModel = 42,
    KorvelPropertyDocumentTitle = 156,
    KorvelPropertyDocumentNumber = 157,
    KorvelPropertyDocumentDate = 158,
    KorvelPropertyLast = 210
};

// One slot of the property sheet: the value of the first object that added the property and
// what later objects of a multiple selection added.
class XPropertyData
{
public:
    XPropertyData() = default;

    // Resets everything but the property ID.
    void XclearData();

    // Merges one object's value; returns whether more than one object has added it.
    bool XsetPropertyData (bool readOnly, const var& newValue);

    // Merges one object's choices: the first call takes them, later ones keep only the existing
    // options whose text the new object offers too (with their existing values), so a choice
    // is offered only if every selected object offers it.
    void XsetOptions (const StringArray& texts, const Array<int>& values);

    // Merges one object's limits into the widest range: the smallest lower, the largest upper
    // and the largest third value.
    void XsetLimits (int lower, int upper, int third);

    static constexpr int C_noLowerLimit = 2147483647;
    static constexpr int C_noUpperLimit = -2147483647;

    int propertyID = 0;
    var value;
    bool hasData = false;
    bool multiple = false;
    bool readOnly = false;
    bool allSame = false;
    // A row that is a choice: the option texts and their values (parallel lists).
    bool hasOptions = false;
    StringArray optionTexts;
    Array<int> optionValues;
    bool hasLimits = false;
    int lowerLimit = C_noLowerLimit;
    int upperLimit = C_noUpperLimit;
    int thirdLimit = 0;

private:
    // Whether two recorded values are the same (a real that is no number is the same as nothing).
    static bool xisSameValue (const var& first, const var& second);

    JUCE_LEAK_DETECTOR (XPropertyData)
};

// The editable properties of the selected objects, one fixed slot per property ID.
class XPropertyDataList
{
public:
    XPropertyDataList();

    static constexpr int C_propertyCount = KorvelPropertyLast + 1;

    void XclearAll();
    void XaddPropertyData (KorvelPropertyID id, bool readOnly, const var& value);
    void XremovePropertyData (KorvelPropertyID id);
    // Merges one object's choices into the row (see XPropertyData::XsetOptions): texts with the
    // value at the same position.
    void XsetPropertyOptions (KorvelPropertyID id, const StringArray& texts, const Array<int>& values);

    bool XhasData (KorvelPropertyID id) const;
    XPropertyData& XgetPropertyDataObject (KorvelPropertyID id);
    const var& XgetData (KorvelPropertyID id) const;

    // Set as soon as any slot has received a value from a second object.
    bool multiple = false;

private:
    // Callers pass the constants above; anything else is kept out of the table.
    static bool xisValid (KorvelPropertyID id) noexcept    { return id >= 0 && id < C_propertyCount; }

    XPropertyData slots[C_propertyCount];
    XPropertyData outOfRange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XPropertyDataList)
};
