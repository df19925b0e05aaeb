#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"

/*  A module of a schematic that is compiled into its device: a DSP module or a control-logic
    block. This is the part that a module's own control panel asks of it (which module it is and
    which processor family it runs on); the compile subsystem completes the class and places it
    under the DSP and control-logic modules. */
class XCompilableComponent : public XConnectivityComponent
{
public:
    ~XCompilableComponent() override = default;

    // The name of the module's definition, which a panel control names to find its module.
    virtual String XgetModuleDefinitionName() = 0;
    // The processor family of the device the module belongs to.
    virtual KorvelDSPType XgetDSPDeviceType() = 0;

protected:
    XCompilableComponent() = default;
};
