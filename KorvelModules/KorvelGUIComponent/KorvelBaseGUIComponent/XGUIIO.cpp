#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"

bool XGUIIO::C_draggingIO = false;
Array<XGUIIO*> XGUIIO::C_draggingPoints;
Array<XGUIIO*> XGUIIO::C_draggingDestPoints;

XGUIIO::XGUIIO (XComponent* model) : XGUIComponent (model)
{
    setSize (pointWidth, pointHeight);
    if (auto* point = xgetIOModel())
        point->XaddIOListener (this);
}

XGUIIO::~XGUIIO()
{
    if (auto* point = xgetIOModel())
        point->XremoveIOListener (this);

    // No point keeps a link view that is gone: every link at this point is detached from both
    // its ends before it goes (the owned ones are deleted; the others go with their owners'
    // consent, as the disconnection does).
    xreleaseLinks();
    C_draggingPoints.removeAllInstancesOf (this);
    C_draggingDestPoints.removeAllInstancesOf (this);
}

XIO* XGUIIO::xgetIOModel() const
{
    return dynamic_cast<XIO*> (XgetDataModel());
}

XGUIConnectivityComponent* XGUIIO::XgetOwnerView() const
{
    if (auto* owner = dynamic_cast<XGUIConnectivityComponent*> (XgetParent()))
        return owner;
    return dynamic_cast<XGUIConnectivityComponent*> (getParentComponent());
}

//==============================================================================
void XGUIIO::XobjectInitialize()
{
    setInterceptsMouseClicks (true, false);
    setMouseCursor (MouseCursor::PointingHandCursor);

    inputLink = nullptr;
    showAllowDrop = false;
    outputLinks.clear();
    inOutSourceLinks.clear();
    inOutDestLinks.clear();
    ioBehavior = C_unknownBehavior;
    ioBehavior = XgetIOBehavior();

    if (auto* point = xgetIOModel())
    {
        const bool output = ioBehavior == KorvelIOBehaviorOutput;
        const bool inOut = ioBehavior == KorvelIOBehaviorInOut;
        if (output || inOut)
        {
            const auto models = output ? point->XgetOutputLinks() : point->XgetInOutSourceLinks();
            for (int i = 0; i < models.size(); ++i)
            {
                auto* made = models.getUnchecked (i) != nullptr ? models.getUnchecked (i)->XcreateGUIObject (this) : nullptr;
                auto* view = dynamic_cast<XGUILink*> (made);
                if (view == nullptr)
                {
                    delete made;
                    XLogger::Xlog (XLogLevelError, "XGUIIO::XobjectInitialize: Error adding output GUI link number:" + String (i));
                    continue;
                }
                if (output)
                    XaddOutputLink (view);
                else
                    XaddInOutSourceLink (view);
            }
        }
    }

    XGUIComponent::XobjectInitialize();
}

void XGUIIO::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLogLevelError, "XGUIIO::XobjectClone: Does NOT support object clone for GUI IO!");
}

//==============================================================================
void XGUIIO::xcallSelectListeners (const std::function<void (XGUIIOListener&)>& call)
{
    const auto listeners = selectListeners;
    for (auto* listener : listeners)
        if (listener != nullptr)
            call (*listener);
}

void XGUIIO::XtriggerContainerAutoSelectNewComponent (bool)
{
    XLogger::Xlog (XLogLevelError, "XGUIIO::XtriggerContainerAutoSelectNewComponent: Should not be called. Programming error!");
}

void XGUIIO::XtriggerContainerMultiObjectUndo (bool)
{
    XLogger::Xlog (XLogLevelError, "XGUIIO::XtriggerContainerMultiObjectUndo: Should not be called. Programming error!");
}

void XGUIIO::XtriggerContainerSelect()
{
    xcallSelectListeners ([this] (XGUIIOListener& l)
    {
        l.XguiIOStartSelectRequestHandler();
        l.XguiIOSingleSelectRequestHandler (this);
        l.XguiIOEndSelectRequestHandler();
    });
}

