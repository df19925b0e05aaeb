#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelDataModel/KorvelContainer/XUndoableContainer.h"
#include "KorvelID/XBOMData.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XNumberAttributes.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XPrefetch.h"
#include "KorvelUtility/XXMLUtility.h"
#include <iterator>

const char* const XIO::C_IOTypeName[C_IOTypeCount] = {
    "Audio", "Logic", "Dante", "Net Logic", "Audio", "Logic", "Control", "Net Control", "Control", "Network", "RS232",
    "RS485", "POT", "Dante Detail", "H/W Audio", "H/W Logic", "H/W Control", "Controller Logic", "Controller Numeric",
    "Controller Byte Stream", "USB"
};

const int XIO::C_IOTypeToObjectID[C_IOTypeCount] = {
    280000, 280001, 280002, 280003, 280004, 280005, 280006, 280007, 280008, 280009, 280010,
    280011, 280012, 280013, 280014, 280015, 280016, 280017, 280018, 280019, 280020
};

const String XIO::C_DSPAllowedInputIO[C_DSPAllowedIOCount] = { "LA_IN", "LL_IN", "LC_IN", "PA_IN", "PL_IN", "PC_IN", "SA_IN", "SL_IN", "SC_IN" };
const String XIO::C_DSPAllowedOutputIO[C_DSPAllowedIOCount] = { "LA_OUT", "LL_OUT", "LC_OUT", "PA_OUT", "PL_OUT", "PC_OUT", "SA_OUT", "SL_OUT", "SC_OUT" };
const String XIO::C_DSPAllowedInputOutputIO[C_DSPAllowedIOCount] = { "LA_INOUT", "LL_INOUT", "LC_INOUT", "SA_INOUT", "SL_INOUT", "SC_INOUT", {}, {}, {} };
const String XIO::C_CTLAllowedInputIO[C_CTLAllowedIOCount] = { "CL_IN", "CN_IN", "CB_IN" };
const String XIO::C_CTLAllowedOutputIO[C_CTLAllowedIOCount] = { "CL_OUT", "CN_OUT", "CB_OUT" };
const String XIO::C_CTLAllowedInputOutputIO[C_CTLAllowedIOCount] = { "CL_INOUT", "CN_INOUT", "CB_INOUT" };
const String XIO::C_SystemAllowedInputIO[C_SystemAllowedIOCount] = { "SA_IN", "SL_IN", "SC_IN", "NA_IN", "NL_IN", "NC_IN", "SE_IN", "S232_IN", "S485_IN", "SPOT_IN", "SUSB_IN" };
const String XIO::C_SystemAllowedOutputIO[C_SystemAllowedIOCount] = { "SA_OUT", "SL_OUT", "SC_OUT", "NA_OUT", "NL_OUT", "NC_OUT", "SE_OUT", "S232_OUT", "S485_OUT", "SPOT_OUT", "SUSB_OUT" };
const String XIO::C_SystemAllowedInputOutputIO[C_SystemAllowedIOCount] = { "SA_INOUT", "SL_INOUT", "SC_INOUT", "NA_INOUT", "NL_INOUT", "NC_INOUT", "SE_INOUT", "S232_INOUT", "S485_INOUT", "SPOT_INOUT", "SUSB_INOUT" };
// The device components read the same names as the system view.
const String (&XIO::C_DeviceAllowedInputIO)[C_SystemAllowedIOCount] = XIO::C_SystemAllowedInputIO;
const String (&XIO::C_DeviceAllowedOutputIO)[C_SystemAllowedIOCount] = XIO::C_SystemAllowedOutputIO;
const String (&XIO::C_DeviceAllowedInputOutputIO)[C_SystemAllowedIOCount] = XIO::C_SystemAllowedInputOutputIO;

const String XIO::C_ioLabelTag (" LBL=\"");
const String XIO::C_ioBaseLabelTag (" BLBL=\"");
const String XIO::C_ioPointTypeTag (" PT=\"");
const String XIO::C_ioInOutTag (" IO=\"");
const String XIO::C_ioPointNumTag (" NU=\"");
const String XIO::C_ioGroupTypeTag (" GT=\"");
const String XIO::C_ioGroupIndexTag (" GI=\"");

namespace
{
    constexpr int C_keepPointType = 21;   // a stored type of 21 leaves the type as it was
    constexpr int C_keepBehaviour = 99;   // the same for the behaviour
    constexpr int C_maxPointIndex = 256;  // a point's index and group repetition lie below a list's limit
}

//==============================================================================
XIO::~XIO()
{
    // The destination points are not told: a point is destroyed after it was disconnected or
    // together with its whole container.
    xdeleteOwnedLinks();
}

void XIO::xdeleteOwnedLinks()
{
    for (auto* list : { &outputLinks, &inOutSourceLinks })
    {
        const auto owned = *list;
        list->clear();
        for (auto* link : owned)
            delete link;
    }
}

void XIO::XobjectInitialize()
{
    description = {};
    xdeleteOwnedLinks();
    inputLink = nullptr;
    inOutDestLinks.clear();
    label.clear();
    baseLabel.clear();
    pointTypeIndex = 0;
    groupType = {};
    groupIndex = 0;
    slotNumber = -1;
    connected = false;
    labelColour = 0xFFFFFFFF;
    XComponent::XobjectInitialize();
}

