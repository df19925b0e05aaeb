/*
 * Presses page buttons and log-out buttons with made-up mouse events and checks what the listener
 * hears, what the page is asked for and which pixels are painted. xpageButton loads a model of the
 * given id, binds the chosen view class to it, shows it and registers the fixture's listener;
 * xtouch then gives a full press and release. Page and log-out requests end in listener.heard,
 * selection requests in page.requests, and a later change of the model is carried to the view with
 * XobtainDataFromModel.
 */
#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlLedComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingPageButtonComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "XControlViewTestSupport.h"

#include <gtest/gtest.h>

using namespace XControlViewTest;

namespace
{
    constexpr KorvelObjectID C_pageButtonID = 112016;
    constexpr KorvelObjectID C_pageLogoutID = 112022;
    constexpr KorvelObjectID C_panelLogoutID = 112023;

    // The three calls share one list, so a single joined text proves which requests came, how
    // often and in what order.
    class XRecordingPageListener : public XGUIDrawingPageButtonListener
    {
    public:
        void XpageButtonPressedHandler (const String& pageName) override    { heard.add ("page " + pageName); }
        void XpageLogoutPressedHandler() override                          { heard.add ("page logout"); }
        void XpanelLogoutPressedHandler() override                         { heard.add ("panel logout"); }
        StringArray heard;
    };

    class XGUIDrawingPageButtonTest : public XControlViewFixture
    {
    protected:
        // The view class is chosen apart from the id, so a test can bind a log-out view to the
        // model of a plain page button.
        template <typename View = XGUIDrawingPageButtonComponent>
        View& xpageButton (KorvelObjectID id, const String& attributes, KorvelGUIOperatingMode mode = KorvelGUIRunTimeMode)
        {
            auto element = xloadElement<XDrawingPageButtonComponent> (id, attributes);
            EXPECT_NE (element, nullptr);
            auto& model = xkeep (std::move (element));
            // At 80 by 40 the touch at (20, 20) and the pixels read at (4, 20) and (40, 20) lie
            // inside the view.
            model.XsetComponentSizeAndPosition (10, 10, 80, 40);
            auto& view = xshow (std::make_unique<View> (&model), mode);
            view.XaddPageChangeListener (&listener);
            view.XaddPageChangeListener (&listener);
            return view;
        }

        void xtouch (Component& view)
        {
            view.mouseDown (xevent (view, { 20, 20 }));
            view.mouseUp (xevent (view, { 20, 20 }));
        }

        XRecordingPageListener listener;
    };
}

TEST_F (XGUIDrawingPageButtonTest, EachButtonAsksForItsOwnRequestOnRelease)
{
    auto& page1 = xpageButton (C_pageButtonID, "PAGE_NAME=\"Main Hall\"");
    // Press and release are sent apart here, so the empty list between them shows that the request
    // waits for the release.
    page1.mouseDown (xevent (page1, { 20, 20 }));
    EXPECT_TRUE (page1.XisPressed());
    EXPECT_TRUE (listener.heard.isEmpty());
    page1.mouseUp (xevent (page1, { 20, 20 }));
    EXPECT_FALSE (page1.XisPressed());

    xtouch (xpageButton<XGUIDrawingPageLogoutButtonComponent> (C_pageLogoutID, "NAME=\"Out\""));
    xtouch (xpageButton<XGUIDrawingPanelLogoutButtonComponent> (C_panelLogoutID, "NAME=\"All out\""));
    // A page log-out view bound to a plain page button only lets go of its press.
    auto& mismatched = xpageButton<XGUIDrawingPageLogoutButtonComponent> (C_pageButtonID, "PAGE_NAME=\"Other\"");
    xtouch (mismatched);
    EXPECT_FALSE (mismatched.XisPressed());
    // The listener was added twice and is held once.
    EXPECT_EQ (listener.heard.joinIntoString ("|"), "page Main Hall|page logout|panel logout");

    // One removal is enough in spite of the two registrations: the count stays at three.
    page1.XremovePageChangeListener (&listener);
    xtouch (page1);
    EXPECT_EQ (listener.heard.size(), 3);
}

TEST_F (XGUIDrawingPageButtonTest, EditingTouchesSelectAndNeverPress)
{
    auto& view = xpageButton (C_pageButtonID, "PAGE_NAME=\"Main Hall\"", KorvelGUIEditingMode);
    xtouch (view);
    EXPECT_FALSE (view.XisPressed());
    EXPECT_TRUE (listener.heard.isEmpty());
    EXPECT_TRUE (page.requests.contains ("select view")) << page.requests.joinIntoString ("|");
}

