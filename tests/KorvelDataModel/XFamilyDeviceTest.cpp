#include "XDeviceTestSupport.h"
#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPBaseDevice.h"
#include "KorvelID/XLogCapture.h"

#include <set>

using namespace XDeviceTest;

namespace
{
    constexpr int64 C_unitID = 0x001DC1000040LL;

    // A DSP device kind as the processor kinds are made: a family device that is also a DSP device.
    class XTestDSPDevice : public XTaldorDevice, public XDSPBaseDevice
    {
    public:
        bool XexportSchematic (const File&) override                                              { return false; }
        bool XimportSchematic (const File&, String&) override                                     { return false; }
        String XgetDSPModuleName (uint16) override                                                { return {}; }
        String XgetDSPModuleParamName (uint16, uint8) override                                    { return {}; }
        bool XgetDSPModuleParameterRange (uint16, uint8, double&, double&, int&, int&, String&) override { return false; }
        bool XactivateDevicePreset (bool, uint16) override                                        { return false; }
        bool XhasPresetDefined (uint16) override                                                  { return false; }
        bool Xhas3rdPartyConfigDefined() override                                                 { return false; }
        bool XsetCurrentValueToPreset (uint16) override                                           { return false; }
        bool XcopyPresetValues (uint16, uint16) override                                          { return false; }
        bool XremovePresetValues (uint16) override                                                { return false; }
        bool Xcheck3rdPartyControlConfigName (const String&) override                             { return false; }
        bool Xcheck3rdPartyControlConfigCount (unsigned int&) override                            { return false; }
        bool Xregenerate3rdPartyControlNameChecker() override                                     { return false; }
        bool XfillDevice3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>&) override      { return false; }
        bool XfillDevicePresetList (Array<XModuleValue*>&, uint16) override                       { return false; }
        unsigned int Xget3rdPartyControlConfigCount() override                                    { return 0; }
        bool Xset3rdPartyControlConfig (int, uint16, const String&) override                      { return false; }
        bool Xremove3rdPartyControlConfig (int, uint16) override                                  { return false; }
    };

    // The embedded definition tables while an instance lives.
    using EmbeddedTables = XCardTest::XEmbeddedDefinitions;

    // Whether the project's compile counts the device as a DSP device.
    bool xisDSPDevice (XBaseDevice& device)    { return dynamic_cast<XDSPBaseDevice*> (&device) != nullptr; }
}

//==============================================================================
TEST (XFamilyDevice, NewFamilyDevicesAreBlocksOf250By120AndNameTheirVendor)
{
    XLogCapture quiet;
    XCabrelonDevice cabrelon;
    XTaldorDevice taldor;
    X3rdPartyDevice thirdParty;
    auto made = xmake (701005);
    ASSERT_NE (made, nullptr);

    for (XSizableComponent* device : std::initializer_list<XSizableComponent*> { &cabrelon, &taldor, &thirdParty, made.get() })
    {
        EXPECT_EQ (device->XgetComponentWidth(), 250);
        EXPECT_EQ (device->XgetComponentHeight(), 120);
    }

    EXPECT_EQ (cabrelon.XgetDeviceVendor(), "Korvel");
    EXPECT_EQ (taldor.XgetDeviceVendor(), "Korvel");
    EXPECT_EQ (thirdParty.XgetDeviceVendor(), "Unknown");
}

TEST (XFamilyDevice, CabrelonVendorIsTheDefinitionsMaker)
{
    ModelScope models;
    XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&) -> XBaseObject*
                                      { return id == C_plainID ? new XCabrelonDevice() : nullptr; });
    auto device = xmake<XCabrelonDevice> (C_plainID);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->XgetDeviceVendor(), "Acme");
    EXPECT_EQ (device->XgetComponentWidth(), 250);
}

TEST (XFamilyDevice, OnlyADSPDeviceCountsAsOne)
{
    XLogCapture quiet;
    XTestDSPDevice dsp;
    XTaldorDevice taldor;
    X3rdPartyDevice thirdParty;
    EXPECT_TRUE (xisDSPDevice (dsp));
    EXPECT_FALSE (xisDSPDevice (taldor));
    EXPECT_FALSE (xisDSPDevice (thirdParty));
}

