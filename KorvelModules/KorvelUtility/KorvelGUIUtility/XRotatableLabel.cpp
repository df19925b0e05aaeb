#include "KorvelUtility/KorvelGUIUtility/XRotatableLabel.h"

XRotatableLabel::XRotatableLabel() = default;

XRotatableLabel::XRotatableLabel (Colour background, Colour text)
    : textColour (text), backgroundColour (background)
{
}

void XRotatableLabel::XsetDirection (KorvelLabelDirection newDirection, KorvelLabelJustification newJustification)
{
    direction = newDirection;
    justification = newJustification;
}

void XRotatableLabel::XsetColour (Colour background, Colour text)
{
    backgroundColour = background;
    textColour = text;
}

void XRotatableLabel::XsetFont (float height)
{
    fontHeight = height;
}

void XRotatableLabel::XsetLabelText (const String& text)
{
    labelText = text;
}

void XRotatableLabel::XsetIndividualItemHeight (int height)
{
    itemHeight = height;
}

Justification XRotatableLabel::XgetHorizontalJustification (KorvelLabelJustification value)
{
    if (value == 1)
        return Justification::left;
    if (value == 0)
        return Justification::horizontallyCentred;
    return Justification::right;
}

AffineTransform XRotatableLabel::XgetDirectionTransform (KorvelLabelDirection value, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;
    switch (value)
    {
        case 1:  return AffineTransform::fromTargetPoints (0.0f, w, 0.0f, w - 1.0f, 1.0f, w);
        case 2:  return AffineTransform::fromTargetPoints (w, h, w - 1.0f, h, w, h - 1.0f);
        case 3:  return AffineTransform::fromTargetPoints (w, 0.0f, w, 1.0f, w - 1.0f, 0.0f);
        default: return {};
    }
}

void XRotatableLabel::paint (Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setFont (fontHeight);
    g.setColour (textColour);
    g.drawFittedText (labelText, 0, 0, getWidth(), getHeight(), XgetHorizontalJustification (justification), 100);
}

void XRotatableLabel::resized()
{
    // Upright leaves any earlier transform in place.
    if (direction >= 1 && direction <= 3)
        setTransform (XgetDirectionTransform (direction, getWidth(), getHeight()));
}

//==============================================================================
XRotatableLabelList::XRotatableLabelList (Colour background, Colour text)
    : XRotatableLabel (background, text)
{
}

void XRotatableLabelList::XsetLabelListText (String* texts, int count)
{
    itemTexts = texts;
    itemCount = count;
}

void XRotatableLabelList::XsetLabelOverrideListText (String* texts, int count)
{
    if (count == itemCount)
        overrideTexts = texts;
}

void XRotatableLabelList::paint (Graphics& g)
{
    if (itemTexts == nullptr || itemCount < 1)
        return;

    const int width = getWidth();
    const int h = itemHeight;

    // The one-pixel gaps between the rows stay unpainted.
    g.setColour (backgroundColour);
    for (int i = 0; i < itemCount; ++i)
        g.fillRect (1, i * h, width - 2, h - 1);

    g.setFont ((float) h);
    g.setColour (textColour);
    const auto placement = XgetHorizontalJustification (justification);
    for (int i = 0; i < itemCount; ++i)
    {
        const bool overridden = overrideTexts != nullptr && overrideTexts[i].isNotEmpty();
        g.drawText (overridden ? overrideTexts[i] : itemTexts[i], 5, i * h, width - 10, h, placement, true);
    }
}
