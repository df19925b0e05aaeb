/*
 * Holds five free texts per cable and passes them between the project XML, the property grid, the
 * bill of materials and the DXF drawing. Loading, saving, property and drawing methods call the
 * XLink version first and act on its result before they touch the cable's own data. Empty texts
 * are left out of the XML and come back as empty on loading. The network cables at the end are the
 * middle step of a look-up that runs from an input port, through its cable, to the source port.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelSystem/XSystemLink.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"
#include "KorvelID/XBOMData.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

// Each tag brings its leading blank and opening quote, so it can be appended straight after the
// previous attribute. The names inside must match those read in XloadXMLAttribute, or saved texts
// are lost on loading.
const String XSystemLink::C_cableIDTag (" CABLE=\"");
const String XSystemLink::C_cableTypeTag (" CABLE_TYPE=\"");
const String XSystemLink::C_cableLengthTag (" CABLE_LENGTH=\"");
const String XSystemLink::C_cableDescTag (" CABLE_DESC=\"");
const String XSystemLink::C_cableColorTag (" CABLE_COLOR=\"");

//==============================================================================
void XSystemLink::XobjectInitialize()
{
    // The element name is not reset, as it belongs to the cable's kind and not to its data.
    cableID.clear();
    cableType.clear();
    cableLength.clear();
    cableDescription.clear();
    cableColour.clear();
    XLink::XobjectInitialize();
}

void XSystemLink::XobjectClone (XBaseObject* target, bool flag)
{
    // The base part is copied before the type check, so a target of another type has already
    // received it when the error is logged.
    XLink::XobjectClone (target, flag);

    auto* cable = dynamic_cast<XSystemLink*> (target);
    if (cable == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSystemLink::XobjectClone: Invalid object type!");
        return;
    }

    // The element name is not copied: the target keeps the kind it was constructed with.
    cable->cableID = cableID;
    cable->cableType = cableType;
    cable->cableLength = cableLength;
    cable->cableDescription = cableDescription;
    cable->cableColour = cableColour;
}

//==============================================================================
bool XSystemLink::XloadXMLAttribute (XmlElement* element)
{
    if (! XLink::XloadXMLAttribute (element))
        return false;

    // The colour name is kept as written, "DEFAULT" included.
    cableID = element->getStringAttribute ("CABLE");
    // A missing attribute reads as an empty string, so loading also replaces texts the cable held
    // before.
    cableType = element->getStringAttribute ("CABLE_TYPE");
    cableLength = element->getStringAttribute ("CABLE_LENGTH");
    cableDescription = element->getStringAttribute ("CABLE_DESC");
    cableColour = element->getStringAttribute ("CABLE_COLOR");
    return true;
}

bool XSystemLink::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XLink::XupdateXMLAttribute (stream, second, third))
        return false;

    // The pairs hold references, so no text is copied. Their order is the order of the attributes
    // in the file.
    const std::pair<const String&, const String&> texts[] = {
        { C_cableIDTag, cableID }, { C_cableTypeTag, cableType }, { C_cableLengthTag, cableLength },
        { C_cableDescTag, cableDescription }, { C_cableColorTag, cableColour },
    };

    // A cable ID of C12 is written as the tag CABLE=" with its leading blank, then C12, then
    // C_endQuote. The text is converted for XML first, since users may type quotes or angle
    // brackets. The first failed write ends the save.
    for (const auto& [tag, text] : texts)
        if (text.isNotEmpty() && ! XXMLUtility::XappendText (stream, tag + XXMLUtility::XconvertTextForXML (text) + C_endQuote))
            return false;

    return true;
}

bool XSystemLink::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateXMLElement (stream, elementName, first, second, third);
}

//==============================================================================
bool XSystemLink::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XLink::XloadPropertyAttributes (list, editing, movable))
        return false;

    list.XaddPropertyData (C_cableIDProperty, ! editing, cableID);
    list.XaddPropertyData (C_cableTypeProperty, ! editing, cableType);
    list.XaddPropertyData (C_cableLengthProperty, ! editing, cableLength);
    list.XaddPropertyData (C_cableDescProperty, ! editing, cableDescription);
    list.XaddPropertyData (C_cableColorProperty, ! editing, cableColour);
    return true;
}

bool XSystemLink::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    // The base gets the first chance: an ID it accepts never reaches the switch below.
    if (XLink::XupdatePropertyAttributes (id, value))
        return true;

    const String text = value.toString();
    switch (static_cast<int> (id))
    {
        case C_cableIDProperty:       cableID = text; break;
        case C_cableTypeProperty:     cableType = text; break;
        case C_cableLengthProperty:   cableLength = text; break;
        case C_cableDescProperty:     cableDescription = text; break;
        case C_cableColorProperty:
            // The grid's "no colour" entries leave the cable in the view's default colour.
            cableColour = (text == XUtility::C_transparentColourName || text == XUtility::C_defaultColourName) ? String() : text;
            break;
        default:
            return false;
    }

    // Reached only after one of the five texts was assigned; an unknown ID returns false without
    // marking anything as modified.
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
void XSystemLink::XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem, int& mainCount,
                                int& subCount)
{
    if (entry == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSystemLink::XfillBOMList: null bomData");
        return;
    }

    // Copies: the list may be exported after the cable was edited or deleted.
    entry->wireType = cableType;
    entry->cableID = cableID;
    entry->cableLength = cableLength;
    entry->cableDescription = cableDescription;
    // Called last, so the entry already carries the cable texts when the base receives it together
    // with the list.
    XLink::XfillBOMList (entry, addToList, added, list, mainItem, mainCount, subCount);
}

//==============================================================================
String XSystemLink::XgetCableLabel() const
{
    String label = cableType;
    // Type CAT6 with ID 7 gives "CAT6 ID:7"; the ID alone gives "ID:7", without a leading blank.
    if (cableID.isNotEmpty())
        label << (label.isEmpty() ? "" : " ") << "ID:" << cableID;
    return label;
}

uint32 XSystemLink::XgetCableColour (uint32 defaultColour) const
{
    if (cableColour.isEmpty())
        return defaultColour;
    return Colours::findColourForName (cableColour, Colours::transparentBlack).getARGB();
}

// The colour passed in is ignored, because a cable is drawn in its own colour. Without a colour
// name 0xFF2020A0 is masked to 0x2020A0.
bool XSystemLink::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                                      unsigned int)
{
    // The drawing takes 24-bit colours: with the alpha byte a black cable would read as "no colour".
    if (! XLink::XprintDXFAttribute (stream, origin, extent, handle, XgetCableColour (C_defaultWireColour) & 0xFFFFFFu))
        return false;

    const String label = XgetCableLabel();
    // A cable without a label is complete once its wire is drawn, so this counts as success.
    if (label.isEmpty())
        return true;

    // The label sits beside the start, on the side away from the first bend.
    const int width = static_cast<int> (label.length() * 4.7 + 1.0);
    // The width above is estimated from the character count: the 9 characters of "CAT6 ID:7" give
    // 9 * 4.7 + 1.0 = 43.3, cut to 43.
    constexpr int height = 6;
    const auto* writer = XDxfDocWriter::XgetInstance();
    const int startX = XgetLinkStartX();
    // With an origin of 0, a start at 100 and a first point at 150, the box begins at 102. With
    // the first point at 60 and a width of 43 it begins at 55 and ends at 98, again 2 units from
    // the start.
    const int x = startX < XgetPointsX()[0] ? writer->containerOriginX + startX + 2 : writer->containerOriginX + startX - width - 2;
    // Subtracting from the origin flips the axis: a larger start Y gives a smaller Y in the
    // drawing.
    const int y = writer->containerOriginY - XgetLinkStartY() - 1;

    // The fill goes first so that the text lies on top of it.
    return XDxfDocWriter::XwriteFillRectangle (stream, handle, { x, y }, width, height, C_labelFillColour)
        && XDxfDocWriter::XwriteString (stream, handle, label, { x + 1, y }, width, height, 5.0f, KorvelDXFStringMiddleLeft, 0);
}

//==============================================================================
void XSystemNetworkAudioLink::XgetConnectedDanteSourceInfo (String& deviceName, String& channelName)
{
    // The cast also fails for a null source, so an unconnected cable takes the clearing path
    // below.
    if (auto* source = dynamic_cast<XSystemNetworkAudioIO*> (XgetSourceIOObject()))
    {
        source->XgetDanteInfo (deviceName, channelName);
        return;
    }

    // Clearing keeps a caller from reading texts left over from an earlier look-up.
    deviceName.clear();
    channelName.clear();
}

namespace
{
    template <typename PortKind>
    void xgetSourceGPIOInfo (XIO* source, uint64& deviceID, int& pointIndex)
    {
        // Zeroed before the cast, so a missing source or one of another kind answers 0 and 0.
        deviceID = 0;
        pointIndex = 0;
        if (auto* port = dynamic_cast<PortKind*> (source))
            port->XgetNetworkGPIOInfo (deviceID, pointIndex);
    }
}

// A network control port as the source does not match here and gives 0 and 0.
void XSystemNetworkLogicLink::XgetConnectedNetworkGPIOInfo (uint64& deviceID, int& pointIndex)
{
    xgetSourceGPIOInfo<XSystemNetworkLogicIO> (XgetSourceIOObject(), deviceID, pointIndex);
}

void XSystemNetworkControlLink::XgetConnectedNetworkGPIOInfo (uint64& deviceID, int& pointIndex)
{
    xgetSourceGPIOInfo<XSystemNetworkControlIO> (XgetSourceIOObject(), deviceID, pointIndex);
}
