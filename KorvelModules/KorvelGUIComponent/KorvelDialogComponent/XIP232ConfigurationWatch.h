#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceListener.h"
#include "KorvelID/XIP232DeviceID.h"

#include <functional>

class XDeviceID;
class XIP232PhysicalDevice;

/*  Sends a configuration to an IP-to-RS232 adapter and follows it until the adapter shows it. A
    configuration has no answer of its own: the service repeats its discovery right after it, and
    the adapter's reply updates the record of its proxy (quietly: a report sends no change
    message). So the user is told first that the configuration is sent; the entry's record is
    then looked at every C_checkIntervalMs. The configuration has taken once a report that came
    after the send (the record before it may hold the very settings sent) shows
    every setting that was sent (the adapter's address, mask, gateway and port, its mode, its
    serial line and its target), and it has failed when the record does not within
    C_replyWaitMs, which covers the repeated discovery and the next periodic one. Each outcome is told once, by an information box ("Device IP setup
    successful." or "Fail to set device IP to physical device. Please retry."), and then passed to
    the sender's callback. A new configuration ends the watch of the previous one without a word;
    so does the entry's destruction. Message thread only. */
class XIP232ConfigurationWatch : public XPhysicalDeviceStatusListener,
                                 private Timer
{
public:
    // Called with true when the adapter showed the configuration, false when it did not in time.
    using XOutcome = std::function<void (bool taken)>;

    XIP232ConfigurationWatch() = default;
    ~XIP232ConfigurationWatch() override;

    // Hands the configuration to the adapter's entry for sending. True when it was taken: the
    // user is told it is sent and the watch begins. False when it could not be handed over
    // (nothing is said: the caller reports it).
    bool Xsend (XIP232PhysicalDevice& adapter, const XIP232DeviceID& configuration, XOutcome onOutcome = {});
    // Ends the watch without a word.
    void Xstop();
    bool XisWatching() const noexcept    { return adapter != nullptr; }

    // Whether the record is an adapter's showing every setting of the configuration.
    static bool XshowsConfiguration (const XDeviceID* record, const XIP232DeviceID& configuration);

    void XdeviceDestroyedHandler (XComponent* destroyed) override;

    // How long a configuration may take to show in the adapter's reports.
    static inline int C_replyWaitMs = 11000;
    // How often the entry's record is looked at meanwhile.
    static inline int C_checkIntervalMs = 100;
    // What the user is told once the configuration is on its way.
    static const char* const C_sentText;

private:
    void timerCallback() override;
    void xunhook();
    void xend (bool taken);
    // Whether the adapter reported after the configuration was handed over.
    bool xreportedSinceSend() const;

    XIP232PhysicalDevice* adapter = nullptr;
    XIP232DeviceID::Ptr sent;
    XOutcome outcome;
    uint32 deadline = 0;
    uint64 reportsBeforeSend = 0;      // the latest report number when the configuration was handed over

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XIP232ConfigurationWatch)
};
