#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XClickableLabel.h"

class XControlTextBoxComponent;
class XDSPGenericParameterID;

/*  The view of a text box: one label over the whole view shows the control's value; a double click
    on it (when the control may be operated) opens its editor, and the committed text goes to the
    control as its new value. The label then shows what the control took. A text box bound to a
    generic-protocol parameter offers the "Detail Config" property, which opens that parameter's
    dialog. */
class XGUIControlTextBoxComponent : public XGUIControlComponent,
                                    public Label::Listener,
                                    public XClickableLabelListener
{
public:
    explicit XGUIControlTextBoxComponent (XComponent* model);
    ~XGUIControlTextBoxComponent() override;

    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    void XinstantiateGUIChildObject() override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    void resized() override;
    void XcontrolComponentValueChangedHandler (XBaseObject* model) override;

    void XclickableLabelMouseUp (const MouseEvent& event) override;
    void XclickableLabelMouseDown (const MouseEvent& event) override;
    void labelTextChanged (Label* label) override;
    void editorShown (Label* label, TextEditor& editor) override;
    void editorHidden (Label* label, TextEditor& editor) override;

    XClickableLabel& XgetLabel() noexcept    { return label; }

    static constexpr int C_minimumWidth = 40;
    static constexpr int C_minimumHeight = 20;

private:
    XControlTextBoxComponent* xgetTextBoxModel() const noexcept;
    // The first address when it is a generic-protocol parameter, else null.
    XDSPGenericParameterID* xgetGenericParameter() const;

    XClickableLabel label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlTextBoxComponent)
};
