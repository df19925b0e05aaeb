#pragma once

/*  A display that holds views and a selection of them (the selectable display of the controller's
    screens). A control view offers the items that act on one control only (its native control
    string, its 3rd-party control object name) when its parent is such a display and exactly one
    view is selected there. */
class XGUISelectionOwner
{
public:
    virtual ~XGUISelectionOwner() = default;

    virtual int XgetNumberOfSelectedComponents() const = 0;
};
