#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XKorvelFirmware.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

// The network tests and firmware loads of the Cabrelon device proxy. The UDP test's fields are
// shared by the worker that sends, the receiving thread that takes the reply and the tick; each
// step reads and changes them under udpTestLock, and a packet is marked outstanding before it
// leaves, so a reply that overtakes the end of the send still finds it.

namespace
{
    constexpr int C_plainFirmwareType = 1;
    constexpr int C_zipFirmwareType = 2;
    constexpr unsigned int C_plainFirmwareSegment = 512;
    constexpr unsigned int C_zipFirmwareSegment = 4096;
    constexpr unsigned int C_androidMinimumSize = 14;
    constexpr unsigned int C_androidMaximumSize = 40000000;
    const char* const C_androidFileName = "AndroidApp.zip";

    int xstatusMessage (int status)
    {
        return status >= 0 && status < 4 ? XCabrelonDeviceProxy::C_testStatusMessageID[status]
                                         : XCabrelonDeviceProxy::C_testStatusMessageID[0];
    }

    // The record's firmware-upgrading flag, on a copy being published; false (nothing to
    // publish) when the record is not a Cabrelon record or holds the flag already.
    bool xmarkUpgrading (XDeviceID& copy, bool on)
    {
        auto* cabrelon = dynamic_cast<XCabrelonDeviceID*> (&copy);

        if (cabrelon == nullptr || cabrelon->XgetDeviceUpgrading() == on)
            return false;

        cabrelon->XsetDeviceUpgrading (on);
        return true;
    }

    // The bucket of a round trip: the first whose limit is at least the time, else the last.
    int xbucketOf (int64 milliseconds)
    {
        for (int index = 0; index < XCabrelonDeviceProxy::C_udpBucketCount; ++index)
            if (milliseconds <= XCabrelonDeviceProxy::C_udpResponseTime[index])
                return index;

        return XCabrelonDeviceProxy::C_udpBucketCount - 1;
    }
}

//==============================================================================
bool XCabrelonDeviceProxy::xperformTCPTest()
{
    tcpTestStatus = KorvelNetworkTestInProgress;
    const auto record = XgetDeviceIDObj();
    const bool answered = record != nullptr && XCabrelonService::XgetInstance()->XperformTcpTest (record.get());
    tcpTestStatus = answered ? KorvelNetworkTestPassed : KorvelNetworkTestFailed;
    return answered;
}

bool XCabrelonDeviceProxy::xperformUDPTest()
{
    const auto record = XgetDeviceIDObj();

    return xsendUDPTestPacket ([&]
    {
        return record != nullptr && XCabrelonService::XgetInstance()->XperformUdpTest (record.get());
    });
}

bool XCabrelonDeviceProxy::xperformUDPTestOnInterface (String& interfaceName)
{
    const auto record = XgetDeviceIDObj();

    return xsendUDPTestPacket ([&]
    {
        return record != nullptr && XCabrelonService::XgetInstance()->XperformUdpTestOnInterface (record.get(), interfaceName);
    }, true);
}

int XCabrelonDeviceProxy::xnextUDPTestMark()
{
    udpTestHeldAnswer = -1;
    return ++udpTestMark;
}

bool XCabrelonDeviceProxy::xsendUDPTestPacket (const std::function<bool()>& send, bool ofLoop)
{
    int mark = 0, round = 0;
    {
        const ScopedLock lock (udpTestLock);

        // A loop's packet whose test was stopped or started again, or that another packet
        // overtook, since the loop decided to send it is no longer the loop's to send.
        if (ofLoop && (! udpLoopTestRunning || udpLoopSendMark != udpTestMark))
            return false;

        udpTestStatus = KorvelNetworkTestInProgress;
        udpTestSendTime = Time::currentTimeMillis();
        udpTestTicks = 0;
        ++udpPacketsSent;
        mark = xnextUDPTestMark();
        round = udpTestCountRound;
        udpTestSendingMark = mark;
    }

    const bool sent = send();

    bool answered = false;
    {
        // Only what is still this packet's own is settled: the count, unless a loop test
        // started afresh meanwhile; the outstanding mark, the status and an answer that came
        // during the send, unless another packet, a loop start or a stop came after it.
        const ScopedLock lock (udpTestLock);
        const bool own = mark == udpTestMark;

        if (own)
            udpTestSendingMark = 0;

        if (! sent)
        {
            if (round == udpTestCountRound)
                --udpPacketsSent;

            if (own)
            {
                // An answer that came meanwhile was not this packet's: it never left.
                udpTestHeldAnswer = -1;
                udpTestTicks = -1;
                udpTestStatus = KorvelNetworkTestFailed;
            }
        }
        else if (own && udpTestHeldAnswer >= 0 && udpTestTicks >= 0)
        {
            xfileUDPTestAnswer (udpTestHeldAnswer);
            answered = true;
        }
    }

    if (answered)
        XsendActionMessage (XProxyActionUDPTest);

    return sent;
}