void XGUIIO::XtriggerContainerToggleSelect()
{
    xcallSelectListeners ([this] (XGUIIOListener& l)
    {
        l.XguiIOStartSelectRequestHandler();
        l.XguiIOToggleSelectRequestHandler (this);
        l.XguiIOEndSelectRequestHandler();
    });
}

void XGUIIO::XtriggerContainerDeSelect()
{
    xcallSelectListeners ([this] (XGUIIOListener& l)
    {
        l.XguiIOStartSelectRequestHandler();
        l.XguiIODeSelectRequestHandler (this);
        l.XguiIOEndSelectRequestHandler();
    });
}

void XGUIIO::XtriggerContainerStartMultipleSelect()
{
    xcallSelectListeners ([] (XGUIIOListener& l) { l.XguiIOStartSelectRequestHandler(); });
}

void XGUIIO::XtriggerContainerMulitpleSelect()
{
    xcallSelectListeners ([this] (XGUIIOListener& l) { l.XguiIOMultipleSelectRequestHandler (this); });
}

void XGUIIO::XtriggerContainerEndMultipleSelect()
{
    xcallSelectListeners ([] (XGUIIOListener& l) { l.XguiIOEndSelectRequestHandler(); });
}

//==============================================================================
XBaseContainer* XGUIIO::xgetEditor()
{
    return dynamic_cast<XBaseContainer*> (XgetGUIContainerComponent());
}

void XGUIIO::XinstantiateGUIChildObject()
{
    auto* editor = xgetEditor();
    if (editor == nullptr)
        return;
    for (auto* list : { &outputLinks, &inOutSourceLinks })
    {
        const auto links = *list;
        for (auto* link : links)
        {
            editor->XaddChild (link);
            link->XinstantiateGUIChildObject();
        }
    }
}

void XGUIIO::XunInstantiateGUIChildObject()
{
    auto* editor = xgetEditor();
    if (editor == nullptr)
        return;
    for (auto* link : xallLinks())
    {
        link->XunInstantiateGUIChildObject();
        xcallSelectListeners ([link] (XGUIIOListener& l) { l.XguiIOClearLinkSelectionHandler (link); });
        editor->XremoveChild (link);
    }
}

void XGUIIO::XrefreshGUIObject()
{
    repaint();
}

XComponent* XGUIIO::XgetGUIContainerComponent()
{
    if (guiContainer == nullptr)
        if (auto* parentView = dynamic_cast<XGUIComponent*> (XgetParent()))
            guiContainer = parentView->XgetGUIContainerComponent();
    return guiContainer;
}

void XGUIIO::XsetGUIOperatingMode (KorvelGUIOperatingMode mode, bool supportsDragAndDrop)
{
    XGUIComponent::XsetGUIOperatingMode (mode, supportsDragAndDrop);
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            link->XsetGUIOperatingMode (mode, supportsDragAndDrop);
}

void XGUIIO::XsetSelectState (bool selected)
{
    const bool changes = XisSelected() != selected;
    XGUIComponent::XsetSelectState (selected);
    if (! changes)
        return;

    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            link->XselectStartPoint (selected);
    if (inputLink != nullptr)
        inputLink->XselectEndPoint (selected);
    for (auto* link : inOutDestLinks)
        link->XselectEndPoint (selected);

    setMouseCursor (selected ? MouseCursor::CopyingCursor : MouseCursor::PointingHandCursor);
    repaint();
}

bool XGUIIO::XcheckMultipleSelect (int left, int top, int right, int bottom, bool window)
{
    bool any = false;
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            any = link->XcheckMultipleSelect (left, top, right, bottom, window) || any;
    return any;
}

void XGUIIO::XupdateToDataModel()
{
    XGUIComponent::XupdateToDataModel();
}

void XGUIIO::XobtainDataFromModel()
{
    XGUIComponent::XobtainDataFromModel();
    if (auto* point = xgetIOModel())
        ioBehavior = point->XgetIOIDPtr().XgetPointBehavior();
}

Array<XGUILink*> XGUIIO::xallLinks() const
{
    Array<XGUILink*> links (outputLinks);
    links.addArray (inOutSourceLinks);
    if (inputLink != nullptr)
        links.add (inputLink);
    links.addArray (inOutDestLinks);
    return links;
}

