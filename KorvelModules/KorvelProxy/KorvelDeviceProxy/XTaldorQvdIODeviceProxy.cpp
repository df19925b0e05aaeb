#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIODeviceProxy.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelID/XTaldorFirmware.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorFirmwareUpload.h"
#include "KorvelUtility/XLogger.h"
#include "BinaryData.h"

namespace
{
    const String C_blankHash (String::repeatedString (" ", 32));
    const String C_checkPrefix ("XTaldorQvdIODeviceProxy->xcheckDSPDeviceOnlineAction: ");
    const String C_reloadPrefix ("XTaldorQvdIODeviceProxy->xreloadDefaultNetlistSchematic: ");
    const String C_loadPrefix ("XTaldorQvdIODeviceProxy->xloadDeviceNetlistPresetSchematic: ");
    const String C_commandPrefix ("XTaldorQvdIODeviceProxy->XperformRemoteCommand: ");

    enum class XModelFlag { none, usb, bluetooth, amplifier };

    struct XModel
    {
        const char* name;
        XModelFlag flag;
        const char* netlistResource;
        const char* schematicResource;
    };

    const XModel C_models[] = {
        { "QVD-IO-XLR", XModelFlag::none, "KwoXLR_Netlist_dat", "KwoXLR_Schematic_xml" },
        { "QVD-IO-USB", XModelFlag::usb, "KwoUSB_Netlist_dat", "KwoUSB_Schematic_xml" },
        { "QVD-IO-BT", XModelFlag::bluetooth, "KwoBT_Netlist_dat", "KwoBT_Schematic_xml" },
        { "DELFA-AMP", XModelFlag::amplifier, "DelfaAmp_Netlist_dat", "DelfaAmp_Schematic_xml" },
    };

    bool xfail (const String& text)
    {
        XLogger::Xlog (XLogLevelError, text);
        return false;
    }
}

//==============================================================================
XTaldorQvdIODeviceProxy::XTaldorQvdIODeviceProxy (const XDeviceID* record)
    : XTaldorDSPDeviceProxy (record)
{
}

XTaldorQvdIODeviceProxy::~XTaldorQvdIODeviceProxy() = default;

bool XTaldorQvdIODeviceProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    if (arguments.XgetCount() == 0)
    {
        switch ((int) command)
        {
            case XTaldorQvdIODeviceCommandReadBluetooth:
                return xreadDeviceBluetoothInfo() || xfail (C_commandPrefix + "Error reading device bluetooth info");

            case XTaldorQvdIODeviceCommandReadUSB:
                return xreadDeviceUSBInfo() || xfail (C_commandPrefix + "Error reading device usb info");

            case XTaldorQvdIODeviceCommandReadAmp:
                return xrunAmpReads();

            case XTaldorQvdIODeviceCommandSendSettings:
                return xrunQueuedSettingSends();

            default:
                break;
        }
    }

    return XTaldorDSPDeviceProxy::XperformRemoteCommand (command, arguments);
}

void XTaldorQvdIODeviceProxy::XsetDeviceDefinitionCache (XTaldorDeviceDefinition* definition)
{
    XTaldorDSPDeviceProxy::XsetDeviceDefinitionCache (definition);

    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return;

    const ScopedLock image (imageLock);
    bluetoothModel = usbModel = amplifierModel = false;

    const auto modelName = record->XgetDeviceModelName();
    const auto* model = std::find_if (std::begin (C_models), std::end (C_models),
                                      [&modelName] (const XModel& m) { return modelName == m.name; });

    if (model == std::end (C_models))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorQvdIODeviceProxy->XTaldorQvdIODeviceProxy: Unexpected model name : " + modelName);
        return;
    }

    usbModel = model->flag == XModelFlag::usb;
    bluetoothModel = model->flag == XModelFlag::bluetooth;
    amplifierModel = model->flag == XModelFlag::amplifier;

    if (definition != nullptr)
    {
        int size = 0;
        defaultNetlist.XinitializeNetlistHeader ((uint64) record->XgetDeviceID(), definition->XgetDeviceNumberOfDSPCore());
        const char* netlistBytes = BinaryData::getNamedResource (model->netlistResource, size);
        // Without the resource the netlist keeps only its header: nothing a unit could run.
        defaultNetlistLoaded = netlistBytes != nullptr && defaultNetlist.XloadFromMemoryBuffer (netlistBytes, size);
        defaultNetlistHash = defaultNetlist.XgenerateHash();

        const char* schematicBytes = BinaryData::getNamedResource (model->schematicResource, size);
        defaultSchematic.XsetDeviceID ((uint64) record->XgetDeviceID(), String(), XDSPKorvelSchematic::C_defaultPowerOnPreset);

        if (schematicBytes != nullptr && size > 0)
            if (auto* buffer = defaultSchematic.XcreateSchematicBuffer ((unsigned int) size))
                std::memcpy (buffer, schematicBytes, (size_t) size);

        defaultSchematicHash = defaultSchematic.XgenerateHash();
    }

    uint32 filled = 0;
    defaultNetlist.XgetFilledNetlistBuffer (filled);
    defaultNetlistSize = filled;
    defaultSchematicSize = defaultSchematic.XgetSchematicSize();
}

