#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

/*  A text box of a page bound to a control-logic parameter. Beside the control base it holds how
    its views convert between the shown text and the value (the value type), whether they offer a
    switch between hexadecimal and plain display, and the longest text they take. */
class XControlCTLTextBoxComponent : public XControlBaseComponent
{
public:
    XControlCTLTextBoxComponent() = default;
    ~XControlCTLTextBoxComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    // 0 text, 1 integer, 2 decimal number, 3 percentage, 4 byte data, 5 IPv4 address; the views
    // neither show nor take a value of a type above 5.
    int XgetTextBoxDataType() const noexcept         { return dataType; }
    // 0 no display switch; any other value a hexadecimal/plain switch (3 shows bytes as ASCII).
    int XgetTextBoxDisplayOption() const noexcept    { return displayOption; }
    // The longest text in characters; 0 or less sets no limit.
    int XgetMaxAscii() const noexcept                { return maxAscii; }

    static constexpr int C_noTextLimit = -1;

    static const String C_textDataTypeTag;
    static const String C_textHexStringTag;
    static const String C_textMaxAsciiTag;

private:
    int dataType = 0;
    int displayOption = 0;
    int maxAscii = C_noTextLimit;

    JUCE_LEAK_DETECTOR (XControlCTLTextBoxComponent)
};