TEST (XFamilyDevice, FactoryMakesThe3rdPartyDeviceMappedToItsCreationData)
{
    XLogCapture quiet;
    DanteUnit unit (C_unitID, "Stage", 2, 2);
    auto mapped = xmake (701005, unit.entry.get());
    auto unmapped = xmake (701005);
    ASSERT_NE (mapped, nullptr);
    ASSERT_NE (unmapped, nullptr);
    EXPECT_EQ (mapped->XgetObjectID(), 701005);
    EXPECT_TRUE (mapped->XisDeviceMappedAndConnected());
    EXPECT_EQ ((int64) mapped->XgetMappedDeviceID(), C_unitID);
    EXPECT_FALSE (mapped->XisModified());
    EXPECT_FALSE (unmapped->XisDeviceMappedAndConnected());
}

TEST (XFamilyDevice, ThirdPartyElementIsWrittenAndReadBack)
{
    ModelScope models;
    auto device = xmake (C_cardsID);
    auto element = xparse ("<THIRD_PARTY_DEVICE MAPPED_DEVICE_ID=\"987654\"/>");
    ASSERT_TRUE (device->XloadXMLAttribute (element.get()));
    device->XsetName ("Amp Rack");
    ASSERT_TRUE (device->XupdateCardSlotFromCardID (0, 600010));
    ASSERT_TRUE (device->XupdateCardSlotFromCardID (2, 600011));
    device->XsetControlDeviceID ("10.0.0.9");
    ASSERT_GE (device->XgetNumberOfInputConnection(), 2);
    device->XgetInputPoint (0)->XsetPointLabel ("Mic & Line");

    bool written = false;
    const String text = xwrite (*device, &written);
    ASSERT_TRUE (written);
    EXPECT_TRUE (text.startsWith ("\n<THIRD_PARTY_DEVICE ")) << text;
    EXPECT_TRUE (text.endsWith ("\n</THIRD_PARTY_DEVICE>")) << text;
    EXPECT_TRUE (text.contains (" MAPPED_DEVICE_ID=\"987654\"")) << text;
    EXPECT_TRUE (text.contains (" MAPPED_CONTROL_IP=\"10.0.0.9\"")) << text;

    auto read = xparse (text);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (XBaseObject::XgetXMLObjectType (read.get()), C_cardsID);
    auto copy = xmake (XBaseObject::XgetXMLObjectType (read.get()));
    ASSERT_NE (copy, nullptr);
    ASSERT_TRUE (copy->XloadXML (read.get()));

    EXPECT_EQ (copy->XgetComponentName(), "Amp Rack");
    EXPECT_EQ ((int64) copy->XgetMappedDeviceID(), 987654);
    EXPECT_FALSE (copy->XisDeviceMappedAndConnected());
    EXPECT_EQ (copy->XgetControlDeviceIP(), "10.0.0.9");
    EXPECT_EQ (copy->XgetOptionCardID (0), 600010);
    EXPECT_EQ (copy->XgetOptionCardID (2), 600011);
    EXPECT_EQ (copy->XgetNumberOfInputConnection(), device->XgetNumberOfInputConnection());
    EXPECT_EQ (copy->XgetNumberOfOutputConnection(), device->XgetNumberOfOutputConnection());
    EXPECT_EQ (copy->XgetInputPoint (0)->XgetPointLabel(), "Mic & Line");
    EXPECT_EQ (xwrite (*copy), text);
}

