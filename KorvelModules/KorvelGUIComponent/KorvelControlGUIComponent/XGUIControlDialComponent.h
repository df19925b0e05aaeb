#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlComboBox.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlSliderThumb.h"
#include "KorvelUtility/KorvelGUIUtility/XClickableLabel.h"
#include <memory>

class XControlDialComponent;

/*  The on-page view of a dial control. One class draws every kind the dial model can be set to:
    rotary dials, vertical and horizontal sliders (plain and custom coloured), the text dial with
    its level bar, up/down step buttons with and without a ×1/×5/×10 scale, the compact dial, the
    option box and the radio button. It builds the children of the kind, lays them out, turns
    touches, drags, typed values and option choices into raw values of the control
    (XupdateNetworkDSPValue, the only way it changes a value) and follows the control's value,
    whether the user or a device changed it.

    The ranges come from the panel file and from devices: every mapping is formed in 64 bits
    (XControlValueMapping); a range without width and a step below 1 draw the minimum and send
    nothing. Message thread only. */
class XGUIControlDialComponent : public XGUIControlComponent,
                                 public Label::Listener,
                                 public ComboBox::Listener,
                                 public XClickableLabelListener
{
public:
    explicit XGUIControlDialComponent (XComponent* model);
    ~XGUIControlDialComponent() override;

    //==============================================================================
    void XobjectInitialize() override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    void XperformThumbAction (KorvelThumbType type, KorvelThumbAction action, double dx, double dy, int thumbData) override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    void resized() override;
    void XcontrolComponentValueChangedHandler (XBaseObject* model) override;

    // The value label's and the option list's callbacks.
    void XclickableLabelMouseUp (const MouseEvent& event) override;
    void XclickableLabelMouseDown (const MouseEvent& event) override;
    void labelTextChanged (Label* label) override;
    void editorShown (Label* label, TextEditor& editor) override;
    void editorHidden (Label* label, TextEditor& editor) override;
    void comboBoxChanged (ComboBox* box) override;

    //==============================================================================
    // What the view holds, for its display and tests.
    int XgetDialType() const noexcept                          { return dialType; }
    XClickableLabel* XgetValueLabel() const noexcept           { return valueLabel.get(); }
    XControlSliderThumb* XgetMainThumb() const noexcept        { return mainThumb.get(); }
    XControlComboBox* XgetOptionList() const noexcept          { return optionList.get(); }
    // [0] up, [1] down, [2] ×1, [3] ×5, [4] ×10, [5] compact dial.
    XControlSliderThumb* XgetFurtherThumb (int index) const noexcept;
    const StringArray& XgetOptionTexts() const noexcept        { return optionTexts; }
    int XgetStepMultiplier() const noexcept                    { return stepMultiplier; }
    int XgetLastDrawnPosition() const noexcept                 { return lastDrawnPosition; }
    bool XisDragging() const noexcept                          { return dragging; }
    bool XisPressed() const noexcept                           { return pressed; }
    Rectangle<int> XgetRailBounds() const noexcept             { return rail; }
    Rectangle<int> XgetKnobBounds() const noexcept             { return knob; }

    static constexpr int C_noPosition = 2147483647;
    static constexpr int C_tooManyItemsID = -99999999;
    static constexpr int C_maxOptionSteps = 500;

protected:
    void xcontrolMouseDown (const MouseEvent& event) override;
    void xcontrolMouseUp (const MouseEvent& event) override;
    void xregenerateControlThumb() override;
    void xcancelDrags() override;

private:
    XControlDialComponent* xgetDialModel() const noexcept;
    void xdeleteChildren();
    void xreadColours (const XControlDialComponent& dial);
    bool xisLabelEditable() const;
    void xapplyOptionListState();
    void xfillOptionList (XControlDialComponent& dial);
    // Brings the option list's selection in line with the value.
    void xsyncOptionSelection (int value);
    // Writes the value (or the end labels) into the value label when the shown value changed.
    void xrefreshValueLabel (int value);
    void xsendValue (int value);
    void xpaintRadioButton (Graphics& g, XControlDialComponent& dial, int value);
    // The value held in the cached range.
    int xclampedValue (const XControlDialComponent& dial) const noexcept;

    int dialType = 0;
    bool pressed = false;
    String maxLabel, minLabel, optionLabel;
    bool noTextInput = false;
    int stepMultiplier = 1;
    StringArray optionTexts;
    int lastDrawnPosition = C_noPosition;
    Rectangle<int> valueLabelBounds;
    Rectangle<int> rail;
    Rectangle<int> knob;
    bool dragging = false;
    int dragStartX = 0;
    int dragStartY = 0;
    Colour knobColour = Colours::darkgrey;
    Colour railColour = Colours::white;
    std::unique_ptr<XClickableLabel> valueLabel;
    std::unique_ptr<XControlSliderThumb> mainThumb;
    std::unique_ptr<XControlComboBox> optionList;
    std::unique_ptr<XControlSliderThumb> furtherThumbs[6];

    JUCE_LEAK_DETECTOR (XGUIControlDialComponent)
};
