#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxy.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelID/XDSPKorvelSchematic.h"

#include <atomic>
#include <set>

class XDSPProxy;

// The bounds and pace of the Bellaforte DSP processors' going-online work; tests shorten them.
struct XBellaforteDeviceProxySettings
{
    int onlineAttempts = 3;             // going-online attempts before the command fails
    int retryPauseMs = 5000;            // the pause after each failed attempt
    // Values one control of the control list may count ("size"): each value becomes a value
    // proxy, so a device's list must not make millions of them. A control past it is skipped.
    int maxValuesPerControl = 4096;
    // Values one control list may create in all; the controls past it are skipped.
    int maxValuesPerList = 65536;
};

/*  The device proxy of any Bellaforte unit: it keeps the unit's device definition and turns
    online and offline changes into remote commands 6 and 7 on a pooled worker. */
class XBellaforteDeviceProxy : public XDeviceProxy
{
public:
    explicit XBellaforteDeviceProxy (const XDeviceID* record);
    ~XBellaforteDeviceProxy() override;

    // Sends action 2 when the flag changes (true then).
    bool XsetProxyOnlineStatus (bool online) override;
    // The base's countdown and network tick, and command 6 (online) or 7 (offline) queued when
    // the flag changes.
    void XsetDeviceOnlineStatus (bool online) override;

    // The definition (a counted reference; null until set).
    virtual void XsetDeviceDefinitionCache (XTaldorDeviceDefinition* definition);
    XTaldorDeviceDefinition::Ptr XgetDeviceDefinitionCache() const;

private:
    mutable CriticalSection definitionLock;
    XTaldorDeviceDefinition::Ptr deviceDefinition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBellaforteDeviceProxy)
};

/*  The device proxy of a Bellaforte DSP processor. When the unit comes online (command 6, on a
    worker) it fetches the unit's control list, makes one value proxy for every value the list
    counts (keeping one reference on each proxy it made, and letting go of those an earlier list
    made that the new one no longer names), keeps the list's text as the unit's schematic image
    and reads every value from the unit; up to three attempts, a pause after each failure. Command 7 marks the value proxies offline; command 15 reads every value again.

    Control list: a JSON array of modules {"mod_name", "ctrlList": [{"ctrl_name", "size"}]},
    "size" the number of values as hexadecimal text, bounded by C_settings. */
class XBellaforteDSPDeviceProxy : public XBellaforteDeviceProxy
{
public:
    explicit XBellaforteDSPDeviceProxy (const XDeviceID* record);
    // Drops the references on its value proxies first, so that the DSP proxy manager can let
    // them go.
    ~XBellaforteDSPDeviceProxy() override;

    // Without arguments: 6 going online, 7 going offline, 15 read every value; every other
    // command goes to the base.
    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;

    // Reads every value of the unit into its value proxies. A read already running makes this
    // one return at once. True, also when single values failed (logged).
    virtual bool XupdateAllDSPValueFromNetwork();

    // The value proxies of a parsed control list (see the class comment); true. Nothing for a
    // list that is not an array. The references held afterwards are those of this list's
    // values only, at most C_settings.maxValuesPerList.
    bool XinterpretDSPControlList (const var& list);

    // The schematic image: the last control list's text.
    String XgetDeviceSchematicFileName() const;
    MemoryBlock XgetDeviceSchematicBuffer() const;

    // One going-online attempt: control list, value proxies, schematic image, values.
    bool xcheckDSPDeviceOnlineAction();
    bool xperformDSPDeviceOfflineAction()               { return true; }
    // Drops this proxy's reference on every value proxy it made and forgets them.
    void xdeReferenceAllDSPProxyObject();

    int XgetNumberOfReferencedProxies() const;
    bool XisFullReadInProgress() const noexcept         { return fullReadInProgress.load(); }

    static XBellaforteDeviceProxySettings C_settings;

private:
    bool xgoOnline();
    bool xgoOffline();
    // The "size" text of a control: hexadecimal digits, others skipped; -1 past the bound.
    static int xvalueCount (const String& text, int bound);

    CriticalSection fullReadLock;
    std::atomic<bool> fullReadInProgress { false };

    mutable CriticalSection schematicLock;
    XDSPKorvelSchematic::Ptr schematic;

    // Orders the lists' replacements of the referenced proxies (taken before listLock).
    CriticalSection interpretLock;
    mutable CriticalSection listLock;
    std::set<XDSPProxy*> referencedProxies;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBellaforteDSPDeviceProxy)
};
