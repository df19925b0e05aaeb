/*
 * Groups the points on each side of a device card into runs that share an option-card slot, and
 * marks each run with a label and separator lines. The labels are rebuilt from the model when the
 * child views are instantiated and when the base class reports changed points; paint then takes
 * the lines from the label bounds, not from the model. The two arrays own the labels, while the
 * component merely shows them as children. During a move or resize the labels are hidden and the
 * lines are skipped. Edits of the slot properties must pass the model's validation before the base
 * class applies them.
 */
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUICardConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelDataModel/KorvelBaseComponent/XCardConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelUtility/XMessageBox.h"

XGUICardConnectivityComponent::XGUICardConnectivityComponent (XComponent* model) : XGUIConnectivityComponent (model) {}

XGUICardConnectivityComponent::~XGUICardConnectivityComponent()
{
    // Done here while this object is still a complete component that the labels can be taken out
    // of; the arrays are destroyed only after this body.
    xclearIOCardSlotLabels();
}

void XGUICardConnectivityComponent::XobjectInitialize()
{
    XGUIConnectivityComponent::XobjectInitialize();
    // Set after the base call so that a colour assigned there cannot replace it.
    labelColour = Colour (0xFF000000);
}

//==============================================================================
void XGUICardConnectivityComponent::xclearIOCardSlotLabels()
{
    for (auto* labels : { &inputSlotLabels, &outputSlotLabels })
    {
        // Labels may already be out of the component, because XunInstantiateGUIChildObject removes
        // them and leaves them in the arrays. The clear that follows deletes them.
        for (auto* label : *labels)
            if (label->getParentComponent() == this)
                removeChildComponent (label);
        labels->clear();
    }
}

void XGUICardConnectivityComponent::xreConstructSlotLabels()
{
    const int half = getWidth() / 2;
    xclearIOCardSlotLabels();

    auto* card = dynamic_cast<XCardConnectivityComponent*> (XgetDataModel());
    // The old labels are already gone at this point, so a model without option cards ends up with
    // none instead of outdated ones.
    if (card == nullptr || ! card->XhasOptionCardDefined())
        return;

    xbuildSideSlotLabels (true, half);
    xbuildSideSlotLabels (false, half);
}

// Walks the points in index order and emits a label each time the slot changes. For the slots 1,
// 1, -1, 2 it emits S1 with length 2 and end index 2, then S2 with length 1 and end index 4.
void XGUICardConnectivityComponent::xbuildSideSlotLabels (bool input, int half)
{
    auto* card = dynamic_cast<XCardConnectivityComponent*> (XgetDataModel());
    if (card == nullptr)
        return;

    // A run covers the points of one slot that stand next to each other; points of no option
    // card (slot -1) end a run and start none.
    const int count = input ? card->XgetNumberOfInputConnection() : card->XgetNumberOfOutputConnection();
    int current = -1;
    int run = 0;
    for (int i = 0; i < count; ++i)
    {
        auto* point = input ? card->XgetInputPoint (i) : card->XgetOutputPoint (i);
        if (point == nullptr)
            continue;
        const int slot = point->XgetOptionCardSlotNumber();
        if (slot != current)
        {
            if (current != -1)
                xemitSlotLabel (input, current, run, i, half);
            current = slot;
            run = 1;
        }
        else if (current != -1)
        {
            ++run;
        }
    }
    // The last run has no slot change after it to trigger its label, so it is emitted here with
    // the point count as its end.
    if (current != -1 && run > 0)
        xemitSlotLabel (input, current, run, count, half);
}

void XGUICardConnectivityComponent::xemitSlotLabel (bool input, int slot, int runLength, int endIndex, int half)
{
    auto* card = dynamic_cast<XCardConnectivityComponent*> (XgetDataModel());
    auto* label = new Label();
    // Clicks on a label fall through to the block beneath it.
    label->setInterceptsMouseClicks (false, false);
    label->setText ("S" + String (slot), dontSendNotification);
    label->setColour (Label::backgroundColourId, XcolourWithAlpha (Colour (0xFF0000FF), 0.3f));
    label->setColour (Label::textColourId, Colour (0xFFFFFFFF));
    label->setFont (Font (XLookAndFeel::C_fontSizeTitle));
    // Slots count from 1 in the text, but the description is requested by slot - 1, so slot 1
    // reads index 0.
    label->setTooltip ("Option Card Slot " + String (slot) + (input ? ": " : " - ")
                       + (card != nullptr ? card->XgetOptionCardDescription (slot - 1) : String()));
    // A run of 3 points ending before index 5 starts 20 pixels below ioStartY and is 29 high,
    // which leaves one free pixel before the next run. Across, the input label ends just before
    // half - 1 and the output label starts at half + 1.
    label->setBounds (input ? half - C_slotLabelInputOffset : half + 1, ioStartY + (endIndex - runLength) * C_slotPointPitch,
                      C_slotLabelWidth, runLength * C_slotPointPitch - 1);
    // Adding a child does not transfer ownership in JUCE; the OwnedArray on the next line is what
    // deletes the label later.
    addAndMakeVisible (label);
    (input ? inputSlotLabels : outputSlotLabels).add (label);
}

