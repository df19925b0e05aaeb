/*
 * Exports web panel pages into a temporary data folder and compares the HTML and JavaScript files
 * with text put together by the helpers below. One run is a series of xexport calls that share a
 * control map, a page counter, the list of exported names, a status and a message, so the outcome
 * of one page affects the next. Exporting fills the control map with the pages each parameter
 * appears on, and the configuration pass afterwards writes those entries out and empties it, so
 * all pages have to be exported before the first pass. Failure tests check what is left on disk
 * and that a failed page is not counted. The last fixture repeats the export with real drawing
 * elements.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLabelComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageButtonComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingWebBrowserComponent.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include "XCardTestSupport.h"
#include "XModelTestClasses.h"
#include "XPanelTestControl.h"
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

using namespace XPanelTest;

namespace
{
    constexpr KorvelObjectID C_webPageObjectID = 130015;

    // A web page export into a data folder of the test's own, as one run of a site master does.
    class XWebExportTest : public testing::Test
    {
    protected:
        // The settings object is one shared instance, so its folder and application name are kept
        // and put back in TearDown; otherwise later tests in the process would work with this
        // test's folder. The application name set here also appears in C_noObjectRows, and the two
        // must stay equal.
        void SetUp() override
        {
            ASSERT_TRUE (dataFolder.getFile().createDirectory().wasOk());
            auto* settings = XSystemSetting::XgetInstance();
            savedFolder = settings->systemDataFolder.XgetCopy();
            savedApplication = settings->applicationName;
            settings->systemDataFolder = dataFolder.getFile().getFullPathName();
            settings->applicationName = "TaldorControl";
        }

        void TearDown() override
        {
            // Exports leave entries in the map, and several tests run no configuration pass to
            // take them out, so what remains is freed here.
            xfreeControlMap (controlMap);
            auto* settings = XSystemSetting::XgetInstance();
            settings->systemDataFolder = savedFolder;
            settings->applicationName = savedApplication;
            dataFolder.getFile().deleteRecursively();
        }

        // ASSERT macros need a function returning void, so a missing page is recorded with EXPECT
        // and the naming is skipped.
        std::unique_ptr<XControlPanelWebContainer> xmakePage (const String& name)
        {
            std::unique_ptr<XControlPanelWebContainer> page (
                dynamic_cast<XControlPanelWebContainer*> (XBaseObject::XcreateObject (C_webPageObjectID, nullptr, nullptr)));
            EXPECT_NE (page, nullptr);
            if (page != nullptr)
                page->XsetName (name);
            return page;
        }

        // Creates the child directly instead of through the factory and returns it with its own
        // type, so a test can set flags such as silent or fails after it has been added.
        template <typename ChildClass>
        static ChildClass* xadd (XControlPanelWebContainer& page)
        {
            auto* child = xinitialise (new ChildClass());
            page.XaddChild (child);
            return child;
        }

        static XTestPanelControl* xaddControl (XControlPanelWebContainer& page, std::vector<XTestPanelControl::XBinding> bindings)
        {
            auto* control = xadd<XTestPanelControl> (page);
            control->bindings = std::move (bindings);
            return control;
        }

        // Calls within one test act as the pages of one run: each success moves pageIndex on by
        // one and adds the name to exportedPages.
        bool xexport (XControlPanelWebContainer& page)
        {
            return page.XgenerateContainerWebFiles (controlMap, pageIndex, exportedPages, status, message);
        }

        File xwebFile (const String& name) const         { return dataFolder.getFile().getChildFile ("web").getChildFile (name); }
        // The number is the page index at the time of the export. After a successful export the
        // page's script is therefore found under pageIndex - 1.
        File xscriptFile (int index) const                { return xwebFile ("javascript").getChildFile ("XObjectList_" + String (index) + ".js"); }

        // Every file below the web folder, as paths relative to the data folder.
        StringArray xwrittenFiles() const
        {
            StringArray paths;
            // The walk starts at the data folder itself, so a file written beside the web folder
            // would be listed too. Directory order is not defined, hence the sort, which is
            // case-sensitive.
            for (const auto& entry : RangedDirectoryIterator (dataFolder.getFile(), true, "*", File::findFiles))
                paths.add (entry.getFile().getRelativePathFrom (dataFolder.getFile()));
            paths.sort (false);
            return paths;
        }

        // Supplies only an unused temporary path; SetUp makes a folder of it and TearDown deletes
        // that folder with its contents.
        TemporaryFile dataFolder;
        String savedFolder, savedApplication;

        XWebControlMap controlMap;
        int pageIndex = 0;
        StringArray exportedPages;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
    };

    // The rows of the HTML file before the elements, for a page name as the HTML shows it.
    String xhtmlHead (const String& shownName, int index)
    {
        // The caller passes the name already escaped, for example &amp; for an ampersand, and it
        // appears twice, in the title and in the page header. The index ties the page to its own
        // object list script. The last row opens the div that takes the elements.
        return "<!DOCTYPE html>\n"
               "<html lang=\"en\">\n"
               "<head>\n"
               "<meta charset=\"utf-8\" name=\"viewport\" content=\"width=device-width; initial-scale=1.0; maximum-scale=1.0;\">\n"
               "<title>" + XOem::XgetOemName() + " Web Control - " + shownName + "</title>\n"
               "<link rel=\"stylesheet\" href=\"styles/XHome.css\" type=\"text/css\" />\n"
               "<link rel=\"stylesheet\" href=\"styles/XSlider.css\" type=\"text/css\" />\n"
               "<link rel=\"stylesheet\" href=\"styles/XLabel.css\" type=\"text/css\" />\n"
               "<link rel=\"stylesheet\" href=\"styles/XButton.css\" type=\"text/css\" />\n"
               "<link rel=\"stylesheet\" href=\"styles/XMeter.css\" type=\"text/css\" />\n"
               "<link rel=\"stylesheet\" href=\"styles/XImage.css\" type=\"text/css\" />\n"
               "<link rel=\"stylesheet\" href=\"styles/XOption.css\" type=\"text/css\" />\n"
               "<link rel=\"stylesheet\" href=\"styles/XTextDial.css\" type=\"text/css\" />\n"
               "<link rel=\"stylesheet\" href=\"styles/XPresetButton.css\" type=\"text/css\" />\n"
               "<link rel=\"stylesheet\" href=\"styles/XRectangle.css\" type=\"text/css\" />\n"
               "<link rel=\"stylesheet\" href=\"styles/XLed.css\" type=\"text/css\" />\n"
               "<script src=\"javascript/XBaseCore.js\"> </script>\n"
               "<script src=\"javascript/XObjectList_" + String (index) + ".js\"> </script>\n"
               "<script src=\"javascript/XSlider.js\"> </script>\n"
               "<script src=\"javascript/XLabel.js\"> </script>\n"
               "<script src=\"javascript/XButton.js\"> </script>\n"
               "<script src=\"javascript/XMeter.js\"> </script>\n"
               "<script src=\"javascript/XImage.js\"> </script>\n"
               "<script src=\"javascript/XOption.js\"> </script>\n"
               "<script src=\"javascript/XTextDial.js\"> </script>\n"
               "<script src=\"javascript/XPresetButton.js\"> </script>\n"
               "<script src=\"javascript/XRectangle.js\"> </script>\n"
               "<script src=\"javascript/XLed.js\"> </script>\n"
               "</head>\n"
               "<body bgcolor=\"black\" onload=\"XscreenInit()\">\n"
               "<div class=\"XPageHeader\">\n"
               "Page - " + shownName + "\n"
               "</div>\n"
               "<input class=\"XHomeButton\" type=\"button\" value=\"Home\" onClick=\"window.location='index.html'\">\n"
               "<div>\n";
    }

    // The first closing tag belongs to the div opened by the last row of xhtmlHead.
    const String C_htmlEnd ("</div>\n</body>\n</html>\n");
    const String C_noObjectRows ("<div class=\"XMessage\">\n"
                                 "<p>No control object defined!</p></div>\n"
                                 "<div class=\"XMessage\">\n"
                                 "<p>Please use \"TaldorControl\" to setup web control page</p></div>\n");

    // Leaves the body of XscreenInit open; the entries follow inside it and C_scriptEnd closes it.
    // The array size is the number of children, which can be larger than the number of entries.
    String xscriptHead (int index, int children)
    {
        return "var G_pageIndex = " + String (index) + ";\n"
               "var G_objectList = new Array(" + String (children) + ");\n"
               "function XscreenInit()\n"
               "{\n";
    }

    const String C_scriptEnd ("XobjectListInit();\n}\n");

    // The index counts entries within the page from 0 and has nothing to do with the page index.
    // The object name is built from the component ID, so ID 42 gives X_42.
    String xentry (int index, const String& kind, const XBaseObject& object)
    {
        return "G_objectList[" + String (index) + "] =\n{\nobjType:\"" + kind + "\", objName:\"X_"
               + String (object.XgetComponentID()) + "\"\n};\n";
    }

    // The div's id is the entry's object name with _Obj added: the entry X_42 belongs to the div
    // X_42_Obj.
    String xblock (const String& kind, const XBaseObject& object)
    {
        return "   <!-- " + kind + " -->\n<div id=\"X_" + String (object.XgetComponentID()) + "_Obj\"></div>\n";
    }

    // Caps the size of every file this process writes while it lives: a write past the cap fails
    // (as on a full disk) instead of stopping the process.
    class XFileSizeCap
    {
    public:
        // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. The signal
        // is ignored before the limit drops, so such a write returns an error instead. Only the
        // soft limit is lowered, because an unprivileged process cannot raise a hard limit again.
        explicit XFileSizeCap (rlim_t bytes)
        {
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            getrlimit (RLIMIT_FSIZE, &previous);
            rlimit capped = previous;
            capped.rlim_cur = bytes;
            setrlimit (RLIMIT_FSIZE, &capped);
        }
        // Undone in reverse order: the limit goes back up first, so no write can meet the cap once
        // the signal has its old handler again.
        ~XFileSizeCap()
        {
            setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, previousHandler);
        }

    private:
        rlimit previous {};
        void (*previousHandler) (int) = nullptr;
    };
}

//==============================================================================
TEST_F (XWebExportTest, PageWritesItsHtmlAndObjectListUnderTheDataFolder)
{
    auto page = xmakePage ("Main Hall");
    auto* element = xadd<XTestWebElement> (*page);
    auto* control = xaddControl (*page, { { 0x1234, 77, "Gain", 5, 9, 1, 0, 3 } });
    // Starting at 2 keeps the two counts apart: the file name and G_pageIndex must say 2 while the
    // entries still begin at 0.
    pageIndex = 2;

    ASSERT_TRUE (xexport (*page));

    // The space in the page name becomes an underscore in the file name, while the title and the
    // exported name keep the space.
    EXPECT_EQ (xwrittenFiles(), StringArray ({ "web/Main_Hall.html", "web/javascript/XObjectList_2.js" }));
    EXPECT_EQ (xwebFile ("Main_Hall.html").loadFileAsString(),
               xhtmlHead ("Main Hall", 2) + xblock ("XTestElement", *element) + xblock ("XTestControl", *control) + C_htmlEnd);
    EXPECT_EQ (xscriptFile (2).loadFileAsString(),
               xscriptHead (2, 2) + xentry (0, "XTestElement", *element) + xentry (1, "XTestControl", *control) + C_scriptEnd);

    EXPECT_EQ (pageIndex, 3);
    EXPECT_EQ (exportedPages, StringArray ("Main Hall"));
    EXPECT_EQ (status, KorvelResultStatusOK);
    EXPECT_TRUE (message.isEmpty());
    // The control left its page index under its parameter's key.
    ASSERT_TRUE (controlMap.contains (control->bindings[0].XgetKey()));
    EXPECT_TRUE (controlMap[control->bindings[0].XgetKey()]->contains (2));
}

TEST_F (XWebExportTest, PageWithoutObjectEntriesTellsTheUserToSetItUp)
{
    // The array is sized by the children, whatever they write.
    for (int silentChildren : { 0, 2 })
    {
        SCOPED_TRACE (silentChildren);
        auto page = xmakePage ("Lobby");
        for (int i = 0; i < silentChildren; ++i)
            xadd<XTestWebElement> (*page)->silent = true;

        ASSERT_TRUE (xexport (*page));
        // The export has already moved pageIndex on, so this page's number is one less: 0 in the
        // first round and 1 in the second.
        EXPECT_EQ (xwebFile ("Lobby.html").loadFileAsString(), xhtmlHead ("Lobby", pageIndex - 1) + C_noObjectRows + C_htmlEnd);
        EXPECT_EQ (xscriptFile (pageIndex - 1).loadFileAsString(), xscriptHead (pageIndex - 1, silentChildren) + C_scriptEnd);
        // Both rounds export a page called Lobby. With the name still in the list, the second
        // export would be refused as a clash of file names.
        exportedPages.clear();
    }
}

TEST_F (XWebExportTest, ElementsWriteInDisplayOrder)
{
    auto page = xmakePage ("Ordered");
    auto* first = xadd<XTestWebElement> (*page);
    auto* second = xadd<XTestWebElement> (*page);
    // Moves the second element to the front of the display order, though it was added last.
    // Entries are numbered as they are written, so it must come out as entry 0.
    page->XinsertChildDisplayOrder (second, 0);

    ASSERT_TRUE (xexport (*page));
    EXPECT_EQ (xscriptFile (0).loadFileAsString(),
               xscriptHead (0, 2) + xentry (0, "XTestElement", *second) + xentry (1, "XTestElement", *first) + C_scriptEnd);
}

TEST_F (XWebExportTest, FailingElementStopsWithBothFilesAsFarAsWritten)
{
    auto page = xmakePage ("Stage");
    auto* first = xadd<XTestWebElement> (*page);
    auto* second = xadd<XTestWebElement> (*page);
    auto* third = xadd<XTestWebElement> (*page);
    auto* fourth = xadd<XTestWebElement> (*page);
    // Set on the third of four, so the files can show both what was written before the failure and
    // that nothing follows it.
    third->fails = true;
    pageIndex = 4;

    XLogCapture log;
    EXPECT_FALSE (xexport (*page));

    // The failing element's own block is still there, since the test element writes before it
    // reports the failure. The end rows are missing because the export stops at that point.
    EXPECT_EQ (xwebFile ("Stage.html").loadFileAsString(),
               xhtmlHead ("Stage", 4) + xblock ("XTestElement", *first) + xblock ("XTestElement", *second)
                   + xblock ("XTestElement", *third));
    // The array is sized for all four children although only three entries follow, as the head is
    // written before any element.
    EXPECT_EQ (xscriptFile (4).loadFileAsString(),
               xscriptHead (4, 4) + xentry (0, "XTestElement", *first) + xentry (1, "XTestElement", *second)
                   + xentry (2, "XTestElement", *third));
    EXPECT_FALSE (xscriptFile (4).loadFileAsString().contains ("X_" + String (fourth->XgetComponentID())));
    // A failed page does not use up its number or claim its name.
    EXPECT_EQ (pageIndex, 4);
    EXPECT_TRUE (exportedPages.isEmpty());
    EXPECT_EQ (log.XcountLinesContaining ("XControlPanelWebContainer::XgenerateContainerWebFiles: Error writing web object"), 1);
}

TEST_F (XWebExportTest, ParameterBoundOnTwoPagesGivesOneConfigurationLine)
{
    // The values after the name come out as MT, MOD, CH, AUX and PARAM, here 12, 3, 2, 1 and 7.
    // The second value, 4711, does not appear in the configuration line.
    const XTestPanelControl::XBinding shared { 0xABCDEF12345, 4711, "Mixer", 12, 3, 2, 1, 7 };
    const XTestPanelControl::XBinding single { 0x10, 5, "Gate", 4, 8, 0, 0, 1 };

    std::vector<std::unique_ptr<XControlPanelWebContainer>> pages;
    for (const char* name : { "Zone 1", "Zone 2", "Zone 3" })
        pages.push_back (xmakePage (name));
    xaddControl (*pages[0], { shared });
    xaddControl (*pages[1], { single });
    xaddControl (*pages[2], { shared });

    // All pages are exported before any configuration pass, because the shared parameter's line
    // must already know page 2 when page 0's pass writes it.
    for (auto& page : pages)
        ASSERT_TRUE (xexport (*page));
    EXPECT_EQ (pageIndex, 3);

    // Each page's pass to its own stream: the shared parameter goes out once, in page 0's pass.
    StringArray passes;
    for (auto& page : pages)
    {
        const File file = dataFolder.getFile().getChildFile ("config.xml");
        // A FileOutputStream opened on an existing file continues at its end, so without the
        // delete each pass would also contain the lines of the earlier ones.
        file.deleteFile();
        {
            // The stream sits in its own block so that its buffer is flushed and the file closed
            // before the text is read back.
            FileOutputStream stream (file);
            ASSERT_TRUE (page->XgenerateContainerWebConfigFiles (&stream, controlMap));
        }
        passes.add (file.loadFileAsString());
    }

    // The device ID is padded to twelve hex digits: 0xABCDEF12345 has eleven and gains one leading
    // zero. PAGE lists pages 0 and 2, the two that carry the shared binding.
    EXPECT_EQ (passes[0], "<DSP DEV=\"0x0ABCDEF12345\" NAME=\"Mixer\" MT=\"12\" MOD=\"3\" CH=\"2\" AUX=\"1\" PARAM=\"7\" PAGE=\"0, 2\" ></DSP>\n");
    EXPECT_EQ (passes[1], "<DSP DEV=\"0x000000000010\" NAME=\"Gate\" MT=\"4\" MOD=\"8\" CH=\"0\" AUX=\"0\" PARAM=\"1\" PAGE=\"1\" ></DSP>\n");
    // The third page has nothing left to write, because the first pass took the shared entry out
    // of the map.
    EXPECT_EQ (passes[2], "");
    EXPECT_EQ (controlMap.size(), 0);
}

TEST_F (XWebExportTest, ConfigurationPassStopsAtTheFirstFailingElement)
{
    auto page = xmakePage ("Zone");
    xaddControl (*page, { { 1, 2, "A", 1, 1, 0, 0, 0 } });
    // The export puts the control's parameter into the map. Without it the pass would have nothing
    // to write and could not fail.
    ASSERT_TRUE (xexport (*page));

    const File file = dataFolder.getFile().getChildFile ("config.xml");
    XModelTest::XFailingStream refusing (file, 0);
    EXPECT_FALSE (page->XgenerateContainerWebConfigFiles (&refusing, controlMap));
}

TEST_F (XWebExportTest, EmptyNameWritesNothing)
{
    auto page = xmakePage ({});
    xadd<XTestWebElement> (*page);

    XLogCapture log;
    EXPECT_FALSE (xexport (*page));
    EXPECT_EQ (log.XcountErrorLines ("XControlPanelWebContainer::XgenerateContainerWebFiles: Web page name is null or empty string. Web Panel NOT saved!"), 1);
    // The name is checked before any file is created, so there is no object list script either.
    EXPECT_TRUE (xwrittenFiles().isEmpty());
    EXPECT_EQ (pageIndex, 0);
}

TEST_F (XWebExportTest, FileThatCannotBeCreatedFailsWithoutCountingThePage)
{
    // A folder stands where the page's HTML file goes, and it cannot be deleted.
    ASSERT_TRUE (xwebFile ("Blocked.html").getChildFile ("inside").createDirectory().wasOk());
    auto page = xmakePage ("Blocked");

    XLogCapture log;
    EXPECT_FALSE (xexport (*page));
    EXPECT_EQ (log.XcountErrorLines ("XControlPanelWebContainer::XgenerateContainerWebFiles: Cannot create web files. Web Panel NOT saved!"), 1);
    // The page number stays free, so the next page of the run would take it.
    EXPECT_EQ (pageIndex, 0);
    EXPECT_TRUE (exportedPages.isEmpty());
}

TEST_F (XWebExportTest, FailedWriteOfThePagesOwnRowsIsReported)
{
    auto page = xmakePage ("Full Disk");
    xadd<XTestWebElement> (*page);

    // Declared outside the block so that the result can be checked after the cap is lifted. The
    // cap holds for the whole process and would otherwise also limit anything the test framework
    // writes to a file.
    bool written = true;
    XLogCapture log;
    {
        // The script file fits under the cap, the HTML file's head does not.
        XFileSizeCap cap (600);
        written = xexport (*page);
    }
    EXPECT_FALSE (written);
    EXPECT_EQ (log.XcountErrorLines ("XControlPanelWebContainer::XgenerateContainerWebFiles: Error writing web files. Web Panel NOT saved!"), 1);
    EXPECT_EQ (pageIndex, 0);
    EXPECT_TRUE (exportedPages.isEmpty());
}

TEST_F (XWebExportTest, ExportRewritesTheFilesOfAnEarlierRun)
{
    auto page = xmakePage ("Foyer");
    ASSERT_TRUE (xwebFile ("Foyer.html").create().wasOk());
    // 2000 times four characters is 8000 bytes, more than the new page needs, so old text would
    // remain at the end if the file were overwritten without being cut short.
    ASSERT_TRUE (xwebFile ("Foyer.html").replaceWithText (String::repeatedString ("old ", 2000)));
    // A page from an earlier run that is not part of this one keeps its file; the export does not
    // clear the folder.
    ASSERT_TRUE (xwebFile ("Removed.html").replaceWithText ("left alone"));

    ASSERT_TRUE (xexport (*page));
    EXPECT_EQ (xwebFile ("Foyer.html").loadFileAsString(), xhtmlHead ("Foyer", 0) + C_noObjectRows + C_htmlEnd);
    EXPECT_EQ (xwebFile ("Removed.html").loadFileAsString(), "left alone");
}

//==============================================================================
// A second page of one run whose name gives the file name of a page already written would
// replace that page's file: the run fails instead and the message names both pages.
TEST_F (XWebExportTest, SecondPageWithTheSameFileNameFailsTheRunNamingBothPages)
{
    struct Case { const char* first; const char* second; const char* file; };
    // Each character that cannot stay becomes one underscore. In "Bar & Grill" that is the space,
    // the ampersand and the space; in "Bar_._Grill" it is only the dot between two underscores,
    // and both end as Bar___Grill.
    const Case cases[] = {
        { "Main Hall", "Main_Hall", "Main_Hall" },
        { "Bar & Grill", "Bar_._Grill", "Bar___Grill" },
        { "Zone/1", "Zone 1", "Zone_1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.second);
        // Each case is a run of its own: with the names or the counter of the previous case left
        // in place, the checks on page number and exported names would not hold.
        dataFolder.getFile().getChildFile ("web").deleteRecursively();
        pageIndex = 0;
        exportedPages.clear();
        status = KorvelResultStatusOK;
        message.clear();

        auto first = xmakePage (c.first);
        auto second = xmakePage (c.second);
        // Gives the second page different content from the empty first one, so an overwritten file
        // could not pass the comparison below.
        xadd<XTestWebElement> (*second);
        ASSERT_TRUE (xexport (*first));

        XLogCapture log;
        EXPECT_FALSE (xexport (*second));

        EXPECT_EQ (status, KorvelResultStatusError);
        // The message quotes the names as the user typed them, while the HTML below carries them
        // escaped. It starts with a line break, which separates it from any text already in the
        // message.
        EXPECT_EQ (message, "\nWeb pages \"" + String (c.first) + "\" and \"" + String (c.second) + "\" are both exported as \""
                                + c.file + ".html\". Please rename one of them.");
        EXPECT_EQ (log.XcountLinesContaining ("Web pages \"" + String (c.first) + "\" and \"" + String (c.second) + "\""), 1);
        // The first page's files are untouched and the second wrote nothing.
        EXPECT_EQ (xwebFile (String (c.file) + ".html").loadFileAsString(),
                   xhtmlHead (XXMLUtility::XconvertTextForXML (c.first), 0) + C_noObjectRows + C_htmlEnd);
        // No XObjectList_1.js appears, so the clash is found before either file of the second page
        // is opened.
        EXPECT_EQ (xwrittenFiles(), StringArray (String ("web/") + c.file + ".html", "web/javascript/XObjectList_0.js"));
        EXPECT_EQ (pageIndex, 1);
        EXPECT_EQ (exportedPages, StringArray (c.first));
    }
}

// Page names are the user's texts: they name a file only through the web file name, which
// keeps them inside the web folder, and stay text in the HTML.
TEST_F (XWebExportTest, UnsafePageNameIsWrittenSafely)
{
    const String name ("Say \"Hi\" <b>&</b> ../../up");
    auto page = xmakePage (name);

    ASSERT_TRUE (xexport (*page));

    // Traced through the name: the space and quote after Say give two underscores, the quote,
    // space and bracket after Hi give three, the four signs between the two letters b give four,
    // and the bracket, space and ../../ give eight.
    EXPECT_EQ (xwrittenFiles(), StringArray ({ "web/Say__Hi___b____b________up.html", "web/javascript/XObjectList_0.js" }));
    const String html = xwebFile ("Say__Hi___b____b________up.html").loadFileAsString();
    // Only quotes, angle brackets and ampersands are escaped. The dots and slashes stay as they
    // are, since they have no special meaning in HTML text.
    const String shown ("Say &quot;Hi&quot; &lt;b&gt;&amp;&lt;/b&gt; ../../up");
    EXPECT_EQ (html, xhtmlHead (shown, 0) + C_noObjectRows + C_htmlEnd);
    EXPECT_FALSE (html.contains ("<b>"));

    // The object list names the page only by its number.
    EXPECT_EQ (xscriptFile (0).loadFileAsString(), xscriptHead (0, 0) + C_scriptEnd);
    // Seen from the web folder, ../../ leads to the parent of the data folder, which is where
    // up.html would land if the name were used as a path.
    EXPECT_FALSE (dataFolder.getFile().getParentDirectory().getChildFile ("up.html").exists());
}

//==============================================================================
// The drawing elements as the factory makes them, with the definition tables loaded.
class XWebExportElementTest : public XWebExportTest
{
protected:
    // The definition tables are loaded once for the whole suite and freed after its last test, not
    // once per test. Tests check the loaded flag before relying on them.
    static void SetUpTestSuite()       { definitions = std::make_unique<XCardTest::XEmbeddedDefinitions>(); }
    static void TearDownTestSuite()    { definitions.reset(); }

    template <typename ElementClass>
    static ElementClass* xaddElement (XControlPanelWebContainer& page, KorvelObjectID id)
    {
        auto* element = dynamic_cast<ElementClass*> (XBaseObject::XcreateObject (id, &page, nullptr));
        EXPECT_NE (element, nullptr) << id;
        page.XaddChild (element);
        return element;
    }

    // Static because the suite hooks run without a fixture object, and inline so that the member
    // is defined right here.
    static inline std::unique_ptr<XCardTest::XEmbeddedDefinitions> definitions;
};

TEST_F (XWebExportElementTest, RealElementsFillTheFrameAndThePageButtonLinksToTheWrittenFile)
{
    ASSERT_TRUE (definitions->loaded);
    // Exported first, so the target takes page number 0 and Menu gets number 1, which is why the
    // script read below is XObjectList_1.js.
    auto target = xmakePage ("Main Hall");
    ASSERT_TRUE (xexport (*target));

    auto page = xmakePage ("Menu");
    xaddElement<XDrawingLabelComponent> (*page, 112100)->XsetLabelText ("Welcome");
    xaddElement<XDrawingWebBrowserComponent> (*page, 112105);
    auto* button = xaddElement<XDrawingPageButtonComponent> (*page, 112016);
    // The button is given the page's name and not a file name; the export turns it into the link
    // checked below.
    button->XsetPageName ("Main Hall");
    button->XsetLabelName ("Go");

    ASSERT_TRUE (xexport (*page));

    const String script = xscriptFile (1).loadFileAsString();
    const String html = xwebFile ("Menu.html").loadFileAsString();

    // The array counts the web view; the entries do not: it has no web form and writes nothing.
    EXPECT_TRUE (script.startsWith (xscriptHead (1, 3))) << script;
    EXPECT_TRUE (script.endsWith ("};\n" + C_scriptEnd)) << script;
    EXPECT_TRUE (script.contains ("G_objectList[0] =\n{\nobjType:\"Label\""));
    EXPECT_TRUE (script.contains ("G_objectList[1] =\n{\nobjType:\"PageButton\""));
    EXPECT_FALSE (script.contains ("G_objectList[2]"));
    // The array line must be the second line of the script, directly after G_pageIndex.
    EXPECT_EQ (StringArray::fromLines (script).indexOf ("var G_objectList = new Array(3);"), 1);
    // Every geometry line sits inside an entry: one per entry.
    int geometryLines = 0;
    // Counts the lines that start with x: and so finds one geometry line per entry: two here, for
    // the label and the button.
    for (const auto& line : StringArray::fromLines (script))
        geometryLines += line.startsWith ("x:") ? 1 : 0;
    EXPECT_EQ (geometryLines, 2);

    // The button's link names the file the target page was written to.
    EXPECT_TRUE (script.contains ("page:\"cgi/XLogin.php?PAGE=Main_Hall.html\"")) << script;
    EXPECT_TRUE (xwebFile ("Main_Hall.html").existsAsFile());

    EXPECT_TRUE (html.startsWith (xhtmlHead ("Menu", 1)));
    EXPECT_TRUE (html.contains ("   <!-- Label -->\n"));
    EXPECT_TRUE (html.contains ("   <!-- Page Button -->\n"));
    EXPECT_FALSE (html.contains ("XMessage"));
    // The indented closing tag belongs to the last element's own block; the frame's closing rows
    // follow directly after it.
    EXPECT_TRUE (html.endsWith ("   </div>\n" + C_htmlEnd));
}
