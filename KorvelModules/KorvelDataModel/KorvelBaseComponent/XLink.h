#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"
#include "KorvelUtility/XPrefetch.h"

// The kind of a link by its source point.
enum KorvelLinkBehavior : int
{
    KorvelLinkBehaviorOutput = 0,   // starts at an output point
    KorvelLinkBehaviorInOut = 1     // starts at an input-output point
};

// The routing shape of a link; tied to the number of bend points it uses.
enum KorvelLinkType : int
{
    KorvelLinkTypeNone = 0,
    KorvelLinkTypeStraight = 1,   // no bend point
    KorvelLinkTypeTwoPoints = 2,
    KorvelLinkTypeFourPoints = 3,
    KorvelLinkTypeSixPoints = 4
};

/*  A wire between two IO points, by component ID and point index. The link belongs to its
    source point, which creates, writes, restores and deletes it; the destination point only
    refers to it. It keeps the drawn route (start, end and up to six bend points) and an
    optional wire tag. A concrete link kind writes its element name around XupdateXML. */
class XConnectivityComponent;
class XIO;
class XCompilableLink;

class XLink : public XComponent
{
public:
    XLink() = default;
    ~XLink() override = default;

    static constexpr int C_maxBendPoints = 6;

    //==============================================================================
    // Object protocol.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    // One polyline through the start, the bend points in use and the end, placed by the origin
    // of the container being drawn.
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;
    XComponent* XgetContainerComponent() override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    // The rows of the wire: the labels of its ends, one label for both ends, and its tag name.
    static constexpr KorvelPropertyID C_sourceLabelProperty = static_cast<KorvelPropertyID> (35);
    static constexpr KorvelPropertyID C_destinationLabelProperty = static_cast<KorvelPropertyID> (36);
    static constexpr KorvelPropertyID C_bothLabelsProperty = static_cast<KorvelPropertyID> (37);
    static constexpr KorvelPropertyID C_tagNameProperty = static_cast<KorvelPropertyID> (199);
    void XdisconnectComponent() override;
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* component, XComponent* origin, String& label,
                                                      String& message) override;
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* component, XComponent* origin, bool flag,
                                                   String& label) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* component, XComponent* origin,
                                                                 String& label) override;
    void XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem, int& mainCount,
                       int& subCount) override;

    // Stores the ends of a new link and registers it at its destination point; false (logged)
    // when the destination refuses it, and the source point then drops the link.
    virtual bool XinitializeNewLink (KorvelLinkBehavior linkBehaviour, unsigned short sourceID, int sourceIdx,
                                     unsigned short destID, int destIdx);

    // Finds both components again by ID in the link's container and registers the link at its
    // destination point; true without a container or destination.
    bool XreConnectLinks();

    // One side only, keeping the component reference; false (logged) when refused.
    bool xdisconnectSource();
    bool xdisconnectDestination();

    XIO* XgetSourceIOObject() const;
    XIO* XgetDestinationIOObject() const;
    // The components at the two ends, once the link is connected; null before.
    XConnectivityComponent* XgetSourceComponent() const noexcept         { return sourceComponent; }
    XConnectivityComponent* XgetDestinationComponent() const noexcept    { return destinationComponent; }
    // 0 input, 1 output, 2 input-output; 99 when the component or the point is missing.
    int XgetSourceIOBehavior() const;
    int XgetDestIOBehavior() const;

    // True (no loop) without a destination; else the destination component's answer.
    bool XcheckLinkLoop (XComponent* target, bool flag, int passNumber);

    // Wire tags: only an output-to-input link can be one.
    bool XsupportWireTag() const;
    bool XsourceHasLinkTag (String& name) const;
    bool XcheckLinkTagName (String& name);
    bool XapplyLinkTagName (const String& name);

    //==============================================================================
    // Used by the undo stack: looks the source component up in the link's container, makes its
    // source point the link's parent and returns it; null when it cannot be found.
    virtual XBaseObject* XreObtainSourceIOObject();

    // True when `other` joins the same source and destination points.
    virtual bool XisSameLink (XLink* other);

    // The link as a compilable link, or null: the compile's steps cross every wire, and this
    // answers without a cast through the link hierarchy.
    virtual XCompilableLink* XasCompilableLink() noexcept    { return nullptr; }
    bool XisSameLink (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex) const noexcept;

    // Asks for the lines a walk over the wires reads (the kind, the ends by ID and index, the
    // destination component), ahead of a walk over many wires.
    void XprefetchEnds() const noexcept
    {
        XPrefetch::XprefetchLine (this);
        XPrefetch::XprefetchLine (&destCompID);
        XPrefetch::XprefetchLine (&destIndex);
        XPrefetch::XprefetchLine (&destinationComponent);
    }

    virtual unsigned short XgetSourceCompID()    { return sourceCompID; }
    virtual unsigned short XgetDestCompID()      { return destCompID; }
    virtual int XgetSourceIndex()                { return sourceIndex; }
    virtual int XgetDestIndex()                  { return destIndex; }

    //==============================================================================
    KorvelLinkBehavior XgetLinkBehavior() const noexcept    { return behaviour; }
    KorvelLinkType XgetLinkType() const noexcept            { return linkType; }
    int XgetLinkStartX() const noexcept                     { return startX; }
    int XgetLinkStartY() const noexcept                     { return startY; }
    int XgetLinkEndX() const noexcept                       { return endX; }
    int XgetLinkEndY() const noexcept                       { return endY; }
    int XgetNumberOfPoints() const noexcept                 { return numberOfPoints; }
    bool XisLinkPositioned() const noexcept                 { return positioned; }
    bool XisWireTag() const noexcept                        { return wireTag; }
    const String& XgetWireTagName() const noexcept          { return wireTagName; }
    const int* XgetPointsX() const noexcept                 { return pointsX; }
    const int* XgetPointsY() const noexcept                 { return pointsY; }

    void XgetConnectivityInfo (unsigned short& sourceID, int& sourceIdx, unsigned short& destID, int& destIdx) const noexcept;
    void XgetLinkDataInfo (int& linkBehaviour, int& type, int& sx, int& sy, int& ex, int& ey) const noexcept;

    //==============================================================================
    void XsetLinkBehavior (KorvelLinkBehavior newBehaviour) noexcept    { behaviour = newBehaviour; }
    void XsetStartPoint (int x, int y) noexcept                         { startX = x; startY = y; }
    void XsetEndPoint (int x, int y) noexcept                           { endX = x; endY = y; }
    void XsetPoints (int index, int x, int y) noexcept;
    void XsetLinkPositioned (bool flag) noexcept                        { positioned = flag; }

    // Type and number of points always go together: each setter also sets the other.
    void XsetLinkType (int type) noexcept;
    void XsetNumberOfPoints (int count) noexcept;

    // These two store only a changed value and then tell the link's views.
    void XsetSourceIndex (int index);
    void XsetDestIndex (int index);

    // Stores the flag and, when it is set, the name (else the empty text); tells the views.
    void XsetWireTag (bool flag, const String& name);

    //==============================================================================
    // Route copies; nothing happens for a null target. The offset moves the start, the end and
    // the bend points in use; the unused ones are copied unchanged.
    void XcopyLinkPosition (XLink* target) const;
    void XcopyLinkPositionWithOffset (XLink* target, int dx, int dy) const;

    //==============================================================================
    static const String C_linkBehaviorTag;
    static const String C_linkSourceCompIDTag;
    static const String C_linkDestCompIDTag;
    static const String C_linkSourceOutIndexTag;
    static const String C_linkDestInIndexTag;
    static const String C_linkXStartTag;
    static const String C_linkYStartTag;
    static const String C_linkXEndTag;
    static const String C_linkYEndTag;
    static const String C_linkTypeTag;
    static const String C_linkIsTagTag;
    static const String C_linkTagNameTag;
    static const String C_linkPointTag;
    static const String C_linkXCoordTag;
    static const String C_linkYCoordTag;

protected:
    // Writes the link inside an element of the given name, as every link kind is saved; an empty
    // name writes the plain link's attributes only.
    bool xupdateXMLElement (FileOutputStream* stream, const char* elementName, bool first, bool second, bool third);

private:
    unsigned short sourceCompID = 0;
    unsigned short destCompID = 0;
    int sourceIndex = 0;
    int destIndex = 0;
    KorvelLinkBehavior behaviour = KorvelLinkBehaviorOutput;
    int startX = 0, startY = 0, endX = 0, endY = 0;
    int pointsX[C_maxBendPoints] {};
    int pointsY[C_maxBendPoints] {};
    KorvelLinkType linkType = KorvelLinkTypeNone;
    int numberOfPoints = 0;
    bool positioned = false;
    bool wireTag = false;
    String wireTagName;
    XConnectivityComponent* sourceComponent = nullptr;        // not owned; set by re-connecting
    XConnectivityComponent* destinationComponent = nullptr;   // not owned

    void xcopyFields (XLink& target) const;

    JUCE_LEAK_DETECTOR (XLink)
};
