#include "KorvelDataModel/XPhysicalDeviceTestRecording.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelID/XFirmwareTestPackages.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelNetwork/NetworkTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelProxy/KorvelDeviceProxy/XQvdMerlaDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XTaldorDeviceID.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

using namespace korveltest;
using namespace korvelfirmwaretest;

namespace
{
    constexpr unsigned long long C_unitID = 0x00123400A0C1ull;

    std::unique_ptr<XTaldorDeviceID> taldorRecord (bool wanBased = false)
    {
        auto record = std::make_unique<XTaldorDeviceID>();
        record->XsetDeviceID (C_unitID);
        record->XsetDeviceModelName ("TALDOR_TEST");
        record->XsetDeviceWanBased (wanBased);
        return record;
    }

    // A model of the family with the given boot ID and option-card features.
    XTaldorDeviceDefinition::Ptr model (int bootID, const String& features = {})
    {
        XTaldorDeviceDefinition::Ptr made (new XTaldorDeviceDefinition());
        made->XloadXML (XDefinitionTest::xparse ("<DEFINITION ID=\"700200\" NAME=\"TALDOR_TEST\" BOOT_ID=\"0x"
                                                 + String::toHexString (bootID) + "\" " + features + "/>").get());
        return made;
    }

    // A file of the test that is gone when the test ends.
    struct TestFile
    {
        explicit TestFile (const Bytes& bytes)  { XwriteFile (file, bytes); }
        ~TestFile()                             { file.deleteFile(); }

        File file { File::createTempFile (".fw") };
    };

    File missingFile()
    {
        return File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("no-such-firmware", ".zip");
    }

    // A zipped single CPU image for units of `bootID`.
    Bytes cpuImageFile (int bootID, int flipBitAt = -1)
    {
        XCpuImageRecipe recipe;
        recipe.bootID = bootID;
        recipe.flipBitAt = flipBitAt;
        return Xzip ({ { "image.bin", XtaldorCpuImage (recipe) } });
    }

    // A package of the family for units of `packageBootID`, its CPU image made for `imageBootID`.
    Bytes packageFile (int packageBootID, int imageBootID, bool withMain = true, int flipBitAt = -1)
    {
        XPackageRecipe recipe;
        for (const auto& prefixes : XpackagePrefixTable())
            if (prefixes.bootID == packageBootID)
                recipe.prefixes = prefixes;

        XCpuImageRecipe image;
        image.bootID = imageBootID;
        image.flipBitAt = flipBitAt;
        recipe.cpuImage = XtaldorCpuImage (image);
        recipe.withMain = withMain;
        return XtaldorPackage (recipe);
    }

    String message (XLiteralID id)   { return XLiteral::XgetString (id); }

    // The queued load of the entry's current image, or nothing when none should have been queued.
    template <typename Proxy>
    void expectQueued (Proxy& proxy, const XCabrelonPhysicalDevice& entry, bool queued, int command = 23)
    {
        const auto image = entry.XgetFirmware();
        EXPECT_EQ (queued, image != nullptr) << "an image that is not sent is let go";
        EXPECT_EQ (queued ? StringArray (describe (command, { image.get() })) : StringArray(), proxy.take (queued ? 1 : 0));
    }

    // One firmware upgrade attempt: the model's boot ID (none: the model stays), the type and the
    // file; whether the image was queued and the text the caller got (it starts as "before").
    struct UpgradeRow { const char* name; KorvelFirmwareType type; File file; bool queued; String error; int modelBootID = -1; };

