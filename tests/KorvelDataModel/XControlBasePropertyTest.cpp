/*
 * Checks the property rows that a control adds to those of a plain sizable component, and what
 * editing them does. Small builders make a control of each kind with its addresses; the fixture
 * supplies a module definition and a project with two named devices. Loading is tested by
 * comparing which rows appear, whether they are read-only and what they show; editing is tested by
 * the returned result, the warning texts, the calls that report a modification and the state left
 * behind. Rows are named by their numeric property ID, and the tables in the tests tie each number
 * to its meaning.
 */
#include "KorvelJuceHeader.h"
#include "XControlBaseTestKind.h"
#include "XDSPTestDefinitions.h"
#include "XModelTestClasses.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelControl/XControlPresetButtonComponent.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XSystemSetting.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>

using namespace XControlBaseTest;

namespace
{
    // Has to be the same number as the ID in the definition text below, since the fixture is given
    // both.
    constexpr KorvelObjectID C_propertyModuleID = 6100904;

    // The range 0 to 100, the step 1 and the unit dB are what the range rows show for an address
    // of this module, for example 100dB for the maximum. The name PROPMOD is how xprojectAddress
    // refers to it.
    const char* const C_propertyModuleDefinition =
        "<DEFINITION ID=\"6100904\" NAME=\"PROPMOD\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"GAIN\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"1\" UNIT=\"dB\" DEFAULT=\"10\"/>"
        "</DEFINITION>";

    // The control base's rows as it builds them for a preset button, without the rows that the
    // preset button itself takes away afterwards.
    class XTestPresetButton : public XControlPresetButtonComponent
    {
    public:
        XTestPresetButton()
        {
            XreMapObjectID (C_testKindID);
            XobjectInitialize();
        }

        bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override
        {
            return XControlBaseComponent::XloadPropertyAttributes (list, editing, arranging);
        }
    };

    // Builds an address of a processor in the project. Channel and aux count from 0 here, while
    // the rows show them from 1. The result is a plain pointer that each caller passes straight to
    // XaddDSPParameter.
    XDSPKorvelParameterID* xprojectAddress (unsigned short device, unsigned short module, unsigned char channel, unsigned char aux)
    {
        auto* address = new XDSPKorvelParameterID();
        address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
        address->XsetModuleDefinitionName ("PROPMOD");
        address->XsetDeviceProjectPermID (device);
        address->XsetModulePermID (module);
        address->XsetDSPModType (9);
        address->XsetDSPChannelID (channel);
        address->XsetDSPAuxID (aux);
        address->XsetDSPParamID (1);
        // Comes last, when all the fields of the address have their final values.
        address->XregenerateProxyKey();
        return address;
    }

    // A 3rd-party control: UI range 0 to 100 over a DSP range 0 to 1000, port 502, TCP.
    std::unique_ptr<XTestControlKind> xthirdPartyKind()
    {
        auto control = xthirdPartyControl (0, 1000, 0, 0, 100);
        auto* address = dynamic_cast<XDSP3rdPartyParameterID*> (control->XgetFirstControlParamID());
        address->ipAddress = "10.0.0.1";
        address->port = 502;
        // The IP address and port were set directly on the members, so the key is renewed
        // afterwards.
        address->XregenerateProxyKey();
        return control;
    }

    // The create call already gives the control its first address, which is why the loop starts at
    // 1: with addresses at 2 it adds one more, with 1 none. The added ones are plain generic
    // addresses with no settings, for a Lua driver too.
    std::unique_ptr<XTestControlKind> xgenericKind (int addresses, bool luaDriver)
    {
        auto control = std::make_unique<XTestControlKind>();
        if (luaDriver)
            control->XcreateInitialLuaDriverControlParameter();
        else
            control->XcreateInitialGenericControlParameter();
        for (int i = 1; i < addresses; ++i)
            control->parameterList.add (new XDSPGenericParameterID());
        return control;
    }

    // Gives null when the first address is of another kind. The callers use the result unchecked,
    // so it may only be called for a control from xthirdPartyKind; xgeneric below has the same
    // condition for xgenericKind.
    XDSP3rdPartyParameterID* xthirdParty (XControlBaseComponent& control)
    {
        return dynamic_cast<XDSP3rdPartyParameterID*> (control.XgetFirstControlParamID());
    }

