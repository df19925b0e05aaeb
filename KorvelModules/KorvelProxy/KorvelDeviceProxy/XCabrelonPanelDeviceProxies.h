#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XCabrelonPanelImageConfig.h"
#include "KorvelID/XDSPKorvelSchematic.h"

class XCabrelonDeviceID;

// The remote commands that load a configuration into a panel or a site manager. Each comes with
// the name the device is to carry.
#define XCABRELON_PANEL_COMMANDS(X)                                                                          \
    X (XCabrelonPanelCommandLoadPanelConfig, 17) /* touch, PC: XCabrelonPanelConfig, XCabrelonPanelImageConfig, \
                                                    name */                                                    \
    X (XCabrelonPanelCommandLoadMiniConfig, 18)  /* mini: XCabrelonMiniPanelConfig, XDSPKorvelSchematic, name,  \
                                                    force */                                                   \
    X (XCabrelonPanelCommandLoadWebConfig, 20)   /* site manager: XCabrelonWebFileListConfig,                   \
                                                    XCabrelonPanelImageConfig, name */
XPROXY_COMMAND_CODES (XCabrelonPanelCommand, C_cabrelonPanelCommandCodes, XCABRELON_PANEL_COMMANDS)

/*  What the device proxies of the Cabrelon panels and of the site manager share: the bracket of
    a load (loading flag and progress steps, cleared on every way out), their commands with their
    object arguments, and the requests that end a load (the name, then a reset or a reload).

    A unit sent by a segmented transfer completes its progress step through the service's report
    of the transfer's last segment (passed on by the device proxy manager); a unit that goes in
    one whole-file message, or that is not sent because the device holds it already, completes
    its step here. So every load ends with exactly its number of steps done. */
class XCabrelonPanelDeviceProxy : public XCabrelonDeviceProxy
{
public:
    explicit XCabrelonPanelDeviceProxy (const XDeviceID* record);
    ~XCabrelonPanelDeviceProxy() override;

protected:
    // Marks a load of `steps` progress steps as running (loading flag set, no step done) for as
    // long as it lives, or until XendLoad.
    class XLoadScope
    {
    public:
        XLoadScope (XCabrelonPanelDeviceProxy& proxy, int steps);
        ~XLoadScope();

        // Clears the loading flag now (the sends that follow a load are not part of it).
        void XendLoad();

    private:
        XCabrelonPanelDeviceProxy& owner;
        bool running = true;

        JUCE_DECLARE_NON_COPYABLE (XLoadScope)
    };

    // The record a load works on: null, logged with `prefix`, when its arguments are missing
    // (`missingLine`) or the record is not a Cabrelon record.
    std::shared_ptr<XCabrelonDeviceID> xrecordForLoad (bool argumentsGiven, const String& prefix, const char* missingLine) const;

    // Completes one progress step of the running load (empty step text).
    void xcompleteProgressStep();

    // The object of the class that argument `index` holds, or null.
    template <typename ObjectClass>
    static ObjectClass* xobjectArgument (const XProxyCommandArguments& arguments, int index)
    {
        return dynamic_cast<ObjectClass*> (arguments[index].getObject());
    }

    // The requests that end a load; each logs `prefix` and its failure line when it fails.
    static bool xsendDeviceName (XDeviceID* record, const String& name, const String& prefix);
    static bool xsendPanelReset (XDeviceID* record, const String& prefix);

    // The commands of a class: 6 without arguments runs `goingOnline` (when given) and sets
    // ready status 1; 7 without arguments does nothing; the load command with its argument count
    // runs `load`, which says whether the arguments held the objects it needs (when not:
    // logged, false, nothing sent, ready status unchanged); with `setsReadyStatus` the load's
    // result sets ready status 1 or 2. Every other command goes to the Cabrelon device proxy.
    struct XPanelCommands
    {
        using Load = std::function<bool (const XProxyCommandArguments&, bool& objectsGiven)>;

        const char* className;
        XCabrelonPanelCommand loadCommand;
        int loadArgumentCount;
        bool setsReadyStatus;
        const char* objectsNeeded;          // "a panel configuration and an image list"
        std::function<void()> goingOnline;
        Load load;
    };

    bool xperformPanelCommand (XProxyCommandType command, const XProxyCommandArguments& arguments,
                               const XPanelCommands& commands);

    // A load of XPanelCommands whose first two arguments are objects of the two classes.
    template <typename First, typename Second, typename Run>
    static XPanelCommands::Load xloadWithObjects (Run run)
    {
        return [run] (const XProxyCommandArguments& arguments, bool& objectsGiven)
        {
            auto* first = xobjectArgument<First> (arguments, 0);
            auto* second = xobjectArgument<Second> (arguments, 1);
            objectsGiven = first != nullptr && second != nullptr;
            return objectsGiven && run (*first, *second, arguments);
        };
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonPanelDeviceProxy)
};

