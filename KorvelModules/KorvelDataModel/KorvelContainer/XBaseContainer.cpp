/*
 * Keeps a list of owned children in step with the records about them: the ID map, the ID and name
 * registries and the highest display order. XaddChild settles name, ID and order before it tells
 * the listeners; XremoveChild takes these back, tells the listeners and then normally deletes the
 * child. Lookups by ID use the map, while link searches, ordering and cloning walk the list.
 * XinitContainerChecker has to run before the first child is added if names are to be kept unique.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XPrefetch.h"
#include "KorvelUtility/XUtility.h"
#include <algorithm>
#include <limits>

// GCC 12 takes juce::ListenerList's registration of its call iterator (removed again when the
// call returns) for a dangling pointer.
#if defined (__GNUC__) && ! defined (__clang__) && __GNUC__ >= 12
 #pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

namespace
{
    // Goes by the ID a child holds now, not by the ID map, and takes the first match in list
    // order. When several children share ID 0, the earliest one is found.
    XBaseObject* xfirstChildWithComponentID (const Array<XBaseObject*>& children, unsigned short componentID)
    {
        for (auto* child : children)
            if (child->XgetComponentID() == componentID)
                return child;
        return nullptr;
    }

    // Every name loop ends: generated candidates count up, so this is never reached by a
    // container that can hold at most 65535 children.
    constexpr int C_maxNameSteps = 70000;

    // The largest unsigned short, held as an int so that a loop counter can pass it and end; an
    // unsigned short counter would wrap from 65535 to 0.
    constexpr int C_maxComponentID = 65535;
}

std::unique_ptr<XContainerEditingAttributes> XBaseContainer::xcreateContainerEditingAttributes()
{
    // The factory returns a plain base object, so `made` owns it until the cast has proved its
    // type. If the cast fails, `made` deletes the object on return and the caller gets a null
    // pointer.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_containerEditingAttributesID, nullptr, nullptr));

    // Until the release below, two smart pointers own the same object; without that release it
    // would be deleted twice.
    std::unique_ptr<XContainerEditingAttributes> attributes (dynamic_cast<XContainerEditingAttributes*> (made.get()));
    if (attributes != nullptr)
        made.release();

    return attributes;
}

XBaseContainer::XBaseContainer() = default;

XBaseContainer::~XBaseContainer()
{
    // Called in the destructor body, while the list, the map and the registries still exist, so
    // that a dying child can still query them. The derived parts of the container are already
    // gone.
    xdestroyAllChildren();
}

void XBaseContainer::xdestroyAllChildren()
{
    // A child that looks at its container while it goes finds neither itself nor a sibling
    // destroyed before it.
    Array<XBaseObject*> doomed;
    // Unlike XremoveChild, this gives back no names or IDs and does not ask whether the undo
    // system manages a child.
    doomed.swapWith (children);
    componentIDMap.clear();

    for (auto* child : doomed)
        delete child;
}

void XBaseContainer::XinitContainerChecker (bool names, bool ids)
{
    // True installs an empty registry, false leaves the present state alone. Names of children
    // added earlier are not entered.
    if (names)
        nameRegistry = std::make_unique<XUniqueName>();
    if (ids)
        idRegistry = std::make_unique<XUnique32BitID>();
}

//==============================================================================
bool XBaseContainer::XhasFreeComponentID() const
{
    // A child given no ID holds 0, which is no ID.
    const int held = componentIDMap.size() - (componentIDMap.contains (0) ? 1 : 0);
    // With 65536 entries, one of them under 0, 65535 IDs are held and none is left. Further
    // children sharing 0 are not in the map and do not count.
    return held < C_maxComponentID;
}

// A child keeps its own ID when that is nonzero and not taken, so that links naming it by ID still
// find it. A child arriving with 7 while 7 is taken gets another number and an error in the log;
// one arriving with 0 gets a number without the duplicate message.
void XBaseContainer::xassignComponentID (XBaseObject& child)
{
    const unsigned short id = child.XgetComponentID();

    if (id != 0 && ! componentIDRegistry.XisIDUsed (id, &child))
    {
        componentIDRegistry.XaddID (id, &child);
        return;
    }

    unsigned short freshID = componentIDRegistry.XnextID (&child);

    // The registry only counts upwards from its high mark; when that is exhausted, look for
    // an ID below it that nobody holds, so that no child gets ID 0 while one is free.
    for (int candidate = 1; freshID == 0 && candidate <= C_maxComponentID; ++candidate)
    {
        const auto candidateID = static_cast<unsigned short> (candidate);
        if (! componentIDRegistry.XisIDUsed (candidateID, &child))
        {
            componentIDRegistry.XaddID (candidateID, &child);
            freshID = candidateID;
        }
    }

    if (id != 0)
        XLogger::Xlog (XLogLevelError, "XBaseContainer::XaddChild: duplicate child compID " + String (id)
                                           + ", given new compID :" + String (freshID));

    if (freshID == 0)
        XLogger::Xlog (XLogLevelError, "XBaseContainer::XaddChild: no free compID left in container");

    // Set even when it is 0: with no ID left the child is still added, only without an identity of
    // its own.
    child.XsetComponentID (freshID);
}

// Takes ownership of the child. Name and ID are settled before it enters the map and the list, and
// listeners are called last, so a handler can already look the child up and read its final name,
// ID and order.
void XBaseContainer::XaddChild (XBaseObject* child)
{
    if (child == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XBaseContainer::XaddChild: trying to add null child");
        return;
    }

    if (nameRegistry != nullptr)
    {
        if (auto* named = dynamic_cast<XNamedComponent*> (child))
        {
            // A taken name is replaced by generated ones until one is free. A name reserved with
            // XuseName beforehand counts as taken here too, so the child would be renamed.
            String name = named->XgetComponentName();
            for (int step = 0; nameRegistry->XisNameUsed (name) && step < C_maxNameSteps; ++step)
                name = nameRegistry->XgenerateName (name);

            named->XsetName (name);
            // XremoveChild releases the name the child has at that time, so a rename in between
            // must release the old name and enter the new one.
            nameRegistry->XaddName (name);
        }
    }

    xassignComponentID (*child);

    // Read again, since the ID may just have changed. On a clash, as with a second child holding
    // 0, the later child still joins the list, but lookups by ID keep finding the first.
    const int id = child->XgetComponentID();
    if (componentIDMap.contains (id))
        XLogger::Xlog (XLogLevelError, "XBaseContainer::XaddChild: duplicate child compID :" + String (id));
    else
        componentIDMap.set (id, child);

    // A child arriving with order 9 while the last is 4 keeps its 9 and raises lastDisplayOrder to
    // 9; a negative order means none was given yet.
    children.add (child);

    // A new child is the last of the list: at the top of the range it ties the child there and
    // still walks after it, and the orders read so far stay as they are.
    if (child->XgetDisplayOrder() < 0)
        child->XsetDisplayOrder (lastDisplayOrder = XDisplayOrder::XnextOrder (lastDisplayOrder));
    else if (child->XgetDisplayOrder() > lastDisplayOrder)
        lastDisplayOrder = child->XgetDisplayOrder();

    childAddedListeners.call ([child] (XContainerListener& listener) { listener.XchildAddedHandler (child); });
}

// Deletes the child at the very end, so listeners still receive a valid pointer. Afterwards the
// caller's pointer is dead, unless the undo system manages the child; then the container just lets
// go of it.
void XBaseContainer::XremoveChild (XBaseObject* child)
{
    if (child == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XBaseContainer::XremoveChild: trying to remove null child");
        return;
    }

    // Comes first, while the child and its siblings can still be found through the list and the
    // map.
    if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
        sizable->XdisconnectComponent();

    if (nameRegistry != nullptr)
        if (auto* named = dynamic_cast<XNamedComponent*> (child))
            nameRegistry->XreleaseName (named->XgetComponentName());

    // The child gives back the ID it was filed under when it was added, and only that one: a
    // child that has since taken another child's ID must not free it for a third one.
    int heldID = child->XgetComponentID();
    // Say the child was filed under 5 and has since been set to 7, a sibling's ID: entry 7 holds
    // the sibling, so the scan finds key 5, and 7 stays with the sibling. The result is -1 for a
    // child that was never filed, such as a second one holding 0.
    if (componentIDMap[heldID] != child)
    {
        heldID = -1;
        for (HashMap<int, XBaseObject*>::Iterator entry (componentIDMap); entry.next();)
            if (entry.getValue() == child)
                heldID = entry.getKey();
    }

    if (heldID >= 0)
    {
        componentIDMap.remove (heldID);
        if (heldID != 0 && ! componentIDRegistry.XisIDUsed (static_cast<unsigned short> (heldID), child))
            componentIDRegistry.XreleaseID (static_cast<unsigned short> (heldID));
    }

    // Takes out repeated entries as well, so that no pointer to a deleted child stays in the list.
    children.removeAllInstancesOf (child);
    // Closes the gap before the listeners run: orders 0, 1, 2 without the middle child become 0,
    // 1.
    XreArrangeChildDisplayOrder();

    childRemovedListeners.call ([child] (XContainerListener& listener) { listener.XchildRemovedHandler (child); });

    if (! child->XisManagedByUndoSystem())
        delete child;
}

void XBaseContainer::XremoveChild (unsigned short componentID)
{
    // Finds the child by the ID it was filed under. A missing key yields nullptr, so an unknown ID
    // changes nothing.
    if (auto* child = componentIDMap[componentID])
        XremoveChild (child);
}

void XBaseContainer::XclearContainer()
{
    // Each removal shortens `children`, so the loop walks a copy; walking the list itself would
    // skip children.
    const Array<XBaseObject*> copy (children);
    for (auto* child : copy)
        XremoveChild (child);
}

XBaseObject* XBaseContainer::XgetChildComponent (unsigned short componentID)
{
    // Looks in the map, so a child is found under the ID it had when added, even if its own has
    // changed since. An unknown ID gives nullptr.
    return componentIDMap[componentID];
}

const String& XBaseContainer::XgetChildComponentName (unsigned short componentID)
{
    // Returns a reference into the child, which must not be kept beyond the child's life. A
    // missing or unnamed child gives the shared empty string, because a reference to a temporary
    // would dangle.
    if (auto* named = dynamic_cast<XNamedComponent*> (XgetChildComponent (componentID)))
        return named->XgetComponentName();

    return XUtility::C_stringEmpty;
}

// Changes just the place in the list; display orders stay as they are. A negative index is clamped
// to the front, and a child that is not in the list is ignored.
void XBaseContainer::xmoveChild (XBaseObject* child, int newIndex)
{
    const int currentIndex = children.indexOf (child);
    if (currentIndex >= 0)
        children.move (currentIndex, jlimit (0, children.size() - 1, newIndex));
}

// Start with index 0 and call until nullptr; at the end the index no longer moves. Removing the
// returned child during the walk shifts the next one into its place, and that one is then skipped.
XBaseObject* XBaseContainer::XgetNextObject (int& index) const
{
    if (index < 0 || index >= children.size())
        return nullptr;

    return children.getUnchecked (index++);
}

// Searches the whole list on each call. `order` advances even when no child holds it, so nullptr
// can mean a gap in the orders and not just the end; XreArrangeChildDisplayOrder closes such gaps
// among nonnegative orders.
XBaseObject* XBaseContainer::XgetNextOrderedObject (int& order) const
{
    const int wanted = order++;

    for (auto* child : children)
        if (child->XgetDisplayOrder() == wanted)
            return child;

    return nullptr;
}

//==============================================================================
String XBaseContainer::XobtainAvailableName (String name) const
{
    if (nameRegistry == nullptr)
        return name;

    // Proposes a name without entering it, so two calls in a row can return the same one.
    for (int step = 0; nameRegistry->XisNameUsed (name) && step < C_maxNameSteps; ++step)
        name = nameRegistry->XgenerateName (name);

    return name;
}

bool XBaseContainer::XuseName (const String& name)
{
    if (nameRegistry == nullptr)
        return true;

    // The caller has to pick another name on false; nothing is entered then.
    if (nameRegistry->XisNameUsed (name))
        return false;

    nameRegistry->XaddName (name);
    return true;
}

bool XBaseContainer::XreleaseName (const String& name)
{
    if (nameRegistry == nullptr)
        return true;

    if (! nameRegistry->XisNameUsed (name))
        return false;

    nameRegistry->XreleaseName (name);
    return true;
}

//==============================================================================
void XBaseContainer::XinsertChildDisplayOrder (XBaseObject* child, int order)
{
    // The children to move are collected before any order changes, since the check for the top of
    // the range has to come first. With orders 0, 1, 2 and an insertion at 1, the holders of 1 and
    // 2 move up and 1 becomes free. The child itself is passed over and keeps its old order until
    // the end.
    Array<XBaseObject*> movers;
    bool atTop = false;
    for (auto* other : children)
    {
        if (other != child && other->XgetDisplayOrder() >= order)
        {
            movers.add (other);
            atTop = atTop || other->XgetDisplayOrder() == std::numeric_limits<int>::max();
        }
    }

    // A child at the top of the range cannot move up: the orders are renumbered from 0 first,
    // and the child takes the place of the first one that moves.
    if (atTop)
    {
        // Say the child holds 0, the others 1 and the top value, and it is to go to the top value.
        // Renumbering gives 0, 1, 2; the one mover now holds 2, so `order` becomes 2, the mover
        // goes up and the child takes 2.
        XreArrangeChildDisplayOrder();
        order = std::numeric_limits<int>::max();
        for (auto* other : movers)
            order = jmin (order, other->XgetDisplayOrder());
    }

    for (auto* other : movers)
    {
        other->XsetDisplayOrder (XDisplayOrder::XnextOrder (other->XgetDisplayOrder()));
        // Follows the moved children, so that the next child added without an order still comes
        // after them.
        lastDisplayOrder = jmax (lastDisplayOrder, other->XgetDisplayOrder());
    }

    if (child != nullptr && children.contains (child))
        child->XsetDisplayOrder (order);
}

void XBaseContainer::XinsertChildDisplayOrder (unsigned short componentID, int order)
{
    // An unknown ID passes a null child: the orders from `order` upwards still move, and the place
    // stays empty.
    XinsertChildDisplayOrder (xfirstChildWithComponentID (children, componentID), order);
}

void XBaseContainer::XinsertChildDisplayOrderToLast (XBaseObject* child)
{
    if (child == nullptr || ! children.contains (child))
        return;

    // Above every order a child holds, however it got it. Past the top of the range there is
    // none: the orders are renumbered from 0 first, keeping their sequence, so that the child
    // sent last walks last wherever it is in the list.
    int highest = lastDisplayOrder;
    // An order can be set on a child without raising lastDisplayOrder, so the children are asked
    // as well.
    for (auto* other : children)
        highest = jmax (highest, other->XgetDisplayOrder());
    if (highest == std::numeric_limits<int>::max())
    {
        // Sending the first child of 0, top value, 3 to the end renumbers them to 0, 2, 1; the
        // highest is then 2 and the child gets 3. Adding 1 to the top value would overflow.
        XreArrangeChildDisplayOrder();
        highest = lastDisplayOrder;
    }
    child->XsetDisplayOrder (lastDisplayOrder = highest + 1);
}

void XBaseContainer::XinsertChildDisplayOrderToLast (unsigned short componentID)
{
    XinsertChildDisplayOrderToLast (xfirstChildWithComponentID (children, componentID));
}

void XBaseContainer::XreArrangeChildDisplayOrder()
{
    // Children with a display order of 0 or more are renumbered 0, 1, ... in the order of their
    // display orders, equal orders keeping their array order; a negative order d becomes n + d.
    const int count = children.size();
    // Three children with orders 5, -1, 2: the negative one becomes 3 - 1 = 2 at once and stays
    // out of the sort, then 2 becomes 0 and 5 becomes 1. The child list itself is not reordered.
    std::vector<XBaseObject*> ordered;
    ordered.reserve (static_cast<size_t> (count));

    for (auto* child : children)
    {
        if (child->XgetDisplayOrder() >= 0)
            ordered.push_back (child);
        else
            child->XsetDisplayOrder (count + child->XgetDisplayOrder());
    }

    // A plain sort could swap children with equal orders.
    std::stable_sort (ordered.begin(), ordered.end(),
                      [] (XBaseObject* a, XBaseObject* b) { return a->XgetDisplayOrder() < b->XgetDisplayOrder(); });

    int next = 0;
    for (auto* child : ordered)
        child->XsetDisplayOrder (next++);

    // An empty container returns to -1, the value it starts with.
    lastDisplayOrder = count - 1;
}

//==============================================================================
void XBaseContainer::XsetContainerSize (int newWidth, int newHeight)
{
    // An unchanged size is not announced, which also ends the round when a handler sets the same
    // size again.
    if (newWidth == width && newHeight == height)
        return;

    // Stored before the call, so a handler that asks the container reads the new size.
    width = newWidth;
    height = newHeight;
    childAddedListeners.call ([newWidth, newHeight] (XContainerListener& listener)
                              { listener.XcontainerSizeChangedHandler (newWidth, newHeight); });
}

void XBaseContainer::XgetContainerAllowSize (int& count, const String*& names, const int*& widths, const int*& heights,
                                             bool& customAllowed) const
{
    // Hands out the pointers themselves, not copies. Unless a derived class has set them, the
    // count is 0 and the arrays are null.
    count = allowedSizeCount;
    names = allowedSizeNames;
    widths = allowedWidths;
    heights = allowedHeights;
    customAllowed = customSizeAllowed;
}

void XBaseContainer::XdetermineMinimumContainerSize (int& minimumWidth, int& minimumHeight) const
{
    // Starting at 0 keeps the result from going negative when all children lie left of or above
    // the origin. Children at x 100 with width 50 and at x 40 with width 200 give 240, the farther
    // of the edges 150 and 240.
    minimumWidth = 0;
    minimumHeight = 0;

    for (auto* child : children)
    {
        if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
        {
            int x, y, w, h;
            sizable->XgetComponentDimension (x, y, w, h);
            // Positions and sizes come from files: their sum may not fit an int.
            const auto farEdge = [] (int start, int extent)
            {
                // Added as 64-bit values and then clamped; a wrapped int sum would turn negative
                // and drop the child from the maximum.
                return (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(),
                                     (int64) start + (int64) extent);
            };
            minimumWidth = jmax (minimumWidth, farEdge (x, w));
            minimumHeight = jmax (minimumHeight, farEdge (y, h));
        }
    }
}

XContainerEditingAttributes* XBaseContainer::XcreateEditingAttributes()
{
    // Made on first use and owned by the container, so the caller must not delete the result. If
    // creation fails, nullptr is returned and the next call tries again.
    if (editingAttributes == nullptr)
        editingAttributes = xcreateContainerEditingAttributes();

    return editingAttributes.get();
}

//==============================================================================
void XBaseContainer::XsetChildModifiedState (bool modified)
{
    for (int i = 0; i < children.size(); ++i)
    {
        // A hint to the processor to fetch the next child early; it does not affect the result.
        // The bound check keeps getUnchecked inside the array.
        if (i + 1 < children.size())
            XPrefetch::XprefetchObject (children.getUnchecked (i + 1), XPrefetch::C_objectHeadBytes);
        if (auto* child = children.getUnchecked (i))
            if (auto* component = child->XgetComponent())
                component->XpropagateChildModifiedState (modified);
    }
}

void XBaseContainer::XupdateChildParentContainer()
{
    // This class is not itself an XComponent, so the cast goes across to the other base of the
    // concrete container. Without one, no child is changed.
    auto* self = dynamic_cast<XComponent*> (this);
    if (self == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XBaseContainer::XupdateChildParentContainer: Invalid parent container object!");
        return;
    }

    for (auto* child : children)
        if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (child))
            connectivity->XupdateParentContainer (self);
}

bool XBaseContainer::XreConnectChildComponentLinks()
{
    // A failure is logged and remembered, but the loop goes on so that the remaining children are
    // still connected.
    bool allConnected = true;

    for (auto* child : children)
    {
        auto* connectivity = dynamic_cast<XConnectivityComponent*> (child);
        if (connectivity != nullptr && ! connectivity->XreConnectComponentLinks())
        {
            XLogger::Xlog (XLogLevelError, "XBaseContainer::XreConnectChildComponentLinks: Error connecting component ID:"
                                               + String (connectivity->XgetComponentID()) + " Component Name:"
                                               + connectivity->XgetComponentName());
            allConnected = false;
        }
    }

    return allConnected;
}

XComponent* XBaseContainer::XgetOutputLinkComponent (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex)
{
    // A child with the right ID but no matching link does not end the search, as another child may
    // carry the same ID.
    for (auto* child : children)
        if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (child))
            if (connectivity->XgetComponentID() == sourceID)
                if (auto* link = connectivity->XgetOutputLinkComponent (sourceID, sourceIndex, destID, destIndex))
                    return link;

    return nullptr;
}

XComponent* XBaseContainer::XgetInputAndOutputLinkComponent (unsigned short sourceID, int sourceIndex, unsigned short destID,
                                                             int destIndex)
{
    for (auto* child : children)
        if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (child))
            if (connectivity->XgetComponentID() == sourceID)
                if (auto* link = connectivity->XgetInputAndOutputLinkComponent (sourceID, sourceIndex, destID, destIndex))
                    return link;

    return nullptr;
}

bool XBaseContainer::XcheckLinkTagName (String& tag, XComponent* point)
{
    // The tag goes by reference from child to child, so a change made by one is what the next one
    // sees. The first refusal ends the walk.
    for (auto* child : children)
        if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (child))
            if (! connectivity->XcheckLinkTagName (tag, point))
                return false;

    return true;
}

//==============================================================================
void XBaseContainer::XcontainerClone (XBaseContainer* target)
{
    // XcreateObject needs the target as an object, which is reached by a cast across the
    // hierarchy. A null target, or one without an object part, leaves everything untouched.
    auto* targetObject = dynamic_cast<XBaseObject*> (target);
    if (targetObject == nullptr)
        return;

    for (auto* child : children)
    {
        // A child the factory cannot make is left out, and the others are still copied.
        auto* copy = XBaseObject::XcreateObject (child->XgetObjectID(), targetObject, nullptr);
        if (copy == nullptr)
            continue;

        child->XobjectClone (copy, true);

        auto* childContainer = dynamic_cast<XBaseContainer*> (child);
        auto* copyContainer = dynamic_cast<XBaseContainer*> (copy);
        // Nested children are copied before the copy joins the target, so the target's listeners
        // receive a container that is already filled.
        if (childContainer != nullptr && copyContainer != nullptr)
            childContainer->XcontainerClone (copyContainer);

        // Goes through XaddChild, so a copy whose name or ID is already taken in the target gets a
        // new one.
        target->XaddChild (copy);
    }

    // Runs after the loop because a link may lead to a sibling copied later. Parents are set
    // before the links are reconnected.
    target->XupdateChildParentContainer();
    target->XreConnectChildComponentLinks();
}

//==============================================================================
bool XBaseContainer::XcreateObjectEditor (XBaseObject*, KorvelEditingPanelType&, Array<XBaseObject*>&)
{
    // Reached when a derived container has no override; false tells the caller that `editors` was
    // not filled.
    XLogger::Xlog (XLogLevelError, "XBaseContainer->XcreateObjectEditor: No Editor defined for object!");
    return false;
}

bool XBaseContainer::XcreateObjectControlPanel (XBaseObject*, Array<XBaseObject*>&, StringArray&)
{
    XLogger::Xlog (XLogLevelError, "XBaseContainer->XcreateObjectControlPanel: No Control Panel defined for object!");
    return false;
}

XBaseObject* XBaseContainer::XcreateObjectEditorForChild (XBaseObject*, XBaseObject*)
{
    XLogger::Xlog (XLogLevelError, "XBaseContainer->XcreateObjectEditorForChild: No Editor defined for object!");
    return nullptr;
}

bool XBaseContainer::XallowComponentPaste (unsigned int)
{
    // Pasting is refused unless a derived container says otherwise.
    return false;
}

XBaseObject* XBaseContainer::XcreateDefaultChild()
{
    return nullptr;
}

//==============================================================================
void XBaseContainer::XaddChildAddedListener (XContainerListener* listener)
{
    // The list stores the bare pointer, so a listener has to be removed before it is destroyed.
    if (listener != nullptr)
        childAddedListeners.add (listener);
}

void XBaseContainer::XaddChildRemovedListener (XContainerListener* listener)
{
    if (listener != nullptr)
        childRemovedListeners.add (listener);
}

void XBaseContainer::XaddChildModifiedListener (XContainerListener* listener)
{
    if (listener != nullptr)
        childModifiedListeners.add (listener);
}

void XBaseContainer::XremoveChildAddedListener (XContainerListener* listener)
{
    childAddedListeners.remove (listener);
}

void XBaseContainer::XremoveChildRemovedListener (XContainerListener* listener)
{
    childRemovedListeners.remove (listener);
}

void XBaseContainer::XremoveChildModifiedListener (XContainerListener* listener)
{
    childModifiedListeners.remove (listener);
}
