/*
 * Keeps the point counts of an IO card for each kind of signal, as inputs, input-outputs and
 * outputs, and forwards questions about the card itself to its board definition. The counts start
 * from the board in XobjectInitialize and can then be replaced by the custom setters or by a load
 * from XML. Beside the three arrays stand two running totals, so whatever changes an array must
 * change its total too; input-outputs belong to the input total. Without a board the counts start
 * at zero, the getters answer fixed fallbacks and the custom setters refuse.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XDeviceIOCard.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

// The position in this table is the kind used throughout the class, and also the number written
// into the XML attribute names. Kind 1 is network audio and is saved as TYPE_1_IN and TYPE_1_OUT,
// so reordering the entries or inserting one would give the counts in existing files to other
// types.
const KorvelIOType XDeviceIOCard::C_IOTypeMapping[C_kindCount] = {
    KorvelIOTypeSystemAudio, KorvelIOTypeNetworkAudio, KorvelIOTypeSystemLogic, KorvelIOTypeNetworkLogic,
    KorvelIOTypeSystemControl, KorvelIOTypeNetworkControl, KorvelIOTypeSystemEthernet, KorvelIOTypeSystemRS232,
    KorvelIOTypeSystemRS485, KorvelIOTypeSystemPot, KorvelIOTypeDanteDetail, KorvelIOTypeSystemUSB
};

// Getters that return a reference answer these when there is no board. They are static so that the
// reference outlives the call; a local in their place would leave it dangling.
const String XDeviceIOCard::C_emptyLabel;
const Array<int> XDeviceIOCard::C_emptyIntArray;
const StringArray XDeviceIOCard::C_emptyStringArray;
const String XDeviceIOCard::C_elementName ("DEVICE_IO_CARD");

namespace
{
    // Module ID of a card without a board. It is not zero, so a test against zero does not detect
    // the missing board.
    constexpr KorvelObjectID C_noModule = 9999999;

    // The attribute names of one kind: inputs, input-outputs and outputs. The input-output name
    // starts with "_INOUT", not with "TYPE_", in files of every version.
    String xinputName (int kind)          { return "TYPE_" + String (kind) + "_IN"; }
    // Kind 3 gives _INOUT3_INOUT. Saving and loading both take the name from here; after a change,
    // the counts in existing files would no longer be found and would read as 0.
    String xinputOutputName (int kind)    { return "_INOUT" + String (kind) + "_INOUT"; }
    String xoutputName (int kind)         { return "TYPE_" + String (kind) + "_OUT"; }
}

// Takes the board but reads no counts from it yet; that is left to XobjectInitialize or a load. A
// null definition is accepted, which is why the getters test `board` first.
XDeviceIOCard::XDeviceIOCard (const XIOBoardDefinition* definition)
    : boardHolder (const_cast<XIOBoardDefinition*> (definition)), board (definition)
{
}

XDeviceIOCard::~XDeviceIOCard() = default;

//==============================================================================
void XDeviceIOCard::XobjectInitialize()
{
    // Cleared first, so that a second call does not add the board's counts to the old totals. A
    // call also discards custom or loaded counts, so it has to come before them.
    inputTotal = outputTotal = 0;
    // A board's count outside 0..256 (a table's mistake) is brought inside: no card carries more.
    const auto dimension = [this] (int type, int behaviour)
    {
        return board != nullptr ? jlimit (0, C_maxPoints, board->XgetDimension (KorvelIOGroupCard, type, behaviour)) : 0;
    };

    for (int kind = 0; kind < C_kindCount; ++kind)
    {
        const int type = C_IOTypeMapping[kind];
        // A kind with 8 inputs, 4 input-outputs and 6 outputs adds 12 to the input total and 6 to
        // the output total.
        inputs[kind] = dimension (type, KorvelIOBehaviorInput);
        inputOutputs[kind] = dimension (type, KorvelIOBehaviorInOut);
        outputs[kind] = dimension (type, KorvelIOBehaviorOutput);
        // The totals are the true sums from the start, so that the limit test of the custom
        // setters never works from a total that leaves out the board's own points.
        inputTotal += inputs[kind] + inputOutputs[kind];
        outputTotal += outputs[kind];
    }
    XBaseObject::XobjectInitialize();
}

void XDeviceIOCard::XobjectClone (XBaseObject* target, bool flag)
{
    XBaseObject::XobjectClone (target, flag);

    // The cast gives null for a target of another class; the card's own fields are then left out
    // and the error is logged.
    auto* card = dynamic_cast<XDeviceIOCard*> (target);
    if (card == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDeviceIOCard::XobjectClone: Invalid object type!");
        return;
    }

    // The clone refers to the same board, not to a copy of it. Holder and pointer are set
    // together, or the clone would read one board while holding another.
    card->boardHolder = boardHolder;
    card->board = board;
    // The totals go along with the counts because the single-kind setters adjust them by a
    // difference and do not add up the arrays again.
    card->inputTotal = inputTotal;
    card->outputTotal = outputTotal;
    std::copy (std::begin (inputs), std::end (inputs), card->inputs);
    std::copy (std::begin (inputOutputs), std::end (inputOutputs), card->inputOutputs);
    std::copy (std::begin (outputs), std::end (outputs), card->outputs);
}

//==============================================================================
bool XDeviceIOCard::XisCardConfigurable() const noexcept
{
    return board != nullptr && ! board->XisFixedArchitecture();
}

bool XDeviceIOCard::XisCardVariableIOPoints() const noexcept
{
    // A board whose count equals its minimum leaves nothing to choose: 16 against 16 answers
    // false, 16 against 8 answers true.
    return board != nullptr && board->XgetNumberOfPoints() != board->XgetMinNumberOfPoints();
}

int XDeviceIOCard::XgetInputPointsForType (int kind) const noexcept
{
    // Kind 0 is valid, as the test accepts 0 up to C_kindCount - 1; outside that range the answer
    // is 0 points.
    return isPositiveAndBelow (kind, C_kindCount) ? inputs[kind] : 0;
}

int XDeviceIOCard::XgetInputOutputPointsForType (int kind) const noexcept
{
    return isPositiveAndBelow (kind, C_kindCount) ? inputOutputs[kind] : 0;
}

int XDeviceIOCard::XgetOutputPointsForType (int kind) const noexcept
{
    return isPositiveAndBelow (kind, C_kindCount) ? outputs[kind] : 0;
}

const String& XDeviceIOCard::XgetPinLabel (int group, int type, int behaviour, uint16 pin) const
{
    return board != nullptr ? board->XgetPinLabel (group, type, behaviour, pin) : C_emptyLabel;
}

const String& XDeviceIOCard::XgetCardDescription() const noexcept
{
    return board != nullptr ? board->XgetDefinitionDescription() : C_emptyLabel;
}

const String& XDeviceIOCard::XgetSKU() const noexcept
{
    return board != nullptr ? board->XgetSKU() : C_emptyLabel;
}

KorvelObjectID XDeviceIOCard::XgetCardModuleID() const noexcept
{
    return board != nullptr ? board->XgetCardModuleID() : C_noModule;
}

// The board's counts are read from a table as unsigned numbers: one that does not fit an int
// answers as the largest int, so that no caller sees a negative count.
int XDeviceIOCard::XgetMinNumberOfPoints() const noexcept
{
    return board != nullptr ? (int) jmin (board->XgetMinNumberOfPoints(), (unsigned int) std::numeric_limits<int>::max()) : 0;
}

int XDeviceIOCard::XgetNumberOfPoints() const noexcept
{
    return board != nullptr ? (int) jmin (board->XgetNumberOfPoints(), (unsigned int) std::numeric_limits<int>::max()) : 0;
}

const Array<int>& XDeviceIOCard::XgetPossibleNumOfPoints() const noexcept
{
    return board != nullptr ? board->XgetPossibleNumOfPoints() : C_emptyIntArray;
}

const StringArray& XDeviceIOCard::XgetPossibleNumberOfPointsStrings() const noexcept
{
    return board != nullptr ? board->XgetPossibleNumberOfPointsStrings() : C_emptyStringArray;
}

KorvelDSPSamplingRate XDeviceIOCard::XgetCardSamplingRate() const noexcept
{
    // Without a board the answer is 48K, so the result alone does not tell whether a board was
    // there.
    return board != nullptr ? static_cast<KorvelDSPSamplingRate> (board->XgetSupportedSamplingRate()) : KorvelDSPSamplingRate48K;
}

KorvelIOType XDeviceIOCard::XgetKorvelIOType (int kind) noexcept
{
    // Local audio stands for an invalid kind; no entry of the table holds it.
    return isPositiveAndBelow (kind, C_kindCount) ? C_IOTypeMapping[kind] : KorvelIOTypeLocalAudio;
}

//==============================================================================
bool XDeviceIOCard::xcheckCounts (const int (&newInputs)[C_kindCount], const int (&newInputOutputs)[C_kindCount],
                                  const int (&newOutputs)[C_kindCount], int& sumOfInputs, int& sumOfOutputs) noexcept
{
    // Each count is at most 256 before it is added, so the sums cannot wrap.
    sumOfInputs = sumOfOutputs = 0;
    // 200 inputs plus 57 input-outputs make 257 and fail, although each count is within the limit;
    // 200 plus 56 pass. After an early return the sums are partial, so callers use them only when
    // the answer is true.
    for (int kind = 0; kind < C_kindCount; ++kind)
    {
        for (const int count : { newInputs[kind], newInputOutputs[kind], newOutputs[kind] })
            if (count < 0 || count > C_maxPoints)
                return false;

        sumOfInputs += newInputs[kind] + newInputOutputs[kind];
        sumOfOutputs += newOutputs[kind];
    }
    return sumOfInputs <= C_maxPoints && sumOfOutputs <= C_maxPoints;
}

// Replaces the count of one kind and moves the total by the difference. The caller must pass an
// array with the total it belongs to: `inputs` and `inputOutputs` share `inputTotal`. On a refusal
// both keep their old values.
bool XDeviceIOCard::xsetCustomCount (int (&counts)[C_kindCount], int& total, int kind, int count, const char* operation,
                                     const char* exceedMessage)
{
    if (! XisCardConfigurable())
    {
        XLogger::Xlog (XLogLevelError, String ("XDeviceIOCard::") + operation + ": Card NON-Configurable");
        return false;
    }

    // The kind has to be tested before it indexes the array below. A count that is too large
    // passes here and is caught by the total.
    if (! isPositiveAndBelow (kind, C_kindCount) || count < 0)
    {
        XLogger::Xlog (XLogLevelError, String ("XDeviceIOCard::") + operation + ": Invalid kind or count " + String (kind) + " "
                                           + String (count));
        return false;
    }

    // In 64 bits, so that no count can wrap the sum below the limit.
    const int64 newTotal = (int64) total + count - counts[kind];
    // With a total of 250, of which this kind has 10, a count of 16 gives 256 and is accepted,
    // while 17 gives 257 and is refused.
    if (newTotal > C_maxPoints)
    {
        XLogger::Xlog (XLogLevelError, String ("XDeviceIOCard::") + operation + ": " + exceedMessage);
        return false;
    }

    total = (int) newTotal;
    counts[kind] = count;
    return true;
}

bool XDeviceIOCard::XsetCustomInputPointsForType (int kind, int count)
{
    return xsetCustomCount (inputs, inputTotal, kind, count, "XsetCustomInputPointsForType", "Exceed max number of Input points");
}

bool XDeviceIOCard::XsetCustomInputOutputPointsForType (int kind, int count)
{
    return xsetCustomCount (inputOutputs, inputTotal, kind, count, "XsetCustomInputOutputPointsForType",
                            "Exceed max number of Input points");
}

bool XDeviceIOCard::XsetCustomOutputPointsForType (int kind, int count)
{
    return xsetCustomCount (outputs, outputTotal, kind, count, "XsetCustomOutputPointsForType", "Exceed max number of Output points");
}

bool XDeviceIOCard::XsetCustomCardConfig (const int (&newInputs)[C_kindCount], const int (&newInputOutputs)[C_kindCount],
                                          const int (&newOutputs)[C_kindCount])
{
    // Judges the final sums alone. Moving 256 inputs from one kind to another works here in one
    // call, whereas the single-kind setters would have to lower the first kind before raising the
    // second.
    if (! XisCardConfigurable())
    {
        XLogger::Xlog (XLogLevelError, "XDeviceIOCard->XsetCustomCardConfig: Trying to set custom config to fixed architecture card.");
        return false;
    }

    int sumOfInputs = 0, sumOfOutputs = 0;
    if (! xcheckCounts (newInputs, newInputOutputs, newOutputs, sumOfInputs, sumOfOutputs))
    {
        XLogger::Xlog (XLogLevelError, "XDeviceIOCard->XsetCustomCardConfig: negative count or more than 256 input or output points");
        return false;
    }

    // Nothing can fail from here on, so arrays and totals change together or not at all.
    std::copy (std::begin (newInputs), std::end (newInputs), inputs);
    std::copy (std::begin (newInputOutputs), std::end (newInputOutputs), inputOutputs);
    std::copy (std::begin (newOutputs), std::end (newOutputs), outputs);
    inputTotal = sumOfInputs;
    outputTotal = sumOfOutputs;
    return true;
}

//==============================================================================
bool XDeviceIOCard::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    // The tag is opened without its closing bracket, so the base call must come between the two
    // texts. The chain stops at the first write that fails.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XDeviceIOCard::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XBaseObject::XupdateXMLAttribute (stream, second, third))
        return false;

    const auto appendCount = [stream] (const String& name, int value)
    {
        // A count of zero is left out and still answers true, since false would abort the save.
        // The load must therefore keep reading a missing attribute as 0.
        return value <= 0 || XXMLUtility::XappendText (stream, C_space + name + C_equalQuote + String (value) + C_endQuote);
    };

    for (int kind = 0; kind < C_kindCount; ++kind)
        if (! appendCount (xinputName (kind), inputs[kind]) || ! appendCount (xinputOutputName (kind), inputOutputs[kind])
            || ! appendCount (xoutputName (kind), outputs[kind]))
            return false;

    return true;
}

bool XDeviceIOCard::XloadXML (XmlElement* element)
{
    return XBaseObject::XloadXML (element);
}

bool XDeviceIOCard::XloadXMLAttribute (XmlElement* element)
{
    if (element == nullptr || ! XBaseObject::XloadXMLAttribute (element))
        return false;

    // The element comes from a panel file that reaches the controller over the network: every
    // count and both totals are checked before the card takes any of them.
    int newInputs[C_kindCount], newInputOutputs[C_kindCount], newOutputs[C_kindCount];
    for (int kind = 0; kind < C_kindCount; ++kind)
    {
        // The default of 0 also replaces a count that came from the board: a kind with 8 inputs
        // there and no attribute in the file ends up with none.
        newInputs[kind] = element->getIntAttribute (xinputName (kind), 0);
        newInputOutputs[kind] = element->getIntAttribute (xinputOutputName (kind), 0);
        newOutputs[kind] = element->getIntAttribute (xoutputName (kind), 0);
    }

    int newInputTotal = 0, newOutputTotal = 0;
    if (! xcheckCounts (newInputs, newInputOutputs, newOutputs, newInputTotal, newOutputTotal))
    {
        XLogger::Xlog (XLogLevelError, "XDeviceIOCard::XloadXMLAttribute: negative count or more than 256 input or output points");
        return false;
    }

    std::copy (std::begin (newInputs), std::end (newInputs), inputs);
    std::copy (std::begin (newInputOutputs), std::end (newInputOutputs), inputOutputs);
    std::copy (std::begin (newOutputs), std::end (newOutputs), outputs);
    // The totals come from the loaded counts and are not stored in the file, so a later custom
    // setter starts from the true sums.
    inputTotal = newInputTotal;
    outputTotal = newOutputTotal;
    return true;
}
