#include "XModelTestClasses.h"
#include "XCardTestDevice.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLiteral.h"

using namespace XModelTest;
using XCardTest::XTestCardDevice;

namespace
{
    XBaseObject* xmakeObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (auto* device = XCardTest::xmakeCardDevice (id))
            return device;
        return xmakeTestObject (id, data, gui, names, ids);
    }

    // One point as "type/behaviour/slot/base label".
    String xdescribe (XIO* point)
    {
        return point == nullptr ? String ("null")
                                : String (point->XgetIOIDPtr().XgetPointType()) + "/" + String (point->XgetPointBehavior()) + "/"
                                      + String (point->XgetOptionCardSlotNumber()) + "/" + point->XgetPointBaseLabel();
    }

    StringArray xdescribeInputs (XTestCardDevice& device)
    {
        StringArray list;
        for (int i = 0; i < device.XgetNumberOfInputConnection(); ++i)
            list.add (xdescribe (device.XgetInputPoint (i)));
        return list;
    }

    StringArray xdescribeOutputs (XTestCardDevice& device)
    {
        StringArray list;
        for (int i = 0; i < device.XgetNumberOfOutputConnection(); ++i)
            list.add (xdescribe (device.XgetOutputPoint (i)));
        return list;
    }

    // A run of points of one card: type, behaviour, slot number, label stem and count; pins
    // without a label are named by the stem and their 1-based number.
    struct XRun { int type; int behaviour; int slot; const char* stem; int count; };

    StringArray xexpand (std::initializer_list<XRun> runs)
    {
        StringArray list;
        for (const auto& run : runs)
            for (int pin = 1; pin <= run.count; ++pin)
                list.add (String (run.type) + "/" + String (run.behaviour) + "/" + String (run.slot) + "/" + run.stem + " " + String (pin));
        return list;
    }

    // The LINE entities of a DXF text drawn in one colour, as "x1,y1-x2,y2".
    StringArray xlinesOfColour (const String& dxf, uint32 rgb)
    {
        const auto lines = StringArray::fromLines (dxf);
        StringArray found;
        for (int i = 0; i + 1 < lines.size(); ++i)
        {
            if (lines[i].trim() != "LINE")
                continue;
            std::map<String, String> pairs;
            int j = i + 1;
            for (; j + 1 < lines.size() && lines[j].trim() != "0"; j += 2)
                pairs[lines[j].trim()] = lines[j + 1].trim();
            if (pairs["420"] == String ((int) rgb))
                found.add (pairs["10"] + "," + pairs["20"] + "-" + pairs["11"] + "," + pairs["21"]);
        }
        return found;
    }

    // Runs a writer on a stream that refuses every write after `allowed`; its result, and the
    // writes it tried in `attempts`.
    bool xwriteAllowing (const std::function<bool (FileOutputStream&)>& writer, int allowed, int& attempts)
    {
        const File target = File::createTempFile ("failing");
        bool ok = false;
        {
            XFailingStream stream (target, allowed);
            ok = writer (stream);
            attempts = stream.attempts;
        }
        target.deleteFile();
        return ok;
    }
}

class XCardConnectivityTest : public XModelFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (XCardTest::xloadLibraries());
        XBaseObject::XsetTestObjectMaker (&xmakeObject);
        page = xmake<XTestPage> (C_plainPageID);
        ASSERT_NE (page, nullptr);
    }

    void TearDown() override
    {
        page.reset();
        XModelFixture::TearDown();
        XCardTest::xunloadLibraries();
    }

    XTestCardDevice* xaddDevice (KorvelObjectID id = XCardTest::C_deviceID)
    {
        auto* device = xaddNew<XTestCardDevice> (*page, id);
        EXPECT_NE (device, nullptr);
        return device;
    }

    // A device's element read into a new device of the same model; null when the read fails.
    std::unique_ptr<XTestCardDevice> xreadBack (const String& text, KorvelObjectID id)
    {
        auto device = xmake<XTestCardDevice> (id);
        auto element = xparse (text);
        if (device == nullptr || element == nullptr || ! device->XloadXML (element.get()))
            return nullptr;
        return device;
    }

    static XLink* xwire (XTestCardDevice* from, int output, XTestCardDevice* to, int input)
    {
        return from->XgetOutputPoint (output)->XcreateNewOutputLink (from->XgetComponentID(), output, to->XgetComponentID(), input);
    }

    std::unique_ptr<XTestPage> page;
};

