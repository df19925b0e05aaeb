/*
 * Drives XCabrelonDeviceProxy in two ways: with records and definitions held in memory, and over
 * TCP against a fake unit that answers its requests. The fixture loads three models into the
 * shared definition library, and a test's own definition finds its model there by boot ID. The
 * wire tests run commands synchronously, so once XprocessRemoteCommand has returned, its result
 * and the frames the unit received can be compared with the expected ones. The result code set on
 * the unit decides whether it accepts a request. Announcements are collected as letters, by a
 * collector that must exist before the change it is to see.
 */
#include "DeviceProxyTestSupport.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelNetwork/CabrelonRequestTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelID/XKorvelFirmware.h"
#include "KorvelID/XKorvelNetworkConfig.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XUtility.h"
#include "support/MessageDispatch.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

using namespace korveltest;
using namespace korveltest::cabrelonrequests;

namespace
{
    // In this mode XprocessRemoteCommand returns the outcome of the work itself, which the tests
    // below compare directly and which lets them look at the proxy or the wire straight
    // afterwards.
    constexpr auto C_sync = XProxyProcessingModeSynchronous;

    // Three device models with minimum firmware 2.3.0, 3.0.0 and none, and the device
    // definitions of the library built on them for one test.
    struct CabrelonDefinitions : public ::testing::Test
    {
        // Runs before each test of the fixture. The models must be in the library before a proxy
        // is given a definition, because the minimum firmware and the GUI object ID come from the
        // model and not from the definition the test writes.
        void SetUp() override
        {
            using namespace XDefinitionTest;
            // This scope ends with SetUp, so the libraries have to take in the XML while
            // XinitLibraries runs below.
            XResourceScope resources;
            // CPU_FW writes the minimum version with underscores, so 2_3_0 is compared as 2.3.0.
            // The third model leaves the attribute out, which means no minimum. The NV_GUI numbers
            // differ so that a test can tell which model was found.
            resources.Xadd ("KorvelDeviceModelComponentConf_xml", xtable (
                "<DEFINITION ID=\"243101\" NAME=\"CAB_MODEL_A\" BOOT_ID=\"0x6001\" CPU_FW=\"2_3_0\" PROXY_ID=\"300001\" NV_GUI=\"400101\"/>"
                "<DEFINITION ID=\"243102\" NAME=\"CAB_MODEL_B\" BOOT_ID=\"0x6002\" CPU_FW=\"3_0_0\" PROXY_ID=\"300001\" NV_GUI=\"400102\"/>"
                "<DEFINITION ID=\"243103\" NAME=\"CAB_MODEL_C\" BOOT_ID=\"0x6003\" PROXY_ID=\"300001\" NV_GUI=\"400103\"/>"));
            XLogCapture quiet;
            XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeDeviceModel);
        }

        // The library manager is one shared instance, so without this the three models would still
        // be loaded when the next test starts.
        void TearDown() override    { XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries(); }

