#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XPrefetch.h"
#include "KorvelUtility/XXMLUtility.h"
#include <algorithm>

const String XBaseContainer::C_containerWidthTag (" CONTAINER_WIDTH=\"");
const String XBaseContainer::C_containerHeightTag (" CONTAINER_HEIGHT=\"");
const String XBaseContainer::C_endQuoteTag ("\"");

namespace
{
    // Two drawing elements of the system view stand, by their DEF_NAME, for the Dante
    // transmitter and receiver components.
    KorvelObjectID xresolveObjectID (XmlElement& element, KorvelObjectID id)
    {
        if (id != 70015 && id != 70016)
            return id;

        const String& name = element.getStringAttribute ("DEF_NAME");
        if (name == "SYSTEM_DANTE_IO_TRANSMITTER")
            return 70019;
        if (name == "SYSTEM_DANTE_IO_RECEIVER")
            return 70020;
        return id;
    }

    const String C_editingAttributesTag ("EDIT_ATTR");
}

bool XBaseContainer::xisAllowedChildTag (const String& tag) const
{
    for (int index = 0; index < allowedChildTagCount; ++index)
        if (allowedChildTags[index] == tag)
            return true;

    return false;
}

bool XBaseContainer::xisOwnPartTag (const String& tag) const
{
    for (int index = 0; index < ownPartTagCount; ++index)
        if (ownPartTags[index] == tag)
            return true;

    return false;
}

bool XBaseContainer::xacceptsChildObjectID (KorvelObjectID) const
{
    return true;
}

bool XBaseContainer::xacceptsChildObject (const XBaseObject&) const
{
    return true;
}

bool XBaseContainer::XloadContainerXML (XmlElement* element)
{
    auto* self = dynamic_cast<XBaseObject*> (this);
    if (self == nullptr || element == nullptr)
    {
        XLogger::Xlog (XLogLevelInfo, "XBaseContainer->XloadContainerXML: Non Base Object passed in. Invalid object!");
        return false;
    }

    const auto refuse = [] (KorvelObjectID id)
    {
        XLogger::Xlog (XLogLevelError, "XBaseContainer->XloadContainerXML: Object ID " + String (id)
                                           + " cannot be placed in this container");
        return false;
    };

    for (auto* childElement : element->getChildIterator())
    {
        const String& tag = childElement->getTagName();
        if (! xisAllowedChildTag (tag))
        {
            if (logsSkippedChildElements && tag != C_editingAttributesTag && ! xisOwnPartTag (tag))
                XLogger::Xlog (XLogLevelError, "XBaseContainer->XloadContainerXML: Skipping element " + tag + " in "
                                                   + element->getTagName() + ", which this container does not read");
            continue;
        }

        const KorvelObjectID id = xresolveObjectID (*childElement, XBaseObject::XgetXMLObjectType (childElement));
        if (id == XBaseObject::C_noObjectID)
        {
            XLogger::Xlog (XLogLevelError, "XBaseContainer->XloadContainerXML: Skipping element " + tag + " in "
                                               + element->getTagName() + ", which names no object ID");
            continue;
        }

        if (! xacceptsChildObjectID (id))
            return refuse (id);

        if (! XhasFreeComponentID())
        {
            XLogger::Xlog (XLogLevelError, "XBaseContainer->XloadContainerXML: No component ID left for element " + tag
                                               + " of object ID " + String (id));
            return false;
        }

        std::unique_ptr<XBaseObject> child (XBaseObject::XcreateObject (id, self, nullptr));
        if (child == nullptr)
            return false;
        if (! xacceptsChildObject (*child))
            return refuse (id);

        // Only components are children. Anything else under an allowed tag (editing attributes,
        // say) would be written back under its own tag and read as something else next time.
        // IO points and wires live inside their components: as children of a page they would
        // be written without an element of their own, and the saved file would not read again.
        if (dynamic_cast<XComponent*> (child.get()) == nullptr || dynamic_cast<XIO*> (child.get()) != nullptr
            || dynamic_cast<XLink*> (child.get()) != nullptr)
        {
            XLogger::Xlog (XLogLevelWarning, "XBaseContainer->XloadContainerXML: Skipping element " + tag + " in "
                                                 + element->getTagName() + ", as object ID " + String (id) + " is not a component");
            continue;
        }

        if (! child->XloadXML (childElement))
            return false;

        XaddChild (child.release());
    }

    for (auto* attributesElement = element->getChildByName (C_editingAttributesTag); attributesElement != nullptr;
         attributesElement = attributesElement->getNextElementWithTagName (C_editingAttributesTag))
    {
        editingAttributes = xcreateContainerEditingAttributes();

        if (editingAttributes == nullptr || ! editingAttributes->XloadXMLAttribute (attributesElement))
        {
            XLogger::Xlog (XLogLevelError, "XBaseContainer->XloadXML: Error loading Editing Attriubte!");
            editingAttributes.reset();
            return false;
        }
    }

    if (! XreConnectChildComponentLinks())
    {
        XLogger::Xlog (XLogLevelInfo, "XBaseContainer->XloadContainerXML: Error re-connecting all links");
        return false;
    }

    return true;
}

