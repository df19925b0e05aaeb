#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelDataModel/KorvelContainer/XContainerListener.h"
#include "KorvelDataModel/KorvelContainer/XContainerEditingAttributes.h"
#include "KorvelID/XUniqueBitID.h"
#include "KorvelID/XUniqueName.h"
#include <functional>
#include <memory>

class XComponent;

// How the designer lays out the editors that a container makes for itself.
enum KorvelEditingPanelType : int
{
    KorvelEditingPanelSingle = 0,      // the first editor in a plain editor panel
    KorvelEditingPanelMultiPage = 1,   // one page per editor in a multi-page editor panel
    KorvelEditingPanelSiteManager = 2, // the site manager's editor panel
    KorvelEditingPanelSchedule = 3,    // set by the schedule list's own editor
    KorvelEditingPanelControlSchematic = 4 // the project's control-logic schematic
};

// Which tree the component-selection panel shows while a container is edited; each container
// kind gives its number (the control-panel pages use 4).
enum KorvelSelectionPanelTreeItems : int
{
    KorvelSelectionTreeNone = 0,
    KorvelSelectionTreeSystemComponents = 1,
    KorvelSelectionTreeDSPModules = 2,
    KorvelSelectionTreeControlLogicBlocks = 3,
    KorvelSelectionTreePanelControls = 4,
    KorvelSelectionTreeProjectPresets = 5,
    KorvelSelectionTreeLuaUIComponents = 6
};

/*  The container part of every object that holds children: it owns them and gives each its
    identity inside the container (a component ID unique in the container, a unique name for
    named children of containers with a name registry, and a display order), tells its
    listeners of additions, removals and size changes, copies itself child by child, reads
    and writes its children as XML and draws them into DXF drawings.

    It is a root of its own: a concrete container combines it with a component class, and the
    container reaches its own object part only by a cast across the hierarchy. */
class XBaseContainer
{
public:
    XBaseContainer();
    virtual ~XBaseContainer();

    // Creates the name registry and the 32-bit ID registry as the factory's row asks.
    void XinitContainerChecker (bool names, bool ids);

    //==============================================================================
    // Virtual operations, in slot order.
    virtual void XcontainerClone (XBaseContainer* target);
    virtual bool XloadContainerXML (XmlElement* element);
    virtual bool XupdateContainerXML (FileOutputStream* stream, bool first, bool second, bool third);
    virtual bool XloadContainerXMLFromResource (const char* resourceName);
    virtual bool XloadContainerXMLFromDataBuffer (unsigned char* data, unsigned int size);
    virtual bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors);
    virtual bool XcreateObjectControlPanel (XBaseObject* owner, Array<XBaseObject*>& panels, StringArray& names);
    virtual XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child);
    virtual bool XallowComponentPaste (unsigned int allowedContainerMask);
    virtual XBaseObject* XgetChildComponent (unsigned short componentID);
    virtual const String& XgetChildComponentName (unsigned short componentID);
    virtual void XsetContainerSize (int newWidth, int newHeight);
    virtual void XaddChild (XBaseObject* child);
    // Whether a child can still be given a component ID of its own: the children's 16-bit IDs
    // may all be taken, and a child added then would share ID 0. The reader and the editors'
    // drop and paste refuse a child when none is left.
    bool XhasFreeComponentID() const;
    virtual void XremoveChild (XBaseObject* child);
    virtual void XremoveChild (unsigned short componentID);
    virtual void XclearContainer();
    virtual XBaseObject* XcreateDefaultChild();

    //==============================================================================
    // Children.
    Array<XBaseObject*>& XgetAllChildrenArray() noexcept    { return children; }
    int XgetNumberOfChild() const noexcept                  { return children.size(); }
    XBaseObject* XgetNextObject (int& index) const;
    XBaseObject* XgetNextOrderedObject (int& order) const;

    //==============================================================================
    // Names; each succeeds without a name registry.
    String XobtainAvailableName (String name) const;
    bool XuseName (const String& name);
    bool XreleaseName (const String& name);

    //==============================================================================
    // Display order.
    void XinsertChildDisplayOrder (XBaseObject* child, int order);
    void XinsertChildDisplayOrder (unsigned short componentID, int order);
    void XinsertChildDisplayOrderToLast (XBaseObject* child);
    void XinsertChildDisplayOrderToLast (unsigned short componentID);
    // Renumbers the display orders 0 .. n-1 in their present sequence.
    void XreArrangeChildDisplayOrder();

    //==============================================================================
    // Size and tree type.
    int XgetContainerWidth() const noexcept     { return width; }
    int XgetContainerHeight() const noexcept    { return height; }
    void XgetContainerAllowSize (int& count, const String*& names, const int*& widths, const int*& heights,
                                 bool& customAllowed) const;
    void XdetermineMinimumContainerSize (int& minimumWidth, int& minimumHeight) const;
    bool XgetchildPrintable() const noexcept            { return childPrintable; }
    bool XisContainerSizeAutoExpandable() const noexcept { return autoExpandable; }
    KorvelSelectionPanelTreeItems XgetComponentTreeType() const noexcept { return treeType; }
    void XoverrideComponentTreeType (KorvelSelectionPanelTreeItems type) noexcept { treeType = type; }

    //==============================================================================
    // Editing attributes.
    XContainerEditingAttributes* XgetEditingAttributes() const noexcept    { return editingAttributes.get(); }
    XContainerEditingAttributes* XcreateEditingAttributes();

    //==============================================================================
    // Children as components and as connectivity components.
    void XsetChildModifiedState (bool modified);
    void XupdateChildParentContainer();
    bool XreConnectChildComponentLinks();
    XComponent* XgetOutputLinkComponent (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex);
    XComponent* XgetInputAndOutputLinkComponent (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex);
    bool XcheckLinkTagName (String& tag, XComponent* point);

    //==============================================================================
    // XML attributes and drawing of the container.
    bool XloadContainerXMLAttribute (XmlElement* element);
    bool XupdateContainerXMLAttribute (FileOutputStream* stream);
    bool XprintContainerDXF (FileOutputStream* stream, Point<int>* origin, Point<int>* second, unsigned int& handle);
    bool XprintContainerDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* second, unsigned int& handle);

    //==============================================================================
    // Listeners; each is held once and called from the last registered to the first.
    void XaddChildAddedListener (XContainerListener* listener);
    void XaddChildRemovedListener (XContainerListener* listener);
    void XaddChildModifiedListener (XContainerListener* listener);
    void XremoveChildAddedListener (XContainerListener* listener);
    void XremoveChildRemovedListener (XContainerListener* listener);
    void XremoveChildModifiedListener (XContainerListener* listener);

    static const String C_containerWidthTag;
    static const String C_containerHeightTag;
    static const String C_endQuoteTag;

