#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"

class XCabrelonPanelImageConfig;

/*  The picture that an image element, a page button or a page's background holds: its name, the
    bytes that the panel file carried or that were loaded by name, whether it has been entered into
    a panel's image list, and whether the name changed after the bytes were loaded. Each keeps one
    and forwards its picture operations to it, so they behave alike. */
class XDrawingPicture
{
public:
    XDrawingPicture() = default;

    // Empty name, in the image list, not outdated; the bytes are kept.
    void XinitializePicture();
    void XcopyTo (XDrawingPicture& target) const;

    // The name, the data and the image-list flag from the owner's attributes (IMAGE, IMAGE_DATA
    // and SYS unless it names others); `owner` names it in the log line of refused data.
    void XloadXMLAttribute (const XmlElement& element, const String& owner, const char* nameAttribute = "IMAGE",
                            const char* dataAttribute = "IMAGE_DATA", const char* locationAttribute = "SYS");
    // The three attributes under the owner's tags: the name when there is one, the data unless
    // the name is exactly an embedded resource or there is none, "TRUE" when in the image list.
    bool XupdateXMLAttribute (FileOutputStream* stream, const String& nameTag, const String& dataTag,
                              const String& locationTag) const;

    const String& XgetImageName() const noexcept           { return imageName; }
    void XsetImageName (const String& name)                { imageName = name; }
    MemoryBlock* XgetImageDataPtr() noexcept               { return &imageData; }
    bool XhasImageData() const noexcept                    { return ! imageData.isEmpty() && ! imageDataOutdated; }
    bool XisImageLocation() const noexcept                 { return imageLocation; }
    bool XisImageDataOutdated() const noexcept             { return imageDataOutdated; }
    void XsetImageDataOutdated (bool outdated) noexcept    { imageDataOutdated = outdated; }
    void XclearImageData()                                 { imageData.reset(); }

    // Looks the picture up by its name in the data folder and among the embedded resources; on
    // success the data is current. `message` tells why it failed.
    bool XloadImageDataFromImageName (String& message);
    // Reads a picture file that the user picked; the outdated flag is the caller's.
    bool XloadImageDataFromFile (const String& path, String& message);

    // Enters the bytes into the panel's image list and takes the list's name for them; a name
    // without bytes is reported instead (status raised to a warning, message 84 and the name).
    bool XgenerateImageList (XCabrelonPanelImageConfig& imageConfig, KorvelResultStatus& status, String& message);

    // "Empty Image detected. Image name:"
    static constexpr int C_emptyImageMessage = 84;

private:
    String imageName;
    MemoryBlock imageData;
    bool imageLocation = true;
    bool imageDataOutdated = false;

    JUCE_LEAK_DETECTOR (XDrawingPicture)
};
