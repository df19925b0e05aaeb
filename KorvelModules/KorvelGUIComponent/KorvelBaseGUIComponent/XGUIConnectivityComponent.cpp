/*
 * Owns the point views on a block's edges and keeps them matched to the connection points of its
 * data model. The views are made on initialisation and reconciled when the model is read again;
 * their counts and arrangements then drive minimum size, layout, labels and hit tests. Selection
 * requests from the points travel up to the block's edit listeners, which decide on them. Links
 * address a point by index to attach or detach, and ask the block for lanes to run through. The
 * two arrays hold owning raw pointers, so links must be detached before a view is deleted.
 */
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

// Integer division drops the remainder, so a value moves to the lane nearer zero: with a step of
// 10, 27 becomes 20 and -7 becomes 0.
int XGUIConnectivityComponent::xlaneGrid (int v) noexcept
{
    return v / C_laneStep * C_laneStep;
}

// Returns the first lane that used rejects, walking from start in the direction given by the sign
// of step. With start 190, step -10 and bound 160, the lanes 190, 180 and 170 are probed, and 160
// is the answer when all three are taken.
int XGUIConnectivityComponent::xsearchLane (const std::function<bool (int)>& used, int start, int step, bool hasBound, int bound,
                                            bool neverNegative)
{
    // At most 32 lanes are probed; a position at or past the bound is returned unprobed.
    int position = start;
    for (int probes = 0; probes < C_maxLaneProbes; ++probes)
    {
        // The sign of step decides which side of the bound still lies ahead; the bound itself is
        // excluded in both directions.
        const bool boundAhead = ! hasBound || (step > 0 ? position < bound : position > bound);
        if (! boundAhead || ! used (position))
            break;
        position += step;
    }
    // The clamp follows the search, so a walk that ends at -20 gives lane 0.
    return neverNegative ? jmax (0, position) : position;
}

XGUIConnectivityComponent::XGUIConnectivityComponent (XComponent* model) : XGUINamedComponent (model) {}

XGUIConnectivityComponent::~XGUIConnectivityComponent()
{
    // The links at the points detach from both their ends while every point view still stands
    // at its index; then the views go, each taken out of its array before it is deleted.
    for (auto* points : { &inputPoints, &outputPoints })
        for (auto* view : *points)
            if (view != nullptr)
                view->XdisconnectGUIComponent();

    for (auto* points : { &inputPoints, &outputPoints })
    {
        for (int k = 0; k < points->size(); ++k)
        {
            auto* view = points->getUnchecked (k);
            if (view == nullptr)
                continue;
            points->set (k, nullptr);
            // The listener is removed before the delete, so the view cannot send a select request
            // into a block that is itself being destroyed.
            view->XremoveGUIIOSelectListener (this);
            delete view;
        }
        points->clear();
    }
}

//==============================================================================
XConnectivityComponent* XGUIConnectivityComponent::xgetConnectivityModel() const
{
    // The result is null both without a model and with a model of another type, so each caller
    // tests it before use.
    return dynamic_cast<XConnectivityComponent*> (XgetDataModel());
}

// Minimum size, layout and label rows all take their spacing from here. A new behaviour with its
// own spacing has to be added here, or the labels drift away from their points.
int XGUIConnectivityComponent::XgetPitch() const noexcept
{
    return guiIOBehavior == KorvelGUIIOBehaviorOwnSize ? C_pitchOwnSize : C_pitchSized;
}

void XGUIConnectivityComponent::XobjectInitialize()
{
    auto* model = xgetConnectivityModel();
    // An arrangement of none forces the count to 0, which switches the side off everywhere the
    // count is used: no views are made, no room is reserved and nothing is drawn.
    numberOfInputs = model != nullptr && inputArrangement != C_arrangementNone ? model->XgetNumberOfInputConnection() : 0;
    numberOfOutputs = model != nullptr && outputArrangement != C_arrangementNone ? model->XgetNumberOfOutputConnection() : 0;

    const auto makeSide = [this, model] (int count, bool input)
    {
        // The view loop stops at C_maxPointViews while the stored count keeps the model's full
        // number. Code that walks by count therefore has to bounds-check the array.
        for (int j = 0; j < count && j < C_maxPointViews; ++j)
        {
            auto* point = input ? model->XgetInputPoint (j) : model->XgetOutputPoint (j);
            if (point == nullptr)
                continue;
            auto* made = point->XcreateGUIObject (this);
            auto* view = dynamic_cast<XGUIIO*> (made);
            if (view == nullptr)
            {
                // The created object belongs to this block from the moment it is returned. One
                // that is not an XGUIIO cannot be stored, so it is deleted here; deleting null
                // does nothing.
                delete made;
                continue;
            }
            view->XsetGUIIOBehavior (guiIOBehavior);
            if (input)
                xaddInputPoints (j, view);
            else
                xaddOutputPoints (j, view);
        }
    };

    if (model != nullptr)
    {
        makeSide (numberOfInputs, true);
        makeSide (numberOfOutputs, false);
    }

    xupdateMinimumSize();
    XGUINamedComponent::XobjectInitialize();
    // Set after the base initialisation, so opaque white stands whatever colour the base call
    // leaves behind.
    labelColour = Colour (0xFFFFFFFF);
}

// Has to run again whenever a count, an arrangement or the start position changes, because resized
// lays points out against the minimum computed here.
void XGUIConnectivityComponent::xupdateMinimumSize()
{
    const int pitch = XgetPitch();
    // Gives the room one side needs along one axis, or starts from 0 if its arrangement does not
    // run along that axis. With start 20, four points and a pitch of 15 it is 20 + 5 * 15 = 95
    // before snapping; the extra pitch leaves a margin after the last point.
    const auto along = [pitch] (int arrangement, bool rows, int start, int count)
    {
        const bool fits = rows ? (arrangement == C_arrangementTopRow || arrangement == C_arrangementBottomRow)
                               : (arrangement == C_arrangementLeftColumn || arrangement == C_arrangementRightColumn);
        // A side without points needs no room: a block with no points keeps the base minimum.
        int value = fits && count > 0 ? start + (count + 1) * pitch : 0;
        XUtility::XsnapToHigherGrid (value);
        return value;
    };

    const int inputHeight = along (inputArrangement, false, ioStartY, numberOfInputs);
    const int inputWidth = along (inputArrangement, true, ioStartX, numberOfInputs);
    const int outputHeight = along (outputArrangement, false, ioStartY, numberOfOutputs);
    const int outputWidth = along (outputArrangement, true, ioStartX, numberOfOutputs);

    minimumWidth = jmax (inputWidth, outputWidth, baseMinimumWidth);
    // extraHeight is added after the maximum, so it enlarges the block even when the base minimum
    // is the larger value, and it is not snapped to the grid.
    minimumHeight = jmax (inputHeight, outputHeight, baseMinimumHeight) + extraHeight;
}

