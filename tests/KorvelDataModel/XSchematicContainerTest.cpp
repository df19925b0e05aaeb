/*
 * Exercises a schematic container from outside: XML or JSON text goes in through its loaders, its
 * state is read through getters or changed by the card, preset and clone calls, and saved files
 * are compared as text. The fixture's helpers carry most of that path: one wraps and loads an
 * element, one saves into a folder made for the test, one parses what was saved and one lists the
 * cards placed. Object IDs resolve through definitions that have to be loaded before a test body
 * runs. Expected log lines are counted by a capture object, which must exist before the call that
 * writes them.
 */
#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/XEmbeddedTableSupport.h"
#include "KorvelDataModel/KorvelAWDSP/XAWDSPModuleComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XUniqueName.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "XCardTestSupport.h"
#include "XModelTestClasses.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace
{
    // The hash slot of an unsigned file holds 32 spaces, as long as an MD5 digest in hexadecimal.
    // Equal lengths let the signature test put the digest in without moving another byte.
    const String C_blankHash = String::repeatedString (" ", 32);

    // A small Taldor design: one DSP module and the four fixed modules.
    const String C_design = "<SCHEMATIC DEF_ID=\"130005\" NAME=\"Test\" DSP_TYPE=\"1\" NUM_DSP_CORE=\"2\" MIPS=\"37.5 12\">"
                            "<COMPONENT DEF_ID=\"1\" COMP_ID=\"10\" X=\"200\" Y=\"80\" WIDTH=\"120\" HEIGHT=\"100\" NAME=\"Gain\"/>"
                            "<CPU_COMP><COMPONENT DEF_ID=\"65517\" COMP_ID=\"1\" NAME=\"CPU\"/></CPU_COMP>"
                            "<HW_COMP><COMPONENT DEF_ID=\"65516\" COMP_ID=\"2\" NAME=\"Hardware\"/></HW_COMP>"
                            "<SYS_COMP><COMPONENT DEF_ID=\"65504\" COMP_ID=\"3\" NAME=\"System\"/></SYS_COMP>"
                            "<SYS_COMP_CORE2><COMPONENT DEF_ID=\"65518\" COMP_ID=\"4\" NAME=\"System Core 2\"/></SYS_COMP_CORE2>"
                            "</SCHEMATIC>";

    // Gives each test its own definitions, its own folder and helpers that build, load and save
    // schematics. The helpers that return a value check with EXPECT, because a fatal ASSERT can
    // stand only in a function returning void.
    class XSchematicFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure here makes GoogleTest skip the test body, so no test runs against
            // object IDs that have no definition.
            ASSERT_TRUE (definitions.loaded);
            // getNonexistentChildFile picks a name not yet in use, so tests running side by side
            // do not share files, and the recursive delete in TearDown removes nothing but this
            // test's own output.
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("schematic", "", false);
            ASSERT_TRUE (folder.createDirectory());
        }

        void TearDown() override
        {
            folder.deleteRecursively();
        }

        // Creates the container through the object factory, as the program's objects are made by
        // ID, and hands it over as its real type. The caller owns the result.
        static std::unique_ptr<XSchematicContainer> xmakeSchematic()
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, nullptr,
                                                                           nullptr));
            auto* schematic = dynamic_cast<XSchematicContainer*> (made.get());
            EXPECT_NE (schematic, nullptr);
            // Ownership passes from the base pointer to the typed one. Without the release both
            // would delete the same object.
            made.release();
            return std::unique_ptr<XSchematicContainer> (schematic);
        }

        // The card operations need a Taldor schematic, since they refuse the type a new schematic
        // has. Two cores match the designs the tests load from text.
        static std::unique_ptr<XSchematicContainer> xtaldorSchematic()
        {
            auto schematic = xmakeSchematic();
            schematic->XsetDSPDeviceType (KorvelDSPTypeTaldor, 2);
            return schematic;
        }

        // A schematic read from a SCHEMATIC element given as text.
        static std::unique_ptr<XSchematicContainer> xfromElement (const String& element, bool expectLoaded = true)
        {
            // The schematic is returned even when the load is expected to fail, so that a test can
            // look at what a refused read left behind.
            auto schematic = xmakeSchematic();
            const String text = "<KORVEL>" + element + "</KORVEL>";
            // getNumBytesAsUTF8 leaves out the terminating null, so the loader is given exactly
            // the bytes of the text.
            EXPECT_EQ (schematic->XloadContainerXMLFromDataBuffer (text.toRawUTF8(), text.getNumBytesAsUTF8()), expectLoaded) << element;
            return schematic;
        }

        // Saves and returns the whole file as text, so a test can compare it exactly or load it
        // again from the folder under the same name. A repeated name replaces the earlier file.
        String xsave (XSchematicContainer& schematic, const String& name = "Design.xml", bool withValues = true)
        {
            const File file = folder.getChildFile (name);
            EXPECT_TRUE (schematic.XsaveSchematicXML (file, withValues));
            return file.loadFileAsString();
        }

        // The SCHEMATIC element of a saved file.
        static std::unique_ptr<XmlElement> xsavedElement (const String& text)
        {
            String error;
            auto root = XXMLReader::XparseText (text, error);
            EXPECT_NE (root, nullptr) << error;
            if (root == nullptr)
                return nullptr;
            auto* element = root->getChildByName ("SCHEMATIC");
            // The element found belongs to root, which is deleted when this function returns, so
            // the caller gets a copy. A file without a SCHEMATIC element gives nullptr.
            return element != nullptr ? std::make_unique<XmlElement> (*element) : nullptr;
        }

        // Lists the children of one card class, with a negative slot meaning all slots. The order
        // is that of the children, and tests rely on it: where an input card brings an output
        // card, index 0 is the input and index 1 the output. The schematic keeps ownership of the
        // cards.
        template <typename Kind = XDSPPhysicalIOCardComponent>
        static Array<Kind*> xcards (XSchematicContainer& schematic, int slot = -1)
        {
            Array<Kind*> cards;
            for (auto* child : schematic.XgetAllChildrenArray())
                if (auto* card = dynamic_cast<Kind*> (child); card != nullptr && (slot < 0 || card->XgetCardSlotNumber() == slot))
                    cards.add (card);
            return cards;
        }

        XCardTest::XEmbeddedDefinitions definitions;
        File folder;
    };

    //==============================================================================
    // XML form.
    TEST_F (XSchematicFixture, ANewSchematicWritesItsOwnAttributesExactlyAndNoWrappers)
    {
        auto schematic = xmakeSchematic();
        const String text = xsave (*schematic);

        // The text is compared as one run, so the order of the attributes and the form of the
        // zeros are fixed as well as their values. A new schematic has one core and so writes a
        // single figure for MIPS and for each memory.
        String own = " DSP_TYPE=\"0\" NUM_DSP_CORE=\"1\" SAMPLING_RATE=\"0\" MIPS=\"0\"";
        for (int k = 1; k <= 7; ++k)
            own << " Memory" << k << "=\"0\"";
        own << " AUDIO_IO_BUFFER=\"0\" LOGIC_IO_BUFFER=\"0\" MODEL=\"Generic\" FILE_HASH=\"" << C_blankHash << "\">";

        EXPECT_TRUE (text.startsWith ("<?xml")) << text;
        EXPECT_TRUE (text.contains ("<KORVEL_HEADER XML_TYPE=\"1\"")) << text;
        EXPECT_TRUE (text.contains ("\n<SCHEMATIC DEF_ID=\"130005\"")) << text;
        // Because the start tag is followed directly by the closing tags, this also shows that no
        // child element was written.
        EXPECT_TRUE (text.endsWith (own + "\n</SCHEMATIC></KORVEL>")) << text;
        // Phatom is the attribute's spelling in the files. It is left out until a value has been
        // read, which keeps an absent figure apart from a stored 0.
        EXPECT_FALSE (text.contains ("Phatom"));
        EXPECT_FALSE (text.contains ("_COMP"));
    }

    TEST_F (XSchematicFixture, ResourceFiguresAreWrittenPerCoreInTheGeneralForm)
    {
        // Each case reads the attributes, saves them and states what the file then holds. The core
        // count sets how many figures are written: none for 0 cores, one for 1, two for 2 or more.
        // Figures keep six significant digits, so 33.333333333333336 becomes 33.3333 and 1234567
        // becomes 1.23457e+06. A null phantom means that the attribute must be absent, which is
        // also the result of reading -1.
        struct XCase { const char* attributes; const char* mips; const char* memory3; const char* phantom; };
        const XCase cases[] = {
            { "NUM_DSP_CORE=\"2\" MIPS=\"37.5 12\" Memory3=\"12.5 7\"", "37.5 12", "12.5 7", nullptr },
            // three cores still give two values; three tokens keep two
            { "NUM_DSP_CORE=\"3\" MIPS=\"37.5 12 99\" Memory3=\"1 2 3\"", "37.5 12", "1 2", nullptr },
            { "NUM_DSP_CORE=\"0\" MIPS=\"37.5\"", "", "", nullptr },
            { "MIPS=\"33.333333333333336\" Phatom=\"0\"", "33.3333", "0", "0" },
            { "MIPS=\"1234567\" Phatom=\"-1\"", "1.23457e+06", "0", nullptr },
            { "MIPS=\"  12.50  \" Phatom=\"125.5\"", "12.5", "0", "125.5" },
        };

        for (const auto& item : cases)
        {
            auto schematic = xfromElement (String ("<SCHEMATIC DEF_ID=\"130005\" ") + item.attributes + "/>");
            const auto element = xsavedElement (xsave (*schematic));
            ASSERT_NE (element, nullptr);
            EXPECT_EQ (element->getStringAttribute ("MIPS"), String (item.mips)) << item.attributes;
            EXPECT_EQ (element->getStringAttribute ("Memory3"), String (item.memory3)) << item.attributes;
            // Presence is tested on its own because getStringAttribute gives an empty string both
            // for an absent attribute and for an empty one.
            EXPECT_EQ (element->hasAttribute ("Phatom"), item.phantom != nullptr) << item.attributes;
            if (item.phantom != nullptr)
                EXPECT_EQ (element->getStringAttribute ("Phatom"), String (item.phantom)) << item.attributes;
        }
    }

    TEST_F (XSchematicFixture, OutOfRangeNumbersReadSafelyAndTheCoreCountIsKeptAsRead)
    {
        // The core count is not limited from above: 5 stays 5, while -1 reads as 0. Sampling rate
        // 2 is taken, but 3 and -7 are logged and read as 0. A negative audio buffer becomes 0 as
        // well, with no log line asked for here.
        struct XCase { const char* attributes; int cores; int rate; int audio; bool rateLogged; };
        const XCase cases[] = {
            { "NUM_DSP_CORE=\"5\" SAMPLING_RATE=\"2\" AUDIO_IO_BUFFER=\"12\"", 5, 2, 12, false },
            { "NUM_DSP_CORE=\"0\" SAMPLING_RATE=\"3\"", 0, 0, 0, true },
            { "NUM_DSP_CORE=\"-1\" SAMPLING_RATE=\"-7\" AUDIO_IO_BUFFER=\"-4\"", 0, 0, 0, true },
        };

        for (const auto& item : cases)
        {
            XLogCapture log;
            auto schematic = xfromElement (String ("<SCHEMATIC DEF_ID=\"130005\" ") + item.attributes + "/>");
            EXPECT_EQ ((int) schematic->XgetNumberOfDSPCore(), item.cores) << item.attributes;
            EXPECT_EQ ((int) schematic->XgetDSPSamplingRate(), item.rate) << item.attributes;
            EXPECT_EQ ((int) schematic->XgetAudioIOBuffer(), item.audio) << item.attributes;
            EXPECT_EQ (log.XcountLinesContaining ("XSchematicContainer::XloadXMLAttribute: Invalid sampling rate") == 1,
                       item.rateLogged) << item.attributes;
        }
    }

    TEST_F (XSchematicFixture, ASignedFilePassesTheSignatureCheckAndOneChangedByteFailsIt)
    {
        auto schematic = xmakeSchematic();
        const String text = xsave (*schematic);
        // The 11 is the length of FILE_HASH=" with its equals sign and quote, so slot is the
        // position of the first character of the value.
        const int slot = text.indexOf ("FILE_HASH=\"") + 11;
        ASSERT_EQ (text.substring (slot, slot + 32), C_blankHash);

        // The digest is taken over the text while the slot still holds its 32 spaces. A check has
        // to blank the slot again before hashing, since a file cannot contain the digest of its
        // own final bytes.
        const String digest = MD5 (text.toUTF8()).toHexString();
        const File signedFile = folder.getChildFile ("Signed.xml");
        // The last argument keeps line ends as they are. JUCE would otherwise write a carriage
        // return and line feed for each one, and the file's bytes would no longer be those that
        // were hashed.
        ASSERT_TRUE (signedFile.replaceWithText (text.replaceSection (slot, 32, digest), false, false, "\n"));
        EXPECT_TRUE (XUtility::XvalidateFileSignature (signedFile));

        // Generik is as long as Generic, so the length and the place of the digest stay the same
        // and the changed letter alone has to make the check fail.
        ASSERT_TRUE (signedFile.replaceWithText (text.replaceSection (slot, 32, digest).replace ("Generic", "Generik"), false, false, "\n"));
        EXPECT_FALSE (XUtility::XvalidateFileSignature (signedFile));
    }

    TEST_F (XSchematicFixture, ADesignRoundTripsWithItsFixedModules)
    {
        auto schematic = xfromElement (C_design);

        const std::pair<unsigned short, KorvelObjectID> fixed[] = { { 1, 65517 }, { 2, 65516 }, { 3, 65504 }, { 4, 65518 } };
        for (const auto& [componentID, objectID] : fixed)
        {
            auto* module = schematic->XgetChildComponent (componentID);
            ASSERT_NE (module, nullptr) << componentID;
            EXPECT_EQ (module->XgetObjectID(), objectID) << componentID;
        }
        // The four fixed modules answer to their component IDs but are not counted among the
        // children, so the design's one DSP module is the only child.
        EXPECT_EQ (schematic->XgetNumberOfChild(), 1);

        const String first = xsave (*schematic, "First.xml");
        EXPECT_TRUE (first.contains ("\n<CPU_COMP>") && first.contains ("\n<SYS_COMP_CORE2>"));

        auto reread = xmakeSchematic();
        ASSERT_TRUE (reread->XloadSchematicXML (folder.getChildFile ("First.xml")));
        EXPECT_EQ (reread->XgetNumberOfChild(), 1);
        // Comparing the second save with the first as text covers every attribute that is written,
        // including those no getter here reads.
        EXPECT_EQ (xsave (*reread, "Second.xml"), first);

        // A second load reuses the fixed modules that exist.
        auto* hardware = reread->XgetHardwareModule();
        // The pointer is taken before the second load and compared after it. A load that replaced
        // the module would leave earlier holders of the pointer with a deleted object.
        ASSERT_TRUE (reread->XloadSchematicXML (folder.getChildFile ("First.xml")));
        EXPECT_EQ (reread->XgetHardwareModule(), hardware);
    }

    // Every default schematic the program carries loads whole: its modules, its fixed modules
    // with the channel counts they are given, and, once a processor has set its own channel
    // counts, those read back from a saved file.
    TEST_F (XSchematicFixture, EveryEmbeddedDefaultSchematicLoadsAndReadsBackItsChannelCounts)
    {
        // The channels figure is the number of input groups expected both of the first child and
        // of the hardware module. When hardwareChannels is above 0 it replaces that figure for the
        // hardware module alone: Delfa_AMP has 2 for its input block but 4 for its hardware.
        // oneCore marks the Taldor templates that have no second system module.
        struct XCase { const char* resource; KorvelDSPType type; int modules; KorvelObjectID ioModule, hardware; int channels;
                       bool oneCore = false; int hardwareChannels = 0; };
        const XCase cases[] = {
            { "CabrelonSchematic_xml", KorvelDSPTypeCabrelon, 4, 3, 65500, 8 },
            { "CabrelonNoLogicSchematic_xml", KorvelDSPTypeCabrelon, 2, 3, 65500, 8 },
            { "CabrelonNetworkSchematic_xml", KorvelDSPTypeCabrelon, 6, 3, 65500, 8 },
            { "CabrelonNetworkNoLogicSchematic_xml", KorvelDSPTypeCabrelon, 4, 3, 65500, 8 },
            { "CabrelonAEC_Schematic_xml", KorvelDSPTypeCabrelon, 4, 3, 65500, 8 },
            { "Jov_Schematic_xml", KorvelDSPTypeCabrelon, 4, 3, 65501, 16 },
            { "Hanvel_Schematic_xml", KorvelDSPTypeCabrelon, 6, 3, 65501, 16 },
            { "Taldor_1U_Schematic_xml", KorvelDSPTypeTaldor, 6, 116, 65516, 16 },
            { "Taldor_2U_Schematic_xml", KorvelDSPTypeTaldor, 6, 116, 65516, 32 },
            { "Taldor_3U_Schematic_xml", KorvelDSPTypeTaldor, 6, 116, 65516, 64 },
            { "Morvik_Schematic_xml", KorvelDSPTypeTaldor, 6, 116, 65516, 16 },
            { "Qelt_Schematic_xml", KorvelDSPTypeTaldor, 6, 116, 65516, 8 },
            { "Pelvo_Schematic_xml", KorvelDSPTypeTaldor, 6, 116, 65516, 16 },
            { "KorvelIO_Schematic_xml", KorvelDSPTypeTaldor, 4, 116, 65516, 32 },
            // The wall plates run one core; their hardware modules are the plates' own.
            { "QvdIO_XLR_Schematic_xml", KorvelDSPTypeTaldor, 4, 116, 65516, 2, true },
            { "QvdIO_USB_Schematic_xml", KorvelDSPTypeTaldor, 4, 116, 65519, 2, true },
            { "QvdIO_BT_Schematic_xml", KorvelDSPTypeTaldor, 4, 116, 65528, 2, true },
            { "Delfa_AMP_Schematic_xml", KorvelDSPTypeTaldor, 4, 116, 65529, 2, true, 4 },   // four amplifier channels
        };

        // The table covers every schematic the program carries.
        for (int index = 0; index < BinaryData::namedResourceListSize; ++index)
        {
            // Walks the resources built into the program, so a schematic added there without a row
            // in the table fails by name instead of going untested.
            const String name (BinaryData::namedResourceList[index]);
            if (name.endsWith ("Schematic_xml"))
                EXPECT_TRUE (std::any_of (std::begin (cases), std::end (cases), [&name] (const XCase& c) { return name == c.resource; }))
                    << name;
        }

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.resource);
            auto schematic = xmakeSchematic();
            // The capture starts before the load, so the check below for ERROR lines covers all
            // that the loader reports, even when it returns true.
            XLogCapture log;
            ASSERT_TRUE (schematic->XloadContainerXMLFromResource (c.resource)) << log.XgetText();
            EXPECT_EQ (log.XcountLinesContaining ("ERROR"), 0) << log.XgetText();

            EXPECT_EQ (schematic->XgetDSPDeviceType(), c.type);
            EXPECT_EQ (schematic->XgetNumberOfChild(), c.modules);
            // getFirst gives a null pointer for an empty array, and dynamic_cast keeps it null, so
            // a template without children ends at the assertion below.
            auto* inputs = dynamic_cast<XModuleConnectivityComponent*> (schematic->XgetAllChildrenArray().getFirst());
            ASSERT_NE (inputs, nullptr);
            EXPECT_EQ (inputs->XgetObjectID(), c.ioModule);
            EXPECT_EQ (inputs->XgetNumberOfInGroup(), c.channels);

            // The editor builds its views walking the display orders from 0 until the first one no
            // child has: every module of the template is reached that way, in the order of the file.
            const auto idsOf = [] (const Array<XBaseObject*>& children)
            {
                // Component IDs are compared in place of pointers, so a mismatch prints readable
                // lists and a schematic can be checked after it was read back as new objects. A
                // child that is no component still adds an entry, which keeps the two lists
                // equally long.
                StringArray ids;
                for (auto* child : children)
                {
                    auto* component = dynamic_cast<XComponent*> (child);
                    ids.add (component != nullptr ? String (component->XgetComponentID()) : String ("not a component"));
                }
                return ids;
            };
            const auto walkInDisplayOrder = [&idsOf] (const XSchematicContainer& container)
            {
                Array<XBaseObject*> walked;
                int order = 0;
                // Nothing in the loop body changes order, so the call itself moves it on to the
                // next display order. A gap in the numbers ends the walk early: with orders 0, 1
                // and 3 the list would hold two children and differ from the full one.
                while (auto* child = container.XgetNextOrderedObject (order))
                    walked.add (child);
                return idsOf (walked);
            };
            EXPECT_EQ (walkInDisplayOrder (*schematic), idsOf (schematic->XgetAllChildrenArray()));

            auto* hardware = schematic->XgetHardwareModule();
            ASSERT_NE (hardware, nullptr);
            EXPECT_EQ (hardware->XgetObjectID(), c.hardware);
            EXPECT_EQ (hardware->XgetNumberOfInGroup(), c.hardwareChannels > 0 ? c.hardwareChannels : c.channels);
            ASSERT_NE (schematic->XgetCPUModule(), nullptr);
            ASSERT_NE (schematic->XgetSystemModule(), nullptr);
            // The second system module must be there for a Taldor template with two cores and must
            // be missing in all other rows, so both directions are checked at once.
            EXPECT_EQ (schematic->XgetSystemModuleCore2() != nullptr, c.type == KorvelDSPTypeTaldor && ! c.oneCore);

            // The counts a processor gives its fixed modules (the X32's: 96 hardware, 1 system,
            // 64 CPU channels) are kept by a saved file.
            schematic->XsetHardwareModuleNumberOfIO (96, 1, 64, 32, 64);
            // The new counts differ from most template counts: 96 hardware channels against at
            // most 64 in the table. A reread that fell back on the definitions or the template
            // would show at once.
            xsave (*schematic, "Default.xml");
            auto reread = xmakeSchematic();
            ASSERT_TRUE (reread->XloadSchematicXML (folder.getChildFile ("Default.xml")));
            EXPECT_EQ (reread->XgetNumberOfChild(), c.modules);
            EXPECT_EQ (walkInDisplayOrder (*reread), idsOf (reread->XgetAllChildrenArray()));
            ASSERT_NE (reread->XgetHardwareModule(), nullptr);
            EXPECT_EQ (reread->XgetHardwareModule()->XgetNumberOfInGroup(), 96);
            ASSERT_NE (reread->XgetSystemModule(), nullptr);
            EXPECT_EQ (reread->XgetSystemModule()->XgetNumberOfInGroup(), 1);
            ASSERT_NE (reread->XgetCPUModule(), nullptr);
            EXPECT_EQ (reread->XgetCPUModule()->XgetNumberOfInGroup(), 64);
        }
    }

    TEST_F (XSchematicFixture, AFixedModuleWrapperTakesOnlyItsModuleKind)
    {
        // A row names a wrapper, the definition put into it, whether the load succeeds and the
        // line logged if not. The failures cover three sorts of content: a card, an object that is
        // no DSP module, and an ID that has no definition.
        struct XCase { const char* tag; int defID; bool loads; const char* logged; };
        const XCase cases[] = {
            { "HW_COMP", 65516, true, nullptr },
            { "SYS_COMP_CORE2", 65518, true, nullptr },
            { "HW_COMP", 65527, false, "Error loading in hardward module." },      // a card: no compilable module
            { "CPU_COMP", 112000, false, "Error loading in cpu module." },        // a dial
            { "SYS_COMP", 9999999, false, "Error loading in system module." },
            { "SYS_COMP_CORE2", 112005, false, "Error loading in system module core2." },
        };

        for (const auto& item : cases)
        {
            XLogCapture log;
            const String element = String ("<SCHEMATIC DEF_ID=\"130005\"><") + item.tag + "><COMPONENT DEF_ID=\"" + String (item.defID)
                                 + "\" COMP_ID=\"2\"/></" + item.tag + "></SCHEMATIC>";
            auto schematic = xfromElement (element, item.loads);

            // Each wrapper has its own getter, so the tag selects where the module should have
            // arrived. After a refused load that place has to be empty.
            XComponent* stored = nullptr;
            const String tag (item.tag);
            if (tag == "HW_COMP")               stored = schematic->XgetHardwareModule();
            else if (tag == "CPU_COMP")         stored = schematic->XgetCPUModule();
            else if (tag == "SYS_COMP")         stored = schematic->XgetSystemModule();
            else                                stored = schematic->XgetSystemModuleCore2();

            EXPECT_EQ (stored != nullptr, item.loads) << element;
            if (stored != nullptr)
                EXPECT_EQ (stored->XgetObjectID(), (KorvelObjectID) item.defID);
            // The logged text differs for each wrapper, so one matching line also shows that the
            // failure was reported for the right one.
            if (item.logged != nullptr)
                EXPECT_EQ (log.XcountLinesContaining (item.logged), 1) << element;
        }
    }

    // A schematic's children are DSP modules (the cards among them) and drawing elements. Any other
    // object a COMPONENT names (a control-logic block, a device, a panel control, another
    // schematic) would be written under its own tag or compiled as what it is not: the read is
    // refused with a log line naming it. Child elements of other tags are named as skipped, the
    // fixed-module wrappers excepted.
    TEST_F (XSchematicFixture, ReadingTakesDSPModulesAndDrawingElementsOnly)
    {
        // The first two IDs are accepted as children, the other four refused. The last, 130005, is
        // the schematic's own ID, so a schematic cannot be nested in another.
        struct XCase { int defID; bool loads; };
        const XCase cases[] = { { 1, true }, { 70010, true }, { 800100, false }, { 701002, false },
                                { 112000, false }, { 130005, false } };
        for (const auto& item : cases)
        {
            XLogCapture log;
            // The order of the elements matters. The tested COMPONENT comes before CTL_SCHEMATIC,
            // so the log tells whether reading went on after it.
            const String element = "<SCHEMATIC DEF_ID=\"130005\" DSP_TYPE=\"1\"><COMPONENT DEF_ID=\"" + String (item.defID)
                                 + "\" COMP_ID=\"10\" NAME=\"one\"/><CTL_SCHEMATIC/>"
                                   "<HW_COMP><COMPONENT DEF_ID=\"65516\" COMP_ID=\"2\"/></HW_COMP></SCHEMATIC>";
            auto schematic = xfromElement (element, item.loads);
            EXPECT_EQ (schematic->XgetNumberOfChild(), item.loads ? 1 : 0) << element;
            EXPECT_EQ (log.XcountLinesContaining ("XBaseContainer->XloadContainerXML: Object ID " + String (item.defID)
                                                  + " cannot be placed in this container"), item.loads ? 0 : 1) << element;
            // A refused object ends the read at once, so the element behind it is never reached
            // and no skip is logged. With an accepted object the read goes on and names it once.
            EXPECT_EQ (log.XcountLinesContaining ("Skipping element CTL_SCHEMATIC in SCHEMATIC"), item.loads ? 1 : 0) << element;
            // Counting skip lines for any tag gives 1 and not 2 on success, which shows that the
            // HW_COMP wrapper was taken and not reported as skipped.
            EXPECT_EQ (log.XcountLinesContaining ("Skipping element"), item.loads ? 1 : 0) << log.XgetText();
        }
    }

    TEST_F (XSchematicFixture, TheFixedModulesAreFoundOnlyWhenNoChildHasTheirID)
    {
        // The gain module is given component ID 3, the ID that the design at the top gives to its
        // system module. The CPU module has no COMP_ID, so finding it under 1 depends on its role
        // and not on a number that was read.
        auto schematic = xfromElement ("<SCHEMATIC DEF_ID=\"130005\"><COMPONENT DEF_ID=\"1\" COMP_ID=\"3\" NAME=\"Gain\"/>"
                                       "<CPU_COMP><COMPONENT DEF_ID=\"65517\" NAME=\"CPU\"/></CPU_COMP></SCHEMATIC>");
        ASSERT_NE (schematic->XgetChildComponent (3), nullptr);
        EXPECT_EQ (schematic->XgetChildComponent (3)->XgetObjectID(), 1);
        // This schematic has no second system module, so ID 4 finds neither a child nor a fixed
        // module and gives a null pointer.
        EXPECT_EQ (schematic->XgetChildComponent (4), nullptr);
        EXPECT_EQ (schematic->XgetChildComponent (1), schematic->XgetCPUModule());
        EXPECT_EQ (schematic->XgetChildComponentName (1), String ("CPU"));
        // The argument combines bits: 1 alone is refused, while 2 and 8 together, which make 10,
        // are allowed.
        EXPECT_FALSE (schematic->XallowComponentPaste (1));
        EXPECT_TRUE (schematic->XallowComponentPaste (2 | 8));
    }

    //==============================================================================
    // Files and buffers.
    TEST_F (XSchematicFixture, AFailedSaveLeavesTheTargetAndALeftoverTempFileDoesNotStopASave)
    {
        auto schematic = xfromElement (C_design);

        const File target = folder.getChildFile ("Design.xml");
        const String old = "<KORVEL>earlier design</KORVEL>";
        // The target starts with known content, so a failed save that had truncated or partly
        // overwritten it would show in the comparison below.
        ASSERT_TRUE (target.replaceWithText (old));

        // The disk fills after 1 KiB: the new file is several times that.
        EXPECT_EQ (korveltest::underFileSizeLimit (1024, [&schematic, &target] { return schematic->XsaveSchematicXML (target, true); }), 0);
        EXPECT_EQ (target.loadFileAsString(), old);
        // A save that fails must also remove the temporary file it had begun, or each failure
        // would leave one beside the design.
        EXPECT_EQ (korveltest::tempsBeside (target), StringArray());

        // A leftover of the name earlier versions used is never taken for the save's own file.
        ASSERT_TRUE (folder.getChildFile ("temp_Design.xml").replaceWithText ("left over"));
        EXPECT_TRUE (schematic->XsaveSchematicXML (target, true));
        // The leftover is the one temporary file still there, so the save used a name of its own
        // and cleaned it up, and the next line shows that the leftover was not written to either.
        EXPECT_EQ (korveltest::tempsBeside (target), StringArray ("temp_Design.xml"));
        EXPECT_EQ (folder.getChildFile ("temp_Design.xml").loadFileAsString(), String ("left over"));
        EXPECT_TRUE (target.loadFileAsString().contains ("<SCHEMATIC"));
    }

    TEST_F (XSchematicFixture, FilesThatHoldNoSchematicAreRefusedWithTheirLogLineOrMessage)
    {
        // One file is well-formed but has no SCHEMATIC element, the other is not XML at all. Both
        // must end in the same log line and leave the schematic without children.
        const File noSchematic = folder.getChildFile ("Empty.xml");
        ASSERT_TRUE (noSchematic.replaceWithText ("<KORVEL><KORVEL_HEADER XML_TYPE=\"1\"/><PAGE/></KORVEL>"));
        const File notXML = folder.getChildFile ("Text.xml");
        ASSERT_TRUE (notXML.replaceWithText ("just text"));
        const File project = folder.getChildFile ("Project.xml");
        ASSERT_TRUE (project.replaceWithText ("<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"TaldorConsole\"/>"
                                              "<SCHEMATIC DEF_ID=\"130005\"><COMPONENT DEF_ID=\"1\"/></SCHEMATIC></KORVEL>"));

        for (const auto& file : { noSchematic, notXML })
        {
            XLogCapture log;
            auto schematic = xmakeSchematic();
            EXPECT_FALSE (schematic->XloadSchematicXML (file));
            EXPECT_EQ (log.XcountLinesContaining ("XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file!"), 1);
            EXPECT_EQ (schematic->XgetNumberOfChild(), 0);
        }

        // The responder answers message boxes and records their texts. It has to exist before the
        // load below, which reports the refusal in a box and not in a return value alone.
        XModelTest::XScriptedResponder responder;
        auto schematic = xmakeSchematic();
        // Passing the path as a String selects another overload than passing a File. This one
        // looks at the type in the header and refuses the project's 4, although the file does hold
        // a SCHEMATIC.
        EXPECT_FALSE (schematic->XloadSchematicXML (project.getFullPathName()));
        EXPECT_EQ (responder.texts, StringArray { "Invalid Project File. Cannot Open. Please retry with a different file." });
        EXPECT_EQ (schematic->XgetNumberOfChild(), 0);
        EXPECT_TRUE (schematic->XloadSchematicXML (project));   // the file variant reads it regardless of its type
        EXPECT_EQ (schematic->XgetNumberOfChild(), 1);
    }

    TEST_F (XSchematicFixture, BuffersWithoutASchematicFailWithTheirLogLines)
    {
        // The length given decides what is read, not the bytes behind the pointer: the first case
        // points at valid XML but has length 0 and counts as no data. The other two lengths are
        // exact, 5 for the cut-off tag and 24 for the complete text.
        struct XCase { const char* bytes; size_t length; const char* logged; };
        const XCase cases[] = {
            { "<KORVEL/>", 0, "XSchematicContainer->XloadContainerXMLFromDataBuffer: No data." },
            { "<KORV", 5, "XSchematicContainer->XloadContainerXMLFromDataBuffer: Cannot Parse XML from buffer. Buffer size:5 *** Error : " },
            { "<KORVEL><PAGE/></KORVEL>", 24, "XSchematicContainer->XloadContainerXMLFromDataBuffer: Node NOT found:" },
        };

        for (const auto& item : cases)
        {
            XLogCapture log;
            auto schematic = xmakeSchematic();
            EXPECT_FALSE (schematic->XloadContainerXMLFromDataBuffer (item.bytes, item.length));
            EXPECT_EQ (log.XcountLinesContaining (item.logged), 1) << item.bytes;
        }

        XLogCapture log;
        auto schematic = xmakeSchematic();
        EXPECT_FALSE (schematic->XloadContainerXMLFromResource ("NoSuchResource_xml"));
        EXPECT_EQ (log.XcountLinesContaining ("Cannot Parse XML from resource:NoSuchResource_xml *** Error : "), 1);
    }

    TEST_F (XSchematicFixture, ABellaforteModuleListBecomesOneColumnOfModules)
    {
        String error;
        // CHANNEL_PARAM names the control whose size becomes the module's channel count. With
        // numCh named here, the gain control in the second module must be passed over.
        auto definitionElement = XXMLReader::XparseText (String ("<DEFINITION ID=\"2057\" NAME=\"AW_MIXER\" DESC=\"Mixer\" "
                                                                 "CHANNEL_PARAM=\"numCh\"/>"), error);
        ASSERT_NE (definitionElement, nullptr);
        XObjectDefinition::Ptr definition (new XAWDSPModuleDefinition());
        ASSERT_EQ (definition->XloadXML (definitionElement.get()), 2057u);
        // The definition goes into the library shared by the whole process, so it is removed again
        // at the end of the test. Otherwise later tests would find ID 2057 defined.
        ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryAWDSP, 2057, definition));

        // The class ID and sizes are hexadecimal whatever their JSON type: 809 and 0x809 both name 2057.
        const String list = "[{\"mod_name\":\"Mix A\",\"classID\":\"0x809\",\"ctrlList\":[{\"ctrl_name\":\"numCh\",\"size\":\"0x10\"}]},"
                            "{\"mod_name\":\"Mix B\",\"classID\":809,\"ctrlList\":[{\"ctrl_name\":\"gain\",\"size\":3},"
                            "{\"ctrl_name\":\"numCh\",\"size\":12}]},"
                            "{\"mod_name\":\"Mix C\",\"classID\":\"809\",\"ID\":4}]";
        auto schematic = xmakeSchematic();
        ASSERT_TRUE (schematic->XloadContainerAWJsonFromDataBuffer (list.toRawUTF8(), list.getNumBytesAsUTF8()));
        ASSERT_EQ (schematic->XgetNumberOfChild(), 3);

        // The channel counts are the sizes read as hexadecimal: 0x10 gives 16 and a plain 12 gives
        // 18. Mix C has no control list and gets 0.
        const std::pair<const char*, int> expected[] = { { "Mix A", 16 }, { "Mix B", 18 }, { "Mix C", 0 } };
        for (int i = 0; i < 3; ++i)
        {
            auto* module = dynamic_cast<XAWDSPModuleComponent*> (schematic->XgetAllChildrenArray()[i]);
            ASSERT_NE (module, nullptr);
            EXPECT_EQ (module->XgetComponentName(), String (expected[i].first));
            EXPECT_EQ (module->XgetNumberOfChannel(), expected[i].second);
            // Modules are 60 high and stacked 70 apart, so they stand at 10, 80 and 150 with a gap
            // of 10 between them.
            EXPECT_EQ (Rectangle<int> (module->XgetComponentX(), module->XgetComponentY(), module->XgetComponentWidth(),
                                       module->XgetComponentHeight()),
                       Rectangle<int> (10, 10 + 70 * i, 100, 60));
        }

        // A single JSON object in place of a list is accepted but adds no module, and the three
        // that were loaded before stay.
        const String object = "{\"mod_name\":\"Mix\",\"classID\":\"809\"}";
        EXPECT_TRUE (schematic->XloadContainerAWJsonFromDataBuffer (object.toRawUTF8(), object.getNumBytesAsUTF8()));
        EXPECT_EQ (schematic->XgetNumberOfChild(), 3);

        XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryAWDSP, 2057);
    }

    //==============================================================================
    // Card slots.
    TEST_F (XSchematicFixture, CardSlotOperations)
    {
        // Takes the common sizable base, so it serves cards of any kind. It reads the stored
        // position, which is set when a card is placed, without anything being drawn.
        const auto position = [] (XSizableComponent* card) { return Point<int> (card->XgetComponentX(), card->XgetComponentY()); };
        // Reads the labels from the output points, because an input card passes its signals on
        // into the design through its outputs.
        const auto labels = [] (XDSPPhysicalIOCardComponent* card)
        {
            StringArray texts;
            for (int i = 0; i < card->XgetNumberOfOutputConnection(); ++i)
                texts.add (card->XgetOutputPoint (i)->XgetPointLabel());
            return texts;
        };

        // Each case is a closure over a schematic of its own. A fatal assertion inside one returns
        // from that closure only, so the cases after it still run.
        struct XCase
        {
            const char* name;
            std::function<void (XSchematicContainer&, XLogCapture&)> run;
        };

        const XCase cases[] = {
            { "the first cards of each column", [&] (XSchematicContainer& s, XLogCapture&)
              {
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65527, 1, 4));
                  // The output card is expected 150 left of the right edge as it was before that
                  // card went in, so the width has to be read at this point.
                  const int width = s.XgetContainerWidth();
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65526, 2, 4));
                  EXPECT_EQ (position (xcards (s, 1)[0]), Point<int> (10, 40));
                  EXPECT_EQ (position (xcards (s, 2)[0]), Point<int> (width - 150, 40));
              } },
            { "8 points place the next card 130 + 10 below", [&] (XSchematicContainer& s, XLogCapture&)
              {
                  // The second card stands at 40 + 130 + 10 = 180. The heights used in these tests
                  // fit 50 plus 10 for each point: 130 for 8 points and 690 for 64.
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65527, 1, 8));
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65527, 2, 4));
                  EXPECT_EQ (position (xcards (s, 2)[0]), Point<int> (10, 180));
              } },
            { "a same-direction replace takes the old place", [&] (XSchematicContainer& s, XLogCapture&)
              {
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65527, 1, 4));
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65527, 5, 4));
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65523, 1, 8));
                  // The size is checked before the card is looked at, which shows that the old
                  // card was removed and not left beside the new one in the same slot.
                  ASSERT_EQ (xcards (s, 1).size(), 1);
                  EXPECT_EQ (xcards (s, 1)[0]->XgetObjectID(), 65523);
                  EXPECT_EQ (position (xcards (s, 1)[0]), Point<int> (10, 40));
              } },
            { "the serial input card brings its output card", [&] (XSchematicContainer& s, XLogCapture&)
              {
                  const int width = s.XgetContainerWidth();
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65507, 3, 2));
                  const auto cards = xcards (s, 3);
                  // One call fills the slot with two cards, the input in the left column and its
                  // output in the right one. Both carry slot number 3, so code that looks up a
                  // slot must expect more than one card.
                  ASSERT_EQ (cards.size(), 2);
                  EXPECT_EQ (cards[0]->XgetObjectID(), 65507);
                  EXPECT_EQ (cards[1]->XgetObjectID(), 65506);
                  EXPECT_EQ (position (cards[0]), Point<int> (10, 40));
                  EXPECT_EQ (position (cards[1]), Point<int> (width - 150, 40));
              } },
            { "emptying an empty slot fails without renumbering", [&] (XSchematicContainer& s, XLogCapture&)
              {
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65527, 4, 4));
                  // Numbering would give the only card of its type 0, so the 9 is a marker: if it
                  // survives the failed call, no renumbering took place.
                  xcards (s, 4)[0]->XsetCardOrderNumberOfThisType (9);
                  EXPECT_FALSE (s.XreplaceCardModuleToSchematic (XSchematicContainer::C_noCardObjectID, 5, 4));
                  EXPECT_EQ (xcards (s, 4)[0]->XgetCardOrderNumberOfThisType(), 9u);
                  EXPECT_TRUE (s.XreplaceCardModuleToSchematic (XSchematicContainer::C_noCardObjectID, 4, 4));
                  EXPECT_TRUE (xcards (s).isEmpty());
              } },
            { "a second Dante replace only recounts", [&] (XSchematicContainer& s, XLogCapture&)
              {
                  ASSERT_TRUE (s.XreplaceNetworkCardModuleToSchematic (65525, 31, 64));
                  const auto before = xcards (s, 31);
                  ASSERT_EQ (before.size(), 2);
                  EXPECT_EQ (before[1]->XgetObjectID(), 65524);
                  ASSERT_TRUE (s.XreplaceNetworkCardModuleToSchematic (65525, 31, 32));
                  // The arrays hold pointers, so equality means that the same two card objects
                  // remain and only their point count went from 64 to 32. Anything holding on to
                  // these cards stays valid.
                  EXPECT_EQ (xcards (s, 31), before);
                  for (auto* card : before)
                      EXPECT_EQ (card->XgetNumberOfPointsPerCard(), 32u);
              } },
            { "wrong slots are refused with their texts", [&] (XSchematicContainer& s, XLogCapture& log)
              {
                  // Slot 31 belongs to the network call, so the plain call refuses it, and the
                  // network call refuses 32 in turn. The numbers form no simple split: other cases
                  // here place a plain card in slot 32 and network cards in 33 and 34.
                  EXPECT_FALSE (s.XreplaceCardModuleToSchematic (65527, 31, 4));
                  EXPECT_FALSE (s.XreplaceNetworkCardModuleToSchematic (65525, 32, 4));
                  EXPECT_TRUE (xcards (s).isEmpty());
                  EXPECT_EQ (log.XcountErrorLines ("XSchematicContainer::XreplaceCardModuleToSchematic: Slot number larger than system max slot 31"), 1);
                  EXPECT_EQ (log.XcountErrorLines ("XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Invalid slot number for network IO slots32"), 1);
              } },
            { "audio input cards are numbered by slot", [&] (XSchematicContainer& s, XLogCapture&)
              {
                  // The higher slot is filled first on purpose. If numbers followed the order of
                  // placing, slot 4 would keep 0; following the slots, it has to move to 1 when
                  // slot 2 is filled.
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65527, 4, 4));
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65527, 2, 4));
                  EXPECT_EQ (xcards (s, 4)[0]->XgetCardOrderNumberOfThisType(), 1u);
                  EXPECT_EQ (xcards (s, 2)[0]->XgetCardOrderNumberOfThisType(), 0u);
              } },
            { "relay and logic outputs share one sequence", [&] (XSchematicContainer& s, XLogCapture&)
              {
                  // The two cards have different IDs but are numbered together, so the logic
                  // output in slot 2 gets 1 and does not start again at 0.
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65505, 1, 4));
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65522, 2, 4));
                  EXPECT_EQ (xcards (s, 1)[0]->XgetCardOrderNumberOfThisType(), 0u);
                  EXPECT_EQ (xcards (s, 2)[0]->XgetCardOrderNumberOfThisType(), 1u);
              } },
            { "a device input label lands on the card that holds it", [&] (XSchematicContainer& s, XLogCapture&)
              {
                  for (int slot : { 1, 2, 3 })
                      ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65527, slot, 4));
                  const auto untouched = labels (xcards (s, 3)[0]);
                  auto* third = xcards (s, 3)[0];
                  // Index 10 counts from 0 over all input cards of this type. With 4 points to a
                  // card, 10 / 4 is card 2 and 10 % 4 is point 2, so the label lands on the third
                  // point of the third card. Its order number is checked next because the lookup
                  // depends on it.
                  s.XsetPhysicalIOCardModulePointLabel (third->XgetIOType(), KorvelIOBehaviorInput, 10, "Lectern");
                  ASSERT_EQ (third->XgetCardOrderNumberOfThisType(), 2u);
                  auto expected = untouched;
                  expected.set (2, "Lectern");
                  EXPECT_EQ (labels (third), expected);
              } },
            { "a label past a network card's points changes nothing", [&] (XSchematicContainer& s, XLogCapture&)
              {
                  ASSERT_TRUE (s.XreplaceNetworkCardModuleToSchematic (65525, 31, 8));
                  auto* input = xcards (s, 31)[0];
                  const auto before = labels (input);
                  // With 8 points the valid indexes are 0 to 7, so 8 is the first one past the
                  // end. It must be ignored and must not wrap round to point 0, while 7 still
                  // works.
                  s.XsetPhysicalIOCardModulePointLabel (input->XgetIOType(), KorvelIOBehaviorInput, 8, "Past");
                  EXPECT_EQ (labels (input), before);
                  s.XsetPhysicalIOCardModulePointLabel (input->XgetIOType(), KorvelIOBehaviorInput, 7, "Last");
                  EXPECT_EQ (labels (input)[7], String ("Last"));
              } },
            { "clearing all slots leaves slot 0", [&] (XSchematicContainer& s, XLogCapture&)
              {
                  for (int slot : { 0, 1, 24 })
                      ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65527, slot, 4));
                  // Slots 32 and 33 are filled as well, so the clearing is shown to reach past the
                  // ordinary slots, with slot 0 as the one exception.
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65520, 32, 8));
                  ASSERT_TRUE (s.XreplaceNetworkCardModuleToSchematic (65511, 33, 8));
                  s.XclearAllCardModuleFromSchematic();
                  const auto left = xcards (s);
                  ASSERT_EQ (left.size(), 1);
                  EXPECT_EQ (left[0]->XgetCardSlotNumber(), 0);
              } },
            { "a kind that is no card changes nothing", [&] (XSchematicContainer& s, XLogCapture&)
              {
                  ASSERT_TRUE (s.XreplaceCardModuleToSchematic (65527, 1, 4));
                  // ID 1 is an ordinary DSP module. The kind must be checked before the old card
                  // is taken out, or a refused call would leave the slot empty.
                  EXPECT_FALSE (s.XreplaceCardModuleToSchematic (1, 1, 4));
                  ASSERT_EQ (xcards (s, 1).size(), 1);
                  EXPECT_EQ (xcards (s, 1)[0]->XgetObjectID(), 65527);
              } },
        };

        for (const auto& item : cases)
        {
            SCOPED_TRACE (item.name);
            XLogCapture log;
            auto schematic = xtaldorSchematic();
            item.run (*schematic, log);
        }
    }

    // A schematic that an older build's template laid out has its points over the input cards'
    // column: a card placed in it now goes down its column below them, clear of every block, and
    // the canvas makes room for the cards as they are drawn.
    TEST_F (XSchematicFixture, NewCardsKeepClearOfThePointsAlreadyInTheirColumn)
    {
        // The left column holds blocks from 80 to 440, 600 to 800 and 900 to 1580. The widest gap
        // between them is 160, far too little for a 64-point card of height 690.
        const String points[] = {
            "<COMPONENT DEF_ID=\"116\" COMP_ID=\"10\" DISPLAY_ORDER=\"0\" X=\"40\" Y=\"80\" WIDTH=\"120\" HEIGHT=\"360\" NAME=\"Input\" NUM_IN=\"16\"/>",
            "<COMPONENT DEF_ID=\"117\" COMP_ID=\"11\" DISPLAY_ORDER=\"1\" X=\"1400\" Y=\"80\" WIDTH=\"120\" HEIGHT=\"360\" NAME=\"Output\" NUM_IN=\"16\"/>",
            "<COMPONENT DEF_ID=\"118\" COMP_ID=\"12\" DISPLAY_ORDER=\"2\" X=\"40\" Y=\"600\" WIDTH=\"120\" HEIGHT=\"200\" NAME=\"Logic Input\" NUM_IN=\"8\"/>",
            "<COMPONENT DEF_ID=\"63\" COMP_ID=\"14\" DISPLAY_ORDER=\"3\" X=\"40\" Y=\"900\" WIDTH=\"120\" HEIGHT=\"680\" NAME=\"Network Input\" NUM_IN=\"64\"/>",
        };
        auto schematic = xfromElement ("<SCHEMATIC DEF_ID=\"130005\" COMP_ID=\"1\" DSP_TYPE=\"1\" NUM_DSP_CORE=\"2\" CONTAINER_WIDTH=\"1600\" "
                                       "CONTAINER_HEIGHT=\"1200\">" + StringArray (points, 4).joinIntoString ("") + "</SCHEMATIC>");
        ASSERT_EQ (schematic->XgetNumberOfChild(), 4);
        const int width = schematic->XgetContainerWidth();

        // The order of these three calls sets the positions expected below, because each card goes
        // under those already in its column. The two network calls add an input and an output card
        // each and the last adds one output card, which makes the five counted next.
        ASSERT_TRUE (schematic->XreplaceNetworkCardModuleToSchematic (65511, 33, 64));
        ASSERT_TRUE (schematic->XreplaceNetworkCardModuleToSchematic (65509, 34, 64));
        ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65520, 32, 8));
        ASSERT_EQ (xcards (*schematic).size(), 5);

        const auto area = [] (XBaseObject* child)
        {
            auto* block = dynamic_cast<XSizableComponent*> (child);
            return block != nullptr ? Rectangle<int> (block->XgetComponentX(), block->XgetComponentY(), block->XgetComponentWidth(),
                                                      block->XgetComponentHeight())
                                    : Rectangle<int>();
        };
        const auto& children = schematic->XgetAllChildrenArray();
        // Compares each pair of children once, cards and points alike. Rectangles that only share
        // an edge do not intersect in JUCE, so touching blocks would pass here; the exact
        // positions below check the gaps.
        for (int i = 0; i < children.size(); ++i)
            for (int j = i + 1; j < children.size(); ++j)
                EXPECT_FALSE (area (children[i]).intersects (area (children[j])))
                    << area (children[i]).toString() << " over " << area (children[j]).toString();

        // The input cards below the Network Input points, 10 apart; the output cards where the
        // canvas left them room, from the top.
        const auto inputLogic = xcards (*schematic, 33)[0], inputControl = xcards (*schematic, 34)[0];
        ASSERT_TRUE (inputLogic->XisInputCard() && inputControl->XisInputCard());
        // A card of a fixed slot is as wide as its title and label need, never narrower than 100.
        const auto wide = [] (XDSPPhysicalIOCardComponent* card, int height) { return card->XgetWidthForTitleAndLabel (height, 100); };
        // The Network Input block ends at 900 + 680 = 1580, so the first input card starts at
        // 1590. It ends at 2280, which puts the second one at 2290.
        EXPECT_EQ (area (inputLogic).toString(), Rectangle<int> (10, 1590, wide (inputLogic, 690), 690).toString());
        EXPECT_EQ (area (inputControl).toString(), Rectangle<int> (10, 2290, wide (inputControl, 690), 690).toString());
        EXPECT_EQ (area (xcards (*schematic, 33)[1]).toString(), Rectangle<int> (width - 150, 40, wide (xcards (*schematic, 33)[1], 690), 690).toString());
        // The right column is filled from 40: the first output card ends at 730, the second runs
        // from 740 to 1430 and the trigger card follows at 1440.
        EXPECT_EQ (area (xcards (*schematic, 32)[0]).toString(), Rectangle<int> (width - 150, 1440, wide (xcards (*schematic, 32)[0], 130), 130).toString());
        EXPECT_GT (wide (xcards (*schematic, 32)[0], 130), 100) << "\"Action Trigger Module\" and \"Action Trigger\" need more than 100 px";
        // The lowest card ends at 2290 + 690 = 2980, and the canvas grows to keep 200 below it,
        // although the file asked for a height of 1200.
        EXPECT_EQ (schematic->XgetContainerHeight(), 2980 + 200);
    }

    TEST_F (XSchematicFixture, CardOperationsAreRefusedOnFixedIOSchematics)
    {
        XLogCapture log;
        // A new schematic is not of the Taldor type. The card IDs, slots and counts used here all
        // work on a Taldor one, so the type alone is the reason for the refusal.
        auto schematic = xmakeSchematic();
        EXPECT_FALSE (schematic->XreplaceCardModuleToSchematic (65527, 1, 4));
        EXPECT_FALSE (schematic->XreplaceNetworkCardModuleToSchematic (65525, 31, 4));
        EXPECT_TRUE (xcards (*schematic).isEmpty());
        EXPECT_EQ (log.XcountErrorLines ("XSchematicContainer::XreplaceCardModuleToSchematic: Not supported for NON Taldor system. Abort!"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Not supported for NON Taldor system. Abort!"), 1);
    }

    TEST_F (XSchematicFixture, TheSixtyFourChannelDanteBoardPlacesBothDanteCards)
    {
        // The card ID and the point count come from the program's own board table, so a change to
        // that row is tested against what the schematic makes of it.
        auto* board = XEmbeddedTable::XfindDefinition ("KorvelIOBoardConf_xml", 600020);
        ASSERT_NE (board, nullptr);
        const auto cardID = (KorvelObjectID) board->getIntAttribute ("CARD_MODULE_ID");

        auto schematic = xtaldorSchematic();
        // The table names one card only. The output card has to be added by the schematic, as the
        // board's row does not mention it.
        ASSERT_TRUE (schematic->XreplaceNetworkCardModuleToSchematic (cardID, 31, board->getIntAttribute ("NUM_OF_POINTS")));
        const auto cards = xcards (*schematic, 31);
        ASSERT_EQ (cards.size(), 2);
        EXPECT_TRUE (cards[0]->XisInputCard());
        EXPECT_FALSE (cards[1]->XisInputCard());
        EXPECT_EQ (cards[0]->XgetNumberOfPointsPerCard(), 64u);
    }

    //==============================================================================
    // Presets and 3rd-party configurations.
    TEST_F (XSchematicFixture, PresetOperationsReachTheFixedModulesAndRouteByComponentID)
    {
        // The processors' own fixed modules keep no presets; a gain module stands in as hardware.
        auto schematic = xfromElement ("<SCHEMATIC DEF_ID=\"130005\"><COMPONENT DEF_ID=\"1\" COMP_ID=\"10\" NAME=\"Gain\"/>"
                                       "<HW_COMP><COMPONENT DEF_ID=\"1\" COMP_ID=\"2\" NAME=\"Hardware\"/></HW_COMP></SCHEMATIC>");
        auto* hardware = schematic->XgetHardwareModule();
        ASSERT_NE (hardware, nullptr);
        auto* gain = dynamic_cast<XDSPCompilableComponent*> (schematic->XgetChildComponent (10));
        ASSERT_NE (gain, nullptr);

        EXPECT_FALSE (schematic->XhasPresetDefined (5));
        // Preset 5 is stored in the hardware module directly, not through the schematic. The
        // schematic can then report it only by asking its fixed modules, since the gain among its
        // children has none.
        ASSERT_TRUE (hardware->XsetCurrentValueToPreset (5));
        EXPECT_FALSE (gain->XhasPresetDefined (5));
        EXPECT_TRUE (schematic->XhasPresetDefined (5));

        // Called on the schematic, the operation reaches the children and the fixed modules alike,
        // and the removal below has to cover the same set.
        ASSERT_TRUE (schematic->XsetCurrentValueToPreset (8));
        EXPECT_TRUE (hardware->XhasPresetDefined (8) && gain->XhasPresetDefined (8));
        ASSERT_TRUE (schematic->XremovePresetValues (8));
        EXPECT_FALSE (hardware->XhasPresetDefined (8) || gain->XhasPresetDefined (8));

        // An empty source clears the target everywhere.
        EXPECT_TRUE (schematic->XcopyPresetValues (6, 5));
        // The source comes first in the copy call: preset 6 was never set and 5 was, so after the
        // copy 5 is empty, which shows that the target does not keep its old values.
        EXPECT_FALSE (schematic->XhasPresetDefined (5));

        var value (1);
        // The casts select the overload that takes a component ID of 16 bits, and the line after
        // it uses the one with plain integers. Neither 999 nor -1 names a module here, so both
        // must fail and store nothing.
        EXPECT_FALSE (schematic->XsetDataValueToPreset ((uint16) 5, (uint16) 999, (uint8) 1, (uint8) 0, (uint8) 0, (uint8) 1, value));
        EXPECT_FALSE (schematic->XsetDataValueToPreset (5, -1, 1, 0, 0, 1, 1));
        EXPECT_FALSE (schematic->XhasPresetDefined (5));
        // Applying a preset that no module defines still succeeds, so a true result does not mean
        // that any value was changed.
        EXPECT_TRUE (schematic->XapplyOfflinePreset (7));

        XUniqueName names;
        unsigned int count = 0;
        // Setting a configuration fails for an unknown component, while removing one succeeds even
        // when there is nothing to remove. The count is passed on through all of these calls and
        // has to be 0 at the end.
        EXPECT_FALSE (schematic->Xset3rdPartyControlConfig (0, 999, "Gain", names, count));
        EXPECT_TRUE (schematic->Xremove3rdPartyControlConfig (0, 0, names, count));
        EXPECT_TRUE (schematic->Xremove3rdPartyControlConfig (names, count));
        EXPECT_FALSE (schematic->Xhas3rdPartyConfigDefined());
        schematic->Xcheck3rdPartyControlConfigCount (count);
        EXPECT_EQ (count, 0u);
    }

    TEST_F (XSchematicFixture, CloningCopiesTheFixedModulesAndTheDSPTypeOnly)
    {
        auto source = xfromElement (C_design);
        // The card gives the copy a child to check, since the children are cloned along with the
        // fixed modules.
        ASSERT_TRUE (source->XreplaceCardModuleToSchematic (65527, 1, 4));

        auto copy = xmakeSchematic();
        source->XcontainerClone (copy.get());
        EXPECT_EQ (copy->XgetDSPDeviceType(), KorvelDSPTypeTaldor);
        // The source has two cores and the copy keeps the 1 of a new schematic, so a caller that
        // needs the same processor has to set the core count itself.
        EXPECT_EQ (copy->XgetNumberOfDSPCore(), 1u);   // not copied
        ASSERT_NE (copy->XgetHardwareModule(), nullptr);
        // The modules must be separate objects. Each schematic would otherwise change and delete
        // what the other still uses.
        EXPECT_NE (copy->XgetHardwareModule(), source->XgetHardwareModule());
        EXPECT_EQ (copy->XgetSystemModuleCore2()->XgetObjectID(), 65518);

        const auto cards = xcards (*copy);
        ASSERT_EQ (cards.size(), 1);
        XDSPCompilableComponent *hardware = nullptr, *system = nullptr, *cpu = nullptr;
        // A card keeps references to the fixed modules around it. After cloning they must lead to
        // the copy's own modules, or the copied card would still reach into the source and dangle
        // once the source is deleted.
        cards[0]->XgetSystemModules (hardware, system, cpu);
        EXPECT_EQ (hardware, copy->XgetHardwareModule());
        EXPECT_EQ (cpu, copy->XgetCPUModule());
    }
}
