/*
 * Builds drawing elements and their views the way a page does and checks touches, painted pixels,
 * covers, menus, label editing, picture loading and the button bar of the web view. The fixture
 * makes elements with model and binds views to them with view, and owns both until TearDown.
 * Changes made to an element afterwards are carried to its view with XobtainDataFromModel. Painted
 * results come back through paintedAndSaved, and what a view asks of its page is read from
 * host.requests. The web tests derive from the same fixture and switch the live browser off before
 * a view is made.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingEllipseComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingImageComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLabelComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLineComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingRectangleComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingWebBrowserComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlSelectThumb.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingEllipseComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingImageComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingLabelComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingLineComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingRectangleComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingWebBrowserComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelGUIComponent/XControlViewTestSupport.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>
#include <memory>

namespace
{
    // Object IDs of the drawing elements of a page.
    constexpr KorvelObjectID C_labelID = static_cast<KorvelObjectID> (112100);
    constexpr KorvelObjectID C_imageID = static_cast<KorvelObjectID> (112101);
    constexpr KorvelObjectID C_rectangleID = static_cast<KorvelObjectID> (112102);
    constexpr KorvelObjectID C_lineID = static_cast<KorvelObjectID> (112103);
    constexpr KorvelObjectID C_ellipseID = static_cast<KorvelObjectID> (112104);
    constexpr KorvelObjectID C_webID = static_cast<KorvelObjectID> (112105);

    uint8 alphaOf (uint32 argb)    { return (uint8) (argb >> 24); }

    // A translucent pixel read back from an image differs from the colour painted by the
    // rounding of its premultiplied form: each channel may be a few steps off.
    void expectNear (uint32 actual, uint32 expected)
    {
        // Compared channel by channel, because one step in alpha alone moves the whole number by
        // 0x01000000 and a tolerance on it would mean nothing.
        for (int shift : { 24, 16, 8, 0 })
            EXPECT_NEAR ((int) ((actual >> shift) & 0xff), (int) ((expected >> shift) & 0xff), 4)
                << String::toHexString ((int) actual) << " against " << String::toHexString ((int) expected);
    }

    /*  Drawing elements made by the factory from the program's own definition tables, their views
        made, initialised and instantiated on a host component as a page does, and the data folder
        in a temporary folder of the test's own. */
    class XGUIDrawingViewTest : public testing::Test
    {
    protected:
        // Runs once per suite. The derived web suite inherits it, and googletest counts that as a
        // suite of its own, so the definitions are released and loaded again between the two.
        static void SetUpTestSuite()
        {
            XGUIConstant::XinitializeConstant();
            definitions = std::make_unique<XCardTest::XEmbeddedDefinitions>();
        }

        // Releases the shared definitions while the program still runs instead of leaving them to
        // static destruction.
        static void TearDownTestSuite()    { definitions.reset(); }

        void SetUp() override
        {
            // A fatal failure here keeps the test body from running, so no test works on tables
            // that did not load.
            ASSERT_TRUE (definitions->loaded);
            savedFolder = XSystemSetting::XgetInstance()->systemDataFolder;
            // An unused name is picked, so deleting the folder in TearDown cannot take along files
            // that were there before.
            dataFolder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("drawing-views", "");
            ASSERT_TRUE (dataFolder.createDirectory());
            XSystemSetting::XgetInstance()->systemDataFolder = dataFolder.getFullPathName();
            // Some tests search the captured log, so the level is set here and does not depend on
            // what ran before.
            savedLevel = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = (int) XLogLevelWarning;
            host.setBounds (0, 0, 800, 480);
        }

        void TearDown() override
        {
            // Order matters: the views leave the host and are destroyed before the models, whose
            // addresses they were built with. The folder goes last, once the setting no longer
            // points to it.
            host.removeAllChildren();
            views.clear();
            models.clear();
            XLogger::C_CurrentLogLevel = savedLevel;
            XSystemSetting::XgetInstance()->systemDataFolder = savedFolder;
            dataFolder.deleteRecursively();
        }

        // A new element of the object ID at (10, 10) with the given size.
        template <typename ModelClass>
        ModelClass& model (KorvelObjectID id, int w, int h)
        {
            // The factory returns a base pointer that this method owns until models takes it at
            // the end.
            auto* made = XBaseObject::XcreateObject (id, nullptr, nullptr);
            auto* element = dynamic_cast<ModelClass*> (made);
            // True for a null result as well as for an object of another class; deleting null does
            // nothing, so one branch serves both. An exception ends the test, since a function
            // that returns a reference cannot use ASSERT.
            if (element == nullptr)
            {
                delete made;
                throw std::runtime_error ("no element made");
            }
            element->XsetComponentSizeAndPosition (10, 10, w, h);
            models.emplace_back (element);
            return *element;
        }

        // The element's body, border and text colour names, read as a panel file gives them (its
        // other attributes are read again too, so this comes before other settings).
        static void colours (XSizableComponent& element, const String& body, const String& border, const String& text)
        {
            // Position and size are written back with their present values, so that reading the
            // element does not lose them. Attributes left out here, such as a label text, have to
            // be set again by the caller.
            String error;
            const auto xml = XXMLReader::XparseText ("<COMPONENT X=\"" + String (element.XgetComponentX()) + "\" Y=\""
                                                     + String (element.XgetComponentY()) + "\" WIDTH=\""
                                                     + String (element.XgetComponentWidth()) + "\" HEIGHT=\""
                                                     + String (element.XgetComponentHeight()) + "\" COMP_COLOR=\"" + body
                                                     + "\" BORDER_COLOR=\"" + border + "\" TEXT_COLOR=\"" + text + "\"/>", error);
            ASSERT_NE (xml, nullptr) << error;
            element.XloadXMLAttribute (xml.get());
        }

        // The view of an element as a page makes it: initialised, on the page, instantiated, in
        // the given mode.
        template <typename ViewClass>
        ViewClass& view (XComponent& element, KorvelGUIOperatingMode mode = KorvelGUIEditingMode)
        {
            auto* made = new ViewClass (&element);
            // Owned at once, so the view is destroyed with the others even if a later step throws.
            // The size after the insertion numbers the name: the first view of a test is called
            // view 1, and the menu test looks for that name in the page's requests.
            views.emplace_back (made);
            made->XobjectInitialize();
            made->setName ("view " + String ((int) views.size()));
            made->XaddGUIComponentEditListener (&host);
            host.addAndMakeVisible (made);
            made->XinstantiateGUIChildObject();
            // The mode comes last, so it is applied to a view that already has its children.
            made->XsetGUIOperatingMode (mode, true);
            return *made;
        }

        // The view painted on its own, also written to the test output for a look.
        static Image paintedAndSaved (Component& component, const String& name)
        {
            const Image image = GuiTestSupport::snapshot (component);
            const File file = GuiTestSupport::outputFolder().getChildFile (name + ".png");
            // FileOutputStream writes on at the end of an existing file, so a picture from an
            // earlier run has to go first or the new one would land behind it.
            file.deleteFile();
            FileOutputStream out (file);
            PNGImageFormat().writeImageToStream (image, out);
            return image;
        }

        // A picture file of the given size in bytes: a solid PNG of `w` by `h` followed by filler
        // bytes, which picture readers ignore after the image's end.
        File pictureFile (const String& name, int64 bytes, Colour colour, int w = 7, int h = 5)
        {
            Image picture (Image::ARGB, w, h, true);
            picture.clear (picture.getBounds(), colour);
            MemoryOutputStream png;
            PNGImageFormat().writeImageToStream (picture, png);
            MemoryBlock data (png.getData(), png.getDataSize());
            // The file is only ever lengthened: 0 leaves the PNG at its natural size. The added
            // bytes are zeroed, so the content is the same on each run.
            if ((int64) data.getSize() < bytes)
                data.setSize ((size_t) bytes, true);
            const File file = dataFolder.getChildFile (name);
            // The name may hold a folder, as in pictures/green.png, which has to exist before the
            // file is written.
            file.getParentDirectory().createDirectory();
            file.replaceWithData (data.getData(), data.getSize());
            return file;
        }

        static inline std::unique_ptr<XCardTest::XEmbeddedDefinitions> definitions;
        File dataFolder;
        String savedFolder;
        int savedLevel = 1;
        // Members are destroyed in reverse order of declaration: views, then models, then the
        // host. A view therefore never outlives what it refers to, even where TearDown has not
        // cleared the lists.
        XControlViewTest::XTestPage host;
        std::vector<std::unique_ptr<XComponent>> models;
        std::vector<std::unique_ptr<XGUIComponent>> views;
    };
}

