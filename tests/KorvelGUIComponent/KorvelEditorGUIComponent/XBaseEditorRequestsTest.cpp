#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorTestSupport.h"
#include "KorvelBaseObject/XEmbeddedTableSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XCANControllerContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonMiniDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XVawenDevice.h"
#include "KorvelDataModel/KorvelDevice/XBellaforteDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorQvdIODevice.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorDSPDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDisplayTestSupport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XObjectPropertyDisplay.h"
#include "KorvelGUIComponent/XPopupMenuTestSupport.h"

// What the editor base asks of its host and of its views: the child editor of a double-clicked
// object or of a card's special action, closing it and the open check; the preset highlights;
// the popup items; and the editors the containers have the factory make for themselves.
namespace XBaseEditorRequestsTest
{
    using namespace XEditorTest;

    constexpr KorvelObjectID C_gainModuleID = 5;
    // A module with parameters whose current values a preset can take.
    constexpr KorvelObjectID C_presetModuleID = 1;
    constexpr KorvelObjectID C_logicBlockID = 800000;
    constexpr KorvelObjectID C_variableModuleID = 2057;
    constexpr KorvelObjectID C_audioCardID = 65512;
    constexpr KorvelObjectID C_triggerCardID = 65520;
    constexpr KorvelObjectID C_genericDeviceID = 701004;
    constexpr KorvelObjectID C_controllerID = 701003;
    constexpr KorvelObjectID C_processorID = 701001;
    constexpr KorvelObjectID C_wallPlateID = 701023;
    constexpr KorvelObjectID C_bellaforteID = 701500;
    constexpr KorvelObjectID C_vawenDeviceID = 701021;
    constexpr KorvelObjectID C_miniDeviceID = 700110;
    constexpr KorvelObjectID C_canControllerID = 130025;
    constexpr KorvelObjectID C_requestsRectangleID = 112102;
    constexpr unsigned short C_objectComponentID = 17;

    class XBaseEditorRequestsTest : public XEditorFixture
    {
    protected:
        void SetUp() override
        {
            XEditorFixture::SetUp();
            definitions = std::make_unique<XEditorDefinitions>();
        }

        void TearDown() override
        {
            XEditorFixture::TearDown();
            definitions.reset();
        }

        XBaseEditor& xplainEditor (XBaseContainer& container)
        {
            editors.push_back (std::make_unique<XBaseEditor> (&container));
            editors.back()->XaddEditorListener (&host);
            return *editors.back();
        }

        // A view of a model as the editor's views are made (the factory, the editor as parent);
        // the model gets a known component ID first.
        std::unique_ptr<XBaseObject> xviewFor (XBaseEditor& editor, XBaseObject& model)
        {
            model.XsetComponentID (C_objectComponentID);
            return std::unique_ptr<XBaseObject> (model.XcreateGUIObject (static_cast<XComponent*> (&editor)));
        }

        std::unique_ptr<XEditorDefinitions> definitions;
        XRecordingEditorListener host;
        // What stand-in views write down; lives as long as the editors that own them.
        StringArray journal;
    };

    // The name of the first system module's owner when a device has one (the simple editor opens
    // only then).
    template <typename Device>
    String xsimpleEditorLine (Device& device)
    {
        XDSPModuleComponent* first = nullptr;
        XDSPModuleComponent* second = nullptr;
        XDSPModuleComponent* third = nullptr;
        device.XgetSystemModules (first, second, third);
        return first == nullptr ? String() : "edit simple " + String (C_objectComponentID) + " " + device.XgetComponentName();
    }
}

using namespace XBaseEditorRequestsTest;

