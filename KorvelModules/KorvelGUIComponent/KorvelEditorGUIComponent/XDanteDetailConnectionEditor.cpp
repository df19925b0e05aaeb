/*
 * Builds the Dante routing matrix and holds the helpers the other Dante routing editors use to
 * create, walk and find their device views. A new device gets a view through XaddRoutingView(),
 * and xlayoutDetailChild() then gives every view the full matrix size and its own start position
 * on the diagonal. When a view reports a channel point and a position, the editor searches the
 * other views for the opposite point there, either to return it or to create a link. Layout and
 * search both use the display order of XforEachRoutingView().
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteDetailConnectionEditor.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XDVDanteDetailGUIComponent.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemDanteConnectionDetailIO.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

namespace XDanteRoutingEditing
{
    // The order matters: the view is in the editor and has the editor as its listener before it is
    // placed and makes its children, so requests raised while they are made already reach the
    // editor.
    XDanteConnectionDetailDeviceGUIComponent* XaddRoutingView (XBaseEditor& editor, XBaseObject* child, int kind,
                                                               const std::function<void (XDanteConnectionDetailDeviceGUIComponent&)>& place)
    {
        if (dynamic_cast<XDanteConnectionDetailDevice*> (child) == nullptr)
            return nullptr;

        auto* made = XBaseObject::XcreateObject (kind, static_cast<XComponent*> (&editor), child);
        auto* view = dynamic_cast<XDanteConnectionDetailDeviceGUIComponent*> (made);
        if (view == nullptr)
        {
            // The factory may have made an object of another type, which nobody owns yet; deleting
            // null is harmless.
            delete made;
            return nullptr;
        }

        editor.XaddChild (view);
        view->XaddGUIComponentEditListener (&editor);
        if (place)
            place (*view);
        view->XinstantiateGUIChildObject();
        return view;
    }

    void XforEachRoutingView (XSelectableDisplay& editor, const std::function<void (XDanteConnectionDetailDeviceGUIComponent&)>& call)
    {
        for (auto* object : editor.XgetViewsInDataModelOrder())
            if (auto* view = dynamic_cast<XDanteConnectionDetailDeviceGUIComponent*> (object))
                call (*view);
    }

    // The kind test runs before the name comparison, so a view of another kind with the same
    // device name does not end the search.
    XDanteConnectionDetailDeviceGUIComponent* XfindRoutingView (XSelectableDisplay& editor, const String& name,
                                                                const std::function<bool (XDanteConnectionDetailDeviceGUIComponent&)>& kind)
    {
        if (name.isEmpty())
            return nullptr;
        for (auto* object : editor.XgetAllChildrenArray())
            if (auto* view = dynamic_cast<XDanteConnectionDetailDeviceGUIComponent*> (object))
                if (kind (*view) && view->XgetDanteDeviceName() == name)
                    return view;
        return nullptr;
    }

    // The two flags are passed by reference because the caller hands over its own members, which
    // this free function could not otherwise set.
    void XplainSettings (XSelectableDisplay& editor, bool& showLinkViews, bool& directionSensitiveBand, bool links)
    {
        editor.XclearBackgroundColour();
        editor.XsetShowGrid (false);
        directionSensitiveBand = false;
        showLinkViews = links;
    }
}

//==============================================================================
XDanteDetailConnectionEditor::XDanteDetailConnectionEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
    XDanteRoutingEditing::XplainSettings (*this, showLinkViews, directionSensitiveBand, true);
}

XDanteDetailConnectionEditor::~XDanteDetailConnectionEditor()
{
    xclearConnectionPoints();
}

void XDanteDetailConnectionEditor::xclearConnectionPoints()
{
    // Each mark leaves the component tree while its pointer is still valid, as clearing the
    // OwnedArray deletes them all.
    for (auto* mark : connectionMarks)
        removeChildComponent (mark);
    connectionMarks.clear();
}

int XDanteDetailConnectionEditor::XblockSize (int channels) noexcept
{
    // One pitch more than there are channels, plus the margin, and never under C_leastBlock before
    // the grid step. A negative count is treated as 0. The grid step changes size in place, so the
    // result can differ from the plain sum.
    int size = jmax (C_leastBlock, XDanteConnectionDetailDeviceGUIComponent::C_channelPitch * (jmax (0, channels) + 1) + C_blockMargin);
    XUtility::XsnapToHigherGrid (size);
    return size;
}

void XDanteDetailConnectionEditor::XchildAddedHandler (XBaseObject* child)
{
    // The size given here is only a starting value; the layout that follows replaces it with the
    // size of the whole matrix.
    if (XDanteRoutingEditing::XaddRoutingView (*this, child, C_matrixViewKind, [] (XDanteConnectionDetailDeviceGUIComponent& view)
        {
            view.XsetComponentPosition (0, 0);
            view.XsetComponentSize (C_initialWidth, C_initialHeight);
        }) != nullptr)
        xlayoutDetailChild();
}

void XDanteDetailConnectionEditor::xlayoutDetailChild()
{
    // Sizing the editor calls resized(), which lays out again: once is enough.
    if (layingOut)
        return;
    const ScopedValueSetter<bool> guard (layingOut, true);

    // Outputs run along x and inputs along y. With blocks of 50 x 50 and 80 x 60, the views start
    // at (10, 10) and (60, 60) and the matrix becomes 130 x 110.
    int x = 0, y = 0;
    Array<XDanteConnectionDetailDeviceGUIComponent*> views;
    XDanteRoutingEditing::XforEachRoutingView (*this, [&] (XDanteConnectionDetailDeviceGUIComponent& view)
    {
        view.XsetIOStartPosition (x + C_blockMargin, y + C_blockMargin);
        x += XblockSize (view.XgetDanteNumOfOutput());
        y += XblockSize (view.XgetDanteNumOfInput());
        views.add (&view);
    });

    // A second pass is needed because the totals are known only after every block was added up.
    for (auto* view : views)
    {
        view->XsetComponentSize (x, y);
        // Called explicitly because a reorder moves the start positions but leaves the totals the
        // same, and an unchanged size alone triggers no resized() in JUCE.
        view->resized();
    }
    setSize (x, y);
    // Link paths come last, when every view has its final start position and size, since a link
    // joins points of two views.
    for (auto* view : views)
        view->XupdateAllOutputLinkPathPosition();
}

void XDanteDetailConnectionEditor::resized()
{
    xlayoutDetailChild();
}

void XDanteDetailConnectionEditor::XguiComponentParentContainerRepaintRequestHandler()
{
    xlayoutDetailChild();
    repaint();
}

XDVDanteDetailGUIComponent* XDanteDetailConnectionEditor::xgetChildByName (const String& name)
{
    return dynamic_cast<XDVDanteDetailGUIComponent*> (XDanteRoutingEditing::XfindRoutingView (*this, name,
        [] (XDanteConnectionDetailDeviceGUIComponent& view) { return dynamic_cast<XDVDanteDetailGUIComponent*> (&view) != nullptr; }));
}

//==============================================================================
void XDanteDetailConnectionEditor::XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject* point, int x, int y, XBaseObject*& found)
{
    // Cleared first, so every early return leaves the caller with null instead of an old value.
    found = nullptr;
    auto* source = dynamic_cast<XGUISystemDanteConnectionDetailIO*> (point);
    if (source == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDanteDetailConnectionEditor::XguiComponentDanteLocateIOObjectRequestHandler: invalid IO object. Skipped!");
        return;
    }

    const int behaviour = source->XgetIOBehavior();
    if (behaviour != KorvelIOBehaviorInput && behaviour != KorvelIOBehaviorOutput)
        return;

    auto* own = source->XgetOwnerView();
    XDanteRoutingEditing::XforEachRoutingView (*this, [&] (XDanteConnectionDetailDeviceGUIComponent& view)
    {
        // The walk cannot be stopped, so later views are skipped once a point is found: the first
        // in display order wins. The source's own view is left out, so a device never finds
        // itself.
        if (found != nullptr || &view == own)
            return;
        found = behaviour == KorvelIOBehaviorInput ? view.XgetOutputPointAtPosition (x, y) : view.XgetInputPointAtPosition (x, y);
    });
}

void XDanteDetailConnectionEditor::XguiComponentDanteConnectionRequestHandler (XBaseObject* point, int x, int y)
{
    auto* source = dynamic_cast<XGUISystemDanteConnectionDetailIO*> (point);
    if (source == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDanteDetailConnectionEditor::XguiComponentDanteConnectionRequestHandler: invalid IO object. Skipped!");
        return;
    }

    const int behaviour = source->XgetIOBehavior();
    if (behaviour == KorvelIOBehaviorInOut)
        return;

    // The source fills one end of the link and its owner view the matching side; the walk below
    // looks for the other end. An input at (x, y) is the receiver and needs an output there, an
    // output needs an input.
    const bool input = behaviour == KorvelIOBehaviorInput;
    auto* own = source->XgetOwnerView();
    XGUIIO* receivePoint = input ? source : nullptr;
    XGUIIO* transmitPoint = input ? nullptr : source;
    XGUIConnectivityComponent* receivingView = input ? own : nullptr;
    XGUIConnectivityComponent* transmittingView = input ? nullptr : own;

    XDanteRoutingEditing::XforEachRoutingView (*this, [&] (XDanteConnectionDetailDeviceGUIComponent& view)
    {
        if (&view == own || (receivePoint != nullptr && transmitPoint != nullptr))
            return;
        if (input)
        {
            if (auto* found = view.XgetOutputPointAtPosition (x, y))
            {
                transmitPoint = found;
                transmittingView = &view;
            }
        }
        else if (behaviour == KorvelIOBehaviorOutput)
        {
            if (auto* found = view.XgetInputPointAtPosition (x, y))
            {
                receivePoint = found;
                receivingView = &view;
            }
        }
    });

    // Also catches a source that is neither input nor output: it was entered as the transmitter,
    // but no branch of the walk looked for a receiver.
    if (receivePoint == nullptr || transmitPoint == nullptr || receivingView == nullptr || transmittingView == nullptr)
        return;

    // The link is always created on the transmitting point, whichever end the request came from.
    transmitPoint->XcreateNewOutputLink (transmittingView->XgetComponentID(), transmitPoint->XgetPointIndex(),
                                         receivingView->XgetComponentID(), receivePoint->XgetPointIndex());
}