void XIO::XobjectClone (XBaseObject* target, bool deep)
{
    XComponent::XobjectClone (target, deep);

    auto* point = dynamic_cast<XIO*> (target);
    if (point == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XIO::XobjectClone: Invalid object type!");
        return;
    }

    point->description.XcopyFromIDObject (&description);
    point->label = label;
    point->baseLabel = baseLabel;
    point->pointTypeIndex = pointTypeIndex;
    point->groupType = groupType;
    point->groupIndex = groupIndex;
    point->slotNumber = slotNumber;
    point->connected = connected;

    if (! deep)
        return;

    // Deep copies feed a paste only: they are read, never re-connected.
    const auto copyLinks = [this, point, deep] (const Array<XLink*>& from, Array<XLink*>& to)
    {
        for (auto* link : from)
        {
            auto* copy = dynamic_cast<XLink*> (XBaseObject::XcreateObject (XgetLinkObjectID(), point, nullptr));
            if (copy == nullptr)
                continue;
            link->XobjectClone (copy, deep);
            to.add (copy);
        }
    };
    copyLinks (outputLinks, point->outputLinks);
    copyLinks (inOutSourceLinks, point->inOutSourceLinks);
}

//==============================================================================
bool XIO::XloadXMLAttribute (XmlElement* element)
{
    if (! XComponent::XloadXMLAttribute (element))
        return false;

    // Type, behaviour, index and group come from files that reach us over the network; the
    // type and the behaviour select tables and lists, so anything outside their ranges is refused.
    // A number past the int range stays at its end, so that it is refused too and never wraps
    // into the range as another type.
    static const char* const C_pointAttributeNames[] = { "PT", "IO", "NU", "GT", "GI" };
    const auto read = [element] (const char* name, int absent)
    {
        return element->hasAttribute (name) ? XNumberParser::XparseInt (element->getStringAttribute (name)) : absent;
    };
    const int type = read ("PT", C_keepPointType);
    const int behaviour = read ("IO", C_keepBehaviour);
    const int index = read ("NU", 0);
    const int group = read ("GT", 0);
    const int repetition = read ("GI", 0);
    if (! isPositiveAndNotGreaterThan (type, C_keepPointType)
        || (! isPositiveAndBelow (behaviour, (int) KorvelIOBehaviorCount) && behaviour != C_keepBehaviour)
        || ! isPositiveAndBelow (index, C_maxPointIndex) || ! isPositiveAndBelow (group, (int) KorvelIOGroupCount)
        || ! isPositiveAndBelow (repetition, C_maxPointIndex))
    {
        // The values as the file holds them.
        String given;
        for (const char* name : C_pointAttributeNames)
            if (element->hasAttribute (name))
                given << " " << name << "=\"" << element->getStringAttribute (name) << "\"";

        XLogger::Xlog (XLogLevelError, "XIO::XloadXMLAttribute: element " + element->getTagName()
                                           + " refused, point attributes out of range :" + given);
        return false;
    }

    const auto own = XgetOwnPointType();
    if (own.className != nullptr)
    {
        // Only the type is lost, and the point reads on: a warning, not an error of the file.
        if (type != C_keepPointType && type != own.ioType)
            XLogger::Xlog (XLogLevelWarning, String (own.className) + "::XloadXMLAttribute: IO type " + element->getStringAttribute ("PT")
                                                 + " of element " + element->getTagName() + " is not the point's own ("
                                                 + String (own.ioType) + "), kept as its own");
        description.XsetPointType (own.ioType);
    }
    else if (type != C_keepPointType)
    {
        description.XsetPointType (type);
    }
    if (behaviour != C_keepBehaviour)
        description.XsetPointBehavior (behaviour);

    description.XsetPointIndex (index);
    groupType = static_cast<KorvelIOGroupType> (group);
    groupIndex = repetition;
    XsetPointLabel (element->getStringAttribute ("LBL"));
    baseLabel = element->getStringAttribute ("BLBL");
    return true;
}

bool XIO::XloadXML (XmlElement* element)
{
    return XComponent::XloadXML (element) && xloadLinkChildren (element, "LNK");
}

bool XIO::xloadLinkChildren (XmlElement* element, const String& linkTag)
{
    const int behaviour = XgetPointBehavior();
    if (behaviour != KorvelIOBehaviorOutput && behaviour != KorvelIOBehaviorInOut)
        return true;

    const String index (description.XgetPointIndex());
    for (auto* child : element->getChildWithTagNameIterator (linkTag))
    {
        std::unique_ptr<XLink> link (dynamic_cast<XLink*> (XBaseObject::XcreateObject (XgetLinkObjectID(), this, nullptr)));
        if (link == nullptr || ! link->XloadXML (child))
        {
            XLogger::Xlog (XLogLevelError, "XIO::XloadXML: Error loading OLD Link for point #" + index);
            return false;
        }

        if (! (behaviour == KorvelIOBehaviorOutput ? XaddOutputLink (link.get()) : XaddInOutSourceLink (link.get())))
        {
            XLogger::Xlog (XLogLevelError, "XIO::XloadXML: Error Adding OLD Link for point #" + index);
            return false;
        }
        link.release();
    }

    return true;
}

