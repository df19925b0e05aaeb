/*
 * Checks the data model behind a control: its list of parameter addresses, the cache of range and
 * value taken from the first address, and the copies made of both. The fixture supplies a module
 * definition, xownAddress makes addresses that point into it, and xownControl binds a control to
 * one of them. Adding, merging, removing and clearing all change the list, so the tests look at
 * the cache, the key set and the count of modified calls afterwards. Ownership runs through many
 * cases: an accepted address belongs to the control, a refused one stays with the caller.
 */
#include "KorvelJuceHeader.h"
#include "XControlBaseTestKind.h"
#include "XDSPTestDefinitions.h"
#include "XModelTestClasses.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>
#include <memory>

using namespace XControlBaseTest;

namespace
{
    // Must be the same number as the ID attribute in the definition text below.
    constexpr KorvelObjectID C_moduleID = 6100901;

    // One module with the parameters the cases need: 1 a plain 0..100 dB range, 2 three mapped
    // texts, 3 one decimal, 4 two decimals with step 10, 5 one decimal with step 10, 6 mapped
    // texts with step 0, 7 mapped texts at the 32-bit top, 8 two decimals with step 0.
    const char* const C_moduleDefinition =
        "<DEFINITION ID=\"6100901\" NAME=\"CTLBASE\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"GAIN\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"1\" UNIT=\"dB\" DEFAULT=\"10\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"MODE\" D_MIN=\"0\" D_MAX=\"2\" D_STEP=\"1\" MAP_STR=\"TRUE\" STR_0=\"Off\" STR_1=\"On\" STR_2=\"A&amp;B\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"P1\" D_MIN=\"-1000\" D_MAX=\"1000\" D_STEP=\"1\" PRECISION=\"1\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"P2\" D_MIN=\"-10000\" D_MAX=\"10000\" D_STEP=\"10\" PRECISION=\"2\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"P1S\" D_MIN=\"-100\" D_MAX=\"100\" D_STEP=\"10\" PRECISION=\"1\"/>"
        "<DSP_PARAMETER ID=\"6\" NAME=\"ZERO\" D_MIN=\"0\" D_MAX=\"2\" D_STEP=\"0\" MAP_STR=\"TRUE\" STR_0=\"a\"/>"
        "<DSP_PARAMETER ID=\"7\" NAME=\"TOP\" D_MIN=\"2147483640\" D_MAX=\"2147483647\" D_STEP=\"5\" MAP_STR=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"8\" NAME=\"P2Z\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"0\" PRECISION=\"2\"/>"
        "</DEFINITION>";

    // An own-processor address of the test module.
    XDSPKorvelParameterID* xownAddress (unsigned char parameter, unsigned long long device = 0, unsigned short moduleID = 3)
    {
        // The caller owns the result until a control accepts it. Channel and aux keep the defaults
        // of the class, and the proxy key is regenerated last, when the other fields are set.
        auto* address = new XDSPKorvelParameterID();
        address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
        address->XsetModuleDefinitionName ("CTLBASE");
        address->XsetModulePermID (moduleID);
        address->XsetDSPParamID (parameter);
        address->XsetDevicePhysicalID (device);
        address->XregenerateProxyKey();
        return address;
    }

    class XControlBaseFixture : public XDefinitionFixture
    {
    protected:
        XControlBaseFixture() : XDefinitionFixture (C_moduleDefinition, C_moduleID) {}

        // A kind 1 control bound to one parameter of the test module.
        static std::unique_ptr<XTestControlKind> xownControl (unsigned char parameter)
        {
            // No kind is set here because a new control already has kind 1, which the defaults
            // test pins.
            auto control = std::make_unique<XTestControlKind>();
            EXPECT_TRUE (control->XaddDSPParameter (xownAddress (parameter)));
            return control;
        }
    };
}

//==============================================================================
// Data model: defaults, kinds, the parameter list and its cache.

