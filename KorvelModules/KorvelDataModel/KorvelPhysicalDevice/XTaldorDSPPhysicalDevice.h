#pragma once

#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"
#include "KorvelID/KorvelDeviceIDTypes.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIOSettings.h"

class XDSPKorvel3rdPartyControlConfig;
class XDSPKorvelNetlist;
class XDSPKorvelPreset;
class XDSPKorvelSchematic;

/*  The registry entry of a Taldor DSP processor. It answers what the processor last reported
    about its loaded project (image hashes, scheduler and controller state, the schematic read
    back, device files, temperature, write errors, memory use, sampling rates, Dante card), loads
    a compiled project, recalls presets, exports the processor's schematic with its current
    values and presets as a schematic document, and runs the processor's firmware upgrade.

    Every operation needs a Taldor DSP proxy (a wall-plate I/O proxy is one); with another proxy
    or none it sends nothing and gives the default noted.

    Threads: message thread only. Commands run later on the proxy's workers; the export runs on
    the calling thread with the proxy's copies of what the processor reported. */
class XTaldorDSPPhysicalDevice : public XTaldorPhysicalDevice
{
public:
    explicit XTaldorDSPPhysicalDevice (XDeviceProxy* proxy);
    ~XTaldorDSPPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() const override;

    //==============================================================================
    // What the processor reported; empty text, false or 0 without a Taldor DSP proxy.
    String XgetPhysicalDeviceNetlistHash() const;
    String XgetPhysicalDeviceSchematicHash() const;
    String XgetPhysicalDevicePresetHash (unsigned short presetNumber) const;
    bool XgetPhysicalDeviceSchedulerEnabled() const;
    bool XgetPhysicalDeviceControllerEnabled() const;
    String XgetPhysicalDeviceSchedulerHash() const;
    String XgetPhysicalDeviceControllerHash() const;
    String XgetPhysicalDeviceProjectFileHash() const;
    String XgetPhysicalPalvetConfigFileHash() const;
    String XgetPhysicalDeviceSchematicFileName() const;
    // A copy of the schematic read back from the processor, as the proxy's last image work left
    // it (a work under way is not waited for); empty without a Taldor DSP proxy.
    MemoryBlock XgetPhysicalDeviceSchematicBuffer() const;
    bool XhasDiagnosticResult() const;
    bool XhasProjectBackupFile() const;
    // Whether the processor holds a controller configuration.
    bool XhasPalvetConfigFile() const;
    int XgetPhysicalDeviceTemperature() const;
    int XgetPhysicalDeviceDSPWriteErrroCount() const;
    // Data, program and external memory of both DSP cores; left as they were without a proxy.
    void XgetPhysicalDeviceMemoryUsage (int& dm1, int& dm2, int& pm1, int& pm2, int& em1, int& em2) const;
    // The model's sampling rates; the proxy's shared empty list without a proxy.
    const Array<KorvelDSPSamplingRate>& XgetPhysicalDeviceSupportedSamplingRate() const;
    int XgetPhysicalDeviceSamplingRate() const;
    bool XhasDanteOptionCardInstalled() const;
    // The read-back schematic image, written to `file` unchanged.
    bool XexportDeviceSchematicToFile (File& file);

    //==============================================================================
    // Commands: true when a worker took the command.
    // Command 14 when forced, else 13 (the proxy skips the images the processor already holds),
    // with netlist, schematic, preset, 3rd-party table, whether the controller configuration goes
    // too, the name and the project text of the backup: the proxy's order, not this one's. Ready
    // status 3 once a worker took it.
    bool XloadDeviceNetlistSchematic (XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset, XDSPKorvelSchematic* schematic,
                                      XDSPKorvel3rdPartyControlConfig* config, bool withControllerConfig,
                                      const String& deviceName, const String& projectText, bool force);
    // Command 21 with the preset number.
    bool XrecallDevicePreset (unsigned short presetNumber);
    // Command 31: the diagnostic report saved under `localPath`.
    bool XreadDiagnosticResult (String& localPath);
    // Command 32: the processor's resource usage, read back into the record.
    bool XreadDeviceResourceUsage();
    // Command 36 with the rate.
    bool XsetDeviceSamplingRate (KorvelDSPSamplingRate rate);
    // Command 37: the project backup file saved under `localPath`.
    bool XreadProjectBackupFile (String& localPath);

    // A schematic document made from what the processor reported, with its current values and
    // the values of every preset it holds, without card modules, saved to `file`. Failures are
    // logged and give false; the file is written only by the final save.
    bool XexportDeviceSchamaticAndPresetToFile (File& file);

    //==============================================================================
    // Type 4 only. The file is loaded by `upgradeType` into a new image (the entry's from then
    // on), checked against the model's boot ID where it carries one, and queued (command 23).
    // Offline: false with message 210. Anything that did not load is not queued: false with the
    // loader's message (or message 214), the image let go; so also for an upgrade type this
    // processor has no load for. A main-board or front-panel file needs a firmware new enough
    // for network upgrades: otherwise messages 441 to 443, the new empty image kept.
    bool XperformDeviceFirmwareUpgrade (KorvelFirmwareType type, KorvelTaldorFWUpgradeType upgradeType,
                                        File& file, String& errorText) override;

