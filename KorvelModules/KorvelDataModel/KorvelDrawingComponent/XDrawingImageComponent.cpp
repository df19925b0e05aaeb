/*
 * Ties a picture, held by name and possibly by bytes, to a drawing element. Cloning, XML and the
 * panel's image list are handed on to the picture object, while property edits, DXF and web export
 * are arranged here. An edit of the name does not load anything: it marks the bytes outdated and
 * leaves the reload to the view. The DXF export passes on the held bytes, whereas the web entry
 * carries just the name.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingImageComponent.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XUtility.h"

const String XDrawingImageComponent::C_imgNameTag (" IMAGE=\"");
const String XDrawingImageComponent::C_imgDataTag (" IMAGE_DATA=\"");
const String XDrawingImageComponent::C_imgLocationTag (" SYS=\"");

void XDrawingImageComponent::XobjectInitialize()
{
    picture.XinitializePicture();
    XDrawingComponent::XobjectInitialize();
    // Follows the base initialisation, so that it replaces any size set there.
    XsetComponentSize (60, 60);
}

void XDrawingImageComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDrawingComponent::XobjectClone (target, flag);

    if (auto* image = dynamic_cast<XDrawingImageComponent*> (target))
        picture.XcopyTo (image->picture);
    else
        xlogInvalidCloneTarget ("XDrawingImageComponent");
}

bool XDrawingImageComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;

    // The picture is read only after the base has accepted the element; a refusal leaves the old
    // picture in place.
    picture.XloadXMLAttribute (*element, "XDrawingImageComponent::XloadXMLAttribute");
    return true;
}

bool XDrawingImageComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XDrawingComponent::XupdateXMLAttribute (stream, second, third)
        && picture.XupdateXMLAttribute (stream, C_imgNameTag, C_imgDataTag, C_imgLocationTag);
}

bool XDrawingImageComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XDrawingComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    list.XaddPropertyData (C_imageNameProperty, xisPropertyReadOnly (editing, movable), picture.XgetImageName());
    return true;
}

bool XDrawingImageComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XDrawingComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != C_imageNameProperty)
        return false;

    // The view reloads the picture by its new name; no name, no picture.
    picture.XsetImageName (value.toString());
    // An empty name drops the bytes and clears the outdated flag, since there is nothing left to
    // reload.
    if (picture.XgetImageName().isEmpty())
    {
        picture.XclearImageData();
        picture.XsetImageDataOutdated (false);
    }
    else
    {
        // The old bytes are not cleared here; the flag tells that they may no longer match the
        // name. It is set even when the same name is entered again.
        picture.XsetImageDataOutdated (true);
    }

    XpropagateParentModifiedState (true);
    return true;
}

bool XDrawingImageComponent::XgenerateImageList (XCabrelonPanelImageConfig& imageConfig, KorvelResultStatus& status,
                                                 String& message)
{
    return picture.XgenerateImageList (imageConfig, status, message);
}

//==============================================================================
bool XDrawingImageComponent::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>*, unsigned int& handle,
                                                 unsigned int)
{
    if (origin == nullptr)
        return false;

    // The drawing names its pictures by their file name, as PNG.
    const String& name = picture.XgetImageName();
    // A relative name is resolved against the working directory and an absolute one is taken as it
    // is. An empty name skips this step, which would otherwise yield the directory itself; the
    // entry is then called ".png".
    const String fileName = name.isEmpty() ? String() : XUtility::XgetFileName (File::getCurrentWorkingDirectory().getChildFile (name));

    // The picture must be entered first, because the image written below refers to this entry.
    ImageInfo* image = XDxfDocWriter::XgetInstance()->XaddImage (fileName + ".png", handle);
    // Only the pointer is handed over. The element still owns the bytes, so it must live, and keep
    // them unchanged, for as long as the writer uses the entry.
    image->imageData = picture.XgetImageDataPtr();

    return XDxfDocWriter::XwriteImage (stream, handle, xgetDXFCorner (*origin), XgetComponentWidth(), XgetComponentHeight(), *image);
}

bool XDrawingImageComponent::XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script,
                                                XWebControlMap& map, int& pageIndex, int& objectIndex)
{
    // The name is converted for the script first, because the frame writes these lines as they
    // come and a raw quote would end the literal early.
    return xwriteWebEntry (page, script, map, pageIndex, objectIndex, "Image",
                           "image:\"" + XconvertTextForScript (picture.XgetImageName()) + "\"\n",
                           xgetWebObjectDiv ("Image"));
}
