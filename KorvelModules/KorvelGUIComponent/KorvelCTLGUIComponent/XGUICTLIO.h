#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"

/*  The IO points of control-logic blocks, one kind per signal type (logic, numeric, byte
    stream), each with its own glyph in the control-logic colours: translucent pink while the
    point has no wire, opaque pink with one, brown while selected and red while a wire that fits
    is dragged over it. The plain kind groups them and draws as the point base does. */
class XGUICTLIO : public XGUIIO
{
public:
    using XGUIIO::XGUIIO;
    ~XGUICTLIO() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUICTLIO)
};

// What the three signal kinds share: the glyphs of their signal type, chosen by behaviour.
class XGUICTLGlyphIO : public XGUICTLIO
{
public:
    enum XSignal
    {
        XSignalLogic,
        XSignalNumeric,
        XSignalByteStream    // the same rectangle for every behaviour
    };

    void paint (Graphics& g) override;

protected:
    XGUICTLGlyphIO (XComponent* model, XSignal signal);

private:
    XSignal signal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUICTLGlyphIO)
};

class XGUICTLLogicIO : public XGUICTLGlyphIO         { public: explicit XGUICTLLogicIO (XComponent* model); };
class XGUICTLNumericIO : public XGUICTLGlyphIO       { public: explicit XGUICTLNumericIO (XComponent* model); };
class XGUICTLByteStreamIO : public XGUICTLGlyphIO    { public: explicit XGUICTLByteStreamIO (XComponent* model); };
