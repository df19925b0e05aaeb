#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIOListener.h"
#include <functional>

class XGUILink;
class XBaseContainer;
class XGUIConnectivityComponent;

/*  The view of one IO point of a block (XGUIConnectivityComponent): the small mark on the
    block's edge, bound to its model point (XIO). Links are made here: the designer drags from a
    point (together with the other selected points of its column) onto a point of another block,
    which checks that the whole group fits, marks its targets and on the drop asks the model to
    create one link per dragged point. The model reports each new link to its source point, whose
    view then creates the link view, owns it, attaches it to both ends and hands it to the editor;
    the destination point view only refers to it.

    The point passes its selection on to the ends of its links, answers the link routing's
    questions about lanes in use, and takes part in showing a signal loop. Kinds supply the
    drawing (colour and shape by state) and may narrow the drop rules. Message thread only. */
class XGUIIO : public XGUIComponent,
               public XIOListener,
               public DragAndDropTarget,
               public DragAndDropContainer
{
public:
    explicit XGUIIO (XComponent* model);
    ~XGUIIO() override;

    //==============================================================================
    // Object and view protocol.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    void XtriggerContainerAutoSelectNewComponent (bool autoSelect) override;
    void XtriggerContainerMultiObjectUndo (bool openGroup) override;
    void XtriggerContainerSelect() override;
    void XtriggerContainerToggleSelect() override;
    void XtriggerContainerStartMultipleSelect() override;
    void XtriggerContainerMulitpleSelect() override;
    void XtriggerContainerEndMultipleSelect() override;
    void XtriggerContainerDeSelect() override;
    void XinstantiateGUIChildObject() override;
    void XunInstantiateGUIChildObject() override;
    void XrefreshGUIObject() override;
    XComponent* XgetGUIContainerComponent() override;
    void XsetGUIOperatingMode (KorvelGUIOperatingMode mode, bool supportsDragAndDrop) override;
    void XsetSelectState (bool selected) override;
    bool XcheckMultipleSelect (int left, int top, int right, int bottom, bool window) override;
    void XupdateToDataModel() override;
    void XobtainDataFromModel() override;
    void XdisconnectGUIComponent() override;

    //==============================================================================
    // What a point kind may replace.
    virtual bool XisDropOkay (XIODescription* offered);
    virtual bool XisDropParentOkay (XBaseObject* draggedOwner, XBaseObject* thisOwner);
    virtual void XhandleDropItem (XGUIIO* dragged);

    // The model point's reports (XIOListener).
    void XIONewInputAndOutputSourceLinkCreatedHandler (XLink* link, unsigned short sourceID, int sourceIndex,
                                                       unsigned short destID, int destIndex) override;
    void XIONewOutputSourceLinkCreatedHandler (XLink* link, unsigned short sourceID, int sourceIndex,
                                               unsigned short destID, int destIndex) override;
    void XIOInputAndOutputSourceLinkDeletedHandler (XLink* link) override;
    void XIOOutputSourceLinkDeletedHandler (XLink* link) override;
    void XIOClearDanteConnectionName() override;
    void XIOAddDanteConnectionName (const String& name) override;

    // The link drag.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    void paint (Graphics& g) override;
    void mouseDown (const MouseEvent& event) override;
    void mouseUp (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;
    bool hitTest (int x, int y) override;

    //==============================================================================
    // Place and size inside the owner block.
    void XsetGUIIOBehavior (KorvelGUIIOBehavior behaviour);
    KorvelGUIIOBehavior XgetGUIIOBehavior() const noexcept    { return guiIOBehavior; }
    void XsetPosition (int x, int y);
    void XsetIOPointSize (int width, int height);
    int XgetPointX() const noexcept         { return pointX; }
    int XgetPointY() const noexcept         { return pointY; }
    int XgetPointWidth() const noexcept     { return pointWidth; }
    int XgetPointHeight() const noexcept    { return pointHeight; }

    // The model point's identity (defaults without a model point: no description, behaviour
    // 99, index 0, component ID 0, empty label).
    XIODescription* XgetIOIDPtr();
    int XgetIOBehavior();
    int XgetPointIndex();
    void XgetIOConnectivityInfo (unsigned short& componentID, int& index);
    String XgetPointLabel();
    // The owner block's editor position plus the point's place; 0, 0 without an owner block.
    void XgetContainerBasedPosition (int& x, int& y);
    // The owner block, or null.
    XGUIConnectivityComponent* XgetOwnerView() const;

    bool XisInputConnected() const noexcept;
    bool XisShowingAllowDrop() const noexcept    { return showAllowDrop; }

    void XaddGUIIOSelectListener (XGUIIOListener* listener);
    void XremoveGUIIOSelectListener (XGUIIOListener* listener);

    //==============================================================================
    // The link views at this point.
    bool XaddInputLink (XGUILink* link);
    bool XaddOutputLink (XGUILink* link);
    bool XaddInOutSourceLink (XGUILink* link);
    bool XaddInOutDestLink (XGUILink* link);
    bool XremoveInputLink (XGUILink* link);
    bool XremoveOutputLink (XGUILink* link);
    bool XremoveInOutSourceLink (XGUILink* link);
    bool XremoveInOutDestLink (XGUILink* link);
    const Array<XGUILink*>& XgetOutputLinks() const noexcept           { return outputLinks; }
    XGUILink* XgetInputLink() const noexcept                           { return inputLink; }
    const Array<XGUILink*>& XgetInOutSourceLinks() const noexcept      { return inOutSourceLinks; }
    const Array<XGUILink*>& XgetInOutDestLinks() const noexcept        { return inOutDestLinks; }

    bool XreConnectGUIIOLinks();
    void XupdatePointAndLinkPosition();
    void XupdateAllOutputLinkPathPosition();
    bool XhighlightLinkLoop (XGUIComponent* target, bool show, unsigned int mark);
    bool XisVerticalPositionUsed (int x);
    bool XisHorizontalPositionUsed (int y);

    // Model first: the model point creates or deletes the link and reports it back.
    XLink* XcreateNewOutputLink (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex);
    XLink* XcreateNewInputAndOutputSourceLink (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex);
    void XdeleteOutputLinkFromDataModel (XComponent* link);
    void XdeleteInputAndOutputLinkFromDataModel (XComponent* link);

    void XdisplayAllowDrop (bool show);
    static void XpopupMenuCallback (int result, XGUIIO* view);

    //==============================================================================
    // The one link drag of all point views.
    static bool C_draggingIO;
    static Array<XGUIIO*> C_draggingPoints;
    static Array<XGUIIO*> C_draggingDestPoints;

    static constexpr int C_defaultPointWidth = 15;
    static constexpr int C_defaultPointHeight = 10;
    static constexpr int C_unknownBehavior = 99;
    // The drag type of the link drag, and the message of a drop refused for a signal loop.
    static constexpr int C_linkDragType = 8;
    static constexpr int C_signalLoopMessage = 163;

protected:
    // The model point, or null.
    XIO* xgetIOModel() const;
    // The target of a dragged point for a drop on this point, or null.
    XGUIIO* xfindDropTarget (XGUIIO& dragged, int baseIndex);
    void xclearDropMarks();

    int pointWidth = C_defaultPointWidth;
    int pointHeight = C_defaultPointHeight;
    int pointX = 0;
    int pointY = 0;
    KorvelGUIIOBehavior guiIOBehavior = KorvelGUIIOBehaviorOwnSize;
    Array<XGUIIOListener*> selectListeners;
    bool showAllowDrop = false;
    int ioBehavior = C_unknownBehavior;
    Array<XGUILink*> outputLinks;        // owned
    XGUILink* inputLink = nullptr;       // not owned
    Array<XGUILink*> inOutSourceLinks;   // owned
    Array<XGUILink*> inOutDestLinks;     // not owned

private:
    // Calls every selection listener, on a copy of the list.
    void xcallSelectListeners (const std::function<void (XGUIIOListener&)>& call);
    // The editor that shows this point's links, or null.
    XBaseContainer* xgetEditor();
    // Every link at the point: output, in-out source, input, in-out destination.
    Array<XGUILink*> xallLinks() const;
    // Detaches every link at the point from both its ends and deletes it.
    void xreleaseLinks();
    bool xaddToList (Array<XGUILink*>& list, XGUILink* link, const char* alreadyMessage);
    bool xremoveFromList (Array<XGUILink*>& list, XGUILink* link, const char* missingMessage);
    bool xanyLaneUsed (bool vertical, int lane);
    void xlinkCreated (XLink* link, bool inOut, const char* handler);
    void xlinkDeleted (XLink* link, Array<XGUILink*>& list, const char* message);
    void xmarkDropTargets();
    // The loop test of a drop; false (after the warning) when the links would close a loop.
    bool xdropAllowed (XGUIConnectivityComponent& owner, const Array<XGUIIO*>& dragged);
    static unsigned int xnextLoopStamp();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIIO)
};