//==============================================================================
void XGUICardConnectivityComponent::paint (Graphics& g)
{
    XGUIConnectivityComponent::paint (g);
    if (moving)
        return;

    g.setColour (XcolourWithAlpha (Colour (0xFF0000FF), 0.3f));
    const int half = getWidth() / 2;
    // Adjacent runs share one line. A label at y 50 with height 19 sets last to 70, and the next
    // label starts at 70, so its top line is skipped; drawn twice, the translucent colour would
    // look darker there. This relies on the labels standing in the array from top to bottom.
    const auto drawSide = [&g] (const OwnedArray<Label>& labels, int from, int to)
    {
        int last = -1;
        for (auto* label : labels)
        {
            const int top = label->getY();
            if (top != last)
                g.fillRect (from, top, to - from, 1);
            last = top + label->getHeight() + 1;
            g.fillRect (from, last, to - from, 1);
        }
    };
    drawSide (inputSlotLabels, C_separatorInset, half);
    drawSide (outputSlotLabels, half, getWidth() - C_separatorInset);
}

void XGUICardConnectivityComponent::resized()
{
    XGUIConnectivityComponent::resized();
    const int half = getWidth() / 2;
    // A new width shifts the middle of the block, so only x changes; y and height depend on the
    // point rows and are kept.
    if (inputArrangement == C_arrangementLeftColumn)
        for (auto* label : inputSlotLabels)
            label->setBounds (half - C_slotLabelInputOffset, label->getY(), C_slotLabelWidth, label->getHeight());
    if (outputArrangement == C_arrangementRightColumn)
        for (auto* label : outputSlotLabels)
            label->setBounds (half + 1, label->getY(), C_slotLabelWidth, label->getHeight());
}

bool XGUICardConnectivityComponent::xreConstructIOPoints (KorvelIOBehavior side, int count, Array<XGUIIO*>& points,
                                                          Array<XGUIIO*>& keptViews, bool& changed)
{
    if (! XGUIConnectivityComponent::xreConstructIOPoints (side, count, points, keptViews, changed))
        return false;
    // The call concerns one side, but the rebuild covers both. Unchanged points keep their
    // existing labels.
    if (changed)
        xreConstructSlotLabels();
    return true;
}

void XGUICardConnectivityComponent::XinstantiateGUIChildObject()
{
    // Builds new labels and deletes any that XunInstantiateGUIChildObject left in the arrays.
    xreConstructSlotLabels();
    XGUIConnectivityComponent::XinstantiateGUIChildObject();
}

void XGUICardConnectivityComponent::XunInstantiateGUIChildObject()
{
    // The labels leave the component but stay alive in the arrays until the next rebuild or clear.
    for (auto* labels : { &inputSlotLabels, &outputSlotLabels })
        for (auto* label : *labels)
            if (label->getParentComponent() == this)
                removeChildComponent (label);
    XGUIConnectivityComponent::XunInstantiateGUIChildObject();
}

void XGUICardConnectivityComponent::XstartMoveResize()
{
    XGUIConnectivityComponent::XstartMoveResize();
    // Hidden labels remain children and keep their bounds, so XendMoveResize only has to make them
    // visible again.
    for (auto* labels : { &inputSlotLabels, &outputSlotLabels })
        for (auto* label : *labels)
            label->setVisible (false);
}

void XGUICardConnectivityComponent::XendMoveResize()
{
    XGUIConnectivityComponent::XendMoveResize();
    for (auto* labels : { &inputSlotLabels, &outputSlotLabels })
        for (auto* label : *labels)
            label->setVisible (true);
}

//==============================================================================
bool XGUICardConnectivityComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    auto* card = dynamic_cast<XCardConnectivityComponent*> (XgetDataModel());
    const int row = (int) id;
    if (card != nullptr && row >= C_firstSlotProperty && row <= C_lastSlotProperty)
    {
        String message;
        // The validation takes a zero-based slot index: property 116 becomes index 2, which is
        // slot 3. A refusal returns before the base call, so the value never reaches the model's
        // update.
        if (! card->XvalidateCardSlotChange (row - C_firstSlotProperty, value.toString(), message))
        {
            XMessageBox::XshowWarningMessage (message);
            return false;
        }
    }
    return XGUIConnectivityComponent::XupdatePropertyAttributes (id, value);
}
