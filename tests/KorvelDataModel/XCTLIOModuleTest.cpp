#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "KorvelProxy/ValueProxyTestSupport.h"
#include "XControlBaseTestKind.h"
#include "XModuleValueTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelCTL/XCTLBinaryIOModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLLogicIOModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLNumericIOModuleComponent.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "support/CTLPassDriver.h"
#include "support/FakeTaldorPeers.h"
#include "support/PeerNetwork.h"
#include "support/TestProgramKind.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// The IO modules of the control logic: their ranges in the file and through a clone, the range
// checks against panel controls, the compile-time look-ups of their bound parameter, and their
// passes against a fake Taldor processor in the peer namespace through the real DSP proxy
// manager, value proxies and Taldor service.

namespace
{
    using namespace korveltest;
    using namespace korveltest::taldordevice;
    using Kind = TaldorWire::Kind;

    constexpr KorvelObjectID C_logicID = 800000;
    constexpr KorvelObjectID C_numericID = 800001;
    constexpr KorvelObjectID C_binaryID = 800006;
    constexpr int C_waitMs = korveltest::C_faultWaitMs;

    // The fake processor's MAC as its ID.
    constexpr unsigned long long C_processor = 0x001C2B3A4958ull;

    // Buffers of a module wired in the middle of the logic: its input reads 2, its output writes 3.
    constexpr int C_in = 2;
    constexpr int C_out = 3;

    bool xloadLibraries()
    {
        static const bool loaded = XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeController);
        return loaded;
    }

    template <typename Module>
    std::unique_ptr<Module> xmake (KorvelObjectID id)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* module = dynamic_cast<Module*> (made.get());
        if (module != nullptr)
            made.release();
        return std::unique_ptr<Module> (module);
    }

    // A module of the kind read from a COMPONENT element with these attributes.
    template <typename Module>
    std::unique_ptr<Module> xread (KorvelObjectID id, const String& attributes)
    {
        auto module = xmake<Module> (id);
        auto element = XModelTest::xparse ("<COMPONENT DEF_ID=\"" + String (id) + "\" " + attributes + "/>");
        if (module == nullptr || element == nullptr || ! module->XloadXML (element.get()))
            return nullptr;
        return module;
    }

    String xranges (double uiMax, double uiMin, int dspMax, int dspMin)
    {
        return "UI_MAX=\"" + String (uiMax) + "\" UI_MIN=\"" + String (uiMin) + "\" UI_STEP=\"1\" DSP_MAX=\"" + String (dspMax)
             + "\" DSP_MIN=\"" + String (dspMin) + "\"";
    }

    String xbuffers()
    {
        return "IN_BUF_0=\"" + String (C_in) + "\" OUT_BUF_0=\"" + String (C_out) + "\"";
    }

    // A control-logic block that is no IO module.
    class XPlainBlock : public XCTLCompilableComponent
    {
    };

    String xwrite (XCTLIOModuleComponent& module)
    {
        return XModuleValueTest::xwriteWith ([&] (FileOutputStream* s) { return module.XupdateXML (s, false, false, false); });
    }
}

//==============================================================================
// The model side.

TEST (CTLIOModule, TheFactoryMakesTheThreeKindsUnderTheirIDs)
{
    ASSERT_TRUE (xloadLibraries());
    EXPECT_NE (xmake<XCTLLogicIOModuleComponent> (C_logicID), nullptr);
    EXPECT_NE (xmake<XCTLNumericIOModuleComponent> (C_numericID), nullptr);
    EXPECT_NE (xmake<XCTLBinaryIOModuleComponent> (C_binaryID), nullptr);

    auto logic = xmake<XCTLLogicIOModuleComponent> (C_logicID);
    ASSERT_NE (logic, nullptr);
    EXPECT_EQ (logic->XgetModuleDefinitionName(), "LIN____C");
    ASSERT_TRUE (logic->XreConstructIOPointsFromDefinition());
    EXPECT_EQ (logic->XgetNumberOfInputConnection(), 1);
    EXPECT_EQ (logic->XgetNumberOfOutputConnection(), 1);
}