TEST_F (XControlBaseFixture, NewControlHasTheDefaults)
{
    XTestControlKind control;
    EXPECT_EQ (control.XgetControlType(), 1);
    EXPECT_TRUE (control.XgetShowValueUnit());
    // The range of an unbound control is as wide as can be and symmetric around zero: the minimum
    // is -2147483647, one above the lowest 32-bit value.
    EXPECT_EQ (control.XgetUIRawMaxValue(), 2147483647);
    EXPECT_EQ (control.XgetUIRawMinValue(), -2147483647);
    EXPECT_EQ (control.XgetUIRawStep(), 2147483647);
    EXPECT_EQ (control.XgetUIRawTargetValue(), -1);
    EXPECT_EQ ((int) control.XgetDSPRawValue(), -1);
    EXPECT_EQ (control.XgetComponentWidth(), 60);
    EXPECT_EQ (control.XgetComponentHeight(), 40);
    // Only the bits of 0xd8 are required; the mask may hold others without failing the test.
    EXPECT_EQ (control.XgetAllowedContainerMask() & 0xd8u, 0xd8u);
    EXPECT_TRUE (control.XgetUIUnitString().isEmpty());
    EXPECT_TRUE (control.XisOnline());
    EXPECT_EQ (control.XgetDSPDeviceType(), 2);
    EXPECT_EQ (control.XgetDSPTaldorProcessType(), 3);
    EXPECT_EQ (control.XgetFirstControlParamDescriptionName(), "Unknown");
}

TEST_F (XControlBaseFixture, RangeIsLimitedByTheDefinition)
{
    auto control = xownControl (1);
    EXPECT_EQ (control->XgetUIRawMaxValue(), 100);
    EXPECT_EQ (control->XgetUIUnitString(), "dB");
    // A narrower limit is kept, a wider one is cut back to the definition: 50 stays 50, while 200
    // becomes 100. The lower end works the same way, where -5 becomes D_MIN, 0.
    control->XsetUIRawMaxValue (50);
    EXPECT_EQ (control->XgetUIRawMaxValue(), 50);
    control->XsetUIRawMaxValue (200);
    EXPECT_EQ (control->XgetUIRawMaxValue(), 100);
    control->XsetUIRawMinValue (-5);
    EXPECT_EQ (control->XgetUIRawMinValue(), 0);
    control->XsetUIRawStep (5);
    EXPECT_EQ (control->XgetUIRawStep(), 5);
    // A step of 0 is not taken over; the control ends up with 1, the step of the definition.
    control->XsetUIRawStep (0);
    EXPECT_EQ (control->XgetUIRawStep(), 1);
    // The cache took the definition's default.
    EXPECT_EQ ((int) control->XgetDSPRawValue(), 10);
    // The unit follows the number without a space.
    EXPECT_EQ (control->XgetDisplayString(), "10dB");
}

TEST_F (XControlBaseFixture, AddIsRefusedForAddressKindsAndRefreshesFromTheFirst)
{
    XTestControlKind generic;
    generic.XcreateInitialGenericControlParameter();
    // The add is refused, so the address is not taken over and the smart pointer has to delete it.
    auto refused = std::unique_ptr<XDSPParameterID> (xownAddress (1));
    EXPECT_FALSE (generic.XaddDSPParameter (refused.get()));
    EXPECT_EQ (generic.XgetNumberOfDSPParameters(), 1);

    auto control = xownControl (1);
    // Cleared because building the control already went through one add; the count below is for
    // the second add alone.
    control->modifiedCalls = 0;
    EXPECT_TRUE (control->XaddDSPParameter (xownAddress (2)));
    EXPECT_EQ (control->XgetNumberOfDSPParameters(), 2);
    // Parameter 2 has a maximum of 2, so 100 shows that the later address did not take over the
    // range.
    EXPECT_EQ (control->XgetUIRawMaxValue(), 100);   // still parameter 1's definition
    EXPECT_EQ (control->modifiedCalls, 1);
    EXPECT_EQ (control->parameterKeySet.size(), 2);
}

// The cache never names a deleted address: a removed first address hands the cache to the new
// first one, and a cleared list leaves no address in it.
TEST_F (XControlBaseFixture, CacheFollowsTheFirstAddressWhenItIsDeleted)
{
    XTestControlKind control;
    control.XcreateInitialGenericControlParameter();
    auto* first = dynamic_cast<XDSPGenericParameterID*> (control.XgetFirstControlParamID());
    ASSERT_NE (first, nullptr);
    bool changed = false;
    // Changes the address behind the control's back, which is why the cache has to be updated by
    // hand in the next step. The changed flag is an output that this test does not look at.
    first->XsetDSPMax (100, changed);
    control.XupdateDSPParameterCache();
    EXPECT_EQ (control.XgetDSPMaxValue(), 100);

    auto other = std::make_unique<XTestControlKind>();
    other->XcreateInitialGenericControlParameter();
    auto* second = dynamic_cast<XDSPGenericParameterID*> (other->XgetFirstControlParamID());
    second->XsetDSPMax (200, changed);
    // Gives the second address an identity of its own. With the same protocol ID and key as the
    // first one it could count as a duplicate in the merge, and the list would not grow to two.
    second->XsetProtocolID (2000001, changed);
    second->XregenerateProxyKey();
    EXPECT_TRUE (control.XmergeDSPParameters (other.get()));
    ASSERT_EQ (control.XgetNumberOfDSPParameters(), 2);

    // Deletes the address the cache was built from. The maximum must move from 100 to the 200 of
    // the address that is now first.
    EXPECT_TRUE (control.XremoveDSPParameter (control.XgetFirstControlParamID()));
    EXPECT_EQ (control.XgetDSPMaxValue(), 200);

    // With the list empty there is no address to ask, and the DSP maximum falls back to the
    // control's own limit. The 7 differs from both 100 and 200, so a leftover cache would be
    // noticed.
    control.XsetUIRawMaxValue (7);
    EXPECT_TRUE (control.XclearAllDSPControlParameters());
    EXPECT_EQ (control.XgetDSPMaxValue(), 7);
    EXPECT_EQ (control.XgetNumberOfDSPParameters(), 0);
    EXPECT_EQ (control.parameterKeySet.size(), 0);
}

