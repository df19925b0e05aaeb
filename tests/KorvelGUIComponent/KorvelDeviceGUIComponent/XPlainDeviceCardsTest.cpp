#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceCardTestSupport.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XPlainDeviceCards.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelDataModel/KorvelDevice/X3rdPartyDevice.h"
#include "KorvelDataModel/KorvelDevice/XGenericDevice.h"

/*  The cards that add nothing to the device card but their class: the generic device's, the
    3rd-party device's and the IP-to-RS232 adapter's, each made by the factory for its model. */
namespace XPlainDeviceCardsTest
{
    using namespace XDeviceCardTest;

    const StringArray C_editItems { "Copy #41", "Delete #40", "---", "Move to Top #42", "Move to Back #43" };

    class XPlainDeviceCardsTest : public XDeviceCardFixture
    {
    protected:
        static StringArray xmenuOf (XGUIComponent& card)
        {
            PopupMenu menu;
            card.XpreparePopup (&menu);
            return xdescribeMenu (menu);
        }
    };

    // A generic device of the designer tables is controlled by IP only: its card shows the
    // control-IP line in the bottom 15 pixels, no MAC line, and offers only the edit items.
    TEST_F (XPlainDeviceCardsTest, AGenericDeviceShowsItsControlAddressAndOnlyTheEditItems)
    {
        auto& device = xaddDevice<XGenericDevice> (701004, { 100, 100, 160, 120 }, "Projector");
        ASSERT_FALSE (device.XisSupportConfigMapping());
        ASSERT_TRUE (device.XisSupportControlMapping());
        device.XsetControlDeviceID ("10.1.2.3");
        xshowCards();
        auto* card = xcard<XGenericDeviceGUIComponent> (device);
        ASSERT_NE (card, nullptr);
        EXPECT_TRUE (xrightClickOpensMenu (*card));
        EXPECT_EQ (xmenuOf (*card), C_editItems);
        xdeselect (*card);

        const auto screen = xscreenshot ("generic-device-card");
        const int h = card->getHeight();
        xexpectLine (screen, *card, h - 11, h, XDeviceGUIComponent::C_mappedLineColour, "Control IP : 10.1.2.3", "generic");
        EXPECT_EQ (xink (screen, *card, h - 30, h - 16, XDeviceGUIComponent::C_mappedLineColour).count, 0) << "nothing above the one line";
        EXPECT_EQ (xink (screen, *card, h - 30, h, XDeviceGUIComponent::C_unmappedLineColour).count, 0) << "no MAC line";
        // Not mappable: the default body colour.
        EXPECT_EQ (xpixel (screen, card->getPosition() + Point<int> (card->getWidth() / 2, h / 2 + 10)),
                   XGUIConstant::C_deviceDefaultBaseColour.getARGB());
    }

    // The 3rd-party card paints exactly the pixels of a plain device card over the same model:
    // the editor is shown with the one and then with the other in its place.
    TEST_F (XPlainDeviceCardsTest, AThirdPartyCardPaintsWhatThePlainCardPaints)
    {
        auto& device = xaddDevice<X3rdPartyDevice> (701005, { 40, 40, 160, 140 }, "Recorder");
        device.XsetControlDeviceID ("10.0.0.9");
        const auto xshoot = [&] (const String& name)
        {
            xshowCards();
            auto* card = xcard (device);
            EXPECT_NE (card, nullptr);
            return std::make_pair (xscreenshot (name), card != nullptr ? card->getBounds() : Rectangle<int>());
        };

        const auto own = xshoot ("third-party-device-card");
        auto* card = xcard<X3rdPartyDeviceGUIComponent> (device);
        ASSERT_NE (card, nullptr);
        EXPECT_EQ (xmenuOf (*card), C_editItems);

        XBaseObject::XsetTestObjectMaker (&xmakeSchematicTestObject, { 400010 });
        xextraMaker() = [] (KorvelObjectID id, const void* data, KorvelObjectID&, bool&, bool&) -> XBaseObject*
        {
            return id == 400010 ? new XDeviceGUIComponent (dynamic_cast<XComponent*> (static_cast<XBaseObject*> (const_cast<void*> (data))))
                                : nullptr;
        };
        const auto plain = xshoot ("third-party-device-card-as-plain");
        ASSERT_EQ (typeid (*xcard (device)), typeid (XDeviceGUIComponent));
        ASSERT_EQ (own.second, plain.second);

        int differing = 0, inked = 0;
        for (int y = 0; y < own.second.getHeight(); ++y)
            for (int x = 0; x < own.second.getWidth(); ++x)
            {
                const auto at = own.second.getPosition() + Point<int> (x, y);
                const auto pixel = xpixel (own.first, at);
                differing += pixel != xpixel (plain.first, at) ? 1 : 0;
                inked += pixel != XGUIConstant::C_deviceDefaultBaseColour.getARGB() ? 1 : 0;
            }
        EXPECT_EQ (differing, 0);
        EXPECT_GT (inked, 500) << "the comparison covers a drawn card";
    }

    // The adapter's card is the view of its registry entry, which is no project device: no
    // mapping state, no device ID, the edit items only.
    TEST_F (XPlainDeviceCardsTest, TheAdapterCardShowsItsRegistryEntryWithoutMappingState)
    {
        auto* entry = xunits().xaddIP232 (0x000A0B0C0D0Eull, "Serial Gate");
        ASSERT_NE (entry, nullptr);
        std::unique_ptr<XBaseObject> made (entry->XcreateGUIObject (nullptr));
        auto* card = dynamic_cast<XIP232DeviceGUIComponent*> (made.get());
        ASSERT_NE (card, nullptr);
        EXPECT_EQ (card->XgetDataModel(), dynamic_cast<XComponent*> (entry));
        EXPECT_EQ (xmenuOf (*card), C_editItems);

        XLogCapture log;
        EXPECT_EQ (card->XgetDeviceID(), 0);
        EXPECT_EQ (log.XcountErrorLines ("XDeviceGUIComponent->XgetDeviceID : Null data model"), 1);

        // Painted as a card connectivity view: no mapping lines, the default body.
        card->XsetComponentSize (160, 120);
        const auto image = GuiTestSupport::snapshot (*card);
        int lineInk = 0;
        for (int y = 105; y < 117; ++y)
            for (int x = 4; x < 156; ++x)
            {
                const auto pixel = GuiTestSupport::pixelAt (image, x, y);
                lineInk += pixel == XDeviceGUIComponent::C_mappedLineColour.getARGB()
                           || pixel == XDeviceGUIComponent::C_unmappedLineColour.getARGB() ? 1 : 0;
            }
        EXPECT_EQ (lineInk, 0);
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 80, 90), XGUIConstant::C_deviceDefaultBaseColour.getARGB());
    }
}
