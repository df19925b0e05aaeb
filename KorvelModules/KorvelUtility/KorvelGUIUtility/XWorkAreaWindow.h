#pragma once

#include "KorvelJuceHeader.h"

// Learns of left-button presses on a work area.
class XWorkAreaWindowListener
{
public:
    virtual ~XWorkAreaWindowListener() = default;

    virtual void XworkAreaMouseDown() = 0;
};

/*  The plain component that many dialog screens are built on: an optional background colour
    and listeners that learn of left-button presses on it. */
class XWorkAreaWindow : public Component
{
public:
    XWorkAreaWindow() = default;
    ~XWorkAreaWindow() override = default;

    // A listener is added once; null is ignored.
    void XaddWorkAreaListener (XWorkAreaWindowListener* listener);
    void XremoveWorkAreaListener (XWorkAreaWindowListener* listener);

    // Painted from the next paint on; it does not repaint by itself.
    void XsetBackgroundColour (Colour& colour);

    void paint (Graphics& g) override;
    void mouseDown (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;

private:
    bool backgroundSet = false;
    Colour backgroundColour { Colours::transparentBlack };
    ListenerList<XWorkAreaWindowListener> workAreaListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XWorkAreaWindow)
};
