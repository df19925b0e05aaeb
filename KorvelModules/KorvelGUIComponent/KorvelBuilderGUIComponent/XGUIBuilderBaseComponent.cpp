/*
 * Keeps the listeners of a builder widget and passes its change notices on to them. The protected
 * invoke methods each hand one listener callback to the shared list, which does the calling, so a
 * derived widget only decides when to tell.
 */
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderBaseComponent.h"

void XGUIBuilderComponentListenerList::XaddListener (XGUIBuilderComponentListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XGUIBuilderComponentListenerList::XremoveListener (XGUIBuilderComponentListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void XGUIBuilderComponentListenerList::XcallListeners (void (XGUIBuilderComponentListener::*callback)())
{
    // The loop runs over a copy because a callback may add or remove listeners and so shift the
    // array. If A removes B while being told, B is still in the copy, but the check against the
    // live list skips it without touching the object.
    const auto called = listeners;
    for (auto* listener : called)
        if (listeners.contains (listener))
            (listener->*callback)();
}

//==============================================================================
void XGUIBuilderBaseComponent::XupdateObjectWidthHeight()
{
    xreLayoutScreenObject();
}

void XGUIBuilderBaseComponent::XaddComponentListener (XGUIBuilderComponentListener* listener)
{
    listeners.XaddListener (listener);
}

void XGUIBuilderBaseComponent::XremoveComponentListener (XGUIBuilderComponentListener* listener)
{
    listeners.XremoveListener (listener);
}

void XGUIBuilderBaseComponent::xinvokeObjectResizedCallback()
{
    listeners.XcallListeners (&XGUIBuilderComponentListener::XguiBuilderComponentResized);
}

void XGUIBuilderBaseComponent::xinvokeObjectNameChangedCallback()
{
    listeners.XcallListeners (&XGUIBuilderComponentListener::XguiBuilderComponentNameChanged);
}

void XGUIBuilderBaseComponent::xinvokeObjectDefaultValueChangedCallback()
{
    listeners.XcallListeners (&XGUIBuilderComponentListener::XguiBuilderParameterIDDefaultValueChanged);
}

void XGUIBuilderBaseComponent::xinvokeMessageCheckSumChangedCallback()
{
    listeners.XcallListeners (&XGUIBuilderComponentListener::XguiBuilderMessageCheckSumStatusChanged);
}