//==============================================================================
// Shapes: what a touch picks.

TEST_F (XGUIDrawingViewTest, ALineTakesTouchesWithinItsThicknessPlusThreeWhileEdited)
{
    // The slanted types 9 and 13 measure the band straight up and down. For type 9 the line passes
    // (50, 10), so y = 13 is inside and y = 14, exactly 4 away, is not, although its shortest
    // distance to the slope is about 3.9. Type 9 rises from the lower left, type 13 falls from the
    // upper left. Types 0 and 17 take a touch even in the corner at (1, 1).
    struct Case { int type; int x, y; bool hit; };
    // A 1-pixel line in a 100 by 20 box: the touch band is 4 pixels each side of the line, both
    // bounds excluded.
    const Case cases[] = {
        { 1, 50, 8, true },  { 1, 50, 6, false }, { 1, 50, 13, true }, { 1, 50, 14, false },
        { 4, 3, 12, true },
        { 5, 47, 2, true },  { 5, 46, 2, false }, { 5, 53, 2, true },  { 5, 54, 2, false },
        { 9, 50, 10, true }, { 9, 50, 13, true }, { 9, 50, 14, false }, { 9, 0, 19, true },  { 9, 0, 2, false },
        { 13, 50, 10, true }, { 13, 50, 6, false }, { 13, 90, 18, true }, { 13, 90, 2, false },
        { 0, 1, 1, true },   { 17, 1, 1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + String (c.type) + " at " + String (c.x) + ", " + String (c.y));
        auto& line = model<XDrawingLineComponent> (C_lineID, c.type >= 5 && c.type <= 8 ? 100 : 100, 20);
        if (c.type >= 5 && c.type <= 8)
            line.XsetComponentSize (100, 20);
        line.XsetLineType (static_cast<KorvelDrawingLineType> (c.type));
        // 1 + 3 gives the band of 4. Type and thickness are set before the view is made, so it
        // needs no further call to learn them.
        line.XsetLineThickness (1);
        auto& shown = view<XGUIDrawingLineComponent> (line);
        EXPECT_EQ (shown.hitTest (c.x, c.y), c.hit);
    }
}

