#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"

/*  A small filled rectangle (a handle) that forwards left-button press, drag and release to its
    owner view as thumb actions, with its type and thumb data. Sizable views use four of them as
    resize corners; link views and the page-selection screen use other kinds. It shows the cursor
    of its type. */
class XGUIThumb : public DrawableRectangle
{
public:
    XGUIThumb (KorvelThumbType type, Colour colour, int width, int height, XGUIComponent* owner);
    ~XGUIThumb() override = default;

    // Moves the thumb to (x, y) in its parent's coordinates.
    void XsetPosition (int x, int y);
    // An index or tag the owner gets back with every action (-1 after construction).
    void XsetThumbData (int data) noexcept          { thumbData = data; }

    KorvelThumbType XgetThumbType() const noexcept  { return thumbType; }
    int XgetThumbData() const noexcept              { return thumbData; }

    void mouseDown (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;
    void mouseUp (const MouseEvent& event) override;

private:
    KorvelThumbType thumbType;
    XGUIComponent* owner = nullptr;
    Colour colour;
    int width = 0;
    int height = 0;
    int thumbData = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIThumb)
};
