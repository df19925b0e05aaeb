#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelUtility/XPrefetch.h"

/*  An IO point of a compilable module (a DSP module or a control-logic block). Beside the point
    it holds the state of one compile run: the hop count that reaches it over its wire, the IO
    buffer that carries its signal and whether that buffer is still held, and whether the modules
    behind its wires were compiled. The compile steps that the module drives are passed on over
    the wires to the modules at their far ends.

    The kinds differ only in their IO type, their element names, the wire kind they create and
    the pin they draw; the plain point is read, written and wired as the base point is. */
class XCompilableIO : public XIO
{
public:
    XCompilableIO() = default;
    ~XCompilableIO() override = default;

    static constexpr uint16 C_noIOBuffer = 0xFFFF;

    // Pin colours, 24-bit RGB words.
    static constexpr unsigned int C_connectedColour = 0xFFB8C4;
    static constexpr unsigned int C_freeColour = 0x93777B;

    // What sets one kind of point apart.
    struct XKind
    {
        const char* className;
        KorvelIOType ioType;
        const char* elementPrefix;      // "LA": elements LA_IN, LA_OUT, LA_INOUT
        KorvelObjectID linkObjectID;    // the wire kind the point creates
        XPinShape pin;
    };

    //==============================================================================
    void XobjectInitialize() override;
    // A kind's own IO type; none for the plain point, which takes any.
    XOwnPointType XgetOwnPointType() const noexcept override;
    bool XloadXML (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    // The point's own attributes and no others: the element is gathered whole from them.
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) final    { return XIO::XupdateXMLAttribute (stream, second, third); }
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;
    KorvelObjectID XgetLinkObjectID() override;
    XCompilableIO* XasCompilableIO() noexcept override    { return this; }

    // Null for the plain point.
    const XKind* XgetKind() const noexcept    { return kind; }
    // The prefix with _IN, _OUT or (any other behaviour) _INOUT; empty for the plain point.
    String XgetElementName() override;

    //==============================================================================
    // Compile run: resets the point and its output wires; false when an output wire is not
    // a compilable link.
    bool XcompileInitialization();

    // Hop counts: an input point's, and an output point's, which goes on over every wire.
    int XgetInputHopCount();
    void XsetInputHopCount (int hopCount);
    void XsetOutputHopCount (int hopCount);

    // Compiles the modules behind the output wires whose component IDs are not yet in `visited`
    // (and adds them); false when one of them could not be compiled yet.
    bool XcompileDestinationObject (Array<uint16>& visited);

    // Gives the point a buffer; an output point hands it over every wire to the inputs it feeds.
    void XassignPointAndLinkIOBuffer (uint16 buffer);
    uint16 XgetPointIOBuffer() const noexcept              { return pointIOBuffer; }
    bool XisPointIOBufferReleased() const noexcept         { return released; }
    void XmarkPointIOBufferReleased() noexcept             { released = true; }
    bool XisAllOutputLinkReleased();
    void XreleasePointIOBuffer();

    // Whether an output wire leads to a module on another DSP core.
    bool XisConnectedToDifferentCore (unsigned int core);

    int XgetHopCount() const noexcept                      { return hopCount; }
    bool XisDestinationCompiled() const noexcept           { return destinationsCompiled; }

    // Takes the state a compile pass worked out for the point on its own tables.
    // XprefetchCompileState asks for the one line that holds it, ahead of a pass over many points.
    void XprefetchCompileState() const noexcept    { XPrefetch::XprefetchLine (&hopCount); }
    void XsetCompileState (int hop, uint16 buffer, bool bufferReleased, bool destinationCompiled) noexcept
    {
        hopCount = hop;
        pointIOBuffer = buffer;
        released = bufferReleased;
        destinationsCompiled = destinationCompiled;
    }

protected:
    explicit XCompilableIO (const XKind& kindOfPoint) noexcept : kind (&kindOfPoint) {}

private:
    const XKind* kind = nullptr;
    // The compile state: eight bytes in a row, on one line.
    alignas (8) int hopCount = -1;
    uint16 pointIOBuffer = C_noIOBuffer;
    bool released = true;
    bool destinationsCompiled = false;

    bool xcheckBehaviour (int wanted, const char* message);

    JUCE_LEAK_DETECTOR (XCompilableIO)
};

//==============================================================================
class XLocalAudioIO : public XCompilableIO       { public: XLocalAudioIO(); };
class XLocalLogicIO : public XCompilableIO       { public: XLocalLogicIO(); };
class XLocalControlIO : public XCompilableIO     { public: XLocalControlIO(); };
class XCtlLogicIO : public XCompilableIO         { public: XCtlLogicIO(); };
class XCtlNumericIO : public XCompilableIO       { public: XCtlNumericIO(); };
class XCtlByteStreamIO : public XCompilableIO    { public: XCtlByteStreamIO(); };
