#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"

class XControlMiniControlComponent;

/*  The view of a key or knob of a Cabrelon mini panel on a page in an editor. It operates
    nothing: it shows whether the item is bound (green or pink, with the item's label), offers
    "Clear Control" while editing, and takes dropped controls of a Cabrelon processor whose
    parameter fits the item. The button and the dial decide which parameters fit. */
class XGUIControlMiniControlComponent : public XGUIControlComponent
{
public:
    explicit XGUIControlMiniControlComponent (XComponent* model);
    ~XGUIControlMiniControlComponent() override = default;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void paint (Graphics& g) override;

protected:
    XControlMiniControlComponent* xgetMiniModel() const noexcept;
    // The drop check of control views shared by both kinds: Cabrelon controls of fitting type.
    bool xcheckMiniDrop (XDragAndDropData* data, bool buttonItem);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlMiniControlComponent)
};

/*  A mini-panel key. Beside controls it takes a project preset dragged from the palette while it
    is unbound: it then recalls that preset on every device. A dropped control also sets how the
    key acts: a button with an on state makes it a toggle, anything else an action key. */
class XGUIControlMiniButtonComponent : public XGUIControlMiniControlComponent
{
public:
    explicit XGUIControlMiniButtonComponent (XComponent* model);
    ~XGUIControlMiniButtonComponent() override = default;

protected:
    bool xcheckDropOkay (XDragAndDropData* data) override;
    bool xperformDrop (XDragAndDropData* data) override;

private:
    bool xperformPresetDrop (XDragAndDropData& data);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlMiniButtonComponent)
};

// A mini-panel knob.
class XGUIControlMiniDialComponent : public XGUIControlMiniControlComponent
{
public:
    explicit XGUIControlMiniDialComponent (XComponent* model);
    ~XGUIControlMiniDialComponent() override = default;

protected:
    bool xcheckDropOkay (XDragAndDropData* data) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlMiniDialComponent)
};
