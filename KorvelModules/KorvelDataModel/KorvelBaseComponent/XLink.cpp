#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelUtility/XLogger.h"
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

bool XLink::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    const auto appendNumber = [stream] (const String& tag, int value)
    {
        return value == 0 || XXMLUtility::XappendText (stream, tag + String (value) + C_endQuote);
    };

    if (! (appendNumber (C_linkBehaviorTag, behaviour)
           && appendNumber (C_linkSourceCompIDTag, sourceCompID)
           && appendNumber (C_linkDestCompIDTag, destCompID)
           && appendNumber (C_linkSourceOutIndexTag, sourceIndex)
           && appendNumber (C_linkDestInIndexTag, destIndex)
           && appendNumber (C_linkXStartTag, startX)
           && appendNumber (C_linkYStartTag, startY)
           && appendNumber (C_linkXEndTag, endX)
           && appendNumber (C_linkYEndTag, endY)
           && appendNumber (C_linkTypeTag, linkType)))
        return false;

    if (wireTag && ! XXMLUtility::XappendText (stream, C_linkIsTagTag + "TRUE" + C_endQuote))
        return false;

    if (wireTagName.isNotEmpty()
        && ! XXMLUtility::XappendText (stream, C_linkTagNameTag + XXMLUtility::XconvertTextForXML (wireTagName) + C_endQuote))
        return false;

    for (int i = 0; i < C_maxBendPoints; ++i)
    {
        const String point = C_linkPointTag + String (i);
        if (! (appendNumber (point + C_linkXCoordTag, pointsX[i]) && appendNumber (point + C_linkYCoordTag, pointsY[i])))
            return false;
    }

    return true;
}

//==============================================================================
XBaseObject* XLink::XreObtainSourceIOObject()
{
    // Finding the source point needs the connectivity component's point lists.
    return nullptr;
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
