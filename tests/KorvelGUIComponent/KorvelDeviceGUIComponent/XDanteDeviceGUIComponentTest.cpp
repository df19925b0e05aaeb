#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceCardTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XDanteDevice.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDanteDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceIPMappingDialog.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include <optional>

// The Dante card on the system view: its mapping menu over a registry of Dante units with given
// channel counts, and the control-IP dialog it opens, answered by real clicks.
namespace XDanteDeviceGUIComponentTest
{
    using namespace XDeviceCardTest;

    constexpr KorvelObjectID C_danteDeviceID = 701002;
    constexpr KorvelObjectID C_danteCardID = 400007;

    // A Dante device whose mapping support and parameter descriptions a test chooses (the
    // designer tables give a Dante model no control protocol with descriptions).
    class XCardTestDanteDevice : public XDanteDevice
    {
    public:
        using XDanteDevice::XDanteDevice;

        bool XisSupportConfigMapping() override    { return config.value_or (XDanteDevice::XisSupportConfigMapping()); }
        bool XisSupportControlMapping() override   { return control.value_or (XDanteDevice::XisSupportControlMapping()); }
        const OwnedArray<XGenericParameterIDDescription>* XgetGenericControlDeviceParamDescription() override
        {
            return descriptions.isEmpty() ? nullptr : &descriptions;
        }
        // The parameter the descriptions describe (the dialog's OK copies the edited values in).
        XDeviceGenericParameterID* XgetGenericControlDeviceParameter() override
        {
            return descriptions.isEmpty() ? XDanteDevice::XgetGenericControlDeviceParameter() : &parameter;
        }

        // Runs once, the next time the card asks which unit the device is mapped to: a unit can
        // leave the registry there, after the card listed the candidates and before it names them.
        uint64 XgetMappedDeviceID() override
        {
            if (auto action = std::exchange (onMappingAsked, {}))
                action();
            return XDanteDevice::XgetMappedDeviceID();
        }

        void xdescribe (int count)
        {
            descriptions.clear();
            for (int i = 0; i < count; ++i)
            {
                auto* description = descriptions.add (new XGenericParameterIDDescription());
                description->XsetName ("Parameter " + String (i + 1));
                description->XsetDataType ((KorvelGenericParamType) 2);
            }
        }

        std::optional<bool> config, control;
        OwnedArray<XGenericParameterIDDescription> descriptions;
        XDeviceGenericParameterID parameter;
        std::function<void()> onMappingAsked;
    };

    // The Dante card, counting its paints.
    class XCountingDanteCard : public XDanteDeviceGUIComponent
    {
    public:
        using XDanteDeviceGUIComponent::XDanteDeviceGUIComponent;
        void paint (Graphics& g) override
        {
            ++paints;
            XDanteDeviceGUIComponent::paint (g);
        }
        int paints = 0;
    };

    class XDanteCardTest : public XDeviceCardFixture
    {
    protected:
        void SetUp() override
        {
            XDeviceCardFixture::SetUp();
            if (IsSkipped())
                return;
            xextraMaker() = [] (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool&, bool&) -> XBaseObject*
            {
                if (id == C_danteDeviceID)
                {
                    gui = C_danteCardID;
                    return new XCardTestDanteDevice (static_cast<XPhysicalDevice*> (const_cast<void*> (data)));
                }
                if (id == C_danteCardID)
                    return new XCountingDanteCard (dynamic_cast<XComponent*> (static_cast<XBaseObject*> (const_cast<void*> (data))));
                return nullptr;
            };
            XBaseObject::XsetTestObjectMaker (&xmakeSchematicTestObject, { C_danteDeviceID, C_danteCardID });
        }

