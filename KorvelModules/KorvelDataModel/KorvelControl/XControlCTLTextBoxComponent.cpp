/*
 * Adds three integers, the value type, the display option and the text limit, to what the control
 * base initialises, copies, loads and saves. Loading and saving stop when the base fails. An
 * attribute is written only when its value differs from the default that loading assumes, so
 * leaving it out loses nothing.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlCTLTextBoxComponent.h"
#include "KorvelDataModel/KorvelControl/XControlKindSupport.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XControlCTLTextBoxComponent::C_textDataTypeTag (" TEXT_VT=\"");
const String XControlCTLTextBoxComponent::C_textHexStringTag (" HEX_CONV=\"");
const String XControlCTLTextBoxComponent::C_textMaxAsciiTag (" MAX_ASCII=\"");

void XControlCTLTextBoxComponent::XobjectInitialize()
{
    dataType = 0;
    displayOption = 0;
    maxAscii = C_noTextLimit;

    XControlBaseComponent::XobjectInitialize();

    // Not online until its proxies report.
    deviceOnline = false;
    // Follows the base's initialisation, so that 100 by 30 is the size a new text box ends up
    // with.
    XsetComponentSize (100, 30);
}

void XControlCTLTextBoxComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);

    auto* textBox = dynamic_cast<XControlCTLTextBoxComponent*> (target);
    if (textBox == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlCTLTextBoxComponent::XobjectClone: Invalid object type!");
        return;
    }

    textBox->dataType = dataType;
    textBox->displayOption = displayOption;
    textBox->maxAscii = maxAscii;
}

bool XControlCTLTextBoxComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    dataType = XControlKindSupport::xreadIntAttribute (*element, "TEXT_VT", 0);
    displayOption = XControlKindSupport::xreadIntAttribute (*element, "HEX_CONV", 0);
    // Missing means -1, not 0: a limit of 0 is written out and read back as 0, though both set no
    // limit.
    maxAscii = XControlKindSupport::xreadIntAttribute (*element, "MAX_ASCII", C_noTextLimit);
    return true;
}

bool XControlCTLTextBoxComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    const auto writeIf = [stream] (bool condition, const String& tag, int value)
    {
        return XControlKindSupport::xwriteAttributeIf (stream, condition, tag, String (value));
    };

    // Stops at the first failed write. With type 1, option 0 and limit 20, only TEXT_VT and
    // MAX_ASCII are written.
    return writeIf (dataType != 0, C_textDataTypeTag, dataType)
        && writeIf (displayOption != 0, C_textHexStringTag, displayOption)
        && writeIf (maxAscii != C_noTextLimit, C_textMaxAsciiTag, maxAscii);
}
