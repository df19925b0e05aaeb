#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelID/XBOMData.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XNumberAttributes.h"
#include "KorvelUtility/XXMLUtility.h"

const String XLink::C_linkBehaviorTag (" B=\"");
const String XLink::C_linkSourceCompIDTag (" SRCID=\"");
const String XLink::C_linkDestCompIDTag (" DSTID=\"");
const String XLink::C_linkSourceOutIndexTag (" SRCIDX=\"");
const String XLink::C_linkDestInIndexTag (" DSTIDX=\"");
const String XLink::C_linkXStartTag (" SX=\"");
const String XLink::C_linkYStartTag (" SY=\"");
const String XLink::C_linkXEndTag (" EX=\"");
const String XLink::C_linkYEndTag (" EY=\"");
const String XLink::C_linkTypeTag (" T=\"");
const String XLink::C_linkIsTagTag (" TAG=\"");
const String XLink::C_linkTagNameTag (" TAG_N=\"");
const String XLink::C_linkPointTag (" P");
const String XLink::C_linkXCoordTag ("X=\"");
const String XLink::C_linkYCoordTag ("Y=\"");

namespace
{
    // A component ID from a file outside 0..65535 is taken as none: wrapping it would join the
    // wire to an unrelated component.
    unsigned short xreadComponentID (XmlElement* element, const char* name)
    {
        const int value = element->getIntAttribute (name, 0);
        if (value >= 0 && value <= 65535)
            return static_cast<unsigned short> (value);

        XLogger::Xlog (XLogLevelError, "XLink::XloadXMLAttribute: component ID out of range, taken as none :" + String (value));
        return 0;
    }
}

//==============================================================================
void XLink::XobjectInitialize()
{
    sourceCompID = destCompID = 0;
    sourceIndex = destIndex = 0;
    behaviour = KorvelLinkBehaviorOutput;
    startX = startY = endX = endY = 0;
    std::fill (std::begin (pointsX), std::end (pointsX), 0);
    std::fill (std::begin (pointsY), std::end (pointsY), 0);
    linkType = KorvelLinkTypeNone;
    numberOfPoints = 0;
    positioned = false;
    wireTag = false;
    wireTagName.clear();
    sourceComponent = destinationComponent = nullptr;
    XComponent::XobjectInitialize();
}

void XLink::xcopyFields (XLink& target) const
{
    target.sourceCompID = sourceCompID;
    target.destCompID = destCompID;
    target.sourceIndex = sourceIndex;
    target.destIndex = destIndex;
    target.behaviour = behaviour;
    XcopyLinkPosition (&target);
    target.wireTag = wireTag;
    target.wireTagName = wireTagName;
}

void XLink::XobjectClone (XBaseObject* target, bool flag)
{
    XComponent::XobjectClone (target, flag);

    auto* link = dynamic_cast<XLink*> (target);
    if (link == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XLink::XobjectClone: Invalid object type!");
        return;
    }

    xcopyFields (*link);
}

//==============================================================================
bool XLink::XloadXMLAttribute (XmlElement* element)
{
    if (! XComponent::XloadXMLAttribute (element))
        return false;

    behaviour = static_cast<KorvelLinkBehavior> (element->getIntAttribute ("B", 0));
    sourceCompID = xreadComponentID (element, "SRCID");
    destCompID = xreadComponentID (element, "DSTID");
    sourceIndex = element->getIntAttribute ("SRCIDX", 0);
    destIndex = element->getIntAttribute ("DSTIDX", 0);
    startX = element->getIntAttribute ("SX", 0);
    startY = element->getIntAttribute ("SY", 0);
    endX = element->getIntAttribute ("EX", 0);
    endY = element->getIntAttribute ("EY", 0);
    wireTag = element->getStringAttribute ("TAG") == "TRUE";
    wireTagName = element->getStringAttribute ("TAG_N");
    XsetLinkType (element->getIntAttribute ("T", 0));

    for (int i = 0; i < C_maxBendPoints; ++i)
    {
        pointsX[i] = element->getIntAttribute ("P" + String (i) + "X", 0);
        pointsY[i] = element->getIntAttribute ("P" + String (i) + "Y", 0);

        // The route itself is not saved as a flag: a stored bend point means the wire has one.
        if (pointsX[i] != 0 || pointsY[i] != 0)
            positioned = true;
    }

    return true;
}

