#pragma once

#include "KorvelJuceCoreHeader.h"

class XXMLPieces;

// Which module instance in which device: the device's 64-bit physical ID and its permanent ID
// within the project, the module's permanent ID within the device's schematic and the name of
// the module's definition. 0 and the empty name mean "not set".
class XDSPModuleDescription
{
public:
    XDSPModuleDescription() = default;

    //==============================================================================
    // Attributes MN (always written, escaped), MID, DEVICE_PHYSICAL_ID and DEVICE_PERM_ID (each
    // only when not 0). The reader never fails; it takes the older form (MOD_DEF_NAME, MOD_ID,
    // DEV_ID, no physical ID) when the element has a non-empty MOD_DEF_NAME, and keeps the low
    // bits of numbers wider than their fields. The older names are never written.
    bool XloadDSPModuleDescriptionXML (const XmlElement* element);
    bool XupdateDSPModuleDescriptionXMLAttribute (FileOutputStream* stream) const;
    // The same attributes added to an element being gathered.
    bool XappendDSPModuleDescriptionXMLAttribute (XXMLPieces& pieces) const;
    // The same attributes put at `into`, within a writer's own buffer `text` that has room for
    // C_longestAttributes bytes from `into` on. A name that is long or needs escaping goes to the
    // gathering instead, after what the buffer held up to `into`, and the numbers then start the
    // buffer anew. The end of what is in the buffer; nullptr when the gathering refused.
    char* XputDSPModuleDescriptionXMLAttribute (XXMLPieces& pieces, char* text, char* into) const;
    // The attributes followed by ">".
    bool XupdateDSPModuleDescriptionXML (FileOutputStream* stream) const;

    // True when the element holds the older form of the module and parameter attributes.
    static bool XisOlderForm (const XmlElement* element);

    //==============================================================================
    // Similar: both definition names set and equal. Same device: equal physical and project IDs.
    bool XisSimilarModuleType (const XDSPModuleDescription* other) const;
    bool XisTheSameDevice (const XDSPModuleDescription* other) const;
    bool XisTheSameModulePermID (const XDSPModuleDescription* other) const;
    bool XisTheSame (const XDSPModuleDescription* other) const;

    void XcopyFromIDObject (const XDSPModuleDescription* other);

    //==============================================================================
    unsigned long long XgetDevicePhysicalID() const         { return devicePhysicalID; }
    void XsetDevicePhysicalID (unsigned long long id)       { devicePhysicalID = id; }
    unsigned short XgetDeviceProjectPermID() const          { return deviceProjectPermID; }
    void XsetDeviceProjectPermID (unsigned short id)        { deviceProjectPermID = id; }
    unsigned short XgetModulePermID() const                 { return modulePermID; }
    void XsetModulePermID (unsigned short id)               { modulePermID = id; }
    const String& XgetModuleDefinitionName() const          { return moduleDefinitionName; }
    void XsetModuleDefinitionName (const String& name)      { moduleDefinitionName = name; }
    // A C string keeps at most its first C_moduleNameLimit characters.
    void XsetModuleDefinitionName (const char* name);

    static constexpr int C_moduleNameLimit = 8;

    // The longest name put in a writer's buffer as it stands, and the most bytes the attributes
    // take there: MN with such a name, MID, DEVICE_PHYSICAL_ID and DEVICE_PERM_ID.
    static constexpr size_t C_plainNameRoom = 32;
    static constexpr size_t C_longestAttributes = (5 + C_plainNameRoom + 1) + (6 + 5 + 1) + (21 + 20 + 1) + (17 + 5 + 1);

private:
    unsigned long long devicePhysicalID = 0;
    unsigned short deviceProjectPermID = 0;
    unsigned short modulePermID = 0;
    String moduleDefinitionName;

    JUCE_LEAK_DETECTOR (XDSPModuleDescription)
};
