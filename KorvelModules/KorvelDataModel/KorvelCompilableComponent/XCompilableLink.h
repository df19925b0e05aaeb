#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelUtility/XPrefetch.h"

class XIO;

/*  A wire between two points of compilable modules. Beside the wire it carries, for one compile
    run, the IO buffer it hands from its source point to its destination point and whether it
    still holds that buffer; the compile steps that reach it from its source point are passed on
    to the module at its far end. The kinds differ only in their element name; the plain link
    writes none, as the base link does. */
class XCompilableLink : public XLink
{
public:
    XCompilableLink() = default;
    ~XCompilableLink() override = default;

    static constexpr uint16 C_noIOBuffer = 0xFFFF;

    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    XCompilableLink* XasCompilableLink() noexcept override    { return this; }

    //==============================================================================
    // Compile run. The reset sets the released flag; the link buffer is kept.
    bool XcompileInitialization();
    // The destination module's own compile; true for a destination that is not compilable.
    bool XcompileDestinationObject();
    void XsetDestInputHopCount (int hopCount);
    void XsetLinkIOBuffer (uint16 buffer);
    uint16 XgetLinkIOBuffer() const noexcept           { return linkIOBuffer; }
    bool XisLinkIOBufferReleased() const noexcept      { return released; }
    // Takes the state a compile pass worked out for the wire on its own tables; the prefetch asks
    // for the one line that holds it, ahead of a pass over many wires.
    void XprefetchCompileState() const noexcept    { XPrefetch::XprefetchLine (&released); }
    void XsetCompileState (uint16 buffer, bool bufferReleased) noexcept    { linkIOBuffer = buffer; released = bufferReleased; }
    // Lets go of the buffer and lets the source module return the buffers nobody reads any more.
    void XreleaseLinkIOBuffer();
    // The DSP core of the destination module; 0 when it is not compilable.
    unsigned int XgetRemoteModuleCoreNumber();
    // The buffer a physical IO card at that end gives the point at that end; 0xFFFF otherwise.
    uint16 XgetLinkSourcePhysicalCardIOBuffer();
    uint16 XgetLinkDestPhysicalCardIOBuffer();

    // Empty for the plain link.
    String XgetLinkElementName() const                 { return elementName; }

    //==============================================================================
    // The element name the links of this object ID are written under; empty for any other ID.
    static String XgetElementNameOfLink (KorvelObjectID linkObjectID);

    /*  Reads the wires written inside an output or input-output point's element: the children
        named for the link kind `linkObjectID`, in document order, each added to the point. A
        child without DEF_ID is skipped; one whose DEF_ID names another class is refused before
        any object is made, so that a file cannot make an output point own a wire of another
        kind or no wire at all. Every failure is logged under `className` and answers false. */
    static bool XloadLinkElements (XIO& point, XmlElement* element, KorvelObjectID linkObjectID, const String& className);

protected:
    explicit XCompilableLink (const char* element) noexcept : elementName (element) {}

private:
    const char* elementName = "";
    // The compile state: four bytes in a row, on one line.
    alignas (4) bool released = true;
    uint16 linkIOBuffer = C_noIOBuffer;

    JUCE_LEAK_DETECTOR (XCompilableLink)
};

//==============================================================================
class XLocalAudioLink : public XCompilableLink      { public: XLocalAudioLink()     : XCompilableLink ("LA_LNK") {} };
class XLocalLogicLink : public XCompilableLink      { public: XLocalLogicLink()     : XCompilableLink ("LL_LNK") {} };
class XLocalControlLink : public XCompilableLink    { public: XLocalControlLink()   : XCompilableLink ("LC_LNK") {} };
class XCtlLogicLink : public XCompilableLink        { public: XCtlLogicLink()       : XCompilableLink ("CL_LNK") {} };
class XCtlNumericLink : public XCompilableLink      { public: XCtlNumericLink()     : XCompilableLink ("CN_LNK") {} };
class XCtlByteStreamLink : public XCompilableLink   { public: XCtlByteStreamLink()  : XCompilableLink ("CB_LNK") {} };