        // Builds a device definition from one XML element. The attributes go into the element as
        // they are, so the caller passes complete name="value" pairs. Callers hand over the raw
        // pointer of a temporary Ptr that is gone when the statement ends, so the proxy has to
        // keep hold of what it needs.
        static XTaldorDeviceDefinition::Ptr definition (const String& bootID, const String& attributes = {})
        {
            XTaldorDeviceDefinition::Ptr made (new XTaldorDeviceDefinition());
            made->XloadXML (XDefinitionTest::xparse ("<DEFINITION ID=\"700100\" NAME=\"CAB\" BOOT_ID=\"" + bootID + "\" "
                                                     + attributes + "/>").get());
            return made;
        }
    };

    // Creates a proxy in its two steps: construction, then XobjectInitialize, which has to be
    // called on the finished object. The tests declare the record before the proxy, so that the
    // record outlives it.
    std::unique_ptr<XCabrelonDeviceProxy> makeProxy (const XDeviceID* record)
    {
        auto proxy = std::make_unique<XCabrelonDeviceProxy> (record);
        proxy->XobjectInitialize();
        return proxy;
    }

    std::string be16 (unsigned int value)   { return { (char) (value >> 8), (char) value }; }

    // The unit: every CPU request over TCP is answered with its code | 0x8000 and the result the
    // test sets; the clock read with the unit's clock (ours plus clockOffset seconds), the site
    // settings with the DNS, NTP and time zone set here.
    struct CabrelonUnit
    {
        // The responder captures this, so the unit has to stay where it was built for as long as
        // the rig can call it.
        CabrelonUnit()
            : rig ([this] (const FakeCabrelonDevice::Frame& frame) { return answer (frame); })
        {
        }

        // Builds the reply to one received frame. An empty Reply means silence, which is what a
        // UDP frame or a frame too short for a CPU request gets.
        FakeCabrelonDevice::Reply answer (const FakeCabrelonDevice::Frame& frame)
        {
            // The arguments of a request start at offset 25, as the byte checks in the command
            // table show, so a shorter frame does not hold a complete request.
            if (! frame.overTcp || frame.bytes.size() < 25)
                return {};

            const auto command = cabrelonCommandOf (frame.bytes);
            std::string body;

            // The time is taken when the request is answered. With clockOffset 40 the text is 40
            // seconds ahead of this machine, with -40 it is 40 seconds behind.
            if (command == 0x0046)
                body = XUtility::XformatClockText (Time::getCurrentTime() + RelativeTime::seconds (clockOffset.load())).toStdString();

            if (command == 0x004F)
            {
                // Fixed offsets: the NTP flag at 0, the time zone from 1 and the four DNS bytes
                // from 81. The zero fill ends the time zone text, so "UTC+2" fills bytes 1 to 5
                // and byte 6 is its terminator. Each replace must put in as many bytes as it takes
                // out, or what follows would shift, so dns has to stay four bytes long. A zone of
                // up to 79 characters keeps its terminator.
                body.assign (1024, '\0');
                body[0] = (char) (ntp ? 1 : 0);
                body.replace (1, timeZone.size(), timeZone);
                body.replace (81, 4, dns);
            }

            // The reply names the unit's own MAC and goes back to the source found in the request.
            // The result code travels in the header, so a refusal is a complete frame too and not
            // a silence.
            const CabrelonFrameHeader header { 1, rig.device.mac(), cabrelonSourceOf (frame.bytes), 1, resultCode.load() };
            FakeCabrelonDevice::Reply reply;
            // Setting the top bit turns a request code into its reply code: 0x0046 is answered
            // with 0x8046.
            reply.frames.push_back (cabrelonFrame (header, cabrelonCpuPayload ((uint16_t) (command | 0x8000), 0, 0, body)));
            return reply;
        }

        // The TCP requests since the last call.
        std::vector<std::string> takeRequests()
        {
            // Call this after a synchronous command has returned. Clearing the device's list drops
            // everything in it, including UDP frames and anything that arrived after the copy was
            // taken, so a command still sending could lose a request here.
            std::vector<std::string> requests;
            for (const auto& frame : rig.device.frames())
                if (frame.overTcp)
                    requests.push_back (frame.bytes);
            rig.device.clearFrames();
            return requests;
        }

        // 0 accepts a request, anything else refuses it; the tests use 7 for a refusal. It stays
        // in force until a test sets it again.
        std::atomic<unsigned char> resultCode { 0 };
        std::atomic<int> clockOffset { 0 };
        // These three are plain members, so a test changes them between commands and not while a
        // request is being answered.
        bool ntp = true;
        std::string timeZone = "UTC+2";
        std::string dns = std::string ({ 8, 8, 4, 4 });
        // Declared last on purpose of order: members are built from top to bottom, so the values
        // that answer reads exist before the device can receive a frame, and the rig is destroyed
        // before they are.
        DeviceRig rig;
    };
}