TEST_F (XCardConnectivityTest, PointsComeFromTheCardsKindByKindAndCardByCard)
{
    auto* device = xaddDevice();
    ASSERT_NE (device->XgetMasterCard(), nullptr);
    ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (0, "4 Analog In"));
    ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (1, "Logic card"));
    ASSERT_TRUE (device->XupdateDanteSlotFromCardDescription ("Dante 64"));
    var sixteen (16);
    ASSERT_TRUE (device->XupdatePropertyAttributes (static_cast<KorvelPropertyID> (184), sixteen));

    // Kinds in the order audio, Dante, logic, net logic, control, net control, network; within a
    // kind master, Dante, network cards, slots; the network cards hold their minimum counts.
    auto inputs = xexpand ({ { 4, 0, -1, "Audio", 2 }, { 4, 0, 1, "Audio", 4 }, { 2, 0, -1, "Dante", 16 }, { 5, 0, -1, "Logic", 1 },
                             { 5, 0, 2, "Logic", 4 }, { 3, 0, -1, "Net Logic", 4 }, { 7, 0, -1, "Net Control", 2 },
                             { 9, 2, -1, "Network", 1 } });
    inputs.set (2, "4/0/1/Mic <A>");
    EXPECT_EQ (xdescribeInputs (*device), inputs);
    EXPECT_EQ (xdescribeOutputs (*device), xexpand ({ { 4, 1, -1, "Audio", 2 }, { 2, 1, -1, "Dante", 16 }, { 5, 1, 2, "Logic", 4 },
                                                      { 3, 1, -1, "Net Logic", 4 }, { 7, 1, -1, "Net Control", 2 } }));

    // Each point knows its place; type indexes restart where the IO type changes.
    struct Expected { int position; int typeIndex; };
    for (const auto& e : { Expected { 0, 0 }, { 5, 5 }, { 6, 0 }, { 21, 15 }, { 22, 0 }, { 27, 0 }, { 33, 0 } })
    {
        EXPECT_EQ (device->XgetInputPoint (e.position)->XgetPointIndex(), e.position);
        EXPECT_EQ (device->XgetInputPoint (e.position)->XgetPointTypeIndex(), e.typeIndex) << e.position;
    }
    auto* dante = dynamic_cast<XSystemNetworkAudioIO*> (device->XgetOutputPoint (5));
    ASSERT_NE (dante, nullptr);
    EXPECT_EQ (dante->XgetPointDanteIndex(), 3);

    struct Count { int type; int behaviour; int count; };
    for (const auto& c : { Count { 4, 0, 6 }, { 4, 1, 2 }, { 2, 0, 16 }, { 2, 1, 16 }, { 5, 0, 5 }, { 9, 2, 1 }, { 8, 0, 0 }, { 21, 0, 0 } })
        EXPECT_EQ (device->XgetNumberOfPointForType (c.type, c.behaviour), c.count) << c.type << " " << c.behaviour;

    // The element names the cards and counts, escapes the labels, and reads back to the same text.
    const String written = xwriteToText (*device);
    EXPECT_TRUE (written.contains (" CARD_NAME_0=\"ANALOG_IN_4\" CARD_NAME_1=\"LOGIC_IO\" DANTE_OPTION_NAME=\"DANTE_64\" "
                                   "DANTE_NUM_PTS=\"16\" NET_LOGIC_NUM_PTS=\"4\" NET_CONTROL_NUM_PTS=\"2\">"))
        << written;
    EXPECT_TRUE (written.contains ("Mic &lt;A&gt;"));
    EXPECT_FALSE (written.contains ("DEVICE_IO_CARD"));   // a fixed master card is not written
    auto read = xreadBack (written, XCardTest::C_deviceID);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (xdescribeInputs (*read), inputs);
    EXPECT_EQ (xwriteToText (*read), written);
}

