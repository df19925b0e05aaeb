/*
 * Checks a page's run-time display from outside: what it paints behind its controls, which
 * requests it passes to its owner, which mode its views run in, and when its bound values are
 * subscribed. The tests describe a page as attribute text plus child elements, build it with
 * xpage, show it with xcontrolDisplay and find a control's view with xview by component ID.
 * Results are read from painted pixels, from recording listeners or from the proxy manager. The
 * fixture holds the pages and displays in shared lists, so a test that needs them gone early
 * clears those lists itself, displays before pages.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelDataModel/XDSPTestDefinitions.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingPageButtonComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDisplayTestSupport.h"
#include <gtest/gtest.h>

namespace XControlDisplayTests
{
    using namespace XDisplayTest;

    // Definition IDs, which choose the kind of object that xchild or XcreateObject makes. They are
    // not the small component IDs 1, 2 and 3 by which the tests find a view again.
    constexpr KorvelObjectID C_buttonID = 112005;
    constexpr KorvelObjectID C_labelID = 112100;
    constexpr KorvelObjectID C_rectangleID = 112102;
    constexpr KorvelObjectID C_pageButtonID = 112016;
    constexpr KorvelObjectID C_pageLogoutID = 112022;
    constexpr KorvelObjectID C_panelLogoutID = 112023;

    // The design size of the pages here, and the four quarters of their picture.
    constexpr int C_designWidth = 400;
    constexpr int C_designHeight = 240;
    // The top left quarter has the same value as Colours::red, the page colour used beside the
    // picture below. A red pixel there does not tell picture from colour, so the other quarters
    // have to prove that the picture is shown.
    const Colour C_topLeft (0xffff0000), C_topRight (0xff0000ff), C_bottomLeft (0xff00ff00), C_bottomRight (0xffffff00);

    // A PNG of the design size in four coloured quarters.
    MemoryBlock xquarterPicture()
    {
        Image picture (Image::ARGB, C_designWidth, C_designHeight, true);
        {
            // The inner block ends the Graphics before the image is encoded, because some image
            // types may hold drawing back until their context is gone.
            Graphics g (picture);
            const int w = C_designWidth / 2, h = C_designHeight / 2;
            g.setColour (C_topLeft);     g.fillRect (0, 0, w, h);
            g.setColour (C_topRight);    g.fillRect (w, 0, w, h);
            g.setColour (C_bottomLeft);  g.fillRect (0, h, w, h);
            g.setColour (C_bottomRight); g.fillRect (w, h, w, h);
        }
        MemoryOutputStream out;
        // PNG is lossless, so the tests can compare pixels inside a quarter for exact equality.
        PNGImageFormat().writeImageToStream (picture, out);
        return out.getMemoryBlock();
    }

    String xsize()
    {
        // The trailing blank lets callers append further attributes directly, as in xsize() +
        // "BG_COLOR=...".
        return "CONTAINER_WIDTH=\"" + String (C_designWidth) + "\" CONTAINER_HEIGHT=\"" + String (C_designHeight) + "\" ";
    }

    class XControlDisplayTest : public XDisplayFixture
    {
    protected:
        // The colour of the display at a point, painted alone (no window behind it).
        static Colour xpixel (Component& display, int x, int y)
        {
            // At scale 1 the image coordinates equal the component's own. A component that is not
            // opaque gets an image with an alpha channel, so a point where nothing was painted
            // reads as alpha 0.
            return display.createComponentSnapshot (display.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
        }
    };

    TEST_F (XControlDisplayTest, ThePageBackgroundIsItsPictureOrItsColourAndTransparentNamesPaintNothing)
    {
        const auto picture = xquarterPicture();
        // Serves the case that gives a picture name without data. The embedded case uses another
        // name, mine.png, which is not written here, so its picture has to come from the
        // attribute.
        data.folder.getChildFile ("backdrop.png").replaceWithData (picture.getData(), picture.getSize());
        const String embedded = "BG_IMAGE=\"mine.png\" BG_IMAGE_DATA=\"" + XPictureData::XencodeMemoryBlock (picture) + "\" ";

        // The picture flag chooses the checks: when it is true the quarters are compared and
        // expected is not read, which is why those rows leave it empty.
        struct Case { const char* name; String attributes; bool picture; Colour expected; };
        // The attributes are appended to xsize(). The rows with a missing or unreadable picture
        // expect red again, so a failed picture must fall back to the page colour and not to an
        // empty background. The 13 is the length of the text without its terminator.
        const Case cases[] = {
            { "red", "BG_COLOR=\"red\"", false, Colours::red },
            { "a colour name in another case", "BG_COLOR=\"DarkBlue\"", false, Colours::darkblue },
            { "transparentWhite is no white", "BG_COLOR=\"transparentWhite\"", false, Colour (0x00000000) },
            { "transparent in any case", "BG_COLOR=\"TRANSPARENT\"", false, Colour (0x00000000) },
            { "transparentBlack", "BG_COLOR=\"transparentBlack\"", false, Colour (0x00000000) },
            { "no colour", "BG_COLOR=\"\"", false, Colour (0x00000000) },
            { "a name JUCE does not know", "BG_COLOR=\"sunsetish\"", false, Colour (0x00000000) },
            { "the picture over red", "BG_COLOR=\"red\" " + embedded, true, {} },
            { "the picture read from the data folder", "BG_COLOR=\"red\" BG_IMAGE=\"backdrop.png\"", true, {} },
            { "a picture that is not there leaves the colour", "BG_COLOR=\"red\" BG_IMAGE=\"missing.png\"", false, Colours::red },
            { "bytes that are no picture leave the colour", "BG_COLOR=\"red\" BG_IMAGE=\"odd.png\" BG_IMAGE_DATA=\""
                  + XPictureData::XencodeMemoryBlock (MemoryBlock ("not a picture", 13)) + "\"", false, Colours::red },
        };

        for (const auto& c : cases)
        {
            auto& page = xpage (xsize() + c.attributes);
            auto& display = xcontrolDisplay (page);
            // Fatal on failure, because the sample points below have a meaning only at the design
            // size.
            ASSERT_EQ (display.getBounds(), Rectangle<int> (0, 0, C_designWidth, C_designHeight)) << c.name;
            EXPECT_EQ (display.XgetBackgroundImage().isValid(), c.picture) << c.name;

            if (c.picture)
            {
                // The quarters are 200 by 120, so (50, 50) lies in the top left one and (350, 200)
                // in the bottom right one. The second point is the one that rules out the plain
                // red page colour.
                EXPECT_EQ (xpixel (display, 50, 50), C_topLeft) << c.name;
                EXPECT_EQ (xpixel (display, 350, 200), C_bottomRight) << c.name;
            }
            else
            {
                const auto at = xpixel (display, 50, 50);
                // For an expected alpha of 0 the comparison stops here, since the colour channels
                // of a fully transparent pixel carry nothing visible.
                EXPECT_EQ (at.getAlpha(), c.expected.getAlpha()) << c.name << " " << xhex (at);
                if (c.expected.getAlpha() != 0)
                    EXPECT_EQ (at, c.expected) << c.name << " " << xhex (at);
            }
            displays.clear();
        }
    }

    TEST_F (XControlDisplayTest, AChangedPageBackgroundIsReadAgain)
    {
        auto& page = xpage (xsize() + "BG_COLOR=\"red\"");
        auto& display = xcontrolDisplay (page);
        // Painting once before the change matters: a display that kept its first background would
        // still show red below.
        ASSERT_EQ (xpixel (display, 10, 10), Colours::red);

        // The page tells its listeners when the user picks another colour.
        var green ("green");
        ASSERT_TRUE (page.XupdatePropertyAttributes (XControlPanelContainer::C_propertyBackgroundColor, green));
        // No messages are pumped in between, so the change must have reached the display by the
        // time the update call returns.
        EXPECT_EQ (xpixel (display, 10, 10), Colours::green);
    }

    TEST_F (XControlDisplayTest, OnAWindowTwiceTheDesignSizeThePictureFillsItAndTheControlsKeepTheirPlaces)
    {
        const auto picture = xquarterPicture();
        auto& page = xpage (xsize() + "BG_COLOR=\"red\" BG_IMAGE=\"mine.png\" BG_IMAGE_DATA=\"" + XPictureData::XencodeMemoryBlock (picture) + "\"",
                            xchild (C_rectangleID, 1, 0, { 20, 20, 80, 50 }, "FILL_AREA=\"TRUE\" COMP_COLOR=\"white\" BORDER_COLOR=\"white\""));
        auto& display = xcontrolDisplay (page);
        // This gives an 800 by 480 display for a 400 by 240 page, so the picture's quarters now
        // meet at (400, 240).
        display.setBounds (0, 0, 2 * C_designWidth, 2 * C_designHeight);
        auto* element = xview (display, 1);
        ASSERT_NE (element, nullptr);
        // The window needs the message loop to paint itself before the screen is captured.
        GuiTestSupport::pumpMessages (50);

        const auto file = GuiTestSupport::screenshot ("control-display-stretched-background");
        const auto screen = GuiTestSupport::loadScreenshot (file);
        ASSERT_TRUE (screen.isValid()) << file.getFullPathName();
        const auto at = [&] (int x, int y)
        {
            // The screenshot covers the screen, not the display, so local points are converted
            // before the lookup.
            const auto global = display.localPointToGlobal (Point<int> (x, y));
            return Colour (GuiTestSupport::pixelAt (screen, global.x, global.y));
        };

        // Each quarter of the picture covers a quarter of the whole window: the top right quarter
        // ends at the window's right edge, the bottom right one reaches its bottom right corner.
        EXPECT_EQ (at (700, 100), C_topRight) << xhex (at (700, 100));
        // An unstretched picture would end at x = 400, and this point would then show the page's
        // red instead of the blue quarter.
        EXPECT_EQ (at (795, 235), C_topRight) << xhex (at (795, 235));
        EXPECT_EQ (at (795, 475), C_bottomRight) << xhex (at (795, 475));
        EXPECT_EQ (at (100, 300), C_bottomLeft) << xhex (at (100, 300));
        // This point and the next lie 10 pixels either side of x = 400, which pins down where the
        // stretched halves meet.
        EXPECT_EQ (at (390, 200), C_topLeft) << xhex (at (390, 200));
        EXPECT_EQ (at (410, 200), C_topRight) << xhex (at (410, 200));

        // The element is where the page puts it, at its design size, drawn over the picture.
        EXPECT_EQ (element->getBounds(), Rectangle<int> (20, 20, 80, 50));
        EXPECT_EQ (at (60, 45), Colours::white) << xhex (at (60, 45));
        // The element spans x 20 to 100, so this point is just outside it. Had it been doubled
        // with the picture, it would span 40 to 200 by 40 to 140 and this point would be white.
        EXPECT_EQ (at (120, 45), C_topLeft) << xhex (at (120, 45));
    }

    TEST_F (XControlDisplayTest, PageAndLogoutButtonsAskTheOwnerForAnotherPageOrALogout)
    {
        // Only the first button names a page. The other two differ in their definition, and that
        // alone must decide between the page log-out and the panel log-out report.
        auto& page = xpage (xsize(),
                            xchild (C_pageButtonID, 1, 0, { 10, 10, 80, 40 }, "BUTTON_TYPE=\"1\" PAGE_NAME=\"Lobby\" NAME=\"Go\"")
                                + xchild (C_pageLogoutID, 2, 1, { 110, 10, 80, 40 }, "BUTTON_TYPE=\"1\" NAME=\"Out\"")
                                + xchild (C_panelLogoutID, 3, 2, { 210, 10, 80, 40 }, "BUTTON_TYPE=\"1\" NAME=\"Exit\""));
        auto& display = xcontrolDisplay (page);
        XRecordingDisplayListener second;
        display.XaddPageChangeListener (&second);
        // If the listener were held twice, its reports would double and no longer match those of
        // the owner.
        display.XaddPageChangeListener (&second);   // held once

        for (int id : { 1, 2, 3 })
        {
            ASSERT_NE (xview (display, id), nullptr) << id;
            GuiTestSupport::click (*xview (display, id));
            GuiTestSupport::pumpMessages (20);
        }
        // (A touch on a view also tells the owner that the display was touched.)
        listener.reports.removeString ("selected");
        EXPECT_EQ (listener.reports, StringArray ({ "page Lobby", "page log-out", "panel log-out" })) << listener.reports.joinIntoString ("|");
        // The second listener's list is compared without removing "selected", so it must not have
        // been told about touches.
        EXPECT_EQ (second.reports, listener.reports) << second.reports.joinIntoString ("|");

        // A removed listener hears nothing more; the display lets go of buttons taken off it.
        display.XremovePageChangeListener (&second);
        auto* button = xview<XGUIDrawingPageButtonComponent> (display, 1);
        // The pointer is dead after this call. The next removal goes through the page instead, so
        // both routes are covered before button 3 is clicked.
        display.XremoveChild (button);   // deletes the view
        page.XremoveChild ((unsigned short) 2);
        listener.reports.clear();
        GuiTestSupport::click (*xview (display, 3));
        GuiTestSupport::pumpMessages (20);
        listener.reports.removeString ("selected");
        EXPECT_EQ (listener.reports, StringArray ("panel log-out"));
        // Three is the count from the first round of clicks, so the last click added nothing for
        // the removed listener.
        EXPECT_EQ (second.reports.size(), 3);
    }

    TEST_F (XControlDisplayTest, ThePageRunsItsViewsAndStaysInRunTimeMode)
    {
        auto& page = xpage (xsize(), xbutton (1, 0, { 10, 10, 60, 40 }) + xchild (C_labelID, 2, 1, { 100, 10, 80, 30 }));
        auto& display = xcontrolDisplay (page);
        EXPECT_EQ (display.XgetGUIContainerMode(), KorvelGUIRunTimeMode);

        // The request for editing mode must have no effect, neither on the display nor on the
        // views it already holds.
        display.XsetGUIContainerMode (KorvelGUIEditingMode);
        EXPECT_EQ (display.XgetGUIContainerMode(), KorvelGUIRunTimeMode);
        for (int id : { 1, 2 })
        {
            EXPECT_EQ (xview (display, id)->XgetGUIOperatingMode(), KorvelGUIRunTimeMode) << id;
            EXPECT_FALSE (xview (display, id)->XisSupportDragAndDrop()) << id;
        }

        // A control added later runs too.
        auto* added = XBaseObject::XcreateObject (C_buttonID, &page, nullptr);
        page.XaddChild (added);
        // The view is looked up straight after XaddChild, so the display must create it and set
        // its mode within that call.
        EXPECT_EQ (xview (display, added->XgetComponentID())->XgetGUIOperatingMode(), KorvelGUIRunTimeMode);

        // A touch operates the control instead of selecting it.
        GuiTestSupport::click (*xview (display, 1));
        GuiTestSupport::pumpMessages (20);
        EXPECT_EQ (display.XgetNumberOfSelectedComponents(), 0);
    }

    TEST_F (XControlDisplayTest, WhatThePageSaysAndTheDefaultsOfAContainerThatIsNoPage)
    {
        auto& page = xpage (xsize() + "PASSWORD=\"1234\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" TIMEOUT_HOME=\"TRUE\" TIMEOUT_TIME=\"45\"");
        auto& display = xcontrolDisplay (page);
        EXPECT_EQ (display.XgetPanelPassword(), "1234");
        EXPECT_TRUE (display.XisAutoLogout());
        EXPECT_TRUE (display.XisTimeoutLogout());
        EXPECT_TRUE (display.XisTimeoutHome());
        EXPECT_EQ (display.XgetTimeoutTime(), 45);
        EXPECT_TRUE (display.XisSupportScaling());
        EXPECT_EQ (display.XgetPanelContainer(), &page);

        // Declared before the display that points to it, so it is destroyed after that display.
        XPlainContainer plain;
        XControlDisplay other (&plain);
        EXPECT_EQ (other.XgetPanelPassword(), "");
        EXPECT_FALSE (other.XisAutoLogout());
        EXPECT_FALSE (other.XisTimeoutLogout());
        EXPECT_FALSE (other.XisTimeoutHome());
        // -1 stands for no timeout given, as distinct from the 45 read from the page above.
        EXPECT_EQ (other.XgetTimeoutTime(), -1);
        EXPECT_EQ (other.XgetPanelContainer(), nullptr);
        EXPECT_EQ (other.XgetGUIContainerMode(), KorvelGUIRunTimeMode);
        // With no page behind the display, these two calls have nothing to synchronize and must
        // simply return.
        other.XsynchronizeAllChildControlWithRemoteDSPValue();
        other.XsynchronizeAll3rdPartyControlWithRemoteDSPValue();
        other.setSize (50, 50);
        EXPECT_EQ (xpixel (other, 10, 10).getAlpha(), 0);

        // A null container is accepted too and gives the same default as a container that is no
        // page.
        XControlDisplay none (nullptr);
        EXPECT_EQ (none.XgetTimeoutTime(), -1);
    }

    TEST_F (XControlDisplayTest, PageWideMarksReachEveryControlViewAndNothingElse)
    {
        auto& page = xpage (xsize(), xbutton (1, 0, { 10, 10, 60, 40 }) + xbutton (2, 1, { 100, 10, 60, 40 })
                                         + xchild (C_labelID, 3, 2, { 200, 10, 80, 30 }));
        auto& display = xcontrolDisplay (page);
        for (int id : { 1, 2, 3 })
        {
            // Both marks are set by hand on all three views, so that a later false shows that the
            // page-wide call cleared them.
            xview (display, id)->XsetPresetHighlightState (true);
            xview (display, id)->Xset3rdPartyControlHighlightState (true);
        }

        // No control here holds a value in preset 5 or a 3rd-party configuration: the control views
        // lose their marks, the label keeps what it had.
        display.XsetComponentPresetHighlightState (5);
        display.XsetComponent3rdPartyControlConfigHighlightState();
        for (int id : { 1, 2 })
        {
            EXPECT_FALSE (xview (display, id)->XisPresetHighlighted()) << id;
            EXPECT_FALSE (xview (display, id)->Xis3rdPartyControlHighlighted()) << id;
        }
        EXPECT_TRUE (xview (display, 3)->XisPresetHighlighted());
        EXPECT_TRUE (xview (display, 3)->Xis3rdPartyControlHighlighted());

        // The call with preset 5 has already cleared this mark. Without setting it again, the
        // check after the next call would pass even if that call did nothing.
        xview (display, 1)->XsetPresetHighlightState (true);
        display.XsetComponentPresetHighlightState (XControlDisplay::C_clearAllPresetMarks);
        // The special value takes the place of a preset number and removes the mark without asking
        // what the controls hold.
        EXPECT_FALSE (xview (display, 1)->XisPresetHighlighted());

        // Controls without bindings name no device or protocol.
        Array<int64> devices;
        Array<unsigned int> protocols;
        display.XdetermineTaldorDeviceList (devices);
        display.XdetermineGenericProtocol (protocols);
        display.XdetermineLuaDriverProtocol (protocols);
        EXPECT_TRUE (devices.isEmpty());
        EXPECT_TRUE (protocols.isEmpty());
    }

    TEST_F (XControlDisplayTest, BoundToAProcessorTheShownPageSubscribesItsBroadcastValuesOnce)
    {
        // LEVEL is pushed by the processor (module type 1); GAIN is not.
        constexpr KorvelObjectID moduleID = 6200888;
        constexpr long long processor = 0x001C2B000088ll;
        // Installed before the page is built, because the addresses below refer to this definition
        // by its name, DISPTEST.
        XDSPTest::xinstallDSPDefinition ("<DEFINITION ID=\"6200888\" NAME=\"DISPTEST\">"
                                         "<DSP_PARAMETER ID=\"1\" NAME=\"LEVEL\" MODTYPE=\"1\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"1\"/>"
                                         "<DSP_PARAMETER ID=\"2\" NAME=\"GAIN\" MODTYPE=\"2\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"1\"/>"
                                         "</DEFINITION>");
        // Builds the binding of a control: address (1, 1) names LEVEL with its module type 1, and
        // address (2, 2) names GAIN with module type 2.
        const auto address = [] (int moduleType, int parameter)
        {
            return "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"DISPTEST\" MID=\"3\" DEVICE_PERM_ID=\"7\" MT=\"" + String (moduleType)
                 + "\" C=\"255\" A=\"0\" P=\"" + String (parameter) + "\"/>";
        };
        // The views and controls let their proxies go before the manager and the definition go.
        const ScopeGuard cleanup { [this]
        {
            displays.clear();
            pages.clear();
            XDSPProxyManager::XclearInstance();
            XDSPTest::xremoveDSPDefinition (moduleID);
        } };

        auto& page = xpage (xsize(), "<COMPONENT DEF_ID=\"112003\" COMP_ID=\"1\" DISPLAY_ORDER=\"0\" X=\"10\" Y=\"10\" WIDTH=\"40\" "
                                     "HEIGHT=\"80\" MAX=\"100\" MIN=\"0\">" + address (1, 1) + "</COMPONENT>"
                                     + "<COMPONENT DEF_ID=\"112005\" COMP_ID=\"2\" DISPLAY_ORDER=\"1\" X=\"100\" Y=\"10\" WIDTH=\"60\" "
                                     "HEIGHT=\"40\" BUTTON_TYPE=\"10\" MAX=\"100\" MIN=\"0\">" + address (2, 2) + "</COMPONENT>");
        auto& display = xcontrolDisplay (page);
        // The manager hands out pointers to its strings. They are copied at once, so a result can
        // be kept and printed while later commands change the subscriptions.
        const auto targets = [processor]
        {
            Array<const String*> subscribed;
            XDSPProxyManager::XgetInstance()->XgetAllSubscriptionTargetForDevice (processor, subscribed);
            StringArray texts;
            for (auto* target : subscribed)
                texts.add (*target);
            return texts;
        };

        // Bound online to the processor, as the root component binds a page.
        display.XsetDisplayAssociatedDevice (processor, nullptr);
        Array<int64> devices;
        display.XdetermineTaldorDeviceList (devices);
        // Two controls are bound to the processor, yet it is listed once. Binding alone must not
        // subscribe anything, as the next line checks.
        EXPECT_EQ (devices, Array<int64> ({ processor }));
        EXPECT_TRUE (targets().isEmpty());

        // The proxies announce on their workers: the lists follow once those are done.
        const auto settled = [&] (int count)
        {
            return GuiTestSupport::pumpUntil ([&] { return targets().size() == count
                                                          && XProxyProcessorPool::XgetInstance()->XgetRunningWorkerCount() == 0
                                                          && XProxyProcessorPool::XgetInstance()->XgetQueuedCommandCount() == 0; },
                                              10000);
        };

        // Shown and allowed: only the broadcast parameter is subscribed, and only once however
        // often the owner asks.
        display.XcheckControlDisplayTaldorSubscriptionState (true, true);
        display.XcheckControlDisplayTaldorSubscriptionState (true, true);
        // The display's own state is expected to change at once, while the manager's list follows
        // later and has to be waited for.
        EXPECT_TRUE (display.XgetTaldorSubscriptionState());
        ASSERT_TRUE (settled (1)) << targets().joinIntoString ("|");
        const auto shown = targets();
        ASSERT_EQ (shown.size(), 1) << shown.joinIntoString ("|");
        EXPECT_TRUE (shown[0].contains ("DISPTEST")) << shown[0];

        // Hidden: withdrawn.
        display.XcheckControlDisplayTaldorSubscriptionState (true, false);
        EXPECT_FALSE (display.XgetTaldorSubscriptionState());
        EXPECT_TRUE (settled (0)) << targets().joinIntoString ("|");
        // Subscribes again, so that the next call has something to withdraw. That call clears the
        // first flag and leaves the second set, which shows that either flag alone ends the
        // subscription.
        display.XcheckControlDisplayTaldorSubscriptionState (true, true);
        EXPECT_TRUE (settled (1));
        display.XcheckControlDisplayTaldorSubscriptionState (false, true);
        EXPECT_TRUE (settled (0));

        // Bound to the stored values, nothing addresses the processor any more.
        display.XsetDisplayAssociatedDevice (0, nullptr);
        // The same two flags subscribed LEVEL before. With device 0 they must leave the
        // processor's list empty.
        display.XcheckControlDisplayTaldorSubscriptionState (true, true);
        EXPECT_TRUE (settled (0));
    }
}
