/*
 * Keeps the IO cards of a device block and turns them into the block's input and output points.
 * Names and point counts come from the device definition, a saved file or a property row; the
 * definition library turns names into cards, and XreConstructIOPointsFromDefinition lays out the
 * points from them. A change of card or count needs that rebuild before the points match again,
 * and the rebuild keeps old points that still fit, so their wires survive. The change hooks run
 * after it. The validation, XML, property and DXF parts work on the same cards, names and counts.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XCardConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

namespace
{
    // The limit passed for the master and slot cards, whose own counts decide; no pin count lies
    // above it.
    constexpr unsigned int C_noLimit = ~0u;
    constexpr uint32 C_slotMarkerColour = 0xFF6060FFu;
    constexpr uint32 C_slotTextColour = 0xFFFFFFu;

    // The slot index is appended, counted from 0, so the third slot is saved as CARD_NAME_2.
    const String C_cardNameTag ("CARD_NAME_");
    const String C_danteOptionNameTag ("DANTE_OPTION_NAME");
    const String C_dantePointsTag ("DANTE_NUM_PTS");
    const String C_networkLogicPointsTag ("NET_LOGIC_NUM_PTS");
    const String C_networkControlPointsTag ("NET_CONTROL_NUM_PTS");

    // The master card's count rows: card point kind, behaviour and the message of a refusal.
    struct XMasterCountRow
    {
        int row;
        int kind;
        KorvelIOBehavior behaviour;
    };

    // Both directions use this table: XloadPropertyAttributes walks it to list the rows, and
    // xupdateMasterCount looks up the kind and behaviour of a row that was set.
    // XupdatePropertyAttributes passes on only rows from C_firstMasterCountRow to
    // C_lastMasterCountRow, so a new entry has to lie in that range to be reached.
    const XMasterCountRow C_masterCountRows[] = {
        { 96, KorvelIOCardNetwork, KorvelIOBehaviorInOut },   { 97, KorvelIOCardRS232, KorvelIOBehaviorInOut },
        { 98, KorvelIOCardRS485, KorvelIOBehaviorInOut },     { 99, KorvelIOCardPot, KorvelIOBehaviorInOut },
        { 100, KorvelIOCardUSB, KorvelIOBehaviorInOut },      { 101, KorvelIOCardAudio, KorvelIOBehaviorInput },
        { 102, KorvelIOCardAudio, KorvelIOBehaviorOutput },   { 103, KorvelIOCardLogic, KorvelIOBehaviorInput },
        { 104, KorvelIOCardLogic, KorvelIOBehaviorOutput },   { 105, KorvelIOCardControl, KorvelIOBehaviorInput },
        { 106, KorvelIOCardControl, KorvelIOBehaviorOutput }, { 107, KorvelIOCardDante, KorvelIOBehaviorInput },
        { 108, KorvelIOCardDante, KorvelIOBehaviorOutput },
    };

    const XMasterCountRow* xfindMasterCountRow (int row)
    {
        for (const auto& entry : C_masterCountRows)
            if (entry.row == row)
                return &entry;
        return nullptr;
    }

    // The behaviour picks the getter. Any other behaviour counts as no points.
    int xcountOf (const XDeviceIOCard& card, int kind, int behaviour)
    {
        switch (behaviour)
        {
            case KorvelIOBehaviorInput:   return card.XgetInputPointsForType (kind);
            case KorvelIOBehaviorOutput:  return card.XgetOutputPointsForType (kind);
            case KorvelIOBehaviorInOut:   return card.XgetInputOutputPointsForType (kind);
            default:                      return 0;
        }
    }

    // Brings a point count into a card's range: below the minimum it becomes the minimum, else
    // above the maximum the maximum.
    int xclampCount (int count, int minimum, int maximum)
    {
        if (count < minimum)
            return minimum;
        return count > maximum ? maximum : count;
    }

    // The card name of the choice with exactly that description in a definition's parallel lists;
    // false when the description is no choice.
    bool xfindChoice (const StringArray& names, const StringArray& descriptions, const String& description, String& name)
    {
        // The lists are parallel, so a position in one is the position in the other. The size
        // check covers a list of names that is shorter than the descriptions.
        const int position = descriptions.indexOf (description);
        if (position < 0 || position >= names.size())
            return false;
        name = names[position];
        return true;
    }

    // The rate class a definition's card lists are kept for.
    int xrateClass (KorvelDSPSamplingRate rate)
    {
        return static_cast<int> (rate);
    }
}

XCardConnectivityComponent::~XCardConnectivityComponent() = default;

//==============================================================================
const XTaldorDeviceDefinition* XCardConnectivityComponent::xgetDeviceDefinition() const
{
    // Null both when no definition is cached and when it describes no device, so callers test the
    // result before use.
    return dynamic_cast<const XTaldorDeviceDefinition*> (XgetObjectDefinitionCache());
}

KorvelDSPSamplingRate XCardConnectivityComponent::XgetComponentSamplingRate()
{
    // The choice lists for slots and the Dante option are looked up under this rate both when rows
    // are offered and when a choice comes back, so a description is searched in the lists it was
    // taken from.
    return KorvelDSPSamplingRate48K;
}

const XIOBoardDefinition* XCardConnectivityComponent::xfindBoard (const String& name)
{
    if (name.isEmpty())
        return nullptr;
    // The library keeps the board alive; the card that is made from it holds it from then on.
    return dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::XgetInstance()->XgetDefinition (name).get());
}

const XIOBoardDefinition* XCardConnectivityComponent::xfindBoard (KorvelObjectID id)
{
    // Tested before the cast to unsigned, where a negative ID would turn into a large positive
    // one. C_noCard stands for an empty place and is not looked up.
    if (id <= 0 || id == C_noCard)
        return nullptr;
    return dynamic_cast<const XIOBoardDefinition*> (
        XDefinitionLibraryManager::XgetInstance()->XgetDefinition (static_cast<unsigned int> (id)).get());
}

// Makes a card with this component as parent and the board as definition. A null board gives a
// null card, so a caller can pass on the result of xfindBoard untested and thereby empty a place.
XCardConnectivityComponent::XCard XCardConnectivityComponent::xcreateCard (const XIOBoardDefinition* board) const
{
    if (board == nullptr)
        return nullptr;

    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (static_cast<KorvelObjectID> (board->XgetDefinitionID()), this, board));
    XCard card (dynamic_cast<XDeviceIOCard*> (object.get()));
    // Both pointers name the same object until this release; without it the card would be deleted
    // twice. If the cast fails, object still owns what was made and deletes it.
    if (card != nullptr)
        object.release();
    return card;
}

void XCardConnectivityComponent::xclearCards()
{
    // Only the cards go. Names, counts and points stay until the caller changes them.
    masterCard.reset();
    danteCard.reset();
    networkLogicCard.reset();
    networkControlCard.reset();
    for (auto& card : slotCards)
        card.reset();
}

//==============================================================================
void XCardConnectivityComponent::XobjectInitialize()
{
    // The component's own state is emptied first, so cards and names of an earlier initialisation
    // do not survive when the definition is missing or names fewer cards.
    xclearCards();
    danteOptionName.clear();
    networkLogicName.clear();
    networkControlName.clear();
    for (auto& name : slotNames)
        name.clear();
    // While this is false, XloadPropertyAttributes leaves out the Dante rows of the master card.
    danteMasterPoints = false;
    dantePointCount = networkLogicPointCount = networkControlPointCount = 0;
    danteLimits = networkLogicLimits = networkControlLimits = {};
    for (auto& counts : pointCounts)
        std::fill (std::begin (counts), std::end (counts), 0);

    XConnectivityComponent::XobjectInitialize();

    const auto* definition = xgetDeviceDefinition();
    if (definition == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent::XobjectInitialize: Cannot obtain Device Definition for ID :"
                                           + String (XgetObjectID()));
        // The names are still empty here, so this makes no card and only resets the limits.
        xreGenerateIOOptionCardObject();
        return;
    }

    const String& masterName = definition->XgetMasterIOCardTypeName();
    if (masterName.isNotEmpty())
    {
        if (const auto* board = xfindBoard (masterName))
            masterCard = xcreateCard (board);
        else
            XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent::XobjectInitialize: Unknown master card definition :" + masterName);
    }

    // A device that offers no Dante choice gets the definition's default name. The card itself is
    // made by the call at the end of this method, which finds a name without a card.
    if (! definition->XisDanteOptionAvailable())
        danteOptionName = definition->XgetDanteDefaultCardName (xrateClass (XgetComponentSamplingRate()));

    if (definition->XisNetworkGPIOAvailable())
    {
        networkLogicName = definition->XgetNetworkLogicCardName();
        networkLogicCard = xcreateCard (xfindBoard (networkLogicName));
        networkControlName = definition->XgetNetworkControlCardName();
        networkControlCard = xcreateCard (xfindBoard (networkControlName));
    }

    if (definition->XisIOCardConfigurable())
    {
        // The definition may state more slots than the arrays hold, so the smaller number bounds
        // the loop.
        const int slots = jmin (definition->XgetDeviceMaxIOSlots(), C_maxSlots);
        for (int slot = 0; slot < slots; ++slot)
        {
            const String& name = definition->XgetIOCardTypeName (slot);
            if (name.isEmpty())
                continue;

            // The name is kept even when no board is found for it, so it can still be shown and
            // saved.
            slotNames[slot] = name;
            if (const auto* board = xfindBoard (name))
                slotCards[slot] = xcreateCard (board);
            else
                XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent::XobjectInitialize: Unknown IO card definition :" + name
                                                   + " for IO Slot #:" + String (slot));
        }
    }

    xreGenerateIOOptionCardObject();
}

// Makes the cards whose name is set but whose object is missing: the Dante card, the two network
// cards and the slot cards. A card that already exists is left alone, so the call can be repeated
// after more names have been filled in.
void XCardConnectivityComponent::xreGenerateIOOptionCardObject()
{
    danteLimits = networkLogicLimits = networkControlLimits = {};

    // The references tie each name to its card and limits, so one loop can write straight into the
    // members for all three special cards.
    struct XSpecialCard
    {
        const String& name;
        XCard& card;
        XLimits& limits;
        const char* unknownMessage;
    };

    const XSpecialCard specials[] = {
        { danteOptionName, danteCard, danteLimits,
          "XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown dante option card definition :" },
        { networkLogicName, networkLogicCard, networkLogicLimits,
          "XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown network logic option card definition :" },
        { networkControlName, networkControlCard, networkControlLimits,
          "XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown network control option card definition :" },
    };

    for (const auto& special : specials)
    {
        if (special.name.isEmpty() || special.card != nullptr)
            continue;

        if (const auto* board = xfindBoard (special.name))
        {
            special.card = xcreateCard (board);
            if (special.card != nullptr)
                special.limits = { special.card->XgetMinNumberOfPoints(), special.card->XgetNumberOfPoints() };
        }
        else
        {
            XLogger::Xlog (XLogLevelError, special.unknownMessage + special.name);
        }
    }

    for (int slot = 0; slot < C_maxSlots; ++slot)
    {
        if (slotNames[slot].isEmpty() || slotCards[slot] != nullptr)
            continue;

        if (const auto* board = xfindBoard (slotNames[slot]))
            slotCards[slot] = xcreateCard (board);
        else
            XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown IO card definition :"
                                               + slotNames[slot] + " for IO Slot #:" + String (slot));
    }
}

//==============================================================================
bool XCardConnectivityComponent::xconstructCardPoints (XDeviceIOCard* card, unsigned int maxPoints, int slotNumber,
                                                       KorvelIOCardAvailableType kind, KorvelIOType type, KorvelIOBehavior behaviour,
                                                       Array<XIO*>& oldPoints, Array<XIO*>& newPoints, int& oldIndex, int& newIndex)
{
    // Type and behaviour index C_IOTypeToObjectID and pointCounts further down, so values outside
    // their ranges have to end here.
    if (card == nullptr || ! isPositiveAndBelow ((int) type, (int) KorvelIOTypeCount) || ! isPositiveAndBelow ((int) behaviour, (int) KorvelIOBehaviorCount))
        return false;

    // A negative count would become a huge unsigned number, hence the floor at 0.
    unsigned int wanted = static_cast<unsigned int> (jmax (0, xcountOf (*card, kind, behaviour)));
    // Only a limit above 0 cuts the card's count: of 64 pins, a limit of 32 leaves 32. A limit of
    // 0 leaves the count as it is, just as C_noLimit does.
    if (maxPoints != 0 && maxPoints < wanted)
        wanted = maxPoints;

    // No list holds more than 256 points, whatever the cards add up to.
    const int room = jmax (0, C_maxCardPoints - newIndex);
    // Several cards fill the same list, so the room depends on what is already in it. With
    // newIndex at 250 and 10 points wanted, 6 are built and the warning reports 4 left out.
    const int count = (int) jmin (wanted, (unsigned int) room);
    if ((unsigned int) count < wanted)
        XLogger::Xlog (XLogLevelWarning, "XCardConnectivityComponent::xconstructCardPoints: more than 256 points, "
                                             + String ((int) (wanted - (unsigned int) count)) + " left out");

    const KorvelObjectID pointID = XIO::C_IOTypeToObjectID[type];
    const int oldSize = oldPoints.size();
    int built = 0;

    for (int pin = 0; pin < count; ++pin)
    {
        String label = card->XgetPinLabel (KorvelIOGroupCard, type, behaviour, static_cast<uint16> (pin));
        // Pins count from 0 but labels from 1, so a first pin without a label of its own gets the
        // type name and 1.
        if (label.isEmpty())
            label = String (XIO::C_IOTypeName[type]) + " " + String (pin + 1);

        XIO* point = nullptr;
        // The old point at the cursor is taken over when its object ID and behaviour fit, so its
        // wires carry on. Without a match the cursor stays where it is and a new point is made;
        // the old one waits for a later behaviour, card or kind, or for its removal.
        if (oldIndex < oldSize)
        {
            auto* old = oldPoints.getUnchecked (oldIndex);
            if (old != nullptr && old->XgetObjectID() == pointID && old->XgetPointBehavior() == behaviour)
            {
                point = old;
                // The point belongs to the new list now. The null keeps the clean-up of the old
                // list from deleting it.
                oldPoints.set (oldIndex, nullptr);
                ++oldIndex;
            }
        }

        if (point == nullptr)
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (pointID, this, nullptr));
            point = dynamic_cast<XIO*> (object.get());
            // A pin whose point cannot be made is left out. Neither newIndex nor built moves, so
            // the list gets no gap and the counts stay true.
            if (point == nullptr)
                continue;
            object.release();
            point->XsetBehavior (behaviour);
            point->XsetPointIndex (newIndex);
        }

        // A point read from a file may carry another IO type than its kind: it takes the card's.
        point->XgetIOIDPtr().XsetPointType (type);
        // Label and slot number are set on reused points too, because the same point may now
        // belong to another card.
        point->XsetPointBaseLabel (label);
        point->XsetOptionCardSlotNumber (slotNumber);

        if (newIndex < newPoints.size())
            newPoints.set (newIndex, point);
        else
            newPoints.add (point);
        ++newIndex;
        ++built;
    }

    // Added and not assigned, because several cards can supply the same type: 4 audio inputs of
    // the master card and 8 of a slot card give 12. XreConstructIOPointsFromDefinition clears the
    // counts beforehand.
    pointCounts[type][behaviour] += built;
    return true;
}

bool XCardConnectivityComponent::xconstructAllBehaviours (XDeviceIOCard* card, unsigned int maxPoints, int slotNumber, int kind,
                                                          Array<XIO*> (&oldLists)[2], Array<XIO*> (&newLists)[2], int (&oldIndexes)[2],
                                                          int (&newIndexes)[2])
{
    // Index 0 is the input side, which takes inputs and in-out points, and index 1 is the output
    // side. The sequence of input before in-out has to stay fixed: old points are compared in list
    // order, so with another sequence they would not match and wired points would be replaced by
    // new ones.
    const auto cardKind = static_cast<KorvelIOCardAvailableType> (kind);
    const KorvelIOType type = XDeviceIOCard::XgetKorvelIOType (kind);
    return xconstructCardPoints (card, maxPoints, slotNumber, cardKind, type, KorvelIOBehaviorInput, oldLists[0], newLists[0],
                                 oldIndexes[0], newIndexes[0])
        && xconstructCardPoints (card, maxPoints, slotNumber, cardKind, type, KorvelIOBehaviorInOut, oldLists[0], newLists[0],
                                 oldIndexes[0], newIndexes[0])
        && xconstructCardPoints (card, maxPoints, slotNumber, cardKind, type, KorvelIOBehaviorOutput, oldLists[1], newLists[1],
                                 oldIndexes[1], newIndexes[1]);
}

// Runs when a kind is complete. Old points of this type that are still at the cursor found no pin,
// so they are unwired and deleted, and the cursor reaches the points of the next kind. When a card
// with 8 audio inputs gives way to one with 4, four points are reused and the other four go here.
void XCardConnectivityComponent::xremoveExcessPointsForType (Array<XIO*>& oldPoints, int& oldIndex, KorvelIOType type)
{
    while (oldIndex < oldPoints.size())
    {
        std::unique_ptr<XIO> point (oldPoints.getUnchecked (oldIndex));
        if (point == nullptr || point->XgetIOIDPtr().XgetPointType() != type)
        {
            // This point is not to be deleted here, so the release hands it back to the old list
            // before the return.
            point.release();
            return;
        }

        point->XdisconnectComponent();
        oldPoints.set (oldIndex, nullptr);
        ++oldIndex;
    }
}

bool XCardConnectivityComponent::XreConstructIOPointsFromDefinition()
{
    // These are copies of the pointer arrays. The members keep the old pointers until the swap
    // further down, and the two cursors in oldIndexes tell how far each copy has been used up.
    Array<XIO*> oldLists[2] = { xgetInputPoints(), xgetOutputPoints() };
    Array<XIO*> newLists[2];
    int oldIndexes[2] = { 0, 0 };
    int newIndexes[2] = { 0, 0 };

    bool result = true;
    // Kind is the outer loop and card the inner one, so points of one kind stand together even
    // when they come from different cards. Within a kind the order is master, Dante, network
    // logic, network control, then the slots.
    for (int kind = 0; kind < XDeviceIOCard::C_kindCount && result; ++kind)
    {
        const KorvelIOType type = XDeviceIOCard::XgetKorvelIOType (kind);
        std::fill (std::begin (pointCounts[type]), std::end (pointCounts[type]), 0);

        const auto build = [&] (XDeviceIOCard* card, unsigned int limit, int slotNumber, const String& failure)
        {
            // An absent card counts as success, so the calls below need no test for empty places.
            if (card == nullptr || xconstructAllBehaviours (card, limit, slotNumber, kind, oldLists, newLists, oldIndexes, newIndexes))
                return true;
            XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: " + failure);
            return false;
        };

        // The special cards' point counts first come into their card's range.
        const auto limitOf = [] (XDeviceIOCard* card, int& count)
        {
            // The reference writes the adjusted count back to the member. With a card range of 8
            // to 64, a stored 100 becomes 64 and a stored 2 becomes 8; without a card the count
            // stays as it is.
            if (card != nullptr)
                count = xclampCount (count, card->XgetMinNumberOfPoints(), card->XgetNumberOfPoints());
            return static_cast<unsigned int> (jmax (0, count));
        };

        // The slot number -1 marks points of cards that sit in no option slot, and XprintDXF draws
        // no marker for them. The chain stops at the first card that fails.
        result = build (masterCard.get(), C_noLimit, -1, "Error constructing Master Card!")
              && build (danteCard.get(), limitOf (danteCard.get(), dantePointCount), -1, "Error constructing Dante option card:")
              && build (networkLogicCard.get(), limitOf (networkLogicCard.get(), networkLogicPointCount), -1,
                        "Error constructing Network Logic option card:")
              && build (networkControlCard.get(), limitOf (networkControlCard.get(), networkControlPointCount), -1,
                        "Error constructing Network Control option card:");

        // Points carry the slot number counted from 1, while the arrays count from 0.
        for (int slot = 0; slot < C_maxSlots && result; ++slot)
            result = build (slotCards[slot].get(), C_noLimit, slot + 1, "Error constructing IO Card #:" + String (slot));

        // Only a completed kind shows which old points found no pin. After a failure the sweep
        // below the loop deals with them instead.
        if (result)
        {
            xremoveExcessPointsForType (oldLists[0], oldIndexes[0], type);
            xremoveExcessPointsForType (oldLists[1], oldIndexes[1], type);
        }
    }

    // Also after a failed step the lists take what was built: every old point that was not
    // moved into them lets go of its wires and is deleted, so none is left behind or linked.
    for (int side = 0; side < 2; ++side)
    {
        // Entries before the cursor are null by now, whether moved or deleted, so the sweep starts
        // at the cursor.
        for (int i = oldIndexes[side]; i < oldLists[side].size(); ++i)
        {
            std::unique_ptr<XIO> point (oldLists[side].getUnchecked (i));
            if (point != nullptr)
                point->XdisconnectComponent();
        }
        oldLists[side].clear();
    }

    // The swap leaves the old pointers in the local lists. Some of their objects are deleted by
    // now, but Array holds plain pointers here and drops them without touching the objects.
    xgetInputPoints().swapWith (newLists[0]);
    xgetOutputPoints().swapWith (newLists[1]);
    xsetCounts (newIndexes[0], newIndexes[1]);
    // The points stand as the cards lay them out: a device written now reads back the same.
    XsetChannelOffsetDone (true);
    // Comes after the swap because it numbers the points in the member lists.
    xreOrderIOPointsIndex();
    return result;
}

// Gives each point its position in the list and its index within a run of points of the same type.
// Two audio points followed by a logic point get the type indexes 0, 1, 0 at positions 0, 1, 2.
// Inputs and outputs are numbered separately.
void XCardConnectivityComponent::xreOrderIOPointsIndex()
{
    for (auto* list : { &xgetInputPoints(), &xgetOutputPoints() })
    {
        int previousType = KorvelIOTypeCount;
        int typeIndex = 0;
        int danteIndex = 0;
        for (int position = 0; position < list->size(); ++position)
        {
            auto* point = list->getUnchecked (position);
            if (point == nullptr)
                continue;

            const int type = point->XgetIOIDPtr().XgetPointType();
            if (type != previousType)
            {
                typeIndex = 0;
                previousType = type;
            }

            point->XsetPointTypeIndex (typeIndex++);
            point->XsetPointIndex (position);
            // This index does not restart when the type changes, so network audio points are
            // numbered through the whole list of their side.
            if (auto* networkAudio = dynamic_cast<XSystemNetworkAudioIO*> (point))
                networkAudio->XsetPointDanteIndex (danteIndex++);
        }
    }
}

//==============================================================================
XDeviceIOCard* XCardConnectivityComponent::XgetOptionCard (int slot) const noexcept
{
    // A slot outside the array gives null. The getters for SKU, ID and point counts of a slot rely
    // on this and do not check the slot themselves.
    return isPositiveAndBelow (slot, C_maxSlots) ? slotCards[slot].get() : nullptr;
}

bool XCardConnectivityComponent::XhasOptionCardDefined()
{
    const auto* definition = xgetDeviceDefinition();
    if (definition == nullptr || ! definition->XisIOCardConfigurable())
        return false;

    for (const auto& card : slotCards)
        if (card != nullptr)
            return true;
    return false;
}

bool XCardConnectivityComponent::XhasDanteIODefined()
{
    const auto* definition = xgetDeviceDefinition();
    // A fixed Dante card does not count: where the definition offers no choice, the answer is
    // false even if danteCard is set.
    return definition != nullptr && definition->XisDanteOptionAvailable() && danteCard != nullptr;
}

const String& XCardConnectivityComponent::XgetOptionCardName (int slot) const noexcept
{
    // The result is a reference, so the fallback has to be an object that outlives the call, as
    // the shared empty label does.
    return isPositiveAndBelow (slot, C_maxSlots) ? slotNames[slot] : XDeviceIOCard::C_emptyLabel;
}

const String& XCardConnectivityComponent::XgetOptionCardDescription (int slot) const noexcept
{
    if (! isPositiveAndBelow (slot, C_maxSlots))
        return XDeviceIOCard::C_emptyLabel;
    // When a slot has a name but no card could be made for it, the name is shown instead of a
    // description.
    return slotCards[slot] != nullptr ? slotCards[slot]->XgetCardDescription() : slotNames[slot];
}

const String& XCardConnectivityComponent::XgetOptionCardSKU (int slot) const noexcept
{
    auto* card = XgetOptionCard (slot);
    return card != nullptr ? card->XgetSKU() : XDeviceIOCard::C_emptyLabel;
}

KorvelObjectID XCardConnectivityComponent::XgetOptionCardID (int slot) const noexcept
{
    auto* card = XgetOptionCard (slot);
    return card != nullptr ? card->XgetObjectID() : C_noCard;
}

KorvelObjectID XCardConnectivityComponent::XgetDanteOptionCardID() const noexcept
{
    return danteCard != nullptr ? danteCard->XgetObjectID() : C_noCard;
}

const String& XCardConnectivityComponent::XgetDanteOptionCardSKU() const noexcept
{
    return danteCard != nullptr ? danteCard->XgetSKU() : XDeviceIOCard::C_emptyLabel;
}

int XCardConnectivityComponent::XgetNumberOfPointForType (int type, int behaviour) const noexcept
{
    // These are the points that were actually built, after the limits and the cap of 256.
    // XgetNumberOfIOPointsForType, in contrast, asks a card for its own count.
    return isPositiveAndBelow (type, (int) KorvelIOTypeCount) && isPositiveAndBelow (behaviour, (int) KorvelIOBehaviorCount)
               ? pointCounts[type][behaviour]
               : 0;
}

int XCardConnectivityComponent::XgetNumberOfIOPointsForType (int slot, int kind, bool inputs) const noexcept
{
    auto* card = XgetOptionCard (slot);
    if (card == nullptr)
        return 0;
    // In-out points are in neither result, although they stand in the input list.
    return inputs ? card->XgetInputPointsForType (kind) : card->XgetOutputPointsForType (kind);
}

//==============================================================================
void XCardConnectivityComponent::xpostCardSlotChangedAction (unsigned int, KorvelObjectID, int) {}
// The hooks do nothing here. The change methods call them once the points are rebuilt, and a slot
// or Dante card that was taken out is reported as C_noCard with 0 points.
void XCardConnectivityComponent::xpostDanteCardSlotChangedAction (KorvelObjectID, int) {}
void XCardConnectivityComponent::xpostNetworkLogicCardSlotChangedAction (KorvelObjectID, int) {}
void XCardConnectivityComponent::xpostNetworkControlCardSlotChangedAction (KorvelObjectID, int) {}

// A null board empties the slot: the name is cleared, xcreateCard gives no card, and the rebuild
// drops the points that the former card supplied.
void XCardConnectivityComponent::xsetSlotCard (int slot, const XIOBoardDefinition* board, const String& name)
{
    // The slot keeps its former card until the new one exists; then the former is deleted.
    slotNames[slot] = board != nullptr ? name : String();
    slotCards[slot] = xcreateCard (board);

    const bool rebuilt = XreConstructIOPointsFromDefinition();
    if (! rebuilt)
        XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent: Error re-constructing IO points after a change of slot #:"
                                           + String (slot));

    // The hook counts slots from 1 and gets the board's card module ID, whereas XgetOptionCardID
    // returns the object ID of the card. The unsigned point count is capped before the cast so
    // that it cannot turn negative.
    xpostCardSlotChangedAction (static_cast<unsigned int> (slot + 1), board != nullptr ? board->XgetCardModuleID() : C_noCard,
                                board != nullptr ? (int) jmin (board->XgetNumberOfPoints(), (unsigned int) std::numeric_limits<int>::max()) : 0);
}

bool XCardConnectivityComponent::XupdateCardSlotFromCardDescription (int slot, const String& description)
{
    const auto* definition = xgetDeviceDefinition();
    if (definition == nullptr || ! isPositiveAndBelow (slot, C_maxSlots))
        return false;

    const int rate = xrateClass (XgetComponentSamplingRate());
    String name;
    // A description that is not among the choices for this slot and rate ends here with the slot
    // untouched.
    if (! xfindChoice (definition->XgetPossibleSlotCardName (slot, rate), definition->XgetPossibleSlotCardDesc (slot, rate), description, name))
        return false;

    xsetSlotCard (slot, xfindBoard (name), name);
    return true;
}

bool XCardConnectivityComponent::XupdateCardSlotFromCardID (int slot, KorvelObjectID cardID)
{
    if (xgetDeviceDefinition() == nullptr || ! isPositiveAndBelow (slot, C_maxSlots))
        return false;

    // An ID without a board, C_noCard among them, empties the slot and still returns true.
    // XremoveReplaceInvalidIOCardConfig takes cards out this way.
    const auto* board = xfindBoard (cardID);
    xsetSlotCard (slot, board, board != nullptr ? board->XgetDefinitionName() : String());
    return true;
}

// Puts in a Dante card made from the board, or takes the card out when the board is null, then
// rebuilds the points and reports through the hook. It serves a chosen card as well as the
// replacement of a fixed one.
bool XCardConnectivityComponent::xupdateDanteSlot (const XIOBoardDefinition* board, const String& name)
{
    danteOptionName = name;

    KorvelObjectID moduleID = C_noCard;
    if (board != nullptr)
    {
        danteCard = xcreateCard (board);
        danteLimits = danteCard != nullptr ? XLimits { danteCard->XgetMinNumberOfPoints(), danteCard->XgetNumberOfPoints() } : XLimits {};
        moduleID = board->XgetCardModuleID();
    }
    else
    {
        danteCard.reset();
        dantePointCount = 0;
        danteLimits = {};
    }

    // The count set for the former card is carried over as far as the new card allows: 64 with a
    // range of 1 to 32 becomes 32. Without a card both limits are 0, and so is the count.
    dantePointCount = xclampCount (dantePointCount, danteLimits.minimum, danteLimits.maximum);
    if (! XreConstructIOPointsFromDefinition())
        XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent: Error re-constructing IO points after a change of the Dante card");
    xpostDanteCardSlotChangedAction (moduleID, dantePointCount);
    return true;
}

bool XCardConnectivityComponent::XupdateDanteSlotFromCardDescription (const String& description)
{
    const auto* definition = xgetDeviceDefinition();
    if (definition == nullptr)
        return false;

    const int rate = xrateClass (XgetComponentSamplingRate());
    String name;
    if (! xfindChoice (definition->XgetPossibleDanteOptionName (rate), definition->XgetPossibleDanteOptionDesc (rate), description, name))
        return false;

    return xupdateDanteSlot (xfindBoard (name), name);
}

bool XCardConnectivityComponent::XupdateDanteSlotFromCardID (KorvelObjectID cardID)
{
    if (xgetDeviceDefinition() == nullptr)
        return false;

    const auto* board = xfindBoard (cardID);
    return xupdateDanteSlot (board, board != nullptr ? board->XgetDefinitionName() : String());
}

// Shared by the three special point counts, which are already stored when this is called. The hook
// comes as a member pointer and runs only when there is a card whose module ID can be passed.
void XCardConnectivityComponent::xupdateSpecialCardConfig (XDeviceIOCard* card, int count,
                                                           void (XCardConnectivityComponent::*hook) (KorvelObjectID, int))
{
    if (! XreConstructIOPointsFromDefinition())
        XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent: Error re-constructing IO points after a change of a point count");
    if (card != nullptr)
        (this->*hook) (card->XgetCardModuleID(), count);
}

void XCardConnectivityComponent::xupdateDanteCardConfig()
{
    xupdateSpecialCardConfig (danteCard.get(), dantePointCount, &XCardConnectivityComponent::xpostDanteCardSlotChangedAction);
}

void XCardConnectivityComponent::xupdateNetworkLogicConfig()
{
    xupdateSpecialCardConfig (networkLogicCard.get(), networkLogicPointCount,
                              &XCardConnectivityComponent::xpostNetworkLogicCardSlotChangedAction);
}

void XCardConnectivityComponent::xupdateNetworkControlConfig()
{
    xupdateSpecialCardConfig (networkControlCard.get(), networkControlPointCount,
                              &XCardConnectivityComponent::xpostNetworkControlCardSlotChangedAction);
}

//==============================================================================
bool XCardConnectivityComponent::XsetCustomMasterCardConfig (const int (&inputs)[XDeviceIOCard::C_kindCount],
                                                             const int (&inputOutputs)[XDeviceIOCard::C_kindCount],
                                                             const int (&outputs)[XDeviceIOCard::C_kindCount])
{
    const auto* board = xfindBoard (C_customMasterCardID);
    if (board == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent::XsetCustomMasterCardConfig: Cannot obtain custom master card definition");
        return false;
    }

    // The former master card stays until the new one has taken the counts.
    auto card = xcreateCard (board);
    // A refusal up to here leaves the former master card and its points in place; the new card is
    // deleted on return.
    if (card == nullptr || ! card->XsetCustomCardConfig (inputs, inputOutputs, outputs))
    {
        XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent::XsetCustomMasterCardConfig: Error re-constructing IO points");
        return false;
    }

    masterCard = std::move (card);
    // The new card is in place from here on. A false result of the rebuild means that points may
    // be incomplete, not that the former card is back.
    if (! XreConstructIOPointsFromDefinition())
    {
        XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent::XsetCustomMasterCardConfig: Error re-constructing IO points");
        return false;
    }
    return true;
}

void XCardConnectivityComponent::xsetupMasterCardIOPoints (uint16 audioInputs, uint16 audioOutputs, uint16 danteInputs, uint16 danteOutputs)
{
    if (masterCard == nullptr || ! masterCard->XisCardConfigurable())
        return;

    // Only the counts on the card change. No points are built here, so a rebuild has to follow
    // before the lists agree with the card.
    masterCard->XsetCustomInputPointsForType (KorvelIOCardAudio, audioInputs);
    masterCard->XsetCustomOutputPointsForType (KorvelIOCardAudio, audioOutputs);
    masterCard->XsetCustomInputPointsForType (KorvelIOCardDante, danteInputs);
    masterCard->XsetCustomOutputPointsForType (KorvelIOCardDante, danteOutputs);
}

//==============================================================================
bool XCardConnectivityComponent::XvalidatePointSizeChangedForComponent (int kind, int behaviour, int newCount)
{
    // Tells whether each side would stay within 256 points if the master card had newCount points
    // of this kind and behaviour; nothing is changed. The null test also serves
    // xupdateMasterCount, which uses masterCard after a true result without a test of its own.
    if (masterCard == nullptr || ! isPositiveAndBelow (kind, XDeviceIOCard::C_kindCount) || newCount < 0)
        return false;

    int64 inputTotal = 0, outputTotal = 0;
    const auto add = [&] (const XCard& card)
    {
        if (card == nullptr)
            return;
        for (int k = 0; k < XDeviceIOCard::C_kindCount; ++k)
        {
            // In-out points are added to the inputs because the rebuild puts them into the input
            // list.
            inputTotal += card->XgetInputPointsForType (k) + card->XgetInputOutputPointsForType (k);
            outputTotal += card->XgetOutputPointsForType (k);
        }
    };

    // The cards count with their own point numbers. A smaller dantePointCount or network point
    // count does not lower the totals.
    add (masterCard);
    add (danteCard);
    add (networkLogicCard);
    add (networkControlCard);
    for (const auto& card : slotCards)
        add (card);

    // The master card's present count is already in the total, so it is exchanged for the new one.
    // With 250 inputs in total, 10 of them the master card's of this kind, a new count of 16 gives
    // 256 and passes, while 17 gives 257 and is refused.
    switch (behaviour)
    {
        case KorvelIOBehaviorInput:   inputTotal += (int64) newCount - masterCard->XgetInputPointsForType (kind); break;
        case KorvelIOBehaviorOutput:  outputTotal += (int64) newCount - masterCard->XgetOutputPointsForType (kind); break;
        case KorvelIOBehaviorInOut:   inputTotal += (int64) newCount - masterCard->XgetInputOutputPointsForType (kind); break;
        default:                      return false;
    }

    return inputTotal <= C_maxCardPoints && outputTotal <= C_maxCardPoints;
}

bool XCardConnectivityComponent::XvalidateCardSlotChange (int slot, const String& description, String& message)
{
    // Without a definition, a known choice or a board the answer is true, because this method
    // refuses nothing but too many analog points. XupdateCardSlotFromCardDescription turns down an
    // unknown choice itself.
    const auto* definition = xgetDeviceDefinition();
    if (definition == nullptr)
        return true;

    const int rate = xrateClass (XgetComponentSamplingRate());
    String name;
    if (! xfindChoice (definition->XgetPossibleSlotCardName (slot, rate), definition->XgetPossibleSlotCardDesc (slot, rate), description, name))
        return true;

    const auto* board = xfindBoard (name);
    if (board == nullptr)
        return true;

    const int slots = jlimit (0, C_maxSlots, definition->XgetDeviceMaxIOSlots());
    struct XSide { int limit; KorvelIOBehavior behaviour; bool inputs; int text; };
    const XSide sides[] = {
        { definition->XgetMaxNumOfAnalogInput(), KorvelIOBehaviorInput, true, 412 },
        { definition->XgetMaxNumOfAnalogOutput(), KorvelIOBehaviorOutput, false, 413 },
    };

    for (const auto& side : sides)
    {
        // A limit of 0 means that this side has none.
        if (side.limit == 0)
            continue;

        // The sum starts with the audio points of the new card. A card with none on this side adds
        // nothing to it and passes, whatever the other slots hold.
        int64 sum = board->XgetDimension (KorvelIOGroupCard, KorvelIOTypeSystemAudio, side.behaviour);
        if (sum <= 0)
            continue;

        for (int other = 0; other < slots; ++other)
        {
            // The card now in the slot is left out, as the new one replaces it. With a limit of
            // 24, two other slots of 8 points each and a new card of 16, the sum is 32 and the
            // change is refused.
            if (other != slot)
                sum += XgetNumberOfIOPointsForType (other, KorvelIOCardAudio, side.inputs);
            if (sum > side.limit)
            {
                message = XLiteral::XgetString (side.text) + String (side.limit) + XLiteral::XgetString (414);
                return false;
            }
        }
    }

    return true;
}

// Checks the cards as they stand, not a planned change, against the same limits as
// XvalidateCardSlotChange. The sums grow slot by slot and the first slot that goes over a limit
// ends the check, inputs before outputs. The message is written only then.
bool XCardConnectivityComponent::XvalidateMaxAnalogPoints (String& message)
{
    const auto* definition = xgetDeviceDefinition();
    if (definition == nullptr)
        return true;

    const int inputLimit = definition->XgetMaxNumOfAnalogInput();
    const int outputLimit = definition->XgetMaxNumOfAnalogOutput();
    const int slots = jlimit (0, C_maxSlots, definition->XgetDeviceMaxIOSlots());
    int64 inputs = 0, outputs = 0;
    for (int slot = 0; slot < slots; ++slot)
    {
        inputs += XgetNumberOfIOPointsForType (slot, KorvelIOCardAudio, true);
        outputs += XgetNumberOfIOPointsForType (slot, KorvelIOCardAudio, false);
        if (inputLimit != 0 && inputs > inputLimit)
        {
            message = XLiteral::XgetString (412) + String (inputLimit) + XLiteral::XgetString (414);
            return false;
        }
        if (outputLimit != 0 && outputs > outputLimit)
        {
            message = XLiteral::XgetString (413) + String (outputLimit) + XLiteral::XgetString (414);
            return false;
        }
    }
    return true;
}

namespace
{
    bool xsupportsRate (const XDeviceIOCard& card, KorvelDSPSamplingRate rate)
    {
        // A card marked for all rates fits any request; otherwise its rate has to be exactly the
        // requested one.
        const auto supported = card.XgetCardSamplingRate();
        return supported == KorvelDSPSamplingRateAll || supported == rate;
    }
}

bool XCardConnectivityComponent::XcheckIOCardConfig (KorvelDSPSamplingRate rate, String& message)
{
    const auto* definition = xgetDeviceDefinition();
    if (definition == nullptr)
        return true;

    bool ok = true;
    const auto list = [&] (const XDeviceIOCard& card)
    {
        // The heading is written for the first card only. Here ok also tells whether something has
        // been listed yet, so it has to be read before it is cleared below.
        if (ok)
            message = XLiteral::XgetString (383);
        message << "    " << card.XgetCardDescription() << "\n";
        ok = false;
    };

    for (const auto& card : slotCards)
        if (card != nullptr && ! xsupportsRate (*card, rate))
            list (*card);

    if (danteCard != nullptr && ! xsupportsRate (*danteCard, rate))
    {
        if (definition->XisDanteOptionAvailable())
        {
            list (*danteCard);
        }
        else
        {
            // A fixed Dante card is not a choice of the user, so it is not listed by description.
            // Its own text is used only when no slot card has opened the message before.
            if (ok)
                message = XLiteral::XgetString (429);
            ok = false;
        }
    }

    // The closing text follows either heading once. When the cards fit the rate, the message stays
    // as the caller passed it.
    if (! ok)
        message << XLiteral::XgetString (384);
    return ok;
}

// Brings the cards in line with a rate. Slot cards and a chosen Dante card that do not support it
// are taken out, while a fixed Dante card is replaced by the definition's default for that rate.
// Each of these changes rebuilds the points.
void XCardConnectivityComponent::XremoveReplaceInvalidIOCardConfig (KorvelDSPSamplingRate rate)
{
    if (const auto* definition = xgetDeviceDefinition())
    {
        for (int slot = 0; slot < C_maxSlots; ++slot)
            if (slotCards[slot] != nullptr && ! xsupportsRate (*slotCards[slot], rate))
                XupdateCardSlotFromCardID (slot, C_noCard);

        if (danteCard != nullptr && ! xsupportsRate (*danteCard, rate))
        {
            if (definition->XisDanteOptionAvailable())
            {
                XupdateDanteSlotFromCardID (C_noCard);
            }
            else
            {
                // The default is looked up for the requested rate and not for
                // XgetComponentSamplingRate, as the definition keeps a name per rate class. If the
                // name finds no board, the Dante place is left empty.
                const auto* board = xfindBoard (definition->XgetDanteDefaultCardName (xrateClass (rate)));
                XupdateDanteSlotFromCardID (board != nullptr ? static_cast<KorvelObjectID> (board->XgetDefinitionID()) : C_noCard);
            }
        }
    }

    // Runs even when no card had to go, so the call marks the parent as modified either way.
    XpropagateParentModifiedState (true);
}

//==============================================================================
void XCardConnectivityComponent::XobjectClone (XBaseObject* target, bool flag)
{
    auto* copy = dynamic_cast<XCardConnectivityComponent*> (target);
    if (copy == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent::XobjectClone: Invalid object type!");
    }
    else
    {
        const auto cloneCard = [] (const XCard& from, XCard& to)
        {
            if (from == nullptr)
                return;
            // The copy is made from the object ID alone, with neither parent nor definition passed
            // in, and gets its content from the XobjectClone call below.
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (from->XgetObjectID(), nullptr, nullptr));
            XCard card (dynamic_cast<XDeviceIOCard*> (object.get()));
            if (card == nullptr)
                return;
            object.release();
            from->XobjectClone (card.get(), false);
            // Comes after the clone, so the copy has no parent whatever the clone has set there.
            card->xreParentObject (nullptr);
            to = std::move (card);
        };

        copy->danteMasterPoints = danteMasterPoints;
        cloneCard (masterCard, copy->masterCard);
        cloneCard (danteCard, copy->danteCard);
        cloneCard (networkLogicCard, copy->networkLogicCard);
        cloneCard (networkControlCard, copy->networkControlCard);
        copy->danteOptionName = danteOptionName;
        copy->networkLogicName = networkLogicName;
        copy->networkControlName = networkControlName;
        copy->dantePointCount = dantePointCount;
        copy->networkLogicPointCount = networkLogicPointCount;
        copy->networkControlPointCount = networkControlPointCount;

        for (int slot = 0; slot < C_maxSlots; ++slot)
        {
            copy->slotNames[slot] = slotNames[slot];
            // The lambda leaves its target alone when there is no source card, so the slot is
            // emptied first. Otherwise a card the target already had would stay in a slot that is
            // empty in the source.
            copy->slotCards[slot].reset();
            cloneCard (slotCards[slot], copy->slotCards[slot]);
        }

        // The numbers are copied directly because this part runs no rebuild that would count the
        // points again.
        for (int type = 0; type < KorvelIOTypeCount; ++type)
            std::copy (std::begin (pointCounts[type]), std::end (pointCounts[type]), copy->pointCounts[type]);
        copy->danteLimits = danteLimits;
        copy->networkLogicLimits = networkLogicLimits;
        copy->networkControlLimits = networkControlLimits;
    }

    // The base part is copied last, and also for a target of another type: the refusal above skips
    // only the card state.
    XConnectivityComponent::XobjectClone (target, flag);
}

//==============================================================================
bool XCardConnectivityComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XConnectivityComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    if (const auto* definition = xgetDeviceDefinition())
    {
        // The names come from slotNames and not from the cards, so a name whose card could not be
        // made is saved again. An empty slot writes no attribute.
        if (definition->XisIOCardConfigurable())
            for (int slot = 0; slot < C_maxSlots; ++slot)
                if (slotNames[slot].isNotEmpty()
                    && ! XXMLUtility::XappendAttribute (stream, C_cardNameTag + String (slot), XXMLUtility::XconvertTextForXML (slotNames[slot])))
                    return false;

        // Only a chosen Dante card is saved. XloadXMLAttribute takes a fixed one from the
        // definition and does not look for the attribute.
        if (definition->XisDanteOptionAvailable() && danteOptionName.isNotEmpty()
            && ! XXMLUtility::XappendAttribute (stream, C_danteOptionNameTag, XXMLUtility::XconvertTextForXML (danteOptionName)))
            return false;
    }

    const auto appendCount = [stream] (const String& name, int value)
    {
        return value == 0 || XXMLUtility::XappendAttribute (stream, name, String (value));
    };

    return appendCount (C_dantePointsTag, dantePointCount) && appendCount (C_networkLogicPointsTag, networkLogicPointCount)
        && appendCount (C_networkControlPointsTag, networkControlPointCount);
}

bool XCardConnectivityComponent::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XConnectivityComponent::XupdateXML (stream, first, second, third))
        return false;

    // A configurable master card has point counts of its own to save; for any other card nothing
    // is written. XloadXML reads the element under the same condition, so the two have to change
    // together.
    return masterCard == nullptr || ! masterCard->XisCardConfigurable() || masterCard->XupdateXML (stream, first, second, third);
}

bool XCardConnectivityComponent::XloadXMLAttribute (XmlElement* element)
{
    if (element == nullptr || ! XConnectivityComponent::XloadXMLAttribute (element))
        return false;

    // The counts come from a file that reaches the controller over the network: they are
    // checked before any card is made. A point count limits the points of one kind and
    // behaviour of its card, so it is at most 256.
    struct XCountAttribute { const String& name; int* target; const XLimits* limits; bool takesMaximum; int value; bool present; };
    // The limits are held as pointers because xreGenerateIOOptionCardObject changes them further
    // down, after this table has been filled.
    XCountAttribute counts[] = {
        { C_dantePointsTag, &dantePointCount, &danteLimits, true, 0, false },
        { C_networkLogicPointsTag, &networkLogicPointCount, &networkLogicLimits, false, 0, false },
        { C_networkControlPointsTag, &networkControlPointCount, &networkControlLimits, false, 0, false },
    };

    // The values go into the table and not yet into the members, so one count out of range fails
    // the reading without any of the three point counts having changed.
    for (auto& count : counts)
    {
        count.present = element->hasAttribute (count.name);
        // A missing attribute gives 0 and passes the range check; the flag set above tells it
        // apart from a written 0.
        count.value = element->getIntAttribute (count.name, 0);
        if (count.value < 0 || count.value > C_maxCardPoints)
        {
            XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent::XloadXMLAttribute: " + count.name + " out of range :"
                                               + String (count.value));
            return false;
        }
    }

    // The base reads no points of its own: they are rebuilt from the cards once the master
    // card is read.
    XsetChannelOffsetDone (true);

    if (const auto* definition = xgetDeviceDefinition())
    {
        if (definition->XisIOCardConfigurable())
            for (int slot = 0; slot < C_maxSlots; ++slot)
                slotNames[slot] = element->getStringAttribute (C_cardNameTag + String (slot));

        // The file decides only where the device offers a choice. For a fixed Dante card the
        // attribute is ignored and the definition's default name applies.
        danteOptionName = definition->XisDanteOptionAvailable()
                              ? element->getStringAttribute (C_danteOptionNameTag)
                              : definition->XgetDanteDefaultCardName (xrateClass (XgetComponentSamplingRate()));

        if (definition->XisNetworkGPIOAvailable())
        {
            networkLogicName = definition->XgetNetworkLogicCardName();
            networkControlName = definition->XgetNetworkControlCardName();
        }
    }

    // Has to follow the names, since it makes cards by name, and to precede the storing of the
    // counts, since a missing count is taken from the limits.
    xreGenerateIOOptionCardObject();

    // A count from the file is taken as read even if it lies outside the card's own range; the
    // next rebuild brings it into that range.
    for (const auto& count : counts)
        *count.target = count.present ? count.value : (count.takesMaximum ? count.limits->maximum : count.limits->minimum);

    return true;
}

bool XCardConnectivityComponent::XloadXML (XmlElement* element)
{
    if (element == nullptr || ! XConnectivityComponent::XloadXML (element))
        return false;

    if (masterCard != nullptr && masterCard->XisCardConfigurable())
    {
        // A missing element is no error, and the master card then keeps the counts it has. Only an
        // element that fails to load ends the reading.
        if (auto* child = element->getChildByName (XDeviceIOCard::C_elementName); child != nullptr && ! masterCard->XloadXML (child))
        {
            XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent::XloadXML: Error loading master card");
            return false;
        }
    }

    // The last step, because the points depend on the cards and counts from the attributes as well
    // as on the master card's counts read just above.
    return XreConstructIOPointsFromDefinition();
}

//==============================================================================
bool XCardConnectivityComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XConnectivityComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    if (masterCard != nullptr && masterCard->XisCardConfigurable())
    {
        const bool readOnly = xrowsReadOnly (editing, movable);
        for (const auto& entry : C_masterCountRows)
        {
            // The USB row is applied when set but never offered; the Dante rows only on the Dante kinds.
            if (entry.kind == KorvelIOCardUSB || (entry.kind == KorvelIOCardDante && ! danteMasterPoints))
                continue;
            // The value of the row is the count plus 1, so no points appear as 1 and 8 points as
            // 9. XupdatePropertyAttributes takes the 1 off again, so both places have to change
            // together.
            list.XaddPropertyData (static_cast<KorvelPropertyID> (entry.row), readOnly,
                                   var (xcountOf (*masterCard, entry.kind, entry.behaviour) + 1));
        }
    }

    return XloadIOCardConfigPropertyAttributes (list, editing, movable);
}

bool XCardConnectivityComponent::xrowsReadOnly (bool editing, bool movable) const
{
    // A row can be edited only when both flags are set and the component itself is editable.
    return (editing && movable) ? ! XisEditable() : true;
}

bool XCardConnectivityComponent::XloadIOCardConfigPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    const auto* definition = xgetDeviceDefinition();
    if (definition == nullptr)
        return true;

    const int rate = xrateClass (XgetComponentSamplingRate());
    const bool readOnly = xrowsReadOnly (editing, movable);

    // A choice row: its options, and as value the description at the position of the held name.
    const auto addChoice = [&] (int row, const StringArray& names, const StringArray& descriptions, const Array<int>& values,
                                const String& held, bool firstWhenMissing)
    {
        const int position = names.indexOf (held);
        String value;
        // A slot whose name is empty or not among the choices shows the first description, while
        // the Dante row stays blank. StringArray returns an empty string for an index it does not
        // hold, so an empty list of descriptions does no harm.
        if (isPositiveAndBelow (position, descriptions.size()))
            value = descriptions[position];
        else if (firstWhenMissing)
            value = descriptions[0];

        const auto id = static_cast<KorvelPropertyID> (row);
        list.XaddPropertyData (id, readOnly, value);
        list.XsetPropertyOptions (id, descriptions, values);
    };

    if (definition->XisIOCardConfigurable())
    {
        // Only slots that the device has get a row. The row is C_firstSlotRow plus the slot index,
        // and XupdateIOCardConfigPropertyAttributes subtracts it again.
        const int slots = jmin (definition->XgetDeviceMaxIOSlots(), C_maxSlots);
        for (int slot = 0; slot < slots; ++slot)
            addChoice (C_firstSlotRow + slot, definition->XgetPossibleSlotCardName (slot, rate), definition->XgetPossibleSlotCardDesc (slot, rate),
                       definition->XgetPosslbleSlotCardIndex (slot, rate), slotNames[slot], true);
    }

    if (definition->XisDanteOptionAvailable())
        addChoice (C_danteOptionRow, definition->XgetPossibleDanteOptionName (rate), definition->XgetPossibleDanteOptionDesc (rate),
                   definition->XgetPossibleDanteOptionIndex (rate), danteOptionName, false);

    const auto addCount = [&] (int row, const XCard& card, int count)
    {
        // A card with a fixed number of points gets no row, as there is nothing to choose.
        if (card == nullptr || ! card->XisCardVariableIOPoints())
            return;
        const auto id = static_cast<KorvelPropertyID> (row);
        list.XaddPropertyData (id, readOnly, var (count));
        list.XsetPropertyOptions (id, card->XgetPossibleNumberOfPointsStrings(), card->XgetPossibleNumOfPoints());
    };

    addCount (C_dantePointsRow, danteCard, dantePointCount);
    if (definition->XisNetworkGPIOAvailable())
    {
        addCount (C_networkLogicPointsRow, networkLogicCard, networkLogicPointCount);
        addCount (C_networkControlPointsRow, networkControlCard, networkControlPointCount);
    }

    return true;
}

bool XCardConnectivityComponent::xupdateMasterCount (int row, int count)
{
    const auto* entry = xfindMasterCountRow (row);
    if (entry == nullptr)
        return false;

    // The check runs before the card is touched, so a total above 256 leaves the card as it was.
    // The setter can still refuse the count, and both refusals share the warning below.
    bool accepted = XvalidatePointSizeChangedForComponent (entry->kind, entry->behaviour, count);
    if (accepted)
    {
        switch (entry->behaviour)
        {
            case KorvelIOBehaviorInput:   accepted = masterCard->XsetCustomInputPointsForType (entry->kind, count); break;
            case KorvelIOBehaviorOutput:  accepted = masterCard->XsetCustomOutputPointsForType (entry->kind, count); break;
            default:                      accepted = masterCard->XsetCustomInputOutputPointsForType (entry->kind, count); break;
        }
    }

    if (! accepted)
    {
        // One text serves outputs and the other both inputs and in-out points, which share the
        // input list and its limit.
        const int text = entry->behaviour == KorvelIOBehaviorOutput ? 193 : 192;
        xshowWarningMessage (XLiteral::XgetString (text) + String (C_maxCardPoints));
        return false;
    }

    // A failed rebuild is only logged. The card has taken the count by now, so the change is still
    // reported as made and the parent is marked as modified.
    if (! XreConstructIOPointsFromDefinition())
        XLogger::Xlog (XLogLevelError, "XCardConnectivityComponent::XupdatePropertyAttributes: Error re-constructing IO points");
    XpropagateParentModifiedState (true);
    return true;
}

bool XCardConnectivityComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    // The base class comes first, and only an ID it does not accept goes on to the rows of this
    // class.
    if (XConnectivityComponent::XupdatePropertyAttributes (id, value))
        return true;

    // Takes off the 1 that the row's value carries: 9 sets 8 points. A value of 0 gives -1, which
    // the validation refuses.
    if (id >= C_firstMasterCountRow && id <= C_lastMasterCountRow)
        return xupdateMasterCount (id, static_cast<int> (value) - 1);

    return XupdateIOCardConfigPropertyAttributes (id, value);
}

bool XCardConnectivityComponent::XupdateIOCardConfigPropertyAttributes (KorvelPropertyID id, var& value)
{
    bool changed = false;

    const auto updateCount = [&] (int& count, void (XCardConnectivityComponent::*update)())
    {
        const int newCount = static_cast<int> (value);
        // An equal value is no change, so no rebuild runs and the parent is not marked as
        // modified.
        if (newCount == count)
            return false;
        // The count limits the points of one kind and behaviour of a card: at most 256.
        count = jlimit (0, C_maxCardPoints, newCount);
        (this->*update)();
        return true;
    };

    // Subtracting the first slot row gives the slot index from 0. A row that none of the branches
    // knows leaves the result false.
    if (id >= C_firstSlotRow && id < C_firstSlotRow + C_maxSlots)
        changed = XupdateCardSlotFromCardDescription (id - C_firstSlotRow, value.toString());
    else if (id == C_danteOptionRow)
        changed = XupdateDanteSlotFromCardDescription (value.toString());
    else if (id == C_dantePointsRow)
        changed = updateCount (dantePointCount, &XCardConnectivityComponent::xupdateDanteCardConfig);
    else if (id == C_networkLogicPointsRow)
        changed = updateCount (networkLogicPointCount, &XCardConnectivityComponent::xupdateNetworkLogicConfig);
    else if (id == C_networkControlPointsRow)
        changed = updateCount (networkControlPointCount, &XCardConnectivityComponent::xupdateNetworkControlConfig);

    if (changed)
        XpropagateParentModifiedState (true);
    return changed;
}

//==============================================================================
bool XCardConnectivityComponent::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent,
                                                     unsigned int& handle, unsigned int)
{
    // The caller's last argument is ignored and this fixed value goes to the base class instead.
    return XConnectivityComponent::XprintDXFAttribute (stream, origin, extent, handle, 0xFF000000u);
}

bool XCardConnectivityComponent::XprintDXF (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle)
{
    if (! XConnectivityComponent::XprintDXF (stream, origin, extent, handle))
        return false;

    // The base drawing is done by now, so a missing origin or a device without option cards is a
    // success without slot markers.
    if (origin == nullptr || ! XhasOptionCardDefined())
        return true;

    const int x = origin->x + XgetComponentX();
    const int half = XgetComponentWidth() / 2;

    // One marker per run of consecutive points of the same slot: a box with the slot number and
    // a line above and below the run.
    const auto marker = [&] (int slot, int first, int count, int boxX, int lineFrom, int lineTo)
    {
        // Points lie 10 units apart and y falls towards the bottom, so a run that starts at
        // position 2 begins 20 units below one that starts at 0. Three points make a box 29 high,
        // which leaves 1 unit before a run that follows directly.
        const int y = origin->y - XgetComponentY() - 10 * first - 37;
        const int height = 10 * count - 1;
        return XDxfDocWriter::XwriteFillRectangle (stream, handle, { boxX, y }, 28, height, C_slotMarkerColour)
            && XDxfDocWriter::XwriteString (stream, handle, "S" + String (slot), { boxX, y }, 28, height, 9.0f,
                                            KorvelDXFStringMiddleCentre, C_slotTextColour)
            && XDxfDocWriter::XwriteLine (stream, handle, { lineFrom, y }, { lineTo, y }, C_slotMarkerColour)
            && XDxfDocWriter::XwriteLine (stream, handle, { lineFrom, y - height }, { lineTo, y - height }, C_slotMarkerColour);
    };

    const auto markRuns = [&] (const Array<XIO*>& points, int boxX, int lineFrom, int lineTo)
    {
        int runSlot = -1, runFirst = 0, runCount = 0;
        // Goes one step past the end on purpose: the point is null and the slot -1 there, which
        // closes a run that reaches the last point.
        for (int position = 0; position <= points.size(); ++position)
        {
            auto* point = position < points.size() ? points.getUnchecked (position) : nullptr;
            if (point == nullptr && position < points.size())
                continue;

            const int slot = point != nullptr ? point->XgetOptionCardSlotNumber() : -1;
            // A change of slot draws the finished run, and the code below starts the new one in
            // the same pass. Slot numbers -1, -1, 1, 1, 1, 2 give a marker for slot 1 at position
            // 2 with 3 points and one for slot 2 at position 5 with 1 point.
            if (runCount > 0 && (slot != runSlot || point == nullptr))
            {
                if (! marker (runSlot, runFirst, runCount, boxX, lineFrom, lineTo))
                    return false;
                runCount = 0;
            }

            if (slot != -1 && runCount == 0)
            {
                runSlot = slot;
                runFirst = position;
            }
            if (slot != -1)
                ++runCount;
        }
        return true;
    };

    // Inputs are marked left of the centre and outputs right of it, with the boxes next to the
    // centre. For a width of 200, the input box spans x + 71 to x + 99 with lines from x + 1 to x
    // + 99, and the output box spans x + 101 to x + 129 with lines from x + 101 to x + 199.
    return markRuns (xgetInputPoints(), x + half - 29, x + 1, x + half - 1)
        && markRuns (xgetOutputPoints(), x + half + 1, x + half + 1, x + half + 1 + half - 2);
}
