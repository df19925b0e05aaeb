#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelID/XDeviceDantePort.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"

// The identity and last-known state of one Taldor-family unit (a DSP processor, a wall-plate
// I/O device, a panel, or this controller itself): the base record plus ports, serial number,
// passwords, versions, 24 card slots and the Dante card, two Dante ports, DNS, NTP and time
// zone, the images stored on the unit, scheduler and controller state, and the live figures of
// processors and wall plates.
class XTaldorDeviceID : public XDeviceID
{
public:
    XTaldorDeviceID() = default;
    ~XTaldorDeviceID() override = default;

    // A new record equal to this one in every field.
    std::unique_ptr<XDeviceID> XcloneDeviceID() const override;

    static constexpr unsigned int C_cardSlotCount = 24;
    static constexpr int C_passwordLimit = 8;
    static const String C_elementName;  // "DEVICE_TALDOR"

    //==============================================================================
    unsigned int XgetControlPort() const                          { return controlPort; }
    void XsetControlPort (unsigned int port)                      { controlPort = port; }
    unsigned int XgetUpdatePort() const                           { return updatePort; }
    void XsetUpdatePort (unsigned int port)                       { updatePort = port; }
    const String& XgetDeviceSerialNumber() const                  { return serialNumber; }
    void XsetDeviceSerialNumber (const String& text)              { serialNumber = text; }

    // The byte forms keep at most the first 8 bytes of the field (up to a 0x00 or 0xFF byte).
    const String& XgetDeviceLocalPassword() const                 { return localPassword; }
    void XsetDeviceLocalPassword (const String& text)             { localPassword = text; }
    void XsetDeviceLocalPassword (const char* bytes, int fieldWidth = C_passwordLimit);
    const String& XgetDevicePassword() const                      { return devicePassword; }
    void XsetDevicePassword (const String& text)                  { devicePassword = text; }
    void XsetDevicePassword (const char* bytes, int fieldWidth = C_passwordLimit);

    unsigned char XgetDeviceUpgradeError() const                  { return upgradeError; }
    void XsetDeviceUpgradeError (unsigned char code)              { upgradeError = code; }
    unsigned char XgetDeviceDSPStatus() const                     { return dspStatus; }
    void XsetDeviceDSPStatus (unsigned char code)                 { dspStatus = code; }
    unsigned char XgetDeviceLastRecalledPreset() const            { return lastRecalledPreset; }
    void XsetDeviceLastRecalledPreset (unsigned char preset)      { lastRecalledPreset = preset; }
    unsigned char XgetDeviceUninitializedFlag() const             { return uninitializedFlag; }
    void XsetDeviceUninitializedFlag (unsigned char flag)         { uninitializedFlag = flag; }
    KorvelDSPSamplingRate XgetDeviceSamplingRate() const          { return samplingRate; }
    void XsetDeviceSamplingRate (KorvelDSPSamplingRate rate)      { samplingRate = rate; }
    bool XgetDeviceSupportPebarRecovery() const                   { return supportPebarRecovery; }
    void XsetDeviceSupportPebarRecovery (bool on)                 { supportPebarRecovery = on; }

    // The full version text: main-board part, optionally "-" and the front-panel part.
    const String& XgetDeviceMainBoardVersion() const              { return mainBoardVersion; }
    void XsetDeviceMainBoardVersion (const String& text)          { mainBoardVersion = text; }
    // The text before the first "-" (all of it without one), and the text after it (empty
    // without one).
    String XextractMainBoardVersionFromVersionString() const;
    String XextractFrontPanelVersionFromVersionString() const;

    //==============================================================================
    // Card slots 0 to 23; another slot reads as 0 or empty text and is not written.
    int XgetCardID (unsigned int slot) const;
    void XsetCardID (unsigned int slot, int id);
    KorvelTaldorDeviceIOBoardType XgetCardType (unsigned int slot) const;
    void XsetCardType (unsigned int slot, KorvelTaldorDeviceIOBoardType type);
    const String& XgetCardVersion (unsigned int slot) const;
    void XsetCardVersion (unsigned int slot, const String& version);
    int XgetCardDanteID() const                                   { return cardDanteID; }
    void XsetCardDanteID (int id)                                 { cardDanteID = id; }
    KorvelTaldorDeviceIOBoardType XgetCardDanteType() const       { return cardDanteType; }
    void XsetCardDanteType (KorvelTaldorDeviceIOBoardType type)   { cardDanteType = type; }
    // The Dante card and the ID and type of every slot agree (versions are not compared).
    bool XisTheSameCardConfig (const XDeviceID* other) const;