bool XIO::XupdateXMLAttribute (FileOutputStream* stream, bool, bool)
{
    // Every module has its points: the attributes are gathered and go out in one write, without
    // a String made of them.
    XXMLPieces pieces;
    return xgatherPointAttributes (pieces) && pieces.writeTo (stream);
}

bool XIO::xgatherPointAttributes (XXMLPieces& pieces) const
{
    if (! xgatherComponentAttributes (pieces))
        return false;

    const auto appendText = [&pieces] (const String& tag, const String& value)
    {
        return value.isEmpty() || (pieces.append (tag) && pieces.appendEscaped (value) && pieces.append ("\"", 1));
    };
    if (! (appendText (C_ioLabelTag, label) && appendText (C_ioBaseLabelTag, baseLabel)))
        return false;

    // The numbers, those other than zero, go to the gathering in one piece.
    static const XNumberAttributes::XOpener openers[] = { XNumberAttributes::XOpener (C_ioGroupTypeTag), XNumberAttributes::XOpener (C_ioGroupIndexTag),
                                                          XNumberAttributes::XOpener (C_ioPointTypeTag), XNumberAttributes::XOpener (C_ioInOutTag),
                                                          XNumberAttributes::XOpener (C_ioPointNumTag) };
    const int numbers[] = { groupType, groupIndex, description.XgetPointType(), description.XgetPointBehavior(), description.XgetPointIndex() };
    XNumberAttributes run (pieces);
    for (size_t i = 0; i < std::size (numbers); ++i)
        if (numbers[i] != 0 && ! run.Xadd (openers[i], numbers[i]))
            return false;
    return run.Xflush();
}

bool XIO::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    // The wires arrive while the point's own tag is written.
    XPrefetch::XprefetchObjects (outputLinks, sizeof (XLink));
    XPrefetch::XprefetchObjects (inOutSourceLinks, sizeof (XLink));
    return XComponent::XupdateXML (stream, first, second, third) && xupdateLinksXML (stream, first, second, third);
}

bool XIO::xupdateLinksXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    // A wire that was not written is lost on the next load: its failure is the point's.
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            if (! link->XupdateXML (stream, first, second, third))
                return false;

    return true;
}

bool XIO::XpropagateChildModifiedState (bool modified)
{
    XPrefetch::XprefetchObjects (outputLinks, sizeof (XLink));
    XPrefetch::XprefetchObjects (inOutSourceLinks, sizeof (XLink));
    bool any = XComponent::XpropagateChildModifiedState (modified);
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            any = link->XpropagateChildModifiedState (modified) || any;
    return any;
}

XComponent* XIO::XgetContainerComponent()
{
    auto* component = dynamic_cast<XComponent*> (XgetParent());
    return component != nullptr ? component->XgetContainerComponent() : nullptr;
}

void XIO::XupdateParentContainer (XComponent* container)
{
    XComponent::XupdateParentContainer (container);
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            link->XupdateParentContainer (container);
}

//==============================================================================
void XIO::XsetPointIndex (int index)
{
    if (index == description.XgetPointIndex())
        return;

    description.XsetPointIndex (index);

    if (inputLink != nullptr)
        inputLink->XsetDestIndex (index);
    for (auto* link : inOutDestLinks)
        link->XsetDestIndex (index);
    for (auto* link : inOutSourceLinks)
        link->XsetSourceIndex (index);
    for (auto* link : outputLinks)
        link->XsetSourceIndex (index);
}

void XIO::XsetPointLabel (const String& text)
{
    label = text.trim().isEmpty() ? String() : text;
}

unsigned short XIO::XgetConnectivityCompID()
{
    auto* component = dynamic_cast<XComponent*> (XgetParent());
    return component != nullptr ? component->XgetComponentID() : 0;
}