    XDSPGenericParameterID* xgeneric (XControlBaseComponent& control)
    {
        return dynamic_cast<XDSPGenericParameterID*> (control.XgetFirstControlParamID());
    }

    class XControlBasePropertyTest : public XDefinitionFixture
    {
    protected:
        XControlBasePropertyTest() : XDefinitionFixture (C_propertyModuleDefinition, C_propertyModuleID) {}

        void SetUp() override
        {
            XDefinitionFixture::SetUp();
            // SUPER_USER lives in a shared instance and outlasts the test, so the value is kept
            // here and put back in TearDown. Otherwise a case that sets it would change the rows
            // seen by later tests.
            savedSuperUser = XSystemSetting::XgetInstance()->SUPER_USER;
            // The two leaves play the processors: their component IDs are used as device IDs in
            // the addresses, and their names are what the rows should show.
            deviceA = xaddNew<XModelTest::XTestLeaf> (project, XModelTest::C_leafID, "Proc A")->XgetComponentID();
            deviceB = xaddNew<XModelTest::XTestLeaf> (project, XModelTest::C_leafID, "Proc B")->XgetComponentID();
        }

        void TearDown() override
        {
            XSystemSetting::XgetInstance()->SUPER_USER = savedSuperUser;
            XDefinitionFixture::TearDown();
        }

        // The rows the control adds to those of a plain sizable component, by ID.
        struct XRow
        {
            bool readOnly;
            var value;
        };

        // Loads the rows of a plain drag leaf and of the control with the same flags, and keeps
        // those that only the control has. A row that both have is dropped even if the control
        // gives it another value, so such rows need a test of their own.
        static std::map<int, XRow> xownRows (XControlBaseComponent& control, bool editing = true, bool arranging = true)
        {
            XPropertyDataList baseList, list;
            XModelTest::XTestDragLeaf plain;
            EXPECT_TRUE (plain.XloadPropertyAttributes (baseList, editing, arranging));
            EXPECT_TRUE (control.XloadPropertyAttributes (list, editing, arranging));

            std::map<int, XRow> rows;
            // Walks through all the property IDs, so a row that the control adds without being
            // expected shows up in the result as well.
            for (int id = 0; id < XPropertyDataList::C_propertyCount; ++id)
            {
                const auto row = static_cast<KorvelPropertyID> (id);
                if (! baseList.XhasData (row) && list.XhasData (row))
                    rows[id] = { list.XgetPropertyDataObject (row).readOnly, list.XgetData (row) };
            }
            return rows;
        }

        // The rows as "ID" with "r" (read-only) or "w", in ID order.
        static String xrowSet (const std::map<int, XRow>& rows)
        {
            StringArray items;
            for (const auto& [id, row] : rows)
                items.add (String (id) + (row.readOnly ? "r" : "w"));
            return items.joinIntoString (" ");
        }

        // A value that is not an array gives an empty list, so a missing row fails the comparison
        // and does not crash.
        static StringArray xtexts (const var& list)
        {
            StringArray texts;
            if (auto* items = list.getArray())
                for (const auto& item : *items)
                    texts.add (item.toString());
            return texts;
        }

    public:
        // These members are public because the builders in the first test read deviceA through a
        // reference to this class, which protected access would not allow from a derived test.
        XNamingProject project;
        unsigned short deviceA = 0, deviceB = 0;

    private:
        bool savedSuperUser = false;
    };

    // Rows for the maximum (23), the minimum (24), the step (25) and the switch that shows the
    // unit (95), all writable. They take part in most of the expected sets.
    const String C_rangeRows ("23w 24w 25w 95w");
}

//==============================================================================
// The rows per kind, and when they are read-only.

