/*
 * Checks the card of a Taldor processor against real devices: a test adds processors and
 * controllers to a project, calls xshowCards(), and only then looks up the cards and reads their
 * geometry, screen pixels and menu rows. What a card asks of the display ends up in a record kept
 * by the card editor, which the tests share through xcardEditor(). xtakeActions() reads that
 * record and empties it, so a test calls it before a step to start clean and after the step to see
 * what was asked. A change to a processor already on show is followed by its model-updated
 * callback and a wait on the message loop before the card is measured again.
 */
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorCardTestSupport.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorDSPDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorControlDeviceGUIComponent.h"
#include "KorvelDataModel/KorvelDevice/XTaldorQvdIODevice.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XTooltips.h"

// The Taldor processor card as the designer meets it in the system view: the option buttons at
// the bottom of the card, the option items of its context menu, the associated controllers' menu,
// and the processor's own preset operations.
namespace XTaldorDSPDeviceGUIComponentTest
{
    using namespace XTaldorCardTest;
    using Card = XTaldorDSPDeviceGUIComponent;

    // Which options a processor has.
    struct XOptions
    {
        // The tests fill these by position, as in { true, false, true, true, false } for web,
        // controller and CAN, so a new option belongs at the end. An empty {} gives a processor
        // with no option.
        bool web = false, scheduler = false, controller = false, can = false, associated = false;
    };

    class XTaldorDSPCard : public XTaldorCardFixture
    {
    protected:
        // A processor of the project with the options; a CAN-capable model for the CAN option, and
        // a controller of the project associated with it for the associated option.
        XTaldorDSPDevice& xprocessor (const XOptions& wanted, Rectangle<int> area = { 20, 20, 200, 300 }, const String& name = "Rack")
        {
            // CAN is the one option without a setter here: it comes with the model, so it has to
            // be settled when the processor is created.
            auto& processor = xaddProcessor (name, area, wanted.can ? C_canProcessorID : C_processorID);
            processor.XsetWebOption (wanted.web);
            processor.XsetScheduleOption (wanted.scheduler);
            processor.XsetControllerOption (wanted.controller);
            // Lobby starts at y 340, below the processors of these tests, which end at y 320, so
            // its card covers no button that is clicked or read from the screen.
            if (wanted.associated)
                EXPECT_TRUE (processor.XaddAssociatedControlDevice (&xaddController ("Lobby", { 450, 340, 200, 120 })));
            return processor;
        }

        // Fixes the card type for this suite. The declaration hides the fixture's template of the
        // same name, so the call has to name the base class.
        Card& xcardOf (XTaldorDSPDevice& processor)    { return XTaldorCardFixture::xcardOf<Card> (processor); }

        // The buttons that are children of the card, by option.
        static std::vector<int> xshownButtons (Card& card)
        {
            std::vector<int> shown;
            for (int option = 0; option < Card::C_optionCount; ++option)
            {
                // The accessor hands out the button even while its option is off; such a button
                // has merely lost its parent. Hence both tests: being a child of this card, and
                // being visible. The result is in ascending option number, not in the order on the
                // card.
                auto& button = card.XgetOptionButton ((Card::KorvelCardOption) option);
                if (button.getParentComponent() == &card && button.isVisible())
                    shown.push_back (option);
            }
            return shown;
        }

        // The special actions the cards asked for since the last call, as (object, action).
        std::vector<std::pair<XBaseObject*, int>> xtakeActions()
        {
            // The record keeps requests as text and the objects of the special ones in a separate
            // list. The n-th "special " request belongs to the n-th object, so the index moves on
            // only for those; "special 5" gives action 5 from the text after its first 8
            // characters. Other requests, such as "copy", are dropped unread. Both lists are
            // cleared together, otherwise the next call would pair requests with old objects.
            auto& recorded = xcardEditor();
            std::vector<std::pair<XBaseObject*, int>> taken;
            int object = 0;
            for (const auto& request : recorded.requests)
                if (request.startsWith ("special "))
                    taken.push_back ({ recorded.specialObjects[object++], request.substring (8).getIntValue() });
            recorded.requests.clear();
            recorded.specialObjects.clear();
            return taken;
        }