bool XTaldorQvdIODeviceProxy::XhasDefaultNetlist() const
{
    // Asked on the message thread: never waits for the image work.
    return defaultNetlistLoaded.load();
}

//==============================================================================
// Variant W: the CPU image always, the main board and the front panel when the package names a
// version that differs from the unit's; the set request with what was sent. Anything but a
// Taldor package is no wall-plate firmware.
bool XTaldorQvdIODeviceProxy::xloadDeviceFirmware (XKorvelFirmware* firmware)
{
    auto* package = dynamic_cast<XTaldorFirmware*> (firmware);

    if (package == nullptr || package->XgetFirmwareType() != KorvelFirmwareTypeTaldor)
        return false;

    using Upload = XTaldorFirmwareUpload;
    const String prefix ("XTaldorQvdIODeviceProxy::xloadDeviceFirmware: ");
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return xfail (prefix + "Invalid Device ID object");

    const auto mainVersion = package->XgetMainFirmwareVersion();
    const bool withMainBoard = mainVersion.isNotEmpty() && mainVersion != record->XextractMainBoardVersionFromVersionString();
    std::vector<Upload::XPart> parts;
    uint32 size = 0;

    if (! Upload::XaddCPUAndMainBoard (parts, *package, true, withMainBoard, prefix))
        return false;

    const auto frontPanelVersion = package->XgetFPFirmwareVersion();
    const bool withFrontPanel = frontPanelVersion.isNotEmpty()
                                && frontPanelVersion != record->XextractFrontPanelVersionFromVersionString();

    if (withFrontPanel)
    {
        const auto* frontPanel = package->XgetFPFirmwareBuffer (size);

        if (! Upload::XaddPart (parts, Upload::C_thirdPartName, Upload::C_wallPlateFrontPanelPath, frontPanel, size, prefix,
                                "Invalid front panel firmware buffer size!"))
            return false;
    }

    const int type = Upload::XupgradeTypeOf (true, withMainBoard, withFrontPanel);

    return Upload::XuploadVerifyAndInstall (this, *record, prefix, parts, { loadingInProgress, progressStepCount, progressStepsDone },
                                            [&] { return Upload::XsendSetRequest (*record, type, prefix); });
}

bool XTaldorQvdIODeviceProxy::xloadDeviceUSBFirmware (XKorvelFirmware* firmware)
{
    // The boot IDs of the Bluetooth, USB, XLR and amplifier models, by recovery type.
    const auto bootIDOf = [] (int recoveryType)
    {
        return recoveryType >= KorvelTaldorRecoveryKwoBT && recoveryType <= KorvelTaldorRecoveryDelfa
                   ? 0x6121 + (recoveryType - KorvelTaldorRecoveryKwoBT) : 0;
    };

    return XTaldorFirmwareUpload::XloadWallPlateUSBFirmware (
        "XTaldorQvdIODeviceProxy::xloadDeviceUSBFirmware: ", firmware, bootIDOf, xgetTaldorRecord() != nullptr,
        { usbUpgradeInProgress,
          [this] (bool on) { xupdateRecord ([on] (XDeviceID& copy) { return XTaldorFirmwareUpload::XmarkRecordUpgrading (copy, on); }); },
          [this] { XsendActionMessage (XProxyActionFirmware); } });
}

//==============================================================================
// Settings.

