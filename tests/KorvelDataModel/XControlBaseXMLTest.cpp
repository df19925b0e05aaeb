/*
 * Checks how a control is read from its XML element and what text it writes back. The tests pass
 * attributes and child elements through xcontrolElement to xread, ask the resulting control for
 * its values, and compare or search the text written from it. The fixture supplies one module
 * definition, CTLXML, whose four parameters give the address children their ranges, units and
 * mapped texts. xwriteWithDefinition covers the longer form of writing, which also puts those
 * definition attributes into the text.
 */
#include "KorvelJuceHeader.h"
#include "XControlBaseTestKind.h"
#include "XDSPTestDefinitions.h"
#include "XModelTestClasses.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>
#include <memory>

using namespace XControlBaseTest;

namespace
{
    constexpr KorvelObjectID C_xmlModuleID = 6100902;

    // Parameter 2 maps values to texts and holds characters that XML must escape. Parameters 6 and
    // 7 sit at the limits of the STR_ loop: 6 has a step of 0, and 7 runs from 2147483640 to the
    // largest signed 32-bit number. The ID values are the numbers a test passes to xdspChild.
    const char* const C_xmlModuleDefinition =
        "<DEFINITION ID=\"6100902\" NAME=\"CTLXML\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"GAIN\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"1\" UNIT=\"dB\" DEFAULT=\"10\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"MODE\" D_MIN=\"0\" D_MAX=\"2\" D_STEP=\"1\" UNIT=\"&lt;u\" PRECISION=\"0\" MAP_STR=\"TRUE\""
        " STR_0=\"Off\" STR_1=\"On\" STR_2=\"A&amp;B\"/>"
        "<DSP_PARAMETER ID=\"6\" NAME=\"ZERO\" D_MIN=\"0\" D_MAX=\"2\" D_STEP=\"0\" MAP_STR=\"TRUE\" STR_0=\"a\"/>"
        "<DSP_PARAMETER ID=\"7\" NAME=\"TOP\" D_MIN=\"2147483640\" D_MAX=\"2147483647\" D_STEP=\"5\" MAP_STR=\"TRUE\"/>"
        "</DEFINITION>";

    String xdspChild (int parameter, const String& module = "CTLXML")
    {
        return "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"" + module + "\" MID=\"3\" MT=\"0\" C=\"0\" A=\"0\" P=\"" + String (parameter) + "\"/>";
    }

    // The text a control writes with the definition attributes asked for (the second flag).
    String xwriteWithDefinition (XBaseObject& object, int allowedWrites = 1 << 20, bool* result = nullptr)
    {
        const File file = File::createTempFile ("control");
        bool written = false;
        {
            // The stream lives in its own block so that it is closed before the file is loaded;
            // otherwise buffered text could be absent from the result.
            XModelTest::XFailingStream stream (file, allowedWrites);
            // If the file did not open, the control is not asked to write at all and written stays
            // false.
            written = stream.openedOk() && object.XupdateXML (&stream, false, true, true);
        }
        // A caller that passes no pointer gets only the text. The text is returned whether or not
        // the write succeeded, so a test that depends on success has to ask for the result.
        if (result != nullptr)
            *result = written;
        String text = file.loadFileAsString();
        file.deleteFile();
        return text;
    }

    class XControlBaseXMLFixture : public XDefinitionFixture
    {
    protected:
        XControlBaseXMLFixture() : XDefinitionFixture (C_xmlModuleDefinition, C_xmlModuleID) {}
    };
}

