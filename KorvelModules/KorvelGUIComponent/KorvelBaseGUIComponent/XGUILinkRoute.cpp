/*
 * Shapes, edits and hit-tests the polyline of one link: its start, up to six bends and its end.
 * XautoAdjustRequired reports that the ends no longer suit the shape; XchooseShape then asks for
 * free lanes or brings back the route parked in `saved`, so both calls need the same `saved`
 * object. Xsplit adds a pair of bends, XdragSelectedBends moves bends against a recorded copy, and
 * Xrejoin drops pairs that have become collinear. Bends come and go two at a time because their
 * index parity decides which segments are vertical and which horizontal.
 */
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILinkRoute.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    // Coordinates come from files: differences and sums are taken in 64 bits.
    bool xlinkRouteNear (int64 a, int64 b, int64 distance) noexcept
    {
        // The limit counts as near: with distance 5, a gap of 5 passes and 6 does not.
        return std::abs (a - b) <= distance;
    }

    // first ≤ value ≤ second in either order of the two.
    bool xlinkRouteBetween (int64 value, int64 first, int64 second) noexcept
    {
        return jmin (first, second) <= value && value <= jmax (first, second);
    }

    // Leaves out both ends, so a zero-length segment contains no value. Xsplit depends on this to
    // refuse a press exactly on a bend or an end.
    bool xlinkRouteStrictlyBetween (int64 value, int64 first, int64 second) noexcept
    {
        return jmin (first, second) < value && value < jmax (first, second);
    }

    // Between with slack beyond either end.
    bool xlinkRouteBetweenWithSlack (int64 value, int64 first, int64 second, int64 slack) noexcept
    {
        return jmin (first, second) - slack <= value && value <= jmax (first, second) + slack;
    }

    // Clamps instead of wrapping: a value 10 below the int maximum moved by 20 stops at the
    // maximum.
    int xlinkRouteOffset (int value, int delta) noexcept
    {
        return (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(),
                             (int64) value + (int64) delta);
    }
}

//==============================================================================
int XGUILinkRoute::XbendsOfType (int linkType) noexcept
{
    switch (linkType)
    {
        case 2:  return 2;
        case 3:  return 4;
        case 4:  return 6;
        default: return 0;
    }
}

// The inverse of XbendsOfType, except that 0 bends gives 1 and not the never-routed 0. Xrejoin
// returns early for a route without bends, so it cannot turn type 0 into 1 this way.
int XGUILinkRoute::XtypeOfBends (int bends) noexcept
{
    switch (bends)
    {
        case 0:  return 1;
        case 2:  return 2;
        case 4:  return 3;
        case 6:  return 4;
        default: return 0;
    }
}

void XGUILinkRoute::XsetType (int linkType) noexcept
{
    // The count is taken from the corrected type, not from the argument, so the two stay in step.
    // Coordinates and selections keep their old contents, and callers fill the slots they need.
    type = (linkType >= 0 && linkType <= 4) ? linkType : 0;
    count = XbendsOfType (type);
}

bool XGUILinkRoute::operator== (const XGUILinkRoute& other) const noexcept
{
    if (type != other.type || count != other.count || XcoordinatesDiffer (other))
        return false;

    for (int i = 0; i < C_maxBends; ++i)
        if (selected[i] != other.selected[i])
            return false;
    return true;
}

bool XGUILinkRoute::XcoordinatesDiffer (const XGUILinkRoute& other) const noexcept
{
    if (startX != other.startX || startY != other.startY || endX != other.endX || endY != other.endY)
        return true;

    // Slots beyond the bends in use are compared too, so leftovers from an earlier shape make two
    // routes differ even when they draw the same line.
    for (int i = 0; i < C_maxBends; ++i)
        if (x[i] != other.x[i] || y[i] != other.y[i])
            return true;
    return false;
}

