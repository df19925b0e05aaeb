/*
 * Records changes to a container's children and links on a stack and reverts them one step at a
 * time. Start entries divide the stack into steps: XpushUndoBufferStart opens one, XpushUndoBuffer
 * adds to it, and XperformUndoAction takes entries off the top down to the next Start. Adding and
 * removing children records itself, while a modification has to be pushed before the object is
 * changed. Modify and Delete entries own their object, but an Add entry only points at a child or
 * link that is still in use. While undoInProgress or undoDisabled is set nothing is recorded,
 * which keeps the replay from filling the stack again.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XUndoableContainer.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelUtility/XLogger.h"

namespace
{
    // Compared with XgetPointBehavior in xundoLinks, where -1 stands for a missing point and
    // matches neither value.
    constexpr int C_outputPoint = 1;
    constexpr int C_inputOutputPoint = 2;

    void xlogError (const String& text)
    {
        XLogger::Xlog (XLogLevelError, "XUndoableContainer::" + text);
    }
}

XUndoableContainer::~XUndoableContainer()
{
    XclearUndoBuffer();
    undoInProgress = false;
}

//==============================================================================
void XUndoableContainer::XaddChild (XBaseObject* child)
{
    XNamedContainer::XaddChild (child);
    XpushUndoBufferStart();
    XpushUndoBuffer (KorvelUndoActionAdd, child);
}

void XUndoableContainer::XremoveChild (XBaseObject* child)
{
    const bool recording = ! undoDisabled && ! undoInProgress;
    // Has to be read before the base class takes the child out of the list.
    const int childIndex = XgetAllChildrenArray().indexOf (child);
    // The removal renumbers the others, so the child's own order says nothing of its place
    // among them afterwards; its place in the sequence does: the children drawn before it,
    // equal orders in the order of the list.
    int displayPlace = -1;
    if (recording && childIndex >= 0)
    {
        const auto& siblings = XgetAllChildrenArray();
        const int order = child->XgetDisplayOrder();
        displayPlace = 0;
        for (int index = 0; index < siblings.size(); ++index)
        {
            const int other = siblings.getUnchecked (index)->XgetDisplayOrder();
            // With orders 2, 0, 2, 1 and the child at index 2, the orders 0 and 1 count as lower
            // and the equal order at index 0 also comes first, so the place is 3. The child never
            // counts itself.
            if (other < order || (other == order && index < childIndex))
                ++displayPlace;
        }
    }

    if (child != nullptr)
    {
        if (recording)
        {
            // Marked before the base removal, because the undo entry goes on using the object
            // afterwards.
            child->XsetManagedByUndoSystem (true);
        }
        else
        {
            // The child is destroyed below: no entry may keep pointing at it.
            for (int index = undoStack.size(); --index >= 0;)
                if (undoStack[index]->object == child && ! undoStack[index]->ownsObject)
                    undoStack.remove (index);
        }
    }

    XNamedContainer::XremoveChild (child);

    if (recording)
    {
        XpushUndoBufferStart();
        XpushUndoBuffer (KorvelUndoActionDelete, child);

        // A push can end without an entry, for instance for a null child, so the places are
        // written only if the top entry really belongs to this child.
        if (child != nullptr && ! undoStack.isEmpty() && undoStack.getLast()->object == child)
        {
            undoStack.getLast()->childIndex = childIndex;
            undoStack.getLast()->displayPlace = displayPlace;
        }
    }
}

void XUndoableContainer::XclearContainer()
{
    XNamedContainer::XclearContainer();
    // Leaves no entry behind that refers to a child of the emptied container.
    XclearUndoBuffer();
}

//==============================================================================
void XUndoableContainer::xpushEntry (KorvelUndoActionType action, XBaseObject* object, bool owns)
{
    undoStack.add (new XUndoEntry (action, object, owns));
}

std::unique_ptr<XUndoEntry> XUndoableContainer::xpopEntry()
{
    // Takes the entry out without deleting it. On an empty stack the index is -1 and the result is
    // null.
    return std::unique_ptr<XUndoEntry> (undoStack.removeAndReturn (undoStack.size() - 1));
}

void XUndoableContainer::xdestroyOwnedObject (XUndoEntry& entry)
{
    // ownsObject is tested before the object is touched, since the child behind an Add entry may
    // already be gone, as after XclearContainer. An object whose managed mark was cleared by
    // xpopStepEntry now belongs to someone else and is not deleted.
    if (entry.object != nullptr && entry.ownsObject && entry.object->XisManagedByUndoSystem())
        delete entry.object;

    entry.object = nullptr;
}

// For a stack of Start, Modify, Add, Start, Delete the scan stops at index 3, so entries 0 to 2 go
// and the second Start becomes the bottom. Entries lying below the first Start would go along with
// that step.
void XUndoableContainer::xdropOldestStep()
{
    // The oldest step reaches from the bottom of the stack to the second step boundary.
    int end = 0;
    bool boundarySeen = false;
    for (; end < undoStack.size(); ++end)
    {
        if (undoStack[end]->action == KorvelUndoActionStart)
        {
            if (boundarySeen)
                break;
            boundarySeen = true;
        }
    }

    // Owned objects are freed while their entries still exist; removeRange then deletes the
    // entries.
    for (int index = 0; index < end; ++index)
        xdestroyOwnedObject (*undoStack[index]);

    undoStack.removeRange (0, end);
    if (boundarySeen)
        --stepCount;
}

void XUndoableContainer::XpushUndoBufferStart()
{
    // While a multi-object group is open no new boundary is set, so everything pushed meanwhile
    // falls into the same step.
    if (undoDisabled || undoInProgress || multiObjectGroupOpen)
        return;

    // Two boundaries in a row would make an empty step that uses up the limit. This also reuses
    // the Start that a finished undo leaves on top.
    if (! undoStack.isEmpty() && undoStack.getLast()->action == KorvelUndoActionStart)
        return;

    xpushEntry (KorvelUndoActionStart, nullptr, false);

    // With a limit of 3, the fourth Start raises the count to 4 and the oldest step is dropped,
    // which brings it back to 3.
    if (++stepCount > C_undoStepLimit)
        xdropOldestStep();
}

void XUndoableContainer::XpushUndoBufferMultiObjectStart()
{
    XpushUndoBufferStart();
    // Set after the Start is pushed, because XpushUndoBufferStart returns at once when the flag is
    // already set.
    multiObjectGroupOpen = true;
}

void XUndoableContainer::XpushUndoBuffer (KorvelUndoActionType action, XBaseObject* object)
{
    if (undoDisabled || undoInProgress)
        return;

    if (object == nullptr)
    {
        xlogError ("XpushUndoBuffer: Trying to push in empty object. Ignored!");
        return;
    }

    // Repeated changes to one object, such as those of a drag, need only the first copy. Only the
    // top entry is compared: Modify A, Modify B, Modify A keeps three entries, and since undo runs
    // from newest to oldest, the oldest copy of A is applied last. A Start on top always leads to
    // a fresh copy.
    if (action == KorvelUndoActionModify && ! undoStack.isEmpty())
    {
        const auto* top = undoStack.getLast();
        if (top->action == KorvelUndoActionModify && top->object != nullptr)
        {
            // The entry below already holds the older copy.
            if (dynamic_cast<XSizableComponent*> (object) != nullptr)
            {
                if (top->object->XgetComponentID() == object->XgetComponentID())
                    return;
            }
            else if (auto* link = dynamic_cast<XLink*> (object))
            {
                if (auto* topLink = dynamic_cast<XLink*> (top->object))
                    if (link->XisSameLink (topLink))
                        return;
            }
            else
            {
                xlogError ("XpushUndoBuffer: Unhandled object type! Abort push!");
                return;
            }
        }
    }

    switch (action)
    {
        case KorvelUndoActionModify:
        {
            auto* copy = XBaseObject::XcreateObject (object->XgetObjectID(), object->XgetParent(), nullptr);
            if (copy == nullptr)
            {
                xlogError ("XpushUndoBuffer: Error creating a copy of the object! Abort push!");
                return;
            }

            // Copies from object into copy, so the entry holds the state at this moment; a push
            // after the change would record the new state.
            object->XobjectClone (copy, false);
            copy->XsetManagedByUndoSystem (true);
            xpushEntry (action, copy, true);
            break;
        }

        case KorvelUndoActionAdd:
            xpushEntry (action, object, false);
            break;

        case KorvelUndoActionDelete:
            // From here the entry is responsible for the removed object, until it is popped or
            // destroyed.
            object->XsetManagedByUndoSystem (true);
            xpushEntry (action, object, true);
            break;

        default:
            xlogError ("XpushUndoBuffer: Invalid Type :" + String (static_cast<int> (action)));
            break;
    }
}

// Returns null when the step is used up, and also on an empty stack or a null entry. The Start
// that ends the step stays on the stack for XpopUndoStart to remove later. Clearing the managed
// mark hands the object to the caller, who must then place or delete it.
std::unique_ptr<XUndoEntry> XUndoableContainer::xpopStepEntry()
{
    if (undoStack.isEmpty())
        return nullptr;

    if (undoStack.getLast() == nullptr)
    {
        xlogError ("XpopUndoBuffer: Null undo entry detected");
        undoStack.removeLast();
        return nullptr;
    }

    if (undoStack.getLast()->action == KorvelUndoActionStart)
        return nullptr;

    auto entry = xpopEntry();
    if (entry->object != nullptr)
        entry->object->XsetManagedByUndoSystem (false);

    return entry;
}

// When it returns false, action and object keep the values the caller gave them.
bool XUndoableContainer::XpopUndoBuffer (KorvelUndoActionType& action, XBaseObject*& object)
{
    auto entry = xpopStepEntry();
    if (entry == nullptr)
        return false;

    action = entry->action;
    object = entry->object;
    return true;
}

// Removes the boundaries on top so that the next pop meets a real entry. From Start, Add A, Start,
// Add B, the first undo takes B and leaves the second Start; the next undo drops that Start here,
// takes A and leaves the first one.
void XUndoableContainer::XpopUndoStart()
{
    while (! undoStack.isEmpty())
    {
        if (undoStack.getLast() == nullptr)
        {
            xlogError ("xpopUndoStart: Null undo entry detected");
            undoStack.removeLast();
            return;
        }

        if (undoStack.getLast()->action != KorvelUndoActionStart)
            return;

        undoStack.removeLast();
        --stepCount;
    }
}

bool XUndoableContainer::XisUndoBufferEmpty()
{
    if (undoStack.isEmpty())
        return true;

    // A lone Start holds nothing to undo, so it counts as empty. It is removed here too, which
    // means this query can change the stack and the step count.
    if (undoStack.size() == 1 && undoStack.getLast() != nullptr && undoStack.getLast()->action == KorvelUndoActionStart)
    {
        undoStack.removeLast();
        --stepCount;
        return true;
    }

    return false;
}

void XUndoableContainer::XclearUndoBuffer()
{
    while (! undoStack.isEmpty())
    {
        auto entry = xpopEntry();
        if (entry != nullptr)
            xdestroyOwnedObject (*entry);
    }

    stepCount = 0;
}

//==============================================================================
void XUndoableContainer::XperformUndoAction()
{
    // Set before the listeners are called, so that neither their changes nor the replay's own
    // XaddChild and XremoveChild calls are recorded.
    undoInProgress = true;
    childAddedListeners.call ([] (XContainerListener& listener) { listener.XcontainerUndoOperationStart(); });

    XpopUndoStart();

    OwnedArray<XUndoEntry> components, links;

    // Entries arrive newest first and keep that order within each of the two lists.
    while (auto entry = xpopStepEntry())
    {
        XBaseObject* object = entry->object;
        if (object == nullptr)
            continue;

        if (dynamic_cast<XSizableComponent*> (object) != nullptr)
        {
            // Ownership of the entry moves to the list. The object it points to is handled
            // separately by the undo phases.
            components.add (entry.release());
        }
        else if (dynamic_cast<XLink*> (object) != nullptr)
        {
            links.add (entry.release());
        }
        else
        {
            xlogError ("XperformUndoAction: Undo Pop operation. Unknown object type :" + String (object->XgetObjectID()));

            // Nothing holds a copy or a removed object once it is popped.
            if (entry->action == KorvelUndoActionModify || entry->action == KorvelUndoActionDelete)
                delete object;
        }
    }

    // The order matters. Removed components return first so that links can find their end points
    // again, then the links are undone, and added components go last. If a step added a component
    // and a link to it, the link is taken out while the component still exists.
    xundoComponents (components, false);
    xundoLinks (links);
    xundoComponents (components, true);

    childAddedListeners.call ([] (XContainerListener& listener) { listener.XcontainerUndoOperationEnd(); });
    undoInProgress = false;

    XreArrangeChildDisplayOrder();
}

// Runs twice over the same list: the first pass handles Modify and Delete, the second only Add.
// Each entry is thus acted on in exactly one pass, which matters because Modify deletes its copy.
void XUndoableContainer::xundoComponents (const OwnedArray<XUndoEntry>& components, bool addPhase)
{
    for (const auto* entry : components)
    {
        const KorvelUndoActionType action = entry->action;
        XBaseObject* object = entry->object;

        switch (action)
        {
            case KorvelUndoActionModify:
            {
                if (addPhase)
                    break;

                // The live child is found by its ID and overwritten in place, so pointers to it
                // held elsewhere remain valid.
                auto* live = dynamic_cast<XSizableComponent*> (XgetChildComponent (object->XgetComponentID()));
                if (live == nullptr)
                {
                    xlogError ("XperformUndoAction: Cannot obtain object to undo. Object ID:" + String (object->XgetComponentID()));
                }
                else
                {
                    auto* named = dynamic_cast<XNamedComponent*> (live);
                    const String nameBefore = named != nullptr ? named->XgetComponentName() : String();

                    // The child keeps its place among the others: what a step records is
                    // its geometry and properties, and its order is a number of the sequence
                    // as it stood then, which the removals, pastes and undos since may have
                    // renumbered (a number of a file's orders with gaps stood above them all).
                    const int place = live->XgetDisplayOrder();
                    object->XobjectClone (live, false);
                    live->XsetDisplayOrder (place);

                    // A restored name must stand in the name registry in place of the current one.
                    if (named != nullptr && named->XgetComponentName() != nameBefore)
                    {
                        XreleaseName (nameBefore);
                        if (! XuseName (named->XgetComponentName()))
                            xlogError ("XperformUndoAction: Restored name already used :" + named->XgetComponentName());
                    }

                    live->XinvokeDataModelUpdatedCallback();
                }

                // The copy has served, whether or not its object was found.
                delete object;
                break;
            }

            case KorvelUndoActionDelete:
                if (! addPhase)
                    xrestoreRemovedChild (*entry);
                break;

            case KorvelUndoActionAdd:
                if (addPhase)
                    XremoveChild (object);
                break;

            default:
                xlogError ("XperformUndoAction: Invalid Action:" + String (static_cast<int> (action)));
                break;
        }
    }
}

void XUndoableContainer::xrestoreRemovedChild (const XUndoEntry& entry)
{
    XBaseObject* object = entry.object;

    // The child takes its former place in the sequence before it is added, so that whoever
    // hears of it (the editor's views) finds the orders as they will stay. The others are
    // numbered 0 .. n-1 first: the step's newer entries, undone before this one, leave them as
    // they stood after this removal, which renumbered them so.
    if (entry.displayPlace >= 0)
    {
        XreArrangeChildDisplayOrder();
        // The others are numbered from 0 to n-1, so a place equal to the child count means last. A
        // recorded place of 6 among 4 children becomes 4.
        const int place = jmin (entry.displayPlace, XgetNumberOfChild());
        XinsertChildDisplayOrder (nullptr, place);
        object->XsetDisplayOrder (place);
    }

    XaddChild (object);
    // The position in the list is separate from the display order and is restored on its own.
    // Without a recorded index the child goes to the end.
    xmoveChild (object, entry.childIndex >= 0 ? entry.childIndex : XgetNumberOfChild());
}

void XUndoableContainer::xundoLinks (const OwnedArray<XUndoEntry>& links)
{
    for (const auto* entry : links)
    {
        const KorvelUndoActionType action = entry->action;
        // The cast cannot give null here, because XperformUndoAction puts only links into this
        // list.
        auto* link = dynamic_cast<XLink*> (entry->object);
        auto* point = dynamic_cast<XIO*> (link->XreObtainSourceIOObject());
        const int behaviour = point != nullptr ? point->XgetPointBehavior() : -1;

        switch (action)
        {
            case KorvelUndoActionAdd:
                if (point == nullptr)
                {
                    xlogError ("XperformUndoAction: Error delete link object. Abort undo");
                    delete link;
                }
                else if (behaviour == C_outputPoint)
                {
                    point->XdeleteOutputLinkFromDataModel (link);
                }
                else if (behaviour == C_inputOutputPoint)
                {
                    point->XdeleteInputAndOutputLinkFromDataModel (link);
                }
                else
                {
                    xlogError ("XperformUndoAction: Error deleting link object. Inavlid IO type. Abort undo");
                    delete link;
                }
                break;

            case KorvelUndoActionModify:
            {
                // The live link is looked up by the source and destination IDs and indices held in
                // the copy. If none is found nothing is changed, and the copy is deleted in either
                // case.
                XComponent* live = nullptr;
                if (point == nullptr)
                    xlogError ("XperformUndoAction: Error modify link object. Abort undo");
                else if (behaviour == C_outputPoint)
                    live = XgetOutputLinkComponent (link->XgetSourceCompID(), link->XgetSourceIndex(),
                                                    link->XgetDestCompID(), link->XgetDestIndex());
                else if (behaviour == C_inputOutputPoint)
                    live = XgetInputAndOutputLinkComponent (link->XgetSourceCompID(), link->XgetSourceIndex(),
                                                            link->XgetDestCompID(), link->XgetDestIndex());
                else
                    xlogError ("XperformUndoAction: Error modify link object. Inavlid IO type. Abort undo");

                if (live != nullptr)
                {
                    link->XobjectClone (live, false);
                    live->XinvokeDataModelUpdatedCallback();
                }

                delete link;
                break;
            }

            case KorvelUndoActionDelete:
            {
                // Stays null on each path that fails, so the single check below covers a missing
                // point, an unknown behaviour and a refused reconnection.
                XLink* restored = nullptr;
                if (point == nullptr)
                    xlogError ("XperformUndoAction: Error add link object. Abort undo");
                else if (behaviour == C_outputPoint)
                    restored = point->XreConnectRemovedOutputLink (link);
                else if (behaviour == C_inputOutputPoint)
                    restored = point->XreConnectRemovedInputAndOutputLink (link);
                else
                    xlogError ("XperformUndoAction: Error add link object. Inavlid IO type. Abort undo");

                // A link that no point took back is held by nobody.
                if (restored == nullptr)
                    delete link;
                break;
            }

            default:
                xlogError ("XperformUndoAction: Invalid Action:" + String (static_cast<int> (action)));
                break;
        }
    }
}

//==============================================================================
void XUndoableContainer::xdumpUndoBuffer() const
{
    // Prints from the top of the stack down, in the order in which undo would take the entries.
    for (int index = undoStack.size(); --index >= 0;)
    {
        const auto* entry = undoStack[index];
        String line;

        // A null entry is treated as None. Both that case and Start use continue to go to the next
        // entry, so the object line below is reached only for Add, Modify and Delete.
        switch (entry != nullptr ? entry->action : KorvelUndoActionNone)
        {
            case KorvelUndoActionAdd:    line = "undo stack ADD       Object Address : "; break;
            case KorvelUndoActionModify: line = "undo stack MODIFY    Object Address : "; break;
            case KorvelUndoActionDelete: line = "undo stack DELETE    Object Address : "; break;
            case KorvelUndoActionStart:  XLogger::XdebugOutput ("undo stack START ******* "); continue;
            default:                     XLogger::XdebugOutput ("undo stack NONE - Invalid !!!!"); continue;
        }

        line << String::formatted ("0x%lx", reinterpret_cast<unsigned long> (entry->object))
             << " Object Type:" << (entry->object != nullptr ? entry->object->XgetObjectID() : 0)
             << " Manage Object: " << (entry->ownsObject ? "true" : "false");
        XLogger::XdebugOutput (line);
    }
}