TEST_F (XCardConnectivityTest, ASlotChangeReusesPointsByPositionAndKindNotBySlot)
{
    auto* source = xaddDevice();
    ASSERT_TRUE (source->XreConstructIOPointsFromDefinition());   // two audio outputs from its master card
    auto* device = xaddDevice();
    ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (0, "4 Analog In"));
    ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (1, "4 Analog In"));

    // Audio inputs: master 0-1, slot 1 at 2-5, slot 2 at 6-9. One wire to slot 1's second pin,
    // one to slot 2's second pin.
    Array<XIO*> before;
    for (int i = 0; i < 10; ++i)
        before.add (device->XgetInputPoint (i));
    auto* kept = xwire (source, 0, device, 3);
    ASSERT_NE (kept, nullptr);
    ASSERT_NE (xwire (source, 1, device, 7), nullptr);
    device->hooks.clear();

    ASSERT_TRUE (device->XupdateCardSlotFromCardID (0, 9999999));

    // Slot 2's points now stand where slot 1's stood and are the same objects, with their wire;
    // the surplus audio points are gone, and so is the wire that ended at one of them.
    EXPECT_EQ (device->XgetOptionCardName (0), String());
    EXPECT_EQ (device->XgetNumberOfPointForType (4, 0), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (device->XgetInputPoint (i), before[i]) << i;
        EXPECT_EQ (device->XgetInputPoint (i)->XgetOptionCardSlotNumber(), i < 2 ? -1 : 2) << i;
    }
    EXPECT_EQ (device->XgetInputPoint (3)->XgetInputLink(), kept);
    EXPECT_EQ (kept->XgetDestinationIOObject(), device->XgetInputPoint (3));
    EXPECT_TRUE (source->XgetOutputPoint (1)->XgetOutputLinks().isEmpty());
    EXPECT_EQ (device->XgetInputPoint (6)->XgetIOIDPtr().XgetPointType(), 5);   // logic follows the audio points
    EXPECT_EQ (device->hooks, (std::vector<XTestCardDevice::XHookCall> { { 0, 1, 9999999, 0 } }));

    // A new card's points amid a kind are new objects; the points after them keep theirs.
    auto* logic = device->XgetInputPoint (6);
    ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (2, "Logic card"));
    EXPECT_EQ (device->XgetInputPoint (6), logic);
    EXPECT_EQ (device->hooks.back(), (XTestCardDevice::XHookCall { 0, 3, 9999999, 0 }));
    ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (3, "4 Analog In"));
    EXPECT_EQ (device->hooks.back(), (XTestCardDevice::XHookCall { 0, 4, 65512, 4 }));
    EXPECT_EQ (device->XgetInputPoint (5), before[5]);
    EXPECT_EQ (device->XgetInputPoint (6)->XgetOptionCardSlotNumber(), 4);
}