//==============================================================================
TEST_F (CabrelonDefinitions, FeatureQueriesAnswerFromTheDefinitionAndNothingWithoutOne)
{
    // The pointer to a const member function lets one loop put any of the queries to the same
    // proxy.
    struct Feature { const char* attribute; bool (XCabrelonDeviceProxy::*query)() const; };
    // Seventeen pairs of an attribute and the query it switches on. A new flag needs one row here
    // and is then checked against all the others by the nested loop.
    const Feature features[] = {
        { "CLEAR_DATA", &XCabrelonDeviceProxy::XisSupportClearAllUserData },
        { "EXPORT_DSG", &XCabrelonDeviceProxy::XisSupportImportDesign },
        { "IMPORT_DSG", &XCabrelonDeviceProxy::XisSupportExportDesign },
        { "CONF_MAP", &XCabrelonDeviceProxy::XisSupportConfigMapping },
        { "CTL_MAP", &XCabrelonDeviceProxy::XisSupportControlMapping },
        { "FLASH", &XCabrelonDeviceProxy::XisSupportFlash },
        { "MUTE", &XCabrelonDeviceProxy::XisSupportMute },
        { "FWUPGRADE", &XCabrelonDeviceProxy::XisSupportFWUpgrade },
        { "FPFWUPGRADE", &XCabrelonDeviceProxy::XisSupportFPFWUpgrade },
        { "IOFWUPGRADE", &XCabrelonDeviceProxy::XisSupportIOFWUpgrade },
        { "SET_NET", &XCabrelonDeviceProxy::XisSupportSetNetwork },
        { "NET_TEST", &XCabrelonDeviceProxy::XisSupportNetworkTest },
        { "SET_NAME", &XCabrelonDeviceProxy::XisSupportSetName },
        { "SET_PASS", &XCabrelonDeviceProxy::XisSupportPassword },
        { "CHECK_CLOCK", &XCabrelonDeviceProxy::XisSupportOnlineCheckClock },
        { "REMOTE_RST", &XCabrelonDeviceProxy::XisSupportRemoteReset },
        { "DANTE", &XCabrelonDeviceProxy::XisDanteDefined },
    };

    const auto record = cabrelonRecord (21, "Rack", "CAB-21", "2.3.0");
    auto proxy = makeProxy (record.get());

    for (const auto& feature : features)
    {
        // There is no definition at this point in any round, so the answer must be no, without a
        // crash on the missing definition.
        EXPECT_FALSE (((*proxy).*feature.query)()) << feature.attribute;

        // One flag at a time, so a query that reads another flag is caught.
        proxy->XsetDeviceDefinitionCache (definition ("0x6001", String (feature.attribute) + "=\"TRUE\"").get());

        // The comparison is by address, so both loops must bind references to the elements of the
        // same array; a loop over copies would never match. Seventeen flags against seventeen
        // queries make 289 checks.
        for (const auto& asked : features)
            EXPECT_EQ (&feature == &asked, ((*proxy).*asked.query)()) << feature.attribute << " asked " << asked.attribute;

        // Takes the flag away again, so that the next round starts without a definition. The last
        // round leaves the proxy in the state the checks below need.
        proxy->XsetDeviceDefinitionCache (nullptr);
    }

    // Without a definition the description falls back to the model name in the record, and the
    // other queries give fixed defaults or 0.
    EXPECT_EQ (String ("CAB-21"), proxy->XgetDeviceModelDescription());
    EXPECT_EQ (410000, proxy->XgetNetworkViewGUIObjectID());
    EXPECT_EQ (String ("device_default_png"), proxy->XgetDeviceImageName());
    EXPECT_EQ (0, proxy->XgetNumIOPoints (KorvelIOTypeSystemAudio, KorvelIOBehaviorInput));
    EXPECT_EQ (0, proxy->XgetDeviceFirmwareType());
    EXPECT_EQ (0, proxy->XgetDeviceBootID());

    // The six point counts all differ, so a query that reads the wrong attribute returns a number
    // that does not fit.
    proxy->XsetDeviceDefinitionCache (definition ("0x6001", "DESC=\"Rack unit\" IMAGE=\"cab_png\" BASE_NAME=\"CABX\" FWTYPE=\"Cabrelon_zip\""
                                                  " NUM_IN=\"8\" NUM_OUT=\"4\" NUM_NET_IN=\"16\" NUM_NET_OUT=\"12\" NUM_LOG_IN=\"2\" NUM_LOG_OUT=\"3\"").get());
    EXPECT_EQ (String ("Rack unit"), proxy->XgetDeviceModelDescription());
    // This number is not in the definition above. It is the NV_GUI of the model with boot ID
    // 0x6001, so it also proves that the model was found.
    EXPECT_EQ (400101, proxy->XgetNetworkViewGUIObjectID());
    EXPECT_EQ (String ("cab_png"), proxy->XgetDeviceImageName());
    EXPECT_EQ (String ("CABX"), proxy->XgetDeviceModelBaseName());
    // The firmware type is given as a name in the XML and comes out as a number: Cabrelon_zip is
    // 2.
    EXPECT_EQ (2, proxy->XgetDeviceFirmwareType());
    EXPECT_EQ (0x6001, proxy->XgetDeviceBootID());

    // The last two pairs have no count attribute in the definition and must give 0 rather than the
    // count of a neighbouring type.
    struct Points { KorvelIOType type; KorvelIOBehavior behaviour; int count; };
    for (const auto& p : { Points { KorvelIOTypeSystemAudio, KorvelIOBehaviorInput, 8 }, Points { KorvelIOTypeSystemAudio, KorvelIOBehaviorOutput, 4 },
                           Points { KorvelIOTypeNetworkAudio, KorvelIOBehaviorInput, 16 }, Points { KorvelIOTypeNetworkAudio, KorvelIOBehaviorOutput, 12 },
                           Points { KorvelIOTypeSystemLogic, KorvelIOBehaviorInput, 2 }, Points { KorvelIOTypeSystemLogic, KorvelIOBehaviorOutput, 3 },
                           Points { KorvelIOTypeNetworkLogic, KorvelIOBehaviorInput, 0 }, Points { KorvelIOTypeSystemAudio, KorvelIOBehaviorInOut, 0 } })
        EXPECT_EQ (p.count, proxy->XgetNumIOPoints (p.type, p.behaviour)) << p.type << "/" << p.behaviour;
}

