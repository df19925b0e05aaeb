#include "KorvelDataModel/XProjectTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelDataModel/KorvelCompilableComponent/XModulePreset.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonSMDevice.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelDataModel/KorvelDSP/XDSP3rdPartyControlList.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelID/XBOMData.h"
#include "KorvelUtility/XDxfDocWriter.h"

#include <functional>

// What the project answers about its devices (module names and ranges, the processors and their
// options, the site master), the lists it gathers from its DSP devices, the requests its children
// send up to it, and its drawing.
using namespace XProjectTest;

namespace
{
    constexpr KorvelObjectID C_siteManagerConsoleID = 200001;
    constexpr KorvelObjectID C_dspConsoleID = 200002;
    constexpr KorvelObjectID C_panelConsoleID = 200003;

    // A device of kind `Device` whose design face answers from its fields and records what it is
    // asked, as "<tag> <question>".
    template <class Device>
    class Answering : public Device
    {
    public:
        Answering (StringArray& journalToUse, const String& name) : journal (journalToUse), tag (name) {}

        String XgetDSPModuleName (uint16 module) override
        {
            note ("name " + String (module));
            return tag + " module " + String (module);
        }
        String XgetDSPModuleParamName (uint16 module, uint8 parameter) override
        {
            note ("parameter " + String (module) + " " + String (parameter));
            return tag + " parameter " + String (parameter);
        }
        bool XgetDSPModuleParameterRange (uint16 module, uint8 parameter, double& maximum, double& minimum, int& maximumRaw,
                                          int& minimumRaw, String& unit) override
        {
            note ("range " + String (module) + " " + String (parameter));
            maximum = 12.5;
            minimum = -80.0;
            maximumRaw = 250;
            minimumRaw = -1600;
            unit = tag + " dB";
            return true;
        }
        bool Xcheck3rdPartyControlConfigName (const String& name) override
        {
            note ("check " + name);
            return nameFree;
        }
        unsigned int Xget3rdPartyControlConfigCount() override
        {
            note ("count");
            return configCount;
        }
        bool Xset3rdPartyControlConfig (int key, uint16 module, const String& name) override
        {
            note ("set " + String (key) + " " + String (module) + " " + name);
            return accepts;
        }
        bool Xremove3rdPartyControlConfig (int key, uint16 module) override
        {
            note ("remove " + String (key) + " " + String (module));
            return accepts;
        }
        bool XfillDevice3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list) override
        {
            note ("configs");
            list.add (new XDSP3rdPartyConfigData (7, tag));
            return true;
        }
        bool XfillDevicePresetList (Array<XModuleValue*>& list, uint16 preset) override
        {
            note ("values " + String (preset));
            list.add (new XModuleValue (7u, var (tag)));
            return true;
        }
        bool XisSupportControlMapping() override    { return controlMapping; }
        bool XcheckConfigIPUsed (const String& address, String& deviceName) override
        {
            note ("ip " + address);
            if (address != usedAddress)
                return false;
            deviceName = tag;
            return true;
        }

        StringArray& journal;
        String tag;
        bool nameFree = true, accepts = true, controlMapping = false;
        unsigned int configCount = 0;
        String usedAddress;

