#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDSPDeviceReadBack.h"
#include "KorvelProxy/KorvelDeviceProxy/XDSPImageCopies.h"
#include "KorvelID/XDSPCabrelonNetlist.h"
#include "KorvelID/XDSPCabrelonPreset.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XDSPKorvelSchematic.h"

#include <atomic>
#include <functional>

class XDSPKorvelParameterID;
class XDSPProxy;
class XCabrelonDeviceID;

// The remote command the Cabrelon DSP processor proxy adds to the Cabrelon family's (its preset
// recall is the shared 21, XBaseProxy.h).
#define XCABRELON_DSP_DEVICE_COMMANDS(X) \
    X (XCabrelonDSPDeviceCommandRefresh, 8)     /* no arguments: the copies or the values again */
XPROXY_COMMAND_CODES (XCabrelonDSPDeviceCommand, C_cabrelonDSPDeviceCommandCodes, XCABRELON_DSP_DEVICE_COMMANDS)

// The waits of the going-online work; tests shorten them.
struct XCabrelonDSPDeviceProxySettings
{
    int onlineAttempts = 3;             // tries of the going-online action
    int onlineRetrySleepMs = 5000;      // after every failed try, the last one included
};

/*  The device proxy of one Cabrelon DSP processor. It keeps this controller's copies of what the
    processor holds (netlist, schematic, 70 preset slots, 3rd-party control table), refreshes them
    when the processor comes online, reads the processor's current values back into the shared
    value proxies through the DSP proxy manager, repeats that read on the network tick when the
    settings ask for it, and loads projects into the processor (commands 13 and 14).

    Threads and locks: the commands run on pooled workers, the tick on the message thread (it only
    queues work). The image work (going-online check, value read-back, project load, taking the
    definition) runs under imageLock, one at a time per proxy: they all read and rewrite the same
    copies and talk to the same device over one connection. The message thread's getters of the
    copies never take imageLock: they read the snapshot the last image work published
    (XDSPImageCopies). imageLock is taken before the record
    writer lock and the DSP proxy manager's lock and is never taken while holding either. Two
    read-backs never overlap (an atomic flag: the second returns at once); a read-back takes the
    progress counters only when no load holds them, and gives back only what it took. The list of
    referenced value proxies has its own lock (a leaf).

    A read-back asked for on a service's receiving thread (a recalled preset) goes through
    XqueueValueReadBack, so that thread never waits on the device. */
class XCabrelonDSPDeviceProxy : public XCabrelonDeviceProxy
{
public:
    explicit XCabrelonDSPDeviceProxy (const XDeviceID* record);
    ~XCabrelonDSPDeviceProxy() override;

    //==============================================================================
    // Codes 6 (online), 7 (offline), 8 (refresh), 15 (read all values) without arguments, 21
    // (recall preset: number) with one, 13 and 14 (project load: netlist, schematic, preset,
    // 3rd-party table, name) with five; everything else goes to the Cabrelon device proxy.
    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;
    // The Cabrelon proxy's tick, then the periodic read (setting DSP_PERIODIC_READ, in ticks).
    void XtimerCallback() override;
    // The Cabrelon proxy's part, then the copies from their cache files; a record hash the cache
    // does not match is emptied, so that the next going-online check reads that image again.
    void XsetDeviceDefinitionCache (XTaldorDeviceDefinition* definition) override;

    //==============================================================================
    // What the processor reported, as kept in the record; empty text without a Cabrelon record.
    String XgetDeviceNetlistHash() const;
    String XgetDeviceSchematicHash() const;
    String XgetDevicePresetHash (unsigned short preset) const;

    // The copies as the last image work left them; a work under way is never waited for. What
    // is handed out is the caller's: a copy of the bytes, or counted references to images that
    // are never changed again (do not change them either).
    String XgetDeviceSchematicFileName() const;
    MemoryBlock XgetDeviceSchematicBuffer() const;
    bool XexportDeviceSchematicToFile (const File& file) const;
    void XobtainDeviceSchematicAndPresetData (XDSPCabrelonNetlist::Ptr& netlist, XDSPKorvelSchematic::Ptr& schematic,
                                              XDSPCabrelonPreset::Ptr& preset) const;

    // The value read-back by the class-wide behaviour: the whole current-value image (full read)
    // or multi-reads of the parameters that have value proxies (partial read). True at once when
    // another read-back runs; false only when a full read failed.
    bool XupdateAllDSPValueFromNetwork();
    // The same read-back queued on a worker (command 15); for callers on a receiving thread.
    // False when it could not be queued.
    bool XqueueValueReadBack();

    // The value proxies this proxy holds a reference on (made by its full reads).
    int XgetNumberOfReferencedProxies() const;

