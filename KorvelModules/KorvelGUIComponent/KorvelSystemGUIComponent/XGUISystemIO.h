#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"

/*  The ports of device cards and system components on the system view. The plain port is a white
    rounded box (red while selected); the Dante routing views' points derive from it and rely on
    that look. The kinds draw their own glyph or box in their cable colour: translucent while the
    port has no cable, opaque with one, brown while selected and red while a cable that fits is
    dragged over it. */
class XGUISystemIO : public XGUIIO
{
public:
    explicit XGUISystemIO (XComponent* model);
    ~XGUISystemIO() override = default;

    void paint (Graphics& g) override;

    static constexpr float C_boxCornerSize = 2.0f;

protected:
    // The rounded box over the whole point area.
    void xfillBox (Graphics& g, Colour colour);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUISystemIO)
};

//==============================================================================
/*  A port drawn as a glyph chosen by its behaviour (input, output, input and output) in the
    colours of its family: blue for the analogue kinds, dark grey for the network kinds. */
class XGUISystemGlyphIO : public XGUISystemIO
{
public:
    enum XGlyphFamily
    {
        XGlyphAudio,
        XGlyphLogic,
        XGlyphControl
    };

    void paint (Graphics& g) override;

protected:
    XGUISystemGlyphIO (XComponent* model, XGlyphFamily family, bool network);

private:
    // Read at every paint: the glyphs and colours are the shared ones of XGUIConstant.
    XGlyphFamily family;
    bool network;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUISystemGlyphIO)
};

/*  A port drawn as a pink box with its connector's icon. */
class XGUISystemBoxIO : public XGUISystemIO
{
public:
    void paint (Graphics& g) override;

    static constexpr int C_iconX = 2;
    static constexpr int C_iconY = 0;

protected:
    XGUISystemBoxIO (XComponent* model, const Image& icon);

private:
    const Image& icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUISystemBoxIO)
};

//==============================================================================
class XGUISystemAudioIO : public XGUISystemGlyphIO            { public: explicit XGUISystemAudioIO (XComponent* model); };
class XGUISystemLogicIO : public XGUISystemGlyphIO            { public: explicit XGUISystemLogicIO (XComponent* model); };
class XGUISystemControlIO : public XGUISystemGlyphIO          { public: explicit XGUISystemControlIO (XComponent* model); };
class XGUISystemNetworkAudioIO : public XGUISystemGlyphIO     { public: explicit XGUISystemNetworkAudioIO (XComponent* model); };
class XGUISystemNetworkLogicIO : public XGUISystemGlyphIO     { public: explicit XGUISystemNetworkLogicIO (XComponent* model); };
class XGUISystemNetworkControlIO : public XGUISystemGlyphIO   { public: explicit XGUISystemNetworkControlIO (XComponent* model); };
class XGUISystemRS232IO : public XGUISystemBoxIO              { public: explicit XGUISystemRS232IO (XComponent* model); };
class XGUISystemRS485IO : public XGUISystemBoxIO              { public: explicit XGUISystemRS485IO (XComponent* model); };
class XGUISystemPotIO : public XGUISystemBoxIO                { public: explicit XGUISystemPotIO (XComponent* model); };
class XGUISystemEthernetIO : public XGUISystemBoxIO           { public: explicit XGUISystemEthernetIO (XComponent* model); };
class XGUISystemUSBIO : public XGUISystemBoxIO                { public: explicit XGUISystemUSBIO (XComponent* model); };