        void TearDown() override
        {
            if (auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstance())
                dialog->XdeactivateDialog();
            XDeviceCardFixture::TearDown();
            // The dialog's windows delete themselves after their modal state: none may cover the
            // windows of the tests that follow.
            GuiTestSupport::pumpUntil ([]
            {
                auto& desktop = Desktop::getInstance();
                for (int i = 0; i < desktop.getNumComponents(); ++i)
                    if (dynamic_cast<DialogWindow*> (desktop.getComponent (i)) != nullptr)
                        return false;
                return true;
            });
            XConsoleDeviceIPMappingDialog::XclearInstance();
        }

        // A Dante unit of the channel counts in the registry.
        void xaddUnit (uint64 id, const String& name, int inputs, int outputs, bool online)
        {
            ASSERT_NE (xunits().xaddDante (id, name, inputs, outputs, online), nullptr);
        }

        // A Dante device of the channel counts on the page.
        XCardTestDanteDevice& xdante (const String& name, int inputs, int outputs, Rectangle<int> area = { 20, 20, 200, 120 })
        {
            auto& device = xaddDevice<XCardTestDanteDevice> (C_danteDeviceID, area, name);
            device.XsetNumOfDanteInputOutput (0, inputs, outputs);
            return device;
        }

        XCountingDanteCard& xcardOf (XBaseDevice& device)
        {
            auto* card = xcard<XCountingDanteCard> (device);
            if (card == nullptr)
                throw std::runtime_error ("no Dante card");
            return *card;
        }

        static StringArray xlines (XGUIComponent& card)
        {
            StringArray lines;
            for (const auto& row : xprepareMenu (card))
                lines.add (row.xdescribe());
            return lines;
        }

        static String xunit (uint64 id, const String& name, bool online = true)
        {
            return name + " <" + macTextOf (id) + ">" + (online ? "" : " [OFF]");
        }

        static XConsoleDeviceIPMappingDialog& xdialog()    { return *XConsoleDeviceIPMappingDialog::XgetInstance(); }

        // The dialog in a modal window of its own on the desktop.
        static bool xdialogShowing()
        {
            return GuiTestSupport::pumpUntil ([]
            {
                auto* window = xdialog().getTopLevelComponent();
                return window != &xdialog() && window->isShowing() && window->isCurrentlyModal (false);
            });
        }

