/*
 * Takes a console with one image button through load, compile and push, and compares what a fake
 * panel receives with what the console writes about itself. The compile has to come before both
 * the push and the building of the expected file, because it renames the pictures. The rig, the
 * proxy and the unit are declared outside the project's block, so they outlive the console that is
 * pushed through them.
 */
#include "CabrelonPanelTestSupport.h"
#include "ValueProxyTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelDataModel/XConsoleModelTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XConsoleDeviceSteps.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelUtility/XXMLUtility.h"
#include "support/FakeProjectContainer.h"

#include <gtest/gtest.h>

using namespace korveltest;
using namespace korveltest::cabrelonpanel;

// A console acting as a touch panel, compiled and pushed through its unit to the panel proxy,
// which sends over real sockets to the fake panel in the peer namespace: the fake receives the
// console's push file byte for byte, then the pictures of its compile.
TEST (XOzkConsolePush, TheFakePanelReceivesTheConsolesPushFileAndThePicturesOfItsCompile)
{
    ASSERT_TRUE (PeerNetwork::available());
    XCardTest::XEmbeddedDefinitions definitions;
    ASSERT_TRUE (definitions.loaded);
    // The model is looked up by its compile type, and 0 means that no loaded definition has that
    // type.
    const KorvelObjectID model = XConsoleModelTest::xmodelIDOfType (XConsoleDeviceSteps::C_compileTypeTouch);
    ASSERT_NE (model, 0);

    PanelRig rig;
    std::unique_ptr<XBaseObject> madeProxy (XBaseObject::XcreateObject (300004, nullptr, &rig.record));
    auto* proxy = dynamic_cast<XCabrelonDeviceProxy*> (madeProxy.get());
    ASSERT_NE (proxy, nullptr);
    rig.progress.proxy = proxy;
    // Declared after the proxy's owner, so it is destroyed first and its wait comes before the
    // proxy is deleted.
    ProxyUnpinWait unpinned { proxy };
    XCabrelonTouchPhysicalDevice unit (proxy);

    {
        FakeProjectContainer project;
        project.XinitContainerChecker (true, true);
        auto* console = dynamic_cast<XOzkConsoleDevice*> (XBaseObject::XcreateObject (model, &project, &unit));
        ASSERT_NE (console, nullptr);
        project.XaddChild (console);
        console->XsetName ("Stage Console");
        auto* page = dynamic_cast<XControlPanelContainer*> (console->XcreateDefaultChild());
        ASSERT_NE (page, nullptr);

        // An image button with two pictures and the button name "Go", read as a panel file has it.
        std::unique_ptr<XBaseObject> button (XBaseObject::XcreateObject (112018, page, nullptr));
        // The length of 6 leaves out the terminating zero. The encoded text goes into the XML
        // attributes, and the panel must get the same six plain bytes back.
        const String off = XPictureData::XencodeMemoryBlock (MemoryBlock ("OFFPNG", 6));
        const String on = XPictureData::XencodeMemoryBlock (MemoryBlock ("ONPNGX", 6));
        const auto element = XModelTest::xparse ("<COMPONENT DEF_ID=\"112018\" COMP_ID=\"12\" BUTTON_TYPE=\"8\" BUTTON_ON_TEXT=\"Go\""
                                                 " BUTTON_IMG_NAME=\"off.png\" BUTTON_ON_IMG_NAME=\"on.png\" BUTTON_IMG_DATA=\"" + off
                                                 + "\" BUTTON_ON_IMG_DATA=\"" + on + "\"/>");
        ASSERT_NE (button, nullptr);
        // The button is loaded while the unique_ptr still owns it, so a failed assertion frees it;
        // ownership is released only when the page takes it as a child.
        ASSERT_TRUE (button->XloadXML (element.get()));
        page->XaddChild (button.release());

        XDeviceIDMap ids, dspIDs;
        XDeviceGenericParameterMap generic;
        XDeviceDSPTypeMap types;
        bool mapped = false, online = false;
        String target, message;
        auto modified = KorvelDSPNetlistNotChecked;
        auto status = KorvelResultStatusOK;
        ASSERT_TRUE (console->XcompileDevice (ids, dspIDs, generic, types, mapped, target, online, modified, message, status)) << message;
        // The compile reports through its output arguments as well: a true return alone does not
        // say that the console was mapped to the unit.
        ASSERT_TRUE (mapped);

        Array<XPhysicalDevice*> pushed;
        ASSERT_TRUE (console->XpushProjectToPhysicalDevice (pushed, false, true, message)) << message;
        EXPECT_EQ (pushed, Array<XPhysicalDevice*> (static_cast<XPhysicalDevice*> (&unit)));

        // Header of file kind 3, the console under the touch panel's element with the raw
        // ranges, the footer: as the console writes itself now (its pictures renamed by the
        // compile).
        const String pushFile = writtenBy ([] (FileOutputStream& s) { return XXMLUtility::XwriteXMLHeader (&s, KorvelXMLTypeControlPanel); })
                              + writtenBy ([&] (FileOutputStream& s)
                                                  { return console->XupdateXMLWithNodeName (&s, "OZKPANEL_TOUCH_DEVICE", false, true, true); })
                              + writtenBy ([] (FileOutputStream& s) { return XXMLUtility::XwriteXMLFooter (&s); });
        // Checks the expected text itself. Both sides of the later comparison come from the same
        // writer, so a wrong element name would otherwise match unnoticed.
        ASSERT_TRUE (pushFile.contains ("\n<OZKPANEL_TOUCH_DEVICE ") && pushFile.contains ("\n</OZKPANEL_TOUCH_DEVICE>"));
        // The text given as BUTTON_ON_TEXT is written out as the button's name.
        EXPECT_TRUE (pushFile.contains (" NAME=\"Go\""));

        const std::vector<uint16_t> expected { 0x8200, 0x8202, 0x8202, 11, 1 };
        // Waits for at least the expected number, so that an extra command shows up as a mismatch
        // in the comparison below.
        ASSERT_TRUE (pumpUntil ([&] { return rig.panel.sent().size() >= expected.size(); }, C_faultWaitMs));
        EXPECT_EQ (rig.panel.sent(), expected);
        rig.panel.with ([&] (FakePanel& panel)
        {
            // A fatal assertion inside the lambda leaves only the lambda, which is enough to keep
            // the indexing below within the three files.
            ASSERT_EQ (panel.wholes.size(), 3u);
            EXPECT_EQ (panel.wholes[0].name, "TouchPanel.xml");
            EXPECT_EQ (panel.wholes[0].bytes, pushFile.toStdString());
            // The pictures arrive in the order off, on, under numbered names instead of the
            // off.png and on.png of the button's XML.
            EXPECT_EQ (panel.wholes[1].name, "PanelImage_1");
            EXPECT_EQ (panel.wholes[1].bytes, "OFFPNG");
            EXPECT_EQ (panel.wholes[2].name, "PanelImage_2");
            EXPECT_EQ (panel.wholes[2].bytes, "ONPNGX");
        });
        // The push leaves neither configuration behind on the console.
        EXPECT_EQ (console->XgetPanelConfig(), nullptr);
        EXPECT_EQ (console->XgetPanelImageConfig(), nullptr);
        // The loading must be over before the block ends, since the console and its project are
        // destroyed there.
        ASSERT_TRUE (pumpUntil ([&] { return ! proxy->XisDeviceLoadingInProgress(); }, C_faultWaitMs));
    }
}
