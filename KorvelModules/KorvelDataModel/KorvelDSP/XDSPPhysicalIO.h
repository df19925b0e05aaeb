#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableIO.h"

/*  An IO point that stands for one hardware channel of the processor: a card input or output, a
    GPIO pin or a GPIO voltage pin. It makes up the physical IO cards and the hardware side of the
    processor's IO modules. Its wires are the local wires of the same signal kind; only its own
    point type differs. When a netlist is compiled it tells the processor IO buffer of the card
    point it is wired to.

    The kinds differ only in their IO type, element names, wire kind, class name in the log and
    the pin they draw. */
class XDSPPhysicalIO : public XIO
{
public:
    ~XDSPPhysicalIO() override = default;

    // Pin colours, 24-bit RGB words: wired, and free.
    static constexpr unsigned int C_connectedColour = 0x2020A0;
    static constexpr unsigned int C_freeColour = 0x0C0C40;
    // The colour the point's label is drawn in.
    static constexpr unsigned int C_labelColour = 0xFF000000;

    // What sets one kind of physical point apart: the same figures as for a compilable point
    // ("PA": elements PA_IN, PA_OUT, PA_INOUT).
    using XKind = XCompilableIO::XKind;

    //==============================================================================
    void XobjectInitialize() override;
    bool XloadXML (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    // The point's own attributes and no others: the element is gathered whole from them.
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) final    { return XIO::XupdateXMLAttribute (stream, second, third); }
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;
    KorvelObjectID XgetLinkObjectID() override;
    XOwnPointType XgetOwnPointType() const noexcept override;

    const XKind& XgetKind() const noexcept    { return kind; }
    // The prefix with _IN, _OUT or (any other behaviour) _INOUT.
    String XgetElementName() override;

    //==============================================================================
    // The processor IO buffer of the card point at the far end of this point's wire: for an
    // output point its first output wire's destination, for an input point its input wire's
    // source. 0xFFFF when the point has no such wire or the far end is no physical IO card.
    static constexpr uint16 C_noIOBuffer = 0xFFFF;
    uint16 XgetOutputLinkPhysicalCardIOBuffer();
    uint16 XgetInputLinkPhysicalCardIOBuffer();

protected:
    explicit XDSPPhysicalIO (const XKind& kindOfPoint) noexcept : kind (kindOfPoint) {}

private:
    const XKind& kind;

    JUCE_LEAK_DETECTOR (XDSPPhysicalIO)
};

//==============================================================================
class XDSPPhysicalAudioIO : public XDSPPhysicalIO      { public: XDSPPhysicalAudioIO(); };
class XDSPPhysicalLogicIO : public XDSPPhysicalIO      { public: XDSPPhysicalLogicIO(); };
class XDSPPhysicalControlIO : public XDSPPhysicalIO    { public: XDSPPhysicalControlIO(); };
