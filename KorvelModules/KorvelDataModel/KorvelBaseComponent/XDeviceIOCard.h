#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"

// The kinds of point an IO card carries; each stands for one IO type (XDeviceIOCard::C_IOTypeMapping).
enum KorvelIOCardAvailableType : int
{
    KorvelIOCardAudio = 0,
    KorvelIOCardDante = 1,
    KorvelIOCardLogic = 2,
    KorvelIOCardNetLogic = 3,
    KorvelIOCardControl = 4,
    KorvelIOCardNetControl = 5,
    KorvelIOCardNetwork = 6,
    KorvelIOCardRS232 = 7,
    KorvelIOCardRS485 = 8,
    KorvelIOCardPot = 9,
    KorvelIOCardDanteDetail = 10,
    KorvelIOCardUSB = 11,
    KorvelIOCardAvailableTypeCount = 12
};

/*  One card of a card-based device: its master board, an option card in a slot, its Dante card
    or a network-logic or network-control card. It counts, per card point kind, the inputs,
    input-outputs and outputs it carries: a fixed card as its board definition says, a
    configurable card (a board without the fixed-architecture mark) as the user or the device
    kind set them, kept in its DEVICE_IO_CARD element. The card component builds the device's
    points from these counts. */
class XDeviceIOCard : public XBaseObject
{
public:
    explicit XDeviceIOCard (const XIOBoardDefinition* definition = nullptr);
    ~XDeviceIOCard() override;

    static constexpr int C_kindCount = KorvelIOCardAvailableTypeCount;
    // Inputs (inputs plus input-outputs) and outputs one card may carry.
    static constexpr int C_maxPoints = 256;

    static const KorvelIOType C_IOTypeMapping[C_kindCount];
    static const String C_emptyLabel;
    static const Array<int> C_emptyIntArray;
    static const StringArray C_emptyStringArray;
    static const String C_elementName;   // "DEVICE_IO_CARD"

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    //==============================================================================
    const XIOBoardDefinition* XgetBoardDefinition() const noexcept    { return board; }
    bool XisCardConfigurable() const noexcept;
    bool XisCardVariableIOPoints() const noexcept;

    // The counts of a kind; 0 for a kind outside 0..11.
    int XgetInputPointsForType (int kind) const noexcept;
    int XgetInputOutputPointsForType (int kind) const noexcept;
    int XgetOutputPointsForType (int kind) const noexcept;
    int XgetInputTotal() const noexcept     { return inputTotal; }
    int XgetOutputTotal() const noexcept    { return outputTotal; }

    const String& XgetPinLabel (int group, int type, int behaviour, uint16 pin) const;
    const String& XgetCardDescription() const noexcept;
    const String& XgetSKU() const noexcept;
    KorvelObjectID XgetCardModuleID() const noexcept;
    int XgetMinNumberOfPoints() const noexcept;
    int XgetNumberOfPoints() const noexcept;
    const Array<int>& XgetPossibleNumOfPoints() const noexcept;
    const StringArray& XgetPossibleNumberOfPointsStrings() const noexcept;
    KorvelDSPSamplingRate XgetCardSamplingRate() const noexcept;

    // The IO type a kind stands for; the local audio type for a kind outside 0..11.
    static KorvelIOType XgetKorvelIOType (int kind) noexcept;

    // One custom count of a configurable card; refused (logged, false, nothing changed) on a
    // fixed card, a kind outside 0..11, a negative count or a card total above 256.
    bool XsetCustomInputPointsForType (int kind, int count);
    bool XsetCustomInputOutputPointsForType (int kind, int count);
    bool XsetCustomOutputPointsForType (int kind, int count);

    // All 36 counts of a configurable card at once; the totals become their sums. Refused like a
    // single count when a count is negative or a sum goes above 256.
    bool XsetCustomCardConfig (const int (&inputs)[C_kindCount], const int (&inputOutputs)[C_kindCount],
                               const int (&outputs)[C_kindCount]);

private:
    // Held, so that the board stays valid through a reload of the libraries.
    XObjectDefinition::Ptr boardHolder;
    const XIOBoardDefinition* board = nullptr;

    int inputTotal = 0;
    int outputTotal = 0;
    int inputs[C_kindCount] = {};
    int inputOutputs[C_kindCount] = {};
    int outputs[C_kindCount] = {};

    // Every count within 0..256 and both sums (inputs plus input-outputs, outputs) at most 256.
    static bool xcheckCounts (const int (&newInputs)[C_kindCount], const int (&newInputOutputs)[C_kindCount],
                              const int (&newOutputs)[C_kindCount], int& sumOfInputs, int& sumOfOutputs) noexcept;
    bool xsetCustomCount (int (&counts)[C_kindCount], int& total, int kind, int count, const char* operation,
                          const char* exceedMessage);

    JUCE_LEAK_DETECTOR (XDeviceIOCard)
};
