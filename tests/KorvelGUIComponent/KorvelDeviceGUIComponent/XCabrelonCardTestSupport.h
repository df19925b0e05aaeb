#pragma once

#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceCardTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupCardTestSupport.h"
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XDSPViewTestSupport.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XCabrelonDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigWarningDialog.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDSPImageCopies.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FakeProjectContainer.h"
#include "support/TestWaits.h"

#include <map>
#include <memory>
#include <vector>

/*  The host of the Cabrelon card tests: project devices made by the object factory from the
    embedded designer tables (with test models of the family that name their physical model and
    can be mapped), inside a project whose presets the tests name, shown by the schematic test
    editor in a real window; units of the models in the physical-device registry, each a real
    proxy of its family made from the record a unit reports, online or offline; message boxes,
    file choosers and the new-preset dialog answered by script.

    Message thread only. */
namespace XCabrelonCardTest
{
    using namespace XDeviceCardTest;

    // A Cabrelon card over a Taldor processor model (the card serves the Taldor family as well).
    constexpr KorvelObjectID C_cardOverTaldorViewID = 6168102;

    // Test models of the Cabrelon DSP processor, in the places of two embedded ones: one with a
    // fixed architecture (its designs must be signed), one that takes any design.
    constexpr KorvelObjectID C_fixedModelID = 700000, C_openModelID = 700001;
    constexpr const char* C_fixedModel = "CABTEST-DSP";
    constexpr const char* C_openModel = "CABTEST-OPEN";
    // The embedded models of the other kinds.
    constexpr KorvelObjectID C_miniModelID = 700110, C_touchModelID = 700104, C_pcModelID = 700100, C_siteManagerModelID = 700070;
    constexpr KorvelObjectID C_consoleModelID = 200000;
    // A Taldor processor whose 8 card slots can be configured and that can be mapped, in the
    // place of an embedded one.
    constexpr KorvelObjectID C_taldorModelID = 701001;
    constexpr const char* C_taldorModel = "CABTEST-TALDOR";
    // A board of the embedded table that no test design holds.
    constexpr int C_analogOutBoardID = XDeviceSetupCardTest::C_analogOut2ID;

    inline String xcabrelonModel (KorvelObjectID id, const String& name, bool fixedArchitecture)
    {
        return "<DEFINITION ID=\"" + String (id) + "\" NAME=\"" + name + "\" DESC=\"" + name + " test processor\" CAT1=\"Korvel\" "
               "CAT2=\"CABRELON\" MANUFACTURER=\"Korvel\" IMAGE=\"device_cab_dsp_png\" BOOT_ID=\"0x2021\" PROCESSOR=\"CABRELON_469\" "
               "MASTER_IO_CARD=\"CARD_CABRELON_MASTER_8x8\" CHILD=\"CabrelonSchematic_xml\" NUM_IN=\"8\" NUM_OUT=\"8\" NUM_NET_IN=\"0\" "
               "NUM_NET_OUT=\"0\" NUM_LOG_IN=\"4\" NUM_LOG_OUT=\"2\" MAX_HW_MIC_PRE_CHNL=\"8\" MAX_HW_LOGIC_OUT_CHNL=\"2\" MAX_HW_CHNL=\"8\" "
               "HW_PANEL_NAME=\"Cabrelon_8HW\" MAX_SYS_CHNL=\"8\" SYS_PANEL_NAME=\"Cabrelon_SYS\" MAX_CPU_CHNL=\"0\" "
               "CPU_PANEL_NAME=\"Cabrelon_CPU\" DSP_D_TYPE=\"0\" FWTYPE=\"Cabrelon_img\" CHECK_SCHEMATIC=\"TRUE\" EXPORT_DSG=\"TRUE\" "
               "IMPORT_DSG=\"TRUE\" CONF_MAP=\"TRUE\" PHYSICAL_MODEL=\"" + name + "\""
               + (fixedArchitecture ? " FIXED_ARCHI=\"TRUE\"" : "") + "/>";
    }

