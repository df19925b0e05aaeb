/*
 * Compiles mini panel pages into a fixed-size binary table and checks the records, the size, the
 * status and the message that come out. The fixture builds a page through the object factory, with
 * fake children in place of real ones, and each test adds controls, compiles, then reads the table
 * back byte by byte. The table, the device maps, the status and the message live in the fixture
 * and carry over from one compile to the next, so tests reset what they need fresh. The later
 * tests save and load the page as XML, refuse files of the wrong kind and look at the property
 * list.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelMiniContainer.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XSystemSetting.h"
#include "../KorvelBaseObject/XDefinitionTestSupport.h"
#include "XFakePanelControls.h"
#include "XModelTestClasses.h"
#include "support/FileWriting.h"
#include <memory>

namespace
{
    using XFakePanel::XFakeDrawing;
    using XFakePanel::XFakeMiniControl;

    constexpr KorvelObjectID C_miniPageID = 130008;
    constexpr KorvelObjectID C_imageID = 112101;        // stand-in: the panel's picture
    constexpr int C_record = XCabrelonMiniPanelConfig::C_recordSize;

    // The picture gets a plain drawing and leaves gui, names and ids as the caller set them; every
    // other ID is passed on to the shared fake maker.
    XBaseObject* xmakeStandIn (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        switch (id)
        {
            case C_imageID:         return new XFakeDrawing();
            default:                return XFakePanel::xmakeFake (id, data, gui, names, ids);
        }
    }

    // Folds the first eight bytes of a record together, most significant byte first: 00 00 0A 00
    // 00 00 00 01 gives 0x0A0000000001.
    uint64 xrecordDeviceID (const unsigned char* record)
    {
        uint64 id = 0;
        for (int index = 0; index < 8; ++index)
            id = (id << 8) | record[index];
        return id;
    }

    class XControlPanelMiniContainerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The maker has to be in place before the first XcreateObject call, because pages and
            // controls alike are made through that factory.
            XBaseObject::XsetTestObjectMaker (&xmakeStandIn, { C_imageID });
            page = xmakePage();
            ASSERT_NE (page, nullptr);
        }

        void TearDown() override
        {
            // The page goes while the maker is still installed, the reverse of the order in SetUp.
            // Both steps can be repeated without effect, which matters because some tests call
            // TearDown themselves and the framework then calls it again.
            page.reset();
            XBaseObject::XsetTestObjectMaker (nullptr);
        }

        // A factory result that is null or of another class comes back as a null pointer, which
        // SetUp turns into a fatal failure.
        static std::unique_ptr<XControlPanelMiniContainer> xmakePage()
        {
            return std::unique_ptr<XControlPanelMiniContainer> (
                dynamic_cast<XControlPanelMiniContainer*> (XBaseObject::XcreateObject (C_miniPageID, nullptr, nullptr)));
        }

        // Adds a control whose addresses can be told apart: index 1 gives 0x1001, 11 and 1. The
        // last field is one byte, so it wraps to 0 at index 256; the tests with that many
        // addresses only count records. With addressCount 0 the control is unbound.
        XFakeMiniControl* xaddControl (int addressCount, bool allDevices = false)
        {
            auto* control = dynamic_cast<XFakeMiniControl*> (XBaseObject::XcreateObject (XFakePanel::C_miniControlID, page.get(), nullptr));
            for (int index = 0; index < addressCount; ++index)
                control->addresses.add ({ 0x1000 + index, (uint16) (10 + index), (unsigned char) index });
            control->allDevices = allDevices;
            page->XaddChild (control);
            return control;
        }

        // Status and message go in as the previous compile left them, so a test that compiles
        // again sets them back itself when it wants a clean result.
        bool xcompile (XCabrelonMiniPanelConfig* target)
        {
            return page->XcompileMiniPanel (devices, allDevices, genericParameters, dspTypes, target, status, message);
        }

        std::unique_ptr<XControlPanelMiniContainer> page;
        XDeviceIDMap devices, allDevices;
        XDeviceGenericParameterMap genericParameters;
        XDeviceDSPTypeMap dspTypes;
        // Made with the fixture and not in SetUp, so loops that call SetUp again keep compiling
        // into the same table.
        XCabrelonMiniPanelConfig::Ptr config { new XCabrelonMiniPanelConfig() };
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
    };
}

//==============================================================================
TEST_F (XControlPanelMiniContainerTest, AnAllDevicesControlWritesItsAddressesForEachDeviceDeviceMajor)
{
    // Three distinct devices, one of them under two project IDs.
    allDevices.set (1, 0x0A0000000001);
    allDevices.set (2, 0x0A0000000002);
    allDevices.set (3, 0x0A0000000001);
    allDevices.set (4, 0x0A0000000003);
    Array<int64> expectedDevices;
    // The expected order is taken from the map's own iteration, with repeated IDs dropped, so the
    // test does not depend on how the map sorts its keys.
    for (XDeviceIDMap::Iterator entry (allDevices); entry.next();)
        expectedDevices.addIfNotAlreadyThere (entry.getValue());
    ASSERT_EQ (expectedDevices.size(), 3);

    // If this old record survived the compile, the size below would be seven records instead of
    // six.
    config->XwriteBlankControlItem();
    config->XcommitDataPosition();   // left from an earlier compile: cleared first
    auto* control = xaddControl (2, true);

    ASSERT_TRUE (xcompile (config.get()));
    EXPECT_EQ (status, KorvelResultStatusOK);
    EXPECT_TRUE (message.isEmpty());
    // One binding together with the full device list shows that the control is asked once for all
    // devices, not once per device.
    EXPECT_EQ (control->record.bindings, 1);
    EXPECT_EQ (control->devicesGiven, expectedDevices);

    ASSERT_EQ (config->XgetMiniPanelConfigSize(), 6 * C_record);
    int size = 0;
    const unsigned char* buffer = config->XgetMiniPanelConfigBuffer (size);
    for (int index = 0; index < 6; ++index)
    {
        SCOPED_TRACE (index);
        const unsigned char* record = buffer + index * C_record;
        // Two addresses per device: record 3 belongs to device 3 / 2 = 1 and to address 3 % 2 = 1.
        EXPECT_EQ (xrecordDeviceID (record), (uint64) expectedDevices[index / 2]);
        EXPECT_EQ (record[21], index % 2);   // the parameter of the address
    }
    // The space behind the last record must read 0xFF. ASSERT ends the loop at the first wrong
    // byte, so one fault does not print a line for each offset.
    for (int offset = 6 * C_record; offset < XCabrelonMiniPanelConfig::C_bufferSize; ++offset)
        ASSERT_EQ (buffer[offset], 0xFF) << offset;
}

TEST_F (XControlPanelMiniContainerTest, RecordsPerPageFollowTheControlsAndTheirDevices)
{
    struct Case
    {
        const char* name;
        int deviceCount;
        std::vector<std::pair<int, bool>> controls;   // addresses, all devices
        int records;
    };
    // Devices multiply the records only for a bound control that covers all devices: 2 addresses
    // times 0 devices gives 0. An unbound control writes one blank record even with two devices
    // present, and controls bound to their own addresses give 3 + 1 = 4 whatever the device count.
    const Case cases[] = {
        { "all devices without any device", 0, { { 2, true } }, 0 },
        { "unbound controls write a blank record each", 2, { { 0, false }, { 0, true } }, 2 },
        { "bound controls one record per address", 2, { { 3, false }, { 1, false } }, 4 },
        { "no controls", 2, {}, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Replaces the page, so controls of the previous case do not add to this one's records.
        SetUp();
        allDevices.clear();
        for (int index = 0; index < c.deviceCount; ++index)
            allDevices.set ((short) index, 0x0B00 + index);
        // The picture of the panel takes no part.
        page->XaddChild (XBaseObject::XcreateObject (C_imageID, page.get(), nullptr));
        for (const auto& [addresses, everyDevice] : c.controls)
            xaddControl (addresses, everyDevice);

        EXPECT_TRUE (xcompile (config.get()));
        EXPECT_EQ (config->XgetMiniPanelConfigSize(), c.records * C_record);
        EXPECT_EQ (status, KorvelResultStatusOK);
        TearDown();
    }
}

TEST_F (XControlPanelMiniContainerTest, RecordsThatNoLongerFitAreReportedWithTheirNumber)
{
    // Three controls of 100 records fill the 240 records, the third in part (60 left out); the
    // two more are left out whole (200 records).
    Array<XFakeMiniControl*> controls;
    for (int index = 0; index < 5; ++index)
        controls.add (xaddControl (100));

    // Running out of room is a warning and not a failure, so the compile still returns true.
    EXPECT_TRUE (xcompile (config.get()));
    EXPECT_TRUE (config->XcheckMiniPanelBufferFull());
    EXPECT_EQ (status, KorvelResultStatusWarning);
    // One total for the whole page: 5 times 100 records asked for, less the 240 that fit, is 260.
    EXPECT_EQ (message, String ("Error Loading Mini Control object into buffer : 260\n"));
    EXPECT_EQ (controls[2]->record.bindings, 1);
    EXPECT_EQ (controls[3]->record.bindings, 0);
    EXPECT_EQ (controls[4]->record.bindings, 0);

    // A compile already in error stays in error.
    status = KorvelResultStatusError;
    // Only the text is cleared here. The overflow happens again and would set a warning, which
    // must not lower the error already in status.
    message.clear();
    EXPECT_TRUE (xcompile (config.get()));
    EXPECT_EQ (status, KorvelResultStatusError);

    // The last control cut short is a loss too, and so is a blank record met when full.
    struct Case { int records; bool blankAfter; const char* message; };
    // 300 - 240 leaves out 60. In the second case the first control fills the table exactly, and
    // the unbound control after it loses its single blank record.
    for (const auto& c : { Case { 300, false, "Error Loading Mini Control object into buffer : 60\n" },
                           Case { 240, true, "Error Loading Mini Control object into buffer : 1\n" } })
    {
        SetUp();
        xaddControl (c.records);
        if (c.blankAfter)
            xaddControl (0);
        status = KorvelResultStatusOK;
        message.clear();
        EXPECT_TRUE (xcompile (config.get())) << c.records;
        EXPECT_EQ (status, KorvelResultStatusWarning) << c.records;
        EXPECT_EQ (message, String (c.message)) << c.records;
        TearDown();
    }

    // Exactly full is no loss.
    SetUp();
    // The boundary case: the last record lands in the last slot, so a count that is off by one
    // would show up here as a warning.
    xaddControl (240);
    status = KorvelResultStatusOK;
    message.clear();
    EXPECT_TRUE (xcompile (config.get()));
    EXPECT_EQ (status, KorvelResultStatusOK);
    EXPECT_TRUE (message.isEmpty());
}

TEST_F (XControlPanelMiniContainerTest, AMissingTableOrAFailedControlEndsTheCompileWithAnError)
{
    xaddControl (1);
    EXPECT_FALSE (xcompile (nullptr));
    EXPECT_EQ (status, KorvelResultStatusError);
    EXPECT_EQ (message, String ("Internal Error. Code=MINI0001\n"));

    status = KorvelResultStatusOK;
    message.clear();
    // The page already holds the control added above, so the order is one that works, one that
    // fails and one after it.
    xaddControl (1)->failWriting = true;
    xaddControl (1);
    EXPECT_FALSE (xcompile (config.get()));
    EXPECT_EQ (status, KorvelResultStatusError);
    EXPECT_EQ (message, String ("Error Loading Mini Control object into buffer\n"));
    // The records written so far stay.
    EXPECT_EQ (config->XgetMiniPanelConfigSize(), C_record);
}

TEST_F (XControlPanelMiniContainerTest, TheDefaultPanelOfAModelLoadsAndCompilesToBlankRecords)
{
    ASSERT_TRUE (page->XloadContainerXMLFromResource ("MiniPanel_CAB_W4_xml"));
    EXPECT_EQ (page->XgetComponentName(), String ("Cabrelon W4 Panel"));
    EXPECT_EQ (page->XgetContainerWidth(), 400);
    EXPECT_EQ (page->XgetNumberOfChild(), 5);

    EXPECT_TRUE (xcompile (config.get()));
    // Four records from five children: one child takes no record.
    EXPECT_EQ (config->XgetMiniPanelConfigSize(), 4 * C_record);
    int size = 0;
    const unsigned char* buffer = config->XgetMiniPanelConfigBuffer (size);
    // Blank records hold the same 0xFF bytes as unused space, so only the size checked above tells
    // the two apart.
    for (int offset = 0; offset < size; ++offset)
        ASSERT_EQ (buffer[offset], 0xFF) << offset;
}

TEST_F (XControlPanelMiniContainerTest, ThePageFileIsOwnerOnlyAndReadsBack)
{
    XDefinitionTest::XDataFolderScope folder;
    ASSERT_TRUE (page->XloadContainerXMLFromResource ("MiniPanel_CAB_W4_xml"));
    const File file = folder.XgetFile ("Wall.xml");

    // Both ways of naming the target are used, a File and a path. The second save also has to
    // replace a file that already exists.
    ASSERT_TRUE (page->XsavePanelXML (file));
    ASSERT_TRUE (page->XsavePanelXML (file.getFullPathName()));
    const auto saved = XFakePanel::xinspectPageFile (file);
    EXPECT_EQ (saved.xmlType, 6);
    // Octal 0600 lets the owner read and write and gives group and others nothing.
    EXPECT_EQ (saved.permissions, 0600);
    EXPECT_EQ (korveltest::tempsBeside (folder.XgetFile ("MiniPanel.xml")), StringArray());
    EXPECT_TRUE (saved.text.contains ("\n<MINI_PANEL DEF_ID=\"130008\"")) << saved.text;

    auto copy = xmakePage();
    ASSERT_TRUE (copy->XloadPanelXML (file.getFullPathName()));
    // Comparing the written text of both pages covers everything the pages write out, without
    // comparing field by field.
    EXPECT_EQ (XModelTest::xwriteToText (*copy), XModelTest::xwriteToText (*page));
}

TEST_F (XControlPanelMiniContainerTest, PageFilesOfAnotherKindAreRefused)
{
    XDefinitionTest::XDataFolderScope folder;
    const String header = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"";
    // This file has the right panel node but type 3, so the type alone must refuse it. The next
    // one has type 6 but another panel's node, so it gets past the type and fails on the missing
    // node.
    const File otherType = folder.XwriteFile ("Touch.xml", header + "3\"/><MINI_PANEL DEF_ID=\"130008\"/></KORVEL>");
    const File noPage = folder.XwriteFile ("Empty.xml", header + "6\"/><TOUCH_PANEL DEF_ID=\"130013\"/></KORVEL>");

    {
        // The wrong type is reported to the user, and the responder takes that text. It lives only
        // in this block, as the two refusals below are looked for in the log.
        XModelTest::XScriptedResponder responder;
        EXPECT_FALSE (page->XloadPanelXML (otherType.getFullPathName()));
        EXPECT_EQ (responder.texts, StringArray ("Invalid Project File. Cannot Open. Please retry with a different file."));
    }

    XLogCapture log;
    EXPECT_FALSE (page->XloadPanelXML (noPage.getFullPathName()));
    EXPECT_FALSE (page->XloadPanelXML (folder.XgetFile ("Missing.xml")));
    EXPECT_EQ (log.XcountErrorLines ("XControlPanelMiniContainer::XloadPanelXML: Panel Node not found, Invalid XML file!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XControlPanelMiniContainer::XloadpanelXML: Panel file does not exists!"), 1);
}

TEST_F (XControlPanelMiniContainerTest, ThePropertyListHasNoPasswordRow)
{
    XPropertyDataList list;
    ASSERT_TRUE (page->XloadPropertyAttributes (list, true, true));
    EXPECT_FALSE (list.XhasData (XControlPanelContainer::C_propertyPassword));
    // A row that is expected to be there shows that the list was filled, so the missing password
    // row is not just the result of an empty list.
    EXPECT_TRUE (list.XhasData (XControlPanelContainer::C_propertyTimeoutHome));
}
