#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDocumentEditor.h"

/*  The editor of the project's control-logic schematic: a document editor that takes
    control-logic blocks and system components from the palette, and one control dragged from a
    running page editor, which becomes an input/output block bound to that control's parameter.
    Message thread only. */
class XControlSchematicEditor : public XDocumentEditor
{
public:
    explicit XControlSchematicEditor (XBaseContainer* container);
    ~XControlSchematicEditor() override;

    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlSchematicEditor)
};
