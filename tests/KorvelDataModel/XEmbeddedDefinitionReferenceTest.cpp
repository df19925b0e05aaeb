#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelPageLayouts.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceProcessorDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XEditorDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIODefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLinkDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XMiniPanelDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include "XCardTestSupport.h"
#include <functional>
#include <memory>
#include <vector>

// The designer's library mode over the program's own embedded tables: every definition that a
// table row, a template or the model's code names is there, and every model's default child can
// be made from the embedded resources.
namespace
{
    XDefinitionLibraryManager& xmanager()    { return *XDefinitionLibraryManager::XgetInstance(); }

    // The tables the designer's library mode loads, in its order.
    const char* const C_consoleTables[] = {
        "KorvelIOConf_xml", "KorvelLinkConf_xml", "KorvelDeviceModelComponentConf_xml", "KorvelDeviceProcessorConf_xml",
        "KorvelIOBoardConf_xml", "KorvelControlComponentConf_xml", "KorvelContainerConf_xml", "KorvelEditorConf_xml",
        "KorvelMiniPanelConf_xml", "KorvelAWDSPComponentConf_xml", "KorvelDSPComponentConf_xml", "KorvelCTLComponentConf_xml",
        "KorvelSystemComponentConf_xml", "KorvelCabrelonDeviceComponentConf_xml", "KorvelTaldorDeviceComponentConf_xml",
        "Korvel3rdPartyDeviceConf_xml", "Korvel3rdPartyControlComponentConf_xml", "KorvelGenericControlComponentConf_xml",
        "KorvelGenericProtocolConf_xml"
    };

    // The one schematic a model names that has no resource: the hidden Bellaforte models'.
    const String C_absentSchematic ("Bellaforte_1_Schematic_xml");
    const KorvelObjectID C_bellaforteModels[] = { 701500, 701501 };

    std::unique_ptr<XmlElement> xparse (const char* data, int size)
    {
        if (data == nullptr)
            return nullptr;
        String error;
        return XXMLReader::XparseText (String::fromUTF8 (data, size), error);
    }

    std::unique_ptr<XmlElement> xparseResource (const String& name)
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        return xparse (data, size);
    }

    bool xisResource (const String& name)
    {
        int size = 0;
        return name.isNotEmpty() && BinaryData::getNamedResource (name.toRawUTF8(), size) != nullptr && size > 0;
    }

    // What failed to resolve, one line each, so that a failure names every fault at once.
    struct XUnresolved
    {
        StringArray lines;

        template <typename Kind>
        void byName (const String& where, const String& name, const char* kind)
        {
            if (dynamic_cast<Kind*> (xmanager().XgetDefinition (name).get()) == nullptr)
                lines.add (where + ": no " + kind + " named \"" + name + "\"");
        }

        template <typename Kind>
        void byID (const String& where, unsigned int id, const char* kind)
        {
            if (dynamic_cast<Kind*> (xmanager().XgetDefinition (id).get()) == nullptr)
                lines.add (where + ": no " + kind + " of ID " + String (id));
        }
    };

    std::vector<const XmlElement*> xdefinitions (const XmlElement& table)
    {
        std::vector<const XmlElement*> rows;
        for (auto* library : table.getChildWithTagNameIterator ("LIBRARY"))
            for (auto* row : library->getChildWithTagNameIterator ("DEFINITION"))
                rows.push_back (row);
        return rows;
    }

    StringArray xtokens (const String& text)
    {
        StringArray tokens;
        tokens.addTokens (text, " \t", {});
        tokens.removeEmptyStrings();
        return tokens;
    }

    // Every element below `root` (itself included) that names a definition by DEF_ID.
    void xforEachDefID (const XmlElement& root, const std::function<void (const XmlElement&)>& visit)
    {
        if (root.hasAttribute ("DEF_ID"))
            visit (root);
        for (auto* child : root.getChildIterator())
            xforEachDefID (*child, visit);
    }

    class XEmbeddedReferenceTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            // The program's own resources, no stand-in for any table.
            XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
            XLogCapture log (XLogLevelWarning);
            loaded = xmanager().XinitLibraries (KorvelLibraryModeConsole);
            loadLog = log.XgetText();
        }

        static void TearDownTestSuite()    { xmanager().XcleanupLibraries(); }

        static inline bool loaded = false;
        static inline String loadLog;
    };
}

