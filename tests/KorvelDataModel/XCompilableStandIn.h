#pragma once

#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"

/*  Fills the operations that every compilable module kind supplies (its IO buffer pools and
    the Taldor processor part of its parameters), for test stand-ins of modules that no compile
    runs on: no buffers, and parameters of the DSP part. */
template <typename ModuleClass>
class XCompilableStandIn : public ModuleClass
{
public:
    uint16 XgetNextIOBuffer (int, uint16&, uint16&) override          { return 0xFFFF; }
    void XreleaseIOBuffer (int, uint16) override                      {}
    uint16 XgetEmptyInputIOBuffer (int, uint16&, uint16&) override    { return 0xFFFF; }
    uint16 XgetEmptyOutputIOBuffer (int, uint16&, uint16&) override   { return 0xFFFF; }
    XTaldorProcessType XdetermineTaldorProcessType (KorvelValueDataType) override    { return XTaldorProcessTypeDSP; }
};
