#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIOSettings.h"
#include "KorvelID/KorvelDeviceIDTypes.h"
#include <deque>

class XTaldorService;

// The reads of a wall plate's settings and the run of its queued setting sends (no arguments).
#define XTALDOR_QVDIO_DEVICE_COMMANDS(X)               \
    X (XTaldorQvdIODeviceCommandReadBluetooth, 41)     \
    X (XTaldorQvdIODeviceCommandReadUSB, 42)           \
    X (XTaldorQvdIODeviceCommandReadAmp, 44)           \
    X (XTaldorQvdIODeviceCommandSendSettings, 46)
XPROXY_COMMAND_CODES (XTaldorQvdIODeviceCommand, C_taldorQvdIODeviceCommandCodes, XTALDOR_QVDIO_DEVICE_COMMANDS)

/*  The proxy of the Taldor family's wall-plate I/O devices ("QVD-IO-XLR", "QVD-IO-USB",
    "QVD-IO-BT" and the amplifier "DELFA-AMP"): a DSP processor proxy that holds its model's
    built-in netlist and schematic, keeps the Bluetooth, USB audio and amplifier settings of the
    models that have them in the record, reads only the netlist (and those settings) when the
    unit comes online, loads only the netlist and the configuration information of a project, and
    has the wall-plate firmware loads.

    The setup screens' sends wait for the unit's reply, so they never run on the message thread:
    each action's list is queued here and a worker sends it (XqueueSettingSends). Lists run one
    after another in the order they were queued, on whichever worker drains them, so two quick
    clicks reach the unit in the order they were made.

    A unit that reports no netlist gets the model's built-in one, but only when the model has one:
    the built-in image comes from an embedded resource, and without it the default netlist holds
    only its header, which is never loaded into a unit.

    The defaults are set when the definition is handed over and read by the image work; both run
    under the DSP proxy's imageLock. The value read-back runs under the read gate's scope, so a
    failed read never leaves it held. */
class XTaldorQvdIODeviceProxy : public XTaldorDSPDeviceProxy
{
public:
    explicit XTaldorQvdIODeviceProxy (const XDeviceID* record);
    ~XTaldorQvdIODeviceProxy() override;

    // Without arguments: 41, 42 and 44 read the settings, 46 sends the queued setting lists;
    // everything else goes to the DSP processor proxy.
    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;
    // The DSP processor proxy's part, then the model's flags and built-in images.
    void XsetDeviceDefinitionCache (XTaldorDeviceDefinition* definition) override;
    // Variant W (XTaldorFirmwareUpload.cpp): CPU always, main board and front panel when their
    // versions differ; no single-image fallback.
    bool xloadDeviceFirmware (XKorvelFirmware* firmware) override;
    // The recovery package's boot image with the boot ID of its recovery type (10 to 13).
    bool xloadDeviceUSBFirmware (XKorvelFirmware* firmware) override;
    // The value read-back: the whole buffer (full read) or one multi-read of every parameter
    // that has a value proxy (partial read).
    bool XupdateAllDSPValueFromNetwork() override;

    //==============================================================================
    // The last-known settings from the record (out-arguments left alone without a Taldor record).
    void XgetDeviceBluetoothInfo (bool& enable, String& broadcastName, bool& pairing, bool& ledEnable,
                                  KorvelBluetoothConnectMode& connectionMode, KorvelBluetoothProfile& supportedProfile,
                                  bool& pinEnable, String& pinCode) const;
    void XgetDeviceUSBInfo (bool& enable, String& name, KorvelUSBConnectionType& connectionType) const;
    void XgetDeviceAmpInfo (String& micName, String& ch1Name, String& ch2Name, String& ch3Name, String& ch4Name,
                            int& micStatus, int& ch1Status, int& ch2Status, int& ch3Status, int& ch4Status,
                            int& ch1Test, int& ch2Test, int& ch3Test, int& ch4Test, int& testTone, int& testVolume,
                            int& startTest) const;

    // Setters: the service's result. The Bluetooth and USB setters only send; the amplifier
    // setters store the value in the record first (false, nothing sent, without a Taldor record).
    bool XsetDeviceBTEnable (bool on);
    bool XsetDeviceBTBroadcastName (const String& name);
    bool XsetDeviceBTPairing (bool on);
    bool XsetDeviceBTConnectionMode (KorvelBluetoothConnectMode mode);
    bool XsetDeviceBTLEDEnable (bool on);
    bool XsetDeviceBTSupportedProfile (KorvelBluetoothProfile profile);
    bool XsetDeviceBTPINEnable (bool on);
    bool XsetDeviceBTPINCode (const String& pin);
    bool XsetDeviceBTClearPairing();
    bool XsetDeviceBTDisconnect();
    bool XsetDeviceBTConfigApply();
    bool XsetDeviceUSBEnable (bool on);
    bool XsetDeviceUSBName (const String& name);
    bool XsetDeviceUSBConnectionType (KorvelUSBConnectionType type);
    bool XsetDeviceUSBConfigApply();
    bool XsetDeviceAmpMicName (const String& name);
    bool XsetDeviceAmpCh1Name (const String& name);
    bool XsetDeviceAmpCh2Name (const String& name);
    bool XsetDeviceAmpCh3Name (const String& name);
    bool XsetDeviceAmpCh4Name (const String& name);
    bool XsetDeviceAmpCh1Test (int value);
    bool XsetDeviceAmpCh2Test (int value);
    bool XsetDeviceAmpCh3Test (int value);
    bool XsetDeviceAmpCh4Test (int value);
    bool XsetDeviceAmpTestTone (int value);
    bool XsetDeviceAmpTestVolume (int value);
    bool XsetDeviceAmpStartTest (int value);

