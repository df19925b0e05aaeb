#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"
#include <memory>

/*  The base of the device cards of the system view: a connectivity view whose model is a card
    connectivity component, a device whose points come partly from option cards in up to 24
    numbered slots. Beside the point columns it marks which points belong to which card: one slot
    label ("S" and the slot number, the card's description in its tooltip) per run of points of
    one slot, and separator lines across each half of the block at the runs' edges. It guards the
    property rows of the 24 slots: a change the model refuses is shown to the user and not
    applied. Point labels are black. Message thread only. */
class XGUICardConnectivityComponent : public XGUIConnectivityComponent
{
public:
    explicit XGUICardConnectivityComponent (XComponent* model);
    ~XGUICardConnectivityComponent() override;

    void XobjectInitialize() override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    void XinstantiateGUIChildObject() override;
    void XunInstantiateGUIChildObject() override;
    void XstartMoveResize() override;
    void XendMoveResize() override;
    void paint (Graphics& g) override;
    void resized() override;

    // Deletes and rebuilds every slot label from the model.
    void xreConstructSlotLabels();
    // Takes every slot label out of the children, deletes it and empties both arrays.
    void xclearIOCardSlotLabels();

    const OwnedArray<Label>& XgetInputSlotLabels() const noexcept    { return inputSlotLabels; }
    const OwnedArray<Label>& XgetOutputSlotLabels() const noexcept   { return outputSlotLabels; }

    // The property rows of the option-card slots 1 to 24.
    static constexpr int C_firstSlotProperty = 114;
    static constexpr int C_lastSlotProperty = 137;
    // Slot labels: the points are 10 pixels apart in the cards' point style.
    static constexpr int C_slotLabelWidth = 28;
    static constexpr int C_slotLabelInputOffset = 29;
    static constexpr int C_slotPointPitch = 10;
    static constexpr int C_separatorInset = 20;

protected:
    bool xreConstructIOPoints (KorvelIOBehavior side, int count, Array<XGUIIO*>& points,
                               Array<XGUIIO*>& keptViews, bool& changed) override;

private:
    // Makes the label of a run of m points of one slot that ends before index e, on one side.
    void xemitSlotLabel (bool input, int slot, int runLength, int endIndex, int half);
    void xbuildSideSlotLabels (bool input, int half);

    OwnedArray<Label> inputSlotLabels;
    OwnedArray<Label> outputSlotLabels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUICardConnectivityComponent)
};
