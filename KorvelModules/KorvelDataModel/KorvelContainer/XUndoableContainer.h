#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"

// The kind of an undo entry.
enum KorvelUndoActionType : int
{
    KorvelUndoActionNone = 0,    // only in a default-made entry
    KorvelUndoActionAdd = 1,     // an object was put into the model
    KorvelUndoActionModify = 2,  // an object is about to be changed (the entry holds a copy)
    KorvelUndoActionDelete = 3,  // an object was taken out of the model
    KorvelUndoActionStart = 4    // the boundary below one undo step
};

// One element of the undo stack. It never destroys its object; the container decides.
class XUndoEntry
{
public:
    XUndoEntry() = default;
    XUndoEntry (KorvelUndoActionType actionType, XBaseObject* entryObject, bool ownsEntryObject)
        : action (actionType), object (entryObject), ownsObject (ownsEntryObject) {}

    KorvelUndoActionType action = KorvelUndoActionNone;
    XBaseObject* object = nullptr;
    // True when the entry holds an object that no container or IO point holds.
    bool ownsObject = false;
    // For a child removed from the container: where it stood in the child list, and its place
    // in the display sequence (how many children were drawn before it), so that undoing the
    // removal puts it back among the others as the user saw it.
    int childIndex = -1;
    int displayPlace = -1;

private:
    JUCE_LEAK_DETECTOR (XUndoEntry)
};

/*  The named container of every editable drawing: it records the edits of its children and of
    the links between their IO points in steps, and takes back the newest step. Objects taken
    out of the model are owned by their entries until the step is undone or dropped. The stack
    keeps at most C_undoStepLimit steps; older ones are dropped. */
class XUndoableContainer : public XNamedContainer
{
public:
    XUndoableContainer() = default;
    ~XUndoableContainer() override;

    void XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    using XNamedContainer::XremoveChild;
    void XclearContainer() override;

    void XdisableUndo() noexcept    { undoDisabled = true; }
    void XenableUndo() noexcept     { undoDisabled = false; }

    // Begins a new step, unless recording is off, a group is open or the top is a step boundary.
    void XpushUndoBufferStart();
    // Groups every entry recorded until XstopUndoBufferMultiObject into one step.
    void XpushUndoBufferMultiObjectStart();
    void XstopUndoBufferMultiObject() noexcept    { multiObjectGroupOpen = false; }

    // Records one entry of the current step.
    void XpushUndoBuffer (KorvelUndoActionType action, XBaseObject* object);
    // Takes the top entry of the current step; the caller then holds its object.
    bool XpopUndoBuffer (KorvelUndoActionType& action, XBaseObject*& object);
    // Discards the step boundaries on top of the stack.
    void XpopUndoStart();
    // True when there is nothing to undo; a lone step boundary is discarded.
    bool XisUndoBufferEmpty();
    // Empties the stack, destroying the objects that the entries own.
    void XclearUndoBuffer();
    // Undoes the newest step.
    void XperformUndoAction();

    // Writes the stack to the debug output.
    void xdumpUndoBuffer() const;

    int XgetUndoStepCount() const noexcept    { return stepCount; }

    static constexpr int C_undoStepLimit = 100;

private:
    void xpushEntry (KorvelUndoActionType action, XBaseObject* object, bool owns);
    std::unique_ptr<XUndoEntry> xpopEntry();
    // Takes the top entry of the current step, as XpopUndoBuffer does, whole.
    std::unique_ptr<XUndoEntry> xpopStepEntry();
    void xdropOldestStep();
    static void xdestroyOwnedObject (XUndoEntry& entry);

    void xundoComponents (const OwnedArray<XUndoEntry>& components, bool addPhase);
    // Puts a removed child back at its former places in the child list and the display sequence.
    void xrestoreRemovedChild (const XUndoEntry& entry);
    void xundoLinks (const OwnedArray<XUndoEntry>& links);

    // Top of the stack at the end.
    OwnedArray<XUndoEntry> undoStack;
    int stepCount = 0;
    bool undoInProgress = false;
    bool multiObjectGroupOpen = false;
    bool undoDisabled = false;

    JUCE_LEAK_DETECTOR (XUndoableContainer)
};
