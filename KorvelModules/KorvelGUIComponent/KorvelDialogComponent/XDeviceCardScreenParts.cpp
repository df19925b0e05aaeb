/*
 * Turns card IDs into IO board definitions and texts, and gives the card screens a common look for
 * fields, captions and notices. It holds no state: XgetBoardDescription builds on XfindBoard, and
 * a field goes through XsetupCardField once before XshowCardField fills it.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardScreenParts.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    constexpr XLabelTextID C_slotCaptionLabelID = 338;     // "Card Slot "
    constexpr XLabelTextID C_noOptionsLabelID = 677;       // "There are no configuration options available for this device."
}

const XIOBoardDefinition* XDeviceCardScreenParts::XfindBoard (int cardID)
{
    // Tested before the cast to unsigned below, which would turn a negative ID into a huge one.
    if (cardID <= 0 || cardID == C_noCardID)
        return nullptr;

    // The library keeps its definitions for the program's life; the pointer outlives the Ptr.
    const auto definition = XDefinitionLibraryManager::XgetInstance()->XgetDefinition ((unsigned int) cardID);
    // The cast gives null for a definition of another kind, so an ID that names something other
    // than an IO board counts as no board.
    return dynamic_cast<const XIOBoardDefinition*> (definition.get());
}

String XDeviceCardScreenParts::XgetBoardDescription (int cardID)
{
    const auto* board = XfindBoard (cardID);
    return board != nullptr ? board->XgetDefinitionDescription() : String();
}

void XDeviceCardScreenParts::XsetupCardField (TextEditor& field)
{
    // In a TextEditor the font and text colour apply to text added later, so this setup has to
    // come before the first text.
    field.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    field.setReadOnly (true);
    field.setCaretVisible (false);
    field.setColour (TextEditor::textColourId, Colours::black);
    field.setEnabled (false);
}

void XDeviceCardScreenParts::XshowCardField (TextEditor& field, const String& text, Colour background)
{
    field.setColour (TextEditor::backgroundColourId, background);
    // `false` keeps the editor from telling its listeners about a change the user did not make.
    field.setText (text, false);
    field.setEnabled (false);
}

void XDeviceCardScreenParts::XpaintRowCaption (Graphics& g, const String& text, int y, Colour colour)
{
    g.setColour (colour);
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    g.drawText (text, C_captionX, y, C_captionWidth, C_rowHeight, Justification::centredLeft, true);
}

void XDeviceCardScreenParts::XpaintNotice (Graphics& g, const String& text)
{
    g.setColour (Colours::red);
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    g.drawText (text, 55, 22, 400, 15, Justification::centredLeft, true);
}

void XDeviceCardScreenParts::XpaintNoOptionsNotice (Graphics& g)
{
    XpaintNotice (g, XLabelText::XgetLabel (C_noOptionsLabelID));
}

String XDeviceCardScreenParts::XslotCaption (int slot)
{
    // Slots count from 0 in code and from 1 on screen: slot 0 reads "Card Slot 1", slot 23 "Card
    // Slot 24".
    return XLabelText::XgetLabel (C_slotCaptionLabelID) + String (slot + 1);
}