        // No modal window left, and the result its end posted delivered.
        static bool xnoDialog()
        {
            const bool closed = GuiTestSupport::pumpUntil ([] { return ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
            return GuiTestSupport::pumpPosted() && closed;
        }

        // A real click in the middle of a button of the open dialog (the pointer may already
        // stand there from the click before).
        static bool xclickButton (Button& button)
        {
            GuiTestSupport::pumpMessages (30);
            const bool clicked = xclick (button.getScreenBounds().getCentre());
            GuiTestSupport::pumpPosted();
            return clicked;
        }

        // The address the user entered, as the dialog holds it once it has taken it (the dialog
        // itself refuses malformed and ignores empty text typed into it, so the card's own checks
        // are reached by setting its screen up with the text), then a real click on OK.
        void xenterAndAccept (XBaseDevice& device, const String& text)
        {
            // The focus leaves the address field first: its focus loss takes the address it shows.
            ASSERT_TRUE (GuiTestSupport::takeFocus (xdialog().XgetOkButton()));
            GuiTestSupport::pumpPosted();
            xdialog().XgetScreen().XactivateScreen (text, device.XgetGenericControlDeviceParameter(), nullptr);
            ASSERT_TRUE (xclickButton (xdialog().XgetOkButton()));
        }

        static constexpr uint64 C_unitA = 0x00A0000000A1;
        static constexpr uint64 C_unitB = 0x00A0000000B2;
        static constexpr uint64 C_unitC = 0x00A0000000C3;
    };
}

using namespace XDanteDeviceGUIComponentTest;

TEST_F (XDanteCardTest, TheMenuHoldsTheMappingSubmenusTheDeviceSupports)
{
    xaddUnit (C_unitA, "Stage", 8, 8, true);
    auto& device = xdante ("Dante", 8, 8);
    xshowCards();
    auto& card = xcardOf (device);
    ASSERT_TRUE (xrightClickOpensMenu (card));

    const String map = XLabelText::XgetLabel (246);
    const String dante = map + " > " + XLabelText::XgetLabel (637);
    const String control = map + " > " + XLabelText::XgetLabel (638);
    const StringArray edits { "Copy #41", "Delete #40", "---", "Move to Top #42", "Move to Back #43" };

    struct Case { bool config, control, runTime; StringArray mapping; };
    const Case cases[] = {
        { true, false, false, { map + " >", dante + " >", dante + " > " + xunit (C_unitA, "Stage") + " #1000001", "---" } },
        { false, true, false, { map + " >", control + " >", control + " > " + XLabelText::XgetLabel (639) + " #999", "---" } },
        { true, true, false, { map + " >", dante + " >", dante + " > " + xunit (C_unitA, "Stage") + " #1000001",
                               control + " >", control + " > " + XLabelText::XgetLabel (639) + " #999", "---" } },
        { false, false, false, {} },
        { true, true, true, {} },
    };
    for (const auto& c : cases)
    {
        device.config = c.config;
        device.control = c.control;
        card.XsetGUIOperatingMode (c.runTime ? KorvelGUIRunTimeMode : KorvelGUIEditingMode, true);
        StringArray expected (c.mapping);
        if (! c.runTime)
            expected.addArray (edits);
        EXPECT_EQ (xlines (card), expected) << c.config << c.control << c.runTime;
    }

    // A control IP set: the item shows it and is ticked.
    device.config = false;
    device.control = true;
    card.XsetGUIOperatingMode (KorvelGUIEditingMode, true);
    device.XsetControlDeviceID ("10.1.2.3");
    EXPECT_EQ (xlines (card)[2], control + " > (10.1.2.3) - Change IP setting ... #999 [ticked]");
}

TEST_F (XDanteCardTest, UnitsOfTheSameChannelCountsAreOfferedAndChoosingMapsOrUnmaps)
{
    xaddUnit (C_unitA, "Stage", 8, 8, true);
    xaddUnit (C_unitB, "Wide", 8, 16, true);
    xaddUnit (C_unitC, "Booth", 8, 8, false);
    auto& eight = xdante ("Eight", 8, 8);
    auto& sixteen = xdante ("Sixteen", 8, 16, { 260, 20, 200, 120 });
    auto& none = xdante ("None", 2, 2, { 20, 200, 200, 120 });
    for (auto* device : { &eight, &sixteen, &none })
        device->config = true;
    xshowCards();
    ASSERT_TRUE (xrightClickOpensMenu (xcardOf (eight)));

    const String dante = XLabelText::XgetLabel (246) + " > " + XLabelText::XgetLabel (637) + " > ";
    StringArray expected { XLabelText::XgetLabel (246) + " >", XLabelText::XgetLabel (246) + " > " + XLabelText::XgetLabel (637) + " >",
                           dante + xunit (C_unitA, "Stage") + " #1000001", dante + xunit (C_unitC, "Booth", false) + " #1000002" };
    expected.addArray (StringArray { "---", "Copy #41", "Delete #40", "---", "Move to Top #42", "Move to Back #43" });
    EXPECT_EQ (xlines (xcardOf (eight)), expected);
    EXPECT_EQ (xlines (xcardOf (sixteen))[2], dante + xunit (C_unitB, "Wide") + " #1000001");
    EXPECT_EQ (xlines (xcardOf (none))[2], dante + XLabelText::XgetLabel (255) + " #1000 [disabled]");

    // Choosing maps, choosing the ticked unit unmaps, another maps again.
    auto& card = xcardOf (eight);
    struct Step { int item; int64 mapped; const char* ticked; };
    const Step steps[] = {
        { 1000001, (int64) C_unitA, "Stage" },
        { 1000001, 0, nullptr },
        { 1000002, (int64) C_unitC, "Booth" },
        { 1000001, (int64) C_unitA, "Stage" },
    };
    for (const auto& step : steps)
    {
        xprepareMenu (card);
        xchoose (card, step.item);
        EXPECT_EQ (eight.XgetDeviceID(), step.mapped) << step.item;
        const auto rows = xprepareMenu (card);
        int tickedRows = 0;
        for (const auto& row : rows)
            if (row.ticked)
            {
                ++tickedRows;
                EXPECT_TRUE (step.ticked != nullptr && row.text.startsWith (step.ticked)) << row.text;
            }
        EXPECT_EQ (tickedRows, step.ticked != nullptr ? 1 : 0);
    }

    // Items outside the list and the disabled item only log; the mapping stays.
    XLogCapture log (XLogLevelDebug);
    xprepareMenu (card);
    xchoose (card, 1000003);
    xchoose (card, 1000);
    xchoose (card, 1001);
    EXPECT_EQ (eight.XgetDeviceID(), (int64) C_unitA);
    EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XDanteDeviceGUIComponent->XperformPopupAction Unable to map device : "), 2);
    EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XDanteDeviceGUIComponent->XperformPopupAction ID pressed : 1000"), 1);

    // A unit that leaves the registry while the menu is made: no item for it, and its number is
    // not given to the next unit.
    eight.XunMapPhysicalDevice();
    eight.onMappingAsked = [this] { xunits().xremoveUnit (C_unitA); };
    const auto rows = xprepareMenu (card);
    ASSERT_EQ (xunits()->XgetDevice ((int64) C_unitA), nullptr);
    EXPECT_EQ (xfindRow (rows, 1000001), nullptr);
    ASSERT_NE (xfindRow (rows, 1000002), nullptr);
    EXPECT_EQ (xfindRow (rows, 1000002)->text, xunit (C_unitC, "Booth", false));
    xchoose (card, 1000002);
    EXPECT_EQ (eight.XgetDeviceID(), (int64) C_unitC);
    xunits().xaddDante (C_unitA, "Stage", 8, 8, true);
    xchoose (card, 1000001);
    EXPECT_EQ (eight.XgetDeviceID(), (int64) C_unitA);

    // A unit that leaves after the menu was made: the item chosen is resolved against that menu.
    xprepareMenu (card);
    xunits().xremoveUnit (C_unitC);
    ASSERT_EQ (xunits()->XgetDevice ((int64) C_unitC), nullptr);
    xchoose (card, 1000001);
    EXPECT_EQ (eight.XgetDeviceID(), 0);   // the ticked unit: unmapped
    xchoose (card, 1000001);
    EXPECT_EQ (eight.XgetDeviceID(), (int64) C_unitA);
    EXPECT_EQ (xlines (card)[2], dante + xunit (C_unitA, "Stage") + " #1000001 [ticked]");
    EXPECT_EQ (xlines (card)[3], "---");

    xscreenshot ("dante-card-mapped");
}

// After the program's end there is no registry: the submenu offers no unit and the card makes no
// registry nobody clears.
TEST_F (XDanteCardTest, AfterTheEndTheSubmenuOffersNoUnitAndMakesNoRegistry)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    xaddUnit (C_unitA, "Stage", 8, 8, true);
    auto& eight = xdante ("Eight", 8, 8);
    eight.config = true;
    xshowCards();
    auto& card = xcardOf (eight);

