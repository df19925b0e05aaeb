/*
 * Shows one link on the editor and lets the user select, split, move, tag and delete it. The route
 * lives in plain fields: an operation that changes its shape takes an XGUILinkRoute copy, lets the
 * geometry class alter it and puts it back with xsetRoute, after which the path must be rebuilt
 * and the model written. XreConnectGUILinks must find both block views before the link can route
 * itself or follow its points. Apart from a split, mouse and thumb actions only send requests to
 * the edit listeners; XstartMoveResize, XdragMoveResize and XendMoveResize then do the moving, in
 * that order.
 */
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

// Shared by all link views, as only one mouse drag can run at a time. True from a press on a bend,
// or from the moment a drag splits a segment, until mouseUp. While it is set, mouseDrag sends
// moves instead of trying a split, and XupdatePathPosition carries the thumbs along.
bool XGUILink::C_splittingLink = false;
// Set by a press on a bend and cleared by every mouseUp, whichever button it was. Like
// C_splittingLink it makes XupdatePathPosition move the thumbs with their bends.
bool XGUILink::C_movingSingleCorner = false;

namespace
{
    // The lanes of a link's two component views, as the route geometry asks for them.
    class XGUILinkViewLanes : public XGUILinkLanes
    {
    public:
        // Holds plain references, so both block views must outlive it. xautoRouteLink makes one on
        // the stack just for the choice of a shape, after it has checked that neither view is
        // null.
        XGUILinkViewLanes (XGUIConnectivityComponent& sourceView, XGUIConnectivityComponent& destView)
            : source (sourceView), dest (destView) {}

        int XsourceNextOutputVertical (int from) override          { return source.XgetNextOutputVerticalPosition (from); }
        int XsourceNextOutputVerticalRight (int from) override     { return source.XgetNextOutputVerticalPositionRight (from); }
        int XsourceNextOutputHorizontalAbove (int from) override   { return source.XgetNextOutputHorizontalPositionAbove (from); }
        int XsourceNextOutputHorizontalBelow (int from) override   { return source.XgetNextOutputHorizontalPositionBelow (from); }
        int XsourceNextInputVertical (int from) override           { return source.XgetNextInputVerticalPosition (from); }
        bool XsourceInputVerticalUsed (int at) override            { return source.XinputVerticalPositionUsed (at); }
        int XdestNextInputVertical (int from) override             { return dest.XgetNextInputVerticalPosition (from); }
        int XdestNextInputVerticalLeft (int from) override         { return dest.XgetNextInputVerticalPositionLeft (from); }
        int XdestNextInputVerticalRight (int from) override        { return dest.XgetNextInputVerticalPositionRight (from); }
        bool XdestInputVerticalUsed (int at) override              { return dest.XinputVerticalPositionUsed (at); }
        bool XdestInputHorizontalUsed (int at) override            { return dest.XinputHorizontalPositionUsed (at); }

    private:
        XGUIConnectivityComponent& source;
        XGUIConnectivityComponent& dest;
    };

    // A coordinate moved by an offset, kept inside the range in which views are placed: routes
    // from files may hold any int.
    int xlinkViewPlace (int value, int offset) noexcept
    {
        // The sum is made in 64 bits, so it cannot overflow before it is limited: 2147483647 plus
        // 60 comes out as 536870912. Two places at opposite limits are 2^30 apart, which still
        // fits an int as a width or height.
        constexpr int64 reach = 1 << 29;
        return (int) jlimit (-reach, reach, (int64) value + (int64) offset);
    }

    constexpr uint32 C_linkLoopColour = 0xFFFF0000;
    constexpr uint32 C_linkPlainColour = 0xFF000000;
    constexpr float C_linkLoopThickness = 4.0f;
    constexpr float C_linkPlainThickness = 1.0f;
    constexpr uint32 C_linkTagSelectedColour = 0xFFFF0000;
    constexpr uint32 C_linkTagColour = 0xFFB22222;
    constexpr uint32 C_linkTagTextColour = 0xFFFFFFFF;
    constexpr uint32 C_linkThumbColour = 0xFFFF0000;

    // Menu items and texts.
    constexpr int C_linkDeleteItem = 40;
    // Item numbers share one range with those of the base class: XperformPopupAction hands every
    // number it does not know to XGUIComponent, so a number used here hides a base item with the
    // same number.
    constexpr int C_linkBreakIntoTagItem = 110;
    constexpr int C_linkResumeWireItem = 111;
    constexpr int C_linkDeleteLabel = 89;
    constexpr int C_linkBreakIntoTagLabel = 887;
    constexpr int C_linkResumeWireLabel = 888;
    constexpr int C_linkTagTitleMessage = 430;
    constexpr int C_linkTagPromptMessage = 431;
    constexpr int C_linkTagInUseMessage = 432;
}

XGUILink::XGUILink (XComponent* model) : XGUIComponent (model) {}

// Thumbs and labels are children of the editor surface, not of this view, and leave it as they are
// destroyed. The thumbs also hold a pointer to this view, so they must not outlive it. The end
// points are not told here: XdisconnectGUIComponent has to run before the view is deleted.
XGUILink::~XGUILink()
{
    for (auto& thumb : thumbs)
        thumb.reset();
    startTagLabel.reset();
    endTagLabel.reset();
}

//==============================================================================
XLink* XGUILink::xgetModelLink() const
{
    return dynamic_cast<XLink*> (XgetDataModel());
}

// Gives a copy, so a geometry operation that fails can be dropped without touching the link. The
// count is limited to the array size, which keeps the loops over the copy inside their arrays even
// when the field holds a bad number. Slots beyond the count are copied too.
XGUILinkRoute XGUILink::xgetRoute() const noexcept
{
    XGUILinkRoute route;
    route.type = linkType;
    route.count = jlimit (0, (int) C_maxPoints, numberOfPoints);
    route.startX = startX;
    route.startY = startY;
    route.endX = endX;
    route.endY = endY;
    for (int i = 0; i < C_maxPoints; ++i)
    {
        route.x[i] = pointsX[i];
        route.y[i] = pointsY[i];
        route.selected[i] = pointSelected[i];
    }
    return route;
}

// Replaces the route fields only. The path, the view's bounds and the model still show the old
// route until the caller runs XupdatePathPosition and XupdateToDataModel.
void XGUILink::xsetRoute (const XGUILinkRoute& route) noexcept
{
    linkType = static_cast<KorvelLinkType> (route.type);
    numberOfPoints = route.count;
    startX = route.startX;
    startY = route.startY;
    endX = route.endX;
    endY = route.endY;
    for (int i = 0; i < C_maxPoints; ++i)
    {
        pointsX[i] = route.x[i];
        pointsY[i] = route.y[i];
        pointSelected[i] = route.selected[i];
    }
    xretireUnusedThumbs();
}

// A route with fewer bends than before (a join, a new route, a model read) leaves the thumbs of
// the bends it lost: they must not stay on the editor, where a press would move a bend that no
// longer exists.
void XGUILink::xretireUnusedThumbs() noexcept
{
    // With two bends left, the slots from index 2 up lose their selection flag and their thumb is
    // hidden. The flag matters too: left set, it would make a bend added later in that slot start
    // out selected. The hidden thumbs themselves go at the next xsetThumbVisible.
    for (int i = jmax (0, numberOfPoints); i < C_maxPoints; ++i)
    {
        pointSelected[i] = false;
        if (thumbs[i] != nullptr)
            thumbs[i]->setVisible (false);
    }
}

