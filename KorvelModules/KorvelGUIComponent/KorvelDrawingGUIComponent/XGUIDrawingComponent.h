#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIDragableComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingShapeStyle.h"
#include <memory>

class XControlSelectThumb;

/*  The common base of every drawing-element view of a page (shapes, labels, pictures, page and
    log-out buttons, the web view). In editing mode an invisible editing cover lies over the whole
    element and takes its touches for selecting and moving; a selected element carries an orange
    selection cover, and in run-time mode it is also tinted orange. Its pop-up menu offers copy,
    delete, move to top and move to back while the page is edited. No element is sized above
    2000 by 2000 pixels.

    The covers are made on first need and kept (hidden or taken off the view) until the view goes.
    Message thread only. */
class XGUIDrawingComponent : public XGUIDragableComponent
{
public:
    explicit XGUIDrawingComponent (XComponent* model);
    ~XGUIDrawingComponent() override;

    void XinstantiateGUIChildObject() override;
    void XsetGUIOperatingMode (KorvelGUIOperatingMode mode, bool supportsDragAndDrop) override;
    void XsetSelectState (bool state) override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void paint (Graphics& g) override;
    void resized() override;

    // The covers, null until first needed.
    XControlSelectThumb* XgetEditingOverlay() const noexcept      { return editingOverlay.get(); }
    XControlSelectThumb* XgetSelectionOverlay() const noexcept    { return selectionOverlay.get(); }

    static constexpr int C_maximumElementSize = 2000;

    // Pop-up menu items of a drawing element, with their label rows.
    static constexpr int C_popupDelete = 40;
    static constexpr int C_popupCopy = 41;
    static constexpr int C_popupMoveToTop = 42;
    static constexpr int C_popupMoveToBack = 43;

    // The picture every element shows when its own cannot be had.
    static constexpr const char* C_blankImageName = "BlankImage_png";

protected:
    // The pictures of elements go through the image cache, which the image dropped here is
    // released from first. Each sets the view's image and stores its pixel size; false (image
    // null, size 0) when the bytes are no picture.
    bool xsetPictureFromMemory (const void* data, size_t size);
    bool xsetPictureFromFile (const File& file);
    // The embedded picture of that name; false, and the image as it was, when none is embedded.
    bool xsetEmbeddedPicture (const char* resourceName);

    // A line thickness from a panel file as the shapes draw and hit-test it: 0 to the largest
    // element size, so that the touch band (thickness + 3) and the arrowheads stay in range.
    static int xboundThickness (int thickness) noexcept    { return jlimit (0, C_maximumElementSize, thickness); }
    // The outline and fill of an ellipse or rectangle element, the thickness bounded; the style
    // stays as it is for a model of another kind.
    template <class ShapeModel>
    void xreadShapeStyle (XDrawingShapeStyle& style) const
    {
        if (auto* shape = dynamic_cast<ShapeModel*> (XgetDataModel()))
        {
            style.lineThickness = xboundThickness (shape->XgetLineThickness());
            style.fillArea = shape->XgetFillArea();
        }
    }
    // Whether a shape takes a touch without looking at its geometry: never at run time, and
    // always while the page is edited when it is selected or filled.
    enum class XShapeTouch { none, every, geometry };
    XShapeTouch xshapeTouch (bool filled) const noexcept;

private:
    // Makes the cover of that kind if there is none, sized to the view, shows it on the view and
    // brings it to the front without focus.
    void xshowOverlay (std::unique_ptr<XControlSelectThumb>& overlay, int kind);
    // Takes the cover off the view without destroying it.
    void xremoveOverlay (XControlSelectThumb* overlay);
    void xclearPicture();

    std::unique_ptr<XControlSelectThumb> editingOverlay;
    std::unique_ptr<XControlSelectThumb> selectionOverlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDrawingComponent)
};
