/*
 * Divides one 16-bit ID space among the logic, control and trigger buffers of a device. For
 * Cabrelon the constructor chains five ranges and sets the pins and module buffers above them, and
 * each getter draws on its own range. For Taldor the ranges stay unplaced: only the pins are set,
 * and the per-kind getters refuse.
 */
#include "XUniqueLogicIOBufferID.h"

void XUniqueLogicIOBufferID::XCleanup()
{
    moduleBuffers.Xcleanup();
    logicInputs.Xcleanup();
    logicOutputs.Xcleanup();
    controlInputs.Xcleanup();
    controlOutputs.Xcleanup();
    triggerOutputs.Xcleanup();
}

//==============================================================================
XUniqueCabrelonLogicIOBufferID::XUniqueCabrelonLogicIOBufferID (int logicCount, int controlCount,
                                                                int triggerCount, int reservedCount)
{
    // The order of these calls is the layout; swapping two of them renumbers the points. With 16
    // logic, 8 control, 4 trigger and 2 reserved, logic gets 0-15 and 16-31, control 32-39 and
    // 40-47, triggers 48-51, the pins 54 and 55, and module buffers start at 56.
    int nextFree = 0;
    logicInputs.XplaceAt (nextFree, logicCount);
    logicOutputs.XplaceAt (nextFree, logicCount);
    controlInputs.XplaceAt (nextFree, controlCount);
    controlOutputs.XplaceAt (nextFree, controlCount);
    triggerOutputs.XplaceAt (nextFree, triggerCount);
    // A negative reservedCount counts as 0, so the pins never land inside the trigger outputs.
    moduleBuffers.XsetPins (nextFree + jmax (0, reservedCount), "XUniqueCabrelonLogicIOBufferID");
}

uint16 XUniqueCabrelonLogicIOBufferID::XgetNextLogicInputID()
{
    return logicInputs.XgetNextID ("XUniqueCabrelonLogicIOBufferID::XgetNextLogicInputID");
}

// Control inputs lie above the logic outputs, unlike the order in which the getters are declared;
// the range placed in the constructor decides the ID, not the order of the getters.
uint16 XUniqueCabrelonLogicIOBufferID::XgetNextControlInputID()
{
    return controlInputs.XgetNextID ("XUniqueCabrelonLogicIOBufferID::XgetNextControlInputID");
}

uint16 XUniqueCabrelonLogicIOBufferID::XgetNextLogicOutputID()
{
    return logicOutputs.XgetNextID ("XUniqueCabrelonLogicIOBufferID::XgetNextLogicOutputID");
}

uint16 XUniqueCabrelonLogicIOBufferID::XgetNextControlOutputID()
{
    return controlOutputs.XgetNextID ("XUniqueCabrelonLogicIOBufferID::XgetNextControlOutputID");
}

uint16 XUniqueCabrelonLogicIOBufferID::XgetNextTriggerOutputID()
{
    return triggerOutputs.XgetNextID ("XUniqueCabrelonLogicIOBufferID::XgetNextTriggerOutputID");
}

//==============================================================================
XUniqueTaldorLogicIOBufferID::XUniqueTaldorLogicIOBufferID (uint16 pinBase)
{
    moduleBuffers.XsetPins (pinBase, "XUniqueTaldorLogicIOBufferID");
}

uint16 XUniqueTaldorLogicIOBufferID::XgetNextLogicInputID()
{
    // The refusal value 0xFFFF is also what XgetNextIOBufferID gives when no ID is left, so a
    // caller can test both for the same value.
    return XIOBufferIDSpace::XrefuseKind ("XUniqueTaldorLogicIOBufferID::XgetNextLogicInputID");
}

uint16 XUniqueTaldorLogicIOBufferID::XgetNextControlInputID()
{
    return XIOBufferIDSpace::XrefuseKind ("XUniqueTaldorLogicIOBufferID::XgetNextControlInputID");
}

uint16 XUniqueTaldorLogicIOBufferID::XgetNextLogicOutputID()
{
    return XIOBufferIDSpace::XrefuseKind ("XUniqueTaldorLogicIOBufferID::XgetNextLogicOutputID");
}

uint16 XUniqueTaldorLogicIOBufferID::XgetNextControlOutputID()
{
    return XIOBufferIDSpace::XrefuseKind ("XUniqueTaldorLogicIOBufferID::XgetNextControlOutputID");
}

uint16 XUniqueTaldorLogicIOBufferID::XgetNextTriggerOutputID()
{
    return XIOBufferIDSpace::XrefuseKind ("XUniqueTaldorLogicIOBufferID::XgetNextTriggerOutputID");
}