    // A Taldor processor's proxy that holds read-back images of its own, as a going-online
    // check leaves them: the schematic text of a design.
    class XReadBackTaldorProxy : public XTaldorDSPDeviceProxy
    {
    public:
        using XTaldorDSPDeviceProxy::XTaldorDSPDeviceProxy;

        void xholdSchematic (const MemoryBlock& text)
        {
            const XDSPImageCopies::XWork work (imageLock, imageCopies);
            if (auto* bytes = xschematicCopy().XcreateSchematicBuffer ((unsigned int) text.getSize()))
                std::copy ((const char*) text.getData(), (const char*) text.getData() + text.getSize(), bytes);
        }
    };

    // What a unit on the network reports of itself.
    struct XUnitReport
    {
        uint64 id = 0;
        String name;
        String model = C_fixedModel;
        bool online = true;
        bool taldor = false;                // a Taldor processor; else a Cabrelon one
        std::map<int, int> cards;           // slot (from 0) -> reported card ID (Taldor)
    };

    inline XBaseObject* xmakeCabrelonCardTestObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        switch (id)
        {
            case C_taldorModelID:
                gui = C_cardOverTaldorViewID;
                return new XTaldorDSPDevice();
            case C_cardOverTaldorViewID:
                return new XCabrelonDeviceGUIComponent (dynamic_cast<XComponent*> (static_cast<XBaseObject*> (const_cast<void*> (data))));
            default:
                return xmakeSchematicTestObject (id, data, gui, names, ids);
        }
    }

    /*  The card host's project and editor, with the test models loaded in place of the plain
        embedded tables, the registry of the test and the scripted choosers and dialogs. */
    class XCabrelonCardFixture : public XDeviceCardFixture
    {
    protected:
        void SetUp() override
        {
            XDeviceCardFixture::SetUp();
            if (IsSkipped())
                return;
            tables.reset();
            definitions = std::make_unique<XDeviceSetupCardTest::XCardDefinitions> (
                xcabrelonModel (C_fixedModelID, C_fixedModel, true) + xcabrelonModel (C_openModelID, C_openModel, false)
                    + XDeviceSetupCardTest::xmodel (C_taldorModelID, C_taldorModel, 8, "TALDOR_21569", "CONF_MAP=\"TRUE\" EXPORT_DSG=\"TRUE\" IMPORT_DSG=\"TRUE\""),
                StringArray { String (C_fixedModelID), String (C_openModelID), String (C_taldorModelID) });
            ASSERT_TRUE (definitions->loaded);
            XBaseObject::XsetTestObjectMaker (&xmakeCabrelonCardTestObject, { C_taldorModelID });

            // The registry of the test first: it takes a data folder of its own, which the
            // design commands' folder then replaces.
            xunits();
            files = File::createTempFile ("cabrelon-cards");
            files.createDirectory();
            auto* settings = XSystemSetting::XgetInstance();
            savedDataFolder = settings->systemDataFolder;
            savedBrowseFolder = settings->lastBrowsedFolder;
            dataFolder = files.getChildFile ("data");
            dataFolder.createDirectory();
            settings->systemDataFolder = dataFolder.getFullPathName();
            settings->lastBrowsedFolder = files;
            XFileChooserBox::XsetResponder (&chooser);
            XControlDialogProvider::XsetInstance (&dialogs);
        }

        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            GuiTestSupport::pumpMessages (10);
            XDeviceCardFixture::TearDown();
            XAsyncUserSelectionDialog::XclearInstance();
            XDeviceCardConfigWarningDialog::XclearInstance();
            XControlDialogProvider::XsetInstance (nullptr);
            XFileChooserBox::XsetResponder (nullptr);
            definitions.reset();
            auto* settings = XSystemSetting::XgetInstance();
            settings->systemDataFolder = savedDataFolder;
            settings->lastBrowsedFolder = savedBrowseFolder;
            files.deleteRecursively();
        }

        korveltest::FakeProjectContainer& xproject()    { return *project; }

        // A device of the project made by the factory for the model ID.
        // A device of the project; a processor gets the schematic of its model, as when it is
        // dropped into a project.
        template <typename Model = XBaseDevice>
        Model& xaddProcessorOrPanel (KorvelObjectID id, Rectangle<int> area = { 60, 40, 250, 150 }, const String& name = "Hall")
        {
            auto& device = xaddDevice<Model> (id, area, name);
            if (dynamic_cast<XDSPBaseDevice*> (&device) != nullptr)
                if (auto* container = dynamic_cast<XBaseContainer*> (&device); container != nullptr && container->XcreateDefaultChild() == nullptr)
                    throw std::runtime_error ("no schematic made for the processor");
            return device;
        }

        // A Gain module in the device's schematic, with the current values every module gets.
        XDSPModuleComponent& xaddGain (XBaseDevice& device)
        {
            XSchematicContainer* schematic = nullptr;
            if (auto* cabrelon = dynamic_cast<XCabrelonDSPDevice*> (&device))
                schematic = cabrelon->XgetSchematic();
            else if (auto* taldor = dynamic_cast<XTaldorDSPDevice*> (&device))
                schematic = taldor->XgetSchematic();
            if (schematic == nullptr)
                throw std::runtime_error ("the device has no schematic");
            auto* made = XBaseObject::XcreateObject (XDSPViewTest::C_gainID, dynamic_cast<XBaseObject*> (schematic), nullptr);
            auto* gain = dynamic_cast<XDSPModuleComponent*> (made);
            if (gain == nullptr)
            {
                delete made;
                throw std::runtime_error ("no gain module made");
            }
            schematic->XaddChild (made);
            // One channel, as a module dropped on a schematic gets its points.
            gain->XsetNumberOfInGroup (1);
            return *gain;
        }

        // The card the editor shows for a device, of the kind asked for.
        template <typename Card = XCabrelonDeviceGUIComponent, typename Device>
        Card& xcabrelonCard (Device& device)
        {
            auto* model = dynamic_cast<XComponent*> (&device);
            auto* card = model != nullptr ? xview<Card> (*model) : nullptr;
            if (card == nullptr)
                throw std::runtime_error ("no card of the wanted kind");
            return *card;
        }

        // A unit in the registry, reached through a real proxy of its family made from its report.
        XPhysicalDevice& xaddUnit (const XUnitReport& report)
        {
            auto* entry = report.taldor
                              ? xunits().xaddUnit<XReadBackTaldorProxy, XTaldorDeviceID> (report.id, report.name, report.model, report.online,
                                                                                          [&report] (XTaldorDeviceID& record)
                                {
                                    for (const auto& [slot, card] : report.cards)
                                        record.XsetCardID ((unsigned int) slot, card);
                                })
                              : xunits().xaddCabrelonDSP (report.id, report.name, report.model, report.online);
            if (entry == nullptr)
                throw std::runtime_error ("the registry filed no entry");
            return *entry;
        }

        XReadBackTaldorProxy* xtaldorProxy (uint64 id)
        {
            return dynamic_cast<XReadBackTaldorProxy*> (xunits().xproxyOf (id));
        }

        // The dialog window on the desktop that shows `content`, or null.
        static DialogWindow* xwindowOf (Component& content)
        {
            return content.findParentComponentOfClass<DialogWindow>();
        }

        std::unique_ptr<XDeviceSetupCardTest::XCardDefinitions> definitions;
        XDSPViewTest::XChooserScript chooser;
        XControlViewTest::XFakeDialogs dialogs;
        File files, dataFolder;
        String savedDataFolder;
        File savedBrowseFolder;

    };
}