// Ranges absent from the file take the defaults; present ones are read and written back, after
// the core's attributes, in the order UI_MAX, UI_MIN, UI_STEP, DSP_MAX, DSP_MIN.
TEST (CTLIOModule, RangesAreReadAndWrittenWithTheirDefaults)
{
    ASSERT_TRUE (xloadLibraries());

    auto plain = xread<XCTLNumericIOModuleComponent> (C_numericID, {});
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->XgetUIMax(), 2147483647.0);
    EXPECT_EQ (plain->XgetUIMin(), -2147483647.0);
    EXPECT_EQ (plain->XgetUIStep(), 2147483647.0);
    EXPECT_EQ (plain->XgetDSPMax(), 2147483647);
    EXPECT_EQ (plain->XgetDSPMin(), -2147483647);

    auto read = xread<XCTLNumericIOModuleComponent> (C_numericID, "UI_MAX=\"0\" UI_MIN=\"-60.5\" UI_STEP=\"0.5\" DSP_MAX=\"1000\" DSP_MIN=\"-3\"");
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->XgetUIMax(), 0.0);
    EXPECT_EQ (read->XgetUIMin(), -60.5);
    EXPECT_EQ (read->XgetUIStep(), 0.5);
    EXPECT_EQ (read->XgetDSPMax(), 1000);
    EXPECT_EQ (read->XgetDSPMin(), -3);

    const auto text = xwrite (*read);
    EXPECT_TRUE (text.contains (" COMPILED_ID=\"0\"")) << text;
    EXPECT_TRUE (text.contains (" UI_MAX=\"0\" UI_MIN=\"-60.5\" UI_STEP=\"0.5\" DSP_MAX=\"1000\" DSP_MIN=\"-3\"")) << text;
    EXPECT_LT (text.indexOf (" COMPILED_ID"), text.indexOf (" UI_MAX")) << text;

    // And back again.
    auto element = XModelTest::xparse (text);
    ASSERT_NE (element, nullptr);
    auto again = xmake<XCTLNumericIOModuleComponent> (C_numericID);
    ASSERT_TRUE (again->XloadXML (element.get()));
    EXPECT_EQ (again->XgetUIMin(), -60.5);
    EXPECT_EQ (again->XgetDSPMax(), 1000);
}

// Undo restores a block by cloning it: the ranges go with it. Onto another class the clone
// says so in the log.
TEST (CTLIOModule, ACloneCopiesTheRanges)
{
    ASSERT_TRUE (xloadLibraries());
    auto source = xread<XCTLNumericIOModuleComponent> (C_numericID, xranges (0.0, -60.0, 1000, 0) + " " + xbuffers());
    ASSERT_NE (source, nullptr);

    auto target = xmake<XCTLNumericIOModuleComponent> (C_numericID);
    source->XobjectClone (target.get(), false);
    EXPECT_EQ (target->XgetUIMax(), 0.0);
    EXPECT_EQ (target->XgetUIMin(), -60.0);
    EXPECT_EQ (target->XgetUIStep(), 1.0);
    EXPECT_EQ (target->XgetDSPMax(), 1000);
    EXPECT_EQ (target->XgetDSPMin(), 0);
    EXPECT_EQ (target->XgetInputIOBuffer (0), C_in);

    XLogCapture log;
    XPlainBlock stranger;
    source->XobjectClone (&stranger, false);
    EXPECT_EQ (log.XcountErrorLines ("XCTLIOModuleComponent::XobjectClone: Invalid object type!"), 1) << log.XgetText();
}

