#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"
#include "KorvelID/XIODescription.h"
#include "KorvelUtility/XPrefetch.h"

class XLink;
class XCompilableIO;

// Told by an IO point about every link it creates or deletes, and by a Dante channel point about
// its subscription text; the wire and point views implement it.
class XIOListener
{
public:
    virtual ~XIOListener() = default;
    virtual void XIONewOutputSourceLinkCreatedHandler (XLink* link, unsigned short sourceID, int sourceIndex,
                                                       unsigned short destID, int destIndex) = 0;
    virtual void XIONewInputAndOutputSourceLinkCreatedHandler (XLink* link, unsigned short sourceID, int sourceIndex,
                                                               unsigned short destID, int destIndex) = 0;
    virtual void XIOOutputSourceLinkDeletedHandler (XLink* link) = 0;
    virtual void XIOInputAndOutputSourceLinkDeletedHandler (XLink* link) = 0;
    // The subscription text beside a Dante channel point: emptied, or one more connection name.
    virtual void XIOClearDanteConnectionName() = 0;
    virtual void XIOAddDanteConnectionName (const String& name) = 0;
};

/*  One IO point of a connectivity component: an input, an output or an input-output pin. All
    wiring goes through the points: a link is created, owned, written, restored and deleted by
    its source point and only registered at its destination point. A concrete point kind writes
    its element name around XupdateXML. */
class XIO : public XComponent
{
public:
    XIO() = default;
    ~XIO() override;

    static constexpr int C_IOTypeCount = 21;
    static const char* const C_IOTypeName[C_IOTypeCount];
    // The object ID of the point kind of each IO type.
    static const int C_IOTypeToObjectID[C_IOTypeCount];
    static constexpr int C_ioWidth = 13;
    static constexpr int C_ioHeight = 6;

    // The solid pin drawn beside a point's label. A triangle points the way the signal goes and
    // the control pin is a rectangle with a small triangle on its far side; both are drawn for
    // inputs and outputs only.
    enum XPinShape
    {
        XPinRectangle,
        XPinTriangle,
        XPinControl
    };

    // Element names a kind of component reads its points by (equal lengths per kind; an
    // input-output point is filed in the input list; an empty name never matches).
    static constexpr int C_DSPAllowedIOCount = 9;
    static constexpr int C_CTLAllowedIOCount = 3;
    static constexpr int C_SystemAllowedIOCount = 11;
    static const String C_DSPAllowedInputIO[C_DSPAllowedIOCount];
    static const String C_DSPAllowedOutputIO[C_DSPAllowedIOCount];
    static const String C_DSPAllowedInputOutputIO[C_DSPAllowedIOCount];
    static const String C_CTLAllowedInputIO[C_CTLAllowedIOCount];
    static const String C_CTLAllowedOutputIO[C_CTLAllowedIOCount];
    static const String C_CTLAllowedInputOutputIO[C_CTLAllowedIOCount];
    static const String C_SystemAllowedInputIO[C_SystemAllowedIOCount];
    static const String C_SystemAllowedOutputIO[C_SystemAllowedIOCount];
    static const String C_SystemAllowedInputOutputIO[C_SystemAllowedIOCount];
    static const String (&C_DeviceAllowedInputIO)[C_SystemAllowedIOCount];
    static const String (&C_DeviceAllowedOutputIO)[C_SystemAllowedIOCount];
    static const String (&C_DeviceAllowedInputOutputIO)[C_SystemAllowedIOCount];

    static const String C_ioLabelTag;
    static const String C_ioBaseLabelTag;
    static const String C_ioPointTypeTag;
    static const String C_ioInOutTag;
    static const String C_ioPointNumTag;
    static const String C_ioGroupTypeTag;
    static const String C_ioGroupIndexTag;

    //==============================================================================
    // Object protocol.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    // The element name a kind of point writes around itself; empty for the plain point, which
    // writes none.
    virtual String XgetElementName()                       { return {}; }

