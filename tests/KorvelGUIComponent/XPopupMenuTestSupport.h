#pragma once

#include "KorvelJuceHeader.h"
#include "support/GuiTestSupport.h"

/*  Popup menus as a user meets them: a right click through the X server on a view opens its menu
    in a window of its own, and a click on one of the menu's items chooses it. */
namespace XPopupMenuTest
{
    // The popup menu window on the screen, or null. The framework names its menu windows "menu".
    inline Component* xopenMenuWindow()
    {
        auto& desktop = Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* window = desktop.getComponent (i); window != nullptr && window->getName() == "menu" && window->isShowing())
                return window;
        return nullptr;
    }

    // A right click at a screen position; true when a menu window came up.
    inline bool xrightClickOpensMenu (Point<int> screen)
    {
        if (! GuiTestSupport::runXdotool ({ "mousemove", "--sync", String (screen.x), String (screen.y) })
            || ! GuiTestSupport::runXdotool ({ "click", "3" }))
            return false;
        return GuiTestSupport::pumpUntil ([] { return xopenMenuWindow() != nullptr; });
    }

    // Clicks the item at `index` of the open menu (its items in menu order, separators counted,
    // a separator at the end left out); true when the menu then closed.
    inline bool xchooseMenuItem (int index)
    {
        auto* window = xopenMenuWindow();
        if (window == nullptr || ! isPositiveAndBelow (index, window->getNumChildComponents()))
            return false;

        const auto at = window->getChildComponent (index)->getScreenBounds().getCentre();
        // The menu takes a release as a choice only after the pointer has been over the item.
        if (! GuiTestSupport::runXdotool ({ "mousemove", "--sync", String (at.x), String (at.y) }))
            return false;
        GuiTestSupport::pumpMessages (300);
        if (! GuiTestSupport::runXdotool ({ "click", "1" }))
            return false;
        return GuiTestSupport::pumpUntil ([] { return xopenMenuWindow() == nullptr; });
    }
}
