#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceCardTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XVawenDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XVawenDeviceGUIComponent.h"
#include "KorvelGUIComponent/XImageMagickTestSupport.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"

// The Vawen wall controller's card: the logo file taken through its property row (images made by
// ImageMagick), the logo drawn on the card in a real window, and the mapping menu over wall
// controllers of the device's model in the registry.
namespace XVawenDeviceGUIComponentTest
{
    using namespace XDeviceCardTest;

    constexpr KorvelObjectID C_vawenDeviceID = 701021;
    constexpr auto C_logoRow = (KorvelPropertyID) XVawenDeviceGUIComponent::C_logoProperty;

    class XVawenCardTest : public XDeviceCardFixture
    {
    protected:
        void SetUp() override
        {
            XDeviceCardFixture::SetUp();
            if (IsSkipped())
                return;
            images = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("vawen-logo", "");
            images.createDirectory();
        }

        void TearDown() override
        {
            XDeviceCardFixture::TearDown();
            images.deleteRecursively();
        }

        XVawenDevice& xvawen (const String& name, Rectangle<int> area)
        {
            return xaddDevice<XVawenDevice> (C_vawenDeviceID, area, name);
        }

        XVawenDeviceGUIComponent& xcardOf (XBaseDevice& device)
        {
            auto* card = xcard<XVawenDeviceGUIComponent> (device);
            if (card == nullptr)
                throw std::runtime_error ("no Vawen card");
            return *card;
        }

        File ximage (const String& name, const StringArray& arguments)
        {
            return XImageMagickTest::xmakeImage (images, name, arguments);
        }

        static bool xsetLogo (XVawenDeviceGUIComponent& card, const String& text)
        {
            var value (text);
            return card.XupdatePropertyAttributes (C_logoRow, value);
        }

        static MemoryBlock xfilled (size_t size, uint8 byte)
        {
            MemoryBlock block (size, false);
            block.fillWith (byte);
            return block;
        }

        static bool xblack (uint32 argb)    { return (argb & 0x00FFFFFF) == 0; }

        File images;
    };
}

using namespace XVawenDeviceGUIComponentTest;

TEST_F (XVawenCardTest, TheLogoRowTakesImageFilesAndRefusesWhatDoesNotFit)
{
    auto& device = xvawen ("Lobby", { 20, 20, 200, 200 });
    xshowCards();
    auto& card = xcardOf (device);

    // The row shows the logo file name, editable only for editing movable objects.
    struct Flags { bool editing, movable, readOnly; };
    for (const Flags f : { Flags { true, true, false }, Flags { true, false, true }, Flags { false, true, true }, Flags { false, false, true } })
    {
        XPropertyDataList list;
        ASSERT_TRUE (card.XloadPropertyAttributes (list, f.editing, f.movable));
        ASSERT_TRUE (list.XhasData (C_logoRow));
        EXPECT_EQ (list.XgetPropertyDataObject (C_logoRow).readOnly, f.readOnly) << f.editing << f.movable;
        EXPECT_EQ (list.XgetData (C_logoRow).toString(), String());
    }

    const File corners = ximage ("corners.png", { "-size", "112x112", "xc:white", "-fill", "black", "-draw", "point 0,0",
                                                  "-draw", "point 111,111", "-depth", "8" });
    device.XsetModifiedState (false);
    ASSERT_TRUE (xsetLogo (card, corners.getFullPathName()));
    EXPECT_EQ (device.XgetLogoName(), corners.getFullPathName());
    EXPECT_TRUE (device.XisModified());
    const MemoryBlock logo = device.XgetLogoMemoryBlock();
    ASSERT_EQ (logo.getSize(), (size_t) 1568);
    EXPECT_EQ (static_cast<const uint8*> (logo.getData())[0], 0x80);
    EXPECT_EQ (static_cast<const uint8*> (logo.getData())[1567], 0x01);
    XPropertyDataList list;
    card.XloadPropertyAttributes (list, true, true);
    EXPECT_EQ (list.XgetData (C_logoRow).toString(), corners.getFullPathName());

    // Refused files: the loader's message in a warning; the logo and its name stay.
    const File wide = ximage ("wide.png", { "-size", "113x10", "xc:black" });
    const File text = images.getChildFile ("notes.png");
    text.replaceWithText ("no picture");
    const File missing = images.getChildFile ("missing.png");
    struct Case { File file; String warning; };
    const Case refused[] = {
        { wide, XLiteral::XgetString (476) + "112 X 112" },
        { text, XLiteral::XgetString (82) + text.getFullPathName() },
        { missing, XLiteral::XgetString (80) + missing.getFullPathName() },
    };
    for (const auto& c : refused)
    {
        boxes.texts.clear();
        EXPECT_FALSE (xsetLogo (card, c.file.getFullPathName()));
        EXPECT_EQ (boxes.texts, StringArray (c.warning));
        EXPECT_EQ (device.XgetLogoName(), corners.getFullPathName());
        EXPECT_TRUE (device.XgetLogoMemoryBlock() == logo);
    }

    // Clearing the text empties the logo; clearing it again finds no file.
    boxes.texts.clear();
    EXPECT_TRUE (xsetLogo (card, {}));
    EXPECT_EQ (device.XgetLogoMemoryBlock().getSize(), (size_t) 0);
    EXPECT_TRUE (device.XgetLogoName().isEmpty());
    EXPECT_TRUE (boxes.texts.isEmpty());
    EXPECT_FALSE (xsetLogo (card, {}));
    EXPECT_EQ (boxes.texts, StringArray (XLiteral::XgetString (80)));
}

