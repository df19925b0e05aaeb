/*
 * Tests what control views share: the covers laid over them, dropping one control on another,
 * popup menus and dialogs, and the combo box. Models are built from attribute strings and shown
 * through the fixture, which records page requests, warnings and opened dialogs as texts that the
 * tests compare. Many results arrive by message, so a test has to pump after an action before it
 * reads the outcome. The records accumulate, so they are cleared before the step under test
 * wherever earlier steps could have left entries.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlButtonComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlLedComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlComboBox.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FakeProjectContainer.h"
#include "XControlViewTestSupport.h"

#include <gtest/gtest.h>

using namespace XControlViewTest;

namespace
{
    // A project's preset list that remembers the preset last applied offline.
    class XPresetList : public korveltest::FakeProjectPresetContainer
    {
    public:
        uint16 XgetLastAppliedOfflinePreset() override    { return lastApplied; }
        // Starts at the value that stands for no preset applied; a test assigns a preset number to
        // change that.
        uint16 lastApplied = C_lastPowerOffPresetID;
    };

    class XProject : public korveltest::FakeProjectContainer
    {
    public:
        XProjectPresetContainer* XgetProjectPresetContainer() override    { return &presets; }
        XPresetList presets;
    };

    // A button view whose control belongs to a project without a schematic around it.
    class XProjectButtonView : public XGUIControlButtonComponent
    {
    public:
        // Only the pointer is kept, so the project has to live as long as the view may ask for it.
        XProjectButtonView (XComponent* model, XProjectContainer* owner) : XGUIControlButtonComponent (model), project (owner) {}
        XProjectContainer* xgetProject() const override    { return project; }
        XProjectContainer* project;
    };

    class XGUIControlTest : public XControlViewFixture
    {
    protected:
        XGUIControlButtonComponent& xbutton (XTestButton& model, KorvelGUIOperatingMode mode, const String& name = "view")
        {
            return xshow (std::make_unique<XGUIControlButtonComponent> (&model), mode, name);
        }

        // A toggle of range 0 to 1 with `parameters` own-processor addresses of one parameter in
        // the modules numbered from `first` on.
        XTestButton& xtoggle (int parameters, int first = 1)
        {
            // The BUTTON_TYPE attribute makes this a toggle, and the explicit range lets a press
            // move the value between 0 and 1.
            auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\" MAX=\"1\" MIN=\"0\"");
            for (int i = 0; i < parameters; ++i)
            {
                auto* address = new XDSPKorvelParameterID();
                // The same parameter of other modules: similar, and not the same.
                address->XsetModuleDefinitionName ("TESTMOD");
                address->XsetDSPParamID (1);
                // The module number alone tells the addresses apart: xtoggle (2, 100) yields
                // parameter 1 of modules 100 and 101. Two toggles with overlapping numbers would
                // share addresses, and a merge could no longer be counted on to add one per view.
                address->XsetModulePermID ((unsigned short) (first + i));
                EXPECT_TRUE (model.XaddDSPParameter (address));
            }
            return model;
        }

        // A drag of the views as the draggable view starts it.
        struct XViewDrag
        {
            // The drag data points at this object's own array instead of holding a copy. Views
            // added after construction are therefore part of the drag, and the object has to
            // outlive each use of its data. A copied XViewDrag would still point at the first
            // one's array.
            explicit XViewDrag (std::initializer_list<XBaseObject*> dragged) : views (dragged)
            {
                data->XsetDataObjectPtr (&views);
            }
            Array<XBaseObject*> views;
            XDragAndDropData::Ptr data { new XDragAndDropData (7) };
        };

        static DragAndDropTarget::SourceDetails xdetails (XViewDrag& drag, Component& source)
        {
            // The var holds a counted reference to the drag data, as a real drag would; the
            // position is left at the origin.
            return DragAndDropTarget::SourceDetails (var (drag.data.get()), &source, {});
        }
    };
}

//==============================================================================
// Covers.

TEST_F (XGUIControlTest, AnOfflineControlIsCoveredAndSwallowsEveryTouch)
{
    auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"10\" MAX=\"1\" MIN=\"0\" COMP_COLOR=\"blue\" BORDER_COLOR=\"transparent\"",
                                         80, 50, false);
    auto& view = xbutton (model, KorvelGUIRunTimeMode);
    auto* cover = view.XgetOfflineThumb();
    ASSERT_NE (cover, nullptr);
    // The last child is the topmost in JUCE, so the cover gets the mouse before anything else in
    // the view.
    EXPECT_EQ (view.getChildComponent (view.getNumChildComponents() - 1), cover);
    EXPECT_EQ (cover->getBounds(), view.getLocalBounds());
    EXPECT_EQ (view.XgetDropThumb(), nullptr);

    const auto image = xsnapshot (view);
    const auto covered = image.getPixelAt (40, 45);
    // 0xB3 is 179 of 255, about 70 percent white. Over pure blue that gives roughly red 179, green
    // 179, blue 255; xnear leaves room for rounding.
    const auto expected = Colours::blue.overlaidWith (Colour (0xB3FFFFFFu));
    EXPECT_TRUE (xnear (covered, expected)) << xhex (covered) << " " << xhex (expected);

    // Real clicks, a double click and a drag reach the cover and nothing behind it.
    GuiTestSupport::click (view);
    // These two handlers are called directly on the cover, so they show what the cover itself does
    // with the events, whatever the hit test would choose.
    cover->mouseDoubleClick (xevent (*cover, { 5, 5 }));
    cover->mouseDrag (xevent (*cover, { 5, 5 }));
    GuiTestSupport::pumpMessages (20);
    // Neither the toggle's value nor the page may have noticed: an unchanged value alone would not
    // rule out a selection request.
    EXPECT_EQ (model.XgetUIRawValue(), 0);
    EXPECT_TRUE (page.requests.isEmpty()) << page.requests.joinIntoString ("|");

    // Back online the cover goes and a click presses the toggle.
    model.xsetOnline (true);
    EXPECT_EQ (cover->getParentComponent(), nullptr);
    GuiTestSupport::click (view);
    // The press is handled through messages, so the value is awaited instead of read at once.
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return model.XgetUIRawValue() == 1; }));
    GuiTestSupport::screenshot ("control-offline-cover");
}

TEST_F (XGUIControlTest, GoingOfflineWhileEditingPutsTheOfflineCoverOverTheDropTarget)
{
    auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\"");
    auto& view = xbutton (model, KorvelGUIEditingMode);
    auto* drop = view.XgetDropThumb();
    ASSERT_NE (drop, nullptr);
    // The drop target is present all the time in editing mode but has no colour until an
    // acceptable drag hovers over it.
    EXPECT_EQ (drop->XgetTint(), Colours::transparentBlack);
    EXPECT_EQ (view.XgetOfflineThumb(), nullptr);

    model.xsetOnline (false);
    ASSERT_NE (view.XgetOfflineThumb(), nullptr);
    // Both covers are children now. The offline one has to be on top, or the drop target would
    // still receive the mouse.
    EXPECT_EQ (view.getIndexOfChildComponent (view.XgetOfflineThumb()), view.getNumChildComponents() - 1);
    EXPECT_GE (view.getIndexOfChildComponent (drop), 0);

    // Run-time mode takes the drop target off; the offline cover stays.
    view.XsetGUIOperatingMode (KorvelGUIRunTimeMode, true);
    EXPECT_EQ (drop->getParentComponent(), nullptr);
    // Leaving editing mode may remove only the cover that belongs to that mode; the model is still
    // offline.
    EXPECT_EQ (view.XgetOfflineThumb()->getParentComponent(), &view);
}

TEST_F (XGUIControlTest, TheSelectionCoverTintsASelectedControl)
{
    auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"9\" COMP_COLOR=\"blue\" BORDER_COLOR=\"transparent\"", 80, 50);
    auto& view = xbutton (model, KorvelGUIEditingMode);
    view.XsetSelectState (true);
    auto* cover = view.XgetSelectionThumb();
    ASSERT_NE (cover, nullptr);
    // The tint is orange at 0x4C, 76 of 255 or about 30 percent. Over blue the pixel becomes
    // roughly red 76, green 49, blue 179.
    EXPECT_EQ (cover->XgetTint().getARGB(), 0x4CFFA500u);
    EXPECT_EQ (view.getIndexOfChildComponent (cover), view.getNumChildComponents() - 1);
    const auto tinted = xsnapshot (view).getPixelAt (40, 25);
    EXPECT_TRUE (xnear (tinted, Colours::blue.overlaidWith (Colour (0x4CFFA500u)))) << xhex (tinted);
    GuiTestSupport::screenshot ("control-selected-editing");

    // A touch on the cover selects and moves the view as a touch on the view would.
    page.requests.clear();
    cover->mouseDown (xevent (*cover, { 5, 5 }));
    EXPECT_TRUE (page.requests.contains ("select view")) << page.requests.joinIntoString ("|");

    view.XsetSelectState (false);
    // Deselecting takes the cover out of the view but keeps the object, which is why the old
    // pointer may still be read and the getter returns the same one.
    EXPECT_EQ (cover->getParentComponent(), nullptr);
    EXPECT_EQ (view.XgetSelectionThumb(), cover);

    // Selected in run-time mode: orange at alpha 0.5 under the same cover.
    auto& running = xbutton (model, KorvelGUIRunTimeMode);
    running.XsetSelectState (true);
    const auto runTime = xsnapshot (running).getPixelAt (40, 25);
    // The order of the layers matters. Half orange over blue gives about red 128, green 82, blue
    // 127, and the 30 percent cover on top brings that to about 166, 107 and 89.
    const auto expected = Colours::blue.overlaidWith (Colours::orange.withAlpha (0.5f)).overlaidWith (Colour (0x4CFFA500u));
    EXPECT_TRUE (xnear (runTime, expected)) << xhex (runTime) << " " << xhex (expected);
}

TEST_F (XGUIControlTest, ControlViewsKeepTheirSizeLimits)
{
    auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\"", 4, 4);
    auto& view = xbutton (model, KorvelGUIEditingMode);
    // The model asks for 4 by 4, and the view raises both sides to the minimum of 10.
    EXPECT_EQ (view.getWidth(), 10);
    EXPECT_EQ (view.getHeight(), 10);
    view.XsetComponentSize (2, 500);
    EXPECT_EQ (view.getWidth(), 10);
    // The minima start high and the maxima low, so that the view's own bounds can replace them.
    int minX = 1000, minY = 1000, maxX = 0, maxY = 0, growW = 0, growH = 0, shrinkW = -1000, shrinkH = -1000;
    view.XcalculateBoundingBox (minX, minY, maxX, maxY, growW, growH, shrinkW, shrinkH);
    // The room to grow is the upper limit less the present size: 1030 - 10 = 1020 in width and
    // 1000 - 500 = 500 in height.
    EXPECT_EQ (growW, 1030 - 10);
    EXPECT_EQ (growH, 1000 - 500);
}

TEST_F (XGUIControlTest, AViewOutlivesItsModelUnbound)
{
    auto model = std::make_unique<XTestButton> (C_buttonID);
    auto& view = xbutton (*model, KorvelGUIRunTimeMode);
    // The model dies first on purpose. The view has to let go of its pointer at this moment, as
    // painting, a popup action and its own destruction follow without a model.
    model.reset();
    EXPECT_EQ (view.XgetControlModel(), nullptr);
    (void) xsnapshot (view);
    view.XperformPopupAction (401);
    // Destroys the unbound view within the test, so that its destructor too is run without a
    // model.
    views.clear();
}

//==============================================================================
// Dropping controls onto a control.

TEST_F (XGUIControlTest, TheDropTargetTurnsGreenOnlyForControlViews)
{
    auto& target = xtoggle (1, 1);
    auto& other = xtoggle (1, 2);
    auto& targetView = xbutton (target, KorvelGUIEditingMode, "target");
    auto& otherView = xbutton (other, KorvelGUIRunTimeMode, "other");
    auto* drop = targetView.XgetDropThumb();
    ASSERT_NE (drop, nullptr);

    Component stranger;

    // A view whose model is no control, and an empty entry, are refused; the target stays
    // invisible.
    auto label = xelement<XDrawingLabelComponent> (70010);
    ASSERT_NE (label, nullptr);
    auto& labelView = xshow (std::make_unique<XGUIControlLedComponent> (label.get()), KorvelGUIRunTimeMode, "label");
    // Each bad entry is put behind a valid view, so one unfit entry is enough to refuse the whole
    // drag.
    for (XBaseObject* dragged : { static_cast<XBaseObject*> (&labelView), static_cast<XBaseObject*> (nullptr) })
    {
        XViewDrag refused { &otherView, dragged };
        EXPECT_FALSE (drop->isInterestedInDragSource (xdetails (refused, otherView)));
        EXPECT_EQ (drop->XgetTint(), Colours::transparentBlack);
        // A drop is forced although the drag was refused. The drop checks the entries again, and
        // the target keeps its single parameter, so not even the valid view was merged.
        drop->itemDropped (xdetails (refused, otherView));
        EXPECT_EQ (target.XgetNumberOfDSPParameters(), 1);
    }

    // A drag without drag data of the program, or of another drag type, is refused.
    EXPECT_FALSE (drop->isInterestedInDragSource (DragAndDropTarget::SourceDetails (var ("text"), &stranger, {})));
    // This is drag data of the right class but of type 6, while dragged views carry type 7; the
    // type decides too, not the class alone.
    XDragAndDropData::Ptr definition (new XDragAndDropData (6));
    EXPECT_FALSE (drop->isInterestedInDragSource (DragAndDropTarget::SourceDetails (var (definition.get()), &stranger, {})));

    XViewDrag accepted { &otherView };
    EXPECT_TRUE (drop->isInterestedInDragSource (xdetails (accepted, otherView)));
    // Green at 0xB3, about 70 percent. Asking whether the drag is welcome is also what colours the
    // target, so a refused drag must leave it transparent and an exit must clear it.
    EXPECT_EQ (drop->XgetTint().getARGB(), 0xB3008000u);
    drop->itemDragExit (xdetails (accepted, otherView));
    EXPECT_EQ (drop->XgetTint(), Colours::transparentBlack);

    // An offline or selection cover never takes a drop.
    XControlSelectThumb selected (KorvelControlThumbSelected, &targetView);
    // The very drag that the drop target accepted above is refused here, so the kind of cover
    // makes the difference.
    EXPECT_FALSE (selected.isInterestedInDragSource (xdetails (accepted, otherView)));
}

TEST_F (XGUIControlTest, ADropMergesTheDraggedParametersAndSelectsTheTarget)
{
    auto& target = xtoggle (1, 1);
    auto& other = xtoggle (1, 2);
    auto& targetView = xbutton (target, KorvelGUIEditingMode, "target");
    auto& otherView = xbutton (other, KorvelGUIRunTimeMode, "other");
    XViewDrag drag { &otherView };
    page.requests.clear();
    targetView.XgetDropThumb()->itemDropped (xdetails (drag, otherView));
    EXPECT_EQ (target.XgetNumberOfDSPParameters(), 2);
    // The target's selection is bracketed by start and end, and the dragged view is deselected
    // only afterwards. The comparison covers order as well as content, so an additional request
    // would fail it.
    EXPECT_EQ (page.requests.joinIntoString ("|"), "start select|select target|end select|deselect other");
    EXPECT_EQ (targetView.XgetDropThumb()->XgetTint(), Colours::transparentBlack);
    EXPECT_TRUE (responder.texts.isEmpty());
}

TEST_F (XGUIControlTest, ADropStopsAtThirtyTwoParametersWithAWarning)
{
    // Checks the wording of the literal first, so that the comparison further down cannot pass
    // with an empty or unrelated text.
    const String warning = XLiteral::XgetString (358);
    ASSERT_TRUE (warning.startsWith ("The control object has reached it maximum number of 32 control parameters."));

    struct Case
    {
        int targetParameters;
        int dragged;
        int after;
    };
    // 32 + 1 leaves no room at all. 31 + 2 takes the first view and stops at the second. 30 + 2
    // ends exactly at 32, which is still allowed, so there is no warning.
    for (const auto& c : { Case { 32, 1, 32 }, Case { 31, 2, 32 }, Case { 30, 2, 32 } })
    {
        SCOPED_TRACE (c.targetParameters);
        responder.texts.clear();
        page.requests.clear();
        auto& target = xtoggle (c.targetParameters, 1);
        auto& targetView = xbutton (target, KorvelGUIEditingMode, "target");
        // The drag starts empty and is filled below; its data sees the added views because it
        // points at the array.
        XViewDrag drag {};
        // Dragged parameters come from modules 100 and up, clear of the target's 1 to 32, so a
        // refusal can only be due to the limit and not to a duplicate.
        for (int i = 0; i < c.dragged; ++i)
            drag.views.add (&xbutton (xtoggle (1, 100 + i), KorvelGUIRunTimeMode, "other"));
        // The result is false for the drop that fits as well, so it does not tell success from
        // failure; the parameter count and the warning do.
        EXPECT_FALSE (targetView.XperformControlDropAction (XDragAndDropActionDrop, drag.data.get()));
        EXPECT_EQ (target.XgetNumberOfDSPParameters(), c.after);
        const bool warned = c.targetParameters + c.dragged > 32;
        EXPECT_EQ (responder.texts.size(), warned ? 1 : 0);
        if (warned)
            EXPECT_EQ (responder.texts[0], warning);
        // A warned drop keeps what it merged and selects nothing; the dragged views are
        // deselected either way.
        EXPECT_EQ (page.requests.contains ("select target"), ! warned) << page.requests.joinIntoString ("|");
        EXPECT_TRUE (page.requests.contains ("deselect other")) << page.requests.joinIntoString ("|");
    }
}

//==============================================================================
// Popup menus and dialogs.

TEST_F (XGUIControlTest, TheEditingMenuCopiesDeletesAndOrders)
{
    auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\"");
    auto& view = xbutton (model, KorvelGUIEditingMode);
    PopupMenu menu;
    ASSERT_TRUE (view.XpreparePopup (&menu));
    StringArray items;
    // Separators are skipped, so the comparison fixes the IDs, texts and order of the real items
    // but not their grouping.
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            items.add (String (it.getItem().itemID) + " " + it.getItem().text);
    EXPECT_EQ (items.joinIntoString ("|"), "41 Copy|40 Delete|42 Move to Top|43 Move to Back");

    // The IDs are given in menu order, and each must lead to exactly one page request in the same
    // order.
    for (int id : { 41, 40, 42, 43 })
        view.XperformPopupAction (id);
    EXPECT_EQ (page.requests.joinIntoString ("|"), "copy|delete|to top|to back");

    // Without drag and drop the editing items stay out.
    auto& fixed = xbutton (model, KorvelGUIRunTimeMode);
    // The second argument turns drag and drop off. Editing mode alone is therefore not enough for
    // the menu: nothing is added and the call reports false.
    fixed.XsetGUIOperatingMode (KorvelGUIEditingMode, false);
    PopupMenu none;
    EXPECT_FALSE (fixed.XpreparePopup (&none));
    EXPECT_EQ (none.getNumItems(), 0);
}

TEST_F (XGUIControlTest, RunTimeMenuActionsReachTheDisplayAndTheProject)
{
    XProject project;
    auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\"");
    auto& view = xshow (std::make_unique<XProjectButtonView> (&model, &project), KorvelGUIRunTimeMode);

    // No preset applied offline: nothing to remove from.
    view.XperformPopupAction (95);
    EXPECT_TRUE (page.requests.isEmpty());

    project.presets.lastApplied = 3;
    // Clears the flag so that the check below proves that removing from the preset is what marks
    // the project as modified.
    project.XsetModifiedState (false);
    view.XperformPopupAction (95);
    EXPECT_EQ (page.requests.joinIntoString ("|"), "remove preset 3");
    EXPECT_TRUE (project.XisModified());

    // A preset item copies to its preset; the information items do nothing.
    page.requests.clear();
    for (int id : { 205, 399, 100, 101 })
        view.XperformPopupAction (id);
    // The preset is the item ID less 200: 205 leads to preset 5 and 399 to preset 199. 100 and 101
    // add nothing to the list.
    EXPECT_EQ (page.requests.joinIntoString ("|"), "copy to preset 5|copy to preset 199");

    // A 3rd-party object name that cannot be removed says so.
    view.XperformPopupAction (98);
    EXPECT_EQ (responder.texts.joinIntoString ("|"), XLiteral::XgetString (153));
}

TEST_F (XGUIControlTest, OnlyAPresetTheNewPresetDialogCreatedTakesTheValue)
{
    struct Case
    {
        const char* name;
        int existingPreset;   // -1 none
        int createdPreset;    // -1 none
        int result;           // the window's end; 1000 dismissed by its close button
        bool copied;
    };
    // A copy needs a result that names a preset and a preset that was not there before the dialog
    // opened. Result 5 with a newly added preset 5 qualifies; result 0 does not when preset 0 is
    // the old one, as its stored values would be overwritten.
    const Case cases[] = {
        { "a new preset takes the value", -1, 5, 5, true },
        { "a result past the presets", -1, -1, 200, false },
        { "a result naming an older preset", 0, -1, 0, false },
        { "dismissed while preset 0 exists", 0, -1, 1000, false },
        { "dismissed without presets", -1, -1, 1000, false },
        { "cancelled", -1, -1, -1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XProject project;
        // Added before the dialog opens, so the view meets it as an older preset.
        if (c.existingPreset >= 0)
            project.presets.addPreset ((uint16) c.existingPreset, "Old");
        auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\"");
        auto& view = xshow (std::make_unique<XProjectButtonView> (&model, &project), KorvelGUIRunTimeMode);
        page.requests.clear();
        dialogs.asked.clear();

        view.XperformPopupAction (401);
        ASSERT_EQ (dialogs.asked.joinIntoString ("|"), "new preset 200 Create a New Preset for the Project");
        ASSERT_EQ (dialogs.presets, &project.presets);
        ASSERT_NE (dialogs.dialog.findParentComponentOfClass<DialogWindow>(), nullptr);

        // Added while the dialog is open, in place of what the user would do in it; at its end the
        // preset counts as new.
        if (c.createdPreset >= 0)
            project.presets.addPreset ((uint16) c.createdPreset, "New");
        // 1000 is only this table's mark for the close button and is not passed on as a result.
        ASSERT_TRUE (c.result == 1000 ? dialogs.xdismiss() : dialogs.xend (c.result));
        // The dialog first has to lose its window. The extra pumping afterwards gives a wrong copy
        // request time to show up before the list is compared.
        GuiTestSupport::pumpUntil ([&] { return dialogs.dialog.findParentComponentOfClass<DialogWindow>() == nullptr; });
        GuiTestSupport::pumpMessages (30);
        EXPECT_EQ (page.requests.joinIntoString ("|"), c.copied ? "copy to preset " + String (c.result) : String());

        // The view listens no more: a later end of a dialog 1 reaches nothing.
        page.requests.clear();
        XModalDialog::XdialogExitCallback (5, 1);
        EXPECT_TRUE (page.requests.isEmpty());
        // The project lives only for this round and the view keeps a bare pointer to it, so the
        // views go first.
        views.clear();
    }
}

TEST_F (XGUIControlTest, DetailConfigOpensTheDialogOfTheAddressKind)
{
    struct Case
    {
        const char* attributes;
        bool led;
        const char* asked;
    };
    // The two flags in the expected text depend on the control: button types 4 and 11 give true
    // for both, type 1 turns the first off, and a LED turns the second off.
    const Case cases[] = {
        { "BUTTON_TYPE=\"4\"", false, "3rd party true true" },
        { "BUTTON_TYPE=\"11\"", false, "3rd party true true" },
        { "BUTTON_TYPE=\"1\"", false, "3rd party false true" },
        { "", true, "3rd party true false" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        dialogs.asked.clear();
        XControlBaseComponent* model = nullptr;
        XGUIControlComponent* view = nullptr;
        if (c.led)
        {
            auto& led = xcontrol<XTestLed> (C_ledID, c.attributes);
            // Gives the control a 3rd-party address, without which the property is not offered, as
            // the own-processor case at the end shows.
            led.XcreateInitial3rdPartyControlParameter();
            model = &led;
            view = &xshow (std::make_unique<XGUIControlLedComponent> (&led), KorvelGUIEditingMode);
        }
        else
        {
            auto& button = xcontrol<XTestButton> (C_buttonID, c.attributes);
            button.XcreateInitial3rdPartyControlParameter();
            model = &button;
            view = &xbutton (button, KorvelGUIEditingMode);
        }
        XPropertyDataList list;
        ASSERT_TRUE (view->XloadPropertyAttributes (list, true, true));
        EXPECT_TRUE (list.XhasData (static_cast<KorvelPropertyID> (146)));

        var value;
        // Updating this property opens the dialog instead of storing a value, so the empty var is
        // enough.
        EXPECT_TRUE (view->XupdatePropertyAttributes (static_cast<KorvelPropertyID> (146), value));
        EXPECT_EQ (dialogs.asked.joinIntoString ("|"), c.asked);
        // Cleared while the dialog is open, so that the modified state seen afterwards can only
        // come from its end.
        model->XsetModifiedState (false);
        ASSERT_TRUE (dialogs.xend (0));
        GuiTestSupport::pumpUntil ([&] { return model->XisModified(); });
        EXPECT_TRUE (model->XisModified());
        // Closes what is still modal before the next round, which opens a dialog of its own.
        GuiTestSupport::closeModalComponents();
    }

    // An own-processor address has no such property.
    auto& plain = xtoggle (1);
    auto& view = xbutton (plain, KorvelGUIEditingMode);
    XPropertyDataList list;
    ASSERT_TRUE (view.XloadPropertyAttributes (list, true, true));
    EXPECT_FALSE (list.XhasData (static_cast<KorvelPropertyID> (146)));
    var value;
    // Listing and updating have to agree: a property that is not offered is also turned down when
    // it is set directly.
    EXPECT_FALSE (view.XupdatePropertyAttributes (static_cast<KorvelPropertyID> (146), value));
}

//==============================================================================
// The combo box of list-type dials.

TEST_F (XGUIControlTest, ACtrlTouchOnTheComboBoxSelectsItsControl)
{
    auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\"", 120, 40);
    auto& view = xbutton (model, KorvelGUIRunTimeMode);
    XControlComboBox box (&view);
    box.addItem ("one", 1);
    box.addItem ("two", 2);
    view.addAndMakeVisible (box);
    box.setBounds (0, 0, 100, 30);
    // The box must not take the keyboard focus when it is touched.
    EXPECT_FALSE (box.getWantsKeyboardFocus());

    page.requests.clear();
    box.mouseDown (xevent (box, { 10, 10 }, ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier)));
    // Checked twice, at once and again after pumping, because a menu can also open a message
    // later. The selection request is looked for after the pumping.
    EXPECT_FALSE (box.isPopupActive());
    GuiTestSupport::pumpMessages (30);
    EXPECT_TRUE (page.requests.contains ("toggle select view")) << page.requests.joinIntoString ("|");
    EXPECT_FALSE (box.isPopupActive());

    // The box marks its popup active at the touch and opens the menu window a message later;
    // the mark is read at once, because a slow machine's menu window may already have closed
    // itself again for want of a real pressed mouse button.
    box.mouseDown (xevent (box, { 10, 10 }));
    EXPECT_TRUE (box.isPopupActive());
    GuiTestSupport::pumpMessages (30);
    // Closes the menu while the box still exists, then takes the box out of the view, since the
    // box is local to this test and the view belongs to the fixture.
    box.hidePopup();
    view.removeChildComponent (&box);
}