TEST_F (XControlBasePropertyTest, RowSetsFollowKindProjectAndFlags)
{
    // inProject puts the control under the project, editing and arranging are passed to the load,
    // and editable sets the control's own flag. make is a function because each case needs a new
    // control, and some need the device IDs that exist only after SetUp.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<XControlBaseComponent> (XControlBasePropertyTest&)> make;
        bool inProject, superUser, editing, arranging, editable;
        String rows;
    };

    const auto own = [] (XControlBasePropertyTest& t) -> std::unique_ptr<XControlBaseComponent>
    {
        // Three addresses on one module that differ only in their channel, so the control gets the
        // list in row 19.
        auto control = std::make_unique<XTestControlKind>();
        for (int i = 0; i < 3; ++i)
            control->XaddDSPParameter (xprojectAddress (t.deviceA, 3, (unsigned char) i, 0));
        return control;
    };
    const auto preset = [] (XControlBasePropertyTest& t) -> std::unique_ptr<XControlBaseComponent>
    {
        // With a single address the device, module, channel and aux get rows of their own (13, 14,
        // 17 and 18) in place of the list.
        auto control = std::make_unique<XTestPresetButton>();
        control->XaddDSPParameter (xprojectAddress (t.deviceA, 3, 0, 0));
        return control;
    };
    const auto thirdParty = [] (XControlBasePropertyTest&) -> std::unique_ptr<XControlBaseComponent> { return xthirdPartyKind(); };
    const auto thirdPartyUDP = [] (XControlBasePropertyTest&) -> std::unique_ptr<XControlBaseComponent>
    {
        auto control = xthirdPartyKind();
        // Transport 1 is UDP. Row 142, which keeps a TCP connection open, is then not offered.
        xthirdParty (*control)->transport = 1;
        return control;
    };
    const auto generic = [] (XControlBasePropertyTest&) -> std::unique_ptr<XControlBaseComponent> { return xgenericKind (1, false); };
    const auto generics = [] (XControlBasePropertyTest&) -> std::unique_ptr<XControlBaseComponent> { return xgenericKind (2, false); };
    const auto lua = [] (XControlBasePropertyTest&) -> std::unique_ptr<XControlBaseComponent> { return xgenericKind (1, true); };
    const auto luas = [] (XControlBasePropertyTest&) -> std::unique_ptr<XControlBaseComponent> { return xgenericKind (2, true); };
    const auto bellaforte = [] (XControlBasePropertyTest&) -> std::unique_ptr<XControlBaseComponent>
    {
        auto control = std::make_unique<XTestControlKind>();
        control->controlType = XControlBaseComponent::C_controlTypeBellaforte;
        control->XaddDSPParameter (new XDSPBellaforteParameterID());
        return control;
    };

    // The cases differ from a neighbour in few flags, so the rows show what each flag does.
    // Without arranging, the range rows turn read-only, but the address list 19 stays writable. A
    // control that is not editable keeps its range rows writable and locks the address rows. For a
    // generic protocol with super user it locks 139, 143, 160 and 161 but not 144, 145 and 163. A
    // second address replaces row 13 by 19 and removes the rows that describe a single address,
    // such as 163 and 202.
    const Case cases[] = {
        { "own processor outside a project", own, false, false, true, true, true, C_rangeRows },
        { "own processor in a project", own, true, false, true, true, true, "15r 16r 19w " + C_rangeRows },
        { "own processor, not arranging", own, true, false, true, false, true, "15r 16r 19w 23r 24r 25r 95r" },
        { "preset button in a project", preset, true, false, true, true, true, "13r 14r 15r 16r 17r 18r " + C_rangeRows },
        { "3rd party over TCP", thirdParty, false, false, true, true, true, C_rangeRows + " 138w 139w 140w 141w 142w 143w 144w 145w" },
        { "3rd party over UDP", thirdPartyUDP, false, false, true, true, true, C_rangeRows + " 138w 139w 140w 141w 143w 144w 145w" },
        { "3rd party, not editable", thirdParty, false, false, true, true, false, C_rangeRows + " 138r 139r 140r 141r 142r 143r 144r 145r" },
        { "3rd party, editing only", thirdParty, false, false, true, false, true, "23r 24r 25r 95r 138r 139r 140r 141r 142r 143r 144r 145r" },
        { "generic protocol outside a project", generic, false, true, true, true, true, C_rangeRows },
        { "generic protocol", generic, true, false, true, true, true, "13r " + C_rangeRows + " 144r 145r 163r" },
        { "generic protocol, super user", generic, true, true, true, true, true,
          "13r " + C_rangeRows + " 139w 143w 144w 145w 160w 161w 163w" },
        { "generic protocol, super user, not editable", generic, true, true, true, true, false,
          "13r " + C_rangeRows + " 139r 143r 144w 145w 160r 161r 163w" },
        { "generic protocol, two addresses", generics, true, false, true, true, true, "19w " + C_rangeRows + " 144r 145r" },
        { "generic protocol, two addresses outside a project", generics, false, false, true, true, true, C_rangeRows },
        { "Lua driver outside a project", lua, false, false, true, true, true, C_rangeRows + " 144w 145w 161w 163w 202w" },
        { "Lua driver", lua, true, false, true, true, true, "13r " + C_rangeRows + " 144w 145w 161w 163w 202w" },
        { "Lua driver, not editable", lua, true, false, true, true, false, "13r " + C_rangeRows + " 144r 145r 161r 163r 202r" },
        { "Lua driver, two addresses", luas, true, false, true, true, true, "19w " + C_rangeRows + " 144w 145w" },
        { "Bellaforte", bellaforte, true, true, true, true, true, C_rangeRows },
    };

    for (const auto& c : cases)
    {
        // Set for each case, so that none depends on the value the case before it left.
        XSystemSetting::XgetInstance()->SUPER_USER = c.superUser;
        auto control = c.make (*this);
        // Some rows need a parent project: an own processor outside one shows just the range rows.
        if (c.inProject)
            control->xreParentObject (&project);
        control->XsetNonEditable (! c.editable);
        EXPECT_EQ (xrowSet (xownRows (*control, c.editing, c.arranging)), c.rows) << c.name;
    }
}

