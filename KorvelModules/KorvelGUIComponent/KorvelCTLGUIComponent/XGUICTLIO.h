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

class XGUICTLLogicIO : public XGUICTLIO
{
public:
    explicit XGUICTLLogicIO (XComponent* model);
    void paint (Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUICTLLogicIO)
};

class XGUICTLNumericIO : public XGUICTLIO
{
public:
    explicit XGUICTLNumericIO (XComponent* model);
    void paint (Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUICTLNumericIO)
};

// The byte-stream glyph is the same rectangle for every behaviour.
class XGUICTLByteStreamIO : public XGUICTLIO
{
public:
    explicit XGUICTLByteStreamIO (XComponent* model);
    void paint (Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUICTLByteStreamIO)
};