    // The IO type a kind of point is made for, with the kind's class name for the log. A kind is
    // made for its type, which its element names: a point read with another type would be written
    // with that type (type 0 not at all) and read back as the kind's own. So a PT other than the
    // kind's own costs only itself: logged with the element, the kind's type kept, the point read
    // on. The plain point (no class name) takes any type.
    struct XOwnPointType
    {
        const char* className = nullptr;
        int ioType = 0;
    };
    virtual XOwnPointType XgetOwnPointType() const noexcept    { return {}; }
    bool XpropagateChildModifiedState (bool modified) override;
    XComponent* XgetContainerComponent() override;
    void XupdateParentContainer (XComponent* container) override;
    void XdisconnectComponent() override;
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* component, XComponent* origin, String& label,
                                                      String& message) override;
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* component, XComponent* origin, bool flag,
                                                   String& label) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* component, XComponent* origin,
                                                                 String& label) override;
    // The point's text, then every wire that starts here.
    bool XprintDXF (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    // The label rows: the point's own label, and a label carried downstream (output points only).
    static constexpr KorvelPropertyID C_labelProperty = static_cast<KorvelPropertyID> (73);
    static constexpr KorvelPropertyID C_propagatedLabelProperty = static_cast<KorvelPropertyID> (74);
    void XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem, int& mainCount,
                       int& subCount) override;

    //==============================================================================
    // Identity and labels.
    XIODescription& XgetIOIDPtr() noexcept                  { return description; }
    virtual int XgetPointBehavior()                         { return description.XgetPointBehavior(); }
    int XgetPointIndex() const noexcept                     { return description.XgetPointIndex(); }
    void XsetBehavior (int behaviour) noexcept              { description.XsetPointBehavior (behaviour); }
    // Stores a changed index and renumbers the links that start or end here.
    void XsetPointIndex (int index);

    int XgetPointTypeIndex() const noexcept                 { return pointTypeIndex; }
    void XsetPointTypeIndex (int index) noexcept            { pointTypeIndex = index; }
    KorvelIOGroupType XgetGroupType() const noexcept        { return groupType; }
    void XsetGroupType (KorvelIOGroupType type) noexcept    { groupType = type; }
    int XgetGroupIndex() const noexcept                     { return groupIndex; }
    void XsetGroupIndex (int index) noexcept                { groupIndex = index; }
    int XgetOptionCardSlotNumber() const noexcept           { return slotNumber; }
    void XsetOptionCardSlotNumber (int slot) noexcept       { slotNumber = slot; }
    uint32 XgetLabelColor() const noexcept                  { return labelColour; }
    void XsetLabelColor (uint32 colour) noexcept            { labelColour = colour; }

    // The label, or the base label when there is none.
    const String& XgetPointLabelPointer() const noexcept    { return label.isEmpty() ? baseLabel : label; }
    String XgetPointLabel() const                           { return XgetPointLabelPointer(); }
    const String& XgetPointBaseLabel() const noexcept       { return baseLabel; }
    void XsetPointBaseLabel (const String& text)            { baseLabel = text; }
    // A label of white space only is no label.
    void XsetPointLabel (const String& text);

    unsigned short XgetConnectivityCompID();
    bool XisConnected() const noexcept                      { return connected; }

    // Asks for the lines a walk over the wiring reads (the kind, the description, the wire lists
    // and the connected flag), ahead of a walk over many points.
    void XprefetchWiring() const noexcept
    {
        XPrefetch::XprefetchLine (this);
        XPrefetch::XprefetchLine (&description);
        XPrefetch::XprefetchLine (&inputLink);
        XPrefetch::XprefetchLine (&connected);
    }

    Array<XLink*>& XgetOutputLinks() noexcept               { return outputLinks; }
    Array<XLink*>& XgetInOutSourceLinks() noexcept          { return inOutSourceLinks; }
    Array<XLink*>& XgetInOutDestLinks() noexcept            { return inOutDestLinks; }
    XLink* XgetInputLink() const noexcept                   { return inputLink; }

    void XaddIOListener (XIOListener* listener);
    void XremoveIOListener (XIOListener* listener);

    //==============================================================================
    // Registering links. Each refuses a point of the wrong behaviour; the source lists record
    // the change for undo when the point's container is undoable.
    virtual bool XaddOutputLink (XLink* link);
    virtual bool XaddInOutSourceLink (XLink* link);
    virtual bool XaddInOutDestLink (XLink* link);
    virtual bool XaddInputLink (XLink* link);
    virtual bool XremoveOutputLink (XLink* link);
    virtual bool XremoveInOutSourceLink (XLink* link);
    virtual bool XremoveInOutDestLink (XLink* link);
    virtual bool XremoveInputLink (XLink* link);

    // The object ID of the link kind this point creates.
    virtual KorvelObjectID XgetLinkObjectID();

    // The point as a compilable point, or null. The compile asks this of every point it passes
    // on every step, where a cast through the deep point hierarchies would cost more than the step.
    virtual XCompilableIO* XasCompilableIO() noexcept        { return nullptr; }

    bool XcheckLinkAlreadyExists (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex);
    XLink* XgetOutputLinkComponent (unsigned short destID, int destIndex);
    XLink* XgetInputAndOutputLinkComponent (unsigned short destID, int destIndex);

    // Drops repeated output links, keeping the first of equal ones; false when any was dropped.
    bool XremoveDuplicateOutputLinks();

    // Wire tags of an output point's links.
    bool XhasLinkTag (String& name);
    bool XapplyLinkTagName (const String& name);
    bool XcheckLinkTagName (const String& name);

    //==============================================================================
    // Creating links from this point (output links from an output point, in-out links from an
    // input-output point); null (logged) when the source is not this point's component or the
    // destination refuses. The variants with a position take the route of `existing` moved by (dx, dy).
    XLink* XcreateNewOutputLink (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex);
    XLink* XcreateNewInputAndOutputSourceLink (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex);
    XLink* XcreateNewOutputLinkWithExistingPosition (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex,
                                                     XLink* existing, int dx, int dy);
    XLink* XcreateNewInputAndOutputSourceLinkWithExistingPosition (unsigned short sourceID, int sourceIndex, unsigned short destID,
                                                                   int destIndex, XLink* existing, int dx, int dy);

    // Used by the undo stack: take a link out of the model, and put a removed one back.
    virtual void XdeleteOutputLinkFromDataModel (XComponent* link);
    virtual void XdeleteInputAndOutputLinkFromDataModel (XComponent* link);
    virtual XLink* XreConnectRemovedOutputLink (XComponent* link);
    virtual XLink* XreConnectRemovedInputAndOutputLink (XComponent* link);

    // Re-connection after a load, and re-creation of a copied point's wires after a paste.
    bool XreConnectIOLinks();
    bool XreConnectIOLinksFromPastedObjects (XIO* copied, const Array<unsigned short>& oldIDs, const Array<unsigned short>& newIDs,
                                             int dx, int dy);

    XLink* XgetOutputLinkToRemoteIOPoint (XIO* remote);

    // True when no wire from here closes a loop back to `target`.
    bool XcheckLinkLoop (XComponent* target, bool flag, int passNumber);