// Type, bend count and selection are the current ones; just the coordinates come from
// XstartMoveResize. It is meaningful only between XstartMoveResize and XendMoveResize, because the
// latter sets the recorded coordinates back to 0.
XGUILinkRoute XGUILink::xgetRecordedRoute() const noexcept
{
    XGUILinkRoute recorded = xgetRoute();
    recorded.startX = moveStartX;
    recorded.startY = moveStartY;
    recorded.endX = moveEndX;
    recorded.endY = moveEndY;
    for (int i = 0; i < C_maxPoints; ++i)
    {
        recorded.x[i] = movePointsX[i];
        recorded.y[i] = movePointsY[i];
    }
    return recorded;
}

// The saved shape has no start and end: these stay at the defaults of XGUILinkRoute, so they must
// not be read from the result.
XGUILinkRoute XGUILink::xgetSavedRoute() const noexcept
{
    XGUILinkRoute saved;
    saved.type = savedLinkType;
    saved.count = jlimit (0, (int) C_maxPoints, savedNumberOfPoints);
    for (int i = 0; i < C_maxPoints; ++i)
    {
        saved.x[i] = savedPointsX[i];
        saved.y[i] = savedPointsY[i];
        saved.selected[i] = savedPointSelected[i];
    }
    return saved;
}

void XGUILink::xsetSavedRoute (const XGUILinkRoute& saved) noexcept
{
    savedLinkType = static_cast<KorvelLinkType> (saved.type);
    savedNumberOfPoints = saved.count;
    for (int i = 0; i < C_maxPoints; ++i)
    {
        savedPointsX[i] = saved.x[i];
        savedPointsY[i] = saved.y[i];
        savedPointSelected[i] = saved.selected[i];
    }
}

// Thumbs and tag labels go on this surface rather than into the link view. They can then be placed
// in editor coordinates, and they are not cut off at the view's bounds, as child components would
// be. Null when the container is not an editor, so callers must test it.
Component* XGUILink::xgetEditorSurface()
{
    auto* editor = dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent());
    return editor != nullptr ? editor->XgetEditorDisplayComponent() : nullptr;
}

XSelectableDisplay* XGUILink::xgetDisplay()
{
    return dynamic_cast<XSelectableDisplay*> (XgetGUIContainerComponent());
}

bool XGUILink::xisOnlySelectedLink()
{
    auto* display = xgetDisplay();
    return display != nullptr && dynamic_cast<XBaseEditor*> (display) != nullptr && display->XgetNumberOfSelectedLinks() == 1;
}

//==============================================================================
void XGUILink::XobjectInitialize()
{
    // Unfilled and 1.0 wide; the stroke's colour stays as the kind's constructor set it.
    strokeType = PathStrokeType (C_linkPlainThickness);
    // The view takes clicks itself but passes none to children. Where inside its rectangle it
    // takes them is decided by hitTest.
    setInterceptsMouseClicks (true, false);
    setAlwaysOnTop (true);

    startSelected = endSelected = false;
    allPointsSelected = false;
    minX = minY = 0;
    startX = startY = endX = endY = 0;
    linkType = KorvelLinkTypeNone;
    linkBehavior = KorvelLinkBehaviorOutput;
    numberOfPoints = 0;
    linkPositioned = false;
    wireTag = false;
    wireTagName.clear();
    xsetSavedRoute (XGUILinkRoute());
    moveSourceIndex = moveDestIndex = 0;
    moveStartX = moveStartY = moveEndX = moveEndY = 0;
    pressX = pressY = 0;
    splitDragX = splitDragY = 0;
    for (int i = 0; i < C_maxPoints; ++i)
    {
        pointsX[i] = pointsY[i] = 0;
        movePointsX[i] = movePointsY[i] = 0;
        pointSelected[i] = false;
        thumbs[i].reset();
    }
    startTagLabel.reset();
    endTagLabel.reset();
    sourceComponentView = destComponentView = nullptr;
    path.clear();

    // Without a model link the IDs become 0, which XreConnectGUILinks reads as "no block at this
    // end".
    if (auto* link = xgetModelLink())
        link->XgetConnectivityInfo (sourceCompID, sourceIndex, destCompID, destIndex);
    else
    {
        sourceCompID = destCompID = 0;
        sourceIndex = destIndex = 0;
    }

    XGUIComponent::XobjectInitialize();
}

void XGUILink::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLogLevelError, "XGUILink::XobjectClone: Does NOT support object clone for GUI Link!");
}

//==============================================================================
void XGUILink::XobtainDataFromModel()
{
    XGUIComponent::XobtainDataFromModel();

    if (auto* link = xgetModelLink())
    {
        link->XgetConnectivityInfo (sourceCompID, sourceIndex, destCompID, destIndex);

        int behaviour = 0, type = 0;
        link->XgetLinkDataInfo (behaviour, type, startX, startY, endX, endY);
        linkBehavior = static_cast<KorvelLinkBehavior> (behaviour);
        linkPositioned = link->XisLinkPositioned();

        // A route from a file whose type is unknown, or whose bend count does not go with its
        // type, is taken as never routed: the view routes it again when it is shown.
        const int bends = link->XgetNumberOfPoints();
        if (type < KorvelLinkTypeNone || type > KorvelLinkTypeSixPoints || bends != XGUILinkRoute::XbendsOfType (type))
        {
            type = KorvelLinkTypeNone;
            linkPositioned = false;
        }
        linkType = static_cast<KorvelLinkType> (type);
        // The count is derived from the type, not taken from the model, so type and count agree
        // after every read. A rejected route gets the bend count of KorvelLinkTypeNone, and the
        // loop below reads no more coordinates than that type has.
        numberOfPoints = XGUILinkRoute::XbendsOfType (type);
        xretireUnusedThumbs();

        const int* xs = link->XgetPointsX();
        const int* ys = link->XgetPointsY();
        for (int i = 0; i < numberOfPoints; ++i)
        {
            pointsX[i] = xs[i];
            pointsY[i] = ys[i];
        }

        const auto corner = xgetRoute().XgetTopLeft();
        minX = corner.x;
        minY = corner.y;
        wireTag = link->XisWireTag();
        wireTagName = link->XgetWireTagName();

        // Existing labels just get the new name. If the tag state itself has changed, the labels
        // are created or removed by the next XupdatePathPosition.
        if (wireTag)
            for (auto* label : { startTagLabel.get(), endTagLabel.get() })
                if (label != nullptr)
                {
                    label->setText (wireTagName, dontSendNotification);
                    label->setTooltip (wireTagName);
                }
    }

    // The read may have moved bends or changed their number, so the thumbs of a selected link are
    // built anew. An unselected link loses any it still had.
    xsetThumbVisible (XisSelected());
}

void XGUILink::XupdateToDataModel()
{
    XGUIComponent::XupdateToDataModel();

    auto* link = xgetModelLink();
    if (link == nullptr)
        return;

    // The tag state and its name are not written back: they are changed in the model first, and
    // the view only reads them. All the other route data goes from here to the model.
    link->XsetStartPoint (startX, startY);
    link->XsetEndPoint (endX, endY);
    link->XsetLinkType (linkType);
    link->XsetLinkBehavior (linkBehavior);
    link->XsetLinkPositioned (linkPositioned);
    for (int i = 0; i < jlimit (0, (int) C_maxPoints, numberOfPoints); ++i)
        link->XsetPoints (i, pointsX[i], pointsY[i]);
}

