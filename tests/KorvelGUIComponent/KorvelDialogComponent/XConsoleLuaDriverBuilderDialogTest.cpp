#include "XConsoleDialogTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleLuaDriverBuilderDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/FileWriting.h"
#include <optional>

/*  The Lua driver list as the designer meets it: the dialog in its modal window, its buttons
    pressed with the real pointer, driver files chosen through the file-chooser seam, every box
    answered and recorded, the drivers in a data folder of the test's own. */
namespace XConsoleLuaDriverBuilderDialogTest
{
    using List = XConsoleLuaDriverListScreen;

    class XLuaDriverListTest : public XConsoleDialogTest::XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            dataFolder.emplace();
            savedInstalled = xinstalledIDs();
            savedFolder = XSystemSetting::XgetInstance()->lastBrowsedFolder;
            XSystemSetting::XgetInstance()->lastBrowsedFolder = dataFolder->folder;
        }

        void TearDown() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::TearDown();
            XConsoleLuaDriverBuilderDialog::XclearInstance();
            auto* settings = XSystemSetting::XgetInstance();
            for (auto id : xinstalledIDs())
                if (! savedInstalled.contains (id))
                    settings->XremoveLocallyInstalledLuaDriverID (id);
            settings->lastBrowsedFolder = savedFolder;
            dataFolder.reset();
        }

        static Array<uint32> xinstalledIDs()
        {
            Array<uint32> ids;
            XSystemSetting::XgetInstance()->XgetListOfLocallyInstalledLuaDriverID (ids);
            return ids;
        }

        // A driver document saved to the file, with these identity texts.
        static bool xsaveDriver (const File& file, unsigned int id, const String& name, const String& description)
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (130026, nullptr, nullptr));
            auto* document = dynamic_cast<XLuaDriverContainer*> (made.get());
            if (document == nullptr)
                return false;
            document->XsetDriverID (id);
            document->XsetDriverName (name);
            document->XsetDriverDescription (description);
            document->XsetDriverManufacturer ("Orvane");
            file.getParentDirectory().createDirectory();
            return document->XsaveDriverXML (file.getFullPathName());
        }

        // A driver installed in the library from its cache file.
        static void xinstall (unsigned int id, const String& name)
        {
            ASSERT_TRUE (xsaveDriver (File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id)), id, name, name + " description"));
            String errors;
            ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreloadDeviceAndDriverFromLocallyInstalledList ({ id }, errors)) << errors;
        }

        // The dialog set up and shown in its modal window.
        XConsoleLuaDriverBuilderDialog& xopen()
        {
            auto* dialog = XConsoleLuaDriverBuilderDialog::XgetInstance();
            dialog->XsetupDialog();
            xshow (*dialog, "Lua Device drivers.");
            return *dialog;
        }

        static List& xlist()    { return *XConsoleLuaDriverBuilderDialog::XgetListScreen(); }

        // The row of the driver, or -1.
        static int xrow (unsigned int id)
        {
            for (int row = 0; row < xlist().getNumRows(); ++row)
                if (xlist().XgetCellText (row, List::C_idColumn) == String (id))
                    return row;
            return -1;
        }

        static XButtonTableComponent* xcell (int row, int column)
        {
            return dynamic_cast<XButtonTableComponent*> (xlist().XgetTable().getCellComponent (column, row));
        }

        // A real click on a button, and what it posted handled. The pointer is moved without
        // waiting for the move: a second click at the same place would wait for ever.
        static bool xclick (Component& button)
        {
            const auto at = button.localPointToGlobal (button.getLocalBounds().getCentre());
            const bool ok = GuiTestSupport::runXdotool ({ "mousemove", String (at.x), String (at.y) })
                            && GuiTestSupport::pumpPosted()
                            && GuiTestSupport::runXdotool ({ "click", "1" });
            GuiTestSupport::pumpPosted();
            GuiTestSupport::pumpMessages (30);
            return ok;
        }

        // Brings the row into view and clicks the button of its cell.
        static bool xclickCell (unsigned int id, int column)
        {
            const int row = xrow (id);
            if (row < 0)
                return false;
            xlist().XgetTable().scrollToEnsureRowIsOnscreen (row);
            GuiTestSupport::pumpMessages (30);
            auto* cell = xcell (row, column);
            return cell != nullptr && xclick (*cell->XgetUIComponent());
        }

        int xcount (KorvelMessageBoxKind kind) const
        {
            return (int) std::count (responder.kinds.begin(), responder.kinds.end(), kind);
        }

        std::optional<XTaldorDSPDeviceTest::DataFolder> dataFolder;
        XWidgetTest::XScriptedFileChooser chooser;
        Array<uint32> savedInstalled;
        File savedFolder;
    };
}