TEST_F (XControlBaseFixture, MergeTakesItsKindFromTheFirstNewAddress)
{
    struct XCase { unsigned int protocolID; int kind; bool added; };
    // The rows sit on both sides of the two borders: below 2000000 the kind is 1, from 2000000 to
    // 3999999 it is 3, and from 4000000 on it is 4.
    const XCase cases[] = { { 4000000, 4, true }, { 3999999, 3, true }, { 1999999, 1, true }, { 2000000, 3, true } };

    for (const auto& c : cases)
    {
        XTestControlKind source;
        source.XcreateInitialGenericControlParameter();
        bool changed = false;
        dynamic_cast<XDSPGenericParameterID*> (source.XgetFirstControlParamID())->XsetProtocolID (c.protocolID, changed);

        XTestControlKind target;
        EXPECT_EQ (target.XmergeDSPParameters (&source), c.added) << c.protocolID;
        EXPECT_EQ (target.XgetControlType(), c.kind) << c.protocolID;
    }

    XTestControlKind thirdParty;
    thirdParty.XcreateInitial3rdPartyControlParameter();
    XTestControlKind target;
    // A 3rd-party control takes no part in merging, neither as the source here nor as the target
    // two lines on.
    EXPECT_FALSE (target.XmergeDSPParameters (&thirdParty));
    EXPECT_EQ (target.XgetNumberOfDSPParameters(), 0);
    EXPECT_FALSE (thirdParty.XmergeDSPParameters (&target));

    auto self = xownControl (1);
    self->modifiedCalls = 0;
    // Merging a control with itself finds no new address and returns false, yet it still reports
    // one modification. The result and the modified call are therefore separate signals.
    EXPECT_FALSE (self->XmergeDSPParameters (self.get()));
    EXPECT_EQ (self->XgetNumberOfDSPParameters(), 1);
    EXPECT_EQ (self->modifiedCalls, 1);
}

TEST_F (XControlBaseFixture, ExpansionMakesOneAddressPerDeviceAndSwapsThePresetModule)
{
    XTestControlKind control;
    control.XsetControlToAllDevices (true);
    // The two lists belong together by index: device 111 is a Taldor, device 222 a Cabrelon.
    control.allDeviceIDs = { 111, 222 };
    control.allDSPTypes = { KorvelDSPTypeTaldor, KorvelDSPTypeCabrelon };
    // Serves as a template. The expansion makes its own addresses from it, so it stays with the
    // test and must be deleted here.
    std::unique_ptr<XDSPKorvelParameterID> address (xownAddress (1));
    address->XsetModuleDefinitionName (XControlBaseComponent::C_cabrelonPresetModuleDefName);

    control.xexpandToAllDeviceDSPParameterList (address.get());
    ASSERT_EQ (control.XgetNumberOfDSPParameters(), 2);
    auto* a = dynamic_cast<XDSPKorvelParameterID*> (control.parameterList[0]);
    auto* b = dynamic_cast<XDSPKorvelParameterID*> (control.parameterList[1]);
    // Both pointers are used below, so the test has to stop here if either cast fails.
    ASSERT_TRUE (a != nullptr && b != nullptr);
    EXPECT_EQ (a->XgetDevicePhysicalID(), 111u);
    EXPECT_EQ (a->XgetDSPDeviceType(), KorvelDSPTypeTaldor);
    // The preset module has a different name per device type, so the template's name cannot simply
    // be copied; the type at the same index chooses it.
    EXPECT_EQ (a->XgetModuleDefinitionName(), "VKRCPU_0");
    EXPECT_EQ (b->XgetDevicePhysicalID(), 222u);
    EXPECT_EQ (b->XgetDSPDeviceType(), KorvelDSPTypeCabrelon);
    EXPECT_EQ (b->XgetModuleDefinitionName(), "CPU____0");
    EXPECT_EQ (control.parameterKeySet.size(), 1);   // both addresses have the same parameter key
}

