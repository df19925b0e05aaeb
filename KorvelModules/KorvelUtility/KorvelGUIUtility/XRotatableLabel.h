#pragma once

#include "KorvelJuceHeader.h"

// 0 upright, 1 a quarter turn anticlockwise (reads upwards), 2 a half turn, 3 a quarter turn
// clockwise (reads downwards).
using KorvelLabelDirection = int;

// 1 left, 0 centred, any other value right.
using KorvelLabelJustification = int;

/*  A label that can be drawn turned by a quarter or half turn: the channel names of the routing
    strips and the designer's side panels. The turn is the component's own transform, set at the
    next layout. None of the setters repaints; the owner does. */
class XRotatableLabel : public Component
{
public:
    XRotatableLabel();
    XRotatableLabel (Colour background, Colour text);
    ~XRotatableLabel() override = default;

    void XsetDirection (KorvelLabelDirection direction, KorvelLabelJustification justification);
    void XsetColour (Colour background, Colour text);
    void XsetFont (float height);
    void XsetLabelText (const String& text);
    void XsetIndividualItemHeight (int height);

    KorvelLabelDirection XgetDirection() const noexcept            { return direction; }
    KorvelLabelJustification XgetJustification() const noexcept    { return justification; }
    const String& XgetLabelText() const noexcept                    { return labelText; }

    // The horizontal placement of a justification value; no vertical flag.
    static Justification XgetHorizontalJustification (KorvelLabelJustification justification);
    // The transform of a direction for a component of this width and height; the identity for
    // direction 0 and unknown values.
    static AffineTransform XgetDirectionTransform (KorvelLabelDirection direction, int width, int height);

    void paint (Graphics& g) override;
    void resized() override;

protected:
    KorvelLabelDirection direction = 0;
    KorvelLabelJustification justification = 0;
    Colour textColour { 0xff000000 };
    Colour backgroundColour { 0xffffffff };
    int itemHeight = 20;
    String labelText;
    float fontHeight = 20.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XRotatableLabel)
};

/*  A column of labels of one item height, turned like the label. The texts are the caller's
    arrays, not copied; a non-empty override text replaces the item text of its row. */
class XRotatableLabelList : public XRotatableLabel
{
public:
    XRotatableLabelList (Colour background, Colour text);
    ~XRotatableLabelList() override = default;

    void XsetLabelListText (String* texts, int count);
    // Ignored unless count equals the current item count.
    void XsetLabelOverrideListText (String* texts, int count);

    int XgetItemCount() const noexcept    { return itemCount; }

    void paint (Graphics& g) override;

private:
    int itemCount = 0;
    String* itemTexts = nullptr;
    String* overrideTexts = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XRotatableLabelList)
};
