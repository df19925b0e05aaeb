#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlButtonComponent.h"
#include "KorvelDataModel/KorvelControl/XControlKindSupport.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

/*  The button's entry in a web page: its members of the page's object list and its block of the
    page's HTML, which the page's button script brings to life. Labels, picture names and the off
    colour come from the panel file: each is written as the inside of a string literal, so no
    text can end the string or the entry. */

namespace
{
    // A label as the page shows it: on one line, a line feed turned into a blank.
    String xbuttonWebLabel (const String& text)
    {
        return XSizableComponent::XconvertTextForScript (XUtility::XconvertLabelStringToWebLabelString (text));
    }
}

bool XControlButtonComponent::XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script,
                                                 XWebControlMap& parameterPages, int& pageIndex, int& objectCounter)
{
    const int type = buttonType;
    const int id = XgetComponentID();

    bool written = XXMLUtility::XappendText (script, XControlKindSupport::xwebEntryHead (objectCounter++, XgetWebObjectType (type), id));

    // Without the common members the page is abandoned: the entry stays open.
    if (! XControlBaseComponent::XgenerateWebFiles (html, script, parameterPages, pageIndex, objectCounter))
        return false;

    String members;

    if (type == KorvelControlButtonImageAction)
        members << ",\nimage:\"" << XconvertTextForScript (offPicture.XgetImageName()) << "\"";
    else if (XhasOnImage (type))
        members << ",\nimage:\"" << XconvertTextForScript (offPicture.XgetImageName()) << "\", onImage:\""
                << XconvertTextForScript (onPicture.XgetImageName()) << "\"";

    if (XisActionType (type))
        members << ",\nobjLabel:\"" << xbuttonWebLabel (offText) << "\", actionValue:" << uiRawTargetValue << "\n";
    else if (XisToggleType (type) || XisMomentaryType (type))
        members << ",\nobjLabel:\"" << xbuttonWebLabel (offText) << "\", "
                << "objOnLabel:\"" << xbuttonWebLabel (onText) << "\", "
                << "objOffColor:\"" << XconvertTextForScript (offColorName) << "\", "
                << "reverse:" << (reverse ? "true" : "false") << "\n";

    written = XXMLUtility::XappendText (script, members + "\n};\n") && written;

    if (isPositiveAndNotGreaterThan (type, (int) KorvelControlButtonCustomMomentary) && type != KorvelControlButtonNone)
    {
        using XControlKindSupport::xwebDivLine;

        String block (XisActionType (type) ? "   <!-- Action Button -->\n"
                      : XisToggleType (type) ? "   <!-- Toggle Button -->\n"
                                             : "   <!-- Momentary Button -->\n");
        block << xwebDivLine ("XButtonObject", id, "_Obj", "\" >\n")
              << xwebDivLine ("XButtonOffMask", id, "_OffMask", "\"></div>\n")
              << xwebDivLine ("XButtonName", id, "_Name", "\"></div>\n")
              << xwebDivLine ("XButtonAction", id, "_Action", "\"></div>\n")
              << xwebDivLine ("XControlOff", id, "_Off", "\"></div>\n   </div>\n");

        written = XXMLUtility::XappendText (html, block) && written;
    }

    if (! written)
        XLogger::Xlog (XLogLevelError, "XControlButtonComponent::XgenerateWebFiles: Error writing the web entry of object " + String (id));

    return written;
}
