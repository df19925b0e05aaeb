/*
 * Shows one dial model as a knob, slider, button set, option list or radio button, and turns thumb
 * actions into raw values for the model. XobtainDataFromModel takes over the model's settings and,
 * when the look has to change, rebuilds the children and calls resized, which records the rail and
 * knob rectangles. Thumb actions measure against those rectangles, write through xsendValue and
 * then refresh the view through the value-changed handler. That handler updates the label or list
 * at once and asks for a small repaint; paint then puts a slider's knob in its place. lastValue
 * and lastDrawnPosition remember what was last shown, so unchanged values cost nothing; whoever
 * changes the look must reset both.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlDialComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlValueMapping.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelUtility/XLogger.h"

#include <cmath>

namespace
{
    using Mapping = XControlValueMapping;

    // The thumb type of the main thumb of each dial kind (0: the kind has none).
    KorvelThumbType xmainThumbType (int dialType)
    {
        switch (dialType)
        {
            case KorvelControlDialTypeRoundDial:                return XControlSliderThumb::C_roundKnob;
            case KorvelControlDialTypeVerticalSlider:           return XControlSliderThumb::C_verticalKnob;
            case KorvelControlDialTypeHorizontalSlider:         return XControlSliderThumb::C_horizontalKnob;
            case KorvelControlDialTypeTextDial:                 return XControlSliderThumb::C_textDialBar;
            case KorvelControlDialTypeVerticalCustomSlider:     return XControlSliderThumb::C_verticalCustomKnob;
            case KorvelControlDialTypeHorizontalCustomSlider:   return XControlSliderThumb::C_horizontalCustomKnob;
            case KorvelControlDialTypeCustomRoundDial:          return XControlSliderThumb::C_customRoundKnob;
            default:                                            return static_cast<KorvelThumbType> (0);
        }
    }

    // Relies on the enum order: the kinds from the round dial to the custom round dial have a
    // label, except the option box, whose list already shows the value.
    bool xhasValueLabel (int type)
    {
        return type >= KorvelControlDialTypeRoundDial && type <= KorvelControlDialTypeCustomRoundDial
               && type != KorvelControlDialTypeOptionBox;
    }


    int xtrunc (double number)    { return Mapping::XtruncateToInt (number); }
}

// Sets both the base minimum and the current one to 40 by 30, in place of the general control
// minimum of 10.
XGUIControlDialComponent::XGUIControlDialComponent (XComponent* model)
    : XGUIControlComponent (model)
{
    baseMinimumWidth = minimumWidth = 40;
    baseMinimumHeight = minimumHeight = 30;
}

// The children were given this view as owner or listener, so they go while it is still whole,
// ahead of the member and base destructors.
XGUIControlDialComponent::~XGUIControlDialComponent()
{
    xdeleteChildren();
}

// Looked up afresh on each call. The cast gives null when there is no model or one of another
// class, so every caller here tests the result first.
XControlDialComponent* XGUIControlDialComponent::xgetDialModel() const noexcept
{
    return dynamic_cast<XControlDialComponent*> (XgetDataModel());
}

// Slots are fixed: 0 up, 1 down, 2 to 4 the step scales 1, 5 and 10, and 5 the compact dial area.
// Null comes back for an index outside 0 to 5 and for a slot the current kind leaves empty.
XControlSliderThumb* XGUIControlDialComponent::XgetFurtherThumb (int index) const noexcept
{
    return isPositiveAndBelow (index, 6) ? furtherThumbs[index].get() : nullptr;
}

// For display only; the model keeps its own value. With a range of 0 to 100, a model value of 120
// is drawn as 100, so knob positions stay on the rail.
int XGUIControlDialComponent::xclampedValue (const XControlDialComponent& dial) const noexcept
{
    return (int) Mapping::XclampToRange (dial.XgetUIRawValue(), uiRawMin, uiRawMax);
}

void XGUIControlDialComponent::xdeleteChildren()
{
    // The listeners come off before the objects go, so that no callback during the teardown
    // reaches this view.
    if (valueLabel != nullptr)
    {
        valueLabel->removeListener (this);
        valueLabel->XremoveClickListener (this);
    }
    if (optionList != nullptr)
        optionList->removeListener (this);

    // A JUCE component takes itself off its parent in its destructor, so resetting the pointers is
    // enough to clear the view.
    valueLabel.reset();
    mainThumb.reset();
    optionList.reset();
    for (auto& thumb : furtherThumbs)
        thumb.reset();
}

void XGUIControlDialComponent::xreadColours (const XControlDialComponent& dial)
{
    // A name JUCE does not know falls back to the same dark grey and white that XobjectInitialize
    // sets for a view without a dial model.
    knobColour = Colours::findColourForName (dial.XgetKnobColorName(), Colours::darkgrey);
    railColour = Colours::findColourForName (dial.XgetRailColorName(), Colours::white);
}

bool XGUIControlDialComponent::xisLabelEditable() const
{
    auto* dial = xgetDialModel();
    // Asks the model rather than the cached notControllable, because XobtainDataFromModel calls
    // this before the base has had its turn to refresh.
    return dial != nullptr && ! noTextInput && dial->XisControllable();
}

//==============================================================================
void XGUIControlDialComponent::XobjectInitialize()
{
    xdeleteChildren();
    // Kind 0 makes the next XobtainDataFromModel see a different kind and build the children,
    // provided the model's kind is not 0 itself.
    dialType = 0;
    pressed = false;
    maxLabel.clear();
    minLabel.clear();
    optionLabel.clear();
    noTextInput = false;
    stepMultiplier = 1;
    // optionTexts is the split form of optionLabel, so the two are cleared together. Texts left
    // behind would stay in use for a new model with an empty label, since a split happens only
    // when the label changes.
    optionTexts.clear();
    lastDrawnPosition = C_noPosition;
    valueLabelBounds = rail = knob = {};
    dragging = false;
    dragStartX = dragStartY = 0;

    XGUIControlComponent::XobjectInitialize();

    knobColour = Colours::darkgrey;
    railColour = Colours::white;
    if (auto* dial = xgetDialModel())
        xreadColours (*dial);
}

// Compares the model's settings with the cached ones. A new kind, a new option label or an option
// box with a dynamic maximum or label leads to a rebuild; other changes are applied to the
// existing children.
void XGUIControlDialComponent::XobtainDataFromModel()
{
    auto* dial = xgetDialModel();
    bool rebuild = false;

    if (dial != nullptr)
    {
        if ((int) dial->XgetDialType() != dialType)
        {
            dialType = (int) dial->XgetDialType();
            rebuild = true;
        }
        if (dial->XgetMaxLabel() != maxLabel)
            maxLabel = dial->XgetMaxLabel();
        if (dial->XgetMinLabel() != minLabel)
            minLabel = dial->XgetMinLabel();
        // Entry n of the split text names the n-th value step, counted from the minimum. The array
        // is emptied first because addTokens appends to what is there.
        if (dial->XgetOptionLabel() != optionLabel)
        {
            optionLabel = dial->XgetOptionLabel();
            rebuild = true;
            optionTexts.clear();
            if (optionLabel.isNotEmpty())
                optionTexts.addTokens (optionLabel, XControlBaseComponent::C_optionSeparator, XControlBaseComponent::C_optionQuote);
        }
        if (dial->XgetNoTextInput() != noTextInput)
        {
            noTextInput = dial->XgetNoTextInput();
            if (valueLabel != nullptr)
                valueLabel->setEditable (false, xisLabelEditable(), false);
        }
        // With a dynamic maximum or label the items can change while the kind and the option label
        // stay the same, so no comparison here would notice; the list is rebuilt on every call.
        if (dialType == KorvelControlDialTypeOptionBox
            && (dial->XisDynamicInputMax() || dial->XisDynamicOutputMax() || dial->XisDynamicFrequencyMax()
                || dial->XisDynamicInputLabel() || dial->XisDynamicOutputLabel()))
            rebuild = true;
        xreadColours (*dial);
    }

    // Must come before the rebuild: the new thumbs and the option list are made from
    // notControllable and the raw range, which are fields of the base.
    XGUIControlComponent::XobtainDataFromModel();

    if (dial == nullptr)
        return;

    if (valueLabel != nullptr)
        valueLabel->setColour (Label::textColourId, textColour);

    // Without a rebuild the existing label only needs the new font size; a rebuilt label gets it
    // when it is made.
    if (! rebuild)
    {
        if (valueLabel != nullptr)
            valueLabel->setFont (Font ((float) dial->XgetComponentFontSize()));
    }
    else
    {
        // The order matters: new children have no bounds until resized lays them out.
        xregenerateControlThumb();
        resized();
    }

    // Forgets what was last shown. Otherwise a changed minimum or maximum label would not appear
    // while the value stays the same, because xrefreshValueLabel would return early.
    lastDrawnPosition = C_noPosition;
    lastValue = C_noLastValue;
    xapplyOptionListState();

    if (mainThumb != nullptr && XControlDialComponent::XisCustomDialType (dialType))
        mainThumb->XsetColor (knobColour, railColour);
    if (mainThumb != nullptr)
        mainThumb->XsetNonControllable (notControllable);
    for (auto& thumb : furtherThumbs)
        if (thumb != nullptr)
            thumb->XsetNonControllable (notControllable);

    repaint();
}

void XGUIControlDialComponent::xapplyOptionListState()
{
    if (optionList == nullptr)
        return;

    // A locked list is disabled and shows the stop cursor if one has been loaded, otherwise the
    // normal cursor. The null test has to come before the pointer is dereferenced below.
    const bool controllable = ! notControllable;
    optionList->setEnabled (controllable);
    if (controllable || XGUIConstant::C_customStopCursorPtr == nullptr)
        optionList->setMouseCursor (controllable ? MouseCursor::PointingHandCursor : MouseCursor::NormalCursor);
    else
        optionList->setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
    optionList->setColour (ComboBox::backgroundColourId, bodyColour);
    optionList->setColour (ComboBox::textColourId, textColour);
}

//==============================================================================
void XGUIControlDialComponent::xregenerateControlThumb()
{
    // All old children go first, because the kinds use different ones and a leftover would stay on
    // the view. Without a dial model the view ends up with none. The new children are not placed
    // here, so resized has to follow.
    xdeleteChildren();

    auto* dial = xgetDialModel();
    if (dial == nullptr)
        return;

    // Read from the model again, so that a call that does not come through XobtainDataFromModel
    // also builds the right kind.
    dialType = (int) dial->XgetDialType();
    const bool locked = notControllable;

    switch (dialType)
    {
        case KorvelControlDialTypeRoundDial:
        case KorvelControlDialTypeVerticalSlider:
        case KorvelControlDialTypeHorizontalSlider:
        case KorvelControlDialTypeVerticalCustomSlider:
        case KorvelControlDialTypeHorizontalCustomSlider:
        case KorvelControlDialTypeCustomRoundDial:
            mainThumb = std::make_unique<XControlSliderThumb> (xmainThumbType (dialType), this, locked);
            mainThumb->XsetColor (knobColour, railColour);
            break;
        case KorvelControlDialTypeTextDial:
            mainThumb = std::make_unique<XControlSliderThumb> (XControlSliderThumb::C_textDialBar, this, locked);
            break;
        // Adds the three scale buttons and then falls through for the up and down buttons, which
        // both kinds share. The multiplier goes back to 1 to agree with the button highlighted
        // here.
        case KorvelControlDialTypeUpDownScaleDial:
            furtherThumbs[2] = std::make_unique<XControlSliderThumb> (XControlSliderThumb::C_scale1Button, this, locked);
            furtherThumbs[3] = std::make_unique<XControlSliderThumb> (XControlSliderThumb::C_scale5Button, this, locked);
            furtherThumbs[4] = std::make_unique<XControlSliderThumb> (XControlSliderThumb::C_scale10Button, this, locked);
            furtherThumbs[2]->XsetHighlight (true);
            stepMultiplier = 1;
            JUCE_FALLTHROUGH;
        case KorvelControlDialTypeUpDownDial:
            furtherThumbs[0] = std::make_unique<XControlSliderThumb> (XControlSliderThumb::C_upButton, this, locked);
            furtherThumbs[1] = std::make_unique<XControlSliderThumb> (XControlSliderThumb::C_downButton, this, locked);
            break;
        case KorvelControlDialTypeCompactDial:
            furtherThumbs[5] = std::make_unique<XControlSliderThumb> (XControlSliderThumb::C_compactDialArea, this, locked);
            break;
        case KorvelControlDialTypeOptionBox:
            xfillOptionList (*dial);
            break;
        default:
            break;
    }

    if (xhasValueLabel (dialType))
    {
        valueLabel = std::make_unique<XClickableLabel>();
        valueLabel->setColour (Label::backgroundColourId, Colours::transparentBlack);
        valueLabel->setColour (Label::textColourId, textColour);
        valueLabel->setJustificationType (Justification::centred);
        valueLabel->setFont (Font ((float) dial->XgetComponentFontSize()));
        // The arguments mean: no editing on a single click, editing on a double click when
        // allowed, and typed text is kept when the label loses the focus.
        valueLabel->setEditable (false, xisLabelEditable(), false);
        // Set without notification, as the listener would otherwise take the text for something
        // the user typed.
        valueLabel->setText (dial->XgetDisplayString(), dontSendNotification);
        valueLabel->addListener (this);
        valueLabel->XaddClickListener (this);
        addAndMakeVisible (*valueLabel);
    }

    // The thumbs lie above the label.
    if (mainThumb != nullptr)
        addAndMakeVisible (*mainThumb);
    for (auto& thumb : furtherThumbs)
        if (thumb != nullptr)
            addAndMakeVisible (*thumb);
    if (optionList != nullptr)
        addAndMakeVisible (*optionList);

    // Children added last lie on top, so the base has to lift its covers again; otherwise the new
    // thumbs would lie over the offline and selection covers. The test relies on the enum order
    // from round dial to radio button.
    if (dialType >= KorvelControlDialTypeRoundDial && dialType <= KorvelControlDialTypeRadioButton)
        XGUIControlComponent::xregenerateControlThumb();
}

void XGUIControlDialComponent::xfillOptionList (XControlDialComponent& dial)
{
    // An item's ID is its raw value minus the minimum plus 1, since JUCE keeps ID 0 for "nothing
    // selected". A range of -10 to 10 in steps of 5 gets the IDs 1, 6, 11, 16 and 21.
    optionList = std::make_unique<XControlComboBox> (this);
    optionList->setColour (ComboBox::backgroundColourId, bodyColour);
    optionList->setColour (ComboBox::textColourId, textColour);

    // The loop below includes its upper bound, so a count of 4 makes five items. A negative count
    // is logged and leaves the list empty.
    int64 count = Mapping::XoptionStepCount (uiRawMin, uiRawMax, uiRawStep);
    if (count < 0)
        XLogger::Xlog (XLogLevelWarning, "XGUIControlDialComponent: no option list for the range "
                                         + String (uiRawMin) + " to " + String (uiRawMax) + " in steps of " + String (uiRawStep));
    // Caps the list for very fine ranges: a notice comes first, then the values from the minimum
    // up to the cap.
    if (count > C_maxOptionSteps)
    {
        optionList->addItem ("Too many items", C_tooManyItemsID);
        count = C_maxOptionSteps;
    }

    for (int64 index = 0; index <= count; ++index)
    {
        // Worked out in 64 bits because the difference can exceed an int: for the full int range
        // the top value would get the ID 4294967296.
        const int64 raw = (int64) uiRawMin + index * uiRawStep;
        const int64 itemID = raw - uiRawMin + 1;
        // Item IDs are ints: a range wider than that lists the values that have one.
        if (itemID > std::numeric_limits<int>::max())
            break;

        String text;
        // Steps beyond the given texts use the model's display text: with three texts and five
        // steps, the last two do. The plain number is the last resort, since a JUCE combo box does
        // not accept an empty item text.
        if (index < optionTexts.size())
            text = optionTexts[(int) index];
        else
        {
            text = dial.XgetDSPDisplayStirngFromDisplayRawValue ((int) raw);
            if (text.isEmpty())
                text = String (raw);
        }
        optionList->addItem (text, (int) itemID);
    }

    // A model value below the minimum gives an ID under 1, and then nothing is selected.
    const int64 selected = (int64) dial.XgetUIRawValue() - uiRawMin + 1;
    if (selected >= 1 && selected <= std::numeric_limits<int>::max())
        optionList->setSelectedId ((int) selected, dontSendNotification);

    xapplyOptionListState();
    // Listening starts only once the list is filled and selected, so building it cannot be taken
    // for a user's choice.
    optionList->addListener (this);
}

//==============================================================================
void XGUIControlDialComponent::resized()
{
    XGUIControlComponent::resized();

    if (xgetDialModel() == nullptr)
        return;

    const int w = getWidth();
    const int h = getHeight();
    const int l = labelHeight;
    // The general case keeps a margin of 3 and a strip of height l for the label at the bottom. A
    // view of 100 by 80 with l = 20 gets a rail of 94 by 57 at (3, 3); some kinds below replace
    // these numbers.
    int rx = 3, ry = 3, rw = w - 6, rh = h - 3 - l;
    int kx = 3, ky = 3, kw = 0, kh = 0;

    // The null test lets the plain up/down dial share the layout of the scale dial, although its
    // slots 2 to 4 are empty.
    auto placeThumb = [] (XControlSliderThumb* thumb, int x, int y, int tw, int th)
    {
        if (thumb != nullptr)
        {
            thumb->XsetSize (tw, th);
            thumb->XsetPosition (x, y);
        }
    };

    switch (dialType)
    {
        case KorvelControlDialTypeRoundDial:
        case KorvelControlDialTypeCustomRoundDial:
            kw = kh = jmin (rw, rh);
            valueLabelBounds = { 0, h - l, w, l };
            placeThumb (mainThumb.get(), kx, ky, kw, kh);
            break;

        case KorvelControlDialTypeVerticalSlider:
        case KorvelControlDialTypeVerticalCustomSlider:
            // The knob takes 60% of the rail's width, but the free space beside it is held between
            // 6 and 30. For a rail of 94 by 177, 56 would leave 38 free, so the width becomes 64;
            // the height is then 44, or 25 for the custom kind.
            kw = xtrunc (rw * 0.6);
            if (rw - kw < 6)
                kw = rw - 6;
            else if (rw - kw > 30)
                kw = rw - 30;
            kh = xtrunc (kw * (dialType == KorvelControlDialTypeVerticalSlider ? 0.7 : 0.4));
            if (kh < 15)
                kh = 15;
            // On a rail shorter than the knob, the knob shrinks to fit. The y set below is only a
            // starting place; paint moves the knob to where the value belongs.
            if (rh < kh)
                kh = rh - 2;
            kx = 3 + (rw - kw) / 2;
            ky = rh - kh;
            valueLabelBounds = { 0, h - l, w, l };
            placeThumb (mainThumb.get(), kx, ky, kw, kh);
            break;

        case KorvelControlDialTypeHorizontalSlider:
        case KorvelControlDialTypeHorizontalCustomSlider:
            // Here the knob's width follows from the rail's height. A height of 37 gives 25 for
            // the plain slider; the custom one gets 14, which is raised to 15.
            kw = xtrunc (rh * (dialType == KorvelControlDialTypeHorizontalSlider ? 0.7 : 0.4));
            kh = rh - 6;
            if (kw < 15)
                kw = 15;
            if (rw < kw)
                kw = rw - 2;
            kx = 3;
            ky = 3 + (rh - kh) / 2;
            valueLabelBounds = { 0, h - l, w, l };
            placeThumb (mainThumb.get(), kx, ky, kw, kh);
            break;

        case KorvelControlDialTypeTextDial:
            // A bar 10 wide stands at the right edge and the label fills the rest. In a view of
            // 100 by 30 the label spans x 3 to 87, and the bar starts at 87.
            rx = kx = w - 13; ry = ky = 3; rw = kw = 10; rh = kh = h - 6;
            valueLabelBounds = { 3, 3, w - 16, h - 6 };
            labelHeight = h - 6;
            placeThumb (mainThumb.get(), kx, ky, kw, kh);
            break;

        case KorvelControlDialTypeUpDownDial:
        case KorvelControlDialTypeUpDownScaleDial:
        {
            // Each button takes a fifth of the width and the label the middle. The scale dial
            // gives up about 30% of the height: at h = 57 the upper row is 35 high and the scale
            // buttons are 16 high, starting at y 38.
            rh = dialType == KorvelControlDialTypeUpDownDial ? h - 6 : xtrunc ((h - 6) * 0.7);
            kw = xtrunc (rw * 0.2);
            kh = rh;
            placeThumb (furtherThumbs[0].get(), 3, 3, kw, kh);
            placeThumb (furtherThumbs[1].get(), 3 + rw - kw, 3, kw, kh);
            valueLabelBounds = { 3 + kw, 3, rw - 2 * kw, rh };
            labelHeight = rh;

            const int third = rw / 3;
            const int scaleHeight = h - rh - 6;
            placeThumb (furtherThumbs[2].get(), 3, kh + 3, third, scaleHeight);
            placeThumb (furtherThumbs[3].get(), third + 3, kh + 3, third, scaleHeight);
            placeThumb (furtherThumbs[4].get(), 2 * third + 3, kh + 3, third, scaleHeight);
            break;
        }

        case KorvelControlDialTypeOptionBox:
            rh = h - 6;
            if (optionList != nullptr)
                optionList->setBounds (rx, ry, rw, rh);
            break;

        case KorvelControlDialTypeCompactDial:
            // The thumb gets the same rectangle as the label and lies above it, so it receives the
            // mouse first.
            rh = kh = h - 6;
            kw = rw;
            valueLabelBounds = { 3, 3, w - 6, h - 6 };
            labelHeight = h - 6;
            placeThumb (furtherThumbs[5].get(), kx, ky, kw, kh);
            break;

        default:
            // Kinds without a rail, such as the radio button, leave the stored rectangles as they
            // were.
            return;
    }

    // Drags, paint and the value-changed handler all measure with these two. For sliders, paint
    // later moves knob, so it also tells where the knob was last drawn.
    rail = { rx, ry, rw, rh };
    knob = { kx, ky, kw, kh };
    if (valueLabel != nullptr)
        valueLabel->setBounds (valueLabelBounds);
}

void XGUIControlDialComponent::xcancelDrags()
{
    // Sends nothing, so the model keeps the last value a drag wrote.
    dragging = false;

    if (mainThumb != nullptr)
        mainThumb->XcancelDrag();

    for (auto& thumb : furtherThumbs)
        if (thumb != nullptr)
            thumb->XcancelDrag();
}

//==============================================================================
void XGUIControlDialComponent::xsendValue (int value)
{
    if (auto* dial = xgetDialModel())
        dial->XupdateNetworkDSPValue (value);
}

void XGUIControlDialComponent::XperformThumbAction (KorvelThumbType type, KorvelThumbAction action, double dx, double dy, int thumbData)
{
    // dx and dy count from the press: each drag step adds them to the start position stored then,
    // so rounding errors do not build up along the way.
    auto* dial = xgetDialModel();
    if (dial == nullptr)
        return;

    const int v = dial->XgetUIRawValue();
    const int t = (int) type;
    const int rw = rail.getWidth(), rh = rail.getHeight();
    const int kw = knob.getWidth(), kh = knob.getHeight();

    switch ((int) action)
    {
        case KorvelThumbActionPress:
            switch (t)
            {
                case XControlSliderThumb::C_verticalKnob: case XControlSliderThumb::C_horizontalKnob:
                case XControlSliderThumb::C_verticalCustomKnob: case XControlSliderThumb::C_horizontalCustomKnob:
                    dragging = true;
                    // A slider starts from where its knob was last drawn, so the knob does not
                    // jump on the first movement.
                    dragStartX = knob.getX();
                    dragStartY = knob.getY();
                    break;
                case XControlSliderThumb::C_roundKnob: case XControlSliderThumb::C_customRoundKnob:
                    dragging = true;
                    // The round knob does not move, so its start is derived from the value. With
                    // rh = 80 and 25 in a range of 0 to 100, the offset from the top is 60 and the
                    // start 63; the 3 is taken off again during the drag.
                    dragStartY = (int) Mapping::XtravelOffset (rh, v, uiRawMin, uiRawMax, false) + 3;
                    break;
                case XControlSliderThumb::C_textDialBar:
                    dragging = true;
                    dragStartY = (int) Mapping::XtravelOffset (rh - 2, v, uiRawMin, uiRawMax, false);
                    break;
                case XControlSliderThumb::C_compactDialArea:
                    dragging = true;
                    dragStartX = (int) Mapping::XtravelOffset (rw, v, uiRawMin, uiRawMax, true);
                    break;
                case XControlSliderThumb::C_upButton: case XControlSliderThumb::C_downButton:
                {
                    int next = 0;
                    // One press moves by the raw step times the chosen scale: step 2 at scale 5
                    // moves by 10. When the mapping returns false, nothing is sent.
                    if (Mapping::XsteppedValue (v, uiRawStep, stepMultiplier, t == XControlSliderThumb::C_upButton, uiRawMin, uiRawMax, next))
                        xsendValue (next);
                    break;
                }
                case XControlSliderThumb::C_scale1Button: case XControlSliderThumb::C_scale5Button: case XControlSliderThumb::C_scale10Button:
                    // The three scale buttons act as a group: the pressed one sets the multiplier
                    // and alone stays highlighted. No value is written.
                    stepMultiplier = t == XControlSliderThumb::C_scale1Button ? 1 : t == XControlSliderThumb::C_scale5Button ? 5 : 10;
                    if (furtherThumbs[2] != nullptr && furtherThumbs[3] != nullptr && furtherThumbs[4] != nullptr)
                        for (int index = 2; index <= 4; ++index)
                            furtherThumbs[index]->XsetHighlight ((int) furtherThumbs[index]->XgetThumbType() == t);
                    break;
                default:
                    // Thumb types that do not belong to a dial are left entirely to the base, and
                    // the refresh at the end is skipped.
                    XGUIControlComponent::XperformThumbAction (type, action, dx, dy, thumbData);
                    return;
            }
            break;

        case KorvelThumbActionDrag:
        {
            // Each kind measures its position from the minimum's end of its travel.
            double position = 0.0, travel = 0.0;
            switch (t)
            {
                case XControlSliderThumb::C_verticalKnob: case XControlSliderThumb::C_verticalCustomKnob:
                    // The knob can travel only the rail's length less its own. Since y grows
                    // downwards, the offset is subtracted, which puts the maximum at the top; 3 is
                    // the rail's margin. With travel 133, start 136 and dy -33, the position is
                    // 33.
                    travel = rh - kh;
                    position = travel - (dragStartY + dy - 3.0);
                    break;
                case XControlSliderThumb::C_horizontalKnob: case XControlSliderThumb::C_horizontalCustomKnob:
                    travel = rw - kw;
                    position = dragStartX + dx - 3.0;
                    break;
                case XControlSliderThumb::C_roundKnob: case XControlSliderThumb::C_customRoundKnob:
                    // Dragging up raises the value over the full rail height. With rh = 80, start
                    // 63 and dy -20, the position is 40, half of the travel.
                    travel = rh;
                    position = travel - (dragStartY + dy - 3.0);
                    break;
                case XControlSliderThumb::C_textDialBar:
                    travel = rh - 2;
                    position = travel - (dragStartY + dy);
                    break;
                case XControlSliderThumb::C_compactDialArea:
                    travel = rw;
                    position = dragStartX + dx;
                    break;
                case XControlSliderThumb::C_upButton: case XControlSliderThumb::C_downButton:
                case XControlSliderThumb::C_scale1Button: case XControlSliderThumb::C_scale5Button: case XControlSliderThumb::C_scale10Button:
                    // Buttons act on the press alone; moving while one is held changes nothing.
                    return;
                default:
                    XGUIControlComponent::XperformThumbAction (type, action, dx, dy, thumbData);
                    return;
            }
            int value = 0;
            if (Mapping::XvalueAtTravel (position, travel, uiRawMin, uiRawMax, value))
                xsendValue (value);
            break;
        }

        case KorvelThumbActionRelease:
            // Writes no value, as the last drag step already did. The base is told as well.
            dragging = false;
            XGUIControlComponent::XperformThumbAction (type, action, dx, dy, thumbData);
            break;

        default:
            XLogger::Xlog (XLogLevelError, "XGUIControlDialComponent->XperformThumbAction : Invalid Thumb action:" + String ((int) action));
            break;
    }

    // Shows the model's value at once, whether or not the model accepted what was sent. Null will
    // do, since the handler ignores its argument.
    XcontrolComponentValueChangedHandler (nullptr);
}

//==============================================================================
void XGUIControlDialComponent::paint (Graphics& g)
{
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);

    auto* dial = xgetDialModel();
    if (dial == nullptr)
        return;

    const int v = xclampedValue (*dial);
    const double fraction = Mapping::XfractionOf (v, uiRawMin, uiRawMax);
    const int rw = rail.getWidth(), rh = rail.getHeight();
    const int kw = knob.getWidth(), kh = knob.getHeight();

    switch (dialType)
    {
        case KorvelControlDialTypeRoundDial:
        case KorvelControlDialTypeCustomRoundDial:
            // The round knob takes the part left above the value: a quarter of the range passes
            // 0.75. The text bar and the compact area take the fraction itself.
            if (mainThumb != nullptr)
                mainThumb->XsetPercentageValue ((float) (1.0 - fraction));
            break;

        case KorvelControlDialTypeVerticalSlider:
        case KorvelControlDialTypeVerticalCustomSlider:
            g.setColour (railColour);
            // The line is inset by half a knob at each end, so the knob's centre runs along its
            // full length.
            g.fillRoundedRectangle ((float) (rail.getX() + (rw - 3) / 2), (float) (rail.getY() + kh / 2), 3.0f, (float) (rh - kh), 2.0f);
            // With rh - kh = 133 and a fraction of 0.25, the knob goes to 3 + 99.75, cut to 102.
            // It is stored in knob as well, because the next press starts its drag from there.
            lastDrawnPosition = xtrunc (3.0 + (double) (rh - kh) * (1.0 - fraction));
            knob.setY (lastDrawnPosition);
            if (mainThumb != nullptr)
                mainThumb->XsetPosition (knob.getX(), lastDrawnPosition);
            break;

        case KorvelControlDialTypeHorizontalSlider:
        case KorvelControlDialTypeHorizontalCustomSlider:
            g.setColour (railColour);
            g.fillRoundedRectangle ((float) (rail.getX() + kw / 2), (float) (rail.getY() + (rh - 3) / 2), (float) (rw - kw), 3.0f, 2.0f);
            lastDrawnPosition = xtrunc (3.0 + (double) (rw - kw) * fraction);
            knob.setX (lastDrawnPosition);
            if (mainThumb != nullptr)
                mainThumb->XsetPosition (lastDrawnPosition, knob.getY());
            break;

        case KorvelControlDialTypeTextDial:
            // This number places nothing; the value-changed handler works it out again to see
            // whether a repaint is needed. Both sides must keep the same expression, float cast
            // included, or equal values could compare as different.
            lastDrawnPosition = xtrunc ((double) (kh - 2) * (1.0 - (float) fraction));
            if (mainThumb != nullptr)
                mainThumb->XsetPercentageValue ((float) fraction);
            break;

        case KorvelControlDialTypeCompactDial:
            lastDrawnPosition = xtrunc ((double) kh * (1.0 - (float) fraction));
            if (furtherThumbs[5] != nullptr)
                furtherThumbs[5]->XsetPercentageValue ((float) fraction);
            break;

        case KorvelControlDialTypeRadioButton:
            xpaintRadioButton (g, *dial, v);
            break;

        default:
            break;
    }

    // XobtainDataFromModel only clears the caches and asks for a repaint, so the list and the
    // label catch up here.
    if (dialType == KorvelControlDialTypeOptionBox)
        xsyncOptionSelection (v);
    xrefreshValueLabel (v);
}

void XGUIControlDialComponent::xpaintRadioButton (Graphics& g, XControlDialComponent& dial, int value)
{
    // With either transparent border colour the covers fill the whole view; otherwise they stay 1
    // pixel inside, so that the border remains visible.
    const bool noBorder = borderColour == Colours::transparentBlack || borderColour == Colours::transparentWhite;
    const auto area = noBorder ? getLocalBounds().toFloat() : getLocalBounds().reduced (1).toFloat();

    // The button counts as on only while the value equals its target; otherwise the off cover is
    // laid over it. The pressed cover is independent and can lie on top of that.
    if (value != uiRawTargetValue)
    {
        g.setColour (XGUIConstant::C_controlButtonOffCoverColour);
        g.fillRoundedRectangle (area, 5.0f);
    }
    if (pressed)
    {
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
        g.fillRoundedRectangle (area, 5.0f);
    }

    // Without a label of its own, the button shows the display text of its target value.
    String text = dial.XgetRadioButtonLabel();
    if (text.isEmpty())
        text = dial.XgetDSPDisplayStringFromDSPValue (uiRawTargetValue);
    g.setColour (textColour);
    g.setFont (Font ((float) dial.XgetComponentFontSize()));
    g.drawFittedText (text, area.toNearestInt(), Justification::centred, 10);
}

//==============================================================================
void XGUIControlDialComponent::xrefreshValueLabel (int value)
{
    auto* dial = xgetDialModel();
    if (dial == nullptr || valueLabel == nullptr || ! xhasValueLabel (dialType))
        return;

    const double shown = dial->XgetUIValueWithCorrectDecimal();
    // The second test is for a real value that happens to equal the "none yet" marker: it must
    // still be written the first time.
    if (shown == lastValue && lastValue != C_noLastValue)
        return;

    lastValue = shown;
    // The end labels replace the number only at the limits: with a maximum of 100 and the label
    // "Full", 100 shows "Full" and 99 the normal text. If both limits are equal, the maximum's
    // label comes first.
    if (value >= uiRawMax && maxLabel.isNotEmpty())
        valueLabel->setText (maxLabel, dontSendNotification);
    else if (value <= uiRawMin && minLabel.isNotEmpty())
        valueLabel->setText (minLabel, dontSendNotification);
    else
        valueLabel->setText (dial->XgetDisplayString(), dontSendNotification);
}

void XGUIControlDialComponent::xsyncOptionSelection (int value)
{
    if (optionList == nullptr)
        return;
    // For an option box, lastDrawnPosition holds the raw value instead of a pixel position.
    if (lastDrawnPosition != C_noPosition && lastDrawnPosition == value)
        return;

    lastDrawnPosition = value;
    // Uses the same ID rule as xfillOptionList; the two must change together. The selection is set
    // silently, so a value from the model is not sent back as a user's choice.
    const int64 itemID = (int64) value - uiRawMin + 1;
    if (itemID >= 1 && itemID <= std::numeric_limits<int>::max() && optionList->getSelectedId() != (int) itemID)
        optionList->setSelectedId ((int) itemID, dontSendNotification);
}

void XGUIControlDialComponent::XcontrolComponentValueChangedHandler (XBaseObject* model)
{
    ignoreUnused (model);
    auto* dial = xgetDialModel();
    if (dial == nullptr)
        return;

    // The label and the list are updated directly; for the drawn kinds, only the area that changes
    // is marked for repainting.
    const int v = xclampedValue (*dial);
    xrefreshValueLabel (v);

    if (dialType == KorvelControlDialTypeOptionBox)
        xsyncOptionSelection (v);
    else if (dialType == KorvelControlDialTypeRadioButton)
        repaint();

    const int rw = rail.getWidth(), rh = rail.getHeight();
    const int kw = knob.getWidth(), kh = knob.getHeight();
    const double fraction = Mapping::XfractionOf (v, uiRawMin, uiRawMax);

    switch (dialType)
    {
        case KorvelControlDialTypeRoundDial:
        case KorvelControlDialTypeCustomRoundDial:
            repaint (rail);
            break;

        case KorvelControlDialTypeVerticalSlider:
        case KorvelControlDialTypeVerticalCustomSlider:
        {
            // Paint is what moves the knob, so a new position has to cause one. The strip covers
            // the old and the new place: from 102 to 60 with a knob height of 44, it runs from 60
            // to 146. With no known position, the knob's whole column is repainted.
            const int next = (int) Mapping::XtravelOffset (rh - kh, v, uiRawMin, uiRawMax, false) + 3;
            if (lastDrawnPosition == C_noPosition)
                repaint (knob.getX(), 0, kw, getHeight());
            else if (next != lastDrawnPosition)
                repaint (knob.getX(), jmin (next, lastDrawnPosition), kw, kh + std::abs (next - lastDrawnPosition));
            break;
        }

        case KorvelControlDialTypeHorizontalSlider:
        case KorvelControlDialTypeHorizontalCustomSlider:
        {
            const int next = (int) Mapping::XtravelOffset (rw - kw, v, uiRawMin, uiRawMax, true) + 3;
            if (lastDrawnPosition == C_noPosition)
                repaint (0, knob.getY(), getWidth(), kh);
            else if (next != lastDrawnPosition)
                repaint (jmin (next, lastDrawnPosition), knob.getY(), kw + std::abs (next - lastDrawnPosition), kh);
            break;
        }

        case KorvelControlDialTypeTextDial:
            // The fill is redrawn only when it changes by at least a pixel, so fine value steps do
            // not repaint the view each time.
            if (xtrunc ((double) (kh - 2) * (1.0 - (float) fraction)) != lastDrawnPosition)
                repaint (rail);
            break;

        case KorvelControlDialTypeCompactDial:
            if (xtrunc ((double) kh * (1.0 - (float) fraction)) != lastDrawnPosition)
                repaint (rail);
            break;

        default:
            break;
    }
}