void XGUILink::XinstantiateGUIChildObject()
{
    XobtainDataFromModel();
    // A link that was never routed gets its shape here if both block views are known. If they are
    // not, xautoRouteLink returns without a change, and XreConnectGUILinks routes the link once it
    // has found them.
    if (linkType == KorvelLinkTypeNone)
        xautoRouteLink();
    XupdatePathPosition();
}

void XGUILink::XunInstantiateGUIChildObject() {}

void XGUILink::XrefreshGUIObject()
{
    // Both calls are made before either result is tested, since each moves its own end; joining
    // them in one condition would skip the second. Each one that succeeds rebuilds the path, so
    // the extra rebuild is needed only when neither end was found.
    const bool startFound = XupdateStartPointPosition();
    const bool endFound = XupdateEndPointPosition();
    if (! startFound && ! endFound)
        XupdatePathPosition();
}

XComponent* XGUILink::XgetGUIContainerComponent()
{
    // The parent is the point view that owns this link, and it knows the container. The answer is
    // kept once it is found; while there is none, every call asks the parent again.
    if (guiContainer == nullptr)
        if (auto* parentView = dynamic_cast<XGUIComponent*> (XgetParent()))
            guiContainer = parentView->XgetGUIContainerComponent();
    return guiContainer;
}

//==============================================================================
unsigned short XGUILink::XgetSourceCompID()
{
    // The model's value wins and refreshes the copy held here; without a model link the last known
    // value is returned. The three getters below work the same way, so a call can change the field
    // that it reads.
    if (auto* link = xgetModelLink())
        sourceCompID = link->XgetSourceCompID();
    return sourceCompID;
}

int XGUILink::XgetSourceIndex()
{
    if (auto* link = xgetModelLink())
        sourceIndex = link->XgetSourceIndex();
    return sourceIndex;
}

unsigned short XGUILink::XgetDestCompID()
{
    if (auto* link = xgetModelLink())
        destCompID = link->XgetDestCompID();
    return destCompID;
}

int XGUILink::XgetDestIndex()
{
    if (auto* link = xgetModelLink())
        destIndex = link->XgetDestIndex();
    return destIndex;
}

//==============================================================================
bool XGUILink::XreConnectGUILinks()
{
    // Finds both block views by ID among the editor's children. The source view is just
    // remembered, because the owning point view already holds the link; the destination must also
    // take the link into one of its points. False means that an end named by the model could not
    // be connected.
    auto* container = dynamic_cast<XBaseContainer*> (XgetGUIContainerComponent());
    if (container == nullptr || dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent()) == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGUILink::XreConnectGUILinks: Error connecting GUI link. No editor found!");
        return false;
    }

    const auto sourceID = XgetSourceCompID();
    if (sourceID != 0)
    {
        auto* found = dynamic_cast<XGUIConnectivityComponent*> (container->XgetChildComponent (sourceID));
        if (found == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XGUILink::XreConnectGUILinks: Source Component Not found for ID :" + String ((int) sourceID));
            return false;
        }
        if (sourceComponentView != nullptr && sourceComponentView != found)
            XLogger::Xlog (XLogLevelWarning, "XGUILink::XreConnectGUILinks: Reconnecting with a different source object");
        sourceComponentView = found;
    }

    const auto destID = XgetDestCompID();
    // A link without a destination is no error. The method ends here and leaves any destination
    // view already held as it was.
    if (destID == 0)
        return true;

    const String id ((int) destID);
    auto* found = dynamic_cast<XGUIConnectivityComponent*> (container->XgetChildComponent (destID));
    if (found == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGUILink::XreConnectGUILinks: Destination Component Not found for ID :" + id);
        return false;
    }
    if (destComponentView != nullptr && destComponentView != found)
        XLogger::Xlog (XLogLevelWarning, "XGUILink::XreConnectGUILinks: Reconnecting with a different destination object");

    // The point it was attached to lets it go first: a point that kept a link attached elsewhere
    // would hold it after it is deleted.
    if (destComponentView != nullptr)
    {
        // This also happens when the same block is found again, so the point does not take the
        // link for a second one. It has to come before XgetDestIndex below, which overwrites
        // destIndex with the model's value: the old point is found by the index still held here.
        xdetachDestination (destIndex);
        destComponentView = nullptr;
    }

    const int index = XgetDestIndex();
    auto* point = found->XgetInputGUIPointObject (index);
    if (point == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGUILink::XreConnectGUILinks: Input point index Not found for ID :" + id);
        return false;
    }

    // The role is chosen by the behaviour of the destination point, not by that of the link.
    // xdetachDestination makes the same choice, and the two must stay in step or a point would
    // keep a link that is gone.
    switch (point->XgetIOBehavior())
    {
        case KorvelIOBehaviorInput:
            // A point that already has its input link keeps it and answers true all the same: a
            // link it does not hold must not take its block for its destination, or it would
            // keep that block after the block is gone.
            if (! found->XconnectInputPoint (index, this) || point->XgetInputLink() != this)
            {
                XLogger::Xlog (XLogLevelError, "XGUILink::XreConnectGUILinks: Error connecting inputs for destination object :" + id);
                return false;
            }
            break;

        case KorvelIOBehaviorInOut:
            if (! found->XconnectInOutDestPoint (index, this) || ! point->XgetInOutDestLinks().contains (this))
            {
                XLogger::Xlog (XLogLevelError, "XGUILink::XreConnectGUILinks: Error connecting inout for destination object :" + id);
                return false;
            }
            break;

        default:
            XLogger::Xlog (XLogLevelError, "XGUILink::XreConnectGUILinks: Invlid type. Error connecting inputs for destination ID :" + id);
            return false;
    }

    // Set only once the point really holds the link. After a failed attempt above it stays null,
    // so the methods that follow or detach the destination do nothing.
    destComponentView = found;

    // A link shown before its ends were known (a document being opened shows its links before
    // it reconnects them) routes itself now when it was never routed, and follows its points.
    if (getParentComponent() != nullptr)
    {
        if (linkType == KorvelLinkTypeNone)
            xautoRouteLink();
        XrefreshGUIObject();
    }
    return true;
}

//==============================================================================
bool XGUILink::XupdateStartPointPosition()
{
    int x = 0, y = 0;
    bool found = false;
    if (sourceComponentView != nullptr)
    {
        // The in-out point at which an in-out link starts is looked up among the input points of
        // its block, so only a plain output link asks for an output position. With another
        // behaviour nothing is found, and the start stays where it was.
        if (linkBehavior == KorvelLinkBehaviorOutput)
            found = sourceComponentView->XgetOutputPointContainerPosition (sourceIndex, x, y);
        else if (linkBehavior == KorvelLinkBehaviorInOut)
            found = sourceComponentView->XgetInputPointContainerPosition (sourceIndex, x, y);
    }

    if (! found)
        return false;

    XUtility::XsnapToLowerGrid (x, y);
    startX = x;
    startY = y;
    // The first segment is kept level by giving the first bend the height of the start. If the
    // start moves from y 50 to y 70, a first bend at (90, 50) goes to (90, 70), and the other
    // bends keep their places.
    if (numberOfPoints > 0)
        pointsY[0] = startY;

    // Tested after the new start is stored, because the answer depends on where the ends now are.
    // The path and then the model follow last, so both get the final route, adjusted or not.
    if (xautoAdjustRequired())
        xautoRouteLink();
    XupdatePathPosition();
    XupdateToDataModel();
    return true;
}

