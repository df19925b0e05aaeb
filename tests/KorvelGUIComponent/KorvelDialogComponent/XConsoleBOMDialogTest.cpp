#include "XConsoleExportDialogTestSupport.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleBOMDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/FileWriting.h"
#include "support/HiddenResource.h"

/*  The bill-of-materials dialog over a project whose two system components file scripted lines:
    an amplifier with three inputs (two on cable 4, one on cable 0) and a speaker on cable -1. The
    table, the export through a real click, the workbook read back, and the failures. */
namespace
{
    using namespace exportdialogtest;

    // A system component whose bill-of-materials lines are the test's.
    class XScriptedBOMComponent : public XSystemComponent
    {
    public:
        void XfillBOMList (XBOMData* entry, bool, bool& added, Array<XBOMData*>& list, bool, int& mainCount, int&) override
        {
            ++mainCount;
            for (size_t i = 0; i < lines.size(); ++i)
            {
                auto* line = i == 0 ? entry : new XBOMData();
                *line = lines[i];
                line->equipmentNumber = mainCount;
                list.add (line);
            }
            added = true;
        }

        std::vector<XBOMData> lines;
    };

    XBOMData xline (const String& name, const String& maker, const String& model, const String& options, const String& input,
                    int cable, const String& wire = "Cat5", const String& id = "C-4", const String& length = "10m",
                    const String& description = "Stage")
    {
        XBOMData line;
        line.deviceName = name;
        line.manufacturer = maker;
        line.model = model;
        line.deviceOptions = options;
        line.inputConnection = input;
        line.cableNumber = cable;
        line.wireType = wire;
        line.cableID = id;
        line.cableLength = length;
        line.cableDescription = description;
        return line;
    }

    class XConsoleBOMDialogTest : public XExportDialogFixture
    {
    protected:
        void SetUp() override
        {
            XExportDialogFixture::SetUp();
            if (IsSkipped())
                return;
            project->XsetName ("Hall & Co");
            project->XsetProjectCompanyName ("Acme");
            project->XsetProjectAuthor ("Ann");
        }

        void TearDown() override
        {
            XExportDialogFixture::TearDown();
            XConsoleBOMDialog::XclearInstance();
        }

        void xaddDevices()
        {
            auto* amp = new XScriptedBOMComponent();
            amp->XsetName ("Amp");
            amp->lines = { xline ("Amp <1>", "Acme & Co", "A-300", "Dante", "Input 1(XLR)", 4),
                           xline ("Amp <1>", "Acme & Co", "A-300", "Dante", "Input 2(XLR)", 4),
                           xline ("Amp <1>", "Acme & Co", "A-300", "Dante", "Input 3(XLR)", 0, "X", "Y", "Z", "W") };
            project->XaddChild (amp);
            auto* speaker = new XScriptedBOMComponent();
            speaker->XsetName ("Speaker");
            speaker->lines = { xline ("Speaker", "", "", "", "None", -1, "X", "Y", "Z", "W") };
            project->XaddChild (speaker);
        }

        XConsoleBOMDialog& xopen()
        {
            auto* dialog = XConsoleBOMDialog::XgetInstance();
            dialog->XsetDialogID (C_dialogID);
            dialog->XsetupDialog (project.get());
            xshow (*dialog, "Bill of Materials");
            return *dialog;
        }
    };
}

// The table shows a device's number, name, maker, model and options on its first line only, a
// cable number on the first of consecutive lines of that cable, and no cable columns for cables
// 0 and -1; the rows alternate with the grey of odd rows.
TEST_F (XConsoleBOMDialogTest, TableShowsTheLinesOfEachDevice)
{
    xaddDevices();
    auto& dialog = xopen();
    auto& screen = dialog.XgetScreen();
    ASSERT_EQ (screen.getNumRows(), 4);
    EXPECT_EQ (dialog.getWidth(), 900);
    EXPECT_EQ (screen.getWidth(), 880);
    EXPECT_TRUE (screen.XgetExportButton().isEnabled());

    const std::vector<StringArray> expected {
        { "1", "Amp <1>", "Acme & Co", "A-300", "Dante", "Input 1(XLR)", "4", "Cat5", "C-4", "10m", "Stage" },
        { "", "", "", "", "", "Input 2(XLR)", "", "Cat5", "C-4", "10m", "Stage" },
        { "", "", "", "", "", "Input 3(XLR)", "", "", "", "", "" },
        { "2", "Speaker", "", "", "", "None", "", "", "", "", "" },
    };
    for (int row = 0; row < 4; ++row)
    {
        StringArray shown;
        for (int column = 1; column <= XConsoleBOMScreen::C_columnCount; ++column)
            shown.add (screen.XgetCellText (row, column));
        EXPECT_EQ (shown, expected[(size_t) row]) << row;
    }
    StringArray headers;
    for (int column = 1; column <= XConsoleBOMScreen::C_columnCount; ++column)
        headers.add (screen.XgetTable().getHeader().getColumnName (column));
    EXPECT_EQ (headers, StringArray ({ "Items", "Device Name", "Manufacturer", "Model/Part", "Device Options", "Input Connections",
                                       "Cable #", "Wire Type", "Cable ID", "Cable Length", "Description" }));

    auto& table = screen.XgetTable();
    const auto pixels = xscreenPixels ("bom-dialog-table", { xcellPoint (table, 2, 1, { 20, 10 }), xcellPoint (table, 3, 3, { 60, 10 }),
                                                            xcellPoint (table, 7, 2, { 10, 10 }) });
    EXPECT_EQ (pixels[0], C_oddRow);
    EXPECT_EQ (pixels[1], C_oddRow);
    EXPECT_NE (pixels[2], C_oddRow);

    // Deactivated, the screen holds nothing and cannot export.
    dialog.XdeactivateDialog();
    EXPECT_EQ (screen.getNumRows(), 0);
    EXPECT_FALSE (screen.XgetExportButton().isEnabled());
}