// The double-click table: the model of the clicked view decides the request, the first match
// winning; IO cards and wall plates lacking their system modules open nothing.
TEST_F (XBaseEditorRequestsTest, ADoubleClickAsksForTheChildEditorThatFitsTheModel)
{
    ASSERT_TRUE (definitions->xloaded());
    auto& page = xmakeContainer (C_taldorPageID);
    auto& editor = xplainEditor (page);

    auto& wallPlate = xmakeModel<XTaldorQvdIODevice> (C_wallPlateID);
    auto& bellaforte = xmakeModel<XBellaforteDSPDevice> (C_bellaforteID);
    struct Case { const char* name; KorvelObjectID id; String expected; };
    const std::vector<Case> cases {
        { "generic device", C_genericDeviceID, "edit device 17" },
        { "controller (a container)", C_controllerID, "edit container 17 0 0" },
        { "DSP module", C_gainModuleID, "edit dsp 17" },
        { "control-logic block", C_logicBlockID, "edit ctl 17" },
        { "variable-channel module", C_variableModuleID, "edit awdsp 17" },
        { "audio card without its modules", C_audioCardID, {} },
        { "trigger card without its modules", C_triggerCardID, {} },
        { "drawing element", C_requestsRectangleID, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& model = xmakeModel (c.id);
        auto view = xviewFor (editor, model);
        ASSERT_NE (view, nullptr);
        host.xclear();
        editor.XguiComponentDoubleClickRequestHandler (view.get());
        EXPECT_EQ (host.lines, c.expected.isEmpty() ? StringArray() : StringArray (c.expected));
        if (c.expected.isNotEmpty())
            EXPECT_EQ (host.objects[0][0], c.expected.startsWith ("edit container") ? (const void*) dynamic_cast<XBaseContainer*> (&model)
                                                                                     : c.expected.startsWith ("edit device") ? (const void*) dynamic_cast<XBaseDevice*> (&model)
                                                                                     : (const void*) dynamic_cast<XComponent*> (&model));
        view.reset();
    }

    for (auto* device : { (XBaseObject*) &wallPlate, (XBaseObject*) &bellaforte })
    {
        auto view = xviewFor (editor, *device);
        ASSERT_NE (view, nullptr);
        host.xclear();
        editor.XguiComponentDoubleClickRequestHandler (view.get());
        const auto expected = device == &wallPlate ? xsimpleEditorLine (wallPlate) : xsimpleEditorLine (bellaforte);
        EXPECT_EQ (host.lines, expected.isEmpty() ? StringArray() : StringArray (expected)) << device->XgetObjectID();
    }

    // Cards that have their three system modules: a trigger card asks for the editor of its
    // processor's CPU module, any other card for that of its hardware module, each with the
    // system module.
    std::vector<std::unique_ptr<XBaseObject>> fixedModules;
    XDSPCompilableComponent* fixed[3] {};
    for (auto*& module : fixed)
    {
        fixedModules.emplace_back (XBaseObject::XcreateObject (C_gainModuleID, nullptr, nullptr));
        module = dynamic_cast<XDSPCompilableComponent*> (fixedModules.back().get());
        ASSERT_NE (module, nullptr);
    }
    for (const auto kind : { C_audioCardID, C_triggerCardID })
    {
        SCOPED_TRACE (kind == C_triggerCardID ? "trigger card with its modules" : "audio card with its modules");
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (&xmakeModel (kind));
        ASSERT_NE (card, nullptr);
        card->XsetSystemModules (fixed[0], fixed[1], fixed[2]);
        auto view = xviewFor (editor, *card);
        ASSERT_NE (view, nullptr);
        host.xclear();
        editor.XguiComponentDoubleClickRequestHandler (view.get());
        EXPECT_EQ (host.lines, StringArray ("edit micpre " + String (C_objectComponentID) + " " + card->XgetObjectDefinitionName()));
        const auto* edited = static_cast<XDSPModuleComponent*> (kind == C_triggerCardID ? fixed[2] : fixed[0]);
        ASSERT_EQ (host.objects.size(), (size_t) 1);
        EXPECT_EQ (host.objects[0], (std::vector<const void*> { static_cast<XDSPModuleComponent*> (card), edited,
                                                                static_cast<XDSPModuleComponent*> (fixed[1]) }));
        view.reset();
        card->XsetSystemModules (nullptr, nullptr, nullptr);
    }

    // Not a view: nothing.
    host.xclear();
    editor.XguiComponentDoubleClickRequestHandler (dynamic_cast<XBaseObject*> (&page));
    editor.XguiComponentDoubleClickRequestHandler (nullptr);
    EXPECT_TRUE (host.lines.isEmpty());
}

// A real double-click on a module's view in a schematic editor asks for its parameter editor.
TEST_F (XBaseEditorRequestsTest, ARealDoubleClickOnAModuleAsksForItsParameterEditor)
{
    auto& schematic = xmakeContainer (C_schematicID);
    auto& module = xaddChild (schematic, C_gainModuleID, { 100, 100, 120, 80 }, "Gain");
    auto& editor = xshow (xplainEditor (schematic));
    auto* view = xviewOf (editor, module);
    ASSERT_NE (view, nullptr);
    host.xclear();

    ASSERT_TRUE (xmoveTo (xonScreen (*view, { view->getWidth() / 2, 8 })));
    ASSERT_TRUE (GuiTestSupport::runXdotool ({ "click", "--repeat", "2", "--delay", "80", "1" }));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! host.xlinesStartingWith ("edit dsp").isEmpty(); }));
    EXPECT_EQ (host.xlinesStartingWith ("edit dsp"), StringArray ("edit dsp " + String (module.XgetComponentID())));
}

