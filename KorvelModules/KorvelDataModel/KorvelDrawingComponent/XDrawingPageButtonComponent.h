#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPicture.h"

class XCabrelonPanelImageConfig;

// How a page button is drawn. Other values read from a file are kept as they are.
enum KorvelPageButtonType : int
{
    KorvelPageButtonTextLabel = 1,   // "Text Label Button": the label, or the page name without one
    KorvelPageButtonImage = 2        // "Image Button": the picture
};

/*  The button that takes the user to another page of the panel, named by the page's name. It is
    drawn as a text button or as a picture; its picture behaves exactly as an image element's.
    The page and panel log-out buttons share this model. */
class XDrawingPageButtonComponent : public XDrawingComponent
{
public:
    XDrawingPageButtonComponent() = default;
    ~XDrawingPageButtonComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script, XWebControlMap& map,
                            int& pageIndex, int& objectIndex) override;

    // Plain accessors: nothing is marked modified.
    KorvelPageButtonType XgetPageButtonType() const noexcept     { return buttonType; }
    void XsetPageButtonType (KorvelPageButtonType type) noexcept { buttonType = type; }
    const String& XgetPageName() const noexcept                  { return pageName; }
    void XsetPageName (const String& name)                       { pageName = name; }
    const String& XgetLabelName() const noexcept                 { return labelName; }
    void XsetLabelName (const String& label)                     { labelName = label; }

    // The picture, as the image element's.
    const String& XgetImageName() const noexcept    { return picture.XgetImageName(); }
    void XsetImageName (const String& name)         { picture.XsetImageName (name); }
    MemoryBlock* XgetImageDataPtr() noexcept        { return picture.XgetImageDataPtr(); }
    bool XhasImageData() const noexcept             { return picture.XhasImageData(); }
    bool XisImageLocation() const noexcept          { return picture.XisImageLocation(); }
    bool XloadImageDataFromImageName (String& message)                     { return picture.XloadImageDataFromImageName (message); }
    bool XloadImageDataFromFile (const String& path, String& message)     { return picture.XloadImageDataFromFile (path, message); }
    // Enters the picture into the panel's image list, whatever the button's type; always true.
    bool XgenerateImageList (XCabrelonPanelImageConfig& imageConfig, KorvelResultStatus& status, String& message);

    static const String C_pageButtonTypeTag;
    static const String C_pageScreenNameTag;
    static const String C_pageLabelTag;
    static const String C_pageImgNameTag;
    static const String C_pageImgDataTag;
    static const String C_pageImgLocationTag;

    static constexpr KorvelPropertyID C_screenNameProperty = static_cast<KorvelPropertyID> (21);
    static constexpr KorvelPropertyID C_buttonLabelProperty = static_cast<KorvelPropertyID> (83);
    static constexpr KorvelPropertyID C_buttonImageNameProperty = static_cast<KorvelPropertyID> (84);
    static constexpr KorvelPropertyID C_pageButtonTypeProperty = static_cast<KorvelPropertyID> (85);

protected:
    // The rows of a log-out button: those of a page button without the page name, which a
    // log-out button has no use for (it still keeps one that a file gives it).
    bool xloadLogoutPropertyAttributes (XPropertyDataList& list, bool editing, bool movable);

private:
    KorvelPageButtonType buttonType = KorvelPageButtonTextLabel;
    String pageName;
    String labelName;
    XDrawingPicture picture;

    JUCE_LEAK_DETECTOR (XDrawingPageButtonComponent)
};