    //==============================================================================
    KORVEL_DANTE_PORT_ACCESSORS (1, dantePorts[0])
    KORVEL_DANTE_PORT_ACCESSORS (2, dantePorts[1])

    const String& XgetDeviceClock() const                         { return deviceClock; }
    void XsetDeviceClock (const String& text)                     { deviceClock = text; }
    const unsigned char* XgetDeviceDNSIP() const                  { return dnsIP; }
    void XsetDeviceDNSIP (const unsigned char* address)           { xcopyBytes (dnsIP, address, sizeof (dnsIP)); }
    bool XgetDeviceNTPEnabled() const                             { return ntpEnabled; }
    void XsetDeviceNTPEnabled (bool on)                           { ntpEnabled = on; }
    const String& XgetDeviceTimeZone() const                      { return timeZone; }
    void XsetDeviceTimeZone (const String& text)                  { timeZone = text; }

    unsigned int XgetDeviceNetlistSize() const                    { return netlistSize; }
    void XsetDeviceNetlistSize (unsigned int size)                { netlistSize = size; }
    const String& XgetDeviceNetlistHash() const                   { return netlistHash; }
    void XsetDeviceNetlistHash (const String& hash)               { netlistHash = hash; }
    unsigned int XgetDeviceSchematicSize() const                  { return schematicSize; }
    void XsetDeviceSchematicSize (unsigned int size)              { schematicSize = size; }
    const String& XgetDeviceSchematicHash() const                 { return schematicHash; }
    void XsetDeviceSchematicHash (const String& hash)             { schematicHash = hash; }

    //==============================================================================
    // Live figures of DSP processors.
    int XgetDeviceUsedDM1() const                                 { return memoryUsage[0]; }
    int XgetDeviceUsedDM2() const                                 { return memoryUsage[1]; }
    int XgetDeviceUsedPM1() const                                 { return memoryUsage[2]; }
    int XgetDeviceUsedPM2() const                                 { return memoryUsage[3]; }
    int XgetDeviceUsedEM1() const                                 { return memoryUsage[4]; }
    int XgetDeviceUsedEM2() const                                 { return memoryUsage[5]; }
    void XsetDeviceMemoryUsage (int dm1, int dm2, int pm1, int pm2, int em1, int em2);
    int XgetDeviceTemperature() const                             { return temperature; }
    void XsetDeviceTemperature (int value)                        { temperature = value; }
    int XgetDeviceDSPWriteErrorCount() const                      { return dspWriteErrorCount; }
    void XsetDeviceDSPWriteErrorCount (int count)                 { dspWriteErrorCount = count; }

    // Wall-plate settings.
    bool XgetDeviceBTEnable() const                               { return btEnable; }
    void XsetDeviceBTEnable (bool on)                             { btEnable = on; }
    const String& XgetDeviceBTBroadcastName() const               { return btBroadcastName; }
    void XsetDeviceBTBroadcastName (const String& name)           { btBroadcastName = name; }
    bool XgetDeviceBTPairing() const                              { return btPairing; }
    void XsetDeviceBTPairing (bool on)                            { btPairing = on; }
    bool XgetDeviceBTLedEnable() const                            { return btLedEnable; }
    void XsetDeviceBTLedEnable (bool on)                          { btLedEnable = on; }
    KorvelBluetoothConnectMode XgetDeviceBTConnectionMode() const { return btConnectionMode; }
    void XsetDeviceBTConnectionMode (KorvelBluetoothConnectMode mode) { btConnectionMode = mode; }
    KorvelBluetoothProfile XgetDeviceBTSupportedProfile() const   { return btSupportedProfile; }
    void XsetDeviceBTSupportedProfile (KorvelBluetoothProfile profile) { btSupportedProfile = profile; }
    bool XgetDeviceBTPINEnable() const                            { return btPINEnable; }
    void XsetDeviceBTPINEnable (bool on)                          { btPINEnable = on; }
    const String& XgetDeviceBTPinCode() const                     { return btPinCode; }
    void XsetDeviceBTPinCode (const String& code)                 { btPinCode = code; }
    bool XgetDeviceUSBEnable() const                              { return usbEnable; }
    void XsetDeviceUSBEnable (bool on)                            { usbEnable = on; }
    const String& XgetDeviceUSBName() const                       { return usbName; }
    void XsetDeviceUSBName (const String& name)                   { usbName = name; }
    KorvelUSBConnectionType XgetDeviceUSBConnectionType() const   { return usbConnectionType; }
    void XsetDeviceUSBConnectionType (KorvelUSBConnectionType type) { usbConnectionType = type; }