    static constexpr int C_networkViewGUIObjectID = 410008;
    static constexpr XLiteralID C_noNetworkUpgradeMessageID = 441;     // "Device Firmware version does not support ..."
    static constexpr XLiteralID C_upgradeFirmwareFirstMessageID = 442; // "Please upgrade the device to latest firmware ..."
    static constexpr XLiteralID C_upgradeMainBoardMessageID = 443;     // "Please upgrade the Main Board BIOS ..."

private:
    // The loaded image checked against the model's boot ID; on a refusal the entry lets it go.
    bool xvalidate (XTaldorFirmware& image, int bootID, String& errorText);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorDSPPhysicalDevice)
};

//==============================================================================
// The entry of a Qvd wall-plate I/O device: a Taldor DSP processor with Bluetooth, USB audio
// and amplifier settings. Every operation here needs a wall-plate I/O proxy; without one it
// sends nothing and gives false (getters leave their arguments as they were).
class XTaldorQvdIOPhysicalDevice : public XTaldorDSPPhysicalDevice
{
public:
    explicit XTaldorQvdIOPhysicalDevice (XDeviceProxy* proxy);
    ~XTaldorQvdIOPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() const override;
    // The CPU-and-main-board upgrade on a wall-plate I/O proxy.
    bool XperformDeviceFirmwareUpgrade (KorvelFirmwareType type, KorvelTaldorFWUpgradeType upgradeType,
                                        File& file, String& errorText) override;

    // Commands 41, 42 and 44: the unit's settings read into the record.
    bool XreadDeviceBluetoothInfo();
    bool XreadDeviceUSBInfo();
    bool XreadDeviceAmpInfo();

    // The last-known settings.
    void XgetPhysicalDeviceBluetoothInfo (bool& enabled, String& broadcastName, bool& pairing, bool& ledEnabled,
                                          KorvelBluetoothConnectMode& mode, KorvelBluetoothProfile& profile,
                                          bool& pinEnabled, String& pinCode) const;
    void XgetPhysicalDeviceUSBInfo (bool& enabled, String& name, KorvelUSBConnectionType& type) const;
    void XgetPhysicalDeviceAmpInfo (String& micName, String& ch1Name, String& ch2Name, String& ch3Name, String& ch4Name,
                                    int& micStatus, int& ch1Status, int& ch2Status, int& ch3Status, int& ch4Status,
                                    int& ch1Test, int& ch2Test, int& ch3Test, int& ch4Test, int& testTone,
                                    int& testVolume, int& startTest) const;

    // Hands the sends, in order, to one job on a worker of the wall-plate proxy, after the lists
    // handed over before (XTaldorQvdIODeviceProxy::XqueueSettingSends): the way the message
    // thread sends. True when the job was queued; false without a wall-plate proxy.
    bool XsendPhysicalDeviceSettings (XTaldorQvdIOSends sends);

    // Setters, sent at once on the calling thread (which waits for the reply): the proxy's send
    // result.
    bool XsetPhysicalDeviceBTEnable (bool on);
    bool XsetPhysicalDeviceBTBroadcastName (String& name);
    bool XsetPhysicalDeviceBTPairing (bool on);
    bool XsetPhysicalDeviceBTConnectionMode (KorvelBluetoothConnectMode mode);
    bool XsetPhysicalDeviceBTLEDEnable (bool on);
    bool XsetPhysicalDeviceBTSupportedProfile (KorvelBluetoothProfile profile);
    bool XsetPhysicalDeviceBTPINEnable (bool on);
    bool XsetPhysicalDeviceBTPINCode (String& pin);
    bool XsetPhysicalDeviceBTClearPairing();
    bool XsetPhysicalDeviceBTDisconnect();
    bool XsetPhysicalDeviceBTConfigApply();
    bool XsetPhysicalDeviceUSBEnable (bool on);
    bool XsetPhysicalDeviceUSBName (String& name);
    bool XsetPhysicalDeviceUSBConnectionType (KorvelUSBConnectionType type);
    bool XsetPhysicalDeviceUSBConfigApply();
    bool XsetPhysicalDeviceAmpMicName (String& name);
    bool XsetPhysicalDeviceAmpCh1Name (String& name);
    bool XsetPhysicalDeviceAmpCh2Name (String& name);
    bool XsetPhysicalDeviceAmpCh3Name (String& name);
    bool XsetPhysicalDeviceAmpCh4Name (String& name);
    bool XsetPhysicalDeviceAmpCh1Test (int value);
    bool XsetPhysicalDeviceAmpCh2Test (int value);
    bool XsetPhysicalDeviceAmpCh3Test (int value);
    bool XsetPhysicalDeviceAmpCh4Test (int value);
    bool XsetPhysicalDeviceAmpTestTone (int value);
    bool XsetPhysicalDeviceAmpTestVolume (int value);
    bool XsetPhysicalDeviceAmpStartTest (int value);

    static constexpr int C_networkViewGUIObjectID = 410012;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorQvdIOPhysicalDevice)
};
