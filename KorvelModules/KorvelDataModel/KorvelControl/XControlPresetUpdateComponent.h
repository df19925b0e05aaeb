#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

/*  The preset update button of a page: the control base as it stands, with the base's
    initialisation, attributes, property rows and web entry and nothing of its own. */
class XControlPresetUpdateComponent : public XControlBaseComponent
{
public:
    XControlPresetUpdateComponent() = default;
    ~XControlPresetUpdateComponent() override = default;

private:
    JUCE_LEAK_DETECTOR (XControlPresetUpdateComponent)
};