TEST_F (XCardConnectivityTest, MasterCountRowsHoldAt256InputsAndOutputsOverAllCards)
{
    XScriptedResponder responder;
    auto* device = xaddDevice (XCardTest::C_customDeviceID);
    ASSERT_TRUE (device->XreConstructIOPointsFromDefinition());
    ASSERT_NE (device->XgetDanteCard(), nullptr);   // the default Dante card: 32 inputs, 32 outputs

    XPropertyDataList rows;
    ASSERT_TRUE (device->XloadPropertyAttributes (rows, true, true));
    EXPECT_EQ (rows.XgetData (static_cast<KorvelPropertyID> (101)), var (9));   // 8 audio inputs
    EXPECT_EQ (rows.XgetData (static_cast<KorvelPropertyID> (102)), var (5));
    EXPECT_TRUE (rows.XhasData (static_cast<KorvelPropertyID> (96)));
    EXPECT_FALSE (rows.XhasData (static_cast<KorvelPropertyID> (100)));
    EXPECT_FALSE (rows.XhasData (static_cast<KorvelPropertyID> (107)));

    // Inputs: 8 + 32 before the change; outputs 4 + 32.
    struct Case { int row; int value; bool accepted; int expectedCount; int message; };
    const Case cases[] = {
        { 101, 9, true, 8, 0 },
        { 101, 226, false, 8, 192 },     // 225 + 32 = 257
        { 101, 225, true, 224, 0 },      // exactly 256
        { 96, 2, false, 0, 192 },        // one input-output more
        { 102, 226, false, 4, 193 },
        { 102, 225, true, 224, 0 },
        { 104, 2, false, 0, 193 },
        { 101, 0, false, 224, 192 },     // a negative count
    };

    for (const auto& c : cases)
    {
        responder.texts.clear();
        var value (c.value);
        EXPECT_EQ (device->XupdatePropertyAttributes (static_cast<KorvelPropertyID> (c.row), value), c.accepted) << c.row << " " << c.value;
        const auto* master = device->XgetMasterCard();
        const int count = c.row == 96 ? master->XgetInputOutputPointsForType (6)
                        : c.row == 104 ? master->XgetOutputPointsForType (2)
                        : c.row == 101 ? master->XgetInputPointsForType (0) : master->XgetOutputPointsForType (0);
        EXPECT_EQ (count, c.expectedCount) << c.row << " " << c.value;
        if (c.message != 0)
            EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (c.message) + "256")) << c.row << " " << c.value;
        else
            EXPECT_TRUE (responder.texts.isEmpty());
    }

    EXPECT_EQ (device->XgetNumberOfPointForType (4, 0), 224);
    EXPECT_EQ (device->XgetNumberOfInputConnection(), 256);
    EXPECT_EQ (device->XgetNumberOfOutputConnection(), 256);

    // The configurable master card is written and read back with the device.
    const String written = xwriteToText (*device);
    EXPECT_TRUE (written.contains ("<DEVICE_IO_CARD DEF_ID=\"600002\" TYPE_0_IN=\"224\" TYPE_0_OUT=\"224\">")) << written.substring (0, 300);
    auto read = xreadBack (written, XCardTest::C_customDeviceID);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->XgetNumberOfPointForType (4, 1), 224);

    // A refused write of the master card's element, after the points, fails the device's writer.
    const auto writer = [&] (FileOutputStream& stream) { return device->XupdateXML (&stream, false, false, false); };
    int needed = 0, attempts = 0;
    ASSERT_TRUE (xwriteAllowing (writer, std::numeric_limits<int>::max(), needed));
    for (int fromEnd : { 2, 3, 4 })
        EXPECT_FALSE (xwriteAllowing (writer, needed - fromEnd, attempts)) << fromEnd;
    EXPECT_EQ (xwriteToText (*read), written);

    device->xsetDanteMasterPoints (true);
    rows.XclearAll();
    ASSERT_TRUE (device->XloadPropertyAttributes (rows, true, true));
    EXPECT_TRUE (rows.XhasData (static_cast<KorvelPropertyID> (107)));
}

TEST_F (XCardConnectivityTest, CountsFromAFileAreCheckedBeforeAnythingIsBuilt)
{
    struct Case { KorvelObjectID model; const char* element; bool loads; };
    const Case cases[] = {
        { XCardTest::C_deviceID, "<DEVICE DANTE_OPTION_NAME=\"DANTE_64\" DANTE_NUM_PTS=\"256\"/>", true },
        { XCardTest::C_deviceID, "<DEVICE DANTE_OPTION_NAME=\"DANTE_64\" DANTE_NUM_PTS=\"-1\"/>", false },
        { XCardTest::C_deviceID, "<DEVICE DANTE_OPTION_NAME=\"DANTE_64\" DANTE_NUM_PTS=\"257\"/>", false },
        { XCardTest::C_deviceID, "<DEVICE NET_LOGIC_NUM_PTS=\"99999\"/>", false },
        { XCardTest::C_deviceID, "<DEVICE NET_CONTROL_NUM_PTS=\"-2147483647\"/>", false },
        { XCardTest::C_deviceID, "<DEVICE NUM_IN_IO=\"257\" CARD_NAME_0=\"ANALOG_IN_4\"/>", false },
        { XCardTest::C_customDeviceID, "<DEVICE><DEVICE_IO_CARD TYPE_0_IN=\"256\" TYPE_0_OUT=\"256\"/></DEVICE>", true },
        { XCardTest::C_customDeviceID, "<DEVICE><DEVICE_IO_CARD TYPE_0_IN=\"257\"/></DEVICE>", false },
        { XCardTest::C_customDeviceID, "<DEVICE><DEVICE_IO_CARD TYPE_1_OUT=\"200\" TYPE_2_OUT=\"57\"/></DEVICE>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto device = xmake<XTestCardDevice> (c.model);
        XLogCapture log;
        EXPECT_EQ (device->XloadXML (xparse (c.element).get()), c.loads);
        if (! c.loads)
        {
            EXPECT_EQ (device->XgetNumberOfInputConnection(), 0);
            EXPECT_EQ (device->XgetNumberOfOutputConnection(), 0);
            EXPECT_TRUE (log.XgetText().contains ("*ERROR  *"));
        }
        EXPECT_LE (device->XgetNumberOfInputConnection(), 256);
    }

    // 256 Dante points asked of a 64-point card build 64 of each.
    auto device = xreadBack ("<DEVICE DANTE_OPTION_NAME=\"DANTE_64\" DANTE_NUM_PTS=\"256\"/>", XCardTest::C_deviceID);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->XgetDantePointCount(), 64);
    EXPECT_EQ (device->XgetNumberOfPointForType (2, 0), 64);
}

