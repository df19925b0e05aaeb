#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorListener.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerTable.h"

/*  The editor of one schedule list: its table of entries, project presets dropped from the
    palette made into new entries, and the list's container (and so the editor) sized to show
    every row, at least the minimum height the hosting panel gives. Message thread only. */
class XSchedulerEditor : public XBaseEditor,
                         public XEditorListResizedListener
{
public:
    explicit XSchedulerEditor (XBaseContainer* container);
    ~XSchedulerEditor() override;

    // Held to C_maxMinHeight.
    void XsetMinHeight (unsigned int height);
    void XadjustContinerHeight();
    unsigned int XgetMinHeight() const noexcept    { return minHeight; }

    void XlistResized (int width, int height) override;
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    XSchedulerTable& XgetTable() noexcept    { return table; }

    static constexpr int C_listWidth = 1050;
    static constexpr unsigned int C_defaultMinHeight = 400;
    static constexpr unsigned int C_maxMinHeight = 8192;

private:
    XSchedulerTable table;
    unsigned int minHeight = C_defaultMinHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSchedulerEditor)
};