// The special actions of the processors' cards and of their controllers.
TEST_F (XBaseEditorRequestsTest, SpecialActionsOpenTheProjectsListsAndTheProcessorsParts)
{
    ASSERT_TRUE (definitions->xloaded());
    // The processor's model with the CAN-bus option (no model of the tables has it), so that the
    // processor holds a CAN controller.
    auto* row = XEmbeddedTable::XfindDefinition ("KorvelTaldorDeviceComponentConf_xml", (int) C_processorID);
    ASSERT_NE (row, nullptr);
    XmlElement withCAN (*row);
    withCAN.setAttribute ("CAN", "TRUE");
    XObjectDefinition::Ptr model (new XTaldorDeviceDefinition());
    ASSERT_EQ (model->XloadXML (&withCAN), (unsigned int) C_processorID);
    ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice, C_processorID, model));

    auto& project = xmakeContainer<XProjectContainer> (C_projectID);
    auto& processor = xaddChild<XTaldorDSPDevice> (project, C_processorID, { 40, 40, 200, 300 }, "Rack");
    auto& controller = xmakeModel<XTaldorControlDevice> (C_controllerID, &processor);
    controller.XsetComponentID (23);
    auto& loose = xmakeModel<XTaldorControlDevice> (C_controllerID);
    loose.XsetComponentID (24);
    auto& editor = xplainEditor (project);
    auto view = std::unique_ptr<XBaseObject> (processor.XcreateGUIObject (static_cast<XComponent*> (&editor)));
    ASSERT_NE (view, nullptr);

    const auto* schedule = dynamic_cast<XBaseContainer*> (project.XgetProjectScheduleContainer());
    const auto* logic = dynamic_cast<XBaseContainer*> (project.XgetProjectControlSchematicContainer());
    const auto* can = dynamic_cast<XBaseContainer*> (processor.XgetAssociatedCANControllerContainer());
    const String processorID (processor.XgetComponentID());
    struct Case { const char* name; XBaseObject* object; KorvelGUIAction action; String expected; const void* container; };
    const std::vector<Case> cases {
        { "schedule list", view.get(), 1, schedule != nullptr ? "edit container 65535 0 0" : "", schedule },
        { "control schematic", view.get(), 2, logic != nullptr ? "edit container 65534 0 1" : "", logic },
        { "CAN controller", view.get(), 5, can != nullptr ? "edit container " + processorID + " 1 0" : "", can },
        { "other action of a card", view.get(), 3, {}, nullptr },
        { "controller panel", &controller, 3, "edit container 23 0 0", dynamic_cast<XBaseContainer*> (&controller) },
        { "controller in its processor", &controller, 4, "edit container " + processorID + " 1 0", dynamic_cast<XBaseContainer*> (&controller) },
        { "controller outside a processor", &loose, 4, {}, nullptr },
        { "other action of a controller", &controller, 1, {}, nullptr },
    };
    // Every case below asks for something that exists: none may pass by asking for nothing.
    ASSERT_NE (schedule, nullptr) << "a project makes its schedule list";
    ASSERT_NE (logic, nullptr) << "a project makes its control schematic";
    ASSERT_NE (can, nullptr) << "this processor has a CAN controller";

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        host.xclear();
        editor.XguiComponentSpecialActionRequestHandler (c.object, c.action);
        EXPECT_EQ (host.lines, c.expected.isEmpty() ? StringArray() : StringArray (c.expected));
        if (c.expected.isNotEmpty() && ! host.objects.empty())
            EXPECT_EQ (host.objects[0][0], c.container);
    }
}