void XCabrelonDeviceProxy::xfileUDPTestAnswer (int64 answeredAt)
{
    udpTestTicks = -1;
    udpTestHeldAnswer = -1;

    if (udpLoopTestRunning)
    {
        ++udpRepliesReceived;
        ++udpResponseBuckets[(size_t) xbucketOf (answeredAt - udpTestSendTime)];
    }
    else
    {
        udpTestStatus = KorvelNetworkTestPassed;
    }
}

void XCabrelonDeviceProxy::XhandleUDPTestResultMessage()
{
    {
        const ScopedLock lock (udpTestLock);

        // A reply that no outstanding packet waits for (none sent, or already counted lost or
        // failed) changes nothing.
        if (udpTestTicks < 0)
            return;

        // The packet is still in its send: whether the answer is its own is known when the send
        // returns (a packet that did not leave has none), and the sender files it then.
        if (udpTestSendingMark == udpTestMark)
        {
            if (udpTestHeldAnswer < 0)
                udpTestHeldAnswer = Time::currentTimeMillis();
            return;
        }

        xfileUDPTestAnswer (Time::currentTimeMillis());
    }

    XsendActionMessage (XProxyActionUDPTest);
}

void XCabrelonDeviceProxy::xtickUDPTest()
{
    bool changed = false, sendNext = false;
    String interfaceName;
    {
        const ScopedLock lock (udpTestLock);

        if (udpTestStatus != KorvelNetworkTestInProgress)
            return;

        if (! udpLoopTestRunning)
        {
            if (udpTestTicks >= 0 && udpTestTicks++ > C_settings.udpTestTimeoutTicks)
            {
                udpTestTicks = -1;
                udpTestStatus = KorvelNetworkTestFailed;
                changed = true;
            }
        }
        else
        {
            if (udpTestTicks >= 0 && udpTestTicks++ > C_settings.udpLoopLostTicks)
            {
                ++udpPacketsLost;
                ++udpResponseBuckets[C_udpBucketCount - 1];
                udpTestTicks = -1;
                changed = true;
            }

            sendNext = udpTestTicks < 0;
            interfaceName = udpTestInterface;
            if (sendNext)
                udpLoopSendMark = udpTestMark;
        }
    }

    if (changed)
        XsendActionMessage (XProxyActionUDPTest);

    if (sendNext)
        xperformUDPTestOnInterface (interfaceName);
}

bool XCabrelonDeviceProxy::xstartUDPLoopTest (const String& interfaceName)
{
    {
        // A packet of before still outstanding or in its send belongs to the test before: its
        // answer counts nothing here.
        const ScopedLock lock (udpTestLock);
        ++udpTestCountRound;
        udpLoopSendMark = xnextUDPTestMark();
        udpTestTicks = -1;
        udpLoopTestRunning = true;
        udpPacketsSent = 0;
        udpRepliesReceived = 0;
        udpPacketsLost = 0;
        udpResponseBuckets.fill (0);
        udpTestInterface = interfaceName;
    }

    String name (interfaceName);
    return xperformUDPTestOnInterface (name);
}

