/*
 * Lets a DSP module take part in a compile: it keeps the module's core number and cost figures,
 * saves and loads them, and writes the module's parameters into Cabrelon or Taldor netlists and
 * presets. Facts about the module kind come from its definition, which is looked up afresh on each
 * use. In a compile, XcompileInitialization clears the hop counts and flags first,
 * XfillInSequenceArray then enters the module into the sequence at its hop count and assigns its
 * buffers, and the write methods produce the images. Netlist and preset writing share
 * xwalkParameters, so both meet the parameters in the same channel, aux and ID order.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableIO.h"
#include "KorvelID/XDSPCabrelonNetlist.h"
#include "KorvelID/XDSPCabrelonPreset.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XDSPTaldorPreset.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XPrefetch.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include <vector>

// Each tag holds the leading blank, the name and the opening quote, so attributes can be strung
// together without separators. The names must stay equal to those XloadXMLAttribute asks for,
// including the mixed case of Memory, or saved values load as their defaults.
const String XDSPCompilableComponent::C_compileCoreTag (" CORE=\"");
const String XDSPCompilableComponent::C_compileMIPSTag (" MIPS=\"");
const String XDSPCompilableComponent::C_compileMemoryTag (" Memory=\"");

namespace
{
    // Points the address at one parameter and answers its Taldor target string.
    const String& xaimAddress (XDSPKorvelParameterID& address, uint8 moduleType, uint8 channel, uint8 aux, uint8 id)
    {
        // The key and the control string are rebuilt only after all four bytes are in place;
        // reading the target earlier would give that of the previously aimed parameter. Callers
        // hand the result straight to a write before they aim the address again.
        address.XsetDSPModType (moduleType);
        address.XsetDSPChannelID (channel);
        address.XsetDSPAuxID (aux);
        address.XsetDSPParamID (id);
        address.XregenerateParamKey();
        address.XupdateKorvelControlString();
        return address.XgetProtocolTargetString();
    }

    // The Taldor pair applies when the device type is Taldor, the Cabrelon pair otherwise. They
    // are compared with running counts that the caller passes in by reference, so the counts can
    // carry on from one module to the next.
    constexpr unsigned int C_taldorParameterLimit = 16384;
    constexpr unsigned int C_taldorDynamicLimit = 2048;
    constexpr unsigned int C_cabrelonParameterLimit = 4094;
    constexpr unsigned int C_cabrelonDynamicLimit = 1024;
}

XDSPCompilableComponent::XDSPCompilableComponent() = default;
XDSPCompilableComponent::~XDSPCompilableComponent() = default;

// The cached pointer is replaced on every call, also by null when no definition is found. Methods
// here therefore call this and test the result instead of relying on a pointer kept from an
// earlier call.
XDSPModuleDefinition* XDSPCompilableComponent::xrefreshModuleDefinition()
{
    moduleDefinition = xgetDSPModuleDefinition();
    return moduleDefinition;
}

// The definition is looked up last, once the base class has put its own state in order.
void XDSPCompilableComponent::XobjectInitialize()
{
    coreNumber = 0;
    figures = {};
    hardwareInputs = 0;
    hardwareOutputs = 0;
    XDSPModuleComponent::XobjectInitialize();
    xrefreshModuleDefinition();
}

// The base class copies first, so a target of another type has already received the base part when
// the type check fails. Of the figures just the percentages are carried over; the absolute MIPS
// and memory of the copy stay as they were until XcalculateModuleResource runs on it.
void XDSPCompilableComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDSPModuleComponent::XobjectClone (target, flag);
    auto* module = dynamic_cast<XDSPCompilableComponent*> (target);
    if (module == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::XobjectClone: Invalid object type!");
        return;
    }
    module->coreNumber = coreNumber;
    module->figures.mipsPercentage = figures.mipsPercentage;
    for (int k = 0; k < KorvelDSPMemoryTypeCount; ++k)
        module->figures.memoryPercentage[k] = figures.memoryPercentage[k];
}

// Accepts 0 to C_maxCoreCount - 1. A refused number is logged and the former core stays in force.
bool XDSPCompilableComponent::XsetDSPCore (unsigned int core)
{
    // The core number indexes the per-core counts and netlist sections of a compile.
    if (core >= C_maxCoreCount)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::XsetDSPCore: Invalid core number :" + String (core));
        return false;
    }
    coreNumber = core;
    return true;
}

// The base attributes are loaded before the core is checked, so a bad core number returns false
// with the base part already changed, while core and figures keep their former values.
bool XDSPCompilableComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XDSPModuleComponent::XloadXMLAttribute (element))
        return false;

    // Read as a signed number so that a negative one is caught before the cast to unsigned. A
    // missing attribute gives core 0.
    const int core = element->getIntAttribute ("CORE", 0);
    if (core < 0 || ! XsetDSPCore ((unsigned int) core))
    {
        XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::XloadXMLAttribute: Invalid core number :" + String (core));
        return false;
    }
    figures.mipsPercentage = element->getDoubleAttribute ("MIPS", 0.0);

    // The list is matched by position: "12.5 3" sets entries 0 and 1 and leaves the others as they
    // were. Surplus numbers are ignored, and repeated blanks do not shift positions because empty
    // tokens are dropped.
    StringArray tokens;
    tokens.addTokens (element->getStringAttribute ("Memory"), " \t\r\n", "");
    tokens.removeEmptyStrings();
    for (int k = 0; k < jmin (tokens.size(), (int) KorvelDSPMemoryTypeCount); ++k)
        figures.memoryPercentage[k] = tokens[k].getDoubleValue();
    return true;
}

bool XDSPCompilableComponent::XupdateXMLAttribute (FileOutputStream* stream, bool, bool)
{
    // Every module of a project passes here: its whole opening tag is gathered and written once.
    XXMLPieces pieces;
    // The chain stops at the first piece that fails, and then writeTo is not reached. The base
    // attributes come first, followed by core, MIPS and memory.
    return xgatherDSPModuleAttributes (pieces, stream) && pieces.appendTaggedNumber (C_compileCoreTag, coreNumber)
        && pieces.appendTaggedDouble (C_compileMIPSTag, figures.mipsPercentage)
        && pieces.appendTaggedDoubles (C_compileMemoryTag, figures.memoryPercentage, std::size (figures.memoryPercentage))
        && pieces.writeTo (stream);
}

// Adds the compile results to the base class's properties.
bool XDSPCompilableComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XDSPModuleComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    // The core is shown counting from one: core 0 appears as 1. The stored number stays
    // zero-based.
    list.XaddPropertyData ((KorvelPropertyID) 60, true, var ((int) coreNumber + 1));
    list.XaddPropertyData ((KorvelPropertyID) 61, true, var (figures.mipsPercentage));
    // Memory types take consecutive property IDs from 62 upward, so the IDs from 62 to 62 +
    // KorvelDSPMemoryTypeCount - 1 are occupied and a further property needs one outside that
    // range.
    for (int k = 0; k < KorvelDSPMemoryTypeCount; ++k)
        list.XaddPropertyData ((KorvelPropertyID) (62 + k), true, var (figures.memoryPercentage[k]));
    return true;
}

// Listeners are told about the resources only after a successful rebuild, since the number of
// connections enters the pin count and the groups enter the cost.
bool XDSPCompilableComponent::XreConstructIOPointsFromDefinition()
{
    if (! XDSPModuleComponent::XreConstructIOPointsFromDefinition())
        return false;
    xinvokeResourceChangedRequest();
    return true;
}

// Like the other yes-or-no queries below, this answers false when there is no definition, so false
// does not prove that a definition was consulted.
bool XDSPCompilableComponent::XisSource()
{
    auto* definition = xrefreshModuleDefinition();
    return definition != nullptr && definition->XisSource();
}

bool XDSPCompilableComponent::XisOutput()
{
    auto* definition = xrefreshModuleDefinition();
    return definition != nullptr && definition->XisOutput();
}

bool XDSPCompilableComponent::XisLimitedObject()
{
    auto* definition = xrefreshModuleDefinition();
    return definition != nullptr && definition->XisLimitedInstanceObject();
}

// Gives 0 without a definition, which a caller cannot tell from a limit of 0 set by the definition
// itself.
int XDSPCompilableComponent::XgetModulePerCoreLimit (KorvelDSPType type)
{
    auto* definition = xrefreshModuleDefinition();
    return definition != nullptr ? definition->XgetPerCoreLimitCount (type) : 0;
}

bool XDSPCompilableComponent::XisSingleMIPs (KorvelDSPType type)
{
    auto* definition = xrefreshModuleDefinition();
    return definition != nullptr && definition->XisSingleMIPs (type);
}

int XDSPCompilableComponent::XgetSingleMIPsGroup (KorvelDSPType type)
{
    auto* definition = xrefreshModuleDefinition();
    return definition != nullptr ? definition->XgetSingleMIPsGroup (type) : 0;
}

int XDSPCompilableComponent::XgetSingleDMGroup (KorvelDSPType type)
{
    auto* definition = xrefreshModuleDefinition();
    return definition != nullptr ? definition->XgetSingleDMGroup (type) : 0;
}

// Null without a definition, so the caller must test the pointer before it reads through it.
const int* XDSPCompilableComponent::XgetSingleDMBase (KorvelDSPType type)
{
    auto* definition = xrefreshModuleDefinition();
    return definition != nullptr ? definition->XgetSingleDMBase (type) : nullptr;
}

// Gathers the answers of the single queries above with one definition lookup instead of one for
// each. Without a definition the traits keep their initial values.
XModuleCoreTraits XDSPCompilableComponent::XgetCoreTraits (KorvelDSPType type)
{
    XModuleCoreTraits traits;
    if (auto* definition = xrefreshModuleDefinition())
    {
        traits.limited = definition->XisLimitedInstanceObject();
        traits.perCoreLimit = definition->XgetPerCoreLimitCount (type);
        traits.singleMIPs = definition->XisSingleMIPs (type);
        traits.singleMIPsGroup = definition->XgetSingleMIPsGroup (type);
        traits.singleDMBase = definition->XgetSingleDMBase (type);
        traits.singleDMGroup = definition->XgetSingleDMGroup (type);
    }
    return traits;
}

//==============================================================================
void XDSPCompilableComponent::XcalculateModuleResource (unsigned int coreMIPS, unsigned int* coreMemory,
                                                        KorvelDSPSamplingRate rate)
{
    // Without a definition the method logs and returns, and the figures keep their last values;
    // there is no return value to tell the caller.
    auto* definition = xrefreshModuleDefinition();
    if (definition == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::XcalculateModuleResource: Connot obtain module definition!");
        return;
    }

    // The cost depends on this module's device type, groups, bands and the sampling rate, so after
    // a change to one of them the figures are out of date until this runs again. The result goes
    // into the member figures, from which XgetModuleResource and the saved attributes read.
    XDSPModuleCost::XShape shape;
    shape.dspType = (int) XgetDSPDeviceType();
    shape.inGroups = XgetNumberOfInGroup();
    shape.outGroups = XgetNumberOfOutGroup();
    shape.bands = XgetNumberOfFrequencyBand();
    shape.rate = rate;
    XDSPModuleCost::Xcalculate (*definition, shape, coreMIPS, coreMemory, figures);
}

// Reports the absolute figures, not the percentages. The memory pointer may be null when only MIPS
// is wanted; otherwise it must have room for KorvelDSPMemoryTypeCount entries.
void XDSPCompilableComponent::XgetModuleResource (unsigned int& mips, unsigned int* memory) const
{
    mips = figures.mips;
    if (memory != nullptr)
        for (int k = 0; k < KorvelDSPMemoryTypeCount; ++k)
            memory[k] = figures.memory[k];
}

uint16 XDSPCompilableComponent::XgetIOPinCount() const noexcept
{
    return XDSPModuleCost::XgetIOPinCount (XgetNumberOfInputConnection(), XgetNumberOfOutputConnection());
}

// Builds the word that names a buffer: type 0 is audio, any other type is logic and gets the top
// bit. Logic buffer 5 becomes 0x8005. Numbers below 0x1000 are never remapped, even when remap is
// set.
uint16 XDSPCompilableComponent::XgetBufferWord (int ioType, uint16 buffer, bool remap, const HashMap<short, short>& audioMap,
                                                const HashMap<short, short>& logicMap)
{
    const bool audio = ioType == 0;
    const uint16 logicBit = audio ? 0 : 0x8000;
    if (! remap || buffer < 0x1000)
        return (uint16) (buffer | logicBit);

    // From 0x1000 upward the new number comes from the map of the buffer's own kind. If 0x1003 is
    // mapped to 7, the word is 0x0007 for audio and 0x8007 for logic. A buffer the map lacks gets
    // number 0.
    const auto& map = audio ? audioMap : logicMap;
    const auto key = (short) buffer;
    const uint16 number = map.contains (key) ? (uint16) map[key] : 0;
    return (uint16) (number | logicBit);
}

// Hands out consecutive numbers in order of first appearance. With next at 20, a new buffer gets
// 20 and next becomes 21; meeting the same buffer again changes nothing, so all users of one
// buffer share one number. The key is cast to short exactly as in XgetBufferWord, and both casts
// must stay alike or lookups would miss.
void XDSPCompilableComponent::XassignNewBufferNumber (HashMap<short, short>& map, uint16 buffer, uint16& next)
{
    const auto key = (short) buffer;
    if (map.contains (key))
        return;
    map.set (key, (short) next);
    ++next;
}

//==============================================================================
bool XDSPCompilableComponent::xresetForCompile (uint16& moduleCount, uint16& ioPinCount)
{
    // Tested before the counters are touched, so a module without a definition is not counted.
    if (xrefreshModuleDefinition() == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::XcompileInitialization: Connot obtain module definition!");
        return false;
    }

    ++moduleCount;
    ioPinCount = (uint16) (ioPinCount + XgetIOPinCount());

    // -1 stands for a hop count not yet found. XfillInSequenceArray compares for equality, so a
    // module left at -1 is not entered for any hop count from 0 upward.
    outputHopCount = -1;
    highestInputHopCount = 0;
    hopCountKnown = false;
    compiled = false;
    readyForAssignment = false;
    inputBuffersReleased = false;
    figures = {};

    // Every point and wire starts the run without hop count or buffer.
    const auto resetPoints = [] (Array<XIO*>& points, int count, const char* sizeMessage)
    {
        // A wrong array size is logged but does not end the compile. Null points and points that
        // are not compilable are passed over; only a compilable point that fails its own reset
        // makes the result false.
        if (points.size() != count)
            XLogger::Xlog (XLogLevelError, sizeMessage);
        for (auto* point : points)
            if (auto* compilable = point != nullptr ? point->XasCompilableIO() : nullptr;
                compilable != nullptr && ! compilable->XcompileInitialization())
                return false;
        return true;
    };

    XPrefetch::XprefetchObjects (xgetInputPoints(), sizeof (XCompilableIO));
    XPrefetch::XprefetchObjects (xgetOutputPoints(), sizeof (XCompilableIO));

    // A block without inputs starts the signal flow.
    if (XgetNumberOfInputConnection() == 0)
        hopCountKnown = true;
    else if (! resetPoints (xgetInputPoints(), XgetNumberOfInputConnection(),
                            "XDSPCompilableComponent::XcompileInitialization: Input point array size invalid"))
        return false;

    return resetPoints (xgetOutputPoints(), XgetNumberOfOutputConnection(),
                        "XDSPCompilableComponent::XcompileInitialization: Output point array size invalid");
}

bool XDSPCompilableComponent::XcompileInitialization (uint16& moduleCount, uint16& ioPinCount)
{
    return xresetForCompile (moduleCount, ioPinCount);
}

bool XDSPCompilableComponent::XupdateModuleCountAndIOPin (uint16* moduleCounts, uint16* ioPinCounts)
{
    // The core number came from a file; the arrays have one entry per core.
    if (coreNumber >= C_maxCoreCount)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::XupdateModuleCountAndIOPin: Invalid core number :" + String (coreNumber));
        return false;
    }
    // Both arrays are indexed by core and must have C_maxCoreCount entries. The caller clears
    // them, as this only adds to them.
    ++moduleCounts[coreNumber];
    ioPinCounts[coreNumber] = (uint16) (ioPinCounts[coreNumber] + XgetIOPinCount());
    return true;
}

// True means no error, not that the module was entered: with outputHopCount 3, a call for hop
// count 2 returns true and leaves the sequence alone. False comes only from a failed buffer
// assignment.
bool XDSPCompilableComponent::XfillInSequenceArray (int hopCount, Array<XDSPCompilableComponent*>& sequence, int& count,
                                                    uint16& audioHighMark, uint16& logicHighMark)
{
    return hopCount != outputHopCount || xenterSequence (hopCount, sequence, count, audioHighMark, logicHighMark);
}

bool XDSPCompilableComponent::xenterSequence (int hopCount, Array<XDSPCompilableComponent*>& sequence, int& count,
                                              uint16& audioHighMark, uint16& logicHighMark)
{
    // The module is counted and added before its buffers are assigned, so after a failed
    // assignment it is still in the sequence and the count. The sequence only refers to the
    // module.
    ++count;
    readyForAssignment = true;
    sequence.add (this);
    return XassignIOBuffer (hopCount, audioHighMark, logicHighMark);
}

//==============================================================================
int XDSPCompilableComponent::xgetChannelBound()
{
    // Gives the channel count the parameter walk is based on. A Taldor module uses its input
    // groups, with 1 as the least.
    const int inGroups = XgetNumberOfInGroup();
    int bound = 0;
    switch (XgetDSPDeviceType())
    {
        case KorvelDSPTypeTaldor:
            bound = inGroups > 0 ? inGroups : 1;
            break;
        case KorvelDSPTypeCabrelon:
        {
            // A physical count is taken only when it is positive and differs from the number of
            // connections, inputs before outputs. With 8 input connections and 4 physical inputs
            // the bound is 4; if both sides agree with their connections, the input groups decide
            // as for Taldor.
            const int physicalIn = XgetPhysicalInputConnection();
            const int physicalOut = XgetPhysicalOutputConnection();
            if (physicalIn != XgetNumberOfInputConnection() && physicalIn > 0)
                bound = physicalIn;
            else if (physicalOut != XgetNumberOfOutputConnection() && physicalOut > 0)
                bound = physicalOut;
            else
                bound = inGroups > 0 ? inGroups : 1;
            break;
        }
        default:
            return 0;
    }
    // The physical counts come from the device: the channel byte names at most 255 channels.
    return jmin (bound, (int) C_maxChannelCount);
}

// Output groups win over frequency bands: 2 groups and 5 bands give 2, no groups and 5 bands give
// 5, neither gives 1. The cap keeps the aux index within its byte when the walk casts it.
int XDSPCompilableComponent::xgetAuxBound() const noexcept
{
    const int outGroups = XgetNumberOfOutGroup();
    const int bands = XgetNumberOfFrequencyBand();
    const int bound = outGroups > 0 ? outGroups : (bands > 0 ? bands : 1);
    return jmin (bound, (int) C_maxAuxCount);
}

// Calls visit for each parameter whose duplication policy applies at the current position, and
// ends with false as soon as visit returns false. A visitor that merely wants to skip a parameter
// must therefore return true.
template <typename Visit>
bool XDSPCompilableComponent::xwalkParameters (const XDSPModuleDefinition& definition, const char* logPrefix, Visit&& visit)
{
    const int channelBound = xgetChannelBound();
    const int auxBound = xgetAuxBound();

    // Every channel and aux visits the same parameters: each definition is looked up once.
    struct XVisited
    {
        uint8 id;
        XDSPParameterDefinition* parameter;
        int policy;
    };
    // The definition's ID list sets the innermost order of the walk, so changing that list changes
    // the order of the entries in the images.
    const auto& ids = definition.XgetParameterIDList();
    std::vector<XVisited> parameters;
    parameters.reserve ((size_t) ids.size());
    for (auto id : ids)
    {
        auto* parameter = definition.XgetDSPParameterDefinition (id);
        parameters.push_back ({ id, parameter, parameter != nullptr ? parameter->XgetDuplicationPolicy() : 0 });
    }

    // Channel is the outer loop, then aux, then parameter. The channel loop includes the bound
    // itself: a bound of 2 and 3 aux give 3 x 3 = 9 passes over the list. The policy decides which
    // positions count and may set the channel byte, so i and channel can differ.
    for (int i = 0; i <= channelBound; ++i)
        for (int j = 0; j < auxBound; ++j)
            for (const auto& entry : parameters)
            {
                // A missing definition skips the parameter and does not fail the walk. The line is
                // logged on every pass, so 9 passes give 9 lines for one ID.
                if (entry.parameter == nullptr)
                {
                    XLogger::Xlog (XLogLevelError, String (logPrefix) + "Not able to locate parameter Definition for ID:" + String ((int) entry.id));
                    continue;
                }
                uint8 channel = 0;
                if (! xisPolicyWrittenAt (entry.policy, i, channelBound, j, channel))
                    continue;
                if (! visit (*entry.parameter, entry.id, i, channel, (uint8) j))
                    return false;
            }
    return true;
}

bool XDSPCompilableComponent::XwriteNetlistParam (unsigned int& parameterCount, unsigned int& dynamicCount,
                                                  XDSPKorvelNetlist* netlist)
{
    auto* definition = xrefreshModuleDefinition();
    if (definition == nullptr || netlist == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::XwriteNetlistParam: Cannot obtain Module Definition. Netlist build failed");
        return false;
    }

    const auto type = XgetDSPDeviceType();
    // At most one of the two pointers is set, and only when device type and netlist class agree.
    // The code below picks the output format by testing them.
    auto* taldor = type == KorvelDSPTypeTaldor ? dynamic_cast<XDSPTaldorNetlist*> (netlist) : nullptr;
    auto* cabrelon = type == KorvelDSPTypeCabrelon ? dynamic_cast<XDSPCabrelonNetlist*> (netlist) : nullptr;
    const unsigned int parameterLimit = type == KorvelDSPTypeTaldor ? C_taldorParameterLimit : C_cabrelonParameterLimit;
    const unsigned int dynamicLimit = type == KorvelDSPTypeTaldor ? C_taldorDynamicLimit : C_cabrelonDynamicLimit;

    const uint16 componentID = XgetComponentID();
    XDSPKorvelParameterID address;
    if (type == KorvelDSPTypeTaldor)
    {
        address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
        // The block's part of every target stays the same through the walk.
        address.XsetModulePermID (componentID);
        address.XsetModuleDefinitionName (definition->XgetDefinitionName());
    }

    const bool walked = xwalkParameters (*definition, "XDSPCompilableComponent::XwriteNetlistParam: ",
        [&] (XDSPParameterDefinition& parameter, uint8 id, int i, uint8 channel, uint8 aux)
        {
            // Parameters left out here return true to keep the walk going and do not count against
            // the limits. The hardware tests use the walk position i, not the channel byte. With 4
            // hardware inputs, microphone preamp parameters pass at positions 0 to 3 and USB
            // control parameters at 0 and 2; with none, neither kind is written.
            if (! parameter.XisCurrentValueParameter()
                || (parameter.XisHWMicPreParameter() && i >= hardwareInputs)
                || (parameter.XisHWLogicOutParameter() && i >= hardwareOutputs)
                || (parameter.XisHWUSBControlParameter() && (i >= hardwareInputs || (i & 1) != 0)))
                return true;

            if (parameterCount++ > parameterLimit)
                return false;

            const uint8 moduleType = parameter.XgetModType();
            var value;
            // A parameter the module holds no value for is still written, with the definition's
            // default.
            if (! XgetCurrentValue (moduleType, channel, aux, id, value))
                value = parameter.XgetDefaultRawValue();
            const int number = (int) value;

            if (cabrelon != nullptr)
            {
                // The fields of one entry go out in this fixed order. A refusal in the middle ends
                // the build with the earlier fields already written, so a netlist must not be used
                // after a false result.
                if (! (cabrelon->XwriteModuleNumber (componentID) && cabrelon->XwriteModTye (moduleType)
                       && cabrelon->XwriteChannelNumber (channel) && cabrelon->XwriteAuxNumber (aux)
                       && cabrelon->XwriteParamNumber (id) && cabrelon->XwriteDefaultValue (number)))
                    return false;
            }
            else if (taldor != nullptr)
            {
                // Integers are passed as numbers and all other types as text. The value type also
                // selects the processor type in the address, which has to be set before
                // xaimAddress builds the target.
                const auto valueType = parameter.XgetDefaultValueType();
                const auto processorType = valueType == KorvelValueDataTypeBinary ? XTaldorProcessTypeBinary : XTaldorProcessTypeDSP;
                // Only a change of the processor type touches the target before it is aimed.
                if (address.XgetTaldorProcessorType() != processorType)
                    address.XsetTaldorProcessorType (processorType);
                const String& target = xaimAddress (address, moduleType, channel, aux, id);

                bool written = false;
                if (valueType == KorvelValueDataTypeInteger)
                    written = taldor->XwriteParameterTarget (target, number);
                else
                {
                    String text = XUtility::XconvertVarDataValueToString (value, valueType);
                    // An empty text is replaced by a single blank, so the target never receives an
                    // empty string.
                    if (text.isEmpty())
                        text = " ";
                    written = taldor->XwriteParameterTarget (target, text);
                }
                if (! written)
                    return false;
            }
            else
            {
                XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::XwriteNetlistParam: Cannot determine what netlist to write to");
                return false;
            }

            // Values the device reads back itself count against the dynamic limit.
            return ! ((moduleType == 1 || moduleType == 5 || moduleType == 9) && dynamicCount++ > dynamicLimit);
        });
    if (! walked)
        return false;

    // The IDs follow after all parameters of the module, and only a Cabrelon netlist also gets the
    // definition name.
    if (! netlist->XwritePermID (componentID) || ! netlist->XwriteDynamicID (XgetCompiledDynamicID())
        || (cabrelon != nullptr && ! cabrelon->XwriteModuleName (definition->XgetDefinitionName())))
    {
        XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::XwriteNetlistParam: Cannot write module ID or name. Netlist build failed");
        return false;
    }
    return true;
}

// Writes this module's share of one preset, with the same walk as the netlist but only for
// parameters that support presets. A preset this module does not hold is no error.
bool XDSPCompilableComponent::XwritePresetData (uint16 presetID, XDSPKorvelPreset* preset)
{
    auto* definition = xrefreshModuleDefinition();
    if (definition == nullptr || preset == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::XwritePresetData: Cannot obtain Module Definition. Preset build failed");
        return false;
    }

    const auto type = XgetDSPDeviceType();
    auto* taldor = type == KorvelDSPTypeTaldor ? dynamic_cast<XDSPTaldorPreset*> (preset) : nullptr;
    auto* cabrelon = type == KorvelDSPTypeCabrelon ? dynamic_cast<XDSPCabrelonPreset*> (preset) : nullptr;
    // Null when the module has no such preset; every parameter then takes the path for a missing
    // value.
    auto* values = XhasPresetDefined (presetID) ? XgetPreset (presetID) : nullptr;

    XDSPKorvelParameterID address;
    if (type == KorvelDSPTypeTaldor)
    {
        address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
        address.XsetModulePermID (XgetComponentID());
        address.XsetModuleDefinitionName (definition->XgetDefinitionName());
    }

    return xwalkParameters (*definition, "XDSPCompilableComponent::XwritePresetData: ",
        [&] (XDSPParameterDefinition& parameter, uint8 id, int, uint8 channel, uint8 aux)
        {
            if (! parameter.XisCurrentValueParameter() || ! parameter.XsupportPresetSetting())
                return true;

            const uint8 moduleType = parameter.XgetModType();
            var value;
            // A stored value is written in either format. For a missing one, Taldor entries are
            // simply left out because each names its target, while Cabrelon entries carry no
            // address and are told apart by position, so a disabled entry has to fill the place or
            // the following values would move up.
            if (values != nullptr && values->XgetValue (moduleType, channel, aux, id, value))
            {
                if (cabrelon != nullptr)
                    return cabrelon->XwriteNextPresetValue (presetID, (int) value);
                if (taldor != nullptr)
                {
                    return taldor->XwriteNextPresetValue (presetID, xaimAddress (address, moduleType, channel, aux, id),
                                                          (int) value);
                }
                return true;
            }
            // The Cabrelon image keeps one entry for every parameter visited.
            return cabrelon == nullptr || cabrelon->XwriteNextDisabledPresetValue (presetID);
        });
}