TEST_F (XControlBasePropertyTest, OwnProcessorRowsNameEveryAddress)
{
    auto control = std::make_unique<XTestControlKind>();
    control->XaddDSPParameter (xprojectAddress (deviceA, 3, 0, 0));
    control->XaddDSPParameter (xprojectAddress (deviceB, 7, 1, 2));
    control->xreParentObject (&project);

    auto rows = xownRows (*control);
    // 9 is the module type that xprojectAddress sets. Indexing the map creates an empty row when
    // the ID is missing, so an absent row fails here as 0.
    EXPECT_EQ ((int) rows[16].value, 9);
    EXPECT_EQ (rows[15].value.toString(), "Gain1 (1)");
    // Each address gives one text with the device name on the first line and the module, channel
    // and aux on the second. The second address has channel 1 and aux 2, which read as Ch 2 and
    // Aux 3.
    EXPECT_EQ (xtexts (rows[19].value), StringArray ({ "Proc A\n  Mixer3 (3): Ch 1 Aux 1", "Proc B\n  Mixer7 (7): Ch 2 Aux 3" }));
    // The range in display units, from the definition.
    EXPECT_EQ (rows[23].value.toString(), "100dB");
    EXPECT_EQ (rows[24].value.toString(), "0dB");
    EXPECT_EQ (rows[25].value.toString(), "1dB");
    EXPECT_TRUE ((bool) rows[95].value);

    // The same address on a preset button is split over single rows: device name, module, and then
    // channel and aux as the numbers 2 and 3.
    XTestPresetButton button;
    button.XaddDSPParameter (xprojectAddress (deviceB, 7, 1, 2));
    button.xreParentObject (&project);
    rows = xownRows (button);
    EXPECT_EQ (rows[13].value.toString(), "Proc B");
    EXPECT_EQ (rows[14].value.toString(), "Mixer7 (7)");
    EXPECT_EQ ((int) rows[17].value, 2);
    EXPECT_EQ ((int) rows[18].value, 3);
}