using namespace XConsoleLuaDriverBuilderDialogTest;

// Official and custom rows with the buttons of their state, "N/A" where a button column has
// none; "Custom" in red, odd rows on 0xffeeeeee, the Delete button pink (read from a screenshot).
TEST_F (XLuaDriverListTest, RowsShowTheDriversWithTheButtonsOfTheirState)
{
    xinstall (4000501, "OfficialCached");
    xinstall (4500401, "CustomCached");
    xinstall (4500402, "CustomNotCached");
    xinstall (4500403, "CustomLoading");
    if (HasFatalFailure())
        return;
    auto* library = XDefinitionLibraryManager::XgetInstance();
    File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (4500402)).deleteFile();
    library->XgetLuaDeviceDriverDefinition (4500402)->XupdateDriverDefinitionStatus();
    File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (4500403)).deleteFile();
    library->XgetLuaDeviceDriverDefinition (4500403)->XupdateDriverDefinitionStatus();
    library->XgetLuaDeviceDriverDefinition (4500403)->XsetDriverLoading (true);

    auto& dialog = xopen();
    EXPECT_EQ (dialog.getWidth(), 1000);
    EXPECT_EQ (dialog.XgetDoneButton().getBounds(), Rectangle<int> (463, 661, 70, 30));
    EXPECT_EQ (XConsoleLuaDriverBuilderDialog::XgetScrollWindow()->getBounds(), Rectangle<int> (0, 0, 996, 646));
    EXPECT_EQ (xlist().getBounds().getWidth(), 976);
    EXPECT_EQ (xlist().XgetImportButton().getBounds(), Rectangle<int> (766, 20, 100, 30));
    EXPECT_EQ (xlist().XgetCreateButton().getBounds(), Rectangle<int> (866, 20, 100, 30));
    EXPECT_EQ (xlist().XgetTable().getHeader().getNumColumns (true), 12);

    struct Case
    {
        unsigned int id;
        const char* type;
        const char* installed;      // the text of the "Driver Installed" button
        bool installedEnabled;
        const char* buttons[4];     // Edit, Copy, Export, Delete: the button text or "N/A"
    };
    const Case cases[] = {
        { 4000501, "Official", "Installed", false, { "N/A", "Copy", "N/A", "N/A" } },
        { 4500401, "Custom", "Installed", false, { "Edit", "Copy", "Export", "Delete" } },
        { 4500402, "Custom", "Load Driver", true, { "N/A", "N/A", "N/A", "Delete" } },
        { 4500403, "Custom", "Loading ...", false, { "N/A", "N/A", "N/A", "Delete" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const int row = xrow (c.id);
        ASSERT_GE (row, 0);
        xlist().XgetTable().scrollToEnsureRowIsOnscreen (row);
        GuiTestSupport::pumpMessages (20);
        EXPECT_EQ (xlist().XgetCellText (row, List::C_typeColumn), c.type);
        EXPECT_EQ (xlist().XgetCellText (row, List::C_manufacturerColumn), "Orvane");
        EXPECT_EQ (xlist().XgetCellText (row, List::C_versionColumn), "1.0.0");
        auto* installed = xcell (row, List::C_installedColumn);
        ASSERT_NE (installed, nullptr);
        EXPECT_EQ (dynamic_cast<Button*> (installed->XgetUIComponent())->getButtonText(), c.installed);
        EXPECT_EQ (installed->XgetUIComponent()->isEnabled(), c.installedEnabled);
        for (int i = 0; i < 4; ++i)
        {
            auto* cell = xcell (row, List::C_editColumn + i);
            const String shown = cell != nullptr ? dynamic_cast<Button*> (cell->XgetUIComponent())->getButtonText()
                                                 : xlist().XgetCellText (row, List::C_editColumn + i);
            EXPECT_EQ (shown, c.buttons[i]) << "column " << List::C_editColumn + i;
        }
    }

    // "Load Driver" does nothing.
    const int before = xlist().getNumRows();
    ASSERT_TRUE (xclickCell (4500402, List::C_installedColumn));
    EXPECT_EQ (xlist().getNumRows(), before);
    EXPECT_TRUE (responder.texts.isEmpty());

    // The custom row at the top of the view, and its neighbour, as the screenshot shows them.
    const int custom = xrow (4500401);
    xlist().XgetTable().scrollToEnsureRowIsOnscreen (custom);
    GuiTestSupport::pumpMessages (30);
    auto& table = xlist().XgetTable();
    const auto typeCell = table.getCellPosition (List::C_typeColumn, custom, true);
    const auto deleteCell = table.getCellPosition (List::C_deleteColumn, custom, true);
    const auto oddRow = custom % 2 == 1 ? custom : (custom + 1 < table.getNumRows() ? custom + 1 : custom - 1);
    const auto oddDescription = table.getCellPosition (List::C_descriptionColumn, oddRow, true);
    const auto screen = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("LuaDriverList"));
    ASSERT_TRUE (screen.isValid());
    const auto at = [&] (Rectangle<int> cell, int x, int y)
    {
        const auto p = table.localPointToGlobal (cell.getPosition() + Point<int> (x, y));
        return Colour (GuiTestSupport::pixelAt (screen, p.x, p.y));
    };
    int red = 0, pink = 0;
    for (int y = 2; y < typeCell.getHeight() - 2; ++y)
        for (int x = 2; x < typeCell.getWidth() - 2; ++x)
        {
            const auto colour = at (typeCell, x, y);
            red += colour.getRed() > 180 && colour.getGreen() < 90 && colour.getBlue() < 90 ? 1 : 0;
        }
    for (int y = 3; y < deleteCell.getHeight() - 3; ++y)
        for (int x = 3; x < deleteCell.getWidth() - 3; ++x)
        {
            const auto colour = at (deleteCell, x, y);
            pink += colour.getRed() > 200 && colour.getGreen() > 140 && colour.getGreen() < 215 && colour.getBlue() > 150 ? 1 : 0;
        }
    EXPECT_GT (red, 5);
    EXPECT_GT (pink, 30);
    EXPECT_EQ (at (oddDescription, oddDescription.getWidth() - 10, oddDescription.getHeight() / 2).getARGB(), 0xffeeeeeeu);
    EXPECT_EQ (at (oddDescription, oddDescription.getWidth() - 1, oddDescription.getHeight() / 2).getARGB(), Colours::grey.getARGB());
}

