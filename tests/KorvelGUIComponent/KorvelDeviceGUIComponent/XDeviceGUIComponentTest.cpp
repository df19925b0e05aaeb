#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceCardTestSupport.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XPlainDeviceCards.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XBellaforteDSPDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelDataModel/KorvelDevice/XGenericDevice.h"

/*  The device card as the system view shows it: its mapping lines and colours read from
    screenshots of the editor, its menu opened by a real right click, and the requests its items
    send to the editor. The devices are generic devices of the designer tables, their model
    revised to support configuration mapping, control mapping or both; the card under test is
    the plain device card, which the factory is asked to make in the generic card's place. */
namespace XDeviceGUIComponentTest
{
    using namespace XDeviceCardTest;

    constexpr KorvelObjectID C_genericID = 701004;
    constexpr KorvelObjectID C_genericCardID = 400012;
    constexpr uint64 C_unitID = 0x001122334455ull;
    const String C_unitMac ("00-11-22-33-44-55");

    // A plain device card that hides the mapping state after its initialisation, as a view
    // derived from the cards may.
    class XHiddenStateCard : public XDeviceGUIComponent
    {
    public:
        using XDeviceGUIComponent::XDeviceGUIComponent;
        void XobjectInitialize() override
        {
            XDeviceGUIComponent::XobjectInitialize();
            xsetMappingStateShown (false);
        }
    };

    class XDeviceGUIComponentTest : public XDeviceCardFixture
    {
    protected:
        void SetUp() override
        {
            XDeviceCardFixture::SetUp();
            if (IsSkipped())
                return;
            // The plain device card in the generic card's place.
            XBaseObject::XsetTestObjectMaker (&xmakeSchematicTestObject, { C_genericCardID });
            xextraMaker() = [this] (KorvelObjectID id, const void* data, KorvelObjectID&, bool&, bool&) -> XBaseObject*
            {
                if (id != C_genericCardID)
                    return nullptr;
                auto* model = dynamic_cast<XComponent*> (static_cast<XBaseObject*> (const_cast<void*> (data)));
                if (hideState)
                    return new XHiddenStateCard (model);
                return new XDeviceGUIComponent (model);
            };
        }

        // A generic device whose model supports the mappings given.
        XGenericDevice& xdevice (bool config, bool control, Rectangle<int> area = { 100, 100, 160, 160 })
        {
            StringPairArray revision;
            revision.set ("CONF_MAP", config ? "TRUE" : "FALSE");
            revision.set ("CTL_MAP", control ? "TRUE" : "FALSE");
            EXPECT_TRUE (xreviseDeviceDefinition (C_genericID, revision));
            return xaddDevice<XGenericDevice> (C_genericID, area, "Amp");
        }

        bool hideState = false;
    };

    //==============================================================================
    // A card whose model is no device: the card connectivity view with the four edit items, no
    // device ID.
    TEST_F (XDeviceGUIComponentTest, ACardWithoutADeviceOffersTheEditItemsAndNoDeviceID)
    {
        XDeviceGUIComponent card (nullptr);
        card.XobjectInitialize();

        bool shown = false;
        const auto rows = xprepareMenu (card, &shown);
        EXPECT_TRUE (shown);
        StringArray lines;
        for (const auto& row : rows)
            lines.add (row.xdescribe());
        EXPECT_EQ (lines, StringArray ({ "Copy #41", "Delete #40", "---", "Move to Top #42", "Move to Back #43" }));

        XLogCapture log;
        EXPECT_EQ (card.XgetDeviceID(), 0);
        EXPECT_EQ (log.XcountErrorLines ("XDeviceGUIComponent->XgetDeviceID : Null data model"), 1);
        EXPECT_EQ (card.XgetMinimumWidth(), XDeviceGUIComponent::C_minimumWidth);
        EXPECT_EQ (card.XgetMinimumHeight(), XDeviceGUIComponent::C_minimumHeight);
        EXPECT_TRUE (card.XgetCandidateDeviceList().isEmpty());
        EXPECT_TRUE (card.XgetImportCandidateList().isEmpty());
        EXPECT_EQ (card.XgetExtraBottomSpace(), 0);
    }

