#pragma once

#include "KorvelJuceHeader.h"
#include "FuzzByteReader.h"
#include "FuzzCheck.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVDeviceGUIComponent.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelUtility/XXMLReader.h"

#include <memory>

/*  The tile section of the network-view target: a Cabrelon DSP unit made from the bytes (its
    model's features and firmware type, its password, its online state), the tile the factory
    makes for one of the network-view object IDs, then a bounded list of steps, each a status
    word, a local word or a readiness the unit reports, a model read, a menu or a paint. After
    every step the tile has applied what the unit reports, shows Identify exactly when the rule
    says so, and keeps every child inside itself. Needs the GUI started (xstartViewsOnce) and
    runs on the message thread. No step opens a box or a chooser. */
namespace NetworkViewTileSection
{
    constexpr int C_maxSteps = 48;
    constexpr int C_tileWidth = 320, C_tileHeight = 160;

    inline XTaldorDeviceDefinition::Ptr xmodelFrom (XFuzzByteReader& input)
    {
        static const char* const features[] = { "FLASH", "MUTE", "CHECK_CLOCK", "FWUPGRADE", "FPFWUPGRADE", "IOFWUPGRADE",
                                                "CLEAR_DATA", "REMOTE_RST", "PEBAR_RECOVERY" };
        static const char* const firmwareTypes[] = { "", "Cabrelon_img", "Cabrelon_zip", "Android_zip", "Taldor_xfw", "Other" };
        const int bits = (int) input.xnumber (2);
        String attributes;
        for (int i = 0; i < (int) (sizeof (features) / sizeof (features[0])); ++i)
            if ((bits & (1 << i)) != 0)
                attributes << " " << features[i] << "=\"TRUE\"";
        attributes << " FWTYPE=\"" << firmwareTypes[input.xbyte() % 6] << "\"";
        String error;
        const auto element = XXMLReader::XparseText ("<DEFINITION ID=\"700000\" NAME=\"NVFUZZ\" DESC=\"Fuzz\" MANUFACTURER=\"Korvel\" "
                                                     "IMAGE=\"device_cab_dsp_png\"" + attributes + "/>", error);
        xcheck (element != nullptr);
        XTaldorDeviceDefinition::Ptr model (new XTaldorDeviceDefinition());
        model->XloadXML (element.get());
        return model;
    }

    // Every child of the tile lies inside it.
    inline void xcheckChildren (Component& tile)
    {
        for (auto* child : tile.getChildren())
            xcheck (tile.getLocalBounds().contains (child->getBounds()) || child->getBounds().isEmpty()
                    || ! child->isVisible());
    }

    inline void xrun (XFuzzByteReader& input)
    {
        auto model = xmodelFrom (input);
        XCabrelonDeviceID record;
        record.XsetDeviceID (0x0250C2000001ull);
        record.XsetDeviceName ("Fuzz");
        record.XsetDeviceModelName ("NVFUZZ");
        const int flags = input.xbyte();
        if ((flags & 1) != 0)
            record.XsetDevicePassword ("ABC");
        record.XsetDeviceUpgrading ((flags & 2) != 0);

        auto proxy = std::make_unique<XCabrelonDSPDeviceProxy> (&record);
        proxy->XobjectInitialize();
        proxy->XsetDeviceDefinitionCache (model.get());
        proxy->XsetProxyOnlineStatus ((flags & 4) != 0);

        {
            XCabrelonDSPPhysicalDevice entry (proxy.get());
            entry.XobjectInitialize();

            // The base tile or the entry's own (when it is built).
            const KorvelObjectID id = (flags & 8) != 0 ? (KorvelObjectID) entry.XgetNetworkViewGUIObjectID() : (KorvelObjectID) 410000;
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, static_cast<const XBaseObject*> (&entry)));
            auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (made.get());
            if (tile == nullptr)
                made = std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (410000, nullptr, static_cast<const XBaseObject*> (&entry)));
            tile = dynamic_cast<XNVDeviceGUIComponent*> (made.get());
            xcheck (tile != nullptr);
            tile->XsetComponentSizeAndPosition (0, 0, C_tileWidth, C_tileHeight);

            Image pixels (Image::ARGB, C_tileWidth, C_tileHeight, true);
            const int steps = jmin ((int) input.xbyte(), C_maxSteps);
            for (int step = 0; step < steps; ++step)
            {
                switch (input.xbyte() % 7)
                {
                    case 0: proxy->XsetDeviceIDStatusFlag ((unsigned int) input.xnumber (4)); tile->XdeviceStatusFlagChangedHandler (&entry); break;
                    case 1: proxy->XsetDeviceIDLocalStatusFlag ((unsigned int) input.xnumber (4)); tile->XdeviceLocalStatusFlagChangedHandler (&entry); break;
                    case 2: tile->XdeviceReadyStatusChangedHandler (&entry, (KorvelDeviceReadyStatus) (input.xbyte() % 5)); break;
                    case 3: tile->XobtainDataFromModel(); break;
                    case 4: { PopupMenu menu; xcheck (tile->XpreparePopup (&menu)); break; }
                    case 5: proxy->XupdateDeviceIDLocalProgress (false, (input.xbyte() & 1) != 0, "step", input.xbyte() / 255.0);
                            tile->XdeviceLocalStatusFlagChangedHandler (&entry); break;
                    default: { Graphics g (pixels); tile->paintEntireComponent (g, false); break; }
                }

                // What the unit reports is what the tile applied.
                xcheck (tile->XgetAppliedLocalStatusFlag() == XNVDeviceGUIComponent::C_unsetWord
                        || tile->XgetAppliedLocalStatusFlag() == entry.XgetDeviceLocalStatusFlag());
                xcheck (tile->XgetAppliedStatusFlag() == XNVDeviceGUIComponent::C_unsetWord
                        || tile->XgetAppliedStatusFlag() == entry.XgetDeviceStatusFlag());
                if (tile->XgetAppliedStatusFlag() != XNVDeviceGUIComponent::C_unsetWord)
                {
                    const bool identify = entry.XisSupportFlash() && (tile->XgetAppliedStatusFlag() & 0x2) == 0;
                    xcheck ((tile->XgetIdentifyButton().getParentComponent() == tile) == identify);
                }
                xcheckChildren (*tile);
            }
        }
        proxy.reset();
        // The notices the steps posted go to nobody now; delivered here so that none piles up.
        MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
}
