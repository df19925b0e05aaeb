/*
 * Exercises XTaldorControlDevice from the outside: its factory, its own XML attributes, its panel
 * and device files, property edits, cloning, page walks and page editors. Most cases build a
 * controller with xmakeController, change it by loading XML or adding pages, and compare getters,
 * written text or captured log lines with literal values. Round trips feed the written text to a
 * second controller, so reading and writing are held to one format. The file cases put a known
 * text in the target first, then check that a failed write leaves that text and no temporary file.
 * Settings, registry, object maker and log capture reach beyond a single controller, so they are
 * set up before the call that depends on them.
 */
#include "KorvelDataModel/XTaldorControlDeviceTestSupport.h"
#include "KorvelDataModel/XPhysicalDeviceManagerTestSupport.h"
#include "KorvelUtility/XCheckedFileOutputStream.h"
#include "KorvelUtility/XLogger.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"
#include "support/FullFileSystem.h"

namespace XTaldorControlDeviceTest
{
    using namespace XTaldorControlTest;

    // Builds a controller element around raw text. The attributes go straight after the closing
    // quote of NAME, so a non-empty argument must start with a blank, and markup in its values
    // must already be escaped, as in PASSWORD="a&amp;b". Children are inserted unescaped too.
    String xelement (const String& attributes, const String& children = {})
    {
        return "<TALDOR_CONTROL_DEVICE DEF_ID=\"701003\" COMP_ID=\"1\" NAME=\"Lobby\"" + attributes + ">" + children
             + "</TALDOR_CONTROL_DEVICE>";
    }

    //==============================================================================
    TEST_F (XControlDeviceFixture, TheFactoryMakesTheControllerForEachOfItsModelsAndNothingElseCountsAsOne)
    {
        // The accepted IDs are not one run of numbers: two lie near 700165 and the rest are
        // scattered between 701003 and 701032. A new model has to be known both to the factory and
        // to XisControlDeviceObjectID, since the loop checks the two together.
        const KorvelObjectID models[] = { 700165, 700166, 701003, 701012, 701013, 701014, 701015, 701029, 701031, 701032 };
        for (auto id : models)
        {
            auto device = xmakeController (nullptr, id);
            ASSERT_NE (device, nullptr) << id;
            EXPECT_EQ (device->XgetObjectID(), id);
            EXPECT_TRUE (XTaldorControlDevice::XisControlDeviceObjectID (id)) << id;
        }

        // Several of these are close neighbours of accepted IDs, so a test by range would fail
        // here: 701004 and 701011 lie between 701003 and 701012, and 701030 lies between 701029
        // and 701031.
        for (KorvelObjectID other : { 701001, 701002, 701004, 701011, 701016, 701021, 701030, 130020, 9999999 })
            EXPECT_FALSE (XTaldorControlDevice::XisControlDeviceObjectID (other)) << other;
    }

    // These are the values of a controller that has read no element. They differ from those after
    // a load: the screen menu is on here, but an element without SCREEN_MENU turns it off, as the
    // first row of the attribute table shows.
    TEST_F (XControlDeviceFixture, ANewControllerHasTheDefaultsAndTheDefaultPageIsPageOne)
    {
        auto device = xmakeController();
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->XgetConfigPassword(), String());
        EXPECT_EQ (device->XgetAccessPassword(), String());
        EXPECT_EQ (device->XgetLoadPassword(), String());
        EXPECT_EQ (device->XgetAccessTimeout(), -1);
        EXPECT_TRUE (device->XgetDisplayScreenMenu());
        EXPECT_TRUE (device->XisAutoMapToPhysicalDevice());

