#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XPalvet.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlDialComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlSliderThumb.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingLabelComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "XPalvetFixture.h"
#include "support/DemoPanel.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>

#include <vector>

// The sample panel that the demo shows, on the controller's own window: what its first page
// draws.
namespace
{
    using korveltest::palvet::XPalvetFixture;
    namespace DemoPanel = korveltest::DemoPanel;

    // The box around the text's ink: the pixels whose every channel is at least half as bright
    // as in the white text, which none of the pages' colours (navy, dark green, maroon) is.
    Rectangle<int> inkBounds (const Image& image, Rectangle<int> area)
    {
        Rectangle<int> ink;
        bool found = false;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (const auto colour = image.getPixelAt (x, y);
                    jmin (colour.getRed(), colour.getGreen(), colour.getBlue()) >= 128)
                {
                    const Rectangle<int> pixel (x, y, 1, 1);
                    ink = found ? ink.getUnion (pixel) : pixel;
                    found = true;
                }
        return ink;
    }

    std::vector<XGUIDrawingLabelComponent*> labelsOf (Component& page)
    {
        std::vector<XGUIDrawingLabelComponent*> labels;
        for (auto* child : page.getChildren())
        {
            if (auto* label = dynamic_cast<XGUIDrawingLabelComponent*> (child))
                labels.push_back (label);
            for (auto* deeper : labelsOf (*child))
                labels.push_back (deeper);
        }
        return labels;
    }

    class XPalvetSamplePanel : public XPalvetFixture
    {
    protected:
        // Shows a page as a user opens it: the password pages with their password.
        void openPage (int page)
        {
            // The controller's window lays its content out when it shows it.
            root->resized();
            root->XmenuPageChangeHandler (page);
            if (page > 0)
                answerPassword (DemoPanel::C_pagePassword);
            GuiTestSupport::pumpMessages (50);
        }
    };

    // Each label of every page draws its whole text at the label's font size: its ink spans as
    // wide and as high as the same text drawn by the same label where nothing constrains it, on
    // the controller's window. A text wider than its box would be squeezed smaller than the
    // others.
    TEST_F (XPalvetSamplePanel, TheSamplePanelsLabelsDrawTheirTextsAtTheirFontSize)
    {
        ASSERT_NO_FATAL_FAILURE (makeLoadedRoot (DemoPanel::text()));
        ASSERT_EQ (root->XgetNumberOfPages(), DemoPanel::C_pageCount);

        for (int index = 0; index < DemoPanel::C_pageCount; ++index)
        {
            SCOPED_TRACE (index);
            openPage (index);
            ASSERT_TRUE (pageOnShow (index));
            auto* page = root->XgetPageDisplay (index);

            const auto labels = labelsOf (*page);
            ASSERT_EQ ((int) labels.size(), index == 0 ? DemoPanel::C_labelCount : DemoPanel::C_passwordPageLabelCount);
            const Image shown = GuiTestSupport::snapshot (*page);
            {
                const File file = GuiTestSupport::outputFolder().getChildFile ("sample-panel-page-" + String (index) + ".png");
                file.deleteFile();
                FileOutputStream out (file);
                if (out.openedOk())
                    PNGImageFormat().writeImageToStream (shown, out);
            }

            // The same text label with room to spare, on the window beside the page.
            Label roomy;
            roomy.setColour (Label::backgroundColourId, Colours::navy);
            root->addAndMakeVisible (roomy);
            roomy.setBounds (0, 0, DemoPanel::C_width, DemoPanel::C_height / 2);

            for (auto* label : labels)
            {
                auto& text = label->XgetTextLabel();
                SCOPED_TRACE (text.getText());
                EXPECT_GE (text.getFont().getHeight(), (float) DemoPanel::C_labelFontSize);

                roomy.setFont (text.getFont());
                roomy.setJustificationType (text.getJustificationType());
                roomy.setColour (Label::textColourId, text.findColour (Label::textColourId));
                roomy.setText (text.getText(), dontSendNotification);
                const auto free = inkBounds (GuiTestSupport::snapshot (roomy), roomy.getLocalBounds());
                const auto boxed = inkBounds (shown, page->getLocalArea (label, label->getLocalBounds()));

                ASSERT_FALSE (free.isEmpty());
                EXPECT_NEAR (boxed.getWidth(), free.getWidth(), 1) << "ink " << boxed.toString() << ", with room " << free.toString();
                EXPECT_NEAR (boxed.getHeight(), free.getHeight(), 1) << "ink " << boxed.toString() << ", with room " << free.toString();
            }

            root->removeChildComponent (&roomy);
        }
    }

    // What the menu bar leaves of the panel holds every view of every page, so that a user who
    // swipes the bar up still reaches each control; and a fader's knob is as large as a
    // fingertip on the 800 x 480 panel (about 7 mm, 40 pixels, each way).
    TEST_F (XPalvetSamplePanel, TheSamplePanelsViewsLieAboveTheMenuBarAndItsKnobsFitAFinger)
    {
        ASSERT_NO_FATAL_FAILURE (makeLoadedRoot (DemoPanel::text()));
        ASSERT_EQ (root->XgetNumberOfPages(), DemoPanel::C_pageCount);

        int faders = 0;
        for (int index = 0; index < DemoPanel::C_pageCount; ++index)
        {
            SCOPED_TRACE (index);
            openPage (index);
            ASSERT_TRUE (pageOnShow (index));
            root->XdisplaySwipeRequest (KorvelSwipeUp);
            auto* bar = root->XgetMenuBar();
            ASSERT_NE (bar, nullptr);
            ASSERT_EQ (bar->getParentComponent(), root.get());
            EXPECT_EQ (bar->getHeight(), DemoPanel::C_menuBarHeight);

            auto* page = root->XgetPageDisplay (index);
            int views = 0;
            for (auto* child : page->getChildren())
            {
                if (dynamic_cast<XGUIComponent*> (child) == nullptr)
                    continue;
                ++views;
                const auto shown = root->getLocalArea (page, child->getBounds());
                EXPECT_FALSE (shown.intersects (bar->getBounds())) << shown.toString() << " under the menu bar " << bar->getBounds().toString();
                if (auto* dial = dynamic_cast<XGUIControlDialComponent*> (child))
                {
                    ++faders;
                    auto* knob = dial->XgetMainThumb();
                    ASSERT_NE (knob, nullptr);
                    EXPECT_GE (knob->getWidth(), 40) << knob->getBounds().toString();
                    EXPECT_GE (knob->getHeight(), 40) << knob->getBounds().toString();
                }
            }
            EXPECT_GT (views, 0);
            root->XdisplaySwipeRequest (KorvelSwipeDown);
        }
        EXPECT_EQ (faders, 5);
    }
}