bool XGUILink::XupdateEndPointPosition()
{
    int x = 0, y = 0;
    if (destComponentView == nullptr || ! destComponentView->XgetInputPointContainerPosition (destIndex, x, y))
        return false;

    XUtility::XsnapToLowerGrid (x, y);
    endX = x;
    endY = y;
    // The last bend takes the height of the end, which keeps the last segment level. With three
    // bends this is index 2. The limit keeps the index inside the array even when the count is too
    // large.
    if (numberOfPoints > 0)
        pointsY[jlimit (1, (int) C_maxPoints, numberOfPoints) - 1] = endY;

    if (xautoAdjustRequired())
        xautoRouteLink();
    XupdatePathPosition();
    XupdateToDataModel();
    return true;
}

//==============================================================================
bool XGUILink::xautoAdjustRequired()
{
    // The saved shape is handed to the test and written back afterwards, as the test may change
    // it. Calling this is therefore not a pure question: it can alter what a later routing finds
    // as the saved shape.
    auto saved = xgetSavedRoute();
    const bool required = xgetRoute().XautoAdjustRequired (saved);
    xsetSavedRoute (saved);
    return required;
}

void XGUILink::xautoRouteLink()
{
    if (sourceComponentView == nullptr || destComponentView == nullptr)
        return;

    int sx = 0, sy = 0, ex = 0, ey = 0;
    // Both positions are found before any field changes. If one of them is missing, the link keeps
    // its old ends and bends as a whole.
    if (! destComponentView->XgetInputPointContainerPosition (XgetDestIndex(), ex, ey))
        return;

    bool startFound = false;
    if (linkBehavior == KorvelLinkBehaviorOutput)
        startFound = sourceComponentView->XgetOutputPointContainerPosition (XgetSourceIndex(), sx, sy);
    else if (linkBehavior == KorvelLinkBehaviorInOut)
        startFound = sourceComponentView->XgetInputPointContainerPosition (XgetSourceIndex(), sx, sy);
    if (! startFound)
        return;

    XUtility::XsnapToLowerGrid (sx, sy, ex, ey);
    startX = sx;
    startY = sy;
    endX = ex;
    endY = ey;

    // A link never routed keeps no bends, whatever its positioned flag says.
    const bool keep = linkPositioned && linkType != KorvelLinkTypeNone && ! xautoAdjustRequired();
    // The copy is taken after the new ends are stored, so a new shape is chosen between the points
    // as they stand now.
    auto route = xgetRoute();
    if (! keep)
    {
        XGUILinkViewLanes lanes (*sourceComponentView, *destComponentView);
        auto saved = xgetSavedRoute();
        route.XchooseShape (linkBehavior == KorvelLinkBehaviorInOut, lanes, saved);
        xsetSavedRoute (saved);
        // From here on the link counts as placed: later calls keep its bends, including those the
        // user has moved, until xautoAdjustRequired says that they no longer fit.
        linkPositioned = true;
    }
    // Bends that were kept are put on the grid too, not just those of a new shape. The model is
    // written below, but the path is not rebuilt: that is left to the caller.
    route.XsnapBendsToGrid();
    xsetRoute (route);
    XupdateToDataModel();
}

//==============================================================================
void XGUILink::XupdatePathPosition()
{
    const auto ends = Point<int> (jmin (startX, endX), jmin (startY, endY));
    minX = ends.x;
    minY = ends.y;

    auto* surface = xgetEditorSurface();
    // Without an editor there is nowhere to put labels, so the path and the bounds stay as they
    // were. The corner above has already been updated.
    if (surface == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGUILink->XupdatePathPosition : Null container to show label");
        return;
    }

    const auto route = xgetRoute();
    if (wireTag)
    {
        if (startTagLabel == nullptr)
            startTagLabel = xmakeTagLabel (*surface);
        if (endTagLabel == nullptr)
            endTagLabel = xmakeTagLabel (*surface);
        // Each label is centred on the height of its end by moving it up half its own height. The
        // start label lies beyond the stub to the right of the start; the end label begins
        // C_tagHitLength to the left of the end. Ends read from a file may be extreme, hence
        // xlinkViewPlace.
        startTagLabel->setBounds (xlinkViewPlace (startX, XGUILinkRoute::C_tagStubLength),
                                  xlinkViewPlace (startY, -XGUILinkRoute::C_tagLabelHeight / 2),
                                  XGUILinkRoute::C_tagLabelWidth, XGUILinkRoute::C_tagLabelHeight);
        endTagLabel->setBounds (xlinkViewPlace (endX, -XGUILinkRoute::C_tagHitLength),
                                xlinkViewPlace (endY, -XGUILinkRoute::C_tagLabelHeight / 2),
                                XGUILinkRoute::C_tagLabelWidth, XGUILinkRoute::C_tagLabelHeight);
    }
    else
    {
        const auto corner = route.XgetTopLeft();
        minX = corner.x;
        minY = corner.y;
        // A link turned back into a wire loses its labels here, which also takes them off the
        // editor surface.
        startTagLabel.reset();
        endTagLabel.reset();
    }

    path = route.XgetPath (wireTag).createPathWithRoundedCorners (C_cornerRadius);
    // The bounds are computed from the route, while paint shifts the path by the view's position.
    // Leaving this out after a new path would draw the link clipped to the old rectangle.
    xfitBoundsToPath();

    // During a drag the thumbs are moved, not rebuilt. Otherwise they are placed when the link is
    // selected and again at the end of a move.
    if (C_splittingLink || C_movingSingleCorner)
        xupdateThumbPosition();
}

std::unique_ptr<Label> XGUILink::xmakeTagLabel (Component& surface)
{
    auto label = std::make_unique<Label>();
    // The colour is right for the moment of creation; xsetThumbVisible changes it on later
    // selection changes. The surface only shows the label, while the returned pointer owns it.
    label->setColour (Label::backgroundColourId, Colour (XisSelected() ? C_linkTagSelectedColour : C_linkTagColour));
    label->setColour (Label::textColourId, Colour (C_linkTagTextColour));
    label->setText (wireTagName, dontSendNotification);
    label->setTooltip (wireTagName);
    label->setJustificationType (Justification::centred);
    label->setBorderSize ({});
    label->setFont (Font ((float) XGUILinkRoute::C_tagLabelHeight));
    label->setAlwaysOnTop (true);
    surface.addAndMakeVisible (*label);
    return label;
}

void XGUILink::xfitBoundsToPath()
{
    // The view covers the route and a margin around it; the path itself stays in editor
    // coordinates and paint moves it by the view's position.
    // Coordinates from a file may lie anywhere: the corners are kept inside the int range.
    const auto route = xgetRoute();
    // Wider than int, because the margin is taken off and added below: a left edge at the lowest
    // int minus the margin would overflow.
    int64 left = jmin (route.startX, route.endX), top = jmin (route.startY, route.endY);
    int64 right = jmax (route.startX, route.endX), bottom = jmax (route.startY, route.endY);
    for (int i = 0; i < route.count; ++i)
    {
        left = jmin (left, (int64) route.x[i]);
        top = jmin (top, (int64) route.y[i]);
        right = jmax (right, (int64) route.x[i]);
        bottom = jmax (bottom, (int64) route.y[i]);
    }
    // Limited twice: first to the int range, so that the conversion keeps the value, then by
    // xlinkViewPlace to the range for views. A left edge of -2147483648 minus the margin becomes
    // -2147483648 and then -536870912.
    const auto limit = [] (int64 value) { return xlinkViewPlace ((int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(), value), 0); };
    setBounds (Rectangle<int>::leftTopRightBottom (limit (left - C_hitMargin), limit (top - C_hitMargin),
                                                   limit (right + C_hitMargin), limit (bottom + C_hitMargin)));
    // A bend can move inside the same rectangle, and setBounds does not repaint when nothing about
    // the bounds changes.
    repaint();
}

