/*
 * Carries the load-from-file flag of a text editor beside the control base's state. Saving writes
 * the attribute only when the flag is on, and loading takes a missing one as off, so both states
 * survive a round trip.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlCTLTextEditorComponent.h"
#include "KorvelDataModel/KorvelControl/XControlKindSupport.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XControlCTLTextEditorComponent::C_supportLoadFromFileTag (" LOAD_FILE=\"");

void XControlCTLTextEditorComponent::XobjectInitialize()
{
    supportLoadFromFile = true;
    // Size and online state stay as the control base sets them.
    XControlBaseComponent::XobjectInitialize();
}

void XControlCTLTextEditorComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);

    // The flag goes only into another text editor; for any other type the base's copy has already
    // run, and the error is logged.
    auto* editor = dynamic_cast<XControlCTLTextEditorComponent*> (target);
    if (editor == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlCTLTextEditorComponent::XobjectClone: Invalid object type!");
        return;
    }

    editor->supportLoadFromFile = supportLoadFromFile;
}

bool XControlCTLTextEditorComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    // A missing attribute does not allow it, though a new editor does.
    supportLoadFromFile = element->getStringAttribute ("LOAD_FILE") == XXMLUtility::C_strue;
    return true;
}

bool XControlCTLTextEditorComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    // The text written must stay the one that loading compares with: the match is exact, and any
    // other text turns the flag off.
    return XControlKindSupport::xwriteAttributeIf (stream, supportLoadFromFile, C_supportLoadFromFileTag, XXMLUtility::C_strue);
}
