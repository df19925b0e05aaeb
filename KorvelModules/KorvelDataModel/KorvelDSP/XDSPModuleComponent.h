#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"

/*  A DSP module of a schematic. This is the part that the drawing output asks; the DSP
    subsystem completes the class. */
class XDSPModuleComponent : public XCompilableComponent
{
public:
    ~XDSPModuleComponent() override = default;

    // False when a check found that the device's processor or sampling rate lacks the module.
    virtual bool XisValidModule() = 0;

protected:
    XDSPModuleComponent() = default;
};