// The range checks and copies per kind, against a panel control bound to a 3rd-party address.
TEST (CTLIOModule, RangeChecksAndCopiesPerKind)
{
    ASSERT_TRUE (xloadLibraries());
    auto oneStep = XControlBaseTest::xthirdPartyControl (0, 1, 0, 0, 1);
    auto twoSteps = XControlBaseTest::xthirdPartyControl (0, 2, 0, 0, 2);
    auto wide = XControlBaseTest::xthirdPartyControl (-100, 900, 1, -600, 0);
    ASSERT_TRUE (oneStep && twoSteps && wide);

    auto logic = xmake<XCTLLogicIOModuleComponent> (C_logicID);
    EXPECT_FALSE (logic->XcheckDSPRange (nullptr));
    EXPECT_FALSE (logic->XcheckDSPRange (twoSteps.get()));
    EXPECT_FALSE (logic->XupdateDSPRange (twoSteps.get()));
    EXPECT_EQ (logic->XgetDSPMax(), 2147483647);
    EXPECT_TRUE (logic->XcheckDSPRange (oneStep.get()));
    EXPECT_TRUE (logic->XupdateDSPRange (oneStep.get()));
    EXPECT_EQ (logic->XgetDSPMax(), 1);
    EXPECT_EQ (logic->XgetDSPMin(), 0);
    EXPECT_EQ (logic->XgetUIMax(), (double) oneStep->XgetUIRawMaxValue());
    EXPECT_EQ (logic->XgetUIMin(), (double) oneStep->XgetUIRawMinValue());
    EXPECT_EQ (logic->XgetUIStep(), (double) oneStep->XgetUIRawStep());

    auto numeric = xmake<XCTLNumericIOModuleComponent> (C_numericID);
    EXPECT_FALSE (numeric->XcheckDSPRange (nullptr));
    EXPECT_FALSE (numeric->XupdateDSPRange (nullptr));
    EXPECT_TRUE (numeric->XcheckDSPRange (wide.get()));
    EXPECT_TRUE (numeric->XupdateDSPRange (wide.get()));
    EXPECT_EQ (numeric->XgetDSPMax(), 900);
    EXPECT_EQ (numeric->XgetDSPMin(), -100);
    EXPECT_DOUBLE_EQ (numeric->XgetUIMax(), wide->XconvertDisplayRawValueToDisplayDouble (wide->XgetUIRawMaxValue()));
    EXPECT_DOUBLE_EQ (numeric->XgetUIMin(), wide->XconvertDisplayRawValueToDisplayDouble (wide->XgetUIRawMinValue()));
    EXPECT_DOUBLE_EQ (numeric->XgetUIMin(), -60.0);

    auto binary = xmake<XCTLBinaryIOModuleComponent> (C_binaryID);
    EXPECT_FALSE (binary->XcheckDSPRange (nullptr));
    EXPECT_FALSE (binary->XupdateDSPRange (nullptr));
    EXPECT_TRUE (binary->XcheckDSPRange (wide.get()));
    EXPECT_TRUE (binary->XupdateDSPRange (wide.get()));
    EXPECT_EQ (binary->XgetDSPMax(), 2147483647);
}

// The numeric mapping: linear between the ranges, truncated toward zero, saturated to 32 bits;
// nothing for a range of zero span or a value that is not a number.
TEST (CTLIOModule, NumericConversionsSaturateAndRefuseEmptyRanges)
{
    ASSERT_TRUE (xloadLibraries());
    struct Case { double uiMax, uiMin; int dspMax, dspMin; double ui; bool converts; int raw; };
    const Case cases[] = {
        { 0.0, -60.0, 1000, 0, -30.0, true, 500 },
        { 0.0, -60.0, 1000, 0, -0.01, true, 999 },                                    // truncated
        { 0.0, -60.0, 1000, -1000, -59.99, true, -999 },                               // toward zero
        { 1.0, 0.0, 2147483647, -2147483647, 5.0, true, std::numeric_limits<int>::max() },
        { 1.0, 0.0, 2147483647, -2147483647, -5.0, true, std::numeric_limits<int>::min() },
        { 2147483647.0, -2147483647.0, 2147483647, -2147483647, 2147483647.0, true, 2147483647 },
        { 2147483647.0, -2147483647.0, 2147483647, -2147483647, -2147483647.0, true, -2147483647 },
        { 0.0, -60.0, 7, 7, -30.0, false, 0 },                                          // DSP span 0
        { 5.0, 5.0, 1000, 0, 5.0, false, 0 },                                           // UI span 0
        { 0.0, -60.0, 1000, 0, std::nan (""), false, 0 },
    };

    for (const auto& c : cases)
    {
        auto module = xmake<XCTLNumericIOModuleComponent> (C_numericID);
        module->XsetRanges (c.uiMax, c.uiMin, 1.0, c.dspMax, c.dspMin);
        int raw = 12345;
        EXPECT_EQ (module->XconvertUIToDSP (c.ui, raw), c.converts) << c.ui << " over " << c.uiMin << ".." << c.uiMax;
        if (c.converts)
            EXPECT_EQ (raw, c.raw) << c.ui << " over " << c.uiMin << ".." << c.uiMax;
    }

    auto module = xmake<XCTLNumericIOModuleComponent> (C_numericID);
    module->XsetRanges (0.0, -60.0, 1.0, 1000, 0);
    double ui = 0.0;
    ASSERT_TRUE (module->XconvertDSPToUI (250, ui));
    EXPECT_DOUBLE_EQ (ui, -45.0);
    module->XsetRanges (0.0, -60.0, 1.0, 0, 0);
    EXPECT_FALSE (module->XconvertDSPToUI (250, ui));
}

