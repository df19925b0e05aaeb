#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "XControlBaseTestKind.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace XControlBaseTest;

/*  What a page's controls collect for the controller (generic-protocol devices, Lua drivers,
    served processors) and how a compile binds their addresses to physical devices. */
namespace
{
    XDSPKorvelParameterID* xremapOwnAddress (unsigned short projectDevice, unsigned long long physical = 0,
                                        KorvelDSPType dspType = KorvelDSPTypeTaldor, const String& module = "MIXER__1")
    {
        auto* address = new XDSPKorvelParameterID();
        address->XsetDSPDeviceType (dspType);
        address->XsetModuleDefinitionName (module);
        address->XsetModulePermID (3);
        address->XsetDSPParamID (1);
        address->XsetDeviceProjectPermID (projectDevice);
        address->XsetDevicePhysicalID (physical);
        address->XregenerateProxyKey();
        return address;
    }

    // A control of kind 1 with one address per entry: device project ID and physical ID.
    std::unique_ptr<XTestControlKind> xremapOwnControl (const std::vector<std::pair<unsigned short, unsigned long long>>& devices)
    {
        auto control = std::make_unique<XTestControlKind>();
        for (const auto& [project, physical] : devices)
            EXPECT_TRUE (control->XaddDSPParameter (xremapOwnAddress (project, physical)));
        return control;
    }

    // A control of kind 3 (or 4) whose address names the device by its IP text.
    std::unique_ptr<XTestControlKind> xremapGenericControl (const String& ip, unsigned int protocol, bool luaDriver = false,
                                                       unsigned short projectDevice = 0)
    {
        auto control = std::make_unique<XTestControlKind>();
        if (luaDriver)
            control->XcreateInitialLuaDriverControlParameter();
        else
            control->XcreateInitialGenericControlParameter();
        auto* address = dynamic_cast<XDSPGenericParameterID*> (control->XgetFirstControlParamID());
        EXPECT_NE (address, nullptr);
        if (address != nullptr)
        {
            bool changed = false;
            address->XsetDeviceIPString (ip);
            address->XsetProtocolID (protocol, changed);
            address->XsetDeviceProjectPermID (projectDevice);
        }
        return control;
    }

    XDSPGenericParameterID* xremapGenericOf (XTestControlKind& control)
    {
        return dynamic_cast<XDSPGenericParameterID*> (control.XgetFirstControlParamID());
    }

    std::vector<unsigned long long> xremapPhysicalIDs (XTestControlKind& control)
    {
        std::vector<unsigned long long> ids;
        for (auto* address : control.parameterList)
            ids.push_back (address->XgetDevicePhysicalID());
        return ids;
    }

    // The three lists the controller gathers over its pages.
    struct XCollected
    {
        StringArray ips;
        Array<unsigned int> protocols;
        Array<XDeviceGenericParameterID*> attributes;
    };
}

//==============================================================================
// Collection.

TEST (XControlBaseCollection, OneEntryPerIPTextWithTheFirstControlsProtocol)
{
    struct XCase
    {
        const char* name;
        const char* firstIP;
        const char* secondIP;
        int expectedEntries;
    };
    const XCase cases[] = {
        { "same text", "10.0.0.5", "10.0.0.5", 1 },
        { "letter case differs", "dsp-a.local", "DSP-A.LOCAL", 2 },
        { "other device", "10.0.0.5", "10.0.0.6", 2 },
    };

    for (const auto& c : cases)
    {
        auto first = xremapGenericControl (c.firstIP, 2000001);
        auto second = xremapGenericControl (c.secondIP, 2000002);

        XCollected collected;
        for (auto* control : { first.get(), second.get() })
            control->XdetermineGenericProtocol (collected.ips, collected.protocols, collected.attributes);

        ASSERT_EQ (collected.ips.size(), c.expectedEntries) << c.name;
        ASSERT_EQ (collected.protocols.size(), c.expectedEntries) << c.name;
        ASSERT_EQ (collected.attributes.size(), c.expectedEntries) << c.name;
        EXPECT_EQ (collected.protocols[0], 2000001u) << c.name;
        EXPECT_EQ (collected.attributes[0], static_cast<XDeviceGenericParameterID*> (xremapGenericOf (*first))) << c.name;
        if (c.expectedEntries == 2)
        {
            EXPECT_EQ (collected.ips[1], c.secondIP) << c.name;
            EXPECT_EQ (collected.protocols[1], 2000002u) << c.name;
            EXPECT_EQ (collected.attributes[1], static_cast<XDeviceGenericParameterID*> (xremapGenericOf (*second))) << c.name;
        }
    }
}

