#include "XCabrelonCardTestSupport.h"
#include "KorvelUtility/XUtility.h"

// The design commands of the Cabrelon cards: importing a design file (asked first, signed for a
// device of fixed architecture), exporting the design to a file that reads back equal, and
// importing the design a unit of the model reports through a work file in the data folder that
// is gone afterwards. Only an accepted unit choice imports.
namespace XCabrelonDeviceDesignTestHelpers
{
    using namespace XCabrelonCardTest;

    class XCabrelonDeviceDesignTest : public XCabrelonCardFixture
    {
    protected:
        // The design of a device as its export writes it.
        static String xdesignText (XDSPBaseDevice& device, const File& file)
        {
            EXPECT_TRUE (device.XexportSchematic (file));
            return file.loadFileAsString();
        }

        // A design file of the test: the design of a device with a Gain module.
        File xwriteSourceDesign (KorvelObjectID model, const String& name)
        {
            auto& source = xaddProcessorOrPanel<XBaseDevice> (model, { 400, 300, 200, 120 }, "Source");
            xaddGain (source);
            sourceDevice = &source;
            const auto file = files.getChildFile (name);
            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (dynamic_cast<XDSPBaseDevice&> (source).XexportSchematic (file));
            return file;
        }

        // The same file signed: its digest over the text with the field blank.
        static File xsign (const File& design, const File& target)
        {
            String text = design.loadFileAsString();
            const int end = text.indexOf ("?>");
            const int root = text.indexOf (end, "<");
            const int nameEnd = text.indexOfAnyOf (" >", root);
            const String field = " " + XUtility::C_signatureHashName + "=\"";
            text = text.replaceSection (nameEnd, 0, field + XUtility::C_signatureEmptyHash + "\"");
            const String digest = XUtility::XgenerateArrayHashCode (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
            const String signedText = text.replaceSection (nameEnd + field.length(), digest.length(), digest);
            target.replaceWithData (signedText.toRawUTF8(), signedText.getNumBytesAsUTF8());
            EXPECT_TRUE (XUtility::XvalidateFileSignature (target));
            return target;
        }

        // Whether the device's design is the one of `design` (the export of a device that held it).
        bool xholdsDesignOf (XDSPBaseDevice& device, const File& design)
        {
            const auto now = files.getChildFile ("now.sxml");
            const auto text = xdesignText (device, now);
            now.deleteFile();
            return xcomparable (text) == xcomparable (design.loadFileAsString());
        }

        // The design text without what is not the design: the name of the device it came from,
        // and the block of current values a module read from a file carries (the values
        // themselves stay in the module's presets).
        static String xcomparable (String text)
        {
            const String start ("<PRESET DEF_ID=\"230000\" ID=\"1000\">"), end ("</PRESET>");
            for (int at = text.indexOf (start); at >= 0; at = text.indexOf (start))
            {
                const int close = text.indexOf (at, end);
                if (close < 0)
                    break;
                text = text.replaceSection (at, close + end.length() - at, {});
            }
            return text.replace ("Source", "Hall").removeCharacters ("\r\n");
        }

        // The unit-choice dialog's window, or null.
        static DialogWindow* xselectionWindow()
        {
            return XAsyncUserSelectionDialog::XgetInstance()->findParentComponentOfClass<DialogWindow>();
        }

        // Clicks a button of the unit choice as the user does, through the X server.
        static bool xclickSelectionButton (int label)
        {
            auto* button = GuiTestSupport::findButton (*XAsyncUserSelectionDialog::XgetInstance(), XLabelText::XgetLabel (label));
            if (button == nullptr || ! xclick (button->localPointToGlobal (button->getLocalBounds().getCentre())))
                return false;
            return GuiTestSupport::pumpUntil ([] { return xselectionWindow() == nullptr; });
        }

        File xworkFile (uint64 unitID) const
        {
            return dataFolder.getChildFile ("temp_" + String (unitID) + "_Schematic.xml");
        }

        static String xliteral (int number)    { return XLiteral::XgetString (number); }

        XBaseDevice* sourceDevice = nullptr;
    };
}

using namespace XCabrelonDeviceDesignTestHelpers;

// Importing a design file: asked first; the file chosen in the browse folder, which then follows
// the file; a device of fixed architecture takes only a signed file; the editors of the card are
// closed before the design is replaced; the user learns how it went.
TEST_F (XCabrelonDeviceDesignTest, ImportFromAFileAsksFirstChecksTheSignatureAndReplacesTheDesign)
{
    struct Case
    {
        const char* name;
        KorvelObjectID model;
        bool yes;
        int file;                   // 0 cancelled, 1 unsigned, 2 signed, 3 missing, 4 not a design
        StringArray boxes;          // texts of the boxes after the question
        bool imported;
    };
    const Case cases[] = {
        { "No to the question", C_fixedModelID, false, 1, {}, false },
        { "chooser cancelled", C_fixedModelID, true, 0, {}, false },
        { "unsigned file, fixed architecture", C_fixedModelID, true, 1, { xliteral (142) }, false },
        { "missing file, fixed architecture", C_fixedModelID, true, 3, { xliteral (395) }, false },
        { "signed file, fixed architecture", C_fixedModelID, true, 2, { xliteral (141) }, true },
        { "unsigned file, open architecture", C_openModelID, true, 1, { xliteral (141) }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TearDown();
        SetUp();
        auto& device = xaddProcessorOrPanel<XBaseDevice> (c.model);
        auto& dsp = dynamic_cast<XDSPBaseDevice&> (device);
        const auto unsignedDesign = xwriteSourceDesign (c.model, "designs/unsigned.sxml");
        const auto signedDesign = xsign (unsignedDesign, files.getChildFile ("designs/signed.sxml"));
        const auto before = xdesignText (dsp, files.getChildFile ("before.sxml"));
        auto& shown = xshowCards();
        auto& card = xcabrelonCard (device);

        const File answers[] = { File(), unsignedDesign, signedDesign, files.getChildFile ("designs/missing.sxml") };
        chooser.answer = answers[c.file];
        boxes.answer = c.yes;
        xchoose (card, XCabrelonDeviceGUIComponent::C_itemImportFromFile);

        ASSERT_GE (boxes.texts.size(), 1);
        EXPECT_EQ (boxes.texts[0], xliteral (138));
        EXPECT_EQ (boxes.kinds[0], (int) KorvelMessageBoxYesNo);
        EXPECT_EQ (StringArray (boxes.texts.begin() + 1, boxes.texts.size() - 1), c.boxes) << boxes.texts.joinIntoString ("|");
        EXPECT_EQ (chooser.asked.size(), c.yes ? 1 : 0);
        if (c.yes)
        {
            EXPECT_EQ (chooser.asked[0], "0|" + xliteral (139) + "|*.sxml");
            EXPECT_EQ (chooser.folders[0], files.getFullPathName());
        }
        EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder,
                   c.yes && c.file != 0 ? files.getChildFile ("designs") : files);
        EXPECT_EQ (shown.requests.contains ("destroy child editor card Hall"), c.imported);
        EXPECT_EQ (xholdsDesignOf (dsp, unsignedDesign), c.imported);
        if (! c.imported)
            EXPECT_EQ (xdesignText (dsp, files.getChildFile ("after.sxml")), before);
        chooser.asked.clear();
        chooser.folders.clear();
        boxes.texts.clear();
        boxes.kinds.clear();
    }
}

// A file the import refuses leaves the design as it was and the user reads the import's reason.
TEST_F (XCabrelonDeviceDesignTest, AFileTheImportRefusesChangesNothingAndSaysWhy)
{
    auto& device = xaddProcessorOrPanel<XBaseDevice> (C_openModelID);
    auto& dsp = dynamic_cast<XDSPBaseDevice&> (device);
    const auto before = xdesignText (dsp, files.getChildFile ("before.sxml"));
    xshowCards();
    chooser.answer = files.getChildFile ("notes.sxml");
    chooser.answer.replaceWithText ("these are no design");
    xchoose (xcabrelonCard (device), XCabrelonDeviceGUIComponent::C_itemImportFromFile);

    ASSERT_EQ (boxes.kinds.size(), 2);
    EXPECT_EQ (boxes.kinds[1], (int) KorvelMessageBoxWarning);
    EXPECT_TRUE (boxes.texts[1].isNotEmpty());
    EXPECT_NE (boxes.texts[1], xliteral (141));
    EXPECT_EQ (xdesignText (dsp, files.getChildFile ("after.sxml")), before);
}

// Exporting: the chooser asks where (replacing asks first), the browse folder follows, the file
// is well-formed XML for xmllint and imports back into an equal design; a file that cannot be
// written gives message 136 and no file.
TEST_F (XCabrelonDeviceDesignTest, ExportWritesAFileXmllintAcceptsThatImportsBackEqual)
{
    auto& device = xaddProcessorOrPanel<XBaseDevice> (C_openModelID);
    auto& dsp = dynamic_cast<XDSPBaseDevice&> (device);
    xaddGain (device);
    xshowCards();
    auto& card = xcabrelonCard (device);

    const auto exported = files.getChildFile ("out/hall.sxml");
    exported.getParentDirectory().createDirectory();
    chooser.answer = exported;
    xchoose (card, XCabrelonDeviceGUIComponent::C_itemExportToFile);
    EXPECT_EQ (chooser.asked, StringArray ("1|" + xliteral (135) + "|*.sxml"));
    EXPECT_EQ (boxes.texts, StringArray (xliteral (137)));
    EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, exported.getParentDirectory());
    ASSERT_TRUE (exported.existsAsFile());