TEST_F (CabrelonDefinitions, FirmwareIsJudgedAgainstTheModelsMinimumVersion)
{
    struct Case { const char* bootID; const char* version; KorvelDeviceFirmwareStatus status; };
    // The same version 2.1.0 gives three results, depending on the model. Against 2.3.0 just the
    // second number is too low, which is outdated; against 3.0.0 the first one is too low, which
    // is incompatible. A version equal to the minimum passes, and an empty one counts as
    // incompatible, not as outdated.
    const Case cases[] = {
        { "0x6001", "2.1.0", KorvelDeviceFirmwareOutdated },        // minimum 2.3.0
        { "0x6002", "2.1.0", KorvelDeviceFirmwareIncompatible },    // minimum 3.0.0
        { "0x6003", "2.1.0", KorvelDeviceFirmwareUpToDate },        // no minimum
        { "0x6001", "2.3.0", KorvelDeviceFirmwareUpToDate },
        { "0x6001", "", KorvelDeviceFirmwareIncompatible },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.bootID) + " " + c.version);
        const auto record = cabrelonRecord (22, "Fw", "CAB-22", c.version);
        auto proxy = makeProxy (record.get());
        // Has to exist before the definition is set, since setting it makes the announcements that
        // are collected at the end of the round.
        ActionLetters actions (*proxy);

        proxy->XsetDeviceDefinitionCache (definition (c.bootID).get());
        EXPECT_EQ (c.status, proxy->XgetDeviceFirmwareStatus());
        // The status is mirrored in two bits of the local status flag: 4 for outdated and 8 for
        // incompatible. An up-to-date unit has neither, so both bits are compared in every case
        // and not just the expected one.
        EXPECT_EQ (c.status == KorvelDeviceFirmwareOutdated, (proxy->XgetDeviceLocalStatusFlag() & 4) != 0);
        EXPECT_EQ (c.status == KorvelDeviceFirmwareIncompatible, (proxy->XgetDeviceLocalStatusFlag() & 8) != 0);
        // Setting a definition announces "f" twice whatever the verdict, even when the firmware is
        // up to date.
        EXPECT_EQ (StringArray ({ "f", "f" }), actions.collect (2));
    }

    // New device information re-evaluates; a changed upgrade state is announced.
    const auto record = cabrelonRecord (23, "Fw", "CAB-23", "2.1.0");
    auto proxy = makeProxy (record.get());
    proxy->XsetDeviceDefinitionCache (definition ("0x6001").get());
    ActionLetters actions (*proxy);

    // Same device, but 2.3.1 is above the minimum of 2.3.0, so the status goes from outdated to up
    // to date. The upgrade mark changes in the same update and adds the "j" after the two "f"
    // letters.
    auto newer = cabrelonRecord (23, "Fw", "CAB-23", "2.3.1");
    newer->XsetDeviceUpgrading (true);
    EXPECT_TRUE (proxy->XcheckAndUpdateDeviceID (newer.get()));
    EXPECT_EQ (KorvelDeviceFirmwareUpToDate, proxy->XgetDeviceFirmwareStatus());
    EXPECT_TRUE (proxy->XisFirmwareUpgrading());
    EXPECT_EQ (StringArray ({ "f", "f", "j" }), actions.collect (3));

    // The same information a second time is no change: the call returns false and announces
    // nothing.
    EXPECT_FALSE (proxy->XcheckAndUpdateDeviceID (newer.get()));
    EXPECT_TRUE (actions.collect (0).isEmpty());
}

