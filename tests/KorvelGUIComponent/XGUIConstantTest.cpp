#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIConstant.h"
#include <gtest/gtest.h>

TEST (XGUIConstantTest, InitializeSetsTheDialogColours)
{
    XGUIConstant::C_dialogScreenBackgroundColour = Colours::transparentBlack;
    XGUIConstant::C_dialogScreenTextColour = Colours::transparentBlack;
    XGUIConstant::C_dialogEditorBackgroundColour = Colours::transparentBlack;
    XGUIConstant::C_dialogEditorDisabledBackgroundColour = Colours::transparentBlack;

    XGUIConstant::XinitializeConstant();

    EXPECT_EQ (XGUIConstant::C_dialogScreenBackgroundColour.getARGB(), 0xffddddddu);
    EXPECT_EQ (XGUIConstant::C_dialogScreenTextColour.getARGB(), 0xff323232u);
    EXPECT_EQ (XGUIConstant::C_dialogEditorBackgroundColour.getARGB(), 0xffeeeeeeu);
    EXPECT_EQ (XGUIConstant::C_dialogEditorDisabledBackgroundColour.getARGB(), 0xff9a9a9au);
}