void XCabrelonDeviceProxy::xstopUDPLoopTest()
{
    // A packet still outstanding or in its send belongs to the stopped test: its answer or its
    // failed send changes nothing, and one the loop decided to send is not sent.
    const ScopedLock lock (udpTestLock);
    xnextUDPTestMark();
    udpTestTicks = -1;
    udpLoopTestRunning = false;
    udpTestStatus = KorvelNetworkTestReady;
}

std::array<int, 13> XCabrelonDeviceProxy::XgetUDPLoopTestStatistic (int& sent, int& lost) const
{
    const ScopedLock lock (udpTestLock);
    sent = udpPacketsSent;
    lost = udpPacketsLost;
    return udpResponseBuckets;
}

KorvelNetworkTestStatus XCabrelonDeviceProxy::XgetDeviceTCPTestStatus() const
{
    return (KorvelNetworkTestStatus) tcpTestStatus.load();
}

KorvelNetworkTestStatus XCabrelonDeviceProxy::XgetDeviceUDPTestStatus() const
{
    const ScopedLock lock (udpTestLock);
    return (KorvelNetworkTestStatus) udpTestStatus;
}

int XCabrelonDeviceProxy::XgetDeviceTCPTestStatusMessage() const    { return xstatusMessage (XgetDeviceTCPTestStatus()); }
int XCabrelonDeviceProxy::XgetDeviceUDPTestStatusMessage() const    { return xstatusMessage (XgetDeviceUDPTestStatus()); }

//==============================================================================
bool XCabrelonDeviceProxy::xloadDeviceFirmware (XKorvelFirmware* firmware)
{
    if (firmware == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxy::xloadDeviceFirmware: Null firmware data passed in!");
        return false;
    }

    const int type = (int) firmware->XgetFirmwareType();

    if (type != C_plainFirmwareType && type != C_zipFirmwareType)
        return false;

    const auto record = xgetCabrelonRecord();

    if (record == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxy::xloadDeviceFirmware: Invalid Device ID object");
        return false;
    }

    uint32 size = 0;
    const auto* bytes = firmware->XgetFirmwareBuffer (size);

    if (bytes == nullptr || size == 0)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxy::xloadDeviceFirmware: Invalid buffer size!");
        return false;
    }

    // The service sends from a buffer of its own kind; the firmware object stays untouched.
    HeapBlock<unsigned char> image, readBack;
    image.malloc (size);
    readBack.calloc (size);

    if (image == nullptr || readBack == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxy::xloadDeviceFirmware: Invalid buffer size!");
        return false;
    }

    memcpy (image.get(), bytes, size);

    // Two steps, the load and the read-back; the service reports their progress.
    progressStepCount = 2;
    progressStepsDone = 0;
    loadingInProgress = true;

    auto* service = XCabrelonService::XgetInstance();
    const bool transferred = type == C_plainFirmwareType
        ? service->XloadFirmwareToDevice (record.get(), image, size, C_plainFirmwareSegment)
              && service->XreadFirmwareFromDevice (record.get(), readBack, size, C_plainFirmwareSegment)
        : service->XloadZipFirmwareToDevice (record.get(), image, size, C_zipFirmwareSegment)
              && service->XreadZipFirmwareFromDevice (record.get(), readBack, size, C_zipFirmwareSegment);

    const auto fail = [this] (const String& text)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxy::xloadDeviceFirmware: " + text);
        loadingInProgress = false;
        return false;
    };

    if (! transferred)
        return fail ("error loading device firmware!");

    for (uint32 position = 0; position < size; ++position)
        if (bytes[position] != readBack[position])
            return fail ("Validation error at positoin :" + String (position) + " value:" + String ((int) bytes[position])
                         + " device value:" + String ((int) readBack[position]));

    if (! service->XsendDeviceFirmwareUpgradeRunRequest (record.get()))
        return fail ("error sending upgrade run command!");

    xupdateRecord ([] (XDeviceID& copy) { return xmarkUpgrading (copy, true); });

    loadingInProgress = false;
    XsendActionMessage (XProxyActionFirmware);
    return true;
}

