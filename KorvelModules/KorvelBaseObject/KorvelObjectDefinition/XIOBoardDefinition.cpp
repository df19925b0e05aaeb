#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"

unsigned int XIOBoardDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XConnectivityObjectDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    fixedArchitecture = xreadFlag (*element, "IOFIX");
    masterBoard = xreadFlag (*element, "MASTER");
    cardModuleID = element->getIntAttribute ("CARD_MODULE_ID", C_noModule);
    numberOfPoints = static_cast<unsigned int> (element->getIntAttribute ("NUM_OF_POINTS", 0));
    minimumPoints = static_cast<unsigned int> (element->getIntAttribute ("MIN_NUM_OF_POINTS", static_cast<int> (numberOfPoints)));
    supportedSamplingRate = element->getIntAttribute ("SUPPORT_RATE", KorvelDSPSamplingRateAll);
    affiliates.addArray (xreadNumberList (*element, "AFFELIATES"));
    sku = element->getStringAttribute ("SKU");

    if (minimumPoints != 0 && numberOfPoints > minimumPoints)
    {
        const unsigned int last = jmin (numberOfPoints, minimumPoints + C_maxPointChoices - 1);
        for (unsigned int n = minimumPoints; n <= last; ++n)
        {
            possiblePoints.add (static_cast<int> (n));
            possiblePointTexts.add (String (n));
        }
    }

    return id;
}
