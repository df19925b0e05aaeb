#pragma once

#include "KorvelJuceHeader.h"

/*  Where a link's route may run, as the two component views at its ends answer it: free vertical
    and horizontal lanes beside their IO columns, and whether a lane is taken by a link already
    attached to an input-column point. The link view answers through its component views; tests
    answer with plain numbers. */
class XGUILinkLanes
{
public:
    virtual ~XGUILinkLanes() = default;

    // The source component.
    virtual int XsourceNextOutputVertical (int from) = 0;
    virtual int XsourceNextOutputVerticalRight (int from) = 0;
    virtual int XsourceNextOutputHorizontalAbove (int from) = 0;
    virtual int XsourceNextOutputHorizontalBelow (int from) = 0;
    virtual int XsourceNextInputVertical (int from) = 0;
    virtual bool XsourceInputVerticalUsed (int x) = 0;

    // The destination component.
    virtual int XdestNextInputVertical (int from) = 0;
    virtual int XdestNextInputVerticalLeft (int from) = 0;
    virtual int XdestNextInputVerticalRight (int from) = 0;
    virtual bool XdestInputVerticalUsed (int x) = 0;
    virtual bool XdestInputHorizontalUsed (int y) = 0;
};

/*  The geometry of one link's route in editor coordinates: a start, an end and up to six bends in
    pairs, so that segments alternate horizontal and vertical and the first and last are
    horizontal. Bends j and j + 1 share an x for even j and a y for odd j; bend 0 shares its y with
    the start and the last bend its y with the end.

    Only the first `count` bends are in use; `count` is always 0, 2, 4 or 6 and follows `type`
    (1 straight, 2, 3 and 4 with two, four and six bends; 0 never routed). Every operation keeps
    bend indexes inside the six slots whatever the coordinates, and works in 64 bits where a sum
    of outside coordinates could leave the int range. */
class XGUILinkRoute
{
public:
    static constexpr int C_maxBends = 6;
    // A press this close to a bend (in x and in y) grabs the bend.
    static constexpr int C_bendGrabDistance = 5;
    // A press this close to a segment touches the link.
    static constexpr int C_segmentHitDistance = 3;
    // A drag past this distance splits a segment; a press this close to a corner cannot split.
    static constexpr int C_splitDistance = 5;
    // Vertical lanes are looked for at least this far beside the start.
    static constexpr int C_laneClearance = 20;
    // Lane searches repeated at most this often while the other end's lane is taken.
    static constexpr int C_maxLaneRepeats = 32;
    // A wire tag: its stub, its label and the stretch of stub and label that takes a press.
    static constexpr int C_tagStubLength = 10;
    static constexpr int C_tagLabelWidth = 50;
    static constexpr int C_tagLabelHeight = 10;
    static constexpr int C_tagHitLength = 60;
    static constexpr int C_tagHitDistance = 5;

    int type = 0;
    int count = 0;
    int startX = 0, startY = 0, endX = 0, endY = 0;
    int x[C_maxBends] {};
    int y[C_maxBends] {};
    bool selected[C_maxBends] {};

    // The bend count of a type (0 for 0, 1 and any unknown type).
    static int XbendsOfType (int linkType) noexcept;
    // The type of a bend count (0 for a count that is not 0, 2, 4 or 6).
    static int XtypeOfBends (int bends) noexcept;
    // Sets the type and the bend count that goes with it; an unknown type becomes 0.
    void XsetType (int linkType) noexcept;

    bool XisRouted() const noexcept     { return type >= 1 && type <= 4; }
    bool operator== (const XGUILinkRoute& other) const noexcept;
    bool operator!= (const XGUILinkRoute& other) const noexcept   { return ! operator== (other); }
    // Whether start, end or any of the six bend slots differs (types and selections aside).
    bool XcoordinatesDiffer (const XGUILinkRoute& other) const noexcept;

    //==============================================================================
    // Whether the shape no longer fits its ends: a straight link whose ends are not level, or a
    // two-bend link whose ends are. In the second case the route is remembered in `saved`.
    bool XautoAdjustRequired (XGUILinkRoute& saved) const noexcept;

    // Chooses a shape for the current start and end (both already snapped down to the grid):
    // straight when level with the end to the right, the remembered route when there is one,
    // else two bends in a free lane or four bends around. `inOut` is the link behaviour 1. Then
    // every bend slot snaps to the nearest grid line.
    void XchooseShape (bool inOut, XGUILinkLanes& lanes, XGUILinkRoute& saved);

    // Every bend slot to the nearest grid line.
    void XsnapBendsToGrid() noexcept;

    //==============================================================================
    // Inserts two bends into the segment at the press (px, py), making a detour through the new
    // corner (qx, qy); only the new corner is selected. False (nothing changed) when the press is
    // on no segment, for a route never made, and for six bends.
    bool Xsplit (int px, int py, int qx, int qy) noexcept;

    // Removes bends that lie on one line (a zero-length segment) and makes a route whose bends
    // all lie on the level of both ends straight; the type follows. True when it changed.
    bool Xrejoin() noexcept;

    // Moves the selected bends from their recorded places by (dx, dy), taking their partners
    // along so that every segment stays horizontal or vertical; the first and last bends move
    // only sideways. True when a bend moved.
    bool XdragSelectedBends (const XGUILinkRoute& recorded, int dx, int dy) noexcept;

    // The bends within the grab distance of (px, py) become selected, all others deselected;
    // the number of bends hit.
    int XselectBendsNear (int px, int py) noexcept;
    void XselectAll (bool select) noexcept;
    bool XallSelected() const noexcept;

    // Whether (px, py) lies more than the split distance (in x or in y) from the start, the end
    // and every bend in use.
    bool XisAwayFromCorners (int px, int py) const noexcept;

    // Whether a split may start at the press (px, py) given as recorded: a route of one to four
    // bends not yet six, pressed away from every corner.
    bool XcanSplitAt (int px, int py) const noexcept;

    // Whether the editor position (px, py) touches the drawn route; nearBend tells whether it
    // lies close to a bend along the touched segment. A wire tag is touched only on its two
    // stretches of stub and label.
    bool XhitTest (int px, int py, bool wireTag, bool& nearBend) const noexcept;

    // Rubber-band selection: window true takes only what lies inside, false also what the band
    // crosses. Selects the bends inside (or all bends for a crossed segment); true when taken.
    bool XselectInBand (int left, int top, int right, int bottom, bool window) noexcept;

    //==============================================================================
    // Lane answers: whether the first or last vertical segment, or the first or last inner
    // horizontal segment, runs at the coordinate.
    bool XisSourceSideVerticalPositionUsed (int at) const noexcept;
    bool XisDestSideVerticalPositionUsed (int at) const noexcept;
    bool XisSourceSideHorizontalPositionUsed (int at) const noexcept;
    bool XisDestSideHorizontalPositionUsed (int at) const noexcept;

    //==============================================================================
    // The smallest x and y over start, end and the bends in use.
    Point<int> XgetTopLeft() const noexcept;
    // The line from the start through the bends to the end, or the two stubs of a wire tag.
    Path XgetPath (bool wireTag) const;

private:
    void xmoveBendsUp (int from) noexcept;
    void xremoveTwoBendsAfter (int j) noexcept;
    void xselectOnly (int bend) noexcept;
    bool xinUse (int bend) const noexcept           { return bend >= 0 && bend < jlimit (0, (int) C_maxBends, count); }
    int xbends() const noexcept                     { return jlimit (0, (int) C_maxBends, count); }
};
