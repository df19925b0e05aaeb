#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingInactiveComponent.h"

/*  The view of a picture element: the element's picture stretched over its box. The picture comes
    from the bytes the element carries or loads by its name; at initialisation the view also looks
    for the named file in the data folder itself (at most 2 MiB) and otherwise for an embedded
    picture of that name. A picture that cannot be had shows as the blank picture. The name comes
    from a panel file, which arrives over the network: a name that leads out of the data folder is
    refused and logged. */
class XGUIDrawingImageComponent : public XGUIDrawingInactiveComponent
{
public:
    explicit XGUIDrawingImageComponent (XComponent* model);
    ~XGUIDrawingImageComponent() override = default;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;

    const Image& XgetPicture() const noexcept    { return image; }
    int XgetPictureWidth() const noexcept        { return imageWidth; }
    int XgetPictureHeight() const noexcept       { return imageHeight; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDrawingImageComponent)
};
