/*
 * Runs one scenario per table row: a proxy from the rig's record, a unit on that proxy, a device
 * on that unit, then a page with an image button and a probe control. The device is compiled first
 * and pushed afterwards, and the expected push file is rebuilt with the same writers that the
 * device uses. Since both sides of that comparison share the writers, the probe puts the flags it
 * was handed into the text, where a wrong flag shows up as a plain attribute.
 */
#include "CabrelonPanelTestSupport.h"
#include "ValueProxyTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelDataModel/KorvelControl/XControlButtonComponent.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonPanelDevice.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/XPanelTestControl.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelUtility/XXMLUtility.h"

#include <gtest/gtest.h>

using namespace korveltest;
using namespace korveltest::cabrelonpanel;

// A touch or PC panel device compiled and pushed through its unit to the panel proxy, which
// sends over real sockets to the fake panel in the peer namespace: what the fake receives is the
// push file, byte for byte, and the pictures of the compile.
namespace
{
    // A control that tells in the panel file which writer flags it was given.
    class PushFlagProbe : public XPanelTest::XTestPanelControl
    {
    public:
        bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override
        {
            // The base writes first, and its failure short-circuits the append, so false is passed
            // on without any probe text. The touch row yields PROBE_RAW="1" PROBE_PANEL="1", the
            // PC row PROBE_RAW="0" PROBE_PANEL="1".
            return XPanelTest::XTestPanelControl::XupdateXMLAttribute (stream, second, third)
                && XXMLUtility::XappendText (stream, String (" PROBE_RAW=\"") + (second ? "1" : "0") + "\" PROBE_PANEL=\""
                                                         + (third ? "1" : "0") + "\"");
        }
    };

    // An image button with two pictures and the button name "Go", read as a panel file has it.
    XBaseObject* imageButton (XBaseObject* page)
    {
        // The unique_ptr holds the button until it has loaded, so a failed parse or load destroys
        // it and the caller gets nullptr. On success release() hands over the raw pointer, and the
        // caller must still add it to the page.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (112018, page, nullptr));
        // The two pictures differ in content, so a swap of "off" and "on" is noticed when the
        // received bytes are compared. The element carries them encoded, while the panel has to
        // receive the plain six bytes.
        const String off = XPictureData::XencodeMemoryBlock (MemoryBlock ("OFFPNG", 6));
        const String on = XPictureData::XencodeMemoryBlock (MemoryBlock ("ONPNGX", 6));
        const auto element = XModelTest::xparse ("<COMPONENT DEF_ID=\"112018\" COMP_ID=\"12\" BUTTON_TYPE=\"8\" BUTTON_ON_TEXT=\"Go\""
                                                 " BUTTON_IMG_NAME=\"off.png\" BUTTON_ON_IMG_NAME=\"on.png\" BUTTON_IMG_DATA=\"" + off
                                                 + "\" BUTTON_ON_IMG_DATA=\"" + on + "\"/>");
        if (made == nullptr || element == nullptr || ! made->XloadXML (element.get()))
            return nullptr;
        return made.release();
    }
}