    // Amplifier of a wall plate: the microphone input and channels 1 to 4.
    const String& XgetDeviceAmpMicName() const                    { return ampNames[0]; }
    void XsetDeviceAmpMicName (const String& name)                { ampNames[0] = name; }
    const String& XgetDeviceAmpCh1Name() const                    { return ampNames[1]; }
    void XsetDeviceAmpCh1Name (const String& name)                { ampNames[1] = name; }
    const String& XgetDeviceAmpCh2Name() const                    { return ampNames[2]; }
    void XsetDeviceAmpCh2Name (const String& name)                { ampNames[2] = name; }
    const String& XgetDeviceAmpCh3Name() const                    { return ampNames[3]; }
    void XsetDeviceAmpCh3Name (const String& name)                { ampNames[3] = name; }
    const String& XgetDeviceAmpCh4Name() const                    { return ampNames[4]; }
    void XsetDeviceAmpCh4Name (const String& name)                { ampNames[4] = name; }
    int XgetDeviceAmpMicStatus() const                            { return ampStatus[0]; }
    void XsetDeviceAmpMicStatus (int status)                      { ampStatus[0] = status; }
    int XgetDeviceAmpCh1Status() const                            { return ampStatus[1]; }
    void XsetDeviceAmpCh1Status (int status)                      { ampStatus[1] = status; }
    int XgetDeviceAmpCh2Status() const                            { return ampStatus[2]; }
    void XsetDeviceAmpCh2Status (int status)                      { ampStatus[2] = status; }
    int XgetDeviceAmpCh3Status() const                            { return ampStatus[3]; }
    void XsetDeviceAmpCh3Status (int status)                      { ampStatus[3] = status; }
    int XgetDeviceAmpCh4Status() const                            { return ampStatus[4]; }
    void XsetDeviceAmpCh4Status (int status)                      { ampStatus[4] = status; }
    int XgetDeviceAmpCh1Test() const                              { return ampTests[0]; }
    void XsetDeviceAmpCh1Test (int test)                          { ampTests[0] = test; }
    int XgetDeviceAmpCh2Test() const                              { return ampTests[1]; }
    void XsetDeviceAmpCh2Test (int test)                          { ampTests[1] = test; }
    int XgetDeviceAmpCh3Test() const                              { return ampTests[2]; }
    void XsetDeviceAmpCh3Test (int test)                          { ampTests[2] = test; }
    int XgetDeviceAmpCh4Test() const                              { return ampTests[3]; }
    void XsetDeviceAmpCh4Test (int test)                          { ampTests[3] = test; }
    int XgetDeviceAmpTestTone() const                             { return ampTestTone; }
    void XsetDeviceAmpTestTone (int tone)                         { ampTestTone = tone; }
    int XgetDeviceAmpTestVolume() const                           { return ampTestVolume; }
    void XsetDeviceAmpTestVolume (int volume)                     { ampTestVolume = volume; }
    int XgetDeviceAmpStartTest() const                            { return ampStartTest; }
    void XsetDeviceAmpStartTest (int start)                       { ampStartTest = start; }

