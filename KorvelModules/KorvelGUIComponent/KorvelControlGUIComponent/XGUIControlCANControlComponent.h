#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"

class XControlCANControlComponent;

/*  The view of a key or knob of a CAN-bus panel on a page in an editor. It operates nothing: it
    shows whether the item is bound (green or pink), offers "Clear Control" while editing, and
    takes dropped controls of the one Taldor processor that serves the panel when their parameter
    fits the item. The button and the dial decide which parameters fit. */
class XGUIControlCANControlComponent : public XGUIControlComponent
{
public:
    explicit XGUIControlCANControlComponent (XComponent* model);
    ~XGUIControlCANControlComponent() override = default;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void paint (Graphics& g) override;

protected:
    XControlCANControlComponent* xgetCANModel() const noexcept;
    // The drop check shared by both kinds: controls of the panel's processor of fitting type.
    bool xcheckCANDrop (XDragAndDropData* data, bool buttonItem);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlCANControlComponent)
};

class XGUIControlCANButtonComponent : public XGUIControlCANControlComponent
{
public:
    explicit XGUIControlCANButtonComponent (XComponent* model);
    ~XGUIControlCANButtonComponent() override = default;

protected:
    bool xcheckDropOkay (XDragAndDropData* data) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlCANButtonComponent)
};

class XGUIControlCANDialComponent : public XGUIControlCANControlComponent
{
public:
    explicit XGUIControlCANDialComponent (XComponent* model);
    ~XGUIControlCANDialComponent() override = default;

protected:
    bool xcheckDropOkay (XDragAndDropData* data) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlCANDialComponent)
};