// An import asks for a file; a file that is not a driver file, or one that does not read as a
// driver document, is refused with message 449 and saves nothing; a driver file is saved as the
// next custom ID's cache file, read into the library and shown; the same driver again is refused
// with its signature's details.
TEST_F (XLuaDriverListTest, ImportsSaveTheNextCustomIDsAndRefuseBadFilesAndTheSameDriver)
{
    const auto folder = dataFolder->folder.getChildFile ("import");
    folder.createDirectory();
    const auto plain = folder.getChildFile ("plain.xml");
    plain.replaceWithText ("<KORVEL TYPE=\"3\"/>");
    const auto first = folder.getChildFile ("first.xml");
    const auto second = folder.getChildFile ("second.xml");
    ASSERT_TRUE (xsaveDriver (first, 4599001, "ImportedOne", "First imported driver"));
    ASSERT_TRUE (xsaveDriver (second, 4599002, "ImportedTwo", "Second imported driver"));
    const auto broken = folder.getChildFile ("broken.xml");
    broken.replaceWithText (first.loadFileAsString().replace ("LIBRARY", "LIBRARX"));

    xopen();
    const auto next = XLuaDeviceDriverDefinition::XgetNextCustomDriverID();
    const auto cacheOf = [] (unsigned int id) { return File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id)); };

    // Cancelled: nothing asked, nothing saved.
    chooser.answer = File();
    ASSERT_TRUE (xclick (xlist().XgetImportButton()));
    EXPECT_EQ (chooser.asked, StringArray (String (List::C_importTitle) + " *.xml open"));
    EXPECT_EQ (chooser.folders[0], dataFolder->folder.getFullPathName());
    EXPECT_TRUE (responder.texts.isEmpty());

    for (const auto& bad : { plain, broken, folder.getChildFile ("missing.xml") })
    {
        SCOPED_TRACE (bad.getFileName());
        responder.texts.clear();
        chooser.answer = bad;
        ASSERT_TRUE (xclick (xlist().XgetImportButton()));
        EXPECT_EQ (responder.texts, StringArray (bad.getFullPathName() + XLiteral::XgetString (449)));
        EXPECT_FALSE (cacheOf (next).exists());
        EXPECT_EQ (XLuaDeviceDriverDefinition::XgetNextCustomDriverID(), next);
    }
    EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, folder);

    struct Case
    {
        File file;
        unsigned int id;
        const char* name;
    };
    const Case imports[] = { { first, next, "ImportedOne" }, { second, next + 1, "ImportedTwo" } };
    for (const auto& c : imports)
    {
        SCOPED_TRACE (c.name);
        responder.texts.clear();
        chooser.answer = c.file;
        ASSERT_TRUE (xclick (xlist().XgetImportButton()));
        EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (447) + String (c.id)));
        EXPECT_TRUE (cacheOf (c.id).existsAsFile());
        EXPECT_EQ (cacheOf (c.id).getFileName(), "Lua_" + String (c.id) + ".xml");
        // Read into the library: the refreshed list shows it, cached and custom.
        const int row = xrow (c.id);
        ASSERT_GE (row, 0);
        EXPECT_EQ (xlist().XgetCellText (row, List::C_nameColumn), c.name);
        EXPECT_EQ (xlist().XgetCellText (row, List::C_typeColumn), "Custom");
        xlist().XgetTable().scrollToEnsureRowIsOnscreen (row);
        GuiTestSupport::pumpMessages (20);
        ASSERT_NE (xcell (row, List::C_editColumn), nullptr);
        EXPECT_TRUE (xinstalledIDs().contains (c.id));
    }

    // The first driver again: its signature is installed.
    responder.texts.clear();
    chooser.answer = first;
    ASSERT_TRUE (xclick (xlist().XgetImportButton()));
    const String expected = XLiteral::XgetString (464) + String (next) + "\n"
                            + "      - " + XLabelText::XgetLabel (405) + "First imported driver\n"
                            + "      - " + XLabelText::XgetLabel (24) + "Orvane\n"
                            + "      - " + XLabelText::XgetLabel (401)
                            + XDefinitionLibraryManager::XgetInstance()->XgetLuaDeviceDriverDefinition (next)->XgetDriverAuthor() + "\n"
                            + "      - " + XLabelText::XgetLabel (935)
                            + XDefinitionLibraryManager::XgetInstance()->XgetLuaDeviceDriverDefinition (next)->XgetDriverCreateDate() + "\n"
                            + XLiteral::XgetString (465);
    EXPECT_EQ (responder.texts, StringArray (expected));
    EXPECT_FALSE (cacheOf (next + 2).exists());
    EXPECT_EQ (XLuaDeviceDriverDefinition::XgetNextCustomDriverID(), next + 2);
    // Three refused files and the signature warned; the two installs were reported.
    EXPECT_EQ (xcount (KorvelMessageBoxWarning), 4);
    EXPECT_EQ (xcount (KorvelMessageBoxInfo), 2);
}