void XIO::XaddIOListener (XIOListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XIO::XremoveIOListener (XIOListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

//==============================================================================
void XIO::xupdateConnected() noexcept
{
    connected = ! inOutSourceLinks.isEmpty() || ! inOutDestLinks.isEmpty() || inputLink != nullptr || ! outputLinks.isEmpty();
}

bool XIO::xcheckBehaviour (bool allowed, const char* message)
{
    if (! allowed)
        XLogger::Xlog (XLogLevelError, message + String (description.XgetPointIndex()));
    return allowed;
}

void XIO::xpushUndo (bool added, XLink* link)
{
    if (auto* container = dynamic_cast<XUndoableContainer*> (XgetContainerComponent()))
    {
        container->XpushUndoBufferStart();
        container->XpushUndoBuffer (added ? KorvelUndoActionAdd : KorvelUndoActionDelete, link);
    }
}

bool XIO::xaddSourceLink (Array<XLink*>& list, XLink* link, const char* alreadyMessage)
{
    if (list.contains (link))
    {
        XLogger::Xlog (XLogLevelWarning, alreadyMessage + String (description.XgetPointIndex()));
        return true;
    }

    list.add (link);
    connected = true;
    return true;
}

bool XIO::xremoveLink (Array<XLink*>& list, XLink* link, bool recordUndo, const char* missingMessage)
{
    if (! list.contains (link))
    {
        XLogger::Xlog (XLogLevelError, missingMessage + String (description.XgetPointIndex()));
        return false;
    }

    if (recordUndo)
        xpushUndo (false, link);

    list.removeAllInstancesOf (link);
    xupdateConnected();
    return true;
}

bool XIO::XaddOutputLink (XLink* link)
{
    if (! xcheckBehaviour (XgetPointBehavior() == KorvelIOBehaviorOutput,
                           "XIO::XaddOutputLink: Wrong point type cannot add output to input point: "))
        return false;

    const bool added = ! outputLinks.contains (link);
    xaddSourceLink (outputLinks, link, "XIO::XaddOutputLink: IO point already has the link added to point: ");
    if (added)
        xpushUndo (true, link);
    return true;
}

bool XIO::XaddInOutSourceLink (XLink* link)
{
    if (! xcheckBehaviour (XgetPointBehavior() == KorvelIOBehaviorInOut,
                           "XIO::XaddInOutSourceLink: Wrong point type cannot add INOUT link to point: "))
        return false;

    const bool added = ! inOutSourceLinks.contains (link);
    xaddSourceLink (inOutSourceLinks, link, "XIO::XaddInOutSourceLink: IO point already has the link added to point: ");
    if (added)
        xpushUndo (true, link);
    return true;
}

bool XIO::XaddInOutDestLink (XLink* link)
{
    if (! xcheckBehaviour (XgetPointBehavior() == KorvelIOBehaviorInOut,
                           "XIO::XaddInOutDestLink: Wrong point type cannot add INOUT link to point: "))
        return false;

    return xaddSourceLink (inOutDestLinks, link, "XIO::XaddInOutDestLink: IO point already has the link added to point: ");
}

bool XIO::XaddInputLink (XLink* link)
{
    const int behaviour = XgetPointBehavior();
    if (! xcheckBehaviour (behaviour == KorvelIOBehaviorInput || behaviour == KorvelIOBehaviorInOut,
                           "XIO::XaddInputLink: Wrong point type cannot add input link pointer to point: "))
        return false;

    if (inputLink != nullptr && inputLink != link)
    {
        XLogger::Xlog (XLogLevelError, "XIO::XaddInputLink: Input alrady connected, cannot add link: " + String (description.XgetPointIndex()));
        return false;
    }

    inputLink = link;
    connected = true;
    return true;
}

bool XIO::XremoveOutputLink (XLink* link)
{
    if (! xcheckBehaviour (XgetPointBehavior() == KorvelIOBehaviorOutput,
                           "XIO::XremoveOutputLink: Wrong point type cannot remote output to input point: "))
        return false;

    return xremoveLink (outputLinks, link, true, "XIO::XremoveOutputLink: Cannot remove output link for point: ");
}

bool XIO::XremoveInOutSourceLink (XLink* link)
{
    if (! xcheckBehaviour (XgetPointBehavior() == KorvelIOBehaviorInOut,
                           "XIO::XremoveInOutSourceLink: Wrong point type cannot remote output to input point: "))
        return false;

    return xremoveLink (inOutSourceLinks, link, true, "XIO::XremoveInOutSourceLink: Cannot remove output link for point: ");
}

bool XIO::XremoveInOutDestLink (XLink* link)
{
    if (! xcheckBehaviour (XgetPointBehavior() == KorvelIOBehaviorInOut,
                           "XIO::XremoveInOutDestLink: Wrong point type cannot remote output to input point: "))
        return false;

    return xremoveLink (inOutDestLinks, link, false, "XIO::XremoveInOutDestLink: Cannot remove output link for point: ");
}

bool XIO::XremoveInputLink (XLink* link)
{
    const int behaviour = XgetPointBehavior();
    if (! xcheckBehaviour (behaviour == KorvelIOBehaviorInput || behaviour == KorvelIOBehaviorInOut,
                           "XIO::XremoveInputLink: Wrong point type cannot remove input to output point: "))
        return false;

    if (inputLink == nullptr || inputLink != link)
    {
        XLogger::Xlog (XLogLevelWarning, "XIO::XremoveInputLink: Cannot remove input link for point : " + String (description.XgetPointIndex()));
        return false;
    }

    inputLink = nullptr;
    xupdateConnected();
    return true;
}

//==============================================================================
KorvelObjectID XIO::XgetLinkObjectID()
{
    return 90000;
}

bool XIO::XcheckLinkAlreadyExists (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex)
{
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            if (link->XisSameLink (sourceID, sourceIndex, destID, destIndex))
                return true;

    return false;
}

XLink* XIO::XgetOutputLinkComponent (unsigned short destID, int destIndex)
{
    if (XgetPointBehavior() != KorvelIOBehaviorOutput)
        return nullptr;

    for (auto* link : outputLinks)
        if (link->XgetDestCompID() == destID && link->XgetDestIndex() == destIndex)
            return link;

    return nullptr;
}

XLink* XIO::XgetInputAndOutputLinkComponent (unsigned short destID, int destIndex)
{
    if (XgetPointBehavior() != KorvelIOBehaviorInOut)
        return nullptr;

    for (auto* link : inOutSourceLinks)
        if (link->XgetDestCompID() == destID && link->XgetDestIndex() == destIndex)
            return link;

    return nullptr;
}

bool XIO::XremoveDuplicateOutputLinks()
{
    Array<XLink*> marked;
    for (int i = 0; i < outputLinks.size(); ++i)
    {
        auto* link = outputLinks.getUnchecked (i);
        if (marked.contains (link))
            continue;

        for (int j = i + 1; j < outputLinks.size(); ++j)
        {
            auto* later = outputLinks.getUnchecked (j);
            if (! marked.contains (later) && link->XisSameLink (later))
                marked.add (later);
        }
    }

    for (auto* link : marked)
    {
        outputLinks.removeAllInstancesOf (link);
        delete link;
        XLogger::Xlog (XLogLevelError, "XIO::XremoveDuplicateOutputLinks: Detected duplicate links! Removing duplicates");
    }

    return marked.isEmpty();
}

//==============================================================================
bool XIO::XhasLinkTag (String& name)
{
    if (XgetPointBehavior() != KorvelIOBehaviorOutput)
    {
        XLogger::Xlog (XLogLevelError, "XIO::XhasLinkTag: Trying to check name tag for an input point");
        return false;
    }

    for (auto* link : outputLinks)
    {
        if (link->XisWireTag())
        {
            name = link->XgetWireTagName();
            return true;
        }
    }

    return false;
}

bool XIO::XapplyLinkTagName (const String& name)
{
    if (XgetPointBehavior() != KorvelIOBehaviorOutput)
    {
        XLogger::Xlog (XLogLevelError, "XIO::XapplyLinkTagName: Trying to modify name tag for an input point");
        return false;
    }

    for (auto* link : outputLinks)
        if (link->XisWireTag())
            link->XsetWireTag (true, name);

    return true;
}

bool XIO::XcheckLinkTagName (const String& name)
{
    if (XgetPointBehavior() != KorvelIOBehaviorOutput)
    {
        XLogger::Xlog (XLogLevelError, "XIO::XcheckLinkTagName: Trying to check name tag for an input point");
        return false;
    }

    for (auto* link : outputLinks)
        if (link->XisWireTag() && link->XgetWireTagName() == name)
            return false;

    return true;
}

//==============================================================================
XLink* XIO::xcreateLink (bool inOut, unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex,
                         XLink* existing, int dx, int dy, const String& prefix)
{
    const bool withPosition = prefix.contains ("WithExistingPosition");
    if (XgetConnectivityCompID() != sourceID || XgetParent() == nullptr || (withPosition && ! inOut && existing == nullptr))
    {
        XLogger::Xlog (XLogLevelError, prefix + "Cannot Add link. Expected Comp ID : " + String (static_cast<int> (sourceID)));
        return nullptr;
    }

    std::unique_ptr<XLink> link;
    if (! withPosition || existing != nullptr)
        link.reset (dynamic_cast<XLink*> (XBaseObject::XcreateObject (XgetLinkObjectID(), this, nullptr)));
    if (link == nullptr)
    {
        XLogger::Xlog (XLogLevelError, prefix + "Cannot create link object");
        return nullptr;
    }

    link->XupdateParentContainer (XgetContainerComponent());
    if (! link->XinitializeNewLink (inOut ? KorvelLinkBehaviorInOut : KorvelLinkBehaviorOutput, sourceID, sourceIndex, destID, destIndex))
        return nullptr;

    if (existing != nullptr)
        existing->XcopyLinkPositionWithOffset (link.get(), dx, dy);

    if (! (inOut ? XaddInOutSourceLink (link.get()) : XaddOutputLink (link.get())))
    {
        // The destination already holds it: take it back there before the link goes.
        link->xdisconnectDestination();
        return nullptr;
    }

    auto* created = link.release();
    for (auto* listener : Array<XIOListener*> (listeners))
    {
        if (inOut)
            listener->XIONewInputAndOutputSourceLinkCreatedHandler (created, sourceID, sourceIndex, destID, destIndex);
        else
            listener->XIONewOutputSourceLinkCreatedHandler (created, sourceID, sourceIndex, destID, destIndex);
    }

    XpropagateParentModifiedState (true);
    return created;
}

XLink* XIO::XcreateNewOutputLink (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex)
{
    return xcreateLink (false, sourceID, sourceIndex, destID, destIndex, nullptr, 0, 0, "XIO::XcreateNewOutputLink: ");
}

XLink* XIO::XcreateNewInputAndOutputSourceLink (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex)
{
    return xcreateLink (true, sourceID, sourceIndex, destID, destIndex, nullptr, 0, 0, "XIO::XcreateNewInputAndOutputSourceLink: ");
}

XLink* XIO::XcreateNewOutputLinkWithExistingPosition (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex,
                                                      XLink* existing, int dx, int dy)
{
    return xcreateLink (false, sourceID, sourceIndex, destID, destIndex, existing, dx, dy,
                        "XIO::XcreateNewOutputLinkWithExistingPosition: ");
}

XLink* XIO::XcreateNewInputAndOutputSourceLinkWithExistingPosition (unsigned short sourceID, int sourceIndex, unsigned short destID,
                                                                    int destIndex, XLink* existing, int dx, int dy)
{
    return xcreateLink (true, sourceID, sourceIndex, destID, destIndex, existing, dx, dy,
                        "XIO::XcreateNewInputAndOutputSourceLinkWithExistingPosition: ");
}

//==============================================================================
void XIO::xdeleteFromDataModel (XComponent* object, bool inOut)
{
    auto* link = dynamic_cast<XLink*> (object);
    if (link == nullptr)
        return;

    // Only a link of this point is deleted here, and it leaves this point's list whatever index
    // it names: a file may give a link a source index other than its point's, and a point that
    // kept the deleted link would delete it again.
    auto& owned = inOut ? inOutSourceLinks : outputLinks;
    if (! owned.contains (link))
    {
        XLogger::Xlog (XLogLevelError, String (inOut ? "XIO::XdeleteInputAndOutputLinkFromDataModel" : "XIO::XdeleteOutputLinkFromDataModel")
                                           + ": The link does not start at this point");
        return;
    }

    link->XdisconnectComponent();
    owned.removeAllInstancesOf (link);
    for (auto* listener : Array<XIOListener*> (listeners))
    {
        if (inOut)
            listener->XIOInputAndOutputSourceLinkDeletedHandler (link);
        else
            listener->XIOOutputSourceLinkDeletedHandler (link);
    }

    XpropagateParentModifiedState (true);
    if (! link->XisManagedByUndoSystem())
        delete link;
}

void XIO::XdeleteOutputLinkFromDataModel (XComponent* link)               { xdeleteFromDataModel (link, false); }
void XIO::XdeleteInputAndOutputLinkFromDataModel (XComponent* link)       { xdeleteFromDataModel (link, true); }

XLink* XIO::xreConnectRemoved (XComponent* object, bool inOut, const String& prefix)
{
    auto* link = dynamic_cast<XLink*> (object);
    if (link == nullptr || XgetParent() == nullptr || link->XgetSourceCompID() != XgetConnectivityCompID())
    {
        XLogger::Xlog (XLogLevelError, prefix + "Cannot Add link. Unexpected Comp ID "
                                           + String (link != nullptr ? static_cast<int> (link->XgetSourceCompID()) : 0));
        return nullptr;
    }

    if (! link->XreConnectLinks() || ! (inOut ? XaddInOutSourceLink (link) : XaddOutputLink (link)))
    {
        XLogger::Xlog (XLogLevelError, prefix + "Cannot Add link.");
        return nullptr;
    }

    for (auto* listener : Array<XIOListener*> (listeners))
    {
        if (inOut)
            listener->XIONewInputAndOutputSourceLinkCreatedHandler (link, link->XgetSourceCompID(), link->XgetSourceIndex(),
                                                                    link->XgetDestCompID(), link->XgetDestIndex());
        else
            listener->XIONewOutputSourceLinkCreatedHandler (link, link->XgetSourceCompID(), link->XgetSourceIndex(),
                                                            link->XgetDestCompID(), link->XgetDestIndex());
    }

    XpropagateParentModifiedState (true);
    return link;
}

XLink* XIO::XreConnectRemovedOutputLink (XComponent* link)
{
    return xreConnectRemoved (link, false, "XIO::XreConnectRemovedOutputLink: ");
}

XLink* XIO::XreConnectRemovedInputAndOutputLink (XComponent* link)
{
    return xreConnectRemoved (link, true, "XIO::XreConnectRemovedInputAndOutputLink: ");
}

//==============================================================================
bool XIO::XreConnectIOLinks()
{
    if (XgetPointBehavior() == KorvelIOBehaviorInput)
        return true;

    bool result = true;
    for (auto* list : { &outputLinks, &inOutSourceLinks })
    {
        for (int i = 0; i < list->size(); ++i)
        {
            if (! list->getUnchecked (i)->XreConnectLinks())
            {
                XLogger::Xlog (XLogLevelError, "XIO::XreConnectIOLinks: Error reconnecting output link number:" + String (i));
                result = false;
            }
        }
    }

    return result;
}

bool XIO::XreConnectIOLinksFromPastedObjects (XIO* copied, const Array<unsigned short>& oldIDs, const Array<unsigned short>& newIDs,
                                              int dx, int dy)
{
    auto* parent = dynamic_cast<XComponent*> (XgetParent());
    if (copied == nullptr || parent == nullptr)
        return false;

    bool result = true;
    if (XgetPointBehavior() != KorvelIOBehaviorInput)
    {
        for (const bool inOut : { false, true })
        {
            const auto& links = inOut ? copied->inOutSourceLinks : copied->outputLinks;
            for (int i = 0; i < links.size(); ++i)
            {
                auto* link = links.getUnchecked (i);
                const int k = oldIDs.indexOf (link->XgetDestCompID());
                if (k < 0 || k >= newIDs.size())
                    continue;   // its destination was not pasted

                auto* created = inOut ? XcreateNewInputAndOutputSourceLinkWithExistingPosition (parent->XgetComponentID(),
                                                                                                 link->XgetSourceIndex(), newIDs[k],
                                                                                                 link->XgetDestIndex(), link, dx, dy)
                                      : XcreateNewOutputLinkWithExistingPosition (parent->XgetComponentID(), link->XgetSourceIndex(),
                                                                                  newIDs[k], link->XgetDestIndex(), link, dx, dy);
                if (created == nullptr || ! created->XreConnectLinks())
                {
                    XLogger::Xlog (XLogLevelError, "XIO::XreConnectIOLinksFromPastedObjects: Error reconnecting output link number:" + String (i));
                    result = false;
                }
            }
        }
    }

    xupdateConnected();
    return result;
}

XLink* XIO::XgetOutputLinkToRemoteIOPoint (XIO* remote)
{
    if (XgetPointBehavior() == KorvelIOBehaviorInput)
        return nullptr;

    for (auto* link : outputLinks)
        if (link->XgetDestinationIOObject() == remote)
            return link;

    return nullptr;
}

bool XIO::XcheckLinkLoop (XComponent* target, bool flag, int passNumber)
{
    if (XgetPointBehavior() == KorvelIOBehaviorOutput)
    {
        for (auto* link : outputLinks)
            if (! link->XcheckLinkLoop (target, flag, passNumber))
                return false;
        return true;
    }

    auto* parent = dynamic_cast<XConnectivityComponent*> (XgetParent());
    return parent == nullptr || parent->XcheckLinkLoop (target, flag, passNumber);
}

void XIO::XdisconnectComponent()
{
    // Copies first: each link takes itself out of these lists as it disconnects.
    Array<XLink*> owned, arriving;
    for (auto* link : outputLinks)
        owned.addIfNotAlreadyThere (link);
    for (auto* link : inOutSourceLinks)
        owned.addIfNotAlreadyThere (link);
    for (auto* link : inOutDestLinks)
        if (! owned.contains (link))
            arriving.addIfNotAlreadyThere (link);
    if (inputLink != nullptr && ! owned.contains (inputLink))
        arriving.addIfNotAlreadyThere (inputLink);

    for (auto* link : owned)
    {
        link->XdisconnectComponent();
        if (! link->XisManagedByUndoSystem())
            delete link;
    }

    for (auto* link : arriving)
    {
        // A wire whose source is not resolved still sits in its source point's list: that
        // point keeps it; deleting it here would leave the list pointing at freed memory.
        const bool sourceKnown = link->XgetSourceIOObject() != nullptr;
        link->XdisconnectComponent();
        if (sourceKnown && ! link->XisManagedByUndoSystem())
            delete link;
    }

    outputLinks.clear();
    inOutSourceLinks.clear();
    inOutDestLinks.clear();
    inputLink = nullptr;
    connected = false;
}

//==============================================================================
void XIO::XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem, int& mainCount,
                        int& subCount)
{
    ignoreUnused (mainItem);
    if (addToList && entry != nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XIO::XfillBOMList: bomData should be null");
        return;
    }

    // The type comes from a file: one outside the table has no name rather than a wild read.
    const int type = description.XgetPointType();
    const String connection = "Input " + String (description.XgetPointIndex() + 1) + "("
                              + (isPositiveAndBelow (type, C_IOTypeCount) ? C_IOTypeName[type] : "") + ")";

    Array<XLink*> arriving;
    if (inputLink != nullptr)
        arriving.add (inputLink);
    arriving.addArray (inOutDestLinks);

    for (auto* link : arriving)
    {
        std::unique_ptr<XBOMData> fresh (addToList ? new XBOMData() : nullptr);
        auto* row = addToList ? fresh.get() : entry;
        if (row == nullptr)
            continue;

        row->inputConnection = connection;
        link->XfillBOMList (row, addToList, added, list, false, mainCount, subCount);
        if (addToList && list.contains (row))
            fresh.release();
    }
}

//==============================================================================
bool XIO::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* component, XComponent* origin, String& text,
                                                       String& message)
{
    if (component != nullptr && ! XComponent::XtriggerConnectivityComponentCheckLabelName (propagate, component, origin, text, message))
        return false;

    if (! propagate || XgetPointBehavior() != KorvelIOBehaviorOutput)
        return true;

    for (auto* link : Array<XLink*> (outputLinks))
        if (! link->XtriggerConnectivityComponentCheckLabelName (propagate, component, origin, text, message))
            return false;

    return true;
}