TEST_F (XEmbeddedReferenceTest, TheConsoleModeLoadsEveryEmbeddedTableWithoutAWord)
{
    ASSERT_TRUE (loaded);
    for (const char* table : C_consoleTables)
        EXPECT_TRUE (xisResource (table)) << table;

    // The load says nothing but, for each device row without a processor (other makers' devices,
    // controllers and wall panels), that it has none: two lines a row.
    int rowsWithoutProcessor = 0;
    for (const char* tableName : { "KorvelTaldorDeviceComponentConf_xml", "Korvel3rdPartyDeviceConf_xml" })
        if (auto table = xparseResource (tableName))
            for (auto* row : xdefinitions (*table))
                if (! row->hasAttribute ("PROCESSOR"))
                    ++rowsWithoutProcessor;
    // Beside them only the user's custom protocol file, absent from the tests' data folder.
    int lines = 0;
    for (const auto& line : StringArray::fromLines (loadLog))
    {
        if (line.isEmpty() || line.endsWith ("Config file not found. Skipping config file : CustomGenericProtocolConf.xml"))
            continue;
        ++lines;
        EXPECT_TRUE (line.endsWith ("XDefinitionLibraryManager->XgetDefinition: Definition Name not found: NO_PROCESSOR")
                     || line.endsWith ("XTaldorDeviceDefinition->XloadXML: cannot locate Device Processor for device. Processor=NO_PROCESSOR"))
            << line;
    }
    EXPECT_EQ (lines, 2 * rowsWithoutProcessor);
}