// Export asks, then copies the cache file through a file beside the target; Cancel asks no
// file; a copy that fails warns and leaves the file that was there, without the success message.
TEST_F (XLuaDriverListTest, ExportCopiesTheCacheFileAndAFailureKeepsTheOldFile)
{
    xinstall (4500411, "ExportedDriver");
    if (HasFatalFailure())
        return;
    const File cache (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (4500411));
    const auto target = dataFolder->folder.getChildFile ("out/exported.xml");
    target.getParentDirectory().createDirectory();
    target.replaceWithText ("old export");
    xopen();
    const String question = XLiteral::XgetString (444) + "ExportedDriver (4500411)\"";

    // Cancel on the question: no chooser.
    responder.answer = false;
    ASSERT_TRUE (xclickCell (4500411, List::C_exportColumn));
    EXPECT_EQ (responder.texts, StringArray (question));
    EXPECT_TRUE (chooser.asked.isEmpty());

    // A cancelled chooser: nothing written.
    responder.answer = true;
    responder.texts.clear();
    chooser.answer = File();
    ASSERT_TRUE (xclickCell (4500411, List::C_exportColumn));
    EXPECT_EQ (chooser.asked, StringArray (XLiteral::XgetString (445) + " *.xml save"));
    EXPECT_EQ (target.loadFileAsString(), "old export");

    chooser.answer = target;
    responder.texts.clear();
    ASSERT_TRUE (xclickCell (4500411, List::C_exportColumn));
    EXPECT_EQ (responder.texts, StringArray (question, XLiteral::XgetString (446) + target.getFullPathName() + "\""));
    EXPECT_EQ (target.loadFileAsString(), cache.loadFileAsString());
    EXPECT_EQ (korveltest::tempsBeside (target.getSiblingFile ("exported.xml")), StringArray());
    EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, target.getParentDirectory());

    // The cache file gone, or a folder that is not there: a warning, the old file untouched.
    target.replaceWithText ("old export");
    ASSERT_TRUE (cache.moveFileTo (cache.getSiblingFile ("kept.xml")));
    responder.texts.clear();
    ASSERT_TRUE (xclickCell (4500411, List::C_exportColumn));
    EXPECT_EQ (responder.texts, StringArray (question, List::C_exportFailedText + target.getFullPathName() + "\""));
    EXPECT_EQ (target.loadFileAsString(), "old export");
    ASSERT_TRUE (cache.getSiblingFile ("kept.xml").moveFileTo (cache));

    const auto nowhere = dataFolder->folder.getChildFile ("absent/exported.xml");
    chooser.answer = nowhere;
    responder.texts.clear();
    ASSERT_TRUE (xclickCell (4500411, List::C_exportColumn));
    EXPECT_EQ (responder.texts, StringArray (question, List::C_exportFailedText + nowhere.getFullPathName() + "\""));
    EXPECT_FALSE (nowhere.exists());
    EXPECT_EQ (xcount (KorvelMessageBoxInfo), 1);
}

