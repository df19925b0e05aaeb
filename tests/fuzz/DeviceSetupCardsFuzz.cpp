#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardScreenParts.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupCardConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupResourceScreen.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzDefinitions.h"
#include "FuzzGUI.h"
#include <cstdint>
#include <memory>
#include <vector>

// What a Taldor DSP unit reports about its cards and resources, as the card and resource pages of
// the device setup dialogs fill themselves from it and paint it, headless into an image. The
// first byte picks the model (an embedded one with 4, 16 or 24 slots, one without card slots, or
// a name no definition has), whether the unit is online, whether its main board is reported out
// of date, whether the reply is read as a text or a numeric reply, and whether the card IDs are
// taken as the unit gives them instead of resolved by the model; the second byte gives the pages'
// width. The rest is one reply of the unit, read by the service's settings-reply reader: card
// types and versions of slots 1 to 24, the Dante card, the sampling rate, the temperature, the
// write errors and the memory use of both cores, any value. The record goes to the proxy as a
// device-information reply does, through the proxy's own update, and its figures as the proxy's
// resource read stores them; the pages are bound to the registry entry on it. The card page's
// sections follow one another inside its height with a field for every slot the model has (24 at
// most), each field names the slot's board or says the slot is empty, and the resource page shows
// the figures the unit reported. Nothing is sent: the
// proxy's commands reach no worker.
namespace
{
    const char* const C_models[] = { "TALDOR-X8", "TALDOR-X32", "TALDOR-X96", "TALDOR-T8", "NO-SUCH-MODEL" };
    constexpr int C_modelCount = (int) (sizeof (C_models) / sizeof (C_models[0]));

    class XUnsentProxy : public XTaldorDSPDeviceProxy
    {
    public:
        using XTaldorDSPDeviceProxy::XTaldorDSPDeviceProxy;

        bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType, const XProxyCommandArguments&) override    { return false; }

        // The figures of a resource read, stored as the proxy's own read stores them.
        void xtakeUsage (const XTaldorDeviceID& reported)
        {
            xupdateTaldorRecord ([&reported] (XTaldorDeviceID& copy)
            {
                copy.XsetDeviceMemoryUsage (reported.XgetDeviceUsedDM1(), reported.XgetDeviceUsedDM2(), reported.XgetDeviceUsedPM1(),
                                            reported.XgetDeviceUsedPM2(), reported.XgetDeviceUsedEM1(), reported.XgetDeviceUsedEM2());
                copy.XsetDeviceTemperature (reported.XgetDeviceTemperature());
                copy.XsetDeviceDSPWriteErrorCount (reported.XgetDeviceDSPWriteErrorCount());
            });
        }