//==============================================================================
bool XGUILinkRoute::XautoAdjustRequired (XGUILinkRoute& saved) const noexcept
{
    if (type == 1)
        return startY != endY;

    // Types 0, 3 and 4 never ask for an adjustment here, and `saved` is left untouched on this
    // path.
    if (type != 2 || startY != endY)
        return false;

    // Level ends make this route straight; it comes back when they part again.
    saved = *this;
    return true;
}

void XGUILinkRoute::XchooseShape (bool inOut, XGUILinkLanes& lanes, XGUILinkRoute& saved)
{
    // This test comes before the one for a remembered route, so `saved` survives while the link is
    // straight and is there to restore once the ends part.
    if (startY == endY && startX < endX)
    {
        XsetType (1);
        return;
    }

    // A type other than 0 marks `saved` as filled. Only shape, bends and selections are copied;
    // the start and end stay at their current places.
    if (saved.type != 0)
    {
        type = saved.type;
        count = saved.count;
        std::copy (std::begin (saved.x), std::end (saved.x), std::begin (x));
        std::copy (std::begin (saved.y), std::end (saved.y), std::begin (y));
        std::copy (std::begin (saved.selected), std::end (saved.selected), std::begin (selected));
        // The ends may have moved since the route was saved, so the outer bends are put back on
        // their levels to keep the first and last segments horizontal.
        if (xbends() > 0)
        {
            y[0] = startY;
            y[xbends() - 1] = endY;
        }
        // Emptied after use, so the next call searches for lanes again instead of restoring the
        // same route twice.
        saved = XGUILinkRoute();
        return;
    }

    const int clearOfStart = xlinkRouteOffset (startX, C_laneClearance);
    const int clearLeftOfStart = xlinkRouteOffset (startX, -C_laneClearance);

    // The end lies to the right on another level. Both bends share one lane x, giving horizontal,
    // vertical, horizontal: with start (0, 0), end (100, 60) and lane 40, the bends are (40, 0)
    // and (40, 60).
    if (startX < endX)
    {
        const auto next = [&lanes, inOut] (int from)
        {
            return inOut ? lanes.XsourceNextInputVertical (from) : lanes.XsourceNextOutputVertical (from);
        };

        int lane = next (inOut ? clearLeftOfStart : clearOfStart);
        // Each retry searches on from the lane just refused. After 32 retries the last lane is
        // used even if it is taken, so the loop ends whatever the lanes answer.
        for (int repeat = 0; repeat < C_maxLaneRepeats && lanes.XdestInputVerticalUsed (lane); ++repeat)
            lane = next (lane);

        XsetType (2);
        x[0] = x[1] = lane;
        y[0] = startY;
        y[1] = endY;
        return;
    }

    // From here the end is straight above or below the start, or to its left. The roles swap
    // compared with the branch above: the destination offers the lanes and the source is asked
    // whether they are taken.
    if (inOut)
    {
        int lane = lanes.XdestNextInputVertical (clearLeftOfStart);
        for (int repeat = 0; repeat < C_maxLaneRepeats && lanes.XsourceInputVerticalUsed (lane); ++repeat)
            lane = lanes.XdestNextInputVertical (lane);

        XsetType (2);
        x[0] = x[1] = lane;
        y[0] = startY;
        y[1] = endY;
        return;
    }

    // Around: out to the right of the source, along a lane above or below it, into the
    // destination from its left or right.
    const int out = lanes.XsourceNextOutputVerticalRight (clearOfStart);
    // Level ends count as not above, so the route then passes below.
    const bool above = endY < startY;
    const auto nextLevel = [&lanes, above] (int from)
    {
        return above ? lanes.XsourceNextOutputHorizontalAbove (from) : lanes.XsourceNextOutputHorizontalBelow (from);
    };

    int level = nextLevel (-1);
    for (int repeat = 0; repeat < C_maxLaneRepeats && lanes.XdestInputHorizontalUsed (level); ++repeat)
        level = nextLevel (level);

    // The side of entry depends on the level. With startY 100 and endY 40, a level of 70 lies
    // between them and the right-hand lane is used; a level of 20 lies beyond both and the
    // left-hand lane is used.
    const int in = xlinkRouteStrictlyBetween (level, startY, endY) ? lanes.XdestNextInputVerticalRight (-1)
                                                                   : lanes.XdestNextInputVerticalLeft (-1);
    XsetType (3);
    x[0] = x[1] = out;
    x[2] = x[3] = in;
    y[0] = startY;
    y[1] = y[2] = level;
    y[3] = endY;
}

