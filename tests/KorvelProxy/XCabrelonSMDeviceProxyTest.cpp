/*
 * Drives a site manager proxy against the fake panel and compares the codes sent, the proxy's
 * status and the files the panel ends up with; the name resolver is tested on its own, without a
 * panel. WebSet builds the input of a load, loadWeb issues the command and webLoadCodes computes
 * the codes that it should cause. Table rows share one PanelRig but get a fresh proxy, so a row
 * must set the panel's behaviour and clear the sent codes before it acts. Commands run
 * synchronously, which is why results are compared straight after the call.
 */
#include "CabrelonPanelTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonSMDeviceProxy.h"
#include "BinaryData.h"

#include <gtest/gtest.h>

using namespace korveltest;
using namespace korveltest::cabrelonpanel;

namespace
{
    std::unique_ptr<XCabrelonSMDeviceProxy> makeSiteManager (const XDeviceID& record)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (300008, nullptr, &record));
        auto* proxy = dynamic_cast<XCabrelonSMDeviceProxy*> (made.get());

        // Ownership moves to the returned pointer only if the cast worked. Otherwise "made" keeps
        // the object and destroys it, and the caller gets an empty pointer to assert on.
        if (proxy != nullptr)
            made.release();

        return std::unique_ptr<XCabrelonSMDeviceProxy> (proxy);
    }

    // Makes repeatable bytes from the index and the length of the name, wrapped to 8 bits. For "a"
    // they start 1, 32, 63, and index 9 gives 280 & 0xFF = 24. Names of equal length share a
    // pattern, so the 20 bytes of "c" equal the first 20 of "a".
    std::string contentOf (const std::string& name, size_t size)
    {
        std::string bytes (size, '\0');
        for (size_t index = 0; index < size; ++index)
            bytes[index] = (char) ((index * 31 + name.size()) & 0xFF);
        return bytes;
    }

    // An unknown resource gives an empty string, so a caller has to check for that before using
    // the result as an expected value.
    std::string resourceBytes (const char* name)
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (name, size);
        return data != nullptr ? std::string (data, (size_t) size) : std::string();
    }

    bool loadWeb (XCabrelonSMDeviceProxy& proxy, XCabrelonWebFileListConfig& files, XCabrelonPanelImageConfig& images)
    {
        // A var counts references to the object it is given, so both configurations must already
        // be held by a Ptr. An object on the stack, or one without another reference, would be
        // deleted when these temporary vars go.
        return proxy.XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) XCabrelonPanelCommandLoadWebConfig,
                                            { var (&files), var (&images), "Site Manager 1" });
    }

    // A web configuration of local files written into the data folder, one embedded resource
    // and three pictures, the second without bytes.
    struct WebSet
    {
        explicit WebSet (const File& dataFolder)
        {
            // The sizes cover different numbers of 4096-byte blocks: 5000 needs two, 300 fits in
            // one and 9000 needs three.
            const std::pair<const char*, size_t> written[] {
                { "web/index.html", 5000 }, { "web/javascript/XObjectList_1.js", 300 }, { "project.conf", 9000 },
            };

            for (auto& [path, size] : written)
            {
                const auto file = dataFolder.getChildFile (path);
                file.getParentDirectory().createDirectory();
                const auto bytes = contentOf (path, size);
                file.replaceWithData (bytes.data(), bytes.size());
                local[path] = bytes;
            }

            // The first argument is the local name, the second the name on the device. The three
            // local files use three accepted spellings: a full path, a "/./" prefix and a bare
            // name.
            files->XaddFileNameToList (dataFolder.getChildFile ("web/index.html").getFullPathName(), "index.html");
            files->XaddFileNameToList ("/./web/javascript/XObjectList_1.js", "javascript/XObjectList_1.js");
            files->XaddFileNameToList ("project.conf", "conf/project.conf");
            files->XaddResourceNameToList ("Done.png", "img/Done.png");

            MemoryBlock first, third;
            first.append (contentOf ("a", 6000).data(), 6000);
            third.append (contentOf ("c", 20).data(), 20);
            images->XsetNextImage (first);
            // The empty picture still uses up a number: the next one arrives as PanelImage_3, and
            // no PanelImage_2 is created.
            images->XsetNextImage (MemoryBlock());
            images->XsetNextImage (third);
        }

        std::map<std::string, std::string> local;
        // These initialisers run before the constructor body, so the body can fill both
        // configurations although they are declared after it.
        XCabrelonWebFileListConfig::Ptr files { new XCabrelonWebFileListConfig() };
        XCabrelonPanelImageConfig::Ptr images { new XCabrelonPanelImageConfig() };
    };

    // The codes of one unit: its info request and, when sent, its transfer.
    std::vector<uint16_t> unitCodes (size_t size, bool sent)
    {
        std::vector<uint16_t> codes { FakePanel::C_fileInfo };

        if (sent)
        {
            codes.push_back (FakePanel::C_fileBegin);
            // Rounds up to whole 4096-byte blocks: 5000 gives 9095 / 4096 = 2, exactly 4096 gives
            // 1, and a size of 0 gives no load code at all.
            codes.insert (codes.end(), (size + 4095) / 4096, FakePanel::C_fileLoad);
            codes.push_back (FakePanel::C_fileEnd);
        }

        return codes;
    }

    // Frames the units with the code that opens a load and the two that close it. With sent false
    // the sizes do not matter, just how many there are: six entries give 72, six info requests, 11
    // and 71.
    std::vector<uint16_t> webLoadCodes (const std::vector<size_t>& sizes, bool sent)
    {
        std::vector<uint16_t> codes { 72 };

        for (auto size : sizes)
        {
            const auto unit = unitCodes (size, sent);
            codes.insert (codes.end(), unit.begin(), unit.end());
        }

        codes.push_back (11);
        codes.push_back (71);
        return codes;
    }

    XTaldorDeviceDefinition::Ptr definitionWithClockCheck (bool check)
    {
        XTaldorDeviceDefinition::Ptr definition (new XTaldorDeviceDefinition());
        XmlElement element ("DEVICE");
        element.setAttribute ("ID", 700999);
        element.setAttribute ("NAME", "SITEMGR");
        element.setAttribute ("CHECK_CLOCK", check ? "TRUE" : "FALSE");
        definition->XloadXML (&element);
        return definition;
    }
}

