#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDanteConnectionDetailDeviceGUIComponent.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionListener.h"

/*  The tile of one Dante device in the routing overview: its name, a column per network interface
    (link and speed, address, clock state), the clock summary with a status lamp, the preferred
    master mark, and a triangle at the right edge that lights while the tile is the selected
    device or one it exchanges audio with. Dragging a tile onto another one reorders the devices
    for every routing editor; the popup menu opens the Dante device set-up. Message thread only. */
class XDVDanteOverviewGUIComponent : public XDanteConnectionDetailDeviceGUIComponent,
                                     public XDanteDetailListener,
                                     public DragAndDropTarget,
                                     public DragAndDropContainer
{
public:
    explicit XDVDanteOverviewGUIComponent (XComponent* model);
    ~XDVDanteOverviewGUIComponent() override;

    void XobjectInitialize() override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void paint (Graphics& g) override;
    void mouseDrag (const MouseEvent& event) override;
    void XdanteDeviceDetailUpdatedHandler() override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    void XsetHighlight (bool on);
    bool XisHighlighted() const noexcept    { return highlighted; }
    bool XisDropAbove() const noexcept      { return dropAbove; }
    bool XisDropBelow() const noexcept      { return dropBelow; }

    static constexpr int C_itemDanteSetup = 30;
    static constexpr int C_labelDanteSetup = 185;
    static constexpr int C_labelLink = 171, C_labelIPAddress = 22, C_labelClock = 350;
    static constexpr int C_labelPrimary = 348, C_labelSecondary = 349, C_labelPreferredMaster = 361;
    static constexpr int C_clockStateSync = 6;
    static constexpr int C_servoStateLocked = 3;
    static constexpr int C_columnLeft = 68;
    // The status lamp.
    static constexpr int C_lampX = 68, C_lampY = 96, C_lampSize = 12;

private:
    void xsetDropMarks (bool above, bool below);

    bool highlighted = false;
    bool dropAbove = false;
    bool dropBelow = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDVDanteOverviewGUIComponent)
};
