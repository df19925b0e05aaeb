#pragma once

#include "XIOBufferIDSpace.h"

/*  Hands out the audio I/O buffer IDs of one DSP compile or validation: the IDs of the
    device's physical points (per-kind getters), the two shared empty-pin IDs and the module
    buffers, which are released when their last link is consumed and reused by later modules.
    Lives for one compile, on the thread that runs it; no lock. */
class XUniqueAudioIOBufferID
{
public:
    virtual ~XUniqueAudioIOBufferID() = default;

    virtual uint16 XgetNextAnalogInputID() = 0;
    virtual uint16 XgetNextNetworkInputID() = 0;
    virtual uint16 XgetNextAnalogOutputID() = 0;
    virtual uint16 XgetNextNetworkOutputID() = 0;

    /** The lowest free module-buffer ID, now held; 0xFFFF when none is left. */
    uint16 XgetNextIOBufferID()                 { return moduleBuffers.XgetNextIOBufferID(); }

    /** Gives a module-buffer ID back; physical and pin IDs are never released. */
    void XreleaseIOBufferID (uint16 id)         { moduleBuffers.XreleaseIOBufferID (id); }

    /** The highest module-buffer ID held, or the empty output pin when none is held. */
    uint16 XgetLargestIOBufferID() const        { return moduleBuffers.XgetLargestIOBufferID(); }

    uint16 XgetEmptyInputPinID() const          { return moduleBuffers.XgetEmptyInputPinID(); }
    uint16 XgetEmptyOutputPinID() const         { return moduleBuffers.XgetEmptyOutputPinID(); }

    /** Marks an ID as held by the module buffers, so that it is not handed out. */
    void XaddObjectID (uint16 id)               { moduleBuffers.XaddObjectID (id); }

    /** Forgets every ID given; the layout stays. */
    void XCleanup();

protected:
    XUniqueAudioIOBufferID() = default;

    XIOBufferIDRange analogInputs, networkInputs, analogOutputs, networkOutputs;
    XIOBufferIDSpace moduleBuffers { "XUniqueAudioIOBufferID" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUniqueAudioIOBufferID)
};

/*  Cabrelon processors: the physical points take the bottom of the ID space, per direction
    analogCount analog and networkCount network channels, laid out as analog inputs, network
    inputs, analog outputs, network outputs, then reservedCount IDs never given, the empty input
    pin, the empty output pin and the module buffers. */
class XUniqueCabrelonAudioIOBufferID : public XUniqueAudioIOBufferID
{
public:
    XUniqueCabrelonAudioIOBufferID (int analogCount, int networkCount, int reservedCount);

    uint16 XgetNextAnalogInputID() override;
    uint16 XgetNextNetworkInputID() override;
    uint16 XgetNextAnalogOutputID() override;
    uint16 XgetNextNetworkOutputID() override;

private:
    JUCE_LEAK_DETECTOR (XUniqueCabrelonAudioIOBufferID)
};

/*  Taldor processors: the physical points take fixed numbers from their IO cards, so only the
    pins (pinBase, pinBase + 1) and the module buffers above them are handed out here; the
    per-kind getters log an error and give 0xFFFF. */
class XUniqueTaldorAudioIOBufferID : public XUniqueAudioIOBufferID
{
public:
    explicit XUniqueTaldorAudioIOBufferID (uint16 pinBase);

    uint16 XgetNextAnalogInputID() override;
    uint16 XgetNextNetworkInputID() override;
    uint16 XgetNextAnalogOutputID() override;
    uint16 XgetNextNetworkOutputID() override;

private:
    JUCE_LEAK_DETECTOR (XUniqueTaldorAudioIOBufferID)
};