    //==============================================================================
    // The current-value image: byte 0 is 0 when the values are valid; value k of netlist record
    // k, big-endian signed 32-bit, at 4608 + 4k. Hands `deliver` the address and value of every
    // record in order up to the first that does not exist (at most 4094). False, with the reason
    // in `error`, for an image shorter than 20992 bytes, a netlist without modules or an image
    // whose values are not valid; nothing is delivered then.
    using XValueSink = std::function<void (XDSPKorvelParameterID& address, int value)>;
    static bool XdecodeCurrentValueImage (const uint8* image, size_t size, XDSPCabrelonNetlist& netlist,
                                          const XValueSink& deliver, String& error);

    static constexpr unsigned int C_currentValueImageSize = 20992;
    static constexpr unsigned int C_currentValueOffset = 4608;
    static constexpr unsigned short C_numberOfPresets = 70;
    // The netlist size kept in the record for a Cabrelon processor, whatever the image's length.
    static constexpr unsigned int C_recordedNetlistSize = 4096;
    // A processor's answer for an image it does not hold.
    static constexpr unsigned int C_noImageSize = 0xFFFFFFFFu;

    // Set by the Cabrelon device proxy manager's start before any proxy works.
    static std::atomic<int> C_proxyBehaviour;
    static XCabrelonDSPDeviceProxySettings C_settings;

protected:
    // How a going-online check ended: done (true), failed (false), or skipped because another
    // check of the device was running: that is no evidence the copies are in step.
    enum class XCheckOutcome { done, failed, skipped };

    // The going-online check (see the .cpp): true when the copies are in step with the processor;
    // a skipped check counts as true here, as callers that only want the work done expect.
    bool xcheckDSPDeviceOnlineAction (bool force, bool readValues, bool writeCache);
    XCheckOutcome xrunOnlineCheck (bool force, bool readValues, bool writeCache);
    // The check's work, with imageLock held and the guard taken (or, for a load's verification,
    // with imageLock held by the load, which keeps every other check's work out).
    bool xcompareWithDevice (bool force, bool readValues, bool writeCache);
    bool xcheckDSPDeviceOnlineParticalReadAction();
    XCheckOutcome xrunPartialReadCheck();

    // Hands the image's values to the value proxies; proxies it has to make are referenced.
    bool xapplyDeviceCurrentValueToDSPProxy (const uint8* image, size_t size);

    // The project load (commands 13 and 14; see XCabrelonDSPProjectLoad.cpp).
    bool xloadDeviceNetlistPresetSchematic (XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                            XDSPKorvelSchematic* schematic, XDSPKorvel3rdPartyControlConfig* config,
                                            const String& name, bool force);

    void xdeReferenceAllDSPProxyObject();

    // The console application switched on at the end of a load.
    static constexpr KorvelConsoleAppFlag C_consoleAppOn = (KorvelConsoleAppFlag) 1;

private:
    // Device IDs, buffers and slot counts of the copies for the device (kept when they are).
    void xprepareCopies (uint64 deviceID, uint32 numberOfCores);
    // The online action with retries (command 6).
    bool xperformOnlineAction();
    bool xrunFullRead (XDeviceID& device);
    void xrunPartialRead (XDeviceID& device);

    // The Cabrelon record snapshot; null (logged by the caller) for another family's record.
    std::shared_ptr<XDeviceID> xgetCabrelonRecord() const;
    static XCabrelonDeviceID* xasCabrelon (const std::shared_ptr<XDeviceID>& record);
    // Stores in the record; false when it is not a Cabrelon record.
    bool xupdateCabrelonRecord (const std::function<void (XCabrelonDeviceID&)>& change);


    // The copies an image work changes (inside an XDSPImageCopies::XWork on imageLock).
    XDSPCabrelonNetlist& xnetlistCopy() const   { return static_cast<XDSPCabrelonNetlist&> (imageCopies.XgetNetlist()); }
    XDSPKorvelSchematic& xschematicCopy() const { return imageCopies.XgetSchematic(); }
    XDSPCabrelonPreset& xpresetCopy() const     { return static_cast<XDSPCabrelonPreset&> (imageCopies.XgetPreset()); }

    XDSPCabrelon3rdPartyControlConfig thirdPartyCopy;
    XDSPImageCopies imageCopies { new XDSPCabrelonNetlist(), new XDSPCabrelonPreset(), thirdPartyCopy };
    std::atomic<int> periodicReadCounter { 0 };
    std::atomic<bool> valueReadInProgress { false };
    XReferencedValueProxies referencedProxies;

    CriticalSection imageLock;
    // A load claims the progress counters for its whole run; a read-back only when no load does.
    XDSPProgressClaims progressClaims { loadingInProgress, progressStepCount, progressStepsDone };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonDSPDeviceProxy)
};