//==============================================================================
Rectangle<int> XGUIConnectivityComponent::xreferencePointSize() const
{
    // Array's operator[] returns null for an index outside the array, so an empty side falls
    // through to the next choice. The first input sets the size for both sides, then the first
    // output, then the defaults.
    if (auto* first = inputPoints[0])
        return { first->XgetPointWidth(), first->XgetPointHeight() };
    if (auto* first = outputPoints[0])
        return { first->XgetPointWidth(), first->XgetPointHeight() };
    return { XGUIIO::C_defaultPointWidth, XGUIIO::C_defaultPointHeight };
}

void XGUIConnectivityComponent::resized()
{
    // The base class lays out first; the points are then placed on top of that result.
    XGUINamedComponent::resized();

    const bool inputsShown = inputArrangement != C_arrangementNone && numberOfInputs > 0;
    const bool outputsShown = outputArrangement != C_arrangementNone && numberOfOutputs > 0;
    if (! inputsShown && ! outputsShown)
        return;

    const int bandWidth = getWidth() - 10;
    const int bandHeight = getHeight() - 10;
    // Points are placed against at least the minimum size. If the block is narrower than that, the
    // right column stays where the minimum width puts it instead of sliding over the left one.
    const int w = jmax (getWidth(), minimumWidth);
    const int h = jmax (getHeight(), minimumHeight);
    const auto size = xreferencePointSize();
    const int pitch = XgetPitch();

    const auto layOut = [&] (int arrangement, int count, const Array<XGUIIO*>& points, bool input)
    {
        if (arrangement == C_arrangementNone || count <= 0)
            return;

        // Each case changes only what differs from a start at the upper left corner without
        // movement; the loop below then adds the step after each placed view.
        int px = ioStartX, py = ioStartY, stepX = 0, stepY = 0;
        switch (arrangement)
        {
            case C_arrangementTopRow:       stepX = pitch; break;
            case C_arrangementBottomRow:    py = h - size.getHeight() - ioStartY; stepX = pitch; break;
            case C_arrangementLeftColumn:   stepY = pitch; break;
            // The column is measured back from the right edge: with w 200, a point width of 12 and
            // ioStartX 4, px is 184. The bottom row does the same with the height.
            case C_arrangementRightColumn:  px = w - size.getWidth() - ioStartX; stepY = pitch; break;
            case C_arrangementBands:
                // Bands cross each other: inputs are horizontal strips starting at x 0 and stacked
                // downwards, outputs are vertical strips starting at y 0 and placed side by side.
                // The start offset stays in force only along the stacking direction.
                if (input) { px = 0; stepY = pitch; }
                else       { py = 0; stepX = pitch; }
                break;
            default: return;
        }

        for (int k = 0; k < count && k < points.size(); ++k)
        {
            auto* view = points.getUnchecked (k);
            if (view == nullptr)
                continue;
            view->XsetPosition (px, py);
            // Only bands are resized with the block. An input strip is bandWidth by 12 and an
            // output strip 12 by bandHeight; in the other arrangements a point keeps its own size.
            if (arrangement == C_arrangementBands)
                view->XsetIOPointSize (input ? bandWidth : 12, input ? 12 : bandHeight);
            px += stepX;
            py += stepY;
        }
    };

    layOut (inputArrangement, numberOfInputs, inputPoints, true);
    layOut (outputArrangement, numberOfOutputs, outputPoints, false);
}

void XGUIConnectivityComponent::paint (Graphics& g)
{
    XGUINamedComponent::paint (g);
    // The points are hidden during a move or resize, so their labels and the panel are left out
    // too. The paint cursor is then not advanced for the points either.
    if (moving)
        return;

    const auto size = xreferencePointSize();
    const int pw = size.getWidth();
    const int pitch = XgetPitch();
    const int blockWidth = getWidth();
    g.setFont (Font (XLookAndFeel::C_fontSizeSmall));

    // A physical count has an effect only together with the matching column, inputs on the left
    // and outputs on the right.
    const bool markInputs = numberOfPhysicalInputs > 0 && inputArrangement == C_arrangementLeftColumn;
    const bool markOutputs = numberOfPhysicalOutputs > 0 && outputArrangement == C_arrangementRightColumn;
    const bool marking = markInputs || markOutputs;
    if (marking)
    {
        const int mx = ioStartX + pw;
        const int my = ioStartY - 1;
        // The panel covers the larger physical count at 10 pixels a row but stays inside the
        // block. With counts 4 and 2 it wants 42; in a block 100 high with ioStartY 30 the limit
        // is 67, so 42 is used.
        const int mh = jmin (jmax (numberOfPhysicalInputs, numberOfPhysicalOutputs) * 10 + 2, getHeight() - ioStartY - 3);
        g.setColour (XcolourWithAlpha (Colours::grey, 0.5f));
        g.fillRoundedRectangle ((float) mx, (float) my, (float) (blockWidth - 2 * mx), (float) mh, 4.0f);
    }

    // Physical points come first in each side's order: with a physical count of 2, the labels at
    // index 0 and 1 are green and the rest take labelColour.
    const auto labelColourAt = [this, marking] (int index, int physicalCount)
    {
        return marking && index < physicalCount ? Colour (0xFF00FF00) : labelColour;
    };

    if (inputArrangement == C_arrangementLeftColumn)
    {
        const int lx = ioStartX + pw;
        // Input labels end 3 pixels before the middle, which keeps them apart from the output
        // labels in the other half. In a block 200 wide with ioStartX 4 and points 12 wide, the
        // text runs from 16 over 81 pixels.
        const int lw = blockWidth / 2 - lx - 3;
        for (int k = 0; k < numberOfInputs; ++k)
        {
            // The bounds-checked operator is needed here, as the count can exceed the number of
            // views; an absent view counts as an empty label.
            auto* view = inputPoints[k];
            const auto text = view != nullptr ? view->XgetPointLabel() : String();
            if (text.isEmpty())
                continue;
            g.setColour (labelColourAt (k, numberOfPhysicalInputs));
            g.drawText (text, lx, ioStartY + k * pitch - 1, lw, 10, Justification::centredLeft, true);
        }
    }

    if (outputArrangement == C_arrangementRightColumn)
    {
        const int lx = blockWidth / 2;
        // The width leaves room for the point and a gap of 4 at the right edge. For a block 200
        // wide and points 12 wide, the text starts at 100 and is 84 wide, so it ends at 184.
        const int lw = blockWidth - blockWidth / 2 - 3 - pw - 1;
        for (int k = 0; k < numberOfOutputs; ++k)
        {
            auto* view = outputPoints[k];
            const auto text = view != nullptr ? view->XgetPointLabel() : String();
            if (text.isEmpty())
                continue;
            g.setColour (labelColourAt (k, numberOfPhysicalOutputs));
            g.drawText (text, lx, ioStartY + k * pitch - 1, lw, 10, Justification::centredRight, true);
        }
    }

    // This is a numeric range test, so it depends on the order of the arrangement constants:
    // values from C_arrangementTopRow up to C_arrangementRightColumn count as edges, and bands and
    // none must stay outside that range.
    const auto isEdge = [] (int arrangement) { return arrangement >= C_arrangementTopRow && arrangement <= C_arrangementRightColumn; };
    const int inputsDrawn = isEdge (inputArrangement) ? numberOfInputs : 0;
    const int outputsDrawn = isEdge (outputArrangement) ? numberOfOutputs : 0;
    // Moves the cursor below the longer of the two sides, so that content drawn after this call
    // starts under the points.
    if (inputsDrawn > 0 || outputsDrawn > 0)
        paintCursor += ioStartY + jmax (inputsDrawn, outputsDrawn) * pitch;
}

