#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelID/XPropertyDataList.h"
#include <functional>
#include <vector>

class XComponent;

// The number that selects a class in the object factory, written as the DEF_ID of an element.
// Several numbers may select the same class and some select none; 9999999 means none.
using KorvelObjectID = int;

/*  The root of every object of the models, proxies and views: its object ID, its place in a
    container (parent, component ID, display order), the object ID of the view that shows it,
    and whether the undo stack owns it. It declares the virtual protocol that every object
    class implements, each override calling its base first, and the object factory
    (XcreateObject), which is the only place where an object ID becomes an object. */
class XBaseObject
{
public:
    XBaseObject();
    virtual ~XBaseObject();

    //==============================================================================
    // The virtual protocol, in slot order.
    virtual void XobjectInitialize();
    virtual void XobjectClone (XBaseObject* target, bool flag);
    virtual bool XloadXML (XmlElement* element);
    virtual bool XloadXMLAttribute (XmlElement* element);
    virtual bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third);
    virtual bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third);
    virtual bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable);
    virtual bool XupdatePropertyAttributes (KorvelPropertyID id, var& value);
    virtual bool XprintDXF (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle);
    virtual bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent,
                                     unsigned int& handle, unsigned int colour);
    virtual void XreMapObjectID (KorvelObjectID id);

    //==============================================================================
    // Identity and place.
    KorvelObjectID XgetObjectID() const noexcept            { return objectID; }
    XBaseObject* XgetParent() const noexcept                { return parent; }
    void xreParentObject (XBaseObject* newParent) noexcept  { parent = newParent; }

    unsigned short XgetComponentID() const noexcept         { return componentID; }
    void XsetComponentID (unsigned short id) noexcept       { componentID = id; }

    int XgetDisplayOrder() const noexcept                   { return displayOrder; }
    void XsetDisplayOrder (int order) noexcept              { displayOrder = order; }

    // This object as a component, or null when it is none: set by the component's own
    // constructor, so that a walk over thousands of children needs no run-time type search.
    XComponent* XgetComponent() const noexcept              { return component; }

    void XsetManagedByUndoSystem (bool managed) noexcept    { managedByUndo = managed; }
    bool XisManagedByUndoSystem() const noexcept            { return managedByUndo; }

    // The integer attribute DEF_ID of the element; 9999999 when it has none.
    static KorvelObjectID XgetXMLObjectType (XmlElement* element);

    //==============================================================================
    // The object factory (the object-ID table lives in XBaseObjectFactory.cpp).

    // Makes the object of the object ID with its parent and creation data (whose type the
    // selected class decides), sets it up and returns it; the caller owns it. Null, with the
    // log lines of the factory, when the ID makes no object.
    static XBaseObject* XcreateObject (KorvelObjectID id, const XBaseObject* parent, const void* creationData);

    // Makes the view of this model object under the given parent; null when the object has no
    // view or the view's ID makes no view object.
    XBaseObject* XcreateGUIObject (const XBaseObject* viewParent);

    // Test seam: makes objects for IDs that match no row of the object-ID table (the table's
    // own rows win, except those named below). It returns null for IDs it does not know, and sets the view ID and
    // the two container checkers of the object it makes. Production code never sets it.
    // `standInIDs` names table rows that the maker stands in for, built or not: a test of a
    // class that creates such objects puts a recording stand-in in the place of the real one.
    using XObjectMaker = std::function<XBaseObject* (KorvelObjectID id, const void* creationData,
                                                     KorvelObjectID& guiObjectID, bool& uniqueNames, bool& uniqueIDs)>;
    static void XsetTestObjectMaker (XObjectMaker maker, std::vector<KorvelObjectID> standInIDs = {});

    // One inclusive range of IDs of the object-ID table.
    struct XObjectIDRange
    {
        KorvelObjectID first;
        KorvelObjectID last;
    };

    // Every range of the object-ID table, sorted by first ID.
    static std::vector<XObjectIDRange> XgetObjectIDRanges();

    // The index of the first range of a sorted list that is empty (last below first) or
    // overlaps the range before it; -1 when the ranges are disjoint. An ID must select one row.
    static int XfindObjectIDRangeFault (const std::vector<XObjectIDRange>& sortedRanges) noexcept;

    //==============================================================================
    static constexpr KorvelObjectID C_noObjectID = 9999999;

    // Attribute framing shared by every XML writer.
    static const String C_space;          // " "
    static const String C_equalQuote;     // "=\""
    static const String C_endQuote;       // "\""
    static const String C_objectIDTag;    // " DEF_ID=\""

protected:
    void xsetComponent (XComponent* self) noexcept          { component = self; }

private:
    KorvelObjectID objectID = C_noObjectID;
    XComponent* component = nullptr;
    XBaseObject* parent = nullptr;
    unsigned short componentID = 0;
    int displayOrder = -1;
    KorvelObjectID guiObjectID = C_noObjectID;
    bool managedByUndo = false;

    JUCE_LEAK_DETECTOR (XBaseObject)
};