void XGUIIO::xreleaseLinks()
{
    auto* editor = xgetEditor();
    const auto release = [this, editor] (XGUILink* link)
    {
        // The editor must keep no deleted link among its children or in its selection.
        xcallSelectListeners ([link] (XGUIIOListener& l) { l.XguiIOClearLinkSelectionHandler (link); });
        if (editor != nullptr)
            editor->XremoveChild (link);
        link->XdisconnectGUIComponent();
        // Whatever the link did, this point holds it no more.
        outputLinks.removeAllInstancesOf (link);
        inOutSourceLinks.removeAllInstancesOf (link);
        inOutDestLinks.removeAllInstancesOf (link);
        if (inputLink == link)
            inputLink = nullptr;
        delete link;
    };

    for (auto* list : { &outputLinks, &inOutSourceLinks })
    {
        const auto links = *list;
        for (auto* link : links)
            release (link);
        list->clear();
    }
    if (auto* link = inputLink)
        release (link);
    inputLink = nullptr;
    const auto destinations = inOutDestLinks;
    for (auto* link : destinations)
        release (link);
    inOutDestLinks.clear();
}

void XGUIIO::XdisconnectGUIComponent()
{
    xreleaseLinks();
}

//==============================================================================
void XGUIIO::XsetGUIIOBehavior (KorvelGUIIOBehavior behaviour)
{
    guiIOBehavior = behaviour;
    if (behaviour == KorvelGUIIOBehaviorTallPoint)
        XsetIOPointSize (12, 20);
    else if (behaviour == KorvelGUIIOBehaviorWidePoint)
        XsetIOPointSize (20, 12);
}

void XGUIIO::XsetPosition (int newX, int newY)
{
    pointX = newX;
    pointY = newY;
    setBounds (pointX, pointY, pointWidth, pointHeight);
}

void XGUIIO::XsetIOPointSize (int newWidth, int newHeight)
{
    pointWidth = newWidth;
    pointHeight = newHeight;
    setBounds (pointX, pointY, pointWidth, pointHeight);
}

XIODescription* XGUIIO::XgetIOIDPtr()
{
    auto* point = xgetIOModel();
    return point != nullptr ? &point->XgetIOIDPtr() : nullptr;
}

int XGUIIO::XgetIOBehavior()
{
    if (ioBehavior == C_unknownBehavior)
        if (auto* point = xgetIOModel())
            ioBehavior = point->XgetPointBehavior();
    return ioBehavior;
}

int XGUIIO::XgetPointIndex()
{
    auto* point = xgetIOModel();
    return point != nullptr ? point->XgetPointIndex() : 0;
}

void XGUIIO::XgetIOConnectivityInfo (unsigned short& componentID, int& index)
{
    auto* point = xgetIOModel();
    componentID = point != nullptr ? point->XgetConnectivityCompID() : (unsigned short) 0;
    index = point != nullptr ? point->XgetPointIndex() : 0;
}

String XGUIIO::XgetPointLabel()
{
    auto* point = xgetIOModel();
    return point != nullptr ? point->XgetPointLabel() : String();
}

void XGUIIO::XgetContainerBasedPosition (int& outX, int& outY)
{
    outX = 0;
    outY = 0;
    if (auto* owner = XgetOwnerView())
    {
        owner->XgetComponentGUIPosition (outX, outY);
        outX += pointX;
        outY += pointY;
    }
}

bool XGUIIO::XisInputConnected() const noexcept
{
    return inputLink != nullptr || ! inOutDestLinks.isEmpty();
}

void XGUIIO::XaddGUIIOSelectListener (XGUIIOListener* listener)
{
    if (listener != nullptr)
        selectListeners.addIfNotAlreadyThere (listener);
}

void XGUIIO::XremoveGUIIOSelectListener (XGUIIOListener* listener)
{
    selectListeners.removeAllInstancesOf (listener);
}

//==============================================================================
bool XGUIIO::XaddInputLink (XGUILink* link)
{
    if (inputLink != nullptr && inputLink != link)
    {
        XLogger::Xlog (XLogLevelWarning, "XGUIIO::XaddInputLink: Adding input link to IO points that already has input connected");
        return true;
    }
    inputLink = link;
    repaint();
    return true;
}