//==============================================================================
void XGUIConnectivityComponent::xaddPoint (Array<XGUIIO*>& points, int index, XGUIIO* view)
{
    if (view == nullptr)
        return;
    // An index at or past the end appends, whatever its value: index 7 on an array of three
    // entries lands in slot 3. Callers that rely on the index must therefore fill the slots in
    // rising order. Replacing an occupied slot does not delete the view that was there.
    if (index >= points.size())
        points.add (view);
    else
        points.set (jmax (0, index), view);
    // Registration makes the view's select requests arrive at this block. Adding the view as a
    // visible child is a separate step, done by XinstantiateGUIChildObject.
    view->XaddGUIIOSelectListener (this);
}

void XGUIConnectivityComponent::xaddInputPoints (int index, XGUIIO* view)    { xaddPoint (inputPoints, index, view); }
void XGUIConnectivityComponent::xaddOutputPoints (int index, XGUIIO* view)   { xaddPoint (outputPoints, index, view); }

// Takes a view out of service and deletes it. The array slot is not touched here, so the caller
// has to clear it, and links must already be detached, as xreConstructIOPoints does.
void XGUIConnectivityComponent::xremovePoint (XGUIIO* view)
{
    if (view == nullptr)
        return;
    view->XremoveGUIIOSelectListener (this);
    // The edit listeners have to drop the view from their selection while the pointer is still
    // valid; after the delete they would hold a dangling one.
    xcallEditListeners ([view] (XGUIComponentListener& l) { l.XguiComponentClearIOSelectionHandler (view); });
    if (view->getParentComponent() == this)
        removeChildComponent (view);
    delete view;
}

void XGUIConnectivityComponent::xremoveInputPoints (XGUIIO* view)    { xremovePoint (view); }
void XGUIConnectivityComponent::xremoveOutputPoints (XGUIIO* view)   { xremovePoint (view); }

// Matches one side's views to the model's points and reuses each view whose point is still there,
// so its links and state survive. changed is set only when the array is rebuilt, and it is never
// reset here, so one flag can serve both sides. False means that the model returned a null point.
bool XGUIConnectivityComponent::xreConstructIOPoints (KorvelIOBehavior side, int count, Array<XGUIIO*>& points,
                                                      Array<XGUIIO*>& keptViews, bool& changed)
{
    // Any side other than output, in-out included, is handled through the input array.
    const bool input = side != KorvelIOBehaviorOutput;
    // The array is left alone if its size equals the count and no view has lost its model. An
    // empty slot does not count as a difference, and the order of the points is not compared.
    bool intact = points.size() == count;
    for (auto* view : points)
        if (view != nullptr && view->XgetDataModel() == nullptr)
            intact = false;
    if (intact)
        return true;

    // Views whose model point is gone leave first, while every view still stands at its old
    // index: their links detach from the points they were attached to, never from a view that
    // has already taken over that index.
    for (int k = 0; k < points.size(); ++k)
    {
        auto* view = points.getUnchecked (k);
        if (view == nullptr || view->XgetDataModel() != nullptr)
            continue;
        // Children and links go first, then the slot is cleared, and only then is the view
        // deleted, so a walk over the array cannot meet a deleted view.
        view->XunInstantiateGUIChildObject();
        view->XdisconnectGUIComponent();
        points.set (k, nullptr);
        xremovePoint (view);
    }

    Array<XGUIIO*> old;
    // After the swap old holds the former views and points is empty. Each pass of the loop below
    // appends exactly one entry, so j equals points.size() on entry and the views line up with the
    // model's indices.
    old.swapWith (points);
    changed = true;
    // The cursor marks the first former view not yet reused or dropped. If B was removed from A,
    // B, C, old is a, empty, c: A takes a, the gap is skipped, and C takes c at its new index 1.
    // If N was inserted between A and C, c does not match N, so a new view is made and the cursor
    // waits until C comes up.
    int cursor = 0;

    const auto dropView = [this, &old] (int at)
    {
        if (auto* view = old[at])
        {
            view->XunInstantiateGUIChildObject();
            view->XdisconnectGUIComponent();
            xremovePoint (view);
        }
        old.set (at, nullptr);
    };
    const auto dropRest = [&old, &dropView] (int from)
    {
        for (int k = from; k < old.size(); ++k)
            dropView (k);
    };

    if (auto* model = xgetConnectivityModel())
    {
        for (int j = 0; j < count && j < C_maxPointViews; ++j)
        {
            auto* point = input ? model->XgetInputPoint (j) : model->XgetOutputPoint (j);
            if (point == nullptr)
            {
                XLogger::Xlog (XLogLevelError, "XGUIConnectivityComponent::xreConstructIOPoints: Datamodel array has nullpot");
                // old is a local array, so views not handed over by now would be lost without
                // being deleted. All that remain are dropped before returning.
                dropRest (cursor);
                return false;
            }

            // Empty slots are passed over, so the comparison below meets either a view with a live
            // model or the end of the array.
            while (cursor < old.size() && (old[cursor] == nullptr || old[cursor]->XgetDataModel() == nullptr))
                dropView (cursor++);

            // Past the end operator[] gives null, so further model points simply get new views.
            // Only the view at the cursor is compared: a point that moved ahead of others gets a
            // new view, and its former one is dropped later.
            if (auto* reused = old[cursor]; reused != nullptr && reused->XgetDataModel() == point)
            {
                points.set (j, reused);
                old.set (cursor++, nullptr);
                // A reused view is still registered as a child and listener, so it skips
                // xaddInputPoints. It is recorded because its index may have changed, and its
                // links have to follow once the layout is done.
                keptViews.add (reused);
                continue;
            }

            auto* made = point->XcreateGUIObject (this);
            auto* view = dynamic_cast<XGUIIO*> (made);
            if (view == nullptr)
            {
                delete made;
                XLogger::Xlog (XLogLevelError, "XGUIConnectivityComponent::xreConstructIOPoints: Error creating GUI IO object");
                // The empty entry holds the place of the failed point; without it every later view
                // would sit one index too low.
                points.set (j, nullptr);
                continue;
            }
            view->XsetGUIIOBehavior (guiIOBehavior);
            if (input)
                xaddInputPoints (j, view);
            else
                xaddOutputPoints (j, view);
        }
    }

    // Former views that found no point are removed here. Without a model the loop never runs, and
    // this drops all of them.
    dropRest (cursor);
    return true;
}