TEST_F (XEmbeddedReferenceTest, EveryDefinitionARowNamesResolves)
{
    ASSERT_TRUE (loaded);
    XUnresolved unresolved;
    int checked = 0;

    for (const char* tableName : C_consoleTables)
    {
        auto table = xparseResource (tableName);
        ASSERT_NE (table, nullptr) << tableName;
        const bool deviceModelTable = String (tableName) == "KorvelDeviceModelComponentConf_xml";

        for (auto* row : xdefinitions (*table))
        {
            const String where = String (tableName) + " " + row->getStringAttribute ("ID") + " " + row->getStringAttribute ("NAME");
            auto attribute = [row] (const char* name) { return row->getStringAttribute (name); };

            // The processor of a device row, and the processors a module supports.
            if (attribute ("PROCESSOR").isNotEmpty())
            {
                unresolved.byName<XDeviceProcessorDefinition> (where, attribute ("PROCESSOR"), "processor");
                ++checked;
            }
            for (const auto& token : StringArray::fromTokens (attribute ("SUPPORTED_PROCESSOR").removeCharacters ("("), ")", {}))
                if (token.isNotEmpty())
                {
                    unresolved.byName<XDeviceProcessorDefinition> (where, token, "processor");
                    ++checked;
                }

            // The cards of a device row: master board, slot cards, fixed cards, Dante and network cards.
            for (int i = 0; i < row->getNumAttributes(); ++i)
            {
                const String name = row->getAttributeName (i);
                const String value = row->getAttributeValue (i);
                const bool cardNames = name == "MASTER_IO_CARD" || name == "SLOT_TYPE" || name.startsWith ("SLOT_TYPE_")
                                       || (name.startsWith ("IOCARD_") && name.substring (7).containsOnly ("0123456789"))
                                       || name == "DANTE_TYPE" || name == "DANTE_DEFAULT_TYPE" || name == "NETWORK_LOGIC_TYPE"
                                       || name == "NETWORK_VOLTAGE_TYPE";
                if (cardNames)
                    for (const auto& card : xtokens (value))
                    {
                        unresolved.byName<XIOBoardDefinition> (where + " " + name, card, "IO board");
                        ++checked;
                    }

                const bool cardIDs = name == "IOCARD_HARDCODE" || name.startsWith ("IO_BOARD_T_") || name == "AFFELIATES";
                if (cardIDs)
                    for (const auto& card : xtokens (value))
                    {
                        const int id = card.getIntValue();
                        // 0 is no board, 999999 an empty fixed slot.
                        if (id != 0 && id != 999999)
                        {
                            unresolved.byID<XIOBoardDefinition> (where + " " + name, (unsigned int) id, "IO board");
                            ++checked;
                        }
                    }

                // The family members of a device model, by model type; the generic Dante model's
                // one type name, "DANTE", names the kind rather than a device row.
                if (deviceModelTable && name.startsWith ("T_") && name.substring (2).containsOnly ("0123456789") && value.isNotEmpty()
                    && ! (row->getIntAttribute ("ID") == 245010 && value == "DANTE"))
                {
                    unresolved.byName<XTaldorDeviceDefinition> (where + " " + name, value, "device");
                    ++checked;
                }
            }

            // The module that stands for a card in the schematic, and a processor's fixed blocks.
            for (const char* moduleAttribute : { "CARD_MODULE_ID", "HW_MOD_DEF", "SYS_MOD_DEF", "CPU_MOD_DEF" })
                if (const int id = attribute (moduleAttribute).getIntValue(); id != 0 && id != 9999999)
                {
                    unresolved.byID<XDSPModuleDefinition> (where + " " + moduleAttribute, (unsigned int) id, "DSP module");
                    ++checked;
                }

            // The device model a device row links to by its boot ID.
            if (! deviceModelTable && attribute ("BOOT_ID").isNotEmpty())
            {
                if (xmanager().XgetDeviceModelDefinition ((unsigned short) attribute ("BOOT_ID").getHexValue32()) == nullptr)
                    unresolved.lines.add (where + ": no device model of boot ID " + attribute ("BOOT_ID"));
                ++checked;
            }

            // The default child's template, and the page layouts of the processor's fixed blocks.
            const String child = attribute ("CHILD");
            if (child.isNotEmpty() && child != C_absentSchematic)
            {
                if (! xisResource (child) && ! xisResource (XUtility::XconvertFileNameToResourceName (child)))
                    unresolved.lines.add (where + ": no template resource \"" + child + "\"");
                ++checked;
            }
            // (The system and CPU panel names are carried but opened by nothing.)
            if (attribute ("HW_PANEL_NAME").isNotEmpty())
            {
                int size = 0;
                const String layout = "Korvel_" + attribute ("HW_PANEL_NAME") + "_xml";
                if (KorvelPageLayouts::getNamedResource (layout.toRawUTF8(), size) == nullptr)
                    unresolved.lines.add (where + " HW_PANEL_NAME: no page layout \"" + layout + "\"");
                ++checked;
            }

            // A control protocol is a user's custom protocol or a Lua driver: the program embeds none.
            if (attribute ("CTL_PCOL").isNotEmpty())
            {
                const int protocol = attribute ("CTL_PCOL").getIntValue();
                EXPECT_TRUE (protocol == 9999999 || (protocol >= 2000000 && protocol <= 5999999)) << where << " CTL_PCOL " << protocol;
            }
        }
    }

    EXPECT_GT (checked, 3000);
    EXPECT_TRUE (unresolved.lines.isEmpty()) << unresolved.lines.size() << " unresolved:\n" << unresolved.lines.joinIntoString ("\n");
}