    private:
        void note (const String& text)    { journal.add (tag + " " + text); }
    };

    using AnsweringCabrelon = Answering<XCabrelonDSPDevice>;
    using AnsweringConsole = Answering<XOzkConsoleDevice>;
    using AnsweringTaldor = Answering<XTaldorDSPDevice>;

    struct CountingConfigListener : public XProject3rdPartyConfigListener
    {
        void X3rdPartyConfigModified() override    { ++calls; }
        int calls = 0;
    };

    // A project with one device of each DSP kind (a console acting as a DSP processor and one
    // acting as a panel), a device that is no DSP device, and the console models they need.
    class XProjectQueries : public ProjectFixture
    {
    protected:
        XProjectQueries()
        {
            console (C_siteManagerConsoleID, "CABRELON_SITE_MANAGER");
            console (C_dspConsoleID, "CABRELON_DSP");
            console (C_panelConsoleID, "CABRELON_TOUCH");

            cabrelon = add (new AnsweringCabrelon (journal, "cabrelon"));
            panel = add (new AnsweringConsole (journal, "panel"), C_panelConsoleID);
            taldor = add (new AnsweringTaldor (journal, "taldor"), C_processorID);
            desk = add (new AnsweringConsole (journal, "desk"), C_dspConsoleID);
            plain = new CheckedDevice (KorvelResultStatusOK);
            project->XaddChild (plain);
            EXPECT_TRUE (panel->XisDSPDevice() == false && desk->XisDSPDevice());
        }

        static void console (KorvelObjectID id, const char* compileType)
        {
            XCabrelonDeviceDefinition::Ptr definition (new XCabrelonDeviceDefinition());
            const auto element = XDefinitionTest::xparse ("<DEFINITION ID=\"" + String (id) + "\" NAME=\"Console-" + String (id)
                                                          + "\" COMPILE_TYPE=\"" + compileType + "\"/>");
            XLogCapture quiet;
            ASSERT_TRUE (definition->XloadXML (element.get()));
            ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryCabrelonDevice,
                                                                                        (unsigned int) id, definition.get()));
        }

        template <class Device>
        Device* add (Device* device, KorvelObjectID model = 0)
        {
            device->xreParentObject (project.get());
            if (model != 0)
            {
                device->XreMapObjectID (model);
                device->XobjectInitialize();
            }
            project->XaddChild (device);
            return device;
        }

        static unsigned short idOf (XBaseObject* child)    { return (unsigned short) child->XgetComponentID(); }

        StringArray journal;
        AnsweringCabrelon* cabrelon = nullptr;
        AnsweringConsole* panel = nullptr;
        AnsweringTaldor* taldor = nullptr;
        AnsweringConsole* desk = nullptr;
        CheckedDevice* plain = nullptr;
    };
}

