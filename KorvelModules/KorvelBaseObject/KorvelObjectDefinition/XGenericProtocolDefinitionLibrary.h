#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelID/XUniqueName.h"

/*  The generic-protocol definitions, with a registry that keeps protocol names unique (without
    regard to case). Writes the user-made protocols to the custom protocol file
    "CustomGenericProtocolConf.xml" of the "ConfigXML" folder, and any chosen protocols to an
    export file of the same layout. */
class XGenericProtocolDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XGenericProtocolDefinitionLibrary() = default;
    ~XGenericProtocolDefinitionLibrary() override = default;

    // Deletes every definition and empties the name registry.
    void XcleanupLibraries() override;

    // Writes every custom protocol to the custom protocol file through "temp_" + its name.
    bool XupdateCustomGenericProtocolXML();

    // The common header (type 4) and the LIBRARY start tag / one protocol's DEFINITION element /
    // the LIBRARY end tag and the common footer. The stream stays the caller's.
    bool XexportGenericProtocolXMLHeader (FileOutputStream* stream);
    bool XexportGenericProtocolXML (FileOutputStream* stream, unsigned int id);
    bool XexportGenericProtocolXMLFooter (FileOutputStream* stream);

    bool XisGenericProtocolNameUsed (const String& name) const    { return names.XisNameUsed (name); }
    String XgenerateGenericProtocolName (const String& base) const    { return names.XgenerateName (base); }

    static constexpr const char* C_customFileName = "CustomGenericProtocolConf.xml";

protected:
    bool xaddDefinition (XObjectDefinition* definition) override;
    void xremoveDefinition (XObjectDefinition* definition) override;
    bool xloadComponentDefinition (XmlElement* element) override;
    // A controller's protocol file serves many devices: one bad protocol must not cost the others.
    bool xskipsRefusedDefinitions() const override    { return true; }

private:
    static bool xwriteLibraryStart (FileOutputStream* stream);
    static bool xwriteLibraryEnd (FileOutputStream* stream);

    XUniqueName names;

    JUCE_LEAK_DETECTOR (XGenericProtocolDefinitionLibrary)
};
