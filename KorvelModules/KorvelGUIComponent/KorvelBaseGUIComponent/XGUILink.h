#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILinkRoute.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIThumb.h"
#include <functional>
#include <memory>

class XGUIConnectivityComponent;
class XSelectableDisplay;

/*  The view of one link (wire) of a schematic or of the system view: a polyline on the editor's
    surface from its source point to its destination point, over the block views, bound to the
    model link (XLink). All coordinates are editor coordinates on the 10-pixel grid. Up to six
    bends, in pairs, make the line alternate horizontal and vertical segments; the link type
    tells how many are in use. The view routes itself when it has no route and when a move of its
    ends makes the shape wrong; the designer drags bends and splits segments. A link from an
    output to an input may be shown as a wire tag: two short stubs with red name labels. Every
    change of geometry is written back to the model link.

    It is a component that strokes its path (never fills it); the kinds set the stroke's colour
    and thickness. Its source point view creates, owns and deletes it; the editor only shows it.
    Message thread only. */
class XGUILink : public XGUIComponent
{
public:
    explicit XGUILink (XComponent* model);
    ~XGUILink() override;

    //==============================================================================
    // Object and view protocol.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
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
    void XsetSelectState (bool selected) override;
    void XcalculateBoundingBox (int& minX, int& minY, int& maxX, int& maxY,
                                int& growWidth, int& growHeight, int& shrinkWidth, int& shrinkHeight) override;
    bool XcheckMultipleSelect (int left, int top, int right, int bottom, bool window) override;
    void XstartMoveResize() override;
    void XendMoveResize() override;
    void XdragMoveResize (int dx, int dy, int dw, int dh, bool rebuild) override;
    void XperformThumbAction (KorvelThumbType type, KorvelThumbAction action, double dx, double dy, int thumbData) override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void XupdateToDataModel() override;
    void XobtainDataFromModel() override;
    void XdisconnectGUIComponent() override;

