#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"

/*  The card of a Vawen wall controller of the project: beside what every device card does, its
    menu maps the device to a wall controller of its model series, its property sheet takes the
    logo file that becomes the device's one-bit logo bitmap, and it draws that logo. Message
    thread only. */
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

    static constexpr int C_logoProperty = 208;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XVawenDeviceGUIComponent)
};
