#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPIOModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    constexpr int C_lastOptionSlot = 24;
    constexpr int C_danteSlot = 31;
    constexpr int C_triggerSlot = 32;
    constexpr int C_networkLogicSlot = 33;
    constexpr int C_networkControlSlot = 34;
    constexpr int C_columnTop = 40;
    constexpr int C_columnGap = 10;
    constexpr int C_inputColumnX = 10;
    constexpr int C_outputColumnInset = 150;
    // A card module's width on the canvas: the narrowest a module is drawn.
    constexpr int C_cardWidth = 100;

    bool xisOptionSlot (int slot) noexcept      { return slot >= 0 && slot <= C_lastOptionSlot; }
    bool xisNetworkSlot (int slot) noexcept     { return slot == C_danteSlot || slot == C_networkLogicSlot || slot == C_networkControlSlot; }
    bool xisAnySlot (int slot) noexcept         { return xisOptionSlot (slot) || (slot >= C_danteSlot && slot <= C_networkControlSlot); }

    // The output card placed with an input card, or 0 when the card has no twin.
    KorvelObjectID xtwinOf (KorvelObjectID id, bool networkReplace) noexcept
    {
        if (! networkReplace)
            return id == 65507 ? 65506 : 0;
        switch (id)
        {
            case 65525: return 65524;
            case 65511: return 65510;
            case 65509: return 65508;
            default:    return 0;
        }
    }

    // The height a card of this many points is drawn at.
    int xnewCardHeight (int points)
    {
        int height = points * 10 + 45;
        XUtility::XsnapToHigherGrid (height);
        return height;
    }

    // How far down a card reaches in its column: its points' height, or its own when larger.
    int xplacementHeight (const XDSPPhysicalIOCardComponent& card, int points)
    {
        return jmax (xnewCardHeight (points), card.XgetComponentHeight());
    }

    // A child's area on the canvas, in 64 bits (positions and sizes come from files); a card
    // as it is drawn at the least, since a card no view has sized yet carries no size of its own.
    struct XArea
    {
        int64 left = 0, top = 0, right = 0, bottom = 0;

        bool isEmpty() const noexcept                   { return right <= left || bottom <= top; }
        bool intersects (const XArea& other) const noexcept
        {
            return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
        }
    };

    XArea xblockArea (XBaseObject* child)
    {
        auto* block = dynamic_cast<XSizableComponent*> (child);
        if (block == nullptr)
            return {};
        int x, y, w, h;
        block->XgetComponentDimension (x, y, w, h);
        if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
        {
            w = jmax (w, C_cardWidth);
            h = xplacementHeight (*card, (int) card->XgetNumberOfPointsPerCard());
        }
        return { x, y, (int64) x + w, (int64) y + h };
    }

    // Moves a new card's place down its column until it lies over no block of the schematic (the
    // points of its template, modules, cards), each time to just below the block in the way: the
    // place only moves down, so each block moves it once at most. A place that would pass the
    // largest position stays where it is.
    Point<int> xclearOfBlocks (const Array<XBaseObject*>& children, Point<int> place, int width, int height)
    {
        for (bool moved = true; moved;)
        {
            moved = false;
            const XArea card { place.x, place.y, (int64) place.x + width, (int64) place.y + height };
            for (auto* child : children)
            {
                const auto block = xblockArea (child);
                if (block.isEmpty() || ! block.intersects (card))
                    continue;
                const int64 below = block.bottom + C_columnGap;
                if (below + height > std::numeric_limits<int>::max())
                    return place;
                place.y = (int) below;
                moved = true;
                break;
            }
        }
        return place;
    }

    // How wide a card at this place may be: up to the nearest block to its right that lies beside
    // it (the schematic's points beside the input column, a module placed there), less the column
    // gap. Nothing beside it leaves it any width: the canvas follows its blocks.
    int xroomAt (const Array<XBaseObject*>& children, Point<int> place, int height)
    {
        int64 right = std::numeric_limits<int>::max();
        for (auto* child : children)
        {
            const auto block = xblockArea (child);
            if (! block.isEmpty() && block.left > place.x && block.top < (int64) place.y + height && place.y < block.bottom)
                right = jmin (right, block.left - C_columnGap);
        }
        int room = (int) jlimit ((int64) 0, (int64) std::numeric_limits<int>::max(), right - place.x);
        XUtility::XsnapToLowerGrid (room);
        return room;
    }

    // The first area down a column from `start` that lies over no block, for a card as wide as
    // the room at each place lets it be. Each try moves the place down, past a block in the way.
    Rectangle<int> xfreeArea (const Array<XBaseObject*>& children, Point<int> start, int height, const std::function<int (int)>& widthIn)
    {
        for (Point<int> place = start;;)
        {
            const int width = widthIn (xroomAt (children, place, height));
            const auto clear = xclearOfBlocks (children, place, width, height);
            if (clear == place)
                return { place.x, place.y, width, height };
            place = clear;
        }
    }

    // Where the next card of each column goes, gathered from the cards already there.
    struct XColumns
    {
        bool anyInput = false, anyOutput = false;
        int inputX = C_inputColumnX, outputX = 0, inputBottom = 0, outputBottom = 0;

        void add (const XDSPPhysicalIOCardComponent& card)
        {
            const int bottom = card.XgetComponentY() + xplacementHeight (card, (int) card.XgetNumberOfPointsPerCard());
            if (XDSPPhysicalIOCardComponent::XisObjectAnInputCard (card.XgetObjectID()))
            {
                inputX = anyInput ? jmin (inputX, card.XgetComponentX()) : card.XgetComponentX();
                inputBottom = anyInput ? jmax (inputBottom, bottom) : bottom;
                anyInput = true;
            }
            else
            {
                outputX = anyOutput ? jmax (outputX, card.XgetComponentX()) : card.XgetComponentX();
                outputBottom = anyOutput ? jmax (outputBottom, bottom) : bottom;
                anyOutput = true;
            }
        }

        // Takes the next place of a column clear of the schematic's blocks, for a card as wide as
        // the room there lets it be, and moves the column's bottom past the card.
        Rectangle<int> next (bool input, int containerWidth, int height, const std::function<int (int)>& widthIn,
                             const Array<XBaseObject*>& children)
        {
            const Point<int> start = input ? Point<int> (anyInput ? inputX : C_inputColumnX, anyInput ? inputBottom + C_columnGap : C_columnTop)
                                           : Point<int> (anyOutput ? outputX : containerWidth - C_outputColumnInset,
                                                         anyOutput ? outputBottom + C_columnGap : C_columnTop);
            const auto area = xfreeArea (children, start, height, widthIn);
            (input ? inputX : outputX) = area.getX();
            (input ? inputBottom : outputBottom) = area.getBottom();
            (input ? anyInput : anyOutput) = true;
            return area;
        }
    };
}

