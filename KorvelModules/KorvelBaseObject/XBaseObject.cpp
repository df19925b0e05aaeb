/*
 * Gives the base behaviour of the virtual protocol: resetting, cloning, XML reading and writing,
 * property lists and DXF output. The whole-object methods for XML and DXF pass through their
 * attribute counterparts, which are virtual too, so a class that overrides only the attribute step
 * is still reached. Most steps here do little and report success, leaving the content to derived
 * classes.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelUtility/XXMLUtility.h"

const String XBaseObject::C_space (" ");
const String XBaseObject::C_equalQuote ("=\"");
const String XBaseObject::C_endQuote ("\"");
const String XBaseObject::C_objectIDTag (" DEF_ID=\"");

XBaseObject::XBaseObject() = default;

XBaseObject::~XBaseObject() = default;

KorvelObjectID XBaseObject::XgetXMLObjectType (XmlElement* element)
{
    if (element == nullptr)
        return C_noObjectID;

    return element->getIntAttribute ("DEF_ID", C_noObjectID);
}

void XBaseObject::XobjectInitialize()
{
    displayOrder = -1;
    guiObjectID = C_noObjectID;
    managedByUndo = false;
}

void XBaseObject::XobjectClone (XBaseObject* target, bool)
{
    if (target == nullptr)
        return;

    // The object ID, parent and undo ownership are not copied; the target keeps its own.
    target->guiObjectID = guiObjectID;
    target->componentID = componentID;
    target->displayOrder = displayOrder;
}

bool XBaseObject::XloadXML (XmlElement* element)
{
    return XloadXMLAttribute (element);
}

bool XBaseObject::XloadXMLAttribute (XmlElement*)
{
    return true;
}

bool XBaseObject::XupdateXML (FileOutputStream* stream, bool, bool second, bool third)
{
    if (! XupdateXMLAttribute (stream, second, third))
        return false;

    // Closes the start tag, so attributes must be written before this and child elements after it.
    // A failed attribute write leaves the tag open.
    return XXMLUtility::XappendText (stream, ">");
}

bool XBaseObject::XupdateXMLAttribute (FileOutputStream* stream, bool, bool)
{
    return XXMLUtility::XappendTaggedNumber (stream, C_objectIDTag, objectID);
}

bool XBaseObject::XloadPropertyAttributes (XPropertyDataList& list, bool, bool)
{
    list.XaddPropertyData (KorvelPropertyComponentID, true, var (static_cast<int> (componentID)));
    return true;
}

bool XBaseObject::XupdatePropertyAttributes (KorvelPropertyID, var&)
{
    // False because no property is applied at this level; the value is left untouched.
    return false;
}

bool XBaseObject::XprintDXF (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle)
{
    return XprintDXFAttribute (stream, origin, extent, handle, 0xFF000000u);
}

bool XBaseObject::XprintDXFAttribute (FileOutputStream*, Point<int>*, Point<int>*, unsigned int&, unsigned int)
{
    return true;
}

void XBaseObject::XreMapObjectID (KorvelObjectID id)
{
    objectID = id;
}