// Works in a fixed order: rebuild the arrays, store the counts, let the base class read the model,
// then attach, place and redraw links. A failed rebuild returns early, before the counts are
// stored and the base class is called.
void XGUIConnectivityComponent::XobtainDataFromModel()
{
    Array<XGUIIO*> kept;
    bool changed = false;

    if (auto* model = xgetConnectivityModel())
    {
        const int inputs = model->XgetNumberOfInputConnection();
        const int outputs = model->XgetNumberOfOutputConnection();
        if (inputArrangement != C_arrangementNone && ! xreConstructIOPoints (KorvelIOBehaviorInput, inputs, inputPoints, kept, changed))
        {
            XLogger::Xlog (XLogLevelError, "XGUIConnectivityComponent::XobtainDataFromModel: Error reconstructing input array");
            return;
        }
        if (outputArrangement != C_arrangementNone && ! xreConstructIOPoints (KorvelIOBehaviorOutput, outputs, outputPoints, kept, changed))
        {
            XLogger::Xlog (XLogLevelError, "XGUIConnectivityComponent::XobtainDataFromModel: Error reconstructing output array");
            return;
        }
        // The counts are stored only after both sides succeeded, and before the steps below,
        // because XinstantiateGUIChildObject and resized walk the views by these counts.
        numberOfInputs = inputArrangement != C_arrangementNone ? inputs : 0;
        numberOfOutputs = outputArrangement != C_arrangementNone ? outputs : 0;
        xupdateMinimumSize();
    }

    XGUINamedComponent::XobtainDataFromModel();

    // New views have to become children and receive a position first. Links of the kept views come
    // last, since their end points are taken from the positions that resized has just set.
    if (changed)
    {
        XinstantiateGUIChildObject();
        resized();
        for (auto* view : kept)
            view->XupdatePointAndLinkPosition();
    }
}

void XGUIConnectivityComponent::XupdateToDataModel()
{
    XGUINamedComponent::XupdateToDataModel();
}

//==============================================================================
void XGUIConnectivityComponent::xforEachPoint (bool inputs, bool outputs, const std::function<void (XGUIIO&)>& call)
{
    // Visits inputs before outputs and skips empty slots. The walk goes by index with a bounds
    // check, so a count larger than the array is harmless and ends in null entries.
    const auto walk = [&call] (const Array<XGUIIO*>& points, int count)
    {
        for (int k = 0; k < count && k < C_maxPointViews; ++k)
            if (auto* view = points[k])
                call (*view);
    };
    if (inputs)
        walk (inputPoints, numberOfInputs);
    if (outputs)
        walk (outputPoints, numberOfOutputs);
}

void XGUIConnectivityComponent::XinstantiateGUIChildObject()
{
    xforEachPoint (true, true, [this] (XGUIIO& view)
    {
        // The parent test makes the call repeatable: XrefreshGUIObject and XobtainDataFromModel
        // run it again on blocks whose points are already attached.
        if (view.getParentComponent() != this)
            addAndMakeVisible (view);
        view.XinstantiateGUIChildObject();
    });
    XGUINamedComponent::XinstantiateGUIChildObject();
}

// Takes the points off the screen without deleting them. They stay in the arrays with their
// listener, so XinstantiateGUIChildObject can show them again.
void XGUIConnectivityComponent::XunInstantiateGUIChildObject()
{
    xforEachPoint (true, true, [this] (XGUIIO& view)
    {
        view.XunInstantiateGUIChildObject();
        if (view.getParentComponent() == this)
        {
            auto* io = &view;
            // A point that is no longer shown must not stay selected, so the listeners are told
            // before it leaves its parent.
            xcallEditListeners ([io] (XGUIComponentListener& l) { l.XguiComponentClearIOSelectionHandler (io); });
            removeChildComponent (io);
        }
    });
    XGUINamedComponent::XunInstantiateGUIChildObject();
}

void XGUIConnectivityComponent::XrefreshGUIObject()
{
    XinstantiateGUIChildObject();
    XGUINamedComponent::XrefreshGUIObject();
}

void XGUIConnectivityComponent::XsetGUIOperatingMode (KorvelGUIOperatingMode mode, bool supportsDragAndDrop)
{
    XGUINamedComponent::XsetGUIOperatingMode (mode, supportsDragAndDrop);
    xforEachPoint (true, true, [mode, supportsDragAndDrop] (XGUIIO& view) { view.XsetGUIOperatingMode (mode, supportsDragAndDrop); });
}