bool XLink::XupdateXMLAttribute (FileOutputStream* stream, bool, bool)
{
    // A project has thousands of wires: the attributes are gathered and go out in one write.
    XXMLPieces pieces;
    if (! xgatherComponentAttributes (pieces))
        return false;

    // The numbers, those other than zero, go to the gathering in one piece.
    static const XNumberAttributes::XOpener openers[] = { XNumberAttributes::XOpener (C_linkBehaviorTag),
                                                          XNumberAttributes::XOpener (C_linkSourceCompIDTag),
                                                          XNumberAttributes::XOpener (C_linkDestCompIDTag),
                                                          XNumberAttributes::XOpener (C_linkSourceOutIndexTag),
                                                          XNumberAttributes::XOpener (C_linkDestInIndexTag),
                                                          XNumberAttributes::XOpener (C_linkXStartTag),
                                                          XNumberAttributes::XOpener (C_linkYStartTag),
                                                          XNumberAttributes::XOpener (C_linkXEndTag),
                                                          XNumberAttributes::XOpener (C_linkYEndTag),
                                                          XNumberAttributes::XOpener (C_linkTypeTag) };
    const int numbers[] = { (int) behaviour, (int) sourceCompID, (int) destCompID, sourceIndex, destIndex,
                            startX, startY, endX, endY, (int) linkType };
    static_assert (std::size (numbers) == std::size (openers));
    XNumberAttributes run (pieces);
    for (size_t i = 0; i < std::size (numbers); ++i)
        if (numbers[i] != 0 && ! run.Xadd (openers[i], numbers[i]))
            return false;
    if (! run.Xflush())
        return false;

    if (wireTag && ! pieces.appendTagged (C_linkIsTagTag, XXMLUtility::C_strue))
        return false;

    if (wireTagName.isNotEmpty() && ! pieces.appendTaggedEscaped (C_linkTagNameTag, wireTagName))
        return false;

    // Most wires are straight: a bend point costs nothing until it is set.
    for (int i = 0; i < C_maxBendPoints; ++i)
        if ((pointsX[i] != 0 && ! pieces.appendIndexedNumber (C_linkPointTag, i, C_linkXCoordTag, pointsX[i]))
            || (pointsY[i] != 0 && ! pieces.appendIndexedNumber (C_linkPointTag, i, C_linkYCoordTag, pointsY[i])))
            return false;

    return pieces.writeTo (stream);
}

bool XLink::xupdateXMLElement (FileOutputStream* stream, const char* elementName, bool first, bool second, bool third)
{
    if (*elementName == 0)
        return XLink::XupdateXML (stream, first, second, third);

    return XXMLUtility::XappendJoined (stream, { "\n<", elementName })
        && XLink::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendJoined (stream, { "\n</", elementName, ">" });
}

//==============================================================================
XComponent* XLink::XgetContainerComponent()
{
    auto* point = dynamic_cast<XComponent*> (XgetParent());
    return point != nullptr ? point->XgetContainerComponent() : nullptr;
}

namespace
{
    XConnectivityComponent* xfindComponent (XBaseContainer* container, unsigned short id)
    {
        return dynamic_cast<XConnectivityComponent*> (container->XgetChildComponent (id));
    }
}

bool XLink::XinitializeNewLink (KorvelLinkBehavior linkBehaviour, unsigned short sourceID, int sourceIdx, unsigned short destID,
                                int destIdx)
{
    behaviour = linkBehaviour;
    sourceCompID = sourceID;
    sourceIndex = sourceIdx;
    destCompID = destID;
    destIndex = destIdx;
    linkType = KorvelLinkTypeNone;   // the number of points stays as it was

    if (XreConnectLinks())
        return true;

    XLogger::Xlog (XLogLevelError, "XLink::XinitializeNewLink: Error connecting link! Abourt link add");
    return false;
}

