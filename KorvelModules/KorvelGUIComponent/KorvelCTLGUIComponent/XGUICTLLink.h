#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"

/*  The wires of the control-logic schematic, one kind per signal type, all dark blue; orange and
    4 wide while selected with all their bends, red and 4 wide while shown in a signal loop. The
    plain kind groups them and keeps the link base's look. */
class XGUICTLLink : public XGUILink
{
public:
    using XGUILink::XGUILink;
    ~XGUICTLLink() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUICTLLink)
};

// What the three signal kinds share: the control-logic colours.
class XGUICTLColouredLink : public XGUICTLLink
{
public:
    explicit XGUICTLColouredLink (XComponent* model);

    void XsetSelectState (bool selected) override;
    void XshowLinkLoop (bool shown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUICTLColouredLink)
};

class XGUICTLLogicLink : public XGUICTLColouredLink         { public: using XGUICTLColouredLink::XGUICTLColouredLink; };
class XGUICTLNumericLink : public XGUICTLColouredLink       { public: using XGUICTLColouredLink::XGUICTLColouredLink; };
class XGUICTLByteStreamLink : public XGUICTLColouredLink    { public: using XGUICTLColouredLink::XGUICTLColouredLink; };