TEST (XCabrelonDeviceProxy, LoginStoresWhatWasTypedAndComparesItWithTheUnitsPassword)
{
    struct Case { const char* unitPassword; const char* typed; bool force; bool result; bool validAfter; };
    // The result of the login and the validity of the password are separate. A forced login with a
    // wrong password succeeds, yet the password still counts as invalid afterwards. A unit without
    // a password accepts whatever is typed.
    const Case cases[] = {
        { "abc", "abc", false, true, true },
        { "abc", "xyz", false, false, false },
        { "abc", "xyz", true, true, false },
        { "", "xyz", false, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.unitPassword) + "/" + c.typed + (c.force ? " forced" : ""));
        auto record = cabrelonRecord (24, "Pw", "CAB-24");
        record->XsetDevicePassword (c.unitPassword);
        auto proxy = makeProxy (record.get());

        // Looks at the first character: an empty string begins with its terminating zero, which
        // stands for no password.
        EXPECT_EQ (*c.unitPassword != 0, proxy->XisDeviceHasPassword());
        EXPECT_EQ (c.result, proxy->XloginToDevice (c.typed, c.force));
        // The typed password is kept even when the login fails, so a stored password is no sign of
        // a successful login.
        EXPECT_EQ (String (c.typed), proxy->XgetDeviceLocalPassword());
        EXPECT_EQ (c.validAfter, proxy->XisDevicePasswordValid());
    }

    // Another family's record has no passwords here.
    XDeviceID plain;
    auto proxy = makeProxy (&plain);
    // Force is set here, and the login still fails: for such a record forcing does not replace the
    // check.
    EXPECT_FALSE (proxy->XloginToDevice ("abc", true));
    EXPECT_FALSE (proxy->XisDevicePasswordValid());
    EXPECT_TRUE (proxy->XgetDevicePassword().isEmpty());
}

TEST (XCabrelonDeviceProxy, TheRecordsVersionsAndAddressesAnswerForCabrelonRecordsOnly)
{
    auto record = cabrelonRecord (25, "Ver", "CAB-25", "1.2.3");
    // All byte values differ, so the version string below shows which pair went where: 4 and 5
    // into Analog, 6 and 7 into Panel.
    const unsigned char analog[2] = { 4, 5 }, panel[2] = { 6, 7 }, dante[4] = { 169, 254, 1, 2 };
    record->XsetDeviceAnalogInfo (analog);
    record->XsetDeviceFrontPanelInfo (panel);
    record->XsetDeviceDante2IP (dante);
    auto proxy = makeProxy (record.get());

    EXPECT_EQ (String ("Digital(1.2.3) Analog(4:5) Panel(6:7)"), proxy->XgetDeviceFullVersionString());
    EXPECT_EQ ((XDeviceIPv4Address { 169, 254, 1, 2 }), proxy->XgetDeviceDante2IPAddress());
    // The test gave the record a second Dante IP but no MAC. The missing MAC is reported as an
    // empty optional and not as a MAC of zeros.
    EXPECT_FALSE (proxy->XgetDeviceDante2MacAddress().has_value());

    XDeviceID plain;
    // The version is filled in so that the empty string below comes from the kind of record and
    // not from a missing version.
    plain.XsetDeviceVersion ("1.2.3");
    auto other = makeProxy (&plain);
    EXPECT_TRUE (other->XgetDeviceFullVersionString().isEmpty());
    EXPECT_EQ (XDeviceIPv4Address {}, other->XgetDeviceDante2IPAddress());
    // These three setters need a Cabrelon record too and report failure without one.
    EXPECT_FALSE (other->xsetDNSIP (0x01020304));
    EXPECT_FALSE (other->xsetTimeZone (true, "UTC"));
    EXPECT_FALSE (other->xsyncDeviceRealTimeClock());
}

