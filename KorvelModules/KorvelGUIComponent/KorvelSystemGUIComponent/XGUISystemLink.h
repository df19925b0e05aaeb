#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"
#include <memory>

/*  A cable of the system view: a link in the cable's own colour, named in the model by a colour
    name, with a small yellow label at its start that names the cable type and cable ID. The
    Dante subscription line of the routing views derives from it and keeps its model reading,
    label and loop display, and runs this selection first.

    A colour name that names no colour would hide a real cable: such a cable is drawn in the
    default cable colour, and the name is logged. */
class XGUISystemLink : public XGUILink
{
public:
    explicit XGUISystemLink (XComponent* model);
    ~XGUISystemLink() override;

    void XinstantiateGUIChildObject() override;
    void XsetSelectState (bool selected) override;
    void XobtainDataFromModel() override;
    void XshowLinkLoop (bool shown) override;
    void XupdatePathPosition() override;

    // Creates, updates, places or removes the cable label in the editor.
    void xupdateCableLabel();

    Colour XgetCableColour() const noexcept            { return currentCableColour; }
    Colour XgetDefaultCableColour() const noexcept     { return defaultCableColour; }
    const String& XgetCableLabelText() const noexcept  { return cableLabelText; }
    // The label while it is shown; null otherwise.
    Label* XgetCableLabel() const noexcept             { return cableLabel.get(); }

    static constexpr int C_labelLeftBorder = 4;
    static constexpr int C_labelCharacterWidth = 5;
    static constexpr int C_labelExtraWidth = 8;
    static constexpr int C_labelHeight = 9;
    static constexpr int C_labelGap = 3;

protected:
    Colour currentCableColour;
    Colour defaultCableColour;
    String cableLabelText;
    std::unique_ptr<Label> cableLabel;

private:
    // The label off the editor's surface and deleted.
    void xremoveCableLabel();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUISystemLink)
};

// The network cables: dark grey unless their colour name says otherwise.
class XGUISystemNetworkLink : public XGUISystemLink
{
public:
    explicit XGUISystemNetworkLink (XComponent* model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUISystemNetworkLink)
};