void XGUILinkRoute::XsnapBendsToGrid() noexcept
{
    // Runs over all six slots, used or not, which matters because XcoordinatesDiffer compares all
    // six.
    for (int i = 0; i < C_maxBends; ++i)
        XUtility::XsnapToGrid (x[i], y[i]);
}

//==============================================================================
void XGUILinkRoute::xmoveBendsUp (int from) noexcept
{
    // Runs from the last bend down, so no bend is overwritten before it has been copied. It reads
    // the old count, so Xsplit must call it before XsetType raises that count.
    for (int k = xbends() - 1; k >= from; --k)
    {
        if (k + 2 >= C_maxBends)
            continue;
        x[k + 2] = x[k];
        y[k + 2] = y[k];
        selected[k + 2] = selected[k];
    }
}

void XGUILinkRoute::xselectOnly (int bend) noexcept
{
    for (int i = 0; i < C_maxBends; ++i)
        selected[i] = i == bend;
}

bool XGUILinkRoute::Xsplit (int px, int py, int qx, int qy) noexcept
{
    if (type == 1)
    {
        // The press must lie exactly on the line, with no tolerance, and strictly between the
        // ends.
        if (py != startY || ! xlinkRouteStrictlyBetween (px, startX, endX))
            return false;

        XsetType (3);
        x[0] = px;  y[0] = startY;
        x[1] = px;  y[1] = qy;
        x[2] = qx;  y[2] = qy;
        x[3] = qx;  y[3] = startY;
        xselectOnly (2);
        return true;
    }

    if (type != 2 && type != 3)
        return false;

    const int n = xbends();
    // Two slots must be free for the new pair, so at most four bends may be in use.
    if (n < 2 || n > C_maxBends - 2)
        return false;

    // The index at which the new pair goes in: 0 for the first segment, n for the last, j + 1 for
    // the one between bends j and j + 1. Still -1 afterwards means no segment was hit, and nothing
    // has been changed yet.
    int position = -1;
    if (py == startY && xlinkRouteStrictlyBetween (px, startX, x[0]))
        position = 0;
    else if (py == endY && xlinkRouteStrictlyBetween (px, x[n - 1], endX))
        position = n;
    else
    {
        for (int j = 0; j + 1 < n; ++j)
        {
            const bool horizontal = (j % 2) == 1;
            if (horizontal ? (py == y[j] && xlinkRouteStrictlyBetween (px, x[j], x[j + 1]))
                           : (px == x[j] && xlinkRouteStrictlyBetween (py, y[j], y[j + 1])))
                position = j + 1;
        }
    }

    if (position < 0)
        return false;

    xmoveBendsUp (position);
    int chosen = position;

    // First segment: the old bend 0, now bend 2, changes level to qy. Bends (40, 0), (40, 60)
    // split at (20, 0) with qy 10 become (20, 0), (20, 10), (40, 10), (40, 60). qx plays no part,
    // as the detour runs vertically.
    if (position == 0)
    {
        x[0] = px;  y[0] = py;
        x[1] = px;  y[1] = qy;
        y[2] = qy;
        chosen = 1;
    }
    else if (position == n)
    {
        // Last segment: nothing was moved up, since position is n. The old last bend goes to level
        // qy and the new last bend returns to the level of the end.
        y[n - 1] = qy;
        x[n] = px;      y[n] = qy;
        x[n + 1] = px;  y[n + 1] = py;
        chosen = n;
    }
    else if ((position - 1) % 2 == 0)
    {
        // A vertical segment: the detour runs sideways.
        x[position] = px;      y[position] = py;
        x[position + 1] = qx;  y[position + 1] = py;
        // Only x changes. This is the old bend after the press, and its y still has to match the
        // segment that follows it.
        x[position + 2] = qx;
        const bool outward = (startX < endX && px < qx) || (endX < startX && qx < px);
        chosen = outward ? position + 1 : position;
    }
    else
    {
        x[position] = px;      y[position] = py;
        x[position + 1] = px;  y[position + 1] = qy;
        // Only y changes, so the old bend keeps its x and the vertical segment after it stays
        // vertical.
        y[position + 2] = qy;
        const bool outward = (startY < endY && py < qy) || (endY < startY && qy < py);
        chosen = outward ? position + 1 : position;
    }

    // One type higher means two more bends, which brings the count in line with the slots filled
    // above.
    XsetType (type + 1);
    xselectOnly (chosen);
    return true;
}