// The expansion walks only as far as both lists go, and no further than a control holds.
TEST_F (XControlBaseFixture, ExpansionStopsAtTheShorterListAndTheBound)
{
    XTestControlKind control;
    control.XsetControlToAllDevices (true);
    // Three devices but two types: the third device has no type to go with it, and the result is
    // two addresses.
    control.allDeviceIDs = { 1, 2, 3 };
    control.allDSPTypes = { KorvelDSPTypeTaldor, KorvelDSPTypeTaldor };
    std::unique_ptr<XDSPKorvelParameterID> address (xownAddress (1));
    control.xexpandToAllDeviceDSPParameterList (address.get());
    EXPECT_EQ (control.XgetNumberOfDSPParameters(), 2);

    control.allDeviceIDs.clear();
    control.allDSPTypes.clear();
    // Five entries more than a control holds, so the bound and not the list length must end the
    // walk. Device IDs start at 1, which keeps 0, the default of xownAddress, out of the list.
    for (int i = 0; i < XControlBaseComponent::C_maxNumberOfDSPParameters + 5; ++i)
    {
        control.allDeviceIDs.add (i + 1);
        control.allDSPTypes.add (KorvelDSPTypeTaldor);
    }
    control.xexpandToAllDeviceDSPParameterList (address.get());
    EXPECT_EQ (control.XgetNumberOfDSPParameters(), XControlBaseComponent::C_maxNumberOfDSPParameters);
}

TEST_F (XControlBaseFixture, CloneCopiesAddressesAndGraphsIntoItsOwn)
{
    auto control = xownControl (1);
    ASSERT_TRUE (control->XaddDSPParameter (xownAddress (2)));
    // Two slots that are not neighbours, so the check of the empty slot 1 shows that the copy
    // keeps the positions and does not close the gaps.
    control->graphSlots[0] = std::make_unique<XControlGraphID>();
    control->graphSlots[5] = std::make_unique<XControlGraphID>();
    control->graphSlots[5]->XsetGraphType (KorvelControlGraphTypeHighPass);
    // 60 lies inside the definition's 0 to 100, so it is kept as it is and differs from the 100
    // that a freshly bound control would have.
    control->XsetUIRawMaxValue (60);

    XTestControlKind clone;
    control->XobjectClone (&clone, true);
    ASSERT_EQ (clone.XgetNumberOfDSPParameters(), 2);
    for (int i = 0; i < 2; ++i)
    {
        // Different pointers with equal content: the copy owns its addresses, and deleting one
        // control leaves the other's list intact.
        EXPECT_NE (clone.parameterList[i], control->parameterList[i]);
        EXPECT_TRUE (clone.parameterList[i]->XisTheSame (control->parameterList[i]));
        EXPECT_EQ (clone.parameterList[i]->XgenerateParamKey(), control->parameterList[i]->XgenerateParamKey());
    }
    for (int slot : { 0, 5 })
    {
        ASSERT_NE (clone.xgetGraphControlID (slot), nullptr);
        EXPECT_NE (clone.xgetGraphControlID (slot), control->xgetGraphControlID (slot));
    }
    EXPECT_EQ (clone.xgetGraphControlID (1), nullptr);
    EXPECT_EQ (clone.XgetUIRawMaxValue(), 60);
    EXPECT_EQ (clone.parameterKeySet.size(), 2);
}

TEST_F (XControlBaseFixture, CloneKeepsAddressesOfAnotherKindsClassAsTheFileGaveThem)
{
    // A file's own-processor control with a 3rd-party address child: the copy that undo keeps
    // must hold that address as it is, not an empty own-processor one.
    XTestControlKind control;
    auto element = xparseControlElement (xcontrolElement ({}, "<THIRD_PARTY_CONTROL IP=\"10.77.0.2\" PORT=\"502\"/>"));
    ASSERT_TRUE (control.XloadXML (element.get()));
    // The element's kind and the class of its child disagree, and loading keeps both as they are.
    // That mismatch is what the copy has to survive.
    ASSERT_EQ (control.XgetControlType(), XControlBaseComponent::C_controlTypeOwnProcessor);
    ASSERT_EQ (control.XgetNumberOfDSPParameters(), 1);

    XTestControlKind clone;
    control.XobjectClone (&clone, true);
    ASSERT_EQ (clone.XgetNumberOfDSPParameters(), 1);
    // The cast checks the class. A copy that chose the class by the control's kind would give an
    // own-processor address and a null pointer here.
    auto* copied = dynamic_cast<XDSP3rdPartyParameterID*> (clone.parameterList[0]);
    ASSERT_NE (copied, nullptr);
    EXPECT_TRUE (copied->XisTheSame (control.parameterList[0]));
}