TEST_F (XGUIDrawingViewTest, ShapesTakeNoTouchAtRunTimeAndEveryTouchWhenSelectedOrFilled)
{
    auto& line = model<XDrawingLineComponent> (C_lineID, 100, 20);
    auto& lineView = view<XGUIDrawingLineComponent> (line);
    auto& rectangle = model<XDrawingRectangleComponent> (C_rectangleID, 60, 40);
    auto& rectangleView = view<XGUIDrawingRectangleComponent> (rectangle);
    auto& ellipse = model<XDrawingEllipseComponent> (C_ellipseID, 100, 60);
    auto& ellipseView = view<XGUIDrawingEllipseComponent> (ellipse);

    // Edited, not selected, not filled: the outline only.
    EXPECT_FALSE (lineView.hitTest (50, 2));
    // Both points lie 2 pixels in from a side of the 60-pixel box, whose columns run from 0 to 59.
    EXPECT_TRUE (rectangleView.hitTest (2, 20));
    EXPECT_TRUE (rectangleView.hitTest (57, 20));
    EXPECT_FALSE (rectangleView.hitTest (30, 20));
    EXPECT_TRUE (ellipseView.hitTest (2, 30));       // on the ring at the left
    EXPECT_FALSE (ellipseView.hitTest (50, 30));     // the middle
    EXPECT_FALSE (ellipseView.hitTest (1, 1));       // the corner, outside the ellipse

    // Selected: every touch.
    lineView.XsetSelectState (true);
    EXPECT_TRUE (lineView.hitTest (50, 2));

    // Filled: every touch, also inside.
    { var value (true); rectangle.XupdatePropertyAttributes (XDrawingComponent::C_fillAreaProperty, value); }
    { var value (true); ellipse.XupdatePropertyAttributes (XDrawingComponent::C_fillAreaProperty, value); }
    rectangleView.XobtainDataFromModel();
    ellipseView.XobtainDataFromModel();
    EXPECT_TRUE (rectangleView.hitTest (30, 20));
    EXPECT_TRUE (ellipseView.hitTest (50, 30));

    // At run time none, selected and filled or not.
    for (XGUIDrawingComponent* shape : { (XGUIDrawingComponent*) &lineView, (XGUIDrawingComponent*) &rectangleView,
                                         (XGUIDrawingComponent*) &ellipseView })
    {
        // The line is still selected and the other two are still filled, so only the mode can make
        // these touches fail.
        shape->XsetGUIOperatingMode (KorvelGUIRunTimeMode, true);
        EXPECT_FALSE (shape->hitTest (2, 2));
        EXPECT_FALSE (shape->hitTest (30, 10));
    }
}

TEST_F (XGUIDrawingViewTest, AHugeThicknessFromAPanelFileIsBounded)
{
    auto& line = model<XDrawingLineComponent> (C_lineID, 100, 20);
    // The largest int plus 3 would overflow, so the thickness has to be limited before the margin
    // is added.
    line.XsetLineThickness (std::numeric_limits<int>::max());
    auto& lineView = view<XGUIDrawingLineComponent> (line);
    // The band is the bounded thickness + 3: it covers the box without overflowing.
    EXPECT_TRUE (lineView.hitTest (50, 0));
    paintedAndSaved (lineView, "drawing-line-huge-thickness");
}

//==============================================================================
// Shapes: what is drawn.

TEST_F (XGUIDrawingViewTest, ShapesPaintTheirOutlineInTheBorderColourAndFillWithTheBodyColour)
{
    auto& ellipse = model<XDrawingEllipseComponent> (C_ellipseID, 100, 60);
    colours (ellipse, "Red", "Blue", "Black");
    { var value (4); ellipse.XupdatePropertyAttributes (XDrawingComponent::C_lineThicknessProperty, value); }
    auto& ellipseView = view<XGUIDrawingEllipseComponent> (ellipse, KorvelGUIRunTimeMode);

    auto image = paintedAndSaved (ellipseView, "drawing-ellipse-outline");
    // Thickness 4: the outline runs at (2, 2) with size 96 by 56, its stroke from x = 0 to 4.
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 2, 30), 0xff0000ffu);
    // Alpha 0 means nothing was painted: both the inside and the corner beyond the curve stay
    // empty while the fill is off.
    EXPECT_EQ (alphaOf (GuiTestSupport::pixelAt (image, 50, 30)), 0);
    EXPECT_EQ (alphaOf (GuiTestSupport::pixelAt (image, 1, 1)), 0);

    { var value (true); ellipse.XupdatePropertyAttributes (XDrawingComponent::C_fillAreaProperty, value); }
    ellipseView.XobtainDataFromModel();
    image = paintedAndSaved (ellipseView, "drawing-ellipse-filled");
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 50, 30), 0xffff0000u);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 2, 30), 0xff0000ffu);

    auto& rectangle = model<XDrawingRectangleComponent> (C_rectangleID, 60, 40);
    colours (rectangle, "Yellow", "Lime", "Black");
    { var value (3); rectangle.XupdatePropertyAttributes (XDrawingComponent::C_lineThicknessProperty, value); }
    auto& rectangleView = view<XGUIDrawingRectangleComponent> (rectangle, KorvelGUIRunTimeMode);
    image = paintedAndSaved (rectangleView, "drawing-rectangle-frame");
    // A frame of 3 pixels inside a 60 by 40 box covers columns 0 to 2 and 57 to 59 and, at the
    // bottom, rows 37 to 39; the three points test one side each.
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 1, 20), 0xff00ff00u);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 58, 20), 0xff00ff00u);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 30, 39), 0xff00ff00u);
    EXPECT_EQ (alphaOf (GuiTestSupport::pixelAt (image, 30, 20)), 0);
}

