#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorListener.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerTable.h"

class XProjectScheduleContainer;

/*  The editor of a schedule list (made by the factory, object 220015, over the list): its only
    content is the schedule table. A project preset dropped from the palette becomes a new
    schedule ("Schedule_1", or the next free number) that recalls it now; the list's size follows
    its number of schedules, never lower than the minimum height the hosting panel sets, so that
    the panel scrolls the whole list. Over a container that is no schedule list, or one in no
    project, the editor shows nothing and takes no drops. Message thread only. */
class XSchedulerEditor : public XBaseEditor,
                         public XEditorListResizedListener
{
public:
    explicit XSchedulerEditor (XBaseContainer* container);
    ~XSchedulerEditor() override;

    // Stores the minimum height (held to C_maxMinHeight) and sizes the list.
    void XsetMinHeight (unsigned int height);
    // Sizes the list and the table to the list's number of schedules.
    void XadjustContinerHeight();
    unsigned int XgetMinHeight() const noexcept    { return minHeight; }
    XSchedulerTable& XgetTable() noexcept           { return table; }

    // Adds one schedule to the list and refreshes the table.
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    // Only project presets, while editing with drag and drop on.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    // The table's size after a refresh.
    void XlistResized (int width, int height) override;
    void itemDragExit (const SourceDetails& details) override;

    static constexpr int C_listWidth = XSchedulerTable::C_listWidth;
    static constexpr unsigned int C_defaultMinHeight = 400;
    static constexpr unsigned int C_maxMinHeight = 8192;
    static constexpr KorvelObjectID C_scheduleObjectID = 78103;
    static const String C_newScheduleName;     // "Schedule_1"

private:
    // The shown container when it is a schedule list; null otherwise.
    XProjectScheduleContainer* xscheduleList() const;

    XSchedulerTable table;
    unsigned int minHeight = C_defaultMinHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSchedulerEditor)
};
