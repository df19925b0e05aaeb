#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"

/*  The pins of a DSP schematic. The local kinds are the pins of the DSP modules (audio, logic and
    control signals inside the processor): pink, in the shape of their signal kind. The physical
    kinds are the pins of the blocks that stand for the processor's physical card slots: green
    boxes with a letter, each taking a single link and never one to another card's pin. Placing,
    dragging, selection and links are the IO point view's. */

// The view of a plain compilable point: the IO point view as it stands.
class XGUIDSPIO : public XGUIIO
{
public:
    using XGUIIO::XGUIIO;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPIO)
};

// The local pin kinds: the shape of each comes from its signal kind, the colour from its state.
class XGUIDSPLocalAudioIO : public XGUIDSPIO
{
public:
    explicit XGUIDSPLocalAudioIO (XComponent* model);
    void paint (Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPLocalAudioIO)
};

class XGUIDSPLocalLogicIO : public XGUIDSPIO
{
public:
    explicit XGUIDSPLocalLogicIO (XComponent* model);
    void paint (Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPLocalLogicIO)
};

class XGUIDSPLocalControlIO : public XGUIDSPIO
{
public:
    explicit XGUIDSPLocalControlIO (XComponent* model);
    void paint (Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPLocalControlIO)
};

// The physical pin kinds: a box with the kind's letter; one link only, never card to card.
class XGUIDSPPhysicalAudioIO : public XGUIIO,
                               public SettableTooltipClient
{
public:
    explicit XGUIDSPPhysicalAudioIO (XComponent* model);
    bool XisDropOkay (XIODescription* offered) override;
    bool XisDropParentOkay (XBaseObject* otherComponent, XBaseObject* thisComponent) override;
    void paint (Graphics& g) override;

    static const String C_labelName;
    static const PathStrokeType C_strokeType;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPPhysicalAudioIO)
};

class XGUIDSPPhysicalLogicIO : public XGUIIO,
                               public SettableTooltipClient
{
public:
    explicit XGUIDSPPhysicalLogicIO (XComponent* model);
    bool XisDropOkay (XIODescription* offered) override;
    bool XisDropParentOkay (XBaseObject* otherComponent, XBaseObject* thisComponent) override;
    void paint (Graphics& g) override;

    static const String C_labelName;
    static const PathStrokeType C_strokeType;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPPhysicalLogicIO)
};

class XGUIDSPPhysicalControlIO : public XGUIIO,
                                 public SettableTooltipClient
{
public:
    explicit XGUIDSPPhysicalControlIO (XComponent* model);
    bool XisDropOkay (XIODescription* offered) override;
    bool XisDropParentOkay (XBaseObject* otherComponent, XBaseObject* thisComponent) override;
    void paint (Graphics& g) override;

    static const String C_labelName;
    static const PathStrokeType C_strokeType;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPPhysicalControlIO)
};

/*  What the pin kinds share: the colour of a pin by its state, the drawing of the local and the
    physical pins, and the physical pins' drop rules. */
struct XGUIDSPPinStyle
{
    // A pin's state, read by its paint.
    struct State
    {
        XIO* model = nullptr;
        bool showAllowDrop = false;
        bool selected = false;
    };

    // The three shapes of a local kind, for the behaviours 0, 1 and 2.
    struct Shapes
    {
        Path* input;
        Path* output;
        Path* inputOutput;
    };

    // First match: drop target, selected, connected, free.
    static Colour XchooseColour (const State& state, Colour connected, Colour free);
    // False when the pin has no model or a behaviour outside 0 to 2: the caller paints as the
    // IO point view does.
    static bool XpaintLocal (Graphics& g, const State& state, const Shapes& shapes);
    // False without a model.
    static bool XpaintPhysical (Graphics& g, const State& state, const String& letter, const PathStrokeType& stroke);
    // A physical pin takes one link only, of its own IO type, from a pin of the other direction.
    static bool XisPhysicalDropOkay (XIO* model, XIODescription* own, int cachedBehaviour, const XIODescription* offered);
    // Card pins link only to module pins.
    static bool XisCardToCard (XBaseObject* otherComponent, XBaseObject* thisComponent);

    // The letter box: inputs from the left edge, the other pins one pixel in.
    static constexpr int C_letterInputWidth = 13;
    static constexpr int C_letterOtherX = 1;
    static constexpr int C_letterOtherWidth = 14;
    static constexpr int C_letterHeight = 8;
    static constexpr float C_letterFontHeight = 10.0f;
    static constexpr float C_outlineThickness = 0.5f;
};