TEST (XCabrelonPanelDevicePush, TheFakePanelReceivesThePushFileAndThePicturesOfTheCompile)
{
    ASSERT_TRUE (PeerNetwork::available());
    XCardTest::XEmbeddedDefinitions definitions;
    ASSERT_TRUE (definitions.loaded);

    struct Row { const char* name; KorvelObjectID proxyID, deviceID; const char* remoteName; bool rawRanges; };
    // rawRanges has three uses below: it picks the unit class, is passed to XupdateXML as a writer
    // flag, and is the expected PROBE_RAW. A new row has to fit all three.
    const Row rows[] = {
        { "touch", 300004, 700104, "TouchPanel.xml", true },
        { "PC", 300005, 700100, "PCPanel.xml", false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        PanelRig rig;
        std::unique_ptr<XBaseObject> madeProxy (XBaseObject::XcreateObject (row.proxyID, nullptr, &rig.record));
        auto* proxy = dynamic_cast<XCabrelonDeviceProxy*> (madeProxy.get());
        ASSERT_NE (proxy, nullptr);
        rig.progress.proxy = proxy;
        ProxyUnpinWait unpinned { proxy };

        std::unique_ptr<XPhysicalDevice> unit;
        if (row.rawRanges)
            unit = std::make_unique<XCabrelonTouchPhysicalDevice> (proxy);
        else
            unit = std::make_unique<XCabrelonPCPhysicalDevice> (proxy);

        std::unique_ptr<XBaseObject> madeDevice (XBaseObject::XcreateObject (row.deviceID, nullptr, unit.get()));
        auto* device = dynamic_cast<XCabrelonPanelDevice*> (madeDevice.get());
        ASSERT_NE (device, nullptr);
        device->XsetName ("Stage Left");
        auto* page = dynamic_cast<XControlPanelContainer*> (device->XcreateDefaultChild());
        ASSERT_NE (page, nullptr);
        auto* button = imageButton (page);
        ASSERT_NE (button, nullptr);
        page->XaddChild (button);
        page->XaddChild (XPanelTest::xinitialise (new PushFlagProbe()));

        XDeviceIDMap ids, dspIDs;
        XDeviceGenericParameterMap generic;
        XDeviceDSPTypeMap types;
        bool mapped = false, online = false;
        String target, message;
        auto modified = KorvelDSPNetlistModified;
        auto status = KorvelResultStatusOK;
        ASSERT_TRUE (device->XcompileDevice (ids, dspIDs, generic, types, mapped, target, online, modified, message, status));
        ASSERT_TRUE (mapped);

        Array<XPhysicalDevice*> pushed;
        ASSERT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, true, message)) << message;
        // Compares the whole list: this unit, once, and nothing else.
        EXPECT_EQ (pushed, Array<XPhysicalDevice*> (unit.get()));

        // Header of file kind 3, the device element with the pages, the footer: as the device
        // writes itself now (its pictures renamed by the compile).
        const String tag (device->XgetKind().elementTag);
        const String pushFile = writtenBy ([] (FileOutputStream& s) { return XXMLUtility::XwriteXMLHeader (&s, KorvelXMLTypeControlPanel); })
                              + writtenBy ([&] (FileOutputStream& s) { return device->XupdateXML (&s, false, row.rawRanges, true); })
                              + writtenBy ([] (FileOutputStream& s) { return XXMLUtility::XwriteXMLFooter (&s); });
        // These checks pin literal text, which the later comparison of two outputs of the same
        // writer cannot do.
        ASSERT_TRUE (pushFile.contains ("\n<" + tag + " ") && pushFile.contains ("\n</" + tag + ">"));
        // The button's element has no NAME attribute, just BUTTON_ON_TEXT="Go", so this name must
        // have been taken from the button text.
        EXPECT_TRUE (pushFile.contains (" NAME=\"Go\""));
        EXPECT_TRUE (pushFile.contains (" PROBE_PANEL=\"1\""));
        EXPECT_EQ (pushFile.contains (" PROBE_RAW=\"1\""), row.rawRanges);

        const std::vector<uint16_t> expected { 0x8200, 0x8202, 0x8202, 11, 1 };
        // The push may return before the panel has everything, so messages are pumped until five
        // codes have arrived. The comparison of the full list then checks their order as well.
        ASSERT_TRUE (pumpUntil ([&] { return rig.panel.sent().size() >= expected.size(); }, C_faultWaitMs));
        EXPECT_EQ (rig.panel.sent(), expected);
        rig.panel.with ([&] (FakePanel& panel)
        {
            // A failed ASSERT leaves just this lambda, not the test; it keeps the indexing below
            // within the three entries.
            ASSERT_EQ (panel.wholes.size(), 3u);
            EXPECT_EQ (panel.wholes[0].name, row.remoteName);
            EXPECT_EQ (panel.wholes[0].bytes, pushFile.toStdString());
            EXPECT_EQ (panel.wholes[1].name, "PanelImage_1");
            EXPECT_EQ (panel.wholes[1].bytes, "OFFPNG");
            EXPECT_EQ (panel.wholes[2].name, "PanelImage_2");
            EXPECT_EQ (panel.wholes[2].bytes, "ONPNGX");
        });
        EXPECT_EQ (device->XgetImageList(), nullptr);
        // The last code reaching the panel does not prove that the proxy has finished, so the
        // loading flag must drop before the device and unit are destroyed.
        ASSERT_TRUE (pumpUntil ([&] { return ! proxy->XisDeviceLoadingInProgress(); }, C_faultWaitMs));
        // The device goes before the unit it was created on, and both go while the proxy still
        // lives. An early return from an ASSERT gives the same sequence, as locals are destroyed
        // in reverse order of declaration.
        madeDevice.reset();
        unit.reset();
    }
}