TEST_F (XCardConnectivityTest, SpecialCardCountsComeIntoTheirCardsRange)
{
    // Absent from the file while the load creates the Dante card: its maximum.
    auto loaded = xreadBack ("<DEVICE DANTE_OPTION_NAME=\"DANTE_64\"/>", XCardTest::C_deviceID);
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->XgetDantePointCount(), 64);
    // The network cards existed before the load: their counts read 0 and come to the cards'
    // minimum at the rebuild.
    EXPECT_EQ (loaded->XgetNetworkLogicPointCount(), 4);
    EXPECT_EQ (loaded->XgetNumberOfPointForType (3, 0), 4);

    auto* device = xaddDevice();
    ASSERT_TRUE (device->XupdateDanteSlotFromCardDescription ("Dante 64"));
    EXPECT_EQ (device->hooks.back(), (XTestCardDevice::XHookCall { 1, 0, 65524, 8 }));

    struct Case { int value; bool changed; int count; };
    for (const auto& c : { Case { 2, true, 8 }, { 8, false, 8 }, { 100, true, 64 }, { 16, true, 16 }, { 16, false, 16 } })
    {
        const auto hooks = device->hooks.size();
        var value (c.value);
        EXPECT_EQ (device->XupdateIOCardConfigPropertyAttributes (static_cast<KorvelPropertyID> (184), value), c.changed) << c.value;
        EXPECT_EQ (device->XgetDantePointCount(), c.count) << c.value;
        EXPECT_EQ (device->XgetNumberOfPointForType (2, 0), c.count) << c.value;
        EXPECT_EQ (device->XgetNumberOfPointForType (2, 1), c.count) << c.value;
        EXPECT_EQ (device->hooks.size(), hooks + (c.changed ? 1 : 0)) << c.value;
    }

    XPropertyDataList rows;
    ASSERT_TRUE (device->XloadPropertyAttributes (rows, true, true));
    EXPECT_EQ (rows.XgetData (static_cast<KorvelPropertyID> (184)), var (16));
    EXPECT_EQ (rows.XgetPropertyDataObject (static_cast<KorvelPropertyID> (184)).optionTexts.size(), 57);
    EXPECT_EQ (rows.XgetData (static_cast<KorvelPropertyID> (162)), var ("Dante 64"));
    EXPECT_EQ (rows.XgetPropertyDataObject (static_cast<KorvelPropertyID> (162)).optionTexts,
               StringArray ({ "None", "Dante 64" }));   // the 96k card is no choice at 48k
    EXPECT_EQ (rows.XgetData (static_cast<KorvelPropertyID> (114)), var ("None"));
    EXPECT_EQ (rows.XgetPropertyDataObject (static_cast<KorvelPropertyID> (117)).optionTexts,
               StringArray ({ "None", "4 Analog In", "4 Analog Out", "Logic card" }));
    EXPECT_FALSE (rows.XhasData (static_cast<KorvelPropertyID> (118)));
    EXPECT_TRUE (rows.XhasData (static_cast<KorvelPropertyID> (185)));

    // Removing the Dante card clears its count.
    ASSERT_TRUE (device->XupdateDanteSlotFromCardDescription ("None"));
    EXPECT_EQ (device->XgetDanteCard(), nullptr);
    EXPECT_EQ (device->XgetDantePointCount(), 0);
    EXPECT_EQ (device->hooks.back(), (XTestCardDevice::XHookCall { 1, 0, 9999999, 0 }));
}

