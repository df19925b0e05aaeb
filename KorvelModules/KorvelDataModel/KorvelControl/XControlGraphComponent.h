#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

/*  A graph control: the response curve of an equaliser or filter module. This is the part that
    a module's control panel sets; the panel controls complete the class. */
class XControlGraphComponent : public XControlBaseComponent
{
public:
    ~XControlGraphComponent() override = default;

    // The number of frequency bands of the module the graph is shown for.
    virtual void XsetNumberOfFrequencyBand (unsigned char bandCount) = 0;

protected:
    XControlGraphComponent() = default;
};
