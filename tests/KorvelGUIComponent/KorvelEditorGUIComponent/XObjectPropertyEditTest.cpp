#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelDataModel/KorvelContainer/XUndoableContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/XTaldorControlDeviceTestSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XSchematicViewTestSupport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XPropertyGridTestSupport.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyComboBox.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>

/*  Edits made in the property grid: applied to every loaded object in one undo step of the edited
    container, read back from the objects, the owner of an IO point recorded for undo, the kind
    loaded last taking the edit, and the controller's master time-out that no option names. The
    grid stands in a window of its own beside the schematic editor of the view tests; values are
    typed with real X input. */
namespace XObjectPropertyEditTest
{
    using namespace XSchematicViewTest;
    using namespace XPropertyGridTest;

    constexpr int C_gridX = 760;
    constexpr int C_gridWidth = 400;
    constexpr int C_gridHeight = 700;

    class XGridEditFixture : public XSchematicViewFixture
    {
    protected:
        void SetUp() override
        {
            XSchematicViewFixture::SetUp();
            if (IsSkipped())
                return;
            gridWindow = std::make_unique<XGridWindow> (Rectangle<int> (C_gridX, C_windowY, C_gridWidth, C_gridHeight));
            grid = &gridWindow->grid;
            GuiTestSupport::pumpMessages (20);
        }

        void TearDown() override
        {
            grid = nullptr;
            gridWindow.reset();
            XSchematicViewFixture::TearDown();
        }

        XUndoableContainer& xundoable()
        {
            auto* undoable = dynamic_cast<XUndoableContainer*> (&xcontainer());
            if (undoable == nullptr)
                throw std::runtime_error ("the test page keeps no undo steps");
            return *undoable;
        }

        // Real X input into the text box of a row: a click into it, everything selected, the
        // text typed and Return.
        bool xtypeInto (int row, const String& text)
        {
            auto* ui = grid->XgetPropertyBox (row)->XgetPropertyUI();
            const auto centre = ui->localPointToGlobal (ui->getLocalBounds().getCentre());
            bool ok = GuiTestSupport::xdotoolClickAt (centre);
            GuiTestSupport::pumpUntil ([ui] { return ui->hasKeyboardFocus (true); });
            ok = ok && GuiTestSupport::xdotoolKey (*gridWindow, "ctrl+a");
            ok = ok && GuiTestSupport::runXdotool ({ "type", "--delay", "20", text });
            GuiTestSupport::pumpMessages (40);
            ok = ok && GuiTestSupport::xdotoolKey (*gridWindow, "Return");
            GuiTestSupport::pumpPosted();
            return ok;
        }

        std::unique_ptr<XGridWindow> gridWindow;
        XObjectPropertyDisplay* grid = nullptr;
    };

