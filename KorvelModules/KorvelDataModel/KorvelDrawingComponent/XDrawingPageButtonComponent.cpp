#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageButtonComponent.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

const String XDrawingPageButtonComponent::C_pageButtonTypeTag (" BUTTON_TYPE=\"");
const String XDrawingPageButtonComponent::C_pageScreenNameTag (" PAGE_NAME=\"");
const String XDrawingPageButtonComponent::C_pageLabelTag (" NAME=\"");
const String XDrawingPageButtonComponent::C_pageImgNameTag (" IMAGE=\"");
const String XDrawingPageButtonComponent::C_pageImgDataTag (" IMAGE_DATA=\"");
const String XDrawingPageButtonComponent::C_pageImgLocationTag (" SYS=\"");

void XDrawingPageButtonComponent::XobjectInitialize()
{
    buttonType = KorvelPageButtonTextLabel;
    pageName = XUtility::C_stringEmpty;
    labelName = XUtility::C_stringEmpty;
    picture.XinitializePicture();
    XDrawingComponent::XobjectInitialize();
    XsetComponentSize (80, 40);
}

void XDrawingPageButtonComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDrawingComponent::XobjectClone (target, flag);

    auto* button = dynamic_cast<XDrawingPageButtonComponent*> (target);
    if (button == nullptr)
    {
        xlogInvalidCloneTarget ("XDrawingPageButtonComponent");
        return;
    }

    button->buttonType = buttonType;
    button->pageName = pageName;
    button->labelName = labelName;
    picture.XcopyTo (button->picture);
}

bool XDrawingPageButtonComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;

    buttonType = static_cast<KorvelPageButtonType> (element->getIntAttribute ("BUTTON_TYPE", KorvelPageButtonTextLabel));
    pageName = element->getStringAttribute ("PAGE_NAME");
    labelName = element->getStringAttribute ("NAME");
    picture.XloadXMLAttribute (*element, "XDrawingPageButtonComponent::XloadXMLAttribute");
    return true;
}

bool XDrawingPageButtonComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    auto writeText = [stream] (const String& tag, const String& text)
    {
        return text.isEmpty() || xwriteAttribute (stream, tag, XXMLUtility::XconvertTextForXML (text));
    };

    return XDrawingComponent::XupdateXMLAttribute (stream, second, third)
        && (buttonType == 0 || xwriteAttribute (stream, C_pageButtonTypeTag, String (static_cast<int> (buttonType))))
        && writeText (C_pageScreenNameTag, pageName)
        && writeText (C_pageLabelTag, labelName)
        && picture.XupdateXMLAttribute (stream, C_pageImgNameTag, C_pageImgDataTag, C_pageImgLocationTag);
}

bool XDrawingPageButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XDrawingComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    const bool readOnly = xisPropertyReadOnly (editing, movable);
    list.XaddPropertyData (C_pageButtonTypeProperty, readOnly, static_cast<int> (buttonType));
    list.XaddPropertyData (C_screenNameProperty, readOnly, pageName);

    if (buttonType == KorvelPageButtonTextLabel)
        list.XaddPropertyData (C_buttonLabelProperty, readOnly, labelName);
    else if (buttonType == KorvelPageButtonImage)
        list.XaddPropertyData (C_buttonImageNameProperty, readOnly, picture.XgetImageName());

    return true;
}

bool XDrawingPageButtonComponent::xloadLogoutPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XDrawingPageButtonComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    list.XremovePropertyData (C_screenNameProperty);
    return true;
}

bool XDrawingPageButtonComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XDrawingComponent::XupdatePropertyAttributes (id, value))
        return true;

    switch (static_cast<int> (id))
    {
        case C_screenNameProperty:
            pageName = value.toString();
            break;

        case C_buttonLabelProperty:
            labelName = value.toString();
            break;

        case C_buttonImageNameProperty:
            // The view reloads the picture by its new name; the old bytes stay until then.
            picture.XsetImageName (value.toString());
            picture.XsetImageDataOutdated (true);
            break;

        case C_pageButtonTypeProperty:
        {
            const auto type = static_cast<KorvelPageButtonType> (static_cast<int> (value));
            if (type == buttonType)
                return false;

            buttonType = type;
            break;
        }

        default:
            return false;
    }

    XpropagateParentModifiedState (true);
    return true;
}

bool XDrawingPageButtonComponent::XgenerateImageList (XCabrelonPanelImageConfig& imageConfig, KorvelResultStatus& status,
                                                      String& message)
{
    return picture.XgenerateImageList (imageConfig, status, message);
}

//==============================================================================
bool XDrawingPageButtonComponent::XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script,
                                                     XWebControlMap& map, int& pageIndex, int& objectIndex)
{
    const String typeWord = buttonType == KorvelPageButtonTextLabel ? "PageButton"
                          : buttonType == KorvelPageButtonImage     ? "PageImageButton"
                                                                    : "";
    String ownLines;
    if (buttonType == KorvelPageButtonImage)
        ownLines << "image:\"" << XconvertTextForScript (picture.XgetImageName()) << "\", ";

    // The link names the page's web file exactly as the page export names it.
    ownLines << "objLabel:\"" << XconvertTextForScript (XUtility::XconvertLabelStringToWebLabelString (labelName))
             << "\", page:\"cgi/XLogin.php?PAGE=" << XconvertTextForScript (XUtility::XconvertStringToWebString (pageName))
             << ".html\"\n";

    const String name = xgetWebObjectName();
    return xwriteWebEntry (page, script, map, pageIndex, objectIndex, typeWord, ownLines,
                           "   <!-- Page Button -->\n"
                           "   <div class=\"XButtonObject\" id=\"" + name + "_Obj\" >\n"
                           "   <div class=\"XButtonName\" id=\"" + name + "_Name\"></div>\n"
                           "   <div class=\"XButtonAction\" id=\"" + name + "_Action\"></div>\n   </div>\n");
}
