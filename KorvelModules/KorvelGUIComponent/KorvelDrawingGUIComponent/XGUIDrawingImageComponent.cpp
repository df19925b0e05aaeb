#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingImageComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingImageComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIViewImage.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

XGUIDrawingImageComponent::XGUIDrawingImageComponent (XComponent* model)
    : XGUIDrawingInactiveComponent (model)
{
    setBufferedToImage (true);
}

void XGUIDrawingImageComponent::XobjectInitialize()
{
    XGUIDrawingInactiveComponent::XobjectInitialize();

    auto* element = dynamic_cast<XDrawingImageComponent*> (XgetDataModel());

    if (element == nullptr)
        return;

    const String name = element->XgetImageName();
    File file;

    if (name.isNotEmpty())
    {
        const String folder = XSystemSetting::XgetInstance()->systemDataFolder;
        StringArray parts;

        if (XUtility::XsplitDataFolderPath (name, folder, parts))
            file = File (folder + "/" + parts.joinIntoString ("/"));
        else
            XLogger::Xlog (XLogLevelWarning, "XGUIDrawingImageComponent::XobjectInitialize: Image name " + name.quoted()
                                             + " leads out of the data folder; not loaded.");
    }

    const bool fileFound = file.existsAsFile();
    const bool tooLarge = fileFound && file.getSize() > XPictureData::C_maxPictureBytes;

    if (fileFound && ! tooLarge && xsetPictureFromFile (file))
        return;

    if (name.isNotEmpty() && xsetEmbeddedPicture (name.toRawUTF8()))
        return;

    if (tooLarge)
        XLogger::Xlog (XLogLevelWarning, "XGUIDrawingImageComponent::XobjectInitialize: Image file too large.");

    xsetEmbeddedPicture (C_blankImageName);
}

void XGUIDrawingImageComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();

    auto* element = dynamic_cast<XDrawingImageComponent*> (XgetDataModel());

    if (element == nullptr)
        return;

    // The bytes the element holds or loads by name (its own checks keep the name in the data
    // folder); the blank picture when there are none or they are no picture.
    const MemoryBlock* data = XGUIViewImage::XchooseImageData (element->XhasImageData(), element->XgetImageDataPtr(), [element]
    {
        String ignoredError;
        return element->XloadImageDataFromImageName (ignoredError);
    });
    XGUIViewImage::XloadImage (data, image, imageWidth, imageHeight);

    if (! image.isValid())
        xsetEmbeddedPicture (C_blankImageName);
}

void XGUIDrawingImageComponent::paint (Graphics& g)
{
    XGUIDrawingInactiveComponent::paint (g);

    if (image.isValid())
        g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, imageWidth, imageHeight);
}