TEST_F (XGUIDrawingViewTest, ALineOfTypeFourDrawsTwoArrowsFromTheCentre)
{
    auto& line = model<XDrawingLineComponent> (C_lineID, 100, 20);
    colours (line, "Black", "Blue", "Black");
    line.XsetLineType (KorvelDrawingLineHorizontalArrows);
    line.XsetLineThickness (2);
    auto& lineView = view<XGUIDrawingLineComponent> (line, KorvelGUIRunTimeMode);

    const auto image = paintedAndSaved (lineView, "drawing-line-type-4");
    // The shaft along the middle; each head (20 long, 10 wide) widens towards its end.
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 50, 10), 0xff0000ffu);
    // 15 pixels from either tip a head is 3.75 pixels wide each side, the shaft 1.
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 85, 12), 0xff0000ffu);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 15, 12), 0xff0000ffu);
    // The centre of pixel row 12 is 2.5 below the middle line at y = 10: inside the head's 3.75
    // but outside the shaft's 1. The same row is therefore painted at x = 15 and 85 and empty at x
    // = 50.
    EXPECT_EQ (alphaOf (GuiTestSupport::pixelAt (image, 50, 12)), 0);
    EXPECT_EQ (alphaOf (GuiTestSupport::pixelAt (image, 50, 3)), 0);
}

//==============================================================================
// The drawing element base: covers, tint, menu, size limit.

TEST_F (XGUIDrawingViewTest, TheEditingCoverLiesOverTheElementWhileEditedAndIsKeptAtRunTime)
{
    auto& label = model<XDrawingLabelComponent> (C_labelID, 120, 40);
    auto& shown = view<XGUIDrawingLabelComponent> (label);

    auto* cover = shown.XgetEditingOverlay();
    ASSERT_NE (cover, nullptr);
    EXPECT_EQ (cover->getParentComponent(), &shown);
    // The last child is the topmost in JUCE, so the cover gets the touches before the element's
    // own children.
    EXPECT_EQ (shown.getChildren().getLast(), cover);
    EXPECT_EQ (cover->XgetThumbType(), KorvelControlThumbEditing);
    EXPECT_EQ (cover->getDrawableBounds(), Rectangle<float> (0, 0, 120, 40));

    shown.XsetGUIOperatingMode (KorvelGUIRunTimeMode, true);
    // Detached but not destroyed: the pointer taken earlier stays valid, and the same cover
    // returns with the editing mode.
    EXPECT_EQ (cover->getParentComponent(), nullptr);
    EXPECT_EQ (shown.XgetEditingOverlay(), cover);

    shown.XsetGUIOperatingMode (KorvelGUIEditingMode, true);
    EXPECT_EQ (shown.XgetEditingOverlay(), cover);
    EXPECT_EQ (cover->getParentComponent(), &shown);

    // The covers follow the view's size.
    label.XsetComponentSize (200, 60);
    // Only the view is told to read its new size; the cover has to follow from that.
    shown.XobtainSizePositionFromDataModel();
    EXPECT_EQ (cover->getDrawableBounds(), Rectangle<float> (0, 0, 200, 60));
}

TEST_F (XGUIDrawingViewTest, ASelectedElementIsTintedOrangeAndMoreSoAtRunTime)
{
    auto& label = model<XDrawingLabelComponent> (C_labelID, 120, 40);
    // With body and border transparent, the alpha read at (60, 3) comes from the orange layers
    // alone.
    colours (label, "TransparentBlack", "TransparentBlack", "Black");
    auto& shown = view<XGUIDrawingLabelComponent> (label);

    shown.XsetSelectState (true);
    ASSERT_NE (shown.XgetSelectionOverlay(), nullptr);
    EXPECT_EQ (shown.XgetSelectionOverlay()->getParentComponent(), &shown);

    // Edited: the selection cover alone, orange at alpha 0.3.
    auto image = paintedAndSaved (shown, "drawing-label-selected-editing");
    // 0.3 * 255 = 76.5, cut to 76, which is 0x4c.
    expectNear (GuiTestSupport::pixelAt (image, 60, 3), 0x4cffa500u);

    // At run time the element's own orange tint at alpha 0.5 lies under the cover.
    shown.XsetGUIOperatingMode (KorvelGUIRunTimeMode, true);
    // The alpha expected below is 0.65 * 255, about 166, which is 0xa6.
    image = paintedAndSaved (shown, "drawing-label-selected-runtime");
    // Orange at 0.5 under orange at 0.3: alpha 1 - 0.5 * 0.7 = 0.65.
    expectNear (GuiTestSupport::pixelAt (image, 60, 3), 0xa6ffa500u);

    shown.XsetSelectState (false);
    EXPECT_EQ (shown.XgetSelectionOverlay()->getParentComponent(), nullptr);
    image = paintedAndSaved (shown, "drawing-label-deselected-runtime");
    EXPECT_EQ (alphaOf (GuiTestSupport::pixelAt (image, 60, 3)), 0);
}