void XTaldorQvdIODeviceProxy::XgetDeviceBluetoothInfo (bool& enable, String& broadcastName, bool& pairing, bool& ledEnable,
                                                       KorvelBluetoothConnectMode& connectionMode,
                                                       KorvelBluetoothProfile& supportedProfile, bool& pinEnable,
                                                       String& pinCode) const
{
    if (const auto record = xgetTaldorRecord())
    {
        enable = record->XgetDeviceBTEnable();
        broadcastName = record->XgetDeviceBTBroadcastName();
        pairing = record->XgetDeviceBTPairing();
        ledEnable = record->XgetDeviceBTLedEnable();
        connectionMode = record->XgetDeviceBTConnectionMode();
        supportedProfile = record->XgetDeviceBTSupportedProfile();
        pinEnable = record->XgetDeviceBTPINEnable();
        pinCode = record->XgetDeviceBTPinCode();
    }
}

void XTaldorQvdIODeviceProxy::XgetDeviceUSBInfo (bool& enable, String& name, KorvelUSBConnectionType& connectionType) const
{
    if (const auto record = xgetTaldorRecord())
    {
        enable = record->XgetDeviceUSBEnable();
        name = record->XgetDeviceUSBName();
        connectionType = record->XgetDeviceUSBConnectionType();
    }
}

void XTaldorQvdIODeviceProxy::XgetDeviceAmpInfo (String& micName, String& ch1Name, String& ch2Name, String& ch3Name,
                                                 String& ch4Name, int& micStatus, int& ch1Status, int& ch2Status,
                                                 int& ch3Status, int& ch4Status, int& ch1Test, int& ch2Test, int& ch3Test,
                                                 int& ch4Test, int& testTone, int& testVolume, int& startTest) const
{
    if (const auto r = xgetTaldorRecord())
    {
        micName = r->XgetDeviceAmpMicName();
        ch1Name = r->XgetDeviceAmpCh1Name();
        ch2Name = r->XgetDeviceAmpCh2Name();
        ch3Name = r->XgetDeviceAmpCh3Name();
        ch4Name = r->XgetDeviceAmpCh4Name();
        micStatus = r->XgetDeviceAmpMicStatus();
        ch1Status = r->XgetDeviceAmpCh1Status();
        ch2Status = r->XgetDeviceAmpCh2Status();
        ch3Status = r->XgetDeviceAmpCh3Status();
        ch4Status = r->XgetDeviceAmpCh4Status();
        ch1Test = r->XgetDeviceAmpCh1Test();
        ch2Test = r->XgetDeviceAmpCh2Test();
        ch3Test = r->XgetDeviceAmpCh3Test();
        ch4Test = r->XgetDeviceAmpCh4Test();
        testTone = r->XgetDeviceAmpTestTone();
        testVolume = r->XgetDeviceAmpTestVolume();
        startTest = r->XgetDeviceAmpStartTest();
    }
}

bool XTaldorQvdIODeviceProxy::xsend (const std::function<bool (XTaldorService&, XDeviceID*)>& send)
{
    const auto record = xgetTaldorRecord();
    return record != nullptr && send (*XTaldorService::XgetInstance(), record.get());
}

bool XTaldorQvdIODeviceProxy::xstoreAndSend (const std::function<void (XTaldorDeviceID&)>& store,
                                             const std::function<bool (XTaldorService&, XDeviceID*)>& send)
{
    // The value stays stored even when the send fails.
    return xupdateTaldorRecord (store) && xsend (send);
}

