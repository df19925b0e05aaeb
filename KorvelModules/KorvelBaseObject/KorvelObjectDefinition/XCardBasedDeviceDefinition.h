#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDragableDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"
#include "KorvelBaseObject/XBaseObject.h"
#include <map>
#include <memory>

class XIOBoardDefinition;

/*  The definition of a device model built from IO card slots: the boot ID that links it to its
    device-model definition, up to 24 slots with a fixed card or the cards a user may choose per
    sampling-rate class, a Dante option slot, a fixed card configuration, the model names and
    the control-driver binding of models driven by a generic protocol or a Lua driver.
    The IO board definitions must be loaded before these definitions for the card choices and
    descriptions to be filled. */
class XCardBasedDeviceDefinition : public XDragableDefinition
{
public:
    XCardBasedDeviceDefinition() = default;
    ~XCardBasedDeviceDefinition() override = default;

    unsigned int XloadXML (XmlElement* element) override;

    // The manufacturer attributes, then MASTER_IO_CARD, BOOT_ID, PHYSICAL_MODEL, BASE_NAME,
    // CONF_MAP, CTL_MAP, CTL_DRIVER_TYPE, CTL_PCOL and DANTE.
    bool XupdateXML (FileOutputStream* stream) override;
    void XcloneObject (XObjectDefinition* target) override;
    void XinitDefinitionForLuaDriver() override;
    void XupdateDefinitionForLuaDriverSave() override;

    uint16 XgetBootID() const noexcept                            { return bootID; }
    bool XisIOCardConfigurable() const noexcept                   { return ioCardConfigurable; }
    int XgetDeviceMaxIOSlots() const noexcept                     { return maxIOSlots; }
    const String& XgetMasterIOCardTypeName() const noexcept       { return masterCardName; }
    const String& XgetAllAvailableIOCardTypeName() const noexcept { return allSlotTypes; }
    const String& XgetIOCardTypeName (int slot) const noexcept;
    const String& XgetSlotAvailableIOCardTypeName (int slot) const noexcept;
    bool XisDanteOptionAvailable() const noexcept                 { return danteOptionAvailable; }
    const String& XgetDanteDefaultCardName (int rateClass) const noexcept;

    // Parallel lists per slot and sampling-rate class (a class of 3 or more is class 0).
    const StringArray& XgetPossibleSlotCardName (int slot, int rateClass) const noexcept    { return xslot (slot, rateClass).names; }
    const StringArray& XgetPossibleSlotCardDesc (int slot, int rateClass) const noexcept    { return xslot (slot, rateClass).descriptions; }
    const Array<int>& XgetPosslbleSlotCardIndex (int slot, int rateClass) const noexcept    { return xslot (slot, rateClass).ids; }
    const StringArray& XgetPossibleDanteOptionName (int rateClass) const noexcept   { return xlist (danteChoices, danteChoiceKinds, rateClass).names; }
    const StringArray& XgetPossibleDanteOptionDesc (int rateClass) const noexcept   { return xlist (danteChoices, danteChoiceKinds, rateClass).descriptions; }
    const Array<int>& XgetPossibleDanteOptionIndex (int rateClass) const noexcept   { return xlist (danteChoices, danteChoiceKinds, rateClass).ids; }

    bool XisHardcodeCardConfig() const noexcept                   { return hardcodeCardConfig; }
    const Array<int>& XgetHardcodeCardConfig() const noexcept     { return hardcodeCards; }
    const String& XgetPhysicalModel() const noexcept              { return physicalModel; }
    const String& XgetModelBaseName() const noexcept              { return baseName; }
    bool XisSupportConfigMapping() const noexcept                 { return configMapping; }
    bool XisSupportControlMapping() const noexcept                { return controlMapping; }
    int XgetControlDriverType() const noexcept                    { return controlDriverType; }
    KorvelObjectID XgetControlProtocolID() const noexcept         { return controlProtocolID; }
    bool XisDante() const noexcept                                { return dante; }

    void XsetControlProtocolID (KorvelObjectID id) noexcept       { controlProtocolID = id; }
    void XsetSupportConfigMapping (bool supported) noexcept       { configMapping = supported; }

    static constexpr int C_maxSlots = 24;
    static constexpr KorvelObjectID C_noProtocol = 9999999;

private:
    struct XChoiceList
    {
        StringArray names;
        StringArray descriptions;
        Array<int> ids;

        void xclear();
        void xadd (const String& name, int id, const String& description);
    };

    // One name of a card list with the board it names (null when it names no IO board).
    struct XCardToken
    {
        String name;
        const XIOBoardDefinition* board;
    };

    static int xclass (int rateClass) noexcept
    {
        return isPositiveAndBelow (rateClass, (int) KorvelDSPSamplingRateCount) ? rateClass : 0;
    }

    // Which list a slot and class answers with.
    enum XListKind : uint8
    {
        XListEmpty,     // no entry (the Dante slot of a model without the option)
        XListNoCard,    // the no-card entry alone, shared by all definitions
        XListOwn,       // the class's own list
        XListClass0     // the same list as class 0
    };

    const XChoiceList& xslot (int slot, int rateClass) const noexcept;
    static const XChoiceList& xlist (const XChoiceList (&lists)[KorvelDSPSamplingRateCount],
                                     const uint8 (&kinds)[KorvelDSPSamplingRateCount], int rateClass) noexcept;
    static void xbuildChoices (XChoiceList (&lists)[KorvelDSPSamplingRateCount], uint8 (&kinds)[KorvelDSPSamplingRateCount],
                               const Array<XCardToken>& cards);
    static const XIOBoardDefinition* xresolveCard (const String& name, std::map<String, const XIOBoardDefinition*>& cache);
    static Array<XCardToken> xresolveCards (const String& list, std::map<String, const XIOBoardDefinition*>& cache);

    uint16 bootID = 0;
    bool ioCardConfigurable = false;
    int maxIOSlots = 0;
    String masterCardName;
    String allSlotTypes;
    bool danteOptionAvailable = false;
    String danteDefaultCardNames[KorvelDSPSamplingRateCount];
    // The slots' card names and choice lists, made only for a model that names a card for a slot.
    struct XSlotTable
    {
        String fixedCardNames[C_maxSlots];
        String slotTypes[C_maxSlots];
        XChoiceList choices[C_maxSlots][KorvelDSPSamplingRateCount];
    };
    std::unique_ptr<XSlotTable> slotTable;
    uint8 slotChoiceKinds[C_maxSlots][KorvelDSPSamplingRateCount] = {};
    bool hardcodeCardConfig = false;
    Array<int> hardcodeCards;
    XChoiceList danteChoices[KorvelDSPSamplingRateCount];
    uint8 danteChoiceKinds[KorvelDSPSamplingRateCount] = {};
    String physicalModel;
    String baseName;
    bool configMapping = false;
    bool controlMapping = false;
    int controlDriverType = 0;
    KorvelObjectID controlProtocolID = C_noProtocol;
    bool dante = false;

    JUCE_LEAK_DETECTOR (XCardBasedDeviceDefinition)
};
