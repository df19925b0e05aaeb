#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUINamedComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIOListener.h"
#include <functional>

class XGUIIO;
class XGUILink;
class XConnectivityComponent;

/*  The view of a block whose model is a connectivity component: module and control-logic blocks,
    the system view's component and the device cards. It turns the model's input and output IO
    points into IO point views (XGUIIO), owns them, lays them out along its edges and draws their
    labels. For the link views it answers the container positions of its points, attaches and
    detaches links at a point in one of four roles, reconnects the links once the display has
    built its views, checks a new link for a signal loop and searches free wire lanes around the
    block. It passes the selection requests of its points on to its component listeners (the
    display), and rebuilds its point views when the model's point counts change.

    A subclass chooses the arrangements, start offsets and point style in its constructor; the
    point arrays are private, reached through XgetInputGUIPointObject and
    XgetOutputGUIPointObject. It owns its point views, never the link views (their source point
    views own them) and never its model. Message thread only. */
class XGUIConnectivityComponent : public XGUINamedComponent,
                                  public XGUIIOListener
{
public:
    explicit XGUIConnectivityComponent (XComponent* model);
    ~XGUIConnectivityComponent() override;

    //==============================================================================
    // Object and view protocol.
    void XobjectInitialize() override;
    void XinstantiateGUIChildObject() override;
    void XunInstantiateGUIChildObject() override;
    void XrefreshGUIObject() override;
    void XsetGUIOperatingMode (KorvelGUIOperatingMode mode, bool supportsDragAndDrop) override;
    void XsetSelectState (bool selected) override;
    bool XcheckMultipleSelect (int left, int top, int right, int bottom, bool enclosedOnly) override;
    void XstartMoveResize() override;
    void XendMoveResize() override;
    void XupdateToDataModel() override;
    void XobtainDataFromModel() override;
    void XdisconnectGUIComponent() override;

    void paint (Graphics& g) override;
    void resized() override;

    //==============================================================================
    // The point views' requests, passed on to the component listeners.
    void XguiIOStartSelectRequestHandler() override;
    void XguiIOEndSelectRequestHandler() override;
    void XguiIODeSelectRequestHandler (XBaseObject* io) override;
    void XguiIOSingleSelectRequestHandler (XBaseObject* io) override;
    void XguiIOMultipleSelectRequestHandler (XBaseObject* io) override;
    void XguiIOToggleSelectRequestHandler (XBaseObject* io) override;
    void XguiIOClearLinkSelectionHandler (XBaseObject* io) override;
    void XguiIODanteConnectionSelectRequestHandler (XBaseObject* io, int a, int b) override;
    void XguiIODanteLocateIOObjectRequestHandler (XBaseObject* io, int a, int b, XBaseObject*& found) override;

    //==============================================================================
    // Set-up: the start offsets of the points (the caller lays out again).
    void XsetIOStartPosition (int x, int y);

    // The point views.
    XGUIIO* XgetInputGUIPointObject (int index);
    XGUIIO* XgetOutputGUIPointObject (int index);
    // Hit tests by position (point style 3 only; null otherwise or when nothing is hit).
    XGUIIO* XgetInputPointAtPosition (int x, int y);
    XGUIIO* XgetOutputPointAtPosition (int x, int y);
    // Appends the selected point views of one side (0 or 2 inputs, 1 outputs) and writes their
    // drag offsets.
    void XgetSelectedIOPointInfo (KorvelIOBehavior behaviour, Array<XGUIIO*>& out);

    // Container positions of a point: true and filled, or logged and false (x, y untouched).
    bool XgetInputPointContainerPosition (int index, int& x, int& y);
    bool XgetInputPointContainerStartPosition (int index, int& x, int& y);
    bool XgetOutputPointContainerPosition (int index, int& x, int& y);
    bool XgetOutputPointContainerStartPosition (int index, int& x, int& y);

    // Attaching and detaching a link view at a point in one of four roles.
    bool XconnectInputPoint (int index, XGUIComponent* link);
    bool XconnectOutputPoint (int index, XGUIComponent* link);
    bool XconnectInOutSourcePoint (int index, XGUIComponent* link);
    bool XconnectInOutDestPoint (int index, XGUIComponent* link);
    bool XdisconnectInputPoint (int index, XGUIComponent* link);
    bool XdisconnectOutputPoint (int index, XGUIComponent* link);
    bool XdisconnectInOutSourcePoint (int index, XGUIComponent* link);
    bool XdisconnectInOutDestPoint (int index, XGUIComponent* link);

    // Reconnects the links of every point once all views of the display exist; true when all
    // succeeded. Virtual so that a display's test can stand in for a block.
    virtual bool XreConnectGUIComponentLinks();
    void XupdateAllOutputLinkPathPosition();
    // True when no signal loop would arise from a link from target to this block.
    bool XcheckLinkLoop (XGUIComponent* target, bool highlight, unsigned int stamp);
    bool XhighlightLinkLoop (XGUIComponent* target, bool highlight, unsigned int stamp);

    //==============================================================================
    // Wire lanes for the link routing.
    bool XinputVerticalPositionUsed (int x);
    bool XinputHorizontalPositionUsed (int y);
    bool XoutputVerticalPositionUsed (int x);
    bool XoutputHorizontalPositionUsed (int y);
    int XgetNextInputVerticalPosition (int from);
    int XgetNextInputVerticalPositionLeft (int from);
    int XgetNextInputVerticalPositionRight (int from);
    int XgetNextInputHorizontalPositionAbove (int from);
    int XgetNextInputHorizontalPositionBelow (int from);
    int XgetNextOutputVerticalPosition (int from);
    int XgetNextOutputVerticalPositionLeft (int from);
    int XgetNextOutputVerticalPositionRight (int from);
    int XgetNextOutputHorizontalPositionAbove (int from);
    int XgetNextOutputHorizontalPositionBelow (int from);

    //==============================================================================
    // Read-only views of the layout fields.
    int XgetInputArrangement() const noexcept           { return inputArrangement; }
    int XgetOutputArrangement() const noexcept          { return outputArrangement; }
    int XgetIOStartX() const noexcept                   { return ioStartX; }
    int XgetIOStartY() const noexcept                   { return ioStartY; }
    KorvelGUIIOBehavior XgetGUIIOBehavior() const noexcept   { return guiIOBehavior; }
    int XgetNumberOfInputs() const noexcept             { return numberOfInputs; }
    int XgetNumberOfOutputs() const noexcept            { return numberOfOutputs; }
    Colour XgetLabelColour() const noexcept             { return labelColour; }
    // A colour given at alpha a has the alpha byte truncate(a x 255.996).
    static Colour XcolourWithAlpha (Colour colour, float alpha) noexcept
    {
        return colour.withAlpha ((uint8) jlimit (0, 255, (int) (alpha * 255.996f)));
    }

    // The spacing of the points: 10 in style 0, 13 in every other style.
    int XgetPitch() const noexcept;

    // Arrangement codes of a side.
    static constexpr int C_arrangementNone = 0;
    static constexpr int C_arrangementTopRow = 1;
    static constexpr int C_arrangementBottomRow = 2;
    static constexpr int C_arrangementLeftColumn = 3;
    static constexpr int C_arrangementRightColumn = 4;
    static constexpr int C_arrangementBands = 5;
    // A side holds at most this many point views.
    static constexpr int C_maxPointViews = 256;
    static constexpr int C_pitchOwnSize = 10;
    static constexpr int C_pitchSized = 13;
    // A lane search probes at most this many lanes, one grid step apart.
    static constexpr int C_maxLaneProbes = 32;
    static constexpr int C_laneStep = 10;

protected:
    // Adds a point view at an index (appending at or past the end) and listens to it.
    void xaddInputPoints (int index, XGUIIO* view);
    void xaddOutputPoints (int index, XGUIIO* view);
    // Stops listening to a point view, takes it out of the IO selection and the children and
    // deletes it; the array entry is the caller's.
    void xremoveInputPoints (XGUIIO* view);
    void xremoveOutputPoints (XGUIIO* view);
    // Rebuilds one side from the model's new count; false on failure.
    virtual bool xreConstructIOPoints (KorvelIOBehavior side, int count, Array<XGUIIO*>& points,
                                       Array<XGUIIO*>& keptViews, bool& changed);

    // The model as a connectivity component, or null.
    XConnectivityComponent* xgetConnectivityModel() const;

    int inputArrangement = C_arrangementLeftColumn;
    int outputArrangement = C_arrangementRightColumn;
    int ioStartX = 3;
    int ioStartY = 35;
    KorvelGUIIOBehavior guiIOBehavior = KorvelGUIIOBehaviorOwnSize;
    int numberOfInputs = 0;
    int numberOfOutputs = 0;
    Colour labelColour { 0xFFFFFFFF };
    int numberOfPhysicalInputs = 0;
    int numberOfPhysicalOutputs = 0;

private:
    void xupdateMinimumSize();
    // The size of the first input point view, else of the first output point view, else 15 x 10.
    Rectangle<int> xreferencePointSize() const;
    void xaddPoint (Array<XGUIIO*>& points, int index, XGUIIO* view);
    void xremovePoint (XGUIIO* view);
    // Every point view that exists, index below the side's count and below 256.
    void xforEachPoint (bool inputs, bool outputs, const std::function<void (XGUIIO&)>& call);
    bool xpointPosition (const Array<XGUIIO*>& points, int index, const char* message,
                         const std::function<Point<int> (XGUIIO&)>& place, int& outX, int& outY);
    bool xconnectAt (const Array<XGUIIO*>& points, int index, XGUIComponent* link, const String& message,
                     bool (XGUIIO::*operation) (XGUILink*));
    static bool xanyPoint (const Array<XGUIIO*>& points, const std::function<bool (XGUIIO&)>& test);
    static int xlaneGrid (int v) noexcept;
    static int xsearchLane (const std::function<bool (int)>& used, int start, int step, bool hasBound, int bound,
                            bool neverNegative);

    Array<XGUIIO*> inputPoints;     // owned; an entry may be null
    Array<XGUIIO*> outputPoints;    // owned; an entry may be null
    uint32 loopStamp = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIConnectivityComponent)
};