TEST (XControlBaseCollection, EachFormCollectsOnlyItsOwnKind)
{
    auto generic = xremapGenericControl ("10.0.0.5", 2000001);
    auto lua = xremapGenericControl ("10.0.0.7", 4000003, true);
    auto own = xremapOwnControl ({ { 1, 0x10 } });
    // A generic control whose parameters were cleared has no address in its cache.
    auto cleared = xremapGenericControl ("10.0.0.8", 2000009);
    cleared->XclearAllDSPControlParameters();

    XCollected genericLists, luaLists;
    Array<unsigned int> genericIDs, luaIDs;
    for (auto* control : { generic.get(), lua.get(), own.get(), cleared.get() })
    {
        control->XdetermineGenericProtocol (genericLists.ips, genericLists.protocols, genericLists.attributes);
        control->XdetermineLuaDriverProtocol (luaLists.ips, luaLists.protocols, luaLists.attributes);
        control->XdetermineGenericProtocol (genericIDs);
        control->XdetermineLuaDriverProtocol (luaIDs);
    }

    EXPECT_EQ (genericLists.ips, StringArray ("10.0.0.5"));
    EXPECT_EQ (genericLists.protocols, Array<unsigned int> (2000001u));
    EXPECT_EQ (luaLists.ips, StringArray ("10.0.0.7"));
    EXPECT_EQ (luaLists.protocols, Array<unsigned int> (4000003u));
    EXPECT_EQ (genericIDs, Array<unsigned int> (2000001u));
    EXPECT_EQ (luaIDs, Array<unsigned int> (4000003u));
}

TEST (XControlBaseCollection, SingleListFormsListEachIDOnce)
{
    auto first = xremapGenericControl ("10.0.0.5", 2000001);
    auto second = xremapGenericControl ("10.0.0.6", 2000001);
    auto third = xremapGenericControl ("10.0.0.7", 2000002);

    Array<unsigned int> ids;
    for (auto* control : { first.get(), second.get(), third.get() })
        control->XdetermineGenericProtocol (ids);
    EXPECT_EQ (ids, Array<unsigned int> (2000001u, 2000002u));
}

TEST (XControlBaseCollection, TaldorDeviceListHoldsEveryProcessorOnce)
{
    auto first = xremapOwnControl ({ { 1, 0xA1 }, { 2, 0xB2 }, { 1, 0xA1 } });
    auto second = xremapOwnControl ({ { 3, 0xC3 }, { 2, 0xB2 } });
    auto generic = xremapGenericControl ("10.0.0.5", 2000001);

    Array<int64> devices;
    for (auto* control : { first.get(), second.get(), generic.get() })
        control->XdetermineTaldorDeviceList (devices);
    EXPECT_EQ (devices, Array<int64> (0xA1, 0xB2, 0xC3));
}

//==============================================================================
// Simple remaps.

TEST (XControlBaseRemap, DSPTypeAndTaldorTargetChangeOnlyOwnProcessorAddresses)
{
    auto control = std::make_unique<XTestControlKind>();
    ASSERT_TRUE (control->XaddDSPParameter (xremapOwnAddress (1, 0x11, KorvelDSPTypeTaldor)));
    ASSERT_TRUE (control->XaddDSPParameter (xremapOwnAddress (2, 0x22, KorvelDSPTypeCabrelon)));

    control->XupdateTaldorControlObjectTargetDeviceID (9, 0x99);
    EXPECT_EQ (control->parameterList[0]->XgetDeviceProjectPermID(), 9);
    EXPECT_EQ (control->parameterList[0]->XgetDevicePhysicalID(), 0x99u);
    EXPECT_EQ (control->parameterList[1]->XgetDeviceProjectPermID(), 2);    // a Cabrelon address stays
    EXPECT_EQ (control->parameterList[1]->XgetDevicePhysicalID(), 0x22u);

    control->XupdateKorvelDSPParameterDSPDeviceType (KorvelDSPTypeCabrelon);
    for (auto* address : control->parameterList)
        EXPECT_EQ (dynamic_cast<XDSPKorvelParameterID*> (address)->XgetDSPDeviceType(), KorvelDSPTypeCabrelon);

    // Other kinds keep their addresses.
    auto generic = xremapGenericControl ("10.0.0.5", 2000001, false, 4);
    generic->XupdateTaldorControlObjectTargetDeviceID (9, 0x99);
    EXPECT_EQ (generic->XgetFirstControlParamID()->XgetDeviceProjectPermID(), 4);
}