void XGUIConnectivityComponent::XsetSelectState (bool selected)
{
    // Read before the base call, which takes over the new state; afterwards the two would no
    // longer differ.
    const bool changes = XisSelected() != selected;
    XGUINamedComponent::XsetSelectState (selected);
    if (! changes)
        return;

    // Points follow the block into and out of the selection only on a real change. They are not
    // set directly: the request goes to the container, which keeps its own selection in step and
    // calls back.
    xforEachPoint (true, true, [this, selected] (XGUIIO& view)
    {
        auto* io = &view;
        xcallEditListeners ([io, selected] (XGUIComponentListener& l)
        {
            if (selected)
                l.XguiIOMultipleSelectRequestHandler (io);
            else
                l.XguiIODeSelectRequestHandler (io);
        });
    });
}

// Tests a selection rectangle, given in container coordinates, against the block, its points and
// their links. A hit on the block selects all its points. Otherwise each point is tested alone, so
// points can be selected without their block. The result is true if anything was hit.
bool XGUIConnectivityComponent::XcheckMultipleSelect (int left, int top, int right, int bottom, bool enclosedOnly)
{
    const bool blockHit = XGUINamedComponent::XcheckMultipleSelect (left, top, right, bottom, enclosedOnly);
    bool pointHit = false;

    const auto test = [&] (XGUIIO& view, bool askLinks)
    {
        auto* io = &view;
        const auto addToSelection = [this, io]
        {
            xcallEditListeners ([io] (XGUIComponentListener& l) { l.XguiIOMultipleSelectRequestHandler (io); });
        };

        if (blockHit)
        {
            addToSelection();
        }
        else
        {
            // Point positions are relative to the block, so the block's own x and y are added
            // before comparing with the rectangle.
            const int pl = x + view.XgetPointX();
            const int pr = pl + view.XgetPointWidth();
            const int pt = y + view.XgetPointY();
            const int pb = pt + view.XgetPointHeight();
            const auto within = [] (int v, int low, int high) { return low <= v && v <= high; };
            bool inside = left <= pl && pr <= right && top <= pt && pb <= bottom;
            // A partial hit needs a rectangle edge inside the point's range on one axis and an
            // overlap on the other. For a point at 100 to 112 by 50 to 62 and a rectangle 90 to
            // 105 by 40 to 70, the right edge 105 lies in the point and the heights overlap, so it
            // counts unless enclosedOnly is set.
            if (! inside && ! enclosedOnly)
                inside = ((within (left, pl, pr) || within (right, pl, pr)) && top <= pb && bottom >= pt)
                      || ((within (top, pt, pb) || within (bottom, pt, pb)) && left <= pr && right >= pl);
            if (inside)
            {
                addToSelection();
                pointHit = true;
            }
        }

        // Links are tested even when the block itself was hit, because a link can lie outside or
        // inside the rectangle independently of the block.
        if (askLinks && view.XcheckMultipleSelect (left, top, right, bottom, enclosedOnly))
            pointHit = true;
    };

    // Plain inputs do not ask their links, as an ordinary link is already tested from its output
    // end. In-out points live in the input array and have no output view to do it for them, so
    // they ask themselves.
    xforEachPoint (true, false, [&test] (XGUIIO& view) { test (view, view.XgetIOBehavior() == KorvelIOBehaviorInOut); });
    xforEachPoint (false, true, [&test] (XGUIIO& view) { test (view, true); });
    return blockHit || pointHit;
}

// Hides each point view for the duration of the drag; XendMoveResize has to follow to bring them
// back. Both walk the whole arrays instead of the counts, so the same views are hidden and shown.
void XGUIConnectivityComponent::XstartMoveResize()
{
    XGUINamedComponent::XstartMoveResize();
    for (auto* points : { &inputPoints, &outputPoints })
        for (auto* view : *points)
            if (view != nullptr)
                view->setVisible (false);
}

void XGUIConnectivityComponent::XendMoveResize()
{
    XGUINamedComponent::XendMoveResize();
    for (auto* points : { &inputPoints, &outputPoints })
        for (auto* view : *points)
            if (view != nullptr)
                view->setVisible (true);
}

void XGUIConnectivityComponent::XdisconnectGUIComponent()
{
    // Only the links are detached; the views stay in place and can be connected again.
    xforEachPoint (true, true, [] (XGUIIO& view) { view.XdisconnectGUIComponent(); });
}

//==============================================================================
void XGUIConnectivityComponent::XguiIOStartSelectRequestHandler()
{
    // The handlers from here on relay a point's request to the block's edit listeners. The io
    // argument is passed on as it came, so the container learns which point asked and not just
    // which block.
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
}

void XGUIConnectivityComponent::XguiIOEndSelectRequestHandler()
{
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
}

void XGUIConnectivityComponent::XguiIODeSelectRequestHandler (XBaseObject* io)
{
    xcallEditListeners ([io] (XGUIComponentListener& l) { l.XguiIODeSelectRequestHandler (io); });
}

void XGUIConnectivityComponent::XguiIOSingleSelectRequestHandler (XBaseObject* io)
{
    xcallEditListeners ([io] (XGUIComponentListener& l) { l.XguiIOSingleSelectRequestHandler (io); });
}

void XGUIConnectivityComponent::XguiIOMultipleSelectRequestHandler (XBaseObject* io)
{
    xcallEditListeners ([io] (XGUIComponentListener& l) { l.XguiIOMultipleSelectRequestHandler (io); });
}

void XGUIConnectivityComponent::XguiIOToggleSelectRequestHandler (XBaseObject* io)
{
    xcallEditListeners ([io] (XGUIComponentListener& l) { l.XguiIOToggleSelectRequestHandler (io); });
}

void XGUIConnectivityComponent::XguiIOClearLinkSelectionHandler (XBaseObject* io)
{
    xcallEditListeners ([io] (XGUIComponentListener& l) { l.XguiComponentClearLinkSelectionHandler (io); });
}

void XGUIConnectivityComponent::XguiIODanteConnectionSelectRequestHandler (XBaseObject* io, int a, int b)
{
    xcallEditListeners ([io, a, b] (XGUIComponentListener& l) { l.XguiComponentDanteConnectionRequestHandler (io, a, b); });
}

void XGUIConnectivityComponent::XguiIODanteLocateIOObjectRequestHandler (XBaseObject* io, int a, int b, XBaseObject*& found)
{
    // found is captured by reference, so an answer written by a listener reaches the point that
    // asked. This works because listeners are called synchronously, while the caller's variable
    // still exists.
    xcallEditListeners ([io, a, b, &found] (XGUIComponentListener& l) { l.XguiComponentDanteLocateIOObjectRequestHandler (io, a, b, found); });
}

