#pragma once

#include "KorvelJuceHeader.h"
#include "support/GuiTestSupport.h"

/*  Popup menus as a user opens them: a right click through the X server on a view opens its menu
    in a window of its own. The menu's choice is then passed on as the menu passes it: under Xvfb,
    without a window manager, the program never holds the focus that the menu's own button
    tracking needs, so the menu is closed and its callback called with the chosen item. */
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
        // The pointer arrives from elsewhere, as a hand's does, so that the view sees it enter.
        GuiTestSupport::runXdotool ({ "mousemove", "--sync", String (screen.x + 7), String (screen.y + 5) });
        GuiTestSupport::pumpMessages (60);
        if (! GuiTestSupport::runXdotool ({ "mousemove", "--sync", String (screen.x), String (screen.y) })
            || ! GuiTestSupport::runXdotool ({ "click", "3" }))
            return false;
        return GuiTestSupport::pumpUntil ([] { return xopenMenuWindow() != nullptr; });
    }

    // The rows of the open menu (items and separators; a menu takes no separator as its first
    // row), or -1 without a menu.
    inline int xmenuRows()
    {
        auto* window = xopenMenuWindow();
        return window != nullptr ? window->getNumChildComponents() : -1;
    }

    // Closes the open menu; true when it went, with its modal state (which would swallow the
    // next click).
    inline bool xcloseMenu()
    {
        PopupMenu::dismissAllActiveMenus();
        return GuiTestSupport::pumpUntil ([]
        {
            return xopenMenuWindow() == nullptr && ModalComponentManager::getInstance()->getNumModalComponents() == 0;
        });
    }
}