    ChildProcess lint;
    ASSERT_TRUE (lint.start (StringArray { "xmllint", "--noout", exported.getFullPathName() }, ChildProcess::wantStdErr));
    const auto complaints = lint.readAllProcessOutput();
    EXPECT_TRUE (lint.waitForProcessToFinish (10000));
    EXPECT_EQ (lint.getExitCode(), 0u) << complaints;

    // Another design in the device, then the exported file back: the design is the exported one.
    xaddGain (device);
    ASSERT_FALSE (xholdsDesignOf (dsp, exported));
    boxes.texts.clear();
    chooser.answer = exported;
    xchoose (card, XCabrelonDeviceGUIComponent::C_itemImportFromFile);
    EXPECT_EQ (boxes.texts, (StringArray { xliteral (138), xliteral (141) }));
    EXPECT_TRUE (xholdsDesignOf (dsp, exported));

    // A folder that is not there: the export fails and says so.
    boxes.texts.clear();
    chooser.answer = files.getChildFile ("nowhere/at/all.sxml");
    xchoose (card, XCabrelonDeviceGUIComponent::C_itemExportToFile);
    EXPECT_EQ (boxes.texts, StringArray (xliteral (136)));
    EXPECT_FALSE (chooser.answer.existsAsFile());

    // Cancelled: nothing is written or said.
    boxes.texts.clear();
    chooser.answer = File();
    xchoose (card, XCabrelonDeviceGUIComponent::C_itemExportToFile);
    EXPECT_TRUE (boxes.texts.isEmpty());
}

