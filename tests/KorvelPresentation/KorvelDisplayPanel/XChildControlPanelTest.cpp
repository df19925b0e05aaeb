#include "XPanelTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelAWDSP/XAWDSPModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
#include "KorvelDataModel/KorvelContainer/XExpandableControlPanelContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageButtonComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPIOModuleComponent.h"
#include "KorvelDataModel/KorvelDevice/XGenericDevice.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelPresentation/KorvelDisplayPanel/XControlPanel.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XXMLReader.h"

namespace XChildControlPanelTest
{
    using namespace XPanelTest;

    constexpr KorvelObjectID C_gainModuleID = 5;           // GAIN___0
    constexpr KorvelObjectID C_analogInputModuleID = 3;    // InAnlg_0, the mic/line input card module
    constexpr KorvelObjectID C_hardware8ModuleID = 65500;  // HW8____0
    constexpr KorvelObjectID C_cpuModuleID = 65499;        // CPU____0
    constexpr KorvelObjectID C_systemModuleID = 65502;     // SYS____0
    constexpr KorvelObjectID C_taldorSystemModuleID = 65504;
    constexpr KorvelObjectID C_taldorSecondCoreModuleID = 65518;
    constexpr KorvelObjectID C_numericModuleID = 800001;   // NIN____C
    constexpr int C_missingModuleMessage = 242;

    // A device whose first control page is no control display, its second a real one.
    class XOddPagesDevice : public XGenericDevice
    {
    public:
        bool XcreateObjectControlPanel (XBaseObject* owner, Array<XBaseObject*>& displays, StringArray& names) override
        {
            displays.add (XBaseObject::XcreateObject (130021, nullptr, nullptr));
            names.add ("Odd");
            page = std::make_unique<XControlPanelContainer>();
            page->XsetContainerSize (300, 200);
            page->XsetName ("Real");
            displays.add (page->XcreateControlDisplay (owner));
            names.add ("Real");
            return true;
        }

        std::unique_ptr<XControlPanelContainer> page;
    };

    // A schematic shown by a schematic editor that the top-level panel hosts; the modules of the
    // tests lie in it.
    class XChildControlPanelTest : public XPanelFixture
    {
    protected:
        void SetUp() override
        {
            XPanelFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            schematic = &xmakeContainer<XSchematicContainer> (C_schematicID, 1200, 900);
            xhostEditor<XSchematicEditor> (C_schematicEditorID, *schematic);
            ASSERT_NE (parentPanel->XgetEditor(), nullptr);
        }

        template <typename Module = XDSPModuleComponent>
        Module& xmodule (KorvelObjectID id, const String& name, Point<int> at = { 200, 100 })
        {
            return xaddChild<Module> (*schematic, id, { at.x, at.y, 60, 40 }, name);
        }

        // The controls of the module panel's page bound to parameter `parameter`.
        int xcontrolsOf (unsigned short componentID, int parameter)
        {
            auto* page = parentPanel->XgetChildControlPanelContainer (componentID);
            if (page == nullptr)
                return -1;
            int count = 0;
            for (auto* child : page->XgetAllChildrenArray())
                if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
                    if (auto* address = control->XgetFirstControlParamID(); address != nullptr && address->XgetDSPParamID() == parameter)
                        ++count;
            return count;
        }

        static Rectangle<int> xsize (XBaseTitleBarPanel& panel)
        {
            int width = 0, height = 0;
            panel.XgetSize (width, height);
            return { 0, 0, width, height };
        }

        XSchematicContainer* schematic = nullptr;
    };
}

using namespace XChildControlPanelTest;

