#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"

/*  The view of a named model object: the sizable view with its model's name (and, when it has
    one, its icon image) drawn inside the rectangle. Module blocks, device tiles and network-view
    tiles derive from it. */
class XGUINamedComponent : public XGUISizableComponent
{
public:
    explicit XGUINamedComponent (XComponent* model);
    ~XGUINamedComponent() override = default;

    // The model's name; empty (and logged) without a named model.
    String XgetComponentName();
    // Sets the model's name; the model's change message repaints the view.
    void XsetName (const String& name);

    void paint (Graphics& g) override;

    // Where the name strip is drawn.
    static constexpr int C_nameNone = 0;
    static constexpr int C_nameTop = 1;
    static constexpr int C_nameLeft = 2;
    static constexpr int C_nameRight = 3;

protected:
    int namePosition = C_nameTop;

private:
    // Draws the icon at y by the horizontal rule of the name strip's icons.
    void xdrawIcon (Graphics& g, int top);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUINamedComponent)
};