//==============================================================================
void XGUIConnectivityComponent::XsetIOStartPosition (int newX, int newY)
{
    // Nothing moves yet: the points follow at the next resized, and the reserved room at the next
    // xupdateMinimumSize. Labels use the new origin as soon as the block is painted.
    ioStartX = newX;
    ioStartY = newY;
}

XGUIIO* XGUIConnectivityComponent::XgetInputGUIPointObject (int index)
{
    // Null stands for an index past the count, a negative index and an empty slot alike.
    return index < numberOfInputs ? inputPoints[index] : nullptr;
}

XGUIIO* XGUIConnectivityComponent::XgetOutputGUIPointObject (int index)
{
    return index < numberOfOutputs ? outputPoints[index] : nullptr;
}

// Finds the input band under a block-local position. Only the vertical coordinate matters, because
// an input band runs across the block.
XGUIIO* XGUIConnectivityComponent::XgetInputPointAtPosition (int, int positionY)
{
    if (guiIOBehavior != KorvelGUIIOBehaviorGridBand)
        return nullptr;
    if (positionY < ioStartY || positionY > ioStartY + numberOfInputs * C_pitchSized)
        return nullptr;
    // With ioStartY 20 and a pitch of 15, position 52 gives 32 / 15 = 2. The range test includes
    // the far edge, where the index equals the count; the bounds-checked operator answers null
    // past the last view.
    return inputPoints[(positionY - ioStartY) / C_pitchSized];
}

// The counterpart for output bands, which run from top to bottom, so here only the horizontal
// coordinate selects the point.
XGUIIO* XGUIConnectivityComponent::XgetOutputPointAtPosition (int positionX, int)
{
    if (guiIOBehavior != KorvelGUIIOBehaviorGridBand)
        return nullptr;
    if (positionX < ioStartX || positionX > ioStartX + numberOfOutputs * C_pitchSized)
        return nullptr;
    return outputPoints[(positionX - ioStartX) / C_pitchSized];
}

void XGUIConnectivityComponent::XgetSelectedIOPointInfo (KorvelIOBehavior behaviour, Array<XGUIIO*>& out)
{
    const Array<XGUIIO*>* points = nullptr;
    int count = 0;
    // In-out points are stored with the inputs, so both behaviours read the same array.
    if (behaviour == KorvelIOBehaviorInput || behaviour == KorvelIOBehaviorInOut)
    {
        points = &inputPoints;
        count = numberOfInputs;
    }
    else if (behaviour == KorvelIOBehaviorOutput)
    {
        points = &outputPoints;
        count = numberOfOutputs;
    }
    else
    {
        XLogger::Xlog (XLogLevelError, "XGUIConnectivityComponent::XgetSelectedIOPointInfo: Error invalid IO Behavior :" + String ((int) behaviour));
        return;
    }

    int base = -1;
    for (int k = 0; k < count; ++k)
    {
        auto* view = (*points)[k];
        if (view == nullptr || ! view->XisSelected())
            continue;
        auto* description = view->XgetIOIDPtr();
        if (description == nullptr)
            continue;
        // The first selected point with a description becomes the anchor, and offsets count from
        // its index. Selected points 2, 3 and 5 get 0, 1 and 3, so gaps in the selection survive
        // the drag.
        if (base < 0)
            base = k;
        description->XsetDragOffset (k - base);
        // The views are appended in index order; out is not cleared first, so a caller can gather
        // several blocks in one array.
        out.add (view);
    }
}

//==============================================================================
bool XGUIConnectivityComponent::xpointPosition (const Array<XGUIIO*>& points, int index, const char* message,
                                                const std::function<Point<int> (XGUIIO&)>& place, int& outX, int& outY)
{
    // Shared lookup of the position getters below: place turns the view into container
    // coordinates. On a missing view the error is logged and outX and outY keep their former
    // values, so the caller has to check the result.
    auto* view = points[index];
    if (view == nullptr)
    {
        XLogger::Xlog (XLogLevelError, String (message) + String (index));
        return false;
    }
    const auto at = place (*view);
    outX = at.x;
    outY = at.y;
    return true;
}

bool XGUIConnectivityComponent::XgetInputPointContainerPosition (int index, int& outX, int& outY)
{
    // The point is the view's left edge, 10 pixels below its top; the start variant below gives
    // the upper left corner itself.
    return xpointPosition (inputPoints, index, "XGUIConnectivityComponent::XgetInputPointContainerPosition: Error getting input Point index:",
                           [this] (XGUIIO& v) { return Point<int> (x + v.XgetPointX(), y + v.XgetPointY() + 10); }, outX, outY);
}

bool XGUIConnectivityComponent::XgetInputPointContainerStartPosition (int index, int& outX, int& outY)
{
    return xpointPosition (inputPoints, index, "XGUIConnectivityComponent::XgetInputPointContainerStartPosition: Error getting input Point index:",
                           [this] (XGUIIO& v) { return Point<int> (x + v.XgetPointX(), y + v.XgetPointY()); }, outX, outY);
}

bool XGUIConnectivityComponent::XgetOutputPointContainerPosition (int index, int& outX, int& outY)
{
    // The position lies 8 pixels to the right of the point and 10 below its top. For a block at
    // 100, 50 and a point at 184, 20 with width 12, it is 304, 80.
    return xpointPosition (outputPoints, index, "XGUIConnectivityComponent::XgetOutputPointContainerPosition: Error getting Output Point index:",
                           [this] (XGUIIO& v) { return Point<int> (x + v.XgetPointX() + v.XgetPointWidth() + 8, y + v.XgetPointY() + 10); },
                           outX, outY);
}

bool XGUIConnectivityComponent::XgetOutputPointContainerStartPosition (int index, int& outX, int& outY)
{
    return xpointPosition (outputPoints, index, "XGUIConnectivityComponent::XgetOutputPointContainerStartPosition: Error getting Output Point index:",
                           [this] (XGUIIO& v) { return Point<int> (x + v.XgetPointX(), y + v.XgetPointY()); }, outX, outY);
}

//==============================================================================
bool XGUIConnectivityComponent::xconnectAt (const Array<XGUIIO*>& points, int index, XGUIComponent* link, const String& message,
                                            bool (XGUIIO::*operation) (XGUILink*))
{
    // Finds the view and runs the given member function on it, so connecting and disconnecting
    // share one lookup and error path. A component that is not an XGUILink arrives there as null.
    // The result is the operation's own answer, or false when there is no view at the index.
    auto* view = points[index];
    if (view == nullptr)
    {
        XLogger::Xlog (XLogLevelError, message);
        return false;
    }
    return (view->*operation) (dynamic_cast<XGUILink*> (link));
}