//==============================================================================
// The control's attributes: what a text reads as, and what the control writes back.
TEST_F (XControlBaseXMLFixture, AttributesReadAndWriteBack)
{
    struct XCase
    {
        const char* attributes;
        int kind;
        bool showUnit;
        int maximum;
        bool toAllDevices;
        const char* written;      // the control attributes written back, after the base ones
    };

    // Rows with two kind flags fix the precedence: THIRD_PARTY wins over GENERIC, GENERIC wins
    // over LUA_DRIVER, and only the winner is written back. Flags count only in capitals, so
    // "false" leaves the unit shown and "True" leaves the device list off. A MAX that is no number
    // reads as 0 and is written, while a missing one reads as 2147483647 and is not. In the last
    // row three device IDs meet two DSP types, so the third ID, 30, is dropped.
    const XCase cases[] = {
        { "", 1, true, 2147483647, false, "" },
        { "BELLAFORTE=\"TRUE\"", 5, true, 2147483647, false, " BELLAFORTE=\"TRUE\"" },
        { "THIRD_PARTY=\"TRUE\" GENERIC=\"TRUE\"", 2, true, 2147483647, false, " THIRD_PARTY=\"TRUE\"" },
        { "GENERIC=\"TRUE\" LUA_DRIVER=\"TRUE\"", 3, true, 2147483647, false, " GENERIC=\"TRUE\"" },
        { "LUA_DRIVER=\"TRUE\"", 4, true, 2147483647, false, " LUA_DRIVER=\"TRUE\"" },
        { "SHOW_UNIT=\"false\" TO_ALL_DEVICES=\"True\"", 1, true, 2147483647, false, "" },
        { "SHOW_UNIT=\"FALSE\"", 1, false, 2147483647, false, " SHOW_UNIT=\"FALSE\"" },
        { "MAX=\"50\"", 1, true, 50, false, " MAX=\"50\"" },
        { "MAX=\"abc\"", 1, true, 0, false, " MAX=\"0\"" },
        { "MIN=\"-3\" STEP=\"2\" VALUE=\"7\" NET_DELAY=\"250\"", 1, true, 2147483647, false,
          " MIN=\"-3\" STEP=\"2\" VALUE=\"7\" NET_DELAY=\"250\"" },
        { "CTRL_DESC=\"a&lt;b&quot;\" NON_CONTROLLABLE=\"TRUE\" ONLINE_DISABLE=\"TRUE\" USE_AUX=\"TRUE\" ALWAYS_ONLINE=\"TRUE\"",
          1, true, 2147483647, false,
          " CTRL_DESC=\"a&lt;b&quot;\" NON_CONTROLLABLE=\"TRUE\" ONLINE_DISABLE=\"TRUE\" USE_AUX=\"TRUE\" ALWAYS_ONLINE=\"TRUE\"" },
        { "TO_ALL_DEVICES=\"TRUE\"", 1, true, 2147483647, true, " TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"\" ALL_DSP_TYPE=\"\"" },
        { "TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\" 10  20 30 \" ALL_DSP_TYPE=\"1 0\"", 1, true, 2147483647, true,
          " TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"10 20\" ALL_DSP_TYPE=\"1 0\"" },
    };

    // What a control without attributes writes is the common prefix of every row, so the table has
    // to state only what its own attributes add.
    const String baseAttributes = XModelTest::xwriteAttributes (*xread (xcontrolElement ("")));

    for (const auto& c : cases)
    {
        auto control = xread (xcontrolElement (c.attributes));
        EXPECT_EQ (control->XgetControlType(), c.kind) << c.attributes;
        EXPECT_EQ (control->XgetShowValueUnit(), c.showUnit) << c.attributes;
        EXPECT_EQ (control->XgetUIRawMaxValue(), c.maximum) << c.attributes;
        EXPECT_EQ (control->XisControlToAllDevices(), c.toAllDevices) << c.attributes;
        // Whole strings are compared, which also fixes the order of the attributes and rules out
        // extra ones.
        EXPECT_EQ (XModelTest::xwriteAttributes (*control), baseAttributes + c.written) << c.attributes;
    }
}

TEST_F (XControlBaseXMLFixture, DefaultControlWritesOnlyTheBaseElement)
{
    XTestControlKind control;
    EXPECT_EQ (XModelTest::xwriteToText (control), "\n<COMPONENT" + XModelTest::xwriteAttributes (control) + ">\n</COMPONENT>");
}