//==============================================================================
// Module and parameter names come from the three DSP kinds; any other child, or none, gives
// empty text. The range comes from the Cabrelon family only.
TEST_F (XProjectQueries, ModuleNamesAndRanges)
{
    struct Row { const char* what; XBaseObject* device; String name, parameter, asked; bool ranged; };
    const Row rows[] = {
        { "a Cabrelon DSP device", cabrelon, "cabrelon module 5", "cabrelon parameter 3", "cabrelon name 5,cabrelon parameter 5 3", true },
        { "a Taldor DSP device: names, no range", taldor, "taldor module 5", "taldor parameter 3", "taldor name 5,taldor parameter 5 3", false },
        { "a console acting as a processor", desk, "desk module 5", "desk parameter 3", "desk name 5,desk parameter 5 3", true },
        { "a device that is no DSP device", plain, {}, {}, {}, false },
        { "no such device", nullptr, {}, {}, {}, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        journal.clear();
        const unsigned short id = row.device != nullptr ? idOf (row.device) : (unsigned short) 999;
        EXPECT_EQ (project->XgetProjectDeviceModuleName (id, 5), row.name);
        EXPECT_EQ (project->XgetProjectDeviceModuleParamName (id, 5, 3), row.parameter);
        EXPECT_EQ (journal.joinIntoString (","), row.asked);

        double maximum = 1.0, minimum = 2.0;
        int maximumRaw = 3, minimumRaw = 4;
        String unit ("as set");
        project->XgetProjectDeviceModuleParamRange (id, 5, 3, maximum, minimum, maximumRaw, minimumRaw, unit);
        if (row.ranged)
        {
            EXPECT_EQ (maximum, 12.5);
            EXPECT_EQ (minimum, -80.0);
            EXPECT_EQ (maximumRaw, 250);
            EXPECT_EQ (minimumRaw, -1600);
            EXPECT_EQ (unit, static_cast<XBaseObject*> (cabrelon) == row.device ? "cabrelon dB" : "desk dB");
        }
        else
        {
            EXPECT_TRUE (maximum == 1.0 && minimum == 2.0 && maximumRaw == 3 && minimumRaw == 4 && unit == "as set");
        }
    }
}

//==============================================================================
// The options are the Taldor processors' flags: the first holder in child order is the master.
TEST_F (XProjectQueries, ProjectOptionsAndTheProcessors)
{
    auto& first = addProcessor (*project);
    auto& second = addProcessor (*project);
    // `taldor` was added first of all, as a device of a model that supports both options.
    ASSERT_TRUE (taldor->XhasScheduleOption() && taldor->XhasControllerOption());
    taldor->XsetControllerOption (false);
    second.XsetControllerOption (true);
    first.XsetScheduleOption (true);    // two hold the scheduler now

    struct Row { int option; XTaldorDSPDevice* master; };
    const Row rows[] = { { 0, taldor }, { 1, &second }, { -1, nullptr }, { 2, nullptr } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.option);
        EXPECT_EQ (project->XgetProjectOptionComponentDevice (row.option), static_cast<XBaseDevice*> (row.master));
        EXPECT_EQ (project->XgetProjectOptionMasterDevicePermID (row.option), row.master != nullptr ? idOf (row.master) : 0);
        EXPECT_EQ (project->XcheckProjectOptionComponentExists (row.option), row.master != nullptr);
    }

    // Appended after what the list holds, in child order.
    Array<XTaldorDSPDevice*> processors { &second };
    EXPECT_TRUE (project->XgetProjectTaldorDSPDeviceList (processors));
    EXPECT_EQ (processors, Array<XTaldorDSPDevice*> ({ &second, taldor, &first, &second }));

    project->XclearAllProjectOptinoComponent (0);
    EXPECT_FALSE (taldor->XhasScheduleOption() || first.XhasScheduleOption() || second.XhasScheduleOption());
    EXPECT_EQ (project->XgetProjectOptionComponentDevice (0), nullptr);
    EXPECT_EQ (project->XgetProjectOptionComponentDevice (1), &second);

    // A project without processors.
    auto bare = newProject();
    Array<XTaldorDSPDevice*> none;
    EXPECT_FALSE (bare->XgetProjectTaldorDSPDeviceList (none));
    EXPECT_TRUE (none.isEmpty());
    EXPECT_EQ (bare->XgetProjectOptionMasterDevicePermID (0), 0);
}

// A site master is a Cabrelon site-master device or a console acting as one; a console of
// another shape is none.
TEST_F (XProjectQueries, SiteMasterExists)
{
    EXPECT_FALSE (project->XcheckSiteManagerDeviceExists()) << "DSP and panel consoles";

    auto withConsole = newProject();
    auto* console = XBaseObject::XcreateObject (C_siteManagerConsoleID, withConsole.get(), nullptr);
    ASSERT_NE (dynamic_cast<XOzkConsoleDevice*> (console), nullptr);
    withConsole->XaddChild (console);
    EXPECT_TRUE (withConsole->XcheckSiteManagerDeviceExists());

    auto withSiteMaster = newProject();
    withSiteMaster->XaddChild (new XCabrelonSMDevice());
    EXPECT_TRUE (withSiteMaster->XcheckSiteManagerDeviceExists());
}

//==============================================================================
// The lists gather every DSP device's entries in child order; a console acting as a panel and a
// device that is no DSP device give none.
TEST_F (XProjectQueries, ListsComeFromEveryDSPDevice)
{
    OwnedArray<XDSP3rdPartyConfigData> configs;
    Array<XDSP3rdPartyConfigData*> configList;
    project->XfillProject3rdPartyControlConfigList (configList);
    for (auto* entry : configList)
        configs.add (entry);
    StringArray names;
    for (auto* entry : configs)
        names.add (entry->Xget3rdPartyName());
    EXPECT_EQ (names, StringArray ({ "cabrelon", "taldor", "desk" }));

    journal.clear();
    OwnedArray<XModuleValue> values;
    Array<XModuleValue*> valueList;
    project->XfillProjectPresetList (valueList, 9);
    for (auto* value : valueList)
        values.add (value);
    EXPECT_EQ (journal, StringArray ({ "cabrelon values 9", "taldor values 9", "desk values 9" }));
    ASSERT_EQ (values.size(), 3);
    EXPECT_EQ (values[2]->XgetValue().toString(), "desk");
}

