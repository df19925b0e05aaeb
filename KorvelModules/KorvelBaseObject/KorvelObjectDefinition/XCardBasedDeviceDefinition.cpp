#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCardBasedDeviceDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include <map>

namespace
{
    const String C_noCardDescription ("None");
    constexpr int C_noCardID = 1;

    const String C_fixedCardPrefix ("IOCARD_");
    const String C_slotTypePrefix ("SLOT_TYPE_");
}

void XCardBasedDeviceDefinition::XChoiceList::xclear()
{
    names.clear();
    descriptions.clear();
    ids.clear();
}

void XCardBasedDeviceDefinition::XChoiceList::xadd (const String& name, int id, const String& description)
{
    names.add (name);
    ids.add (id);
    descriptions.add (description);
}

//==============================================================================
unsigned int XCardBasedDeviceDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XDragableDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    ioCardConfigurable = xreadFlag (*element, "IOCARD_CONFIGURABLE");

    // The slot count sizes every walk over the slots: a count outside 0 to 24 is brought inside.
    const int slots = element->getIntAttribute ("IOCARD_MAX", 0);
    maxIOSlots = jlimit (0, C_maxSlots, slots);
    if (maxIOSlots != slots)
        XLogger::Xlog (XLogLevelWarning, "XCardBasedDeviceDefinition->XloadXML: IOCARD_MAX " + String (slots)
                                             + " out of range, using " + String (maxIOSlots) + " for device= " + String (id));

    masterCardName = element->getStringAttribute ("MASTER_IO_CARD");
    allSlotTypes = element->getStringAttribute ("SLOT_TYPE");

    // Each card name is looked up once per definition, each list of names resolved once.
    std::map<String, const XIOBoardDefinition*> cache;
    std::map<String, Array<XCardToken>> resolved;
    const auto resolveList = [&cache, &resolved] (const String& list) -> const Array<XCardToken>&
    {
        auto found = resolved.find (list);
        if (found == resolved.end())
            found = resolved.emplace (list, xresolveCards (list, cache)).first;
        return found->second;
    };

    const auto& allSlotCards = resolveList (allSlotTypes);

    // IOCARD_<n> and SLOT_TYPE_<n> are found in one pass over the attributes rather than by 48
    // look-ups; as with a look-up by name, the first of a repeated attribute counts.
    String fixedNames[C_maxSlots], typeNames[C_maxSlots];
    bool seenFixed[C_maxSlots] = {}, seenType[C_maxSlots] = {};
    const int attributeCount = element->getNumAttributes();
    for (int i = 0; i < attributeCount; ++i)
    {
        const String& attribute = element->getAttributeName (i);
        if (attribute.startsWith (C_fixedCardPrefix))
        {
            const int slot = xparseIndex (attribute, C_fixedCardPrefix.length(), C_maxSlots - 1);
            if (slot >= 0 && ! seenFixed[slot])
            {
                seenFixed[slot] = true;
                fixedNames[slot] = element->getAttributeValue (i);
            }
        }
        else if (attribute.startsWith (C_slotTypePrefix))
        {
            const int slot = xparseIndex (attribute, C_slotTypePrefix.length(), C_maxSlots - 1);
            if (slot >= 0 && ! seenType[slot])
            {
                seenType[slot] = true;
                typeNames[slot] = element->getAttributeValue (i);
            }
        }
    }

    bool slotNamesCard = allSlotTypes.isNotEmpty();
    for (int slot = 0; slot < C_maxSlots; ++slot)
    {
        if (fixedNames[slot].isNotEmpty())
            typeNames[slot].clear();
        slotNamesCard = slotNamesCard || fixedNames[slot].isNotEmpty() || typeNames[slot].isNotEmpty();
    }

    // Most models name no card for any slot: their slots share the no-card list and need no
    // table of their own.
    if (slotNamesCard && slotTable == nullptr)
        slotTable = std::make_unique<XSlotTable>();

    for (int slot = 0; slot < C_maxSlots; ++slot)
    {
        if (slotTable == nullptr)
        {
            for (auto& kind : slotChoiceKinds[slot])
                kind = XListNoCard;
            continue;
        }

        auto& choices = slotTable->choices[slot];
        slotTable->fixedCardNames[slot] = fixedNames[slot];

        if (fixedNames[slot].isEmpty())
        {
            slotTable->slotTypes[slot] = typeNames[slot];

            const auto& slotCards = resolveList (typeNames[slot]);
            if (slotCards.isEmpty())
            {
                xbuildChoices (choices, slotChoiceKinds[slot], allSlotCards);
            }
            else
            {
                auto cards = allSlotCards;
                cards.addArray (slotCards);
                xbuildChoices (choices, slotChoiceKinds[slot], cards);
            }
        }
        else
        {
            // A fixed card is the slot's one choice in every class, whatever its rate; the
            // slot's offered types are not read.
            const auto* board = xresolveCard (fixedNames[slot], cache);
            for (auto& list : choices)
                list.xclear();
            choices[0].xadd (fixedNames[slot], C_noCardID, board != nullptr ? board->XgetDefinitionDescription() : C_noCardDescription);
            slotChoiceKinds[slot][0] = XListOwn;
            slotChoiceKinds[slot][1] = slotChoiceKinds[slot][2] = XListClass0;
        }
    }

    bootID = xreadHex16 (*element, "BOOT_ID");
    physicalModel = element->getStringAttribute ("PHYSICAL_MODEL");
    baseName = element->getStringAttribute ("BASE_NAME");
    configMapping = xreadFlag (*element, "CONF_MAP");
    controlMapping = xreadFlag (*element, "CTL_MAP");
    controlDriverType = element->getIntAttribute ("CTL_DRIVER_TYPE", 0);
    controlProtocolID = element->getIntAttribute ("CTL_PCOL", C_noProtocol);
    danteOptionAvailable = xreadFlag (*element, "DANTE_OPTION_AVAILABLE");

    const auto& danteDefaults = resolveList (element->getStringAttribute ("DANTE_DEFAULT_TYPE"));
    for (int rateClass = 0; rateClass < KorvelDSPSamplingRateCount; ++rateClass)
    {
        danteDefaultCardNames[rateClass].clear();
        for (const auto& card : danteDefaults)
        {
            if (card.board != nullptr && card.board->XfitsSamplingRate (rateClass))
            {
                danteDefaultCardNames[rateClass] = card.name;
                break;
            }
        }
    }

    dante = xreadFlag (*element, "DANTE");

    if (danteOptionAvailable)
    {
        xbuildChoices (danteChoices, danteChoiceKinds, resolveList (element->getStringAttribute ("DANTE_TYPE")));
    }
    else
    {
        for (int rateClass = 0; rateClass < KorvelDSPSamplingRateCount; ++rateClass)
        {
            danteChoices[rateClass].xclear();
            danteChoiceKinds[rateClass] = XListEmpty;
        }
    }

    hardcodeCards = xreadNumberList (*element, "IOCARD_HARDCODE");
    hardcodeCardConfig = element->getStringAttribute ("IOCARD_HARDCODE").isNotEmpty();
    return id;
}

