#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCardBasedDeviceDefinition.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelID/XUniqueName.h"
#include <atomic>

/*  The catalogue entry of one Lua device driver: a card-based device definition whose ID is the
    device model ID of the driven device, with the driver's signature, version, script, author,
    dates, IO counts and device parameters (the settings of one driven device, DEVICE_PARAM_ID),
    and the state of its cache file ("LuaDriverCache/Lua_<ID>.xml" in the data folder). IDs
    above 4499999 are custom drivers made by users. */
class XLuaDeviceDriverDefinition : public XCardBasedDeviceDefinition
{
public:
    using Ptr = ReferenceCountedObjectPtr<XLuaDeviceDriverDefinition>;

    XLuaDeviceDriverDefinition() = default;
    ~XLuaDeviceDriverDefinition() override = default;

    // The card-based attributes, then SIGN, VERSION, LUA_SCRIPT, AUTHOR, C_DATE, M_DATE, CUSTOM,
    // DL_URL, the four counts and the DEVICE_PARAM_ID children (one with a negative or missing ID
    // dropped); refreshes the cache state. The definition ID, 0 when refused.
    unsigned int XloadXML (XmlElement* element) override;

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
    // Resets the device attributes to one attribute per device parameter with its default;
    // nothing for null attributes.
    void XinitializeDeviceParameterIDData (XDeviceGenericParameterID* attributes) const;

    void XsetDriverSignature (const String& text)          { signature = text; }
    void XsetDriverLoading (bool isLoading) noexcept       { loading = isLoading; }

    // A re-read keeps the former download address when the element names none.
    void XsetDownloadURL (const String& url)               { downloadURL = url; }

    // The data folder + "/LuaDriverCache/", "Lua_" + ID + ".xml", and the two joined.
    static String XgetLuaDriverCachedDirectory();
    static String XgetLuaDriverCachedFileName (unsigned int id);
    static String XgetLuaDriverCachedFileFullName (unsigned int id);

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