//==============================================================================
// The touch and the PC panel, which load alike: a panel configuration file under the panel's
// file name, then its pictures, then the name and a reset. Their going-online check asks the
// panel nothing.
class XCabrelonPanelFileDeviceProxy : public XCabrelonPanelDeviceProxy
{
public:
    struct XTexts
    {
        const char* className;          // "XCabrelonTouchDeviceProxy"
        const char* fileName;           // the name the configuration is sent under
        const char* cacheFailureLine;   // logged whole
        const char* imageFailureLine;   // logged whole
    };

    XCabrelonPanelFileDeviceProxy (const XDeviceID* record, const XTexts& texts);
    ~XCabrelonPanelFileDeviceProxy() override;

    // 6 (online; ready status 1), 7 (offline) and 17 (load; ready status 1 or 2 by its result).
    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;

    // See the .cpp. The loading flag is cleared on every way out.
    bool xloadDevicePanelConfig (XCabrelonPanelConfig* config, XCabrelonPanelImageConfig* images, const String& name);

private:
    const XTexts& texts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonPanelFileDeviceProxy)
};

// A Cabrelon touch panel: its configuration goes as "TouchPanel.xml".
class XCabrelonTouchDeviceProxy : public XCabrelonPanelFileDeviceProxy
{
public:
    explicit XCabrelonTouchDeviceProxy (const XDeviceID* record);
    ~XCabrelonTouchDeviceProxy() override;

    bool xcheckTouchDeviceOnlineAction()        { return true; }

    static const XTexts C_texts;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonTouchDeviceProxy)
};

// A Cabrelon PC panel: its configuration goes as "PCPanel.xml".
class XCabrelonPCDeviceProxy : public XCabrelonPanelFileDeviceProxy
{
public:
    explicit XCabrelonPCDeviceProxy (const XDeviceID* record);
    ~XCabrelonPCDeviceProxy() override;

    bool xcheckPCDeviceOnlineAction()           { return true; }

    static const XTexts C_texts;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonPCDeviceProxy)
};

//==============================================================================
/*  A Cabrelon mini panel: takes a compiled control table with a schematic, verifies both by
    reading them back and keeps the copies it read (the table's copy is filled from its cache
    file when the proxy is built). The panel reports the table's size and hash as its netlist
    information and the schematic's as its schematic information; the record keeps both.

    Sizes the panel reports are bounded before anything is allocated or read: the table never
    more than its 15,360-byte buffer, the schematic never more than C_maxSchematicSize. The
    copies are guarded by copyLock; two read-backs of one panel never overlap. */
class XCabrelonMiniDeviceProxy : public XCabrelonPanelDeviceProxy
{
public:
    explicit XCabrelonMiniDeviceProxy (const XDeviceID* record);
    ~XCabrelonMiniDeviceProxy() override;

    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;

    // Reads both images back into the copies. `force` reads even when the panel reports the
    // hashes of the copies; `writeCache` then writes the copies' cache files. True when both
    // were read back (or, unforced, the copies already match); false when the panel reports
    // none (ready status 3), when a size is out of bounds, when a read fails and when another
    // read-back of this panel runs (a check that did not happen verifies nothing).
    bool xcheckMiniDeviceOnlineAction (bool force, bool writeCache);
    // Sends the table and the schematic unless the panel holds them already (or `force`),
    // verifies them by reading back, caches the copies, files the hashes in the record, then
    // names and resets the panel. True when all of it succeeded (or nothing was needed).
    bool xloadDeviceMiniPanelConfig (XCabrelonMiniPanelConfig* config, XDSPKorvelSchematic* schematic,
                                     const String& name, bool force);

    // Hashes and sizes of the copies.
    String XgetMiniPanelConfigCopyHash() const;
    int XgetMiniPanelConfigCopySize() const;
    String XgetSchematicCopyHash() const;
    unsigned int XgetSchematicCopySize() const;

    // The sizes a panel reports, judged: true when both may be read; else false with the reason.
    static bool XacceptReportedSizes (uint32 configSize, uint32 schematicSize, String& reason);
    // Takes bytes read back from a panel into the two images: the table from a clean (all 0xFF)
    // buffer, each with its hash regenerated. False (nothing changed) when a size is refused.
    static bool XadoptReadBack (XCabrelonMiniPanelConfig& config, XDSPKorvelSchematic& schematic,
                                const unsigned char* configBytes, uint32 configSize,
                                const unsigned char* schematicBytes, uint32 schematicSize);

    // The size with which a panel says it holds no such image.
    static constexpr uint32 C_noImageSize = 0xFFFFFFFFu;

private:
    bool xreadBack (XCabrelonDeviceID& record, bool force, bool writeCache);

    mutable CriticalSection copyLock;
    XCabrelonMiniPanelConfig miniPanelConfigCopy;
    XDSPKorvelSchematic schematicCopy;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonMiniDeviceProxy)
};
