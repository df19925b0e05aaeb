#pragma once

// What the tests of the physical device registry share: real proxy managers announcing real
// proxies (made from records as the managers make them from the network or the device list),
// device models for them, a recorder of the registry's listener calls and the registry of one
// test, started on a data folder of its own and cleared afterwards with the managers.

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "support/DeviceModelLibrary.h"
#include "support/MessageQueue.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace korveltest
{
namespace registry
{
    // Models of the Cabrelon family, each naming its proxy class; a Taldor DSP model whose
    // entry class is not built yet.
    constexpr const char* C_dspModelA = "RegDSP-A";     // Cabrelon DSP processor
    constexpr const char* C_dspModelB = "RegDSP-B";     // Cabrelon DSP processor
    constexpr const char* C_touchModel = "RegTouch";    // Cabrelon touch panel
    constexpr const char* C_taldorDSPModel = "RegTaldorDSP";
    // The other Taldor-family kinds, each naming its proxy class.
    constexpr const char* C_wallPlateIOModel = "RegWallIO";
    constexpr const char* C_vawenModel = "RegVawen";
    constexpr const char* C_merlaModel = "RegMerla";
    constexpr const char* C_palvetModel = "RegPalvet";
    constexpr const char* C_taldorControlModel = "RegTaldorControl";

    // Delivers everything the message queue holds, then what that delivery posted in turn.
    inline void drain()    { drainMessageQueue (3); }

    // The device definitions for the duration of a test.
    class Models : public DeviceModelLibrary
    {
    public:
        Models()
            : DeviceModelLibrary (
                  "<DEFINITION ID=\"246201\" NAME=\"REG_DSP_A\" BOOT_ID=\"0x6201\" CPU_FW=\"1_0_0\" PROXY_ID=\"300002\" NV_GUI=\"400002\"/>"
                  "<DEFINITION ID=\"246202\" NAME=\"REG_DSP_B\" BOOT_ID=\"0x6202\" CPU_FW=\"1_0_0\" PROXY_ID=\"300002\" NV_GUI=\"400002\"/>"
                  "<DEFINITION ID=\"246203\" NAME=\"REG_TOUCH\" BOOT_ID=\"0x6203\" CPU_FW=\"1_0_0\" PROXY_ID=\"300004\" NV_GUI=\"400004\"/>"
                  "<DEFINITION ID=\"246204\" NAME=\"REG_TALDOR_DSP\" BOOT_ID=\"0x6204\" CPU_FW=\"1_0_0\" PROXY_ID=\"300007\" NV_GUI=\"400008\"/>"
                  "<DEFINITION ID=\"246205\" NAME=\"REG_WALL_IO\" BOOT_ID=\"0x6205\" CPU_FW=\"1_0_0\" PROXY_ID=\"300013\" NV_GUI=\"400014\"/>"
                  "<DEFINITION ID=\"246206\" NAME=\"REG_VAWEN\" BOOT_ID=\"0x6206\" CPU_FW=\"1_0_0\" PROXY_ID=\"300012\" NV_GUI=\"400013\"/>"
                  "<DEFINITION ID=\"246207\" NAME=\"REG_MERLA\" BOOT_ID=\"0x6207\" CPU_FW=\"1_0_0\" PROXY_ID=\"300015\" NV_GUI=\"400013\"/>"
                  "<DEFINITION ID=\"246208\" NAME=\"REG_PALVET\" BOOT_ID=\"0x6208\" CPU_FW=\"1_0_0\" PROXY_ID=\"300011\" NV_GUI=\"400009\"/>"
                  "<DEFINITION ID=\"246209\" NAME=\"REG_TALDOR_CONTROL\" BOOT_ID=\"0x6209\" CPU_FW=\"1_0_0\" PROXY_ID=\"300009\" NV_GUI=\"400009\"/>",
                  { { 706201, C_dspModelA, "0x6201" }, { 706202, C_dspModelB, "0x6202" },
                    { 706203, C_touchModel, "0x6203" }, { 706204, C_taldorDSPModel, "0x6204" },
                    { 706205, C_wallPlateIOModel, "0x6205" }, { 706206, C_vawenModel, "0x6206" },
                    { 706207, C_merlaModel, "0x6207" }, { 706208, C_palvetModel, "0x6208" },
                    { 706209, C_taldorControlModel, "0x6209" } })
        {
        }
    };

    // The MAC whose device ID is `id` (the six low bytes, most significant first).
    inline std::array<unsigned char, 6> macOf (uint64 id)
    {
        std::array<unsigned char, 6> mac {};
        for (int index = 0; index < 6; ++index)
            mac[(size_t) index] = (unsigned char) (id >> (40 - 8 * index));
        return mac;
    }

    inline String macTextOf (uint64 id)
    {
        return XUtility::XconvertMacAddressToString (macOf (id).data());
    }

    inline std::unique_ptr<XCabrelonDeviceID> cabrelonRecord (uint64 id, const String& name, const String& model)
    {
        auto record = std::make_unique<XCabrelonDeviceID>();
        record->XsetDeviceID (id);
        record->XsetDeviceName (name);
        record->XsetDeviceModelName (model);
        record->XsetDeviceMac (macOf (id).data());
        return record;
    }

    // A Cabrelon-family proxy of the stored list, offline, as the list reader makes it.
    inline XDeviceProxy* addCabrelon (uint64 id, const String& name, const String& model)
    {
        auto record = cabrelonRecord (id, name, model);
        auto manager = XCabrelonDeviceProxyManager::XgetInstance().get();
        manager->XcreateOfflineDeviceProxy (id, record.get());
        return manager->XgetCabrelonDeviceProxy ((int64) id);
    }

    // A Taldor-family unit's offline proxy made from its record, as the list reader makes it;
    // its first Dante port at the MAC of `danteMacID` when given.
    inline std::unique_ptr<XTaldorDeviceID> taldorRecord (uint64 id, const String& name, const String& model, uint64 danteMacID = 0)
    {
        auto record = std::make_unique<XTaldorDeviceID>();
        record->XsetDeviceID (id);
        record->XsetDeviceName (name);
        record->XsetDeviceModelName (model);
        record->XsetDeviceMac (macOf (id).data());
        if (danteMacID != 0)
            record->XsetDeviceDante1Mac (macOf (danteMacID).data());
        return record;
    }

    inline XDeviceProxy* addTaldor (uint64 id, const String& name, const String& model, uint64 danteMacID = 0)
    {
        auto record = taldorRecord (id, name, model, danteMacID);
        auto manager = XTaldorDeviceProxyManager::XgetInstance().get();
        manager->XcreateOfflineDeviceProxy (id, record.get());
        return manager->XgetTaldorDeviceProxy ((int64) id);
    }

    // An IP-to-RS232 adapter's offline proxy; `mac` differs from the ID's when given.
    inline XDeviceProxy* addIP232 (uint64 id, const String& name, uint64 mac = 0)
    {
        XIP232DeviceID record;
        record.XsetDeviceID (id);
        record.XsetDeviceName (name);
        record.XsetDeviceMac (macOf (mac != 0 ? mac : id).data());
        auto manager = XIP232DeviceProxyManager::XgetInstance().get();
        manager->XcreateOfflineDeviceProxy (id, &record);
        return manager->XgetIP232DeviceProxy ((int64) id);
    }

    // A Dante device handed to its manager: named `name`, of the product type, its interface
    // 0 at the MAC of `macID`, with the channel counts.
    inline XDanteDeviceProxy* addDante (uint64 id, const String& name, const String& productType, uint64 macID,
                                        int inputs = 2, int outputs = 2)
    {
        XDanteDeviceID record;
        record.XsetDeviceID (id);
        record.XsetDeviceName (name);
        record.XsetDanteDeviceProductType (productType);
        record.XsetDanteNumOfInterface (1);
        record.XsetDanteDeviceMac (0, macOf (macID).data());
        record.XsetDanteNumOfInput (inputs);
        record.XsetDanteNumOfOutput (outputs);
        auto* proxy = new XDanteDeviceProxy (&record);
        proxy->XsetNumIOReady();
        proxy->XsetProductTypeReady();
        XDanteDeviceProxyManager::XgetInstance()->XaddDanteDeviceProxy ((int64) id, name, proxy);
        return proxy;
    }

    // The registry's listener calls in order: "added <id>", "dante <id>", "removed <id>".
    class Events : public XPhysicalDeviceListener
    {
    public:
        void XdeviceAddedHandler (XComponent* device) override        { note ("added", device); }
        void XdeviceRemovedHandler (XComponent* device) override      { note ("removed", device); }
        void XdeviceDanteAddedHandler (XComponent* device) override   { note ("dante", device); }

        std::vector<std::string> take()     { return std::exchange (list, {}); }

    private:
        void note (const char* what, XComponent* device)
        {
            auto* entry = dynamic_cast<XPhysicalDevice*> (device);
            list.push_back (std::string (what) + " " + (entry != nullptr ? std::to_string (entry->XgetDeviceID()) : "?"));
        }

        std::vector<std::string> list;
    };

    inline void clearManagers()
    {
        XDanteDeviceProxyManager::XclearInstance();
        XCabrelonDeviceProxyManager::XclearInstance();
        XTaldorDeviceProxyManager::XclearInstance();
        XIP232DeviceProxyManager::XclearInstance();
    }

    // The registry of one test on a fresh data folder, with the recorder on both lists.
    class RegistryScope
    {
    public:
        explicit RegistryScope (bool loadAndSave = false, const std::function<void (const File&)>& prepare = {})
            : savedFolder (XSystemSetting::XgetInstance()->systemDataFolder)
        {
            XPhysicalDeviceManager::XclearInstance();
            clearManagers();
            folder = File::createTempFile ("registry");
            folder.createDirectory();
            XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();

            if (prepare)
                prepare (folder);

            registry = XPhysicalDeviceManager::XgetInstance().get();
            registry->XaddDeviceAddedListener (&events);
            registry->XaddDeviceRemovedListener (&events);
            registry->XstartService (loadAndSave);
        }

        ~RegistryScope()
        {
            drain();
            XPhysicalDeviceManager::XclearInstance();
            clearManagers();
            XSystemSetting::XgetInstance()->systemDataFolder = savedFolder;
            folder.deleteRecursively();
        }

        XPhysicalDeviceManager* operator->() const    { return registry; }

        Models models;
        File folder;
        XPhysicalDeviceManager* registry = nullptr;
        Events events;

    private:
        String savedFolder;
    };
}
}