// A project without devices: an empty table and no export.
TEST_F (XConsoleBOMDialogTest, EmptyProjectCannotExport)
{
    auto& dialog = xopen();
    EXPECT_EQ (dialog.XgetScreen().getNumRows(), 0);
    EXPECT_FALSE (dialog.XgetScreen().XgetExportButton().isEnabled());
}

// Export through a real click: the chooser asks with message 186, the success names the file, and
// the workbook holds the rows as the table does, cable rows only for cable 4.
TEST_F (XConsoleBOMDialogTest, ExportWritesTheWorkbook)
{
    xaddDevices();
    auto& dialog = xopen();
    const File target = out.getChildFile ("hall.xlsx");
    chooser.answer = target;
    XSystemSetting::XgetInstance()->lastBrowsedFolder = out.getChildFile ("start");

    xclickForMessage (dialog.XgetScreen().XgetExportButton());
    ASSERT_EQ (chooser.asked, StringArray ({ XLiteral::XgetString (186) + " *.xlsx save" }));
    EXPECT_EQ (chooser.folders[0], out.getChildFile ("start").getFullPathName());
    EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, out);
    ASSERT_EQ (responder.texts, StringArray ({ XLiteral::XgetString (187) + target.getFullPathName() }));
    EXPECT_EQ (responder.kinds[0], KorvelMessageBoxInfo);
    GuiTestSupport::screenshot ("bom-dialog-exported");

    const auto book = officereadback::readWorkbook (target);
    ASSERT_TRUE (book.ok) << book.error;
    ASSERT_EQ (book.sheets.size(), 2u);
    const auto& equipment = book.sheets[0].rows;
    ASSERT_EQ (equipment.size(), 11u);
    EXPECT_EQ (equipment[1][1], "Hall & Co");
    EXPECT_EQ (equipment[7], StringArray ({ "1", "Amp <1>", "Acme & Co", "A-300", "Dante", "Input 1(XLR)", "Cable 4" }));
    EXPECT_EQ (equipment[8], StringArray ({ " ", " ", " ", " ", " ", "Input 2(XLR)", "Cable 4" }));
    EXPECT_EQ (equipment[9], StringArray ({ " ", " ", " ", " ", " ", "Input 3(XLR)", " " }));
    EXPECT_EQ (equipment[10], StringArray ({ "2", "Speaker", " ", " ", " ", "None", " " }));
    const auto& cables = book.sheets[1].rows;
    ASSERT_EQ (cables.size(), 9u);
    EXPECT_EQ (cables[7], StringArray ({ "4", "Cat5", "C-4", "10m", "Stage" }));
    EXPECT_EQ (cables[8], cables[7]);
}

// Cancelling the chooser writes and shows nothing; a template that cannot be prepared and a file
// that cannot be written are each told in warning 188, and the file that was there stays.
TEST_F (XConsoleBOMDialogTest, FailuresAreTold)
{
    xaddDevices();
    auto& dialog = xopen();
    auto& button = dialog.XgetScreen().XgetExportButton();
    const File target = out.getChildFile ("kept.xlsx");
    ASSERT_TRUE (target.replaceWithText ("old"));

    chooser.answer = File();
    button.triggerClick();
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return chooser.asked.size() == 1; }));
    GuiTestSupport::pumpMessages (50);
    EXPECT_TRUE (responder.texts.isEmpty());

    chooser.answer = target;
    // The target cannot be replaced: a link of another user stands at its name, leading to the
    // file that was there.
    const File real = out.getChildFile ("real.xlsx");
    ASSERT_TRUE (target.moveFileTo (real));
    if (! korveltest::plantLinkOfAnotherUser (target, real))
        GTEST_SKIP() << "only root can make a link of another user here";
    xclickForMessage (button);
    EXPECT_EQ (responder.texts.joinIntoString ("|"), XLiteral::XgetString (188));
    EXPECT_EQ (responder.kinds.back(), KorvelMessageBoxWarning);
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (korveltest::tempsBeside (target), StringArray());

    korveltest::ScopedHiddenResource hidden ("BOM_Excel_xlsx");
    const int asked = chooser.asked.size();
    xclickForMessage (button);
    EXPECT_EQ (responder.texts[1], XLiteral::XgetString (188));
    EXPECT_EQ (chooser.asked.size(), asked);
}