bool XLink::XreConnectLinks()
{
    auto* container = dynamic_cast<XBaseContainer*> (XgetContainerComponent());
    if (container == nullptr)
        return true;

    // A missing component leaves that side as it was: the link survives a load unresolved.
    if (sourceCompID != 0)
    {
        if (auto* found = xfindComponent (container, sourceCompID))
        {
            if (sourceComponent != nullptr && sourceComponent != found)
                XLogger::Xlog (XLogLevelWarning, "XLink::XreConnectLinks: Reconnecting with a different source object");
            sourceComponent = found;
        }
    }

    if (destCompID == 0)
        return true;

    auto* found = xfindComponent (container, destCompID);
    if (found == nullptr)
        return true;

    if (destinationComponent != nullptr && destinationComponent != found)
        XLogger::Xlog (XLogLevelWarning, "XLink::XreConnectLinks: Reconnecting with a different destination object");

    const String id (static_cast<int> (destCompID));
    auto* point = found->XgetInputPoint (destIndex);
    if (point == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XLink::XreConnectLinks: Cannot get point. Error connecting inputs for destination object :" + id);
        return false;
    }

    switch (point->XgetPointBehavior())
    {
        case KorvelIOBehaviorInput:
            if (! found->XconnectInputPoint (destIndex, this))
            {
                XLogger::Xlog (XLogLevelError, "XLink::XreConnectLinks: Error connecting inputs for destination object :" + id);
                return false;
            }
            break;

        case KorvelIOBehaviorInOut:
            if (! found->XconnectInOutDestPoint (destIndex, this))
            {
                XLogger::Xlog (XLogLevelError, "XLink::XreConnectLinks: Error connecting inout for destination object :" + id);
                return false;
            }
            break;

        default:
            XLogger::Xlog (XLogLevelError, "XLink::XreConnectLinks: Invlid type. Error connecting inputs for destination object :" + id);
            return false;
    }

    destinationComponent = found;
    return true;
}

XBaseObject* XLink::XreObtainSourceIOObject()
{
    auto* container = dynamic_cast<XBaseContainer*> (XgetContainerComponent());
    if (container == nullptr || sourceCompID == 0)
        return nullptr;

    auto* found = xfindComponent (container, sourceCompID);
    if (found == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XLink::XreObtainSourceDestintaionIOObject: Source Component Not found for ID :"
                                           + String (static_cast<int> (sourceCompID)));
        return nullptr;
    }

    sourceComponent = found;
    auto* point = XgetSourceIOObject();
    xreParentObject (point);
    return point;
}

void XLink::XdisconnectComponent()
{
    if (destinationComponent != nullptr)
    {
        if (XgetDestIOBehavior() == KorvelIOBehaviorInOut)
            destinationComponent->XdisconnectInOutDestPoint (destIndex, this);
        else
            destinationComponent->XdisconnectInputPoint (destIndex, this);
        destinationComponent = nullptr;
    }

    if (sourceComponent != nullptr)
    {
        if (behaviour == KorvelLinkBehaviorInOut)
            sourceComponent->XdisconnectInOutSourcePoint (sourceIndex, this);
        else
            sourceComponent->XdisconnectOutputPoint (sourceIndex, this);
        sourceComponent = nullptr;
    }
}

bool XLink::xdisconnectSource()
{
    if (sourceComponent == nullptr)
        return false;

    const bool done = behaviour == KorvelLinkBehaviorInOut ? sourceComponent->XdisconnectInOutSourcePoint (sourceIndex, this)
                                                           : sourceComponent->XdisconnectOutputPoint (sourceIndex, this);
    if (! done)
        XLogger::Xlog (XLogLevelError, "XLink::xdisconnectSource: Error removing source connection of link");
    return done;
}

bool XLink::xdisconnectDestination()
{
    if (destinationComponent == nullptr)
        return false;

    const bool done = XgetDestIOBehavior() == KorvelIOBehaviorInOut ? destinationComponent->XdisconnectInOutDestPoint (destIndex, this)
                                                                    : destinationComponent->XdisconnectInputPoint (destIndex, this);
    if (! done)
        XLogger::Xlog (XLogLevelError, "XLink::xdisconnectDestination: Error removing destination connection of link");
    return done;
}

XIO* XLink::XgetSourceIOObject() const
{
    if (sourceComponent == nullptr)
        return nullptr;
    return behaviour != KorvelLinkBehaviorOutput ? sourceComponent->XgetInputPoint (sourceIndex)
                                                 : sourceComponent->XgetOutputPoint (sourceIndex);
}

XIO* XLink::XgetDestinationIOObject() const
{
    return destinationComponent != nullptr ? destinationComponent->XgetInputPoint (destIndex) : nullptr;
}

int XLink::XgetSourceIOBehavior() const
{
    auto* point = XgetSourceIOObject();
    return point != nullptr ? point->XgetPointBehavior() : 99;
}

int XLink::XgetDestIOBehavior() const
{
    auto* point = XgetDestinationIOObject();
    return point != nullptr ? point->XgetPointBehavior() : 99;
}

