/*
 * Helpers for bringing an object into an editor's container: checking a drag's payload, making the
 * object, placing it and pulling it back within the edges. XplaceDropped hands an object to the
 * editor's own placement method, and XaddInside does the checks, the pull and the adding for such
 * a method. No state is kept between calls; a refused object stays with the caller, who has to
 * delete it. Two further helpers choose a page's background colour and end a dialog window.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorSupport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XSizableComponent.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

namespace XEditorSupport
{
    // A component at x 950, 73 wide, in a container of 1000 goes to 927 and then to 920; snapping
    // up instead would push it out again. Both axes are snapped once either has moved, so y 37
    // becomes 30 even when the height fits.
    bool XbringInside (XSizableComponent& component, int width, int height)
    {
        int x = 0, y = 0, w = 0, h = 0;
        component.XgetComponentDimension (x, y, w, h);

        bool moved = false;
        if (x + w > width)
        {
            x = width - w;
            moved = true;
        }
        if (y + h > height)
        {
            y = height - h;
            moved = true;
        }
        if (! moved)
            return false;

        XUtility::XsnapToLowerGrid (x, y);
        component.XsetComponentPosition (x, y);
        return true;
    }

    XDragAndDropData* XdropData (bool on, const DragAndDropTarget::SourceDetails& details)
    {
        return on ? XDragAndDropData::XgetFromDescription (details.description) : nullptr;
    }

    bool XisInterested (bool on, const DragAndDropTarget::SourceDetails& details, std::initializer_list<XDragAndDropType> types)
    {
        auto* data = XdropData (on, details);
        if (data == nullptr)
            return false;
        for (auto type : types)
            if (data->XgetDragType() == type)
                return true;
        return false;
    }

    bool XaddInside (XBaseContainer* container, XSizableComponent* component, const char* editorName)
    {
        if (component == nullptr || container == nullptr)
        {
            XLogger::Xlog (XLogLevelError, String (editorName) + "::XdropOrPasteComponentToContainer: Null object or container");
            return false;
        }

        // Checked before the pull, so a refused component keeps its position.
        if (! container->XhasFreeComponentID())
        {
            XLogger::Xlog (XLogLevelError, String (editorName) + "::XdropOrPasteComponentToContainer: No component ID left in the container");
            return false;
        }

        XbringInside (*component, container->XgetContainerWidth(), container->XgetContainerHeight());
        container->XaddChild (component);
        return true;
    }

    XBaseObject* XcreateFor (const XObjectDefinition& definition, XBaseContainer* container)
    {
        return XBaseObject::XcreateObject ((KorvelObjectID) definition.XgetDefinitionID(), dynamic_cast<XBaseObject*> (container), nullptr);
    }

    XBaseObject* XplaceDropped (XBaseEditor& editor, XBaseObject* made, const String& name, Point<int> drop,
                                const std::function<void()>& refresh)
    {
        auto* sizable = dynamic_cast<XSizableComponent*> (made);
        if (sizable == nullptr)
        {
            // The object belongs to this function until the editor takes it, so each refusal
            // deletes it; a null from the factory passes through here as well.
            delete made;
            return nullptr;
        }

        editor.XguiComponentGainFocusRequestHandler();
        editor.XclearAllComponentSelection();
        // Selecting new components is on just for the adding and goes off again below, after a
        // refusal too; an early return in between would leave it on.
        editor.XguiAutoSelectNewlyCreatedComponentRequestHandler (true);

        if (auto* named = dynamic_cast<XNamedComponent*> (made))
            named->XsetName (name);
        XUtility::XsnapToLowerGrid (drop.x, drop.y);
        // Set before the placement, which may still pull the object back inside.
        sizable->XsetComponentPosition (drop.x, drop.y);

        XBaseObject* placed = made;
        if (! editor.XdropOrPasteComponentToContainer (sizable))
        {
            delete made;
            placed = nullptr;
        }

        editor.XguiAutoSelectNewlyCreatedComponentRequestHandler (false);
        if (refresh)
            refresh();
        editor.grabKeyboardFocus();
        return placed;
    }

    bool XchooseBackgroundColour (const String& name, bool hasImage, Colour& colour, bool& darkTile)
    {
        // The colour is not written on this path, so a caller must not read it after false.
        if (name.isEmpty() || name == XComponent::C_transparentBlackName || hasImage)
        {
            darkTile = hasImage;
            return false;
        }

        // The exact spelling was caught above; the same name in another case, such as all
        // capitals, lands here and gives true.
        if (name.equalsIgnoreCase (XComponent::C_transparentBlackName) || name.equalsIgnoreCase (XComponent::C_transparentWhiteName)
            || name.equalsIgnoreCase (XComponent::C_transparentName))
        {
            colour = Colour (0x00000000);
            darkTile = false;
            return true;
        }

        colour = Colours::findColourForName (name, Colour (0x00000000));
        darkTile = true;
        return true;
    }

    void XcloseDialogWindow (Component* content, int result)
    {
        if (content == nullptr)
            return;
        if (auto* window = content->findParentComponentOfClass<DialogWindow>())
            window->exitModalState (result);
    }
}