TEST_F (XControlBaseXMLFixture, ToAllDevicesExpandsTheAddressAndSavesOne)
{
    // One address child is repeated for each pair of device ID and DSP type. Three IDs and two
    // types make two pairs, so devices 10 and 20 get a parameter and 30 gets none.
    auto control = xread (xcontrolElement ("TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"10 20 30\" ALL_DSP_TYPE=\"1 0\"", xdspChild (1)));
    ASSERT_EQ (control->XgetNumberOfDSPParameters(), 2);
    EXPECT_EQ (control->parameterList[0]->XgetDevicePhysicalID(), 10u);
    EXPECT_EQ (control->parameterList[1]->XgetDevicePhysicalID(), 20u);

    const String text = XModelTest::xwriteToText (*control);
    // Equal first and last positions mean the tag does not occur twice: the expanded parameters
    // are folded back into one child, and reading the text again would not multiply them.
    EXPECT_EQ (text.indexOf ("<DSP_CONTROL"), text.lastIndexOf ("<DSP_CONTROL")) << text;
    EXPECT_TRUE (text.contains ("ALL_DEVICE_ID=\"10 20\" ALL_DSP_TYPE=\"1 0\"")) << text;

    // With the flag set but no device list there is nothing to expand over, and the single child
    // is kept.
    auto unchanged = xread (xcontrolElement ("TO_ALL_DEVICES=\"TRUE\"", xdspChild (1)));
    EXPECT_EQ (unchanged->XgetNumberOfDSPParameters(), 1);
}

// The device list and the address children are bounded: what lies past the bound is left out.
TEST_F (XControlBaseXMLFixture, DeviceListAndAddressChildrenAreBounded)
{
    const int bound = XControlBaseComponent::C_maxNumberOfDSPParameters;
    StringArray devices, types;
    for (int i = 0; i < bound + 40; ++i)
    {
        devices.add (String (i + 1));
        types.add ("1");
    }

    // Both lists are 40 entries longer than the bound, so neither is cut merely because the other
    // is shorter.
    auto listed = xread (xcontrolElement ("TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"" + devices.joinIntoString (" ")
                                     + "\" ALL_DSP_TYPE=\"" + types.joinIntoString (" ") + "\""));
    EXPECT_EQ (listed->allDeviceIDs.size(), bound);
    EXPECT_EQ (listed->allDSPTypes.size(), bound);

    String children;
    for (int i = 0; i < bound + 3; ++i)
        children << "<THIRD_PARTY_CONTROL IP=\"10.0.0.1\" PORT=\"" << (1000 + i) << "\"/>";
    auto many = xread (xcontrolElement ("THIRD_PARTY=\"TRUE\"", children));
    EXPECT_EQ (many->XgetNumberOfDSPParameters(), bound);
}

TEST_F (XControlBaseXMLFixture, OldSingleParameterFormBecomesAChild)
{
    auto control = xread (xcontrolElement ("MOD_DEF_NAME=\"CTLXML\" MOD_TYPE=\"0\" CHNL_ID=\"0\" AUX_ID=\"0\" PARAM_ID=\"1\""));
    ASSERT_EQ (control->XgetNumberOfDSPParameters(), 1);
    EXPECT_EQ (control->XgetControlType(), 1);
    EXPECT_EQ (control->XgetDSPParameterModDefName(), "CTLXML");
    // 100 is D_MAX of parameter 1, so the old form also takes its range from the definition; a
    // control without a parameter reads 2147483647 here.
    EXPECT_EQ (control->XgetUIRawMaxValue(), 100);

    const String text = XModelTest::xwriteToText (*control);
    EXPECT_TRUE (text.contains ("<DSP_CONTROL")) << text;
    // Only the text up to the first ">" is searched, which is the control's own opening tag. The
    // old attributes must not return there once the address is a child.
    EXPECT_FALSE (text.upToFirstOccurrenceOf (">", false, false).contains ("MOD_DEF_NAME")) << text;
}

TEST_F (XControlBaseXMLFixture, GenericChildTakesTheControlDescription)
{
    auto control = xread (xcontrolElement ("GENERIC=\"TRUE\" CTRL_DESC=\"Volume\"", "<GENERIC_CONTROL PROTOCOL_ID=\"2000001\"/>"));
    ASSERT_EQ (control->XgetNumberOfDSPParameters(), 1);
    EXPECT_EQ (control->XgetFirstControlParamID()->XgetParameterDescriptionName(), "Volume");
}

