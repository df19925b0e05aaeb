#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemComponent.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemIO.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemLink.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelDataModel/KorvelSystem/XSystemLink.h"
#include "KorvelGUIComponent/XCatalogueEditorTestSupport.h"
#include "KorvelGUIComponent/XControlViewTestSupport.h"
#include "KorvelGUIComponent/XPopupMenuTestSupport.h"

#include <gtest/gtest.h>

// A system view in the schematic editor as the designer meets it: system components of the
// embedded catalogue with their ports, cables made by real X drags from port to port, the cable's
// colour and label in screenshots, and the component's popup opened by a real right click.

namespace
{
    using namespace XSchematicViewTest;

    constexpr KorvelObjectID C_systemAudioUnitID = 70008;
    constexpr KorvelObjectID C_systemSpeakerID = 70001;

    class XSystemViewEditorTest : public XCatalogueEditorTest::XCatalogueEditorFixture
    {
    protected:
        // An audio component of the catalogue with that many inputs and outputs.
        XSystemComponent& xunit (Rectangle<int> area, int inputs, int outputs, const String& name)
        {
            auto& unit = xaddModel<XSystemComponent> (C_systemAudioUnitID, area, name);
            EXPECT_TRUE (unit.XsetNumberOfInGroup (inputs));
            EXPECT_TRUE (unit.XsetNumberOfOutGroup (outputs));
            return unit;
        }

        static XSystemLink* xcableAt (XSystemComponent& unit, int output)
        {
            auto* point = unit.XgetOutputPoint (output);
            return point != nullptr && ! point->XgetOutputLinks().isEmpty() ? dynamic_cast<XSystemLink*> (point->XgetOutputLinks()[0])
                                                                              : nullptr;
        }

        static XGUISystemLink* xcableView (XGUIIO& source)
        {
            return source.XgetOutputLinks().isEmpty() ? nullptr : dynamic_cast<XGUISystemLink*> (source.XgetOutputLinks()[0]);
        }

    };
}

TEST_F (XSystemViewEditorTest, ComponentsShowTheirPortsInColumnsOnAGreyBlock)
{
    auto& unit = xunit ({ 60, 60, 120, 100 }, 3, 2, "Mixer");
    auto& shown = xshowEditor();
    auto* view = xview<XGUISystemComponent> (unit);
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->XgetBaseColour().getARGB(), 0xff808080u);
    EXPECT_GE (view->XgetMinimumWidth(), 80);
    EXPECT_GE (view->XgetMinimumHeight(), 60);

    // Inputs down the left edge, outputs down the right, from 35 below the top, every 10.
    for (int k = 0; k < 3; ++k)
    {
        auto* port = dynamic_cast<XGUISystemAudioIO*> (view->XgetInputGUIPointObject (k));
        ASSERT_NE (port, nullptr) << k;
        EXPECT_EQ (port->getBounds(), Rectangle<int> (3, 35 + 10 * k, 15, 10)) << k;
    }
    for (int k = 0; k < 2; ++k)
    {
        auto* port = dynamic_cast<XGUISystemAudioIO*> (view->XgetOutputGUIPointObject (k));
        ASSERT_NE (port, nullptr) << k;
        EXPECT_EQ (port->getBounds(), Rectangle<int> (view->getWidth() - 15 - 3, 35 + 10 * k, 15, 10)) << k;
    }

    const auto shot = xscreenshot ("system-component-ports");
    // The block's grey below the ports, and a free input tab over it, translucent blue on grey.
    EXPECT_TRUE (xnear (Colour (xpixel (shot, { 60 + 60, 60 + 92 })), Colour (0xff808080u)));
    const auto tab = Colour (xpixel (shot, { 60 + 3 + 5, 60 + 35 + 4 }));
    EXPECT_TRUE (xnear (tab, Colour (0xff808080u).overlaidWith (Colour (0x662020a0u)))) << tab.toDisplayString (true);
    ignoreUnused (shown);
}

