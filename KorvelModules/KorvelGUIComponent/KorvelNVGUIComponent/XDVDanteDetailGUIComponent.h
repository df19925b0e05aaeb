#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDanteConnectionDetailDeviceGUIComponent.h"
#include <memory>

/*  One device's part of the Dante routing matrix: its receive channels as full-width rows and its
    transmit channels as full-height columns, all starting at the corner of the device's own block
    on the diagonal. The editor places every matrix view at (0, 0) over the whole matrix, so the
    views overlap and a receive row of one device crosses the transmit columns of all others. The
    view takes no clicks itself (its stripes do), draws nothing of its own and covers its own
    block with the "Cannot connect to same device." notice. Message thread only. */
class XDVDanteDetailGUIComponent : public XDanteConnectionDetailDeviceGUIComponent
{
public:
    explicit XDVDanteDetailGUIComponent (XComponent* model);
    ~XDVDanteDetailGUIComponent() override;

    void XobjectInitialize() override;
    void XinstantiateGUIChildObject() override;
    void XunInstantiateGUIChildObject() override;
    void paint (Graphics& g) override;
    void mouseDrag (const MouseEvent& event) override;

    Label* XgetSameDeviceNotice() const noexcept    { return notice.get(); }

    static constexpr int C_noticeLabel = 183;
    static constexpr float C_noticeFontHeight = 10.0f;
    static constexpr int C_unboundedSize = 99999999;

private:
    void xremoveNotice();

    std::unique_ptr<Label> notice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDVDanteDetailGUIComponent)
};