TEST_F (XVawenCardTest, TheLogoIsDrawnInsideItsAreaFromTheBytesThereAre)
{
    // Cards of several sizes, each with a logo block of its own length, all bits set.
    struct Case
    {
        Rectangle<int> area;
        size_t bytes;
        int firstColumn, lastColumn;    // the columns logo pixels are drawn in
        int lastRow;                    // the last row drawn (card coordinates)
    };
    const Case cases[] = {
        { { 10, 10, 120, 200 }, 1568, 15, 104, 129 },        // narrow: x0 15, 90 wide
        { { 150, 10, 200, 200 }, 1568, 44, 155, 129 },       // wide: 112 centred at (200 - 112) / 2
        { { 370, 10, 200, 110 }, 1568, 44, 155, 91 },        // low: rows stop above H - 18
        { { 10, 230, 200, 200 }, 14 * 10, 44, 155, 27 },     // a short block: its ten rows only
        { { 230, 230, 200, 200 }, 5000, 44, 155, 129 },      // a long one: one logo's worth
    };
    std::vector<XVawenDevice*> devices;
    for (const auto& c : cases)
    {
        auto& device = xvawen ("Logo " + String ((int) devices.size()), c.area);
        device.XgetLogoMemoryBlock() = xfilled (c.bytes, 0xFF);
        devices.push_back (&device);
    }
    auto& blank = xvawen ("Blank", { 450, 230, 200, 200 });
    xshowCards();

    const Image screen = xscreenshot ("vawen-card-logos");
    ASSERT_TRUE (screen.isValid());
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        auto& card = xcardOf (*devices[i]);
        ASSERT_EQ (card.getBounds(), c.area) << i;
        auto at = [&] (int x, int y) { return xpixel (screen, card.getPosition() + Point<int> (x, y)); };
        const auto logoArea = XVawenDeviceGUIComponent::XgetLogoArea (c.area.getWidth(), c.area.getHeight());
        EXPECT_EQ (logoArea.getX(), c.area.getWidth() > 142 ? (c.area.getWidth() - 112) / 2 : 15) << i;

        for (int y : { 18, (18 + c.lastRow) / 2, c.lastRow })
        {
            EXPECT_TRUE (xblack (at (c.firstColumn, y))) << i << " y " << y;
            EXPECT_TRUE (xblack (at (c.lastColumn, y))) << i << " y " << y;
        }
        // Beside the drawn columns and below the drawn rows, the logo area keeps the body colour
        // (or the card's own drawing outside the area).
        EXPECT_FALSE (xblack (at (c.firstColumn - 1, 40))) << i;
        EXPECT_FALSE (xblack (at (c.lastColumn + 1, 40))) << i;
        if (c.lastRow + 1 < logoArea.getBottom())
            EXPECT_EQ (at (c.firstColumn + 3, c.lastRow + 1), card.XgetBaseColour().getARGB() | 0xFF000000) << i;
    }

    // A card without a logo draws no logo area.
    auto& card = xcardOf (blank);
    const auto plain = xpixel (screen, card.getPosition() + Point<int> (60, 60));
    EXPECT_FALSE (xblack (plain));

    // Clearing the logo of the first card: the area is no longer drawn.
    var none (String {});
    devices[0]->XsetLogoName ("was set");
    ASSERT_TRUE (xcardOf (*devices[0]).XupdatePropertyAttributes (C_logoRow, none));
    const Image after = xscreenshot ("vawen-card-logo-cleared");
    EXPECT_FALSE (xblack (xpixel (after, xcardOf (*devices[0]).getPosition() + Point<int> (50, 60))));
}

