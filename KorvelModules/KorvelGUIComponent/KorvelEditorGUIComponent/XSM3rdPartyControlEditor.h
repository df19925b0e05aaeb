#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorListener.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSM3rdPartyControlTable.h"

/*  The editor of a site manager's 3rd-party control elements: its table of elements, controls
    dragged from run-time control views made into new elements, and the list's container (and so
    the editor) sized to show every row, at least the minimum height the hosting panel gives.
    Message thread only. */
class XSM3rdPartyControlEditor : public XBaseEditor,
                                 public XEditorListResizedListener
{
public:
    explicit XSM3rdPartyControlEditor (XBaseContainer* container);
    ~XSM3rdPartyControlEditor() override;

    // Held to C_maxMinHeight.
    void XsetMinHeight (unsigned int height);
    void XadjustContinerHeight();
    unsigned int XgetMinHeight() const noexcept    { return minHeight; }

    void XlistResized (int width, int height) override;
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    XSM3rdPartyControlTable& XgetTable() noexcept    { return table; }

    static constexpr int C_listWidth = 950;
    static constexpr unsigned int C_defaultMinHeight = 400;
    static constexpr unsigned int C_maxMinHeight = 8192;

private:
    XSM3rdPartyControlTable table;
    unsigned int minHeight = C_defaultMinHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSM3rdPartyControlEditor)
};