//==============================================================================
// A module request opens a panel over the module's page, sized by the page, titled with the
// module's name; a second request shows the same panel again.
TEST_F (XChildControlPanelTest, AModuleRequestOpensItsPanelAndASecondShowsItAgain)
{
    struct Case { const char* kind; KorvelObjectID id; const char* layout; };
    const Case cases[] = { { "dsp", C_gainModuleID, "GAIN___0" }, { "ctl", C_numericModuleID, "NIN____C" } };

    unsigned short next = 10;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        auto& module = xmodule<XCompilableComponent> (c.id, String ("Module ") + c.kind);
        const unsigned short id = next++;
        const int before = parentPanel->XgetNumberOfChildPanels();

        auto request = [&]
        {
            if (auto* dsp = dynamic_cast<XDSPModuleComponent*> (&module))
                parentPanel->XeditDSPParameterRequest (id, dsp);
            else
                parentPanel->XeditCTLParameterRequest (id, dynamic_cast<XCTLModuleComponent*> (&module));
        };

        request();
        auto* panel = parentPanel->XgetChildControlPanel (id);
        ASSERT_NE (panel, nullptr);
        auto* page = parentPanel->XgetChildControlPanelContainer (id);
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (page->XgetComponentName(), String (c.layout));
        EXPECT_EQ (page->XgetParent(), static_cast<XBaseObject*> (&module)) << "the page is attached to its module";
        EXPECT_EQ (panel->XgetParentPanel(), parentPanel.get());
        EXPECT_EQ (panel->getParentComponent(), parentPanel.get());
        EXPECT_TRUE (panel->XisPanelVisible());
        EXPECT_EQ (panel->XgetTitleBar()->XgetTitleName(), module.XgetComponentName());
        EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), before + 1);

        // The module's new attributes: beside it at the panel's scale, page + 4 by page + 27.
        auto* attributes = module.XgetEditingAttributes();
        ASSERT_NE (attributes, nullptr);
        EXPECT_EQ (attributes->x, 230);
        EXPECT_EQ (attributes->y, 130);
        EXPECT_EQ (attributes->width, page->XgetContainerWidth() + 4);
        EXPECT_EQ (attributes->height, page->XgetContainerHeight() + 27);
        EXPECT_EQ (panel->XgetEditingComponentAttributePtr(), attributes);

        request();
        EXPECT_EQ (parentPanel->XgetChildControlPanel (id), panel) << "the same panel, not a second one";
        EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), before + 2);
    }

    // The last panel on screen where its bounds say: its 2-pixel dark outline at its right edge,
    // halfway down, over the light schematic one pixel further out.
    auto* shown = parentPanel->XgetChildControlPanel ((unsigned short) (next - 1));
    ASSERT_NE (shown, nullptr);
    shown->toFront (false);
    GuiTestSupport::pumpMessages (20);
    const auto screen = xscreenshot ("XChildControlPanel_ModulePanels");
    ASSERT_TRUE (screen.isValid());
    const int middle = shown->getHeight() / 2;
    auto grey = [] (uint32 pixel, int low, int high)
    {
        const Colour colour (pixel);
        return colour.getRed() == colour.getGreen() && colour.getGreen() == colour.getBlue()
            && colour.getRed() >= low && colour.getRed() <= high;
    };
    const int right = shown->getWidth();
    for (const int x : { right - 2, right - 1 })
        EXPECT_TRUE (grey (xpanelPixel (screen, *shown, { x, middle }), 0x30, 0x60))
            << x << ": " << Colour (xpanelPixel (screen, *shown, { x, middle })).toDisplayString (false);
    EXPECT_GE (Colour (xpanelPixel (screen, *shown, { right, middle })).getBrightness(), 0.75f);
}

// The channels a Cabrelon card's page is expanded for: its physical inputs when they are fewer
// than its inputs after the offset, else all of them; a second request re-expands.
TEST_F (XChildControlPanelTest, APhysicalInputCountBelowTheInputsCutsThePage)
{
    struct Case { int physical; int expected; };
    const Case cases[] = { { 8, 8 }, { 0, 16 }, { 20, 16 } };

    auto& card = xmodule<XDSPIOModuleComponent> (C_analogInputModuleID, "Inputs");
    card.XsetNumberOfInputConnection (16);
    ASSERT_EQ (card.XgetNumberOfInputConnection() - card.XgetNumberOfChannelInputConnectionOffset(), 16);
    const int before = parentPanel->XgetNumberOfChildPanels();

    int requests = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.physical);
        card.XsetNumberOfPhysicalInput (c.physical);
        parentPanel->XeditDSPParameterRequest (40, &card);
        ++requests;
        // Parameter 0 (gain) has one control per channel.
        EXPECT_EQ (xcontrolsOf (40, 0), c.expected);
        EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), before + requests);
    }
}