TEST_F (XSystemViewEditorTest, ACableDraggedFromPortToPortIsDrawnInItsColourWithItsLabel)
{
    auto& from = xunit ({ 40, 60, 120, 100 }, 1, 2, "Player");
    auto& to = xunit ({ 400, 60, 120, 100 }, 2, 1, "Speaker");
    xshowEditor();
    auto* fromView = xview (from);
    auto* toView = xview (to);
    ASSERT_TRUE (fromView != nullptr && toView != nullptr);
    auto* source = fromView->XgetOutputGUIPointObject (0);
    auto* target = toView->XgetInputGUIPointObject (0);
    ASSERT_TRUE (source != nullptr && target != nullptr);

    // A real drag from the output port to the input port makes the model's cable.
    ASSERT_TRUE (xdragPoint (*source, *target));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return to.XgetInputPoint (0)->XisConnected(); }));
    // The drag's image leaves the screen before anything is read from it.
    ASSERT_TRUE (xdragImageGone (*source));
    auto* cable = xcableAt (from, 0);
    ASSERT_NE (cable, nullptr);
    EXPECT_NE (dynamic_cast<XSystemAudioLink*> (cable), nullptr);
    auto* line = xcableView (*source);
    ASSERT_NE (line, nullptr);
    EXPECT_EQ (dynamic_cast<XGUISystemNetworkLink*> (line), nullptr);

    // A click on the empty editor deselects everything, so that cable and ports show their own
    // colours.
    ASSERT_TRUE (xclick (xscreen (*editor, { 300, 400 })));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! line->XisSelected() && ! target->XisSelected() && ! source->XisSelected(); }))
        << line->XisSelected() << target->XisSelected() << source->XisSelected();
    const int y = line->XgetStartY();
    const int midX = (line->XgetStartX() + line->XgetEndX()) / 2;
    ASSERT_EQ (line->XgetNumberOfPoints(), 0);
    ASSERT_EQ (line->XgetEndY(), y);

    auto shot = xscreenshot ("system-cable-plain");
    EXPECT_TRUE (xlineAt (shot, { midX, y }, Colour (0xff2020a0u)));
    // Both ports now carry a cable: opaque.
    for (auto* end : { source, target })
    {
        const auto port = xpointPixel (shot, *end, { 7, 4 });
        EXPECT_TRUE (xnear (port, Colour (0xff2020a0u))) << port.toDisplayString (true);
    }
    EXPECT_EQ (line->XgetCableLabel(), nullptr);

    // Type and ID: the label "CAT6 ID:12", 58 wide, 3 right of the start of a straight cable.
    xsetCableTexts (*cable, "CAT6", "12", "RED");
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return line->XgetCableLabel() != nullptr; }));
    auto* label = line->XgetCableLabel();
    EXPECT_EQ (label->getText(), "CAT6 ID:12");
    EXPECT_EQ (label->getBounds(), Rectangle<int> (line->XgetStartX() + 3, y, 58, 9));
    EXPECT_EQ (line->XgetCableColour().getARGB(), 0xffff0000u);

    GuiTestSupport::pumpMessages (50);
    shot = xscreenshot ("system-cable-red-labelled");
    EXPECT_TRUE (xlineAt (shot, { midX, y }, Colour (0xffff0000u)));
    // The label's yellow right of its text.
    EXPECT_TRUE (xnear (Colour (xpixel (shot, { line->XgetStartX() + 3 + 56, y + 4 })), Colour (0xffffff00u)));

    // A name that names no colour keeps the cable visible in the default colour, and is logged.
    XLogCapture log;
    xsetCableTexts (*cable, "CAT6", "12", "Reed");
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return line->XgetCableColour().getARGB() == 0xff2020a0u; }));
    GuiTestSupport::pumpMessages (50);
    shot = xscreenshot ("system-cable-unknown-colour");
    EXPECT_TRUE (xlineAt (shot, { midX, y }, Colour (0xff2020a0u)));
    EXPECT_GE (log.XcountErrorLines ("XGUISystemLink::XobtainDataFromModel: Unknown cable colour name:Reed"), 1) << log.XgetText();
}

TEST_F (XSystemViewEditorTest, TheComponentsPopupOffersCopyDeleteAndOrderWhereTheEditorEdits)
{
    auto& unit = xunit ({ 60, 60, 120, 100 }, 1, 1, "Amp");
    xshowEditor();
    auto* view = xview<XGUISystemComponent> (unit);
    ASSERT_NE (view, nullptr);
    XControlViewTest::XTestPage requests;
    view->XaddGUIComponentEditListener (&requests);

    // A real right click: Copy, Delete, a separator, Move to Top, Move to Back.
    ASSERT_TRUE (XPopupMenuTest::xrightClickOpensMenu (view->localPointToGlobal (Point<int> (60, 90))));
    EXPECT_EQ (XPopupMenuTest::xmenuRows(), 5);
    GuiTestSupport::screenshot ("system-component-popup");
    ASSERT_TRUE (XPopupMenuTest::xcloseMenu());

    for (int item : { 41, 40, 42, 43 })
        XGUISizableComponent::XpopupMenuCallback (item, view);
    XLogCapture log;
    view->XperformPopupAction (44);
    EXPECT_TRUE (requests.requests.joinIntoString ("|").endsWith ("copy|delete|to top|to back")) << requests.requests.joinIntoString ("|");
    EXPECT_EQ (log.XcountErrorLines ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=44"), 1);

    // In run-time mode, or where the display does not edit, nothing is offered and the popup is
    // still prepared.
    for (auto mode : { std::make_pair (KorvelGUIRunTimeMode, true), std::make_pair (KorvelGUIEditingMode, false) })
    {
        view->XsetGUIOperatingMode (mode.first, mode.second);
        PopupMenu menu;
        EXPECT_TRUE (view->XpreparePopup (&menu));
        EXPECT_EQ (menu.getNumItems(), 0);
    }
    view->XremoveGUIComponentEditListener (&requests);
}

// A catalogue component names a picture of the embedded resources: the view loads it at
// initialisation with its size; a component whose definition names none has no picture.
TEST_F (XSystemViewEditorTest, TheCataloguePictureIsLoadedFromTheResources)
{
    class XPictureProbe : public XGUISystemComponent
    {
    public:
        using XGUISystemComponent::XGUISystemComponent;
        using XGUISystemComponent::image;
        using XGUISystemComponent::imageHeight;
        using XGUISystemComponent::imageWidth;
    };

    auto& speaker = xaddModel<XSystemComponent> (C_systemSpeakerID, { 60, 60, 120, 100 }, "Speaker");
    auto& plain = xaddModel<XSystemComponent> (70000, { 260, 60, 120, 100 }, "Generic");
    ASSERT_EQ (speaker.XgetComponentImageName(), "Speaker_Symbol_png");

    XPictureProbe withPicture (&speaker);
    withPicture.XobjectInitialize();
    EXPECT_TRUE (withPicture.image.isValid());
    EXPECT_EQ (withPicture.imageHeight, withPicture.image.getHeight());
    EXPECT_GT (withPicture.imageHeight, 15);
    EXPECT_EQ (withPicture.imageWidth, withPicture.image.getWidth());

    XPictureProbe withoutPicture (&plain);
    withoutPicture.XobjectInitialize();
    EXPECT_TRUE (plain.XgetComponentImageName().isEmpty());
    EXPECT_FALSE (withoutPicture.image.isValid());
    EXPECT_EQ (withoutPicture.imageHeight, 0);
}
