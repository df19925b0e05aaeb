#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

/*  A text box of a page bound to a device driven by a Lua driver: the control base as it is,
    shown and written as text, with its own entry in a web page. Its XML and property rows are
    the control base's. */
class XControlTextBoxComponent : public XControlBaseComponent
{
public:
    XControlTextBoxComponent() = default;
    ~XControlTextBoxComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script, XWebControlMap& parameterPages,
                            int& pageIndex, int& objectIndex) override;

private:
    JUCE_LEAK_DETECTOR (XControlTextBoxComponent)
};
