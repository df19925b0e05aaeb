#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"

/*  The wires of a DSP schematic: dark blue, orange and thicker while selected with all their
    bends, red and thicker while shown as part of a signal loop. Routing, bends and selection are
    the link view's. */

// The view of a plain compilable link: the link view as it stands.
class XGUIDSPLink : public XGUILink
{
public:
    using XGUILink::XGUILink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPLink)
};

// The local wires (audio, logic and control); they differ only in class and factory row.
class XGUIDSPLocalAudioLink : public XGUIDSPLink
{
public:
    explicit XGUIDSPLocalAudioLink (XComponent* model);
    // The link view's initialisation, keeping the wire's own colour.
    void XobjectInitialize() override;
    void XsetSelectState (bool selected) override;
    void XshowLinkLoop (bool show) override;

    // The stroke of the local wires by state.
    static void XapplySelectStroke (XGUILink& link, bool wasSelected);
    static void XapplyLoopStroke (XGUILink& link, bool show);

    static constexpr float C_normalThickness = 1.0f;
    static constexpr float C_highlightThickness = 4.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPLocalAudioLink)
};

class XGUIDSPLocalLogicLink : public XGUIDSPLink
{
public:
    explicit XGUIDSPLocalLogicLink (XComponent* model);
    // The link view's initialisation, keeping the wire's own colour.
    void XobjectInitialize() override;
    void XsetSelectState (bool selected) override;
    void XshowLinkLoop (bool show) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPLocalLogicLink)
};

class XGUIDSPLocalControlLink : public XGUIDSPLink
{
public:
    explicit XGUIDSPLocalControlLink (XComponent* model);
    // The link view's initialisation, keeping the wire's own colour.
    void XobjectInitialize() override;
    void XsetSelectState (bool selected) override;
    void XshowLinkLoop (bool show) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPLocalControlLink)
};
