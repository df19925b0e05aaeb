#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlSelectThumb.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIViewImage.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"

XGUIDrawingComponent::XGUIDrawingComponent (XComponent* model)
    : XGUIDragableComponent (model)
{
    maximumWidth = C_maximumElementSize;
    maximumHeight = C_maximumElementSize;
}

// The covers are children of this view; they go before the component base takes its children off.
XGUIDrawingComponent::~XGUIDrawingComponent()
{
    selectionOverlay.reset();
    editingOverlay.reset();
}

void XGUIDrawingComponent::XinstantiateGUIChildObject()
{
    if (dynamic_cast<XDrawingComponent*> (XgetDataModel()) != nullptr && XgetGUIOperatingMode() == KorvelGUIEditingMode)
        xshowOverlay (editingOverlay, KorvelControlThumbEditing);

    XGUIDragableComponent::XinstantiateGUIChildObject();
}

void XGUIDrawingComponent::XsetGUIOperatingMode (KorvelGUIOperatingMode mode, bool supportsDragAndDrop)
{
    if (mode == XgetGUIOperatingMode())
        return;

    XGUIDragableComponent::XsetGUIOperatingMode (mode, supportsDragAndDrop);

    if (mode == KorvelGUIEditingMode)
        xshowOverlay (editingOverlay, KorvelControlThumbEditing);
    else
        xremoveOverlay (editingOverlay.get());
}

void XGUIDrawingComponent::XsetSelectState (bool state)
{
    const bool wasSelected = XisSelected();
    XGUIDragableComponent::XsetSelectState (state);

    if (wasSelected == state)
        return;

    if (state)
        xshowOverlay (selectionOverlay, KorvelControlThumbSelected);
    else
        xremoveOverlay (selectionOverlay.get());
}

bool XGUIDrawingComponent::XpreparePopup (PopupMenu* menu)
{
    auto* element = dynamic_cast<XDrawingComponent*> (XgetDataModel());

    if (menu != nullptr && element != nullptr && XgetGUIOperatingMode() != KorvelGUIRunTimeMode
        && XisSupportDragAndDrop() && element->XisEditable())
    {
        menu->addSeparator();
        menu->addItem (C_popupCopy, XLabelText::XgetLabel (87));
        menu->addItem (C_popupDelete, XLabelText::XgetLabel (89));
        menu->addSeparator();
        menu->addItem (C_popupMoveToTop, XLabelText::XgetLabel (438));
        menu->addItem (C_popupMoveToBack, XLabelText::XgetLabel (439));
    }

    XGUIDragableComponent::XpreparePopup (menu);
    return true;
}

void XGUIDrawingComponent::XperformPopupAction (int id)
{
    switch (id)
    {
        case C_popupDelete:      xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentDeleteRequestHandler(); }); break;
        case C_popupCopy:        xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentCopyRequestHandler(); }); break;
        case C_popupMoveToTop:   xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToTopRequestHandler(); }); break;
        case C_popupMoveToBack:  xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToBackRequestHandler(); }); break;
        default:                 XGUIDragableComponent::XperformPopupAction (id); break;
    }
}

void XGUIDrawingComponent::paint (Graphics& g)
{
    XGUIDragableComponent::paint (g);

    if (XgetGUIOperatingMode() == KorvelGUIRunTimeMode && XisSelected())
        g.fillAll (Colours::orange.withAlpha (0.5f));
}

void XGUIDrawingComponent::resized()
{
    XGUIDragableComponent::resized();

    for (auto* overlay : { editingOverlay.get(), selectionOverlay.get() })
        if (overlay != nullptr)
            overlay->XsetSize (getWidth(), getHeight());
}

void XGUIDrawingComponent::xshowOverlay (std::unique_ptr<XControlSelectThumb>& overlay, int kind)
{
    if (overlay == nullptr)
    {
        overlay = std::make_unique<XControlSelectThumb> (static_cast<KorvelControlThumbType> (kind), this);
        overlay->XsetSize (getWidth(), getHeight());
    }

    if (overlay->getParentComponent() != this)
        addAndMakeVisible (overlay.get());
    else
        overlay->setVisible (true);

    overlay->toFront (false);
}

void XGUIDrawingComponent::xremoveOverlay (XControlSelectThumb* overlay)
{
    if (overlay != nullptr && overlay->getParentComponent() == this)
        removeChildComponent (overlay);
}

XGUIDrawingComponent::XShapeTouch XGUIDrawingComponent::xshapeTouch (bool filled) const noexcept
{
    if (XgetGUIOperatingMode() == KorvelGUIRunTimeMode)
        return XShapeTouch::none;

    return (XisSelected() || filled) ? XShapeTouch::every : XShapeTouch::geometry;
}

void XGUIDrawingComponent::xclearPicture()
{
    image = Image();
    ImageCache::releaseUnusedImages();
}

bool XGUIDrawingComponent::xsetPictureFromMemory (const void* data, size_t size)
{
    // Page-button pictures come from panel files: the bounded decoder, never the framework's.
    xclearPicture();
    return XGUIViewImage::XdecodePicture (data, size, image, imageWidth, imageHeight);
}

bool XGUIDrawingComponent::xsetPictureFromFile (const File& file)
{
    xclearPicture();
    MemoryBlock bytes;
    if (! file.existsAsFile() || file.getSize() > XPictureData::C_maxPictureBytes || ! file.loadFileAsData (bytes))
    {
        imageWidth = 0;
        imageHeight = 0;
        return false;
    }
    return XGUIViewImage::XdecodePicture (bytes.getData(), bytes.getSize(), image, imageWidth, imageHeight);
}

bool XGUIDrawingComponent::xsetEmbeddedPicture (const char* resourceName)
{
    int size = 0;
    const char* data = XObjectDefinitionLibrary::XgetNamedResource (resourceName, size);

    if (data == nullptr || size <= 0)
        return false;

    return xsetPictureFromMemory (data, (size_t) size);
}
