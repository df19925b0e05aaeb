#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"

/*  Every installed Lua driver definition, official and custom, with an index from a custom
    driver's signature (the text itself, not a hash of it) to its ID and the registries of used
    driver names and descriptions.
    Filled from the official driver list and from the drivers' cache files. */
class XLuaDeviceDriverDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XLuaDeviceDriverDefinitionLibrary() = default;
    ~XLuaDeviceDriverDefinitionLibrary() override = default;

    // Deletes every driver definition and empties both registries.
    void XcleanupLibraries() override;

    // Indexes a custom driver (ID 4500000 and above) under the signature, dropping its former
    // signature; false for an official ID.
    bool XupdateDefinitionSignature (int id, const String& signature);

    // The custom driver installed under the signature and not marked deleted, or 0.
    int XsearchDefinitionIDWithSignature (const String& signature) const;

    // Re-reads the driver with the element's ID (a new definition takes the place of the filed
    // one, which is retired, and keeps its download address when the element names none), or
    // installs a new one; false for a missing ID or a refused definition.
    bool XreloadComponentDefinition (XmlElement* element);

    // Installs or re-reads the driver definitions of a cache file (header type 15). False when
    // the file is missing, of another type or does not parse, or a definition fails (the
    // others still load).
    bool XreInstallLuaDriverXML (const String& fileFullPath);

    bool XisLuaDriverNameUsed (const String& name) const;
    bool XisLuaDriverDescriptionUsed (const String& description) const;
    String XgenerateLuaDriverName (const String& name) const;
    String XgenerateLuaDriverDescription (const String& description) const;

protected:
    bool xaddDefinition (XObjectDefinition* definition) override;
    void xremoveDefinition (XObjectDefinition* definition) override;
    bool xloadComponentDefinition (XmlElement* element) override;

private:
    void xremoveSignaturesOf (int id);

    // Re-reads `element` into a new driver in place of `existing` (see xreloadDefinition).
    bool xreloadDriver (const XObjectDefinition::Ptr& existing, XmlElement* element);

    HashMap<String, int> signatureIndex { 101 };

    JUCE_LEAK_DETECTOR (XLuaDeviceDriverDefinitionLibrary)
};