bool XGUIIO::xaddToList (Array<XGUILink*>& list, XGUILink* link, const char* alreadyMessage)
{
    if (list.contains (link))
    {
        XLogger::Xlog (XLogLevelWarning, alreadyMessage);
        return true;
    }
    list.add (link);
    repaint();
    return true;
}

bool XGUIIO::XaddOutputLink (XGUILink* link)
{
    return xaddToList (outputLinks, link, "XGUIIO::XaddOutputLink: IO point already has the link added");
}

bool XGUIIO::XaddInOutSourceLink (XGUILink* link)
{
    return xaddToList (inOutSourceLinks, link, "XGUIIO::XaddInOutSourceLink: IO point already has the link added");
}

bool XGUIIO::XaddInOutDestLink (XGUILink* link)
{
    return xaddToList (inOutDestLinks, link, "XGUIIO::XaddInOutDestLink: IO point already has the link added");
}

bool XGUIIO::XremoveInputLink (XGUILink* link)
{
    if (inputLink != link)
    {
        XLogger::Xlog (XLogLevelWarning, "XGUIIO::XremoveInputLink: Link object does not match.");
        inputLink = nullptr;
        return true;
    }
    inputLink = nullptr;
    repaint();
    return true;
}

bool XGUIIO::xremoveFromList (Array<XGUILink*>& list, XGUILink* link, const char* missingMessage)
{
    if (! list.contains (link))
    {
        XLogger::Xlog (XLogLevelError, missingMessage);
        return false;
    }
    list.removeAllInstancesOf (link);
    repaint();
    return true;
}

bool XGUIIO::XremoveOutputLink (XGUILink* link)
{
    return xremoveFromList (outputLinks, link, "XGUIIO::XremoveOutputLink: Cannot remove output link");
}

bool XGUIIO::XremoveInOutSourceLink (XGUILink* link)
{
    return xremoveFromList (inOutSourceLinks, link, "XGUIIO::XremoveInOutSourceLink: Cannot remove input and output link");
}

bool XGUIIO::XremoveInOutDestLink (XGUILink* link)
{
    return xremoveFromList (inOutDestLinks, link, "XGUIIO::XremoveInOutDestLink: Cannot remove input and output link");
}

bool XGUIIO::XreConnectGUIIOLinks()
{
    bool result = true;
    for (auto* list : { &outputLinks, &inOutSourceLinks })
    {
        const auto links = *list;
        for (int i = 0; i < links.size(); ++i)
            if (! links.getUnchecked (i)->XreConnectGUILinks())
            {
                XLogger::Xlog (XLogLevelError, "XGUIIO::XreConnectGUIIOLinks: Error reconnecting GUI link number:" + String (i));
                result = false;
            }
    }
    return result;
}

void XGUIIO::XupdatePointAndLinkPosition()
{
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : Array<XGUILink*> (*list))
            link->XupdateStartPointPosition();
    if (inputLink != nullptr)
        inputLink->XupdateEndPointPosition();
    for (auto* link : Array<XGUILink*> (inOutDestLinks))
        link->XupdateEndPointPosition();
}

void XGUIIO::XupdateAllOutputLinkPathPosition()
{
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            link->XupdatePathPosition();
}

bool XGUIIO::XhighlightLinkLoop (XGUIComponent* target, bool show, unsigned int mark)
{
    if (XgetIOBehavior() == KorvelIOBehaviorOutput)
    {
        for (auto* link : Array<XGUILink*> (outputLinks))
            if (! link->XhighlightLinkLoop (target, show, mark))
                return false;
        return true;
    }
    auto* owner = XgetOwnerView();
    return owner == nullptr || owner->XhighlightLinkLoop (target, show, mark);
}

