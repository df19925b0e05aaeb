#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XPropertyDataList.h"

void XPropertyData::XclearData()
{
    value = var();
    hasData = false;
    multiple = false;
    readOnly = false;
    allSame = false;
    optionTexts.clear();
    optionValues.clear();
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
        allSame = allSame && (newValue == value);
    }

    return multiple;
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
    {
        slots[id].optionTexts = texts;
        slots[id].optionValues = values;
    }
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
