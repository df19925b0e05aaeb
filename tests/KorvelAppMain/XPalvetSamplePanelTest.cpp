#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XPalvet.h"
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

    // The box around the text's ink: the pixels at least half as bright as the white text on
    // the page's navy.
    Rectangle<int> inkBounds (const Image& image, Rectangle<int> area)
    {
        Rectangle<int> ink;
        bool found = false;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getRed() >= 128)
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

    // Each label of the first page draws its whole text at the label's font size: its ink spans
    // as wide and as high as the same text drawn by the same label where nothing constrains it,
    // on the controller's window. A text wider than its box would be squeezed smaller than the
    // others.
    TEST_F (XPalvetFixture, TheSamplePanelsLabelsDrawTheirTextsAtTheirFontSize)
    {
        ASSERT_NO_FATAL_FAILURE (makeLoadedRoot (DemoPanel::text()));
        ASSERT_GT (root->XgetNumberOfPages(), 0);
        auto* page = root->XgetPageDisplay (0);
        ASSERT_NE (page, nullptr);
        GuiTestSupport::pumpMessages (50);

        const auto labels = labelsOf (*page);
        ASSERT_EQ ((int) labels.size(), DemoPanel::C_labelCount);
        const Image shown = GuiTestSupport::snapshot (*page);

        // The same text label with room to spare, on the window beside the page.
        Label roomy;
        roomy.setColour (Label::backgroundColourId, Colours::navy);
        root->addAndMakeVisible (roomy);
        roomy.setBounds (0, 0, DemoPanel::C_width, DemoPanel::C_height / 2);

        for (auto* label : labels)
        {
            auto& text = label->XgetTextLabel();
            SCOPED_TRACE (text.getText());
            EXPECT_EQ (text.getFont().getHeight(), (float) DemoPanel::C_labelFontSize);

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