bool XGUIIO::xanyLaneUsed (bool vertical, int lane)
{
    const auto behaviour = XgetIOBehavior();
    if (behaviour == KorvelIOBehaviorInput || behaviour == KorvelIOBehaviorInOut)
    {
        if (inputLink != nullptr && (vertical ? inputLink->XisDestSideVerticalPositionUsed (lane)
                                              : inputLink->XisDestSideHorizontalPositionUsed (lane)))
            return true;
        for (auto* link : inOutDestLinks)
            if (vertical ? link->XisSourceSideVerticalPositionUsed (lane) : link->XisSourceSideHorizontalPositionUsed (lane))
                return true;
        return false;
    }
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            if (vertical ? link->XisSourceSideVerticalPositionUsed (lane) : link->XisSourceSideHorizontalPositionUsed (lane))
                return true;
    return false;
}

bool XGUIIO::XisVerticalPositionUsed (int x)     { return xanyLaneUsed (true, x); }
bool XGUIIO::XisHorizontalPositionUsed (int y)   { return xanyLaneUsed (false, y); }

//==============================================================================
XLink* XGUIIO::XcreateNewOutputLink (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex)
{
    auto* point = xgetIOModel();
    auto* link = point != nullptr ? point->XcreateNewOutputLink (sourceID, sourceIndex, destID, destIndex) : nullptr;
    if (link == nullptr)
        XLogger::Xlog (XLogLevelError, "XGUIIO::XcreateNewOutputLink: Error adding output GUI link! Data Model or Editor does not exists");
    return link;
}

XLink* XGUIIO::XcreateNewInputAndOutputSourceLink (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex)
{
    auto* point = xgetIOModel();
    auto* link = point != nullptr ? point->XcreateNewInputAndOutputSourceLink (sourceID, sourceIndex, destID, destIndex) : nullptr;
    if (link == nullptr)
        XLogger::Xlog (XLogLevelError,
                       "XGUIIO::XcreateNewInputAndOutputSourceLink: Error adding output GUI link! Data Model or Editor does not exists");
    return link;
}

void XGUIIO::XdeleteOutputLinkFromDataModel (XComponent* link)
{
    if (auto* point = xgetIOModel())
        point->XdeleteOutputLinkFromDataModel (link);
}

void XGUIIO::XdeleteInputAndOutputLinkFromDataModel (XComponent* link)
{
    if (auto* point = xgetIOModel())
        point->XdeleteInputAndOutputLinkFromDataModel (link);
}

void XGUIIO::xlinkCreated (XLink* link, bool inOut, const char* handler)
{
    auto* editor = xgetEditor();
    if (xgetIOModel() == nullptr || editor == nullptr || dynamic_cast<XComponent*> (link) == nullptr)
    {
        XLogger::Xlog (XLogLevelError, String (handler) + ": Error adding output GUI link! Data Model or Editor does not exists");
        return;
    }

    auto* made = link->XcreateGUIObject (this);
    auto* view = dynamic_cast<XGUILink*> (made);
    if (view == nullptr)
    {
        delete made;
        XLogger::Xlog (XLogLevelError, String (handler) + ": Error adding output GUI link!");
        return;
    }

    if (! (inOut ? XaddInOutSourceLink (view) : XaddOutputLink (view)))
        XLogger::Xlog (XLogLevelError, String (handler) + ": Error adding output GUI link!");
    view->XreConnectGUILinks();
    view->XinstantiateGUIChildObject();
    editor->XaddChild (view);
}

void XGUIIO::XIONewOutputSourceLinkCreatedHandler (XLink* link, unsigned short, int, unsigned short, int)
{
    xlinkCreated (link, false, "XGUIIO::XIONewOutputSourceLinkCreatedHandler");
}

void XGUIIO::XIONewInputAndOutputSourceLinkCreatedHandler (XLink* link, unsigned short, int, unsigned short, int)
{
    xlinkCreated (link, true, "XGUIIO::XIONewInputAndOutputSourceLinkCreatedHandler");
}

void XGUIIO::xlinkDeleted (XLink* link, Array<XGUILink*>& list, const char* message)
{
    XGUILink* view = nullptr;
    for (auto* candidate : list)
        if (candidate->XgetDataModel() == dynamic_cast<XComponent*> (link))
        {
            view = candidate;
            break;
        }

    if (view == nullptr)
    {
        XLogger::Xlog (XLogLevelError, message);
        return;
    }

    view->XunInstantiateGUIChildObject();
    view->XdisconnectGUIComponent();
    list.removeAllInstancesOf (view);
    // The editor must not keep a deleted view in its selection or among its children.
    xcallSelectListeners ([view] (XGUIIOListener& l) { l.XguiIOClearLinkSelectionHandler (view); });
    if (auto* editor = xgetEditor())
        editor->XremoveChild (view);
    delete view;
}

