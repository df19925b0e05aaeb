#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCardBasedDeviceDefinition.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelID/XUniqueName.h"
#include <atomic>

class XDSPGenericParameterID;

/*  The catalogue entry of one Lua device driver: a card-based device definition whose ID is the
    device model ID of the driven device, with the driver's signature, version, script, author,
    dates, IO counts and device parameters (the settings of one driven device, DEVICE_PARAM_ID),
    and the state of its cache file ("LuaDriverCache/Lua_<ID>.xml" in the data folder). IDs
    above 4499999 are custom drivers made by users. */
class XLuaDeviceDriverDefinition : public XCardBasedDeviceDefinition
{
public:
    using Ptr = ReferenceCountedObjectPtr<XLuaDeviceDriverDefinition>;

    // Every definition starts as a new driver (XinitDefinitionForLuaDriver); reading XML then
    // replaces those values.
    XLuaDeviceDriverDefinition();
    ~XLuaDeviceDriverDefinition() override = default;

    // The card-based attributes, then SIGN, VERSION, LUA_SCRIPT, AUTHOR, C_DATE, M_DATE, CUSTOM,
    // DL_URL, the four counts and the DEVICE_PARAM_ID children (one with a negative or missing ID
    // dropped); refreshes the cache state. The definition ID, 0 when refused.
    unsigned int XloadXML (XmlElement* element) override;

    // One DEFINITION element: the card-based attributes, then SIGN, the non-zero counts, the
    // non-empty VERSION, AUTHOR, C_DATE, M_DATE, CUSTOM and LUA_SCRIPT (on a line of its own),
    // every text escaped, and the DEVICE_PARAM_ID children. The download address is never
    // written. False at the first write the stream refuses.
    bool XupdateXML (FileOutputStream* stream) override;

    // The card-based part, then, for a Lua driver target, the script, the custom flag and copies
    // of the device parameters; the target keeps its signature, version, author, dates, counts
    // and download address.
    void XcloneObject (XObjectDefinition* target) override;

    // A new driver: the card-based values, a name and description unique among the installed
    // drivers ("NewDriver", "Custom Lua Driver"), the template script, version "1.0.0", the
    // logged-in user as author, now as both dates, custom, no device parameters.
    void XinitDefinitionForLuaDriver() override;

    // MD5 of the UTF-8 bytes of description + manufacturer + author + create date, as 32
    // lower-case hex digits; stored and returned.
    const String& XgenerateDriverSignature();

    // Name and description made unique among the installed drivers; nothing is registered.
    void XupdateDefinitionUniqueNameAndDescription();
    // Author := the logged-in user's full name; create and modify date := now.
    void XupdateAuthorAndDate();

    // Cached: the cache file exists and is a Lua-driver file; outdated: its header names
    // another version than the definition's.
    void XupdateDriverDefinitionStatus();

    const String& XgetDriverSignature() const noexcept     { return signature; }
    const String& XgetDriverVersion() const noexcept       { return version; }
    const String& XgetLuaScript() const noexcept           { return script; }
    const String& XgetDriverAuthor() const noexcept        { return author; }
    const String& XgetDriverCreateDate() const noexcept    { return createDate; }
    const String& XgetDriverModifyDate() const noexcept    { return modifyDate; }
    const String& XgetDownloadURL() const noexcept         { return downloadURL; }
    bool XisCustomDriver() const noexcept                  { return customDriver; }
    bool XisDriverCached() const noexcept                  { return cached; }
    bool XisDriverLoading() const noexcept                 { return loading; }
    bool XisDriverOutdated() const noexcept                { return outdated; }
    uint16 XgetNumIn() const noexcept                      { return numIn; }
    uint16 XgetNumOut() const noexcept                     { return numOut; }
    uint16 XgetNumNetworkIn() const noexcept               { return numNetworkIn; }
    uint16 XgetNumNetworkOut() const noexcept              { return numNetworkOut; }

