#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include <functional>
#include <initializer_list>

class XBaseContainer;
class XBaseEditor;
class XBaseObject;
class XObjectDefinition;
class XSizableComponent;

/*  What the page and document editors share when an object enters their container: the pull
    back inside the container, the placing of an object dropped from the palette, the drag types
    an editor takes, and the page background rule. Message thread only. */
namespace XEditorSupport
{
    // Pulls a component that passes the right or bottom edge of a container of this size back
    // flush with that edge, then snaps its position down to the 10-pixel grid; a component that
    // fits keeps its position. A component larger than the container ends at a negative
    // position. True when it moved.
    bool XbringInside (XSizableComponent& component, int width, int height);

    // The payload of a drag while the editor is on (editing and taking drops); null otherwise or
    // when the description holds none.
    XDragAndDropData* XdropData (bool on, const DragAndDropTarget::SourceDetails& details);

    // The editor accepts the drag: it is on and the payload is of one of the types.
    bool XisInterested (bool on, const DragAndDropTarget::SourceDetails& details, std::initializer_list<XDragAndDropType> types);

    // Pulls the component inside the container (XbringInside) and adds it; true. Nothing to place
    // or no container: logged as the editor's refusal ("<editor>::XdropOrPasteComponentToContainer:
    // Null object or container"), false; so is a container whose component IDs are all taken
    // ("...: No component ID left in the container").
    bool XaddInside (XBaseContainer* container, XSizableComponent* component, const char* editorName);

    // The object of a dropped definition, made by the factory with the container as its parent
    // (not added yet); null when the factory makes none.
    XBaseObject* XcreateFor (const XObjectDefinition& definition, XBaseContainer* container);

    /*  Places an object made for a drop: the editor becomes the selected display with nothing
        selected and selects what it adds; a named object takes the name; the object goes to the
        drop point snapped down to the grid and through the editor's placement rule, and is
        deleted when that refuses it (or when it is not sizable). Then `refresh` (the property
        panel) runs and the editor takes the keyboard focus. Returns the placed object or null. */
    XBaseObject* XplaceDropped (XBaseEditor& editor, XBaseObject* made, const String& name, Point<int> drop,
                                const std::function<void()>& refresh);

    /*  The background colour of a page from its colour name: false when the display shows no
        colour of its own (no name, "transparentBlack" exactly, or a background image), with
        `darkTile` set exactly when there is an image; otherwise true with the colour, which is
        transparent with the plain tile for the three transparent names in any case, else the
        named colour (transparent when unknown) with the black tile. */
    bool XchooseBackgroundColour (const String& name, bool hasImage, Colour& colour, bool& darkTile);

    // Ends the modal window that shows this content, if any, with the result (the window reports
    // it to the dialog listeners and deletes itself).
    void XcloseDialogWindow (Component* content, int result);
}
