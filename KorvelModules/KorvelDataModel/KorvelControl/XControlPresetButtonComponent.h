#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

/*  A button that recalls a preset: the part the control base asks of it. Its property sheet
    names the one parameter it is bound to in full instead of listing the bound addresses; the
    panel controls complete the class. */
class XControlPresetButtonComponent : public XControlBaseComponent
{
public:
    ~XControlPresetButtonComponent() override = default;

protected:
    XControlPresetButtonComponent() = default;
};
