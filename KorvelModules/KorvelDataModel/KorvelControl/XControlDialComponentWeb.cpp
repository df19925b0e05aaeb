#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelDataModel/KorvelControl/XControlKindSupport.h"
#include "KorvelUtility/XXMLUtility.h"

/*  The dial's part of a web panel page: its entry in the page's object list and the HTML
    elements of its kind. The element classes and IDs are the names by which the page's style
    sheets and scripts find the dial's parts, so they are written exactly as those expect. */

namespace
{
    // One element of a dial's HTML: its class and the end of its line after the dial's name.
    // A part without an end is the custom round dial's rotate thumb, which holds its mark.
    struct XDialWebPart
    {
        const char* className;
        const char* closing;
    };

    // The HTML of a kind; the parts end at the first without a class. A kind without a
    // container writes a choice list.
    struct XDialWebLayout
    {
        int type;
        const char* webType;
        const char* comment;
        const char* container;
        XDialWebPart parts[5];
        const char* holder;
        const char* valueClass;
    };

    const XDialWebPart C_rotateThumbWithMark { "XDialSimpleRotateThumb", nullptr };

    const XDialWebLayout C_dialWebLayouts[] = {
        { 1, "Dial", "<!-- Round Dial -->", "XDialObject",
          { { "XDialRotateThumb", "_RotateThumb\" ></div>" }, { "XDialUp", "_Up\" ></div>" }, { "XDialDown", "_Down\" ></div>" } },
          "XDialValueHolder", "XDialValue" },
        { 2, "VerticalSlider", "<!-- Vertical Slider -->", "XVerticalSliderObject",
          { { "XVerticalSliderSlit", "_Slit\"></div>" }, { "XVerticalSliderThumb", "_Thumb\"></div>" } },
          "XVerticalSliderValueHolder", "XVerticalSliderValue" },
        { 3, "HorizontalSlider", "<!-- Horizontal Slider -->", "XHorizontalSliderObject",
          { { "XHorizontalSliderSlit", "_Slit\"></div>" }, { "XHorizontalSliderThumb", "_Thumb\"></div>" } },
          "XHorizontalSliderValueHolder", "XHorizontalSliderValue" },
        { 4, "TextDial", "<!-- Text Dial -->", "XDialObject",
          { { "XDialThumb", "_Thumb\" ></div>" }, { "XDialIndicator", "_Indicator\" ></div>" } },
          "XDialValueHolder", "XDialValue" },
        { 5, "UpDownDial", "<!-- Up Down Dial -->", "XDialObject",
          { { "XDialUp", "_Up\" ></div>" }, { "XDialDown", "_Down\" ></div>" } },
          "XDialValueHolder", "XDialValue" },
        { 6, "UpDownScaleDial", "<!-- Up Down Scale Dial -->", "XDialObject",
          { { "XDialUp", "_Up\" ></div>" }, { "XDialDown", "_Down\" ></div>" }, { "XDial1X", "_1X\" ></div>" },
            { "XDial5X", "_5X\" ></div>" }, { "XDial10X", "_10X\" ></div>" } },
          "XDialValueHolder", "XDialValue" },
        { 7, "OptionDial", "<!-- Option Dial -->", nullptr, {}, nullptr, nullptr },
        // The compact dial is drawn in a page as a text dial.
        { 8, "CompactDial", "<!-- Text Dial -->", "XDialObject",
          { { "XDialThumb", "_Thumb\" ></div>" }, { "XDialIndicator", "_Indicator\" ></div>" } },
          "XDialValueHolder", "XDialValue" },
        { 9, "VerticalSimpleSlider", "<!-- Vertical Simple Slider -->", "XVerticalSliderObject",
          { { "XVerticalSliderSlit", "_Slit\"></div>" }, { "XVerticalSimpleSliderThumb", "_Thumb\"></div>" } },
          "XVerticalSliderValueHolder", "XVerticalSliderValue" },
        { 10, "HorizontalSimpleSlider", "<!-- Horizontal Simple Slider -->", "XHorizontalSliderObject",
          { { "XHorizontalSliderSlit", "_Slit\"></div>" }, { "XHorizontalSimpleSliderThumb", "_Thumb\"></div>" } },
          "XHorizontalSliderValueHolder", "XHorizontalSliderValue" },
        { 11, "SimpleDial", "<!-- Simple Round Dial -->", "XDialObject",
          { C_rotateThumbWithMark, { "XDialUp", "_Up\" ></div>" }, { "XDialDown", "_Down\" ></div>" } },
          "XDialValueHolder", "XDialValue" },
        // The radio button is offered in a page as an option box.
        { 12, "OptionDial", "<!-- Radio Button Dial TEMP use Option menu -->", nullptr, {}, nullptr, nullptr },
    };