// Closes the gap left by bends j + 1 and j + 2. It changes the count but not the type, so the
// caller must set the type afterwards.
void XGUILinkRoute::xremoveTwoBendsAfter (int j) noexcept
{
    const int n = xbends();
    for (int k = j + 1; k + 2 < n; ++k)
    {
        x[k] = x[k + 2];
        y[k] = y[k + 2];
        selected[k] = selected[k + 2];
    }
    count = n - 2;
    // Freed slots lose their selection, because operator== compares the flags of all six.
    for (int k = count; k < C_maxBends; ++k)
        selected[k] = false;
}

bool XGUILinkRoute::Xrejoin() noexcept
{
    if (type == 1 || xbends() == 0)
        return false;

    bool changed = false;
    bool allLevel = startY == endY;
    for (int i = 0; i < xbends() && allLevel; ++i)
        allLevel = y[i] == startY;

    if (allLevel)
    {
        count = 0;
        changed = true;
    }
    else
    {
        // The limit is read again on each pass because a removal shrinks it. Bends (40, 0), (40,
        // 30), (40, 30), (40, 60) share one x, so the middle two go and type 3 becomes type 2.
        for (int j = 0; j < xbends() - 2; ++j)
        {
            const bool odd = (j % 2) == 1;
            const bool inLine = odd ? (y[j] == y[j + 1] && y[j + 1] == y[j + 2])
                                    : (x[j] == x[j + 1] && x[j + 1] == x[j + 2]);
            if (inLine)
            {
                xremoveTwoBendsAfter (j);
                changed = true;
            }
        }
    }

    if (changed)
        type = XtypeOfBends (count);
    return changed;
}

bool XGUILinkRoute::XdragSelectedBends (const XGUILinkRoute& recorded, int dx, int dy) noexcept
{
    const int n = xbends();
    bool moved = false;

    // Positions are computed from `recorded`, not from the current ones, so dx and dy are the
    // whole distance since the recording and repeated calls do not add up.
    for (int j = 0; j < n; ++j)
    {
        if (! selected[j])
            continue;

        moved = true;
        x[j] = xlinkRouteOffset (recorded.x[j], dx);
        // Bends 0 and 1, 2 and 3, 4 and 5 share an x. A selected partner is skipped here because
        // it gets the same move on its own turn.
        const int xPartner = (j % 2 == 1) ? j - 1 : j + 1;
        if (xinUse (xPartner) && ! selected[xPartner])
            x[xPartner] = xlinkRouteOffset (recorded.x[xPartner], dx);

        if (j == 0 || j == n - 1)
            continue;

        y[j] = xlinkRouteOffset (recorded.y[j], dy);
        // For y the pairs are shifted by one: 1 and 2, 3 and 4. The outer bends were skipped
        // above, so an inner bend never drags one of them off its level.
        const int yPartner = (j % 2 == 1) ? j + 1 : j - 1;
        if (xinUse (yPartner) && ! selected[yPartner])
            y[yPartner] = xlinkRouteOffset (recorded.y[yPartner], dy);
    }

    // The first and last bends moved sideways only: they stay level with their ends.
    return moved;
}

