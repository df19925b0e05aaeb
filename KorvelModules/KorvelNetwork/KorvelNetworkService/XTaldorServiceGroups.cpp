#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorGroupMessageProcessor.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

#include <cstring>
#include <vector>

// Group devices: the members of this program's project group, which a designer tool sets with
// a "ProjectGroup" request; each member's heartbeat keeps it online, and a message can go to
// every online member at once over the group port.

namespace
{
    constexpr int C_offline = -1;
    constexpr uint32 C_groupIDBytes = 8;

    unsigned long long readBigEndianID (const unsigned char* bytes)
    {
        unsigned long long id = 0;

        for (uint32 index = 0; index < C_groupIDBytes; ++index)
            id = (id << 8) | bytes[index];

        return id;
    }
}

//==============================================================================
void XTaldorService::xhandleProjectGroupRequest (const unsigned char* request, uint32 length,
                                                 std::unique_ptr<XTaldorMessage>& reply)
{
    // Any refusal is a numeric "Error" without segments, and leaves the list as it was.
    const auto refuse = [&reply] (bool logIt)
    {
        if (logIt)
            XLogger::Xlog (XLogLevelError, "XTaldorService->XtcpMessageHandler: Error processing project group setup message");

        reply = std::make_unique<XTaldorNumericMessage>();
        reply->XinitializeMessage (KorvelTaldorCommandError);
    };

    XTaldorBinaryMessage message;
    const unsigned char* target = nullptr;
    const unsigned char* value = nullptr;
    uint32 targetLength = 0, valueLength = 0;

    if (! message.XinterpretMessageBuffer (request, length)
        || ! message.XinterpretNextSegment (target, targetLength, value, valueLength)
        || value == nullptr || valueLength == 0)
        return refuse (true);

    const auto id = XTaldorMessage::XdetermineTargetID (target, targetLength);

    if (id == KorvelSystemTargetUnknown)
        return refuse (true);

    const auto& groupTarget = XTaldorMessage::XgetSystemTarget (KorvelSystemTargetDevGroupID);

    if (id != KorvelSystemTargetDevGroupID || (size_t) targetLength != groupTarget.getNumBytesAsUTF8()
        || std::memcmp (target, groupTarget.toRawUTF8(), targetLength) != 0)
        return refuse (false);

    // Bytes past the last whole ID are ignored.
    const uint32 count = valueLength / C_groupIDBytes;

    if (count > (uint32) jmax (0, C_settings.maxGroupMembers))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService->XtcpMessageHandler: Project group list of " + String (count)
                                       + " members refused; at most " + String (C_settings.maxGroupMembers) + " are kept");
        return refuse (false);
    }

    // The new list replaces the old one in one step; the listeners hear of the clear first and
    // of the members added after it, outside the lock.
    std::vector<unsigned long long> added;
    {
        const ScopedLock scope (groupLock);
        XclearAllGroupDevices();

        for (uint32 index = 0; index < count; ++index)
        {
            const auto deviceID = readBigEndianID (value + index * C_groupIDBytes);

            if (xaddGroupDevice (deviceID))
                added.push_back (deviceID);
        }
    }

    controlCommandListeners.XcallUnlessStopped ([] (XTaldorControlCommandListener& listener) { listener.XClearAllGroupDeviceRequest(); });

    if (! added.empty())
        controlCommandListeners.XcallUnlessStopped ([&added] (XTaldorControlCommandListener& listener)
        {
            listener.XUpdateGroupDeviceRequest (added.data(), (uint32) added.size());
        });

    reply = std::make_unique<XTaldorBinaryMessage>();
    reply->XinitializeMessage (KorvelTaldorCommandOk);
    reply->XsetMessageResultCode (KorvelMessageResultSuccess);
}

//==============================================================================
bool XTaldorService::xaddGroupDevice (unsigned long long deviceID)
{
    auto* identity = ownIdentity.load();

    if (identity != nullptr && identity->XgetDeviceID() == deviceID)
        return false;

    const ScopedLock scope (groupLock);

    if (groupDeviceCountdowns.count (deviceID) != 0)
        return false;

    if (groupDeviceCountdowns.size() >= (size_t) jmax (0, C_settings.maxGroupMembers))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::xaddGroupDevice: group list full at "
                                       + String (C_settings.maxGroupMembers) + " members; device not added");
        return false;
    }

    groupDeviceIPs[deviceID] = {};
    groupDeviceCountdowns[deviceID] = C_offline;
    return true;
}

bool XTaldorService::XcreateGroupDeviceList (const unsigned long long* deviceIDs, uint32 count)
{
    if (deviceIDs == nullptr)
        return count == 0;

    const ScopedLock scope (groupLock);
    bool allAdded = true;

    for (uint32 index = 0; index < count; ++index)
        allAdded = xaddGroupDevice (deviceIDs[index]) && allAdded;

    return allAdded;
}

