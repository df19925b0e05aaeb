#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"
#include "XControlViewTestSupport.h"
#include <memory>

/*  IO point kinds on a page of the Xvfb display: model points made by the factory from their
    object IDs, their views made by the factory as the point's view twin, and the states a point
    is painted in (without and with a link, selected, marked as drop target), with the pixels of
    the view's own painting and of a real screenshot of the page. */
namespace XPointKindTest
{
    enum XState
    {
        XFree,
        XLinked,
        XSelected,
        XDropTarget
    };

    // The page's backdrop: white, so that a translucent point has a known colour on the screen.
    class XWhiteBackdrop : public Component
    {
    public:
        void paint (Graphics& g) override    { g.fillAll (Colours::white); }
    };

    class XPointKindFixture : public XControlViewTest::XControlViewFixture
    {
    protected:
        void SetUp() override
        {
            XControlViewTest::XControlViewFixture::SetUp();
            page.setSize (640, 420);
            backdrop.setBounds (page.getLocalBounds());
            page.addAndMakeVisible (backdrop);
            backdrop.toBack();
        }

        // A model point of the object ID with the behaviour, its view made by the factory and shown
        // on the page at `at`, in the state. The model point and any link are kept for the test.
        template <typename View = XGUIIO>
        View* xpoint (KorvelObjectID id, int behaviour, XState state, Point<int> at)
        {
            auto* made = XBaseObject::XcreateObject (id, nullptr, nullptr);
            auto* point = dynamic_cast<XIO*> (made);
            if (point == nullptr)
            {
                delete made;
                ADD_FAILURE() << "no point made for " << id;
                return nullptr;
            }
            point->XsetBehavior (behaviour);
            xkeep (std::unique_ptr<XBaseObject> (made));

            std::unique_ptr<XBaseObject> view (point->XcreateGUIObject (nullptr));
            auto* shown = dynamic_cast<View*> (view.get());
            if (shown == nullptr)
            {
                ADD_FAILURE() << "no view of the kind made for " << id;
                return nullptr;
            }
            view.release();
            xplace (std::unique_ptr<View> (shown), at);

            // The link comes after the view: the view of an output point would make link views of
            // the links it finds.
            if (state == XLinked)
                xlink (*point, behaviour);
            else if (state == XSelected)
                shown->XsetSelectState (true);
            else if (state == XDropTarget)
            {
                shown->XsetSelectState (true);
                shown->XdisplayAllowDrop (true);
            }
            return shown;
        }

        // A view without a model, shown at `at`.
        template <typename View>
        View& xunbound (Point<int> at)
        {
            auto view = std::make_unique<View> (nullptr);
            view->XobjectInitialize();
            auto& shown = *view;
            xplace (std::move (view), at);
            return shown;
        }

        // Whether every pixel of `image` at the positions is near the colour.
        bool xpixelsNear (const Image& image, std::initializer_list<Point<int>> at, Colour expected, String& report)
        {
            bool all = true;
            for (auto p : at)
            {
                const auto actual = image.getPixelAt (p.x, p.y);
                if (! xnear (actual, expected))
                {
                    report << "(" << p.x << "," << p.y << ") " << xhex (actual) << " not " << xhex (expected) << "; ";
                    all = false;
                }
            }
            return all;
        }

        // The view's pixel as the screen shows it, in a screenshot taken of the whole display.
        static Colour xscreenPixel (const Image& screen, Component& view, Point<int> local)
        {
            const auto at = view.localPointToGlobal (local);
            return Colour (GuiTestSupport::pixelAt (screen, at.x, at.y));
        }

        XWhiteBackdrop backdrop;

    private:
        template <typename View>
        void xplace (std::unique_ptr<View> view, Point<int> at)
        {
            auto& shown = *view;
            page.addAndMakeVisible (shown);
            shown.XsetGUIOperatingMode (KorvelGUIEditingMode, true);
            shown.XsetPosition (at.x, at.y);
            views.push_back (std::move (view));
        }

        // Registers a link at the point in the role its behaviour takes; an output owns its link.
        void xlink (XIO& point, int behaviour)
        {
            auto* link = dynamic_cast<XLink*> (XBaseObject::XcreateObject (90000, nullptr, nullptr));
            ASSERT_NE (link, nullptr);
            if (behaviour == KorvelIOBehaviorOutput)
            {
                EXPECT_TRUE (point.XaddOutputLink (link));
                return;
            }
            xkeep (std::unique_ptr<XBaseObject> (link));
            if (behaviour == KorvelIOBehaviorInput)
                EXPECT_TRUE (point.XaddInputLink (link));
            else
                EXPECT_TRUE (point.XaddInOutDestLink (link));
        }
    };
}
