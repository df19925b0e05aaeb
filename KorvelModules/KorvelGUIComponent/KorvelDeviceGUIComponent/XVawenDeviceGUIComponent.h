#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"

class XVawenDevice;

/*  The card of a Vawen wall controller of the project: beside what every device card does, its
    menu maps the device to a wall controller of its model series, its property sheet takes the
    logo file that becomes the device's 112 × 112 one-bit logo bitmap, and it draws that logo
    below its title.

    The logo bytes come from the project file and may have any length: the drawing reads only the
    bytes the block holds and never more than one logo's worth. A logo file the loader refuses
    (missing, over 2 MiB, larger than the canvas, not an image it can decode) is warned about and
    leaves the logo and its file name as they were. Message thread only. */
class XVawenDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    explicit XVawenDeviceGUIComponent (XComponent* model);
    ~XVawenDeviceGUIComponent() override;

    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void paint (Graphics& g) override;

    // Where the logo area lies on a card of the given size (empty when the card is too small).
    static Rectangle<int> XgetLogoArea (int cardWidth, int cardHeight) noexcept;

    static constexpr int C_logoProperty = 208;

    // The logo canvas and where the card draws it.
    static constexpr int C_logoSide = 112;
    static constexpr int C_logoBytes = C_logoSide * C_logoSide / 8;   // 1568
    static constexpr int C_logoTop = 18;
    static constexpr int C_logoSideMargin = 15;
    static constexpr int C_fullWidthAbove = 142;     // cards wider than this show the whole width
    static constexpr int C_fullHeightAbove = 148;    // cards higher than this show the whole height

private:
    XVawenDevice* xgetVawenDevice() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XVawenDeviceGUIComponent)
};