//==============================================================================
bool XSchematicContainer::xplaceCardModule (KorvelObjectID objectID, int slot, int points, const XCardPlacer& place)
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (objectID, this, nullptr));
    auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (made.get());
    if (card == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::xplaceCardModule: Object ID " + String (objectID)
                                           + " is not an IO card module");
        return false;
    }

    made.release();
    card->XsetCardSlotNumber ((unsigned int) slot, (unsigned int) jmax (0, points));
    // The size it is drawn at (with the points it took), so that the canvas makes room for it
    // before any view is made. A card is as wide as its title and its slot label, which are
    // words, need; an option card as far as its column leaves room beside the schematic's
    // points, and never narrower than a card is drawn.
    // The name it is shown with: the twin of a pair takes the next free one.
    card->XsetName (XobtainAvailableName (card->XgetComponentName()));
    const int height = xnewCardHeight ((int) card->XgetNumberOfPointsPerCard());
    const int needed = card->XgetWidthForTitleAndLabel (height, C_cardWidth);
    const bool fixedSlot = XDSPPhysicalIOCardComponent::XisFixedSlot (slot);
    const auto area = place (height, [&] (int room) { return fixedSlot ? needed : jmax (C_cardWidth, jmin (needed, room)); });
    card->XsetComponentPosition (area.getX(), area.getY());
    card->XsetComponentSize (area.getWidth(), area.getHeight());
    card->XsetSystemModules (hardwareModule.get(), systemModule.get(), cpuModule.get());
    XaddChild (card);
    return true;
}

