#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"

/*  The web server of a device that serves web pages (a site master's WEB_SERVER child): its
    children are the web panel pages, in the order they are served; the designer edits each in a
    page editor of its own. Message thread only. */
class XProjectWebServerContainer : public XNamedContainer
{
public:
    XProjectWebServerContainer();
    ~XProjectWebServerContainer() override;

    // One page editor per web panel, in child order (panel type 1); always true.
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    // The page editor of one of the container's own web panels; null, logged, for anything else.
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    // A new web panel, added; null, logged, when the factory makes none.
    XBaseObject* XcreateDefaultChild() override;
    // The WEB_SERVER element with every page's element; false at the first refused write.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;

    static constexpr KorvelObjectID C_objectID = 130014;
    static constexpr KorvelObjectID C_webPanelObjectID = 130015;
    static constexpr KorvelObjectID C_pageEditorObjectID = 220013;
    static const String C_allowedXMLNode[1];    // "WEB_PANEL"
    static const String C_elementTag;           // "WEB_SERVER"

protected:
    // Web panels only: a child of another kind would not be served nor read back under WEB_PANEL.
    bool xacceptsChildObjectID (KorvelObjectID id) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProjectWebServerContainer)
};