void XGUIIO::XIOOutputSourceLinkDeletedHandler (XLink* link)
{
    xlinkDeleted (link, outputLinks, "XGUIIO::XIOOutputSourceLinkDeletedHandler: Error deleting Output GUI link object!");
}

void XGUIIO::XIOInputAndOutputSourceLinkDeletedHandler (XLink* link)
{
    xlinkDeleted (link, inOutSourceLinks, "XGUIIO::XIOInputAndOutputSourceLinkDeletedHandler: Error deleting Output GUI link object!");
}

void XGUIIO::XIOClearDanteConnectionName() {}
void XGUIIO::XIOAddDanteConnectionName (const String&) {}

//==============================================================================
// The link drag.

void XGUIIO::mouseDown (const MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    const bool toggle = event.mods.isCtrlDown() || event.mods.isCommandDown();
    xcallSelectListeners ([this, toggle] (XGUIIOListener& l)
    {
        l.XguiIOStartSelectRequestHandler();
        if (toggle)
            l.XguiIOToggleSelectRequestHandler (this);
        else
            l.XguiIOSingleSelectRequestHandler (this);
        l.XguiIOEndSelectRequestHandler();
    });
}

void XGUIIO::mouseUp (const MouseEvent& event)
{
    if (event.mods.isLeftButtonDown() && C_draggingIO)
        C_draggingIO = false;
}

void XGUIIO::mouseDrag (const MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown() || C_draggingIO)
        return;

    C_draggingIO = true;
    auto* owner = XgetOwnerView();
    auto* description = XgetIOIDPtr();
    if (owner == nullptr || description == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGUIIO->mouseDrag : Dragging IO from non Connectivity component! Abort Operation!");
        return;
    }

    C_draggingPoints.clear();
    owner->XgetSelectedIOPointInfo (static_cast<KorvelIOBehavior> (description->XgetPointBehavior()), C_draggingPoints);
    beginDragAutoRepeat (XDragAndDropData::C_dragAutoRepeatIntervalMs);

    XDragAndDropData::Ptr payload (new XDragAndDropData (C_linkDragType));
    payload->XsetDataObjectPtr (&C_draggingPoints);
    startDragging (var (payload.get()), this, ScaledImage(), true);
}

bool XGUIIO::hitTest (int x, int y)
{
    return x >= 0 && x <= pointWidth && y >= 0 && y <= pointHeight;
}

void XGUIIO::paint (Graphics& g)
{
    g.setColour (Colour (0xFFFF0000));
    g.fillRect (0, 0, pointWidth, pointHeight);
}

XGUIIO* XGUIIO::xfindDropTarget (XGUIIO& dragged, int baseIndex)
{
    auto* description = dragged.XgetIOIDPtr();
    if (description == nullptr)
        return nullptr;
    const int offset = description->XgetDragOffset();
    if (offset == 0)
        return this;

    auto* owner = XgetOwnerView();
    if (owner == nullptr)
        return nullptr;
    const int behaviour = XgetIOBehavior();
    if (behaviour == KorvelIOBehaviorInput || behaviour == KorvelIOBehaviorInOut)
        return owner->XgetInputGUIPointObject (baseIndex + offset);
    if (behaviour == KorvelIOBehaviorOutput)
        return owner->XgetOutputGUIPointObject (baseIndex + offset);
    return nullptr;
}

void XGUIIO::xmarkDropTargets()
{
    XdisplayAllowDrop (true);
    for (auto* point : C_draggingDestPoints)
        if (point != nullptr)
            point->XdisplayAllowDrop (true);
}

void XGUIIO::xclearDropMarks()
{
    XdisplayAllowDrop (false);
    for (auto* point : C_draggingDestPoints)
        if (point != nullptr)
            point->XdisplayAllowDrop (false);
    C_draggingDestPoints.clear();
}