        // The item numbers of the top level of a prepared menu, -1 for a separator, 0 for a
        // submenu.
        static std::vector<int> xtopLevel (const std::vector<XMenuRow>& rows)
        {
            // Rows inside a submenu carry a non-empty path and are skipped, so the result keeps
            // the order of the outer menu alone.
            std::vector<int> ids;
            for (const auto& row : rows)
                if (row.path.isEmpty())
                    ids.push_back (row.separator ? -1 : row.id);
            return ids;
        }

        // Compares channel by channel, the tolerance included, and ignores alpha.
        static bool xnear (uint32 pixel, Colour expected, int tolerance)
        {
            const Colour p (pixel);
            return std::abs (p.getRed() - expected.getRed()) <= tolerance && std::abs (p.getGreen() - expected.getGreen()) <= tolerance
                && std::abs (p.getBlue() - expected.getBlue()) <= tolerance;
        }
    };

    //==============================================================================
    // Layout, one case per processor.
    struct XLayoutCase
    {
        // Serves as the suffix of the test's name and as part of the screenshot's name, so it has
        // to be unique among the cases and made of letters and digits, as GoogleTest demands.
        const char* name;
        XOptions options;
        int width;
        // Listed from the lowest button up. The first top is 32, which is 12 pixels of margin plus
        // the button's height of 20, and each further button adds 20.
        std::vector<std::pair<int, int>> expected;      // option, distance of its top from the bottom edge
    };

    // GoogleTest finds this through the argument's namespace, so it has to stay beside
    // XLayoutCase; without it a failing case would be printed as raw bytes.
    void PrintTo (const XLayoutCase& layout, std::ostream* stream)    { *stream << layout.name; }

    // Joins the card fixture with the parameter, which TEST_P needs; the fixture itself stays free
    // of parameters for the TEST_F cases.
    class XTaldorDSPCardLayout : public XTaldorDSPCard,
                                 public testing::WithParamInterface<XLayoutCase>
    {
    };

    TEST_P (XTaldorDSPCardLayout, ButtonsStackUpwardFromTwelvePixelsAboveTheBottomEdge)
    {
        const auto& param = GetParam();
        // The plain processor has the same size and no options, so whatever differs between the
        // two cards comes from the options alone.
        auto& processor = xprocessor (param.options, { 30, 20, param.width, 300 });
        auto& plain = xprocessor ({}, { 400, 20, param.width, 300 }, "Plain");
        xshowCards();
        auto& card = xcardOf (processor);
        auto& plainCard = xcardOf (plain);
        // Stops here if the card took another width, since the expected x of the buttons is worked
        // out from the model's.
        ASSERT_EQ (card.getWidth(), param.width) << "the width is the model's";

        // The case lists its options from the bottom up while xshownButtons() goes by option
        // number, so the expected ones are sorted before the two are compared.
        std::vector<int> expectedShown;
        for (const auto& [option, _] : param.expected)
            expectedShown.push_back (option);
        std::sort (expectedShown.begin(), expectedShown.end());
        EXPECT_EQ (xshownButtons (card), expectedShown);
        EXPECT_TRUE (xshownButtons (plainCard).empty());

        // Each option that is on reserves 20 pixels below the IO columns.
        const int space = Card::C_optionSpace * (int) param.expected.size();
        // Three options give 60, five give 100, and the case "none" gives 0, the same as the plain
        // card.
        EXPECT_EQ (card.XgetExtraBottomSpace(), space);
        EXPECT_EQ (plainCard.XgetExtraBottomSpace(), 0);
        EXPECT_EQ (card.XgetMinimumHeight() - plainCard.XgetMinimumHeight(), space);

        // Centres a button 90 wide, rounding down: width 200 gives 55, and both 101 and 100 give
        // 5, the odd pixel going to the right.
        const int x = (param.width - 90) / 2;
        const auto screen = xscreenshot (String ("taldor-card-") + param.name);
        for (const auto& [option, fromBottom] : param.expected)
        {
            auto& button = card.XgetOptionButton ((Card::KorvelCardOption) option);
            EXPECT_EQ (button.getBounds(), Rectangle<int> (x, card.getHeight() - fromBottom, 90, 20)) << "option " << option;
            // The button's face in its colour on the screen (the program's look shades it glossy,
            // darker towards its edges: its blue-grey within a few dozen steps), the card's body
            // beside it.
            const auto topLeft = card.getPosition() + button.getPosition();
            // Six pixels in from the corner lies on the face, clear of the button's outline.
            const Colour face (xpixel (screen, topLeft + Point<int> (6, 6)));
            EXPECT_TRUE (xnear (face.getARGB(), Colour (0xFFBFC6CD), 64)) << "option " << option << ": " << face.toDisplayString (true);
            // With a tolerance of 64 a neutral grey would pass the check above: 198, 198, 198 is
            // close to 191, 198, 205. Asking for more blue and more green than red keeps the hue
            // in the test as well.
            EXPECT_TRUE (face.getBlue() > face.getRed() && face.getGreen() > face.getRed()) << "option " << option << ": " << face.toDisplayString (true);
            // Three pixels left of the button, at half its height, the colour has to be another
            // one, which shows that the face ends at its bounds. On the narrowest card x is 5, so
            // this point is still inside the card, at 2.
            EXPECT_FALSE (xnear (xpixel (screen, topLeft + Point<int> (-3, 10)), Colour (0xFFBFC6CD), 3)) << "option " << option;
        }
    }

