#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"

void XConsoleDialogLayout::XlayOutDialog (Component& dialog, Viewport& scroll, Component& screen, int narrowestScreenWidth,
                                          Button& ok, Button* cancel)
{
    const int w = dialog.getWidth() - 4;
    const int h = dialog.getHeight() - 4;
    scroll.setBounds (0, 0, w, h - 50);
    screen.setSize (w < narrowestScreenWidth + 20 ? narrowestScreenWidth : w - 20, screen.getHeight());

    if (cancel == nullptr)
    {
        ok.setBounds ((w - C_buttonWidth) / 2, h - 35, C_buttonWidth, C_buttonHeight);
        return;
    }
    ok.setBounds (w / 2 - 110, h - 35, C_buttonWidth, C_buttonHeight);
    cancel->setBounds (w / 2 + 40, h - 35, C_buttonWidth, C_buttonHeight);
}

void XConsoleDialogLayout::XpaintGroup (Graphics& g, int screenWidth, int top, int height, const String& title, int titleWidth)
{
    XpaintGroupFrame (g, { C_groupX, top, screenWidth - 2 * C_groupX, height });
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.setFont (Font (XLookAndFeel::C_fontSizeMedium));
    g.drawText (title, C_groupX + 5, top + 2, titleWidth, 15, Justification::centredLeft, true);
}

void XConsoleDialogLayout::XpaintGroupFrame (Graphics& g, Rectangle<int> box)
{
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    g.drawRoundedRectangle (box.toFloat().reduced (0.5f), 5.0f, 1.0f);
}

void XConsoleDialogLayout::XsetupFieldLabel (Label& label, const String& text)
{
    XsetupLabel (label, text, Justification::centredRight, XLookAndFeel::C_fontSizeLarge);
}

void XConsoleDialogLayout::XsetupLabel (Label& label, const String& text, Justification justification, float fontSize)
{
    label.setText (text, dontSendNotification);
    label.setFont (Font (fontSize));
    label.setJustificationType (justification);
    label.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    label.setInterceptsMouseClicks (false, false);
}

void XConsoleDialogLayout::XsetupList (ComboBox& list, Justification textJustification)
{
    list.setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    list.setJustificationType (textJustification);
}

void XConsoleDialogLayout::XsetupNote (Label& label, const String& text, Justification justification)
{
    label.setText (text, dontSendNotification);
    label.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    label.setJustificationType (justification);
    label.setColour (Label::textColourId, Colours::red);
    label.setInterceptsMouseClicks (false, false);
}

void XConsoleDialogLayout::XsetupEditor (TextEditor& editor)
{
    editor.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    editor.setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    editor.setColour (TextEditor::textColourId, Colours::black);
}

void XConsoleDialogLayout::XsetupReadOnlyField (TextEditor& editor)
{
    XsetupEditor (editor);
    editor.setColour (TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    editor.setEnabled (false);
}
