#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDanteConnectionDetailDeviceGUIComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XRotatableLabel.h"
#include <array>
#include <memory>

/*  The common part of the Dante routing label strips: a frame, the device's name and a list of
    its channel labels beside its pins. The strip keeps its own copies of the channel texts, read
    from the device's tables of 128 entries: a channel count above that reads no further, and a
    device without a table shows no labels. Message thread only. */
class XDVDanteIOLabelGUIComponent : public XDanteConnectionDetailDeviceGUIComponent
{
public:
    explicit XDVDanteIOLabelGUIComponent (XComponent* model);
    ~XDVDanteIOLabelGUIComponent() override;

    void XobjectInitialize() override;
    void XunInstantiateGUIChildObject() override;
    void paint (Graphics& g) override;
    void mouseDrag (const MouseEvent& event) override;

    XRotatableLabel* XgetNameLabel() const noexcept           { return nameLabel.get(); }
    XRotatableLabelList* XgetChannelList() const noexcept     { return channelList.get(); }

    static constexpr int C_nameHeight = 30;
    static constexpr float C_nameFontHeight = 12.0f;
    static constexpr int C_pinLength = 20;
    static constexpr int C_pinInset = 3;
    static constexpr int C_maxLabels = (int) std::tuple_size<XPhysicalDevice::XTextChannels>::value;

    using XTexts = std::array<String, C_maxLabels>;

    // The strip's copies of the channel texts the list shows.
    const XTexts& XgetItemTexts() const noexcept        { return itemTexts; }
    const XTexts& XgetOverrideTexts() const noexcept    { return overrideTexts; }

    // How many entries of a table of `count` channels may be read: at most the table's size,
    // none without a table.
    static int XreadableCount (const XTextChannels* table, int count) noexcept;
    // Copies the readable entries of `table` into `into` and returns their number.
    static int XcopyTexts (const XTextChannels* table, int count, XTexts& into);

protected:
    // Makes the name label and the list when they are missing (with their turns and colours)
    // and fills them.
    void xmakeLabels (KorvelLabelDirection nameDirection, KorvelLabelDirection listDirection,
                      KorvelLabelJustification listJustification);
    // The texts of the list and the name again; the transmitter strip overrides by label.
    virtual void xfillLabels() = 0;

    std::unique_ptr<XRotatableLabel> nameLabel;
    std::unique_ptr<XRotatableLabelList> channelList;
    XTexts itemTexts, overrideTexts;

private:
    void xremoveLabels();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDVDanteIOLabelGUIComponent)
};

/*  The transmitter strip: the name across the top, one 13-pixel column per transmit channel with
    its label (or its name when it has no label) reading upwards above its 12 x 20 pin. */
class XDVDanteHorTransmitterGUIComponent : public XDVDanteIOLabelGUIComponent
{
public:
    explicit XDVDanteHorTransmitterGUIComponent (XComponent* model);

    void XinstantiateGUIChildObject() override;
    void XobtainDataFromModel() override;
    void resized() override;

private:
    void xfillLabels() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDVDanteHorTransmitterGUIComponent)
};

/*  The receiver strip: the name reading upwards along the left edge, one 13-pixel row per receive
    channel, right-aligned against its 20 x 12 pin. */
class XDVDanteVerReceiverGUIComponent : public XDVDanteIOLabelGUIComponent
{
public:
    explicit XDVDanteVerReceiverGUIComponent (XComponent* model);

    void XinstantiateGUIChildObject() override;
    void XobtainDataFromModel() override;
    void resized() override;

private:
    void xfillLabels() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDVDanteVerReceiverGUIComponent)
};