bool XSchematicContainer::XreplaceCardModuleToSchematic (KorvelObjectID cardModuleID, int slot, int points)
{
    if (cardModuleID == C_noCardObjectID)
        return xemptySlot (slot);

    if (dspType != KorvelDSPTypeTaldor)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XreplaceCardModuleToSchematic: Not supported for NON Taldor system. Abort!");
        return false;
    }

    if (! xisOptionSlot (slot) && slot != C_triggerSlot)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XreplaceCardModuleToSchematic: Slot number larger than system max slot "
                                           + String (slot));
        return false;
    }

    // A kind the factory cannot make as a card is refused before the slot is emptied, so a
    // failed replace never loses the card that was there.
    std::unique_ptr<XBaseObject> probe (XBaseObject::XcreateObject (cardModuleID, this, nullptr));
    if (dynamic_cast<XDSPPhysicalIOCardComponent*> (probe.get()) == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XreplaceCardModuleToSchematic: Object ID " + String (cardModuleID)
                                           + " is not an IO card module");
        return false;
    }
    probe.reset();

    // Adding a card may widen the canvas; both columns follow the width the replace began with.
    const int containerWidth = XgetContainerWidth();
    const bool input = XDSPPhysicalIOCardComponent::XisObjectAnInputCard (cardModuleID);
    XColumns columns;
    bool takesPlace = false;
    Point<int> place;
    for (auto* child : XgetAllChildrenArray())
    {
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child);
        if (card == nullptr)
            continue;
        if (card->XgetCardSlotNumber() == slot && XDSPPhysicalIOCardComponent::XisObjectAnInputCard (card->XgetObjectID()) == input)
        {
            takesPlace = true;
            place = { card->XgetComponentX(), card->XgetComponentY() };
            break;
        }
        columns.add (*card);
    }

    xclearCardModuleFromSchematic (slot);

    bool placed = xplaceCardModule (cardModuleID, slot, points, [&] (int height, const std::function<int (int)>& widthIn)
    {
        return takesPlace ? Rectangle<int> (place.x, place.y, widthIn (xroomAt (XgetAllChildrenArray(), place, height)), height)
                          : columns.next (input, containerWidth, height, widthIn, XgetAllChildrenArray());
    });
    if (placed)
        if (const auto twin = xtwinOf (cardModuleID, false))
            placed = xplaceCardModule (twin, slot, points, [&] (int height, const std::function<int (int)>& widthIn)
            {
                return columns.next (false, containerWidth, height, widthIn, XgetAllChildrenArray());
            });

    xreOrderCardModulesInSchematic();
    return placed;
}

bool XSchematicContainer::XreplaceNetworkCardModuleToSchematic (KorvelObjectID cardModuleID, int slot, int points)
{
    if (cardModuleID == C_noCardObjectID)
        return xemptySlot (slot);

    if (dspType != KorvelDSPTypeTaldor)
    {
        XLogger::Xlog (XLogLevelError,
                       "XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Not supported for NON Taldor system. Abort!");
        return false;
    }

    if (! xisNetworkSlot (slot))
    {
        XLogger::Xlog (XLogLevelError,
                       "XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Invalid slot number for network IO slots" + String (slot));
        return false;
    }

    const int containerWidth = XgetContainerWidth();
    XColumns columns;
    XDSPPhysicalIOCardComponent* existingInput = nullptr;
    XDSPPhysicalIOCardComponent* existingOutput = nullptr;
    for (auto* child : XgetAllChildrenArray())
    {
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child);
        if (card == nullptr)
            continue;
        if (card->XgetCardSlotNumber() == slot)
        {
            auto& existing = XDSPPhysicalIOCardComponent::XisObjectAnInputCard (card->XgetObjectID()) ? existingInput : existingOutput;
            if (existing == nullptr)
                existing = card;
            if (existingInput != nullptr && existingOutput != nullptr)
                break;
            continue;
        }
        columns.add (*card);
    }

    if (existingInput != nullptr || existingOutput != nullptr)
    {
        // The card stays; only its channel count follows the device.
        for (auto* card : { existingInput, existingOutput })
            if (card != nullptr)
            {
                card->XsetCardSlotNumber ((unsigned int) slot, (unsigned int) jmax (0, points));
                card->XinvokeDataModelUpdatedCallback();
            }
        xreOrderCardModulesInSchematic();
        return true;
    }

    const bool input = XDSPPhysicalIOCardComponent::XisObjectAnInputCard (cardModuleID);
    const auto inColumn = [&] (bool inputColumn)
    {
        return [&, inputColumn] (int height, const std::function<int (int)>& widthIn)
        {
            return columns.next (inputColumn, containerWidth, height, widthIn, XgetAllChildrenArray());
        };
    };
    bool placed = xplaceCardModule (cardModuleID, slot, points, inColumn (input));
    if (placed)
        if (const auto twin = xtwinOf (cardModuleID, true))
            placed = xplaceCardModule (twin, slot, points, inColumn (false));

    xreOrderCardModulesInSchematic();
    return placed;
}

