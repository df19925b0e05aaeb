/*
 * Divides one 16-bit ID space among the audio buffers of a device. For Cabrelon the constructor
 * places four ranges one behind another and sets the pins and module buffers above them; each
 * getter then draws on the range of its own kind. For Taldor only the pins are set, and the
 * per-kind getters refuse without touching a range.
 */
#include "XUniqueAudioIOBufferID.h"

// Clears the base class members directly, so neither subclass has a cleanup of its own.
void XUniqueAudioIOBufferID::XCleanup()
{
    moduleBuffers.Xcleanup();
    analogInputs.Xcleanup();
    networkInputs.Xcleanup();
    analogOutputs.Xcleanup();
    networkOutputs.Xcleanup();
}

//==============================================================================
XUniqueCabrelonAudioIOBufferID::XUniqueCabrelonAudioIOBufferID (int analogCount, int networkCount, int reservedCount)
{
    // nextFree runs through the calls, so their order is the layout. With 8 analog, 32 network and
    // 4 reserved, the inputs get 0-7 and 8-39, the outputs 40-47 and 48-79, the pins 84 and 85,
    // and module buffers start at 86.
    int nextFree = 0;
    analogInputs.XplaceAt (nextFree, analogCount);
    networkInputs.XplaceAt (nextFree, networkCount);
    analogOutputs.XplaceAt (nextFree, analogCount);
    networkOutputs.XplaceAt (nextFree, networkCount);
    // A negative reservedCount counts as 0, which keeps the pins from sliding back into the
    // network outputs.
    moduleBuffers.XsetPins (nextFree + jmax (0, reservedCount), "XUniqueCabrelonAudioIOBufferID");
}

uint16 XUniqueCabrelonAudioIOBufferID::XgetNextAnalogInputID()
{
    return analogInputs.XgetNextID ("XUniqueCabrelonAudioIOBufferID::XgetNextAnalogInputID");
}

uint16 XUniqueCabrelonAudioIOBufferID::XgetNextNetworkInputID()
{
    return networkInputs.XgetNextID ("XUniqueCabrelonAudioIOBufferID::XgetNextNetworkInputID");
}

uint16 XUniqueCabrelonAudioIOBufferID::XgetNextAnalogOutputID()
{
    return analogOutputs.XgetNextID ("XUniqueCabrelonAudioIOBufferID::XgetNextAnalogOutputID");
}

uint16 XUniqueCabrelonAudioIOBufferID::XgetNextNetworkOutputID()
{
    return networkOutputs.XgetNextID ("XUniqueCabrelonAudioIOBufferID::XgetNextNetworkOutputID");
}

//==============================================================================
XUniqueTaldorAudioIOBufferID::XUniqueTaldorAudioIOBufferID (uint16 pinBase)
{
    moduleBuffers.XsetPins (pinBase, "XUniqueTaldorAudioIOBufferID");
}

uint16 XUniqueTaldorAudioIOBufferID::XgetNextAnalogInputID()
{
    return XIOBufferIDSpace::XrefuseKind ("XUniqueTaldorAudioIOBufferID::XgetNextAnalogInputID");
}

uint16 XUniqueTaldorAudioIOBufferID::XgetNextNetworkInputID()
{
    return XIOBufferIDSpace::XrefuseKind ("XUniqueTaldorAudioIOBufferID::XgetNextNetworkInputID");
}

uint16 XUniqueTaldorAudioIOBufferID::XgetNextAnalogOutputID()
{
    return XIOBufferIDSpace::XrefuseKind ("XUniqueTaldorAudioIOBufferID::XgetNextAnalogOutputID");
}

uint16 XUniqueTaldorAudioIOBufferID::XgetNextNetworkOutputID()
{
    return XIOBufferIDSpace::XrefuseKind ("XUniqueTaldorAudioIOBufferID::XgetNextNetworkOutputID");
}