    const XDialWebLayout* xfindDialWebLayout (int type)
    {
        for (const auto& layout : C_dialWebLayouts)
            if (layout.type == type)
                return &layout;
        return nullptr;
    }

    const String C_dialWebIndent ("   ");
}

//==============================================================================
String XControlDialComponent::xgetWebObjectType() const
{
    const auto* layout = xfindDialWebLayout ((int) dialType);
    return layout != nullptr ? String (layout->webType) : String();
}

bool XControlDialComponent::XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script,
                                               XWebControlMap& parameterPages, int& pageIndex, int& objectCounter)
{
    const String name = "X_" + String (XgetComponentID());

    XXMLUtility::XappendText (script, XControlKindSupport::xwebEntryOpening (objectCounter));
    ++objectCounter;
    XXMLUtility::XappendText (script, "objType:\"" + xgetWebObjectType() + "\", objName:\"" + name + "\", \n");

    // A failure leaves the entry open and writes no HTML: the page's export stops.
    if (! XControlBaseComponent::XgenerateWebFiles (html, script, parameterPages, pageIndex, objectCounter))
        return false;

    // Colour names are the user's texts: string literals of the script.
    if (XisCustomDialType (dialType))
        XXMLUtility::XappendText (script, ",\nobjKnobColor:\"" + XconvertTextForScript (knobColourName) + "\", objRailColor:\""
                                              + XconvertTextForScript (railColourName) + "\"");

    XXMLUtility::XappendText (script, "\n};\n");

    xwriteWebHTML (html);
    return true;
}

void XControlDialComponent::xwriteWebHTML (FileOutputStream* html) const
{
    const auto* layout = xfindDialWebLayout ((int) dialType);
    if (layout == nullptr)
        return;

    const String id = "X_" + String (XgetComponentID());
    const auto line = [html] (const String& text) { XXMLUtility::XappendText (html, C_dialWebIndent + text + "\n"); };

    line (layout->comment);

    if (layout->container == nullptr)
    {
        // A choice list in place of the parts and the value field.
        line ("<div class=\"XOptionObject\" id=\"" + id + "_Obj\" >");
        line ("<select class=\"XOptionSelect\" id=\"" + id + "_Select\" " + (nonControllable ? "disabled" : "") + "></select>");
    }
    else
    {
        line ("<div class=\"" + String (layout->container) + "\" id=\"" + id + "_Obj\" >");

        for (const auto& part : layout->parts)
        {
            if (part.className == nullptr)
                break;
            if (part.closing == nullptr)
            {
                line ("<div class=\"" + String (part.className) + "\" id=\"" + id + "_RotateThumb\" >");
                XXMLUtility::XappendText (html, "        <div class=\"XDialSimpleRotateMark\" id=\"" + id + "_RotateMark\" ></div>\n");
                XXMLUtility::XappendText (html, "</div>\n");
                continue;
            }
            line ("<div class=\"" + String (part.className) + "\" id=\"" + id + part.closing);
        }

        line ("<div class=\"" + String (layout->holder) + "\" id=\"" + id + "_ValueHolder\">");
        line ("<input class=\"" + String (layout->valueClass) + "\" id=\"" + id + "_Value\" type=\"text\" "
              + (nonControllable ? "readonly></div>" : "></div>"));
    }

    line ("<div class=\"XControlOff\" id=\"" + id + "_Off\"></div>");
    line ("</div>");
}
