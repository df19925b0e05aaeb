#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XSizableComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIThumb.h"
#include <memory>

/*  The on-screen view of a sizable model object: a rectangle whose position and size live in the
    model, drawn with the model's colours, selectable, and moved or resized by its container in
    editing mode. The view never moves itself from the mouse: it reports presses, drags and
    releases to its edit listeners, and the container (an editor) calls XstartMoveResize,
    XdragMoveResize and XendMoveResize on every selected view. While selected inside an editor it
    shows four red 8 by 8 resize thumbs on the editor's display component.

    Invariant of every setter: width >= minimum width, height >= minimum height. */
class XGUISizableComponent : public XGUIComponent,
                             public SettableTooltipClient
{
public:
    explicit XGUISizableComponent (XComponent* model);
    ~XGUISizableComponent() override;

    //==============================================================================
    // View protocol.
    void XobjectInitialize() override;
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
    void XsetSelectState (bool state) override;
    void XsetPresetHighlightState (bool state) override;
    void Xset3rdPartyControlHighlightState (bool state) override;
    void XcalculateBoundingBox (int& minX, int& minY, int& maxX, int& maxY,
                                int& growWidth, int& growHeight, int& shrinkWidth, int& shrinkHeight) override;
    bool XcheckMultipleSelect (int left, int top, int right, int bottom, bool containedOnly) override;
    void XstartMoveResize() override;
    void XendMoveResize() override;
    void XdragMoveResize (int dx, int dy, int dw, int dh, bool apply) override;
    void XperformThumbAction (KorvelThumbType type, KorvelThumbAction action, double dx, double dy, int thumbData) override;
    void XupdateToDataModel() override;
    void XobtainDataFromModel() override;

    // A press, release, double click or drag on a control's cover thumb; no effect here (the
    // draggable view gives it meaning).
    virtual void XperformControlThumbAction (KorvelControlSelectThumbAction action, const MouseEvent& event);

    void paint (Graphics& g) override;
    void resized() override;
    void mouseDown (const MouseEvent& event) override;
    void mouseUp (const MouseEvent& event) override;
    void mouseDoubleClick (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;

    //==============================================================================
    // Geometry, in container coordinates.
    void XsetComponentPosition (int newX, int newY);
    void XsetComponentX (int newX);
    void XsetComponentY (int newY);
    void XsetComponentSize (int newWidth, int newHeight);
    void XsetComponentWidth (int newWidth);
    void XsetComponentHeight (int newHeight);
    void XsetComponentSizeAndPosition (int newX, int newY, int newWidth, int newHeight);
    int XgetComponentX();
    int XgetComponentY();
    int XgetComponentWidth();
    int XgetComponentHeight();
    // The view's own copy, never the model's.
    void XgetComponentGUIPosition (int& outX, int& outY) const noexcept        { outX = x; outY = y; }
    void XgetComponentGUISize (int& outWidth, int& outHeight) const noexcept   { outWidth = width; outHeight = height; }
    void XgetComponentGUIPositionSize (int& outX, int& outY, int& outWidth, int& outHeight) const noexcept
    {
        outX = x; outY = y; outWidth = width; outHeight = height;
    }
    void XsetUseModelPosition (bool use) noexcept    { useModelPosition = use; }
    bool XisUsingModelPosition() const noexcept      { return useModelPosition; }
    void XsetUseModelSize (bool use) noexcept        { useModelSize = use; }
    bool XisUsingModelSize() const noexcept          { return useModelSize; }
    void XobtainSizePositionFromDataModel();
    void XupdateSizePositionToDataModel();

    int XgetMinimumWidth() const noexcept    { return minimumWidth; }
    int XgetMinimumHeight() const noexcept   { return minimumHeight; }
    bool XisMoving() const noexcept          { return moving; }
    Colour XgetBaseColour() const noexcept   { return baseColour; }
    Colour XgetBodyColour() const noexcept   { return bodyColour; }
    Colour XgetBorderColour() const noexcept { return borderColour; }
    Colour XgetTextColour() const noexcept   { return textColour; }

    // The popup menu's completion callback: the chosen item, or 0 when dismissed.
    static void XpopupMenuCallback (int result, XGUISizableComponent* view);

    // The resize thumbs, in the order top-left, top-right, bottom-left, bottom-right (null when
    // not shown).
    XGUIThumb* XgetResizeThumb (int corner) const noexcept;

    static constexpr int C_thumbSize = 8;
    static constexpr int C_cornerSize = 5;

protected:
    // Ctrl or Command held during the event.
    static bool xisModifierHeld (const MouseEvent& event) noexcept;
    // The sizable model, or null.
    XSizableComponent* xgetSizableModel() const noexcept;
    // The three model colour names turned into colours (transparent names and unknown names as
    // specified); nothing without a sizable model.
    void xobtainColoursFromModel();
    // Width and height raised to the minimums.
    int xclampWidth (int w) const noexcept     { return jmax (w, minimumWidth); }
    int xclampHeight (int h) const noexcept    { return jmax (h, minimumHeight); }

    // The size limits a view kind sets at construction: the base minimum (from which blocks with
    // IO points grow theirs) and the minimum are the same.
    void xsetSizeLimits (int minimumW, int minimumH, int maximumW, int maximumH) noexcept
    {
        baseMinimumWidth = minimumWidth = minimumW;
        baseMinimumHeight = minimumHeight = minimumH;
        maximumWidth = maximumW;
        maximumHeight = maximumH;
    }

    void xsetThumbVisible (bool visible);
    void xhideShowThumbs (bool visible);
    void xupdateThumbPosition();

    bool useModelPosition = false;
    bool useModelSize = false;
    int x = 0, y = 0, width = 0, height = 0;
    int baseMinimumWidth = 10;
    int baseMinimumHeight = 10;
    int minimumWidth = 10;
    int maximumWidth = 3000;
    int minimumHeight = 10;
    int maximumHeight = 3000;
    int extraHeight = 0;
    bool mappable = false;
    bool gradient = false;
    Colour baseColour;
    Colour borderColour;
    Colour gradientSideColour;
    int paintCursor = 0;
    bool moving = false;
    Colour bodyColour;
    Colour textColour;
    int startX = 0, startY = 0, startWidth = 0, startHeight = 0;

private:
    void xsetBoundsFromModel();
    // Writes through the model when the position lives there and sets the bounds from what the
    // model then holds; else sets the bounds from the view's own values. False, logged with the
    // operation's name, when the model is missing.
    bool xapplyGeometry (const char* operation, const std::function<void (XSizableComponent&)>& write);
    // The view's own value, or the model's when it lives there (0, logged, without a model).
    int xreadGeometry (bool fromModel, int own, const char* operation, const std::function<int (XSizableComponent&)>& read);
    Component* xgetThumbHost();

    std::unique_ptr<XGUIThumb> thumbs[4];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUISizableComponent)
};