// The compile-time look-ups of a bound generic parameter: its device's physical ID and
// attributes, its protocol once, its device once, a Lua driver from its device.
TEST (CTLIOModule, CompileLookUpsFollowTheBoundParameter)
{
    ASSERT_TRUE (xloadLibraries());
    auto module = xmake<XCTLNumericIOModuleComponent> (C_numericID);

    XDSPGenericParameterID generic;
    bool changed = false;
    generic.XsetProtocolID (2000005, changed);
    generic.XsetDeviceProjectPermID (7);
    generic.XsetDeviceIPString ("10.0.0.9");
    ASSERT_TRUE (module->XaddDSPParameter (&generic));

    XDeviceIDMap devices, dsp;
    XDeviceGenericParameterMap attributes;
    XDeviceGenericParameterID deviceAttributes;
    deviceAttributes.XaddDeviceAttr (String ("port"));
    devices.set (7, 0x0A000009ll);
    attributes.set (7, &deviceAttributes);
    module->XupdateDSPParameterPhysicalDeviceID (devices, dsp, attributes);
    auto* bound = dynamic_cast<XDSPGenericParameterID*> (module->XgetDSPParameterID());
    ASSERT_NE (bound, nullptr);
    EXPECT_EQ (bound->XgetDevicePhysicalID() & 0xFFFFFFFFull, 0x0A000009ull);
    EXPECT_EQ (bound->XgetDeviceIPString(), "10.0.0.9");
    EXPECT_EQ (bound->XgetNumberOfDeviceAttributers(), 1u);

    Array<KorvelObjectID> ids;
    module->XdetermineGenericProtocol (ids);
    module->XdetermineLuaDriverProtocol (ids);
    EXPECT_EQ (ids, (Array<KorvelObjectID> { 2000005 }));

    StringArray addresses;
    Array<KorvelObjectID> protocols;
    Array<XDeviceGenericParameterID*> lists;
    module->XdetermineGenericProtocol (addresses, protocols, lists);
    module->XdetermineLuaDriverProtocol (addresses, protocols, lists);
    EXPECT_EQ (addresses, StringArray ("10.0.0.9"));
    EXPECT_EQ (protocols, (Array<KorvelObjectID> { 2000005 }));
    ASSERT_EQ (lists.size(), 1);
    EXPECT_EQ (lists[0], bound);

    HashMap<short, KorvelObjectID> drivers;
    drivers.set (7, 4000003);
    module->XupdateUIObjectLuaDriverIDFromDeviceID (drivers);
    EXPECT_EQ (bound->XgetProtocolID(), 4000003u);

    // A device the map does not know: physical ID 0.
    XDeviceIDMap none;
    module->XupdateDSPParameterPhysicalDeviceID (none, dsp, attributes);
    EXPECT_EQ (bound->XgetDevicePhysicalID() & 0xFFFFFFFFull, 0ull);

    Array<uint64> processors;
    module->XdetermineTaldorDeviceList (processors);
    EXPECT_TRUE (processors.isEmpty());
}

// A processor's parameter adds its processor once; it names no protocol.
TEST (CTLIOModule, AProcessorParameterListsItsProcessor)
{
    ASSERT_TRUE (xloadLibraries());
    auto module = xmake<XCTLLogicIOModuleComponent> (C_logicID);
    XDSPKorvelParameterID address;
    address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
    ASSERT_TRUE (address.XdecodeParameterFromControlString ("/DSP/Gain/3/2/0/0/1"));
    address.XsetDevicePhysicalID (C_processor);
    ASSERT_TRUE (module->XaddDSPParameter (&address));

    Array<uint64> processors { 5 };
    module->XdetermineTaldorDeviceList (processors);
    module->XdetermineTaldorDeviceList (processors);
    EXPECT_EQ (processors, (Array<uint64> { 5, C_processor }));

    Array<KorvelObjectID> ids;
    module->XdetermineGenericProtocol (ids);
    EXPECT_TRUE (ids.isEmpty());
}

