#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XXMLUtility.h"

namespace
{
    const char* const C_documentAttributes[] = { "DOC_TITLE", "DOC_NUMBER", "DOC_DATE" };
}

//==============================================================================
void XDocumentContainer::XsetDocumentMinimumSize (int newMinimumWidth, int newMinimumHeight)
{
    minimumWidth = jmax (minimumWidth, newMinimumWidth);
    minimumHeight = jmax (minimumHeight, newMinimumHeight);
    XresizeDocumentContainerBasedOnChild();
}

void XDocumentContainer::XresizeDocumentContainerBasedOnChild()
{
    int extentWidth = 0, extentHeight = 0;
    XdetermineMinimumContainerSize (extentWidth, extentHeight);

    XsetContainerSize (jmax (minimumWidth, extentWidth + C_titleBlockWidth),
                       jmax (minimumHeight, extentHeight + C_titleBlockHeight));
}

void XDocumentContainer::XaddChild (XBaseObject* child)
{
    XUndoableContainer::XaddChild (child);
    if (! refitDeferred)
        XresizeDocumentContainerBasedOnChild();
}

void XDocumentContainer::XremoveChild (XBaseObject* child)
{
    XUndoableContainer::XremoveChild (child);
    if (! refitDeferred)
        XresizeDocumentContainerBasedOnChild();
}

bool XDocumentContainer::XloadContainerXML (XmlElement* element)
{
    // Refitting after every child would walk all children each time; the size after the
    // last child is the same when the canvas is refitted once.
    const int childrenBefore = XgetNumberOfChild();

    refitDeferred = true;
    const bool loaded = XUndoableContainer::XloadContainerXML (element);
    refitDeferred = false;

    if (XgetNumberOfChild() != childrenBefore)
        XresizeDocumentContainerBasedOnChild();

    return loaded;
}

//==============================================================================
bool XDocumentContainer::XloadXMLAttribute (XmlElement* element)
{
    if (! XUndoableContainer::XloadXMLAttribute (element))
        return false;

    documentTitle = element->getStringAttribute (C_documentAttributes[0]);
    documentNumber = element->getStringAttribute (C_documentAttributes[1]);
    documentDate = element->getStringAttribute (C_documentAttributes[2]);
    return true;
}

bool XDocumentContainer::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XUndoableContainer::XupdateXMLAttribute (stream, second, third))
        return false;

    const String* texts[] = { &documentTitle, &documentNumber, &documentDate };
    for (int index = 0; index < 3; ++index)
        if (texts[index]->isNotEmpty()
            && ! XXMLUtility::XappendText (stream, C_space + C_documentAttributes[index] + C_equalQuote
                                                       + XXMLUtility::XconvertTextForXML (*texts[index]) + C_endQuote))
            return false;

    return true;
}

//==============================================================================
bool XDocumentContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XUndoableContainer::XloadPropertyAttributes (list, editing, movable))
        return false;

    for (auto row : { KorvelPropertyComponentID, KorvelPropertyName, KorvelPropertyX, KorvelPropertyY, KorvelPropertyWidth,
                      KorvelPropertyHeight, KorvelPropertyObjectColor, KorvelPropertyBorderColor, KorvelPropertyTextColor,
                      KorvelPropertyFontSize })
        list.XremovePropertyData (row);

    list.XaddPropertyData (KorvelPropertyDocumentTitle, ! editing, documentTitle);
    list.XaddPropertyData (KorvelPropertyDocumentNumber, ! editing, documentNumber);
    list.XaddPropertyData (KorvelPropertyDocumentDate, ! editing, documentDate);
    return true;
}

bool XDocumentContainer::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XUndoableContainer::XupdatePropertyAttributes (id, value))
        return true;

    switch (id)
    {
        case KorvelPropertyDocumentTitle:  documentTitle = value.toString(); break;
        case KorvelPropertyDocumentNumber: documentNumber = value.toString(); break;
        case KorvelPropertyDocumentDate:   documentDate = value.toString(); break;
        default:                           return false;
    }

    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XDocumentContainer::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent,
                                             unsigned int& handle, unsigned int)
{
    constexpr unsigned int none = XDxfDocWriter::C_noColour;

    if (! XUndoableContainer::XprintDXFAttribute (stream, origin, extent, handle, none))
        return false;

    const int x = origin->x, y = origin->y, w = XgetContainerWidth(), h = XgetContainerHeight();
    const int left = x + w - C_titleBlockWidth;

    // From here on the origin is the document's top-left corner, for the children drawn next.
    origin->y = y + h;

    auto text = [&] (const String& content, int textX, int textY, int boxWidth, int boxHeight, float textHeight,
                     KorvelDXFStringAlignment alignment)
    {
        return XDxfDocWriter::XwriteString (stream, handle, content, { textX, textY }, boxWidth, boxHeight, textHeight,
                                            alignment, none);
    };
    auto label = [&] (int row, int textY)
    {
        return text (XLabelText::XgetLabel (row), x + w - 295, textY, 50, 20, 7.0f, KorvelDXFStringMiddleLeft);
    };
    auto rowLine = [&] (int lineY)
    {
        return XDxfDocWriter::XwriteLine (stream, handle, { left, lineY }, { x + w, lineY }, none);
    };

    if (! (XDxfDocWriter::XwriteRectangle (stream, handle, { x, y + h }, w, h, none)
           && XDxfDocWriter::XwriteRectangle (stream, handle, { left, y + C_titleBlockHeight }, C_titleBlockWidth,
                                              C_titleBlockHeight, none)
           && rowLine (y + 80) && rowLine (y + 60) && rowLine (y + 40) && rowLine (y + 20)
           && label (396, y + 80) && label (397, y + 60) && label (401, y + 40) && label (398, y + 20)))
        return false;

    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());
    if (project == nullptr)
        return true;

    const String& companyName = project->XgetProjectCompanyName();
    const int valueX = x + w - 240;

    return text (companyName.isNotEmpty() ? companyName : project->XgetComponentName(), x + w - 295, y + 200, 290, 30,
                 10.0f, KorvelDXFStringMiddleCentre)
        && text (project->XgetProjectCompanyAddress(), x + w - 295, y + 170, 290, 90, 8.0f, KorvelDXFStringMiddleCentre)
        && text (documentTitle, valueX, y + 80, 235, 20, 8.0f, KorvelDXFStringMiddleLeft)
        && text (documentNumber, valueX, y + 60, 235, 20, 8.0f, KorvelDXFStringMiddleLeft)
        && text (project->XgetProjectAuthor(), valueX, y + 40, 235, 20, 8.0f, KorvelDXFStringMiddleLeft)
        && text (documentDate, valueX, y + 20, 235, 20, 8.0f, KorvelDXFStringMiddleLeft);
}