bool XLink::XcheckLinkLoop (XComponent* target, bool flag, int passNumber)
{
    return destinationComponent == nullptr || destinationComponent->XcheckLinkLoop (target, flag, passNumber);
}

bool XLink::XsupportWireTag() const
{
    return XgetSourceIOBehavior() == KorvelIOBehaviorOutput && XgetDestIOBehavior() == KorvelIOBehaviorInput;
}

bool XLink::XsourceHasLinkTag (String& name) const
{
    auto* point = XgetSourceIOObject();
    return point != nullptr && point->XhasLinkTag (name);
}

bool XLink::XcheckLinkTagName (String& name)
{
    auto* point = XgetSourceIOObject();
    auto* container = dynamic_cast<XBaseContainer*> (XgetContainerComponent());
    return point != nullptr && container != nullptr && container->XcheckLinkTagName (name, point);
}

bool XLink::XapplyLinkTagName (const String& name)
{
    auto* point = XgetSourceIOObject();
    return point != nullptr && point->XapplyLinkTagName (name);
}

bool XLink::XisSameLink (XLink* other)
{
    return other != nullptr
        && XisSameLink (other->XgetSourceCompID(), other->XgetSourceIndex(), other->XgetDestCompID(), other->XgetDestIndex());
}

bool XLink::XisSameLink (unsigned short sourceID, int sourceIdx, unsigned short destID, int destIdx) const noexcept
{
    return sourceCompID == sourceID && sourceIndex == sourceIdx && destCompID == destID && destIndex == destIdx;
}

void XLink::XgetConnectivityInfo (unsigned short& sourceID, int& sourceIdx, unsigned short& destID, int& destIdx) const noexcept
{
    sourceID = sourceCompID;
    sourceIdx = sourceIndex;
    destID = destCompID;
    destIdx = destIndex;
}

void XLink::XgetLinkDataInfo (int& linkBehaviour, int& type, int& sx, int& sy, int& ex, int& ey) const noexcept
{
    linkBehaviour = behaviour;
    type = linkType;
    sx = startX;
    sy = startY;
    ex = endX;
    ey = endY;
}

//==============================================================================
void XLink::XsetPoints (int index, int x, int y) noexcept
{
    if (index < 0 || index >= C_maxBendPoints)
        return;

    pointsX[index] = x;
    pointsY[index] = y;
}

void XLink::XsetLinkType (int type) noexcept
{
    linkType = static_cast<KorvelLinkType> (type);

    switch (type)
    {
        case KorvelLinkTypeTwoPoints:   numberOfPoints = 2; break;
        case KorvelLinkTypeFourPoints:  numberOfPoints = 4; break;
        case KorvelLinkTypeSixPoints:   numberOfPoints = 6; break;
        default:                        numberOfPoints = 0; break;
    }
}

void XLink::XsetNumberOfPoints (int count) noexcept
{
    numberOfPoints = count;

    switch (count)
    {
        case 0:  linkType = KorvelLinkTypeStraight; break;
        case 2:  linkType = KorvelLinkTypeTwoPoints; break;
        case 4:  linkType = KorvelLinkTypeFourPoints; break;
        case 6:  linkType = KorvelLinkTypeSixPoints; break;
        default: linkType = KorvelLinkTypeNone; break;
    }
}

void XLink::XsetSourceIndex (int index)
{
    if (index == sourceIndex)
        return;

    sourceIndex = index;
    XinvokeDataModelUpdatedCallback();
}

void XLink::XsetDestIndex (int index)
{
    if (index == destIndex)
        return;

    destIndex = index;
    XinvokeDataModelUpdatedCallback();
}

void XLink::XsetWireTag (bool flag, const String& name)
{
    wireTag = flag;
    wireTagName = flag ? name : String();
    XinvokeDataModelUpdatedCallback();
}

//==============================================================================
void XLink::XcopyLinkPosition (XLink* target) const
{
    XcopyLinkPositionWithOffset (target, 0, 0);
}

void XLink::XcopyLinkPositionWithOffset (XLink* target, int dx, int dy) const
{
    if (target == nullptr)
        return;

    target->startX = startX + dx;
    target->startY = startY + dy;
    target->endX = endX + dx;
    target->endY = endY + dy;

    // Only the bend points in use move with the wire; a count from a file may exceed six.
    const int moved = jlimit (0, C_maxBendPoints, numberOfPoints);
    for (int i = 0; i < C_maxBendPoints; ++i)
    {
        target->pointsX[i] = pointsX[i] + (i < moved ? dx : 0);
        target->pointsY[i] = pointsY[i] + (i < moved ? dy : 0);
    }

    target->linkType = linkType;
    target->numberOfPoints = numberOfPoints;
    target->positioned = positioned;
}

