#pragma once

#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderBaseComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

class XGenericParameterIDDescription;

/*  One row that shows and edits a key or device parameter of a user-described protocol: its ID
    (shown 1-based), name, value type and default value. A stored name raises the name-changed
    event, a stored default the default-value-changed event. A read-only row (editable false)
    only shows the parameter. The enabled state is computed once, at construction. */
class XGUIBuilderParameterKey : public XGUIBuilderBaseComponent,
                                public TextEditor::Listener,
                                public ComboBox::Listener
{
public:
    XGUIBuilderParameterKey (XGenericParameterIDDescription* description, bool editable);
    ~XGUIBuilderParameterKey() override;

    XGenericParameterIDDescription* XgetParameterIDDataModel() const noexcept   { return description; }

    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;
    void comboBoxChanged (ComboBox* box) override;

    // The rows's size: 660 × 25.
    static constexpr int C_width = 660;
    static constexpr int C_height = 25;

protected:
    void xreLayoutScreenObject() override;

private:
    void xreloadUIWithProtocolData();
    void xupdateUIEnableState();
    void xacceptTextEditorChange (TextEditor& editor);
    void xcleanup();

    XGenericParameterIDDescription* description = nullptr;
    bool editable = false;

    Label idLabel;
    XTextEditor nameEditor;
    ComboBox typeBox;
    XTextEditor defaultEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIBuilderParameterKey)
};