protected:
    // XupdateContainerXML's walk: the children in order, then the editing attributes; each
    // child, once written, is handed to `written` with its index when one is given.
    bool xupdateChildrenXML (FileOutputStream* stream, bool first, bool second, bool third,
                             const std::function<void (int, XBaseObject&)>* written);

    // Moves a child to another place in the child list (the end for an index past it).
    void xmoveChild (XBaseObject* child, int newIndex);

    // Whether a child element of this object ID may be read into the container; a refused one
    // fails the reading as an object the factory cannot make would. Every ID by default.
    virtual bool xacceptsChildObjectID (KorvelObjectID id) const;
    // The same for the object made of such an element, before it reads the element: a container
    // that holds only some kinds of component refuses the others here.
    virtual bool xacceptsChildObject (const XBaseObject& child) const;

    // Set by the derived containers' constructors.
    const String* allowedChildTags = nullptr;
    int allowedChildTagCount = 0;
    // A container whose reader knows every child element it may meet logs each one it skips:
    // neither a child tag, nor the editing attributes, nor one of the parts its own reader takes
    // from elements of their own (`ownPartTags`). Others read parts the base does not know of.
    bool logsSkippedChildElements = false;
    const String* ownPartTags = nullptr;
    int ownPartTagCount = 0;
    KorvelSelectionPanelTreeItems treeType {};
    int allowedSizeCount = 0;
    const String* allowedSizeNames = nullptr;
    const int* allowedWidths = nullptr;
    const int* allowedHeights = nullptr;
    bool customSizeAllowed = false;
    bool autoExpandable = false;
    bool childPrintable = false;

    // The child-added list also carries size, background and undo notifications.
    ListenerList<XContainerListener> childAddedListeners;
    ListenerList<XContainerListener> childRemovedListeners;
    ListenerList<XContainerListener> childModifiedListeners;

    // Destroys every child, as the destructor does: through its virtual destructor, in child
    // order, without telling any listener. For destructors only: a container whose children
    // listen to lists of its own calls it before it lets those lists go.
    void xdestroyAllChildren();

private:
    // The container variant of the editing attributes, made by the factory.
    static constexpr KorvelObjectID C_containerEditingAttributesID = 231001;
    static std::unique_ptr<XContainerEditingAttributes> xcreateContainerEditingAttributes();

    bool xisAllowedChildTag (const String& tag) const;
    bool xisOwnPartTag (const String& tag) const;
    void xassignComponentID (XBaseObject& child);

    Array<XBaseObject*> children;
    int lastDisplayOrder = -1;
    int width = 3000;
    int height = 2000;
    HashMap<int, XBaseObject*> componentIDMap { 101 };
    XUnique16BitID componentIDRegistry;
    std::unique_ptr<XUniqueName> nameRegistry;
    std::unique_ptr<XUnique32BitID> idRegistry;
    std::unique_ptr<XContainerEditingAttributes> editingAttributes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBaseContainer)
};
