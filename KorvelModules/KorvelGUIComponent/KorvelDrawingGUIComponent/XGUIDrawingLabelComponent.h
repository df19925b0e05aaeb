#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingInactiveComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XClickableLabel.h"

/*  The view of a text label element: the element's text centred in its box on the body colour,
    in the text colour at the element's font size. A double click while the page is edited opens
    the text in place (several lines); the edited text goes back to the element as its label text
    property. The text label takes no touches itself: the view does. */
class XGUIDrawingLabelComponent : public XGUIDrawingInactiveComponent,
                                  public Label::Listener
{
public:
    explicit XGUIDrawingLabelComponent (XComponent* model);
    ~XGUIDrawingLabelComponent() override;

    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    void resized() override;

    void labelTextChanged (Label* label) override;
    void editorHidden (Label* label, TextEditor& editor) override;

    XClickableLabel& XgetTextLabel() noexcept    { return textLabel; }

protected:
    void xeditMouseDoubleClick (const MouseEvent& event) override;

private:
    XClickableLabel textLabel { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDrawingLabelComponent)
};