    // The mapping lines and the body colour for every combination the model's definition and
    // mapping state give, read from screenshots.
    TEST_F (XDeviceGUIComponentTest, TheMappingLinesAndTheBodyShowTheMappingState)
    {
        struct Case
        {
            const char* what;
            bool config, control, mapped;
            const char* controlIP;
            bool moving, hidden;
            const char* macLine;        // null: no MAC line
            bool macGrey;
            const char* controlLine;    // null: no control-IP line
            bool controlGrey;
            bool mappableBody;
        };
        const Case cases[] = {
            { "configuration only, unmapped", true, false, false, "", false, false, "Mac : Not Mapped", false, nullptr, false, true },
            { "configuration only, mapped", true, false, true, "", false, false, "Mac : 00-11-22-33-44-55", true, nullptr, false, false },
            { "both, unmapped, no address", true, true, false, "", false, false, "Mac : Not Mapped", false, "Control IP : Not Defined", false, true },
            { "both, mapped, an address", true, true, true, "192.168.1.20", false, false, "Mac : 00-11-22-33-44-55", true, "Control IP : 192.168.1.20", true, false },
            { "control only, no address", false, true, false, "", false, false, nullptr, false, "Control IP : Not Defined", false, false },
            { "control only, an address", false, true, false, "10.0.0.7", false, false, nullptr, false, "Control IP : 10.0.0.7", true, false },
            { "configuration only, unmapped, moving", true, false, false, "", true, false, nullptr, false, nullptr, false, false },
            { "both, mapped, the state hidden", true, true, true, "", false, true, "Mac : Not Mapped", false, "Control IP : Not Defined", false, false },
        };

        const auto brown = XDeviceGUIComponent::C_unmappedLineColour, grey = XDeviceGUIComponent::C_mappedLineColour;
        EXPECT_EQ (brown.getARGB(), 0xFFA52A2Au);
        EXPECT_EQ (grey.getARGB(), 0xFF808080u);
        ASSERT_NE (xunits().xaddTaldorDSP (C_unitID, "Rack", "RACK-MODEL"), nullptr);

        int caseNumber = 0;
        for (const auto& c : cases)
        {
            hideState = c.hidden;
            auto& device = xdevice (c.config, c.control);
            if (c.mapped)
                ASSERT_TRUE (device.XmapPhysicalDevice ((int64) C_unitID)) << c.what;
            if (String (c.controlIP).isNotEmpty())
                device.XsetControlDeviceID (c.controlIP);
            xshowCards();
            auto* card = xcard (device);
            ASSERT_NE (card, nullptr) << c.what;
            ASSERT_EQ (card->XisMappingStateShown(), ! c.hidden) << c.what;
            if (c.moving)
                card->XstartMoveResize();
            card->repaint();
            GuiTestSupport::pumpMessages (20);

            const auto screen = xscreenshot ("device-card-" + String (++caseNumber));
            const int h = card->getHeight();
            const bool both = c.macLine != nullptr && c.controlLine != nullptr;
            if (c.macLine != nullptr)
                xexpectLine (screen, *card, h - 11, h, c.macGrey ? grey : brown, c.macLine, c.what);
            if (c.controlLine != nullptr)
                xexpectLine (screen, *card, both ? h - 25 : h - 11, both ? h - 14 : h, c.controlGrey ? grey : brown, c.controlLine, c.what);
            if (c.macLine == nullptr && c.controlLine == nullptr)
            {
                EXPECT_EQ (xink (screen, *card, h - 25, h, brown).count, 0) << c.what;
                EXPECT_EQ (xink (screen, *card, h - 25, h, grey).count, 0) << c.what;
            }
            if (! both)
                EXPECT_EQ (xink (screen, *card, h - 25, h - 16, c.macGrey || c.controlGrey ? grey : brown).count, 0)
                    << c.what << ": a single line sits in the bottom 15 pixels";

            xexpectBody (screen, *card, c.mappableBody ? XGUIConnectivityComponent::XcolourWithAlpha (XGUIConstant::C_deviceMappableBaseColour, 0.6f)
                                                      : XGUIConstant::C_deviceDefaultBaseColour, c.what);
            EXPECT_EQ (card->XgetBaseColour(), XGUIConstant::C_deviceDefaultBaseColour) << c.what << ": the base colour is put back";

            if (c.moving)
                card->XendMoveResize();
            editor.reset();
            project->XremoveChild (dynamic_cast<XBaseObject*> (&device));    // the project's undo keeps it
        }
        EXPECT_EQ (XGUIConnectivityComponent::XcolourWithAlpha (XGUIConstant::C_deviceMappableBaseColour, 0.6f).getARGB(), 0x99A0A0A0u);
    }

    // Both mappings make the card 10 pixels taller; the limits hold whatever the IO columns need.
    TEST_F (XDeviceGUIComponentTest, BothMappingsAddTenPixelsAndTheLimitsHold)
    {
        auto& configOnly = xdevice (true, false, { 50, 50, 160, 160 });
        auto& both = xdevice (true, true, { 250, 50, 160, 160 });
        auto& neither = xdevice (false, false, { 450, 50, 160, 160 });
        xshowCards();
        auto* single = xcard (configOnly);
        auto* taller = xcard (both);
        auto* plain = xcard (neither);
        ASSERT_TRUE (single != nullptr && taller != nullptr && plain != nullptr);

        EXPECT_EQ (taller->XgetMinimumHeight(), single->XgetMinimumHeight() + XDeviceGUIComponent::C_mappingLineStep);
        EXPECT_EQ (single->XgetMinimumHeight(), plain->XgetMinimumHeight());
        EXPECT_GE (plain->XgetMinimumHeight(), XDeviceGUIComponent::C_minimumHeight);
        EXPECT_GE (plain->XgetMinimumWidth(), XDeviceGUIComponent::C_minimumWidth);

        // The model read keeps the extra height (it is set again from the model each time).
        taller->XobtainDataFromModel();
        EXPECT_EQ (taller->XgetMinimumHeight(), single->XgetMinimumHeight() + XDeviceGUIComponent::C_mappingLineStep);

        // Never smaller than the minimum; an editor may grow it up to 300 by 800.
        taller->XsetComponentSize (20, 20);
        EXPECT_EQ (taller->getWidth(), taller->XgetMinimumWidth());
        EXPECT_EQ (taller->getHeight(), taller->XgetMinimumHeight());
        taller->XsetComponentSize (160, 160);
        int minX = 10000, minY = 10000, maxX = 0, maxY = 0, growW = 0, growH = 0, shrinkW = -10000, shrinkH = -10000;
        taller->XcalculateBoundingBox (minX, minY, maxX, maxY, growW, growH, shrinkW, shrinkH);
        EXPECT_EQ (growW, XDeviceGUIComponent::C_maximumWidth - 160);
        EXPECT_EQ (growH, XDeviceGUIComponent::C_maximumHeight - 160);
    }

