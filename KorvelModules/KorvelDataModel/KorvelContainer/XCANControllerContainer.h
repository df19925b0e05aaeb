#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"

class XControlPanelCANContainer;

/*  The CAN bus of a Taldor processor: it holds the processor's CAN panel pages, each on its own
    bus ID from 0 to 15, and makes new pages from the embedded panel layouts. */
class XCANControllerContainer : public XNamedContainer
{
public:
    XCANControllerContainer();
    ~XCANControllerContainer() override = default;

    // Overrides, in slot order.
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    // The controller makes pages only from a layout and a bus ID: none, with a log line.
    XBaseObject* XcreateDefaultChild() override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;

    // True when no CAN panel page of the controller is on this bus ID.
    bool XcheckAvailableCANBusID (unsigned char id) const;
    // The lowest free bus ID, C_noFreeCANBusID when all are taken.
    unsigned char XgetNextAvailableCANBusID() const;

    // Makes a page from the embedded layout `resourceName`, named `name` followed by its bus ID,
    // and adds it; none, with a log line, for a bus ID above C_maxCANBusID or a layout that
    // cannot be read.
    XControlPanelCANContainer* XcreateSpecificChild (const String& resourceName, const String& name, int id);

    static constexpr unsigned char C_maxCANBusID = 15;
    static constexpr unsigned char C_noFreeCANBusID = 99;
    static constexpr KorvelObjectID C_canPanelObjectID = 130024;
    // The editor of a CAN panel page is the mini-panel page editor.
    static constexpr KorvelObjectID C_canPanelEditorObjectID = 220019;

    static const String C_allowedXMLNode[1];    // "CAN_PANEL"

protected:
    // A CAN_PANEL element of a file makes a CAN panel page and nothing else.
    bool xacceptsChildObjectID (KorvelObjectID id) const override;

private:
    JUCE_LEAK_DETECTOR (XCANControllerContainer)
};