//==============================================================================
// Local names resolve into the data folder: its own files and its "web" tree; every other place
// and every ".." is refused.
TEST (XCabrelonSMDeviceProxy, LocalNamesResolveOnlyIntoTheDataFolderAndItsWebTree)
{
    ScopedDataFolder data;
    const String folder = data.folder.getFullPathName();

    struct Row { String name; String expected; };   // expected empty: refused
    // Some refusals are less obvious. "/web/../Settings.xml" would still end inside the data
    // folder, but ".." alone is enough to refuse it. FirmwareCache lies in the folder but outside
    // "web". The folder name with an "x" appended is a sibling that a plain prefix comparison
    // would let through.
    const Row rows[] {
        { folder + "/project.conf", folder + "/project.conf" },
        { folder + "/web/index.html", folder + "/web/index.html" },
        { folder + "/web/javascript/XObjectList_1.js", folder + "/web/javascript/XObjectList_1.js" },
        { "/./web/javascript/XObjectList_1.js", folder + "/web/javascript/XObjectList_1.js" },
        { "/./scheduler.conf", folder + "/scheduler.conf" },
        { "translator.conf", folder + "/translator.conf" },
        { "web//./index.html", folder + "/web/index.html" },
        { "/etc/passwd", {} },
        { folder + "/../x.conf", {} },
        { folder + "/web/../Settings.xml", {} },
        { "/./../x", {} },
        { "../x", {} },
        { "web/../../x", {} },
        { folder + "/FirmwareCache/image.bin", {} },
        { folder + "x/project.conf", {} },
        { "cache/web/index.html", {} },
        { {}, {} },
        { "/./", {} },
    };

    // A refused name comes back as a default File, whose full path is empty, so one comparison
    // serves both outcomes.
    for (const auto& row : rows)
        EXPECT_EQ (XCabrelonSMDeviceProxy::XresolveLocalWebFile (row.name).getFullPathName(), row.expected)
            << row.name.toStdString();

    // Without a data folder nothing resolves.
    XSystemSetting::XgetInstance()->systemDataFolder = String();
    // Must stay last: the setting is shared, and the rows above need the folder.
    EXPECT_EQ (XCabrelonSMDeviceProxy::XresolveLocalWebFile ("project.conf"), File());
}