bool XGUIIO::isInterestedInDragSource (const SourceDetails& details)
{
    if (! XisSupportDragAndDrop())
        return false;
    auto* payload = XDragAndDropData::XgetFromDescription (details.description, C_linkDragType);
    if (payload == nullptr || XgetOwnerView() == nullptr)
        return false;

    auto* dragged = static_cast<Array<XGUIIO*>*> (payload->XgetDataObjectPtr());
    if (dragged == nullptr)
    {
        xmarkDropTargets();
        return true;
    }

    const int baseIndex = XgetPointIndex();
    if (! dragged->isEmpty())
    {
        auto* first = dragged->getFirst() != nullptr ? dynamic_cast<XIO*> (dragged->getFirst()->XgetDataModel()) : nullptr;
        auto* own = xgetIOModel();
        if (first != nullptr && own != nullptr && ! XisDropParentOkay (first->XgetParent(), own->XgetParent()))
            return false;
    }

    for (auto* point : *dragged)
    {
        if (point == nullptr || point->XgetIOIDPtr() == nullptr)
            continue;
        auto* target = xfindDropTarget (*point, baseIndex);
        if (target == nullptr || target == point)
            return false;

        bool fits;
        if (target->XgetIOBehavior() == KorvelIOBehaviorInOut && point->XgetIOBehavior() == KorvelIOBehaviorInOut)
            fits = point->XisDropOkay (target->XgetIOIDPtr()) && target->XisDropOkay (point->XgetIOIDPtr());
        else
            fits = target->XisDropOkay (point->XgetIOIDPtr()) && point->XisDropOkay (target->XgetIOIDPtr());
        if (! fits)
            return false;
        C_draggingDestPoints.add (target);
    }

    xmarkDropTargets();
    return true;
}

bool XGUIIO::XisDropOkay (XIODescription* offered)
{
    auto* own = XgetIOIDPtr();
    if (own == nullptr || offered == nullptr || offered->XgetPointType() != own->XgetPointType())
        return false;

    const int theirs = offered->XgetPointBehavior();
    switch (XgetIOBehavior())
    {
        case KorvelIOBehaviorInput:
        {
            auto* point = xgetIOModel();
            return (theirs == KorvelIOBehaviorOutput || theirs == KorvelIOBehaviorInOut) && point != nullptr && ! point->XisConnected();
        }
        case KorvelIOBehaviorOutput:
            return theirs == KorvelIOBehaviorInput || theirs == KorvelIOBehaviorInOut;
        case KorvelIOBehaviorInOut:
            return theirs != KorvelIOBehaviorOutput || inputLink == nullptr;
        default:
            return false;
    }
}

bool XGUIIO::XisDropParentOkay (XBaseObject* draggedOwner, XBaseObject* thisOwner)
{
    return draggedOwner != thisOwner;
}

void XGUIIO::itemDropped (const SourceDetails& details)
{
    if (! XisSupportDragAndDrop())
        return;

    auto* payload = XDragAndDropData::XgetFromDescription (details.description, C_linkDragType);
    auto* owner = XgetOwnerView();
    if (payload != nullptr && owner != nullptr)
    {
        owner->XtriggerContainerMultiObjectUndo (true);
        auto* dragged = static_cast<Array<XGUIIO*>*> (payload->XgetDataObjectPtr());
        if (dragged != nullptr && xdropAllowed (*owner, *dragged))
        {
            owner->XtriggerContainerAutoSelectNewComponent (true);
            const int baseIndex = XgetPointIndex();
            int ownX = 0, ownY = 0, firstX = 0, firstY = 0;
            XgetContainerBasedPosition (ownX, ownY);
            if (auto* first = dragged->getFirst())
                first->XgetContainerBasedPosition (firstX, firstY);

            const bool isOutput = XgetIOBehavior() == KorvelIOBehaviorOutput;
            const bool backwards = (ownY < firstY && isOutput) || (ownY > firstY && ! isOutput);
            const auto points = *dragged;
            for (int n = 0; n < points.size(); ++n)
            {
                auto* point = points.getUnchecked (backwards ? points.size() - 1 - n : n);
                if (point == nullptr || point->XgetIOIDPtr() == nullptr)
                    continue;
                if (auto* target = xfindDropTarget (*point, baseIndex))
                    target->XhandleDropItem (point);
            }
            owner->XtriggerContainerAutoSelectNewComponent (false);
        }
        owner->XtriggerContainerMultiObjectUndo (false);
    }

    xclearDropMarks();
}