TEST (XCabrelonDeviceProxy, OnlineChangesAreAnnouncedAndQueueTheGoingOnlineAndOfflineCommands)
{
    const auto record = cabrelonRecord (26, "On", "CAB-26");
    auto proxy = makeProxy (record.get());
    ActionLetters actions (*proxy);
    LogCapture log;

    // A plain Cabrelon proxy has no work for 6 and 7: the base logs them as unknown.
    proxy->XsetDeviceOnlineStatus (true);
    // Repeating the current state must neither announce nor queue anything; the single "c" and the
    // count further down depend on it.
    proxy->XsetDeviceOnlineStatus (true);
    EXPECT_TRUE (log.waitFor ("unknown command with 0 argument :6", 1, C_faultWaitMs));
    EXPECT_EQ (StringArray ("c"), actions.collect (1));

    proxy->XsetDeviceOnlineStatus (false);
    EXPECT_TRUE (log.waitFor ("unknown command with 0 argument :7", 1, C_faultWaitMs));
    EXPECT_EQ (StringArray ("c"), actions.collect (1));
    // Counted this late because command 7 is in the log by now; a second command 6 would have been
    // queued ahead of it.
    EXPECT_EQ (1, log.count ("unknown command with 0 argument :6"));

    // Command 6 with an argument: ready, announced once.
    EXPECT_TRUE (proxy->XprocessRemoteCommand (C_sync, XProxyCommandDeviceOnline, { 1 }));
    // The second call still reports success although the proxy is ready already, and it adds no
    // second "b".
    EXPECT_TRUE (proxy->XprocessRemoteCommand (C_sync, XProxyCommandDeviceOnline, { 1 }));
    EXPECT_EQ (KorvelDeviceReadyStatusReady, proxy->XisDeviceReady());
    EXPECT_EQ (StringArray ("b"), actions.collect (1));
    // Queued work pins the proxy. Waiting for the pin to go keeps the proxy from being destroyed
    // at the end of the test while that work still uses it.
    EXPECT_TRUE (pumpUntil ([&] { return ! proxy->XisPinned(); }, C_faultWaitMs));
}

TEST (XCabrelonDeviceProxy, FirmwareCommandsWithNothingToDoReportFailure)
{
    const auto record = cabrelonRecord (27, "Fw", "CAB-27");
    auto proxy = makeProxy (record.get());

    const File image = File::createTempFile ("fw");
    ASSERT_TRUE (image.replaceWithText ("firmware image 0001 00"));
    // Held by a Ptr because the commands receive it inside a var, which counts references to the
    // object.
    XKorvelFirmware::Ptr android (new XKorvelFirmware());
    String message;
    ASSERT_TRUE (android->XloadFirmwareFile (KorvelFirmwareTypePalvetController, image, message));

    // Command 23 without a firmware object, and command 24 with a package it does not take,
    // do nothing: that is a failure, not a success.
    EXPECT_FALSE (proxy->XprocessRemoteCommand (C_sync, (XProxyCommandType) XCabrelonDeviceCommandLoadFirmware, { var() }));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (C_sync, (XProxyCommandType) XCabrelonDeviceCommandLoadUSBFirmware,
                                                { var (android.get()) }));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (C_sync, (XProxyCommandType) XCabrelonDeviceCommandLoadUSBFirmware, { var() }));

    String error;
    // The direct call fails as well and leaves the message empty, so a caller has to go by the
    // return value and not by the text.
    EXPECT_FALSE (proxy->XloadFirmwareFile (nullptr, error));
    EXPECT_TRUE (error.isEmpty());
    image.deleteFile();
}

