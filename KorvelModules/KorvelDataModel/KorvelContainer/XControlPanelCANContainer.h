#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"

/*  One small wall panel on the CAN bus of a Taldor processor. The page has a bus ID from 0 to
    15, unique within its CAN controller, which also shows at the end of its name, as in
    "Lobby (ID:3)"; it remembers the embedded layout it was made from. */
class XControlPanelCANContainer : public XControlPanelContainer
{
public:
    XControlPanelCANContainer();
    ~XControlPanelCANContainer() override = default;

    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    // The page base's rows without the password: a CAN panel has no password.
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool editable) override;
    bool XloadContainerXMLFromResource (const char* resourceName) override;
    bool XallowComponentPaste (unsigned int allowedContainerMask) override;

    // Added virtual operation: a CAN panel compiles to nothing; status and message are left as
    // they are. Always true.
    virtual bool XcompileCANPanel (XDeviceIDMap& devicePhysicalIDs, XDeviceIDMap& allDevicePhysicalIDs,
                                   XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                   KorvelResultStatus& status, String& message);

    unsigned char XgetCANBusID() const noexcept    { return busID; }
    // Stores the bus ID and renames the page: the name loses every " (ID:n)" of the new ID and
    // ends with exactly one. The caller gives the page its bare name first.
    void XsetCANBusID (unsigned char id);
    // Sets the CAN ID name, " (ID:" + bus ID + ")", from the bus ID.
    void XgenerateCANIDName();
    // Empty for a page read from a file until its bus ID is set again.
    const String& XgetCANIDName() const noexcept   { return canIDName; }

    const String& XgetPanelResourceName() const noexcept    { return panelResourceName; }
    void XsetPanelResourceName (const String& name)         { panelResourceName = name; }

    // The page file of the page alone (XML type 14).
    bool XloadPanelXML (const String& path);
    bool XloadPanelXML (const File& file);
    bool XsavePanelXML (const String& path);
    bool XsavePanelXML (const File& file);

    static const String C_allowedXMLNode[1];    // "COMPONENT"
    static const String C_canBusIDTag;          // " BUS_ID=\""
    static const String C_panelResourceTag;     // " RESOURCE=\""
    static const XPanelKindValues C_kindValues;

private:
    unsigned char busID = 0;
    String panelResourceName;
    String canIDName;

    JUCE_LEAK_DETECTOR (XControlPanelCANContainer)
};
