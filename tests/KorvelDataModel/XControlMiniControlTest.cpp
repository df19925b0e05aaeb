/*
 * Checks the controls of the mini panel and the CAN controller pages, above all how a mini item
 * turns its DSP addresses into fixed-size records in a configuration buffer. An item is made by
 * object ID or read from an element, is given addresses, and then writes into the fixture's
 * buffer, whose records are read back and compared byte for byte. The buffer collects records from
 * successive fills until XinitMiniPanelConfigBuffer empties it, so a test that fills it again for
 * a new case resets it first. Two tests go through the page compile instead, and the rest cover
 * property rows, undo, cloning and XML round trips.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XCANControllerContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelCANContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelMiniContainer.h"
#include "KorvelDataModel/KorvelControl/XControlCANControlComponent.h"
#include "KorvelDataModel/KorvelControl/XControlMiniControlComponent.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XPropertyDataList.h"
#include "XModelTestClasses.h"

#include <gtest/gtest.h>
#include <array>
#include <map>
#include <memory>
#include <vector>

namespace
{
    constexpr KorvelObjectID C_miniButtonItemID = 113000;
    constexpr KorvelObjectID C_miniDialItemID = 113001;
    constexpr KorvelObjectID C_canButtonItemID = 113004;
    constexpr KorvelObjectID C_canDialItemID = 113005;
    constexpr KorvelObjectID C_miniPanelPageID = 130008;
    constexpr KorvelObjectID C_canControllerPageID = 130025;
    // Taken from the configuration class, so the helpers follow its record size. The offsets
    // inside a record are fixed numbers in xexpectedMiniRecord and would not follow.
    constexpr int C_recordBytes = XCabrelonMiniPanelConfig::C_recordSize;

    // Row 28 carries its choice as this exact text, both in the property list and in an update.
    const String C_actAsAction ("Act as action button");
    const String C_actAsToggle ("Act as toggle button");

    // The cast checks the class as well: an ID that creates an object of another class gives null
    // here.
    template <typename ObjectClass>
    std::unique_ptr<ObjectClass> xmakeMiniItem (KorvelObjectID id, const XBaseObject* parent = nullptr)
    {
        return std::unique_ptr<ObjectClass> (dynamic_cast<ObjectClass*> (XBaseObject::XcreateObject (id, parent, nullptr)));
    }

    // An item of the row read from a COMPONENT element with the attributes.
    template <typename ObjectClass>
    std::unique_ptr<ObjectClass> xreadMiniItem (KorvelObjectID id, const String& attributes)
    {
        auto item = xmakeMiniItem<ObjectClass> (id);
        auto element = XModelTest::xparse ("<COMPONENT DEF_ID=\"" + String (id) + "\" " + attributes + "/>");
        // A failed load is reported but does not stop the test, and the item is still returned.
        // Callers that depend on it check for null themselves.
        EXPECT_TRUE (item != nullptr && element != nullptr && item->XloadXML (element.get())) << attributes;
        return item;
    }

    struct XMiniAddress
    {
        uint64 device;
        uint16 module;
        unsigned char moduleType;
        const char* moduleName;
        unsigned char channel, aux, parameter;
    };

    // Each call makes a new address. The tests pass the pointer straight to XaddDSPParameter and
    // keep no copy of it.
    XDSPKorvelParameterID* xminiAddress (const XMiniAddress& a)
    {
        auto* address = new XDSPKorvelParameterID();
        address->XsetDevicePhysicalID (a.device);
        address->XsetModulePermID (a.module);
        address->XsetDSPModType (a.moduleType);
        address->XsetModuleDefinitionName (String (a.moduleName));
        address->XsetDSPChannelID (a.channel);
        address->XsetDSPAuxID (a.aux);
        address->XsetDSPParamID (a.parameter);
        return address;
    }

    using XMiniRecord = std::array<unsigned char, (size_t) C_recordBytes>;

    // The record the layout gives: big-endian numbers, the name cut to 8 bytes and zero-padded,
    // 0xFF after byte 39.
    XMiniRecord xexpectedMiniRecord (uint64 device, const XMiniAddress& a, int maximum, int minimum, int step, int target,
                             unsigned char controllerID, unsigned char reverse)
    {
        XMiniRecord record;
        record.fill (0xff);
        // Writes the highest byte first. For put (8, 0x0A0B, 2) the first round shifts by 8 and
        // stores 0x0A at byte 8, the second shifts by 0 and stores 0x0B at byte 9.
        auto put = [&record] (int at, uint64 value, int bytes)
        {
            for (int i = 0; i < bytes; ++i)
                record[(size_t) (at + i)] = (unsigned char) (value >> (8 * (bytes - 1 - i)));
        };
        put (0, device, 8);
        put (8, a.module, 2);
        record[10] = a.moduleType;
        const char* name = a.moduleName;
        // The pointer stops at the terminator, so a short name is padded with zeros: "Mix" gives
        // M, i, x and five zeros. A name of eight or more characters fills the field and leaves no
        // terminator.
        for (int i = 0; i < 8; ++i)
        {
            record[(size_t) (11 + i)] = (unsigned char) *name;
            if (*name != 0)
                ++name;
        }
        record[19] = a.channel;
        record[20] = a.aux;
        record[21] = a.parameter;
        // A negative number goes in as its two's complement bits: -1 becomes four bytes of 0xFF.
        put (22, (uint32) maximum, 4);
        put (26, (uint32) minimum, 4);
        put (30, (uint32) step, 4);
        put (34, (uint32) target, 4);
        record[38] = controllerID;
        record[39] = reverse;
        return record;
    }

    // The records of the configuration, read back through its buffer.
    std::vector<XMiniRecord> xminiRecords (XCabrelonMiniPanelConfig& config)
    {
        int padded = 0;
        // The call also reports a padded size, which is not used here. The loop below goes by the
        // size of the data, so padding is not taken for records.
        const unsigned char* buffer = config.XgetMiniPanelConfigBuffer (padded);
        std::vector<XMiniRecord> records;
        for (int offset = 0; offset < config.XgetMiniPanelConfigSize(); offset += C_recordBytes)
        {
            XMiniRecord record;
            std::copy (buffer + offset, buffer + offset + C_recordBytes, record.begin());
            records.push_back (record);
        }
        return records;
    }

    bool xupdateMiniRow (XControlBaseComponent& item, int row, const var& newValue)
    {
        // The update works on a variable of its own, so callers can pass plain literals.
        var value (newValue);
        return item.XupdatePropertyAttributes (static_cast<KorvelPropertyID> (row), value);
    }

    class XControlMiniControlTest : public XModelTest::XModelFixture
    {
    protected:
        // GoogleTest builds a new fixture for each test, so a test starts with an empty buffer.
        // Cases looped inside one test share it.
        XCabrelonMiniPanelConfig::Ptr config { new XCabrelonMiniPanelConfig() };
    };

    // The device bytes count up from 1 to 8, so a swapped byte order shows at once. The name has
    // 13 characters and is cut, while the one below has 3 and is padded; the device below also has
    // its top bit set.
    const XMiniAddress C_longName { 0x0102030405060708ull, 0x0A0B, 9, "MIXERLONGNAME", 3, 4, 5 };
    const XMiniAddress C_shortName { 0xF0E0D0C0B0A09080ull, 0x0001, 1, "Mix", 0, 1, 2 };
}

//==============================================================================
TEST_F (XControlMiniControlTest, EachAddressBecomesOneRecordByteForByte)
{
    struct Case
    {
        const char* name;
        KorvelObjectID id;
        const char* attributes;
        std::vector<XMiniAddress> addresses;
        int maximum, minimum, step, target;
        unsigned char controllerID, reverse;
    };
    // The last case shows what unset attributes give: the range runs from -2147483647 to
    // 2147483647, the step is 2147483647 and the target is -1. The first case gives the dial
    // REVERSE="1" and still expects 0 in byte 39.
    const Case cases[] = {
        // The dial stores no reverse flag: REVERSE is not read.
        { "dial, two devices", C_miniDialItemID, "CONTROLLER_ID=\"4\" REVERSE=\"1\" MAX=\"100\" MIN=\"-2147483647\" STEP=\"5\" VALUE=\"50\"",
          { C_longName, C_shortName }, 100, -2147483647, 5, 50, 4, 0 },
        { "button, reversed", C_miniButtonItemID, "CONTROLLER_ID=\"2\" REVERSE=\"1\" MAX=\"1\" MIN=\"0\" STEP=\"1\"",
          { C_shortName }, 1, 0, 1, -1, 2, 1 },
        { "button, unset range", C_miniButtonItemID, "", { C_longName }, 2147483647, -2147483647, 2147483647, -1, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto item = xreadMiniItem<XControlMiniControlComponent> (c.id, c.attributes);
        ASSERT_NE (item, nullptr);
        for (const auto& address : c.addresses)
            ASSERT_TRUE (item->XaddDSPParameter (xminiAddress (address)));

        // Without the reset, the records of the previous case would still be in front and the
        // count below would be wrong.
        config->XinitMiniPanelConfigBuffer();
        // The listed devices must have no effect, because this item is not set for all devices:
        // each record keeps the device of its own address.
        EXPECT_TRUE (item->XfillMiniPanelConfigBuffer ({ 77, 78 }, *config));
        EXPECT_EQ (item->XgetRecordsLeftOut(), 0);

        const auto records = xminiRecords (*config);
        // This has to stop the test on a mismatch, as the loop indexes the case's addresses by
        // record.
        ASSERT_EQ (records.size(), c.addresses.size());
        for (size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ (records[i], xexpectedMiniRecord (c.addresses[i].device, c.addresses[i], c.maximum, c.minimum, c.step, c.target,
                                                    c.controllerID, c.reverse)) << i;
    }

    // The fixed points of the layout, spelled out.
    auto item = xreadMiniItem<XControlMiniControlComponent> (C_miniDialItemID, "MIN=\"-2147483647\"");
    item->XaddDSPParameter (xminiAddress (C_longName));
    config->XinitMiniPanelConfigBuffer();
    ASSERT_TRUE (item->XfillMiniPanelConfigBuffer ({}, *config));
    const auto record = xminiRecords (*config).at (0);
    EXPECT_EQ (std::vector<int> (record.begin() + 11, record.begin() + 19), std::vector<int> ({ 'M', 'I', 'X', 'E', 'R', 'L', 'O', 'N' }));
    // -2147483647 is 0x80000001 in 32 bits, stored with the highest byte first.
    EXPECT_EQ (std::vector<int> (record.begin() + 26, record.begin() + 30), std::vector<int> ({ 0x80, 0x00, 0x00, 0x01 }));
}

TEST_F (XControlMiniControlTest, AnItemForAllDevicesWritesOneRecordPerDevice)
{
    auto item = xreadMiniItem<XControlMiniButtonComponent> (C_miniButtonItemID, "CONTROLLER_ID=\"1\" MAX=\"10\" MIN=\"0\" STEP=\"1\"");
    item->XsetControlToAllDevices (true);
    // The device of this address must not appear in the result, since a listed device takes its
    // place in each record.
    item->XaddDSPParameter (xminiAddress (C_shortName));

    // The three IDs need different widths. As an unsigned number -2 is 0xFFFFFFFFFFFFFFFE, so all
    // eight device bytes have to be written and not just the lower four.
    const Array<int64> devices { 0x1111, 0x2222222222ll, -2 };
    EXPECT_TRUE (item->XfillMiniPanelConfigBuffer (devices, *config));
    const auto records = xminiRecords (*config);
    ASSERT_EQ (records.size(), 3u);
    for (size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ (records[i], xexpectedMiniRecord ((uint64) devices[(int) i], C_shortName, 10, 0, 1, -1, 1, 0)) << i;
        // Only the device differs.
        EXPECT_TRUE (std::equal (records[i].begin() + 8, records[i].end(), records[0].begin() + 8)) << i;
        // Each record is compared with the next and the last with the first, which covers all
        // three pairs.
        EXPECT_FALSE (std::equal (records[i].begin(), records[i].begin() + 8, records[(i + 1) % 3].begin())) << i;
    }

    // Without listed devices an item for all devices writes nothing.
    config->XinitMiniPanelConfigBuffer();
    // An empty device list is no failure: the call returns true and the buffer stays empty. It
    // also differs from an item without addresses, which writes a blank record.
    EXPECT_TRUE (item->XfillMiniPanelConfigBuffer ({}, *config));
    EXPECT_EQ (config->XgetMiniPanelConfigSize(), 0);
}

TEST_F (XControlMiniControlTest, ThePageCompileWritesAnItemForAllDevicesOncePerProcessorInItsFamily)
{
    // The compile binds the item first, which gives it one address per processor, each of its
    // own device and family; each stands for its own device once.
    auto page = xmakeMiniItem<XControlPanelMiniContainer> (C_miniPanelPageID);
    ASSERT_NE (page, nullptr);
    auto* item = dynamic_cast<XControlMiniButtonComponent*> (XBaseObject::XcreateObject (C_miniButtonItemID, page.get(), nullptr));
    ASSERT_NE (item, nullptr);
    item->XsetControlToAllDevices (true);
    // Device 0 and the name are placeholders that binding replaces. Neither may show up in the
    // records checked at the end.
    item->XaddDSPParameter (xminiAddress ({ 0, 7, 2, "CPU____0", 0, 0, 3 }));
    page->XaddChild (item);

    XDeviceIDMap devices, processors;
    XDeviceGenericParameterMap generic;
    XDeviceDSPTypeMap types;
    // Two processors of one family and one of another, so the result has to repeat one module name
    // and switch to the other in between.
    const std::map<short, std::pair<int64, KorvelDSPType>> project { { 1, { 0xA1, KorvelDSPTypeTaldor } },
                                                                     { 2, { 0xB2, KorvelDSPTypeCabrelon } },
                                                                     { 3, { 0xC3, KorvelDSPTypeTaldor } } };
    for (const auto& [projectID, processor] : project)
    {
        // Each processor is its own device here, so both maps get the same ID under the same
        // project number.
        devices.set (projectID, processor.first);
        processors.set (projectID, processor.first);
        types.set (projectID, processor.second);
    }

    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    // Three addresses after binding, multiplied by three devices, would give nine records. The
    // compile has to end up with three.
    ASSERT_TRUE (page->XcompileMiniPanel (devices, processors, generic, types, config.get(), status, message));
    EXPECT_EQ (status, KorvelResultStatusOK) << message;

    std::map<uint64, String> written;
    for (const auto& record : xminiRecords (*config))
    {
        // Puts the eight bytes back together, highest first: each round moves the earlier bytes up
        // by eight bits and adds the next.
        uint64 device = 0;
        for (int i = 0; i < 8; ++i)
            device = (device << 8) | record[(size_t) i];
        // Looked up before storing, because the map would silently replace the first record of a
        // device with the second.
        EXPECT_EQ (written.count (device), 0u) << "a second record of device " << device;
        // The length is needed because a name of eight characters has no terminator in the record,
        // and the read would run on into the channel byte.
        written[device] = String (reinterpret_cast<const char*> (record.data() + 11), 8);
    }
    EXPECT_EQ (written, (std::map<uint64, String> { { 0xA1, XControlBaseComponent::C_taldorPresetModuleDefName },
                                                    { 0xB2, XControlBaseComponent::C_cabrelonPresetModuleDefName },
                                                    { 0xC3, XControlBaseComponent::C_taldorPresetModuleDefName } }));
}

TEST_F (XControlMiniControlTest, AnItemWithoutParametersWritesOneBlankRecord)
{
    for (KorvelObjectID id : { C_miniButtonItemID, C_miniDialItemID })
    {
        auto item = xreadMiniItem<XControlMiniControlComponent> (id, "CONTROLLER_ID=\"3\" MINI_LABEL=\"Key\"");
        config->XinitMiniPanelConfigBuffer();
        // Two devices are listed and one record is still expected. The blank record keeps the
        // item's place in the buffer, and neither the controller ID nor the label goes into it.
        EXPECT_TRUE (item->XfillMiniPanelConfigBuffer ({ 1, 2 }, *config)) << id;
        EXPECT_EQ (config->XgetMiniPanelConfigSize(), C_recordBytes) << id;
        XMiniRecord blank;
        blank.fill (0xff);
        EXPECT_EQ (xminiRecords (*config), std::vector<XMiniRecord> { blank }) << id;
        EXPECT_FALSE (item->XhasData());
    }
}

TEST_F (XControlMiniControlTest, RecordsThatNoLongerFitAreLeftOutAndCounted)
{
    // 239 records are written: one is left.
    for (int i = 0; i < XCabrelonMiniPanelConfig::C_maxRecords - 1; ++i)
        ASSERT_TRUE (config->XwriteBlankControlItem() && config->XcommitDataPosition());

    // Two addresses meet one free place, so the limit is reached in the middle of an item.
    auto item = xreadMiniItem<XControlMiniDialComponent> (C_miniDialItemID, "CONTROLLER_ID=\"6\"");
    item->XaddDSPParameter (xminiAddress (C_longName));
    item->XaddDSPParameter (xminiAddress (C_shortName));
    // A full buffer is not a failure for the caller. The call returns true, and XgetRecordsLeftOut
    // is the only way to learn what is missing.
    EXPECT_TRUE (item->XfillMiniPanelConfigBuffer ({}, *config));
    EXPECT_EQ (item->XgetRecordsLeftOut(), 1);
    EXPECT_TRUE (config->XcheckMiniPanelBufferFull());
    // Addresses are written in the order they were added, so the first gets the last place and the
    // second is dropped.
    EXPECT_EQ (xminiRecords (*config).back(), xexpectedMiniRecord (C_longName.device, C_longName, 2147483647, -2147483647, 2147483647, -1, 6, 0));

    // Later items write nothing and count all they would have written.
    EXPECT_TRUE (item->XfillMiniPanelConfigBuffer ({}, *config));
    // The count covers the latest fill only: it is 2 here and not 3, although the fill before it
    // left out one record.
    EXPECT_EQ (item->XgetRecordsLeftOut(), 2);
    auto blank = xmakeMiniItem<XControlMiniButtonComponent> (C_miniButtonItemID);
    EXPECT_TRUE (blank->XfillMiniPanelConfigBuffer ({}, *config));
    // A blank record needs a place too, so an item without addresses counts as one left out.
    EXPECT_EQ (blank->XgetRecordsLeftOut(), 1);
    EXPECT_EQ (config->XgetMiniPanelConfigSize(), XCabrelonMiniPanelConfig::C_bufferSize);
}

TEST_F (XControlMiniControlTest, TheMiniPageCompileWarnsOfTheRecordsLeftOut)
{
    auto page = xmakeMiniItem<XControlPanelMiniContainer> (C_miniPanelPageID);
    ASSERT_NE (page, nullptr);

    // 241 addresses in one item, then a blank item: two records left out.
    auto* item = dynamic_cast<XControlMiniDialComponent*> (XBaseObject::XcreateObject (C_miniDialItemID, page.get(), nullptr));
    ASSERT_NE (item, nullptr);
    // The loop includes the limit itself, which gives one address more than the buffer has places.
    // The index serves as module and parameter number and reaches 240, which still fits a byte, so
    // no two addresses are equal.
    for (int i = 0; i <= XCabrelonMiniPanelConfig::C_maxRecords; ++i)
        item->XaddDSPParameter (xminiAddress ({ 5, (uint16) i, 1, "Mix", 0, 0, (unsigned char) i }));
    page->XaddChild (item);
    page->XaddChild (XBaseObject::XcreateObject (C_miniButtonItemID, page.get(), nullptr));

    // The maps stay empty: the item is not for all devices and writes the addresses it was given.
    XDeviceIDMap devices, allDevices;
    XDeviceGenericParameterMap generic;
    XDeviceDSPTypeMap types;
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    // Lost records make the compile a warning and not a failure. It returns true, and the caller
    // has to look at the status and the message.
    EXPECT_TRUE (page->XcompileMiniPanel (devices, allDevices, generic, types, config.get(), status, message));
    EXPECT_EQ (status, KorvelResultStatusWarning);
    // The number is the sum over the items of the page: one from the dial and one from the blank
    // button.
    EXPECT_EQ (message, String ("Error Loading Mini Control object into buffer : 2\n"));
    EXPECT_EQ (config->XgetMiniPanelConfigSize(), XCabrelonMiniPanelConfig::C_bufferSize);
}

//==============================================================================
TEST_F (XControlMiniControlTest, ActingAsActionButtonSetsTheTargetToTheUIMinimum)
{
    // The minimum is 3 so that the target can be told apart from 0 and from the unset value -1.
    auto button = xreadMiniItem<XControlMiniButtonComponent> (C_miniButtonItemID, "MAX=\"10\" MIN=\"3\" STEP=\"1\"");
    button->XaddDSPParameter (xminiAddress (C_shortName));
    button->XsetModifiedState (false);

    EXPECT_TRUE (xupdateMiniRow (*button, 28, C_actAsAction));
    EXPECT_TRUE (button->XisActAsAction());
    // Switching to action overwrites the target with the minimum, which gives the record a usable
    // value before one is typed in.
    EXPECT_EQ (button->XgetUIRawTargetValue(), 3);
    EXPECT_TRUE (button->XisModified());

    // The record carries the target.
    ASSERT_TRUE (button->XfillMiniPanelConfigBuffer ({}, *config));
    EXPECT_EQ (xminiRecords (*config).at (0), xexpectedMiniRecord (C_shortName.device, C_shortName, 10, 3, 1, 3, 0, 0));

    // The same choice again changes nothing.
    button->XsetModifiedState (false);
    // False stands for no change, so choosing the current entry again does not mark the item as
    // modified.
    EXPECT_FALSE (xupdateMiniRow (*button, 28, C_actAsAction));
    EXPECT_FALSE (button->XisModified());

    // The action value row is offered while it acts.
    XPropertyDataList list;
    // The row for the action value depends on the state at loading time, so the list is loaded
    // after the switch.
    ASSERT_TRUE (button->XloadPropertyAttributes (list, true, true));
    EXPECT_EQ (list.XgetData (static_cast<KorvelPropertyID> (28)).toString(), C_actAsAction);
    EXPECT_TRUE (list.XhasData (static_cast<KorvelPropertyID> (26)));
    // The row is offered, but this update returns false for the given text.
    EXPECT_FALSE (xupdateMiniRow (*button, 26, "seven"));

    // A value typed for a parameter that converts it.
    auto generic = xreadMiniItem<XControlMiniButtonComponent> (C_miniButtonItemID, "GENERIC=\"TRUE\" AS_ACTION=\"TRUE\"");
    // The parameter has to exist before row 26 can convert the typed text. The range is then set
    // to 3 to 10, so 7 lies inside it.
    generic->XcreateInitialGenericControlParameter();
    generic->XsetUIRawMaxValue (10);
    generic->XsetUIRawMinValue (3);
    EXPECT_TRUE (xupdateMiniRow (*generic, 26, "7"));
    EXPECT_EQ (generic->XgetUIRawTargetValue(), 7);
    // Typing the stored value again is no change, in the same way as choosing the same action.
    EXPECT_FALSE (xupdateMiniRow (*generic, 26, "7"));

    EXPECT_TRUE (xupdateMiniRow (*button, 28, C_actAsToggle));
    EXPECT_FALSE (button->XisActAsAction());
    // Going back to toggle clears the target to -1, the same value a button without VALUE has.
    EXPECT_EQ (button->XgetUIRawTargetValue(), -1);
    // A new list is needed, because the first one still holds row 26.
    XPropertyDataList toggleList;
    ASSERT_TRUE (button->XloadPropertyAttributes (toggleList, true, true));
    EXPECT_EQ (toggleList.XgetData (static_cast<KorvelPropertyID> (28)).toString(), C_actAsToggle);
    EXPECT_FALSE (toggleList.XhasData (static_cast<KorvelPropertyID> (26)));
}

TEST_F (XControlMiniControlTest, UndoingASwitchRestoresTheActAsActionFlag)
{
    // VALUE is 4 while switching to toggle sets -1 and switching to action would set the minimum.
    // A 4 at the end therefore shows that the target was restored and not worked out again.
    auto button = xreadMiniItem<XControlMiniButtonComponent> (C_miniButtonItemID, "AS_ACTION=\"TRUE\" VALUE=\"4\" CONTROLLER_ID=\"2\" REVERSE=\"1\"");
    ASSERT_TRUE (button->XisActAsAction());

    // Undo keeps a copy made by cloning, and restores by cloning the copy back.
    auto kept = xmakeMiniItem<XControlMiniButtonComponent> (C_miniButtonItemID);
    button->XobjectClone (kept.get(), false);
    EXPECT_TRUE (kept->XisActAsAction());

    // This change touches both the flag and the target, so undo has to bring back the two
    // together.
    ASSERT_TRUE (xupdateMiniRow (*button, 28, C_actAsToggle));
    ASSERT_FALSE (button->XisActAsAction());

    kept->XobjectClone (button.get(), false);
    EXPECT_TRUE (button->XisActAsAction());
    EXPECT_EQ (button->XgetUIRawTargetValue(), 4);
    // Comparing the written attributes also covers the controller ID and the reverse flag, which
    // have no check of their own here.
    EXPECT_EQ (XModelTest::xwriteAttributes (*button), XModelTest::xwriteAttributes (*kept));
}

TEST_F (XControlMiniControlTest, ItemElementsRoundTripThroughTheFactory)
{
    struct Case { KorvelObjectID id; const char* attributes; const char* written; };
    // Null in the last field means that none of the tags tested below may be written. IDs are kept
    // as one byte: 260 becomes 4 and 300 becomes 44. An ID or reverse flag of 0 is left out, a
    // button keeps REVERSE="2" as it is, and AS_ACTION counts only in capitals. The dial drops
    // REVERSE.
    const Case cases[] = {
        { C_miniButtonItemID, "CONTROLLER_ID=\"3\" MINI_LABEL=\"A &amp; &lt;B&gt;\" REVERSE=\"2\" AS_ACTION=\"TRUE\"",
          " CONTROLLER_ID=\"3\" MINI_LABEL=\"A &amp; &lt;B&gt;\" REVERSE=\"2\" AS_ACTION=\"TRUE\"" },
        { C_miniButtonItemID, "AS_ACTION=\"true\" REVERSE=\"0\" CONTROLLER_ID=\"0\"", nullptr },
        { C_miniDialItemID, "CONTROLLER_ID=\"260\" MINI_LABEL=\"Volume knob, long\" REVERSE=\"1\"",
          " CONTROLLER_ID=\"4\" MINI_LABEL=\"Volume knob, long\"" },
        { C_canButtonItemID, "CONTROL_ID=\"300\"", " CONTROL_ID=\"44\"" },
        { C_canDialItemID, "CONTROL_ID=\"0\"", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto item = xreadMiniItem<XControlBaseComponent> (c.id, c.attributes);
        ASSERT_NE (item, nullptr);
        const String text = XModelTest::xwriteToText (*item);
        // The space in front and the equals sign behind make each tag match a whole attribute
        // name.
        for (const char* tag : { " CONTROLLER_ID=", " MINI_LABEL=", " REVERSE=", " AS_ACTION=", " CONTROL_ID=" })
            if (c.written == nullptr || ! String (c.written).contains (tag))
                EXPECT_FALSE (text.contains (tag)) << tag << " in " << text;
        // The expected attributes must appear as one run in this order. The space or bracket after
        // it marks the end of the last value.
        if (c.written != nullptr)
            EXPECT_TRUE (text.contains (String (c.written) + " ") || text.contains (String (c.written) + ">")) << text;

        auto element = XModelTest::xparse (text);
        auto copy = xmakeMiniItem<XControlBaseComponent> (c.id);
        ASSERT_TRUE (element != nullptr && copy != nullptr && copy->XloadXML (element.get()));
        // Writing the copy has to give the same text, so saving a file a second time changes
        // nothing further, even where the first load cut a number down.
        EXPECT_EQ (XModelTest::xwriteToText (*copy), text);
    }

    // An ID of 0 is not written, so a missing attribute has to be read as 0 too.
    auto can = xreadMiniItem<XControlCANControlComponent> (C_canDialItemID, "CONTROL_ID=\"0\"");
    EXPECT_EQ (can->XgetControlID(), 0);
    auto mini = xreadMiniItem<XControlMiniControlComponent> (C_miniDialItemID, "MINI_LABEL=\"Gain\" CONTROLLER_ID=\"7\"");
    EXPECT_EQ (mini->XgetMiniLabel(), String ("Gain"));
    EXPECT_EQ (mini->XgetControllerID(), 7);
}

TEST_F (XControlMiniControlTest, PropertyRowsOfTheItems)
{
    struct Case { KorvelObjectID id; std::vector<int> present; std::vector<int> absent; };
    // A button stands for pressed or released and has the invert and action rows in place of 23 to
    // 25, which the dial and both CAN items have. Row 26 is absent because a new button does not
    // act as an action button.
    const Case cases[] = {
        { C_miniButtonItemID, { 33, 32, 28 }, { 95, 23, 24, 25, 26, 27 } },
        { C_miniDialItemID, { 33, 23, 24, 25 }, { 95, 28, 32 } },
        { C_canButtonItemID, { 23, 24, 25 }, { 95, 28, 32, 33 } },
        { C_canDialItemID, { 23, 24, 25 }, { 95, 28, 32, 33 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto item = xmakeMiniItem<XControlBaseComponent> (c.id);
        XPropertyDataList list;
        // With false as the last argument the rows are still listed but locked, which the loop
        // below checks for each of them.
        ASSERT_TRUE (item->XloadPropertyAttributes (list, true, false));
        for (int row : c.present)
        {
            EXPECT_TRUE (list.XhasData (static_cast<KorvelPropertyID> (row))) << row;
            EXPECT_TRUE (list.XgetPropertyDataObject (static_cast<KorvelPropertyID> (row)).readOnly) << row;
        }
        for (int row : c.absent)
            EXPECT_FALSE (list.XhasData (static_cast<KorvelPropertyID> (row))) << row;
    }

    // A mini label of any length is taken; the invert row sets the flag as 0 or 1.
    auto button = xmakeMiniItem<XControlMiniButtonComponent> (C_miniButtonItemID);
    const String longLabel ("A label much longer than ten characters");
    EXPECT_TRUE (xupdateMiniRow (*button, 33, longLabel));
    EXPECT_EQ (button->XgetMiniLabel(), longLabel);
    EXPECT_TRUE (button->XisModified());
    EXPECT_TRUE (xupdateMiniRow (*button, 32, true));
    // The row takes a bool, while the file holds a number, so true has to come out as 1.
    EXPECT_TRUE (XModelTest::xwriteAttributes (*button).contains (" REVERSE=\"1\""));
    // Rows the button does not know are answered with false, and so are rows it leaves out of its
    // list.
    for (int row : { 29, 30, 31, 99 })
        EXPECT_FALSE (xupdateMiniRow (*button, row, 1)) << row;

    auto dial = xmakeMiniItem<XControlMiniDialComponent> (C_miniDialItemID);
    // The invert and action rows belong to the button, and the dial refuses them even when a value
    // is sent directly.
    EXPECT_FALSE (xupdateMiniRow (*dial, 32, true));
    EXPECT_FALSE (xupdateMiniRow (*dial, 28, C_actAsAction));
}

TEST_F (XControlMiniControlTest, ClonesCarryTheItemsMembersAndRefuseOtherKinds)
{
    auto dial = xreadMiniItem<XControlMiniDialComponent> (C_miniDialItemID, "CONTROLLER_ID=\"5\" MINI_LABEL=\"Knob\"");
    // The copy starts without attributes, so equal text afterwards can only come from the clone.
    auto dialCopy = xmakeMiniItem<XControlMiniDialComponent> (C_miniDialItemID);
    dial->XobjectClone (dialCopy.get(), false);
    EXPECT_EQ (XModelTest::xwriteAttributes (*dialCopy), XModelTest::xwriteAttributes (*dial));

    auto can = xreadMiniItem<XControlCANButtonComponent> (C_canButtonItemID, "CONTROL_ID=\"9\"");
    auto canCopy = xmakeMiniItem<XControlCANButtonComponent> (C_canButtonItemID);
    can->XobjectClone (canCopy.get(), false);
    EXPECT_EQ (canCopy->XgetControlID(), 9);

    // Set up after the valid clones and before the two wrong ones, so the counts below belong to
    // the refusals.
    XLogCapture log;
    // Both directions are needed, because each class checks the target itself and logs under its
    // own name.
    dial->XobjectClone (can.get(), false);
    can->XobjectClone (dial.get(), false);
    EXPECT_EQ (log.XcountErrorLines ("XControlMiniControlComponent::XobjectClone: Invalid object type!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XControlCANControlComponent::XobjectClone: Invalid object type!"), 1);
}

TEST_F (XControlMiniControlTest, TheEmbeddedCANLayoutsNumberTheirControls)
{
    auto controller = xmakeMiniItem<XCANControllerContainer> (C_canControllerPageID);
    ASSERT_NE (controller, nullptr);
    // The page is built from a layout known by name, so this also checks that the layout can be
    // found and read.
    auto* page = controller->XcreateSpecificChild ("CAN_Z7W2_xml", "Lobby", 3);
    ASSERT_NE (page, nullptr);

    Array<int> ids, buttons, dials;
    // Children of other classes are skipped. The three lists grow together, so the same position
    // in each describes the same control.
    for (auto* child : page->XgetAllChildrenArray())
        if (auto* item = dynamic_cast<XControlCANControlComponent*> (child))
        {
            ids.add (item->XgetControlID());
            buttons.add (dynamic_cast<XControlCANButtonComponent*> (child) != nullptr ? 1 : 0);
            dials.add (dynamic_cast<XControlCANDialComponent*> (child) != nullptr ? 1 : 0);
        }
    // The numbers run from 0 without gaps in the order of the children: four buttons come first
    // and the dial last. Since 0 is not written to a file, the first control relies on the default
    // when it is read.
    EXPECT_EQ (ids, Array<int> ({ 0, 1, 2, 3, 4 }));
    EXPECT_EQ (buttons, Array<int> ({ 1, 1, 1, 1, 0 }));
    EXPECT_EQ (dials, Array<int> ({ 0, 0, 0, 0, 1 }));
}