    // Options that are off leave no gap: Web sits at 72 in "three" and at 92 in "all", where CAN
    // lies between it and the scheduler. Widths 101 and 100 try the rounding of the centring and
    // the smallest side margin.
    INSTANTIATE_TEST_SUITE_P (Cases, XTaldorDSPCardLayout, testing::Values (
        XLayoutCase { "three", { true, true, true, false, false }, 200,
                      { { Card::C_optionController, 32 }, { Card::C_optionScheduler, 52 }, { Card::C_optionWeb, 72 } } },
        XLayoutCase { "all", { true, true, true, true, true }, 300,
                      { { Card::C_optionController, 32 }, { Card::C_optionScheduler, 52 }, { Card::C_optionCAN, 72 },
                        { Card::C_optionWeb, 92 }, { Card::C_optionAssociated, 112 } } },
        XLayoutCase { "narrow", { false, false, true, false, false }, 101, { { Card::C_optionController, 32 } } },
        XLayoutCase { "narrowest", { true, false, false, false, true }, 100,
                      { { Card::C_optionWeb, 32 }, { Card::C_optionAssociated, 52 } } },
        XLayoutCase { "none", {}, 160, {} }),
        [] (const testing::TestParamInfo<XLayoutCase>& info) { return std::string (info.param.name); });

    //==============================================================================
    TEST_F (XTaldorDSPCard, EachButtonShowsItsTextTooltipAndColour)
    {
        auto& processor = xprocessor ({ true, true, true, true, true }, { 20, 20, 240, 300 });
        xshowCards();
        auto& card = xcardOf (processor);

        // Indexed by option number, as (label number, tooltip number), so the rows have to follow
        // the order of the card's option enum. The third and the fifth share tooltip 36.
        const std::pair<int, int> texts[] = { { 718, 34 }, { 719, 35 }, { 720, 36 }, { 867, 206 }, { 825, 36 } };
        for (int option = 0; option < Card::C_optionCount; ++option)
        {
            auto& button = card.XgetOptionButton ((Card::KorvelCardOption) option);
            EXPECT_EQ (button.getButtonText(), XLabelText::XgetLabel (texts[option].first));
            EXPECT_EQ (button.getTooltip(), XTooltips::XgetString (texts[option].second));
            EXPECT_EQ (button.findColour (TextButton::buttonColourId).getARGB(), 0xFFBFC6CDu);
        }
        // The loop compares against the same tables the card may read from; this literal pins one
        // of the texts itself.
        EXPECT_EQ (card.XgetOptionButton (Card::C_optionAssociated).getTooltip(), "Edit Project Universal Controller Configuration");
    }

