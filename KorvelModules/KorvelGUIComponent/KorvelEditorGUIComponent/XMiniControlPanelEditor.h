#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"

/*  The editors of the small panels' pages: a Cabrelon mini panel's page and a CAN controller's
    panel pages (XMiniControlPanelEditor), and a Vawen wall panel's page (VawenControlPanelEditor).
    Both are the base editor as it stands: what may be pasted is decided by the page's
    allowed-container bit, a pasted component stays where the paste put it, nothing is dropped
    on them, and the page's background and the empty-page hint are not shown. */
class XMiniControlPanelEditor : public XBaseEditor
{
public:
    explicit XMiniControlPanelEditor (XBaseContainer* container);
    ~XMiniControlPanelEditor() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XMiniControlPanelEditor)
};

class VawenControlPanelEditor : public XBaseEditor
{
public:
    explicit VawenControlPanelEditor (XBaseContainer* container);
    ~VawenControlPanelEditor() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VawenControlPanelEditor)
};