bool XIO::XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* component, XComponent* origin, bool flag, String& text)
{
    XsetPointLabel (text);
    if (! propagate)
        return true;

    switch (XgetPointBehavior())
    {
        case KorvelIOBehaviorOutput:
            for (auto* link : Array<XLink*> (outputLinks))
                if (! link->XtriggerConnectivityComponentLabelChange (propagate, component, origin, flag, text))
                    return false;
            return true;

        case KorvelIOBehaviorInput:
            return XComponent::XtriggerConnectivityComponentLabelChange (propagate, component, origin, flag, text);

        default:
            return true;
    }
}

bool XIO::XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* component, XComponent* origin,
                                                                  String& text)
{
    if (component != nullptr && ! XComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, component, origin, text))
        return false;

    if (! propagate || XgetPointBehavior() != KorvelIOBehaviorOutput)
        return true;

    for (auto* link : Array<XLink*> (outputLinks))
        if (! link->XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, component, origin, text))
            return false;

    return true;
}

bool XIO::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    list.XaddPropertyData (C_labelProperty, ! editing, label);
    if (XgetPointBehavior() == KorvelIOBehaviorOutput)
        list.XaddPropertyData (C_propagatedLabelProperty, ! editing, String());
    return true;
}

bool XIO::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != C_labelProperty && id != C_propagatedLabelProperty)
        return false;

    const bool propagate = id == C_propagatedLabelProperty;
    String text = value.toString();
    String message;
    if (! XtriggerConnectivityComponentCheckLabelName (propagate, this, this, text, message))
    {
        xshowWarningMessage (message);
        return false;
    }

    XtriggerConnectivityComponentLabelChange (propagate, this, this, false, text);
    XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, this, this, text);
    XtriggerSizableComponentDataModelUpdatedCallback();
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XIO::XprintDXF (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle)
{
    if (! XComponent::XprintDXF (stream, origin, extent, handle))
        return false;

    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            if (! link->XprintDXF (stream, origin, extent, handle))
                return false;

    return true;
}