// Without a proxy a pass touches no flag and reports nothing; it only clears the pending flag.
// An IO module wants every pass, changed input or not.
TEST (CTLIOModule, WithoutAProxyAPassOnlyClearsThePendingFlag)
{
    ASSERT_TRUE (xloadLibraries());
    auto module = xread<XCTLLogicIOModuleComponent> (C_logicID, xranges (1, 0, 1, 0) + " " + xbuffers());
    ASSERT_NE (module, nullptr);

    korveltest::XCTLPassDriver driver;
    ASSERT_TRUE (driver.Xstart (Array<XCTLCompilableComponent*> { module.get() }, C_out));
    EXPECT_TRUE (module->XisProcessPending());
    driver.XsetValue (C_in, true);
    driver.XrunPass();
    EXPECT_FALSE (module->XisProcessPending());
    EXPECT_FALSE (driver.XisValid (C_out));
    EXPECT_TRUE (driver.XtakeReports().empty());
    EXPECT_FALSE (module->XgetState());

    bool noneUpdated[C_out + 1] = {};
    EXPECT_TRUE (module->XneedToProcessModule (noneUpdated));
    driver.Xstop();
}

//==============================================================================
// Passes against the fake processor.

namespace
{
    class CTLIOModuleDeviceTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (PeerNetwork::available());
            ASSERT_TRUE (portsLock.isHeld());
            ASSERT_TRUE (device.isListening());
            ASSERT_TRUE (xloadLibraries());

            device.setResponder ([this] (const TaldorFrame& request, std::string& reply) { return answer (request, reply); });

            XDSPProxyManager::XclearInstance();
            manager = XDSPProxyManager::XgetInstance().get();
            running = std::make_unique<RunningService> (control, ServiceOptions { false, false });
            ASSERT_TRUE (running->started);
            manager->XstartService();