TEST_F (XGUIDrawingPageButtonTest, TextAndImageLooksAtThePixels)
{
    // A text button fills with its body colour; pressed it wears pink at alpha 0.4.
    auto& text = xpageButton (C_pageButtonID, "PAGE_NAME=\"Main Hall\" COMP_COLOR=\"blue\" BORDER_COLOR=\"transparent\"");
    // Without a BUTTON_TYPE attribute the view reports 1, the text button; 2 is the image button.
    EXPECT_EQ (text.XgetPageButtonType(), 1);
    EXPECT_EQ (xhex (xsnapshot (text).getPixelAt (4, 20)), xhex (Colours::blue));
    text.mouseDown (xevent (text, { 20, 20 }));
    // The snapshot falls between press and release, as the button has to be held for the cover to
    // show. Blending a translucent colour rounds the channels, hence the near comparison.
    const auto pressed = xsnapshot (text).getPixelAt (4, 20);
    EXPECT_TRUE (xnear (pressed, Colours::blue.overlaidWith (XGUIConstant::C_controlButtonPressedCoverColour))) << xhex (pressed);
    text.mouseUp (xevent (text, { 20, 20 }));

    // An image button whose picture cannot be found shows the blank embedded picture on a
    // transparent background.
    auto& picture = xpageButton (C_pageButtonID, "BUTTON_TYPE=\"2\" IMAGE=\"missing.png\" COMP_COLOR=\"blue\" BORDER_COLOR=\"transparent\"");
    EXPECT_EQ (picture.XgetPageButtonType(), 2);
    int size = 0;
    const char* blank = BinaryData::getNamedResource ("BlankImage_png", size);
    ASSERT_NE (blank, nullptr);
    const auto expected = ImageFileFormat::loadFrom (blank, (size_t) size);
    ASSERT_TRUE (picture.XgetImage().isValid());
    EXPECT_EQ (picture.XgetImage().getBounds(), expected.getBounds());
    // Blue in the middle of the view would mean that the body colour was painted as on a text
    // button.
    const auto shown = xsnapshot (picture).getPixelAt (40, 20);
    EXPECT_NE (xhex (shown), xhex (Colours::blue));
    GuiTestSupport::screenshot ("page-buttons");
}

TEST_F (XGUIDrawingPageButtonTest, ChangingTheTypeInTheModelRelaysTheView)
{
    auto& view = xpageButton (C_pageButtonID, "PAGE_NAME=\"Main Hall\" COMP_COLOR=\"blue\" BORDER_COLOR=\"transparent\"");
    auto* model = dynamic_cast<XDrawingPageButtonComponent*> (view.XgetDataModel());
    ASSERT_NE (model, nullptr);
    model->XsetPageButtonType (KorvelPageButtonImage);
    view.XobtainDataFromModel();
    EXPECT_EQ (view.XgetPageButtonType(), 2);
    // The body colour that fills a text button at this point must be gone once the view has turned
    // into an image button.
    EXPECT_NE (xhex (xsnapshot (view).getPixelAt (4, 20)), xhex (Colours::blue));
}

TEST_F (XGUIDrawingPageButtonTest, ASelectedElementIsNoDropTargetForControls)
{
    auto& element = xpageButton (C_pageButtonID, "PAGE_NAME=\"Main Hall\"", KorvelGUIEditingMode);
    auto& led = xkeep (std::make_unique<XTestLed> (C_ledID));
    auto& ledView = xshow (std::make_unique<XGUIControlLedComponent> (&led), KorvelGUIRunTimeMode, "led");
    Array<XBaseObject*> dragged { &ledView };
    XDragAndDropData::Ptr data (new XDragAndDropData (7));
    data->XsetDataObjectPtr (&dragged);
    const DragAndDropTarget::SourceDetails details (var (data.get()), &ledView, {});

    XControlSelectThumb editing (KorvelControlThumbEditing, &element);
    EXPECT_FALSE (editing.isInterestedInDragSource (details));
    EXPECT_EQ (editing.XgetTint(), Colours::transparentBlack);

    // Its selection cover passes touches on to the element's view.
    element.XsetSelectState (true);
    // Cleared after the selection, so that only the touch on the cover can put the request there.
    page.requests.clear();
    XControlSelectThumb selected (KorvelControlThumbSelected, &element);
    selected.mouseDown (xevent (selected, { 2, 2 }));
    EXPECT_TRUE (page.requests.contains ("select view")) << page.requests.joinIntoString ("|");
}