bool XIO::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle, unsigned int)
{
    if (origin == nullptr || extent == nullptr)
        return false;

    // An output's text stands left of its pin, right-aligned; any other point's right of it.
    const bool output = XgetPointBehavior() == KorvelIOBehaviorOutput;
    const Point<int> corner = output ? Point<int> (origin->x - extent->x - 2, origin->y - 1) : Point<int> (origin->x + 15, origin->y - 1);
    return XDxfDocWriter::XwriteString (stream, handle, XgetPointLabelPointer(), corner, extent->x, 6, 5.0f,
                                        output ? KorvelDXFStringMiddleRight : KorvelDXFStringMiddleLeft, labelColour);
}

bool XIO::xdrawPin (FileOutputStream* stream, unsigned int& handle, Point<int> corner, XPinShape shape, unsigned int colour)
{
    const int behaviour = XgetPointBehavior();
    constexpr int arrowWidth = 4;

    switch (shape)
    {
        case XPinRectangle:
            return XDxfDocWriter::XwriteFillRectangle (stream, handle, corner, C_ioWidth, C_ioHeight, colour);

        case XPinTriangle:
            // The signal enters an input from the left and leaves an output to the left.
            if (behaviour == KorvelIOBehaviorInOut)
                return true;
            return XDxfDocWriter::XwriteFillTriangle (stream, handle, corner, C_ioWidth, C_ioHeight,
                                                      behaviour == KorvelIOBehaviorOutput, colour);

        case XPinControl:
            if (behaviour == KorvelIOBehaviorInput)
                return XDxfDocWriter::XwriteFillRectangle (stream, handle, corner, C_ioWidth - arrowWidth, C_ioHeight, colour)
                    && XDxfDocWriter::XwriteFillTriangle (stream, handle, corner + Point<int> (C_ioWidth - arrowWidth, 0), arrowWidth,
                                                          C_ioHeight, false, colour);
            if (behaviour == KorvelIOBehaviorOutput)
                return XDxfDocWriter::XwriteFillTriangle (stream, handle, corner, arrowWidth, C_ioHeight, true, colour)
                    && XDxfDocWriter::XwriteFillRectangle (stream, handle, corner + Point<int> (arrowWidth, 0), C_ioWidth - arrowWidth,
                                                           C_ioHeight, colour);
            return true;
    }

    return false;
}