TEST_F (XControlBasePropertyTest, AddressRowsCarryTheirSettings)
{
    auto thirdParty = xthirdPartyKind();
    bool changed = false;
    xthirdParty (*thirdParty)->XsetNumOfDecimal (2, changed);
    xthirdParty (*thirdParty)->transport = 0;
    auto rows = xownRows (*thirdParty);
    // Row 144 holds the position of a choice counted from 1, so two decimals give 3. The transport
    // in row 141 works the same way: 0 gives 1.
    EXPECT_EQ ((int) rows[144].value, 3);
    EXPECT_EQ ((int) rows[141].value, 1);
    EXPECT_EQ ((int) rows[140].value, 502);
    EXPECT_EQ (rows[139].value.toString(), "10.0.0.1");

    auto generics = xgenericKind (2, false);
    // Only the first address gets a device. The second keeps device 0, so its text starts with an
    // empty line where the name would be.
    xgeneric (*generics)->XsetDeviceProjectPermID (deviceA);
    xgeneric (*generics)->XsetParameterDescriptionName ("Volume");
    generics->parameterList[1]->XsetParameterDescriptionName ("Level");   // device 0: no name
    generics->xreParentObject (&project);
    EXPECT_EQ (xtexts (xownRows (*generics)[19].value), StringArray ({ "Proc A\n  Volume", "\n  Level" }));

    auto lua = xgenericKind (1, true);
    EXPECT_EQ (xownRows (*lua)[202].value.toString(), "Default");
    // A new Lua driver address shows Default. After the clearing, its first key attribute is the
    // number 5 and not a text, and the row shows the fallback for a name it cannot read.
    xgeneric (*lua)->XclearData();
    xgeneric (*lua)->XaddKeyAttr (5);
    EXPECT_EQ (xownRows (*lua)[202].value.toString(), "Unknown object name");
}

//==============================================================================
// Edits: what each row takes, refuses and warns about.