TEST_F (XVawenCardTest, TheMenuOffersWallControllersOfTheDevicesModel)
{
    constexpr uint64 C_first = 0x00B0000000A1, C_second = 0x00B0000000B2, C_other = 0x00B0000000C3;
    ASSERT_NE (xunits().xaddVawen (C_second, "Hall", "VAWEN", false), nullptr);
    ASSERT_NE (xunits().xaddVawen (C_first, "Lobby", "VAWEN", true), nullptr);
    ASSERT_NE (xunits().xaddTaldorDSP (C_other, "Rack", "TALDOR-T8", true), nullptr);

    auto& device = xvawen ("Wall", { 20, 20, 200, 200 });
    xshowCards();
    auto& card = xcardOf (device);
    ASSERT_TRUE (xrightClickOpensMenu (card));

    auto* registryNow = xunits().registry;
    auto text = [&] (uint64 id)
    {
        auto* unit = registryNow->XgetDevice ((int64) id);
        return unit->XgetDeviceName() + " (" + unit->XgetDeviceModelDescription() + ") <" + macTextOf (id) + ">"
               + (unit->XisDeviceOnline() ? "" : " [OFF]");
    };
    ASSERT_NE (registryNow->XgetDevice ((int64) C_first), nullptr);
    EXPECT_TRUE (registryNow->XgetDevice ((int64) C_first)->XgetDeviceModelDescription().isNotEmpty());

    const String map = XLabelText::XgetLabel (246);
    StringArray expected { map + " >", map + " > " + text (C_first) + " #1000001", map + " > " + text (C_second) + " #1000002" };
    expected.addArray (StringArray { "---", "Copy #41", "Delete #40", "---", "Move to Top #42", "Move to Back #43" });
    StringArray lines;
    for (const auto& row : xprepareMenu (card))
        lines.add (row.xdescribe());
    EXPECT_EQ (lines, expected);
    EXPECT_TRUE (text (C_second).endsWith (" [OFF]"));

    // Choosing maps; the ticked unit unmaps; outside the list only logs.
    xchoose (card, 1000002);
    EXPECT_EQ (device.XgetDeviceID(), (int64) C_second);
    const auto rows = xprepareMenu (card);
    ASSERT_NE (xfindRow (rows, 1000002), nullptr);
    EXPECT_TRUE (xfindRow (rows, 1000002)->ticked);
    EXPECT_FALSE (xfindRow (rows, 1000001)->ticked);
    xchoose (card, 1000002);
    EXPECT_EQ (device.XgetDeviceID(), 0);
    {
        XLogCapture log (XLogLevelDebug);
        xprepareMenu (card);
        xchoose (card, 1000003);
        xchoose (card, 1000);
        EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XVawenDeviceGUIComponent->XperformPopupAction Unable to map device : "), 1);
        EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XVawenDeviceGUIComponent->XperformPopupAction ID pressed : 1000"), 1);
    }
    EXPECT_EQ (device.XgetDeviceID(), 0);

    // In run-time control only the base card's items (none); with no unit of the model, the
    // disabled item.
    card.XsetGUIOperatingMode (KorvelGUIRunTimeMode, true);
    EXPECT_TRUE (xprepareMenu (card).empty());
    card.XsetGUIOperatingMode (KorvelGUIEditingMode, true);
    xunits().xremoveUnit (C_second);
    xunits().xremoveUnit (C_first);
    const auto empty = xprepareMenu (card);
    ASSERT_NE (xfindRow (empty, 1000), nullptr);
    EXPECT_FALSE (xfindRow (empty, 1000)->enabled);
    EXPECT_EQ (xfindRow (empty, 1000)->text, XLabelText::XgetLabel (255));
}
