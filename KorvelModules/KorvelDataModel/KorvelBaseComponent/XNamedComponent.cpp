/*
 * Adds a name to the sizable component and takes it through the same stages as the rest of the
 * state: initialising, cloning, XML, property rows, DXF, bill of materials and web export. Loading
 * and output stop when the XSizableComponent part fails, before the name is used. An edit from the
 * property sheet goes through XreplaceName, which trades the old name for the new one in the
 * parent container's registry, while loading and cloning store the name directly.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelID/XBOMData.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

const String XNamedComponent::C_compNameTag (" NAME=\"");

void XNamedComponent::XobjectInitialize()
{
    name = "Name";
    XSizableComponent::XobjectInitialize();
}

void XNamedComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XSizableComponent::XobjectClone (target, flag);

    auto* named = dynamic_cast<XNamedComponent*> (target);
    if (named == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XNamedComponent::XobjectClone: Invalid object type!");
        return;
    }

    // Copied without asking a registry: the clone bears the same name as its source and has
    // claimed it nowhere through this call.
    named->name = name;
}

bool XNamedComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XSizableComponent::XloadXMLAttribute (element))
        return false;

    // A missing NAME reads as an empty string, which is why the writer can leave an empty name
    // out.
    name = element->getStringAttribute ("NAME");
    return true;
}

bool XNamedComponent::XupdateXMLAttribute (FileOutputStream* stream, bool, bool)
{
    // Gathers the inherited attributes and the name into one set of pieces instead of calling the
    // base override, which would write its own share to the stream separately.
    XXMLPieces pieces;
    return xgatherNamedAttributes (pieces, stream) && pieces.writeTo (stream);
}

bool XNamedComponent::xgatherNamedAttributes (XXMLPieces& pieces, FileOutputStream* stream)
{
    // For a container the base call has already sent its attributes to the stream and emptied the
    // pieces, so NAME then follows the container's own attributes.
    return xgatherSizableAttributes (pieces, stream) && (name.isEmpty() || pieces.appendTaggedEscaped (C_compNameTag, name));
}

bool XNamedComponent::XreplaceName (const String& newName)
{
    // Checked before the parent is looked up, so keeping the same name succeeds even without a
    // container.
    if (newName == name)
        return true;

    auto* container = dynamic_cast<XBaseContainer*> (XgetParent());
    if (container == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XNamedComponent::XreplaceName: Error container is null");
        return false;
    }

    // The new name is claimed before the old one is released. Renaming "A" to "B" claims B,
    // releases A, then stores B; if B is refused, A is still registered and still borne.
    if (! container->XuseName (newName))
    {
        XLogger::Xlog (XLogLevelError, "XNamedComponent::XreplaceName: Cannot use name :" + newName + " in container");
        return false;
    }

    if (! container->XreleaseName (name))
    {
        XLogger::Xlog (XLogLevelError, "XNamedComponent::XreplaceName: Cannot release name :" + name + " in container");
        // The rename failed: give back the name it claimed, or it stays taken by nobody.
        container->XreleaseName (newName);
        return false;
    }

    name = newName;
    return true;
}

bool XNamedComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XSizableComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    list.XaddPropertyData (KorvelPropertyName, (editing && movable) ? ! XisEditable() : true, name);
    return true;
}

bool XNamedComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XSizableComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != KorvelPropertyName)
        return false;

    const String newName = value.toString();
    // An unchanged name counts as no edit: no warning appears and the parent is not marked as
    // modified.
    if (newName == name)
        return false;

    if (newName.isEmpty())
    {
        xshowWarningMessage (XLiteral::XgetString (90));
        return false;
    }

    if (! XreplaceName (newName))
    {
        xshowWarningMessage (XLiteral::XgetString (155));
        return false;
    }

    XpropagateParentModifiedState (true);
    return true;
}

bool XNamedComponent::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent,
                                          unsigned int& handle, unsigned int)
{
    if (! XSizableComponent::XprintDXFAttribute (stream, origin, extent, handle, XDxfDocWriter::C_noColour))
        return false;

    // A container that prints its children gets no name strip.
    auto* container = dynamic_cast<XBaseContainer*> (this);
    if (container != nullptr && container->XgetchildPrintable())
        return true;

    String objectColour, borderColour, textColour;
    XgetComponentColourName (objectColour, borderColour, textColour);

    // The base call has already refused a null origin. Drawing y runs opposite to component y,
    // hence the subtraction. A component 60 wide gets a strip of 54, inset by 3 on each side.
    const Point<int> anchor (origin->x + XgetComponentX() + 3, origin->y - XgetComponentY() - 2);
    const int stripWidth = XgetComponentWidth() - 6;

    if (! XDxfDocWriter::XwriteFillRectangle (stream, handle, anchor, stripWidth, 15, 4,
                                              XUtility::XgetColourARGB (objectColour) & 0xFFFFFFu))
        return false;

    return XDxfDocWriter::XwriteString (stream, handle, name, anchor, stripWidth, 15,
                                        static_cast<float> (XgetComponentFontSize() / 2), KorvelDXFStringMiddleCentre,
                                        XUtility::XgetColourARGB (textColour) & 0xFFFFFFu);
}

void XNamedComponent::XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list,
                                    bool mainItem, int& mainCount, int& subCount)
{
    if (entry == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XNamedComponent::XfillBOMList: null bomData");
        return;
    }

    // Set before the base call, so that the entry already carries its name when the base works
    // with it.
    entry->deviceName = name;
    XSizableComponent::XfillBOMList (entry, addToList, added, list, mainItem, mainCount, subCount);
}

bool XNamedComponent::XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script,
                                         XWebControlMap& map, int& pageIndex, int& objectCount)
{
    if (! XSizableComponent::XgenerateWebFiles (page, script, map, pageIndex, objectCount))
        return false;

    // Escaping for the script comes last, so that it also covers whatever the label conversion
    // puts in.
    const String label = XconvertTextForScript (XUtility::XconvertLabelStringToWebLabelString (name));
    return XXMLUtility::XappendText (script, "objLabel:\"" + label + "\",\n");
}
