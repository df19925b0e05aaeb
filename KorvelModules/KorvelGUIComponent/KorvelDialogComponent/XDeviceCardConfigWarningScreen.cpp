/*
 * Compares the cards a unit reports with those of the design and shows the result as two columns
 * of read-only fields. XactivateScreen does all the work: it places the sections, stores one
 * verdict per row in `matches`, fills the fields and sets the height. paint and resized then read
 * that stored state without asking the devices again. Row positions derive from the section tops,
 * so a section has to be placed before resized runs, and a row's verdict has to be stored before
 * the row is filled.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigWarningScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardScreenParts.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    constexpr XLabelTextID C_physicalHeadLabelID = 698;     // "Physical Device"
    constexpr XLabelTextID C_designHeadLabelID = 699;       // "Design Device"

    int xdesignID (KorvelObjectID id)
    {
        // A design can hold 9999999 for "no card". Turned into 0, it equals a reported 0: without
        // this, an empty slot on both sides would compare 0 with 9999999 and be marked as a
        // conflict.
        return (int) id == XDeviceCardScreenParts::C_noCardID ? 0 : (int) id;
    }
}

const Colour XDeviceCardConfigWarningScreen::C_mismatchColour (Colours::pink);

XDeviceCardConfigWarningScreen::XDeviceCardConfigWarningScreen()
{
    for (auto* column : { &designFields, &physicalFields })
        for (auto& field : *column)
        {
            XDeviceCardScreenParts::XsetupCardField (field);
            // Added hidden; XactivateScreen shows the rows that apply to the pair.
            addChildComponent (field);
        }
}

XDeviceCardConfigWarningScreen::~XDeviceCardConfigWarningScreen() = default;

bool XDeviceCardConfigWarningScreen::xmatches (int physicalID, int designID)
{
    if (physicalID == designID)
        return true;

    // The affiliation is read from the reported board, so the order of the arguments matters. A
    // reported 0 against a real design card finds no board and is a mismatch.
    const auto* board = XDeviceCardScreenParts::XfindBoard (physicalID);
    return board != nullptr && board->XisAffeliateCard ((KorvelObjectID) designID);
}

void XDeviceCardConfigWarningScreen::XactivateScreen (XTaldorDevice* newDevice, XTaldorPhysicalDevice* newPhysical)
{
    device = newDevice;
    physical = newPhysical;
    slotCount = 0;
    // Both sections go back to hidden, top 0 and height 0, so nothing of an earlier pair remains
    // when a branch below is skipped.
    ioSection = danteSection = {};
    int y = C_firstTop;
    const bool both = device != nullptr && physical != nullptr;

    if (both)
    {
        if (physical->XisIOCardConfigurable())
        {
            // The arrays have 24 slot rows before the Dante row, so a count of 30 is cut to 24; a
            // larger one would run into the Dante row and past the end.
            slotCount = jlimit (0, XDeviceCardScreenParts::C_slotCount, physical->XgetDeviceMaxIOSlots());
            if (slotCount >= 1)
            {
                // With 4 slots the height is 4 x 25 + 75 = 175, and y moves to 10 + 175 + 10 =
                // 195, where a Dante section would start.
                ioSection = { true, C_firstTop, slotCount * XDeviceCardScreenParts::C_rowPitch + C_ioSectionExtra };
                y = ioSection.top + ioSection.height + XDeviceCardScreenParts::C_sectionGap;
            }
        }

        if (physical->XisDanteConfigurable())
        {
            // Without an IO section y is still 10, so this section moves up to the top of the
            // screen.
            danteSection = { true, y, C_danteSectionHeight };
            y += C_danteSectionHeight + XDeviceCardScreenParts::C_sectionGap;
        }
    }

    const String emptySlot = XLabelText::XgetLabel (XDeviceCardScreenParts::C_emptySlotLabelID);

    // Each row: both fields empty and disabled first, then the cards where the row applies.
    const auto fill = [&] (int row, bool applies, int physicalID, int designID)
    {
        auto& physicalField = physicalFields[(size_t) row];
        auto& designField = designFields[(size_t) row];
        XDeviceCardScreenParts::XshowCardField (physicalField, emptySlot, XGUIConstant::C_fieldDisabledColour);
        XDeviceCardScreenParts::XshowCardField (designField, emptySlot, XGUIConstant::C_fieldDisabledColour);

        if (applies)
        {
            // Reads the verdict of the row, so `matches` must be set before fill is called.
            const Colour background = matches[(size_t) row] ? XGUIConstant::C_fieldDisabledColour : C_mismatchColour;
            const auto physicalText = XDeviceCardScreenParts::XgetBoardDescription (physicalID);
            const auto designText = XDeviceCardScreenParts::XgetBoardDescription (designID);
            // A card without a description shows the empty-slot text, yet the colour still follows
            // the IDs. An unknown reported ID against an empty design slot therefore gives the
            // same text twice, on pink.
            XDeviceCardScreenParts::XshowCardField (physicalField, physicalText.isNotEmpty() ? physicalText : emptySlot, background);
            XDeviceCardScreenParts::XshowCardField (designField, designText.isNotEmpty() ? designText : emptySlot, background);
        }

        physicalField.setVisible (applies);
        designField.setVisible (applies);
    };

    // Runs over all 24 rows and not just slotCount, so that rows left visible by a device with
    // more slots are cleared and hidden.
    for (int slot = 0; slot < XDeviceCardScreenParts::C_slotCount; ++slot)
    {
        const int physicalID = both ? physical->XgetCardID ((unsigned int) slot) : 0;
        const int designID = both ? xdesignID (device->XgetOptionCardID (slot)) : 0;
        // Slots past the count are stored as matching. The count test comes first, so no board is
        // looked up for them.
        matches[(size_t) slot] = slot >= slotCount || xmatches (physicalID, designID);
        fill (slot, slot < slotCount, physicalID, designID);
    }

    const int physicalDante = both ? physical->XgetCardDanteID() : 0;
    const int designDante = both ? xdesignID (device->XgetDanteOptionCardID()) : 0;
    // Compared even when the Dante section is hidden, so this verdict means something on screen
    // only while danteSection.shown is set.
    matches[(size_t) C_danteRow] = xmatches (physicalDante, designDante);
    fill (C_danteRow, danteSection.shown, physicalDante, designDante);

    const bool anySection = ioSection.shown || danteSection.shown;
    // y already includes the gap below the last section. Without sections the height shrinks to
    // the single notice line.
    setSize (getWidth(), anySection ? y : XDeviceCardScreenParts::C_emptyScreenHeight);
    // setSize lays out only when the size changes. One IO slot alone and a Dante section alone
    // both end at y 120, so switching between them would leave the fields at their old places
    // without this call.
    resized();
    repaint();
}

void XDeviceCardConfigWarningScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    if (! (ioSection.shown || danteSection.shown))
    {
        XDeviceCardScreenParts::XpaintNoOptionsNotice (g);
        return;
    }

    const int w = getWidth();
    // At a width of 600 a column is (600 - 265) / 2 = 167 wide: the left one spans 195 to 362, the
    // right one starts at 167 + 205 = 372, leaving a gap of 10.
    const int a = xcolumnWidth();
    const Colour text = XGUIConstant::C_dialogScreenTextColour;

    const auto heads = [&] (int top)
    {
        g.setColour (text);
        g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
        g.drawText (XLabelText::XgetLabel (C_physicalHeadLabelID), XDeviceCardScreenParts::C_inputX, top + C_headOffset, a, 20,
                    Justification::centredLeft, true);
        g.drawText (XLabelText::XgetLabel (C_designHeadLabelID), a + 205, top + C_headOffset, a, 20, Justification::centredLeft, true);
    };

    if (ioSection.shown)
    {
        XConsoleDialogLayout::XpaintGroup (g, w, ioSection.top, ioSection.height, XLabelText::XgetLabel (XDeviceCardScreenParts::C_ioSectionLabelID),
                                           XDeviceCardScreenParts::C_groupTitleWidth);
        heads (ioSection.top);
        for (int slot = 0; slot < slotCount; ++slot)
            XDeviceCardScreenParts::XpaintRowCaption (g, XDeviceCardScreenParts::XslotCaption (slot), XgetSlotRowTop (slot),
                                                      matches[(size_t) slot] ? text : Colours::red);
    }

    if (danteSection.shown)
    {
        XConsoleDialogLayout::XpaintGroup (g, w, danteSection.top, danteSection.height, XLabelText::XgetLabel (XDeviceCardScreenParts::C_danteLabelID),
                                           XDeviceCardScreenParts::C_groupTitleWidth);
        heads (danteSection.top);
        XDeviceCardScreenParts::XpaintRowCaption (g, XLabelText::XgetLabel (XDeviceCardScreenParts::C_danteLabelID), XgetDanteRowTop(),
                                                  matches[(size_t) C_danteRow] ? text : Colours::red);
    }
}

void XDeviceCardConfigWarningScreen::resized()
{
    // Before the screen has a width the formula is negative (0 - 265 over 2), hence the floor of
    // 0.
    const int a = jmax (0, xcolumnWidth());
    const int height = XDeviceCardScreenParts::C_rowHeight;

    for (int row = 0; row < C_rowCount; ++row)
    {
        // The Dante row is the last index, 24, and takes its top from its own section instead of
        // the slot grid. Hidden rows get bounds too, which does no harm as they are not drawn.
        const int top = row == C_danteRow ? XgetDanteRowTop() : XgetSlotRowTop (row);
        physicalFields[(size_t) row].setBounds (XDeviceCardScreenParts::C_inputX, top, a, height);
        designFields[(size_t) row].setBounds (a + 205, top, a, height);
    }
}
