#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XFilteredThumbDrag.h"
#include "KorvelUtility/KorvelGUIUtility/XMouseMoveEventFilter.h"

/*  The touchable part of a dial view: the knob of a slider or rotary dial, the level bar of a text
    dial, the invisible drag area of a compact dial, and the up, down and scale buttons of the
    up/down dials. It draws itself from the size, percentage value and colours its view gives it
    and turns presses and drags into thumb actions of its view (start, drag, end, with distances
    from the press); it never touches the control model.

    Drags after the first movement go through the shared mouse-move filter (at most one every
    40 ms, the newest); a movement still waiting there at release is delivered before the end,
    so the value ends where the finger ended. A double or triple press before the drag divides
    the movement for fine adjustment (by 8, 16 …; the text dial's bar by 8 more). */
class XControlSliderThumb : public XMouseFilterEventListener,
                            public DrawableRectangle
{
public:
    // The thumb types of the dial's handles (the view bases' own handles are below 7).
    static constexpr KorvelThumbType C_verticalKnob = static_cast<KorvelThumbType> (7);
    static constexpr KorvelThumbType C_horizontalKnob = static_cast<KorvelThumbType> (8);
    static constexpr KorvelThumbType C_roundKnob = static_cast<KorvelThumbType> (9);
    static constexpr KorvelThumbType C_textDialBar = static_cast<KorvelThumbType> (10);
    static constexpr KorvelThumbType C_compactDialArea = static_cast<KorvelThumbType> (11);
    static constexpr KorvelThumbType C_upButton = static_cast<KorvelThumbType> (12);
    static constexpr KorvelThumbType C_downButton = static_cast<KorvelThumbType> (13);
    static constexpr KorvelThumbType C_scale1Button = static_cast<KorvelThumbType> (14);
    static constexpr KorvelThumbType C_scale5Button = static_cast<KorvelThumbType> (15);
    static constexpr KorvelThumbType C_scale10Button = static_cast<KorvelThumbType> (16);
    static constexpr KorvelThumbType C_verticalCustomKnob = static_cast<KorvelThumbType> (18);
    static constexpr KorvelThumbType C_horizontalCustomKnob = static_cast<KorvelThumbType> (19);
    static constexpr KorvelThumbType C_customRoundKnob = static_cast<KorvelThumbType> (20);

    XControlSliderThumb (KorvelThumbType type, XGUIComponent* parent, bool nonControllable);
    ~XControlSliderThumb() override;

    void XmouseFilterEventHandler (KorvelMouseEventType type, int a, int b, int c, int d) override;

    void paint (Graphics& g) override;
    void mouseDown (const MouseEvent& event) override;
    void mouseUp (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;
    bool hitTest (int x, int y) override;

    // Stores the size; the bounds follow at the next XsetPosition.
    void XsetSize (int w, int h);
    // Places the thumb in its view with the size last given.
    void XsetPosition (int x, int y);
    // Stored only: the view repaints.
    void XsetPercentageValue (float value) noexcept      { percentageValue = value; }
    void XsetHighlight (bool state);
    void XsetNonControllable (bool state);
    // Ends a drag under way without delivering anything more: the movement still waiting in the
    // filter is dropped, and later movements of the same press are ignored.
    void XcancelDrag();
    void XsetColor (Colour& knob, Colour& rail);

    KorvelThumbType XgetThumbType() const noexcept       { return thumbType; }
    float XgetPercentageValue() const noexcept           { return percentageValue; }
    bool XisHighlighted() const noexcept                 { return highlighted; }
    bool XisPressed() const noexcept                     { return pressed; }
    int XgetDragDivisor() const noexcept                 { return dragDivisor; }
    const Path* XgetArrowPath() const noexcept;

    // A type this class draws and handles.
    static bool XisSliderThumbType (int type) noexcept;

private:
    // The cursor and image caching of the type; false for a type outside the table.
    bool xapplyTypeLook();
    void xpaintKnobFrame (Graphics& g, int s, int t);
    void xpaintPressedCover (Graphics& g);

    KorvelThumbType thumbType;
    XGUIComponent* parentView;
    bool nonControllable;
    int width = 0;
    int height = 0;
    float percentageValue = 0.0f;
    bool pressed = false;
    bool highlighted = false;
    std::unique_ptr<Path> upArrow;
    std::unique_ptr<Path> downArrow;
    int dragDivisor = 1;
    Colour knobColour = Colours::darkgrey;
    Colour railColour = Colours::white;
    XFilteredThumbDrag drag { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlSliderThumb)
};
