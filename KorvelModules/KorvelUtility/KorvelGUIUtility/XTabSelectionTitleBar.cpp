#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XTabSelectionTitleBar.h"

XTabSelectionTitleBar::XTabSelectionTitleBar (Array<String>& tabNames, int tabBarDepth, Colour tabColour)
    : TabbedComponent (TabbedButtonBar::TabsAtTop)
{
    for (const auto& name : tabNames)
        addTab (name, tabColour, new Component(), true);
    setTabBarDepth (tabBarDepth);
}

void XTabSelectionTitleBar::XaddSelectionListener (XTabSelectionTitleBarListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XTabSelectionTitleBar::XremoveSelectionListener (XTabSelectionTitleBarListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void XTabSelectionTitleBar::currentTabChanged (int index, const String& name)
{
    currentTab = index;
    const auto current = listeners;
    for (auto* listener : current)
        if (listeners.contains (listener))
            listener->XtitleBarSelectionChanged (index, name);
}

void XTabSelectionTitleBar::paint (Graphics& g)
{
    TabbedComponent::paint (g);
    g.setColour (Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}