TEST_F (XGUIDrawingViewTest, TheElementMenuItemsAppearOnlyWhileAnEditableElementIsEdited)
{
    // Separators and headings have the id 0 and are left out, so the lists hold only what can be
    // chosen.
    const auto itemIDs = [] (const PopupMenu& menu)
    {
        Array<int> ids;
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID != 0)
                ids.add (it.getItem().itemID);
        return ids;
    };

    auto& rectangle = model<XDrawingRectangleComponent> (C_rectangleID, 60, 40);
    auto& shown = view<XGUIDrawingRectangleComponent> (rectangle);

    PopupMenu edited;
    EXPECT_TRUE (shown.XpreparePopup (&edited));
    // The order counts too: copy, delete, to top, to back, going by the requests the next test
    // gets for these ids.
    EXPECT_EQ (itemIDs (edited), Array<int> ({ 41, 40, 42, 43 }));

    rectangle.XsetNonEditable (true);
    PopupMenu locked;
    EXPECT_TRUE (shown.XpreparePopup (&locked));
    EXPECT_TRUE (itemIDs (locked).isEmpty());

    // Editable again first, so that the mode is the only reason left for the empty menu.
    rectangle.XsetNonEditable (false);
    shown.XsetGUIOperatingMode (KorvelGUIRunTimeMode, true);
    PopupMenu running;
    EXPECT_TRUE (shown.XpreparePopup (&running));
    EXPECT_TRUE (itemIDs (running).isEmpty());
}

TEST_F (XGUIDrawingViewTest, TheElementMenuActionsAskThePageAndTouchesOnTheCoverSelect)
{
    auto& ellipse = model<XDrawingEllipseComponent> (C_ellipseID, 60, 40);
    auto& shown = view<XGUIDrawingEllipseComponent> (ellipse);

    // 0 is what a dismissed JUCE menu returns, and it must ask for nothing: five ids go in, four
    // requests come out.
    for (int id : { 40, 41, 42, 43, 0 })
        shown.XperformPopupAction (id);
    EXPECT_EQ (host.requests, StringArray ({ "delete", "copy", "to top", "to back" }));

    // A press on the editing cover is a press on the element: the page is asked to select it.
    host.requests.clear();
    auto* cover = shown.XgetEditingOverlay();
    ASSERT_NE (cover, nullptr);
    const MouseEvent press (Desktop::getInstance().getMainMouseSource(), { 3.0f, 3.0f }, ModifierKeys (ModifierKeys::leftButtonModifier),
                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, cover, cover, Time::getCurrentTime(), { 3.0f, 3.0f },
                            Time::getCurrentTime(), 1, false);
    cover->mouseDown (press);
    EXPECT_TRUE (host.requests.contains ("select " + shown.getName())) << host.requests.joinIntoString (", ");
}

TEST_F (XGUIDrawingViewTest, ViewsWithoutAnElementModelDrawAndOfferNothingOfOne)
{
    // An element of another kind: its views read nothing of it (the menu is the element's).
    auto& other = model<XDrawingWebBrowserComponent> (C_webID, 60, 40);
    std::vector<std::unique_ptr<XGUIDrawingComponent>> strays;
    strays.emplace_back (new XGUIDrawingEllipseComponent (nullptr));
    strays.emplace_back (new XGUIDrawingRectangleComponent (nullptr));
    strays.emplace_back (new XGUIDrawingLineComponent (nullptr));
    strays.emplace_back (new XGUIDrawingImageComponent (nullptr));
    strays.emplace_back (new XGUIDrawingWebBrowserComponent (nullptr));
    strays.emplace_back (new XGUIDrawingLabelComponent (nullptr));
    // Marks the border in the list: the six views before it have no model, the three after it hold
    // an element of another class. The menu and cover checks below apply to the first group only.
    const size_t unbound = strays.size();
    strays.emplace_back (new XGUIDrawingLineComponent (&other));
    strays.emplace_back (new XGUIDrawingLabelComponent (&other));
    strays.emplace_back (new XGUIDrawingImageComponent (&other));

    for (size_t i = 0; i < strays.size(); ++i)
    {
        auto& stray = strays[i];
        // The same calls in the same order as a bound view gets them, then one paint. The snapshot
        // is not compared; the steps pass if none of them trips over the absent or foreign model.
        stray->XobjectInitialize();
        stray->XinstantiateGUIChildObject();
        stray->XobtainDataFromModel();
        stray->setSize (50, 30);
        GuiTestSupport::snapshot (*stray);
        PopupMenu menu;
        stray->XpreparePopup (&menu);
        for (PopupMenu::MenuItemIterator it (menu); it.next() && i < unbound;)
            EXPECT_FALSE (it.getItem().itemID >= 40 && it.getItem().itemID <= 43);
        // Without an element model no editing cover is made at instantiation.
        if (i < unbound)
            EXPECT_EQ (stray->XgetEditingOverlay(), nullptr);
    }
}

TEST_F (XGUIDrawingViewTest, NoElementGrowsBeyond2000By2000)
{
    auto& rectangle = model<XDrawingRectangleComponent> (C_rectangleID, 600, 400);
    auto& shown = view<XGUIDrawingRectangleComponent> (rectangle);

    // The shrink limits start far below any real value, so what is checked at the end has to come
    // from the call. Growth is what is left up to 2000: 1400 from a width of 600 and 1600 from a
    // height of 400. The width may shrink to 10, which gives -590.
    int minX = 0, minY = 0, maxX = 0, maxY = 0, growW = 0, growH = 0, shrinkW = -100000, shrinkH = -100000;
    shown.XcalculateBoundingBox (minX, minY, maxX, maxY, growW, growH, shrinkW, shrinkH);
    EXPECT_EQ (growW, 1400);
    EXPECT_EQ (growH, 1600);
    EXPECT_EQ (shrinkW, 10 - 600);
}

//==============================================================================
// Label.