const XIOBoardDefinition* XCardBasedDeviceDefinition::xresolveCard (const String& name,
                                                                    std::map<String, const XIOBoardDefinition*>& cache)
{
    if (name.isEmpty())
        return nullptr;

    const auto found = cache.find (name);
    if (found != cache.end())
        return found->second;

    // Only the board's description is kept, copied while the load holds the libraries.
    const auto* board = dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::XgetInstance()->XgetDefinition (name).get());
    cache.emplace (name, board);
    return board;
}

Array<XCardBasedDeviceDefinition::XCardToken> XCardBasedDeviceDefinition::xresolveCards (
    const String& list, std::map<String, const XIOBoardDefinition*>& cache)
{
    // Quoted parts stay whole; every token, empty ones too, keeps its position, since the
    // position gives the choice ID.
    StringArray tokens;
    tokens.addTokens (list, true);

    Array<XCardToken> cards;
    for (const auto& token : tokens)
        cards.add ({ token, xresolveCard (token, cache) });
    return cards;
}

void XCardBasedDeviceDefinition::xbuildChoices (XChoiceList (&lists)[KorvelDSPSamplingRateCount],
                                                uint8 (&kinds)[KorvelDSPSamplingRateCount], const Array<XCardToken>& cards)
{
    const auto fits = [] (const XCardToken& card, int rateClass)
    {
        return card.board != nullptr && card.board->XfitsSamplingRate (rateClass);
    };

    for (int rateClass = 0; rateClass < KorvelDSPSamplingRateCount; ++rateClass)
    {
        lists[rateClass].xclear();

        bool any = false, sameAsClass0 = rateClass > 0 && kinds[0] == XListOwn;
        for (const auto& card : cards)
        {
            any = any || fits (card, rateClass);
            sameAsClass0 = sameAsClass0 && fits (card, rateClass) == fits (card, 0);
        }

        // Lists that hold the no-card entry alone, or the same cards as class 0, are shared
        // instead of being built again: most models have such slots only.
        if (! any)
        {
            kinds[rateClass] = XListNoCard;
        }
        else if (sameAsClass0)
        {
            kinds[rateClass] = XListClass0;
        }
        else
        {
            kinds[rateClass] = XListOwn;
            lists[rateClass].xadd (String(), C_noCardID, C_noCardDescription);
            for (int k = 0; k < cards.size(); ++k)
                if (fits (cards.getReference (k), rateClass))
                    lists[rateClass].xadd (cards.getReference (k).name, k + 2, cards.getReference (k).board->XgetDefinitionDescription());
        }
    }
}

const XCardBasedDeviceDefinition::XChoiceList& XCardBasedDeviceDefinition::xlist (const XChoiceList (&lists)[KorvelDSPSamplingRateCount],
                                                                                  const uint8 (&kinds)[KorvelDSPSamplingRateCount],
                                                                                  int rateClass) noexcept
{
    static const XChoiceList empty;
    static const XChoiceList noCard = []
    {
        XChoiceList list;
        list.xadd (String(), C_noCardID, C_noCardDescription);
        return list;
    }();

    const int c = xclass (rateClass);
    switch (kinds[c])
    {
        case XListNoCard:  return noCard;
        case XListOwn:     return lists[c];
        case XListClass0:  return lists[0];
        default:           return empty;
    }
}

