#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"

/*  The page kind of the Cabrelon touch panel, one screen size of 800 x 430. */
class XControlPanelTouchContainer : public XControlPanelContainer
{
public:
    XControlPanelTouchContainer();
    ~XControlPanelTouchContainer() override;

    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int allowedContainerMask) override;

    static const String C_allowSizeNames[1];
    static const int C_allowWidthList[1];
    static const int C_allowHeightList[1];

    // The page file: its XML type must be the page files' (3), or message 2 is shown.
    bool XloadPanelXML (const String& path);
    bool XloadPanelXML (const File& file);
    // Through "temp_" + the target's name beside it, its owner's alone, then renamed over the target.
    bool XsavePanelXML (const String& path);
    bool XsavePanelXML (const File& file);

    static const XPanelKindValues C_kindValues;

private:
    JUCE_LEAK_DETECTOR (XControlPanelTouchContainer)
};
