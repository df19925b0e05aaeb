#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"

/*  The Dante transmitter strips side by side in one row, each as high as the editor (held between
    50 and 600), with 20 pixels to spare at the right. Message thread only. */
class XDanteHorTransmitterEditor : public XBaseEditor
{
public:
    explicit XDanteHorTransmitterEditor (XBaseContainer* container);

    void XguiComponentParentContainerRepaintRequestHandler() override;
    void XchildAddedHandler (XBaseObject* child) override;
    void resized() override;

    void xlayoutPanelChild();

    static constexpr int C_stripViewKind = 420002;

private:
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteHorTransmitterEditor)
};

/*  The Dante receiver strips one below the other, each as wide as the editor (held between 50
    and 600), with 20 pixels to spare at the bottom. Message thread only. */
class XDanteVerReceiverEditor : public XBaseEditor
{
public:
    explicit XDanteVerReceiverEditor (XBaseContainer* container);

    void XguiComponentParentContainerRepaintRequestHandler() override;
    void XchildAddedHandler (XBaseObject* child) override;
    void resized() override;

    void xlayoutPanelChild();

    static constexpr int C_stripViewKind = 420003;

private:
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteVerReceiverEditor)
};

namespace XDanteRoutingEditing
{
    // The strips' common extent limits and the room left after the last strip.
    constexpr int C_leastStripExtent = 50;
    constexpr int C_greatestStripExtent = 600;
    constexpr int C_stripSpare = 20;
}
