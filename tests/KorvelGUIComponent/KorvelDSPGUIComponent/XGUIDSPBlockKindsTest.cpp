#include "XDSPViewTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPModuleDefinition.h"
#include "KorvelDataModel/KorvelAWDSP/XAWDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPIOModuleComponent.h"
#include "KorvelGUIComponent/KorvelAWDSPGUIComponent/XGUIAWDSPModuleComponent.h"
#include "KorvelUtility/XLabelText.h"

using namespace XDSPViewTest;

/*  The IO module's status line, the feedback module's bar and the AW module block, drawn in the
    schematic editor and read from screenshots. */
class XGUIDSPBlockKindsTest : public XDSPViewFixture
{
protected:
    // Whether a row of the screenshot holds a pixel near the colour between two x positions.
    bool xrowHas (const Image& screen, int y, int fromX, int toX, Colour colour, int tolerance = 40) const
    {
        for (int x = fromX; x < toX; ++x)
            if (xnear (xpixel (screen, { x, y }), colour, tolerance))
                return true;
        return false;
    }
};

// On a Cabrelon processor the IO module tells in lime whether its device backs channels with
// physical IO, in grey that it does not; on other processors, and while moving, it says nothing.
TEST_F (XGUIDSPBlockKindsTest, TheIOModuleStatusLineFollowsItsPhysicalIO)
{
    struct Case
    {
        const char* name;
        KorvelDSPType type;
        int physicalInputs;
        bool moving;
        int colour;     // 0 none, 1 lime, 2 grey
    };
    const Case cases[] = {
        { "no physical IO", KorvelDSPTypeCabrelon, 0, false, 2 },
        { "physical IO", KorvelDSPTypeCabrelon, 2, false, 1 },
        { "Taldor", KorvelDSPTypeTaldor, 2, false, 0 },
        { "moving", KorvelDSPTypeCabrelon, 2, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TearDown();
        SetUp();
        auto& io = xaddModule<XDSPIOModuleComponent> (3, { 40, 40, 160, 120 }, 2, "Input");
        io.XsetDSPDeviceType (c.type);
        io.XsetNumberOfPhysicalIO (c.physicalInputs, 0);
        xshowEditor();
        auto& view = xmoduleView<XGUIDSPIOModuleComponent> (io);
        view.XobtainDataFromModel();
        if (c.moving)
            view.XstartMoveResize();
        view.repaint();
        const auto screen = xscreenshot (String ("dsp-io-module-") + String (c.name).replace (" ", "-"));

        // The status line's box: x 3 to width - 3, y 20 to 35.
        bool lime = false, grey = false;
        for (int y = 40 + 22; y < 40 + 33; ++y)
        {
            lime = lime || xrowHas (screen, y, 40 + 3, 40 + 157, Colour (0xFF00FF00));
            grey = grey || xrowHas (screen, y, 40 + 3, 40 + 157, Colour (0xFF808080), 12);
        }
        EXPECT_EQ (lime, c.colour == 1);
        EXPECT_EQ (grey, c.colour == 2);
        if (c.moving)
            view.XendMoveResize();
    }
}

// The feedback module's grey bar runs down the middle from y 20 to 3 above the bottom.
TEST_F (XGUIDSPBlockKindsTest, TheFeedbackModuleDrawsItsBarDownTheMiddle)
{
    auto& feedback = xaddModule (C_feedbackID, { 40, 40, 160, 140 }, 0, "Feedback");
    xshowEditor();
    auto& view = xmoduleView<XGUIDSPFeedbackModuleComponent> (feedback);
    const auto screen = xscreenshot ("dsp-feedback-module");
    const int middle = 40 + view.getWidth() / 2;
    EXPECT_TRUE (xnear (xpixel (screen, { middle, 40 + view.getHeight() - 10 }), Colour (0xFF808080)));
    EXPECT_TRUE (xnear (xpixel (screen, { middle - 4, 40 + view.getHeight() / 2 + 20 }), Colour (0xFF808080)));
    EXPECT_TRUE (xnear (xpixel (screen, { middle - 12, 40 + view.getHeight() - 10 }), Colour (0xFF555555)));
    EXPECT_FALSE (xnear (xpixel (screen, { middle, 40 + view.getHeight() - 1 }), Colour (0xFF808080), 8));
}

// The AW module block: grey, its type and channel count in white below the name, at least one
// channel shown; it has no IO points.
TEST_F (XGUIDSPBlockKindsTest, TheAWModuleBlockShowsItsTypeAndChannels)
{
    const char* definition = "<DEFINITION ID=\"2057\" NAME=\"AW_MIXER\" DESC=\"Mixer\" CHANNEL_PARAM=\"numCh\"/>";
    auto element = XModelTest::xparse (definition);
    ASSERT_NE (element, nullptr);
    XObjectDefinition::Ptr made (new XAWDSPModuleDefinition());
    const auto id = made->XloadXML (element.get());
    ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryAWDSP, id, made));

    struct Case
    {
        int channels;
        int shown;
    };
    for (const auto& c : { Case { 8, 8 }, Case { 0, 1 } })
    {
        SCOPED_TRACE (c.channels);
        TearDown();
        SetUp();
        auto& module = xaddModel<XAWDSPModuleComponent> (2057, { 40, 40, 140, 120 }, "AW 1");
        module.XsetNumberOfChannel (c.channels);
        xshowEditor();
        auto* view = xview<XGUIAWDSPModuleComponent> (module);
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (view->XgetModuleTypeName(), "Mixer");
        EXPECT_EQ (view->XgetShownChannelCount(), c.shown);
        EXPECT_EQ (view->XgetBaseColour(), Colour (0xFF555555));
        EXPECT_EQ (view->getNumChildComponents(), 0);

        const auto screen = xscreenshot ("aw-module-" + String (c.channels));
        EXPECT_TRUE (xnear (xpixel (screen, { 40 + 4, 40 + 115 }), Colour (0xFF555555)));
        // White text in the two lines around the middle.
        bool text = false;
        for (int y = 40 + 40; y < 40 + 100 && ! text; ++y)
            text = xrowHas (screen, y, 40 + 10, 40 + 130, Colours::white, 30);
        EXPECT_TRUE (text);
    }
    XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryAWDSP, (unsigned int) id);
}