TEST_F (XControlBasePropertyTest, EditsApplyRefuseAndWarn)
{
    // result is the expected return value. An empty warning means that no message box may appear,
    // so a silent refusal and one with a warning are told apart. check looks at the control after
    // the edit.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<XTestControlKind>()> make;
        int row;
        var value;
        bool result;
        String warning;
        std::function<void (XTestControlKind&)> check;
    };

    const auto thirdParty = [] { return xthirdPartyKind(); };
    const auto generic = [] { return xgenericKind (1, false); };
    const auto lua = [] { return xgenericKind (1, true); };
    // These controls are not placed in a project, so the fixed device ID 1 is enough.
    const auto own = []
    {
        auto control = std::make_unique<XTestControlKind>();
        for (int i = 0; i < 3; ++i)
            control->XaddDSPParameter (xprojectAddress (1, 3, (unsigned char) i, 0));
        return control;
    };
    // For cases where the result, the messages and the modification count already say all there is
    // to check.
    const auto nothing = [] (XTestControlKind&) {};
    const String maxWarning ("Max value cannot be smaller than the min value");
    const String minWarning ("Min value cannot be larger than the max value");
    const String portWarning ("Invalid TCP/UDP port: must be between 1 - 65535. Please retry.");
    const String ipWarning ("Invalid IP address format. Please retry.");

    // Minimum and maximum may not meet: with the range 0 to 100, a maximum of 0 and a minimum of
    // 100 are both refused with a warning. Text that is not a number, an unchanged value and a row
    // the kind does not have are refused silently. Choices count from 1, so transport 2 stores 1
    // and decimals 3 stores 2, while 6 would mean five decimals and is refused. Choosing no
    // decimals again is the exception: it is unchanged and still counts as an edit.
    const Case cases[] = {
        { "max at the min", thirdParty, 23, "0", false, maxWarning, [] (auto& c) { EXPECT_EQ (c.XgetUIRawMaxValue(), 100); } },
        { "max not a number", thirdParty, 23, "abc", false, {}, [] (auto& c) { EXPECT_EQ (c.XgetUIRawMaxValue(), 100); } },
        { "max unchanged", thirdParty, 23, "100", false, {}, nothing },
        { "max taken", thirdParty, 23, "50", true, {}, [] (auto& c) { EXPECT_EQ (c.XgetUIRawMaxValue(), 50); } },
        { "max of a Lua driver reaches its address", lua, 23, "60", true, {},
          [] (auto& c) { EXPECT_EQ (xgeneric (c)->XgetDSPMax(), 60); } },
        { "min at the max", thirdParty, 24, "100", false, minWarning, [] (auto& c) { EXPECT_EQ (c.XgetUIRawMinValue(), 0); } },
        { "min taken", thirdParty, 24, "-5", true, {}, [] (auto& c) { EXPECT_EQ (c.XgetUIRawMinValue(), -5); } },
        { "step of zero taken", thirdParty, 25, "0", true, {}, [] (auto& c) { EXPECT_EQ (c.XgetUIRawStep(), 0); } },
        { "show unit off", thirdParty, 95, false, true, {}, [] (auto& c) { EXPECT_FALSE (c.XgetShowValueUnit()); } },
        { "show unit unchanged", thirdParty, 95, true, false, {}, nothing },
        { "description name", thirdParty, 138, "Level", true, {},
          [] (auto& c) { EXPECT_EQ (c.XgetFirstControlParamDescriptionName(), "Level"); } },
        { "IP not an address", thirdParty, 139, "abc", false, ipWarning,
          [] (auto& c) { EXPECT_EQ (xthirdParty (c)->ipAddress, "10.0.0.1"); } },
        { "IP taken, the device follows", thirdParty, 139, "10.0.7.5", true, {}, [] (auto& c)
          {
              EXPECT_EQ (xthirdParty (c)->ipAddress, "10.0.7.5");
              // The address in the top bits, under the mark of another maker's device.
              EXPECT_EQ (xthirdParty (c)->XgetDevicePhysicalID() >> 32, 0x0aff0705ull);
          } },
        { "IP of a generic address", generic, 139, "192.168.1.9", true, {},
          [] (auto& c) { EXPECT_EQ (xgeneric (c)->XgetDeviceIPString(), "192.168.1.9"); } },
        { "port 0", thirdParty, 140, 0, false, portWarning, [] (auto& c) { EXPECT_EQ (xthirdParty (c)->port, 502u); } },
        { "port 70000", thirdParty, 140, 70000, false, portWarning, [] (auto& c) { EXPECT_EQ (xthirdParty (c)->port, 502u); } },
        { "port unchanged", thirdParty, 140, 502, false, {}, nothing },
        { "port taken", thirdParty, 140, 8080, true, {}, [] (auto& c) { EXPECT_EQ (xthirdParty (c)->port, 8080u); } },
        { "port of a generic control", generic, 140, 8080, false, {}, nothing },
        { "UDP", thirdParty, 141, 2, true, {}, [] (auto& c) { EXPECT_EQ (xthirdParty (c)->transport, 1); } },
        { "TCP unchanged", thirdParty, 141, 1, false, {}, nothing },
        { "no such transport", thirdParty, 141, 3, false, {}, [] (auto& c) { EXPECT_EQ (xthirdParty (c)->transport, 0); } },
        { "keep connected off", thirdParty, 142, false, true, {}, [] (auto& c) { EXPECT_FALSE (xthirdParty (c)->keepTCPConnection); } },
        { "periodic read off", thirdParty, 143, false, true, {}, [] (auto& c) { EXPECT_FALSE (xthirdParty (c)->periodicRead); } },
        { "periodic read of a generic protocol", generic, 143, false, true, {},
          [] (auto& c) { EXPECT_FALSE (xgeneric (c)->XisPeriodicRead()); } },
        { "periodic read of a Lua driver", lua, 143, false, false, {}, [] (auto& c) { EXPECT_TRUE (xgeneric (c)->XisPeriodicRead()); } },
        { "two decimals", thirdParty, 144, 3, true, {}, [] (auto& c) { EXPECT_EQ (xthirdParty (c)->XgetNumOfDecimal(), 2); } },
        { "no decimals, unchanged, still a change", thirdParty, 144, 1, true, {}, nothing },
        { "five decimals", thirdParty, 144, 6, false, {}, [] (auto& c) { EXPECT_EQ (xthirdParty (c)->XgetNumOfDecimal(), 0); } },
        { "no such decimal choice", generic, 144, 0, false, {}, [] (auto& c) { EXPECT_EQ (xgeneric (c)->XgetNumOfDecimal(), 0); } },
        { "unit", thirdParty, 145, "V", true, {}, [] (auto& c)
          {
              // The unit has to reach the text that the control displays, not just the address.
              EXPECT_EQ (xthirdParty (c)->XgetDisplayUnit(), "V");
              EXPECT_TRUE (c.XgetDisplayString().endsWith ("V"));
          } },
        { "network delay", thirdParty, 160, 250, true, {}, nothing },
        { "network delay unchanged", thirdParty, 160, -1, false, {}, nothing },
        { "non-controllable", generic, 161, true, true, {}, [] (auto& c) { EXPECT_FALSE (c.XisControllable()); } },
        { "control description", generic, 163, "Zone", true, {}, nothing },
        { "control description of an own control", own, 163, "Zone", false, {}, nothing },
        { "Lua object name", lua, 202, "Amp 1", true, {}, [] (auto& c)
          {
              // The object name is stored as the first key attribute of the address, so it is read
              // back from index 0.
              String name;
              EXPECT_TRUE (xgeneric (c)->XreadKeyAttr (0, name));
              EXPECT_EQ (name, "Amp 1");
          } },
        { "Lua object name of a generic protocol", generic, 202, "Amp 1", false, {}, nothing },
        { "second address removed", own, 19, 1, true, {}, [] (auto& c)
          {
              // The addresses had the channels 0, 1 and 2. After index 1 is removed, the one with
              // channel 2 moves up to that index, which proves that the right one went. The next
              // two cases cover an index one past the end and the last remaining address, which
              // may not be removed.
              ASSERT_EQ (c.XgetNumberOfDSPParameters(), 2);
              EXPECT_EQ (c.parameterList[1]->XgetDSPChannelID(), 2);
          } },
        { "no address at index 3", own, 19, 3, false, {}, [] (auto& c) { EXPECT_EQ (c.XgetNumberOfDSPParameters(), 3); } },
        { "single address kept", generic, 19, 0, false, {}, [] (auto& c) { EXPECT_EQ (c.XgetNumberOfDSPParameters(), 1); } },
        { "unknown row", thirdParty, 99, 1, false, {}, nothing },
    };

    for (const auto& c : cases)
    {
        auto control = c.make();
        // Building the control may already have reported modifications, so the count starts again
        // from zero just before the edit.
        control->modifiedCalls = 0;
        // The cases are const, so the edit works on a copy of the value.
        var value (c.value);

        // The responder is made after the control, so it collects only the messages of this edit.
        XModelTest::XScriptedResponder responder;
        EXPECT_EQ (control->XupdatePropertyAttributes (static_cast<KorvelPropertyID> (c.row), value), c.result) << c.name;
        EXPECT_EQ (responder.texts, c.warning.isEmpty() ? StringArray() : StringArray (c.warning)) << c.name;
        // A modification is reported exactly when the edit returns true; a refused or unchanged
        // value must not mark the control as changed.
        EXPECT_EQ (control->modifiedCalls > 0, c.result) << c.name;
        c.check (*control);
    }
}