            // The processor as its heartbeat and device information file it: online.
            auto record = std::make_shared<XTaldorDeviceID>();
            unsigned char mac[6] = {}, ip[4] = {};
            XUtility::XconvertStringToMacAddress (device.settings().mac, mac);
            XUtility::XconvertStringToIPAddress (String (device.settings().ip), ip);
            record->XsetDeviceMac (mac);
            record->XsetDeviceID (C_processor);
            record->XsetDeviceIP (ip);
            record->XsetControlPort ((unsigned int) device.controlPort());
            record->XsetUpdatePort ((unsigned int) device.updatePort());
            ASSERT_TRUE (XTaldorDeviceProxyManager::XgetInstance()->XregisterDeviceIDObj (record, true));
        }

        void TearDown() override
        {
            // The services and the processor stop as at the program's end.
            const StandsForAWorker ending ("the tear-down stops the services as the program's end does");
            driver.Xstop();
            std::vector<XDSPProxy*> used;
            for (auto* module : modules)
                if (auto* proxy = module->XgetDSPProxy())
                    used.push_back (proxy);

            // A proxy goes only once its commands have ended.
            for (auto* proxy : used)
                EXPECT_TRUE (pumpUntil ([proxy] { return proxy->XgetProxyState() == XDSPProxy::XDSPProxyStateIdle
                                                         && proxy->XgetReferenceCount() == 1; }, C_waitMs));
            for (auto* module : modules)
                module->XsetDSPProxy (nullptr);
            owned.clear();

            if (manager != nullptr)
                manager->XstopService();
            XDSPProxyManager::XclearInstance();
            running.reset();
            XTaldorDeviceProxyManager::XclearInstance();
            device.stop();
        }

        // A module of the kind wired from buffer 2 to buffer 3, with the ranges, bound to the
        // processor's parameter at the target and given its proxy; the driver runs it alone.
        template <typename Module>
        Module& start (KorvelObjectID id, const String& ranges, const std::string& target)
        {
            auto module = xread<Module> (id, ranges + " " + xbuffers());
            EXPECT_NE (module, nullptr);
            if (module == nullptr)
                throw std::runtime_error ("no module");

            XDSPKorvelParameterID address;
            address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
            EXPECT_TRUE (address.XdecodeParameterFromControlString (target)) << target;
            address.XsetDevicePhysicalID (C_processor);
            address.XregenerateProxyKey();
            EXPECT_TRUE (module->XaddDSPParameter (&address));

            auto* proxy = manager->XgetDSPProxyObjectWithReference ((long long) C_processor, module->XgetDSPParameterID());
            EXPECT_NE (proxy, nullptr);
            module->XsetDSPProxy (proxy);
            if (proxy != nullptr)
            {
                proxy->XremoveReference();
                EXPECT_TRUE (pumpUntil ([proxy] { return proxy->XgetProxyOnlineStatus(); }, C_waitMs));
            }

            auto& made = *module;
            modules.add (module.get());
            owned.push_back (std::move (module));
            EXPECT_TRUE (driver.Xstart (Array<XCTLCompilableComponent*> { &made }, C_out));
            return made;
        }

        // The processor's value for reads, as its text.
        void setDeviceValue (const std::string& text)
        {
            std::lock_guard<std::mutex> guard (valueLock);
            deviceValue = text;
        }

        // Reads the device's value into the module's proxy and waits until the proxy holds it,
        // confirmed.
        bool readFromDevice (XCTLIOModuleComponent& module, const var& expected)
        {
            module.XsynchronizeWithRemoteDSPValue();
            auto* proxy = module.XgetDSPProxy();
            return proxy != nullptr
                && pumpUntil ([&] { return proxy->XgetProxyValueValidatedState() && ! proxy->XisProxyReadQueued()
                                           && proxy->XgetProxyDSPValue().equalsWithSameType (expected); }, C_waitMs);
        }

        // The values written to the target, in order, as the processor received them.
        std::vector<std::string> written (const std::string& target, Kind kind = Kind::numeric) const
        {
            std::vector<std::string> values;
            for (const auto& frame : device.frames())
                if (! frame.datagram && (frame.command == "Set" || frame.command == "SetStr") && frame.localPort == device.controlPort())
                    for (const auto& segment : TaldorWire::segmentsOf (frame.bytes, kind))
                        if (segment.target == target)
                            values.push_back (segment.value);
            return values;
        }

        // Waits until the proxy has sent what it took.
        bool settled (XCTLIOModuleComponent& module)
        {
            auto* proxy = module.XgetDSPProxy();
            return proxy != nullptr
                && pumpUntil ([proxy] { return proxy->XgetProxyState() == XDSPProxy::XDSPProxyStateIdle
                                               && proxy->XgetReferenceCount() == 1; }, C_waitMs);
        }

        std::vector<XCTLPassDriver::Report> reports()    { return driver.XtakeReports(); }

        FixedPortsLock portsLock;
        FakeTaldorDevice device;
        RecordingControlListener control;
        std::unique_ptr<RunningService> running;
        XDSPProxyManager* manager = nullptr;
        ScopedProxyTiming timing { 0, 100 };
        XCTLPassDriver driver;
        Array<XCTLIOModuleComponent*> modules;
        std::vector<std::unique_ptr<XCTLIOModuleComponent>> owned;

    private:
        bool answer (const TaldorFrame& request, std::string& reply)
        {
            if (request.command != "Get" && request.command != "GetStr")
                return false;

            const auto kind = request.command == "GetStr" ? Kind::string : Kind::numeric;
            const auto segments = TaldorWire::segmentsOf (request.bytes, kind);
            if (segments.empty())
                return false;

            std::lock_guard<std::mutex> guard (valueLock);
            reply = TaldorWire::frame ("Ok", { { segments.front().target, deviceValue } }, kind);
            return true;
        }

        std::mutex valueLock;
        std::string deviceValue = "0";
    };

    using Report = XCTLPassDriver::Report;

    const std::string C_switch = "/DSP/Mute/3/2/0/0/1";
    const std::string C_gain = "/DSP/Gain/3/2/0/0/2";
    const std::string C_serial = "/CTL/VKRHW__0/1/0/0/0/6";
}

