#include "CabrelonPanelTestSupport.h"
#include "ValueProxyTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelMiniContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonMiniDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelUtility/XLiteral.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <memory>

// A mini panel device compiled and pushed to a fake mini panel in the peer namespace: what the
// panel receives over the wire is the control table the compile wrote and, as the schematic,
// the device's whole mini panel file.
using namespace korveltest;
using namespace korveltest::cabrelonpanel;

namespace
{
    constexpr KorvelObjectID C_pushMiniButtonID = 113000;

    std::string miniFileBytes (const File& file)
    {
        MemoryBlock block;
        file.loadFileAsData (block);
        return std::string ((const char*) block.getData(), block.getSize());
    }

    std::string miniTableBytes (XCabrelonMiniPanelConfig& table)
    {
        int size = 0;
        auto* bytes = table.XgetMiniPanelConfigBuffer (size);
        return std::string ((const char*) bytes, (size_t) size);
    }
}

TEST (XCabrelonMiniDevicePush, ThePanelReceivesTheCompiledTableAndTheWholePanelFile)
{
    ASSERT_TRUE (PeerNetwork::available());
    PanelRig rig;
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (300003, nullptr, &rig.record));
    auto* proxy = dynamic_cast<XCabrelonMiniDeviceProxy*> (made.get());
    ASSERT_NE (proxy, nullptr);
    rig.progress.proxy = proxy;
    ProxyUnpinWait unpinned { proxy };
    XCabrelonMiniPhysicalDevice unit (proxy);

    // The W4 panel's page and 237 more buttons: 241 controls of one record each.
    XCabrelonMiniDevice device (&unit);
    device.XsetName ("Lobby");
    auto* page = dynamic_cast<XControlPanelMiniContainer*> (XBaseObject::XcreateObject (XCabrelonMiniDevice::C_miniPageObjectID, &device,
                                                                                        nullptr));
    ASSERT_NE (page, nullptr);
    device.XaddChild (page);
    ASSERT_TRUE (page->XloadContainerXMLFromResource ("MiniPanel_CAB_W4_xml"));
    for (int index = 0; index < 237; ++index)
        page->XaddChild (XBaseObject::XcreateObject (C_pushMiniButtonID, page, nullptr));

    XDeviceIDMap all, dsp;
    XDeviceGenericParameterMap generic;
    XDeviceDSPTypeMap types;
    bool mapped = false, online = false;
    String name, message;
    auto modified = KorvelDSPNetlistModified;
    auto status = KorvelResultStatusOK;
    ASSERT_TRUE (device.XcompileDevice (all, dsp, generic, types, mapped, name, online, modified, message, status));
    EXPECT_TRUE (mapped);
    EXPECT_EQ (status, KorvelResultStatusWarning);
    EXPECT_EQ (message, XLiteral::XgetString (76) + " : 1\n");

    XCabrelonMiniPanelConfig::Ptr table (device.XgetMiniPanelConfig());
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->XgetMiniPanelConfigSize(), 240 * XCabrelonMiniPanelConfig::C_recordSize);

    Array<XPhysicalDevice*> pushed;
    message.clear();
    ASSERT_TRUE (device.XpushProjectToPhysicalDevice (pushed, true, true, message)) << message;
    EXPECT_EQ (pushed, Array<XPhysicalDevice*> ({ static_cast<XPhysicalDevice*> (&unit) }));

    // The load ends with the panel's reset once both images were read back and matched.
    const auto reset = [&rig]
    {
        const auto sent = rig.panel.sent();
        return sent.size() >= 2 && sent[sent.size() - 2] == 11 && sent.back() == 1;
    };
    ASSERT_TRUE (pumpUntil (reset, C_faultWaitMs));
    EXPECT_TRUE (pumpUntil ([proxy] { return ! proxy->XisDeviceLoadingInProgress(); }, C_faultWaitMs));

    // The push file lived only inside the push; the same file saved now is what the panel got.
    const File pushFile = rig.data.folder.getChildFile (String ((int64) rig.record.XgetDeviceID()) + "temp_PanelSchematic.xml");
    EXPECT_FALSE (pushFile.exists());
    const File saved = rig.data.folder.getChildFile ("saved.xml");
    ASSERT_TRUE (device.XsaveMiniPanelDeviceXML (saved));

    std::string configImage, schematicImage;
    rig.panel.with ([&] (FakePanel& panel) { configImage = panel.configImage; schematicImage = panel.schematicImage; });
    EXPECT_EQ (schematicImage, miniFileBytes (saved));
    EXPECT_EQ (configImage, miniTableBytes (*table));
    EXPECT_EQ (configImage.size(), 15360u);
    EXPECT_EQ (proxy->XgetMiniPanelConfigCopyHash(), table->XgetHash());
    EXPECT_EQ (proxy->XgetSchematicCopyHash().toStdString(), md5Of (schematicImage));
}