bool XTaldorQvdIODeviceProxy::XsetDeviceBTEnable (bool on)
{
    return xsend ([on] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTEnable (d, on); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceBTBroadcastName (const String& name)
{
    return xsend ([&name] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTBroadcastName (d, name); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceBTPairing (bool on)
{
    return xsend ([on] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTPairing (d, on); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceBTConnectionMode (KorvelBluetoothConnectMode mode)
{
    return xsend ([mode] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTConnectionMode (d, mode); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceBTLEDEnable (bool on)
{
    return xsend ([on] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTLEDEnable (d, on); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceBTSupportedProfile (KorvelBluetoothProfile profile)
{
    return xsend ([profile] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTSupportedProfile (d, profile); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceBTPINEnable (bool on)
{
    return xsend ([on] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTPINEnable (d, on); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceBTPINCode (const String& pin)
{
    return xsend ([&pin] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTPINCode (d, pin); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceBTClearPairing()
{
    return xsend ([] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTClearPairing (d); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceBTDisconnect()
{
    return xsend ([] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTDisconnect (d); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceBTConfigApply()
{
    return xsend ([] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTConfigApply (d); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceUSBEnable (bool on)
{
    return xsend ([on] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceUSBEnable (d, on); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceUSBName (const String& name)
{
    return xsend ([&name] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceUSBName (d, name); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceUSBConnectionType (KorvelUSBConnectionType type)
{
    return xsend ([type] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceUSBConnectionType (d, type); });
}

bool XTaldorQvdIODeviceProxy::XsetDeviceUSBConfigApply()
{
    return xsend ([] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceUSBConfigApply (d); });
}

// The amplifier setters: the record's field and the service's request of each.
#define KORVEL_AMP_SETTER(Name, Type)                                                                       \
    bool XTaldorQvdIODeviceProxy::XsetDeviceAmp##Name (Type value)                                          \
    {                                                                                                       \
        return xstoreAndSend ([&value] (XTaldorDeviceID& r) { r.XsetDeviceAmp##Name (value); },             \
                              [&value] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceAmp##Name (d, value); }); \
    }

KORVEL_AMP_SETTER (MicName, const String&)
KORVEL_AMP_SETTER (Ch1Name, const String&)
KORVEL_AMP_SETTER (Ch2Name, const String&)
KORVEL_AMP_SETTER (Ch3Name, const String&)
KORVEL_AMP_SETTER (Ch4Name, const String&)
KORVEL_AMP_SETTER (Ch1Test, int)
KORVEL_AMP_SETTER (Ch2Test, int)
KORVEL_AMP_SETTER (Ch3Test, int)
KORVEL_AMP_SETTER (Ch4Test, int)
KORVEL_AMP_SETTER (TestTone, int)
KORVEL_AMP_SETTER (TestVolume, int)
KORVEL_AMP_SETTER (StartTest, int)

#undef KORVEL_AMP_SETTER

bool XTaldorQvdIODeviceProxy::xreadDeviceBluetoothInfo()
{
    bool enable = false, pairing = false, led = false, pinEnable = false;
    String broadcastName, pinCode;
    KorvelBluetoothConnectMode mode {};
    KorvelBluetoothProfile profile {};

    if (! xsend ([&] (XTaldorService& s, XDeviceID* d)
                 { return s.XreadDeviceBluetoothInfo (d, enable, broadcastName, pairing, led, mode, profile, pinEnable, pinCode); })
        || ! xupdateTaldorRecord ([&] (XTaldorDeviceID& r)
           {
               r.XsetDeviceBTEnable (enable);
               r.XsetDeviceBTBroadcastName (broadcastName);
               r.XsetDeviceBTPairing (pairing);
               r.XsetDeviceBTLedEnable (led);
               r.XsetDeviceBTConnectionMode (mode);
               r.XsetDeviceBTSupportedProfile (profile);
               r.XsetDeviceBTPINEnable (pinEnable);
               r.XsetDeviceBTPinCode (pinCode);
           }))
        return false;

    XsendActionMessage (XProxyActionDeviceStatus);
    return true;
}

bool XTaldorQvdIODeviceProxy::xreadDeviceUSBInfo()
{
    bool enable = false;
    String name;
    KorvelUSBConnectionType type {};

    if (! xsend ([&] (XTaldorService& s, XDeviceID* d) { return s.XreadDeviceUSBInfo (d, enable, name, type); })
        || ! xupdateTaldorRecord ([&] (XTaldorDeviceID& r)
           {
               r.XsetDeviceUSBEnable (enable);
               r.XsetDeviceUSBName (name);
               r.XsetDeviceUSBConnectionType (type);
           }))
        return false;

    XsendActionMessage (XProxyActionDeviceStatus);
    return true;
}

bool XTaldorQvdIODeviceProxy::xreadDeviceAmpInfo()
{
    String names[5];
    int status[5] {}, tests[4] {}, tone = 0, volume = 0, start = 0;

    if (! xsend ([&] (XTaldorService& s, XDeviceID* d)
                 {
                     return s.XreadDeviceAmpInfo (d, names[0], names[1], names[2], names[3], names[4], status[0], status[1],
                                                  status[2], status[3], status[4], tests[0], tests[1], tests[2], tests[3],
                                                  tone, volume, start);
                 })
        || ! xupdateTaldorRecord ([&] (XTaldorDeviceID& r)
           {
               r.XsetDeviceAmpMicName (names[0]);
               r.XsetDeviceAmpCh1Name (names[1]);
               r.XsetDeviceAmpCh2Name (names[2]);
               r.XsetDeviceAmpCh3Name (names[3]);
               r.XsetDeviceAmpCh4Name (names[4]);
               r.XsetDeviceAmpMicStatus (status[0]);
               r.XsetDeviceAmpCh1Status (status[1]);
               r.XsetDeviceAmpCh2Status (status[2]);
               r.XsetDeviceAmpCh3Status (status[3]);
               r.XsetDeviceAmpCh4Status (status[4]);
               r.XsetDeviceAmpCh1Test (tests[0]);
               r.XsetDeviceAmpCh2Test (tests[1]);
               r.XsetDeviceAmpCh3Test (tests[2]);
               r.XsetDeviceAmpCh4Test (tests[3]);
               r.XsetDeviceAmpTestTone (tone);
               r.XsetDeviceAmpTestVolume (volume);
               r.XsetDeviceAmpStartTest (start);
           }))
        return false;

    XsendActionMessage (XProxyActionDeviceStatus);
    return true;
}

//==============================================================================
// The setup screens' sends, queued.

bool XTaldorQvdIODeviceProxy::XqueueSettingSends (XTaldorQvdIOSends sends)
{
    if (sends.empty())
        return false;

    {
        const ScopedLock guard (settingSendLock);
        queuedSettingSends.push_back (std::move (sends));
    }

    if (XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) XTaldorQvdIODeviceCommandSendSettings, {}))
        return true;

    // Refused: the list just queued is the last one, unless a worker took it meanwhile (then it
    // is sent after all and the answer is still that nothing new was queued).
    const ScopedLock guard (settingSendLock);

    if (! queuedSettingSends.empty())
        queuedSettingSends.pop_back();

    return false;
}

bool XTaldorQvdIODeviceProxy::XqueueAmpRead()
{
    {
        const ScopedLock guard (ampReadLock);

        // A read that waits for a worker serves this request too; one that runs may miss what
        // it asks for, so it reads once more when it ends.
        if (ampRead != XAmpRead::none)
        {
            if (ampRead == XAmpRead::running)
                ampRead = XAmpRead::runningAgain;

            return true;
        }

        ampRead = XAmpRead::queued;
    }

    if (XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) XTaldorQvdIODeviceCommandReadAmp, {}))
        return true;

    const ScopedLock guard (ampReadLock);
    ampRead = XAmpRead::none;
    return false;
}

bool XTaldorQvdIODeviceProxy::xrunAmpReads()
{
    for (;;)
    {
        {
            const ScopedLock guard (ampReadLock);
            ampRead = XAmpRead::running;
        }

        const bool read = xreadDeviceAmpInfo() || xfail (C_commandPrefix + "Error reading device Amp info");
        const ScopedLock guard (ampReadLock);

        if (ampRead != XAmpRead::runningAgain || XisStopRequested())
        {
            ampRead = XAmpRead::none;
            return read;
        }
    }
}

bool XTaldorQvdIODeviceProxy::xrunQueuedSettingSends()
{
    {
        const ScopedLock guard (settingSendLock);

        // The worker draining the lists sends this job's list too, after those before it.
        if (settingSendsRunning)
            return true;

        settingSendsRunning = true;
    }

    bool allSent = true;

    for (;;)
    {
        XTaldorQvdIOSends sends;
        {
            const ScopedLock guard (settingSendLock);

            if (queuedSettingSends.empty())
            {
                settingSendsRunning = false;
                return allSent;
            }

            sends = std::move (queuedSettingSends.front());
            queuedSettingSends.pop_front();
        }

        for (const auto& send : sends)
            allSent = xsendSetting (send) && allSent;
    }
}

bool XTaldorQvdIODeviceProxy::xsendSetting (const XTaldorQvdIOSend& send)
{
    using S = XTaldorQvdIOSetting;
    const auto& value = send.value;
    const auto text = value.toString();
    const int number = (int) value;
    const bool on = (bool) value;

    switch (send.setting)
    {
        case S::BTEnable:           return XsetDeviceBTEnable (on);
        case S::BTBroadcastName:    return XsetDeviceBTBroadcastName (text);
        case S::BTPairing:          return XsetDeviceBTPairing (on);
        case S::BTConnectionMode:   return XsetDeviceBTConnectionMode ((KorvelBluetoothConnectMode) number);
        case S::BTLEDEnable:        return XsetDeviceBTLEDEnable (on);
        case S::BTSupportedProfile: return XsetDeviceBTSupportedProfile ((KorvelBluetoothProfile) number);
        case S::BTPINEnable:        return XsetDeviceBTPINEnable (on);
        case S::BTPINCode:          return XsetDeviceBTPINCode (text);
        case S::BTClearPairing:     return XsetDeviceBTClearPairing();
        case S::BTDisconnect:       return XsetDeviceBTDisconnect();
        case S::BTConfigApply:      return XsetDeviceBTConfigApply();
        case S::USBEnable:          return XsetDeviceUSBEnable (on);
        case S::USBName:            return XsetDeviceUSBName (text);
        case S::USBConnectionType:  return XsetDeviceUSBConnectionType ((KorvelUSBConnectionType) number);
        case S::USBConfigApply:     return XsetDeviceUSBConfigApply();
        case S::AmpMicName:         return XsetDeviceAmpMicName (text);
        case S::AmpCh1Name:         return XsetDeviceAmpCh1Name (text);
        case S::AmpCh2Name:         return XsetDeviceAmpCh2Name (text);
        case S::AmpCh3Name:         return XsetDeviceAmpCh3Name (text);
        case S::AmpCh4Name:         return XsetDeviceAmpCh4Name (text);
        case S::AmpCh1Test:         return XsetDeviceAmpCh1Test (number);
        case S::AmpCh2Test:         return XsetDeviceAmpCh2Test (number);
        case S::AmpCh3Test:         return XsetDeviceAmpCh3Test (number);
        case S::AmpCh4Test:         return XsetDeviceAmpCh4Test (number);
        case S::AmpTestTone:        return XsetDeviceAmpTestTone (number);
        case S::AmpTestVolume:      return XsetDeviceAmpTestVolume (number);
        case S::AmpStartTest:       return XsetDeviceAmpStartTest (number);
        case S::ReadUSB:            return XperformRemoteCommand ((XProxyCommandType) XTaldorQvdIODeviceCommandReadUSB, {});
    }

    return xfail (C_commandPrefix + "Unknown wall-plate setting " + String ((int) send.setting));
}

//==============================================================================
// Netlists.

bool XTaldorQvdIODeviceProxy::xsendNetlist (XDeviceID& device, const uint8* buffer, uint32 size, const String& projectID,
                                            const String& netlistHash, uint32 netlistSize, const String& schematicHash,
                                            uint32 schematicSize, const String& failureLine)
{
    auto& service = *XTaldorService::XgetInstance();

    if (buffer != nullptr && size > 0
        && service.XsendDeviceNetlistInitRequest (&device)
        && service.XsetDeviceConfigInfo (&device, String(), C_blankHash, 0, C_blankHash, 0)
        && service.XloadDeviceNetlist (&device, buffer, size)
        && service.XsetDeviceConfigInfo (&device, projectID, netlistHash, netlistSize, schematicHash, schematicSize))
        return true;

    return xfail (failureLine);
}

bool XTaldorQvdIODeviceProxy::xreloadDefaultNetlistSchematic()
{
    const ScopedLock image (imageLock);
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return xfail (C_reloadPrefix + "Invalid Device ID object");

    if (! defaultNetlistLoaded)
        return xfail (C_reloadPrefix + "the model has no built-in netlist beyond its header; nothing loaded");

    uint32 size = 0;
    const auto* buffer = defaultNetlist.XgetFilledNetlistBuffer (size);

    // A load of its own (the step total keeps its value), given back on every way out.
    XDSPProgressClaims::XLoadClaim progress (progressClaims);
    progress.XtakeLoad (progressStepCount.load());

    if (! xsendNetlist (*record, buffer, size, String(), defaultNetlistHash, defaultNetlistSize, defaultSchematicHash,
                        defaultSchematicSize, C_reloadPrefix + "error updating device Netlist!"))
        return false;

    xupdateTaldorRecord ([this] (XTaldorDeviceID& r)
    {
        r.XsetDeviceNetlistHash (defaultNetlistHash);
        r.XsetDeviceNetlistSize (defaultNetlistSize);
    });
    XsendActionMessage (XProxyActionConfiguration);

    if (! XTaldorService::XgetInstance()->XsendDeviceNetlistRunRequest (record.get()))
        return xfail (C_reloadPrefix + "error issuing netlist run command to device!");

    return true;
}

bool XTaldorQvdIODeviceProxy::xcompareWithDevice (bool force, bool readValues, bool writeCache)
{
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return xfail (C_checkPrefix + "Invalid Device ID object");

    auto& service = *XTaldorService::XgetInstance();
    auto* device = record.get();
    xprepareCopies (record->XgetDeviceID());
    bool changed = false;

    const auto finish = [this, &changed] (bool result)
    {
        if (changed)
            XsendActionMessage (XProxyActionConfiguration);

        return result;
    };

    String projectID, netlistHash, schematicHash;
    uint32 netlistSize = 0, schematicSize = 0;

    // Each step starts only while the proxy is not stopped; a stopped check ends quietly, its
    // ready status as it was.
    const auto stopped = [this] { return XisStopRequested(); };

    const auto readConfig = [&]
    {
        if (stopped())
            return false;

        if (service.XreadDeviceConfigInfo (device, projectID, netlistHash, netlistSize, schematicHash, schematicSize)
            && netlistSize != C_noImageSize)
            return true;

        if (stopped())
            return false;

        XLogger::Xlog (XLogLevelError, C_checkPrefix + "error reading device config!");
        XsetDeviceReadyStatus (KorvelDeviceReadyStatusFailed);
        XsendActionMessage (XProxyActionConfiguration);
        return false;
    };

    if (! readConfig())
        return false;

    if (stopped())
        return finish (false);

    xcheckDSPDeviceConfigFileStatus (changed);

    if (stopped())
        return finish (false);

    // The settings' reads decide nothing here.
    if (bluetoothModel.load())
        xreadDeviceBluetoothInfo();

    if (usbModel.load())
        xreadDeviceUSBInfo();

    if (amplifierModel.load())
        xreadDeviceAmpInfo();

    if (stopped())
        return finish (false);

    if (netlistSize != 0 && netlistHash.isNotEmpty() && (force || netlistHash != XgetDeviceNetlistHash()))
    {
        uint32 capacity = 0;
        auto* buffer = xnetlistCopy().XgetEntireNetlistBuffer (capacity);

        // The size the unit reports is checked against the copy before anything is taken.
        if (buffer == nullptr || netlistSize > capacity || ! service.XreadDeviceNetlist (device, buffer, capacity)
            || ! xnetlistCopy().XUpdateCacheFromBuffer (netlistSize))
        {
            XLogger::Xlog (XLogLevelError, C_checkPrefix + "error reading Netlist Data from Device!");
            XsendActionMessage (XProxyActionConfiguration);
            return false;
        }

        const auto hash = xnetlistCopy().XgenerateHash();

        if (writeCache)
        {
            xupdateTaldorRecord ([&hash, netlistSize] (XTaldorDeviceID& r)
            {
                r.XsetDeviceNetlistHash (hash);
                r.XsetDeviceNetlistSize (netlistSize);
            });
            changed = true;

            if (! xnetlistCopy().XwriteToCacheFile())
                XLogger::Xlog (XLogLevelError, C_checkPrefix + "error writing Netlist to cache file!");
        }
    }

    xupdateTaldorRecord ([&netlistHash] (XTaldorDeviceID& r) { r.XsetDeviceNetlistHash (netlistHash); });

    const auto isEmpty = [&] { return netlistSize == 0 || netlistHash.isEmpty(); };

    if (stopped())
        return finish (false);

    if (isEmpty())
    {
        if (xreloadDefaultNetlistSchematic())
            XupdateDeviceIDLocalStatusFlag ((KorvelDeviceLocalStatusFlag) C_localStatusNotDefaultNetlist, false);

        if (! readConfig())
            return false;
    }
    else
    {
        XupdateDeviceIDLocalStatusFlag ((KorvelDeviceLocalStatusFlag) C_localStatusNotDefaultNetlist,
                                        netlistSize != defaultNetlistSize || netlistHash != defaultNetlistHash);
    }

    if (isEmpty())
    {
        XLogger::Xlog (XLogLevelDebug, C_checkPrefix + "detected empty device!");
        xpresetCopy().XclearAllPreset();

        if (writeCache)
            xpresetCopy().XwriteToCacheFile();

        XsetDeviceReadyStatus (KorvelDeviceReadyStatusWaitingForProject);
        return finish (false);
    }

    xupdateTaldorRecord ([] (XTaldorDeviceID& r) { r.XclearAllPresetHash(); });

    if (stopped())
        return finish (false);

    if (readValues && ! XupdateAllDSPValueFromNetwork())
    {
        if (! stopped())
            XLogger::Xlog (XLogLevelError, C_checkPrefix + "error reading or applying Current Value from Device!");
        return finish (false);
    }

    return finish (true);
}

bool XTaldorQvdIODeviceProxy::xloadDeviceNetlistPresetSchematic (XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                                                 XDSPKorvelSchematic* schematic,
                                                                 XDSPKorvel3rdPartyControlConfig* config, bool, const String& name,
                                                                 const String&, bool force)
{
    if (netlist == nullptr || preset == nullptr || schematic == nullptr || config == nullptr)
        return xfail (C_loadPrefix + "Null netlist, preset, schematic or config passed in!");

    // The load's image work keeps every other check and load of this proxy out; the message
    // thread reads the snapshot of the copies meanwhile.
    const XDSPImageCopies::XWork work (imageLock, imageCopies);
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return xfail (C_loadPrefix + "Invalid Device ID object");

    auto& service = *XTaldorService::XgetInstance();
    auto* device = record.get();

    uint32 netlistLength = 0;
    const auto* netlistBytes = netlist->XgetFilledNetlistBuffer (netlistLength);
    const uint32 schematicLength = schematic->XgetSchematicSize();
    const auto netlistHash = netlist->XgetHash();
    const auto schematicHash = schematic->XgetHash();
    // The project's own ID: what the unit reports never replaces it.
    const auto projectID = schematic->XgetProjectID();

    bool loadNetlist = force;

    if (! force)
    {
        String reportedProjectID = projectID, reportedNetlistHash, reportedSchematicHash;
        uint32 reportedNetlistSize = 0, reportedSchematicSize = 0;

        if (! service.XreadDeviceConfigInfo (device, reportedProjectID, reportedNetlistHash, reportedNetlistSize,
                                             reportedSchematicHash, reportedSchematicSize))
            return xfail (C_loadPrefix + "error reading Netlist or Schematic info!");

        loadNetlist = reportedNetlistHash != netlistHash;

        if (! loadNetlist)
            XLogger::Xlog (XLogLevelInfo, C_loadPrefix + "No need to load same netlist to device. Return.");
    }

    if (loadNetlist)
    {
        XDSPProgressClaims::XLoadClaim progress (progressClaims);
        progress.XtakeLoad (3);

        if (! xsendNetlist (*record, netlistBytes, netlistLength, projectID, netlistHash, netlistLength, schematicHash,
                            schematicLength, C_loadPrefix + "error updating device Netlist!"))
            return false;

        xprepareCopies (record->XgetDeviceID());

        if (! xcompareWithDevice (true, false, false) || xnetlistCopy().XgenerateHash() != netlistHash)
            return xfail (C_loadPrefix + "Netlist verification error");

        if (! xnetlistCopy().XwriteToCacheFile())
            return xfail (C_loadPrefix + "error saving netlist, preset or 3rd party config to cache file!");

        const auto copyHash = xnetlistCopy().XgetHash();
        xupdateTaldorRecord ([&copyHash, netlistLength] (XTaldorDeviceID& r)
        {
            r.XsetDeviceNetlistHash (copyHash);
            r.XsetDeviceNetlistSize (netlistLength);
        });
        XsendActionMessage (XProxyActionConfiguration);
    }

    if (! service.XsendDeviceNameChangeRequest (device, name))
        return xfail (C_loadPrefix + "error setting device name!");

    if (loadNetlist && ! service.XsendDeviceNetlistRunRequest (device))
        return xfail (C_loadPrefix + "error issuing netlist run command to device!");

    if (! XupdateAllDSPValueFromNetwork())
        return xfail (C_loadPrefix + "error reading back current value from device!");

    XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
    return true;
}

//==============================================================================
// The value read-back.

bool XTaldorQvdIODeviceProxy::XupdateAllDSPValueFromNetwork()
{
    // A stopped proxy reads nothing more.
    if (XisStopRequested())
        return false;

    // Entered by an atomic test-and-set; the scope gives the gate back on every way out.
    const XDSPValueReadGate::XScope scope (valueReadGate);

    if (! scope.XisEntered())
        return true;

    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return xfail ("XTaldorQvdIODeviceProxy->XupdateAllDSPValueFromNetwork: Invalid Device ID object");

    const auto addresses = XDSPReadBackSupport::XcopyProcessorAddresses ((long long) record->XgetDeviceID());

    switch (C_dspProxyBehaviour.load())
    {
        case KorvelDSPDeviceProxyBehaviourFullRead:
            return xrunFullValueRead (*record, (int) addresses.size());

        case KorvelDSPDeviceProxyBehaviourPartialRead:
            return addresses.empty()
                   || XTaldorService::XgetInstance()->XsendDeviceDSPMultipleRead (record.get(), XDSPReadBackSupport::XpointersTo (addresses));

        default:
            return true;
    }
}