bool XGUIConnectivityComponent::XconnectInputPoint (int index, XGUIComponent* link)
{
    return xconnectAt (inputPoints, index, link, "XGUIConnectivityComponent::XconnectInputPoint: Error conencting Input Point index:"
                                                   + String (index) + " Available points:" + String (inputPoints.size()),
                       &XGUIIO::XaddInputLink);
}

bool XGUIConnectivityComponent::XconnectOutputPoint (int index, XGUIComponent* link)
{
    return xconnectAt (outputPoints, index, link, "XGUIConnectivityComponent::XconnectOutputPoint: Error conencting Output Point index:" + String (index),
                       &XGUIIO::XaddOutputLink);
}

bool XGUIConnectivityComponent::XconnectInOutSourcePoint (int index, XGUIComponent* link)
{
    // An in-out point can be either end of a link, so source and destination use different
    // operations on the same view in the input array.
    return xconnectAt (inputPoints, index, link, "XGUIConnectivityComponent::XconnectInOutSourcePoint: Error conencting INOUT Point index:" + String (index),
                       &XGUIIO::XaddInOutSourceLink);
}

bool XGUIConnectivityComponent::XconnectInOutDestPoint (int index, XGUIComponent* link)
{
    return xconnectAt (inputPoints, index, link, "XGUIConnectivityComponent::XconnectInOutDestPoint: Error conencting INOUT Point index:" + String (index),
                       &XGUIIO::XaddInOutDestLink);
}

bool XGUIConnectivityComponent::XdisconnectInputPoint (int index, XGUIComponent* link)
{
    return xconnectAt (inputPoints, index, link, "XGUIConnectivityComponent::XdisconnectInputPoint: Error disconnecting Input Point index:" + String (index),
                       &XGUIIO::XremoveInputLink);
}

bool XGUIConnectivityComponent::XdisconnectOutputPoint (int index, XGUIComponent* link)
{
    return xconnectAt (outputPoints, index, link, "XGUIConnectivityComponent::XdisconnectOutputPoint: Error disconnecting Output Point index:" + String (index),
                       &XGUIIO::XremoveOutputLink);
}

bool XGUIConnectivityComponent::XdisconnectInOutSourcePoint (int index, XGUIComponent* link)
{
    return xconnectAt (inputPoints, index, link, "XGUIConnectivityComponent::XdisconnectInOutSourcePoint: Error disconnecting Output Point index:" + String (index),
                       &XGUIIO::XremoveInOutSourceLink);
}

bool XGUIConnectivityComponent::XdisconnectInOutDestPoint (int index, XGUIComponent* link)
{
    return xconnectAt (inputPoints, index, link, "XGUIConnectivityComponent::XdisconnectInOutDestPoint: Error disconnecting Output Point index:" + String (index),
                       &XGUIIO::XremoveInOutDestLink);
}

//==============================================================================
bool XGUIConnectivityComponent::XreConnectGUIComponentLinks()
{
    // A failure is logged and remembered, but the walk goes on, so one bad link does not keep the
    // others from being connected.
    bool result = true;
    // Both limits are needed before getUnchecked, which does not check the index itself: the count
    // may exceed the array size.
    for (int k = 0; k < numberOfOutputs && k < outputPoints.size(); ++k)
        if (auto* view = outputPoints.getUnchecked (k); view != nullptr && ! view->XreConnectGUIIOLinks())
        {
            XLogger::Xlog (XLogLevelError, "XGUIConnectivityComponent::XreConnectGUIComponentLinks: Error conencting GUI Output Point index:" + String (k));
            result = false;
        }
    for (int k = 0; k < numberOfInputs && k < inputPoints.size(); ++k)
        if (auto* view = inputPoints.getUnchecked (k); view != nullptr && ! view->XreConnectGUIIOLinks())
        {
            XLogger::Xlog (XLogLevelError, "XGUIConnectivityComponent::XreConnectGUIComponentLinks: Error conencting Input Point index:" + String (k));
            result = false;
        }
    return result;
}

void XGUIConnectivityComponent::XupdateAllOutputLinkPathPosition()
{
    for (int k = 0; k < numberOfOutputs && k < outputPoints.size(); ++k)
        if (auto* view = outputPoints.getUnchecked (k))
            view->XupdateAllOutputLinkPathPosition();
    // Inputs are asked as well, because the in-out points among them can be the source of links.
    for (int k = 0; k < numberOfInputs && k < inputPoints.size(); ++k)
        if (auto* view = inputPoints.getUnchecked (k))
            view->XupdateAllOutputLinkPathPosition();
}

// False means that the model found a loop to target; the views are then walked to mark it. A block
// without a connectivity model reports true. The answer is always the model's, and the result of
// the highlighting walk is ignored.
bool XGUIConnectivityComponent::XcheckLinkLoop (XGUIComponent* target, bool highlight, unsigned int stamp)
{
    auto* model = xgetConnectivityModel();
    if (model == nullptr)
        return true;
    const bool result = model->XcheckLinkLoop (target != nullptr ? target->XgetDataModel() : nullptr, highlight, (int) stamp);
    if (! result)
        XhighlightLinkLoop (target, highlight, stamp);
    return result;
}

// Follows the links from this block's outputs until target is reached. False means found, and it
// is handed back through each caller on the path; true means that this branch does not lead there.
bool XGUIConnectivityComponent::XhighlightLinkLoop (XGUIComponent* target, bool highlight, unsigned int stamp)
{
    // The stamp marks blocks already visited in this run, which ends the recursion when links form
    // a circle. Every run therefore needs a new stamp: with the previous one the walk would stop
    // here at once.
    if (stamp == loopStamp)
        return true;
    loopStamp = stamp;
    if (target == this)
        return false;
    // The first branch that reaches the target ends the walk, so the remaining outputs are not
    // visited.
    for (auto* view : outputPoints)
        if (view != nullptr && ! view->XhighlightLinkLoop (target, highlight, stamp))
            return false;
    return true;
}

//==============================================================================
bool XGUIConnectivityComponent::XinputVerticalPositionUsed (int lane)
{
    // A vertical position is the x of a vertical piece of a link, a horizontal one the y of a
    // horizontal piece. The lane counts as used as soon as one point view on this side reports it.
    return xanyPoint (inputPoints, [lane] (XGUIIO& v) { return v.XisVerticalPositionUsed (lane); });
}