//==============================================================================
// The embedded board table holds every board that the embedded device models name (master
// boards, option cards of the slots, Dante cards, network logic and network voltage cards), and
// the custom master board that the Dante devices install.
TEST (XEmbeddedIOBoards, EveryBoardTheDeviceModelsNameIsDefined)
{
    XLogCapture quiet;
    EmbeddedTables tables;
    ASSERT_TRUE (tables.loaded);
    auto* manager = XDefinitionLibraryManager::XgetInstance();

    StringArray attributes { "MASTER_IO_CARD", "DANTE_TYPE", "DANTE_DEFAULT_TYPE", "SLOT_TYPE", "NETWORK_LOGIC_TYPE",
                             "NETWORK_VOLTAGE_TYPE" };
    for (int slot = 0; slot < 24; ++slot)
        attributes.addArray ({ "IOCARD_" + String (slot), "SLOT_TYPE_" + String (slot) });

    std::set<String> names, masters;
    for (const char* table : { "KorvelTaldorDeviceComponentConf_xml", "Korvel3rdPartyDeviceConf_xml" })
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (table, size);
        ASSERT_NE (data, nullptr) << table;
        auto root = xparse (String::fromUTF8 (data, size));
        ASSERT_NE (root, nullptr);
        for (auto* library : root->getChildWithTagNameIterator ("LIBRARY"))
            for (auto* definition : library->getChildWithTagNameIterator ("DEFINITION"))
                for (const auto& attribute : attributes)
                    for (const auto& name : StringArray::fromTokens (definition->getStringAttribute (attribute), " ", ""))
                        if (name.isNotEmpty())
                        {
                            names.insert (name);
                            if (attribute == "MASTER_IO_CARD")
                                masters.insert (name);
                        }
    }
    EXPECT_EQ (names.size(), 28u);

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        auto* board = dynamic_cast<const XIOBoardDefinition*> (manager->XgetDefinition (name).get());
        ASSERT_NE (board, nullptr);
        EXPECT_EQ (board->XisMasterBoard(), masters.count (name) == 1);
        // Master boards, Dante and network cards from 600000; the slot cards at the board IDs of
        // the processor families, from 600100.
        const bool slotCard = ! board->XisMasterBoard() && ! name.startsWith ("CARD_DANTE") && ! name.startsWith ("CARD_NETWORK");
        EXPECT_GE (board->XgetDefinitionID(), slotCard ? 600100u : 600000u);
        EXPECT_LE (board->XgetDefinitionID(), slotCard ? 600142u : 600034u);
    }

    auto* custom = dynamic_cast<const XIOBoardDefinition*> (manager->XgetDefinition (600000u).get());
    ASSERT_NE (custom, nullptr);
    EXPECT_EQ (custom->XgetDefinitionName(), "CARD_CUSTOM_MASTER");
    EXPECT_FALSE (custom->XisFixedArchitecture());
}

TEST (XEmbeddedIOBoards, CustomMasterBoardTakesTheCountsItIsGiven)
{
    XLogCapture quiet;
    EmbeddedTables tables;
    ASSERT_TRUE (tables.loaded);
    {
        auto device = xmake (701005);
        ASSERT_NE (device, nullptr);
        ASSERT_TRUE (device->XreConstructIOPointsFromDefinition());
        // The model's own board: one Ethernet and one RS-232 port.
        EXPECT_EQ (device->XgetNumIOPoints (KorvelIOTypeSystemEthernet, KorvelIOBehaviorInOut), 1);
        EXPECT_EQ (device->XgetNumIOPoints (KorvelIOTypeSystemRS232, KorvelIOBehaviorInOut), 1);

        struct Row { int interfaces, inputs, outputs; };
        for (const Row row : { Row { 2, 16, 8 }, Row { 1, 2, 2 } })
        {
            int in[XDeviceIOCard::C_kindCount] = {}, inOut[XDeviceIOCard::C_kindCount] = {}, out[XDeviceIOCard::C_kindCount] = {};
            in[KorvelIOCardNetwork] = row.interfaces;
            in[KorvelIOCardDante] = row.inputs;
            out[KorvelIOCardDante] = row.outputs;
            ASSERT_TRUE (device->XsetCustomMasterCardConfig (in, inOut, out));
            EXPECT_EQ (device->XgetMasterCard()->XgetObjectID(), 600000);
            EXPECT_EQ (device->XgetNumIOPoints (KorvelIOTypeSystemEthernet, KorvelIOBehaviorInput), row.interfaces);
            EXPECT_EQ (device->XgetNumIOPoints (KorvelIOTypeNetworkAudio, KorvelIOBehaviorInput), row.inputs);
            EXPECT_EQ (device->XgetNumIOPoints (KorvelIOTypeNetworkAudio, KorvelIOBehaviorOutput), row.outputs);
            EXPECT_EQ (device->XgetNumIOPoints (KorvelIOTypeSystemRS232, KorvelIOBehaviorInOut), 0);
        }
    }
}
