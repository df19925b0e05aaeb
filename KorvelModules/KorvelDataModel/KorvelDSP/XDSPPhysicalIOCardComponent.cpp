/*
 * Gives the processor's physical IO cards their names, slot labels, channel and IO buffer numbers,
 * and resets the parameters of channels they own. A constant kind record per card class holds
 * names and rules, and the shared base methods switch on it, so a subclass adds code just where
 * its data is not enough. The object ID decides the direction in XobjectInitialize. The slot
 * number, points per card and buffer offset must be set before buffer numbers are asked for, and
 * the system modules before a reset has an effect. Label changes on a point are passed to the
 * parent as changes of a device point.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableIO.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

// The tags carry the leading space and the opening quote, since they are appended straight after
// one another. The bare names inside them must stay the same as those XloadXMLAttribute reads, or
// saved cards lose the figure.
const String XDSPPhysicalIOCardComponent::C_slotNumberTag (" Slot=\"");
const String XDSPPhysicalIOCardComponent::C_pointsPerCardTag (" PointsPerCard=\"");
const String XDSPPhysicalIOCardComponent::C_typeOrderTag (" TypeOrder=\"");
const String XDSPPhysicalIOCardComponent::C_nameOverrideTag (" NameOverride=\"");

namespace
{
    using Card = XDSPPhysicalIOCardComponent;

    // The audio kind's names come by card type from its definition (see below).
    const Card::XKind C_audioCardKind { "XDSPAudioPhysicalIOCardComponent", KorvelIOTypeSystemAudio, "", "",
                                    "Analog Audio Card S", true, Card::XSlotTimesPoints, Card::XSlotTimesPoints, Card::XResetAudioInputs };
    const Card::XKind C_controlCardKind { "XDSPControlPhysicalIOCardComponent", KorvelIOTypeSystemControl, "Control In", "Control Out",
                                      "GPIO Voltage Card S", true, Card::XSlotTimesPoints, Card::XSlotTimesPoints, Card::XResetNothing };
    // The name has no slot number appended, and both rules count by slot alone: slot 3 gives
    // channel offset 2 and a first buffer 8 past the card's offset, whatever its point count.
    const Card::XKind C_serialCardKind { "XDSPSerialPhysicalIOCardComponent", KorvelIOTypeNetworkControl, "Serial In", "Serial Out",
                                     "Serial", false, Card::XSlotTimesFour, Card::XSlotTimesFour, Card::XResetNothing };
    const Card::XKind C_logicCardKind { "XDSPLogicPhysicalIOCardComponent", KorvelIOTypeSystemLogic, "Logic In", "Logic Out",
                                    "GPIO Card S", true, Card::XSlotTimesPoints, Card::XSlotTimesPoints, Card::XResetLogicOutputs };
    // The one kind whose two slot rules differ, so the order of these two initialisers matters.
    // Input and output names are equal, so the direction does not show in the type name.
    const Card::XKind C_relayCardKind { "XDSPRelayPhysicalOutputCardComponent", KorvelIOTypeSystemLogic, "Relay Out", "Relay Out",
                                    "Relay Card S", true, Card::XSlotTimesFour, Card::XSlotTimesPoints, Card::XResetNothing };
    // With neither slot rule in use, slot 0 is accepted on loading, the channel offset is 0 and a
    // point's buffer is just the card's offset plus the point index.
    const Card::XKind C_networkCardKind { "XDSPNetworkPhysicalIOCardComponent", KorvelIOTypeNetworkAudio, "Dante In", "Dante Out",
                                      "Dante Card", false, Card::XSlotNotUsed, Card::XSlotNotUsed, Card::XResetNothing };
    const Card::XKind C_networkLogicCardKind { "XDSPNetworkLogicPhysicalIOCardComponent", KorvelIOTypeNetworkLogic, "Network Logic In",
                                           "Network Logic Out", "Network Logic", false, Card::XSlotNotUsed, Card::XSlotNotUsed,
                                           Card::XResetNothing };
    const Card::XKind C_networkControlCardKind { "XDSPNetworkControlPhysicalIOCardComponent", KorvelIOTypeNetworkControl,
                                             "Network Control In", "Network Control Out", "Network Voltage", false,
                                             Card::XSlotNotUsed, Card::XSlotNotUsed, Card::XResetNothing };
    // Takes no numbers from its slot. Its reset works on the CPU module's trigger channels instead
    // of the card's own channel range.
    const Card::XKind C_triggerCardKind { "XDSPTriggerActionIOCardComponent", KorvelIOTypeSystemLogic, "Trigger Action", "Trigger Action",
                                      "Action Trigger Module", false, Card::XSlotNotUsed, Card::XSlotNotUsed, Card::XResetTriggers };

    // The audio card types by definition ID: type, input and output type names, slot name.
    struct XAudioCardType
    {
        // The output ID stands first, although the names that follow start with the input one; a
        // new row has to keep this order.
        KorvelObjectID output, input;
        const char* inputName;
        const char* outputName;
        const char* slotName;
    };

    // The row index is what audioCardType stores. An input ID added here must also be in
    // C_inputCardIDs, because XisInputCard, not the matching column, chooses between the two
    // names.
    const XAudioCardType C_audioCardTypes[] = {
        { 65526, 65527, "Analog In", "Analog Out", "Analog Audio Card S" },
        { 65514, 65515, "AES/EBU In", "AES/EBU Out", "AES/EBU Card S" },
        { 65512, 65513, "USB In", "USB Out", "USB Card S" },
    };

    // An ID that is not listed counts as an output card. The list cannot be replaced by a test for
    // odd numbers: 65517 and 65519 are odd and not in it.
    constexpr KorvelObjectID C_inputCardIDs[] = { 65507, 65509, 65511, 65513, 65515, 65521, 65523, 65525, 65527 };

}

//==============================================================================
XDSPPhysicalIOCardComponent::XDSPPhysicalIOCardComponent (const XKind& kindOfCard) noexcept
    : kind (&kindOfCard), ioType (kindOfCard.ioType)
{
}

// Each constructor only binds its kind record. The base keeps a pointer to it, which stays valid
// because the records are constants that live as long as the program.
XDSPAudioPhysicalIOCardComponent::XDSPAudioPhysicalIOCardComponent()                   : XDSPPhysicalIOCardComponent (C_audioCardKind) {}
XDSPControlPhysicalIOCardComponent::XDSPControlPhysicalIOCardComponent()               : XDSPPhysicalIOCardComponent (C_controlCardKind) {}
XDSPSerialPhysicalIOCardComponent::XDSPSerialPhysicalIOCardComponent()                 : XDSPPhysicalIOCardComponent (C_serialCardKind) {}
XDSPLogicPhysicalIOCardComponent::XDSPLogicPhysicalIOCardComponent()                   : XDSPPhysicalIOCardComponent (C_logicCardKind) {}
XDSPRelayPhysicalOutputCardComponent::XDSPRelayPhysicalOutputCardComponent()           : XDSPPhysicalIOCardComponent (C_relayCardKind) {}
XDSPNetworkPhysicalIOCardComponent::XDSPNetworkPhysicalIOCardComponent()               : XDSPPhysicalIOCardComponent (C_networkCardKind) {}
XDSPNetworkLogicPhysicalIOCardComponent::XDSPNetworkLogicPhysicalIOCardComponent()     : XDSPPhysicalIOCardComponent (C_networkLogicCardKind) {}
XDSPNetworkControlPhysicalIOCardComponent::XDSPNetworkControlPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (C_networkControlCardKind) {}
XDSPTriggerActionIOCardComponent::XDSPTriggerActionIOCardComponent()                   : XDSPPhysicalIOCardComponent (C_triggerCardKind) {}

bool XDSPPhysicalIOCardComponent::XisObjectAnInputCard (KorvelObjectID id) noexcept
{
    return std::find (std::begin (C_inputCardIDs), std::end (C_inputCardIDs), id) != std::end (C_inputCardIDs);
}

//==============================================================================
void XDSPPhysicalIOCardComponent::XobjectInitialize()
{
    XDSPModuleComponent::XobjectInitialize();
    // The direction is derived from the object ID here, and the type name below depends on it, as
    // do later calls of XisInputCard.
    inputCard = XisObjectAnInputCard (XgetObjectID());
    if (kind != nullptr)
        typeName = inputCard ? kind->inputTypeName : kind->outputTypeName;
}

void XDSPAudioPhysicalIOCardComponent::XobjectInitialize()
{
    // The base call must come first: it sets the direction read below, and it writes the kind's
    // empty type name, which would otherwise overwrite the one chosen from the table.
    XDSPPhysicalIOCardComponent::XobjectInitialize();
    if (xgetDSPModuleDefinition() == nullptr)
        return;

    // An ID found in no row leaves audioCardType and the type name as they were. ID 65514 matches
    // row 1 as an output and gives "AES/EBU Out".
    for (int type = 0; type < (int) std::size (C_audioCardTypes); ++type)
    {
        const auto& row = C_audioCardTypes[type];
        if (XgetObjectID() == row.input || XgetObjectID() == row.output)
        {
            audioCardType = type;
            xsetTypeName (XisInputCard() ? row.inputName : row.outputName);
        }
    }
}

String XDSPAudioPhysicalIOCardComponent::xgetSlotName()
{
    // The index is clamped, so a type outside the table still yields a name. Type 1 in slot 3
    // gives "AES/EBU Card S3".
    return C_audioCardTypes[jlimit (0, (int) std::size (C_audioCardTypes) - 1, audioCardType)].slotName + String (XgetCardSlotNumber());
}

void XDSPPhysicalIOCardComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDSPModuleComponent::XobjectClone (target, flag);
    auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (target);
    // A target of another class has already received the base class's data at this point; only the
    // card's own fields are left out.
    if (card == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPPhysicalIOCardComponent::XobjectClone: Invalid object type!");
        return;
    }

    // The kind is not copied: the target keeps the one its own constructor bound.
    card->ioType = ioType;
    card->slotNumber = slotNumber;
    card->ioBufferOffset = ioBufferOffset;
    card->typeOrder = typeOrder;
    card->pointsPerCard = pointsPerCard;
    card->typeName = typeName;
    card->nameOverride = nameOverride;
    card->inputCard = inputCard;
    // The copy starts without system modules, so resetting it cannot touch the parameters of the
    // processor the original is attached to. They have to be set again for the copy.
    card->XsetSystemModules (nullptr, nullptr, nullptr);
}

//==============================================================================
bool XDSPPhysicalIOCardComponent::xusesSlotMinusOne() const noexcept
{
    // True when at least one rule computes slot minus one. For such a card slot 0 would give a
    // negative channel or buffer, so loading demands slot 1 or higher.
    return kind != nullptr && (kind->bufferRule != XSlotNotUsed || kind->channelRule != XSlotNotUsed);
}

bool XDSPPhysicalIOCardComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XDSPModuleComponent::XloadXMLAttribute (element))
        return false;

    // The figures size the card's points and make its buffer and channel numbers, so a figure
    // no processor has fails the read: the card is not placed, and the file stays as it is.
    const int slot = element->getIntAttribute ("Slot", 0);
    const int points = element->getIntAttribute ("PointsPerCard", 0);
    const int order = element->getIntAttribute ("TypeOrder", 0);
    // A missing Slot attribute reads as 0, so it fails for a card that counts from its slot and
    // passes for one that does not.
    const int lowestSlot = xusesSlotMinusOne() ? 1 : 0;
    const String name = kind != nullptr ? kind->className : "XDSPPhysicalIOCardComponent";

    if (! isPositiveAndNotGreaterThan (slot, C_maxSlotNumber) || slot < lowestSlot)
    {
        XLogger::Xlog (XLogLevelError, name + "::XloadXMLAttribute: Invalid slot number :" + String (slot));
        return false;
    }
    // JUCE's test accepts 0 and the limit itself, so a card with no points is valid here; a
    // negative figure is refused.
    if (! isPositiveAndNotGreaterThan (points, C_maxPointsPerCard))
    {
        XLogger::Xlog (XLogLevelError, name + "::XloadXMLAttribute: Invalid number of points per card :" + String (points));
        return false;
    }
    if (! isPositiveAndNotGreaterThan (order, C_maxTypeOrder))
    {
        XLogger::Xlog (XLogLevelError, name + "::XloadXMLAttribute: Invalid card order :" + String (order));
        return false;
    }

    // The members are written only after all three figures have passed, so a refused element
    // leaves the card's earlier slot, points and order in place. The casts cannot wrap, as
    // negatives are gone by now.
    slotNumber = (unsigned int) slot;
    pointsPerCard = (unsigned int) points;
    typeOrder = (unsigned int) order;
    nameOverride = element->getStringAttribute ("NameOverride");
    return true;
}

bool XDSPPhysicalIOCardComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    // The chain stops at the first append that fails and returns false, so the attributes after it
    // are not written. The name override is free text and goes through the escaping variant.
    return XDSPModuleComponent::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendTaggedNumber (stream, C_slotNumberTag, slotNumber)
        && XXMLUtility::XappendTaggedNumber (stream, C_pointsPerCardTag, pointsPerCard)
        && XXMLUtility::XappendTaggedEscaped (stream, C_nameOverrideTag, nameOverride)
        && XXMLUtility::XappendTaggedNumber (stream, C_typeOrderTag, typeOrder);
}

//==============================================================================
void XDSPPhysicalIOCardComponent::XsetCardSlotNumber (unsigned int slot, unsigned int points)
{
    // Stored before the name is built below, because xgetSlotName reads it. The slot is taken even
    // when the new point count is refused.
    slotNumber = slot;
    if (points != pointsPerCard)
    {
        // The group count refuses (and logs) more than a point list holds; the card keeps its points then.
        if (XsetNumberOfInGroup ((int) jmin (points, (unsigned int) std::numeric_limits<int>::max())))
            pointsPerCard = points;
    }

    // xgetSlotName reads the kind without testing it, so a card without one must be kept out here
    // and keeps its name.
    if (kind != nullptr)
        xtakeName (xgetSlotName());
}

void XDSPPhysicalIOCardComponent::xtakeName (const String& wanted)
{
    // Besides saving work, this keeps a card that already has the wanted name from being released
    // and registered again.
    if (XgetComponentName() == wanted)
        return;

    // A card already in its schematic keeps the schematic's rule that no two children share a
    // name, as reading it back would make them: the twin of a pair takes the next free one.
    auto* schematic = dynamic_cast<XBaseContainer*> (XgetParent());
    // Having a parent is not enough: a card that is not yet among the children has no name
    // registered there, so it takes the wanted name as it is.
    if (schematic == nullptr || ! schematic->XgetAllChildrenArray().contains (this))
    {
        XsetName (wanted);
        return;
    }

    // The old name is released before a free one is looked up, so the card's own entry does not
    // stand in the way. The name obtained may differ from the wanted one, so that one is
    // registered and set.
    schematic->XreleaseName (XgetComponentName());
    const String name = schematic->XobtainAvailableName (wanted);
    schematic->XuseName (name);
    XsetName (name);
}

XDSPPhysicalIOCardComponent::XSlotLabel XDSPPhysicalIOCardComponent::XgetSlotLabel()
{
    // An override wins over the fixed labels too, so a card in the Dante slot can show another
    // text.
    if (nameOverride.isNotEmpty())
        return { nameOverride, C_namedSlotFont };

    switch (XgetCardSlotNumber())
    {
        case C_danteSlot:           return { "Dante", C_namedSlotFont };
        case C_actionTriggerSlot:   return { "Action Trigger", C_namedSlotFont };
        case C_networkLogicSlot:    return { "Network Logic", C_networkSlotFont };
        case C_networkVoltageSlot:  return { "Network Voltage", C_networkSlotFont };
        default:                    return { "S" + String (XgetCardSlotNumber()), C_largeSlotFont };
    }
}

// Returns the narrowest width, in steps of 10 px from the minimum, at which the title fits on one
// line and the label fits in the lines the height allows. The current component name is measured,
// so the slot name has to be set first.
int XDSPPhysicalIOCardComponent::XgetWidthForTitleAndLabel (int height, int minimum)
{
    // The title is drawn in a strip 6 px narrower than the block; the label's text lies inside
    // its bounds less the label's own border, 5 px a side and 1 px above and below.
    constexpr int C_titleStripMargin = 6;
    constexpr int C_labelBorderWidth = 10;
    constexpr int C_labelBorderHeight = 2;
    constexpr int C_grid = 10;

    const Font titleFont ((float) XgetComponentFontSize());
    const float titleWidth = titleFont.getStringWidthFloat (XgetComponentName());
    const auto label = XgetSlotLabel();
    const Font labelFont (label.fontHeight, Font::plain);
    const StringArray words = StringArray::fromTokens (label.text, " ", "");
    // At least one line is assumed even when the height leaves no room for it; otherwise no width
    // could satisfy the search.
    const int lines = jmax (1, (int) ((float) (height - C_labelHeightMargin - C_labelBorderHeight) / label.fontHeight));

    // The lines the words take at a text width, filled word by word; a word wider than a line
    // takes more lines than there are.
    const auto linesAt = [&] (float textWidth)
    {
        int used = 0;
        float line = 0.0f;
        for (const auto& word : words)
        {
            const float wordWidth = labelFont.getStringWidthFloat (word);
            // Returning one line more than available makes this width fail, since a word is not
            // broken.
            if (wordWidth > textWidth)
                return lines + 1;
            const float joined = line + labelFont.getStringWidthFloat (" ") + wordWidth;
            // The first word always opens a line, so its leading space in `joined` does not count.
            // With words of 30 and 40 px and a 5 px space, a text width of 80 holds both on one
            // line (75), while 70 needs two.
            if (used > 0 && joined <= textWidth)
                line = joined;
            else
            {
                ++used;
                line = wordWidth;
            }
        }
        return used;
    };

    int width = jmax (C_grid, minimum);
    for (; width < C_widestCard; width += C_grid)
        if (titleWidth <= (float) (width - C_titleStripMargin)
            && linesAt ((float) (width - C_labelWidthMargin - C_labelBorderWidth)) <= lines)
            break;
    // The search ends at the widest card even if the text still does not fit, and a minimum above
    // that limit is cut down to it.
    return jmin (width, C_widestCard);
}

String XDSPPhysicalIOCardComponent::xgetSlotName()
{
    return kind->nameWithSlot ? kind->slotName + String (slotNumber) : String (kind->slotName);
}

int64 XDSPPhysicalIOCardComponent::xgetFirstChannel() const noexcept
{
    // Widened and signed before the subtraction: in unsigned arithmetic slot 0 would wrap to a
    // huge number. Slot 3 with 8 points starts at channel 16; slot 0 gives -8, and xresetChannels
    // skips negative channels.
    return ((int64) slotNumber - 1) * (int64) pointsPerCard;
}

int XDSPPhysicalIOCardComponent::XgetModuleChannelOffset()
{
    if (kind == nullptr)
        return 0;

    switch (kind->channelRule)
    {
        // The product can exceed an int for large figures, so it is clamped to the int range
        // instead of being cut off by the cast.
        case XSlotTimesPoints: return (int) jlimit<int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), xgetFirstChannel());
        case XSlotTimesFour:   return (int) slotNumber - 1;
        case XSlotNotUsed:     break;
    }
    return 0;
}

int64 XDSPPhysicalIOCardComponent::xgetWideBuffer (int64 pointIndex) const noexcept
{
    // -1 lies outside the valid buffer range, so the range tests of the callers reject it.
    if (kind == nullptr)
        return -1;

    int64 first = 0;
    switch (kind->bufferRule)
    {
        case XSlotTimesPoints: first = xgetFirstChannel(); break;
        case XSlotTimesFour:   first = 4 * ((int64) slotNumber - 1); break;
        case XSlotNotUsed:     break;
    }
    // Kept in 64 bits so that callers can see an overflow. With offset 100, slot 3, 8 points and
    // point 2 the result is 118 by points, 110 by fours and 102 without a slot rule.
    return (int64) ioBufferOffset + first + pointIndex;
}

uint16 XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int pointIndex)
{
    if (kind == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint: Not handled by child. Error!");
        return XCompilableIO::C_noIOBuffer;
    }

    // A wire names the point by index; one the card lacks has no buffer.
    if (! isPositiveAndBelow (pointIndex, (int) pointsPerCard))
    {
        XLogger::Xlog (XLogLevelError, String (kind->className) + "::XgetIOBufferForPhysicalPoint: Invalid point index :" + String (pointIndex));
        return XCompilableIO::C_noIOBuffer;
    }

    // A number past 16 bits would wrap onto another card's buffer; 0xFFFF itself is no buffer.
    const int64 buffer = xgetWideBuffer (pointIndex);
    // Valid numbers run from 0 to 65534. With offset 65530 in slot 1, point 4 gets 65534 and point
    // 5 is refused, as 65535 means no buffer.
    if (! isPositiveAndBelow (buffer, (int64) XCompilableIO::C_noIOBuffer))
    {
        XLogger::Xlog (XLogLevelError, String (kind->className) + "::XgetIOBufferForPhysicalPoint: IO buffer past 16 bits :"
                                           + String (buffer) + " for point #" + String (pointIndex) + " in slot " + String (slotNumber));
        return XCompilableIO::C_noIOBuffer;
    }
    return (uint16) buffer;
}

bool XDSPPhysicalIOCardComponent::XsetInOutIOBufferOffset (uint16 offset)
{
    // The offset is kept even when the result is false; the caller learns of the shortage, and
    // XgetIOBufferForPhysicalPoint still refuses the points that do not fit.
    ioBufferOffset = offset;
    if (kind == nullptr || pointsPerCard == 0)
        return true;

    // The last point has the card's highest number, so testing it covers the upper limit for them
    // all. Eight points in slot 1 fit at offset 65527 (last 65534) but not at 65528.
    const int64 last = xgetWideBuffer ((int64) pointsPerCard - 1);
    if (isPositiveAndBelow (last, (int64) XCompilableIO::C_noIOBuffer))
        return true;

    XLogger::Xlog (XLogLevelError, String (kind->className) + "::XsetInOutIOBufferOffset: No IO buffer number left for the card in slot "
                                       + String (slotNumber) + " :" + String (last));
    return false;
}

//==============================================================================
void XDSPPhysicalIOCardComponent::xresetChannels (XDSPCompilableComponent* module, int64 first, int64 count)
{
    // A card not attached to a processor has null modules, so its resets do nothing here rather
    // than needing a test at every call.
    if (module == nullptr)
        return;

    // Channel 255 names the whole module and no card owns a channel beyond it.
    for (int64 channel = jmax<int64> (first, 0); channel < first + count && channel <= C_maxSystemChannel; ++channel)
        module->XresetNoPresetValueParamToModule ((uint8) channel);
}

void XDSPPhysicalIOCardComponent::XresetSystemModuleParameters()
{
    if (kind == nullptr)
        return;

    // The range starts at the slot's first channel but its length is the current group count, so a
    // slot of 0 begins below channel 0 and that part is skipped.
    const int64 first = xgetFirstChannel();
    const int64 count = XgetNumberOfInGroup();
    switch (kind->resetRule)
    {
        case XResetAudioInputs:
            if (XisInputCard())
            {
                // Per channel: the hardware module first, then the system module.
                for (int64 channel = first; channel < first + count; ++channel)
                {
                    // One channel per call keeps the two modules interleaved. Two calls over the
                    // whole range would reset the same channels in a different order.
                    xresetChannels (hardwareModule, channel, 1);
                    xresetChannels (systemModule, channel, 1);
                }
            }
            break;

        case XResetLogicOutputs:
            if (! XisInputCard())
                xresetChannels (hardwareModule, first, count);
            break;

        case XResetTriggers:
            // Starts at channel 0 and covers the full trigger count, whatever the card's slot,
            // direction or number of points.
            xresetChannels (cpuModule, 0, C_triggerChannelCount);
            break;

        case XResetNothing:
            break;
    }
}

bool XDSPTriggerActionIOCardComponent::XreConstructIOPointsFromDefinition()
{
    if (! XDSPPhysicalIOCardComponent::XreConstructIOPointsFromDefinition())
        return false;

    // The triggers the card no longer has fall back to their defaults.
    XDSPCompilableComponent* hardware = nullptr;
    XDSPCompilableComponent* system = nullptr;
    XDSPCompilableComponent* cpu = nullptr;
    XgetSystemModules (hardware, system, cpu);
    if (! XisInputCard() && cpu != nullptr)
    {
        // Read after the rebuild, so it is the new count. Channels from this count up to the last
        // trigger are reset and those below keep their values; if the card has all the triggers,
        // the loop has nothing to do.
        const int count = XgetNumberOfInGroup();
        xresetChannels (cpu, count, C_triggerChannelCount - count);
    }
    return true;
}

//==============================================================================
int XDSPPhysicalIOCardComponent::XgetIOBehaviour()
{
    auto* definition = xgetDSPModuleDefinition();
    // Without a definition there is no direction to report, so callers must be ready for a value
    // that is neither input nor output.
    if (definition == nullptr)
        return 99;
    // Seen from the schematic, a source card feeds signals in, so its points are outputs; a card
    // that is no source receives signals at input points.
    return definition->XisSource() ? KorvelIOBehaviorOutput : KorvelIOBehaviorInput;
}

void XDSPPhysicalIOCardComponent::XsetSystemModules (XDSPCompilableComponent* hardware, XDSPCompilableComponent* system,
                                                     XDSPCompilableComponent* cpu) noexcept
{
    // Null is accepted for each of the three and detaches the card from that module;
    // xresetChannels then skips it.
    hardwareModule = hardware;
    systemModule = system;
    cpuModule = cpu;
}

void XDSPPhysicalIOCardComponent::XgetSystemModules (XDSPCompilableComponent*& hardware, XDSPCompilableComponent*& system,
                                                     XDSPCompilableComponent*& cpu) const noexcept
{
    hardware = hardwareModule;
    system = systemModule;
    cpu = cpuModule;
}

XIO* XDSPPhysicalIOCardComponent::xgetPoint (int behaviour, int index) const
{
    // Any behaviour other than input is looked up among the outputs, so callers with other
    // behaviours must sort them out first.
    const bool input = behaviour == KorvelIOBehaviorInput;
    const int count = input ? XgetNumberOfInputConnection() : XgetNumberOfOutputConnection();
    if (! isPositiveAndBelow (index, count))
        return nullptr;
    return input ? XgetInputPoint (index) : XgetOutputPoint (index);
}

void XDSPPhysicalIOCardComponent::xsetPointLabel (int behaviour, int index, String& label)
{
    if (auto* point = xgetPoint (behaviour, index))
    {
        // The label is set before the callback, so whoever is notified already finds the new text.
        // An index the card lacks changes nothing and notifies nobody.
        point->XsetPointLabel (label);
        point->XinvokeDataModelUpdatedCallback();
    }
}

void XDSPPhysicalIOCardComponent::XsetInputPointLabel (int index, String& label)
{
    xsetPointLabel (KorvelIOBehaviorInput, index, label);
}

void XDSPPhysicalIOCardComponent::XsetOutputPointLabel (int index, String& label)
{
    xsetPointLabel (KorvelIOBehaviorOutput, index, label);
}

//==============================================================================
bool XDSPPhysicalIOCardComponent::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* component,
                                                                              XComponent* origin, String& label, String& message)
{
    // A channel of the Dante output card carries its transmit name: it must be there and be its own.
    auto* point = dynamic_cast<XIO*> (component);
    // The points of an output card are inputs in the schematic, hence the test for input
    // behaviour. A refusal here ends the check before the base class is asked.
    if (point != nullptr && ioType == KorvelIOTypeNetworkAudio && point->XgetPointBehavior() == KorvelIOBehaviorInput)
    {
        if (! xcheckDanteChannelLabel (point, true, -1, label, message))
            return false;
    }

    return XDSPModuleComponent::XtriggerConnectivityComponentCheckLabelName (propagate, origin, component, label, message);
}

bool XDSPPhysicalIOCardComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* component,
                                                                                        XComponent* origin, String& label)
{
    // Passes the new label on to the matching device point. Every path returns true: a component
    // that is no point, or a point that cannot be matched, is left alone without stopping the
    // label change.
    auto* point = dynamic_cast<XIO*> (component);
    if (point == nullptr)
        return true;

    const int behaviour = point->XgetPointBehavior();
    if (behaviour != KorvelIOBehaviorInput && behaviour != KorvelIOBehaviorOutput)
        return true;

    // The point's position among the card's points of its behaviour and point type.
    const int type = point->XgetIOIDPtr().XgetPointType();
    const int count = behaviour == KorvelIOBehaviorInput ? XgetNumberOfInputConnection() : XgetNumberOfOutputConnection();
    // Counts only points of the same type, so a mixed card does not shift the number: with types
    // A, B, A the third point has position 1, not 2.
    int position = 0;
    bool found = false;
    for (int i = 0; i < count && ! found; ++i)
    {
        auto* candidate = xgetPoint (behaviour, i);
        if (candidate == nullptr || candidate->XgetIOIDPtr().XgetPointType() != type)
            continue;
        if (candidate == point)
            found = true;
        else
            ++position;
    }

    auto* parent = dynamic_cast<XComponent*> (XgetParent());
    if (! found || parent == nullptr)
        return true;

    // The device sees the card's channel from the other side: a card output is a device input.
    const int64 deviceIndex = position + (int64) typeOrder * (int64) pointsPerCard;
    // The type order places the card after earlier ones of its type: position 2 on a card of order
    // 1 with 8 points is device index 10. An index too large for an int is dropped before the cast
    // below.
    if (deviceIndex > std::numeric_limits<int>::max())
        return true;

    XIO devicePoint;
    point->XobjectClone (&devicePoint, false);
    devicePoint.XgetIOIDPtr().XsetPointIndex ((int) deviceIndex);
    devicePoint.XsetBehavior (behaviour == KorvelIOBehaviorInput ? KorvelIOBehaviorOutput : KorvelIOBehaviorInput);
    devicePoint.XgetIOIDPtr().XsetPointType (ioType);
    parent->XtriggerConnectivityComponentLabelChange (false, &devicePoint, origin, true, label);
    return true;
}