// Logic module, DSP 0 to 1: an input change to true writes 1, reports "1" and sets the output;
// a device value of 5 reads as true and is written back as 1.
TEST_F (CTLIOModuleDeviceTest, ALogicModuleWritesItsTwoStatesAndReadsAnyOtherValueAsTrue)
{
    auto& module = start<XCTLLogicIOModuleComponent> (C_logicID, xranges (1, 0, 1, 0), C_switch);
    const String target = module.XgetTargetText();
    EXPECT_EQ (target, "/CTL/LIN____C/" + String (module.XgetComponentID()) + "/9/255/0/0");
    reports();

    driver.XsetValue (C_in, true);
    driver.XrunPass();
    EXPECT_EQ (reports(), (std::vector<Report> { { target, "1" } }));
    EXPECT_TRUE (driver.XisValid (C_out));
    EXPECT_EQ (driver.XgetValue (C_out), var (true));
    ASSERT_TRUE (settled (module));
    EXPECT_EQ (written (C_switch), (std::vector<std::string> { "1" }));

    // The device holds 5: true, as the output already is (nothing reported), and 1 goes back.
    setDeviceValue ("5");
    ASSERT_TRUE (readFromDevice (module, 5));
    driver.XrunPass();
    EXPECT_TRUE (reports().empty());
    EXPECT_EQ (driver.XgetValue (C_out), var (true));
    ASSERT_TRUE (pumpUntil ([&] { return written (C_switch).size() == 2; }, C_waitMs));
    EXPECT_EQ (written (C_switch), (std::vector<std::string> { "1", "1" }));

    // The device's minimum is false: reported, and written back as 0.
    setDeviceValue ("0");
    ASSERT_TRUE (settled (module));
    ASSERT_TRUE (readFromDevice (module, 0));
    driver.XrunPass();
    EXPECT_EQ (reports(), (std::vector<Report> { { target, "0" } }));
    EXPECT_EQ (driver.XgetValue (C_out), var (false));
}

// An unconnected input never writes, but the output follows the device once it is confirmed.
TEST_F (CTLIOModuleDeviceTest, AnUnconnectedLogicModuleStillReads)
{
    auto module = xread<XCTLLogicIOModuleComponent> (C_logicID, xranges (1, 0, 1, 0) + " OUT_BUF_0=\"3\"");
    ASSERT_NE (module, nullptr);
    XDSPKorvelParameterID address;
    address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
    ASSERT_TRUE (address.XdecodeParameterFromControlString (C_switch));
    address.XsetDevicePhysicalID (C_processor);
    ASSERT_TRUE (module->XaddDSPParameter (&address));
    auto* proxy = manager->XgetDSPProxyObjectWithReference ((long long) C_processor, module->XgetDSPParameterID());
    ASSERT_NE (proxy, nullptr);
    module->XsetDSPProxy (proxy);
    proxy->XremoveReference();
    modules.add (module.get());
    ASSERT_TRUE (driver.Xstart (Array<XCTLCompilableComponent*> { module.get() }, C_out));
    owned.push_back (std::move (module));
    auto& logic = *owned.back();
    reports();

    driver.XrunPass();
    EXPECT_FALSE (driver.XisValid (C_out));

    setDeviceValue ("1");
    ASSERT_TRUE (readFromDevice (logic, 1));
    driver.XrunPass();
    EXPECT_EQ (reports(), (std::vector<Report> { { logic.XgetTargetText(), "1" } }));
    EXPECT_EQ (driver.XgetValue (C_out), var (true));
    ASSERT_TRUE (settled (logic));
    EXPECT_TRUE (written (C_switch).empty());
}

// Numeric module, UI -60 to 0, DSP 0 to 1000: -30 writes 500; a device value of 250 gives -45.
// The same input again writes (the proxy drops it) but reports nothing.
TEST_F (CTLIOModuleDeviceTest, ANumericModuleMapsBetweenTheRanges)
{
    auto& module = start<XCTLNumericIOModuleComponent> (C_numericID, xranges (0, -60, 1000, 0), C_gain);
    const String target = module.XgetTargetText();
    reports();

    driver.XsetValue (C_in, -30.0);
    driver.XrunPass();
    EXPECT_EQ (reports(), (std::vector<Report> { { target, "-30" } }));
    ASSERT_TRUE (settled (module));
    EXPECT_EQ (written (C_gain), (std::vector<std::string> { "500" }));

    driver.XsetValue (C_in, -30.0);
    driver.XrunPass();
    EXPECT_TRUE (reports().empty());

    setDeviceValue ("250");
    ASSERT_TRUE (readFromDevice (module, 250));
    driver.XrunPass();
    EXPECT_EQ (reports(), (std::vector<Report> { { target, "-45" } }));
    EXPECT_EQ (driver.XgetValue (C_out), var (-45.0));
    ASSERT_TRUE (settled (module));
    EXPECT_EQ (written (C_gain), (std::vector<std::string> { "500" }));
}

