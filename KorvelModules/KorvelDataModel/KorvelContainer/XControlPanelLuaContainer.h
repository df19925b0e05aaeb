#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"

/*  A user-interface page of a Lua device driver: the driver's author lays out controls and
    drawing elements on it, and the script knows the controls bound to the driven device by
    name. It offers the touch-panel screen sizes, edits its background colour and picture in the
    property grid and has no password, log-out or home settings there. It is saved inside its
    driver document and has no page file of its own. */
class XControlPanelLuaContainer : public XControlPanelContainer
{
public:
    XControlPanelLuaContainer();
    ~XControlPanelLuaContainer() override;

    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int allowedContainerMask) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool editable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    // Adds the UI-object names of the page's Lua-driver controls (key attribute 0 of each one's
    // first address) to `names`, each once, keeping the list in ascending order.
    void XgetAllNamedUIObjects (StringArray& names);

    static const String C_allowSizeNames[10];
    static const int C_allowWidthList[10];
    static const int C_allowHeightList[10];

    static const XPanelKindValues C_kindValues;

private:
    JUCE_LEAK_DETECTOR (XControlPanelLuaContainer)
};
