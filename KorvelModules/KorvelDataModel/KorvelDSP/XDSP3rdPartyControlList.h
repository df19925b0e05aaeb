#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelID/XDSPParameterDescription.h"

class XDSPModuleDefinition;
class XDSPKorvel3rdPartyControlConfig;
class XUniqueName;

/*  One parameter of a DSP module offered to other makers' control systems under a name of the
    user's choosing. Beside the name and the parameter it carries the fields of the designer's
    list of all such controls, filled once by the first listing and never saved; the three names
    among them refer to texts of the device, the module and the parameter definition, so later
    renames show through. */
class XDSP3rdPartyConfigData
{
public:
    XDSP3rdPartyConfigData();
    XDSP3rdPartyConfigData (int key, const String& name);
    XDSP3rdPartyConfigData (const XDSPParameterDescription& description, const String& name);
    XDSP3rdPartyConfigData (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, const String& name);

    const String& Xget3rdPartyName() const noexcept              { return name; }
    void Xset3rdPartyName (const String& newName)                { name = newName; }
    const XDSPParameterDescription& XgetParamDesc() const noexcept    { return description; }
    int XgenerateParamKey()                                      { return description.XgenerateParamKey(); }
    int XregenerateParamKey()                                    { return description.XregenerateParamKey(); }

    // Copies the name and the parameter; the listing fields stay as they are.
    void XcopyFromDSP3rdPartyObject (const XDSP3rdPartyConfigData& other);

    // N and the parameter's MT, C, A and P. Never fails: the list checks an element before it
    // reads it.
    bool XloadDSP3rdPartyXML (const XmlElement* element);
    // The element DSP_3RD_PARTY; false when the stream refuses a write.
    bool XupdateDSP3rdPartyXML (FileOutputStream* stream);
    bool XupdateDSP3rdPartyXMLAttribute (FileOutputStream* stream);

    // Appends the entry to a Cabrelon or Taldor configuration image, the module's component ID
    // naming the module. False without a definition, for a parameter the definition lacks, for
    // another kind of image and when the image is full.
    bool XwriteConfigData (uint16 moduleComponentID, XDSPKorvel3rdPartyControlConfig* image,
                           const XDSPModuleDefinition* definition);

    // The flag byte of an entry: toggle, increment, the data type and whether the parameter is
    // controllable (its module type is not 1).
    static uint8 XmakeControlFlags (bool toggle, bool increment, uint8 dataType, uint8 moduleType) noexcept;

    //==============================================================================
    // The listing fields.
    struct XListing
    {
        bool listed = false;
        int runningNumber = 0;
        const String* deviceName = nullptr;
        const String* moduleName = nullptr;
        uint16 deviceComponentID = 0;
        uint16 moduleComponentID = 0;
        int channel = 0;
        int aux = 0;                  // -1 for a module that does not address its parameters by aux
        const String* parameterName = nullptr;
        uint8 dataType = 0;
        bool moduleTypeIsOne = true;  // a value that is only read from the device
        String maximumText;
        String minimumText;
        int maximumRaw = 0;
        int minimumRaw = 0;
        bool toggle = false;
        bool increment = false;
    };

    const XListing& XgetListing() const noexcept    { return listing; }
    void XclearCachedData()                         { listing = XListing(); }

    // Numbers the entry and, at its first listing, fills the listing fields.
    void XfillListing (int runningNumber, uint16 deviceComponentID, const String& deviceName, uint16 moduleComponentID,
                       const String& moduleName, const XDSPModuleDefinition* definition);

    static const String C_3rdPartyTag;      // "DSP_3RD_PARTY"
    static const String C_nameTag;          // "N"

private:
    String name;
    XDSPParameterDescription description;
    XListing listing;

    JUCE_LEAK_DETECTOR (XDSP3rdPartyConfigData)
};

//==============================================================================
// The order of the designer's list: device name, module name, channel, aux, parameter number.
class XDSP3rdPartyConfigComparator
{
public:
    static int compareElements (const XDSP3rdPartyConfigData* a, const XDSP3rdPartyConfigData* b);
};