void XGUILink::paint (Graphics& g)
{
    // The path is in editor coordinates, the drawing in those of the view. For a view at (290,
    // 190), a path point at (300, 200) is drawn at (10, 10).
    g.addTransform (AffineTransform::translation ((float) -getX(), (float) -getY()));
    g.setFillType (strokeFill);
    g.strokePath (path, strokeType);
}

void XGUILink::setStrokeFill (const FillType& fill)
{
    strokeFill = fill;
    repaint();
}

void XGUILink::setStrokeThickness (float thickness)
{
    strokeType.setStrokeThickness (thickness);
    repaint();
}

//==============================================================================
void XGUILink::xsetThumbVisible (bool visible)
{
    // Taking the thumbs away needs no editor: an editor being destroyed deselects its links
    // when it no longer answers as an editor.
    if (! visible)
    {
        for (auto& thumb : thumbs)
            thumb.reset();
        // The labels stay when the link is deselected, since they are how a tagged link is shown;
        // they just go back to the plain tag colour.
        for (auto* label : { startTagLabel.get(), endTagLabel.get() })
            if (label != nullptr)
                label->setColour (Label::backgroundColourId, Colour (C_linkTagColour));
        return;
    }

    // A straight wire wants no thumb, editor or not.
    if (numberOfPoints <= 0 && ! wireTag)
    {
        for (auto& thumb : thumbs)
            thumb.reset();
        return;
    }

    auto* surface = xgetEditorSurface();
    if (surface == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGUILink->xsetThumbVisible : Null container to show Thumb");
        return;
    }

    if (wireTag)
    {
        // A tagged link shows its selection by the colour of its labels, so thumbs left from its
        // time as a wire are removed.
        for (auto& thumb : thumbs)
            thumb.reset();
        for (auto* label : { startTagLabel.get(), endTagLabel.get() })
            if (label != nullptr)
                label->setColour (Label::backgroundColourId, Colour (C_linkTagSelectedColour));
        return;
    }

    for (int i = 0; i < C_maxPoints; ++i)
    {
        thumbs[i].reset();
        if (i >= numberOfPoints)
            continue;

        // Every bend gets a thumb, selected or not, so that later a change of the selection flag
        // needs only a change of visibility. The thumb reports to XperformThumbAction of this
        // view.
        thumbs[i] = std::make_unique<XGUIThumb> (KorvelThumbMove, Colour (C_linkThumbColour), C_thumbSize, C_thumbSize, this);
        thumbs[i]->XsetThumbData (i);
        // Moved by half its size, so that the thumb's centre, not its corner, lies on the bend.
        thumbs[i]->XsetPosition (xlinkViewPlace (pointsX[i], -C_thumbSize / 2), xlinkViewPlace (pointsY[i], -C_thumbSize / 2));
        // Added without being shown; the flag of its bend decides below whether it appears.
        surface->addChildComponent (*thumbs[i]);
        thumbs[i]->toFront (false);
        thumbs[i]->setVisible (pointSelected[i]);
    }
}

void XGUILink::xupdateThumbPosition()
{
    // Moves and shows existing thumbs and never creates or deletes one. It can therefore run in
    // the middle of a drag without destroying the thumb under the mouse.
    for (int i = 0; i < C_maxPoints; ++i)
    {
        if (thumbs[i] == nullptr)
            continue;
        const bool inUse = i < numberOfPoints;
        thumbs[i]->setVisible (inUse && pointSelected[i]);
        if (inUse)
            thumbs[i]->XsetPosition (xlinkViewPlace (pointsX[i], -C_thumbSize / 2), xlinkViewPlace (pointsY[i], -C_thumbSize / 2));
    }
}

void XGUILink::xhideShowThumbs (bool show)
{
    for (int i = 0; i < C_maxPoints; ++i)
        if (thumbs[i] != nullptr)
            thumbs[i]->setVisible (show && i < numberOfPoints && pointSelected[i]);
}

//==============================================================================
void XGUILink::XsetSelectState (bool selected)
{
    // Compared before the base class takes the new state, after which the difference would be
    // lost. When nothing changed the thumbs are not rebuilt, so code that alters bend flags on a
    // link already selected has to refresh them itself.
    const bool changed = selected != XisSelected();
    XGUIComponent::XsetSelectState (selected);
    if (! changed)
        return;

    // The bend flags are not set here: whoever asked for the selection has set them before.
    // Deselecting, in contrast, clears them all.
    if (selected)
        allPointsSelected = xgetRoute().XallSelected();
    else
    {
        for (auto& bend : pointSelected)
            bend = false;
        allPointsSelected = false;
    }
    xsetThumbVisible (selected);
}

void XGUILink::XselectStartPoint (bool selected)
{
    startSelected = selected;
    // The deselect request goes out only when neither end is selected. With both selected,
    // releasing the start still sends a select request; releasing the end after that sends the
    // deselect request. XselectEndPoint follows the same rule.
    if (! startSelected && ! endSelected)
        xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndDeSelectRequestHandler (this); });
    else
        xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndSelectRequestHandler (this); });
}

void XGUILink::XselectEndPoint (bool selected)
{
    endSelected = selected;
    if (! startSelected && ! endSelected)
        xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndDeSelectRequestHandler (this); });
    else
        xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndSelectRequestHandler (this); });
}

void XGUILink::XselectAllPoints (bool selected)
{
    // Changes the flags alone, no thumbs and no request. Callers set them before they ask for the
    // selection, so that XsetSelectState and the thumbs it builds find the right bends.
    for (int i = 0; i < C_maxPoints; ++i)
        if (i < numberOfPoints)
            pointSelected[i] = selected;
}

void XGUILink::xrequestSelect (const std::function<void (XGUIComponentListener&)>& linkRequest)
{
    // A single request is always framed by a start and an end request. For a group, the caller
    // frames the requests itself with the Start and End MultipleSelect methods and sends one
    // request per link between them.
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
    xcallEditListeners (linkRequest);
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
}

void XGUILink::XtriggerContainerSelect()
{
    XselectAllPoints (true);
    xrequestSelect ([this] (XGUIComponentListener& l) { l.XguiLinkSingleSelectRequestHandler (this); });
}

void XGUILink::XtriggerContainerToggleSelect()
{
    // XisSelected still gives the state before the toggle, so its opposite is the state that the
    // link is about to take.
    XselectAllPoints (! XisSelected());
    xrequestSelect ([this] (XGUIComponentListener& l) { l.XguiLinkToggleSelectRequestHandler (this); });
}

void XGUILink::XtriggerContainerDeSelect()
{
    XselectAllPoints (false);
    xrequestSelect ([this] (XGUIComponentListener& l) { l.XguiLinkDeSelectRequestHandler (this); });
}