// The preamp panel over three modules and the resource pages: the page and title each request
// names, sized page + 4 by page + 17 at scale 1.0 (several modules keep no attributes).
TEST_F (XChildControlPanelTest, ThePreampAndResourcePanelsTakeTheirNamedPages)
{
    auto& card = xmodule<XDSPModuleComponent> (C_analogInputModuleID, "Inputs");
    auto& hardware = xmodule (C_hardware8ModuleID, "Hardware");
    auto& cpu = xmodule (C_cpuModuleID, "CPU");
    auto& system = xmodule (C_systemModuleID, "System");
    auto& taldorSystem = xmodule (C_taldorSystemModuleID, "System");
    auto& secondCore = xmodule (C_taldorSecondCoreModuleID, "System Core 2");
    taldorSystem.XsetDSPDeviceType (KorvelDSPTypeTaldor);

    struct Case { const char* name; unsigned short id; std::function<void()> request; const char* page; const char* title; };
    const Case cases[] = {
        { "preamp", 50, [&] { parentPanel->XeditDSPMicPreParameterRequest (50, "Cabrelon_8HW", &card, &hardware, &cpu); },
          "Cabrelon_8HW", "Mic/Line Pre Control Panel" },
        { "cabrelon resource", 51, [&] { parentPanel->XeditSystemMIPsRequest (51, &system, nullptr); },
          "DeviceResource", "Device Resource" },
        { "taldor resource", 52, [&] { parentPanel->XeditSystemMIPsRequest (52, &taldorSystem, &secondCore); },
          "TaldorDeviceResource", "Device Resource" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.request();
        auto* panel = parentPanel->XgetChildControlPanel (c.id);
        auto* page = parentPanel->XgetChildControlPanelContainer (c.id);
        ASSERT_NE (panel, nullptr);
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (page->XgetComponentName(), String (c.page));
        EXPECT_EQ (panel->XgetTitleBar()->XgetTitleName(), String (c.title));
        EXPECT_EQ (panel->XgetEditingComponentAttributePtr(), nullptr);
        double scale = 0.0;
        panel->XgetZoomScale (scale);
        EXPECT_EQ (scale, 1.0);
        // Page + 4 by page + 17, within the area the parent gives.
        int maxWidth = 0, maxHeight = 0;
        panel->XgetMaximumPanelSize (maxWidth, maxHeight);
        EXPECT_EQ (xsize (*panel), Rectangle<int> (0, 0, jmin (maxWidth, page->XgetContainerWidth() + 4),
                                                   jmin (maxHeight, page->XgetContainerHeight() + 17)));
    }
    EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");

    // A Taldor processor's preamp panel is made anew on a second request.
    card.XsetDSPDeviceType (KorvelDSPTypeTaldor);
    Component::SafePointer<XControlPanel> first (parentPanel->XgetChildControlPanel (50));
    parentPanel->XeditDSPMicPreParameterRequest (50, "Cabrelon_8HW", &card, &hardware, &cpu);
    EXPECT_EQ (first.getComponent(), nullptr) << "the open panel is deleted";
    ASSERT_NE (parentPanel->XgetChildControlPanel (50), nullptr);
    EXPECT_TRUE (parentPanel->XgetChildControlPanel (50)->XisPanelVisible());
}

// A request whose page cannot be made tells the user and keeps nothing of the attempt (its page
// released at once, no entry under the ID), however often it is tried.
TEST_F (XChildControlPanelTest, AMissingPageTellsTheUserAndKeepsNothing)
{
    auto& card = xmodule<XDSPModuleComponent> (C_analogInputModuleID, "Inputs");
    auto& hardware = xmodule (C_hardware8ModuleID, "Hardware");
    auto& cpu = xmodule (C_cpuModuleID, "CPU");
    auto& captured = xcaptureLog (XLogLevelError);
    const int before = parentPanel->XgetNumberOfChildPanels();

    for (int attempt = 0; attempt < 2; ++attempt)
        parentPanel->XeditDSPMicPreParameterRequest (60, "NoSuchPanel", &card, &hardware, &cpu);

    ASSERT_EQ (boxes.texts.size(), 2);
    EXPECT_EQ (boxes.texts[0], XLiteral::XgetString (C_missingModuleMessage));
    EXPECT_EQ (boxes.texts[0], String ("Cannot locate module for editing. Operation aborted."));
    EXPECT_EQ (boxes.texts[1], boxes.texts[0]);
    EXPECT_EQ (parentPanel->XgetChildControlPanelContainer (60), nullptr);
    EXPECT_EQ (parentPanel->XgetChildControlPanel (60), nullptr);
    EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), before);
    bool opened = true;
    parentPanel->XcheckDSPCTLParameterEditorOpenedRequest (60, opened);
    EXPECT_FALSE (opened);
    EXPECT_EQ (captured.XcountLinesContaining ("Cannot Parse XML from resource:Korvel_NoSuchPanel_xml"), 2);

    // Missing modules end the requests with their lines and no box.
    boxes.texts.clear();
    struct Case { std::function<void()> request; const char* line; };
    const Case cases[] = {
        { [&] { parentPanel->XeditDSPParameterRequest (61, nullptr); }, "XEditorPanel::XeditDSPParameterRequest: Cannot edit DSP component." },
        { [&] { parentPanel->XeditAWDSPParameterRequest (61, nullptr); }, "XEditorPanel::XeditAWDSPParameterRequest: Cannot edit DSP component." },
        { [&] { parentPanel->XeditCTLParameterRequest (61, nullptr); }, "XEditorPanel::XeditCTLParameterRequest: Cannot edit CTL component." },
        { [&] { parentPanel->XeditSimpleDSPDeviceParameterRequest (61, nullptr, "Title", nullptr); },
          "XEditorPanel::XeditSimpleDSPDeviceParameterRequest: Cannot edit DSP component." },
        { [&] { parentPanel->XeditDSPMicPreParameterRequest (61, "Cabrelon_8HW", &card, nullptr, &cpu); },
          "XEditorPanel::XeditDSPMicPreParameterRequest: Cannot edit DSP component." },
        { [&] { parentPanel->XeditDeviceControlContainerRequest (61, nullptr); },
          "XEditorPanel::XeditDeviceControlContainerRequest: Cannot edit Device component." },
    };
    for (const auto& c : cases)
    {
        auto& lines = xcaptureLog (XLogLevelError);
        c.request();
        EXPECT_EQ (lines.XcountLinesContaining (c.line), 1) << c.line;
    }
    EXPECT_TRUE (boxes.texts.isEmpty());
    EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), before);
}

