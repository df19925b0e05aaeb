#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorListener.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSM3rdPartyControlTable.h"

class XProjectThirdPartyControlContainer;

/*  The editor of a site master's 3rd-party control list (made by the factory, object 220014,
    over the list): its only content is the list's table. Control views dragged out of a
    run-time control display become new entries, one per DSP parameter, named module_parameter_
    channel; the ones that cannot be added are reported together in one warning. The list's size
    follows its number of entries, never lower than the minimum height the hosting panel sets.
    Over a container that is no 3rd-party list, or one in no project, the editor shows nothing
    and takes no drops. Message thread only. */
class XSM3rdPartyControlEditor : public XBaseEditor,
                                 public XEditorListResizedListener
{
public:
    explicit XSM3rdPartyControlEditor (XBaseContainer* container);
    ~XSM3rdPartyControlEditor() override;

    // Stores the minimum height (held to C_maxMinHeight) and sizes the list.
    void XsetMinHeight (unsigned int height);
    // Sizes the list and the table to the list's number of entries.
    void XadjustContinerHeight();
    unsigned int XgetMinHeight() const noexcept            { return minHeight; }
    XSM3rdPartyControlTable& XgetTable() noexcept           { return table; }

    // Adds one entry to the list and refreshes the table.
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    // Only dragged control views, while editing with drag and drop on.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    // The table's size after a refresh.
    void XlistResized (int width, int height) override;
    void itemDragExit (const SourceDetails& details) override;

    static constexpr int C_listWidth = XSM3rdPartyControlTable::C_listWidth;
    static constexpr unsigned int C_defaultMinHeight = 400;
    static constexpr unsigned int C_maxMinHeight = 8192;
    static constexpr KorvelObjectID C_entryObjectID = 78105;
    static constexpr int C_unsupportedMessage = 226;
    static constexpr int C_notAddedMessage = 227;

private:
    // The shown container when it is a 3rd-party list; null otherwise.
    XProjectThirdPartyControlContainer* xcontrolList() const;
    // Adds an entry for one dragged view; what keeps it out goes into the warning texts.
    void xaddDraggedView (XBaseObject* object, XProjectThirdPartyControlContainer& list, XProjectContainer& project,
                          String& unsupported, StringArray& refusals);

    XSM3rdPartyControlTable table;
    unsigned int minHeight = C_defaultMinHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSM3rdPartyControlEditor)
};