    EXPECT_EXIT (xexitAfterTheRegistryEnd ([&]
    {
        const auto lines = xlines (card);
        return lines.size() > 2 && lines[2] == XLabelText::XgetLabel (246) + " > " + XLabelText::XgetLabel (637) + " > "
                                                   + XLabelText::XgetLabel (255) + " #1000 [disabled]";
    }), ::testing::ExitedWithCode (0), "");
}

TEST_F (XDanteCardTest, TheIPDialogIsSizedByTheDescriptions)
{
    auto& device = xdante ("Dante", 2, 2);
    device.control = true;
    xshowCards();
    auto& card = xcardOf (device);

    struct Case { int descriptions; int height; };
    for (const Case c : { Case { 3, 255 }, Case { 0, 130 } })
    {
        device.xdescribe (c.descriptions);
        xprepareMenu (card);
        xchoose (card, XDanteDeviceGUIComponent::C_itemControlIP);
        ASSERT_TRUE (xdialogShowing());
        EXPECT_EQ (xdialog().getWidth(), 640);
        EXPECT_EQ (xdialog().getHeight(), c.height);
        EXPECT_EQ (xdialog().getTopLevelComponent()->getName(), XLabelText::XgetLabel (640));
        EXPECT_EQ (xdialog().XgetScreen().XgetRowCount(), c.descriptions);
        // On the screen: the window's area is the dialog's, the root (black) right outside it.
        // The taller window of the case before may still be leaving the X screen, so the shot
        // is taken again until the root shows outside, within the usual wait.
        const auto shown = xdialog().getScreenBounds();
        EXPECT_EQ (shown.getWidth(), 640);
        EXPECT_EQ (shown.getHeight(), c.height);
        Image screen;
        auto pixel = [&screen] (int x, int y) { return GuiTestSupport::pixelAt (screen, x, y) & 0x00FFFFFFu; };
        GuiTestSupport::pumpUntil ([&]
        {
            screen = xscreenshot ("dante-card-ip-dialog-" + String (c.descriptions));
            return pixel (shown.getX() + 2, shown.getBottom() + 1) == 0u && pixel (shown.getRight() + 1, shown.getY() + 2) == 0u;
        });
        EXPECT_NE (pixel (shown.getX() + 2, shown.getY() + 2), 0u);
        EXPECT_NE (pixel (shown.getRight() - 3, shown.getBottom() - 3), 0u);
        EXPECT_EQ (pixel (shown.getX() + 2, shown.getBottom() + 1), 0u);
        EXPECT_EQ (pixel (shown.getRight() + 1, shown.getY() + 2), 0u);
        ASSERT_TRUE (xclickButton (xdialog().XgetCancelButton()));
        ASSERT_TRUE (xnoDialog());
    }
}

TEST_F (XDanteCardTest, AcceptedAddressesAreSetAndRefusedOnesAskAgain)
{
    auto& other = xdante ("Amp", 2, 2, { 260, 20, 200, 120 });
    other.control = true;
    other.XsetControlDeviceID ("10.9.9.9");
    auto& device = xdante ("Dante", 2, 2);
    device.control = true;
    xshowCards();
    auto& card = xcardOf (device);

    const String used = XLiteral::XgetString (233) + "10.9.9.9" + XLiteral::XgetString (234) + "Amp" + XLiteral::XgetString (235);
    const String invalid = XLiteral::XgetString (53);
    struct Case
    {
        const char* before;
        StringArray entered;     // each entry but the last is refused and asked for again
        StringArray warnings;
        const char* after;
        bool modified;
    };
    const Case cases[] = {
        { "", { "10.1.1.5" }, {}, "10.1.1.5", true },
        { "10.1.1.5", { "" }, {}, "", true },
        { "10.1.1.5", { "10.1.1.5" }, {}, "10.1.1.5", true },
        { "10.1.1.5", { "1.2.3", "300.1.1.1", "10.1.1.6" }, { invalid, invalid }, "10.1.1.6", true },
        { "10.1.1.5", { "10.9.9.9", "10.1.1.7" }, { used }, "10.1.1.7", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entered.joinIntoString ("|"));
        if (String (c.before).isEmpty())
            device.XclearControlDeviceID();
        else
            device.XsetControlDeviceID (c.before);
        device.XsetModifiedState (false);
        boxes.texts.clear();

        xprepareMenu (card);
        xchoose (card, XDanteDeviceGUIComponent::C_itemControlIP);
        for (int i = 0; i < c.entered.size(); ++i)
        {
            ASSERT_TRUE (xdialogShowing());
            // Opened, or opened again, with the device's address as it is.
            EXPECT_EQ (xdialog().XgetScreen().XgetIPEditor().getText(), device.XgetControlDeviceIP());
            EXPECT_EQ (device.XgetControlDeviceIP(), String (c.before));
            xenterAndAccept (device, c.entered[i]);
        }
        ASSERT_TRUE (xnoDialog());
        EXPECT_EQ (boxes.texts, c.warnings);
        EXPECT_EQ (device.XgetControlDeviceIP(), String (c.after));
        EXPECT_EQ (device.XgetControlMappedDeviceID(), String (c.after).isEmpty() ? 0 : XBaseDevice::XcomputeControlDeviceID (c.after));
        EXPECT_EQ (device.XisModified(), c.modified);
    }
    EXPECT_EQ (device.XgetControlMappedDeviceID(), (int64) 0x0F0000000A010107);
    EXPECT_EQ (other.XgetControlDeviceIP(), "10.9.9.9");
}

TEST_F (XDanteCardTest, CancelChangesNothingAndDoesNotRepaint)
{
    auto& device = xdante ("Dante", 2, 2);
    device.control = true;
    device.XsetControlDeviceID ("10.1.1.5");
    // A card the dialog has nothing to do with: what the window system repaints (the window
    // taking the focus back) reaches both cards, what the card repaints only the first.
    auto& bystander = xdante ("Bystander", 2, 2, { 260, 20, 200, 120 });
    xshowCards();
    auto& card = xcardOf (device);
    auto& other = xcardOf (bystander);

    struct Case { bool accept; bool repainted; };
    for (const Case c : { Case { false, false }, Case { true, true } })
    {
        device.XsetModifiedState (false);
        xprepareMenu (card);
        xchoose (card, XDanteDeviceGUIComponent::C_itemControlIP);
        ASSERT_TRUE (xdialogShowing());
        xdialog().XgetScreen().XactivateScreen ("10.1.1.8", device.XgetGenericControlDeviceParameter(), nullptr);
        GuiTestSupport::pumpMessages (100);
        const int paints = card.paints;
        const int otherPaints = other.paints;
        ASSERT_TRUE (xclickButton (c.accept ? xdialog().XgetOkButton() : xdialog().XgetCancelButton()));
        ASSERT_TRUE (xnoDialog());
        GuiTestSupport::pumpMessages (100);
        EXPECT_EQ (card.paints - paints > other.paints - otherPaints, c.repainted) << c.accept;
        EXPECT_EQ (device.XgetControlDeviceIP(), c.accept ? "10.1.1.8" : "10.1.1.5");
        EXPECT_EQ (device.XisModified(), c.accept);
    }
}

TEST_F (XDanteCardTest, ACardDestroyedWithItsDialogOpenHearsNothing)
{
    auto& device = xdante ("Dante", 2, 2);
    device.control = true;
    device.xdescribe (2);
    xshowCards();
    auto& card = xcardOf (device);
    xprepareMenu (card);
    xchoose (card, XDanteDeviceGUIComponent::C_itemControlIP);
    ASSERT_TRUE (xdialogShowing());

    // The device and its card go while the dialog is up; its OK then reaches neither.
    ASSERT_NE (xdialog().XgetScreen().XgetCallerAttributes(), nullptr);
    editor.reset();
    container.reset();
    GuiTestSupport::pumpMessages (20);
    EXPECT_EQ (xdialog().XgetScreen().XgetCallerAttributes(), nullptr);
    ASSERT_TRUE (xclickButton (xdialog().XgetOkButton()));
    EXPECT_TRUE (xnoDialog());
    EXPECT_TRUE (boxes.texts.isEmpty());
}
