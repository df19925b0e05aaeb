#include "KorvelJuceHeader.h"
#include "XControlKindTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelControl/XControlButtonComponent.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelDataModel/KorvelControl/XControlLedComponent.h"
#include "KorvelDataModel/KorvelControl/XControlMeterComponent.h"
#include "KorvelDataModel/KorvelControl/XControlPresetButtonComponent.h"
#include "KorvelDataModel/KorvelControl/XControlTextBoxComponent.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonSMDeviceProxy.h"
#include "KorvelUtility/XUtility.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>

/*  The site master's web assets: the style sheets, pictures, page scripts and CGI scripts that the
    push names by file name and the transfer reads from the embedded resources. Each must be
    there under the name the transfer derives, and together they must serve the pages that the
    page writer produces: its functions, object types, element classes and pictures. */

namespace
{
    // The assets in the order the site master's push names them: style folder, script folder,
    // CGI folder.
    const StringArray C_styleAssets { "Dial10X.png", "Dial1X.png", "Dial5X.png", "DialDown.png", "DialUp.png",
                                      "HMeterMask.png", "HorizontalThumb.png", "Image.png", "RotateThumb.png",
                                      "ToggleButtonOff.png", "ToggleButtonOn.png", "VerticalThumb.png", "VMeterMask.png",
                                      "XButton.css", "XHome.css", "XImage.css", "XLabel.css", "XMeter.css", "XOption.css",
                                      "XPresetButton.css", "XRectangle.css", "XSlider.css", "XTextDial.css", "XLed.css" };
    const StringArray C_scriptAssets { "XBaseCore.js", "XButton.js", "XImage.js", "XLabel.js", "XMeter.js", "XOption.js",
                                       "XPresetButton.js", "XRectangle.js", "XSlider.js", "XTextDial.js", "XLed.js" };
    const StringArray C_cgiAssets { "XDSPRead.php", "XDSPReadPage.php", "XDSPUpdate.php", "XDSPWrite.php", "XLogin.php" };

    // The classes of the site master's home page (index.html), which links only the home sheet.
    const StringArray C_homePageClasses { "XHeader", "XButtonList", "XPageButton", "XMessage" };

    String xasset (const String& name)
    {
        int size = 0;
        const char* data = XCabrelonSMDeviceProxy::XfindWebResource (name, size);
        return data != nullptr && size > 0 ? String::fromUTF8 (data, size) : String();
    }

    StringArray xallAssets()
    {
        StringArray all (C_styleAssets);
        all.addArray (C_scriptAssets);
        all.addArray (C_cgiAssets);
        return all;
    }

    String xallScripts()
    {
        String text;
        for (const auto& name : C_scriptAssets)
            text << xasset (name) << "\n";
        return text;
    }

    // Every first group of the pattern's matches in the text.
    StringArray xmatches (const String& text, const std::string& pattern)
    {
        StringArray found;
        const std::string source = text.toStdString();
        const std::regex expression (pattern);
        for (std::sregex_iterator match (source.begin(), source.end(), expression), end; match != end; ++match)
            found.addIfNotAlreadyThere (String ((*match)[1].str()));
        return found;
    }

