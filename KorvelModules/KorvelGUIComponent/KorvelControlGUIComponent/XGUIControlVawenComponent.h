#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"

class XControlVawenControlComponent;

/*  The view of one key of a Vawen wall-controller page: a mock-up of the key with its label (a
    text, or the 128 × 24 one-bit bitmap the view makes from the text or from an image file and
    stores in the model) and a sketch of its action. In editing mode the user binds the key by
    dropping controls or a project preset onto it and clears it from the popup menu. Everything
    the view shows or changes lives in the model. Message thread only. */
class XGUIControlVawenComponent : public XGUIControlComponent
{
public:
    explicit XGUIControlVawenComponent (XComponent* model);
    ~XGUIControlVawenComponent() override = default;

    void paint (Graphics& g) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;

    // Renders a text into a width × height bitmap (one line, centred, as high as the bitmap).
    static bool xconvertPNGImageFromLabel (const String& text, MemoryBlock& out, int width, int height, String& error);

    static constexpr int C_clearControlItem = 90;

protected:
    bool xcheckDropOkay (XDragAndDropData* data) override;
    bool xperformDrop (XDragAndDropData* data) override;
    // The label in (x, y, w, h); a bitmap label is drawn from the view's top left corner.
    void xdrawItemLabel (Graphics& g, int x, int y, int w, int h);

private:
    XControlVawenControlComponent* xgetKeyModel() const noexcept;
    // The dragged views of a drop on the page, or null.
    static Array<XBaseObject*>* xgetDraggedViews (XDragAndDropData* data);

    JUCE_LEAK_DETECTOR (XGUIControlVawenComponent)
};