    // The device parameters in list order; the position is the device attribute's index.
    const OwnedArray<XGenericParameterIDDescription>& XgetDeviceIDDescription() const noexcept    { return deviceParameters; }
    int XgetNumberOfDeviceParameters() const noexcept      { return deviceParameters.size(); }
    // The name (the key the script sees) of the device parameter at index; empty outside the list.
    const String& XgetDeviceParameterKey (int index) const noexcept;
    // The description at index, or null outside the list.
    XGenericParameterIDDescription* XgetDeviceIDParameterDescription (int index) const noexcept;
    // Appends "New Parameter" (text, default "Default") with its position as ID; `index` receives
    // the position.
    XGenericParameterIDDescription* XnewDeviceIDParameterDescription (int& index);
    // Removes the description at index and renumbers the later ones; false outside the list.
    bool XdeleteDeviceIDParameterDescription (int index);
    // Resets the device attributes to one attribute per device parameter with its default;
    // nothing for null attributes.
    void XinitializeDeviceParameterIDData (XDeviceGenericParameterID* attributes) const;

    void XsetDriverSignature (const String& text)          { signature = text; }
    void XsetDriverVersion (const String& text)            { version = text; }
    void XsetLuaScript (const String& text)                { script = text; }
    void XsetDriverAuthor (const String& text)             { author = text; }
    void XsetDriverCreateDate (const String& text)         { createDate = text; }
    void XsetDriverModifyDate (const String& text)         { modifyDate = text; }
    void XsetCustomDriver (bool isCustom) noexcept         { customDriver = isCustom; }
    void XsetDriverLoading (bool isLoading) noexcept       { loading = isLoading; }
    void XsetNumIn (uint16 count) noexcept                 { numIn = count; }
    void XsetNumOut (uint16 count) noexcept                { numOut = count; }
    // The network counts also set CONF_MAP: on while either of them is not 0.
    void XsetNumNetworkIn (uint16 count) noexcept;
    void XsetNumNetworkOut (uint16 count) noexcept;

    // A re-read keeps the former download address when the element names none.
    void XsetDownloadURL (const String& url)               { downloadURL = url; }

    // The data folder + "/LuaDriverCache/", "Lua_" + ID + ".xml", and the two joined.
    static String XgetLuaDriverCachedDirectory();
    static String XgetLuaDriverCachedFileName (unsigned int id);
    static String XgetLuaDriverCachedFileFullName (unsigned int id);
    // The number between the last "Lua_" and the last ".xml" of a cache file name; 0 for a name
    // that is no cache file name.
    static int XgetLuaDriverIDFromFileName (const String& name);

    // Empties a user-interface parameter address and gives it the one text key "Default"; nothing
    // for null.
    static void XinitializeLuaDriverParameterIDData (XDSPGenericParameterID* address);

    // The script a new driver starts with: the eight callbacks of the script interface.
    static const String& XgetNewDriverTemplate();

    static bool XisLuaDriverIDCustomID (unsigned int id) noexcept    { return id > C_lastOfficialDriverID; }
    // An ID of the Lua-driver range, official or custom: the object ID of a driven device.
    static bool XisLuaDriverID (int id) noexcept    { return id >= C_firstDriverID && id <= C_lastDriverID; }
    static unsigned int XgetNextCustomDriverID() noexcept            { return C_maxCustomDriverID.load() + 1; }

    // Raises the highest custom driver ID seen to `id` when it is larger; returns `id`.
    static unsigned int XupdateMaxCustomDriverID (unsigned int id) noexcept;

    static constexpr int C_firstDriverID = 4000000;
    static constexpr unsigned int C_lastOfficialDriverID = 4499999;
    static constexpr int C_lastDriverID = 5999999;
    static constexpr unsigned int C_initialMaxCustomDriverID = 4500000;

    // The names and descriptions of all installed drivers; filled and emptied by the library.
    static XUniqueName C_nameChecker;
    static XUniqueName C_descriptionChecker;

private:
    String signature;
    String version;
    String script;
    bool customDriver = false;
    String downloadURL;
    String author;
    String createDate;
    String modifyDate;
    bool cached = false;
    bool loading = false;
    bool outdated = false;
    uint16 numIn = 0;
    uint16 numOut = 0;
    uint16 numNetworkIn = 0;
    uint16 numNetworkOut = 0;
    OwnedArray<XGenericParameterIDDescription> deviceParameters;

    static std::atomic<unsigned int> C_maxCustomDriverID;

    JUCE_LEAK_DETECTOR (XLuaDeviceDriverDefinition)
};
