#pragma once

#include "XIOBufferIDSpace.h"

/*  Hands out the logic I/O buffer IDs of one compile or validation: the IDs of the device's
    physical logic, control and trigger points (per-kind getters; there is no trigger input),
    the two shared empty-pin IDs and the module buffers, which are released when their last
    link is consumed and reused by later modules. Lives for one compile; no lock. */
class XUniqueLogicIOBufferID
{
public:
    virtual ~XUniqueLogicIOBufferID() = default;

    virtual uint16 XgetNextLogicInputID() = 0;
    virtual uint16 XgetNextControlInputID() = 0;
    virtual uint16 XgetNextLogicOutputID() = 0;
    virtual uint16 XgetNextControlOutputID() = 0;
    virtual uint16 XgetNextTriggerOutputID() = 0;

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
    XUniqueLogicIOBufferID() = default;

    XIOBufferIDRange logicInputs, logicOutputs, controlInputs, controlOutputs, triggerOutputs;
    XIOBufferIDSpace moduleBuffers { "XUniqueLogicIOBufferID" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUniqueLogicIOBufferID)
};

/*  Cabrelon processors: the physical points take the bottom of the ID space, inputs and
    outputs of one kind together: logicCount logic inputs and outputs, controlCount control
    inputs and outputs, triggerCount trigger outputs, then reservedCount IDs never given, the
    empty input pin, the empty output pin and the module buffers. */
class XUniqueCabrelonLogicIOBufferID : public XUniqueLogicIOBufferID
{
public:
    XUniqueCabrelonLogicIOBufferID (int logicCount, int controlCount, int triggerCount, int reservedCount);

    uint16 XgetNextLogicInputID() override;
    uint16 XgetNextControlInputID() override;
    uint16 XgetNextLogicOutputID() override;
    uint16 XgetNextControlOutputID() override;
    uint16 XgetNextTriggerOutputID() override;

private:
    JUCE_LEAK_DETECTOR (XUniqueCabrelonLogicIOBufferID)
};

/*  Taldor processors and control-logic schematics: only the pins (pinBase, pinBase + 1) and
    the module buffers above them are handed out; the per-kind getters log an error and give
    0xFFFF. */
class XUniqueTaldorLogicIOBufferID : public XUniqueLogicIOBufferID
{
public:
    explicit XUniqueTaldorLogicIOBufferID (uint16 pinBase);

    uint16 XgetNextLogicInputID() override;
    uint16 XgetNextControlInputID() override;
    uint16 XgetNextLogicOutputID() override;
    uint16 XgetNextControlOutputID() override;
    uint16 XgetNextTriggerOutputID() override;

private:
    JUCE_LEAK_DETECTOR (XUniqueTaldorLogicIOBufferID)
};