// One top-level line per device and system-view component, numbered through the project by one
// counter; other children give none.
TEST_F (XProjectQueries, BillOfMaterials)
{
    auto bare = newProject();
    auto& first = addProcessor (*bare);
    first.XsetName ("Rack A");
    auto* component = new XSystemComponent();
    component->XsetName ("Speaker");
    bare->XaddChild (component);
    auto& second = addProcessor (*bare);
    second.XsetName ("Rack B");

    OwnedArray<XBOMData> lines;
    Array<XBOMData*> list;
    bare->XfillProjectBOMList (list);
    for (auto* line : list)
        lines.add (line);

    ASSERT_EQ (lines.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (lines[i]->equipmentNumber, i + 1) << i;
    EXPECT_EQ (lines[0]->deviceName, "Rack A");
    EXPECT_EQ (lines[1]->deviceName, "Speaker");
    EXPECT_EQ (lines[2]->deviceName, "Rack B");
}

//==============================================================================
// The requests a DSP device sends up about its 3rd-party control configurations: the DSP device
// with the component ID answers, and only a change made is told to the listeners.
TEST_F (XProjectQueries, ThirdPartyRequestsGoToTheirDevice)
{
    CountingConfigListener listener, other;
    project->XaddProject3rdPartyConfigModifiedListener (&listener);
    project->XaddProject3rdPartyConfigModifiedListener (&listener);    // held once
    project->XaddProject3rdPartyConfigModifiedListener (&other);
    project->XremoveProject3rdPartyConfigModifiedListener (&other);

    taldor->nameFree = false;
    taldor->accepts = false;
    desk->configCount = 4;

    using Request = std::function<int (XProjectContainer&, unsigned short)>;
    const Request checkName = [] (XProjectContainer& p, unsigned short id) { String name ("Gain"); return (int) p.XpropagateParentCheck3rdPartyControlConfigNameRequest (id, name); };
    const Request count = [] (XProjectContainer& p, unsigned short id) { return p.XpropagateParentCheck3rdPartyControlConfigCountRequest (id); };
    const Request set = [] (XProjectContainer& p, unsigned short id) { String name ("Gain"); return (int) p.XpropagateParentSet3rdPartyControlConfigRequest (17, id, 40, name); };
    const Request remove = [] (XProjectContainer& p, unsigned short id) { return (int) p.XpropagateParentRemove3rdPartyControlConfigRequest (17, id, 40); };

    struct Row { const char* what; Request request; XBaseObject* device; int answer; int told; String asked; };
    const Row rows[] = {
        { "a free name", checkName, cabrelon, 1, 0, "cabrelon check Gain" },
        { "a name in use", checkName, taldor, 0, 0, "taldor check Gain" },
        { "a name on a console acting as a panel", checkName, panel, 0, 0, {} },
        { "a name on no device", checkName, nullptr, 0, 0, {} },
        { "the count", count, desk, 4, 0, "desk count" },
        { "the count of a device that is no DSP device", count, plain, 0, 0, {} },
        { "the count of no device", count, nullptr, 0, 0, {} },
        { "a set taken", set, cabrelon, 1, 1, "cabrelon set 17 40 Gain" },
        { "a set refused", set, taldor, 0, 0, "taldor set 17 40 Gain" },
        { "a set on no device", set, nullptr, 0, 0, {} },
        { "a removal taken", remove, desk, 1, 1, "desk remove 17 40" },
        { "a removal refused", remove, taldor, 0, 0, "taldor remove 17 40" },
        { "a removal on a console acting as a panel", remove, panel, 0, 0, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        journal.clear();
        const int before = listener.calls;
        EXPECT_EQ (row.request (*project, row.device != nullptr ? idOf (row.device) : (unsigned short) 999), row.answer);
        EXPECT_EQ (listener.calls - before, row.told);
        EXPECT_EQ (journal.joinIntoString (","), row.asked);
    }
    EXPECT_EQ (other.calls, 0);

    // From the device itself: its request climbs to the project, which hands it back to it.
    journal.clear();
    String name ("Level");
    EXPECT_TRUE (cabrelon->XpropagateParentSet3rdPartyControlConfigRequest (3, 0, 41, name));
    EXPECT_EQ (journal, StringArray ("cabrelon set 3 41 Level"));
    EXPECT_EQ (listener.calls, 3);

    project->XremoveProject3rdPartyConfigModifiedListener (&listener);
    EXPECT_TRUE (cabrelon->XpropagateParentSet3rdPartyControlConfigRequest (3, 0, 41, name));
    EXPECT_EQ (listener.calls, 3);
}

// Whether a control IP address is taken: only devices with control mapping are asked, and the
// first that uses it answers with its name.
TEST_F (XProjectQueries, ControlAddressInUse)
{
    cabrelon->controlMapping = true;
    taldor->controlMapping = true;
    desk->controlMapping = true;
    taldor->usedAddress = "10.0.0.7";
    desk->usedAddress = "10.0.0.7";
    panel->usedAddress = "10.0.0.8";

    struct Row { String address; bool used; String deviceName; String asked; };
    const Row rows[] = {
        { "10.0.0.7", true, "taldor", "cabrelon ip 10.0.0.7,taldor ip 10.0.0.7" },
        { "10.0.0.8", false, "unchanged", "cabrelon ip 10.0.0.8,taldor ip 10.0.0.8,desk ip 10.0.0.8" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.address);
        journal.clear();
        String address (row.address), deviceName ("unchanged");
        EXPECT_EQ (project->XpropagateParentCheckConfigIPUsedRequest (address, deviceName), row.used);
        EXPECT_EQ (deviceName, row.deviceName);
        EXPECT_EQ (journal.joinIntoString (","), row.asked);
    }
}

//==============================================================================
// The drawing's title block has no colour of its own, whatever colour it is given.
TEST_F (XProjectQueries, TheTitleBlockIgnoresTheColourGiven)
{
    auto drawn = newProject();
    drawn->XsetProjectCompanyName ("Korvel");
    auto draw = [this, &drawn] (unsigned int colour)
    {
        const File file = data.file ("Drawing" + String::toHexString ((int) colour) + ".dxf");
        {
            FileOutputStream stream (file);
            Point<int> origin (0, 0), extent (0, 0);
            unsigned int handle = 100;
            EXPECT_TRUE (stream.openedOk() && drawn->XprintDXFAttribute (&stream, &origin, &extent, handle, colour));
        }
        return file.loadFileAsString();
    };

    const String plain = draw (XDxfDocWriter::C_noColour);
    // The company name heads the title block (its letters written as "\U+" code points).
    EXPECT_TRUE (plain.contains ("\\U+004B\\U+006F\\U+0072\\U+0076\\U+0065\\U+006C"));
    EXPECT_EQ (draw (0x00FF0000u), plain);
}

// The editor of a child of the project is a project editor with the given owner; a child of
// another container gets none.
TEST_F (XProjectQueries, EditorForAChild)
{
    int made = 0;
    schematics.add (220000, [&made]() -> XBaseObject* { ++made; return new XModelTest::XTestDocument(); });
    XModelTest::XTestDocument owner;

    std::unique_ptr<XBaseObject> editor (project->XcreateObjectEditorForChild (&owner, taldor));
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->XgetParent(), &owner);

    auto other = newProject();
    auto& stranger = addProcessor (*other);
    XLogCapture log;
    EXPECT_EQ (project->XcreateObjectEditorForChild (&owner, &stranger), nullptr);
    EXPECT_EQ (project->XcreateObjectEditorForChild (&owner, nullptr), nullptr);
    EXPECT_EQ (log.XcountErrorLines ("XProjectContainer->XcreateObjectEditorForChild: Child not found!"), 2);
    EXPECT_EQ (made, 1);
}
