#pragma once

#include "KorvelJuceCoreHeader.h"

class XBaseObject;

/*  A view of a panel control: told when the control's usable state was set and when its value
    was replaced from a proxy or a module. A control calls its listeners from the most recently
    added to the first, on the message thread; a listener may remove itself or another listener
    during a call. */
class XControlComponentListener
{
public:
    virtual ~XControlComponentListener() = default;

    // In online mode `online` is the control's device-online state and not online-disabled;
    // it is true when the control enters offline mode.
    virtual void XcontrolComponentOnlineStatusChangedHandler (XBaseObject* control, bool online) = 0;
    // The listener reads the new value back through the control's getters.
    virtual void XcontrolComponentValueChangedHandler (XBaseObject* control) = 0;
};