        // The new page is already a child of the device when it is returned, which the child count
        // of 1 confirms. The dynamic_cast gives null for another type, so the first check covers
        // the type as well as the pointer.
        auto* page = device->XcreateDefaultChild();
        ASSERT_NE (dynamic_cast<XTaldorControlPanelContainer*> (page), nullptr);
        EXPECT_EQ (dynamic_cast<XNamedComponent*> (page)->XgetComponentName(), String ("Page 1"));
        EXPECT_EQ (device->XgetNumberOfChild(), 1);
    }

    //==============================================================================
    // The own attributes, read from an element and written back.
    TEST_F (XControlDeviceFixture, OwnAttributesReadAndWriteWithTheirEdgeCases)
    {
        // One row is an attribute text, the values expected after reading it, and the exact text
        // expected when those values are written. The input and the written text differ where
        // reading drops or normalises something.
        struct Row
        {
            const char* name;
            String attributes;
            String password, loadPassword, accessPassword;
            int timeout;
            bool menu;
            // IDs are unsigned 32-bit numbers. From "12 x7 -3 4294967296 4294967295" the reader
            // keeps 12 and 4294967295, the largest value that fits, and skips the other three.
            std::vector<unsigned int> drivers;
            // Device IDs are read as unsigned 64-bit numbers but held signed. 18446744073709551615
            // is therefore stored as -1 and must be written back in its unsigned form, while
            // 18446744073709551616 no longer fits and is skipped.
            std::vector<int64> devices;
            // Has one entry for each kept device, in the same order. A hash is looked up by the
            // device's position in the text, counting skipped entries: in "5  y 9" the blank entry
            // is 1 and y is 2, so 9 takes DSP_HASH_3. Writing renumbers it to DSP_HASH_1.
            StringArray hashes;
            String written;
            // The number of list entries skipped, each with its own log line. Two blanks in a row
            // make an empty entry, so "12  34" counts 1; "5  y 9" counts 2, one for the empty
            // entry and one for y.
            int warnings;
        };

        // SCREEN_MENU counts as on for the exact text TRUE; "true" reads as off. A tab separates
        // list entries just as a blank does, and the writer puts a single blank between them.
        const Row rows[] = {
            { "nothing given", "", "", "", "", -1, false, {}, {}, {}, "", 0 },
            { "screen menu in capitals only", " SCREEN_MENU=\"true\"", "", "", "", -1, false, {}, {}, {}, "", 0 },
            { "screen menu on", " SCREEN_MENU=\"TRUE\"", "", "", "", -1, true, {}, {}, {}, " SCREEN_MENU=\"TRUE\"", 0 },
            { "passwords with markup", " PASSWORD=\"a&amp;b\" LOAD_PASSWORD=\"&lt;9\" ACCESS_PASSWORD=\"x&quot;y\" ACCESS_TIMEOUT=\"30\"",
              "a&b", "<9", "x\"y", 30, false, {}, {}, {},
              " PASSWORD=\"a&amp;b\" LOAD_PASSWORD=\"&lt;9\" ACCESS_PASSWORD=\"x&quot;y\" ACCESS_TIMEOUT=\"30\"", 0 },
            { "two devices, the second hash only", " DSP_DEVICES=\"5 9\" DSP_HASH_1=\"abc\"", "", "", "", -1, false, {}, { 5, 9 },
              { "", "abc" }, " DSP_DEVICES=\"5 9\" DSP_HASH_0=\"\" DSP_HASH_1=\"abc\"", 0 },
            { "a hash with markup is escaped", " DSP_DEVICES=\"7\" DSP_HASH_0=\"a&quot;&amp;&lt;b\"", "", "", "", -1, false, {}, { 7 },
              { "a\"&<b" }, " DSP_DEVICES=\"7\" DSP_HASH_0=\"a&quot;&amp;&lt;b\"", 0 },
            { "hashes past the devices are ignored", " DSP_DEVICES=\"7\" DSP_HASH_3=\"zz\"", "", "", "", -1, false, {}, { 7 }, { "" },
              " DSP_DEVICES=\"7\" DSP_HASH_0=\"\"", 0 },
            { "drivers with two blanks", " INSTALLED_DRIVERS=\"12  34\"", "", "", "", -1, false, { 12, 34 }, {}, {},
              " INSTALLED_DRIVERS=\"12 34\"", 1 },
            { "drivers that are no 32-bit number", " INSTALLED_DRIVERS=\"12 x7 -3 4294967296 4294967295\"", "", "", "", -1, false,
              { 12, 4294967295u }, {}, {}, " INSTALLED_DRIVERS=\"12 4294967295\"", 3 },
            { "duplicate drivers are kept as read", " INSTALLED_DRIVERS=\"4000001\t4000001\"", "", "", "", -1, false,
              { 4000001, 4000001 }, {}, {}, " INSTALLED_DRIVERS=\"4000001 4000001\"", 0 },
            { "a skipped device keeps the positions of the hashes", " DSP_DEVICES=\"5  y 9\" DSP_HASH_0=\"h5\" DSP_HASH_3=\"h9\"",
              "", "", "", -1, false, {}, { 5, 9 }, { "h5", "h9" }, " DSP_DEVICES=\"5 9\" DSP_HASH_0=\"h5\" DSP_HASH_1=\"h9\"", 2 },
            { "the largest device ID", " DSP_DEVICES=\"18446744073709551615 18446744073709551616\"", "", "", "", -1, false, {},
              { -1 }, { "" }, " DSP_DEVICES=\"18446744073709551615\" DSP_HASH_0=\"\"", 1 },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            auto device = xmakeController();
            ASSERT_NE (device, nullptr);
            const auto element = XModelTest::xparse (xelement (row.attributes));

            // The level and the capture must be in place before the load, because the skip lines
            // counted below are logged while the attributes are read.
            XDefinitionTest::XLogLevelScope level (XLogLevelWarning);
            XLogCapture log;
            EXPECT_TRUE (device->XloadXMLAttribute (element.get()));
            EXPECT_EQ (log.XcountLinesContaining ("XTaldorControlDevice::XloadXMLAttribute: Skipping invalid"), row.warnings);

            EXPECT_EQ (device->XgetConfigPassword(), row.password);
            EXPECT_EQ (device->XgetLoadPassword(), row.loadPassword);
            EXPECT_EQ (device->XgetAccessPassword(), row.accessPassword);
            EXPECT_EQ (device->XgetAccessTimeout(), row.timeout);
            EXPECT_EQ (device->XgetDisplayScreenMenu(), row.menu);
            Array<unsigned int> drivers;
            // The getter adds to the array it is given and returns a count. Here just the count is
            // compared; the IDs themselves and their order are checked through the written
            // INSTALLED_DRIVERS text. A duplicate read from the file counts twice.
            EXPECT_EQ (device->XgetListOfLocallyInstalledLuaDriverID (drivers), (int) row.drivers.size());
            const auto& devices = device->XgetTaldorDSPDeviceList();
            EXPECT_EQ (std::vector<int64> (devices.begin(), devices.end()), row.devices);
            EXPECT_EQ (device->XgetTaldorDSPNetlistHashList(), row.hashes);

            const String written = xownAttributes (*device);
            EXPECT_EQ (written, row.written);

            // What was written reads back the same.
            auto again = xmakeController();
            // The temporary that owns the parsed element lives until the end of the full
            // expression, so the raw pointer from get() stays valid for the whole load. Storing
            // that pointer for a later statement would leave it dangling.
            EXPECT_TRUE (again->XloadXMLAttribute (XModelTest::xparse (xelement (written)).get()));
            EXPECT_EQ (again->XgetConfigPassword(), row.password);
            EXPECT_EQ (again->XgetLoadPassword(), row.loadPassword);
            EXPECT_EQ (again->XgetAccessPassword(), row.accessPassword);
            EXPECT_EQ (again->XgetTaldorDSPNetlistHashList(), row.hashes);
            // Writing a second time must change nothing. The first write may normalise, for
            // instance by closing the gap in the hash numbers, but its result has to be stable
            // from then on.
            EXPECT_EQ (xownAttributes (*again), row.written);
        }
    }

    // Values that equal what a reader assumes for a missing attribute are left out. The menu is
    // the exception among the defaults: a new controller has it on, while a missing SCREEN_MENU
    // reads as off, so the on state must be written and the off state must not.
    TEST_F (XControlDeviceFixture, ADeviceWithDefaultValuesWritesOnlyTheScreenMenu)
    {
        auto device = xmakeController();
        EXPECT_EQ (xownAttributes (*device), String (" SCREEN_MENU=\"TRUE\""));

        var off (false);
        EXPECT_TRUE (device->XupdatePropertyAttributes (XTaldorControlDevice::C_propertyScreenMenu, off));
        EXPECT_EQ (xownAttributes (*device), String());
    }

    TEST_F (XControlDeviceFixture, ListsPastTheirBoundAreCutWithALogLine)
    {
        // C_settings is a static member, so these bounds apply to all controllers and not to this
        // one alone. They are lowered to let a short list run past them.
        XTaldorControlDevice::C_settings.maxLuaDrivers = 3;
        XTaldorControlDevice::C_settings.maxServedDSPDevices = 2;
        auto device = xmakeController();

        XDefinitionTest::XLogLevelScope level (XLogLevelWarning);
        XLogCapture log;
        // Five drivers against a bound of 3 keep 1, 2 and 3. Three devices against a bound of 2
        // keep 7 and 8, and the hash at position 2 goes with the dropped device 9.
        EXPECT_TRUE (device->XloadXMLAttribute (XModelTest::xparse (xelement (
            " INSTALLED_DRIVERS=\"1 2 3 4 5\" DSP_DEVICES=\"7 8 9\" DSP_HASH_1=\"h8\" DSP_HASH_2=\"h9\"")).get()));

        Array<unsigned int> drivers;
        EXPECT_EQ (device->XgetListOfLocallyInstalledLuaDriverID (drivers), 3);
        EXPECT_EQ (drivers, Array<unsigned int> (1u, 2u, 3u));
        EXPECT_EQ (device->XgetTaldorDSPDeviceList(), Array<int64> (7, 8));
        EXPECT_EQ (device->XgetTaldorDSPNetlistHashList(), StringArray ("", "h8"));
        // One line for each list, however many entries were dropped: two drivers are cut here and
        // still give a single line. The text carries the bound in force.
        EXPECT_EQ (log.XcountLinesContaining ("More than 3 Lua drivers listed; the rest is ignored"), 1);
        EXPECT_EQ (log.XcountLinesContaining ("More than 2 DSP devices listed; the rest is ignored"), 1);
    }

    //==============================================================================
    TEST_F (XControlDeviceFixture, ThePanelFileIsTheHeaderTheElementAndTheFooterByteForByte)
    {
        auto device = xmakeController();
        auto* page = xaddPage (*device, "Main");
        ASSERT_NE (page, nullptr);
        // The ampersand makes the password show whether it is escaped: "1&2" must stand in the
        // file as "1&amp;2" and come back as "1&2" in the second controller.
        var password ("1&2");
        device->XupdatePropertyAttributes (XTaldorControlDevice::C_propertyConfigPassword, password);
        device->XaddLocallyInstalledLuaDriverID (4000002);

        const File target = data.XgetFile ("ControlPanelConfig.xml");
        ASSERT_TRUE (device->XsaveTaldorControlDeviceXML (target.getFullPathName()));

        const String header = xwritten ([] (FileOutputStream& s) { return XXMLUtility::XwriteXMLHeader (&s, KorvelXMLTypeControlPanel); });
        // The qualified call bypasses the controller's own override and yields just the base class
        // attributes. The expected text can then spell out the controller's own attributes and
        // still follow whatever the base class writes.
        const String base = xwritten ([&] (FileOutputStream& s) { return device->XTaldorBaseDevice::XupdateXMLAttribute (&s, false, false); });
        const String pageText = xwritten ([&] (FileOutputStream& s) { return page->XupdateXML (&s, false, false, false); });

        // Fixes the order in the file: base attributes, then password, screen menu and drivers,
        // then the pages, then the two closing tags. Own attributes that hold their default, such
        // as the timeout of -1, do not appear.
        const String expected = header + "\n<TALDOR_CONTROL_DEVICE" + base
                              + " PASSWORD=\"1&amp;2\" SCREEN_MENU=\"TRUE\" INSTALLED_DRIVERS=\"4000002\">" + pageText
                              + "\n</TALDOR_CONTROL_DEVICE></KORVEL>";
        EXPECT_EQ (target.loadFileAsString(), expected);
        // The property edit above marks the device as modified, so this shows that a successful
        // save clears the mark.
        EXPECT_FALSE (device->XisModified());

        // The file and the temporary file it came through hold a password: owner only.
        EXPECT_EQ (xothersMode (target), 0);
        EXPECT_EQ (korveltest::tempsBeside (data.XgetFile ("ControlPanelConfig.xml")), StringArray());

        auto reread = xmakeController();
        // Reading by path also checks the header, so this covers the file type written into it as
        // well as the device element.
        ASSERT_TRUE (reread->XloadTaldorControlDeviceXML (target.getFullPathName()));
        EXPECT_EQ (reread->XgetConfigPassword(), String ("1&2"));
        ASSERT_EQ (reread->XgetNumberOfChild(), 1);
        EXPECT_EQ (dynamic_cast<XNamedComponent*> (reread->XgetAllChildrenArray()[0])->XgetComponentName(), String ("Main"));
    }

    // Covers a save that fails at its first step, before there is a temporary file to write. The
    // old text must survive, so the target may not be opened or emptied ahead of that step.
    TEST_F (XControlDeviceFixture, ASaveThatCannotWriteLeavesTheTargetAsItWas)
    {
        auto device = xmakeController();
        const File target = data.XwriteFile ("ControlPanelConfig.xml", "old");

        // The temporary file cannot be made: a process that may open no more files.
        XLogCapture log;
        // The save happens inside the helper's call, while no descriptor is free. The checks that
        // read the target and list its folder need descriptors themselves and so must come after
        // it.
        EXPECT_EQ (korveltest::withoutFreeDescriptor ([&] { return device->XsaveTaldorControlDeviceXML (target); }), 0);
        EXPECT_EQ (log.XcountErrorLines ("XTaldorControlDevice::XsaveTaldorControlDeviceXML: Error creating temp file"), 1);
        EXPECT_EQ (target.loadFileAsString(), String ("old"));
        EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
    }

    // Synced to the disk or not, a device file cut short by a full disk is never moved over the
    // target and leaves no temporary file; a whole one arrives byte for byte. A file of one block
    // goes out when the stream is closed; a larger one block by block while its body is still
    // being written, in turn or behind on the stream's thread, and the cut may come in any block.
    TEST_F (XControlDeviceFixture, ADeviceFileCutShortIsNeverMovedOverTheTargetSyncedOrNot)
    {
        // Exactly 20 bytes long with its line break, which the line counts below rely on: 400
        // lines make 8,000 bytes. Changing this text means changing the divisor 20 as well.
        const String line ("\n<A B=\"0123456789\"/>");
        const String header = xwritten ([] (FileOutputStream& s) { return XXMLUtility::XwriteXMLHeader (&s, KorvelXMLTypeControlPanel); });
        const String footer ("</KORVEL>");
        const File target = data.XgetFile ("Device.xml");

        const int smallLines = 400;                                                         // 8,000 bytes
        // The division rounds down and loses fewer than 20 bytes, while the 77 extra lines add
        // 1,540. The body alone is thus longer than three blocks, whatever the block size is.
        const int largeLines = (int) (3 * XCheckedFileOutputStream::C_blockSize) / 20 + 77;   // past three blocks
        // Takes characters for bytes, which holds as long as the text is plain ASCII. A character
        // outside ASCII in the line or the footer would make the computed limits too small.
        const auto sizeOf = [&] (int lines) { return (rlim_t) (header.length() + lines * line.length() + footer.length()); };
        const rlim_t block = (rlim_t) XCheckedFileOutputStream::C_blockSize;

        // The limit is the size in bytes at which the file stops growing. It must stay below
        // sizeOf (lines), or the write would succeed and the case would test nothing.
        struct Case { const char* what; int lines; rlim_t limit; };
        // The cuts fall at different stages. With 3 bytes missing the footer itself is cut, as it
        // is 9 bytes long; at 2 * block + 100 two blocks go out and the third stops after 100
        // bytes; at exactly one block the first fits and the next cannot start.
        const Case cases[] = {
            { "one block, cut inside it", smallLines, 4096 },
            { "one block, cut at its last bytes", smallLines, sizeOf (smallLines) - 3 },
            { "several blocks, the first cut", largeLines, 4096 },
            { "several blocks, a later one cut", largeLines, 2 * block + 100 },
            { "several blocks, cut at a block's end", largeLines, block },
            { "several blocks, cut at the last bytes", largeLines, sizeOf (largeLines) - 3 },
        };

        // Each of the six cuts runs for both ways of writing and both settings of syncing, 24 runs
        // in all, because the failure can surface at a different point in each: in an append, at a
        // block's end or on closing.
        for (const bool behind : { false, true })
            for (const bool durable : { true, false })
                for (const auto& c : cases)
                {
                    SCOPED_TRACE (String (c.what) + (durable ? ", synced" : ", not synced") + (behind ? ", written behind" : ", written in turn"));
                    // Has to be a named object: it then lasts to the end of the loop body and
                    // covers both writes below. An unnamed temporary would be gone before the
                    // first one.
                    const korveltest::WritingBehind way (behind);
                    const auto write = [&]
                    {
                        return XTaldorControlDevice::XwriteDeviceFile (target, KorvelXMLTypeControlPanel, "Writer",
                                                                       [&] (FileOutputStream& s)
                                                                       {
                                                                           // The body stops at the first append that fails and
                                                                           // reports it by returning false. That the body
                                                                           // returned true is not enough for the writer to go
                                                                           // by, since a short text can still sit in the
                                                                           // stream's block and fail when it is closed.
                                                                           for (int i = 0; i < c.lines; ++i)
                                                                               if (! XXMLUtility::XappendText (&s, line))
                                                                                   return false;
                                                                           return true;
                                                                       },
                                                                       durable);
                    };

                    // Restored for each run, because the full write at the end of the previous run
                    // has replaced the old text. Without this the check for an untouched target
                    // would compare against the wrong content.
                    data.XwriteFile (target.getFileName(), "old");
                    EXPECT_EQ (korveltest::underFileSizeLimit (c.limit, write), 0);
                    EXPECT_EQ (target.loadFileAsString(), String ("old"));
                    EXPECT_EQ (korveltest::tempsBeside (target), StringArray());

                    // The same lambda runs again without the limit. This shows that the limit
                    // caused the failure above and that the failed attempt left nothing that
                    // hinders the next one.
                    ASSERT_TRUE (write());
                    EXPECT_EQ (target.loadFileAsString(), header + String::repeatedString (line, c.lines) + footer);
                    EXPECT_EQ (xothersMode (target), 0);
                    EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
                }
    }

    // A body that throws part way (a panel of many pages whose writing runs out of memory) leaves
    // no temporary file with the passwords gathered so far, and the target as it was; the
    // exception reaches the caller. Synced or not, wherever the stream was: gathering its first
    // block, writing blocks in turn or behind on its thread.
    TEST_F (XControlDeviceFixture, ADeviceFileWhoseBodyThrowsLeavesNothingBehind)
    {
        const File target = data.XgetFile ("Device.xml");

        for (const bool behind : { false, true })
            for (const bool durable : { true, false })
                for (const auto& point : korveltest::writerThrowPoints())
                {
                    SCOPED_TRACE (String (point.what) + (durable ? ", synced" : ", not synced")
                                  + (behind ? ", written behind" : ", written in turn"));
                    const korveltest::WritingBehind way (behind);
                    data.XwriteFile (target.getFileName(), "old");
                    // The exact exception type has to arrive. A writer that caught it and returned
                    // false would leave the files in order but fail here, since its caller could
                    // no longer tell what went wrong.
                    EXPECT_THROW (XTaldorControlDevice::XwriteDeviceFile (target, KorvelXMLTypeControlPanel, "Writer",
                                                                          [&point] (FileOutputStream& s)
                                                                          {
                                                                              korveltest::writeThenThrow (s, point.bytes);
                                                                              return true;
                                                                          },
                                                                          durable),
                                  korveltest::WriterThrew);
                    EXPECT_EQ (target.loadFileAsString(), String ("old"));
                    EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
                }
    }

    // A device file saved or exported through a symbolic link replaces the file the link leads
    // to: the link stays, and no temporary file is left beside either.
    TEST_F (XControlDeviceFixture, ADeviceFileWrittenThroughALinkReplacesTheFileItLeadsTo)
    {
        const File real = data.XwriteFile ("Device.xml", "old");
        const File link = data.XgetFile ("linked/Device.xml");
        // The link lives in a folder of its own, which must exist before the link is made. With
        // the two files in different folders, a temporary file left beside either can be told
        // apart.
        ASSERT_TRUE (link.getParentDirectory().createDirectory());
        ASSERT_TRUE (File::createSymbolicLink (link, real.getFullPathName(), true));

        // Leaves the syncing argument at its default, unlike the calls above that pass it.
        ASSERT_TRUE (XTaldorControlDevice::XwriteDeviceFile (link, KorvelXMLTypeControlPanel, "Writer",
                                                             [] (FileOutputStream& s) { return XXMLUtility::XappendText (&s, "<NEW/>"); }));
        // Moving a finished temporary file onto the link's own path would replace the link with a
        // plain file and leave the old text in the real one. This check and the next fail in that
        // case.
        EXPECT_TRUE (link.isSymbolicLink());
        EXPECT_TRUE (real.loadFileAsString().contains ("<NEW/>"));
        EXPECT_EQ (xothersMode (real), 0);
        EXPECT_EQ (korveltest::tempsBeside (data.XgetFile ("Device.xml")), StringArray());
        EXPECT_FALSE (data.XgetFile ("linked/temp_Device.xml").exists());
    }

    // The universal control design exported onto a full stick of its own, under a file-size
    // limit, or with a control whose writing throws: the user's file stays as it was and no copy
    // of the pages' passwords is left; a design written whole is its owner's alone there too.
    TEST_F (XControlDeviceFixture, ADesignExportThatCannotBeWrittenWholeLeavesTheChosenFileAsItWas)
    {
        auto device = xmakeController();
        auto* page = xaddPage (*device, "Main");
        ASSERT_NE (page, nullptr);
        var password ("1234");
        // Puts a password on the page so that the exported text holds something to protect, which
        // is why the export must be readable by its owner alone and leave no copy behind.
        ASSERT_TRUE (page->XupdatePropertyAttributes ((KorvelPropertyID) 70, password));
        xaddControl (*page);

        // The helper gets the export as a function of the file, and a second function that spoils
        // the page by adding a child that throws when written. That change stays on the page, so
        // an export meant to succeed has to run before it.
        korveltest::checkWriterOnEveryFault ({ "the universal control design export",
                                               [&] (const File& file) { return device->XexportUniversalControlDesign (file); },
                                               [page] { page->XaddChild (new XModelTest::XThrowingLeaf()); }, true },
                                             data.folder, "Design.xml");
    }

    // An export has the same header type as a panel file but no controller element around its
    // pages. Reading it therefore passes the header check and shows no message, yet fails because
    // there is no device to load.
    TEST_F (XControlDeviceFixture, AnExportHoldsThePagesAloneAndDoesNotReadAsAPanelFile)
    {
        auto device = xmakeController();
        auto* page = xaddPage (*device, "Main");
        ASSERT_NE (page, nullptr);
        const File target = data.XgetFile ("design.xml");
        ASSERT_TRUE (device->XexportUniversalControlDesign (target));

        const String header = xwritten ([] (FileOutputStream& s) { return XXMLUtility::XwriteXMLHeader (&s, KorvelXMLTypeControlPanel); });
        const String pageText = xwritten ([&] (FileOutputStream& s) { return page->XupdateXML (&s, false, false, false); });
        EXPECT_EQ (target.loadFileAsString(), header + pageText + "</KORVEL>");

        XModelTest::XScriptedResponder responder;
        auto reader = xmakeController();
        EXPECT_FALSE (reader->XloadTaldorControlDeviceXML (target.getFullPathName()));
        EXPECT_EQ (responder.texts.size(), 0);
    }

    //==============================================================================
    TEST_F (XControlDeviceFixture, ReadingByPathChecksTheFileType)
    {
        // read is the expected result, and warned tells whether the user sees the message. The two
        // are not opposites: a panel file without the device fails without a message, because its
        // header is in order.
        struct Row { const char* name; String text; bool exists; bool read; bool warned; };
        // The first two rows hold the same element under types 3 and 4, so the type alone decides
        // between them. The third has type 3 but names another console application and is refused
        // as well.
        const Row rows[] = {
            { "a panel file", xfileText (3, xelement (" ACCESS_TIMEOUT=\"5\"")), true, true, false },
            { "a project file", xfileText (4, xelement (" ACCESS_TIMEOUT=\"5\"")), true, false, true },
            { "another console's file", "<KORVEL><KORVEL_HEADER XML_TYPE=\"3\" XML_CONSOLE_APP=\"Other\"/>" + xelement ({}) + "</KORVEL>",
              true, false, true },
            { "no file", {}, false, false, true },
            { "not XML", "<KORVEL><KORVEL_HEADER XML_TYPE=\"3\"/><TALDOR", true, false, true },
            { "a panel file without the device", xfileText (3, "<OTHER/>"), true, false, false },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            const File file = data.XgetFile ("panel.xml");
            // The rows share one file name, so the previous row's text has to go first. Without
            // this the row for a missing file would read what the row before it left.
            file.deleteFile();
            if (row.exists)
                file.replaceWithText (row.text);

            XModelTest::XScriptedResponder responder;
            auto device = xmakeController();
            EXPECT_EQ (device->XloadTaldorControlDeviceXML (file.getFullPathName()), row.read);
            // The timeout serves as the marker for what was loaded: 5 comes from the element, and
            // -1 is the value of a new controller, so a refused file must not have changed the
            // device.
            EXPECT_EQ (device->XgetAccessTimeout(), row.read ? 5 : -1);
            EXPECT_EQ (responder.texts, row.warned ? StringArray ("Invalid Project File. Cannot Open. Please retry with a different file.")
                                                   : StringArray());
        }
    }

    // The overload that takes a File instead of a path does not look at the header and reports its
    // failures in the log. A missing file and one that cannot be parsed give different lines, each
    // expected once.
    TEST_F (XControlDeviceFixture, ReadingAFileWithoutTheHeaderCheckLogsAMissingOrBrokenFile)
    {
        auto device = xmakeController();
        XLogCapture log;
        EXPECT_FALSE (device->XloadTaldorControlDeviceXML (data.XgetFile ("none.xml")));
        EXPECT_FALSE (device->XloadTaldorControlDeviceXML (data.XwriteFile ("broken.xml", "<KORVEL><TALDOR_CONTROL_DEVICE")));
        EXPECT_EQ (log.XcountErrorLines ("XTaldorControlDevice::XloadTaldorControlDeviceXML: Panel Device file does not exists!"), 1);
        EXPECT_EQ (log.XcountLinesContaining ("XTaldorControlDevice::XloadTaldorControlDeviceXML: Cannot parse"), 1);
    }

    // The controller's and the Vawen device's files go through one reader: a parsed file without
    // the device element is a failed read with its log line, as for the Vawen device.
    TEST_F (XControlDeviceFixture, ReadingAFileWithoutTheControllerElementLogsIt)
    {
        auto device = xmakeController();
        XLogCapture log;
        // The foreign element carries an ACCESS_TIMEOUT of 5, so the -1 checked next shows that
        // its attributes were not taken over by mistake.
        EXPECT_FALSE (device->XloadTaldorControlDeviceXML (data.XwriteFile ("other.xml", "<KORVEL><VAWEN_DEVICE ACCESS_TIMEOUT=\"5\"/></KORVEL>")));
        EXPECT_EQ (device->XgetAccessTimeout(), -1);
        EXPECT_EQ (log.XcountErrorLines ("XTaldorControlDevice::XloadTaldorControlDeviceXML: Panel Device Node not found, Invalid XML file!"), 1);
    }

    // A page element arrives over the network: only a controller page is made from it.
    TEST_F (XControlDeviceFixture, APageElementMakesOnlyAControllerPageAndAnythingElseFailsTheRead)
    {
        struct Row { KorvelObjectID id; bool read; };
        // The tag is TALDOR_PANEL in all rows and just DEF_ID changes, so the ID decides what may
        // be created. The refused IDs include 701003, a controller itself, which must not end up
        // inside another one.
        for (const Row row : { Row { 130020, true }, Row { 130023, false }, Row { 130021, false }, Row { 130013, false },
                               Row { 701004, false }, Row { 701003, false }, Row { 112000, false } })
        {
            SCOPED_TRACE (row.id);
            const File file = data.XwriteFile ("panel.xml", xfileText (3, xelement ({}, "<TALDOR_PANEL DEF_ID=\"" + String (row.id)
                                                                                             + "\" NAME=\"P\"/>")));
            auto device = xmakeController();
            XLogCapture log;
            // One refused child makes the whole read fail rather than being skipped, and the
            // controller is left without a page. The log line names the refused ID.
            EXPECT_EQ (device->XloadTaldorControlDeviceXML (file), row.read);
            EXPECT_EQ (device->XgetNumberOfChild(), row.read ? 1 : 0);
            EXPECT_EQ (log.XcountErrorLines ("XBaseContainer->XloadContainerXML: Object ID " + String (row.id)
                                             + " cannot be placed in this container"), row.read ? 0 : 1);
        }
    }

    TEST_F (XControlDeviceFixture, WithAutomaticMappingOffTheControllerStaysUnmapped)
    {
        // Declared before the controllers, so it is destroyed after them and the registered device
        // is there for as long as they are. The file maps to ID 1234, the same ID that is
        // registered next.
        korveltest::registry::RegistryScope registry;
        korveltest::registry::addCabrelon (1234, "Rack", korveltest::registry::C_dspModelA);
        const File file = registry.folder.getChildFile ("ControlPanelConfig.xml");
        file.replaceWithText (xfileText (3, xelement (" MAPPED_DEVICE_ID=\"1234\"")));

        for (bool automatic : { false, true })
        {
            SCOPED_TRACE (automatic ? "automatic" : "off");
            auto device = xmakeController();
            // Must come before the load, since the mapping takes place while the file is read.
            // With it off, the MAPPED_DEVICE_ID in the file has no effect: the device ID stays 0
            // and the controller is not connected.
            device->XsetAutoMapToPhysicalDevice (automatic);
            ASSERT_TRUE (device->XloadTaldorControlDeviceXML (file.getFullPathName()));
            EXPECT_EQ (device->XisDeviceMappedAndConnected(), automatic);
            EXPECT_EQ (device->XgetDeviceID(), automatic ? 1234 : 0);
        }
    }

    //==============================================================================
    TEST_F (XControlDeviceFixture, ACloneTakesThePasswordsTheMenuAndTheTimeoutButNotTheLists)
    {
        auto device = xmakeController();
        // Leaves out SCREEN_MENU, which turns the menu off in the source. The copy starts with it
        // on, so finding it off there proves that the value was cloned and is not just the
        // default.
        ASSERT_TRUE (device->XloadXMLAttribute (XModelTest::xparse (xelement (
            " PASSWORD=\"1\" LOAD_PASSWORD=\"2\" ACCESS_PASSWORD=\"3\" ACCESS_TIMEOUT=\"9\" INSTALLED_DRIVERS=\"4000001\" "
            "DSP_DEVICES=\"5\" DSP_HASH_0=\"h\"")).get()));

        auto copy = xmakeController();
        // The source writes into the object passed as the argument, not the other way round. A
        // target of another type is refused with an error line, as the last lines of this case
        // show.
        device->XobjectClone (copy.get(), true);
        EXPECT_EQ (copy->XgetConfigPassword(), String ("1"));
        EXPECT_EQ (copy->XgetLoadPassword(), String ("2"));
        EXPECT_EQ (copy->XgetAccessPassword(), String ("3"));
        EXPECT_EQ (copy->XgetAccessTimeout(), 9);
        EXPECT_FALSE (copy->XgetDisplayScreenMenu());
        Array<unsigned int> drivers;
        EXPECT_EQ (copy->XgetListOfLocallyInstalledLuaDriverID (drivers), 0);
        EXPECT_TRUE (copy->XgetTaldorDSPDeviceList().isEmpty());

        XModelTest::XTestLeaf other;
        XLogCapture log;
        device->XobjectClone (&other, true);
        EXPECT_EQ (log.XcountErrorLines ("XTaldorControlDevice::XobjectClone: Invalid object type!"), 1);
    }

    TEST_F (XControlDeviceFixture, PropertiesPublishTheFiveRowsAndTakeTheirEdits)
    {
        auto device = xmakeController();
        var password ("4321"), timeout (60), menu (false);
        EXPECT_TRUE (device->XupdatePropertyAttributes (XTaldorControlDevice::C_propertyAccessPassword, password));
        EXPECT_TRUE (device->XupdatePropertyAttributes (XTaldorControlDevice::C_propertyAccessTimeout, timeout));
        EXPECT_TRUE (device->XupdatePropertyAttributes (XTaldorControlDevice::C_propertyScreenMenu, menu));
        EXPECT_TRUE (device->XisModified());
        EXPECT_EQ (device->XgetAccessPassword(), String ("4321"));
        EXPECT_EQ (device->XgetAccessTimeout(), 60);
        EXPECT_FALSE (device->XgetDisplayScreenMenu());
        var other ("x");
        // An ID that the controller does not handle is reported by returning false, which is how a
        // caller tells it from an edit that was taken.
        EXPECT_FALSE (device->XupdatePropertyAttributes ((KorvelPropertyID) 176, other));

        // A row is open for editing when editing and movable are both true and nonEditable is
        // false; each of the other three rows breaks one of these conditions and expects
        // read-only.
        struct Row { bool editing, movable, nonEditable, readOnly; };
        for (const Row row : { Row { true, true, false, false }, Row { true, true, true, true }, Row { true, false, false, true },
                               Row { false, true, false, true } })
        {
            device->XsetNonEditable (row.nonEditable);
            XPropertyDataList list;
            ASSERT_TRUE (device->XloadPropertyAttributes (list, row.editing, row.movable));
            for (auto id : { XTaldorControlDevice::C_propertyConfigPassword, XTaldorControlDevice::C_propertyLoadPassword,
                             XTaldorControlDevice::C_propertyAccessPassword, XTaldorControlDevice::C_propertyAccessTimeout,
                             XTaldorControlDevice::C_propertyScreenMenu })
            {
                // The rows are listed even when they are read-only; locking changes the flag and
                // not which properties appear.
                EXPECT_TRUE (list.XhasData (id)) << (int) id;
                EXPECT_EQ (list.XgetPropertyDataObject (id).readOnly, row.readOnly) << (int) id;
            }
            EXPECT_EQ (list.XgetData (XTaldorControlDevice::C_propertyAccessTimeout), var (60));
            EXPECT_EQ (list.XgetData (XTaldorControlDevice::C_propertyAccessPassword), var ("4321"));
        }
    }

    //==============================================================================
    TEST_F (XControlDeviceFixture, PageWalksCollectLuaDriversProtocolsAndProcessorsInPageOrder)
    {
        auto device = xmakeController();
        auto* first = xaddPage (*device, "A");
        auto* second = xaddPage (*device, "B");
        ASSERT_NE (second, nullptr);

        // Gives a page one control that uses the given protocol and physical device. The walks
        // below gather these two numbers from the controls.
        const auto bind = [this] (XControlPanelContainer& page, unsigned int protocol, int64 physical)
        {
            auto* control = xaddControl (page);
            control->protocolID = protocol;
            control->physicalID = physical;
        };
        // Page A uses 4000002 with 77; page B uses 4000001 with 55, then 4000002 with 77 again.
        // Walking the pages in order and keeping the first of each value gives drivers 4000002,
        // 4000001 and devices 77, 55.
        bind (*first, 4000002, 77);
        bind (*second, 4000001, 55);
        bind (*second, 4000002, 77);

        device->XaddLocallyInstalledLuaDriverID (9);
        // Rebuilds the list from the pages instead of adding to it: the 9 entered by hand is bound
        // to no control and is gone afterwards.
        device->xupdateLuaDriverInstalledList();
        Array<unsigned int> drivers;
        EXPECT_EQ (device->XgetListOfLocallyInstalledLuaDriverID (drivers), 2);
        EXPECT_EQ (drivers, Array<unsigned int> (4000002u, 4000001u));

        // The caller's IDs come first; the device's are added when missing.
        Array<unsigned int> callers (4000001u, 3u);
        // The result counts the device's own IDs and not the size of the array. The caller brings
        // 4000001 and 3, the device has two IDs, and just 4000002 is missing, so the array grows
        // to three while the result is 2.
        EXPECT_EQ (device->XgetListOfLocallyInstalledLuaDriverID (callers), 2);
        EXPECT_EQ (callers, Array<unsigned int> (4000001u, 3u, 4000002u));

        Array<unsigned int> protocols;
        device->XdetermineGenericProtocol (protocols);
        EXPECT_EQ (protocols, Array<unsigned int> (4000002u, 4000001u));

        device->XdetermineTaldorDeviceList();
        EXPECT_EQ (device->XgetTaldorDSPDeviceList(), Array<int64> (77, 55));
        // This walk fills the device list alone. The hash list has two entries fewer than the
        // device list here, so code that pairs them by index must not assume equal lengths after
        // this call.
        EXPECT_TRUE (device->XgetTaldorDSPNetlistHashList().isEmpty());

        device->XclearLocallyInstalledLuaDriverID();
        drivers.clear();
        EXPECT_EQ (device->XgetListOfLocallyInstalledLuaDriverID (drivers), 0);
    }

    // A processor's hash goes with each served ID: the first project device mapped to it that
    // is a processor gives it, and an ID no processor maps to gets an empty hash.
    TEST_F (XControlDeviceFixture, ServedProcessorsTakeTheHashOfTheFirstProcessorMappedToThem)
    {
        korveltest::registry::RegistryScope registry;
        korveltest::registry::addCabrelon (1234, "Rack A", korveltest::registry::C_dspModelA);
        korveltest::registry::addCabrelon (5678, "Rack B", korveltest::registry::C_dspModelB);

        auto device = xmakeController();
        auto* page = xaddPage (*device, "A");
        // The order in which the controls are added sets the order of the served list, here 5678,
        // 999, 1234. 999 is not registered and is mapped by no project device, but it is still
        // listed.
        for (int64 id : { 5678, 999, 1234 })
            xaddControl (*page)->physicalID = id;

        // Project devices: controllers stand in for processors where the look-up says so.
        auto notAProcessor = xmakeController();
        auto firstRackB = xmakeController();
        auto secondRackB = xmakeController();
        auto rackA = xmakeController();
        ASSERT_TRUE (notAProcessor->XmapPhysicalDevice (1234));
        ASSERT_TRUE (firstRackB->XmapPhysicalDevice (5678));
        ASSERT_TRUE (secondRackB->XmapPhysicalDevice (5678));
        ASSERT_TRUE (rackA->XmapPhysicalDevice (1234));

        // The keys are base class pointers, so the look-up by the address of an XBaseObject
        // compares like with like. notAProcessor is left out on purpose.
        std::map<XBaseObject*, String> processors { { firstRackB.get(), "hashB1" }, { secondRackB.get(), "hashB2" }, { rackA.get(), "" } };
        // No value means that the object is not a processor and must be passed over; a string,
        // whatever its content, means that it is one. The two answers have to stay distinct.
        const auto hashOf = [&processors] (XBaseObject& object) -> std::optional<String>
        {
            const auto found = processors.find (&object);
            return found != processors.end() ? std::optional<String> (found->second) : std::nullopt;
        };

        // For 5678 both B controllers qualify and the first one in the list gives "hashB1". For
        // 1234 the first mapped object is notAProcessor, which is passed over in favour of rackA.
        device->XsetupTaldorDSPDeviceList ({ notAProcessor.get(), firstRackB.get(), secondRackB.get(), rackA.get() }, hashOf);
        EXPECT_EQ (device->XgetTaldorDSPDeviceList(), Array<int64> (5678, 999, 1234));
        EXPECT_EQ (device->XgetTaldorDSPNetlistHashList(), StringArray ("hashB1", "", ""));

        // Clears both lists together, so no hash is left without its device.
        device->XclearTaldorDeviceList();
        EXPECT_TRUE (device->XgetTaldorDSPDeviceList().isEmpty());
        EXPECT_TRUE (device->XgetTaldorDSPNetlistHashList().isEmpty());
    }

    TEST_F (XControlDeviceFixture, EditorsAreMadeForControllerPagesInDisplayOrder)
    {
        auto device = xmakeController();
        XLogCapture log;

        // No pages: true and no editor.
        KorvelEditingPanelType type = KorvelEditingPanelSingle;
        Array<XBaseObject*> editors;
        EXPECT_TRUE (device->XcreateObjectEditor (nullptr, type, editors));
        // The type went in as the single-page value, so this proves that the call sets it even
        // when there is no page to edit.
        EXPECT_EQ (type, KorvelEditingPanelMultiPage);
        EXPECT_TRUE (editors.isEmpty());

        XModelTest::XTestLeaf stranger;
        // The controller has no pages yet, so the stranger cannot be one of its children. The
        // answer is null and an error line, not an editor for a foreign object.
        EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
        EXPECT_EQ (log.XcountErrorLines ("XTaldorControlDevice->XcreateObjectEditorForChild: Child not found!"), 1);

        // Pages whose orders have gaps (4, 0, 2): one editor each, in ascending order; the orders
        // stay. The editors are recorded stand-ins.
        std::vector<const void*> edited;
        // The maker is a static hook, so it would outlive this test. It records the object each
        // editor is asked for and holds edited by reference, which means it must be removed before
        // edited is destroyed.
        XBaseObject::XsetTestObjectMaker ([&edited] (KorvelObjectID id, const void* data, KorvelObjectID&, bool&, bool&) -> XBaseObject*
        {
            if (id != 220011)
                return nullptr;
            edited.push_back (data);
            return new XModelTest::XTestLeaf();
        }, { 220011 });
        // Removes the maker however the test ends, including when an ASSERT returns early. As it
        // is declared after edited it is destroyed first, so the hook never holds a dangling
        // reference.
        struct XMakerScope { ~XMakerScope() { XBaseObject::XsetTestObjectMaker (nullptr); } } makerScope;
        const int orders[] { 4, 0, 2 };
        std::vector<XBaseObject*> pages;
        for (int order : orders)
        {
            auto* page = xaddPage (*device, "Page " + String (order));
            ASSERT_NE (page, nullptr);
            page->XsetDisplayOrder (order);
            pages.push_back (page);
        }
        editors.clear();
        EXPECT_TRUE (device->XcreateObjectEditor (nullptr, type, editors));
        EXPECT_EQ (editors.size(), 3);
        for (auto* editor : editors)
            delete editor;
        // Goes through XBaseObject first, so the comparison uses the address of that base. With
        // several bases, a void pointer taken from the derived type could hold another address for
        // the same object.
        const auto asObject = [] (XBaseObject* object) { return static_cast<const void*> (object); };
        // The pages were added with orders 4, 0 and 2, so ascending order visits index 1, then 2,
        // then 0.
        EXPECT_EQ (edited, std::vector<const void*> ({ asObject (pages[1]), asObject (pages[2]), asObject (pages[0]) }));
        // Sorting must not renumber the pages to close the gaps: the page with order 4 comes third
        // but keeps its 4.
        EXPECT_EQ (pages[0]->XgetDisplayOrder(), 4);
    }
}
