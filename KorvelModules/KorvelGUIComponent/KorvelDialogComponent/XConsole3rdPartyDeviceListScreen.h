#pragma once

#include "KorvelJuceHeader.h"

/*  The second screen of the universal protocol builder: a place kept for a list of devices. It
    has no children and no data, every operation does nothing, and it is never given a size, so
    the builder shows an empty area with its "Ok" button. */
class XConsole3rdPartyDeviceListScreen : public Component,
                                         public Button::Listener
{
public:
    XConsole3rdPartyDeviceListScreen() = default;
    ~XConsole3rdPartyDeviceListScreen() override = default;

    void XactivateScreen() {}
    void XdeactivateScreen() {}

    void paint (Graphics&) override {}
    void resized() override {}
    void buttonClicked (Button*) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyDeviceListScreen)
};