void XGUILink::XtriggerContainerStartMultipleSelect()
{
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
}

void XGUILink::XtriggerContainerMulitpleSelect()
{
    xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiLinkMultipleSelectRequestHandler (this); });
}

void XGUILink::XtriggerContainerEndMultipleSelect()
{
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
}

void XGUILink::XtriggerContainerAutoSelectNewComponent (bool)
{
    XLogger::Xlog (XLogLevelError, "XGUILink::XtriggerContainerAutoSelectNewComponent: Should not be called. Programming error!");
}

void XGUILink::XtriggerContainerMultiObjectUndo (bool)
{
    XLogger::Xlog (XLogLevelError, "XGUILink::XtriggerContainerMultiObjectUndo: Should not be called. Programming error!");
}

//==============================================================================
bool XGUILink::XcheckMultipleSelect (int left, int top, int right, int bottom, bool window)
{
    auto route = xgetRoute();
    const bool taken = route.XselectInBand (left, top, right, bottom, window);
    // The flags are stored even when the band took nothing, because the selection test works on
    // the copy. The request below comes without its start and end frame.
    xsetRoute (route);
    if (taken)
        xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiLinkMultipleSelectRequestHandler (this); });
    return taken;
}

void XGUILink::XcalculateBoundingBox (int& boxMinX, int& boxMinY, int& boxMaxX, int& boxMaxY, int&, int&, int&, int&)
{
    if (startSelected)
    {
        boxMinX = jmin (boxMinX, startX);
        boxMinY = jmin (boxMinY, startY);
    }
    if (endSelected)
    {
        boxMaxX = jmax (boxMaxX, endX);
        boxMaxY = jmax (boxMaxY, endY);
    }
    for (int i = 0; i < jlimit (0, (int) C_maxPoints, numberOfPoints); ++i)
        if (pointSelected[i])
        {
            boxMinX = jmin (boxMinX, pointsX[i]);
            boxMinY = jmin (boxMinY, pointsY[i]);
        }
}

//==============================================================================
void XGUILink::XpopupMenuCallback (int result, XGUILink* view)
{
    // The menu is asynchronous and the link may be deleted while it is open; the safe pointer then
    // gives null here and the choice is dropped.
    if (view != nullptr)
        view->XperformPopupAction (result);
}

bool XGUILink::XpreparePopup (PopupMenu* menu)
{
    if (menu != nullptr && XgetGUIOperatingMode() != KorvelGUIRunTimeMode && XisSupportDragAndDrop())
    {
        auto* link = xgetModelLink();
        // A tag belongs to one link, so its items appear only when this is the sole selected link;
        // deleting is offered for larger selections too. In run-time mode, or without drag and
        // drop, only the base class adds items.
        if (xisOnlySelectedLink() && link != nullptr && link->XsupportWireTag())
        {
            if (wireTag)
                menu->addItem (C_linkResumeWireItem, XLabelText::XgetLabel (C_linkResumeWireLabel));
            else
                menu->addItem (C_linkBreakIntoTagItem, XLabelText::XgetLabel (C_linkBreakIntoTagLabel));
            menu->addSeparator();
        }
        menu->addItem (C_linkDeleteItem, XLabelText::XgetLabel (C_linkDeleteLabel));
    }

    XGUIComponent::XpreparePopup (menu);
    return true;
}

void XGUILink::xwarnNameInUse (const String& name)
{
    XMessageBox::XshowWarningMessage ("\"" + name + "\" " + XLiteral::XgetString (C_linkTagInUseMessage));
}

void XGUILink::xaskWireTagName()
{
    auto* link = xgetModelLink();
    if (link == nullptr)
        return;

    String name;
    // When the source already has a tag, its name is used for this link as well, with no question
    // and no test for use elsewhere: here sharing the name is intended. The view's own tag fields
    // are not set; they follow with the next read from the model.
    if (link->XsourceHasLinkTag (name))
    {
        link->XsetWireTag (true, name);
        return;
    }

    // Cancelling the input leaves the link a wire. A name that is refused does too, after the
    // warning, and the user is not asked again.
    if (! XMessageBox::XgetUserStringInput (XLiteral::XgetString (C_linkTagTitleMessage), XLiteral::XgetString (C_linkTagPromptMessage),
                                            name, false))
        return;

    if (link->XcheckLinkTagName (name))
        link->XsetWireTag (true, name);
    else
        xwarnNameInUse (name);
}

void XGUILink::XperformPopupAction (int id)
{
    switch (id)
    {
        case C_linkDeleteItem:
            // The request names no link, so it relies on the selection. The right click that
            // opened the menu has selected this link beforehand.
            xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentDeleteRequestHandler(); });
            break;

        case C_linkBreakIntoTagItem:
            xaskWireTagName();
            break;

        case C_linkResumeWireItem:
            if (auto* link = xgetModelLink())
                link->XsetWireTag (false, {});
            break;

        default:
            XGUIComponent::XperformPopupAction (id);
            break;
    }
}

bool XGUILink::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (id != XLink::C_tagNameProperty)
        return XGUIComponent::XupdatePropertyAttributes (id, value);

    auto* link = xgetModelLink();
    if (link == nullptr)
        return false;

    // The answer tells whether the name was taken, so that the grid can show the old one again.
    String name = value.toString();
    // The name must pass the check and also be accepted by the model. Only then is the document
    // marked as modified, so a refused name leaves no trace.
    if (link->XcheckLinkTagName (name) && link->XapplyLinkTagName (name))
    {
        link->XpropagateParentModifiedState (true);
        return true;
    }

    xwarnNameInUse (name);
    return false;
}

//==============================================================================
void XGUILink::XdeleteLinkFromDataModel()
{
    if (sourceComponentView == nullptr)
        return;

    // The point view that owns this view made it from its own model point's links: it is asked
    // first, whatever source index a file gave the link.
    auto* point = dynamic_cast<XGUIIO*> (XgetParent());
    bool inOut = linkBehavior == KorvelLinkBehaviorInOut;
    // The owner's lists overrule the behaviour held by the link. Only when neither list has the
    // view is the point looked up by the source index, among input points for an in-out link and
    // among output points otherwise.
    if (point != nullptr && point->XgetOutputLinks().contains (this))
        inOut = false;
    else if (point != nullptr && point->XgetInOutSourceLinks().contains (this))
        inOut = true;
    else
        point = inOut ? sourceComponentView->XgetInputGUIPointObject (sourceIndex)
                      : sourceComponentView->XgetOutputGUIPointObject (sourceIndex);
    if (point == nullptr)
        return;

    // The model deletes the link and reports this to the point view, which owns and deletes this
    // view. The view may be gone when the call returns, so nothing after it may use a member.
    if (inOut)
        point->XdeleteInputAndOutputLinkFromDataModel (XgetDataModel());
    else
        point->XdeleteOutputLinkFromDataModel (XgetDataModel());
}

bool XGUILink::xdetachDestination (int index)
{
    // The end is detached in the role it was attached in (XreConnectGUILinks): by the behaviour
    // of the destination point, not of the link. An in-out link may end at a plain input point,
    // which would otherwise keep the link after it is gone.
    auto* point = destComponentView->XgetInputGUIPointObject (index);
    // The caller must have checked that there is a destination view. A point that is not found is
    // handled like a plain input point, and the block's answer tells whether anything was
    // detached.
    if (point != nullptr && point->XgetIOBehavior() == KorvelIOBehaviorInOut)
        return destComponentView->XdisconnectInOutDestPoint (index, this);
    return destComponentView->XdisconnectInputPoint (index, this);
}

