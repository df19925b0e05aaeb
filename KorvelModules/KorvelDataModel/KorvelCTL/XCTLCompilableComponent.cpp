/*
 * Carries a control-logic block through saving, loading, compiling and running by means of two
 * tables that hold a buffer number for each input and output point. A compile starts with
 * XcompileInitialization, which resets the block's state; XfillInSequenceArray then places the
 * block at its hop and assigns buffers to its points, and XupdateNetlistData copies those buffers
 * into the tables. XwriteNetlistParam writes the parameter values and needs the module definition
 * found at the start. Tables read from a file pass through XvalidateIOBuffer, because
 * XneedToProcessModule indexes the flags with their entries. The user-defined block adds point
 * counts that can be edited as properties.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableUserDefinedComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLNetworkPort.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCTLParameterDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableIO.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelID/XUniqueLogicIOBufferID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include <charconv>
#include <string>
#include <vector>

// This tag carries its own leading space and opening quote, while the two buffer tags are bare:
// they also serve as the prefixes that loading compares attribute names with, so the writer adds
// the space and quotes around them.
const String XCTLCompilableComponent::C_dynamicIDTag (" DYNAMIC_ID=\"");
const String XCTLCompilableComponent::C_inBufferTag ("IN_BUF_");
const String XCTLCompilableComponent::C_outBufferTag ("OUT_BUF_");
const String XCTLCompilableComponent::C_spaceString (" ");

namespace
{
    // The IO types of control-logic points: logic, numeric, byte stream.
    bool xisCTLPointType (int ioType) noexcept
    {
        return ioType == 17 || ioType == 18 || ioType == 19;
    }

    // Hands the buffer back unchanged and raises the caller's running maximum on the way. The
    // marker C_noIOBuffer is no real number, so it is returned but never becomes the maximum.
    uint16 xraiseLargest (uint16 buffer, uint16& largestBuffer) noexcept
    {
        if (buffer != XCTLCompilableComponent::C_noIOBuffer && buffer > largestBuffer)
            largestBuffer = buffer;
        return buffer;
    }

    // The buffer recorded for a point index read from an attribute name such as "IN_BUF_12";
    // -1 for a name that is not one or an index past the points a block can have.
    int xbufferAttributeIndex (const String& name, const String& prefix)
    {
        if (! name.startsWith (prefix))
            return -1;
        const String digits = name.substring (prefix.length());
        // The digits must be checked first, since getIntValue would read "12abc" as 12. At most
        // three digits also keep the conversion far from overflow; "007" is accepted and gives 7.
        if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || digits.length() > 3)
            return -1;
        const int index = digits.getIntValue();
        return index < XConnectivityComponent::C_maxPoints ? index : -1;
    }

    // XUtility::XconvertVarDataValueToString's text of the value, or " " for an empty one,
    // into `text`; integers and booleans without a String in between.
    void xvalueText (const var& value, KorvelValueDataType type, std::string& text)
    {
        if (type == KorvelValueDataTypeInteger)
        {
            // The longest 32-bit integer, -2147483648, takes 11 characters, so to_chars cannot run
            // out of room and its error code needs no look. It writes no terminator, hence the
            // length taken from the returned pointer.
            char digits[16];
            text.assign (digits, (size_t) (std::to_chars (digits, digits + sizeof (digits), (int) value).ptr - digits));
            return;
        }
        if (type == KorvelValueDataTypeBoolean)
        {
            text.assign ((bool) value ? "1" : "0");
            return;
        }

        const String converted = XUtility::XconvertVarDataValueToString (value, type);
        // Both choices are const String objects that outlive the reference, so no copy is made
        // here. An empty text becomes one space, so a target is never written with a text of
        // length zero.
        const String& written = converted.isEmpty() ? XCTLCompilableComponent::C_spaceString : converted;
        text.assign (written.toRawUTF8(), written.getNumBytesAsUTF8());
    }

    // An index outside the table reads 0, the same as an entry recorded as 0. Tables may therefore
    // be shorter than the block's point list, and callers need no size check of their own.
    int xtableEntry (const Array<int>& table, int index) noexcept
    {
        return isPositiveAndBelow (index, table.size()) ? table.getUnchecked (index) : 0;
    }
}

XCTLCompilableComponent::XCTLCompilableComponent() = default;
XCTLCompilableComponent::~XCTLCompilableComponent() = default;

//==============================================================================
void XCTLCompilableComponent::XobjectInitialize()
{
    inputBuffers.clearQuick();
    outputBuffers.clearQuick();
    XCTLModuleComponent::XobjectInitialize();
    // XisSource and XisOutput answer false while this pointer is null. XcompileInitialization
    // looks the definition up again and treats a missing one as an error, which this call does
    // not.
    moduleDefinition = xgetDSPModuleDefinition();
}

// The base part is copied before the type check, so a target of another class has already received
// it when the error is logged. Hop counts and compile flags are not copied here;
// XcompileInitialization sets them afresh.
void XCTLCompilableComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XCTLModuleComponent::XobjectClone (target, flag);

    auto* clone = dynamic_cast<XCTLCompilableComponent*> (target);
    if (clone == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCTLCompilableComponent::XobjectClone: Invalid object type!");
        return;
    }

    // Every stored field: a pasted block keeps the source's numbering until the next compile,
    // and undo, which restores by cloning, gets back what the file would hold.
    clone->inputBuffers = inputBuffers;
    clone->outputBuffers = outputBuffers;
    clone->XsetComponentDynamicModuleID (XgetCompiledDynamicID());
}

bool XCTLCompilableComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XCTLModuleComponent::XloadXMLAttribute (element))
        return false;

    XsetComponentDynamicModuleID ((uint16) element->getIntAttribute ("DYNAMIC_ID", 0));

    // Every recorded point, whatever the count: holders and selectors have 65 inputs, and files
    // written before the tables grew hold at most 64 entries, which read the same.
    inputBuffers.clearQuick();
    outputBuffers.clearQuick();
    for (int i = 0; i < element->getNumAttributes(); ++i)
    {
        // The point index comes from the attribute's name, so the attributes may stand in any
        // order and leave gaps, which the setters fill with 0. The buffer number is stored as
        // read, even when negative or too large; XvalidateIOBuffer is what rejects it.
        const String name = element->getAttributeName (i);
        const int buffer = element->getAttributeValue (i).getIntValue();
        if (const int in = xbufferAttributeIndex (name, C_inBufferTag); in >= 0)
            xsetInputIOBuffer (in, buffer);
        else if (const int out = xbufferAttributeIndex (name, C_outBufferTag); out >= 0)
            xsetOutputIOBuffer (out, buffer);
    }
    return true;
}

bool XCTLCompilableComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XCTLModuleComponent::XupdateXMLAttribute (stream, second, third)
        || ! XXMLUtility::XappendText (stream, C_dynamicIDTag + String (XgetCompiledDynamicID()) + C_endQuote))
        return false;

    // Zero entries are left out because a missing entry reads as 0 after loading. Entries past the
    // block's present points are left out too: the table 0, 7, 0, 9 on a block with three points
    // writes only entry 1 with its 7. The first failed append ends the writing.
    const auto writeTable = [stream] (const Array<int>& table, int points, const String& tag)
    {
        for (int i = 0; i < jmin (points, table.size()); ++i)
            if (table.getUnchecked (i) != 0
                && ! XXMLUtility::XappendText (stream, " " + tag + String (i) + C_equalQuote + String (table.getUnchecked (i)) + C_endQuote))
                return false;
        return true;
    };

    return writeTable (inputBuffers, XgetNumberOfInputConnection(), C_inBufferTag)
        && writeTable (outputBuffers, XgetNumberOfOutputConnection(), C_outBufferTag);
}

bool XCTLCompilableComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    return XCTLModuleComponent::XloadPropertyAttributes (list, editing, movable);
}

//==============================================================================
bool XCTLCompilableComponent::XisSource()
{
    return moduleDefinition != nullptr && moduleDefinition->XisSource();
}

bool XCTLCompilableComponent::XisOutput()
{
    return moduleDefinition != nullptr && moduleDefinition->XisOutput();
}

// Takes a fresh number from the shared sequence for each call and ignores the spare buffer the
// caller offers. A wrong point type or a missing sequence is logged and gives 0, the number
// unconnected inputs share, and leaves the maximum alone.
uint16 XCTLCompilableComponent::XgetNextIOBuffer (int ioType, uint16&, uint16& largestBuffer)
{
    if (! xisCTLPointType (ioType) || C_logicIOBufferSequencePtr == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCTLCompilableComponent::XgetNextIOBuffer: Invalid point type!");
        return 0;
    }
    return xraiseLargest (C_logicIOBufferSequencePtr->XgetNextIOBufferID(), largestBuffer);
}

void XCTLCompilableComponent::XreleaseIOBuffer (int ioType, uint16)
{
    // A buffer is never reused within one compile: every connected output owns its buffer for
    // the whole run, so nothing goes back to the pool.
    if (! xisCTLPointType (ioType))
        XLogger::Xlog (XLogLevelError, "XCTLCompilableComponent::XreleaseIOBuffer: Invalid point type!");
}

uint16 XCTLCompilableComponent::XgetEmptyInputIOBuffer (int ioType, uint16&, uint16& largestBuffer)
{
    if (! xisCTLPointType (ioType) || C_logicIOBufferSequencePtr == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCTLCompilableComponent::XgetEmptyInputIOBuffer: Invalid point type!");
        return 0;
    }
    return xraiseLargest (C_logicIOBufferSequencePtr->XgetEmptyInputPinID(), largestBuffer);
}

uint16 XCTLCompilableComponent::XgetEmptyOutputIOBuffer (int ioType, uint16&, uint16& largestBuffer)
{
    if (! xisCTLPointType (ioType) || C_logicIOBufferSequencePtr == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCTLCompilableComponent::XgetEmptyOutputIOBuffer: Invalid point type!");
        return 0;
    }
    return xraiseLargest (C_logicIOBufferSequencePtr->XgetEmptyOutputPinID(), largestBuffer);
}

KorvelDSPType XCTLCompilableComponent::XgetDSPDeviceType()
{
    return KorvelDSPTypeTaldor;
}

// A pending request wins before the flags are looked at, so it works with null flags as well.
// Otherwise one updated input is enough. There is no upper bound check on the buffer here, so the
// tables must have passed XvalidateIOBuffer with a limit no larger than the flag array.
bool XCTLCompilableComponent::XneedToProcessModule (bool* updatedFlags)
{
    if (XisProcessPending())
        return true;

    if (updatedFlags == nullptr)
        return false;

    // Every input point: the holders' 65th input is their enable.
    for (int i = 0; i < XgetNumberOfInputConnection(); ++i)
    {
        // A point without an entry reads buffer 0, the one for unconnected inputs, which blocks
        // never write; such an input does not wake the block.
        const int buffer = xtableEntry (inputBuffers, i);
        if (buffer >= 0 && updatedFlags[buffer])
            return true;
    }
    return false;
}

//==============================================================================
int XCTLCompilableComponent::XgetInputIOBuffer (int point) const noexcept     { return xtableEntry (inputBuffers, point); }
int XCTLCompilableComponent::XgetOutputIOBuffer (int point) const noexcept    { return xtableEntry (outputBuffers, point); }

// Grows the table with zeros up to the point, so setting point 3 in an empty table to 8 gives 0,
// 0, 0, 8. A point outside 0 to C_maxPoints - 1 is ignored without a log line, which also bounds
// how far a file can make the table grow.
void XCTLCompilableComponent::xsetInputIOBuffer (int point, int buffer)
{
    if (! isPositiveAndBelow (point, C_maxPoints))
        return;
    while (inputBuffers.size() <= point)
        inputBuffers.add (0);
    inputBuffers.set (point, buffer);
}

void XCTLCompilableComponent::xsetOutputIOBuffer (int point, int buffer)
{
    if (! isPositiveAndBelow (point, C_maxPoints))
        return;
    while (outputBuffers.size() <= point)
        outputBuffers.add (0);
    outputBuffers.set (point, buffer);
}

// Accepts buffers from 0 to limit - 1: with a limit of 100, 99 passes while 100 and -1 fail. It
// stops at the first bad entry and logs its point. Points without an entry count as buffer 0, so
// they pass for any limit above 0.
bool XCTLCompilableComponent::XvalidateIOBuffer (int limit)
{
    // Every recorded entry counts, also one past the points the block has now: a file may record
    // buffers for points that its own point list does not build, and the blocks read their
    // tables by point index.
    for (int i = 0; i < jmax (XgetNumberOfInputConnection(), inputBuffers.size()); ++i)
    {
        const int buffer = xtableEntry (inputBuffers, i);
        if (buffer < 0 || buffer >= limit)
        {
            XLogger::Xlog (XLogLevelError, "XCTLCompilableComponent::XvalidateIOBuffer : Invalid input buffer at point " + String (i));
            return false;
        }
    }

    for (int i = 0; i < jmax (XgetNumberOfOutputConnection(), outputBuffers.size()); ++i)
    {
        const int buffer = xtableEntry (outputBuffers, i);
        if (buffer < 0 || buffer >= limit)
        {
            XLogger::Xlog (XLogLevelError, "XCTLCompilableComponent::XvalidateIOBuffer : Invalid output buffer at point " + String (i));
            return false;
        }
    }
    return true;
}

//==============================================================================
bool XCTLCompilableComponent::XupdateModuleCountAndIOPin (uint16& moduleCount, uint16& pinCount)
{
    const int inputs = XgetNumberOfInputConnection();
    const int outputs = XgetNumberOfOutputConnection();
    ++moduleCount;
    // A side without points is counted as large as the other one, and one pin is added per block.
    // Three inputs and two outputs add 3 + 2 + 1 = 6, two outputs alone add 2 + 2 + 1 = 5, and a
    // block with no points adds 1.
    pinCount = (uint16) (pinCount + (inputs != 0 ? inputs : outputs) + (outputs != 0 ? outputs : inputs) + 1);
    return true;
}

// Must run before the other compile steps, as it clears what an earlier compile left behind. The
// two counters are raised before the points are initialised, so they already include this block
// when a point fails and the result is false.
bool XCTLCompilableComponent::XcompileInitialization (uint16& moduleCount, uint16& pinCount)
{
    moduleDefinition = xgetDSPModuleDefinition();
    if (moduleDefinition == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCTLCompilableComponent::XcompileInitialization: Connot obtain module definition!");
        return false;
    }

    XupdateModuleCountAndIOPin (moduleCount, pinCount);

    // No hop from 0 upwards equals -1, so XfillInSequenceArray passes over the block until it has
    // been given a hop count.
    outputHopCount = -1;
    highestInputHopCount = 0;
    hopCountKnown = false;
    compiled = readyForAssignment = inputBuffersReleased = false;

    // A size that differs from the count is logged but does not stop the compile; the points that
    // are in the array are still initialised. Null entries and points that are not compilable are
    // skipped, and the first point that fails ends the loop.
    const auto initialisePoints = [] (Array<XIO*>& points, int count, const char* sizeMessage)
    {
        if (points.size() != count)
            XLogger::Xlog (XLogLevelError, sizeMessage);
        for (auto* point : points)
            if (auto* compilable = point != nullptr ? point->XasCompilableIO() : nullptr)
                if (! compilable->XcompileInitialization())
                    return false;
        return true;
    };

    // A block without inputs has nothing to wait for, so it is ready at once. Others stay unready
    // until XfillInSequenceArray reaches their hop.
    if (XgetNumberOfInputConnection() == 0)
        readyForAssignment = true;
    else if (! initialisePoints (xgetInputPoints(), XgetNumberOfInputConnection(),
                                 "XCTLCompilableComponent::XcompileInitialization: Input point array size invalid"))
        return false;

    return initialisePoints (xgetOutputPoints(), XgetNumberOfOutputConnection(),
                             "XCTLCompilableComponent::XcompileInitialization: Output point array size invalid");
}

// Meant to be called for one hop after another; calls with rising hops put the blocks into the
// sequence in hop order. A block of another hop returns true, since that is no error. A second
// call with the same hop would add the block again.
bool XCTLCompilableComponent::XfillInSequenceArray (int hop, Array<XCTLCompilableComponent*>& sequence, int& sequencedCount,
                                                    uint16& spare, uint16& largestBuffer)
{
    if (hop != outputHopCount)
        return true;

    ++sequencedCount;
    readyForAssignment = true;
    // The block joins the sequence before its buffers are assigned, so it is already counted and
    // listed if the assignment fails.
    sequence.add (this);
    return XassignIOBuffer (hop, spare, largestBuffer);
}

// Run this after the buffers are assigned, because it copies what each point holds at that moment.
// The block takes the number passed in and leaves the next one for the block after it: given 7, it
// becomes 7 and the caller's counter 8.
bool XCTLCompilableComponent::XupdateNetlistData (int& nextDynamicID)
{
    XsetComponentDynamicModuleID ((uint16) nextDynamicID);
    ++nextDynamicID;

    // Emptying the tables first removes entries of points the block no longer has. A point that is
    // null or not compilable then leaves its entry at 0.
    inputBuffers.clearQuick();
    outputBuffers.clearQuick();
    for (int i = 0; i < XgetNumberOfInputConnection(); ++i)
        if (auto* point = XgetInputPoint (i) != nullptr ? XgetInputPoint (i)->XasCompilableIO() : nullptr)
            xsetInputIOBuffer (i, point->XgetPointIOBuffer());
    for (int i = 0; i < XgetNumberOfOutputConnection(); ++i)
        if (auto* point = XgetOutputPoint (i) != nullptr ? XgetOutputPoint (i)->XasCompilableIO() : nullptr)
            xsetOutputIOBuffer (i, point->XgetPointIOBuffer());
    return true;
}

// Writes one target and value for each instance of a parameter, as its duplication policy asks.
// With two input and three output groups, policy 1 gives 1 instance, policy 2 gives 2, policies 3
// and 4 give 3 each, and policy 5 gives 6; a parameter with another policy is not written. On
// false, the entries written so far remain in the netlist.
bool XCTLCompilableComponent::XwriteNetlistParam (unsigned int& parameterCount, unsigned int& meterCount, XDSPKorvelNetlist* netlist)
{
    auto* taldorNetlist = dynamic_cast<XDSPTaldorNetlist*> (netlist);
    if (moduleDefinition == nullptr || taldorNetlist == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCTLCompilableComponent::XwriteNetlistParam: Cannot obtain Module Definition. Netlist build failed");
        return false;
    }

    const auto& parameterIDs = moduleDefinition->XgetParameterIDList();
    const unsigned short componentID = XgetComponentID();
    // A block without groups is treated as having one, so its per-group parameters are still
    // written once.
    const int inputGroups = jmax (1, XgetNumberOfInGroup());
    const int outputGroups = jmax (1, XgetNumberOfOutGroup());
    // The targets of every instance share their start; the definitions are found once for all
    // groups (a missing one is still logged at each place it is wanted).
    const XDSPKorvelParameterID::XTargetStrings targets (XTaldorProcessTypeControl, moduleDefinition->XgetDefinitionName(),
                                                         componentID);
    std::vector<XCTLParameterDefinition*> definitions;
    definitions.reserve ((size_t) parameterIDs.size());
    // A definition that is missing or of another class is kept as null rather than skipped, so
    // that index k means the same parameter in both lists.
    for (auto p : parameterIDs)
        definitions.push_back (dynamic_cast<XCTLParameterDefinition*> (moduleDefinition->XgetParameterDefinition (p)));

    // The values are looked up in the order written, which for most blocks is the set's own key
    // order, so each look-up starts where the one before ended; the texts are made in buffers
    // kept for the whole block.
    const XModulePreset* values = XgetCurrentValueSet();
    size_t place = 0;
    std::string target, text;

    // The loop runs one step past the input groups on purpose. That last step is the module-wide
    // pass, in which policies 1, 3 and 4 are written; policies 2 and 5 belong to the steps before
    // it.
    for (int i = 0; i <= inputGroups; ++i)
    {
        for (int j = 0; j < outputGroups; ++j)
        {
            for (int k = 0; k < parameterIDs.size(); ++k)
            {
                const auto p = parameterIDs.getUnchecked (k);
                auto* parameter = definitions[(size_t) k];
                if (parameter == nullptr)
                {
                    XLogger::Xlog (XLogLevelError, "XCTLCompilableComponent::XwriteNetlistParam: Not able to locate parameter Definition for ID:"
                                                       + String ((int) p));
                    continue;
                }

                if (! parameter->XisCurrentValueParameter())
                    continue;

                const int policy = parameter->XgetDuplicationPolicy();
                const bool module = i == inputGroups;
                const bool kept = (policy == 1 && module && j == 0) || (policy == 2 && ! module && j == 0)
                               || ((policy == 3 || policy == 4) && module) || (policy == 5 && ! module);
                if (! kept)
                    continue;

                if (parameterCount++ > C_maxParameterInstance)
                    return false;

                const uint8 moduleType = parameter->XgetModType();
                // In the module-wide pass i equals the number of input groups and is no channel,
                // so policies 1 and 3 take the module channel and policy 4 takes channel 0. With
                // two input groups, policy 3 at i = 2, j = 1 gets the module channel and aux 1,
                // while policy 5 at i = 1, j = 2 gets channel 1 and aux 2.
                const uint8 channel = (policy == 1 || policy == 3) ? C_moduleChannel : (policy == 4 ? 0 : (uint8) i);
                const uint8 aux = (uint8) j;

                auto* stored = values != nullptr ? values->XfindValue (XModuleValue::XmakeParamKey (moduleType, channel, aux, p), place)
                                                 : nullptr;
                // The type of the default decides the form of the text for a stored value too: a
                // stored 2.7 under an integer default is written as 2. Without a value set, or
                // without an entry for this key, the default itself is written.
                xvalueText (stored != nullptr ? stored->XgetValue() : parameter->XgetDefaultRawValue(),
                            parameter->XgetDefaultValueType(), text);
                targets.Xmake (target, moduleType, channel, aux, p);
                if (! taldorNetlist->XwriteParameterTarget (target.data(), target.size(), text.data(), text.size()))
                    return false;

                // Entries of these module types count as meters as well as parameters. The check
                // comes after the write, so the entry that goes over the bound is already in the
                // netlist when the build is given up.
                if ((moduleType == 1 || moduleType == 5 || moduleType == 9) && meterCount++ > C_maxMeterInstance)
                    return false;
            }
        }
    }
    return true;
}

//==============================================================================
void XCTLCompilableUserDefinedComponent::XobjectInitialize()
{
    XCTLCompilableComponent::XobjectInitialize();
    xsetUserPointMode (true);
}

namespace
{
    // The position of a row is its property number less C_firstUserCountProperty, and both
    // property methods below rely on it: property 196 is row 3, the outputs of type 18. Reordering
    // the rows would tie the properties to the wrong counts.
    struct XUserCountRow { int type; bool input; };
    // Rows 193 to 198 in order.
    constexpr XUserCountRow C_userCountRows[XCTLCompilableUserDefinedComponent::C_userCountPropertyCount] = {
        { 17, true }, { 17, false }, { 18, true }, { 18, false }, { 19, true }, { 19, false } };
}

bool XCTLCompilableUserDefinedComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XCTLCompilableComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    // User point mode: the base lists no group counts.
    list.XremovePropertyData (C_inGroupProperty);
    list.XremovePropertyData (C_outGroupProperty);

    // The counts can be changed only when the list is asked for with both flags set and the block
    // is editable; in every other case they are shown read-only.
    const bool readOnly = (editing && movable) ? ! XisEditable() : true;
    for (int row = 0; row < C_userCountPropertyCount; ++row)
    {
        const auto& which = C_userCountRows[row];
        const int count = which.input ? XgetUserInputCount (which.type) : XgetUserOutputCount (which.type);
        // The property shows one more than the count, and XupdatePropertyAttributes takes that one
        // off again. Two points are shown as 3, and entering 1 asks for none. The two places must
        // change together.
        list.XaddPropertyData ((KorvelPropertyID) (C_firstUserCountProperty + row), readOnly, var (count + 1));
    }
    return true;
}

// True means that something changed. The base class is asked first, and an id it does not take is
// looked up in the count rows; an id outside them gives false.
bool XCTLCompilableUserDefinedComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XCTLCompilableComponent::XupdatePropertyAttributes (id, value))
        return true;

    const int row = (int) id - C_firstUserCountProperty;
    if (! isPositiveAndBelow (row, C_userCountPropertyCount))
        return false;

    const auto& which = C_userCountRows[row];
    // An editor value may be any number: saturated, and one below the smallest int stays there.
    const int requested = XCTLNetworkPort::XintegerOf (value, 0);
    const int count = requested > std::numeric_limits<int>::min() ? requested - 1 : requested;
    const int kept = which.input ? XgetUserInputCount (which.type) : XgetUserOutputCount (which.type);
    // An unchanged count ends here, before the points are rebuilt for nothing: with two points,
    // entering 3 asks for 2 and changes nothing.
    if (count == kept)
        return false;

    // The range of the count is not checked here; the setter decides, and when it refuses, the
    // existing points stay as they are.
    const bool stored = which.input ? XsetUserInputCount (which.type, count) : XsetUserOutputCount (which.type, count);
    if (! stored)
        return false;

    // The new count has to be stored before the points are rebuilt. Only a count that was really
    // changed gets this far, so the modified state is not raised by a refused or repeated value.
    XreConstructIOPointsFromDefinition();
    XpropagateParentModifiedState (true);
    return true;
}