void XSchematicContainer::XclearAllCardModuleFromSchematic()
{
    for (int slot = 1; slot <= C_lastOptionSlot; ++slot)
        xclearCardModuleFromSchematic (slot);
    for (int slot : { C_danteSlot, C_networkLogicSlot, C_networkControlSlot, C_triggerSlot })
        xclearCardModuleFromSchematic (slot);
}

bool XSchematicContainer::xemptySlot (int slot)
{
    if (! xclearCardModuleFromSchematic (slot))
        return false;
    xreOrderCardModulesInSchematic();
    return true;
}

bool XSchematicContainer::xclearCardModuleFromSchematic (int slot)
{
    if (dspType != KorvelDSPTypeTaldor)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::xclearCardModuleFromSchematic: Not supported for NON Taldor system. Abort!");
        return false;
    }

    if (! xisAnySlot (slot))
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::xclearCardModuleFromSchematic: Slot number larger than system max slot "
                                           + String (slot));
        return false;
    }

    Array<XDSPPhysicalIOCardComponent*> cards;
    for (auto* child : XgetAllChildrenArray())
        if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child); card != nullptr && card->XgetCardSlotNumber() == slot)
            cards.add (card);

    for (auto* card : cards)
    {
        card->XresetSystemModuleParameters();
        card->XdisconnectComponent();
        XremoveChild (card);
    }
    return ! cards.isEmpty();
}

void XSchematicContainer::xreOrderCardModulesInSchematic()
{
    if (dspType != KorvelDSPTypeTaldor)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::xreOrderCardModulesInSchematic: Invalid Schematic type");
        return;
    }

    unsigned int audio[2] = {}, logic[2] = {}, control[2] = {};
    const auto take = [] (unsigned int (&counters)[2], bool input)
    {
        return counters[input ? 0 : 1]++;
    };

    for (int slot = 1; slot <= C_lastOptionSlot; ++slot)
        for (auto* child : XgetAllChildrenArray())
        {
            auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child);
            if (card == nullptr || card->XgetCardSlotNumber() != slot)
                continue;

            const bool input = XDSPPhysicalIOCardComponent::XisObjectAnInputCard (card->XgetObjectID());
            if (dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (card) != nullptr)
                card->XsetCardOrderNumberOfThisType (take (audio, input));
            else if (dynamic_cast<XDSPNetworkPhysicalIOCardComponent*> (card) != nullptr)
                card->XsetCardOrderNumberOfThisType (0);
            else if (dynamic_cast<XDSPLogicPhysicalIOCardComponent*> (card) != nullptr)
                card->XsetCardOrderNumberOfThisType (take (logic, input));
            else if (dynamic_cast<XDSPControlPhysicalIOCardComponent*> (card) != nullptr)
                card->XsetCardOrderNumberOfThisType (take (control, input));
            else if (dynamic_cast<XDSPRelayPhysicalOutputCardComponent*> (card) != nullptr)
                card->XsetCardOrderNumberOfThisType (take (logic, false));   // one sequence with the logic outputs
        }
}

