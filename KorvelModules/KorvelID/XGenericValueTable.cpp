#include "KorvelID/XGenericValueTable.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XXMLUtility.h"
#include <cmath>

XGenericValueTable::XGenericValueTable() = default;

bool XGenericValueTable::XloadXML (const XmlElement* element)
{
    if (element == nullptr)
        return true;

    tableID = element->hasAttribute ("TABLE_ID") ? (int) XDSPParameterID::xreadNumberAttribute (element, "TABLE_ID") : -1;
    numDecimal = jmin ((int) XDSPParameterID::xreadNumberAttribute (element, "NUM_DECIMAL"), C_maximumDecimals);

    for (const auto* entry : element->getChildWithTagNameIterator ("ENTRY"))
    {
        XEntry read { (int) XDSPParameterID::xreadNumberAttribute (entry, "DSP"),
                      (int) XDSPParameterID::xreadNumberAttribute (entry, "UI"),
                      entry->getStringAttribute ("DS") };

        if (read.shown.isEmpty())
            read.shown = String (read.ui);

        xaddEntry (read, true);
    }

    return true;
}

void XGenericValueTable::xaddEntry (const XEntry& entry, bool logDuplicate)
{
    entries.push_back (entry);

    if (dspToUI.contains (entry.dsp))
    {
        if (logDuplicate)
            XLogger::Xlog (XLogLevelError, "XGenericValueTable::XloadXML: Duplicate table entry:" + String (entry.dsp));
    }
    else
    {
        dspToUI.set (entry.dsp, entry.ui);
        dspToText[entry.dsp] = entry.shown;
    }

    if (! uiToDSP.contains (entry.ui))
        uiToDSP.set (entry.ui, entry.dsp);

    const double number = XNumberParser::XparseDouble (entry.shown);

    for (int k = 0; k <= C_maximumDecimals; ++k)
    {
        int key = 0;

        if ((k == 0 || k <= numDecimal) && xnumberKey (number, k, key) && ! numberToUI[k].contains (key))
            numberToUI[k].set (key, entry.ui);
    }
}

bool XGenericValueTable::XupdateXML (FileOutputStream* stream) const
{
    String head = "\n<VALUE_TABLE";
    if (! XXMLUtility::XappendText (stream, head)
        || ! XXMLUtility::XappendAttribute (stream, "TABLE_ID", String (tableID))
        || (numDecimal > 0 && ! XXMLUtility::XappendAttribute (stream, "NUM_DECIMAL", String (numDecimal)))
        || ! XXMLUtility::XappendText (stream, ">"))
        return false;

    for (HashMap<int, int>::Iterator entry (dspToUI); entry.next();)
    {
        const String* shown = XgetUIStringFromDSPValue (entry.getKey());

        if (! XXMLUtility::XappendText (stream, "\n<ENTRY")
            || ! XXMLUtility::XappendAttribute (stream, "DSP", String (entry.getKey()))
            || ! XXMLUtility::XappendAttribute (stream, "UI", String (entry.getValue()))
            || ! XXMLUtility::XappendAttribute (stream, "DS", XXMLUtility::XconvertTextForXML (shown != nullptr ? *shown : String()))
            || ! XXMLUtility::XappendText (stream, "></ENTRY>"))
            return false;
    }

    return XXMLUtility::XappendText (stream, "\n</VALUE_TABLE>");
}

void XGenericValueTable::XcloneObject (XGenericValueTable* target) const
{
    if (target == nullptr || target == this)
        return;

    target->tableID = tableID;
    target->numDecimal = numDecimal;

    for (const auto& entry : entries)
        target->xaddEntry (entry, false);
}

bool XGenericValueTable::XgetDSPValueFromUIValue (int ui, int& dsp) const
{
    if (! uiToDSP.contains (ui))
        return false;

    dsp = uiToDSP[ui];
    return true;
}

bool XGenericValueTable::XgetUIValueFromDSPValue (int dsp, int& ui) const
{
    if (! dspToUI.contains (dsp))
        return false;

    ui = dspToUI[dsp];
    return true;
}

const String* XGenericValueTable::XgetUIStringFromUIValue (int ui) const
{
    int dsp = 0;
    return XgetDSPValueFromUIValue (ui, dsp) ? XgetUIStringFromDSPValue (dsp) : nullptr;
}

const String* XGenericValueTable::XgetUIStringFromDSPValue (int dsp) const
{
    const auto found = dspToText.find (dsp);
    return found != dspToText.end() ? &found->second : nullptr;
}

bool XGenericValueTable::XgetUIValueFromUIDouble (double x, int& ui) const
{
    int key = 0;

    for (int k = C_maximumDecimals; k >= 1; --k)
    {
        if (k <= numDecimal && xnumberKey (x, k, key) && numberToUI[k].contains (key))
        {
            ui = numberToUI[k][key];
            return true;
        }
    }

    if (numDecimal < 0 || ! xnumberKey (x, 0, key) || ! numberToUI[0].contains (key))
        return false;

    ui = numberToUI[0][key];
    return true;
}

bool XGenericValueTable::XgetUIValueFromUIString (const String& text, int& ui) const
{
    return XgetUIValueFromUIDouble (XNumberParser::XparseDouble (text), ui);
}

bool XGenericValueTable::XgetDSPValueFromUIDouble (double x, int& dsp) const
{
    int ui = 0;
    return XgetUIValueFromUIDouble (x, ui) && XgetDSPValueFromUIValue (ui, dsp);
}