int XGUILinkRoute::XselectBendsNear (int px, int py) noexcept
{
    int hits = 0;
    for (int i = 0; i < C_maxBends; ++i)
    {
        // Unused slots are deselected as well, so no old flag outlasts a change of shape.
        selected[i] = i < xbends() && xlinkRouteNear (x[i], px, C_bendGrabDistance) && xlinkRouteNear (y[i], py, C_bendGrabDistance);
        hits += selected[i] ? 1 : 0;
    }
    return hits;
}

void XGUILinkRoute::XselectAll (bool select) noexcept
{
    for (int i = 0; i < C_maxBends; ++i)
        selected[i] = select && i < xbends();
}

// Also true for a route without bends, as there is nothing left unselected.
bool XGUILinkRoute::XallSelected() const noexcept
{
    for (int i = 0; i < xbends(); ++i)
        if (! selected[i])
            return false;
    return true;
}

bool XGUILinkRoute::XisAwayFromCorners (int px, int py) const noexcept
{
    const auto away = [px, py] (int cx, int cy)
    {
        // One axis is enough: a press 6 to the side and 0 above a corner is away from it, one at 5
        // and 5 is not.
        return ! xlinkRouteNear (px, cx, C_splitDistance) || ! xlinkRouteNear (py, cy, C_splitDistance);
    };

    if (! away (startX, startY) || ! away (endX, endY))
        return false;

    for (int i = 0; i < xbends(); ++i)
        if (! away (x[i], y[i]))
            return false;
    return true;
}

bool XGUILinkRoute::XcanSplitAt (int px, int py) const noexcept
{
    return type != 0 && type != 4 && XisAwayFromCorners (px, py);
}

bool XGUILinkRoute::XhitTest (int px, int py, bool wireTag, bool& nearBend) const noexcept
{
    nearBend = false;
    const int64 ex = px, ey = py;

    // Tested from the start rightwards and from the end leftwards, 60 units each. Bends are
    // ignored, and nearBend stays false.
    if (wireTag)
        return (xlinkRouteNear (ey, startY, C_tagHitDistance) && startX <= ex && ex <= (int64) startX + C_tagHitLength)
            || (xlinkRouteNear (ey, endY, C_tagHitDistance) && (int64) endX - C_tagHitLength <= ex && ex <= endX);

    const int n = xbends();
    if (n == 0)
        return xlinkRouteNear (ey, startY, C_segmentHitDistance) && xlinkRouteBetween (ex, startX, endX);

    // The outer segments are tested first and return at once, so they win over an inner segment
    // that passes the same spot. The slack lets a press just past the corner still count.
    if (xlinkRouteNear (ey, startY, C_segmentHitDistance)
        && xlinkRouteBetweenWithSlack (ex, startX, x[0], C_segmentHitDistance))
    {
        nearBend = xlinkRouteNear (ex, x[0], C_bendGrabDistance);
        return true;
    }

    if (xlinkRouteNear (ey, endY, C_segmentHitDistance)
        && xlinkRouteBetweenWithSlack (ex, x[n - 1], endX, C_segmentHitDistance))
    {
        nearBend = xlinkRouteNear (ex, x[n - 1], C_bendGrabDistance);
        return true;
    }

    bool hit = false;
    // Odd i is the vertical segment that ends in bend i, even i a horizontal one. The loop does
    // not stop at a hit, so where segments overlap the last one touched decides nearBend.
    for (int i = 1; i < n; ++i)
    {
        if (i % 2 == 1)
        {
            if (xlinkRouteNear (ex, x[i], C_segmentHitDistance)
                && xlinkRouteBetweenWithSlack (ey, y[i - 1], y[i], C_segmentHitDistance))
            {
                hit = true;
                nearBend = xlinkRouteNear (ey, y[i - 1], C_bendGrabDistance) || xlinkRouteNear (ey, y[i], C_bendGrabDistance);
            }
        }
        else if (xlinkRouteNear (ey, y[i], C_segmentHitDistance)
                 && xlinkRouteBetweenWithSlack (ex, x[i - 1], x[i], C_segmentHitDistance))
        {
            hit = true;
            nearBend = xlinkRouteNear (ex, x[i - 1], C_bendGrabDistance) || xlinkRouteNear (ex, x[i], C_bendGrabDistance);
        }
    }
    return hit;
}