//==============================================================================
/*  The 3rd-party control configurations of one DSP module, keyed by parameter key. The names
    are unique per processor, compared without regard to letter case: every set and remove goes
    through the processor's name registry and its count of configurations over all its modules,
    which the caller passes in. Every walk (XML, compile, listing, clone) follows the map's own
    order, so the saved element and the compiled image list the entries in that order. */
class XDSP3rdPartyControlList : public XBaseObject
{
public:
    XDSP3rdPartyControlList();
    ~XDSP3rdPartyControlList() override;

    static constexpr KorvelObjectID C_objectID = 230003;
    static constexpr unsigned int C_defaultMaxConfig = 100;
    // The most entries an element may declare or hold: what the largest configuration image
    // (a Taldor processor's) takes.
    static constexpr unsigned int C_maxConfigLimit = 1000;
    // A name fills the image's fixed name field at most; a longer one would be cut there and
    // could then equal another.
    static constexpr int C_maxNameBytes = 33;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    // Reads everything before it changes anything: a malformed element (an entry count past the
    // maximum, a maximum past the limit, a parameter byte outside 0 to 255, a name past the name
    // field) fails with its log line and leaves the list as it was.
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    //==============================================================================
    bool XisEmpty() const noexcept                      { return entries.size() == 0; }
    int XgetNumberOfConfig() const noexcept             { return entries.size(); }
    unsigned int XgetMaxNumOfConfig() const noexcept    { return maximum; }
    void XsetMaxNumOfConfig (unsigned int newMaximum)    { maximum = newMaximum; }

    bool XhasConfigDefined (int key) const;
    bool XhasConfigDefined (const XDSPParameterDescription& description) const;
    bool XhasConfigDefined (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter) const;

    bool XgetConfigName (int key, String& name) const;
    bool XgetConfigName (const XDSPParameterDescription& description, String& name) const;
    bool XgetConfigName (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, String& name) const;

    // Creates or renames the entry; false (nothing changed) when the registry holds the name,
    // when a new entry would pass the maximum or the count, or for a name past the name field.
    bool XsetConfigName (int key, const String& name, XUniqueName& names, unsigned int& count);
    bool XsetConfigName (const XDSPParameterDescription& description, const String& name, XUniqueName& names,
                         unsigned int& count);
    bool XsetConfigName (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, const String& name,
                         XUniqueName& names, unsigned int& count);

    bool XremoveConfig (int key, XUniqueName& names, unsigned int& count);
    bool XremoveConfig (const XDSPParameterDescription& description, XUniqueName& names, unsigned int& count);
    bool XremoveConfig (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, XUniqueName& names,
                        unsigned int& count);
    bool XremoveAllConfig (XUniqueName& names, unsigned int& count);

    void Xregenerate3rdPartyControlNameChecker (XUniqueName& names) const;

    // Numbers every entry with the running counter and inserts it into the list at its sorted
    // place (after those it equals); the list refers to the entries, which this list keeps.
    void XfillConfigList (Array<XDSP3rdPartyConfigData*>& list, int& counter, uint16 deviceComponentID,
                          const String& deviceName, uint16 moduleComponentID, const String& moduleName,
                          const XDSPModuleDefinition* definition);

    // Every entry into the image in map order; false at the first that the image or the
    // definition refuses (those before it stay written).
    bool XwriteConfigData (uint16 moduleComponentID, XDSPKorvel3rdPartyControlConfig* image,
                           const XDSPModuleDefinition* definition);

    // The keys in map order.
    Array<int> XgetKeys() const;

    static int XmakeKey (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter) noexcept;
    static int XmakeKey (const XDSPParameterDescription& description) noexcept;

    static const String C_listTag;          // "DSP_3RDPARTY_LIST"
    static const String C_maxConfigTag;     // " MAX_CONFIG=\""

private:
    using XEntryMap = HashMap<int, XDSP3rdPartyConfigData*>;

    // Takes the entry under its own key; a null entry or a key already held is refused
    // (logged) and the caller keeps the entry.
    bool xaddConfig (XDSP3rdPartyConfigData* entry);
    bool xremoveConfig (int key);
    bool xcopyConfig (const XDSP3rdPartyConfigData& entry);
    void xdeleteAll();

    static bool xisNameWithinField (const String& name) noexcept;

    XEntryMap entries { 101 };   // owned
    unsigned int maximum = C_defaultMaxConfig;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSP3rdPartyControlList)
};
