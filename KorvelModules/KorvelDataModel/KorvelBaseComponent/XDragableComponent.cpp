#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XDragableComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XControlDefinition.h"

bool XDragableComponent::XisTaldorOnly() const
{
    if (auto* control = dynamic_cast<XControlDefinition*> (XgetObjectDefinitionCache()))
        return control->XisTaldorOnly();

    return true;
}

const String& XDragableComponent::XgetObjectDefinitionDescription() const
{
    return XComponent::XgetObjectDefinitionDescription();
}
