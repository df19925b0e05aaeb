/*
 * Drives two dialogs through their lists, fields and buttons and compares the values that their
 * getters hand back: one chooses a page size, the other configures a CAN panel page of a
 * controller. A test usually calls XsetupDialog first, which stores the starting values, shows the
 * dialog in a modal window if it needs real clicks or typing, and then reads the window's result
 * and the stored values separately. Message boxes are answered and recorded by a responder, so no
 * test waits for a person. Both dialogs are single instances, obtained in SetUp and cleared in
 * TearDown.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelDataModel/KorvelContainer/XCANControllerContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelCANContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncCANPanelConfigDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncControlPageSizeDialog.h"
#include "KorvelUtility/XLiteral.h"
#include "XWidgetTestSupport.h"
#include <memory>

using namespace XWidgetTest;

namespace
{
    // Three parallel arrays: one index describes one preset. The list's item ID is the index plus
    // one, so 1024 x 600 at index 1 is item 2.
    const String C_presetNames[] = { "800 x 480", "1024 x 600", "1280 x 800" };
    const int C_presetWidths[] = { 800, 1024, 1280 };
    const int C_presetHeights[] = { 480, 600, 800 };

    class XPageSizeDialogTest : public XModalDialogFixture
    {
    protected:
        void SetUp() override
        {
            XModalDialogFixture::SetUp();
            dialog = XAsyncControlPageSizeDialog::XgetInstance();
            dialog->XsetDialogSize (350, 180, 0, 0);
        }

        void TearDown() override
        {
            // The base class goes first, so that a window still showing the dialog can be dealt
            // with while the instance exists.
            XModalDialogFixture::TearDown();
            XAsyncControlPageSizeDialog::XclearInstance();
        }

        void xsetup (int width, int height, bool custom)
        {
            // The arrays are passed without their length, so the 3 has to match the number of
            // presets above.
            dialog->XsetupDialog (width, height, 3, C_presetNames, C_presetWidths, C_presetHeights, custom);
            // Clearing the list settles the fields once more through the message loop.
            GuiTestSupport::pumpMessages();
        }

        Rectangle<int> xresultSize() const
        {
            // The start values of -1 would show in a comparison if the getter left them alone.
            // Packing both numbers into a rectangle lets one check compare and print them
            // together.
            int width = -1, height = -1;
            dialog->XgetResultScreenSize (width, height);
            return { 0, 0, width, height };
        }

        // Types the text into the field (replacing what it shows) and ends with the key, whose
        // notice the field posts: it has been handled when this returns.
        void xtype (XTextEditor& field, const String& text, int keyCode)
        {
            // The keys below are sent to the dialog and not to the field, so the focus decides
            // which field gets the text. A fatal failure inside a helper returns only from that
            // helper; the macro makes this method stop too.
            ASSERT_NO_FATAL_FAILURE (xfocusSettled (field));
            field.selectAll();
            GuiTestSupport::typeText (*dialog, text);
            GuiTestSupport::pressKey (*dialog, KeyPress (keyCode));
            ASSERT_TRUE (GuiTestSupport::pumpPosted());
        }

        XAsyncControlPageSizeDialog* dialog = nullptr;
    };
}

TEST (XAsyncControlPageSizeDialog, ASizeIsOnlyDigitsFrom200To3000)
{
    // Both limits belong to the range: 200 and 3000 pass, 199 and 3001 fail. Leading zeros are
    // accepted, so "0200" gives 200, but a sign, a space or a decimal point is not. The 20-digit
    // number is there because it overflows an int and must not wrap round into the range.
    const struct { const char* text; bool valid; int value; } cases[] = {
        { "200", true, 200 }, { "3000", true, 3000 }, { "1024", true, 1024 }, { "0200", true, 200 },
        { "199", false, 0 }, { "3001", false, 0 }, { "12a4", false, 0 }, { "-300", false, 0 }, { "", false, 0 },
        { " 300", false, 0 }, { "300.0", false, 0 }, { "99999999999999999999", false, 0 },
    };
    for (const auto& c : cases)
    {
        // Reset for each case, so that a value accepted earlier cannot be taken for the result of
        // this one.
        int value = 0;
        EXPECT_EQ (XAsyncControlPageSizeDialog::XisValidPageSize (c.text, value), c.valid) << c.text;
        EXPECT_EQ (value, c.value) << c.text;
    }
}

TEST_F (XPageSizeDialogTest, TheLayoutFollowsTheDialogsWidth)
{
    // The expected list is 60 narrower than the dialog, at most 400 wide, and centred: 350 gives
    // 290 at x 30, 600 gives 400 at x 100. Each field is a quarter of the list's width, rounded
    // down, and fills its second and fourth quarter: 290 / 4 is 72, so they start at 30 + 72 = 102
    // and 30 + 3 * 72 = 246. The buttons start 110 left and 40 right of the middle: 175 gives 65
    // and 215.
    const struct { int width; Rectangle<int> list, widthField, heightField, ok, cancel; } cases[] = {
        { 350, { 30, 45, 290, 20 }, { 102, 85, 72, 20 }, { 246, 85, 72, 20 }, { 65, 140, 70, 30 }, { 215, 140, 70, 30 } },
        { 400, { 30, 45, 340, 20 }, { 115, 85, 85, 20 }, { 285, 85, 85, 20 }, { 90, 140, 70, 30 }, { 240, 140, 70, 30 } },
        { 600, { 100, 45, 400, 20 }, { 200, 85, 100, 20 }, { 400, 85, 100, 20 }, { 190, 140, 70, 30 }, { 340, 140, 70, 30 } },
    };
    for (const auto& c : cases)
    {
        dialog->XsetDialogSize (c.width, 180, 25, 18);
        // The last two arguments, 25 and 18, do not show in the bounds: the dialog stays at 0, 0.
        EXPECT_EQ (dialog->getBounds(), Rectangle<int> (0, 0, c.width, 180));
        EXPECT_EQ (dialog->XgetSizeList().getBounds(), c.list) << c.width;
        EXPECT_EQ (dialog->XgetWidthField().getBounds(), c.widthField) << c.width;
        EXPECT_EQ (dialog->XgetHeightField().getBounds(), c.heightField) << c.width;
        EXPECT_EQ (dialog->XgetOkButton().getBounds(), c.ok) << c.width;
        EXPECT_EQ (dialog->XgetCancelButton().getBounds(), c.cancel) << c.width;
    }
    dialog->XsetDialogDefaultSize();
    EXPECT_EQ (dialog->getBounds(), Rectangle<int> (0, 0, 400, 180));
}

TEST_F (XPageSizeDialogTest, TheCurrentSizeChoosesAPresetTheCustomEntryOrNothing)
{
    // A size that matches a preset selects it even when custom sizes are allowed. Without a match
    // the custom entry is selected if there is one; otherwise the selected ID is 0, which a
    // ComboBox uses for no selection. The fields can be edited only with the custom entry.
    const struct { int width, height; bool custom; int selected; bool fieldsEnabled; } cases[] = {
        { 1024, 600, true, 2, false },
        { 1024, 600, false, 2, false },
        { 900, 500, true, XAsyncControlPageSizeDialog::C_customItemID, true },
        { 900, 500, false, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.width) + (c.custom ? " custom" : " presets only"));
        xsetup (c.width, c.height, c.custom);
        EXPECT_EQ (dialog->XgetSizeList().getNumItems(), c.custom ? 4 : 3);
        EXPECT_EQ (dialog->XgetSizeList().getSelectedId(), c.selected);
        EXPECT_EQ (dialog->XgetWidthField().isEnabled(), c.fieldsEnabled);
        EXPECT_EQ (dialog->XgetHeightField().findColour (TextEditor::backgroundColourId),
                   c.fieldsEnabled ? XGUIConstant::C_dialogEditorBackgroundColour : XGUIConstant::C_dialogEditorDisabledBackgroundColour);
        EXPECT_EQ (dialog->XgetWidthField().getText(), String (c.width));
        EXPECT_EQ (dialog->XgetHeightField().getText(), String (c.height));
        // The stored result is the current size straight after the setup, even when the list
        // selects nothing.
        EXPECT_EQ (xresultSize(), Rectangle<int> (0, 0, c.width, c.height));
    }
}

TEST_F (XPageSizeDialogTest, WithoutCustomSizesOkReportsTheCurrentSizeUnchanged)
{
    PALVET_REQUIRE_DISPLAY();
    xsetup (900, 500, false);
    xshow (*dialog, "Page size");
    GuiTestSupport::click (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), 0);
    // 900 x 500 is no preset and the list has no selection, so Ok must hand back what the setup
    // stored and not an empty size.
    EXPECT_EQ (xresultSize(), Rectangle<int> (0, 0, 900, 500));
}

TEST_F (XPageSizeDialogTest, ChoosingAPresetTakesItsSizeAndCustomOpensTheFields)
{
    xsetup (900, 500, true);
    // The synchronous notification runs the dialog's change handling inside this call, so the
    // checks below need no message loop.
    dialog->XgetSizeList().setSelectedId (3, sendNotificationSync);
    EXPECT_EQ (xresultSize(), Rectangle<int> (0, 0, 1280, 800));
    EXPECT_EQ (dialog->XgetWidthField().getText(), "1280");
    EXPECT_FALSE (dialog->XgetHeightField().isEnabled());

    dialog->XgetSizeList().setSelectedId (XAsyncControlPageSizeDialog::C_customItemID, sendNotificationSync);
    EXPECT_TRUE (dialog->XgetHeightField().isEnabled());
    // The custom entry brings no size of its own: the preset chosen before stays as the starting
    // point for typing.
    EXPECT_EQ (xresultSize(), Rectangle<int> (0, 0, 1280, 800));
}

TEST_F (XPageSizeDialogTest, TypedSizesAreTakenOnlyWhenValid)
{
    PALVET_REQUIRE_DISPLAY();
    xsetup (900, 500, true);
    xshow (*dialog, "Page size");
    auto& widthField = dialog->XgetWidthField();
    auto& heightField = dialog->XgetHeightField();

    // The rows depend on their order, since a refused text leaves the size of an earlier row.
    // "199" keeps the 200 from the row before, and the rows after "3000" all expect 3000.
    const struct { const char* text; int expected; } cases[] = {
        { "200", 200 }, { "199", 200 }, { "3000", 3000 }, { "3001", 3000 }, { "12a4", 3000 }, { "-300", 3000 }, { "", 3000 },
    };
    for (const auto& c : cases)
    {
        xtype (widthField, c.text, KeyPress::returnKey);
        EXPECT_EQ (xresultSize().getWidth(), c.expected) << c.text;
        // A refused text is also taken out of the field, which shows the stored size again.
        EXPECT_EQ (widthField.getText(), String (c.expected)) << c.text;
    }

    // Leaving the field takes the size too; Escape shows the stored one again.
    ASSERT_NO_FATAL_FAILURE (xfocusSettled (heightField));
    heightField.selectAll();
    GuiTestSupport::typeText (*dialog, "768");
    // Moving the focus to the other field makes this one lose it. The notice of that is posted, so
    // the size is stored only after the pump below.
    ASSERT_TRUE (GuiTestSupport::takeFocus (widthField));
    ASSERT_TRUE (GuiTestSupport::pumpPosted());
    EXPECT_EQ (xresultSize().getHeight(), 768);
    // 1000 would be a valid height, so the 768 that comes back is due to Escape and not to the
    // range check.
    xtype (heightField, "1000", KeyPress::escapeKey);
    EXPECT_EQ (heightField.getText(), "768");
    EXPECT_EQ (xresultSize().getHeight(), 768);

    GuiTestSupport::click (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), 0);
    // The width comes from the table's last accepted row and the height from the focus change.
    EXPECT_EQ (xresultSize(), Rectangle<int> (0, 0, 3000, 768));
}

TEST_F (XPageSizeDialogTest, CancelReportsZeroByZero)
{
    PALVET_REQUIRE_DISPLAY();
    xsetup (1024, 600, true);
    xshow (*dialog, "Page size");
    GuiTestSupport::click (dialog->XgetCancelButton());
    EXPECT_EQ (xresult(), 1);
    // The Cancel button sets the stored size to 0 x 0, while closing the window, tested below,
    // keeps the 1024 x 600 of the setup. Both report 1, so a caller has to look at the result and
    // cannot tell a cancel from the size alone.
    EXPECT_EQ (xresultSize(), Rectangle<int> (0, 0, 0, 0));
}

TEST_F (XPageSizeDialogTest, AWindowClosedByItsCloseButtonReportsCancel)
{
    PALVET_REQUIRE_DISPLAY();
    xsetup (1024, 600, true);
    xshow (*dialog, "Page size");
    ASSERT_TRUE (GuiTestSupport::closeLikeWindowManager (*dialog->getTopLevelComponent()));
    EXPECT_EQ (xresult(), 1);
    // Nothing was chosen: the getters hold what the setup stored.
    EXPECT_EQ (xresultSize(), Rectangle<int> (0, 0, 1024, 600));
}

TEST_F (XPageSizeDialogTest, ScreenshotShowsTheDialogFrame)
{
    PALVET_REQUIRE_DISPLAY();
    xsetup (900, 500, true);
    xshow (*dialog, "Page size");
    // The colours are compared in the order of the points. Two opposite corners have to show the
    // same frame colour; the third point lies inside the frame and left of the Ok button, which
    // starts at x 65, and shows the background.
    const auto pixels = xscreenshotPixels (*dialog, "page-size-dialog", { { 0, 0 }, xlastPixel (*dialog), { 5, 170 } });
    EXPECT_EQ (pixels, (std::vector<uint32> { 0xff555555, 0xff555555, 0xffbfc6cd }));
}

//==============================================================================
namespace
{
    constexpr KorvelObjectID C_canPageID = XCANControllerContainer::C_canPanelObjectID;
    constexpr KorvelObjectID C_controllerID = 130025;

    class XCANPanelDialogTest : public XModalDialogFixture
    {
    protected:
        void SetUp() override
        {
            XModalDialogFixture::SetUp();
            // The cast gives null if the ID creates nothing or an object of another class, and the
            // assertion below then ends the set-up before a test uses the controller.
            controller.reset (dynamic_cast<XCANControllerContainer*> (XBaseObject::XcreateObject (C_controllerID, nullptr, nullptr)));
            ASSERT_NE (controller, nullptr);
            dialog = XAsyncCANPanelConfigDialog::XgetInstance();
        }

        void TearDown() override
        {
            XModalDialogFixture::TearDown();
            // The dialog was given a plain pointer to the controller, so it is cleared before the
            // controller is destroyed.
            XAsyncCANPanelConfigDialog::XclearInstance();
            controller.reset();
        }

        XControlPanelCANContainer* xaddPage (const String& name, unsigned char busID)
        {
            auto* page = dynamic_cast<XControlPanelCANContainer*> (XBaseObject::XcreateObject (C_canPageID, controller.get(), nullptr));
            page->XsetName (name);
            // Name and bus ID are set before the page is added, so the controller does not see a
            // child that still has its default values. The pages 0, 1 and 3 of a test, for
            // example, arrive with those IDs.
            page->XsetCANBusID (busID);
            controller->XaddChild (page);
            return page;
        }

        // The bus ID is widened to int because an unsigned char would be printed as a character
        // when a check fails.
        struct XResult { String name, resource; int busID; };
        XResult xresultValues() const
        {
            XResult r;
            unsigned char id = 0;
            dialog->XgetResult (r.name, r.resource, id);
            r.busID = id;
            return r;
        }

        // Types the name (replacing what the field shows) and ends with the key, whose notice the
        // field posts: the dialog has taken it (and asked its question) when this returns. A
        // focus-loss notice left from the window's focus events would make the dialog take the
        // typed name before the key does: the focus settles first.
        void xtypeName (const String& text, int keyCode)
        {
            auto& field = dialog->XgetNameField();
            ASSERT_NO_FATAL_FAILURE (xfocusSettled (field));
            field.selectAll();
            GuiTestSupport::typeText (*dialog, text);
            GuiTestSupport::pressKey (*dialog, KeyPress (keyCode));
            ASSERT_TRUE (GuiTestSupport::pumpPosted());
        }

        std::unique_ptr<XCANControllerContainer> controller;
        XAsyncCANPanelConfigDialog* dialog = nullptr;
        String defaultName { "CAN Panel" };
    };
}

TEST_F (XCANPanelDialogTest, ANewPanelStartsWithTheFirstTypeAndTheLowestFreeBusID)
{
    // With 0, 1 and 3 taken, the lowest free ID is 2. Neither the number of pages (3) nor the
    // highest ID plus one (4) would give that, so the gap is what this tests.
    for (unsigned char id : { 0, 1, 3 })
        xaddPage ("Page", id);
    dialog->XsetupDialog (controller.get(), nullptr, defaultName);

    // The fixture sets no size for this dialog, so these bounds come from getting the instance or
    // from its setup.
    EXPECT_EQ (dialog->getBounds(), Rectangle<int> (0, 0, 500, 280));
    EXPECT_TRUE (dialog->XgetTypeList().isEnabled());
    EXPECT_EQ (dialog->XgetTypeList().getSelectedId(), 1);
    EXPECT_EQ (dialog->XgetTypeList().getText(), "4 Buttons 1 Knob");
    EXPECT_EQ (dialog->XgetBusIDList().getText(), "2");
    EXPECT_EQ (dialog->XgetNameField().getText(), "CAN Panel");
    const auto result = xresultValues();
    EXPECT_EQ (result.name, "CAN Panel");
    EXPECT_EQ (result.resource, "CAN_Z7W2_xml");
    EXPECT_EQ (result.busID, 2);

    EXPECT_EQ (dialog->XgetNameField().getBounds(), Rectangle<int> (225, 70, 200, 20));
    EXPECT_EQ (dialog->XgetBusIDList().getBounds(), Rectangle<int> (225, 120, 200, 20));
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), Rectangle<int> (140, 240, 70, 30));
    EXPECT_EQ (dialog->XgetCancelButton().getBounds(), Rectangle<int> (290, 240, 70, 30));
}

TEST_F (XCANPanelDialogTest, EditingShowsTheNameWithoutItsBusIDPartAndLocksTheType)
{
    auto* page = xaddPage ("Lobby", 3);
    page->XsetPanelResourceName ("CAN_W2_xml");
    // The component name is the page's name followed by a part made from the bus ID. This makes
    // sure of that form before the dialog is expected to show the name without the second part.
    ASSERT_EQ (page->XgetComponentName(), "Lobby" + page->XgetCANIDName());

    dialog->XsetupDialog (controller.get(), page, defaultName);
    EXPECT_EQ (dialog->XgetNameField().getText(), "Lobby");
    EXPECT_FALSE (dialog->XgetTypeList().isEnabled());
    // The type is found back from the page's layout resource: CAN_W2_xml belongs to the third
    // entry.
    EXPECT_EQ (dialog->XgetTypeList().getSelectedId(), 3);
    const auto result = xresultValues();
    EXPECT_EQ (result.name, "Lobby");
    EXPECT_EQ (result.resource, "CAN_W2_xml");
    // Bus ID 3 is in use, but by the very page being edited, so it has to be kept and not be
    // replaced by a free one.
    EXPECT_EQ (result.busID, 3);
}

TEST_F (XCANPanelDialogTest, ABusIDInUseShowsTheMessageAndSnapsBack)
{
    xaddPage ("Hall", 5);
    dialog->XsetupDialog (controller.get(), nullptr, defaultName);
    ASSERT_EQ (xresultValues().busID, 0);

    // Item IDs are the bus ID plus one, since a ComboBox keeps 0 for no selection. Item 6 is bus
    // ID 5, which "Hall" has taken; the list then goes back to item 1, bus ID 0.
    dialog->XgetBusIDList().setSelectedId (6, sendNotificationSync);
    ASSERT_EQ (responder.kinds, (std::vector<KorvelMessageBoxKind> { KorvelMessageBoxInfo }));
    EXPECT_EQ (responder.texts[0], XLiteral::XgetString (428));
    EXPECT_EQ (responder.texts[0], "CAN Bus ID already in use. Please select a different CAN bus ID");
    EXPECT_EQ (dialog->XgetBusIDList().getSelectedId(), 1);
    EXPECT_EQ (xresultValues().busID, 0);

    // Item 8 is bus ID 7, which is free: it is taken, and the count of messages stays at the one
    // from before.
    dialog->XgetBusIDList().setSelectedId (8, sendNotificationSync);
    EXPECT_EQ (responder.kinds.size(), 1u);
    EXPECT_EQ (xresultValues().busID, 7);
}

TEST_F (XCANPanelDialogTest, TheTypeListChoosesTheLayoutResource)
{
    dialog->XsetupDialog (controller.get(), nullptr, defaultName);
    // The setup has already selected type 1, and choosing the selected item again sends no change.
    // Going through 2 and 3 first makes the return to 1 a real change.
    for (int id : { 2, 3, 1 })
    {
        dialog->XgetTypeList().setSelectedId (id, sendNotificationSync);
        EXPECT_EQ (xresultValues().resource, XAsyncCANPanelConfigDialog::C_PanelTypeResourceName[id - 1]);
    }
}

TEST_F (XCANPanelDialogTest, WithAllBusIDsInUseOkIsRefusedAndTheDialogStays)
{
    PALVET_REQUIRE_DISPLAY();
    // The sixteen pages take the bus IDs 0 to 15, after which the dialog gets the controller's
    // value for no free ID and selects no list entry.
    for (int id = 0; id < 16; ++id)
        xaddPage ("Page", (unsigned char) id);
    dialog->XsetupDialog (controller.get(), nullptr, defaultName);
    EXPECT_EQ (xresultValues().busID, XCANControllerContainer::C_noFreeCANBusID);
    EXPECT_EQ (dialog->XgetBusIDList().getSelectedItemIndex(), -1);
    EXPECT_TRUE (dialog->XgetBusIDList().getText().isEmpty());

    xshow (*dialog, "CAN panel");
    GuiTestSupport::click (dialog->XgetOkButton());
    // A refused Ok closes nothing that could be waited for, so the loop runs for a fixed time
    // before the checks that no result came and the dialog still shows.
    GuiTestSupport::pumpMessages (100);
    EXPECT_TRUE (recorder.calls.empty());
    EXPECT_TRUE (dialog->isShowing());
    ASSERT_EQ (responder.kinds, (std::vector<KorvelMessageBoxKind> { KorvelMessageBoxInfo }));
    EXPECT_EQ (responder.texts[0], XLiteral::XgetString (428));

    // Refusing Ok must not lock the user in: Cancel still closes the window and reports 1.
    GuiTestSupport::click (dialog->XgetCancelButton());
    EXPECT_EQ (xresult(), 1);
}

TEST_F (XCANPanelDialogTest, ATypedNameInUseAsksForTheSuggestedName)
{
    PALVET_REQUIRE_DISPLAY();
    // A controller that keeps its children's names unique, with one name taken.
    controller->XinitContainerChecker (true, false);
    const String usedName ("Stage");
    ASSERT_TRUE (controller->XuseName (usedName));
    dialog->XsetupDialog (controller.get(), nullptr, defaultName);
    xshow (*dialog, "CAN panel");

    // A free name is taken as typed, without a question.
    xtypeName ("Foyer", KeyPress::returnKey);
    EXPECT_TRUE (responder.kinds.empty());
    EXPECT_EQ (xresultValues().name, "Foyer");

    // The name of another page: the question names the suggestion; No shows the stored name.
    const auto suggestion = controller->XobtainAvailableName (usedName);
    // If the suggestion equalled the name in use, the checks below could not tell which of the two
    // had been taken.
    ASSERT_NE (suggestion, usedName);
    responder.answer = false;
    xtypeName (usedName, KeyPress::returnKey);
    // Exactly one question in the list also shows that the typed name was handled once, although
    // both the key and a loss of focus can make the dialog take it.
    ASSERT_EQ (responder.kinds, (std::vector<KorvelMessageBoxKind> { KorvelMessageBoxYesNo }));
    EXPECT_EQ (responder.texts[0], XLiteral::XgetString (121) + suggestion);
    EXPECT_EQ (dialog->XgetNameField().getText(), "Foyer");
    EXPECT_EQ (xresultValues().name, "Foyer");

    // Yes takes the suggestion; the field keeps what was typed.
    responder.answer = true;
    xtypeName (usedName, KeyPress::returnKey);
    // The stored name and the field differ from here on: the result holds the suggestion while the
    // field still reads "Stage". The Escape case below relies on that difference.
    EXPECT_EQ (xresultValues().name, suggestion);
    EXPECT_EQ (dialog->XgetNameField().getText(), usedName);

    // Escape shows the stored name again.
    xtypeName ("Gallery", KeyPress::escapeKey);
    // The field returns to the stored suggestion and not to "Stage", the text it showed before the
    // typing, so Escape reads the stored value.
    EXPECT_EQ (dialog->XgetNameField().getText(), suggestion);
}

TEST_F (XCANPanelDialogTest, AWindowClosedByItsCloseButtonReportsCancel)
{
    PALVET_REQUIRE_DISPLAY();
    dialog->XsetupDialog (controller.get(), nullptr, defaultName);
    xshow (*dialog, "CAN panel");
    ASSERT_TRUE (GuiTestSupport::closeLikeWindowManager (*dialog->getTopLevelComponent()));
    EXPECT_EQ (xresult(), 1);
}

TEST_F (XCANPanelDialogTest, ScreenshotShowsTheDialogFrame)
{
    PALVET_REQUIRE_DISPLAY();
    dialog->XsetupDialog (controller.get(), nullptr, defaultName);
    xshow (*dialog, "CAN panel");
    // The third point lies inside the frame, above the buttons, which start at y 240, and left of
    // the name and bus ID fields at x 225.
    const auto pixels = xscreenshotPixels (*dialog, "can-panel-dialog", { { 0, 0 }, xlastPixel (*dialog), { 30, 200 } });
    EXPECT_EQ (pixels, (std::vector<uint32> { 0xff555555, 0xff555555, 0xffbfc6cd }));
}