TEST_F (XControlBaseXMLFixture, GraphChildrenAndConsoleForms)
{
    const String graph0 = "<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"4\"/>";
    const String graph0b = "<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"9\"/>";
    // Both children claim graph type 0. The first one read keeps the slot, so the module ID is 4
    // and not 9.
    auto duplicate = xread (xcontrolElement ("", graph0 + graph0b));
    ASSERT_NE (duplicate->xgetGraphControlID (0), nullptr);
    EXPECT_EQ (duplicate->xgetGraphControlID (0)->XgetModuleID(), 4);

    // Type 100 stands for a group: one element fills slots 0, 5 and 6, each with DEVICE_PERM_ID as
    // its module ID. A type such as 7 below fills just the slot of its own number.
    auto speaker = xread (xcontrolElement ("GRAPH_TYPE=\"100\" MOD_DEF_NAME=\"\" DEVICE_PERM_ID=\"12\""));
    for (int slot : { 0, 5, 6 })
    {
        ASSERT_NE (speaker->xgetGraphControlID (slot), nullptr) << slot;
        EXPECT_EQ (speaker->xgetGraphControlID (slot)->XgetModuleID(), 12);
    }

    xread (xcontrolElement ("GRAPH_TYPE=\"100\"", graph0), false);

    auto single = xread (xcontrolElement ("GRAPH_TYPE=\"7\" DEVICE_PERM_ID=\"2\""));
    ASSERT_NE (single->xgetGraphControlID (7), nullptr);

    const String text = XModelTest::xwriteToText (*speaker);
    EXPECT_EQ (text.indexOf ("<GRAPH_CONTROL") >= 0, true) << text;
}

TEST_F (XControlBaseXMLFixture, DefinitionAttributesForTouchPanels)
{
    auto control = xread (xcontrolElement ("", xdspChild (2)));
    const String text = xwriteWithDefinition (*control);
    // The unit is joined to each mapped text before escaping, so "Off" with the unit "<u" becomes
    // "Off&lt;u".
    EXPECT_TRUE (text.contains (" D_MAX=\"2\" D_MIN=\"0\" D_STEP=\"1\" UNIT=\"&lt;u\" PRECISION=\"0\" MAP_STR=\"TRUE\""
                                " STR_0=\"Off&lt;u\" STR_1=\"On&lt;u\" STR_2=\"A&amp;B&lt;u\"")) << text;

    auto thirdParty = xread (xcontrolElement ("THIRD_PARTY=\"TRUE\"", "<THIRD_PARTY_CONTROL IP=\"10.0.0.1\" PORT=\"80\"/>"));
    EXPECT_FALSE (xwriteWithDefinition (*thirdParty).contains ("D_MAX")) << xwriteWithDefinition (*thirdParty);
}

// The STR_ loop needs a step of at least 1 and counts in 64 bits: a step of 0 writes no STR_
// attribute, and a range at the 32-bit top ends.
TEST_F (XControlBaseXMLFixture, MappedTextsNeedAStepAndEnd)
{
    // The definition does hold STR_0 for this parameter, yet it must not appear: adding 0 would
    // never carry the loop past D_MAX. MAP_STR itself is still written.
    auto zeroStep = xread (xcontrolElement ("", xdspChild (6)));
    bool written = false;
    String text = xwriteWithDefinition (*zeroStep, 2000, &written);
    EXPECT_TRUE (written);
    EXPECT_TRUE (text.contains ("MAP_STR=\"TRUE\"")) << text;
    EXPECT_FALSE (text.contains ("STR_0")) << text;

    // From 2147483640 the step of 5 gives 2147483645 and then 2147483650, which is past D_MAX and
    // ends the loop. That last sum does not fit in 32 bits; a name starting with "STR_-" would
    // show that the count had wrapped to a negative number.
    auto top = xread (xcontrolElement ("", xdspChild (7)));
    text = xwriteWithDefinition (*top, 2000, &written);
    EXPECT_TRUE (written);
    EXPECT_TRUE (text.contains ("STR_2147483640=") && text.contains ("STR_2147483645=")) << text;
    EXPECT_FALSE (text.contains ("STR_-")) << text;
}
