#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPicture.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelID/XCabrelonPanelImageConfig.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

void XDrawingPicture::XinitializePicture()
{
    imageName = XUtility::C_stringEmpty;
    imageLocation = true;
    imageDataOutdated = false;
}

void XDrawingPicture::XcopyTo (XDrawingPicture& target) const
{
    target.imageName = imageName;
    target.imageData = imageData;
    target.imageLocation = imageLocation;
    target.imageDataOutdated = imageDataOutdated;
}

void XDrawingPicture::XloadXMLAttribute (const XmlElement& element, const String& owner, const char* nameAttribute,
                                         const char* dataAttribute, const char* locationAttribute)
{
    imageName = element.getStringAttribute (nameAttribute);

    // Data that is refused (no count, or a count past the size limit) leaves the bytes held.
    if (element.hasAttribute (dataAttribute))
        XPictureData::XdecodeMemoryBlock (element.getStringAttribute (dataAttribute), imageData, owner);

    imageLocation = element.getStringAttribute (locationAttribute) == "TRUE";
}

bool XDrawingPicture::XupdateXMLAttribute (FileOutputStream* stream, const String& nameTag, const String& dataTag,
                                           const String& locationTag) const
{
    auto write = [stream] (const String& tag, const String& value)
    {
        return XXMLUtility::XappendText (stream, tag + value + XBaseObject::C_endQuote);
    };

    if (imageName.isNotEmpty() && ! write (nameTag, XXMLUtility::XconvertTextForXML (imageName)))
        return false;

    // A picture the program carries itself is found again by its name.
    if (! XUtility::XisInternalResource (imageName) && ! imageData.isEmpty()
        && ! write (dataTag, XPictureData::XencodeMemoryBlock (imageData)))
        return false;

    return ! imageLocation || write (locationTag, "TRUE");
}

bool XDrawingPicture::XloadImageDataFromImageName (String& message)
{
    if (! XPictureData::XloadFromName (imageName, imageData, message))
        return false;

    imageDataOutdated = false;
    return true;
}

bool XDrawingPicture::XloadImageDataFromFile (const String& path, String& message)
{
    return XPictureData::XloadFromFile (path, imageData, message);
}

bool XDrawingPicture::XgenerateImageList (XCabrelonPanelImageConfig& imageConfig, KorvelResultStatus& status, String& message)
{
    // An empty picture entered by an earlier compile keeps the list name it took then; it is
    // still an empty picture, not a missing file. Reported as missing, it would keep that old
    // number, which in this list may be another picture's.
    const bool emptyFromEarlierCompile = imageLocation && XCabrelonPanelImageConfig::XisImageListName (imageName);
    if (imageName.isEmpty() || ! imageData.isEmpty() || emptyFromEarlierCompile)
    {
        imageName = imageConfig.XsetNextImage (imageData);
        imageLocation = true;
        return true;
    }

    if (status == KorvelResultStatusOK)
        status = KorvelResultStatusWarning;

    message << XLiteral::XgetString (C_emptyImageMessage) << imageName << "\n";
    return true;
}