bool XGUILink::xdetachSource (int index)
{
    // The owner point view made this view from its own links: it is detached from there, whatever
    // source index a file gave the link (a point at that index may be another, or gone).
    // The list it is in decides, not the behaviour a file gave the link.
    const bool inOut = linkBehavior == KorvelLinkBehaviorInOut;
    if (auto* owner = dynamic_cast<XGUIIO*> (XgetParent()))
    {
        if (owner->XgetOutputLinks().contains (this))
            return owner->XremoveOutputLink (this);
        if (owner->XgetInOutSourceLinks().contains (this))
            return owner->XremoveInOutSourceLink (this);
    }

    // Reached when the parent is no point view or does not list this link. Then the source block
    // is asked by index, and without a source block there is nothing to detach from.
    if (sourceComponentView == nullptr)
        return false;
    return inOut ? sourceComponentView->XdisconnectInOutSourcePoint (index, this)
                 : sourceComponentView->XdisconnectOutputPoint (index, this);
}

void XGUILink::XdisconnectGUIComponent()
{
    // Each end is detached before its fields are cleared, because the detaching needs the view and
    // the index. The indices held here are used rather than the model's. Afterwards no point
    // refers to the link, but the view itself still exists and its owner has to delete it.
    if (destComponentView != nullptr)
        xdetachDestination (destIndex);
    destCompID = 0;
    destIndex = 0;
    destComponentView = nullptr;

    // The owner lets go even when the source block was never found (a file may name none).
    xdetachSource (sourceIndex);
    sourceCompID = 0;
    sourceIndex = 0;
    sourceComponentView = nullptr;
}

bool XGUILink::xdisconnectSource()
{
    // Takes the index from the model when there is one. Unlike XdisconnectGUIComponent it leaves
    // the source fields as they are and reports a failure, so the caller can react.
    const bool done = xdetachSource (XgetSourceIndex());
    if (! done)
        XLogger::Xlog (XLogLevelError, "XGUILink::xdisconnectSource: Error removing source connection of link");
    return done;
}

bool XGUILink::xdisconnectDestination()
{
    bool done = false;
    if (destComponentView != nullptr)
    {
        done = xdetachDestination (XgetDestIndex());
    }
    if (! done)
        XLogger::Xlog (XLogLevelError, "XGUILink::xdisconnectDestination: Error removing destination connection of link");
    return done;
}

//==============================================================================
bool XGUILink::XhighlightLinkLoop (XGUIComponent* target, bool show, unsigned int mark)
{
    // The search runs on through the destination block, with the mark passed along unchanged.
    // False means that the target was reached, so this link lies on the loop; it is coloured on
    // the way back and passes false to its caller. A link without a destination cannot close a
    // loop. The same walk with show false restores the plain look.
    if (destComponentView != nullptr && ! destComponentView->XhighlightLinkLoop (target, show, mark))
    {
        XshowLinkLoop (show);
        return false;
    }
    return true;
}

void XGUILink::XshowLinkLoop (bool show)
{
    setStrokeFill (FillType (Colour (show ? C_linkLoopColour : C_linkPlainColour)));
    setStrokeThickness (show ? C_linkLoopThickness : C_linkPlainThickness);
}

bool XGUILink::XisSourceSideVerticalPositionUsed (int x)     { return xgetRoute().XisSourceSideVerticalPositionUsed (x); }
bool XGUILink::XisDestSideVerticalPositionUsed (int x)       { return xgetRoute().XisDestSideVerticalPositionUsed (x); }
bool XGUILink::XisSourceSideHorizontalPositionUsed (int y)   { return xgetRoute().XisSourceSideHorizontalPositionUsed (y); }
bool XGUILink::XisDestSideHorizontalPositionUsed (int y)     { return xgetRoute().XisDestSideHorizontalPositionUsed (y); }

//==============================================================================
void XGUILink::mouseDown (const MouseEvent& event)
{
    if (event.mods.isPopupMenu())
    {
        // The link is selected before the menu is built, because XpreparePopup offers the tag
        // items only for the sole selected link.
        xrequestSelect ([this] (XGUIComponentListener& l) { l.XguiLinkSingleSelectRequestHandler (this); });
        PopupMenu menu;
        if (XpreparePopup (&menu))
        {
            Component::SafePointer<XGUILink> safe (this);
            menu.showMenuAsync (PopupMenu::Options(), [safe] (int result) { XpopupMenuCallback (result, safe.getComponent()); });
        }
        return;
    }

    if (! event.mods.isLeftButtonDown())
        return;

    // A toggle press ends here without recording a press position or starting a move.
    if (event.mods.isCtrlDown() || event.mods.isCommandDown())
    {
        XselectAllPoints (! XisSelected());
        xrequestSelect ([this] (XGUIComponentListener& l) { l.XguiLinkToggleSelectRequestHandler (this); });
        return;
    }

    // The event is relative to this view, the route to the editor, so the origin is added before
    // the two are compared.
    auto press = event.getPosition() + xgetEditorOrigin();
    auto route = xgetRoute();
    const int hits = route.XselectBendsNear (press.x, press.y);
    xsetRoute (route);

    for (int i = 0; i < hits; ++i)
    {
        C_splittingLink = true;
        // A press on a bend splits nothing, so no distance has been used up: the whole drag
        // distance counts as movement.
        splitDragX = splitDragY = 0;
        xrequestSelect ([this] (XGUIComponentListener& l) { l.XguiLinkSingleSelectRequestHandler (this); });
        xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
        C_movingSingleCorner = true;
        // Needed for a link that was already selected: XsetSelectState then returns early and
        // would leave the thumbs showing the bends chosen before.
        xsetThumbVisible (true);
    }

    if (hits == 0)
    {
        // Away from the bends the press takes the whole link. C_splittingLink stays as it was, so
        // a drag from here may split the segment instead of moving a bend.
        XselectAllPoints (true);
        xrequestSelect ([this] (XGUIComponentListener& l) { l.XguiLinkSingleSelectRequestHandler (this); });
    }

    // Kept for mouseDrag, which tests this place for a split and measures the new corner from it.
    XUtility::XsnapToGrid (press.x, press.y);
    pressX = press.x;
    pressY = press.y;
}

void XGUILink::mouseUp (const MouseEvent& event)
{
    // JUCE reports the buttons as they were just before the release, so the left button still
    // counts as down here.
    if (event.mods.isLeftButtonDown() && C_splittingLink)
    {
        C_splittingLink = false;
        xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
        pressX = pressY = 0;
        splitDragX = splitDragY = 0;
    }
    C_movingSingleCorner = false;
}