TEST_F (XEmbeddedReferenceTest, EveryDefinitionATemplateNamesResolves)
{
    ASSERT_TRUE (loaded);
    XUnresolved unresolved;
    int templates = 0;

    const auto walk = [&unresolved] (const String& name, const XmlElement& root)
    {
        xforEachDefID (root, [&] (const XmlElement& element)
        {
            const String where = name + " " + element.getTagName() + " " + element.getStringAttribute ("NAME");
            unresolved.byID<XObjectDefinition> (where, (unsigned int) element.getIntAttribute ("DEF_ID"), "definition");
        });
    };

    // The schematic, wall-panel, page and other templates among the embedded documents.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const String name (BinaryData::namedResourceList[i]);
        if (! name.endsWith ("_xml") || (name.startsWith ("Korvel") && name.endsWith ("Conf_xml")))
            continue;
        auto root = xparseResource (name);
        ASSERT_NE (root, nullptr) << name;
        walk (name, *root);
        ++templates;
    }
    // The module panels' page layouts made from the tables at build time.
    for (int i = 0; i < KorvelPageLayouts::namedResourceListSize; ++i)
    {
        int size = 0;
        const char* data = KorvelPageLayouts::getNamedResource (KorvelPageLayouts::namedResourceList[i], size);
        auto root = xparse (data, size);
        ASSERT_NE (root, nullptr) << KorvelPageLayouts::namedResourceList[i];
        walk (KorvelPageLayouts::namedResourceList[i], *root);
        ++templates;
    }

    EXPECT_GT (templates, 40);
    EXPECT_TRUE (unresolved.lines.isEmpty()) << unresolved.lines.size() << " unresolved:\n" << unresolved.lines.joinIntoString ("\n");
}

TEST_F (XEmbeddedReferenceTest, EveryDefinitionTheModelsCodeNamesResolves)
{
    ASSERT_TRUE (loaded);
    XUnresolved unresolved;

    // Each IO point, link, editor and wall mini-panel object the factory makes looks its
    // definition up by its own object ID; 220016 is an editor ID that stands for no class.
    struct Band
    {
        KorvelObjectID first, last;
        std::function<void (XUnresolved&, const String&, unsigned int)> check;
    };
    const Band bands[] = {
        { 80000, 80003, [] (XUnresolved& u, const String& w, unsigned int id) { u.byID<XIODefinition> (w, id, "IO definition"); } },
        { 280000, 280020, [] (XUnresolved& u, const String& w, unsigned int id) { u.byID<XIODefinition> (w, id, "IO definition"); } },
        { 90000, 90003, [] (XUnresolved& u, const String& w, unsigned int id) { u.byID<XLinkDefinition> (w, id, "link definition"); } },
        { 290000, 290017, [] (XUnresolved& u, const String& w, unsigned int id) { u.byID<XLinkDefinition> (w, id, "link definition"); } },
        { 220000, 220021, [] (XUnresolved& u, const String& w, unsigned int id) { if (id != 220016) u.byID<XEditorDefinition> (w, id, "editor"); } },
        { 210000, 210005, [] (XUnresolved& u, const String& w, unsigned int id) { u.byID<XMiniPanelDefinition> (w, id, "mini panel"); } },
        { 2057, 2057, [] (XUnresolved& u, const String& w, unsigned int id) { u.byID<XAWDSPModuleDefinition> (w, id, "AW module"); } },
        { 2068, 2068, [] (XUnresolved& u, const String& w, unsigned int id) { u.byID<XAWDSPModuleDefinition> (w, id, "AW module"); } },
        { 2155, 2155, [] (XUnresolved& u, const String& w, unsigned int id) { u.byID<XAWDSPModuleDefinition> (w, id, "AW module"); } },
    };
    int checked = 0;
    for (const auto& range : XBaseObject::XgetObjectIDRanges())
        for (const auto& band : bands)
            for (KorvelObjectID id = jmax (range.first, band.first); id <= jmin (range.last, band.last); ++id)
            {
                band.check (unresolved, "object ID " + String (id), (unsigned int) id);
                ++checked;
            }
    EXPECT_EQ (checked, 4 + 21 + 4 + 18 + 22 + 6 + 3);

    // The custom master board a Dante device's channel count resizes.
    unresolved.byID<XIOBoardDefinition> ("the custom master card", 600000, "IO board");

    // Every AW parameter is found by its handle as well as by its ID.
    for (unsigned int id : { 2057u, 2068u, 2155u })
        if (auto* module = dynamic_cast<XAWDSPModuleDefinition*> (xmanager().XgetDefinition (id).get()))
        {
            EXPECT_FALSE (module->XgetChannelParameterName().isEmpty()) << id;
            EXPECT_FALSE (module->XgetParameterIDList().isEmpty()) << id;
            for (auto parameterID : module->XgetParameterIDList())
            {
                auto* parameter = dynamic_cast<XAWDSPParameterDefinition*> (module->XgetParameterDefinition (parameterID));
                ASSERT_NE (parameter, nullptr) << id << "/" << (int) parameterID;
                EXPECT_EQ (module->XgetParameterDefinition (parameter->XgetAWHandle()), parameter) << id << "/" << (int) parameterID;
            }
        }

    EXPECT_TRUE (unresolved.lines.isEmpty()) << unresolved.lines.size() << " unresolved:\n" << unresolved.lines.joinIntoString ("\n");
}