    // The program of that name on the search path, or File() without one.
    File xfindProgram (const String& name)
    {
        for (const auto& folder : StringArray::fromTokens (SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        {
            const File candidate = File::isAbsolutePath (folder) ? File (folder).getChildFile (name) : File();
            if (candidate.existsAsFile())
                return candidate;
        }
        return {};
    }

    struct XRun
    {
        bool finished = false;
        int exitCode = -1;
        String output;
    };

    // Runs the program; a run that does not end in a minute is a fault of the run.
    XRun xrun (const StringArray& command)
    {
        XRun run;
        ChildProcess process;
        if (! process.start (command, ChildProcess::wantStdOut | ChildProcess::wantStdErr))
            return run;
        run.finished = process.waitForProcessToFinish (60000);
        if (! run.finished)
        {
            process.kill();
            return run;
        }
        run.output = process.readAllProcessOutput();
        run.exitCode = (int) process.getExitCode();
        return run;
    }

    // The asset written as a file of that name into the folder.
    File xwriteAsset (const File& folder, const String& name)
    {
        int size = 0;
        const char* data = XCabrelonSMDeviceProxy::XfindWebResource (name, size);
        const File file = folder.getChildFile (name);
        EXPECT_TRUE (folder.createDirectory().wasOk());
        EXPECT_TRUE (data != nullptr && file.replaceWithData (data, (size_t) size)) << name;
        return file;
    }

    XDSPKorvelParameterID* xaddress (uint64 device, uint8 type, uint16 module, uint8 parameter)
    {
        auto* address = new XDSPKorvelParameterID();
        address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
        address->XsetModuleDefinitionName ("GAIN");
        address->XsetModulePermID (module);
        address->XsetDSPModType (type);
        address->XsetDSPChannelID (0);
        address->XsetDSPAuxID (0);
        address->XsetDSPParamID (parameter);
        address->XsetDevicePhysicalID (device);
        address->XregenerateProxyKey();
        return address;
    }

    // The page of the tests: one element of every kind and type that has a web form, placed
    // in a row, the first slider bound to a parameter of device 0xAB.
    class XCabrelonSMWebAssetsTest : public XControlKindTest::XControlKindFixture
    {
    protected:
        static constexpr int C_sliderID = 1;

        void SetUp() override
        {
            XControlKindFixture::SetUp();
            page = xelement<XControlPanelWebContainer> (130015);
            ASSERT_NE (page, nullptr);
            page->XsetName ("Main Hall");

            int id = 0;
            const auto add = [this, &id] (XBaseObject* element) { ASSERT_NE (element, nullptr); page->XaddChild (element); };
            const auto placed = [&id] (const String& more)
            {
                ++id;
                return "COMP_ID=\"" + String (id) + "\" X=\"" + String (10 * id) + "\" Y=\"10\" WIDTH=\"60\" HEIGHT=\"90\" " + more;
            };

            // Sliders first: component 1 is the bound one.
            for (const int type : { 2, 3, 9, 10, 1, 4, 5, 6, 7, 8, 11, 12 })
            {
                auto dial = xloadControl<XControlDialComponent> (112000, placed ("DIAL_TYPE=\"" + String (type) + "\""));
                if (id == C_sliderID && dial != nullptr)
                    EXPECT_TRUE (dial->XaddDSPParameter (xaddress (0xAB, 3, 7, 5)));
                add (dial.release());
            }
            for (int type = 1; type <= 13; ++type)
                add (xloadControl<XControlButtonComponent> (112005, placed ("BUTTON_TYPE=\"" + String (type) + "\" IMAGE=\"PanelImage_1\"")).release());
            for (int type = 1; type <= 4; ++type)
                add (xloadControl<XControlMeterComponent> (112003, placed ("METER_TYPE=\"" + String (type) + "\"")).release());
            add (xloadControl<XControlLedComponent> (112006, placed ({})).release());
            add (xloadControl<XControlTextBoxComponent> (116004, placed ({})).release());

            auto preset = xloadControl<XControlPresetButtonComponent> (112012, placed ("PRESET_ID=\"3\""));
            if (preset != nullptr)
                EXPECT_TRUE (preset->XaddDSPParameter (xaddress (0xAB, 1, 0, 9)));
            add (preset.release());

            add (xloadElement (112016, placed ("BUTTON_TYPE=\"1\" PAGE_NAME=\"Lobby\" LABEL_NAME=\"To the lobby\"")).release());
            add (xloadElement (112016, placed ("BUTTON_TYPE=\"2\" PAGE_NAME=\"Lobby\" IMAGE=\"PanelImage_2\"")).release());
            add (xloadElement (112022, placed ({})).release());
            add (xloadElement (112023, placed ({})).release());
            add (xloadElement (112100, placed ("LABEL_TEXT=\"Hall\"")).release());
            add (xloadElement (112101, placed ("IMAGE=\"PanelImage_3\"")).release());
            add (xloadElement (112102, placed ({})).release());
            add (xloadElement (112102, placed ("FILL_AREA=\"TRUE\"")).release());
            add (xloadElement (112104, placed ({})).release());
            add (xloadElement (112104, placed ("FILL_AREA=\"TRUE\"")).release());
            add (xloadElement (112103, placed ({})).release());

            XSizableComponent::XWebControlMap map;
            int pageIndex = 0;
            StringArray exported;
            KorvelResultStatus status = KorvelResultStatusOK;
            String message;
            ASSERT_TRUE (page->XgenerateContainerWebFiles (map, pageIndex, exported, status, message)) << message;
            for (XSizableComponent::XWebControlMap::Iterator entry (map); entry.next();)
                delete entry.getValue();

            web = dataFolder.folder.getChildFile ("web");
            html = web.getChildFile ("Main_Hall.html").loadFileAsString();
            objectList = web.getChildFile ("javascript/XObjectList_0.js").loadFileAsString();
            ASSERT_TRUE (html.isNotEmpty());
            ASSERT_TRUE (objectList.isNotEmpty());
        }

        XDrawingTest::XDataFolderScope dataFolder;
        std::unique_ptr<XControlPanelWebContainer> page;
        File web;
        String html, objectList;
    };
}

// Every asset the push names is carried under the resource name the transfer derives from its
// file name, and holds what its kind of file holds; a name the program does not carry finds nothing.
TEST (XCabrelonSMWebAssets, EveryAssetIsAnEmbeddedResourceOfItsFileName)
{
    const StringArray all = xallAssets();
    EXPECT_EQ (all.size(), 40);

    for (const auto& name : all)
    {
        int size = 0;
        const char* data = XCabrelonSMDeviceProxy::XfindWebResource (name, size);
        ASSERT_NE (data, nullptr) << name;
        EXPECT_GT (size, 0) << name;
        EXPECT_EQ (data, BinaryData::getNamedResource (XUtility::XconvertFileNameToResourceName (name).toRawUTF8(), size)) << name;

        const String text = String::fromUTF8 (data, size);
        if (name.endsWith (".png"))
            EXPECT_EQ (MemoryBlock (data, 8), MemoryBlock ("\x89PNG\r\n\x1a\n", 8)) << name;
        else if (name.endsWith (".php"))
            EXPECT_TRUE (text.startsWith ("<?php\n")) << name;
        else
            EXPECT_TRUE (text.startsWith ("/*") || text.startsWith ("//")) << name;
    }

    int size = 7;
    EXPECT_EQ (XCabrelonSMDeviceProxy::XfindWebResource ("NoSuchAsset.js", size), nullptr);
    EXPECT_EQ (size, 0);
}

// The pictures decode at the sizes the style sheets lay them out in.
TEST (XCabrelonSMWebAssets, ThePicturesDecodeAtTheirSizes)
{
    const std::map<String, std::pair<int, int>> sizes {
        { "Dial10X.png", { 28, 28 } }, { "Dial1X.png", { 28, 28 } }, { "Dial5X.png", { 28, 28 } },
        { "DialDown.png", { 28, 28 } }, { "DialUp.png", { 28, 28 } }, { "HMeterMask.png", { 6, 8 } },
        { "HorizontalThumb.png", { 16, 28 } }, { "Image.png", { 32, 32 } }, { "RotateThumb.png", { 64, 64 } },
        { "ToggleButtonOff.png", { 48, 24 } }, { "ToggleButtonOn.png", { 48, 24 } }, { "VerticalThumb.png", { 28, 16 } },
        { "VMeterMask.png", { 8, 6 } } };

    int pictures = 0;
    for (const auto& name : C_styleAssets)
    {
        if (! name.endsWith (".png"))
            continue;
        ++pictures;
        int size = 0;
        const char* data = XCabrelonSMDeviceProxy::XfindWebResource (name, size);
        ASSERT_NE (data, nullptr) << name;
        const Image image = ImageFileFormat::loadFrom (data, (size_t) size);
        ASSERT_TRUE (image.isValid()) << name;
        ASSERT_EQ (sizes.count (name), 1u) << name;
        EXPECT_EQ (image.getWidth(), sizes.at (name).first) << name;
        EXPECT_EQ (image.getHeight(), sizes.at (name).second) << name;
    }
    EXPECT_EQ (pictures, 13);
}

namespace
{
    // Runs the machine's checker of a language over each asset, written to a file of its own
    // name; the test is skipped on a machine without the checker.
    void xcheckEachAsset (const String& program, const String& option, const StringArray& names)
    {
        const File checker = xfindProgram (program);
        if (checker == File())
            GTEST_SKIP() << program << " is not installed: the assets are not checked";

        TemporaryFile folder;
        for (const auto& name : names)
        {
            const File file = xwriteAsset (folder.getFile(), name);
            const XRun run = xrun ({ checker.getFullPathName(), option, file.getFullPathName() });
            EXPECT_TRUE (run.finished) << name;
            EXPECT_EQ (run.exitCode, 0) << name << ": " << run.output;
        }
        folder.getFile().deleteRecursively();
    }
}

// Each page script parses as JavaScript (with the machine's node, when it has one).
TEST (XCabrelonSMWebAssets, TheScriptsParse)
{
    xcheckEachAsset ("node", "--check", C_scriptAssets);
}

// Each CGI script passes the PHP linter (with the machine's php, when it has one).
TEST (XCabrelonSMWebAssets, TheCgiScriptsLint)
{
    xcheckEachAsset ("php", "-l", C_cgiAssets);
}

// What a written page asks for is there: the sheets and scripts it links are assets, the
// functions it and its object list call are defined, every object type has a maker, every
// element class is styled by a linked sheet, and every picture a sheet names is an asset. The
// home page's classes are styled by the home sheet.
TEST_F (XCabrelonSMWebAssetsTest, AWrittenPageFindsItsScriptsFunctionsTypesClassesAndPictures)
{
    const StringArray all = xallAssets();
    const StringArray sheets = xmatches (html, "href=\"styles/([A-Za-z0-9]+\\.css)\"");
    const StringArray scripts = xmatches (html, "src=\"javascript/([A-Za-z0-9_]+\\.js)\"");
    EXPECT_EQ (sheets.size(), 11);
    EXPECT_EQ (scripts.size(), 12);

    for (const auto& sheet : sheets)
        EXPECT_TRUE (all.contains (sheet)) << sheet;
    for (const auto& script : scripts)
        EXPECT_TRUE (all.contains (script) || script == "XObjectList_0.js") << script;

    const String code = xallScripts() + objectList;
    StringArray calls = xmatches (html, "on[A-Za-z]+=\"([A-Za-z_][A-Za-z0-9_]*)\\(");
    calls.addArray (xmatches (objectList, "\n([A-Za-z_][A-Za-z0-9_]*)\\(\\);\n"));
    EXPECT_TRUE (calls.contains ("XscreenInit")) << html;
    EXPECT_TRUE (calls.contains ("XobjectListInit")) << objectList;
    for (const auto& function : calls)
        EXPECT_TRUE (code.contains ("function " + function + "(")) << function;

    const StringArray types = xmatches (objectList, "objType:\"([A-Za-z]+)\"");
    EXPECT_GE (types.size(), 30) << objectList;
    for (const auto& type : types)
        EXPECT_TRUE (code.contains ("XregisterObjectType(\"" + type + "\"")) << type;

    String styles;
    for (const auto& sheet : sheets)
        styles << xasset (sheet) << "\n";
    StringArray classes = xmatches (html, "class=\"([A-Za-z0-9]+)\"");
    EXPECT_GE (classes.size(), 50) << html;
    for (const auto& name : classes)
        EXPECT_TRUE (std::regex_search (styles.toStdString(), std::regex ("\\." + name.toStdString() + "[ ,{.:]")))
            << name;
    for (const auto& name : C_homePageClasses)
        EXPECT_TRUE (std::regex_search (xasset ("XHome.css").toStdString(), std::regex ("\\." + name.toStdString() + "[ ,{.:]")))
            << name;

    String allSheets;
    for (const auto& name : C_styleAssets)
        if (name.endsWith (".css"))
            allSheets << xasset (name) << "\n";
    const StringArray pictures = xmatches (allSheets, "url\\(\"([A-Za-z0-9]+\\.png)\"\\)");
    EXPECT_EQ (pictures.size(), 13);
    for (const auto& picture : pictures)
        EXPECT_TRUE (C_styleAssets.contains (picture)) << picture;
}

namespace
{
    // Loads a page's scripts in the order the page names them into a document of the page's
    // elements, runs its onload code, answers the first value request with one value, types a
    // value into the bound slider and presses the page button. Prints what happened as JSON.
    const char* const C_pageRunner = R"JS(
const fs = require("fs"), vm = require("vm"), path = require("path");
const [webFolder, pageFile, key] = process.argv.slice(2);
const html = fs.readFileSync(path.join(webFolder, pageFile), "utf8");

function makeElement(tag, id, cls) {
    const element = {
        tagName: tag.toUpperCase(), id: id || "", className: cls || "", style: {}, value: "", textContent: "",
        options: [], listeners: {},
        addEventListener(type, listener) { (this.listeners[type] = this.listeners[type] || []).push(listener); },
        fire(type, event) { (this.listeners[type] || []).forEach(l => l(Object.assign({ preventDefault() {} }, event || {}))); },
        appendChild(child) { if (this.tagName === "SELECT") this.options.push(child); return child; },
        getBoundingClientRect() { return { left: 0, top: 0, right: 100, bottom: 100, width: 100, height: 100 }; },
        setAttribute(name, value) { this[name] = value; }, setPointerCapture() {}, blur() {},
        offsetTop: 0, offsetLeft: 0, offsetWidth: 100, offsetHeight: 100
    };
    element.classList = {
        list() { return element.className.split(" ").filter(c => c); },
        add(c) { if (!this.contains(c)) element.className = this.list().concat([c]).join(" "); },
        remove(c) { element.className = this.list().filter(x => x !== c).join(" "); },
        toggle(c, on) { if (on === undefined) on = !this.contains(c); if (on) this.add(c); else this.remove(c); return on; },
        contains(c) { return this.list().includes(c); }
    };
    return element;
}

const elements = [], byId = {};
for (const match of html.matchAll(/<(div|input|select)\b([^>]*)>/g)) {
    const id = (/\bid="([^"]*)"/.exec(match[2]) || [])[1];
    const cls = (/\bclass="([^"]*)"/.exec(match[2]) || [])[1];
    const element = makeElement(match[1], id, cls);
    elements.push(element);
    if (id) byId[id] = element;
}

const requests = [];
class XMLHttpRequest {
    open(method, url) { this.method = method; this.url = url; }
    setRequestHeader(name, value) { (this.headers = this.headers || {})[name] = value; }
    send(body) { this.body = body; requests.push(this); }
}
const window = { location: { pathname: "/" + pageFile } };
const document = {
    activeElement: null,
    getElementById: id => byId[id] || null,
    getElementsByClassName: c => elements.filter(e => e.classList.contains(c)),
    createElement: tag => makeElement(tag)
};
const context = vm.createContext({ window, document, XMLHttpRequest, setInterval: () => 1, console });
for (const match of html.matchAll(/<script src="([^"]+)">/g))
    vm.runInContext(fs.readFileSync(path.join(webFolder, match[1]), "utf8"), context, { filename: match[1] });
vm.runInContext(/onload="([^"]*)"/.exec(html)[1], context);