TEST_F (XCardConnectivityTest, SlotLookUpsAndRefusedChanges)
{
    auto* device = xaddDevice();
    ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (1, "4 Analog In"));

    EXPECT_EQ (device->XgetOptionCardID (1), 600010);
    EXPECT_EQ (device->XgetOptionCardDescription (1), String ("4 Analog In"));
    EXPECT_EQ (device->XgetOptionCardSKU (1), String ("AI-4"));
    EXPECT_EQ (device->XgetNumberOfIOPointsForType (1, 0, true), 4);
    EXPECT_EQ (device->XgetNumberOfIOPointsForType (1, 0, false), 0);
    for (int slot : { -1, 0, 24 })
    {
        EXPECT_EQ (device->XgetOptionCardID (slot), 9999999) << slot;
        EXPECT_EQ (device->XgetOptionCardName (slot), String()) << slot;
        EXPECT_EQ (device->XgetOptionCardSKU (slot), String()) << slot;
        EXPECT_EQ (device->XgetNumberOfIOPointsForType (slot, 0, true), 0) << slot;
    }
    EXPECT_EQ (device->XgetDanteOptionCardID(), 9999999);
    EXPECT_TRUE (device->XhasOptionCardDefined());
    EXPECT_FALSE (device->XhasDanteIODefined());

    // A description that is no choice of the slot, or a slot outside 0..23, changes nothing.
    const auto before = xdescribeInputs (*device);
    device->hooks.clear();
    for (const auto& [slot, description] : { std::pair<int, const char*> { 1, "4 analog in" }, { 1, "Dante 64" }, { 24, "4 Analog In" },
                                             { -1, "None" } })
    {
        var value (description);
        EXPECT_FALSE (device->XupdateCardSlotFromCardDescription (slot, description)) << slot << description;
        if (isPositiveAndBelow (slot, 24))
            EXPECT_FALSE (device->XupdateIOCardConfigPropertyAttributes (static_cast<KorvelPropertyID> (114 + slot), value));
    }
    EXPECT_FALSE (device->XupdateCardSlotFromCardID (24, 600010));
    EXPECT_EQ (xdescribeInputs (*device), before);
    EXPECT_TRUE (device->hooks.empty());
    EXPECT_EQ (device->XgetOptionCardName (1), String ("ANALOG_IN_4"));

    // A slot named by a file that names no board keeps the name and has no card.
    auto read = xreadBack ("<DEVICE CARD_NAME_2=\"NO &lt;SUCH&gt; &quot;CARD&quot; &amp;\" CARD_NAME_23=\"LOGIC_IO\"/>", XCardTest::C_deviceID);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->XgetOptionCardDescription (2), String ("NO <SUCH> \"CARD\" &"));
    EXPECT_TRUE (xwriteAttributes (*read).contains (" CARD_NAME_2=\"NO &lt;SUCH&gt; &quot;CARD&quot; &amp;\""));
    EXPECT_EQ (read->XgetOptionCardID (2), 9999999);
    EXPECT_EQ (read->XgetOptionCardID (23), 600012);   // also beyond the model's slot count
    EXPECT_EQ (read->XgetNumberOfPointForType (5, 1), 4);

    // Without a device definition nothing of the cards changes.
    auto bare = xmake<XTestCardDevice> (XCardTest::C_bareDeviceID);
    String message ("kept");
    EXPECT_FALSE (bare->XupdateCardSlotFromCardID (0, 600010));
    EXPECT_FALSE (bare->XupdateDanteSlotFromCardID (600020));
    EXPECT_TRUE (bare->XcheckIOCardConfig (KorvelDSPSamplingRate96K, message));
    EXPECT_TRUE (bare->XvalidateCardSlotChange (0, "4 Analog In", message));
    EXPECT_EQ (message, String ("kept"));
    EXPECT_FALSE (xwriteAttributes (*bare).contains ("CARD_NAME_"));
}

