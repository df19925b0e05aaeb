#include "KorvelID/XGenericValueTable.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XNumberParser.h"
#include <cmath>

XGenericValueTable::XGenericValueTable() = default;

bool XGenericValueTable::XloadXML (const XmlElement* element)
{
    tableID = element->hasAttribute ("TABLE_ID") ? (int) XDSPParameterID::xreadNumberAttribute (element, "TABLE_ID") : -1;
    numDecimal = jmin ((int) XDSPParameterID::xreadNumberAttribute (element, "NUM_DECIMAL"), C_maximumDecimals);

    for (const auto* entry : element->getChildWithTagNameIterator ("ENTRY"))
    {
        const int dsp = (int) XDSPParameterID::xreadNumberAttribute (entry, "DSP");
        const int ui = (int) XDSPParameterID::xreadNumberAttribute (entry, "UI");
        String shown = entry->getStringAttribute ("DS");

        if (shown.isEmpty())
            shown = String (ui);

        if (dspToUI.contains (dsp))
        {
            XLogger::Xlog (XLogLevelError, "XGenericValueTable::XloadXML: Duplicate table entry:" + String (dsp));
        }
        else
        {
            dspToUI.set (dsp, ui);
            dspToText[dsp] = shown;
        }

        if (! uiToDSP.contains (ui))
            uiToDSP.set (ui, dsp);

        const double number = XNumberParser::XparseDouble (shown);

        for (int k = 0; k <= C_maximumDecimals; ++k)
        {
            int key = 0;

            if ((k == 0 || k <= numDecimal) && xnumberKey (number, k, key) && ! numberToUI[k].contains (key))
                numberToUI[k].set (key, ui);
        }
    }

    return true;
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

bool XGenericValueTable::xnumberKey (double x, int k, int& key)
{
    const double scaled = std::trunc (x * std::pow (10.0, k));

    // A number past 32 bits (or no number) has no key: converting it would be undefined.
    if (! (scaled >= (double) std::numeric_limits<int>::min() && scaled <= (double) std::numeric_limits<int>::max()))
        return false;

    key = (int) scaled;
    return true;
}
