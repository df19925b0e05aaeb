#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNativeControlStringScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    const Colour C_nativeEditorBackground (0xFF9A9A9Au);
    constexpr int C_nativeFirstGroupTop = 90;
    constexpr int C_nativeGroupStep = 90;
}

XConsoleNativeControlStringScreen::XConsoleNativeControlStringScreen()
{
    for (auto* editor : { &writeEditor, &readEditor })
    {
        editor->setColour (TextEditor::backgroundColourId, C_nativeEditorBackground);
        // Read-only but selectable, so that the user can copy the text.
        editor->setReadOnly (true);
        editor->setCaretVisible (false);
        editor->setMultiLine (true, true);
    }
    setSize (580, 290);
}

XConsoleNativeControlStringScreen::~XConsoleNativeControlStringScreen() = default;

void XConsoleNativeControlStringScreen::XactivateScreen (XControlBaseComponent* newControl)
{
    control = newControl;
    int y = C_nativeFirstGroupTop;
    showRead = control != nullptr;
    showWrite = control != nullptr && ! control->XisPeriodicBroadcast();

    xshowPart (showWrite, writeEditor, writeTop, y, writeText, true);
    xshowPart (showRead, readEditor, readTop, y, readText, false);
    setSize (getWidth(), y);
    resized();
    repaint();
}

void XConsoleNativeControlStringScreen::xshowPart (bool show, TextEditor& editor, int& top, int& y, String& text, bool write)
{
    // A part never keeps the text of a control shown earlier.
    text.clear();
    if (! show)
    {
        removeChildComponent (&editor);
        editor.setVisible (false);
        editor.clear();
        return;
    }

    top = y;
    y += C_nativeGroupStep;
    if (editor.getParentComponent() != this)
        addChildComponent (editor);
    editor.setVisible (true);
    if (write)
        control->XobtainDSPWriteCommandString (text);
    else
        control->XobtainDSPReadCommandString (text);
    editor.setText (text, dontSendNotification);
}

void XConsoleNativeControlStringScreen::paint (Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    g.drawFittedText (XLabelText::XgetLabel (663), XConsoleDialogLayout::C_groupX, 20, w - 100, 80, Justification::left, 2);

    if (showWrite)
        XConsoleDialogLayout::XpaintGroup (g, w, writeTop, C_groupHeight, XLabelText::XgetLabel (661), w - 100);
    if (showRead)
        XConsoleDialogLayout::XpaintGroup (g, w, readTop, C_groupHeight, XLabelText::XgetLabel (662), w - 100);
}

void XConsoleNativeControlStringScreen::resized()
{
    const int w = getWidth();
    if (showWrite)
        writeEditor.setBounds (75, writeTop + 20, w - 145, 40);
    if (showRead)
        readEditor.setBounds (75, readTop + 20, w - 145, 40);
}