// Importing from a unit of the model: the units to choose from, the first preselected; only an
// accepted choice imports, through the work file temp_<ID>_Schematic.xml of the data folder,
// which is gone afterwards whatever happened; an offline unit gives message 284.
TEST_F (XCabrelonDeviceDesignTest, ImportFromAUnitTakesOnlyAnAcceptedChoiceThroughAWorkFileThatGoes)
{
    struct Case
    {
        const char* name;
        int answer;                 // 0 Ok clicked, 1 Cancel clicked, 2 window closed by its title bar
        bool online;
        bool readBack;              // the unit holds a read-back design
        bool staleWorkFile;         // a work file of an earlier run lies in the data folder
        StringArray boxes;
        bool imported;
    };
    const Case cases[] = {
        { "accepted", 0, true, true, false, { xliteral (285) }, true },
        { "accepted over a stale work file", 0, true, true, true, { xliteral (285) }, true },
        { "closed by its title bar", 2, true, true, false, {}, false },
        { "cancelled", 1, true, true, false, {}, false },
        { "unit offline", 0, false, true, false, { xliteral (284) }, false },
        { "nothing read back", 0, true, false, false, { xliteral (136) }, false },
    };
    constexpr uint64 unitID = 0x001C2B0000A1;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TearDown();
        SetUp();
        auto& device = xaddProcessorOrPanel<XBaseDevice> (C_taldorModelID, { 60, 40, 250, 200 }, "Hall");
        auto& dsp = dynamic_cast<XDSPBaseDevice&> (device);
        const auto design = xwriteSourceDesign (C_taldorModelID, "unit.sxml");
        const auto before = xdesignText (dsp, files.getChildFile ("before.sxml"));

        // The unit reports the source design as its schematic.
        xaddUnit ({ unitID, "Rack", C_taldorModel, c.online, true, {} });
        xaddUnit ({ unitID + 1, "Other", C_fixedModel, true, false, {} });
        if (c.readBack)
        {
            auto* source = dynamic_cast<XTaldorDSPDevice*> (sourceDevice);
            ASSERT_NE (source, nullptr);
            const auto schematicFile = files.getChildFile ("schematic.xml");
            ASSERT_TRUE (source->XgetSchematic()->XsaveSchematicXML (schematicFile, true));
            xtaldorProxy (unitID)->xholdSchematic (MemoryBlock (schematicFile.loadFileAsString().toRawUTF8(),
                                                                        schematicFile.loadFileAsString().getNumBytesAsUTF8()));
        }
        if (c.staleWorkFile)
            xworkFile (unitID).replaceWithText ("an earlier import's leftovers");

        auto& shown = xshowCards();
        auto& card = xcabrelonCard (device);
        const auto rows = xprepareMenu (card);
        ASSERT_NE (xfindRow (rows, XCabrelonDeviceGUIComponent::C_itemImportFromDevice), nullptr);
        EXPECT_EQ (card.XgetImportCandidateList(), Array<int64> ((int64) unitID));

        bool workFileDuringImport = false;
        boxes.onBox = [&] (KorvelMessageBoxKind, const String&) { workFileDuringImport = xworkFile (unitID).existsAsFile(); };
        xchoose (card, XCabrelonDeviceGUIComponent::C_itemImportFromDevice);
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return xselectionWindow() != nullptr && xselectionWindow()->isShowing(); }));
        EXPECT_EQ (xselectionWindow()->getName(), XLabelText::XgetLabel (546));
        EXPECT_EQ (XAsyncUserSelectionDialog::XgetInstance()->XgetSelectedIndex(), 0);
        auto* options = GuiTestSupport::findChild<ComboBox> (*XAsyncUserSelectionDialog::XgetInstance());
        ASSERT_NE (options, nullptr);
        EXPECT_EQ (options->getNumItems(), 1);
        EXPECT_EQ (options->getItemText (0), "Rack <" + macTextOf (unitID) + ">");
        xscreenshot (String ("cabrelon-card-unit-choice-") + String (c.name).replace (" ", "-"));

        if (c.answer == 2)
        {
            ASSERT_TRUE (GuiTestSupport::closeLikeWindowManager (*xselectionWindow()));
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return xselectionWindow() == nullptr; }));
        }
        else
        {
            ASSERT_TRUE (xclickSelectionButton (c.answer == 0 ? 79 : 80));
        }
        GuiTestSupport::pumpMessages (30);

        EXPECT_EQ (boxes.texts, c.boxes);
        EXPECT_EQ (workFileDuringImport, c.imported);
        EXPECT_FALSE (xworkFile (unitID).existsAsFile());
        EXPECT_EQ (shown.requests.contains ("destroy child editor card Hall"), c.imported);
        if (c.imported)
            EXPECT_TRUE (xholdsDesignOf (dsp, design));
        else
            EXPECT_EQ (xdesignText (dsp, files.getChildFile ("after.sxml")), before);
        boxes.onBox = nullptr;
        boxes.texts.clear();
    }
}