    //==============================================================================
    bool XgetSchedulerEnable() const                              { return schedulerEnable; }
    void XsetSchedulerEnable (bool on)                            { schedulerEnable = on; }
    bool XgetControllerEnable() const                             { return controllerEnable; }
    void XsetControllerEnable (bool on)                           { controllerEnable = on; }
    const String& XgetSchedulerHash() const                       { return schedulerHash; }
    void XsetSchedulerHash (const String& hash)                   { schedulerHash = hash; }
    const String& XgetControllerHash() const                      { return controllerHash; }
    void XsetControllerHash (const String& hash)                  { controllerHash = hash; }
    const String& XgetProjectFileHash() const                     { return projectFileHash; }
    void XsetProjectFileHash (const String& hash)                 { projectFileHash = hash; }
    const String& XgetPalvetConfigHash() const                    { return palvetConfigHash; }
    void XsetPalvetConfigHash (const String& hash)                { palvetConfigHash = hash; }
    bool XgetDeviceUpgrading() const                              { return upgrading; }
    void XsetDeviceUpgrading (bool on)                            { upgrading = on; }
    bool XgetDeviceWanBased() const                               { return wanBased; }
    void XsetDeviceWanBased (bool on)                             { wanBased = on; }

    //==============================================================================
    // Not compared: the local password, clock, status codes, last preset, uninitialised flag,
    // image, scheduler and controller state, and the live figures. With skipImageState the copy
    // keeps this record's image, scheduler and controller state, its preset hashes and its
    // local password (the one the user entered here).
    bool XisTheSameID (const XDeviceID* other) const override;
    void XcopyFromIDObject (const XDeviceID* other, bool skipImageState) override;

    // Element DEVICE_TALDOR (the controller's own file writes the attributes inside DEVICE).
    bool XloadDeviceIDXMLAttribute (const XmlElement* element) override;
    bool XupdateDeviceIDXML (FileOutputStream* stream) override;
    bool XupdateDeviceIDXMLAttribute (FileOutputStream* stream) override;

private:
    struct CardSlot
    {
        int id = 0;
        KorvelTaldorDeviceIOBoardType type = KorvelTaldorDeviceIOBoardNone;
        String version;
    };

    unsigned int controlPort = 0;
    unsigned int updatePort = 0;
    String serialNumber;
    String localPassword;
    String devicePassword;
    unsigned char upgradeError = 255;
    unsigned char dspStatus = 1;
    unsigned char lastRecalledPreset = 0;
    unsigned char uninitializedFlag = 0;
    KorvelDSPSamplingRate samplingRate = KorvelDSPSamplingRate48K;
    bool supportPebarRecovery = false;
    int cardDanteID = 0;
    String mainBoardVersion;
    KorvelTaldorDeviceIOBoardType cardDanteType = KorvelTaldorDeviceIOBoardNone;
    CardSlot cards[C_cardSlotCount];
    XDeviceDantePort dantePorts[2];
    String deviceClock;
    unsigned char dnsIP[4] = {};
    bool ntpEnabled = false;
    String timeZone;
    unsigned int netlistSize = 0;
    String netlistHash;
    unsigned int schematicSize = 0;
    String schematicHash;
    int memoryUsage[6] = {};
    int temperature = 0;
    int dspWriteErrorCount = 0;
    bool btEnable = false;
    String btBroadcastName;
    bool btPairing = false;
    bool btLedEnable = false;
    KorvelBluetoothConnectMode btConnectionMode = KorvelBluetoothConnectManual;
    KorvelBluetoothProfile btSupportedProfile = KorvelBluetoothProfileHFP;
    bool btPINEnable = false;
    String btPinCode;
    bool usbEnable = false;
    String usbName;
    KorvelUSBConnectionType usbConnectionType = KorvelUSBSpeakerphoneNoAEC;
    String ampNames[5];
    int ampStatus[5] = {};
    int ampTests[4] = {};
    int ampTestTone = 0;
    int ampTestVolume = 0;
    int ampStartTest = 0;
    bool schedulerEnable = false;
    bool controllerEnable = false;
    String schedulerHash;
    String controllerHash;
    String projectFileHash;
    String palvetConfigHash;
    bool upgrading = false;
    bool wanBased = false;

    // The whole record, for XcloneDeviceID.
    XTaldorDeviceID (const XTaldorDeviceID&) = default;
    XTaldorDeviceID& operator= (const XTaldorDeviceID&) = delete;

    JUCE_LEAK_DETECTOR (XTaldorDeviceID)
};
