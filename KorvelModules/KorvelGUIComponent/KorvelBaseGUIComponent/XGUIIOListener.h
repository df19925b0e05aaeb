#pragma once

#include "KorvelJuceHeader.h"

class XBaseObject;

// How a block sizes its IO point views and spaces them (the pitch of its layout).
enum KorvelGUIIOBehavior : int
{
    KorvelGUIIOBehaviorOwnSize = 0,     // the point keeps its own size (15 x 10); pitch 10
    KorvelGUIIOBehaviorTallPoint = 1,   // 12 wide, 20 high; pitch 13
    KorvelGUIIOBehaviorWidePoint = 2,   // 20 wide, 12 high; pitch 13
    KorvelGUIIOBehaviorGridBand = 3     // the band layout sizes the points; hit tests by position; pitch 13
};

/*  What an IO point view asks of the block that owns it: the point's selection requests, which
    the block passes on to the display that holds it. The two Dante requests carry integers whose
    meaning belongs to the Dante routing views; the block forwards them unchanged. Message thread
    only. */
class XGUIIOListener
{
public:
    virtual ~XGUIIOListener() = default;

    virtual void XguiIOStartSelectRequestHandler() = 0;
    virtual void XguiIOEndSelectRequestHandler() = 0;
    virtual void XguiIODeSelectRequestHandler (XBaseObject* io) = 0;
    virtual void XguiIOSingleSelectRequestHandler (XBaseObject* io) = 0;
    virtual void XguiIOMultipleSelectRequestHandler (XBaseObject* io) = 0;
    virtual void XguiIOToggleSelectRequestHandler (XBaseObject* io) = 0;
    virtual void XguiIOClearLinkSelectionHandler (XBaseObject* io) = 0;
    virtual void XguiIODanteConnectionSelectRequestHandler (XBaseObject* io, int a, int b) = 0;
    virtual void XguiIODanteLocateIOObjectRequestHandler (XBaseObject* io, int a, int b, XBaseObject*& found) = 0;
};

// A marker type of the logic point groups; it has no fields and no operations, and nothing
// creates one.
class XGUIIOLogicGroup
{
};
