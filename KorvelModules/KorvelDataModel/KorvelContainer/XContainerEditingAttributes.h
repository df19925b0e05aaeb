#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponentEditingAttributes.h"

// The editing attributes of a container (object ID 231001): the same record, made for containers.
class XContainerEditingAttributes : public XComponentEditingAttributes
{
public:
    XContainerEditingAttributes() = default;
    ~XContainerEditingAttributes() override = default;

private:
    JUCE_LEAK_DETECTOR (XContainerEditingAttributes)
};