protected:
    Array<XIOListener*>& xgetIOListeners() noexcept    { return listeners; }
    bool xdrawPin (FileOutputStream* stream, unsigned int& handle, Point<int> corner, XPinShape shape, unsigned int colour);

    // A point kind's element: the kind's prefix with _IN, _OUT or (any other behaviour) _INOUT,
    // and the point written inside it, the end tag on a line of its own when asked.
    String xgetElementName (const char* prefix);
    bool xupdateXMLElement (FileOutputStream* stream, const char* prefix, bool endTagOnNewLine, bool first, bool second, bool third);

    // The same for a kind whose attributes are the point's own (its XupdateXMLAttribute is
    // final and the point's): a project has thousands of points, so the opening tag is gathered
    // whole, and a point without wires goes out in one write.
    bool xupdatePointElement (FileOutputStream* stream, const char* prefix, bool endTagOnNewLine, bool first, bool second, bool third);

    // The attributes XIO::XupdateXMLAttribute writes, gathered into the caller's pieces.
    bool xgatherPointAttributes (XXMLPieces& pieces) const;

private:
    const char* xgetElementSuffix();
    // The wires this point writes: every output wire and every in-out source wire.
    bool xupdateLinksXML (FileOutputStream* stream, bool first, bool second, bool third);

    XIODescription description;
    Array<XLink*> outputLinks;        // owned
    XLink* inputLink = nullptr;       // not owned
    Array<XLink*> inOutSourceLinks;   // owned
    Array<XLink*> inOutDestLinks;     // not owned
    Array<XIOListener*> listeners;
    String label;
    String baseLabel;
    int pointTypeIndex = 0;
    KorvelIOGroupType groupType {};
    int groupIndex = 0;
    int slotNumber = -1;
    bool connected = false;
    uint32 labelColour = 0xFFFFFFFF;

    void xupdateConnected() noexcept;
    bool xcheckBehaviour (bool allowed, const char* message);
    bool xaddSourceLink (Array<XLink*>& list, XLink* link, const char* alreadyMessage);
    bool xremoveLink (Array<XLink*>& list, XLink* link, bool recordUndo, const char* missingMessage);
    void xpushUndo (bool added, XLink* link);
    void xdeleteOwnedLinks();
protected:
    // Reads the link children of the given element name into the source list of this point.
    bool xloadLinkChildren (XmlElement* element, const String& linkTag);
private:
    XLink* xcreateLink (bool inOut, unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex,
                        XLink* existing, int dx, int dy, const String& prefix);
    void xdeleteFromDataModel (XComponent* object, bool inOut);
    XLink* xreConnectRemoved (XComponent* object, bool inOut, const String& prefix);

    JUCE_LEAK_DETECTOR (XIO)
};
