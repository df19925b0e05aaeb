#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"
#include "KorvelUtility/KorvelGUIUtility/XClickableLabel.h"
#include "KorvelUtility/KorvelGUIUtility/XRotatableLabel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XTooltips.h"

/*  The frame of the designer's two side panels (component library, object property): a title row
    with an arrow button, a resizable border on one side, a narrow minimised strip with a turned
    title that restores the panel when clicked, and a notice over the content while the project
    is online. Every layout and every change of the minimised state is reported to the resize
    listeners with the panel's type; the panel never resizes itself.

    A panel builds its content, then calls xbuildFrame with it. Message thread only. */
class XSidePanelFrame : public XClickableLabelListener,
                        public Component,
                        public Button::Listener
{
public:
    // What differs between the two panels.
    struct XLook
    {
        KorvelTopLevelPanelType panelType;
        XLabelTextID titleLabel;
        XTooltipsID titleTooltip;
        Colour titleBackground;
        Colour titleText;
        Colour noticeBackground;
        const char* minimiseImage;
        const char* restoreImage;
        // The component library is resized at its right edge and has its buttons on the
        // right; the property panel is resized at its left edge and has them on the left.
        bool borderOnRight;
    };

    ~XSidePanelFrame() override;

    void XsetMinimizedState (bool minimise)                 { xminimizePanel (minimise); }
    bool XgetMinimizedState() const noexcept                { return minimised; }
    void XsetPanelOperatingMode (KorvelGUIOperatingMode mode);
    KorvelGUIOperatingMode XgetPanelOperatingMode() const noexcept    { return operatingMode; }

    // Not owned; a listener is added once.
    void XaddPanelResizeListener (XTopLevelPanelResizeListener* listener)       { resizeListeners.add (listener); }
    void XremovePanelResizeListener (XTopLevelPanelResizeListener* listener)    { resizeListeners.remove (listener); }

    // A click released on the minimised strip restores the panel.
    void XclickableLabelMouseUp (const MouseEvent& event) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    /*  Gives an arrow button of a side strip the embedded image: full opacity, 0.8 while the
        pointer is over it or it is down, stretched to the button's size of 20 x 20. A missing
        image is logged and leaves the button blank. */
    static void XsetArrowImage (ImageButton& button, const char* resourceName);

    static constexpr int C_titleHeight = 20;
    static constexpr int C_buttonSize = 20;
    static constexpr int C_borderThickness = 3;
    static constexpr int C_minimumWidth = 100;
    static constexpr int C_maximumWidth = 350;
    // The whole panel stays on the screen.
    static constexpr int C_minimumOnScreen = 268435455;
    static constexpr float C_hoverOpacity = 0.8f;
    static constexpr XLabelTextID C_labelOnlineNotice = 274;

protected:
    explicit XSidePanelFrame (const XLook& look);

    // Adds the content below the frame's own children and sets the frame up.
    void xbuildFrame (Component& content);
    // The content's place and size in a panel of this size.
    virtual void xlayoutContent (int width, int height) = 0;

private:
    void xminimizePanel (bool minimise);
    void xnotifyResizeListeners();

    const XLook look;
    ComponentBoundsConstrainer constrainer;
    ResizableBorderComponent resizer { this, &constrainer };
    Label titleLabel;
    XRotatableLabel verticalTitle;
    XClickableLabel restoreArea;
    ImageButton minimiseButton;
    ImageButton restoreButton;
    Label onlineNotice;
    ListenerList<XTopLevelPanelResizeListener> resizeListeners;
    bool minimised = false;
    KorvelGUIOperatingMode operatingMode = KorvelGUIEditingMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSidePanelFrame)
};