void XTaldorService::XclearAllGroupDevices()
{
    const ScopedLock scope (groupLock);
    groupDeviceIPs.clear();
    groupDeviceCountdowns.clear();
}

bool XTaldorService::xremoveGroupDevice (unsigned long long deviceID)
{
    const ScopedLock scope (groupLock);
    groupDeviceIPs.erase (deviceID);
    return groupDeviceCountdowns.erase (deviceID) != 0;
}

String XTaldorService::XgetGroupDeviceIP (unsigned long long deviceID)
{
    const ScopedLock scope (groupLock);
    const auto countdown = groupDeviceCountdowns.find (deviceID);

    if (countdown == groupDeviceCountdowns.end() || countdown->second < 0)
        return {};

    return groupDeviceIPs[deviceID];
}

void XTaldorService::xupdateGroupDeviceOnlineStatus (unsigned long long deviceID, const String& ipAddress)
{
    // Called for heartbeats that passed their checks, the sender's address among them: the
    // address is the one the datagram came from.
    const ScopedLock scope (groupLock);
    const auto countdown = groupDeviceCountdowns.find (deviceID);

    if (countdown == groupDeviceCountdowns.end())
        return;

    countdown->second = jmax (0, XSystemSetting::XgetInstance()->OFFLINE_TORANCE);
    auto& storedIP = groupDeviceIPs[deviceID];

    if (storedIP != ipAddress)
    {
        XLogger::XdebugOutput ("Updating group device ip address : " + ipAddress);
        storedIP = ipAddress;
    }
}

void XTaldorService::xcheckGroupDeviceOnline()
{
    const ScopedLock scope (groupLock);

    for (auto& entry : groupDeviceCountdowns)
        if (entry.second >= 0)
            --entry.second;
}

//==============================================================================
bool XTaldorService::XsendGroupTCPMessage (const XTaldorMessage* message)
{
    const auto client = xgetGroupClient();

    if (client == nullptr || message == nullptr)
        return true;

    uint32 length = 0;
    const auto* frame = message->XgetOutgoingMessageBuffer (length);

    if (frame == nullptr || length == 0)
        return true;

    // The online members, taken under the group lock; the threads are made outside it.
    std::vector<std::pair<unsigned long long, String>> online;
    {
        const ScopedLock scope (groupLock);

        for (const auto& entry : groupDeviceCountdowns)
            if (entry.second >= 0)
                online.emplace_back (entry.first, groupDeviceIPs[entry.first]);
    }

    bool result = true;

    // Held while each thread is made and started, so that the reaping never sees one that has
    // not started yet.
    const ScopedLock threadScope (groupThreadLock);

    for (const auto& [deviceID, ipAddress] : online)
    {
        auto* thread = xcreateGroupProcessor();

        if (thread == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "Cannot send group message to device IP :" + ipAddress);
            result = false;
            continue;
        }

        thread->XsetMessage (client.get(), deviceID, ipAddress, (uint32) C_settings.groupPort, frame, length);

        if (! thread->startThread())
        {
            XLogger::Xlog (XLogLevelError, "Cannot send group message to device IP :" + ipAddress);
            result = false;
        }
    }

    return result;
}

XTCPTaldorGroupMessageProcessor* XTaldorService::xcreateGroupProcessor()
{
    // The ended threads go first; the threads still sending are bounded like the members.
    xremoveGroupProcessors();

    const ScopedLock scope (groupThreadLock);

    if (groupThreads.size() >= jmax (1, C_settings.maxGroupMembers))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::xcreateGroupProcessor: " + String (groupThreads.size())
                                       + " group messages still being sent; no further one");
        return nullptr;
    }

    auto* thread = new XTCPTaldorGroupMessageProcessor();
    groupThreads.add (thread);
    return thread;
}

void XTaldorService::xremoveGroupProcessors()
{
    Array<XTCPTaldorGroupMessageProcessor*> ended;
    {
        const ScopedLock scope (groupThreadLock);

        for (int index = groupThreads.size(); --index >= 0;)
        {
            auto* thread = groupThreads.getUnchecked (index);

            if (! thread->isThreadRunning())
            {
                ended.add (thread);
                groupThreads.remove (index);
            }
        }
    }

    for (auto* thread : ended)
        delete thread;
}

void XTaldorService::xstopGroupProcessors()
{
    Array<XTCPTaldorGroupMessageProcessor*> threads;
    {
        const ScopedLock scope (groupThreadLock);
        threads.swapWith (groupThreads);
    }

    for (auto* thread : threads)
    {
        if (XNetworkIO::XstopThread (thread, C_settings.groupThreadStopWaitMs))
        {
            delete thread;
            continue;
        }

        // Never deleted under its running thread: the clean-up deletes it once it has ended.
        XLogger::Xlog (XLogLevelError, "XTaldorService::XstopService: group message thread did not end in time");

        if (auto cleanup = XNetworkThreadCleanupManager::XgetInstance())
            cleanup->XaddThreadToCleanup (thread);
    }
}
