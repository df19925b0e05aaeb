#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

/*  A multi-line text editor of a page bound to a control-logic parameter; its views may offer to
    load the text from a file. */
class XControlCTLTextEditorComponent : public XControlBaseComponent
{
public:
    XControlCTLTextEditorComponent() = default;
    ~XControlCTLTextEditorComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    bool XgetSupportLoadFromFile() const noexcept    { return supportLoadFromFile; }
    // True exactly in the online (proxy) data value mode.
    bool XisOnlineMode() const noexcept              { return XisControllingOnlineDevice(); }

    static const String C_supportLoadFromFileTag;

private:
    bool supportLoadFromFile = true;

    JUCE_LEAK_DETECTOR (XControlCTLTextEditorComponent)
};