// In a parent panel at zoom 0.5 under its 15-pixel bar, a module at (200, 100) with the view at
// (0, 0) proposes (230, 130), stored as (115, 72).
TEST_F (XChildControlPanelTest, ThePositionFollowsTheParentsZoom)
{
    parentPanel->XgetTitleBar()->XsetSliderScale (0.5);
    GuiTestSupport::pumpMessages (20);
    double scale = 0.0;
    parentPanel->XgetZoomScale (scale);
    ASSERT_EQ (scale, 0.5);

    auto& module = xmodule (C_gainModuleID, "Gain", { 200, 100 });
    parentPanel->XeditDSPParameterRequest (70, &module);
    auto* attributes = module.XgetEditingAttributes();
    ASSERT_NE (attributes, nullptr);
    EXPECT_EQ (attributes->x, 115);
    EXPECT_EQ (attributes->y, 72);
}

// A page button of the open preamp panel asks for the preamp page again: for a Taldor processor
// that makes the panel anew, which deletes the display whose button was pressed. The request is
// answered after the press has returned (run under ASan: nothing reads the deleted display).
TEST_F (XChildControlPanelTest, APageButtonThatRemakesItsOwnPanelIsAnsweredAfterThePress)
{
    ASSERT_TRUE (schematic->XloadContainerXMLFromResource ("CabrelonSchematic_xml"));
    schematic->XsetHardwarePanelName ("Cabrelon_8HW");
    String name;
    XDSPModuleComponent *micPre = nullptr, *hardware = nullptr, *cpu = nullptr, *system = nullptr;
    schematic->XgetSchematicMicPreModules (name, micPre, hardware, cpu, system);
    ASSERT_NE (micPre, nullptr);
    ASSERT_NE (cpu, nullptr);
    micPre->XsetDSPDeviceType (KorvelDSPTypeTaldor);

    auto* editor = dynamic_cast<XSchematicEditor*> (parentPanel->XgetEditor());
    ASSERT_NE (editor, nullptr);
    editor->XeditMicPreParameters();
    const unsigned short id = cpu->XgetComponentID();
    Component::SafePointer<XControlPanel> first (parentPanel->XgetChildControlPanel (id));
    ASSERT_NE (first.getComponent(), nullptr);

    // A page button on the page, asking for the preamp page.
    auto* page = parentPanel->XgetChildControlPanelContainer (id);
    ASSERT_NE (page, nullptr);
    auto* button = dynamic_cast<XDrawingPageButtonComponent*> (XBaseObject::XcreateObject (112016, page, nullptr));
    ASSERT_NE (button, nullptr);
    button->XsetPageName ("Korvel_MicPrePanel");
    button->XsetComponentPosition (4, 4);
    button->XsetComponentSize (60, 24);
    page->XaddChild (button);
    first->XsetSizeAndPosition (20, 30, 300, 200);
    GuiTestSupport::pumpMessages (20);

    auto* display = first->XgetDisplay();
    ASSERT_NE (display, nullptr);
    ASSERT_TRUE (xclick (display->localPointToGlobal (Point<int> (30, 14))));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return first.getComponent() == nullptr; })) << "the panel is made anew";
    auto* again = parentPanel->XgetChildControlPanel (id);
    ASSERT_NE (again, nullptr);
    EXPECT_TRUE (again->XisPanelVisible());
    EXPECT_EQ (again->XgetTitleBar()->XgetTitleName(), String ("Mic/Line Pre Control Panel"));
}