TEST_F (XControlBaseFixture, ControllableFollowsTheFlags)
{
    XTestControlKind control;
    EXPECT_TRUE (control.XisControllable());
    auto element = xparseControlElement (xcontrolElement ("NON_CONTROLLABLE=\"TRUE\""));
    // Loads the attributes alone; no address is needed for the flag to take effect.
    ASSERT_TRUE (control.XloadXMLAttribute (element.get()));
    EXPECT_FALSE (control.XisControllable());
    EXPECT_FALSE (control.XisMultiControllable());
}

TEST_F (XControlBaseFixture, DescriptionNamesTheParameterInAProject)
{
    XNamingProject project;
    auto control = xownControl (1);
    EXPECT_EQ (control->XgetFirstControlParamDescriptionName(), "Unknown");   // outside a project

    control->xreParentObject (&project);
    // The text starts with a line break because its first line is empty for this address. The
    // generic control below has "Unknown" in that place, followed by the name set on its address.
    EXPECT_EQ (control->XgetFirstControlParamDescriptionName(), "\nMixer3\nCh: 1 Aux: 1 - Gain1");

    XTestControlKind generic;
    generic.XcreateInitialGenericControlParameter();
    generic.XgetFirstControlParamID()->XsetParameterDescriptionName ("Volume");
    generic.xreParentObject (&project);
    EXPECT_EQ (generic.XgetFirstControlParamDescriptionName(), "Unknown\nVolume");
}

TEST_F (XControlBaseFixture, RemoveTakesOnlyAnAddressOfTheList)
{
    auto control = xownControl (1);
    // Not in the control's list, so it is not removed and not deleted; the test keeps owning it.
    std::unique_ptr<XDSPParameterID> foreign (xownAddress (2));
    EXPECT_FALSE (control->XremoveDSPParameter (foreign.get()));
    EXPECT_EQ (control->XgetNumberOfDSPParameters(), 1);

    XTestControlKind thirdParty;
    thirdParty.XcreateInitial3rdPartyControlParameter();
    // Here the address does belong to the list, but a 3rd-party control does not give its address
    // up this way.
    EXPECT_FALSE (thirdParty.XremoveDSPParameter (thirdParty.XgetFirstControlParamID()));
    EXPECT_EQ (thirdParty.XgetNumberOfDSPParameters(), 1);
}

// A Lua-driver address carries the control's UI range as its DSP range; each end refuses to
// cross the other's old value, so a range wholly below takes two calls.
TEST_F (XControlBaseFixture, LuaDriverAddressTakesTheControlRange)
{
    XTestControlKind control;
    control.XcreateInitialLuaDriverControlParameter();
    auto* address = dynamic_cast<XDSPGenericParameterID*> (control.XgetFirstControlParamID());
    ASSERT_NE (address, nullptr);
    bool changed = false;
    // Sets the old range, 0 to 100. The new one, -20 to -10, lies completely below it.
    address->XsetDSPMax (100, changed);
    address->XsetDSPMin (0, changed);
    control.XsetUIRawMaxValue (-10);
    control.XsetUIRawMinValue (-20);

    control.modifiedCalls = 0;
    // First call: the maximum -10 is refused because the old minimum is still 0, while the minimum
    // -20 is below the old maximum 100 and is taken. The range is now -20 to 100, so the second
    // call can set the maximum to -10.
    control.xupdateLuaControlParameterMaxMinFromUI();
    EXPECT_EQ (address->XgetDSPMin(), -20);
    EXPECT_EQ (address->XgetDSPMax(), 100);
    // One modified call is made although only one of the two ends was changed.
    EXPECT_EQ (control.modifiedCalls, 1);
    control.xupdateLuaControlParameterMaxMinFromUI();
    EXPECT_EQ (address->XgetDSPMax(), -10);
    EXPECT_EQ (address->XgetNumberOfKeyAttributes(), 1u);   // the driver's "Default" key
}