// A 3rd-party control's addresses cannot be removed one by one.
TEST_F (XControlBasePropertyTest, RefusedRemovalWarns)
{
    auto control = xthirdPartyKind();
    // With two addresses the refusal cannot come from the rule that a single address stays.
    control->parameterList.add (new XDSP3rdPartyParameterID());
    var index (1);

    XModelTest::XScriptedResponder responder;
    EXPECT_FALSE (control->XupdatePropertyAttributes (static_cast<KorvelPropertyID> (19), index));
    EXPECT_EQ (responder.texts, StringArray ("Error removing some control parameter from control object. Please retry."));
    EXPECT_EQ (responder.kinds, Array<int> (KorvelMessageBoxWarning));
    // Both addresses are still there, so the refused removal has taken nothing away.
    EXPECT_EQ (control->XgetNumberOfDSPParameters(), 2);
}

// xownRows leaves out the rows shared with a plain component, so this test checks that the control
// still passes them on. The font size is accepted by the edit and read back as 20 from a fresh
// load, next to the type row.
TEST_F (XControlBasePropertyTest, SizableRowsStayTheComponentsOwn)
{
    auto control = xthirdPartyKind();
    var size (20);
    EXPECT_TRUE (control->XupdatePropertyAttributes (KorvelPropertyFontSize, size));
    XPropertyDataList list;
    ASSERT_TRUE (control->XloadPropertyAttributes (list, true, true));
    EXPECT_EQ ((int) list.XgetData (KorvelPropertyFontSize), 20);
    EXPECT_TRUE (list.XhasData (KorvelPropertyType));
}
