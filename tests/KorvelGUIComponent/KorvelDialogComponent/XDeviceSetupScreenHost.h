#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"

namespace XDeviceSetupTest
{
    // A setup screen as a tab of a setup dialog shows it: inside a scroll window that fills a
    // plain dialog component of the test, shown through XModalDialog. The screen keeps its own
    // height; the host does not own it.
    class XScreenHost : public Component
    {
    public:
        XScreenHost (Component& screen, int width, int height)
        {
            scroll.XsetScrollBar (true, false);
            scroll.setViewedComponent (&screen, false);
            addAndMakeVisible (scroll);
            setSize (width, height);
        }

        ~XScreenHost() override    { scroll.setViewedComponent (nullptr, false); }

        void resized() override    { scroll.setBounds (getLocalBounds()); }

        XScrollWindow scroll;
    };
}