bool XGenericValueTable::XgetDSPValueFromUIString (const String& text, int& dsp) const
{
    return XgetDSPValueFromUIDouble (XNumberParser::XparseDouble (text), dsp);
}

bool XGenericValueTable::xnumberKey (double x, int k, int& key)
{
    const double scaled = std::trunc (x * std::pow (10.0, k));

    // A number past 32 bits (or no number) has no key: converting it would be undefined.
    if (! (scaled >= (double) std::numeric_limits<int>::min() && scaled <= (double) std::numeric_limits<int>::max()))
        return false;

    key = (int) scaled;
    return true;
}

//==============================================================================
const String XGenericStringToValueTable::C_emptyString;

bool XGenericStringToValueTable::XloadXML (const XmlElement* element)
{
    if (element == nullptr)
        return true;

    tableID = element->hasAttribute ("TABLE_ID") ? (int) XDSPParameterID::xreadNumberAttribute (element, "TABLE_ID") : -1;

    for (const auto* entry : element->getChildWithTagNameIterator ("ENTRY"))
    {
        const String text = entry->getStringAttribute ("DSP_STR");
        const int value = (int) XDSPParameterID::xreadNumberAttribute (entry, "DSP_INT");

        if (text.isEmpty())
            continue;

        if (textToValue.contains (text) || valueToText.contains (value))
        {
            XLogger::Xlog (XLogLevelError, "XGenericStringToValueTable::XloadXML: Duplicate table entry:" + text + " : " + String (value));
            continue;
        }

        xaddEntry (value, text);
    }

    return true;
}

bool XGenericStringToValueTable::XupdateXML (FileOutputStream* stream) const
{
    if (! XXMLUtility::XappendText (stream, "\n<STRING_TO_INT_TABLE")
        || ! XXMLUtility::XappendAttribute (stream, "TABLE_ID", String (tableID))
        || ! XXMLUtility::XappendText (stream, ">"))
        return false;

    for (HashMap<int, String>::Iterator entry (valueToText); entry.next();)
        if (! XXMLUtility::XappendText (stream, "\n<ENTRY")
            || ! XXMLUtility::XappendAttribute (stream, "DSP_STR", XXMLUtility::XconvertTextForXML (entry.getValue()))
            || ! XXMLUtility::XappendAttribute (stream, "DSP_INT", String (entry.getKey()))
            || ! XXMLUtility::XappendText (stream, "></ENTRY>"))
            return false;

    return XXMLUtility::XappendText (stream, "\n</STRING_TO_INT_TABLE>");
}

void XGenericStringToValueTable::XcloneObject (XGenericStringToValueTable* target) const
{
    if (target == nullptr || target == this)
        return;

    target->textToValue.clear();
    target->valueToText.clear();
    target->tableID = tableID;

    // Filed in reverse of the iteration order, so that the copy iterates (and writes) as this one does.
    Array<std::pair<int, String>> ordered;
    for (HashMap<int, String>::Iterator entry (valueToText); entry.next();)
        ordered.insert (0, { entry.getKey(), entry.getValue() });

    for (const auto& entry : ordered)
        target->valueToText.set (entry.first, entry.second);

    for (const auto& entry : ordered)
        target->xrelinkText (entry.second);
}

String XGenericStringToValueTable::XgetStringFromInt (int value) const
{
    return valueToText.contains (value) ? valueToText[value] : C_emptyString;
}

int XGenericStringToValueTable::XgetIntFromString (const String& text) const
{
    return text.isNotEmpty() && textToValue.contains (text) ? textToValue[text] : 0;
}

bool XGenericStringToValueTable::XaddNewTableEntry (int value)
{
    if (valueToText.contains (value))
        return false;

    const String text (value);
    xaddEntry (value, text);
    return true;
}

bool XGenericStringToValueTable::XremoveTableEntry (int value)
{
    if (! valueToText.contains (value))
        return false;

    const String text = valueToText[value];
    valueToText.remove (value);
    xrelinkText (text);
    return true;
}

bool XGenericStringToValueTable::XupdateEntry (int value, const String& text)
{
    if (! valueToText.contains (value))
        return false;

    const String old = valueToText[value];
    valueToText.set (value, text);
    xrelinkText (old);
    // The entry just edited is the one its text finds.
    if (text.isNotEmpty())
        textToValue.set (text, value);
    return true;
}

bool XGenericStringToValueTable::xreKeyEntry (int oldValue, int newValue)
{
    if (! valueToText.contains (oldValue) || valueToText.contains (newValue))
        return false;

    const String text = valueToText[oldValue];
    valueToText.remove (oldValue);
    valueToText.set (newValue, text);
    xrelinkText (text);
    if (text.isNotEmpty())
        textToValue.set (text, newValue);
    return true;
}

void XGenericStringToValueTable::xaddEntry (int value, const String& text)
{
    valueToText.set (value, text);
    if (text.isNotEmpty() && ! textToValue.contains (text))
        textToValue.set (text, value);
}

void XGenericStringToValueTable::xrelinkText (const String& text)
{
    if (text.isEmpty())
        return;

    if (textToValue.contains (text) && valueToText.contains (textToValue[text]) && valueToText[textToValue[text]] == text)
        return;

    textToValue.remove (text);
    for (HashMap<int, String>::Iterator entry (valueToText); entry.next();)
        if (entry.getValue() == text)
        {
            textToValue.set (text, entry.getKey());
            return;
        }
}
