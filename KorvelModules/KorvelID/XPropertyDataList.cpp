#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XPropertyDataList.h"
#include <cmath>

void XPropertyData::XclearData()
{
    value = var();
    hasData = false;
    multiple = false;
    readOnly = false;
    allSame = false;
    hasOptions = false;
    optionTexts.clear();
    optionValues.clear();
    hasLimits = false;
    lowerLimit = C_noLowerLimit;
    upperLimit = C_noUpperLimit;
    thirdLimit = 0;
}

bool XPropertyData::xisSameValue (const var& first, const var& second)
{
    // The variant compares a real with a text through its own conversion of the real, which is
    // undefined for a real that is no number: such a real is the same as nothing.
    const auto notANumber = [] (const var& v) { return v.isDouble() && std::isnan ((double) v); };
    if (notANumber (first) || notANumber (second))
        return false;
    return first == second;
}

bool XPropertyData::XsetPropertyData (bool readOnlyFlag, const var& newValue)
{
    if (readOnlyFlag)
        readOnly = true;

    if (! hasData)
    {
        value = newValue;
        hasData = true;
        allSame = true;
    }
    else
    {
        multiple = true;
        allSame = allSame && xisSameValue (newValue, value);
    }

    return multiple;
}

void XPropertyData::XsetOptions (const StringArray& texts, const Array<int>& values)
{
    if (! hasOptions)
    {
        hasOptions = true;
        optionTexts = texts;
        optionValues = values;
        return;
    }

    StringArray keptTexts;
    Array<int> keptValues;
    for (int index = 0; index < optionTexts.size(); ++index)
    {
        if (! texts.contains (optionTexts[index]))
            continue;
        keptTexts.add (optionTexts[index]);
        // A caller may pass fewer values than texts; the missing ones stay missing.
        if (isPositiveAndBelow (index, optionValues.size()))
            keptValues.add (optionValues.getUnchecked (index));
    }
    optionTexts = std::move (keptTexts);
    optionValues = std::move (keptValues);
}

void XPropertyData::XsetLimits (int lower, int upper, int third)
{
    if (! hasLimits)
    {
        hasLimits = true;
        lowerLimit = lower;
        upperLimit = upper;
        thirdLimit = third;
        return;
    }

    lowerLimit = jmin (lowerLimit, lower);
    upperLimit = jmax (upperLimit, upper);
    thirdLimit = jmax (thirdLimit, third);
}

XPropertyDataList::XPropertyDataList()
{
    for (int index = 0; index < C_propertyCount; ++index)
        slots[index].propertyID = index;

    outOfRange.propertyID = -1;
}

void XPropertyDataList::XclearAll()
{
    multiple = false;
    for (auto& slot : slots)
        slot.XclearData();
}

void XPropertyDataList::XaddPropertyData (KorvelPropertyID id, bool readOnly, const var& value)
{
    if (xisValid (id) && slots[id].XsetPropertyData (readOnly, value))
        multiple = true;
}

void XPropertyDataList::XremovePropertyData (KorvelPropertyID id)
{
    if (xisValid (id))
        slots[id].XclearData();
}

void XPropertyDataList::XsetPropertyOptions (KorvelPropertyID id, const StringArray& texts, const Array<int>& values)
{
    if (xisValid (id))
        slots[id].XsetOptions (texts, values);
}

bool XPropertyDataList::XhasData (KorvelPropertyID id) const
{
    return xisValid (id) && slots[id].hasData;
}

XPropertyData& XPropertyDataList::XgetPropertyDataObject (KorvelPropertyID id)
{
    if (! xisValid (id))
    {
        outOfRange.XclearData();
        return outOfRange;
    }
    return slots[id];
}

const var& XPropertyDataList::XgetData (KorvelPropertyID id) const
{
    return xisValid (id) ? slots[id].value : outOfRange.value;
}