bool XGUILinkRoute::XselectInBand (int left, int top, int right, int bottom, bool window) noexcept
{
    // Expects left ≤ right and top ≤ bottom; with swapped edges no point is inside.
    const auto inside = [=] (int px, int py) { return left <= px && px <= right && top <= py && py <= bottom; };
    // A vertical band edge crosses a horizontal segment from a to b at height h, or a horizontal
    // edge a vertical one. Segments are taken whichever way they run.
    const auto crossesHorizontal = [=] (int h, int a, int b)
    {
        return top <= h && h <= bottom && (xlinkRouteBetween (left, a, b) || xlinkRouteBetween (right, a, b));
    };
    const auto crossesVertical = [=] (int v, int a, int b)
    {
        return left <= v && v <= right && (xlinkRouteBetween (top, a, b) || xlinkRouteBetween (bottom, a, b));
    };

    const int n = xbends();
    // A straight route has no bends to mark, so only the return value tells that it was taken. A
    // window band must hold both ends.
    if (n == 0)
        return (inside (startX, startY) && inside (endX, endY)) || (! window && crossesHorizontal (startY, startX, endX));

    bool taken = false;
    // Adds to the selection already there: bends outside the band keep their flags.
    for (int i = 0; i < n; ++i)
        if (inside (x[i], y[i]))
            taken = selected[i] = true;

    if (taken || window)
        return taken;

    // Testing the band's edges is enough here. Every segment touches a bend, so one lying wholly
    // inside would already have been taken above.
    bool crossed = crossesHorizontal (startY, startX, x[0]) || crossesHorizontal (endY, x[n - 1], endX);
    for (int j = 0; ! crossed && j + 1 < n; ++j)
        crossed = (j % 2 == 1) ? crossesHorizontal (y[j], x[j], x[j + 1]) : crossesVertical (x[j], y[j], y[j + 1]);

    if (crossed)
        XselectAll (true);
    return crossed;
}

//==============================================================================
bool XGUILinkRoute::XisSourceSideVerticalPositionUsed (int at) const noexcept
{
    return xbends() >= 1 && x[0] == at;
}

bool XGUILinkRoute::XisDestSideVerticalPositionUsed (int at) const noexcept
{
    return xbends() >= 2 && x[xbends() - 1] == at;
}

bool XGUILinkRoute::XisSourceSideHorizontalPositionUsed (int at) const noexcept
{
    // With two bends there is no inner horizontal segment, hence the minimum of four. At four
    // bends y[1] and y[2] are the same lane, so this and the destination-side test agree.
    return xbends() >= 4 && y[1] == at;
}

bool XGUILinkRoute::XisDestSideHorizontalPositionUsed (int at) const noexcept
{
    return xbends() >= 4 && y[xbends() - 2] == at;
}

//==============================================================================
Point<int> XGUILinkRoute::XgetTopLeft() const noexcept
{
    Point<int> corner (jmin (startX, endX), jmin (startY, endY));
    for (int i = 0; i < xbends(); ++i)
        corner = { jmin (corner.x, x[i]), jmin (corner.y, y[i]) };
    return corner;
}

Path XGUILinkRoute::XgetPath (bool wireTag) const
{
    Path path;
    if (wireTag)
    {
        path.startNewSubPath ((float) startX, (float) startY);
        // Converted to float before adding, so a start near the int limit cannot overflow.
        path.lineTo ((float) startX + (float) C_tagStubLength, (float) startY);
        path.startNewSubPath ((float) endX - (float) C_tagStubLength, (float) endY);
        path.lineTo ((float) endX, (float) endY);
        return path;
    }

    path.startNewSubPath ((float) startX, (float) startY);
    for (int i = 0; i < xbends(); ++i)
        path.lineTo ((float) x[i], (float) y[i]);
    path.lineTo ((float) endX, (float) endY);
    return path;
}
