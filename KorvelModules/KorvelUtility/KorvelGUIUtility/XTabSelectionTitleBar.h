#pragma once

#include "KorvelJuceHeader.h"

// Learns which tab of a tabbed title bar the user selected.
class XTabSelectionTitleBarListener
{
public:
    virtual ~XTabSelectionTitleBarListener() = default;
    virtual void XtitleBarSelectionChanged (int tabIndex, const String& tabName) = 0;
};

// A title bar made of tabs at the top, framed by a thin grey line; it reports the selected tab.
class XTabSelectionTitleBar : public TabbedComponent
{
public:
    XTabSelectionTitleBar (Array<String>& tabNames, int tabBarDepth, Colour tabColour);

    // A null listener is ignored; a listener added twice is kept once.
    void XaddSelectionListener (XTabSelectionTitleBarListener* listener);
    void XremoveSelectionListener (XTabSelectionTitleBarListener* listener);

    int XgetCurrentTabIndex() const noexcept    { return currentTab; }

    void paint (Graphics&) override;
    void currentTabChanged (int newCurrentTabIndex, const String& newCurrentTabName) override;

private:
    Array<XTabSelectionTitleBarListener*> listeners;
    int currentTab = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTabSelectionTitleBar)
};