    // Queues the list as one job (command 46): a worker sends it in order, each send waiting for
    // the unit's reply, after every list queued on this proxy before it. Failures are logged by
    // the service and the list goes on; nothing reports back. False, nothing queued, for an empty
    // list or when the worker pool refuses the job.
    bool XqueueSettingSends (XTaldorQvdIOSends sends);
    // Queues a read of the amplifier record (command ReadAmp) unless one is already waiting for a
    // worker; while one runs, it reads once more when it ends, on the same worker. A page that
    // polls a unit slower to answer than its polls then holds one worker at most, not one more
    // every poll. True when a read is waiting, running or was queued.
    bool XqueueAmpRead();
    // One send by its setter (ReadUSB: the USB read); the setter's result.
    bool xsendSetting (const XTaldorQvdIOSend& send);

    // Reads from the unit into the record (action 4): true when the read succeeded.
    bool xreadDeviceBluetoothInfo();
    bool xreadDeviceUSBInfo();
    bool xreadDeviceAmpInfo();

    // Puts the model's built-in netlist into the unit; false (nothing sent) when the model has
    // none beyond its header.
    bool xreloadDefaultNetlistSchematic();

    bool XisBluetoothModel() const noexcept                 { return bluetoothModel.load(); }
    bool XisUSBModel() const noexcept                       { return usbModel.load(); }
    bool XisAmplifierModel() const noexcept                 { return amplifierModel.load(); }
    // Whether the model's built-in netlist holds more than its header.
    bool XhasDefaultNetlist() const;

    static constexpr unsigned int C_localStatusNotDefaultNetlist = 0x80;

protected:
    // The going-online work (imageLock held, the check marked as running): only the netlist and
    // the settings; an empty unit gets the built-in netlist, and local status bit 0x80 tells
    // whether the unit's netlist differs from it.
    bool xcompareWithDevice (bool force, bool readValues, bool writeCache) override;
    // Only the netlist and the configuration information; the schematic gives its project ID,
    // hash and size.
    bool xloadDeviceNetlistPresetSchematic (XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                            XDSPKorvelSchematic* schematic, XDSPKorvel3rdPartyControlConfig* config,
                                            bool withPalvetConfig, const String& name,
                                            const String& projectFileName, bool force) override;

private:
    // The service call of a setter with the Taldor record; false without one.
    bool xsend (const std::function<bool (XTaldorService&, XDeviceID*)>& send);
    // Stores an amplifier value in the record, then sends it.
    bool xstoreAndSend (const std::function<void (XTaldorDeviceID&)>& store,
                        const std::function<bool (XTaldorService&, XDeviceID*)>& send);
    // The netlist init, blank information, netlist and information sequence; false, logged with
    // `failureLine`, at the first refusal.
    bool xsendNetlist (XDeviceID& device, const uint8* buffer, uint32 size, const String& projectID, const String& netlistHash,
                       uint32 netlistSize, const String& schematicHash, uint32 schematicSize, const String& failureLine);

    // The model's built-in images, under imageLock.
    XDSPTaldorNetlist defaultNetlist;
    XDSPKorvelSchematic defaultSchematic;
    String defaultNetlistHash;
    String defaultSchematicHash;
    uint32 defaultNetlistSize = 0;
    uint32 defaultSchematicSize = 0;
    std::atomic<bool> defaultNetlistLoaded { false };

    // Sends every queued list, in order, unless another worker already does (command 46);
    // true when every send of the lists it ran succeeded.
    bool xrunQueuedSettingSends();

    // The setting lists not yet taken by a worker, and whether a worker is draining them; under
    // settingSendLock, which is never held while sending.
    CriticalSection settingSendLock;
    std::deque<XTaldorQvdIOSends> queuedSettingSends;
    bool settingSendsRunning = false;

    // Runs the amplifier read, and again for as long as requests came while it ran (command
    // ReadAmp); the last read's result.
    bool xrunAmpReads();

    // The amplifier read: none, queued and not yet started, running, or running with a request
    // that came meanwhile; under ampReadLock, which is never held while reading.
    enum class XAmpRead { none, queued, running, runningAgain };
    CriticalSection ampReadLock;
    XAmpRead ampRead = XAmpRead::none;

    std::atomic<bool> bluetoothModel { false };
    std::atomic<bool> usbModel { false };
    std::atomic<bool> amplifierModel { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorQvdIODeviceProxy)
};