const XCardBasedDeviceDefinition::XChoiceList& XCardBasedDeviceDefinition::xslot (int slot, int rateClass) const noexcept
{
    static const XChoiceList none;
    if (! isPositiveAndBelow (slot, C_maxSlots))
        return none;

    // Without a table every slot answers with the shared no-card list.
    static const XChoiceList unused[KorvelDSPSamplingRateCount];
    return xlist (slotTable != nullptr ? slotTable->choices[slot] : unused, slotChoiceKinds[slot], rateClass);
}

const String& XCardBasedDeviceDefinition::XgetIOCardTypeName (int slot) const noexcept
{
    return isPositiveAndBelow (slot, C_maxSlots) && slotTable != nullptr ? slotTable->fixedCardNames[slot] : XUtility::C_stringEmpty;
}

const String& XCardBasedDeviceDefinition::XgetSlotAvailableIOCardTypeName (int slot) const noexcept
{
    return isPositiveAndBelow (slot, C_maxSlots) && slotTable != nullptr ? slotTable->slotTypes[slot] : XUtility::C_stringEmpty;
}

const String& XCardBasedDeviceDefinition::XgetDanteDefaultCardName (int rateClass) const noexcept
{
    return danteDefaultCardNames[xclass (rateClass)];
}

//==============================================================================
bool XCardBasedDeviceDefinition::XupdateXML (FileOutputStream* stream)
{
    if (! XManufacturerDefinition::XupdateXML (stream))
        return false;

    if (masterCardName.isNotEmpty() && ! xappendTextAttribute (stream, "MASTER_IO_CARD", masterCardName))
        return false;
    if (! xappendAttribute (stream, "BOOT_ID", String::formatted ("0x%04x", (unsigned int) bootID)))
        return false;
    if (physicalModel.isNotEmpty() && ! xappendTextAttribute (stream, "PHYSICAL_MODEL", physicalModel))
        return false;
    if (baseName.isNotEmpty() && ! xappendTextAttribute (stream, "BASE_NAME", baseName))
        return false;
    if (configMapping && ! xappendAttribute (stream, "CONF_MAP", C_trueText))
        return false;
    if (controlMapping && ! xappendAttribute (stream, "CTL_MAP", C_trueText))
        return false;
    if (! xappendAttribute (stream, "CTL_DRIVER_TYPE", String (controlDriverType)))
        return false;
    if (! xappendAttribute (stream, "CTL_PCOL", String (controlProtocolID)))
        return false;
    if (dante && ! xappendAttribute (stream, "DANTE", C_trueText))
        return false;

    return true;
}

void XCardBasedDeviceDefinition::XcloneObject (XObjectDefinition* target)
{
    XManufacturerDefinition::XcloneObject (target);

    auto* other = dynamic_cast<XCardBasedDeviceDefinition*> (target);
    if (other == nullptr)
        return;

    other->bootID = bootID;
    other->ioCardConfigurable = ioCardConfigurable;
    other->maxIOSlots = maxIOSlots;
    other->masterCardName = masterCardName;
    other->allSlotTypes = allSlotTypes;
    other->slotTable = slotTable != nullptr ? std::make_unique<XSlotTable> (*slotTable) : nullptr;
    for (int slot = 0; slot < C_maxSlots; ++slot)
        for (int rateClass = 0; rateClass < KorvelDSPSamplingRateCount; ++rateClass)
            other->slotChoiceKinds[slot][rateClass] = slotChoiceKinds[slot][rateClass];
    other->danteOptionAvailable = danteOptionAvailable;
    for (int rateClass = 0; rateClass < KorvelDSPSamplingRateCount; ++rateClass)
    {
        other->danteDefaultCardNames[rateClass] = danteDefaultCardNames[rateClass];
        other->danteChoices[rateClass] = danteChoices[rateClass];
        other->danteChoiceKinds[rateClass] = danteChoiceKinds[rateClass];
    }
    other->hardcodeCardConfig = hardcodeCardConfig;
    other->hardcodeCards = hardcodeCards;
    other->physicalModel = physicalModel;
    other->baseName = baseName;
    other->configMapping = configMapping;
    other->controlMapping = controlMapping;
    other->controlDriverType = controlDriverType;
    other->controlProtocolID = controlProtocolID;
    other->dante = dante;
}

void XCardBasedDeviceDefinition::XinitDefinitionForLuaDriver()
{
    XDragableDefinition::XinitDefinitionForLuaDriver();
    bootID = 0x4001;
    controlMapping = true;
    configMapping = false;
    controlDriverType = 1;
    controlProtocolID = static_cast<KorvelObjectID> (XgetDefinitionID());
    masterCardName = "CARD_CUSTOM_MASTER";
}

void XCardBasedDeviceDefinition::XupdateDefinitionForLuaDriverSave()
{
    XDragableDefinition::XupdateDefinitionForLuaDriverSave();
    configMapping = dante;
}
