#pragma once

#include "KorvelJuceHeader.h"

// Learns of a scroll window's resizes and of the movements of its visible area.
class XScrollWindowListener
{
public:
    virtual ~XScrollWindowListener() = default;

    virtual void XscrollWindowResizedHandler (Viewport* window) = 0;
    // x and y are the new top-left of the visible area, in content coordinates.
    virtual void XscrollWindowVisibleAreaChangedHandler (Viewport* window, int x, int y) = 0;
};

/*  The scrolling container of the setup screens, dialogs, panels and builders: a viewport with
    an optional background colour and listeners for resizes and scrolling. Content scrolls by
    wheel or drag in both directions even where no bar is shown. */
class XScrollWindow : public Viewport
{
public:
    XScrollWindow();
    ~XScrollWindow() override = default;

    // From now on every repainted area is filled with the colour.
    void XsetBackgroundColour (Colour& colour);
    bool XisBackgroundSet() const noexcept          { return backgroundSet; }
    Colour XgetBackgroundColour() const noexcept    { return backgroundColour; }

    // Each bar shows when the content needs it, and only when its flag is true.
    void XsetScrollBar (bool vertical, bool horizontal);
    // The vertical bar when needed if the flag is true; never a horizontal one.
    void XshowVerticalScrollBarInAllPlatform (bool vertical);
    void XsetScrollBarThickness (int thickness);

    // Not owned; a listener is added once.
    void XaddWindowListener (XScrollWindowListener* listener);
    void XremoveWindowListener (XScrollWindowListener* listener);

    static constexpr int C_defaultScrollBarThickness = 12;

    void paint (Graphics& g) override;
    void resized() override;
    void visibleAreaChanged (const Rectangle<int>& area) override;

private:
    Colour backgroundColour { Colours::white };
    bool backgroundSet = false;
    ListenerList<XScrollWindowListener> windowListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XScrollWindow)
};
