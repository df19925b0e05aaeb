#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelID/XPropertyDataList.h"

class XControlBaseComponent;

/*  The property rows that the keys of wall panels share (Vawen keys, mini buttons): "Invert",
    which reverses the key's two states, and "Control Action Value", the value a key sends when
    it acts as an action key. That value is typed as a number when the bound parameter names no
    values, else picked among the parameter's value texts. */
class XControlKeyRows
{
public:
    XControlKeyRows() = delete;

    static constexpr auto C_actionValueTextProperty = static_cast<KorvelPropertyID> (26);
    static constexpr auto C_actionValueChoiceProperty = static_cast<KorvelPropertyID> (27);
    static constexpr auto C_invertProperty = static_cast<KorvelPropertyID> (32);

    // Adds the row that shows the control's target value.
    static void XaddActionValueRow (XControlBaseComponent& control, XPropertyDataList& list, bool readOnly);
    // Adds the invert row; a flag read as another number than 1 shows as not set.
    static void XaddInvertRow (XPropertyDataList& list, bool readOnly, unsigned char reverse);

    // Whether the row is one of these.
    static bool XisKeyRow (KorvelPropertyID id) noexcept;

    // Applies an edit of one of these rows: the action value rows change the control's target
    // value and tell whether it changed; the invert row stores 0 or 1 and always tells a change.
    static bool XupdateKeyRow (XControlBaseComponent& control, unsigned char& reverse, KorvelPropertyID id, const var& value);
};