TEST_F (XGUIDrawingViewTest, ALabelShowsItsTextInsetOnlyWhenItsBorderShows)
{
    auto& label = model<XDrawingLabelComponent> (C_labelID, 120, 40);
    colours (label, "White", "Transparent", "Navy");
    label.XsetLabelText ("Zone #i");
    auto& shown = view<XGUIDrawingLabelComponent> (label);

    auto& text = shown.XgetTextLabel();
    EXPECT_EQ (text.getText(), "Zone #i");
    // The border is transparent, so the text gets the whole view.
    EXPECT_EQ (text.getBounds(), Rectangle<int> (0, 0, 120, 40));
    EXPECT_EQ (text.findColour (Label::textColourId), Colours::navy);
    EXPECT_EQ (text.getJustificationType(), Justification::centred);
    EXPECT_EQ ((int) text.getFont().getHeight(), label.XgetComponentFontSize());

    colours (label, "White", "Black", "Navy");
    // Loading the colours read the attributes again, without a label text among them, so it is set
    // once more.
    label.XsetLabelText ("Zone #i");
    shown.XobtainDataFromModel();
    // The size has not changed, so JUCE would not call resized by itself. The border now takes 2
    // pixels on each side: 120 - 4 = 116 and 40 - 4 = 36.
    shown.resized();
    EXPECT_EQ (text.getBounds(), Rectangle<int> (2, 2, 116, 36));

    const auto image = paintedAndSaved (shown, "drawing-label-bordered");
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 4, 20), 0xffffffffu);   // body colour under the text
}

TEST_F (XGUIDrawingViewTest, ADoubleClickWhileEditedEditsTheLabelTextIntoTheModel)
{
    auto& label = model<XDrawingLabelComponent> (C_labelID, 120, 40);
    label.XsetLabelText ("Old");
    auto& shown = view<XGUIDrawingLabelComponent> (label);
    auto& text = shown.XgetTextLabel();

    // The double click reaches the view through its editing cover.
    const MouseEvent doubleClick (Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, ModifierKeys(),
                                  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, shown.XgetEditingOverlay(), shown.XgetEditingOverlay(),
                                  Time::getCurrentTime(), { 5.0f, 5.0f }, Time::getCurrentTime(), 2, false);
    shown.XperformControlThumbAction (KorvelControlThumbActionDoubleClick, doubleClick);

    auto* editor = text.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The label has moved in front of the editing cover, where the mouse can reach its editor;
    // once editing ends it is expected behind the cover again, as the first child.
    EXPECT_EQ (shown.getChildren().getLast(), &text);
    EXPECT_TRUE (editor->isMultiLine());

    // The text is put in without a change message. The false given to hideEditor means that the
    // typed text is kept, and closing the editor is the last step before it has to be in the
    // model.
    editor->setText ("Lobby\nNorth", false);
    text.hideEditor (false);

    EXPECT_EQ (label.XgetLabelText(), "Lobby\nNorth");
    EXPECT_EQ (shown.getChildren().getFirst(), &text);
}

//==============================================================================
// Image.

TEST_F (XGUIDrawingViewTest, AnImageFileOfUpTo2MiBIsShownAndALargerOneIsNot)
{
    // 2097152 is 2 * 1024 * 1024; the other two files are one byte longer.
    pictureFile ("exact.png", 2097152, Colours::blue);
    pictureFile ("over.png", 2097153, Colours::blue);
    pictureFile ("Usb_png", 2097153, Colours::blue);

    struct Case { const char* name; int width, height; bool logged; };
    // The size tells where a picture came from: 7 by 5 is a file written by the test, 64 by 64 the
    // blank one, 10 by 8 the embedded Usb_png. That last name also exists as an oversized file,
    // which is passed over without a line about its size.
    const Case cases[] = {
        { "exact.png", 7, 5, false },      // from the data folder
        { "over.png", 64, 64, true },      // blank, and the size is logged
        { "Usb_png", 10, 8, false },       // the embedded picture of that name, quietly
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& image = model<XDrawingImageComponent> (C_imageID, 40, 30);
        image.XsetImageName (c.name);
        // The view is made by hand instead of through view, as the capture has to be running when
        // XobjectInitialize loads the picture.
        auto* shown = new XGUIDrawingImageComponent (&image);
        views.emplace_back (shown);

        XLogCapture log;
        shown->XobjectInitialize();
        EXPECT_EQ (shown->XgetPictureWidth(), c.width);
        EXPECT_EQ (shown->XgetPictureHeight(), c.height);
        EXPECT_EQ (log.XgetText().contains ("XGUIDrawingImageComponent::XobjectInitialize: Image file too large."), c.logged);
    }
}

TEST_F (XGUIDrawingViewTest, AnImageNameThatLeadsOutOfTheDataFolderIsRefusedAndLogged)
{
    // A real picture beside the data folder, which a crafted name would reach.
    const File outside = dataFolder.getSiblingFile ("outside-" + dataFolder.getFileName() + ".png");
    {
        // The end of the block closes the stream, and with it the file, before a view could read
        // it. At 3 by 3 the picture would give itself away by its width.
        Image picture (Image::ARGB, 3, 3, true);
        FileOutputStream out (outside);
        PNGImageFormat().writeImageToStream (picture, out);
    }

    // A step up, a full path, and a step into a folder followed by two up: all three lead to the
    // same file beside the data folder.
    for (const String name : { "../" + outside.getFileName(), outside.getFullPathName(), String ("sub/../../") + outside.getFileName() })
    {
        SCOPED_TRACE (name);
        auto& image = model<XDrawingImageComponent> (C_imageID, 40, 30);
        image.XsetImageName (name);
        auto* shown = new XGUIDrawingImageComponent (&image);
        views.emplace_back (shown);

        XLogCapture log;
        shown->XobjectInitialize();
        EXPECT_EQ (shown->XgetPictureWidth(), 64);   // the blank picture
        // Loaded through the element later, the name is refused again.
        shown->XobtainDataFromModel();
        EXPECT_EQ (shown->XgetPictureWidth(), 64);
        EXPECT_FALSE (image.XhasImageData());
        // The capture spans both loads, so this shows that a refusal was logged, not for which of
        // them.
        EXPECT_TRUE (log.XgetText().contains ("leads out of the data folder; not loaded."));
    }

    // The file lies beside the data folder, so TearDown would not delete it.
    outside.deleteFile();
}