void XGUILink::mouseDrag (const MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    const int dx = event.getDistanceFromDragStartX();
    const int dy = event.getDistanceFromDragStartY();

    if (! C_splittingLink)
    {
        // More than C_splitDistance in either direction is needed, so a slightly shaky click does
        // not break the wire. A split also needs this to be the only selected link and a press at
        // a place where the route can be split.
        const bool farEnough = std::abs (dx) > XGUILinkRoute::C_splitDistance || std::abs (dy) > XGUILinkRoute::C_splitDistance;
        if (! xisOnlySelectedLink() || ! farEnough || ! xgetRoute().XcanSplitAt (pressX, pressY))
            return;

        C_splittingLink = true;
        splitDragX = splitDragY = 0;
        int cornerX = pressX + dx, cornerY = pressY + dy;
        XUtility::XsnapToGrid (cornerX, cornerY);
        if (xsplitLink (pressX, pressY, cornerX, cornerY))
        {
            // The distance so far is already in the new corner and must not be applied again. If
            // the split happens at dx 12 and the mouse goes on to dx 20, the next request moves
            // the bends by 8.
            splitDragX = dx;
            splitDragY = dy;
            XupdatePathPosition();
            xsetThumbVisible (true);
            xrequestSelect ([this] (XGUIComponentListener& l) { l.XguiLinkMultipleSelectRequestHandler (this); });
            // The move starts only now, with the new bends in place, because XstartMoveResize
            // records the coordinates from which later drags are measured.
            xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
        }
        return;
    }

    // The distance since the start of the move, not since the last event; XdragMoveResize relies
    // on this.
    const int moveX = dx - splitDragX, moveY = dy - splitDragY;
    xcallEditListeners ([moveX, moveY] (XGUIComponentListener& l) { l.XguiComponentDragRequestHandler (moveX, moveY, 0, 0); });
}

bool XGUILink::xsplitLink (int px, int py, int qx, int qy)
{
    auto route = xgetRoute();
    // A failed split drops the copy, and the link keeps its route.
    if (! route.Xsplit (px, py, qx, qy))
        return false;
    xsetRoute (route);
    return true;
}

bool XGUILink::hitTest (int x, int y)
{
    const auto at = Point<int> (x, y) + xgetEditorOrigin();
    const auto route = xgetRoute();
    bool nearBend = false;
    // The view's rectangle spans the whole route and may cover blocks and other links. Answering
    // false away from the wire lets the mouse reach what lies beneath.
    if (! route.XhitTest (at.x, at.y, wireTag, nearBend))
        return false;

    const bool splitAllowed = ! wireTag && ! nearBend && xisOnlySelectedLink() && route.XcanSplitAt (pressX, pressY);
    // The test doubles as the place where the cursor is chosen: copy for a possible split, the
    // four-way arrow where bends can be moved, and the normal one elsewhere.
    if (splitAllowed)
        setMouseCursor (MouseCursor::CopyingCursor);
    else if (allPointsSelected || nearBend)
        setMouseCursor (MouseCursor::UpDownLeftRightResizeCursor);
    else
        setMouseCursor (MouseCursor::NormalCursor);
    return true;
}

//==============================================================================
void XGUILink::XstartMoveResize()
{
    XGUIComponent::XstartMoveResize();
    // Thumbs are hidden for the length of the move and come back in XendMoveResize. The
    // coordinates and point indices recorded below stay fixed until then.
    xhideShowThumbs (false);
    moveStartX = startX;
    moveStartY = startY;
    moveEndX = endX;
    moveEndY = endY;
    moveSourceIndex = XgetSourceIndex();
    moveDestIndex = XgetDestIndex();
    for (int i = 0; i < C_maxPoints; ++i)
    {
        movePointsX[i] = pointsX[i];
        movePointsY[i] = pointsY[i];
    }
}

void XGUILink::XdragMoveResize (int dx, int dy, int, int, bool rebuild)
{
    auto route = xgetRoute();
    // Bends are placed from the recorded coordinates, so the offsets do not add up: drags of 10
    // and then 25 take a bend from x 100 to 125, not 135, before any snapping. With rebuild false,
    // the path is left for the caller to renew.
    const bool moved = route.XdragSelectedBends (xgetRecordedRoute(), dx, dy);
    xsetRoute (route);
    if (moved && rebuild)
        XupdatePathPosition();
}

void XGUILink::XdragStartEndPosition()
{
    bool moved = false;
    int x = 0, y = 0;

    // Follows the ends whose selection flag is set, using the point indices recorded at the start
    // of the move. An end that is not selected, or whose point is not found, stays where it is.
    if (startSelected && sourceComponentView != nullptr)
    {
        const bool found = linkBehavior == KorvelLinkBehaviorInOut
                               ? sourceComponentView->XgetInputPointContainerPosition (moveSourceIndex, x, y)
                               : sourceComponentView->XgetOutputPointContainerPosition (moveSourceIndex, x, y);
        if (found)
        {
            XUtility::XsnapToLowerGrid (x, y);
            startX = x;
            startY = y;
            if (numberOfPoints > 0)
                pointsY[0] = startY;
            moved = true;
        }
    }

    if (endSelected && destComponentView != nullptr && destComponentView->XgetInputPointContainerPosition (moveDestIndex, x, y))
    {
        XUtility::XsnapToLowerGrid (x, y);
        endX = x;
        endY = y;
        if (numberOfPoints > 0)
            pointsY[jlimit (1, (int) C_maxPoints, numberOfPoints) - 1] = endY;
        moved = true;
    }

    if (! moved)
        return;

    // Nothing is written to the model at each step unless the link has to be routed again;
    // XendMoveResize writes the final route.
    if (xautoAdjustRequired())
        xautoRouteLink();
    XupdatePathPosition();
}

void XGUILink::XendMoveResize()
{
    // Compared before bends are joined and before the record is cleared. A click without movement
    // gives equal coordinates and does not mark the document as modified.
    if (auto* link = xgetModelLink())
        if (xgetRoute().XcoordinatesDiffer (xgetRecordedRoute()))
            link->XpropagateParentModifiedState (true);

    XGUIComponent::XendMoveResize();

    // Joining comes before the write below, so the model gets the reduced route. xsetRoute has by
    // then hidden the thumbs of bends that were lost, and the calls below show just those still in
    // use.
    if (xcheckAndRejoinLink())
        XupdatePathPosition();

    XupdateToDataModel();
    xhideShowThumbs (true);
    xupdateThumbPosition();

    moveSourceIndex = moveDestIndex = 0;
    moveStartX = moveStartY = moveEndX = moveEndY = 0;
    for (int i = 0; i < C_maxPoints; ++i)
        movePointsX[i] = movePointsY[i] = 0;
}

bool XGUILink::xcheckAndRejoinLink()
{
    auto route = xgetRoute();
    // As with a split, the copy is stored only on success; false means that the bends are
    // unchanged and the path needs no rebuild.
    if (! route.Xrejoin())
        return false;
    xsetRoute (route);
    return true;
}

void XGUILink::XperformThumbAction (KorvelThumbType, KorvelThumbAction action, double dx, double dy, int)
{
    switch (action)
    {
        case KorvelThumbActionPress:
            // A thumb sends the same requests as a drag on the wire, so both go through the same
            // start, drag and end steps. Which thumb was used is not passed on: the selected bends
            // are the ones that move.
            xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
            break;
        case KorvelThumbActionRelease:
            xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
            break;
        case KorvelThumbActionDrag:
        {
            // The conversion cuts towards zero, so 3.7 becomes 3 and -3.7 becomes -3.
            const int moveX = (int) dx, moveY = (int) dy;
            xcallEditListeners ([moveX, moveY] (XGUIComponentListener& l) { l.XguiComponentDragRequestHandler (moveX, moveY, 0, 0); });
            break;
        }
        default:
            XLogger::Xlog (XLogLevelError, "XGUILink->XperformThumbAction : Invalid Thumb action:" + String ((int) action));
            break;
    }
}