    // An offline unit is refused before any image is made; then each row on the unit online.
    template <typename Proxy>
    void checkUpgrades (Proxy& proxy, XTaldorPhysicalDevice& entry, KorvelFirmwareType offlineType, const std::vector<UpgradeRow>& rows)
    {
        const auto upgradeType = KorvelTaldorFWUpgradeCPUAndMainBoard;
        File file = rows.front().file;
        String error;
        EXPECT_FALSE (entry.XperformDeviceFirmwareUpgrade (offlineType, upgradeType, file, error));
        EXPECT_EQ (XLiteral::XgetString (XCabrelonPhysicalDevice::C_offlineUpgradeMessageID), error);
        EXPECT_EQ (nullptr, entry.XgetFirmware().get());
        proxy.XsetProxyOnlineStatus (true);

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            if (row.modelBootID >= 0)
                proxy.XsetDeviceDefinitionCache (model (row.modelBootID).get());
            error = "before";
            file = row.file;
            EXPECT_EQ (row.queued, entry.XperformDeviceFirmwareUpgrade (row.type, upgradeType, file, error));
            EXPECT_EQ (row.error, error);
            expectQueued (proxy, entry, row.queued);
        }
    }

    // A Taldor proxy whose log-file report a test can set.
    class LogfileProxy : public Recording<XTaldorDeviceProxy>
    {
    public:
        using Recording::Recording;
        void setHasLogfile (bool has)   { hasLogFile = has; }
    };

    // IO boards of the catalogue for one test: A (affiliated: B), B, and the Dante boards D1
    // (affiliated: D2) and D2.
    struct BoardCatalogue
    {
        BoardCatalogue()
        {
            XDefinitionTest::XResourceScope resources;
            {
                XLogCapture quiet;
                XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeDeviceModel);
            }

            for (const char* board : { "<DEFINITION ID=\"600117\" NAME=\"A\" AFFELIATES=\"600118\"/>",
                                       "<DEFINITION ID=\"600118\" NAME=\"B\"/>",
                                       "<DEFINITION ID=\"600131\" NAME=\"D1\" AFFELIATES=\"600132\"/>",
                                       "<DEFINITION ID=\"600132\" NAME=\"D2\"/>" })
            {
                auto* definition = new XIOBoardDefinition();
                const auto id = definition->XloadXML (XDefinitionTest::xparse (board).get());
                EXPECT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryIOBoard, id, definition));
            }
        }

        ~BoardCatalogue()   { XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries(); }
    };
}