// A load into an empty site manager: the clear, every file, the resource and each picture with
// bytes, each after its info request, then name and reload; the device holds exactly the bytes;
// every unit completes one progress step. The same load again sends no unit, only the requests.
TEST (XCabrelonSMDeviceProxy, WebLoadSendsChangedUnitsInOrderAndOnlyAsksForUnchangedOnes)
{
    ASSERT_TRUE (PeerNetwork::available());
    PanelRig rig;
    auto proxy = makeSiteManager (rig.record);
    ASSERT_NE (proxy, nullptr);
    rig.progress.proxy = proxy.get();
    const WebSet web (rig.data.folder);
    const auto done = resourceBytes ("Done_png");
    // Without this check a resource that was not found would be compared as empty bytes.
    ASSERT_FALSE (done.empty());

    ASSERT_TRUE (loadWeb (*proxy, *web.files, *web.images));

    EXPECT_EQ (rig.panel.sent(), webLoadCodes ({ 5000, 300, 9000, done.size(), 6000, 20 }, true));
    rig.panel.with ([&] (FakePanel& panel)
    {
        EXPECT_EQ (panel.files["index.html"], web.local.at ("web/index.html"));
        EXPECT_EQ (panel.files["javascript/XObjectList_1.js"], web.local.at ("web/javascript/XObjectList_1.js"));
        EXPECT_EQ (panel.files["conf/project.conf"], web.local.at ("project.conf"));
        EXPECT_EQ (panel.files["img/Done.png"], done);
        EXPECT_EQ (panel.files["images/PanelImage_1"], contentOf ("a", 6000));
        EXPECT_EQ (panel.files["images/PanelImage_3"], contentOf ("c", 20));
        // Uses count because indexing with [] would add the entry whose absence is being checked.
        EXPECT_EQ (panel.files.count ("images/PanelImage_2"), 0u);
    });
    // Seven matches the four files and three pictures of WebSet, although just six units are sent.
    EXPECT_EQ (proxy->XgetProgressStepCount(), 7);
    EXPECT_EQ (proxy->XgetProgressStepsDone(), 7);
    EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);

    // Clears the record of codes while the panel keeps the files of the first load, which is what
    // makes the units unchanged now.
    rig.panel.clearSent();
    ASSERT_TRUE (loadWeb (*proxy, *web.files, *web.images));

    EXPECT_EQ (rig.panel.sent(), webLoadCodes ({ 1, 1, 1, 1, 1, 1 }, false));
    // Still seven: unchanged units advance the progress too, and the count starts afresh with each
    // load.
    EXPECT_EQ (proxy->XgetProgressStepsDone(), 7);
}

