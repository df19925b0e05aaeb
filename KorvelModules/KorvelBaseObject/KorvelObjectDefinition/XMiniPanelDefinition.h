#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XConnectivityObjectDefinition.h"

// The definition of a wall mini panel: a connectivity definition with the panel's size.
class XMiniPanelDefinition : public XConnectivityObjectDefinition
{
public:
    XMiniPanelDefinition() = default;
    ~XMiniPanelDefinition() override = default;

    // The connectivity attributes, then WIDTH and HEIGHT.
    unsigned int XloadXML (XmlElement* element) override
    {
        const unsigned int id = XConnectivityObjectDefinition::XloadXML (element);
        if (id == 0)
            return 0;

        width = element->getIntAttribute ("WIDTH", 0);
        height = element->getIntAttribute ("HEIGHT", 0);
        return id;
    }

    int XgetPanelWidth() const noexcept     { return width; }
    int XgetPanelHeight() const noexcept    { return height; }

private:
    int width = 0;
    int height = 0;

    JUCE_LEAK_DETECTOR (XMiniPanelDefinition)
};