TEST (XControlBaseRemap, LuaDriverIDTurnsAGenericControlIntoALuaControl)
{
    auto control = xremapGenericControl ("10.0.0.5", 2000001, false, 4);
    control->XupdateUIObjectLuaDriverID (4000005);
    EXPECT_EQ (control->XgetControlType(), XControlBaseComponent::C_controlTypeLuaDriver);
    EXPECT_EQ (xremapGenericOf (*control)->XgetProtocolID(), 4000005u);

    auto own = xremapOwnControl ({ { 1, 0x11 } });
    own->XupdateUIObjectLuaDriverID (4000005);
    EXPECT_EQ (own->XgetControlType(), XControlBaseComponent::C_controlTypeOwnProcessor);
}

TEST (XControlBaseRemap, LuaDriverIDByDeviceKeepsTheKind)
{
    HashMap<short, KorvelObjectID> drivers;
    drivers.set (4, (KorvelObjectID) 4000007);

    auto mapped = xremapGenericControl ("10.0.0.5", 2000001, false, 4);
    auto unmapped = xremapGenericControl ("10.0.0.6", 2000001, false, 5);
    mapped->XupdateUIObjectLuaDriverIDFromDeviceID (drivers);
    unmapped->XupdateUIObjectLuaDriverIDFromDeviceID (drivers);

    EXPECT_EQ (xremapGenericOf (*mapped)->XgetProtocolID(), 4000007u);
    EXPECT_EQ (mapped->XgetControlType(), XControlBaseComponent::C_controlTypeGeneric);
    EXPECT_EQ (xremapGenericOf (*unmapped)->XgetProtocolID(), 2000001u);
}

//==============================================================================
// The compile's binding to physical devices.

namespace
{
    // The maps a project's compile hands its pages.
    struct XCompileMaps
    {
        XCompileMaps()
        {
            allDevices.set (5, 0x55);
            allDevices.set (7, 0x77);
            allDevices.set (8, 0x0a000008);   // a generic device at 10.0.0.8
        }

        XDeviceIDMap allDevices, dspDevices;
        XDeviceGenericParameterMap genericParameters;
        XDeviceDSPTypeMap dspTypes;

        bool xbind (XControlBaseComponent& control)
        {
            return control.XupdateDSPParameterPhysicalDeviceID (allDevices, dspDevices, genericParameters, dspTypes);
        }
    };
}

