#pragma once

#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceCardTestSupport.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XFileChooserResponder.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

#include <memory>
#include <vector>

/*  What the tests of the Taldor processor and controller cards add to the device card host: a
    test processor model that also supports a CAN bus controller (no embedded model does), made
    from the first processor's row in the place of a row the factory makes Taldor DSP processors
    for; controller units in the registry, real Palvet proxies made from the records a unit
    reports, online or offline; a scripted file chooser; and the settings the cards read, put
    back afterwards. Message thread only. */
namespace XTaldorCardTest
{
    using namespace XDeviceCardTest;

    constexpr KorvelObjectID C_processorID = 701008;         // "Taldor T8 Processor": scheduler and controller
    constexpr KorvelObjectID C_canProcessorID = 702100;      // the same, with a CAN bus controller
    constexpr KorvelObjectID C_wallPlateID = 701023;         // the wall-plate IO kind of processor
    constexpr KorvelObjectID C_controllerID = 701012;        // a Palvet controller: series PALVET50, PALVET55, PALVET80, ...
    constexpr const char* C_unitModelSmall = "PALVET50";
    constexpr const char* C_unitModelLarge = "PALVET80";

    // Answers file choosers with the scripted file (File() cancels) and keeps what it was asked,
    // as "kind|title|folder|pattern".
    class XScriptedChooser : public XFileChooserResponder
    {
    public:
        File XrespondToFileChooser (KorvelFileChooserKind kind, const String& title, const File& folder,
                                    const String& pattern) override
        {
            asked.add (String ((int) kind) + "|" + title + "|" + folder.getFullPathName() + "|" + pattern);
            return answer;
        }

        File answer;
        StringArray asked;
    };

    class XTaldorCardFixture : public XDeviceCardFixture
    {
    protected:
        void SetUp() override
        {
            XDeviceCardFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            ASSERT_TRUE (xaddCANProcessorModel());
            XFileChooserBox::XsetResponder (&chooser);
            savedSuperUser = XSystemSetting::XgetInstance()->SUPER_USER;
            savedBrowseFolder = XSystemSetting::XgetInstance()->lastBrowsedFolder;
            XPhysicalDeviceManager::XclearInstance();
            // A project rebuilds its processors' controller lists after loads.
            project->onRegenerateControllers = [this]
            {
                for (auto* child : project->XgetAllChildrenArray())
                    if (auto* processor = dynamic_cast<XTaldorDSPDevice*> (child))
                        processor->XreGenerateAssociatedControlDeviceObject();
            };
        }

        void TearDown() override
        {
            XDeviceCardFixture::TearDown();
            // The registry lets go of its entries before the proxies they are bound to.
            XPhysicalDeviceManager::XclearInstance();
            for (auto& proxy : proxies)
                EXPECT_TRUE (GuiTestSupport::pumpUntil ([&proxy] { return ! proxy->XisPinned(); }));
            proxies.clear();
            unitDefinitions.clear();
            XFileChooserBox::XsetResponder (nullptr);
            XSystemSetting::XgetInstance()->SUPER_USER = savedSuperUser;
            XSystemSetting::XgetInstance()->lastBrowsedFolder = savedBrowseFolder;
        }

        // The CAN processor: the first processor's embedded row under another ID and name.
        static bool xaddCANProcessorModel()
        {
            int size = 0;
            const char* data = BinaryData::getNamedResource ("KorvelTaldorDeviceComponentConf_xml", size);
            StringArray lines;
            lines.addLines (data != nullptr ? String::fromUTF8 (data, size) : String());
            for (const auto& line : lines)
            {
                if (! line.contains ("<DEFINITION ID=\"" + String (C_processorID) + "\""))
                    continue;
                const String row = line.trim().replace ("ID=\"" + String (C_processorID) + "\"", "ID=\"" + String (C_canProcessorID) + "\"")
                                       .replace (" NAME=\"", " CAN=\"TRUE\" NAME=\"CAN-");
                XTaldorDeviceDefinition::Ptr definition (new XTaldorDeviceDefinition());
                const auto element = XDefinitionTest::xparse (row);
                return element != nullptr && definition->XloadXML (element.get())
                    && XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice,
                                                                                      (unsigned int) C_canProcessorID, definition.get());
            }
            return false;
        }

        XTaldorDSPDevice& xaddProcessor (const String& name, Rectangle<int> area = { 20, 20, 200, 300 },
                                         KorvelObjectID id = C_processorID)
        {
            return xaddDevice<XTaldorDSPDevice> (id, area, name);
        }

        XTaldorControlDevice& xaddController (const String& name, Rectangle<int> area = { 300, 20, 200, 150 })
        {
            return xaddDevice<XTaldorControlDevice> (C_controllerID, area, name);
        }

        // A controller unit of the model in the registry, online or not; its ID follows from its
        // MAC, so registry order is the order of `last`.
        XPhysicalDevice& xaddUnit (const String& name, const String& model, uint8 last, bool online = true)
        {
            XTaldorDeviceID record;
            unsigned char mac[6] = { 0x02, 0x50, 0x4C, 0x00, 0x00, last };
            record.XsetDeviceMac (mac);
            record.XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (mac));
            record.XsetDeviceName (name);
            record.XsetDeviceModelName (model);

            auto proxy = std::make_unique<XPalvetDeviceProxy> (&record);
            proxy->XobjectInitialize();
            XTaldorDeviceDefinition::Ptr definition (new XTaldorDeviceDefinition());
            definition->XloadXML (XDefinitionTest::xparse ("<DEFINITION ID=\"707200\" NAME=\"" + model + "\" DESC=\"" + model
                                                           + " unit\" BOOT_ID=\"0x3021\"/>").get());
            unitDefinitions.push_back (definition);
            proxy->XsetDeviceDefinitionCache (definition.get());
            proxy->XsetProxyOnlineStatus (online);

            auto* registry = XPhysicalDeviceManager::XgetInstance();
            registry->XproxyAddedHandler (proxy.get());
            auto* entry = registry->XgetDevice ((int64) record.XgetDeviceID());
            proxies.push_back (std::move (proxy));
            if (entry == nullptr)
                throw std::runtime_error ("the registry made no entry for " + name.toStdString());
            return *entry;
        }

        // The rows of one submenu (by its path of labels), in order.
        static std::vector<XMenuRow> xrowsUnder (const std::vector<XMenuRow>& rows, const String& path)
        {
            std::vector<XMenuRow> under;
            for (const auto& row : rows)
                if (row.path == path)
                    under.push_back (row);
            return under;
        }

        // The item numbers of rows, 0 for a submenu and -1 for a separator.
        static std::vector<int> xids (const std::vector<XMenuRow>& rows)
        {
            std::vector<int> ids;
            for (const auto& row : rows)
                ids.push_back (row.separator ? -1 : row.id);
            return ids;
        }

        XScriptedChooser chooser;
        std::vector<std::unique_ptr<XPalvetDeviceProxy>> proxies;
        std::vector<XTaldorDeviceDefinition::Ptr> unitDefinitions;
        bool savedSuperUser = false;
        File savedBrowseFolder;
    };
}