// Delete asks; Cancel keeps the driver; Ok takes it out of the list and the installed list, and
// leaves its cache file.
TEST_F (XLuaDriverListTest, DeleteAsksAndTakesTheDriverOutOfTheList)
{
    xinstall (4500421, "DeletedDriver");
    if (HasFatalFailure())
        return;
    XSystemSetting::XgetInstance()->XaddLocallyInstalledLuaDriverID (4500421);
    xopen();
    const String question = XLiteral::XgetString (437) + "DeletedDriver (4500421)\"";

    responder.answer = false;
    ASSERT_TRUE (xclickCell (4500421, List::C_deleteColumn));
    EXPECT_EQ (responder.texts, StringArray (question));
    EXPECT_GE (xrow (4500421), 0);

    responder.answer = true;
    ASSERT_TRUE (xclickCell (4500421, List::C_deleteColumn));
    EXPECT_EQ (xrow (4500421), -1);
    EXPECT_FALSE (xinstalledIDs().contains (4500421u));
    EXPECT_TRUE (File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (4500421)).existsAsFile());
    EXPECT_TRUE (XDefinitionLibraryManager::XgetInstance()->XgetLuaDeviceDriverDefinition (4500421)->XisMarkedDeleted());
}

// The dialog ends with what was asked: "Done" 3 and 0, Edit 5 with the row's ID, Copy 6 with it
// and the new-driver flag, "Create Custom Device Driver" 7 with the next custom ID; the modal
// window returns the driver ID.
TEST_F (XLuaDriverListTest, TheDialogEndsWithTheResultOfTheRequest)
{
    xinstall (4500431, "ChosenDriver");
    if (HasFatalFailure())
        return;
    struct Case
    {
        const char* what;
        int column;             // 0: a button of the dialog or the screen
        int result;
        bool newDriver;
    };
    const Case cases[] = {
        { "Done", 0, 3, false },
        { "Edit", List::C_editColumn, 5, false },
        { "Copy", List::C_copyColumn, 6, true },
        { "Create", 0, 7, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        recorder.calls.clear();
        auto& dialog = xopen();
        const auto next = XLuaDeviceDriverDefinition::XgetNextCustomDriverID();
        if (c.column != 0)
            ASSERT_TRUE (xclickCell (4500431, c.column));
        else
            ASSERT_TRUE (xclick (String (c.what) == "Done" ? (Component&) dialog.XgetDoneButton() : xlist().XgetCreateButton()));
        const unsigned int expectedID = c.result == 3 ? 0u : (c.result == 7 ? next : 4500431u);
        EXPECT_EQ (xresult(), (int) expectedID);
        unsigned int id = 99;
        bool fresh = ! c.newDriver;
        EXPECT_EQ (dialog.XgetDialogResult (id, fresh), c.result);
        EXPECT_EQ (id, expectedID);
        EXPECT_EQ (fresh, c.newDriver);
        EXPECT_TRUE (xdialogClosed());
        // Nothing was reserved by asking for the next ID.
        EXPECT_EQ (XLuaDeviceDriverDefinition::XgetNextCustomDriverID(), next);
        dialog.XdeactivateDialog();
        EXPECT_EQ (xlist().getNumRows(), 0);
    }
}