// Closing a child editor and the open check, by the model of the asking view.
TEST_F (XBaseEditorRequestsTest, ViewsCloseTheirChildEditorsAndAskWhetherTheyAreOpen)
{
    ASSERT_TRUE (definitions->xloaded());
    auto& page = xmakeContainer (C_taldorPageID);
    auto& editor = xplainEditor (page);
    struct Case { const char* name; KorvelObjectID id; String destroyLine; bool asksOpen; };
    const std::vector<Case> cases {
        { "generic device", C_genericDeviceID, "destroy device 17", false },
        { "controller (a container)", C_controllerID, "destroy container 17", false },
        { "DSP module", C_gainModuleID, "destroy parameter editor 17", true },
        { "control-logic block", C_logicBlockID, "destroy parameter editor 17", true },
        { "drawing element", C_requestsRectangleID, {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& model = xmakeModel (c.id);
        auto view = xviewFor (editor, model);
        ASSERT_NE (view, nullptr);

        host.xclear();
        editor.XguiComponentDestroyChildEditorRequestHandler (view.get());
        EXPECT_EQ (host.lines, c.destroyLine.isEmpty() ? StringArray() : StringArray (c.destroyLine));

        for (const bool open : { false, true })
        {
            host.xclear();
            host.editorOpen = open;
            bool opened = ! open;
            editor.XguiComponentCheckChildEditorOpenedHandler (view.get(), opened);
            EXPECT_EQ (opened, c.asksOpen && open);
            EXPECT_EQ (host.lines.size(), c.asksOpen ? 1 : 0);
        }
        view.reset();
    }
}

// Preset highlights: the module whose preset is defined lights up, the others not, a view whose
// model is of the wrong kind never; preset 1000 clears every highlight.
TEST_F (XBaseEditorRequestsTest, PresetHighlightsFollowTheModelsAndPreset1000ClearsThem)
{
    ASSERT_TRUE (definitions->xloaded());
    // Modules read from a design have their current values, which a preset takes.
    auto& schematic = xmakeContainer<XSchematicContainer> (C_schematicID);
    const String design = "<KORVEL><SCHEMATIC DEF_ID=\"130005\">"
                          "<COMPONENT DEF_ID=\"1\" COMP_ID=\"10\" NAME=\"With\" X=\"40\" Y=\"40\"/>"
                          "<COMPONENT DEF_ID=\"1\" COMP_ID=\"11\" NAME=\"Without\" X=\"240\" Y=\"40\"/></SCHEMATIC></KORVEL>";
    ASSERT_TRUE (schematic.XloadContainerXMLFromDataBuffer (design.toRawUTF8(), design.getNumBytesAsUTF8()));
    auto* withPreset = dynamic_cast<XDSPModuleComponent*> (schematic.XgetChildComponent (10));
    auto* without = dynamic_cast<XDSPModuleComponent*> (schematic.XgetChildComponent (11));
    ASSERT_NE (withPreset, nullptr);
    ASSERT_NE (without, nullptr);
    ASSERT_TRUE (withPreset->XsetCurrentValueToPreset (3));
    auto& editor = xshow (xplainEditor (schematic));
    auto* stranger = new XDisplayTest::XFakeModuleView (journal, "stranger");
    editor.XaddChild (stranger);
    stranger->XsetPresetHighlightState (true);

    auto* lit = xviewOf<XGUIComponent> (editor, *withPreset);
    auto* dark = xviewOf<XGUIComponent> (editor, *without);
    ASSERT_NE (lit, nullptr);
    ASSERT_NE (dark, nullptr);

    struct Step { unsigned short preset; bool lit; };
    for (const auto& step : { Step { 3, true }, Step { 4, false }, Step { 3, true }, Step { 1000, false } })
    {
        SCOPED_TRACE (step.preset);
        editor.XsetEditorComponentPresetHighlightState (step.preset);
        EXPECT_EQ (lit->XisPresetHighlighted(), step.lit);
        EXPECT_FALSE (dark->XisPresetHighlighted());
        EXPECT_FALSE (stranger->XisPresetHighlighted());
    }

    stranger->Xset3rdPartyControlHighlightState (true);
    editor.XsetEditorComponent3rdPartyControlConfigHighlightState();
    EXPECT_FALSE (lit->Xis3rdPartyControlHighlighted());
    EXPECT_FALSE (stranger->Xis3rdPartyControlHighlighted());
}

// The 3rd-party highlight of processor cards: a Taldor processor's card is a Cabrelon device card
// too, so the processor kinds are asked first; a processor with a configuration lights up, one
// without does not.
TEST_F (XBaseEditorRequestsTest, ThirdPartyHighlightsLightTheProcessorsThatHaveConfigurations)
{
    ASSERT_TRUE (definitions->xloaded());
    auto& project = xmakeContainer<XProjectContainer> (C_projectID);
    auto& configured = xaddChild<XTaldorDSPDevice> (project, C_processorID, { 40, 40, 200, 300 }, "Configured");
    auto& plain = xaddChild<XTaldorDSPDevice> (project, C_processorID, { 300, 40, 200, 300 }, "Plain");
    for (auto* device : { &configured, &plain })
        if (device->XgetNumberOfChild() == 0)
            ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    auto* schematic = dynamic_cast<XSchematicContainer*> (configured.XgetAllChildrenArray().getFirst());
    ASSERT_NE (schematic, nullptr);
    auto* gain = dynamic_cast<XDSPModuleComponent*> (XBaseObject::XcreateObject (C_gainModuleID, schematic, nullptr));
    ASSERT_NE (gain, nullptr);
    ASSERT_TRUE (gain->XreConstructIOPointsFromDefinition());
    schematic->XaddChild (gain);
    ASSERT_TRUE (configured.Xset3rdPartyControlConfig (0, gain->XgetComponentID(), "Gain"));
    ASSERT_TRUE (configured.Xhas3rdPartyConfigDefined());
    ASSERT_FALSE (plain.Xhas3rdPartyConfigDefined());

    auto& editor = xshow (xplainEditor (project));
    auto* lit = xviewOf<XGUIComponent> (editor, configured);
    auto* dark = xviewOf<XGUIComponent> (editor, plain);
    ASSERT_NE (dynamic_cast<XTaldorDSPDeviceGUIComponent*> (lit), nullptr);
    ASSERT_NE (dynamic_cast<XCabrelonDeviceGUIComponent*> (lit), nullptr);
    ASSERT_NE (dark, nullptr);

    editor.XsetEditorComponent3rdPartyControlConfigHighlightState();
    EXPECT_TRUE (lit->Xis3rdPartyControlHighlighted());
    EXPECT_FALSE (dark->Xis3rdPartyControlHighlighted());
}

// The popup's Paste (44) is enabled while the copy buffer holds anything, its Undo (45) while the
// container can undo; outside the editing state it offers nothing. Its items paste and undo.
TEST_F (XBaseEditorRequestsTest, ThePopupOffersPasteAndUndoWhenTheyCanWork)
{
    auto& page = xmakeContainer (C_taldorPageID);
    auto& rectangle = xaddChild (page, C_requestsRectangleID, { 100, 100, 60, 40 });
    auto& editor = xshow (xplainEditor (page));
    dynamic_cast<XUndoableContainer&> (page).XclearUndoBuffer();

    const auto items = [&editor]
    {
        PopupMenu menu;
        EXPECT_TRUE (editor.XprepareDisplayPopup (&menu));
        std::map<int, bool> found;
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID != 0)
                found[it.getItem().itemID] = it.getItem().isEnabled;
        return found;
    };

    EXPECT_EQ (items(), (std::map<int, bool> { { 44, false }, { 45, false } }));

    editor.XguiComponentSingleSelectRequestHandler (xviewOf (editor, rectangle));
    editor.XcopySelectedDataModelComponents();
    EXPECT_EQ (items(), (std::map<int, bool> { { 44, true }, { 45, false } }));

    XSelectableDisplay::XpopupMenuCallback (XBaseEditor::C_popupPasteID, &editor);
    EXPECT_EQ (page.XgetNumberOfChild(), 2);
    EXPECT_EQ (items(), (std::map<int, bool> { { 44, true }, { 45, true } }));

    XSelectableDisplay::XpopupMenuCallback (XBaseEditor::C_popupUndoID, &editor);
    EXPECT_EQ (page.XgetNumberOfChild(), 1);

    // A real right click on an empty spot shows them: Paste, a separator, Undo.
    const auto emptySpot = xonScreen (editor, { 500, 400 });
    ASSERT_TRUE (XPopupMenuTest::xrightClickOpensMenu (emptySpot));
    EXPECT_EQ (XPopupMenuTest::xmenuRows(), 3);
    xscreenshot ("base-editor-popup");
    ASSERT_TRUE (XPopupMenuTest::xcloseMenu());

    editor.XsetEditingState (false);
    EXPECT_TRUE (items().empty());
    // Outside the editing state a right click shows no menu (the wait for one runs out).
    EXPECT_FALSE (XPopupMenuTest::xrightClickOpensMenu (emptySpot)) << "nothing to offer outside the editing state";
}

// Each container hands itself to the factory as its object root: the editor it makes shows that
// very container (a derived pointer passed as is would be read at the wrong address).
TEST_F (XBaseEditorRequestsTest, TheEditorsAContainerMakesShowThatContainer)
{
    ASSERT_TRUE (definitions->xloaded());
    struct Made
    {
        std::unique_ptr<XBaseObject> editor;
        const XBaseContainer* expected;
    };
    std::vector<std::pair<String, Made>> made;
    const auto own = [] (XBaseObject* editor) { return std::unique_ptr<XBaseObject> (editor); };

    auto& project = xmakeContainer<XProjectContainer> (C_projectID);
    auto& device = xaddChild (project, C_processorID, { 40, 40, 200, 300 }, "Rack");
    made.push_back ({ "project", Made { own (project.XcreateObjectEditorForChild (nullptr, &device)), &project } });

    auto& canController = xmakeContainer (C_canControllerID);
    auto& canPage = xaddChild<XBaseContainer> (canController, C_canPageID);
    {
        KorvelEditingPanelType type {};
        Array<XBaseObject*> editors;
        EXPECT_TRUE (canController.XcreateObjectEditor (nullptr, type, editors));
        for (auto* e : editors)
            made.push_back ({ "CAN controller", Made { own (e), &canPage } });
    }

    for (const auto id : { C_vawenDeviceID, C_miniDeviceID })
    {
        auto& panelDevice = xmakeModel<XBaseContainer> (id);
        // Its page, as a device placed in a project gets it.
        if (auto* vawen = dynamic_cast<XVawenDevice*> (&panelDevice))
            vawen->XcreateDefaultChild();
        else if (auto* mini = dynamic_cast<XCabrelonMiniDevice*> (&panelDevice))
            mini->XcreateDefaultChild();
        ASSERT_GT (panelDevice.XgetNumberOfChild(), 0) << id;
        auto* page = dynamic_cast<XBaseContainer*> (panelDevice.XgetAllChildrenArray().getFirst());
        KorvelEditingPanelType type {};
        Array<XBaseObject*> editors;
        EXPECT_TRUE (panelDevice.XcreateObjectEditor (nullptr, type, editors)) << id;
        for (auto* e : editors)
            made.push_back ({ String (id), Made { own (e), page } });
    }

    EXPECT_EQ (made.size(), 4u);
    for (auto& [name, entry] : made)
    {
        auto* editor = dynamic_cast<XBaseEditor*> (entry.editor.get());
        ASSERT_NE (editor, nullptr) << name;
        EXPECT_EQ (editor->XgetDataModelContainerObject(), entry.expected) << name;
    }
}

// The property grid shows the views of the editor that loaded it last. When that editor goes, it
// takes its views out of the grid (an edit made there later reaches no dead view); an editor
// that did not load the grid leaves it alone when it goes.
TEST_F (XBaseEditorRequestsTest, AnEditorThatGoesTakesItsViewsOutOfThePropertyGrid)
{
    auto& page = xmakeContainer (C_taldorPageID, C_windowWidth, C_windowHeight);
    auto& rectangle = xaddChild (page, C_requestsRectangleID, { 100, 100, 60, 40 });
    auto& other = xmakeContainer (C_taldorPageID, C_secondWindowWidth, C_windowHeight);
    auto& loading = xplainEditor (page);
    auto& bystander = xplainEditor (other);
    xshowSideBySide (loading, bystander);

    // A real click on the rectangle's border selects it; the release loads the grid.
    ASSERT_TRUE (xclick (xonScreen (*xviewOf (loading, rectangle), { 2, 20 })));
    ASSERT_EQ (loading.XgetNumberOfSelectedComponents(), 1);
    auto* grid = XObjectPropertyPanel::XgetInstance()->XgetPropertyDisplay();
    ASSERT_NE (grid, nullptr);
    ASSERT_TRUE (grid->XgetPropertyList().XhasData (KorvelPropertyX));

    editors.erase (editors.begin() + 1);   // the bystander
    EXPECT_TRUE (grid->XgetPropertyList().XhasData (KorvelPropertyX)) << "not the bystander's views";

    editors.clear();
    EXPECT_FALSE (grid->XgetPropertyList().XhasData (KorvelPropertyX));
    var moved (300);
    grid->XpropertyDataChangedHandler (KorvelPropertyX, moved);
    int x = 0, y = 0, w = 0, h = 0;
    dynamic_cast<XSizableComponent&> (rectangle).XgetComponentDimension (x, y, w, h);
    EXPECT_EQ (x, 100) << "the edit reached nothing";
}