TEST_F (XGUIDrawingViewTest, TheImageViewShowsTheModelsPictureStretchedOrTheBlankOne)
{
    pictureFile ("pictures/green.png", 0, Colours::lime, 2, 2);
    auto& image = model<XDrawingImageComponent> (C_imageID, 40, 30);
    // In spite of its leading slash the name is looked up below the data folder, so the picture of
    // 2 by 2 pixels is found.
    image.XsetImageName ("/./pictures/green.png");
    auto& shown = view<XGUIDrawingImageComponent> (image, KorvelGUIRunTimeMode);

    EXPECT_EQ (shown.XgetPictureWidth(), 2);
    const auto picture = paintedAndSaved (shown, "drawing-image-stretched");
    // A 2 by 2 picture in its own size could not reach both the middle and (38, 28); green at both
    // points means it was stretched over the 40 by 30 view.
    EXPECT_EQ (GuiTestSupport::pixelAt (picture, 20, 15), 0xff00ff00u);
    EXPECT_EQ (GuiTestSupport::pixelAt (picture, 38, 28), 0xff00ff00u);

    // A picture found nowhere shows blank.
    auto& missing = model<XDrawingImageComponent> (C_imageID, 40, 30);
    missing.XsetImageName ("missing.png");
    auto& blank = view<XGUIDrawingImageComponent> (missing, KorvelGUIRunTimeMode);
    EXPECT_EQ (blank.XgetPictureWidth(), 64);
    EXPECT_EQ (blank.XgetPictureHeight(), 64);
}

//==============================================================================
// Web view, here without its live browser (the real browser runs in an application of its own).

namespace
{
    class XGUIDrawingWebViewTest : public XGUIDrawingViewTest
    {
    protected:
        void SetUp() override
        {
            XGUIDrawingViewTest::SetUp();
            // Set after the base SetUp and before the test makes a view, so each view comes up
            // with the placeholder instead of a browser.
            XSystemSetting::XgetInstance()->liveBrowserEnabled = false;
        }

        XDrawingWebBrowserComponent& webElement (int w, int h, bool homeBar, bool back, bool forward, bool reload)
        {
            auto& element = model<XDrawingWebBrowserComponent> (C_webID, w, h);
            colours (element, "White", "Black", "Black");
            element.XsetWebURL ("http://127.0.0.1:8/");
            // This one switch governs the bar and its home button together; back, forward and
            // reload have their own.
            element.XsetShowMenu (homeBar);
            element.XsetShowBack (back);
            element.XsetShowForward (forward);
            element.XsetShowReload (reload);
            return element;
        }

        // A button that does not exist gives (-1, -1) with no size, which equals none of the
        // expected places, so the comparison fails instead of a null pointer being used.
        static Rectangle<int> bounds (XGUIDrawingWebBrowserComponent& shown, XGUIDrawingWebBrowserComponent::XBarButton which)
        {
            auto* button = shown.XgetBarButton (which);
            return button != nullptr ? button->getBounds() : Rectangle<int> (-1, -1, 0, 0);
        }
    };
}

TEST_F (XGUIDrawingWebViewTest, TheBarCentresItsButtonsOrLetsThemTouchWhenTooNarrow)
{
    // Only the home button in a 200-pixel view: (196 - 25) / 2 = 85.
    auto& wide = webElement (200, 150, true, false, false, false);
    auto& wideView = view<XGUIDrawingWebBrowserComponent> (wide, KorvelGUIRunTimeMode);
    // The row of buttons ends 4 pixels above the lower edge: 150 - 25 - 4 = 121. Across, 171 / 2
    // is cut to 85.
    EXPECT_EQ (bounds (wideView, XGUIDrawingWebBrowserComponent::home), Rectangle<int> (85, 121, 25, 25));
    EXPECT_EQ (wideView.XgetBarButton (XGUIDrawingWebBrowserComponent::back), nullptr);

    // All four in a 100-pixel view: the gap would be (96 - 100) / 3 = -1, so the buttons touch.
    auto& narrow = webElement (100, 80, true, true, true, true);
    auto& narrowView = view<XGUIDrawingWebBrowserComponent> (narrow, KorvelGUIRunTimeMode);
    EXPECT_EQ (bounds (narrowView, XGUIDrawingWebBrowserComponent::home), Rectangle<int> (0, 51, 25, 25));
    EXPECT_EQ (bounds (narrowView, XGUIDrawingWebBrowserComponent::back), Rectangle<int> (25, 51, 25, 25));
    EXPECT_EQ (bounds (narrowView, XGUIDrawingWebBrowserComponent::forward), Rectangle<int> (50, 51, 25, 25));
    EXPECT_EQ (bounds (narrowView, XGUIDrawingWebBrowserComponent::reload), Rectangle<int> (75, 51, 25, 25));

    // Three in 300 pixels: 296 - 75 - 40 = 181, halved to 90, gaps of 20.
    auto& three = webElement (300, 100, true, false, true, true);
    auto& threeView = view<XGUIDrawingWebBrowserComponent> (three, KorvelGUIRunTimeMode);
    // Each next button is 25 + 20 = 45 further on: 90, 135, 180. The back button that is switched
    // off leaves no hole.
    EXPECT_EQ (bounds (threeView, XGUIDrawingWebBrowserComponent::home), Rectangle<int> (90, 71, 25, 25));
    EXPECT_EQ (bounds (threeView, XGUIDrawingWebBrowserComponent::forward), Rectangle<int> (135, 71, 25, 25));
    EXPECT_EQ (bounds (threeView, XGUIDrawingWebBrowserComponent::reload), Rectangle<int> (180, 71, 25, 25));
    paintedAndSaved (threeView, "drawing-web-placeholder-bar");
}