bool XCabrelonDeviceProxy::xloadDeviceUSBFirmware (XKorvelFirmware* firmware)
{
    const auto fail = [] (const char* text)
    {
        XLogger::Xlog (XLogLevelError, String ("XCabrelonDeviceProxy::xloadDeviceUSBFirmware: ") + text);
        return false;
    };

    if (firmware == nullptr || firmware->XgetSerialPortName().isEmpty())
        return fail ("Null firmware data or null serial port passed in!");

    if (usbUpgradeInProgress.load())
        return fail ("Loading already in progress! Abort!");

    if ((int) firmware->XgetFirmwareType() != C_usbFirmwareTypeCode)
        return false;

    if (xgetCabrelonRecord() == nullptr)
        return fail ("Invalid Device ID object");

    uint32 size = 0;
    const auto* bytes = firmware->XgetFirmwareBuffer (size);
    unsigned int recordCount = 0, recordLength = 0;
    unsigned char third = 0, fourth = 0;

    if (bytes == nullptr || size == 0 || ! XUtility::XgetCabrelonFirmwareInfo (bytes, size, recordCount, recordLength, third, fourth))
        return fail ("Invalid buffer size or invalid buffer data!");

    // The model's name goes into a copy: the firmware object may be shared with other loads.
    MemoryBlock image (bytes, size);
    const auto model = XgetDeviceModelBaseName();

    if (! XUtility::XinsertModelStringIntoCabrelonFirmware (static_cast<unsigned char*> (image.getData()), size,
                                                            recordCount, recordLength, model, model))
        return fail ("Invalid buffer size or invalid buffer data!");

    // Test-and-set: of two upgrades that passed the check above at once, one runs.
    bool idle = false;
    if (! usbUpgradeInProgress.compare_exchange_strong (idle, true))
        return fail ("Loading already in progress! Abort!");

    xupdateRecord ([] (XDeviceID& copy) { return xmarkUpgrading (copy, true); });
    XsendActionMessage (XProxyActionFirmware);

    const bool result = xprocessCabrelonUSBFirmwareUpgrade (firmware->XgetSerialPortName(), static_cast<unsigned char*> (image.getData()),
                                                            size, (uint16) recordCount, (uint16) recordLength, third, fourth);
    xupdateRecord ([] (XDeviceID& copy) { return xmarkUpgrading (copy, false); });
    usbUpgradeInProgress = false;
    return result;
}

bool XCabrelonDeviceProxy::xprocessCabrelonUSBFirmwareUpgrade (const String& serialPort, unsigned char* image, uint32 size,
                                                               uint16 firstInfo, uint16 secondInfo, uint8 thirdInfo, uint8 fourthInfo)
{
    ignoreUnused (image, size, firstInfo, secondInfo, thirdInfo, fourthInfo);

    // This program has no transfer to a unit's serial or USB port: nothing was loaded.
    XLogger::Xlog (XLogLevelError, "XCabrelonDeviceProxy::xprocessCabrelonUSBFirmwareUpgrade: No USB transfer available on port \""
                                   + serialPort + "\". Nothing loaded");
    return false;
}

bool XCabrelonDeviceProxy::xloadAndroidDeviceFirmware (XKorvelFirmware* firmware)
{
    const auto fail = [] (const char* text)
    {
        XLogger::Xlog (XLogLevelError, String ("XCabrelonDeviceProxy::xloadAndroidDeviceFirmware: ") + text);
        return false;
    };

    if (firmware == nullptr)
        return fail ("Null firmware data passed in!");

    if ((int) firmware->XgetFirmwareType() != C_androidFirmwareTypeCode)
        return false;

    const auto record = xgetCabrelonRecord();

    if (record == nullptr)
        return fail ("Invalid Device ID object");

    uint32 size = 0;
    const auto* bytes = firmware->XgetFirmwareBuffer (size);

    if (bytes == nullptr || size < C_androidMinimumSize || size > C_androidMaximumSize)
        return fail ("Invalid buffer size!");

    String name (C_androidFileName);

    if (! XCabrelonService::XgetInstance()->XloadAndroidFirmwareToDevice (record.get(), name, bytes, size))
        return fail ("error loading Android device firmware!");

    xupdateRecord ([] (XDeviceID& copy) { return xmarkUpgrading (copy, true); });

    return true;
}
