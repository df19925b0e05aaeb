#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"

// The definition of an editor: the root attributes only, in a class and library of its own.
class XEditorDefinition : public XObjectDefinition
{
public:
    XEditorDefinition() = default;
    ~XEditorDefinition() override = default;

private:
    JUCE_LEAK_DETECTOR (XEditorDefinition)
};