// The card listens for the unit choice's end only until the first dialog end it hears: another
// dialog's end (ID 3 announces an imported design) takes it off the list, so the choice accepted
// afterwards imports nothing; a card destroyed while its choice is open hears nothing either.
TEST_F (XCabrelonDeviceDesignTest, TheCardHearsOneDialogEndAndNoneOnceItIsGone)
{
    constexpr uint64 unitID = 0x001C2B0000B1;
    auto& device = xaddProcessorOrPanel<XBaseDevice> (C_taldorModelID, { 60, 40, 250, 200 }, "Hall");
    auto& dsp = dynamic_cast<XDSPBaseDevice&> (device);
    const auto before = xdesignText (dsp, files.getChildFile ("before.sxml"));
    xaddUnit ({ unitID, "Rack", C_taldorModel, true, true, {} });
    xshowCards();
    auto& card = xcabrelonCard (device);
    xprepareMenu (card);

    xchoose (card, XCabrelonDeviceGUIComponent::C_itemImportFromDevice);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return xselectionWindow() != nullptr && xselectionWindow()->isShowing(); }));
    XModalDialog::XdialogExitCallback (0, XCabrelonDeviceGUIComponent::C_importedNoticeDialogID);
    EXPECT_EQ (boxes.texts, StringArray (xliteral (141)));
    ASSERT_TRUE (xclickSelectionButton (79));
    GuiTestSupport::pumpMessages (30);
    EXPECT_EQ (boxes.texts, StringArray (xliteral (141)));

    // Open again, then the card goes with its editor before the user answers.
    boxes.texts.clear();
    xchoose (card, XCabrelonDeviceGUIComponent::C_itemImportFromDevice);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return xselectionWindow() != nullptr && xselectionWindow()->isShowing(); }));
    editor.reset();
    ASSERT_TRUE (xclickSelectionButton (79));
    GuiTestSupport::pumpMessages (30);
    EXPECT_TRUE (boxes.texts.isEmpty());
    EXPECT_FALSE (xworkFile (unitID).existsAsFile());
    EXPECT_EQ (xdesignText (dsp, files.getChildFile ("after.sxml")), before);
}