    //==============================================================================
    // Operations the kinds may replace, in slot order.
    virtual bool XreConnectGUILinks();
    virtual void XshowLinkLoop (bool show);
    virtual void XupdatePathPosition();
    void mouseDown (const MouseEvent& event) override;
    void mouseUp (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;
    bool hitTest (int x, int y) override;

    void paint (Graphics& g) override;

    //==============================================================================
    // The two ends (refreshed from the model link when there is one).
    unsigned short XgetSourceCompID();
    int XgetSourceIndex();
    unsigned short XgetDestCompID();
    int XgetDestIndex();

    bool XupdateStartPointPosition();
    bool XupdateEndPointPosition();
    void XdragStartEndPosition();

    // Selection of the ends and bends; virtual so that a display's test can stand in for a link.
    virtual void XselectStartPoint (bool selected);
    virtual void XselectEndPoint (bool selected);
    virtual void XselectAllPoints (bool selected);

    void XdeleteLinkFromDataModel();
    bool XhighlightLinkLoop (XGUIComponent* target, bool show, unsigned int mark);

    // Lane answers for the routing.
    bool XisSourceSideVerticalPositionUsed (int x);
    bool XisDestSideVerticalPositionUsed (int x);
    bool XisSourceSideHorizontalPositionUsed (int y);
    bool XisDestSideHorizontalPositionUsed (int y);

    static void XpopupMenuCallback (int result, XGUILink* view);

    //==============================================================================
    // The stroke, as the kinds set it.
    void setStrokeFill (const FillType& fill);
    void setStrokeThickness (float thickness);
    const FillType& getStrokeFill() const noexcept          { return strokeFill; }
    const PathStrokeType& getStrokeType() const noexcept    { return strokeType; }
    // The drawn path, in editor coordinates.
    const Path& getPath() const noexcept                    { return path; }

    //==============================================================================
    // Read access to the geometry (editor coordinates).
    KorvelLinkBehavior XgetLinkBehavior() const noexcept    { return linkBehavior; }
    KorvelLinkType XgetLinkType() const noexcept            { return linkType; }
    int XgetStartX() const noexcept                         { return startX; }
    int XgetStartY() const noexcept                         { return startY; }
    int XgetEndX() const noexcept                           { return endX; }
    int XgetEndY() const noexcept                           { return endY; }
    int XgetNumberOfPoints() const noexcept                 { return numberOfPoints; }
    int XgetPointX (int i) const noexcept                   { return isPositiveAndBelow (i, C_maxPoints) ? pointsX[i] : 0; }
    int XgetPointY (int i) const noexcept                   { return isPositiveAndBelow (i, C_maxPoints) ? pointsY[i] : 0; }
    bool XisPointSelected (int i) const noexcept            { return isPositiveAndBelow (i, C_maxPoints) && pointSelected[i]; }
    bool XisAllPointsSelected() const noexcept              { return allPointsSelected; }
    bool XisStartSelected() const noexcept                  { return startSelected; }
    bool XisEndSelected() const noexcept                    { return endSelected; }
    bool XisWireTag() const noexcept                        { return wireTag; }
    const String& XgetWireTagName() const noexcept          { return wireTagName; }
    XGUIConnectivityComponent* XgetSourceComponentView() const noexcept   { return sourceComponentView; }
    XGUIConnectivityComponent* XgetDestComponentView() const noexcept     { return destComponentView; }
    Label* XgetStartTagLabel() const noexcept               { return startTagLabel.get(); }
    Label* XgetEndTagLabel() const noexcept                 { return endTagLabel.get(); }
    XGUIThumb* XgetThumb (int i) const noexcept             { return isPositiveAndBelow (i, C_maxPoints) ? thumbs[i].get() : nullptr; }

    // A press or drag through the link's own mouse handling is under way.
    static bool C_splittingLink;
    static bool C_movingSingleCorner;

    static constexpr int C_maxPoints = 6;
    static constexpr float C_cornerRadius = 10.0f;
    static constexpr int C_tagStub = 10;
    static constexpr int C_tagLabelWidth = 50;
    static constexpr int C_tagLabelHeight = 10;
    static constexpr int C_bendGrabDistance = 5;
    static constexpr int C_segmentHitDistance = 3;
    static constexpr int C_thumbSize = 8;
    static constexpr int C_routeClearance = 20;

protected:
    //==============================================================================
    // Routing and bend editing.
    bool xautoAdjustRequired();
    void xautoRouteLink();
    bool xsplitLink (int px, int py, int qx, int qy);
    bool xcheckAndRejoinLink();
    bool xdisconnectSource();
    bool xdisconnectDestination();
    void xsetThumbVisible (bool visible);
    void xupdateThumbPosition();
    void xhideShowThumbs (bool show);

    XGUIConnectivityComponent* sourceComponentView = nullptr;
    XGUIConnectivityComponent* destComponentView = nullptr;
    bool allPointsSelected = false;
    KorvelLinkBehavior linkBehavior = KorvelLinkBehaviorOutput;
    KorvelLinkType linkType = KorvelLinkTypeNone;
    unsigned short sourceCompID = 0;
    unsigned short destCompID = 0;
    int sourceIndex = 0;
    int destIndex = 0;
    int startX = 0, startY = 0, endX = 0, endY = 0;
    int pointsX[C_maxPoints] = {};
    int pointsY[C_maxPoints] = {};
    int numberOfPoints = 0;
    bool linkPositioned = false;
    bool wireTag = false;
    String wireTagName;
    bool startSelected = false;
    bool endSelected = false;
    bool pointSelected[C_maxPoints] = {};
    std::unique_ptr<XGUIThumb> thumbs[C_maxPoints];
    std::unique_ptr<Label> startTagLabel;
    std::unique_ptr<Label> endTagLabel;
    int minX = 0, minY = 0;
    KorvelLinkType savedLinkType = KorvelLinkTypeNone;
    int savedNumberOfPoints = 0;
    int savedPointsX[C_maxPoints] = {};
    int savedPointsY[C_maxPoints] = {};
    bool savedPointSelected[C_maxPoints] = {};
    int moveSourceIndex = 0, moveDestIndex = 0;
    int moveStartX = 0, moveStartY = 0, moveEndX = 0, moveEndY = 0;
    int movePointsX[C_maxPoints] = {};
    int movePointsY[C_maxPoints] = {};
    int pressX = 0, pressY = 0;

    Path path;
    FillType strokeFill { Colour (0xFF000000) };
    PathStrokeType strokeType { 1.0f };

private:
    // The route fields as one value of the route geometry, and back (selections included).
    XGUILinkRoute xgetRoute() const noexcept;
    void xsetRoute (const XGUILinkRoute& route) noexcept;
    void xretireUnusedThumbs() noexcept;
    XGUILinkRoute xgetRecordedRoute() const noexcept;
    XGUILinkRoute xgetSavedRoute() const noexcept;
    void xsetSavedRoute (const XGUILinkRoute& route) noexcept;
    XLink* xgetModelLink() const;
    // The editor's surface (null without an editor) and the editor as a display.
    Component* xgetEditorSurface();
    XSelectableDisplay* xgetDisplay();
    bool xisOnlySelectedLink();
    // The position of the view's local origin in editor coordinates.
    Point<int> xgetEditorOrigin() const noexcept    { return getPosition(); }
    void xfitBoundsToPath();
    bool xdetachDestination (int index);
    bool xdetachSource (int index);
    void xrequestSelect (const std::function<void (XGUIComponentListener&)>& linkRequest);
    void xaskWireTagName();
    void xwarnNameInUse (const String& name);
    std::unique_ptr<Label> xmakeTagLabel (Component& surface);

    // The drag distance at which a split placed its new corner: later drag events move the
    // corner from there, so it stays under the pointer.
    int splitDragX = 0, splitDragY = 0;

    // Around the path the view reaches this far, so that presses beside a segment or a wire
    // tag's label reach its hit test.
    static constexpr int C_hitMargin = 6;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUILink)
};
