#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"

/*  The page kind of the Palvet controller: the pages of the panel file, which are the pages the
    controller shows. It adds the screen sizes a controller page can have and edits background
    colour and picture in the property grid. */
class XTaldorControlPanelContainer : public XControlPanelContainer
{
public:
    XTaldorControlPanelContainer();
    ~XTaldorControlPanelContainer() override;

    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int allowedContainerMask) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool editable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    static const String C_allowSizeNames[10];
    static const int C_allowWidthList[10];
    static const int C_allowHeightList[10];

    // The page file: its XML type must be the page files' (3), or message 2 is shown.
    bool XloadPanelXML (const String& path);
    bool XloadPanelXML (const File& file);
    // Through "temp_" + the target's name beside it, its owner's alone, then renamed over the target.
    bool XsavePanelXML (const String& path);
    bool XsavePanelXML (const File& file);

    static const XPanelKindValues C_kindValues;

private:
    JUCE_LEAK_DETECTOR (XTaldorControlPanelContainer)
};
