#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XSystemComponentDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelID/XBOMData.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

void XSystemComponent::XobjectInitialize()
{
    XModuleConnectivityComponent::XobjectInitialize();
    xsetAllowedNames (XIO::C_SystemAllowedInputIO, XIO::C_SystemAllowedOutputIO, XIO::C_SystemAllowedInputOutputIO,
                      XIO::C_SystemAllowedIOCount);
    xsetAllowedContainerMask (XgetAllowedContainerMask() | C_projectContainerBit);
}

bool XSystemComponent::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<COMPONENT")
        && XModuleConnectivityComponent::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</COMPONENT>");
}

bool XSystemComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XModuleConnectivityComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    list.XaddPropertyData (KorvelPropertyManufacturer, ! editing, XgetManufacturerOverride());
    list.XaddPropertyData (KorvelPropertyModel, ! editing, XgetModelOverride());
    return true;
}

String XSystemComponent::XgetComponentImageName() const
{
    auto* definition = dynamic_cast<XSystemComponentDefinition*> (XgetObjectDefinitionCache());
    return definition != nullptr ? definition->XgetDefinitionImageFile() : String();
}

void XSystemComponent::XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem,
                                     int& mainCount, int& subCount)
{
    if (entry == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSystemComponent::XfillBOMList: null bomData");
        return;
    }

    // Copies: the list may be exported after the component was edited or deleted.
    entry->manufacturer = XgetManufacturerOverride();
    entry->model = XgetModelOverride();
    XModuleConnectivityComponent::XfillBOMList (entry, addToList, added, list, mainItem, mainCount, subCount);
}

bool XSystemComponent::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                                           unsigned int colour)
{
    if (! XModuleConnectivityComponent::XprintDXFAttribute (stream, origin, extent, handle, colour) || origin == nullptr)
        return false;

    auto* image = XDxfDocWriter::XgetInstance()->XaddImage (XgetComponentImageName(), handle);
    const Point<int> corner (origin->x + XgetComponentX() + C_pictureOffsetX, origin->y - XgetComponentY() - C_pictureOffsetY);
    return XDxfDocWriter::XwriteImage (stream, handle, corner, XgetComponentWidth() - C_pictureWidthMargin, C_pictureHeight, *image);
}