    TEST_F (XTaldorDSPCard, AnOptionTurnedOffLeavesAtTheNextModelReadAndTheOnesAboveMoveDown)
    {
        auto& processor = xprocessor ({ true, true, true, false, false }, { 20, 20, 200, 300 });
        xshowCards();
        auto& card = xcardOf (processor);
        const int minimum = card.XgetMinimumHeight();
        // Web starts as the third button up, 12 + 3 * 20 = 72; the numbers after the change are
        // only meaningful from this position.
        ASSERT_EQ (card.XgetOptionButton (Card::C_optionWeb).getY(), card.getHeight() - 72);

        // Setting the option changes the model, and the callback announces it. The test then waits
        // until the button has left the card, since measuring earlier could still meet the old
        // layout.
        processor.XsetScheduleOption (false);
        processor.XinvokeDataModelUpdatedCallback();
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&card] { return card.XgetOptionButton (Card::C_optionScheduler).getParentComponent() == nullptr; }));

        EXPECT_EQ (xshownButtons (card), (std::vector<int> { Card::C_optionWeb, Card::C_optionController }));
        // Web drops one place, from 72 to 52, while the controller button below the gap stays at
        // 32. Two options remain, so 2 * 20 = 40 pixels are reserved and the minimum height
        // shrinks by 20.
        EXPECT_EQ (card.XgetOptionButton (Card::C_optionWeb).getY(), card.getHeight() - 52);
        EXPECT_EQ (card.XgetOptionButton (Card::C_optionController).getY(), card.getHeight() - 32);
        EXPECT_EQ (card.XgetExtraBottomSpace(), 40);
        EXPECT_EQ (card.XgetMinimumHeight(), minimum - 20);

        // On again: back as a child, in its place.
        processor.XsetScheduleOption (true);
        processor.XinvokeDataModelUpdatedCallback();
        // isShowing() needs the button to be visible and its parents on the screen too, so it
        // becomes true only once the button is a child again.
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&card] { return card.XgetOptionButton (Card::C_optionScheduler).isShowing(); }));
        EXPECT_EQ (card.XgetOptionButton (Card::C_optionScheduler).getY(), card.getHeight() - 52);
        EXPECT_EQ (card.XgetOptionButton (Card::C_optionWeb).getY(), card.getHeight() - 72);
        EXPECT_EQ (card.XgetMinimumHeight(), minimum);
    }

    //==============================================================================
    // Clicking the buttons with the pointer asks the display for their special actions.
    TEST_F (XTaldorDSPCard, ClickedButtonsAskTheDisplayForTheirSpecialActions)
    {
        // The associated option is left off: its button opens a menu instead of asking for an
        // action straight away, and has a test of its own.
        auto& processor = xprocessor ({ true, true, true, true, false }, { 20, 20, 240, 320 });
        xshowCards();
        auto& card = xcardOf (processor);

        // The action is not the option's position in the stack: CAN asks for 5, as 3 and 4 are the
        // actions for associated controllers.
        const std::pair<Card::KorvelCardOption, int> cases[] = {
            { Card::C_optionWeb, 0 }, { Card::C_optionScheduler, 1 }, { Card::C_optionController, 2 }, { Card::C_optionCAN, 5 }
        };
        for (const auto& [option, action] : cases)
        {
            // Empties the record so that the wait below ends on this click's request and not on an
            // earlier one.
            xtakeActions();
            auto& button = card.XgetOptionButton (option);
            ASSERT_TRUE (xclick (button.localPointToGlobal (button.getLocalBounds().getCentre())));
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return xcardEditor().requests.size() > 0; })) << "option " << option;
            const auto actions = xtakeActions();
            ASSERT_EQ (actions.size(), 1u);
            // The object handed over is the card itself, not the processor it shows. The
            // associated menu differs here: it hands over the controller.
            EXPECT_EQ (actions[0].first, static_cast<XBaseObject*> (&card));
            EXPECT_EQ (actions[0].second, action);
        }
    }

    //==============================================================================
    // The associated controllers: the menu lists the controllers of the processor's list, numbered
    // from 1 in its order; the processor's own controller asks for action 4, the others for 3.
    TEST_F (XTaldorDSPCard, TheAssociatedMenuListsControllersAndAsksForTheirActions)
    {
        // Lobby has to exist first, because its component ID is written into the processor's XML
        // below.
        auto& lobby = xaddController ("Lobby", { 450, 20, 200, 150 });
        // The processor's own controller (65535) first, then the project's Lobby, then an ID no
        // device of the project has: an empty entry, which gives no item.
        const auto element = XModelTest::xparse (
            "<TALDOR_DSP_DEVICE DEF_ID=\"" + String (C_processorID) + "\" NAME=\"Rack\" "
            "PALVET_ID=\"" + String (lobby.XgetComponentID()) + " 4321\">"
            "<TALDOR_CONTROL_DEVICE DEF_ID=\"" + String (XTaldorControlDevice::C_defaultObjectID) + "\" NAME=\"Panel\"></TALDOR_CONTROL_DEVICE>"
            "</TALDOR_DSP_DEVICE>");
        ASSERT_NE (element, nullptr);
        // Built from XML instead of xprocessor(), since the test needs a controller nested in the
        // processor and an ID that belongs to no device.
        auto* processor = dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (C_processorID, project, nullptr));
        ASSERT_NE (processor, nullptr);
        ASSERT_TRUE (processor->XloadXML (element.get()));
        processor->XsetComponentPosition (20, 20);
        processor->XsetComponentSize (240, 320);
        project->XaddChild (processor);
        // Called once the processor is in the project that holds Lobby. The list read next has
        // 65535 for the nested controller in front of the two IDs from PALVET_ID.
        processor->XreGenerateAssociatedControlDeviceObject();
        ASSERT_EQ (processor->XgetAssociatedControlDeviceIDList(), (Array<uint16> { 65535, lobby.XgetComponentID(), 4321 }));

        xshowCards();
        auto& card = xcardOf (*processor);
        // No option was switched on here; the controllers in the list are enough for the card to
        // have this one.
        ASSERT_TRUE (card.XhasOption (Card::C_optionAssociated));

        // Three IDs give two items, as 4321 has no device behind it.
        EXPECT_EQ (xdescribeMenu (card.XbuildAssociatedMenu()),
                   (StringArray { "Edit Palvet Design : Panel #1", "Edit Palvet Design : Lobby #2" }));

        struct XChoice { int item; XBaseObject* object; int action; };
        // Item 3 falls on the entry without a device, and 0 is what a popup menu returns when it
        // is dismissed; neither may ask for anything.
        const XChoice choices[] = { { 1, processor->XgetDefaultControlDevice(), 4 }, { 2, &lobby, 3 }, { 3, nullptr, -1 }, { 0, nullptr, -1 } };
        for (const auto& choice : choices)
        {
            card.XbuildAssociatedMenu();
            card.XassociatedMenuResult (choice.item);
            const auto actions = xtakeActions();
            if (choice.object == nullptr)
            {
                EXPECT_TRUE (actions.empty()) << "item " << choice.item;
                continue;
            }
            ASSERT_EQ (actions.size(), 1u) << "item " << choice.item;
            EXPECT_EQ (actions[0].first, choice.object);
            EXPECT_EQ (actions[0].second, choice.action);
        }

        // A controller that left the list while the menu was open is not asked for.
        card.XbuildAssociatedMenu();
        // Item 2 stood for Lobby when the menu was built. The result has to be judged by the list
        // as it is when the answer arrives, not as it was at opening.
        ASSERT_TRUE (processor->XremoveAssoicatedControlDevice (&lobby));
        card.XassociatedMenuResult (2);
        EXPECT_TRUE (xtakeActions().empty());
    }

    // The associated button opens its menu on the screen; dismissed, it asks for nothing. A card
    // destroyed while the menu is open hears nothing of it.
    TEST_F (XTaldorDSPCard, TheAssociatedButtonOpensItsMenuOnTheScreen)
    {
        auto& processor = xprocessor ({ false, false, false, false, true }, { 20, 20, 200, 300 });
        xshowCards();
        auto& card = xcardOf (processor);
        auto& button = card.XgetOptionButton (Card::C_optionAssociated);
        ASSERT_TRUE (button.isShowing());

        // The destroying pass has to come last: after it the references to the card and its button
        // are dead.
        for (const bool destroy : { false, true })
        {
            ASSERT_TRUE (xclick (button.localPointToGlobal (button.getLocalBounds().getCentre())));
            // The menu window appears only as messages run, so it is awaited; its single row is
            // the Lobby controller.
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return XPopupMenuTest::xopenMenuWindow() != nullptr; }));
            EXPECT_EQ (XPopupMenuTest::xmenuRows(), 1);
            // Takes the editor and its cards away while the menu is still up, so the closing below
            // reports to a card that is gone.
            if (destroy)
                editor.reset();
            ASSERT_TRUE (XPopupMenuTest::xcloseMenu());
            // Gives the menu's result time to be delivered; without it the check below could pass
            // merely because nothing had arrived yet.
            GuiTestSupport::pumpMessages (40);
            // The record lives in the editor, so it can be read only in the pass that kept the
            // editor.
            if (! destroy)
                EXPECT_TRUE (xtakeActions().empty()) << "a dismissed menu asks for nothing";
        }
    }

    //==============================================================================
    // The context menu: the option items first, in every operating mode.
    TEST_F (XTaldorDSPCard, TheOptionItemsOpenTheMenuAndAskForTheirActions)
    {
        // CAN is on as well, yet the expected menu goes from the controller item straight to the
        // separator: the CAN option has a button but no item here.
        auto& processor = xprocessor ({ true, false, true, true, false }, { 20, 20, 220, 300 });
        xshowCards();
        auto& card = xcardOf (processor);
        ASSERT_TRUE (xrightClickOpensMenu (card));

        const auto rows = xprepareMenu (card);
        const auto top = xtopLevel (rows);
        // Guards the range of three taken just below.
        ASSERT_GE (top.size(), 3u);
        // The options that are on, then a separator; the scheduler option is off.
        EXPECT_EQ (std::vector<int> (top.begin(), top.begin() + 3), (std::vector<int> { Card::C_itemWebInterface, Card::C_itemController, -1 }));
        EXPECT_EQ (xfindRow (rows, Card::C_itemWebInterface)->xdescribe(), "Edit Project Web Interface Configuration #56");
        EXPECT_EQ (xfindRow (rows, Card::C_itemController)->xdescribe(), "Edit Project Universal Controller Configuration #58");
        EXPECT_EQ (xfindRow (rows, Card::C_itemScheduler), nullptr);
        // The Cabrelon card's items follow: a Taldor processor has presets and no 3rd-party item.
        EXPECT_EQ (xfindRow (rows, 51), nullptr);
        EXPECT_NE (xfindRow (rows, 41), nullptr);

        // The scheduler item is chosen although its option is off and the menu does not show it:
        // the choice goes by the number alone. The actions are the same as those of the buttons.
        const std::pair<int, int> cases[] = { { Card::C_itemWebInterface, 0 }, { Card::C_itemScheduler, 1 }, { Card::C_itemController, 2 } };
        for (const auto& [item, action] : cases)
        {
            xtakeActions();
            xchoose (card, item);
            // Read directly after the choice, with no wait, unlike after a click with the pointer.
            const auto actions = xtakeActions();
            ASSERT_EQ (actions.size(), 1u) << "item " << item;
            EXPECT_EQ (actions[0].first, static_cast<XBaseObject*> (&card));
            EXPECT_EQ (actions[0].second, action);
        }

        // Other numbers reach the device card: Copy asks the display to copy.
        xchoose (card, 41);
        // The last pass of the loop emptied the record, so this one request has to be the whole of
        // it.
        EXPECT_EQ (xcardEditor().requests, StringArray { "copy" });
    }

    TEST_F (XTaldorDSPCard, InRunTimeModeTheMenuHoldsOnlyTheOptionItems)
    {
        auto& processor = xprocessor ({ false, false, true, false, false });
        auto& plain = xprocessor ({}, { 300, 20, 200, 300 }, "Plain");
        xshowCards();
        auto& card = xcardOf (processor);
        // Both cards are switched, the one with an option and the plain one, to show that what
        // remains comes from the option.
        card.XsetGUIOperatingMode (KorvelGUIRunTimeMode, false);
        xcardOf (plain).XsetGUIOperatingMode (KorvelGUIRunTimeMode, false);

        // Separators are left out, so the comparison fails on any further item, whether at the top
        // or in a submenu.
        std::vector<int> items;
        for (const auto& row : xprepareMenu (card))
            if (! row.separator)
                items.push_back (row.id);
        EXPECT_EQ (items, (std::vector<int> { Card::C_itemController }));
        // An entirely empty menu passes as well; only an item that could be chosen would fail.
        for (const auto& row : xprepareMenu (xcardOf (plain)))
            EXPECT_TRUE (row.separator) << row.xdescribe();
    }

    //==============================================================================
    TEST_F (XTaldorDSPCard, ThePresetOperationsWorkOnTheProcessorsValues)
    {
        auto& processor = xprocessor ({});
        ASSERT_NE (processor.XcreateDefaultChild(), nullptr) << "the model's default schematic";
        xshowCards();
        auto& card = xcardOf (processor);

        // Preset 6 has to be missing beforehand, otherwise finding it after the copy would prove
        // nothing.
        ASSERT_FALSE (processor.XhasPresetDefined (6));
        EXPECT_TRUE (card.XcopyValueToPreset (6));
        EXPECT_TRUE (processor.XhasPresetDefined (6));
        EXPECT_TRUE (card.XremovePreset (6));
        EXPECT_FALSE (processor.XhasPresetDefined (6));

        // The display reaches them for its selected cards.
        auto& display = xcardEditor();
        // The display's handlers work on its selection, so the card has to be selected before they
        // are called.
        display.XguiComponentSingleSelectRequestHandler (&card);
        // Naming the base class calls its handler directly, past an override in the editor's
        // class. Preset 9 keeps this part apart from the direct calls with 6.
        display.XSelectableDisplay::XguiComponentCopyValueToPresetRequestHandler (9);
        EXPECT_TRUE (processor.XhasPresetDefined (9));
        display.XSelectableDisplay::XguiComponentRemovePresetRequestHandler (9);
        EXPECT_FALSE (processor.XhasPresetDefined (9));

        // Without a processor model: the debug line and false.
        Card bare (nullptr);
        // The capture has to be in place before the two calls, as their debug lines are part of
        // what is checked.
        XLogCapture log (XLogLevelDebug);
        EXPECT_FALSE (bare.XcopyValueToPreset (6));
        EXPECT_FALSE (bare.XremovePreset (6));
        EXPECT_TRUE (log.XgetText().contains ("XTaldorDSPDeviceGUIComponent::XcopyValueToPreset: Invalid data model"));
        EXPECT_TRUE (log.XgetText().contains ("XTaldorDSPDeviceGUIComponent::XremovePreset: Invalid data model"));
    }

    TEST_F (XTaldorDSPCard, TheFactoryMakesTheCardsOfTheTaldorDevices)
    {
        auto& processor = xaddProcessor ("Rack");
        auto& wallPlate = xaddDevice<XTaldorQvdIODevice> (C_wallPlateID, { 250, 20, 200, 200 }, "Wall");
        auto& controller = xaddController ("Lobby", { 480, 20, 200, 150 });
        xshowCards();

        EXPECT_NE (xcard<XTaldorDSPDeviceGUIComponent> (processor), nullptr);
        // A wall plate is another device class than the processor, yet it gets the same kind of
        // card.
        EXPECT_NE (xcard<XTaldorDSPDeviceGUIComponent> (wallPlate), nullptr);
        EXPECT_NE (xcard<XTaldorControlDeviceGUIComponent> (controller), nullptr);
        // xcard() gives null when the device's card is of another type, so the controller's card
        // is not a processor card as well.
        EXPECT_EQ (xcard<XTaldorDSPDeviceGUIComponent> (controller), nullptr);
    }
}