// A device control panel takes the device's pages; without a first control display it opens at
// 404 x 427. A second request shows the same panel; a device without pages opens nothing.
TEST_F (XChildControlPanelTest, ADeviceControlPanelHoldsTheDevicesPages)
{
    auto device = std::make_unique<XOddPagesDevice>();
    device->XsetName ("Odd Device");
    const int before = parentPanel->XgetNumberOfChildPanels();
    parentPanel->XeditDeviceControlContainerRequest (80, device.get());

    auto* panel = parentPanel->XgetChildDeviceControlPanel (80);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->XgetNumberOfPages(), 2);
    EXPECT_EQ (xsize (*panel), Rectangle<int> (0, 0, 404, 427));
    EXPECT_EQ (panel->XgetTitleBar()->XgetTitleName(), String ("Odd Device"));
    EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), before + 1);
    EXPECT_EQ (panel->XgetDisplay(), nullptr) << "the first page is no control display";
    panel->XpageChangeRequestHandler ("real");
    ASSERT_NE (panel->XgetDisplay(), nullptr);
    EXPECT_EQ (panel->XgetDisplay()->XgetDataModelContainerName(), String ("Real"));

    parentPanel->XeditDeviceControlContainerRequest (80, device.get());
    EXPECT_EQ (parentPanel->XgetChildDeviceControlPanel (80), panel);
    EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), before + 2);

    // The panel and its displays go before the device and its page.
    EXPECT_TRUE (parentPanel->XdeleteChildDeviceControlPanel (80));

    XGenericDevice bare;
    parentPanel->XeditDeviceControlContainerRequest (81, &bare);
    EXPECT_EQ (parentPanel->XgetChildDeviceControlPanel (81), nullptr);
    EXPECT_TRUE (boxes.texts.isEmpty());
}