    //==============================================================================
    TEST_F (XGridEditFixture, AValueTypedForThreeComponentsIsOneUndoStepThatOneUndoTakesBack)
    {
        auto& a = xaddBlock ({ 20, 20, 100, 60 }, xpoints (1, KorvelIOBehaviorInput), xpoints (1, KorvelIOBehaviorOutput), "A");
        auto& b = xaddBlock ({ 20, 140, 100, 60 }, xpoints (1, KorvelIOBehaviorInput), xpoints (1, KorvelIOBehaviorOutput), "B");
        auto& c = xaddBlock ({ 30, 260, 100, 60 }, xpoints (1, KorvelIOBehaviorInput), xpoints (1, KorvelIOBehaviorOutput), "C");
        xshowEditor();
        Array<XGUISizableComponent*> views;
        for (auto* block : { &a, &b, &c })
            views.add (xview<XGUISizableComponent> (*block));
        ASSERT_FALSE (views.contains (nullptr));

        auto& page = xundoable();
        const int steps = page.XgetUndoStepCount();
        grid->XloadPropertyPanel (&page, &views, true, true);
        ASSERT_TRUE (grid->XisRowShown (3));
        // The X values differ: the box shows the marker, typing a value sends it to all three.
        auto* xBox = dynamic_cast<XInt32InputTextBox*> (grid->XgetPropertyBox (3));
        ASSERT_NE (xBox, nullptr);
        EXPECT_EQ (xBox->XgetEditor().getText(), XPropertyInputBox::C_multipleDataMarker);

        ASSERT_TRUE (xtypeInto (3, "300"));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return c.XgetComponentX() == 300; }));
        for (auto* block : { &a, &b, &c })
            EXPECT_EQ (block->XgetComponentX(), 300) << block->XgetComponentName();
        EXPECT_EQ (page.XgetUndoStepCount(), steps + 1);
        // Read back from the objects: one value now.
        EXPECT_EQ (xBox->XgetEditor().getText(), "300");
        EXPECT_FALSE (xBox->XisDiffering());
        GuiTestSupport::screenshot ("property-grid-three-blocks-edited");

        page.XperformUndoAction();
        EXPECT_EQ (a.XgetComponentX(), 20);
        EXPECT_EQ (b.XgetComponentX(), 20);
        EXPECT_EQ (c.XgetComponentX(), 30);
    }

    TEST_F (XGridEditFixture, AnIOPointsEditRecordsTheComponentThatOwnsIt)
    {
        auto& block = xaddBlock ({ 40, 40, 120, 80 }, xpoints (2, KorvelIOBehaviorInput), xpoints (1, KorvelIOBehaviorOutput), "Owner");
        xshowEditor();
        auto* blockView = xview<XGUIConnectivityComponent> (block);
        ASSERT_NE (blockView, nullptr);
        Array<XGUIIO*> points { blockView->XgetInputGUIPointObject (1) };
        ASSERT_NE (points[0], nullptr);
        auto* model = block.XgetInputPoint (1);
        ASSERT_NE (model, nullptr);
        const String before = model->XgetPointLabel();

        auto& page = xundoable();
        const int steps = page.XgetUndoStepCount();
        grid->XloadPropertyPanel (&page, &points, true, true);
        ASSERT_TRUE (grid->XisRowShown (73));

        ASSERT_TRUE (xtypeInto (73, "Mic"));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return model->XgetPointLabel() == "Mic"; })) << model->XgetPointLabel();
        EXPECT_EQ (page.XgetUndoStepCount(), steps + 1);

        // The step holds a copy of the owner, not of the point.
        KorvelUndoActionType action = KorvelUndoActionNone;
        XBaseObject* copy = nullptr;
        ASSERT_TRUE (page.XpopUndoBuffer (action, copy));
        std::unique_ptr<XBaseObject> owned (copy);
        EXPECT_EQ (action, KorvelUndoActionModify);
        ASSERT_NE (dynamic_cast<XTestBlockModel*> (copy), nullptr);
        EXPECT_EQ (copy->XgetComponentID(), block.XgetComponentID());
        EXPECT_NE (copy, static_cast<XBaseObject*> (&block));
        EXPECT_EQ (model->XgetPointLabel(), "Mic");
        EXPECT_NE (before, "Mic");
    }

    //==============================================================================
    // Which objects an edit reaches: the kind loaded last, every non-null object of it, the
    // editor's container only when nothing is selected; and with no container no undo step.
    TEST_F (XGridEditFixture, AnEditGoesToTheKindLoadedLastAndOnlyToIt)
    {
        XRecordingSelection<> components (2);
        XRecordingSelection<XGUILink> linkModels (2);
        XRecordingSelection<XGUIIO> pointModels (2);
        auto& links = linkModels.views;
        auto& points = pointModels.views;
        // A null entry of a list is passed over.
        components.views.add (nullptr);
        links.insert (0, nullptr);
        for (int i = 0; i < 2; ++i)
            for (auto* model : { &components[i], &linkModels[i], &pointModels[i] })
                model->xrow (1, "old");

        struct Step { const char* name; std::function<void()> load; void* reached; };
        const Step steps[] = {
            { "components", [&] { grid->XloadPropertyPanel (nullptr, &components.views, true, true); }, &components },
            { "links after components", [&] { grid->XloadPropertyPanel (nullptr, &components.views, true, true);
                                               grid->XloadPropertyPanel (nullptr, &links, true, true); }, &linkModels },
            { "points after links", [&] { grid->XloadPropertyPanel (nullptr, &links, true, true);
                                          grid->XloadPropertyPanel (nullptr, &points, true, true); }, &pointModels },
            { "components after points", [&] { grid->XloadPropertyPanel (nullptr, &points, true, true);
                                                grid->XloadPropertyPanel (nullptr, &components.views, true, true); }, &components },
        };
        int count = 0;
        for (const auto& s : steps)
        {
            for (int i = 0; i < 2; ++i)
                for (auto* model : { &components[i], &linkModels[i], &pointModels[i] })
                    model->edits.clear();
            s.load();
            ASSERT_TRUE (grid->XisRowShown (1)) << s.name;
            var value ("new " + String (++count));
            grid->XpropertyDataChangedHandler (1, value);
            const std::pair<void*, XRecordingModel*> reachable[] = {
                { &components, &components[0] }, { &components, &components[1] }, { &linkModels, &linkModels[0] },
                { &linkModels, &linkModels[1] }, { &pointModels, &pointModels[0] }, { &pointModels, &pointModels[1] },
            };
            for (const auto& r : reachable)
                EXPECT_EQ (r.second->edits, r.first == s.reached ? StringArray ("1=" + value.toString()) : StringArray()) << s.name;
            // Read back after the edit.
            auto* name = dynamic_cast<XStringInputTextBox*> (grid->XgetPropertyBox (1));
            EXPECT_EQ (name->XgetEditor().getText(), value.toString()) << s.name;
        }

        // A refused value shows what the objects hold: they record their rows again.
        components[0].refuse = components[1].refuse = true;
        grid->XloadPropertyPanel (nullptr, &components.views, true, true);
        var refused ("refused");
        grid->XpropertyDataChangedHandler (1, refused);
        EXPECT_EQ (components[0].edits.size(), 2);
        EXPECT_EQ (dynamic_cast<XStringInputTextBox*> (grid->XgetPropertyBox (1))->XgetEditor().getText(), "new 4");
    }

    TEST_F (XGridEditFixture, AnIOPointWithoutModelAndAnEditWithoutContainerLeaveNoUndoStep)
    {
        auto& page = xundoable();
        const int steps = page.XgetUndoStepCount();
        XModelTest::XTestViewOf<XGUIIO> unbound (nullptr);
        XRecordingSelection<> one (1);
        one[0].xrow (73, "x");
        XModelTest::XTestViewOf<XGUIIO> bound (&one[0]);
        Array<XGUIIO*> points { &unbound, &bound };
        grid->XloadPropertyPanel (&page, &points, true, true);
        ASSERT_TRUE (grid->XisRowShown (73));
        var value ("y");
        grid->XpropertyDataChangedHandler (73, value);
        EXPECT_EQ (one[0].edits, StringArray ("73=y"));
        // The recording model has no owner: nothing to record. The group opened and closed empty.
        EXPECT_TRUE (page.XisUndoBufferEmpty());
        EXPECT_EQ (page.XgetUndoStepCount(), steps);

        // Components without a container: applied and read back, no step anywhere.
        auto& block = xaddBlock ({ 20, 20, 100, 60 }, {}, {}, "Solo");
        xshowEditor();
        const int stepsWithBlock = page.XgetUndoStepCount();
        Array<XGUISizableComponent*> views { xview<XGUISizableComponent> (block) };
        grid->XloadPropertyPanel (nullptr, &views, true, true);
        var x (250);
        grid->XpropertyDataChangedHandler (3, x);
        EXPECT_EQ (block.XgetComponentX(), 250);
        EXPECT_EQ (page.XgetUndoStepCount(), stepsWithBlock);
    }

    TEST_F (XGridEditFixture, WithNothingSelectedTheEditorsContainerIsEditedWithoutUndoStep)
    {
        auto& page = dynamic_cast<XControlPanelContainer&> (xcontainer (130020));
        auto& editor = xshowEditor();
        ASSERT_TRUE (page.XisUndoBufferEmpty());
        grid->XloadPropertyPanel (&page, &editor, true, true);
        ASSERT_TRUE (grid->XisRowShown (154));
        ASSERT_TRUE (grid->XisRowShown (155));

        // The colour box takes the choice as the user makes it.
        auto* colour = dynamic_cast<XColorComboBox*> (grid->XgetPropertyBox (154));
        ASSERT_NE (colour, nullptr);
        const int option = colour->XgetOptionTexts().indexOf ("Red");
        ASSERT_GE (option, 0);
        colour->XgetComboBox().setSelectedItemIndex (option + 1, sendNotificationSync);
        EXPECT_EQ (page.XgetBackgroundColorName(), "Red");
        EXPECT_EQ (colour->XgetComboBox().getText(), "Red");
        // The group opened for the edit holds no entry: there is nothing to undo.
        EXPECT_TRUE (page.XisUndoBufferEmpty());

        // Loading a selection afterwards leaves the editor out of the next edit.
        XRecordingSelection<> one (1);
        one[0].xrow (154, "blue");
        grid->XloadPropertyPanel (&page, &one.views, true, true);
        var blue ("blue");
        grid->XpropertyDataChangedHandler (154, blue);
        EXPECT_EQ (page.XgetBackgroundColorName(), "Red");
        EXPECT_EQ (one[0].edits, StringArray ("154=blue"));
    }

    //==============================================================================
    // The controller's master time-out: "30 mins" is half an hour, and a controller that a file
    // gave twenty minutes keeps them through the grid and the save.
    class XControllerTimeoutFixture : public XGridEditFixture
    {
    protected:
        std::unique_ptr<XTaldorControlDevice> xcontroller (const String& timeout)
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XTaldorControlTest::C_controllerID, nullptr, nullptr));
            std::unique_ptr<XTaldorControlDevice> device (dynamic_cast<XTaldorControlDevice*> (made.get()));
            if (device == nullptr)
                return {};
            made.release();
            const auto element = XModelTest::xparse ("<TALDOR_CONTROL_DEVICE DEF_ID=\"701003\" COMP_ID=\"1\" NAME=\"Lobby\" ACCESS_TIMEOUT=\""
                                                     + timeout + "\"></TALDOR_CONTROL_DEVICE>");
            if (element == nullptr || ! device->XloadXML (element.get()))
                return {};
            return device;
        }

        static String xsaved (XTaldorControlDevice& device)
        {
            return XTaldorControlTest::xownAttributes (device);
        }

        XTaldorControlTest::XDefinitions definitions;
        XDefinitionTest::XDataFolderScope data;
    };

    TEST_F (XControllerTimeoutFixture, ThirtyMinutesIsHalfAnHourAndTwentyMinutesFromAFileAreKept)
    {
        ASSERT_TRUE (definitions.loaded);
        auto tenMinutes = xcontroller ("600000");
        auto twentyMinutes = xcontroller ("1200000");
        ASSERT_NE (tenMinutes, nullptr);
        ASSERT_NE (twentyMinutes, nullptr);
        ASSERT_EQ (twentyMinutes->XgetAccessTimeout(), 1200000);

        XGUISizableComponent tenView (tenMinutes.get()), twentyView (twentyMinutes.get());
        Array<XGUISizableComponent*> ten { &tenView }, twenty { &twentyView };
        auto* box = dynamic_cast<XNumberComboBox*> (grid->XgetPropertyBox (175));
        ASSERT_NE (box, nullptr);

        grid->XloadPropertyPanel (nullptr, &ten, true, true);
        ASSERT_TRUE (grid->XisRowShown (175));
        EXPECT_EQ (box->XgetComboBox().getText(), "10 mins");
        grid->XloadPropertyPanel (nullptr, &twenty, true, true);
        GuiTestSupport::pumpMessages (40);
        EXPECT_EQ (box->XgetComboBox().getSelectedId(), 0);
        EXPECT_EQ (box->XgetComboBox().getText(), String());
        EXPECT_EQ (twentyMinutes->XgetAccessTimeout(), 1200000);
        EXPECT_TRUE (xsaved (*twentyMinutes).contains (" ACCESS_TIMEOUT=\"1200000\"")) << xsaved (*twentyMinutes);

        // The user picks "30 mins" with the keyboard: from no option, Down steps to the first
        // option, each further Down to the next; "30 mins" is the seventh.
        const int option = box->XgetOptionTexts().indexOf ("30 mins");
        ASSERT_EQ (option, 6);
        auto& combo = box->XgetComboBox();
        ASSERT_TRUE (GuiTestSupport::takeFocus (combo));
        for (int press = 0; press <= option; ++press)
        {
            ASSERT_TRUE (GuiTestSupport::xdotoolKey (*gridWindow, "Down"));
            GuiTestSupport::pumpPosted();
        }
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return twentyMinutes->XgetAccessTimeout() == 1800000; }))
            << twentyMinutes->XgetAccessTimeout();
        EXPECT_EQ (combo.getText(), "30 mins");
        EXPECT_TRUE (xsaved (*twentyMinutes).contains (" ACCESS_TIMEOUT=\"1800000\"")) << xsaved (*twentyMinutes);
    }
}