//==============================================================================
TEST (XCabrelonDeviceProxyWire, EachCommandSendsItsRequestsAndReportsTheirResult)
{
    ASSERT_TRUE (PeerNetwork::available());
    CabrelonUnit unit;
    ASSERT_TRUE (unit.rig.device.isOpen());
    auto proxy = makeProxy (&unit.rig.record);
    // Set to debug so that the password check at the end of the test covers the most detailed log
    // output too.
    ScopedLogLevel debug (XLogLevelDebug);
    LogCapture log;

    XKorvelNetworkConfig::Ptr config (new XKorvelNetworkConfig());
    const unsigned char address[4] = { 10, 77, 0, 9 };
    std::memcpy (config->ip, address, 4);
    // An object of another class for the set-up command. The proxy has to notice the wrong type
    // before it sends anything.
    XKorvelFirmware::Ptr notAConfig (new XKorvelFirmware());
    const String password ("S3cretPw");

    // One command with its arguments and the request codes it must send, in order. An empty code
    // list means that the command must fail without sending a frame.
    struct Row
    {
        const char* name;
        int command;
        XProxyCommandArguments arguments;
        std::vector<uint16_t> codes;
        std::function<void (const std::vector<std::string>&)> check;   // the frames, when the unit accepted
    };

    // Makes a check for one byte of the first request. The values are captured by copy because the
    // returned lambda outlives this call, and at() throws on a short frame instead of reading past
    // its end.
    const auto byteAt = [] (size_t at, unsigned char expected)
    {
        return [at, expected] (const std::vector<std::string>& frames) { EXPECT_EQ (expected, (unsigned char) frames[0].at (at)); };
    };

    // Arguments start at offset 25. In the network set-up the IP comes first, so its last byte, 9,
    // is at 25 + 3 = 28. The DNS value 0xC0A80135 goes out highest byte first, as C0 A8 01 35, and
    // is cast to int64 because it does not fit a positive 32-bit int. Time zone and clock send two
    // requests, a write followed by a read.
    const Row rows[] = {
        { "reset", 0, {}, { 0x0001 }, {} },
        { "rename", 1, { "Stage Left" }, { 0x000B },
          [] (const std::vector<std::string>& frames) { EXPECT_NE (std::string::npos, frames[0].find ("Stage Left")); } },
        { "flash on", 2, { true }, { 0x000D }, byteAt (25, 1) },
        { "mute off", 3, { false }, { 0x002A }, byteAt (25, 0) },
        { "password", 4, { password }, { 0x0003 },
          [&] (const std::vector<std::string>& frames) { EXPECT_NE (std::string::npos, frames[0].find (password.toStdString())); } },
        { "network set-up", 5, { var (config.get()) }, { 0x000C }, byteAt (28, 9) },
        { "set-up without a configuration", 5, { var (notAConfig.get()) }, {}, {} },
        { "clear user data", 16, {}, { 0x0049 }, {} },
        { "DNS", 26, { (int64) 0xC0A80135 }, { 0x004C },
          [] (const std::vector<std::string>& frames) { EXPECT_EQ (std::string ("\xC0\xA8\x01\x35"), frames[0].substr (25, 4)); } },
        { "time zone", 27, { true, "UTC+2" }, { 0x004D, 0x004F }, {} },
        { "clock", 25, {}, { 0x0045, 0x0046 }, {} },
    };

    for (const unsigned char result : { 0, 7 })
    {
        unit.resultCode = result;

        for (const auto& row : rows)
        {
            SCOPED_TRACE (std::string (row.name) + " with result " + std::to_string (result));
            // Puts the state back before every row. Otherwise the waiting state left by clearing
            // the user data would carry over, and that row could pass in the second round without
            // doing anything.
            proxy->XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
            const bool expected = result == 0 && ! row.codes.empty();
            EXPECT_EQ (expected, proxy->XprocessRemoteCommand (C_sync, (XProxyCommandType) row.command, row.arguments));

            const auto frames = unit.takeRequests();
            // A refused request ends the command, so only its first request goes out.
            const size_t sent = result == 0 ? row.codes.size() : std::min<size_t> (1, row.codes.size());
            // An ASSERT and not an EXPECT, because the loop below indexes frames up to this count.
            ASSERT_EQ (sent, frames.size());

            for (size_t index = 0; index < sent; ++index)
                EXPECT_EQ (row.codes[index], cabrelonCommandOf (frames[index]));

            if (expected && row.check)
                row.check (frames);

            // Clearing the user data leaves the unit waiting for a project, whatever its answer.
            if (row.command == 16)
                EXPECT_EQ (KorvelDeviceReadyStatusWaitingForProject, proxy->XisDeviceReady());
        }
    }

    // Covers the whole run, the accepted and the refused password command alike.
    EXPECT_FALSE (log.contains (password.toStdString()));
    // Lets messages the commands have posted be delivered while the proxy and the unit still
    // exist.
    korveltest::dispatchMessages (20);
}