TEST_F (XCardConnectivityTest, SamplingRateAndAnalogLimitsProduceTheirMessages)
{
    auto* device = xaddDevice();
    ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (0, "4 Analog Out"));
    ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (1, "4 Analog In"));
    ASSERT_TRUE (device->XupdateDanteSlotFromCardDescription ("Dante 64"));

    String message ("unchanged");
    EXPECT_TRUE (device->XcheckIOCardConfig (KorvelDSPSamplingRate48K, message));
    EXPECT_EQ (message, String ("unchanged"));
    EXPECT_FALSE (device->XcheckIOCardConfig (KorvelDSPSamplingRate96K, message));
    EXPECT_EQ (message, XLiteral::XgetString (383) + "    4 Analog Out\n" + XLiteral::XgetString (384));

    device->XremoveReplaceInvalidIOCardConfig (KorvelDSPSamplingRate96K);
    EXPECT_EQ (device->XgetOptionCardID (0), 9999999);
    EXPECT_EQ (device->XgetOptionCardID (1), 600010);
    EXPECT_EQ (device->XgetDanteOptionCardID(), 600020);
    EXPECT_TRUE (device->XisModified());

    // A Dante card that is no user choice is named alone and replaced by the new rate's default.
    auto* custom = xaddDevice (XCardTest::C_customDeviceID);
    ASSERT_EQ (custom->XgetDanteOptionCardID(), 600024);
    EXPECT_FALSE (custom->XcheckIOCardConfig (KorvelDSPSamplingRate96K, message));
    EXPECT_EQ (message, XLiteral::XgetString (429) + XLiteral::XgetString (384));
    custom->XremoveReplaceInvalidIOCardConfig (KorvelDSPSamplingRate96K);
    EXPECT_EQ (custom->XgetDanteOptionCardID(), 600021);
    EXPECT_EQ (custom->XgetDanteOptionCardName(), String ("DANTE_16_96K"));

    // Analog inputs over the slots are limited to 8 by the model; the master's do not count.
    const String limit = XLiteral::XgetString (412) + "8" + XLiteral::XgetString (414);
    ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (2, "4 Analog In"));
    struct Case { int slot; const char* description; bool valid; };
    for (const auto& c : { Case { 3, "4 Analog In", false }, { 2, "4 Analog In", true }, { 3, "4 Analog Out", true },
                           { 3, "Logic card", true }, { 3, "None", true } })
    {
        message = "before";
        EXPECT_EQ (device->XvalidateCardSlotChange (c.slot, c.description, message), c.valid) << c.slot << c.description;
        EXPECT_EQ (message, c.valid ? String ("before") : limit) << c.slot << c.description;
    }
    EXPECT_TRUE (device->XvalidateMaxAnalogPoints (message));
    ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (3, "4 Analog In"));
    EXPECT_FALSE (device->XvalidateMaxAnalogPoints (message));
    EXPECT_EQ (message, limit);
}

TEST_F (XCardConnectivityTest, TheLoopCheckPassesAndACloneCopiesCardsAndPoints)
{
    auto* first = xaddDevice();
    auto* second = xaddDevice();
    ASSERT_TRUE (first->XreConstructIOPointsFromDefinition());
    ASSERT_TRUE (second->XreConstructIOPointsFromDefinition());
    ASSERT_NE (xwire (first, 0, second, 0), nullptr);
    ASSERT_NE (xwire (second, 0, first, 0), nullptr);   // closes a loop: creating a link checks nothing
    EXPECT_TRUE (first->XcheckLinkLoop (first, false, 1));
    EXPECT_TRUE (second->XcheckLinkLoop (first, true, 2));

    ASSERT_TRUE (first->XupdateCardSlotFromCardDescription (0, "4 Analog In"));
    ASSERT_TRUE (first->XupdateDanteSlotFromCardDescription ("Dante 64"));
    auto copy = xmake<XTestCardDevice> (XCardTest::C_deviceID);
    first->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetOptionCardID (0), 600010);
    EXPECT_NE (copy->XgetOptionCard (0), first->XgetOptionCard (0));
    EXPECT_EQ (copy->XgetDanteOptionCardID(), 600020);
    EXPECT_EQ (copy->XgetDantePointCount(), first->XgetDantePointCount());
    EXPECT_EQ (xdescribeInputs (*copy), xdescribeInputs (*first));
    EXPECT_EQ (copy->XgetNumberOfPointForType (2, 0), first->XgetNumberOfPointForType (2, 0));
}

