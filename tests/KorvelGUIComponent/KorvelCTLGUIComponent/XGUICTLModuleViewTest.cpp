#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUICTLModuleComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlButtonComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLIOModuleComponent.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelGUIComponent/XPointKindTestSupport.h"
#include "KorvelGUIComponent/XPopupMenuTestSupport.h"

#include <gtest/gtest.h>

using namespace XControlViewTest;

// The control-logic blocks as the factory makes them from the embedded tables and shows them on
// a page of the Xvfb display: their fill by kind at every paint, the feedback bar, the IO block's
// kind label and bound parameter, the popup and its requests, the editor re-opened after a
// change of the point counts, and the binding of a device parameter by dropping a control view.

namespace
{
    constexpr KorvelObjectID C_moduleViewAndID = 800100;
    constexpr KorvelObjectID C_moduleViewLogicIOID = 800000;
    constexpr KorvelObjectID C_moduleViewNumericIOID = 800001;
    constexpr KorvelObjectID C_moduleViewBinaryIOID = 800006;
    constexpr KorvelObjectID C_moduleViewFeedbackID = 800600;

    // A page that answers the editor-window question as the editor does when one is open.
    class XCTLEditorPage : public XTestPage
    {
    public:
        void XguiComponentCheckChildEditorOpenedHandler (XBaseObject*, bool& opened) override
        {
            requests.add ("editor open?");
            if (editorOpen)
                opened = true;
        }
        bool editorOpen = false;
    };

    class XCTLModuleViewTest : public XPointKindTest::XPointKindFixture
    {
    protected:
        void SetUp() override
        {
            XPointKindTest::XPointKindFixture::SetUp();
            page.setSize (700, 460);
            backdrop.setBounds (page.getLocalBounds());
        }

        // A block of the row made by the factory, with the view the factory makes for it, shown
        // on the page at (x, y) with the size.
        template <typename View = XGUICTLModuleComponent>
        View& xblock (KorvelObjectID id, Rectangle<int> area, const String& name)
        {
            auto* made = XBaseObject::XcreateObject (id, nullptr, nullptr);
            auto* model = dynamic_cast<XCTLModuleComponent*> (made);
            EXPECT_NE (model, nullptr) << id;
            if (model == nullptr)
            {
                delete made;
                throw std::runtime_error ("no block made");
            }
            model->XsetComponentSizeAndPosition (area.getX(), area.getY(), area.getWidth(), area.getHeight());
            model->XsetName (name);
            xkeep (std::unique_ptr<XBaseObject> (made));

            std::unique_ptr<XBaseObject> view (model->XcreateGUIObject (nullptr));
            auto* shown = dynamic_cast<View*> (view.get());
            EXPECT_NE (shown, nullptr) << id;
            if (shown == nullptr)
                throw std::runtime_error ("no view made");
            // As the factory's initialisation left them (a model read later takes the model's).
            initialBase = shown->XgetBaseColour();
            initialBorder = shown->XgetBorderColour();
            view.release();
            std::unique_ptr<View> owned (shown);
            shown->setName (name);
            page.addAndMakeVisible (*shown);
            shown->XaddGUIComponentEditListener (&editorPage);
            shown->XsetGUIOperatingMode (KorvelGUIEditingMode, true);
            shown->XinstantiateGUIChildObject();
            shown->setBounds (area);
            views.push_back (std::move (owned));
            return *shown;
        }

        // A panel control bound to one 3rd-party address with the DSP range and description,
        // shown as a button view.
        XGUIControlButtonComponent& xcontrolView (int dspMin, int dspMax, const String& description)
        {
            auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\" MAX=\"1\" MIN=\"0\"");
            model.XcreateInitial3rdPartyControlParameter();
            auto* address = dynamic_cast<XDSP3rdPartyParameterID*> (model.XgetFirstControlParamID());
            EXPECT_NE (address, nullptr);
            bool changed = false;
            address->XsetDSPMax (dspMax, changed);
            address->XsetDSPMin (dspMin, changed);
            address->XsetDSPMax (dspMax, changed);
            address->XsetParameterDescriptionName (description);
            auto& view = xshow (std::make_unique<XGUIControlButtonComponent> (&model), KorvelGUIEditingMode,
                                "control " + description);
            view.setBounds (600, 10 + 50 * (int) views.size() % 400, 60, 40);
            return view;
        }