TEST (XCabrelonDeviceProxyWire, TheClockCheckMarksAUnitOutsideThirtySeconds)
{
    ASSERT_TRUE (PeerNetwork::available());
    CabrelonUnit unit;
    auto proxy = makeProxy (&unit.rig.record);

    struct Case { int offset; bool error; bool ahead; };

    // The offsets keep at least ten seconds away from the limit of thirty, so the time the
    // exchange takes cannot tip a result. At 10 the unit is ahead, but within the limit "ahead" is
    // reported as false.
    for (const auto& c : { Case { 40, true, true }, Case { 10, false, false }, Case { -40, true, false }, Case { 0, false, false } })
    {
        SCOPED_TRACE (c.offset);
        unit.clockOffset = c.offset;
        EXPECT_TRUE (proxy->XprocessRemoteCommand (C_sync, (XProxyCommandType) XCabrelonDeviceCommandSyncClock, {}));

        bool ahead = false;
        EXPECT_EQ (c.error, proxy->XisDeviceRTCError (ahead));
        EXPECT_EQ (c.ahead, ahead);
    }

    // A failed exchange changes nothing.
    unit.clockOffset = 40;
    // The last case above left the proxy without a clock error. The unit is now 40 seconds ahead
    // but refuses, so marking an error here would mean that a failed exchange was evaluated.
    unit.resultCode = 7;
    EXPECT_FALSE (proxy->XprocessRemoteCommand (C_sync, (XProxyCommandType) XCabrelonDeviceCommandSyncClock, {}));
    // Starts as true to show that the query writes the value itself and does not just leave it
    // alone when there is no error.
    bool ahead = true;
    EXPECT_FALSE (proxy->XisDeviceRTCError (ahead));
    EXPECT_FALSE (ahead);
    korveltest::dispatchMessages (20);
}

TEST (XCabrelonDeviceProxyWire, TimeZoneIsReadBackAndOnlyAChangeIsAnnounced)
{
    ASSERT_TRUE (PeerNetwork::available());
    CabrelonUnit unit;
    auto proxy = makeProxy (&unit.rig.record);
    ActionLetters actions (*proxy);

    EXPECT_TRUE (proxy->XprocessRemoteCommand (C_sync, (XProxyCommandType) XCabrelonDeviceCommandSetTimeZone, { true, "UTC+2" }));
    // These values come from the unit's settings and not from the arguments. The DNS address shows
    // it best, as the command never contained one.
    EXPECT_EQ (String ("UTC+2"), proxy->XgetDeviceTimeZone());
    EXPECT_TRUE (proxy->XgetDeviceNTPEnabled());
    EXPECT_EQ ((XDeviceIPv4Address { 8, 8, 4, 4 }), proxy->XgetDeviceDNSIP());
    EXPECT_EQ (StringArray ("k"), actions.collect (1));

    // The same settings read back again: nothing to announce.
    EXPECT_TRUE (proxy->XprocessRemoteCommand (C_sync, (XProxyCommandType) XCabrelonDeviceCommandSetTimeZone, { true, "UTC+2" }));
    EXPECT_TRUE (actions.collect (0).isEmpty());

    // The fake unit does not store what it is sent, so its own flag has to be changed for the
    // read-back to differ.
    unit.ntp = false;
    EXPECT_TRUE (proxy->XprocessRemoteCommand (C_sync, (XProxyCommandType) XCabrelonDeviceCommandSetTimeZone, { false, "UTC+2" }));
    EXPECT_FALSE (proxy->XgetDeviceNTPEnabled());
    EXPECT_EQ (StringArray ("k"), actions.collect (1));
}

TEST (XCabrelonDeviceProxyWire, ANetworkSetUpMakesTheServiceForgetTheUnitsAddress)
{
    ASSERT_TRUE (PeerNetwork::available());
    CabrelonUnit unit;
    auto proxy = makeProxy (&unit.rig.record);
    const auto deviceID = unit.rig.record.XgetDeviceID();
    // Left at its defaults, since the unit's answer and the remembered address matter here and not
    // the settings.
    XKorvelNetworkConfig::Ptr config (new XKorvelNetworkConfig());

    for (const unsigned char result : { 0, 7 })
    {
        SCOPED_TRACE ((int) result);
        unit.resultCode = result;
        // Stored anew in each round. Without this the second round would find the address missing
        // because of the first one.
        unit.rig.service.xrememberDeviceAddress (deviceID, "10.77.0.2");
        EXPECT_EQ (result == 0, proxy->XprocessRemoteCommand (C_sync, (XProxyCommandType) XCabrelonDeviceCommandSetEthernet,
                                                              { var (config.get()) }));
        // The address is forgotten after a refusal too, not just after success.
        EXPECT_TRUE (unit.rig.service.xgetKnownDeviceAddress (deviceID).isEmpty());
    }
}