bool XBaseContainer::XloadContainerXMLAttribute (XmlElement* element)
{
    if (element == nullptr)
        return false;

    width = element->getIntAttribute ("CONTAINER_WIDTH", 0);
    height = element->getIntAttribute ("CONTAINER_HEIGHT", 0);
    return true;
}

bool XBaseContainer::XupdateContainerXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateChildrenXML (stream, first, second, third, nullptr);
}

bool XBaseContainer::xupdateChildrenXML (FileOutputStream* stream, bool first, bool second, bool third,
                                         const std::function<void (int, XBaseObject&)>* written)
{
    for (int i = 0; i < children.size(); ++i)
    {
        // The next child is asked for while this one is written.
        if (i + 1 < children.size())
            XPrefetch::XprefetchObject (children.getUnchecked (i + 1), XPrefetch::C_objectHeadBytes);
        auto* child = children.getUnchecked (i);
        if (child == nullptr || ! child->XupdateXML (stream, first, second, third))
            return false;
        if (written != nullptr)
            (*written) (i, *child);
    }

    return editingAttributes == nullptr || editingAttributes->XupdateXML (stream, first, second, third);
}

bool XBaseContainer::XupdateContainerXMLAttribute (FileOutputStream* stream)
{
    return XXMLUtility::XappendTaggedNumber (stream, C_containerWidthTag, width)
        && XXMLUtility::XappendTaggedNumber (stream, C_containerHeightTag, height);
}

bool XBaseContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    XLogger::Xlog (XLogLevelError, "XBaseContainer->XloadContainerXMLFromResource: Not implemented for resource:"
                                       + String (resourceName));
    return false;
}

bool XBaseContainer::XloadContainerXMLFromDataBuffer (unsigned char*, unsigned int)
{
    XLogger::Xlog (XLogLevelError, "XBaseContainer->XloadContainerXMLFromDataBuffer: Not implemented");
    return false;
}

//==============================================================================
bool XBaseContainer::XprintContainerDXF (FileOutputStream* stream, Point<int>* origin, Point<int>* second, unsigned int& handle)
{
    if (origin == nullptr || second == nullptr)
        return false;

    auto* writer = XDxfDocWriter::XgetInstance();
    writer->containerOriginX = origin->x;
    writer->containerOriginY = origin->y;

    Point<int> originCopy (*origin);
    Point<int> secondCopy (*second);

    // Every child is drawn, in display order (equal orders in array order), whatever gaps or
    // negative values the orders have.
    for (auto* child : XDisplayOrder::XgetChildrenInDisplayOrder (*this))
    {
        auto* childContainer = dynamic_cast<XBaseContainer*> (child);
        if (childContainer != nullptr && childContainer->XgetchildPrintable())
            continue;

        if (! child->XprintDXF (stream, &originCopy, &secondCopy, handle))
            return false;
    }

    return true;
}

bool XBaseContainer::XprintContainerDXFAttribute (FileOutputStream*, Point<int>*, Point<int>*, unsigned int&)
{
    return true;
}