void XLink::XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem, int& mainCount,
                          int& subCount)
{
    if (entry == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XLink::XfillBOMList: null bomData");
        return;
    }

    XComponent::XfillBOMList (entry, addToList, added, list, mainItem, mainCount, subCount);
    added = true;
}

//==============================================================================
bool XLink::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent*, XComponent* origin, String& label, String& message)
{
    auto* point = XgetDestinationIOObject();
    return point == nullptr || point->XtriggerConnectivityComponentCheckLabelName (propagate, point, origin, label, message);
}

bool XLink::XtriggerConnectivityComponentLabelChange (bool propagate, XComponent*, XComponent* origin, bool flag, String& label)
{
    auto* point = XgetDestinationIOObject();
    if (point == nullptr)
        return true;

    if (! point->XtriggerConnectivityComponentLabelChange (propagate, point, origin, flag, label))
        return false;

    point->XtriggerSizableComponentDataModelUpdatedCallback();
    return true;
}

bool XLink::XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent*, XComponent* origin, String& label)
{
    auto* point = XgetDestinationIOObject();
    return point == nullptr || point->XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, point, origin, label);
}

//==============================================================================
bool XLink::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    // The source row names the source component's output point, as the wire views show it.
    auto* source = sourceComponent != nullptr ? sourceComponent->XgetOutputPoint (sourceIndex) : nullptr;
    if (source != nullptr)
        list.XaddPropertyData (C_sourceLabelProperty, ! editing, source->XgetPointLabel());

    if (auto* destination = XgetDestinationIOObject())
    {
        list.XaddPropertyData (C_destinationLabelProperty, ! editing, destination->XgetPointLabel());
        list.XaddPropertyData (C_bothLabelsProperty, ! editing, String());
    }

    if (wireTag)
        list.XaddPropertyData (C_tagNameProperty, ! editing, wireTagName);
    return true;
}

namespace
{
    bool xcheckLabel (XIO* point, bool propagate, String& label, String& message)
    {
        return point->XtriggerConnectivityComponentCheckLabelName (propagate, point, point, label, message);
    }

    void xapplyLabel (XIO* point, bool propagate, String& label)
    {
        point->XtriggerConnectivityComponentLabelChange (propagate, point, point, false, label);
        point->XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, point, point, label);
        point->XtriggerSizableComponentDataModelUpdatedCallback();
    }
}

bool XLink::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != C_sourceLabelProperty && id != C_destinationLabelProperty && id != C_bothLabelsProperty)
        return false;

    String label = value.toString();
    String message;
    auto* source = sourceComponent != nullptr ? sourceComponent->XgetOutputPoint (sourceIndex) : nullptr;
    auto* destination = XgetDestinationIOObject();

    if (id == C_bothLabelsProperty)
    {
        if (source == nullptr || destination == nullptr)
            return false;
        if (! xcheckLabel (source, false, label, message) || ! xcheckLabel (destination, true, label, message))
        {
            xshowWarningMessage (message);
            return false;
        }
        xapplyLabel (source, false, label);
        xapplyLabel (destination, true, label);
    }
    else
    {
        auto* point = id == C_sourceLabelProperty ? source : destination;
        if (point == nullptr)
            return false;
        if (! xcheckLabel (point, false, label, message))
        {
            xshowWarningMessage (message);
            return false;
        }
        xapplyLabel (point, false, label);
    }

    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XLink::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle, unsigned int colour)
{
    if (! XComponent::XprintDXFAttribute (stream, origin, extent, handle, colour))
        return false;

    const auto* writer = XDxfDocWriter::XgetInstance();
    const auto place = [writer] (int px, int py) { return Point<int> (writer->containerOriginX + px, writer->containerOriginY - py); };

    Array<Point<int>> route { place (startX, startY) };
    for (int k = 0; k < jlimit (0, (int) C_maxBendPoints, numberOfPoints); ++k)
        route.add (place (pointsX[k], pointsY[k]));
    route.add (place (endX, endY));

    return XDxfDocWriter::XwriteLines (stream, handle, route, colour);
}
