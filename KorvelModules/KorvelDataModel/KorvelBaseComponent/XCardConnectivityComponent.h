#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XDeviceIOCard.h"
#include <memory>

class XTaldorDeviceDefinition;

/*  The connectivity component of a device whose points come from cards: its master board, up to
    24 option cards in numbered slots, a Dante card and a network-logic and a network-control
    card, as its device definition lays them out. It builds the points card by card and kind by
    kind, keeps the point objects (and so their wires) that sit where the new layout wants a
    point of the same kind, checks every change of a card or a count against the device's
    limits, and tells its subclasses about slot changes through hooks. The card-based device
    kinds derive from it; each writes its own element around XupdateXML. */
class XCardConnectivityComponent : public XConnectivityComponent
{
public:
    ~XCardConnectivityComponent() override;

    static constexpr int C_maxSlots = 24;
    static constexpr KorvelObjectID C_noCard = 9999999;
    static constexpr KorvelObjectID C_customMasterCardID = 600000;
    // Points that one rebuild may place in each list.
    static constexpr int C_maxCardPoints = 256;

    // Property rows of the master card's custom counts, the slots, the Dante option and the three
    // point counts.
    static constexpr int C_firstMasterCountRow = 96;
    static constexpr int C_lastMasterCountRow = 108;
    static constexpr int C_firstSlotRow = 114;
    static constexpr int C_danteOptionRow = 162;
    static constexpr int C_dantePointsRow = 184;
    static constexpr int C_networkLogicPointsRow = 185;
    static constexpr int C_networkControlPointsRow = 186;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XreConstructIOPointsFromDefinition() override;
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XprintDXF (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;

    // The rate that picks the possible cards; the processors answer with their schematic's rate.
    virtual KorvelDSPSamplingRate XgetComponentSamplingRate();

    //==============================================================================
    // The cards.
    XDeviceIOCard* XgetMasterCard() const noexcept          { return masterCard.get(); }
    XDeviceIOCard* XgetDanteCard() const noexcept           { return danteCard.get(); }
    XDeviceIOCard* XgetNetworkLogicCard() const noexcept    { return networkLogicCard.get(); }
    XDeviceIOCard* XgetNetworkControlCard() const noexcept  { return networkControlCard.get(); }
    XDeviceIOCard* XgetOptionCard (int slot) const noexcept;

    bool XhasOptionCardDefined();
    bool XhasDanteIODefined();
    const String& XgetOptionCardName (int slot) const noexcept;
    const String& XgetOptionCardDescription (int slot) const noexcept;
    const String& XgetOptionCardSKU (int slot) const noexcept;
    KorvelObjectID XgetOptionCardID (int slot) const noexcept;
    const String& XgetDanteOptionCardName() const noexcept    { return danteOptionName; }
    KorvelObjectID XgetDanteOptionCardID() const noexcept;
    const String& XgetDanteOptionCardSKU() const noexcept;

    int XgetDantePointCount() const noexcept            { return dantePointCount; }
    int XgetNetworkLogicPointCount() const noexcept     { return networkLogicPointCount; }
    int XgetNetworkControlPointCount() const noexcept   { return networkControlPointCount; }
    bool XhasDanteMasterPoints() const noexcept         { return danteMasterPoints; }

    // The points the last rebuild made of one IO type and behaviour, over all cards.
    int XgetNumberOfPointForType (int type, int behaviour) const noexcept;
    // A slot card's inputs (inputs true) or outputs of one card point kind; 0 for an empty slot.
    int XgetNumberOfIOPointsForType (int slot, int kind, bool inputs) const noexcept;

    //==============================================================================
    // Changing cards; each rebuilds the points and then calls the matching hook.
    bool XupdateCardSlotFromCardDescription (int slot, const String& description);
    bool XupdateCardSlotFromCardID (int slot, KorvelObjectID cardID);
    bool XupdateDanteSlotFromCardDescription (const String& description);
    bool XupdateDanteSlotFromCardID (KorvelObjectID cardID);

    // The counts of the custom master card (definition 600000), per card point kind.
    bool XsetCustomMasterCardConfig (const int (&inputs)[XDeviceIOCard::C_kindCount],
                                     const int (&inputOutputs)[XDeviceIOCard::C_kindCount],
                                     const int (&outputs)[XDeviceIOCard::C_kindCount]);

    //==============================================================================
    // Validations asked before a change.
    bool XvalidatePointSizeChangedForComponent (int kind, int behaviour, int newCount);
    bool XvalidateCardSlotChange (int slot, const String& description, String& message);
    bool XvalidateMaxAnalogPoints (String& message);
    bool XcheckIOCardConfig (KorvelDSPSamplingRate rate, String& message);
    void XremoveReplaceInvalidIOCardConfig (KorvelDSPSamplingRate rate);

    // The slot, Dante and point-count rows; the schematic's sheet asks for them directly.
    bool XloadIOCardConfigPropertyAttributes (XPropertyDataList& list, bool editing, bool movable);
    bool XupdateIOCardConfigPropertyAttributes (KorvelPropertyID id, var& value);

protected:
    XCardConnectivityComponent() = default;

    // Hooks after a change and its rebuild: slot number 1..24, the new card's module ID (9999999
    // for none) and its number of points (the point count for the special cards).
    virtual void xpostCardSlotChangedAction (unsigned int slotNumber, KorvelObjectID cardModuleID, int numberOfPoints);
    virtual void xpostDanteCardSlotChangedAction (KorvelObjectID cardModuleID, int numberOfPoints);
    virtual void xpostNetworkLogicCardSlotChangedAction (KorvelObjectID cardModuleID, int numberOfPoints);
    virtual void xpostNetworkControlCardSlotChangedAction (KorvelObjectID cardModuleID, int numberOfPoints);

    // One card's points of one kind and behaviour, reusing the old point at the old index when
    // it is of the same kind and behaviour. A limit of 0 or all bits set means none.
    virtual bool xconstructCardPoints (XDeviceIOCard* card, unsigned int maxPoints, int slotNumber, KorvelIOCardAvailableType kind,
                                       KorvelIOType type, KorvelIOBehavior behaviour, Array<XIO*>& oldPoints,
                                       Array<XIO*>& newPoints, int& oldIndex, int& newIndex);

    void xupdateDanteCardConfig();
    void xupdateNetworkLogicConfig();
    void xupdateNetworkControlConfig();

    // The Dante device kinds: the master card's audio and Dante counts, without a rebuild.
    void xsetupMasterCardIOPoints (uint16 audioInputs, uint16 audioOutputs, uint16 danteInputs, uint16 danteOutputs);
    void xsetDanteMasterPoints (bool offered) noexcept    { danteMasterPoints = offered; }

    // The device definition, or null when the component's definition is no Taldor device definition.
    const XTaldorDeviceDefinition* xgetDeviceDefinition() const;

    // The IO board definition of that name or ID; null for an empty name or an unknown board.
    static const XIOBoardDefinition* xfindBoard (const String& name);
    static const XIOBoardDefinition* xfindBoard (KorvelObjectID id);

private:
    using XCard = std::unique_ptr<XDeviceIOCard>;

    XCard masterCard;
    String danteOptionName;
    XCard danteCard;
    String networkLogicName;
    XCard networkLogicCard;
    String networkControlName;
    XCard networkControlCard;
    String slotNames[C_maxSlots];
    XCard slotCards[C_maxSlots];

    bool danteMasterPoints = false;
    int dantePointCount = 0;
    int networkLogicPointCount = 0;
    int networkControlPointCount = 0;
    int pointCounts[KorvelIOTypeCount][KorvelIOBehaviorCount] = {};

    // The point limits of a special card, cached when the component itself creates the card.
    struct XLimits { int minimum = 0, maximum = 0; };
    XLimits danteLimits, networkLogicLimits, networkControlLimits;

    // A new card for a board through the object factory; null when the board is null or the
    // factory makes no card of its ID.
    XCard xcreateCard (const XIOBoardDefinition* board) const;

    void xclearCards();
    void xreGenerateIOOptionCardObject();
    void xreOrderIOPointsIndex();
    void xremoveExcessPointsForType (Array<XIO*>& oldPoints, int& oldIndex, KorvelIOType type);
    bool xconstructAllBehaviours (XDeviceIOCard* card, unsigned int maxPoints, int slotNumber, int kind, Array<XIO*> (&oldLists)[2],
                                  Array<XIO*> (&newLists)[2], int (&oldIndexes)[2], int (&newIndexes)[2]);
    void xupdateSpecialCardConfig (XDeviceIOCard* card, int count,
                                   void (XCardConnectivityComponent::*hook) (KorvelObjectID, int));
    bool xupdateDanteSlot (const XIOBoardDefinition* board, const String& name);
    void xsetSlotCard (int slot, const XIOBoardDefinition* board, const String& name);
    bool xupdateMasterCount (int row, int count);
    // The rows of this class are enabled as the base rows are.
    bool xrowsReadOnly (bool editing, bool movable) const;

    JUCE_LEAK_DETECTOR (XCardConnectivityComponent)
};
