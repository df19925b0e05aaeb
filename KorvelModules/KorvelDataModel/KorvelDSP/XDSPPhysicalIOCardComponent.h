#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelUtility/XLogger.h"

/*  The modules that stand for IO cards, and their kinds. This is the part that the drawing
    output asks (slot, direction, card type); the DSP subsystem completes the classes. */
class XDSPPhysicalIOCardComponent : public XDSPModuleComponent
{
public:
    ~XDSPPhysicalIOCardComponent() override = default;

    virtual int XgetCardSlotNumber() = 0;
    virtual bool XisInputCard() = 0;
    // 1 when the card's module definition is a source, 0 when not, 99 without one.
    virtual int XgetIOBehaviour() = 0;
    // The processor IO buffer of one of the card's points; each card kind numbers its own.
    virtual uint16 XgetIOBufferForPhysicalPoint (int pointIndex)
    {
        ignoreUnused (pointIndex);
        XLogger::Xlog (XLogLevelError, "XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint: Not handled by child. Error!");
        return 0xFFFF;
    }

protected:
    XDSPPhysicalIOCardComponent() = default;
};

class XDSPAudioPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    virtual int XgetAudioCardType() = 0;
};

class XDSPLogicPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent {};
class XDSPControlPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent {};
class XDSPRelayPhysicalOutputCardComponent : public XDSPPhysicalIOCardComponent {};
class XDSPSerialPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent {};
class XDSPNetworkPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent {};
class XDSPNetworkLogicPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent {};
class XDSPNetworkControlPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent {};
