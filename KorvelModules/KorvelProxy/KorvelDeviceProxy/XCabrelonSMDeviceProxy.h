#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"

/*  The device proxy of a Cabrelon site manager, the family's unit that serves web pages. It
    checks the unit's clock when the unit comes online (when its model asks for that), and loads
    a web configuration: the local files a project compile wrote, resources embedded in this
    program and the panel images, each sent only when the unit reports another size or MD5
    digest for its remote name.

    Local file names come from the project and are resolved before anything is read: only files
    directly in the system data folder (where the compile writes its configuration files) and
    anywhere below its "web" folder are sent. A name that resolves elsewhere, a ".." part, a
    missing or unreadable file and a resource this program does not carry fail the load with a
    line that names it. */
class XCabrelonSMDeviceProxy : public XCabrelonPanelDeviceProxy
{
public:
    explicit XCabrelonSMDeviceProxy (const XDeviceID* record);
    ~XCabrelonSMDeviceProxy() override;

    // 6 (online: the clock check, ready status 1), 7 (offline), 20 (web load: ready status 1 or
    // 2 by its result); every other one to the Cabrelon device proxy.
    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;

    // For a model that asks for it: reads the unit's clock, re-reads its DNS and time-zone
    // settings and sets or clears the clock-error and clock-ahead flags. Never fails: a failed
    // read leaves the flags as they were. True.
    bool xcheckSMDeviceOnlineAction();
    // See the class comment. The loading flag is cleared on every way out.
    bool xloadDeviceSMConfig (XCabrelonWebFileListConfig* files, XCabrelonPanelImageConfig* images, const String& name);

    // The file a local name stands for, or File() when it may not be sent (see the class
    // comment): "/./" followed by a relative name and a bare relative name are taken from the
    // data folder; an absolute name must already lie there. Nothing is read or checked on disk.
    static File XresolveLocalWebFile (const String& localName);

    // The embedded bytes of a web asset named by its file name ("XBaseCore.js" is the resource
    // "XBaseCore_js"), or null with size 0 when the program carries no such resource.
    static const char* XfindWebResource (const String& localName, int& size);

    // The device-side name of picture `index` (from 0): "images/PanelImage_<index + 1>".
    static String XgetRemoteImageName (int index);

    // The largest local file a load reads into memory.
    static constexpr int64 C_maxWebFileBytes = 64 * 1024 * 1024;
    static constexpr const char* C_webFolderName = "web";

private:
    // One unit: asks the unit for the file info of `remoteName` and sends the bytes when size
    // or digest differ. `sent` tells whether a transfer went out.
    bool xloadUnit (XDeviceID* record, const String& remoteName, const unsigned char* bytes, size_t size,
                    const char* infoFailure, const char* loadFailure, bool& sent);
    // A step of a unit that was not sent (a sent one completes its step through the transfer's
    // progress report).
    void xcompleteUnit (bool sent);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonSMDeviceProxy)
};
