#pragma once

#include "KorvelJuceHeader.h"

class XIOBoardDefinition;

/*  What the card screens of the setup dialogs share: the IO board an ID reported by a unit or
    held by a design names, the look of their read-only card fields, their row captions and the
    red line they show when a device has nothing to configure. Layout numbers follow the setup
    screens' grid: captions at x 75 (120 x 20), inputs at x 195, W - 265 wide, 20 high. Their
    groups are XConsoleDialogLayout::XpaintGroup's, with titles C_groupTitleWidth wide. */
class XDeviceCardScreenParts
{
public:
    XDeviceCardScreenParts() = delete;

    // The IO board definition of the ID; null for 0, for 9999999 (no card) and for an ID that
    // names no IO board. Any number a unit reports is safe here.
    static const XIOBoardDefinition* XfindBoard (int cardID);
    // The board's description, empty without one.
    static String XgetBoardDescription (int cardID);

    // A read-only card field: large font, disabled, showing `text` on `background`.
    static void XsetupCardField (TextEditor& field);
    static void XshowCardField (TextEditor& field, const String& text, Colour background);

    // A row caption in the large font at (75, y, 120 x 20), in `colour`.
    static void XpaintRowCaption (Graphics& g, const String& text, int y, Colour colour);
    // "There are no configuration options available for this device." in red, large font, at (55, 22, 400 x 15).
    static void XpaintNoOptionsNotice (Graphics& g);
    // A red notice line in the large font at (55, 22, 400 x 15).
    static void XpaintNotice (Graphics& g, const String& text);

    static constexpr int C_captionX = 75;
    static constexpr int C_captionWidth = 120;
    static constexpr int C_inputX = 195;
    static constexpr int C_inputMargin = 265;      // inputs are W - 265 wide
    static constexpr int C_rowHeight = 20;
    static constexpr int C_rowPitch = 25;
    static constexpr int C_groupTitleWidth = 400;
    static constexpr int C_emptyScreenHeight = 45;
    static constexpr int C_sectionGap = 10;
    static constexpr int C_noCardID = 9999999;
    static constexpr int C_slotCount = 24;

    // Labels the card screens share.
    static constexpr int C_okLabelID = 79;              // "Ok"
    static constexpr int C_disableLabelID = 269;        // "Disable"
    static constexpr int C_ioSectionLabelID = 337;      // "Device IO Card Configuration"
    static constexpr int C_danteLabelID = 657;          // "Dante Option Card"
    static constexpr int C_emptySlotLabelID = 676;      // "Empty Slot"
    static constexpr int C_enableLabelID = 721;         // "Enable as Master"

    // Label 338 "Card Slot " and the slot number from 1.
    static String XslotCaption (int slot);
};