const result = { made: vm.runInContext("G_objects.map(o => o.entry.objType || 'TextBox')", context),
                 firstRequest: requests.length > 0 ? requests[0].method + " " + requests[0].url : "",
                 requested: requests.length > 0 ? requests[0].headers["X-Requested-With"] : "" };

const answer = requests[0];
answer.readyState = 4; answer.status = 200;
answer.responseText = JSON.stringify({ values: { [key]: 42 } });
answer.onreadystatechange();
const field = byId["X_1_Value"];
result.shown = field.value;
result.thumbTop = byId["X_1_Thumb"].style.top;

field.value = "17";
field.fire("keydown", { key: "Enter" });
const write = requests[requests.length - 1];
result.write = write.method + " " + write.url + " " + write.body;

const pageButton = elements.find(e => e.className === "XButtonAction" && e.id.endsWith("_Action")
                                     && vm.runInContext("G_objects", context).some(o => o.entry.objType === "PageButton"
                                                                                      && e.id === o.entry.objName + "_Action"));
pageButton.fire("click");
result.location = String(window.location);
console.log(JSON.stringify(result));
)JS";
}

// The page runs with its scripts: every entry of its object list makes an object, the page asks
// for its values, shows a value it is given, sends a typed one and follows a page button.
TEST_F (XCabrelonSMWebAssetsTest, APageRunsWithItsScripts)
{
    const File node = xfindProgram ("node");
    if (node == File())
        GTEST_SKIP() << "node is not installed: the page is not run";

    for (const auto& name : C_scriptAssets)
        xwriteAsset (web.getChildFile ("javascript"), name);
    const File runner = dataFolder.folder.getChildFile ("runner.js");
    ASSERT_TRUE (runner.replaceWithText (C_pageRunner));

    const XRun run = xrun ({ node.getFullPathName(), runner.getFullPathName(), web.getFullPathName(), "Main_Hall.html",
                             "0x0000000000AB/3/7/0/0/5" });
    ASSERT_TRUE (run.finished);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const var result = JSON::parse (run.output.fromLastOccurrenceOf ("\n{", true, false).trim());
    ASSERT_TRUE (result.isObject()) << run.output;

    // One object per entry: the typed entries in list order, the text box's untyped one last.
    StringArray expected = StringArray::fromTokens (objectList, "\n", {});
    StringArray made;
    for (const auto& type : *result["made"].getArray())
        made.add (type.toString());
    StringArray typed;
    for (const auto& line : expected)
        if (line.startsWith ("objType:\""))
            typed.add (line.fromFirstOccurrenceOf ("objType:\"", false, false).upToFirstOccurrenceOf ("\"", false, false));
    typed.add ("TextBox");
    EXPECT_EQ (made, typed) << run.output;

    EXPECT_EQ (result["firstRequest"].toString(), "GET cgi/XDSPReadPage.php?PAGE=0");
    EXPECT_EQ (result["requested"].toString(), "XMLHttpRequest");
    EXPECT_EQ (result["shown"].toString(), "42");
    EXPECT_TRUE (result["thumbTop"].toString().endsWith ("px")) << run.output;
    EXPECT_EQ (result["write"].toString(),
               "POST cgi/XDSPWrite.php PAGE=0&N=1&D0=0x0000000000AB&T0=3&M0=7&C0=0&A0=0&P0=5&VALUE=17");
    EXPECT_EQ (result["location"].toString(), "cgi/XLogin.php?PAGE=Lobby.html");
}