    // The four edit items, in editing mode with drag and drop only; each asks the editor and
    // changes nothing itself.
    TEST_F (XDeviceGUIComponentTest, TheEditItemsAskTheEditorAndAppearOnlyWhereTheDisplayEdits)
    {
        auto& device = xdevice (true, false);
        xshowCards();
        auto* card = xcard (device);
        ASSERT_NE (card, nullptr);

        EXPECT_TRUE (xrightClickOpensMenu (*card));
        EXPECT_EQ (xdescribeMenu ([&] { PopupMenu m; card->XpreparePopup (&m); return m; }()),
                   StringArray ({ "Copy #41", "Delete #40", "---", "Move to Top #42", "Move to Back #43" }));

        struct Choice { int item; const char* request; };
        const Choice choices[] = { { 40, "delete" }, { 41, "copy" }, { 42, "move to top" }, { 43, "move to back" } };
        for (const auto& choice : choices)
        {
            xcardEditor().requests.clear();
            xchoose (*card, choice.item);
            EXPECT_EQ (xcardEditor().requests, StringArray (choice.request)) << choice.item;
        }
        EXPECT_EQ (project->XgetNumberOfChild(), 1) << "the card itself deletes nothing";

        // Nothing for a dismissed menu; any other number is logged by the view base.
        XLogCapture log;
        xcardEditor().requests.clear();
        xchoose (*card, 0);
        xchoose (*card, 44);
        EXPECT_TRUE (xcardEditor().requests.isEmpty());
        EXPECT_EQ (log.XcountErrorLines ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=44"), 1);
        EXPECT_EQ (log.XcountAllLines (XLogLevelError), 1);

        struct Mode { const char* what; KorvelGUIOperatingMode mode; bool dragAndDrop; };
        const Mode modes[] = { { "run-time", KorvelGUIRunTimeMode, true }, { "no drag and drop", KorvelGUIEditingMode, false } };
        for (const auto& m : modes)
        {
            card->XsetGUIOperatingMode (m.mode, m.dragAndDrop);
            bool shown = false;
            EXPECT_TRUE (xprepareMenu (*card, &shown).empty()) << m.what;
            EXPECT_TRUE (shown) << m.what;
        }
    }

    // The factory makes each card of its view-twin ID over its model and initialises it.
    TEST_F (XDeviceGUIComponentTest, TheFactoryMakesEachCardInitialised)
    {
        XBaseObject::XsetTestObjectMaker (&xmakeSchematicTestObject);
        auto& device = xdevice (true, false);
        struct Row { KorvelObjectID id; std::function<bool (XBaseObject*)> isKind; const char* what; };
        const Row rows[] = {
            { 400000, [] (XBaseObject* o) { return typeid (*o) == typeid (XDeviceGUIComponent); }, "device card" },
            { 400010, [] (XBaseObject* o) { return dynamic_cast<X3rdPartyDeviceGUIComponent*> (o) != nullptr; }, "3rd-party card" },
            { 400011, [] (XBaseObject* o) { return dynamic_cast<XIP232DeviceGUIComponent*> (o) != nullptr; }, "IP232 card" },
            { 400012, [] (XBaseObject* o) { return dynamic_cast<XGenericDeviceGUIComponent*> (o) != nullptr; }, "generic card" },
            { 400015, [] (XBaseObject* o) { return dynamic_cast<XBellaforteDSPDeviceGUIComponent*> (o) != nullptr; }, "Bellaforte card" },
        };
        for (const auto& row : rows)
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (row.id, nullptr, dynamic_cast<XBaseObject*> (&device)));
            ASSERT_NE (made, nullptr) << row.what;
            EXPECT_TRUE (row.isKind (made.get())) << row.what;
            auto* card = dynamic_cast<XDeviceGUIComponent*> (made.get());
            ASSERT_NE (card, nullptr) << row.what;
            EXPECT_EQ (card->XgetDataModel(), dynamic_cast<XComponent*> (&device)) << row.what;
            EXPECT_TRUE (card->XisMappingStateShown()) << row.what << ": initialised";
            EXPECT_EQ (card->XgetBaseColour(), XGUIConstant::C_deviceDefaultBaseColour) << row.what;
            EXPECT_EQ (card->XgetBorderColour(), Colours::black) << row.what;
        }
    }
}