        // A drag of the views as the draggable view starts it.
        struct XViewDrag
        {
            explicit XViewDrag (std::initializer_list<XBaseObject*> dragged) : views (dragged)
            {
                data->XsetDataObjectPtr (&views);
            }
            Array<XBaseObject*> views;
            XDragAndDropData::Ptr data { new XDragAndDropData (7) };
        };

        // The colour that a fill of `colour` gives over the page's own background pixel.
        Colour xover (const Image& shot, Point<int> background, Colour colour)
        {
            return shot.getPixelAt (background.x, background.y).overlaidWith (colour);
        }

        XCTLEditorPage editorPage;
        Colour initialBase, initialBorder;
    };

    // The items of a prepared popup, as "id:enabled" texts.
    StringArray xctlPopupItems (PopupMenu& menu)
    {
        StringArray items;
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (! item.isSeparator)
                items.add (String (item.itemID) + ":" + (item.isEnabled ? "on" : "off") + ":" + item.text);
        }
        return items;
    }
}

//==============================================================================
// Fill and face by kind.

TEST_F (XCTLModuleViewTest, EachKindChoosesItsFillAtEveryPaintThoughAllStartGrey)
{
    struct XCase
    {
        KorvelObjectID id;
        uint32 fill;
    };
    const XCase cases[] = {
        { C_moduleViewAndID, 0xff8a8a8au },
        { C_moduleViewFeedbackID, 0xffa0a0ffu },
        { C_moduleViewLogicIOID, 0xb3008000u },
        { C_moduleViewNumericIOID, 0xb3008000u },
        { C_moduleViewBinaryIOID, 0xb3008000u },
    };

    Array<XGUICTLModuleComponent*> blocks;
    int x = 10;
    for (const auto& c : cases)
    {
        auto& view = xblock (c.id, { x, 20, 120, 140 }, "B" + String (c.id));
        // Every kind is initialised with the default block colour and a black border.
        EXPECT_EQ (initialBase.getARGB(), 0xff8a8a8au) << c.id;
        EXPECT_EQ (initialBorder.getARGB(), 0xff000000u) << c.id;
        EXPECT_EQ (view.XgetBaseColour().getARGB(), 0xff8a8a8au) << c.id;
        blocks.add (&view);
        x += 135;
    }
    page.repaint();
    GuiTestSupport::pumpMessages (50);

    const auto shotFile = GuiTestSupport::screenshot ("ctl-block-fills");
    const auto shot = GuiTestSupport::loadScreenshot (shotFile);
    ASSERT_TRUE (shot.isValid());

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        auto& view = *blocks[i];
        EXPECT_EQ (view.XgetBaseColour().getARGB(), cases[i].fill) << cases[i].id;

        // A pixel of the body below the points, left of the feedback bar, in screen terms.
        const auto onScreen = view.localPointToGlobal (Point<int> (8, view.getHeight() - 8));
        const auto expected = Colours::white.overlaidWith (Colour (cases[i].fill));
        const auto actual = shot.getPixelAt (onScreen.x, onScreen.y);
        EXPECT_TRUE (xnear (actual, expected)) << cases[i].id << " " << xhex (actual) << " " << xhex (expected);
    }

    // The feedback block's grey bar runs down its middle, 10 wide, from y 20 to 3 above its foot.
    auto& feedback = *blocks[1];
    const auto barX = feedback.getScreenX() + feedback.getWidth() / 2;
    for (int y : { 40, feedback.getHeight() - 5 })
        EXPECT_TRUE (xnear (shot.getPixelAt (barX + 3, feedback.getScreenY() + y), Colour (0xff808080u)))
            << y << " " << xhex (shot.getPixelAt (barX + 3, feedback.getScreenY() + y));
    EXPECT_TRUE (xnear (shot.getPixelAt (barX + 7, feedback.getScreenY() + 60), Colour (0xffa0a0ffu)));
    // The bar ends 3 above the foot: the row below it is the block's fill again.
    const auto foot = feedback.getScreenY() + feedback.getHeight();
    EXPECT_TRUE (xnear (shot.getPixelAt (barX, foot - 4), Colour (0xff808080u))) << xhex (shot.getPixelAt (barX, foot - 4));
    EXPECT_TRUE (xnear (shot.getPixelAt (barX, foot - 3), Colour (0xffa0a0ffu))) << xhex (shot.getPixelAt (barX, foot - 3));
}

