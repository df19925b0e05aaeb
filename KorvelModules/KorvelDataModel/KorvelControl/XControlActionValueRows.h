#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelID/XPropertyDataList.h"

class XControlBaseComponent;

/*  The "Control Action Value" rows of the keys that send one fixed value when pressed (wall
    keys of action type, mini buttons acting as action buttons): the value is typed as a number
    when the bound parameter names no values, else picked among the parameter's value texts. */
class XControlActionValueRows
{
public:
    XControlActionValueRows() = delete;

    static constexpr auto C_actionValueTextProperty = static_cast<KorvelPropertyID> (26);
    static constexpr auto C_actionValueChoiceProperty = static_cast<KorvelPropertyID> (27);

    // Adds the row that shows the control's target value.
    static void XaddActionValueRow (XControlBaseComponent& control, XPropertyDataList& list, bool readOnly);

    // Applies an edit of either row to the target value; true only when the target changed.
    // Other rows are not taken (false).
    static bool XupdateActionValueRow (XControlBaseComponent& control, KorvelPropertyID id, const var& value);
};
