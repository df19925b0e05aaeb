#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPicture.h"

class XCabrelonPanelImageConfig;

/*  The picture of a page and of the system view: one image in the element's box, named by its
    image name and possibly carried inside the panel file. When a page is compiled for a Cabrelon
    panel, the picture is entered into the panel's image list and takes the list's name for it. */
class XDrawingImageComponent : public XDrawingComponent
{
public:
    XDrawingImageComponent() = default;
    ~XDrawingImageComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;
    bool XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script, XWebControlMap& map,
                            int& pageIndex, int& objectIndex) override;

    const String& XgetImageName() const noexcept    { return picture.XgetImageName(); }
    // A plain store: the flags stay as they are and no change message is sent.
    void XsetImageName (const String& name)         { picture.XsetImageName (name); }
    // The element's own bytes, which the caller may read.
    MemoryBlock* XgetImageDataPtr() noexcept        { return picture.XgetImageDataPtr(); }
    // Bytes are held and still belong to the image name.
    bool XhasImageData() const noexcept             { return picture.XhasImageData(); }
    bool XisImageLocation() const noexcept          { return picture.XisImageLocation(); }

    // The picture by its name, from the data folder or the embedded resources.
    bool XloadImageDataFromImageName (String& message)                     { return picture.XloadImageDataFromImageName (message); }
    // A picture file that the user picked.
    bool XloadImageDataFromFile (const String& path, String& message)     { return picture.XloadImageDataFromFile (path, message); }
    // Enters the picture into the panel's image list; always true, problems go to status and message.
    bool XgenerateImageList (XCabrelonPanelImageConfig& imageConfig, KorvelResultStatus& status, String& message);

    static const String C_imgNameTag;
    static const String C_imgDataTag;
    static const String C_imgLocationTag;

    static constexpr KorvelPropertyID C_imageNameProperty = static_cast<KorvelPropertyID> (31);

private:
    XDrawingPicture picture;

    JUCE_LEAK_DETECTOR (XDrawingImageComponent)
};