// A device placed into a project gets its default child as the project editor gives it: points
// from the definition, then the child, from the embedded resources alone.
TEST_F (XEmbeddedReferenceTest, EveryModelsDefaultChildIsMadeFromTheEmbeddedResources)
{
    ASSERT_TRUE (loaded);
    std::unique_ptr<XBaseObject> project (XBaseObject::XcreateObject (130001, nullptr, nullptr));
    ASSERT_NE (project, nullptr);

    Array<int> models = xmanager().XgetDefinitionIDList (KorvelDefintionLibraryTaldorDevice);
    models.addArray (xmanager().XgetDefinitionIDList (KorvelDefintionLibraryCabrelonDevice));
    models.sort();
    ASSERT_EQ (models.size(), 523 + 239);

    StringArray faults;
    StringArray bellaforteLines;
    int made = 0, withChild = 0;
    for (int id : models)
    {
        XLogCapture log (XLogLevelError);
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject ((KorvelObjectID) id, project.get(), nullptr));
        if (object == nullptr)
            continue;
        ++made;
        if (auto* device = dynamic_cast<XTaldorBaseDevice*> (object.get()))
            device->XreConstructIOPointsFromDefinition();
        if (auto* container = dynamic_cast<XBaseContainer*> (object.get()); container != nullptr && container->XgetNumberOfChild() == 0)
            if (container->XcreateDefaultChild() != nullptr)
                ++withChild;

        const bool bellaforte = std::find (std::begin (C_bellaforteModels), std::end (C_bellaforteModels), (KorvelObjectID) id)
                                != std::end (C_bellaforteModels);
        for (const auto& line : StringArray::fromLines (log.XgetText()))
        {
            const bool missing = line.contains ("Cannot locate") || line.contains ("Cannot parse") || line.contains ("Error creating child")
                                 || line.contains ("Error loading") || line.contains ("Cannot Parse");
            if (! missing)
                continue;
            if (bellaforte && line.contains ("Bellaforte_1_Schematic_xml"))
                continue;   // the schematic's reader says why it read nothing
            if (bellaforte && line.endsWith ("XBellaforteDSPDevice::XcreateDefaultChild: Error creating child schematic"))
                bellaforteLines.add (line);
            else
                faults.add (String (id) + ": " + line.fromFirstOccurrenceOf ("* ", false, false));
        }
    }

    EXPECT_EQ (made, models.size());
    EXPECT_GT (withChild, 600);
    // The one exception: the hidden Bellaforte models' schematic has no resource.
    EXPECT_EQ (bellaforteLines.size(), 2) << bellaforteLines.joinIntoString ("\n");
    EXPECT_TRUE (faults.isEmpty()) << faults.size() << " models:\n" << faults.joinIntoString ("\n");
}
