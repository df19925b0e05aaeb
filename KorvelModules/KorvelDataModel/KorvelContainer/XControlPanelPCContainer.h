#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"

/*  The page kind of the Cabrelon PC panel, with the page base's sizes. */
class XControlPanelPCContainer : public XControlPanelContainer
{
public:
    XControlPanelPCContainer();
    ~XControlPanelPCContainer() override;

    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int allowedContainerMask) override;

    // The page file: its XML type must be the page files' (3), or message 2 is shown.
    bool XloadPanelXML (const String& path);
    bool XloadPanelXML (const File& file);
    // Through "temp_" + the target's name beside it, its owner's alone, then renamed over the target.
    bool XsavePanelXML (const String& path);
    bool XsavePanelXML (const File& file);

    static const XPanelKindValues C_kindValues;

private:
    JUCE_LEAK_DETECTOR (XControlPanelPCContainer)
};
