#pragma once

class XBaseProxy;

// Told by a device proxy manager that a device proxy was added, removed or updated. The
// managers call the added and updated handlers from their network threads while holding the
// message-manager lock for that thread (and skip the call when they cannot have it); the
// removed handler comes from the manager that removes the proxy, before it deletes it.
class XProxyListener
{
public:
    virtual ~XProxyListener() = default;

    virtual void XproxyAddedHandler (XBaseProxy* proxy) = 0;
    virtual void XproxyRemovedHandler (XBaseProxy* proxy) = 0;
    virtual void XproxyUpdatedHandler (XBaseProxy* proxy) = 0;
};
