#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"

/*  The document of one Lua device driver: its user-interface pages, on which the driver's author
    lays out the controls that the driver's script knows by name. Controls of the Taldor kind may
    be placed on those pages. */
class XLuaDriverContainer : public XDocumentContainer
{
public:
    XLuaDriverContainer();
    ~XLuaDriverContainer() override;

private:
    JUCE_LEAK_DETECTOR (XLuaDriverContainer)
};