TEST (XControlBaseRemap, AddressesTakeTheirDevicesFromTheMaps)
{
    struct XCase
    {
        const char* name;
        bool inProject;
        std::vector<std::pair<unsigned short, unsigned long long>> addresses;   // project ID, physical ID before
        std::vector<unsigned long long> expected;
    };
    const XCase cases[] = {
        { "project ID 0 stays", true, { { 0, 0x99 } }, { 0x99 } },
        { "a mapped device", true, { { 5, 0 } }, { 0x55 } },
        { "a device the map lacks", true, { { 9, 0x99 } }, { 0 } },
        { "option masters of the project", true, { { 65535, 0 }, { 65534, 0 } }, { 0x55, 0x77 } },
        // Outside a project no device has an option: nothing of the address before it.
        { "option masters outside a project", false, { { 5, 0 }, { 65535, 0x99 }, { 65534, 0x99 } }, { 0x55, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        XControlTestProject project;
        project.schedulerMaster = 5;
        project.controllerMaster = 7;

        auto control = xremapOwnControl (c.addresses);
        if (c.inProject)
            control->xreParentObject (&project);

        XCompileMaps maps;
        EXPECT_TRUE (maps.xbind (*control)) << c.name;
        EXPECT_EQ (xremapPhysicalIDs (*control), c.expected) << c.name;
        control->xreParentObject (nullptr);
    }
}

TEST (XControlBaseRemap, AGenericAddressTakesItsDevicesAttributes)
{
    XDeviceGenericParameterID attributes;
    attributes.XaddDeviceAttr (String ("9600"));

    XCompileMaps maps;
    maps.genericParameters.set (8, &attributes);

    auto control = xremapGenericControl ("10.0.0.1", 2000001, false, 8);
    auto other = xremapGenericControl ("10.0.0.2", 2000001, false, 7);
    EXPECT_TRUE (maps.xbind (*control));
    EXPECT_TRUE (maps.xbind (*other));

    auto* address = xremapGenericOf (*control);
    EXPECT_EQ (address->XgetDeviceIPString(), "10.0.0.8");
    ASSERT_EQ (address->XgetNumberOfDeviceAttributers(), 1u);
    String value;
    EXPECT_TRUE (address->XreadDeviceAttr (0, value));
    EXPECT_EQ (value, "9600");
    EXPECT_EQ (xremapGenericOf (*other)->XgetNumberOfDeviceAttributers(), 0u);
}

TEST (XControlBaseRemap, AToAllDevicesControlServesEveryProcessorOfTheProject)
{
    XCompileMaps maps;
    maps.dspDevices.set (3, 0x3A);
    maps.dspDevices.set (4, 0x4B);
    maps.dspDevices.set (6, 0x6C);
    maps.dspTypes.set (3, KorvelDSPTypeTaldor);
    maps.dspTypes.set (4, KorvelDSPTypeCabrelon);   // 6 has no type: Cabrelon

    auto control = std::make_unique<XTestControlKind>();
    ASSERT_TRUE (control->XaddDSPParameter (xremapOwnAddress (3, 0x01, KorvelDSPTypeTaldor, "CPU____0")));
    control->XsetControlToAllDevices (true);
    control->allDeviceIDs.add (0x01);
    control->allDSPTypes.add (KorvelDSPTypeTaldor);

    EXPECT_TRUE (maps.xbind (*control));

    // The device list follows the map's own order.
    Array<int64> devices;
    Array<KorvelDSPType> types;
    for (XDeviceIDMap::Iterator device (maps.dspDevices); device.next();)
    {
        devices.add (device.getValue());
        types.add (maps.dspTypes[device.getKey()]);
    }
    EXPECT_EQ (control->allDeviceIDs, devices);
    EXPECT_EQ (control->allDSPTypes, types);

    ASSERT_EQ (control->XgetNumberOfDSPParameters(), 3);
    for (int i = 0; i < 3; ++i)
    {
        auto* address = dynamic_cast<XDSPKorvelParameterID*> (control->parameterList[i]);
        ASSERT_NE (address, nullptr);
        EXPECT_EQ ((int64) address->XgetDevicePhysicalID(), devices[i]);
        EXPECT_EQ (address->XgetDSPDeviceType(), types[i]);
        EXPECT_EQ (address->XgetModuleDefinitionName(), types[i] == KorvelDSPTypeTaldor ? "VKRCPU_0" : "CPU____0");
    }
    EXPECT_EQ (control->parameterKeySet.size(), 1);   // one parameter, on every processor

    // A second compile leaves the same list.
    EXPECT_TRUE (maps.xbind (*control));
    EXPECT_EQ (control->XgetNumberOfDSPParameters(), 3);
    EXPECT_EQ (control->allDeviceIDs, devices);
}

TEST (XControlBaseRemap, AToAllDevicesControlWithoutProcessorsKeepsItsAddress)
{
    XCompileMaps maps;
    auto control = xremapOwnControl ({ { 3, 0x01 } });
    control->XsetControlToAllDevices (true);
    control->allDeviceIDs.add (0x01);
    control->allDSPTypes.add (KorvelDSPTypeTaldor);

    EXPECT_TRUE (maps.xbind (*control));
    EXPECT_TRUE (control->allDeviceIDs.isEmpty());
    EXPECT_TRUE (control->allDSPTypes.isEmpty());
    EXPECT_EQ (xremapPhysicalIDs (*control), std::vector<unsigned long long> { 0x01 });
}
