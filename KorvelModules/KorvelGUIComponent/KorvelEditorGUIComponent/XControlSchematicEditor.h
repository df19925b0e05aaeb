#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDocumentEditor.h"

class XDragAndDropData;
class XGUIControlComponent;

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

    // The IO block for a control: binary data, else a range one wide (logic), else numeric.
    static KorvelObjectID XblockForControl (bool binary, int minimum, int maximum) noexcept;

    static constexpr KorvelObjectID C_logicBlockID = 800000;
    static constexpr KorvelObjectID C_numericBlockID = 800001;
    static constexpr KorvelObjectID C_binaryBlockID = 800006;
    static constexpr int C_deviceElementLabel = 132;

private:
    // The one control view of a drag of placed views; null for none, another view or several.
    static XGUIControlComponent* xsingleDraggedControl (const XDragAndDropData& data);
    void xdropControl (XGUIControlComponent& view, Point<int> drop);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlSchematicEditor)
};