// A variable-channel module's page is expanded for its number of channels, at creation and again
// on every later request (no table defines such modules: the test's own definition names the gain
// module's page, whose gain control is made once per channel).
TEST_F (XChildControlPanelTest, AVariableChannelModulesPageFollowsItsChannels)
{
    String error;
    auto element = XXMLReader::XparseText ("<DEFINITION ID=\"2057\" NAME=\"GAIN___0\" DESC=\"Mixer\" CHANNEL_PARAM=\"numCh\"/>", error);
    ASSERT_NE (element, nullptr) << error;
    XObjectDefinition::Ptr definition (new XAWDSPModuleDefinition());
    ASSERT_EQ (definition->XloadXML (element.get()), 2057u);
    ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryAWDSP, 2057, definition));

    auto& module = xmodule<XAWDSPModuleComponent> (2057, "Mixer");
    ASSERT_EQ (module.XgetObjectDefinitionName(), String ("GAIN___0"));
    const int before = parentPanel->XgetNumberOfChildPanels();

    struct Case { int channels; };
    int requests = 0;
    for (const Case c : { Case { 6 }, Case { 6 }, Case { 3 } })
    {
        SCOPED_TRACE (c.channels);
        module.XsetNumberOfChannel (c.channels);
        parentPanel->XeditAWDSPParameterRequest (45, &module);
        ++requests;
        ASSERT_NE (parentPanel->XgetChildControlPanel (45), nullptr);
        EXPECT_EQ (xcontrolsOf (45, 0), c.channels);
        EXPECT_EQ (parentPanel->XgetChildControlPanel (45)->XgetTitleBar()->XgetTitleName(), String ("Mixer"));
        EXPECT_EQ (parentPanel->XgetNumberOfChildPanels(), before + requests);
    }
    EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");
    EXPECT_TRUE (parentPanel->XdeleteChildControlPanel (45));
}

// A removed component takes its child editor panels (under its ID and under 65536 + its ID) and
// looks no further; only when it had none, its module control panel; only then its device
// control panel; and when it had nothing, the level-4 line.
TEST_F (XChildControlPanelTest, ARemovedComponentTakesItsPanelsOneKindAtATime)
{
    auto& page = xpage (false, 300, 200);
    auto& gain = xmodule (C_gainModuleID, "Gain");
    auto device = std::make_unique<XOddPagesDevice>();
    device->XsetName ("Odd Device");

    parentPanel->XeditContainerRequest (7, KorvelContainerComponentHeldByDevice, &page, 0);
    parentPanel->XeditDSPParameterRequest (7, &gain);
    parentPanel->XeditDeviceControlContainerRequest (7, device.get());
    ASSERT_NE (parentPanel->XgetChildEditorPanel (65543), nullptr);
    ASSERT_EQ (parentPanel->XgetChildEditorPanel (7), nullptr);
    ASSERT_NE (parentPanel->XgetChildControlPanel (7), nullptr);
    ASSERT_NE (parentPanel->XgetChildDeviceControlPanel (7), nullptr);

    struct Step { const char* what; bool editorPanel, modulePanel, devicePanel; int notFoundLines; };
    const Step steps[] = {
        { "the child editor panel under 65543 only", false, true, true, 0 },
        { "then the module control panel", false, false, true, 0 },
        { "then the device control panel", false, false, false, 0 },
        { "then nothing is left", false, false, false, 1 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        auto& captured = xcaptureLog (XLogLevelDebug);
        parentPanel->XeditComponentRemoveRequest (7);
        EXPECT_EQ (parentPanel->XgetChildEditorPanel (65543) != nullptr, step.editorPanel);
        EXPECT_EQ (parentPanel->XgetChildControlPanel (7) != nullptr, step.modulePanel);
        EXPECT_EQ (parentPanel->XgetChildControlPanelContainer (7) != nullptr, step.modulePanel);
        EXPECT_EQ (parentPanel->XgetChildDeviceControlPanel (7) != nullptr, step.devicePanel);
        EXPECT_EQ (captured.XcountLinesContaining ("XEditorPanel::XeditComponentRemoveRequest: component editing panel not found. ID:7"),
                   step.notFoundLines);
    }

    // Both child editor panels of a component go in one request, and the module's panel stays.
    auto& other = xpage (false, 300, 200);
    parentPanel->XeditContainerRequest (8, KorvelContainerComponentOwn, &page, 0);
    parentPanel->XeditContainerRequest (8, KorvelContainerComponentHeldByDevice, &other, 0);
    parentPanel->XeditDSPParameterRequest (8, &gain);
    parentPanel->XeditComponentRemoveRequest (8);
    EXPECT_EQ (parentPanel->XgetChildEditorPanel (8), nullptr);
    EXPECT_EQ (parentPanel->XgetChildEditorPanel (65544), nullptr);
    EXPECT_NE (parentPanel->XgetChildControlPanel (8), nullptr);
    EXPECT_TRUE (parentPanel->XdeleteChildControlPanel (8));
}
