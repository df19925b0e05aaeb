#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIModuleConnectivityComponent.h"

/*  A piece of outside equipment on the system view (a loudspeaker, an amplifier, a source, a
    Dante virtual device, a switch): a grey block with its name and its ports, inputs on the
    left and outputs on the right. Its picture comes from the component's definition; the named
    view draws it only when it is small enough for the name strip. Where the display edits, its
    popup offers Copy, Delete, Move to Top and Move to Back. */
class XGUISystemComponent : public XGUIModuleConnectivityComponent
{
public:
    explicit XGUISystemComponent (XComponent* model);
    ~XGUISystemComponent() override = default;

    void XobjectInitialize() override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;

    static constexpr int C_minimumWidth = 80;
    static constexpr int C_minimumHeight = 60;
    static constexpr int C_maximumWidth = 300;
    static constexpr int C_maximumHeight = 500;

private:
    // The component's picture from the embedded resources, when its definition names one.
    void xloadPicture();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUISystemComponent)
};