const char* XIO::xgetElementSuffix()
{
    switch (XgetPointBehavior())
    {
        case KorvelIOBehaviorInput:   return "_IN";
        case KorvelIOBehaviorOutput:  return "_OUT";
        default:                      return "_INOUT";
    }
}

String XIO::xgetElementName (const char* prefix)
{
    return prefix + String (xgetElementSuffix());
}

bool XIO::xupdateXMLElement (FileOutputStream* stream, const char* prefix, bool endTagOnNewLine, bool first, bool second, bool third)
{
    // Every module has its points: the element's name goes out in pieces, never made a String.
    const char* suffix = xgetElementSuffix();
    return XXMLUtility::XappendJoined (stream, { "\n<", prefix, suffix })
        && XIO::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendJoined (stream, { endTagOnNewLine ? "\n</" : "</", prefix, suffix, ">" });
}

bool XIO::xupdatePointElement (FileOutputStream* stream, const char* prefix, bool endTagOnNewLine, bool first, bool second, bool third)
{
    // The wires arrive while the point's own tag is gathered.
    XPrefetch::XprefetchObjects (outputLinks, sizeof (XLink));
    XPrefetch::XprefetchObjects (inOutSourceLinks, sizeof (XLink));

    const char* suffix = xgetElementSuffix();
    XXMLPieces pieces;
    if (! (pieces.append ("\n<", 2) && pieces.append (prefix) && pieces.append (suffix) && xgatherPointAttributes (pieces)
           && pieces.append (">", 1)))
        return false;

    const auto appendEndTag = [&] (XXMLPieces& into)
    {
        return into.append (endTagOnNewLine ? "\n</" : "</") && into.append (prefix) && into.append (suffix) && into.append (">", 1);
    };

    if (outputLinks.isEmpty() && inOutSourceLinks.isEmpty())
        return appendEndTag (pieces) && pieces.writeTo (stream);

    if (! (pieces.writeTo (stream) && xupdateLinksXML (stream, first, second, third)))
        return false;

    XXMLPieces end;
    return appendEndTag (end) && end.writeTo (stream);
}
