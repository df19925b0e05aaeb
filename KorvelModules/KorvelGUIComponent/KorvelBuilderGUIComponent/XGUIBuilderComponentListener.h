#pragma once

#include "KorvelJuceHeader.h"

/*  What a protocol builder widget tells its owner: its size changed, a parameter's name or
    default value was stored, or a field became or stopped being its message's checksum. The
    callbacks carry nothing; the receiver asks its widgets what changed. Message thread only. */
class XGUIBuilderComponentListener
{
public:
    virtual ~XGUIBuilderComponentListener() = default;

    virtual void XguiBuilderComponentResized() = 0;
    virtual void XguiBuilderComponentNameChanged() = 0;
    virtual void XguiBuilderParameterIDDefaultValueChanged() = 0;
    virtual void XguiBuilderMessageCheckSumStatusChanged() = 0;
};

/*  A widget's registered listeners: not owned, each at most once, told in registration order.
    A callback is made to the listeners registered when the call begins; one that a callback
    removes meanwhile is not called after. */
class XGUIBuilderComponentListenerList
{
public:
    // A listener already registered, or null, is not added.
    void XaddListener (XGUIBuilderComponentListener* listener);
    void XremoveListener (XGUIBuilderComponentListener* listener);
    void XcallListeners (void (XGUIBuilderComponentListener::*callback)());

private:
    Array<XGUIBuilderComponentListener*> listeners;
};
