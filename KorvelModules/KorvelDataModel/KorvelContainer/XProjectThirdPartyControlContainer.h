#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectThirdPartyControlComponent.h"

/*  The 3rd-party control table of a site master (element THIRD_PARTY_CONTROL among its
    children): the DSP parameters that outside controllers reach by name, one entry each, which
    the site master writes into its translator file. At most one entry per parameter. Message
    thread only. */
class XProjectThirdPartyControlContainer : public XNamedContainer
{
public:
    XProjectThirdPartyControlContainer();
    ~XProjectThirdPartyControlContainer() override;

    //==============================================================================
    // The 3rd-party control editor (panel type 0) with this table as its data; false when the
    // factory makes none.
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    // The THIRD_PARTY_CONTROL element with every entry's element; false at the first refused write.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;

    //==============================================================================
    // Whether an entry for this address may be added: message 270 for none or a status value
    // (module type 1), 271 when the table has the parameter already. Adds nothing.
    bool XaddControlParameterOkay (const XDSPParameterID* parameter, String& message);
    // Removes (and deletes) the first entry of this parameter; message 272 when there is none.
    bool XremoveControlParameter (const XDSPParameterID* parameter, String& message);
    // Renames the first entry of this parameter: message 273 when there is none, 274 for an
    // empty name, 275 for a name another entry has. Its own name again succeeds unchanged.
    bool XrenameControlObjectName (const XDSPParameterID* parameter, const String& newName, String& message);
    // Binds every entry in turn to its physical device; false at the first that cannot be bound,
    // the later ones left as they were.
    bool Xcompile3rdPartyControlContainer (XDeviceIDMap& deviceIDs);
    // Inserts every entry into `list` in order of name (byName) or of device project ID; what
    // the list held stays and takes part in the order, an equal entry going after those it equals.
    void Xfill3rdPartyControlList (Array<XProjectThirdPartyControlComponent*>& list, bool byName);

    static constexpr KorvelObjectID C_objectID = 130016;
    static constexpr KorvelObjectID C_editorObjectID = 220014;
    static const String C_allowedXMLNode[1];    // "THIRD_PARTY_CONTROL_OBJECT"
    static const String C_elementTag;           // "THIRD_PARTY_CONTROL"

protected:
    // Entries only: an object of another kind would be written under its own tag, which the list
    // does not read back.
    bool xacceptsChildObjectID (KorvelObjectID id) const override;

private:
    // The first entry whose address is the same parameter; null when none is.
    XProjectThirdPartyControlComponent* xfindEntry (const XDSPParameterID* parameter);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProjectThirdPartyControlContainer)
};