// Binary module: the same bytes arriving twice on the input are reported twice; the same bytes
// read twice from the device are reported once.
TEST_F (CTLIOModuleDeviceTest, ABinaryModuleReportsEveryWriteAndOnlyChangedReads)
{
    auto& module = start<XCTLBinaryIOModuleComponent> (C_binaryID, {}, C_serial);
    const String target = module.XgetTargetText();
    reports();

    const uint8 command[] = { 0x0a, 0x0b, 0xff };
    const var bytes (MemoryBlock (command, sizeof (command)));
    driver.XsetValue (C_in, bytes);
    driver.XrunPass();
    driver.XsetValue (C_in, bytes);
    driver.XrunPass();
    EXPECT_EQ (reports(), (std::vector<Report> { { target, "0a0bff" }, { target, "0a0bff" } }));
    ASSERT_TRUE (settled (module));
    EXPECT_EQ (written (C_serial, Kind::string), (std::vector<std::string> { "0a0bff" }));

    setDeviceValue ("c0ffee");
    const uint8 reply[] = { 0xc0, 0xff, 0xee };
    const var replyBytes (MemoryBlock (reply, sizeof (reply)));
    ASSERT_TRUE (readFromDevice (module, replyBytes));
    driver.XrunPass();
    ASSERT_TRUE (readFromDevice (module, replyBytes));
    driver.XrunPass();
    EXPECT_EQ (reports(), (std::vector<Report> { { target, "c0ffee" } }));
    EXPECT_TRUE (driver.XgetValue (C_out).equalsWithSameType (replyBytes));
}

// A numeric module whose DSP range from the file has no span writes and reads nothing, and says
// so in the log; a NaN on the input of a sound one writes nothing either.
TEST_F (CTLIOModuleDeviceTest, ANumericModuleWithoutAMappingOrANaNInputWritesNothing)
{
    XLogCapture log;
    auto& empty = start<XCTLNumericIOModuleComponent> (C_numericID, xranges (0, -60, 7, 7), C_gain);
    EXPECT_EQ (log.XcountErrorLines ("XCTLNumericIOModuleComponent::XinitializeProcessControl: UI range -60 to 0 or DSP range 7 to 7 has no span. The module writes and reads nothing!"), 1)
        << log.XgetText();
    auto* proxy = empty.XgetDSPProxy();
    ASSERT_NE (proxy, nullptr);
    reports();

    setDeviceValue ("250");
    ASSERT_TRUE (readFromDevice (empty, 250));
    driver.XsetValue (C_in, -30.0);
    driver.XrunPass();
    EXPECT_TRUE (reports().empty());
    EXPECT_FALSE (driver.XisValid (C_out));
    // Nothing reached the proxy: it still holds the device's value and has no write.
    EXPECT_EQ (proxy->XgetProxyState(), XDSPProxy::XDSPProxyStateIdle);
    EXPECT_EQ (proxy->XgetProxyDSPValue(), var (250));

    driver.Xstop();
    empty.XsetRanges (0, -60, 1.0, 1000, 0);
    ASSERT_TRUE (driver.Xstart (Array<XCTLCompilableComponent*> { &empty }, C_out));
    reports();
    driver.XsetValue (C_in, std::nan (""));
    driver.XrunPass();
    // The read of the device's 250 reports -45; the NaN itself changes and writes nothing.
    EXPECT_EQ (reports(), (std::vector<Report> { { empty.XgetTargetText(), "-45" } }));
    ASSERT_TRUE (settled (empty));
    EXPECT_TRUE (written (C_gain).empty());
    EXPECT_EQ (empty.XgetState(), -45.0);
}