// A local file that is refused, missing or a folder, and a resource the program does not carry,
// fail the load with a line naming it; nothing after it is sent, the loading flag is cleared
// and the unit is marked failed. So is a refused clear request.
TEST (XCabrelonSMDeviceProxy, UnsendableUnitsAndAFailedClearFailTheLoadNamingTheCause)
{
    ASSERT_TRUE (PeerNetwork::available());
    PanelRig rig;
    const String folder = rig.data.folder.getFullPathName();
    // The folder has to exist, so that the row "web" tests a folder given as a file and not a path
    // that leads nowhere.
    rig.data.folder.getChildFile ("web").createDirectory();

    struct Row { String localFile; String resource; uint16_t failing; std::vector<uint16_t> sent; std::string line; };
    // The clear goes out before any unit is examined, so even a refused name leaves 72 in the
    // list. A refused code is itself recorded, as with 72 and 71. The last row has no units, which
    // shows that an empty load still sends 11 and 71.
    const Row rows[] {
        { "/etc/hostname", {}, 0, { 72 },
          "local file name refused (outside the data folder and its web folder): /etc/hostname" },
        { "web/../Settings.xml", {}, 0, { 72 },
          "local file name refused (outside the data folder and its web folder): web/../Settings.xml" },
        { folder + "/web/missing.html", {}, 0, { 72 }, "local file missing: " + (folder + "/web/missing.html").toStdString() },
        { "web", {}, 0, { 72 }, "local file missing: " + (folder + "/web").toStdString() },
        { {}, "NoSuchAsset.js", 0, { 72 }, "no embedded resource NoSuchAsset_js for NoSuchAsset.js" },
        { {}, {}, 72, { 72 }, "XCabrelonSMDeviceProxy::xloadDeviceSMConfig: error sending config clear command!" },
        { {}, "Done.png", FakePanel::C_fileInfo, { 72, FakePanel::C_fileInfo }, "error reading resources info from device!" },
        { {}, {}, 71, { 72, 11, 71 }, "error sending config reload command!" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.line);
        auto proxy = makeSiteManager (rig.record);
        XCabrelonWebFileListConfig::Ptr files (new XCabrelonWebFileListConfig());
        XCabrelonPanelImageConfig::Ptr images (new XCabrelonPanelImageConfig());

        if (row.localFile.isNotEmpty())
            files->XaddFileNameToList (row.localFile, "page.html");

        if (row.resource.isNotEmpty())
            files->XaddResourceNameToList (row.resource, "asset");

        // The panel outlives the row, so the previous row's refusal is removed first; 0 means that
        // nothing is refused.
        rig.panel.with ([&] (FakePanel& panel) { panel.failing.clear(); if (row.failing != 0) panel.failing.insert (row.failing); });
        rig.panel.clearSent();
        LogCapture log;

        EXPECT_FALSE (loadWeb (*proxy, *files, *images));
        EXPECT_TRUE (log.contains (row.line)) << log.text();
        EXPECT_EQ (rig.panel.sent(), row.sent);
        EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
        EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusFailed);
    }

    // Arguments of the wrong kind: nothing sent, status unchanged.
    auto proxy = makeSiteManager (rig.record);
    XCabrelonPanelImageConfig::Ptr images (new XCabrelonPanelImageConfig());
    rig.panel.clearSent();
    // A picture configuration stands where the file list belongs, so the argument is a valid
    // object of the wrong type. The fresh proxy matters: those in the rows ended as failed, which
    // would hide a change of status.
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) XCabrelonPanelCommandLoadWebConfig,
                                                { var (images.get()), var (images.get()), "X" }));
    EXPECT_TRUE (rig.panel.sent().empty());
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusNotSet);
}

// Going online with a model that asks for the clock check reads the clock and the site settings
// and sets or clears the clock-error and clock-ahead flags; a model that does not ask changes
// nothing and sends nothing.
TEST (XCabrelonSMDeviceProxy, OnlineClockCheckSetsAndClearsTheClockFlags)
{
    ASSERT_TRUE (PeerNetwork::available());
    PanelRig rig;

    struct Row { bool check; int offsetSeconds; bool error, ahead; std::vector<uint16_t> sent; };
    // The rows place the tolerance between 10 and 40 seconds ahead, with room for the time that
    // passes before the check and for the fraction of a second lost in the formatted text. The
    // last row repeats the offset of the first, so the model's setting alone makes the difference.
    const Row rows[] {
        { true, 40, true, true, { 70, 79 } },
        { true, 10, false, false, { 70, 79 } },
        { true, -100, true, false, { 70, 79 } },
        { false, 40, false, false, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::to_string (row.offsetSeconds) + (row.check ? " checked" : " unchecked"));
        auto proxy = makeSiteManager (rig.record);
        // The definition must be in place before the online command, which decides by it whether
        // to ask for the clock.
        proxy->XsetDeviceDefinitionCache (definitionWithClockCheck (row.check).get());
        const auto clock = (Time::getCurrentTime() + RelativeTime::seconds (row.offsetSeconds)).formatted ("%Y-%m-%d %H:%M:%S");
        rig.panel.with ([&] (FakePanel& panel) { panel.clock = clock.toStdString(); });
        rig.panel.clearSent();

        EXPECT_TRUE (proxy->XprocessRemoteCommand (XProxyProcessingModeSynchronous, XProxyCommandDeviceOnline, {}));

        bool ahead = false;
        EXPECT_EQ (proxy->XisDeviceRTCError (ahead), row.error);
        EXPECT_EQ (ahead, row.ahead);
        EXPECT_EQ (rig.panel.sent(), row.sent);
        // A clock error is reported by its flags alone: the command succeeds and the proxy becomes
        // ready in the rows with an error too.
        EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);
    }
}