//==============================================================================
TEST (XTaldorPhysicalDevice, CommandsReachTheProxyWithTheirCodesAndValuesInOrder)
{
    struct Row
    {
        const char* name;
        bool wanBased;
        std::function<bool (XTaldorPhysicalDevice&)> call;
        bool taken;
        StringArray commands;
    };

    const Row rows[] = {
        { "log file", false, [] (auto& e) { return e.XreadLogfile ("/tmp/unit 7/runtime.log"); }, true, { describe (43, { "/tmp/unit 7/runtime.log" }) } },
        { "reconnect over a wide-area link", true, [] (auto& e) { return e.XreconnectWanDevice(); }, true, { describe (39, {}) } },
        { "reconnect on the local network", false, [] (auto& e) { return e.XreconnectWanDevice(); }, false, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto record = taldorRecord (row.wanBased);
        Recording<XTaldorDeviceProxy> proxy (record.get());
        XTaldorPhysicalDevice entry (&proxy);

        EXPECT_EQ (row.taken, row.call (entry));
        EXPECT_EQ (row.commands, proxy.take (row.commands.size()));
        drainMessages();
    }
}

TEST (XTaldorPhysicalDevice, PanelLoadsGoToTheirOwnProxyClassAndMarkALoadQueued)
{
    const auto record = taldorRecord();
    Recording<XVawenDeviceProxy> vawenProxy (record.get());
    Recording<XQvdMerlaDeviceProxy> merlaProxy (record.get());
    Recording<XPalvetDeviceProxy> palvetProxy (record.get());
    ReferenceCountedObjectPtr<XCabrelonPanelConfig> panel (new XCabrelonPanelConfig());

    XVawenPhysicalDevice vawen (&vawenProxy);
    XQvdMerlaPhysicalDevice merla (&merlaProxy);
    XVawenPhysicalDevice vawenOnMerla (&merlaProxy);
    XPalvetPhysicalDevice palvet (&palvetProxy);
    // Entries bound to a proxy of another class of the family.
    XVawenPhysicalDevice vawenOnPalvet (&palvetProxy);
    XPalvetPhysicalDevice palvetOnVawen (&vawenProxy);

    struct Row
    {
        const char* name;
        XPhysicalDevice* entry;
        std::function<bool()> load;
        std::function<StringArray (int)> take;
        bool taken;
    };

    const auto wallPanel = [&panel] (XVawenPhysicalDevice& e) { return [&e, &panel] { return e.XloadDeviceWallPanelConfig (panel.get(), "12 40", "Lobby"); }; };
    const auto taker = [] (auto& proxy) { return [&proxy] (int count) { return proxy.take (count); }; };

    const Row rows[] = {
        { "Vawen", &vawen, wallPanel (vawen), taker (vawenProxy), true },
        { "Merla", &merla, wallPanel (merla), taker (merlaProxy), true },
        { "Vawen entry on a Merla proxy", &vawenOnMerla, wallPanel (vawenOnMerla), taker (merlaProxy), true },
        { "Palvet", &palvet, [&] { return palvet.XloadDevicePanelConfig (panel.get(), "12 40", "Lobby"); }, taker (palvetProxy), true },
        { "Vawen entry on a Palvet proxy", &vawenOnPalvet, wallPanel (vawenOnPalvet), taker (palvetProxy), false },
        { "Palvet entry on a Vawen proxy", &palvetOnVawen, [&] { return palvetOnVawen.XloadDevicePanelConfig (panel.get(), "12 40", "Lobby"); },
          taker (vawenProxy), false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.entry->XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
        EXPECT_EQ (row.taken, row.load());
        // Marked at once, before a worker has run the load; a refused load leaves it.
        EXPECT_EQ (row.taken ? KorvelDeviceReadyStatusWaitingForProject : KorvelDeviceReadyStatusReady, row.entry->XisDeviceReady());
        EXPECT_EQ (row.taken ? StringArray (describe (19, { panel.get(), "12 40", "Lobby" })) : StringArray(), row.take (row.taken ? 1 : 0));
    }

    drainMessages();
}

TEST (XTaldorPhysicalDevice, WithoutATaldorProxyEveryQueryGivesItsDefaultAndNothingIsSent)
{
    auto cabrelonRecord = std::make_unique<XCabrelonDeviceID>();
    cabrelonRecord->XsetDeviceID (C_unitID);
    Recording<XCabrelonDeviceProxy> cabrelon (cabrelonRecord.get());
    cabrelon.XsetProxyOnlineStatus (true);
    cabrelon.XsetDeviceDefinitionCache (model (0x5020, "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"8\" DANTE_OPTION_AVAILABLE=\"TRUE\"").get());
    const TestFile image (cpuImageFile (0x5020));
    ReferenceCountedObjectPtr<XCabrelonPanelConfig> panel (new XCabrelonPanelConfig());

    XTaldorPhysicalDevice unbound (nullptr);
    XTaldorPhysicalDevice onCabrelon (&cabrelon);
    XVawenPhysicalDevice vawen (&cabrelon);
    XQvdMerlaPhysicalDevice merla (&cabrelon);
    XPalvetPhysicalDevice palvet (&cabrelon);

    for (auto* entry : std::initializer_list<XTaldorPhysicalDevice*> { &unbound, &onCabrelon, &vawen, &merla, &palvet })
    {
        SCOPED_TRACE (entry == &unbound ? "without a proxy" : "bound to a Cabrelon proxy");
        EXPECT_FALSE (entry->XisIOCardConfigurable());
        EXPECT_FALSE (entry->XisDanteConfigurable());
        EXPECT_FALSE (entry->XhasLogfile());
        EXPECT_EQ (0, entry->XgetDeviceMaxIOSlots());
        EXPECT_EQ (0, entry->XgetCardID (0));
        EXPECT_EQ (0, entry->XgetCardDanteID());
        // Nothing reported: every slot is empty, and an empty slot matches any card.
        EXPECT_TRUE (entry->XcomparePhysicalCardID ({ 600117, 600118, 5 }, 600131));

        EXPECT_FALSE (entry->XreadLogfile ("/tmp/log"));
        EXPECT_FALSE (entry->XreconnectWanDevice());
        EXPECT_FALSE (entry->XbootDeviceIntoRecoveryMode());

        File file = image.file;
        String error ("unchanged");
        EXPECT_FALSE (entry->XperformDeviceFirmwareUpgrade (KorvelFirmwareTypeTaldor, KorvelTaldorFWUpgradeCPU, file, error));
        EXPECT_FALSE (entry->XperformDeviceNetworkRecovery (KorvelFirmwareTypePebar, file, error));
        EXPECT_FALSE (entry->XperformDeviceUSBFirmwareRecovery (KorvelTaldorRecoveryKwoBT, "ttyUSB0", file, error));
        EXPECT_EQ (String ("unchanged"), error);
        EXPECT_EQ (nullptr, entry->XgetFirmware().get());
    }

    EXPECT_FALSE (vawen.XloadDeviceWallPanelConfig (panel.get(), "", "x"));
    EXPECT_FALSE (palvet.XloadDevicePanelConfig (panel.get(), "", "x"));
    EXPECT_TRUE (cabrelon.take (0).isEmpty());
    drainMessages();
}

TEST (XTaldorPhysicalDevice, QueriesComeFromTheModelAndTheUnitsReports)
{
    auto record = taldorRecord();
    record->XsetCardID (0, 600117);
    record->XsetCardID (23, 600118);
    record->XsetCardDanteID (600131);
    LogfileProxy proxy (record.get());
    XTaldorPhysicalDevice entry (&proxy);

    struct Row { const char* features; bool configurable; bool dante; int slots; };
    const Row rows[] = {
        { "", false, false, 0 },
        { "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"8\"", true, false, 8 },
        { "DANTE_OPTION_AVAILABLE=\"TRUE\" IOCARD_MAX=\"24\"", false, true, 24 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.features);
        proxy.XsetDeviceDefinitionCache (model (0x5020, row.features).get());
        EXPECT_EQ (row.configurable, entry.XisIOCardConfigurable());
        EXPECT_EQ (row.dante, entry.XisDanteConfigurable());
        EXPECT_EQ (row.slots, entry.XgetDeviceMaxIOSlots());
    }

    proxy.XsetDeviceDefinitionCache (nullptr);
    EXPECT_FALSE (entry.XisIOCardConfigurable());
    EXPECT_EQ (0, entry.XgetDeviceMaxIOSlots());

    struct Slot { unsigned int slot; int card; };
    for (const auto& slot : { Slot { 0, 600117 }, Slot { 1, 0 }, Slot { 23, 600118 }, Slot { 24, 0 } })
        EXPECT_EQ (slot.card, entry.XgetCardID (slot.slot)) << slot.slot;
    EXPECT_EQ (600131, entry.XgetCardDanteID());

    for (const bool has : { true, false })
    {
        proxy.setHasLogfile (has);
        EXPECT_EQ (has, entry.XhasLogfile());
    }
    drainMessages();
}

TEST (XTaldorPhysicalDevice, ReportedCardsAreComparedSlotBySlotThenTheDanteCard)
{
    const BoardCatalogue boards;

    // Reported: board A in slot 0, an ID without a board definition in slot 1, board B in slot
    // 23, Dante board D1.
    auto record = taldorRecord();
    record->XsetCardID (0, 600117);
    record->XsetCardID (1, 777);
    record->XsetCardID (23, 600118);
    record->XsetCardDanteID (600131);
    XTaldorDeviceProxy proxy (record.get());
    XTaldorPhysicalDevice entry (&proxy);

    // Expected cards: a list of `count` entries of `filler`, with the given slots set.
    const auto expected = [] (int count, int filler, std::initializer_list<std::pair<int, int>> set)
    {
        Array<int> cards;
        for (int i = 0; i < count; ++i)
            cards.add (filler);
        for (const auto& [slot, card] : set)
            cards.set (slot, card);
        return cards;
    };

    struct Row { const char* name; Array<int> cards; int dante; bool matches; };
    const Row rows[] = {
        { "the reported cards", expected (24, 0, { { 0, 600117 }, { 23, 600118 } }), 600131, true },
        { "a card affiliated with the reported one", expected (24, 0, { { 0, 600118 }, { 23, 600118 } }), 600131, true },
        { "a reported card that does not fit", expected (24, 0, { { 0, 600131 }, { 23, 600118 } }), 600131, false },
        { "a board's affiliation goes one way only", expected (24, 0, { { 0, 600117 }, { 23, 600117 } }), 600131, false },
        { "an ID without a board matches anything", expected (24, 0, { { 0, 600117 }, { 1, 600131 }, { 23, 600118 } }), 600131, true },
        { "slots past the 24th are not compared", expected (30, 600131, { { 0, 600117 }, { 1, 777 }, { 23, 600118 } }), 600131, true },
        { "slots past the list are not compared", expected (1, 0, { { 0, 600117 } }), 600131, true },
        { "an empty list compares only the Dante card", {}, 600131, true },
        { "a Dante card affiliated with the reported one", {}, 600132, true },
        { "a Dante card that does not fit", {}, 600117, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.matches, entry.XcomparePhysicalCardID (row.cards, row.dante));
    }
    drainMessages();
}

//==============================================================================
TEST (XTaldorPhysicalDevice, FirmwareUpgradeQueuesOnlyAnImageThatLoadedForThisModel)
{
    const auto record = taldorRecord();
    Recording<XTaldorDeviceProxy> proxy (record.get());
    XTaldorPhysicalDevice entry (&proxy);
    const TestFile own (cpuImageFile (0x5020)), sibling (cpuImageFile (0x5021)), other (cpuImageFile (0x6120)),
                   damaged (cpuImageFile (0x5020, 12));
    proxy.XsetDeviceDefinitionCache (model (0x5020).get());

    // The loader's text where it fails; a model without boot ID adds none.
    checkUpgrades (proxy, entry, KorvelFirmwareTypeTaldor, {
        { "the model's own image", KorvelFirmwareTypeTaldor, own.file, true, "before", 0x5020 },
        { "an image of the model's group", KorvelFirmwareTypeTaldor, sibling.file, true, "before", 0x5020 },
        { "an image of another model", KorvelFirmwareTypeTaldor, other.file, false, message (213) + "5020->6120", 0x5020 },
        { "a model without boot ID", KorvelFirmwareTypeTaldor, own.file, false, "before", 0 },
        { "another type is not checked", KorvelFirmwareTypePebar, other.file, true, "before", 0x5020 },
        { "a damaged image", KorvelFirmwareTypeTaldor, damaged.file, false, "Invalid CRC32 checksum", 0x5020 },
        { "a missing file", KorvelFirmwareTypeTaldor, missingFile(), false, message (450) + missingFile().getFullPathName(), 0x5020 },
    });
    drainMessages();
}

TEST (XTaldorPhysicalDevice, WallPlateUpgradeSendsOnlyAPackageHoldingBothImagesForThisModel)
{
    const auto record = taldorRecord();
    Recording<XQvdMerlaDeviceProxy> proxy (record.get());
    XQvdMerlaPhysicalDevice entry (&proxy);
    proxy.XsetDeviceDefinitionCache (model (0x6120).get());
    const TestFile whole (packageFile (0x6120, 0x6120)), noMainBoard (packageFile (0x6120, 0x6120, false)),
                   foreignImage (packageFile (0x6120, 0x5020)), damaged (packageFile (0x6120, 0x6120, true, 12));

    checkUpgrades (proxy, entry, KorvelFirmwareTypeTaldor, {
        { "a whole package", KorvelFirmwareTypeTaldor, whole.file, true, "before" },
        { "a package without its main-board image", KorvelFirmwareTypeTaldor, noMainBoard.file, false, message (452) },
        { "a package whose CPU image is another model's", KorvelFirmwareTypeTaldor, foreignImage.file, false, message (213) + "6120->5020" },
        // The loaders say nothing about these: the entry does.
        { "a package whose CPU image is damaged", KorvelFirmwareTypeTaldor, damaged.file, false, message (214) },
        { "another firmware type", KorvelFirmwareTypePalvetController, whole.file, false, message (214) },
        { "a missing file", KorvelFirmwareTypeTaldor, missingFile(), false, message (450) + missingFile().getFullPathName() },
    });

    // Refused before any image is made: a model without boot ID, a record of another family, a
    // Vawen proxy that is no wall plate.
    auto cabrelonRecord = std::make_unique<XCabrelonDeviceID>();
    Recording<XQvdMerlaDeviceProxy> foreignRecord (cabrelonRecord.get());
    Recording<XVawenDeviceProxy> vawen (record.get());
    File file = whole.file;
    String error;
    for (auto* other : std::initializer_list<XCabrelonDeviceProxy*> { &foreignRecord, &vawen, &proxy })
    {
        other->XsetProxyOnlineStatus (true);
        other->XsetDeviceDefinitionCache (model (other == &proxy ? 0 : 0x6120).get());
        XQvdMerlaPhysicalDevice refused (other);
        error = "unchanged";
        file = whole.file;
        EXPECT_FALSE (refused.XperformDeviceFirmwareUpgrade (KorvelFirmwareTypeTaldor, KorvelTaldorFWUpgradeCPUAndMainBoard, file, error));
        EXPECT_EQ (String ("unchanged"), error);
        EXPECT_EQ (nullptr, refused.XgetFirmware().get());
    }
    EXPECT_TRUE (foreignRecord.take (0).isEmpty());
    EXPECT_TRUE (vawen.take (0).isEmpty());
    EXPECT_TRUE (proxy.take (0).isEmpty());
    drainMessages();
}

TEST (XTaldorPhysicalDevice, PalvetUpgradeTakesOnlyTheControllerPackage)
{
    const auto record = taldorRecord();
    Recording<XPalvetDeviceProxy> proxy (record.get());
    XPalvetPhysicalDevice entry (&proxy);
    const TestFile package (Xpattern (64, 9));

    // Another type leaves the caller's text as it was.
    checkUpgrades (proxy, entry, KorvelFirmwareTypePalvetController, {
        { "the controller package", KorvelFirmwareTypePalvetController, package.file, true, "before" },
        { "another type", KorvelFirmwareTypeTaldor, package.file, false, "before" },
        { "a missing file", KorvelFirmwareTypePalvetController, missingFile(), false, message (450) + missingFile().getFullPathName() },
    });
    drainMessages();
}

TEST (XTaldorPhysicalDevice, NetworkRecoveryTakesTaldorAndPebarImagesOfThisModelOnly)
{
    const auto record = taldorRecord();
    Recording<XTaldorDeviceProxy> proxy (record.get());
    XTaldorPhysicalDevice entry (&proxy);
    proxy.XsetDeviceDefinitionCache (model (0x5020).get());
    const auto boot = Xpattern (48, 7);
    const TestFile own (XrecoveryFile (0x5020, boot)), sibling (XrecoveryFile (0x5021, boot)),
                   badCrc (XrecoveryFile (0x5020, boot, true));
    File file = own.file;
    String error;

    EXPECT_FALSE (entry.XperformDeviceNetworkRecovery (KorvelFirmwareTypePebar, file, error));
    EXPECT_EQ (message (XCabrelonPhysicalDevice::C_offlineUpgradeMessageID), error);
    EXPECT_EQ (nullptr, entry.XgetFirmware().get());
    proxy.XsetProxyOnlineStatus (true);

    // A refused type or boot ID makes no image: the last attempt's stays. An image that does
    // not load is let go.
    struct Row { const char* name; KorvelFirmwareType type; File file; bool queued; bool madeImage; String error; };
    const Row rows[] = {
        { "a Pebar image of this model", KorvelFirmwareTypePebar, own.file, true, true, {} },
        { "a type that has no recovery", KorvelFirmwareTypeCabrelonMain, own.file, false, false, message (301) },
        { "an image of another boot ID", KorvelFirmwareTypePebar, sibling.file, false, false, message (301) },
        { "an image whose CRC is wrong", KorvelFirmwareTypePebar, badCrc.file, false, false, message (301) },
        // The processor's recovery file holds every part; one with the boot image only does not load.
        { "a processor image of the boot image only", KorvelFirmwareTypeTaldor, own.file, false, true, message (214) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto before = entry.XgetFirmware();
        error.clear();
        file = row.file;
        EXPECT_EQ (row.queued, entry.XperformDeviceNetworkRecovery (row.type, file, error));
        EXPECT_EQ (row.error, error);

        if (! row.madeImage)
        {
            EXPECT_EQ (before.get(), entry.XgetFirmware().get());
            EXPECT_TRUE (proxy.take (0).isEmpty());
            continue;
        }

        expectQueued (proxy, entry, row.queued);
        if (row.queued)
        {
            uint32 size = 0;
            EXPECT_EQ (boot, XfromBuffer (entry.XgetFirmware()->XgetFirmwareBuffer (size), size));
        }
    }
    drainMessages();
}

TEST (XTaldorPhysicalDevice, USBRecoveryComparesTheBootIDUnlessThePackageKeepsItsOwn)
{
    const auto record = taldorRecord();
    Recording<XTaldorDeviceProxy> proxy (record.get());
    XTaldorPhysicalDevice entry (&proxy);
    const auto boot = Xpattern (40, 4);
    const TestFile own (XrecoveryFile (0x5020, boot)), sibling (XrecoveryFile (0x5021, boot)),
                   lowBytes (XrecoveryFile (0x0521, boot));
    File file;
    String error;

    // Offline does not matter: the unit is reached over its serial port.
    struct Row { const char* name; int modelBootID; int recoveryType; File file; bool queued; String error; };
    const Row rows[] = {
        { "the model's own image", 0x5020, 2, own.file, true, {} },
        { "another model's image", 0x5020, 2, sibling.file, false, message (213) + "5020->5021" },
        { "bytes below 16 are padded with a blank", 0x5020, 2, lowBytes.file, false, message (213) + "5020-> 521" },
        { "the model's boot ID without leading zeros", 0x0521, 2, sibling.file, false, message (213) + "521->5021" },
        { "a package that keeps its own boot ID", 0x5020, 10, sibling.file, true, {} },
        { "another package that keeps its own", 0x5020, 4, lowBytes.file, true, {} },
        { "a model without boot ID", 0, 2, own.file, false, message (214) },
        { "a missing file", 0x5020, 2, missingFile(), false, message (214) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        proxy.XsetDeviceDefinitionCache (model (row.modelBootID).get());
        error.clear();
        file = row.file;
        EXPECT_EQ (row.queued, entry.XperformDeviceUSBFirmwareRecovery ((KorvelTaldorRecoveryType) row.recoveryType, "ttyACM1", file, error));
        EXPECT_EQ (row.error, error);
        expectQueued (proxy, entry, row.queued, 24);

        if (auto* image = dynamic_cast<XTaldorRecoveryFirmware*> (entry.XgetFirmware().get()))
        {
            EXPECT_EQ (String ("ttyACM1"), image->XgetSerialPortName());
            EXPECT_EQ (row.recoveryType, (int) image->XgetRecoveryType());
        }
    }
    drainMessages();
}

TEST (XTaldorPhysicalDevice, TheFactoryMakesEachPanelKindBoundToItsProxy)
{
    const auto record = taldorRecord();
    XVawenDeviceProxy proxy (record.get());

    struct Kind { KorvelObjectID id; int networkView; std::function<bool (XBaseObject*)> isKind; };
    const Kind kinds[] = {
        { 320011, 410009, [] (XBaseObject* o) { return dynamic_cast<XPalvetPhysicalDevice*> (o) != nullptr; } },
        { 320012, 410011, [] (XBaseObject* o) { return dynamic_cast<XVawenPhysicalDevice*> (o) != nullptr; } },
        { 320014, 410011, [] (XBaseObject* o) { return dynamic_cast<XQvdMerlaPhysicalDevice*> (o) != nullptr; } },
    };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.id);
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (kind.id, nullptr, &proxy));
        ASSERT_TRUE (kind.isKind (made.get()));
        const auto* device = dynamic_cast<XTaldorPhysicalDevice*> (made.get());
        EXPECT_EQ (&proxy, device->XgetDeviceProxy());
        EXPECT_EQ (kind.networkView, device->XgetNetworkViewGUIObjectID());
    }
    drainMessages();
}

// The unit's password, the one typed at log-in and a new one pass through the entry, its
// proxy's worker and the device list without reaching the log.
TEST (XTaldorPhysicalDevice, PasswordsNeverReachTheLog)
{
    const XDefinitionTest::XDataFolderScope dataFolder;
    const std::string stored ("St0red#1"), typed ("Typed#22"), changed ("New#pw33");
    auto record = taldorRecord();
    record->XsetDevicePassword (String (stored));
    XTaldorDeviceProxy proxy (record.get());
    XTaldorPhysicalDevice entry (&proxy);
    ScopedLogLevel debug (XLogLevelDebug);
    LogCapture log;

    EXPECT_FALSE (entry.XloginToDevice (typed, false));
    EXPECT_TRUE (entry.XloginToDevice (stored, false));
    EXPECT_TRUE (entry.XsetDevicePassword (changed));
    // The proxy ends with this test: only once no worker runs a command of it.
    EXPECT_TRUE (pumpUntil ([&] { return ! proxy.XisPinned(); }, C_recordingWaitMs));
    XPhysicalDeviceManager::XclearInstance();
    drainMessages();

    for (const auto& password : { stored, typed, changed })
        EXPECT_FALSE (log.contains (password)) << password;
}