TEST_F (XCTLModuleViewTest, BlockSizesFollowTheirKinds)
{
    auto& plain = xblock (C_moduleViewAndID, { 10, 10, 20, 20 }, "and");
    auto& io = xblock<XGUICTLIOModuleComponent> (C_moduleViewNumericIOID, { 150, 10, 20, 20 }, "numeric");
    auto& feedback = xblock<XGUICTLFeedbackModuleComponent> (C_moduleViewFeedbackID, { 300, 10, 20, 20 }, "feedback");

    EXPECT_GE (plain.XgetMinimumWidth(), 100);
    EXPECT_GE (plain.XgetMinimumHeight(), 50);
    EXPECT_GE (feedback.XgetMinimumWidth(), 100);
    EXPECT_GE (io.XgetMinimumWidth(), 120);
    EXPECT_GE (io.XgetMinimumHeight(), 100);
    // The model was raised to the minimum when the view was initialised.
    EXPECT_GE (dynamic_cast<XSizableComponent*> (io.XgetDataModel())->XgetComponentHeight(), 100);
}

//==============================================================================
// Popup and requests.

TEST_F (XCTLModuleViewTest, PopupOffersCopyAndDeleteOnlyWhereTheDisplayEdits)
{
    auto& plain = xblock (C_moduleViewAndID, { 10, 10, 120, 80 }, "and");
    auto& io = xblock<XGUICTLIOModuleComponent> (C_moduleViewLogicIOID, { 150, 10, 120, 120 }, "logic");
    const String copy = XLabelText::XgetLabel (87), remove = XLabelText::XgetLabel (89);

    {
        PopupMenu menu;
        EXPECT_TRUE (plain.XpreparePopup (&menu));
        EXPECT_EQ (xctlPopupItems (menu).joinIntoString ("|"), "41:on:" + copy + "|40:on:" + remove);
    }
    {
        // An IO block may be deleted but never copied.
        PopupMenu menu;
        EXPECT_TRUE (io.XpreparePopup (&menu));
        EXPECT_EQ (xctlPopupItems (menu).joinIntoString ("|"), "41:off:" + copy + "|40:on:" + remove);
    }
    {
        // Without drag and drop nothing is added, and the popup is still prepared.
        plain.XsetGUIOperatingMode (KorvelGUIEditingMode, false);
        PopupMenu menu;
        EXPECT_TRUE (plain.XpreparePopup (&menu));
        EXPECT_EQ (menu.getNumItems(), 0);
    }

    XLogCapture log;
    plain.XperformPopupAction (40);
    plain.XperformPopupAction (41);
    plain.XperformPopupAction (77);
    plain.XperformPopupAction (0);
    EXPECT_EQ (editorPage.requests.joinIntoString ("|"), "delete|copy");
    EXPECT_EQ (log.XcountErrorLines ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=77"), 1) << log.XgetText();
    EXPECT_EQ (log.XcountErrorLines ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=0"), 0);
}

TEST_F (XCTLModuleViewTest, ARightClickOpensThePopupAndItsChoiceAsksTheEditor)
{
    auto& plain = xblock (C_moduleViewAndID, { 40, 40, 120, 80 }, "and");
    auto& io = xblock<XGUICTLIOModuleComponent> (C_moduleViewLogicIOID, { 200, 40, 130, 120 }, "logic");
    GuiTestSupport::pumpMessages (50);

    struct XCase
    {
        XGUICTLModuleComponent* block;
        int item;
        const char* requests;
    };
    const XCase cases[] = {
        { &plain, 40, "select and|delete" },
        { &plain, 41, "select and|copy" },
        { &io, 40, "select logic|delete" },
    };

    for (const auto& c : cases)
    {
        editorPage.requests.clear();
        // A real right click through the X server on the block's body selects it and opens the
        // menu: Copy and Delete.
        const auto at = c.block->localPointToGlobal (Point<int> (c.block->getWidth() / 2, c.block->getHeight() - 10));
        ASSERT_TRUE (XPopupMenuTest::xrightClickOpensMenu (at)) << c.requests;
        EXPECT_EQ (XPopupMenuTest::xmenuRows(), 2);
        GuiTestSupport::screenshot ("ctl-block-popup");
        ASSERT_TRUE (XPopupMenuTest::xcloseMenu());

        XGUISizableComponent::XpopupMenuCallback (c.item, c.block);
        EXPECT_EQ (editorPage.requests.joinIntoString ("|"), String (c.requests));
    }
}

TEST_F (XCTLModuleViewTest, ChangingAPointCountReopensAnOpenEditorOnce)
{
    struct XCase
    {
        int property;
        var value;
        bool editorOpen;
        const char* requests;
    };
    const XCase cases[] = {
        { 10, var (3), true, "editor open?|double click and" },
        { 10, var (4), false, "editor open?" },
        { 10, var (2), true, "editor open?|double click and" },
        // The block's colour is no point count: no question is asked.
        { 7, var ("red"), true, "" },
    };

    auto& plain = xblock (C_moduleViewAndID, { 10, 10, 120, 80 }, "and");
    for (const auto& c : cases)
    {
        editorPage.requests.clear();
        editorPage.editorOpen = c.editorOpen;
        var value = c.value;
        EXPECT_TRUE (plain.XupdatePropertyAttributes ((KorvelPropertyID) c.property, value)) << c.property;
        EXPECT_EQ (editorPage.requests.joinIntoString ("|"), String (c.requests)) << c.property;
    }

    // A change the model refuses (a name without a container to check it in) touches no editor.
    editorPage.requests.clear();
    editorPage.editorOpen = true;
    var name ("Renamed");
    EXPECT_FALSE (plain.XupdatePropertyAttributes (KorvelPropertyName, name));
    EXPECT_TRUE (editorPage.requests.isEmpty()) << editorPage.requests.joinIntoString ("|");
}

//==============================================================================
// Binding a parameter by a drop.

TEST_F (XCTLModuleViewTest, AnIOBlockTakesOneControlWhoseRangeItAccepts)
{
    struct XCase
    {
        KorvelObjectID block;
        int dspMin, dspMax;
        bool accepted;
        bool copiesRange;   // the binary block keeps no range of its control
    };
    const XCase cases[] = {
        { C_moduleViewLogicIOID, 0, 1, true, true },
        { C_moduleViewLogicIOID, 0, 10, false, false },
        { C_moduleViewNumericIOID, 0, 10, true, true },
        { C_moduleViewBinaryIOID, 0, 10, true, false },
    };

    int x = 10;
    for (const auto& c : cases)
    {
        const String description = "Gain " + String (c.dspMin) + "-" + String (c.dspMax);
        auto& block = xblock<XGUICTLIOModuleComponent> (c.block, { x, 10, 130, 130 }, "io " + String (x));
        auto& control = xcontrolView (c.dspMin, c.dspMax, description);
        XViewDrag drag { &control };
        editorPage.requests.clear();

        EXPECT_EQ (block.xcheckDropOkay (drag.data.get()), c.accepted) << c.block << " " << c.dspMax;
        EXPECT_EQ (block.xperformDrop (drag.data.get()), c.accepted) << c.block << " " << c.dspMax;

        auto* model = dynamic_cast<XCTLIOModuleComponent*> (block.XgetDataModel());
        ASSERT_NE (model, nullptr);
        EXPECT_EQ (model->XhasDSPParameter(), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ (model->XgetDSPParameterDescriptionName(), description);
            EXPECT_EQ (model->XgetDSPMax(), c.copiesRange ? c.dspMax : XCTLIOModuleComponent::C_defaultDSPMax);
            EXPECT_EQ (model->XgetDSPMin(), c.copiesRange ? c.dspMin : XCTLIOModuleComponent::C_defaultDSPMin);
            EXPECT_EQ (editorPage.requests.joinIntoString ("|"), "start select|select " + block.getName() + "|end select");
            // A bound block takes no second control.
            auto& other = xcontrolView (0, 1, "other");
            XViewDrag again { &other };
            EXPECT_FALSE (block.xcheckDropOkay (again.data.get()));
            EXPECT_FALSE (block.xperformDrop (again.data.get()));
        }
        else
        {
            EXPECT_TRUE (editorPage.requests.isEmpty()) << editorPage.requests.joinIntoString ("|");
            EXPECT_EQ (model->XgetDSPMax(), XCTLIOModuleComponent::C_defaultDSPMax);
        }
        x += 145;
    }
    page.repaint();
    GuiTestSupport::pumpMessages (50);
    GuiTestSupport::screenshot ("ctl-io-blocks-bound");
}

TEST_F (XCTLModuleViewTest, DropsOfTwoControlsOrOfAnUnfitControlAreRefused)
{
    auto& block = xblock<XGUICTLIOModuleComponent> (C_moduleViewNumericIOID, { 10, 10, 130, 130 }, "numeric");
    auto& first = xcontrolView (0, 10, "first");
    auto& second = xcontrolView (0, 10, "second");

    // A control bound to two parameters.
    auto& twoModel = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\" MAX=\"1\" MIN=\"0\"");
    for (unsigned short module : { (unsigned short) 1, (unsigned short) 2 })
    {
        auto* address = new XDSPKorvelParameterID();
        address->XsetModuleDefinitionName ("TESTMOD");
        address->XsetDSPParamID (1);
        address->XsetModulePermID (module);
        EXPECT_TRUE (twoModel.XaddDSPParameter (address));
    }
    auto& two = xshow (std::make_unique<XGUIControlButtonComponent> (&twoModel), KorvelGUIEditingMode, "two");
    // A control without parameter.
    auto& noneModel = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\" MAX=\"1\" MIN=\"0\"");
    auto& none = xshow (std::make_unique<XGUIControlButtonComponent> (&noneModel), KorvelGUIEditingMode, "none");

    XViewDrag pair { &first, &second };
    XViewDrag twoParameters { &two };
    XViewDrag noParameter { &none };
    XViewDrag notAControl { &block };
    XDragAndDropData::Ptr otherType (new XDragAndDropData (8));
    Array<XBaseObject*> one { &first };
    otherType->XsetDataObjectPtr (&one);

    for (auto* data : { pair.data.get(), twoParameters.data.get(), noParameter.data.get(), notAControl.data.get(),
                        otherType.get(), (XDragAndDropData*) nullptr })
    {
        EXPECT_FALSE (block.xcheckDropOkay (data));
        EXPECT_FALSE (block.xperformDrop (data));
    }
    EXPECT_FALSE (dynamic_cast<XCTLIOModuleComponent*> (block.XgetDataModel())->XhasDSPParameter());
    EXPECT_TRUE (editorPage.requests.isEmpty()) << editorPage.requests.joinIntoString ("|");

    // A block that is no IO block takes nothing.
    auto& plain = xblock<XGUICTLModuleComponent> (C_moduleViewAndID, { 200, 10, 120, 80 }, "and");
    XViewDrag single { &first };
    EXPECT_EQ (dynamic_cast<XGUICTLIOModuleComponent*> (&plain), nullptr);
    EXPECT_TRUE (block.xcheckDropOkay (single.data.get()));
}
