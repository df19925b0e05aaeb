#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XConnectivityObjectDefinition.h"
#include "KorvelBaseObject/XBaseObject.h"

/*  One kind of IO board (option card) of a card-based processor: its points (IO group 3), the
    module that stands for it in the schematic, the point counts it may be set to, the sampling
    rate it works at, its SKU and the cards that count as the same card on a real device. */
class XIOBoardDefinition : public XConnectivityObjectDefinition
{
public:
    XIOBoardDefinition() = default;
    ~XIOBoardDefinition() override = default;

    // The connectivity attributes, then IOFIX, MASTER, CARD_MODULE_ID, NUM_OF_POINTS,
    // MIN_NUM_OF_POINTS, SUPPORT_RATE, AFFELIATES and SKU.
    unsigned int XloadXML (XmlElement* element) override;

    bool XisFixedArchitecture() const noexcept          { return fixedArchitecture; }
    bool XisMasterBoard() const noexcept                { return masterBoard; }
    int XgetCardModuleID() const noexcept               { return cardModuleID; }
    unsigned int XgetMinNumberOfPoints() const noexcept { return minimumPoints; }
    unsigned int XgetNumberOfPoints() const noexcept    { return numberOfPoints; }
    int XgetSupportedSamplingRate() const noexcept      { return supportedSamplingRate; }
    const Array<int>& XgetPossibleNumOfPoints() const noexcept                { return possiblePoints; }
    const StringArray& XgetPossibleNumberOfPointsStrings() const noexcept     { return possiblePointTexts; }

    bool XisAffeliateCard (KorvelObjectID id) const     { return affiliates.contains (id); }

    // The SKU, or the description when there is none.
    const String& XgetSKU() const noexcept              { return sku.isNotEmpty() ? sku : XgetDefinitionDescription(); }

    // Whether the board works at that sampling-rate class (rate 4 works at every class).
    bool XfitsSamplingRate (int rateClass) const noexcept
    {
        return supportedSamplingRate == KorvelDSPSamplingRateAll || supportedSamplingRate == rateClass;
    }

    static constexpr KorvelObjectID C_noModule = 9999999;

    // The point choices of a card are a list made from its counts; past this many the list
    // stops, so that a count from a table cannot make it grow without bound.
    static constexpr unsigned int C_maxPointChoices = 1024;

private:
    bool fixedArchitecture = false;
    bool masterBoard = false;
    int cardModuleID = C_noModule;
    unsigned int minimumPoints = 0;
    unsigned int numberOfPoints = 0;
    Array<int> possiblePoints;
    StringArray possiblePointTexts;
    Array<KorvelObjectID> affiliates;
    int supportedSamplingRate = KorvelDSPSamplingRateAll;
    String sku;

    JUCE_LEAK_DETECTOR (XIOBoardDefinition)
};
