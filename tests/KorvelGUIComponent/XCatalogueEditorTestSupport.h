#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelSystem/XSystemLink.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XSchematicViewTestSupport.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include <memory>

/*  The schematic test editor with the program's own embedded catalogues (the designer's library
    mode) loaded for each suite, for views of real control-logic blocks and system components;
    with the cable texts as the property grid sets them and the pixel reads these tests share. */
namespace XCatalogueEditorTest
{
    class XCatalogueEditorFixture : public XSchematicViewTest::XSchematicViewFixture
    {
    protected:
        static void SetUpTestSuite()       { definitions = std::make_unique<XCardTest::XEmbeddedDefinitions>(); }
        static void TearDownTestSuite()    { definitions.reset(); }

        void SetUp() override
        {
            XSchematicViewTest::XSchematicViewFixture::SetUp();
            ASSERT_TRUE (definitions->loaded);
        }

        // A cable's type, ID and colour name, each through its property row.
        static void xsetCableTexts (XSystemLink& cable, const String& type, const String& cableID, const String& colour)
        {
            var t (type), i (cableID), c (colour);
            cable.XupdatePropertyAttributes (XSystemLink::C_cableTypeProperty, t);
            cable.XupdatePropertyAttributes (XSystemLink::C_cableIDProperty, i);
            cable.XupdatePropertyAttributes (XSystemLink::C_cableColorProperty, c);
        }

        // Whether two colours differ by at most `tolerance` in every channel.
        static bool xnear (Colour actual, Colour expected, int tolerance = 3)
        {
            return std::abs ((int) actual.getAlpha() - (int) expected.getAlpha()) <= tolerance
                && std::abs ((int) actual.getRed() - (int) expected.getRed()) <= tolerance
                && std::abs ((int) actual.getGreen() - (int) expected.getGreen()) <= tolerance
                && std::abs ((int) actual.getBlue() - (int) expected.getBlue()) <= tolerance;
        }

        // A 1-wide horizontal line on a whole coordinate covers half of each pixel row beside it:
        // the pixel at `at` (editor coordinates) is the line's colour half over the editor's
        // background, read 15 below the line.
        ::testing::AssertionResult xlineAt (const Image& shot, Point<int> at, Colour colour)
        {
            const auto background = Colour (xpixel (shot, at + Point<int> (0, 15)));
            const auto expected = background.interpolatedWith (colour, 0.5f);
            const auto actual = Colour (xpixel (shot, at));
            if (xnear (actual, expected, 6))
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << actual.toDisplayString (true) << " not " << expected.toDisplayString (true)
                                                 << " (" << colour.toDisplayString (true) << " on " << background.toDisplayString (true) << ")";
        }

        // Waits until a link drag from `source` has ended and its image has left the screen, then
        // has the window painted anew where the image lay.
        bool xdragImageGone (XGUIIO& source)
        {
            const bool gone = GuiTestSupport::pumpUntil ([&]
            {
                if (source.isDragAndDropActive())
                    return false;
                auto& desktop = Desktop::getInstance();
                for (int i = 0; i < desktop.getNumComponents(); ++i)
                    if (auto* shown = desktop.getComponent (i); shown != &window && shown->isShowing())
                        return false;
                return true;
            });
            window.repaint();
            GuiTestSupport::pumpMessages (50);
            return gone;
        }

        // The pixel of a point view in a screenshot, at a place inside it.
        Colour xpointPixel (const Image& shot, XGUIIO& point, Point<int> inside)
        {
            return Colour (xpixel (shot, point.getParentComponent()->getPosition() + point.getPosition() + inside));
        }

        static inline std::unique_ptr<XCardTest::XEmbeddedDefinitions> definitions;
    };
}
