#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTestSupport.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVCabrelonDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTaldorControlDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTaldorDeviceGUIComponent.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"

/*  Every blocking box a network-view tile shows about its device (a question, a warning, a string
    input or a file chooser) runs a nested message loop, in which the device's entry, and the tile
    with it, may be let go. Here the entry goes while each box of each command is up, the warning
    that follows a question included, the tile too or not: nothing more is asked, the device is
    never called, and a tile that stays has let go of it. */
namespace XNVTileQuestionsTest
{
    using namespace XNVTileTest;

    constexpr uint64 C_unitID = 0x0250C6000001ull;

    enum class XKind { cabrelon, control, vawen, taldor };

    class XNVTileQuestionsFixture : public XTileFixture
    {
    protected:
        void TearDown() override
        {
            XTileFixture::TearDown();
            XAsyncUserSelectionDialog::XclearInstance();
        }

        // A unit of the kind, password-protected, with a clock that needs setting, and its tile.
        XNVDeviceGUIComponent& xtileOf (XKind kind)
        {
            const StringArray features { "MUTE", "CHECK_CLOCK", "FWUPGRADE" };
            XPhysicalDevice* unit = nullptr;
            XNVDeviceGUIComponent* tile = nullptr;
            switch (kind)
            {
                case XKind::cabrelon:
                    unit = &xaddUnit<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (C_unitID, "Rack 1", xmodelOf (features, "Cabrelon_img"), true,
                                                                                  [] (XCabrelonDeviceID& r) { r.XsetDevicePassword ("ABC"); });
                    tile = &xshowTile<XNVCabrelonDSPDeviceGUIComponent> (*unit);
                    break;
                case XKind::control:
                    unit = &xaddUnit<XPalvetDeviceProxy, XTaldorDeviceID> (C_unitID, "Panel 1", xmodelOf (features, "Cabrelon_img"));
                    tile = &xshowTile<XNVTaldorControlDeviceGUIComponent> (*unit);
                    break;
                case XKind::vawen:
                    unit = &xaddUnit<XVawenDeviceProxy, XTaldorDeviceID> (C_unitID, "Vawen 1", xmodelOf (features, "Taldor_xfw"));
                    tile = &xshowTile<XNVVawenDeviceGUIComponent> (*unit);
                    break;
                case XKind::taldor:
                    unit = &xaddUnit<XTaldorDSPDeviceProxy, XTaldorDeviceID> (C_unitID, "Rack 2", xmodelOf (features, "Taldor_xfw"));
                    tile = &xshowTile<XNVTaldorDSPDeviceGUIComponent> (*unit);
                    break;
            }
            tile->XobtainDataFromModel();
            xsetLocalStatus (*unit, 0x2);
            return *tile;
        }
    };

    TEST_F (XNVTileQuestionsFixture, AnEntryThatGoesWhileAQuestionIsUpIsNotUsed)
    {
        const File firmware = File::createTempFile (".xfw");
        ASSERT_TRUE (firmware.replaceWithText ("firmware"));
        const File design = File::createTempFile (".sxml");

        // The command's menu item, the box (counting boxes and choosers from 0) while which the
        // entry goes, the file chosen and the text typed. The firmware files hold no image: the
        // upgrade or recovery is refused with a warning after the chooser; the units hold no design,
        // so an export fails with a warning too.
        struct Row { const char* name; XKind kind; int item; int goesAt; const File* chosen; const char* typed = "abc"; };
        const Row rows[] = {
            { "Cabrelon: log-in password", XKind::cabrelon, 1, 0, nullptr },
            { "Cabrelon: wrong password warning", XKind::cabrelon, 1, 1, nullptr, "xyz" },
            { "Cabrelon: log-out", XKind::cabrelon, 2, 0, nullptr },
            { "Cabrelon: mute", XKind::cabrelon, 8, 0, nullptr },
            { "Cabrelon: unmute", XKind::cabrelon, 9, 0, nullptr },
            { "Cabrelon: clock", XKind::cabrelon, 17, 0, nullptr },
            { "Cabrelon: clear user data", XKind::cabrelon, 13, 0, nullptr },
            { "Cabrelon: reboot", XKind::cabrelon, 14, 0, nullptr },
            { "Cabrelon: firmware warning", XKind::cabrelon, 4, 0, &firmware },
            { "Cabrelon: firmware chooser", XKind::cabrelon, 4, 1, &firmware },
            { "Cabrelon: firmware refusal", XKind::cabrelon, 4, 2, &firmware },
            { "Cabrelon: export chooser", XKind::cabrelon, 12, 0, &design },
            { "Cabrelon: export failure", XKind::cabrelon, 12, 1, &design },
            { "control: firmware warning", XKind::control, 4, 0, &firmware },
            { "control: firmware chooser", XKind::control, 4, 1, &firmware },
            { "control: firmware refusal", XKind::control, 4, 2, &firmware },
            { "control: clear user data", XKind::control, 13, 0, nullptr },
            { "control: reboot", XKind::control, 14, 0, nullptr },
            { "Vawen: recovery warning", XKind::vawen, 18, 0, &firmware },
            { "Vawen: recovery chooser", XKind::vawen, 18, 1, &firmware },
            { "Vawen: recovery refusal", XKind::vawen, 18, 2, &firmware },
            { "Taldor: firmware warning", XKind::taldor, 4, 0, &firmware },
            { "Taldor: firmware chooser", XKind::taldor, 4, 1, &firmware },
            { "Taldor: firmware refusal", XKind::taldor, 4, 2, &firmware },
            { "Taldor: card firmware chooser", XKind::taldor, 5, 0, &firmware },
            { "Taldor: card firmware refusal", XKind::taldor, 5, 1, &firmware },
            { "Taldor: mute", XKind::taldor, 8, 0, nullptr },
            { "Taldor: export chooser", XKind::taldor, 12, 0, &design },
            { "Taldor: export failure", XKind::taldor, 12, 1, &design },
            { "Taldor: recovery warning", XKind::taldor, 18, 0, &firmware },
            { "Taldor: recovery chooser", XKind::taldor, 18, 1, &firmware },
            { "Taldor: recovery refusal", XKind::taldor, 18, 2, &firmware },
        };
        for (const auto& row : rows)
            for (const bool tileGoesToo : { false, true })
            {
                SCOPED_TRACE (String (row.name) + (tileGoesToo ? ", the tile goes too" : ", the tile stays"));
                auto& tile = xtileOf (row.kind);
                boxes.texts.clear();
                boxes.answer = true;
                boxes.stringAnswer = row.typed;
                chooser.asked.clear();
                chooser.answer = row.chosen != nullptr ? *row.chosen : File();

                int asked = 0;
                const auto question = [&, goesAt = row.goesAt]
                {
                    if (asked++ != goesAt)
                        return;
                    xunits().xremoveUnit (C_unitID);
                    if (tileGoesToo)
                        xdeleteTile (tile);
                };
                boxes.onBox = [&question] (KorvelMessageBoxKind, const String&) { question(); };
                chooser.onChoose = question;
                xchoose (tile, row.item);
                boxes.onBox = nullptr;
                chooser.onChoose = nullptr;

                EXPECT_EQ (asked, row.goesAt + 1) << boxes.texts.joinIntoString ("|") << " / " << chooser.asked.joinIntoString ("|");
                EXPECT_EQ (tiles.size(), tileGoesToo ? 0u : 1u);
                if (! tileGoesToo)
                    EXPECT_EQ (tile.XgetDataModel(), nullptr);
                tiles.clear();
                units.reset();
            }
        firmware.deleteFile();
        design.deleteFile();
    }
}