bool XGUIIO::xdropAllowed (XGUIConnectivityComponent& owner, const Array<XGUIIO*>& dragged)
{
    const int behaviour = XgetIOBehavior();
    if (behaviour == KorvelIOBehaviorInOut)
        return true;

    auto* firstOwner = dragged.getFirst() != nullptr ? dragged.getFirst()->XgetOwnerView() : nullptr;
    if (firstOwner == nullptr || (behaviour != KorvelIOBehaviorInput && behaviour != KorvelIOBehaviorOutput))
        return false;

    auto* destination = behaviour == KorvelIOBehaviorInput ? &owner : firstOwner;
    auto* source = behaviour == KorvelIOBehaviorInput ? firstOwner : &owner;
    if (destination->XcheckLinkLoop (source, true, xnextLoopStamp()))
        return true;

    // The loop stays shown while the box is up; nothing is created.
    XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_signalLoopMessage));
    destination->XcheckLinkLoop (source, false, xnextLoopStamp());
    return false;
}

unsigned int XGUIIO::xnextLoopStamp()
{
    // The millisecond counter, but never the stamp of the previous walk: two walks in the same
    // millisecond would otherwise take each block for visited already.
    static unsigned int last = 0;
    const auto now = Time::getMillisecondCounter();
    last = now > last ? now : last + 1;
    return last;
}

void XGUIIO::itemDragExit (const SourceDetails&)
{
    xclearDropMarks();
}

void XGUIIO::XhandleDropItem (XGUIIO* dragged)
{
    if (dragged == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGUIIO->XhandleDropItem : Cannot create link");
        return;
    }

    unsigned short ownID = 0, theirID = 0;
    int ownIndex = 0, theirIndex = 0;
    XgetIOConnectivityInfo (ownID, ownIndex);
    dragged->XgetIOConnectivityInfo (theirID, theirIndex);
    const int own = XgetIOBehavior();
    const int theirs = dragged->XgetIOBehavior();

    if (own == KorvelIOBehaviorOutput && (theirs == KorvelIOBehaviorInput || theirs == KorvelIOBehaviorInOut))
        XcreateNewOutputLink (ownID, ownIndex, theirID, theirIndex);
    else if (own == KorvelIOBehaviorInput && theirs == KorvelIOBehaviorOutput)
        dragged->XcreateNewOutputLink (theirID, theirIndex, ownID, ownIndex);
    else if (own == KorvelIOBehaviorInput && theirs == KorvelIOBehaviorInOut)
        dragged->XcreateNewInputAndOutputSourceLink (theirID, theirIndex, ownID, ownIndex);
    else if (own != KorvelIOBehaviorInput && own != KorvelIOBehaviorOutput && theirs == KorvelIOBehaviorOutput)
        dragged->XcreateNewOutputLink (theirID, theirIndex, ownID, ownIndex);
    else if (own != KorvelIOBehaviorInput && own != KorvelIOBehaviorOutput && theirs == KorvelIOBehaviorInput)
        XcreateNewInputAndOutputSourceLink (ownID, ownIndex, theirID, theirIndex);
    else if (own != KorvelIOBehaviorInput && own != KorvelIOBehaviorOutput && theirs == KorvelIOBehaviorInOut)
        dragged->XcreateNewInputAndOutputSourceLink (theirID, theirIndex, ownID, ownIndex);
    else
        XLogger::Xlog (XLogLevelError, "XGUIIO->XhandleDropItem : Invalid Drop IO type. Add aborted!");
}

void XGUIIO::XdisplayAllowDrop (bool show)
{
    showAllowDrop = show;
    repaint();
}

void XGUIIO::XpopupMenuCallback (int result, XGUIIO* view)
{
    if (view != nullptr)
        view->XperformPopupAction (result);
}