        // The IDs as the unit gave them, any number: what a record of another model could hold.
        void xtakeRawCardIDs (const XTaldorDeviceID& reported)
        {
            xupdateRecord ([&reported] (XDeviceID& copy)
            {
                auto* taldor = dynamic_cast<XTaldorDeviceID*> (&copy);
                if (taldor == nullptr)
                    return false;
                for (unsigned int slot = 0; slot < XTaldorDeviceID::C_cardSlotCount; ++slot)
                    taldor->XsetCardID (slot, (int) reported.XgetCardType (slot));
                taldor->XsetCardDanteID ((int) reported.XgetCardDanteType());
                return true;
            });
        }
    };

    // The unit's reply into a record, field by field as the settings reads take theirs.
    void xreadReply (bool text, const uint8_t* frame, size_t length, XTaldorDeviceID& record)
    {
        int types[XTaldorDeviceID::C_cardSlotCount] = {};
        String versions[XTaldorDeviceID::C_cardSlotCount];
        int dante = 0, rate = 0, temperature = 0, writeErrors = 0;
        int pm1 = 0, pm2 = 0, dm1 = 0, dm2 = 0, em1 = 0, em2 = 0;

        std::vector<XTaldorService::XReplyField> fields;
        for (int slot = 0; slot < (int) XTaldorDeviceID::C_cardSlotCount; ++slot)
        {
            fields.push_back ({ (KorvelSystemTargetID) (KorvelSystemTargetDevCardID1 + slot), &types[slot] });
            fields.push_back ({ (KorvelSystemTargetID) (KorvelSystemTargetDevCardVersion1 + slot), nullptr, nullptr, nullptr, &versions[slot] });
        }
        fields.push_back ({ KorvelSystemTargetDevCardIDDante, &dante });
        fields.push_back ({ KorvelSystemTargetDevSamplingRate, &rate });
        fields.push_back ({ KorvelSystemTargetCPUTemperature, &temperature });
        fields.push_back ({ KorvelSystemTargetCPUDspErrWrite, &writeErrors });
        fields.push_back ({ KorvelSystemTargetCPUPMDAUsed1, &pm1 });
        fields.push_back ({ KorvelSystemTargetCPUPMDAUsed2, &pm2 });
        fields.push_back ({ KorvelSystemTargetCPUDMDAUsed1, &dm1 });
        fields.push_back ({ KorvelSystemTargetCPUDMDAUsed2, &dm2 });
        fields.push_back ({ KorvelSystemTargetCPUExtMemUsed1, &em1 });
        fields.push_back ({ KorvelSystemTargetCPUExtMemUsed2, &em2 });

        XTaldorService::xreadSettingsReply (text ? KorvelTaldorMessageString : KorvelTaldorMessageNumeric, frame, (uint32) length,
                                            fields.data(), (int) fields.size());

        for (unsigned int slot = 0; slot < XTaldorDeviceID::C_cardSlotCount; ++slot)
        {
            record.XsetCardType (slot, (KorvelTaldorDeviceIOBoardType) types[slot]);
            record.XsetCardVersion (slot, versions[slot]);
        }
        record.XsetCardDanteType ((KorvelTaldorDeviceIOBoardType) dante);
        record.XsetDeviceSamplingRate ((KorvelDSPSamplingRate) rate);
        record.XsetDeviceTemperature (temperature);
        record.XsetDeviceDSPWriteErrorCount (writeErrors);
        record.XsetDeviceMemoryUsage (dm1, dm2, pm1, pm2, em1, em2);
    }

    void xcheckCardPage (XDeviceSetupCardConfigScreen& page, XTaldorDSPPhysicalDevice& entry, const XTaldorDeviceDefinition* model)
    {
        const auto& rate = page.XgetRateSection();
        const auto& io = page.XgetIOSection();
        const auto& dante = page.XgetDanteSection();

        // A processor always has its rate section; the others follow the model.
        xcheck (rate.shown);
        const bool cards = model != nullptr && model->XisIOCardConfigurable() && model->XgetDeviceMaxIOSlots() > 0;
        xcheck (io.shown == cards);
        xcheck (dante.shown == (model != nullptr && model->XisDanteOptionAvailable()));
        xcheck (page.XgetSlotCount() == (cards ? jmin (XDeviceCardScreenParts::C_slotCount, model->XgetDeviceMaxIOSlots()) : 0));

        int bottom = 0;
        for (const auto* section : { &rate, &io, &dante })
            if (section->shown)
            {
                xcheck (section->top >= bottom && section->height > 0);
                bottom = section->top + section->height;
            }
        xcheck (bottom <= page.getHeight());

        for (int slot = 0; slot < XDeviceCardScreenParts::C_slotCount; ++slot)
        {
            auto& field = page.XgetSlotField (slot);
            xcheck (field.isVisible() == (slot < page.XgetSlotCount()));
            if (slot >= page.XgetSlotCount())
                continue;
            const String board = XDeviceCardScreenParts::XgetBoardDescription (entry.XgetCardID ((unsigned int) slot));
            xcheck (board.isEmpty() ? field.getText() == XLabelText::XgetLabel (XDeviceCardScreenParts::C_emptySlotLabelID)
                                    : field.getText().startsWith (board));
        }
    }

    void xcheckResourcePage (XDeviceSetupResourceScreen& page, const XTaldorDeviceID& reported)
    {
        using V = XDeviceSetupResourceScreen;
        xcheck (page.XisTaldorDSPDevice());
        xcheck (page.XgetValueLabel (V::XValueTemperature).getText() == String (reported.XgetDeviceTemperature()) + "C");
        xcheck (page.XgetValueLabel (V::XValueWriteErrors).getText() == String (reported.XgetDeviceDSPWriteErrorCount()));
        xcheck (page.XgetValueLabel (V::XValueDataMemory1).getText() == String (reported.XgetDeviceUsedDM1()));
        xcheck (page.XgetValueLabel (V::XValueDataMemory2).getText() == String (reported.XgetDeviceUsedDM2()));
        xcheck (page.XgetValueLabel (V::XValueProgramMemory1).getText() == String (reported.XgetDeviceUsedPM1()));
        xcheck (page.XgetValueLabel (V::XValueProgramMemory2).getText() == String (reported.XgetDeviceUsedPM2()));
        xcheck (page.XgetValueLabel (V::XValueExternalMemory1).getText() == String (reported.XgetDeviceUsedEM1()));
        xcheck (page.XgetValueLabel (V::XValueExternalMemory2).getText() == String (reported.XgetDeviceUsedEM2()));
        xcheck (page.getHeight() == V::C_screenHeight);
    }

    void xpaint (Component& page)
    {
        Image image (Image::ARGB, jmax (1, page.getWidth()), jmax (1, page.getHeight()), true);
        Graphics g (image);
        page.paintEntireComponent (g, true);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xstartJuceGUIOnce();
    static const bool prepared = []
    {
        xloadDefinitionsOnce();
        XGUIConstant::XinitializeConstant();
        // The proxy looks for its cached images in a folder of the run's own.
        const File folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("device-setup-cards-fuzz", "");
        folder.createDirectory();
        XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
        return true;
    }();
    (void) prepared;

    if (size < 2 || size > 65536)
        return 0;

    const uint8_t flags = data[0];
    const char* model = C_models[(flags & 7) % C_modelCount];
    const bool online = (flags & 8) != 0;
    const bool outdated = (flags & 16) != 0;
    const bool textReply = (flags & 32) != 0;
    const bool rawIDs = (flags & 64) != 0;
    const int width = 200 + (int) data[1] * 4;

    unsigned char mac[6] = { 0x02, 0x7A, 0x01, 0x00, 0x00, 0x21 };
    XTaldorDeviceID first;
    first.XsetDeviceMac (mac);
    first.XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (mac));
    first.XsetDeviceModelName (String (model));

    XTaldorDeviceID reported;
    reported.XcopyFromIDObject (&first, false);
    xreadReply (textReply, data + 2, size - 2, reported);

    XUnsentProxy proxy (&first);
    proxy.XobjectInitialize();
    const auto found = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (String (model));
    auto* definition = dynamic_cast<XTaldorDeviceDefinition*> (found.get());
    proxy.XsetDeviceDefinitionCache (definition);
    proxy.XcheckAndUpdateDeviceID (&reported);
    proxy.xtakeUsage (reported);
    if (rawIDs)
        proxy.xtakeRawCardIDs (reported);
    proxy.XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusMainBoardFirmwareOutdated, outdated);
    proxy.XsetProxyOnlineStatus (online);

    {
        XTaldorDSPPhysicalDevice entry (&proxy);

        XDeviceSetupCardConfigScreen cards;
        cards.setSize (width, 10);
        cards.XactivateScreen (&entry);
        xcheckCardPage (cards, entry, definition);
        xpaint (cards);
        cards.XdeActivateScreen();

        XDeviceSetupResourceScreen resources;
        resources.setSize (width, 10);
        resources.XactivateScreen (&entry);
        xcheckResourcePage (resources, reported);
        xpaint (resources);
        resources.XdeActivateScreen();
    }
    return 0;
}