TEST_F (XCardConnectivityTest, SlotMarkersAreDrawnBesideTheirRunsAndWritersReportFailure)
{
    auto* device = xaddDevice();
    device->XsetComponentSize (100, 400);
    ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (0, "4 Analog In"));
    ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (1, "Logic card"));

    // Inputs: audio master 0-1, slot 1 at 2-5, logic master 6, slot 2 at 7-10, ... Outputs: audio
    // master 0-1, slot 2's logic at 2-5. Width 100: half 50.
    const auto draw = [&] (FileOutputStream& stream)
    {
        Point<int> origin (1000, 2000), extent (100, 400);
        unsigned int handle = 1;
        const bool drawn = device->XprintDXF (&stream, &origin, &extent, handle);
        XDxfDocWriter::XgetInstance()->XsingletonCleanup();   // the end of an export: the ports' pictures are forgotten
        return drawn;
    };

    const File file = File::createTempFile ("markers");
    {
        FileOutputStream stream (file);
        ASSERT_TRUE (draw (stream));
    }
    const String dxf = file.loadFileAsString();
    file.deleteFile();

    const int x = 1000, y = 2000;
    const auto line = [] (int x1, int y1, int x2, int y2)
    {
        return String (x1) + "," + String (y1) + "-" + String (x2) + "," + String (y2);
    };
    const int top1 = y - 10 * 2 - 37, top2 = y - 10 * 7 - 37, topOut = y - 10 * 2 - 37;
    EXPECT_EQ (xlinesOfColour (dxf, 0xFF6060FFu),
               StringArray (std::initializer_list<String> { line (x + 1, top1, x + 49, top1), line (x + 1, top1 - 39, x + 49, top1 - 39),
                              line (x + 1, top2, x + 49, top2), line (x + 1, top2 - 39, x + 49, top2 - 39),
                              line (x + 51, topOut, x + 99, topOut), line (x + 51, topOut - 39, x + 99, topOut - 39) }));
    const auto text = [] (const char* marker)
    {
        String encoded;
        for (auto* c = marker; *c != 0; ++c)
            encoded << "\\U+" << String::toHexString ((int) *c).paddedLeft ('0', 4).toUpperCase();
        return encoded;
    };
    EXPECT_TRUE (dxf.contains (text ("S1")));
    EXPECT_TRUE (dxf.contains (text ("S2")));

    // Every primitive and every element the device writes may fail; the writers say so.
    for (const auto& [name, writer] : { std::pair<const char*, std::function<bool (FileOutputStream&)>> { "dxf", draw },
                                        { "xml", [&] (FileOutputStream& s) { return device->XupdateXML (&s, false, false, false); } } })
    {
        // A refusal anywhere, the slot markers' at the end of the drawing included, fails the writer.
        const auto attempt = [&] (int allowed, int& attempts) { return xwriteAllowing (writer, allowed, attempts); };

        int needed = 0;
        ASSERT_TRUE (attempt (std::numeric_limits<int>::max(), needed)) << name;
        ASSERT_GT (needed, 10) << name;
        for (int allowed : { 0, 1, needed / 4, needed / 2, needed - 9, needed - 5, needed - 2, needed - 1 })
        {
            int attempts = 0;
            EXPECT_FALSE (attempt (allowed, attempts)) << name << " " << allowed;
            EXPECT_EQ (attempts, allowed + 1) << name << " " << allowed;   // it stopped at the refusal
        }
    }
}