bool XSchematicContainer::XgetCardModuleDetail (int slot, KorvelObjectID& objectID, bool& isInput, int& points, int& x, int& y)
{
    if (dspType != KorvelDSPTypeTaldor)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XgetCardModuleDetail: Not supported for NON Taldor system. Abort!");
        return false;
    }

    if (! xisAnySlot (slot))
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XgetCardModuleDetail: Slot number larger than system max slot " + String (slot));
        return false;
    }

    for (auto* child : XgetAllChildrenArray())
        if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child); card != nullptr && card->XgetCardSlotNumber() == slot)
        {
            objectID = card->XgetObjectID();
            isInput = card->XisInputCard();
            points = (int) card->XgetNumberOfPointsPerCard();
            x = card->XgetComponentX();
            y = card->XgetComponentY();
            return true;
        }
    return false;
}

//==============================================================================
// Physical IO.
void XSchematicContainer::xputLabelOnCard (XDSPPhysicalIOCardComponent& card, KorvelIOBehavior behaviour, int index, const String& label)
{
    String text (label);
    if (behaviour == KorvelIOBehaviorInput)
        card.XsetOutputPointLabel (index, text);
    else
        card.XsetInputPointLabel (index, text);
}

void XSchematicContainer::XsetPhysicalIOCardModulePointLabel (KorvelIOType type, KorvelIOBehavior behaviour, int index,
                                                              const String& label)
{
    if (dspType != KorvelDSPTypeTaldor)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XsetPhysicalIOCardModulePointLabel: Invalid Schematic type");
        return;
    }

    for (auto* child : XgetAllChildrenArray())
    {
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child);
        if (card == nullptr || dynamic_cast<XDSPTriggerActionIOCardComponent*> (card) != nullptr || card->XgetIOType() != type)
            continue;

        const int cardBehaviour = card->XgetIOBehaviour();
        const int points = (int) card->XgetNumberOfPointsPerCard();
        if (card->XgetCardSlotNumber() >= C_danteSlot && card->XgetCardSlotNumber() <= C_networkControlSlot)
        {
            // A network card numbers its points itself; an index past them is no point of it.
            if (cardBehaviour == (int) behaviour || ! isPositiveAndBelow (index, points))
                continue;
            xputLabelOnCard (*card, behaviour, index, label);
            return;
        }

        if (cardBehaviour == (int) behaviour)
            continue;
        const int64 first = (int64) card->XgetCardOrderNumberOfThisType() * points;
        if (index < first || index >= first + points)
            continue;
        xputLabelOnCard (*card, behaviour, (int) (index - first), label);
        return;
    }
}

void XSchematicContainer::XsetIOModulePointLabel (KorvelIOType type, KorvelIOBehavior behaviour, int index, const String& label)
{
    if (dspType != KorvelDSPTypeCabrelon)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XsetIOModulePointLabel: Invalid Schematic type");
        return;
    }

    for (auto* child : XgetAllChildrenArray())
    {
        auto* module = dynamic_cast<XDSPIOModuleComponent*> (child);
        if (module == nullptr || module->XgetIOType() != type || module->XgetIOBehaviour() == behaviour)
            continue;

        String text (label);
        if (behaviour == KorvelIOBehaviorInput)
            module->XsetOutputPointLabel (index, text);
        else
            module->XsetInputPointLabel (index, text);
        return;
    }
}

void XSchematicContainer::XsetAvailablePhysicalIO (KorvelIOType type, int inputs, int outputs)
{
    for (auto* child : XgetAllChildrenArray())
    {
        auto* module = dynamic_cast<XDSPIOModuleComponent*> (child);
        if (module == nullptr || module->XgetIOType() != type)
            continue;

        if (module->XgetIOBehaviour() == KorvelIOBehaviorInput)
            module->XsetNumberOfPhysicalInput (outputs);
        else if (module->XgetIOBehaviour() == KorvelIOBehaviorOutput)
            module->XsetNumberOfPhysicalOutput (inputs);
    }
}