bool XGUIConnectivityComponent::XinputHorizontalPositionUsed (int lane)
{
    return xanyPoint (inputPoints, [lane] (XGUIIO& v) { return v.XisHorizontalPositionUsed (lane); });
}

bool XGUIConnectivityComponent::XoutputVerticalPositionUsed (int lane)
{
    return xanyPoint (outputPoints, [lane] (XGUIIO& v) { return v.XisVerticalPositionUsed (lane); });
}

bool XGUIConnectivityComponent::XoutputHorizontalPositionUsed (int lane)
{
    return xanyPoint (outputPoints, [lane] (XGUIIO& v) { return v.XisHorizontalPositionUsed (lane); });
}

bool XGUIConnectivityComponent::xanyPoint (const Array<XGUIIO*>& points, const std::function<bool (XGUIIO&)>& test)
{
    // Stops at the first match; an empty array gives false, so every lane is then free.
    for (auto* view : points)
        if (view != nullptr && test (*view))
            return true;
    return false;
}

// A negative from means that there is no earlier lane to continue from. The search then starts as
// many lanes left of the block as there are inputs and moves right: with x 200, three inputs and a
// step of 10 it begins at 170.
int XGUIConnectivityComponent::XgetNextInputVerticalPosition (int from)
{
    const int start = from < 0 ? xlaneGrid (x - inputPoints.size() * C_laneStep) : xlaneGrid (from - 1) - C_laneStep;
    return xsearchLane ([this] (int p) { return XinputVerticalPositionUsed (p); }, start, C_laneStep, false, 0, true);
}

// Searches away from the block's left edge. With x 200, three inputs and a step of 10, a negative
// from starts at 190 with bound 160, which gives one probed lane for each input.
int XGUIConnectivityComponent::XgetNextInputVerticalPositionLeft (int from)
{
    const int start = from < 0 ? xlaneGrid (x - C_laneStep) : xlaneGrid (from - 1) - C_laneStep;
    const int bound = xlaneGrid (x - (inputPoints.size() + 1) * C_laneStep);
    return xsearchLane ([this] (int p) { return XinputVerticalPositionUsed (p); }, start, -C_laneStep, true, bound, true);
}

int XGUIConnectivityComponent::XgetNextInputVerticalPositionRight (int from)
{
    const int start = from < 0 ? xlaneGrid (x - inputPoints.size() * C_laneStep) : xlaneGrid (from + 1) - C_laneStep;
    // The lane next to the block's left edge is the limit of this search, so the walk to the right
    // does not run into the block.
    const int bound = xlaneGrid (x - C_laneStep);
    return xsearchLane ([this] (int p) { return XinputVerticalPositionUsed (p); }, start, C_laneStep, true, bound, true);
}

// Starts one lane above the block and moves up; the result is held at 0, so the lane stays within
// the container's top edge.
int XGUIConnectivityComponent::XgetNextInputHorizontalPositionAbove (int from)
{
    const int start = from < 0 ? xlaneGrid (y - C_laneStep) : xlaneGrid (from - 1) - C_laneStep;
    return xsearchLane ([this] (int p) { return XinputHorizontalPositionUsed (p); }, start, -C_laneStep, false, 0, true);
}

int XGUIConnectivityComponent::XgetNextInputHorizontalPositionBelow (int from)
{
    // Starts one lane below the lower edge: with y 100, height 80 and a step of 10 that is 190.
    // There is no bound, so only the probe limit ends a search through crowded lanes.
    const int start = from < 0 ? xlaneGrid (y + height + C_laneStep) : xlaneGrid (from + 1) + C_laneStep;
    return xsearchLane ([this] (int p) { return XinputHorizontalPositionUsed (p); }, start, C_laneStep, false, 0, false);
}

int XGUIConnectivityComponent::XgetNextOutputVerticalPosition (int from)
{
    // Starts from the given lane alone: with a step of 10, 40 and 45 both lead to 50 as the first
    // candidate.
    const int start = xlaneGrid (from + 1) + C_laneStep;
    return xsearchLane ([this] (int p) { return XoutputVerticalPositionUsed (p); }, start, C_laneStep, false, 0, false);
}

int XGUIConnectivityComponent::XgetNextOutputVerticalPositionLeft (int from)
{
    const int start = from < 0 ? xlaneGrid (x + width + C_laneStep) : xlaneGrid (from + 1) + C_laneStep;
    // The bound lies on the far side of the block, so this search can cover its whole width; on a
    // wide block the probe limit may end it first.
    const int bound = xlaneGrid (x - (outputPoints.size() + 1) * C_laneStep);
    return xsearchLane ([this] (int p) { return XoutputVerticalPositionUsed (p); }, start, -C_laneStep, true, bound, false);
}

int XGUIConnectivityComponent::XgetNextOutputVerticalPositionRight (int from)
{
    const int start = from < 0 ? xlaneGrid (x + width + C_laneStep) : xlaneGrid (from + 1) + C_laneStep;
    // Leaves one lane per output to probe: with the right edge at 300, three outputs and a step of
    // 10, the lanes 310, 320 and 330 are tried and 340 is the fallback.
    const int bound = xlaneGrid (x + width + (outputPoints.size() + 1) * C_laneStep);
    return xsearchLane ([this] (int p) { return XoutputVerticalPositionUsed (p); }, start, C_laneStep, true, bound, false);
}

int XGUIConnectivityComponent::XgetNextOutputHorizontalPositionAbove (int from)
{
    const int start = from < 0 ? xlaneGrid (y - C_laneStep) : xlaneGrid (from - 1) - C_laneStep;
    // Walks like the input version but is not held at 0, so a block close to the top can receive a
    // negative lane.
    return xsearchLane ([this] (int p) { return XoutputHorizontalPositionUsed (p); }, start, -C_laneStep, false, 0, false);
}

int XGUIConnectivityComponent::XgetNextOutputHorizontalPositionBelow (int from)
{
    const int start = from < 0 ? xlaneGrid (y + height + C_laneStep) : xlaneGrid (from + 1) + C_laneStep;
    // Only lanes used by links at the outputs count as taken here; those of the input side are
    // asked for separately.
    return xsearchLane ([this] (int p) { return XoutputHorizontalPositionUsed (p); }, start, C_laneStep, false, 0, false);
}
