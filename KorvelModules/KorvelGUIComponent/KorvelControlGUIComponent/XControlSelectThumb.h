#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"

// What a cover thumb shows of its view: offline (it also swallows every touch), selected, or
// editable (it also takes dropped control views).
enum KorvelControlThumbType : int
{
    KorvelControlThumbOffline = 0,
    KorvelControlThumbSelected = 1,
    KorvelControlThumbEditing = 2
};

/*  A cover over a whole control or drawing-element view. Its tint shows one state of the view;
    touches on a selected or editing cover are handed back to the owning view as if they had
    happened on it, so that a press still selects, moves or drags the view. An editing cover over
    a control view also takes drops of other control views and turns green while one would be
    accepted. The owner creates it, adds it as a child at its own origin and sizes it with
    XsetSize on every resize. Message thread only. */
class XControlSelectThumb : public DrawableRectangle,
                            public DragAndDropTarget
{
public:
    XControlSelectThumb (KorvelControlThumbType kind, XGUISizableComponent* owner);
    ~XControlSelectThumb() override = default;

    KorvelControlThumbType XgetThumbType() const noexcept    { return kind; }
    bool XisAllowingDrop() const noexcept                     { return allowDrop; }

    void XsetSize (int newWidth, int newHeight);
    void xdisplayAllowDrop (bool allow);

    // The tint the cover fills itself with in its current state.
    Colour XgetTint() const noexcept;

    void paint (Graphics& g) override;
    bool hitTest (int x, int y) override;
    void mouseDown (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    void mouseDoubleClick (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

private:
    void xpassToOwner (KorvelControlSelectThumbAction action, const MouseEvent& e);

    const KorvelControlThumbType kind;
    XGUISizableComponent* const owner;
    int width = 0;
    int height = 0;
    bool allowDrop = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlSelectThumb)
};
