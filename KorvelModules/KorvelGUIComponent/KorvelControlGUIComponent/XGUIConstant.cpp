#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIConstant.h"

namespace
{
    // The values are kept in one place so that the constants have them from the start too: a
    // dialog shown before the application's start-up code ran still paints its own colours.
    constexpr uint32 dialogScreenBackground = 0xffdddddd;
    constexpr uint32 dialogScreenText = 0xff323232;
    constexpr uint32 dialogEditorBackground = 0xffeeeeee;
    constexpr uint32 dialogEditorDisabledBackground = 0xff9a9a9a;
}

Colour XGUIConstant::C_dialogScreenBackgroundColour { dialogScreenBackground };
Colour XGUIConstant::C_dialogScreenTextColour { dialogScreenText };
Colour XGUIConstant::C_dialogEditorBackgroundColour { dialogEditorBackground };
Colour XGUIConstant::C_dialogEditorDisabledBackgroundColour { dialogEditorDisabledBackground };

void XGUIConstant::XinitializeConstant()
{
    C_dialogScreenBackgroundColour = Colour (dialogScreenBackground);
    C_dialogScreenTextColour = Colour (dialogScreenText);
    C_dialogEditorBackgroundColour = Colour (dialogEditorBackground);
    C_dialogEditorDisabledBackgroundColour = Colour (dialogEditorDisabledBackground);
}
