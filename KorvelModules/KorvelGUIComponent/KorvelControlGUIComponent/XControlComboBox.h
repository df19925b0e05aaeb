#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"

/*  The drop-down list of a list-type dial. A touch with Ctrl (or Command) held selects the owning
    view instead of opening the list, as the same touch does on the rest of the view. */
class XControlComboBox : public ComboBox
{
public:
    explicit XControlComboBox (XGUIComponent* owner);
    ~XControlComboBox() override = default;

    void mouseDown (const MouseEvent& e) override;

private:
    XGUIComponent* const owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlComboBox)
};