TEST_F (XGUIDrawingWebViewTest, ButtonsComeAndGoWithTheirSwitchesAndTheBarWithTheHomeSwitch)
{
    auto& element = webElement (200, 150, true, true, false, false);
    auto& shown = view<XGUIDrawingWebBrowserComponent> (element, KorvelGUIRunTimeMode);

    auto* back = shown.XgetBarButton (XGUIDrawingWebBrowserComponent::back);
    ASSERT_NE (back, nullptr);
    const auto backBounds = back->getBounds();
    // Puts a mark on this very button. Addresses can be reused, so the missing mark later proves a
    // new object where comparing pointers could not.
    back->getProperties().set ("first", true);

    // The bar goes: the home button with it; the back button stays where it was.
    element.XsetShowMenu (false);
    element.XsetShowForward (true);
    shown.XobtainDataFromModel();
    EXPECT_EQ (shown.XgetBarButton (XGUIDrawingWebBrowserComponent::home), nullptr);
    EXPECT_EQ (shown.XgetBarButton (XGUIDrawingWebBrowserComponent::back), back);
    EXPECT_EQ (back->getBounds(), backBounds);
    // Made while there is no bar, the forward button is not laid out and stays at (0, 0).
    EXPECT_EQ (bounds (shown, XGUIDrawingWebBrowserComponent::forward).getPosition(), Point<int>());

    // A switch turned off and on again gives a new button.
    element.XsetShowBack (false);
    // The view has to read the model while the switch is off, or it would see no change between on
    // and on again.
    shown.XobtainDataFromModel();
    EXPECT_EQ (shown.XgetBarButton (XGUIDrawingWebBrowserComponent::back), nullptr);
    element.XsetShowBack (true);
    element.XsetShowMenu (true);
    shown.XobtainDataFromModel();
    auto* again = shown.XgetBarButton (XGUIDrawingWebBrowserComponent::back);
    ASSERT_NE (again, nullptr);
    EXPECT_FALSE (again->getProperties().contains ("first"));
    EXPECT_EQ (again->getParentComponent(), &shown);
    // Home, back and forward are laid out again: 196 - 75 - 40 = 81, halved to 40.
    EXPECT_EQ (bounds (shown, XGUIDrawingWebBrowserComponent::home), Rectangle<int> (40, 121, 25, 25));
    EXPECT_EQ (bounds (shown, XGUIDrawingWebBrowserComponent::back), Rectangle<int> (85, 121, 25, 25));
    EXPECT_EQ (bounds (shown, XGUIDrawingWebBrowserComponent::forward), Rectangle<int> (130, 121, 25, 25));
}

TEST_F (XGUIDrawingWebViewTest, WithoutTheLiveBrowserThePlaceholderPictureAndTextShow)
{
    auto& element = webElement (300, 200, false, false, false, false);
    auto& shown = view<XGUIDrawingWebBrowserComponent> (element, KorvelGUIRunTimeMode);

    EXPECT_EQ (shown.XgetBrowser(), nullptr);
    EXPECT_TRUE (shown.XisShowingPlaceholder());
    EXPECT_EQ (shown.XgetURL(), "http://127.0.0.1:8/");

    // The blank picture stretched over the view less its margins, the text across the middle.
    int size = 0;
    const char* data = XObjectDefinitionLibrary::XgetNamedResource ("BlankImage_png", size);
    ASSERT_NE (data, nullptr);
    const Image blank = ImageFileFormat::loadFrom (data, (size_t) size);
    ASSERT_TRUE (blank.isValid());

    // The picture covers the view less 2 pixels on each side, 296 by 196. For the point (150, 39)
    // used below that gives 148 * 64 / 296 = 32 across and 37 * 64 / 196, cut to 12, down.
    const auto image = paintedAndSaved (shown, "drawing-web-placeholder");
    // Between the crossing lines of the blank picture, above the text: (150, 39) shows its (32, 12).
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 150, 39), blank.getPixelAt (32, 12).getARGB());
    bool textDrawn = false;
    // The pixel at (20, 100) serves as the reference; the search along row 100 stops at the first
    // one that differs from it.
    for (int x = 60; x < 240 && ! textDrawn; ++x)
        textDrawn = GuiTestSupport::pixelAt (image, x, 100) != GuiTestSupport::pixelAt (image, 20, 100);
    EXPECT_TRUE (textDrawn);

    // Without a browser the buttons steer nothing.
    element.XsetShowMenu (true);
    shown.XobtainDataFromModel();
    ASSERT_NE (shown.XgetBarButton (XGUIDrawingWebBrowserComponent::home), nullptr);
    // The click finds no browser to send home, so it has to pass without effect and leave the
    // placeholder in place.
    shown.buttonClicked (shown.XgetBarButton (XGUIDrawingWebBrowserComponent::home));
    EXPECT_TRUE (shown.XisShowingPlaceholder());
}
