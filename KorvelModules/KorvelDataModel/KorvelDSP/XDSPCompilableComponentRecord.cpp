#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableIO.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIO.h"
#include "KorvelID/XDSPKorvelNetlist.h"
#include "KorvelID/XUniqueAudioIOBufferID.h"
#include "KorvelID/XUniqueLogicIOBufferID.h"
#include "KorvelUtility/XLogger.h"

/*  The block's module record in its core's netlist section, and the renumbering of its output
    buffers that comes before the records on a processor with more than one core. */

namespace
{
    constexpr uint16 C_logicBit = 0x8000;
    // The IO types a record holds, in the order it visits them.
    constexpr int C_recordIOTypes[] = { KorvelIOTypeLocalAudio, KorvelIOTypeLocalLogic, KorvelIOTypeLocalControl };
    // Channels of an expander's network IO: audio and logic after the first 64, control after 320.
    constexpr int C_expanderChannelBase = 64;
    constexpr int C_expanderControlChannelBase = 320;

    const String C_recordLog ("XDSPCompilableComponent::XwriteNetlistData: ");

    bool xisAudio (int ioType) noexcept    { return ioType == KorvelIOTypeLocalAudio; }

    XCompilableIO* xcompilablePoint (XIO* point) noexcept
    {
        return point != nullptr ? point->XasCompilableIO() : nullptr;
    }
}

//==============================================================================
bool XDSPCompilableComponent::xgetHardwareWord (int ioType, bool output, int repetition, int pointIndex, bool networkIO,
                                                bool expanderNetworkIO, uint16& word)
{
    const auto type = XgetDSPDeviceType();
    const bool audio = xisAudio (ioType);
    const uint16 logicBit = audio ? 0 : C_logicBit;

    if (type == KorvelDSPTypeTaldor && expanderNetworkIO)
    {
        word = (uint16) (repetition + (ioType == KorvelIOTypeLocalControl ? C_expanderControlChannelBase : C_expanderChannelBase));
        return true;
    }

    if (type != KorvelDSPTypeCabrelon && type != KorvelDSPTypeTaldor)
    {
        XLogger::Xlog (XLogLevelError, C_recordLog + "Invalid DSP device Type:" + String ((int) type));
        return false;
    }

    auto* audioPool = C_audioIOBufferSequencePtr;
    auto* logicPool = C_logicIOBufferSequencePtr;
    if ((audio && audioPool == nullptr) || (! audio && logicPool == nullptr))
    {
        XLogger::Xlog (XLogLevelError, C_recordLog + "No IO buffer allocator for the hardware channels");
        return false;
    }

    uint16 id = XIOBufferIDSpace::C_invalidID;
    if (type == KorvelDSPTypeCabrelon)
    {
        // The family's physical channels are handed out in order as the records are written.
        if (audio)
            id = output ? (networkIO ? audioPool->XgetNextNetworkOutputID() : audioPool->XgetNextAnalogOutputID())
                        : (networkIO ? audioPool->XgetNextNetworkInputID() : audioPool->XgetNextAnalogInputID());
        else
            id = output ? logicPool->XgetNextLogicOutputID() : logicPool->XgetNextLogicInputID();
    }
    else
    {
        // The card channel wired to the block's hardware point beside this one; an unwired
        // channel reads or feeds the empty pin.
        auto* hardware = dynamic_cast<XDSPPhysicalIO*> (output ? XgetOutputPoint (pointIndex) : XgetInputPoint (pointIndex));
        if (hardware != nullptr)
            id = output ? hardware->XgetOutputLinkPhysicalCardIOBuffer() : hardware->XgetInputLinkPhysicalCardIOBuffer();

        if (id == XDSPPhysicalIO::C_noIOBuffer)
        {
            if (audio)
                id = output ? audioPool->XgetEmptyOutputPinID() : audioPool->XgetEmptyInputPinID();
            else
                id = output ? logicPool->XgetEmptyOutputPinID() : logicPool->XgetEmptyInputPinID();
        }
    }

    // 0xFFFF is no channel: a pool with none left would tie every such point to one number.
    if (id == XIOBufferIDSpace::C_invalidID)
    {
        XLogger::Xlog (XLogLevelError, C_recordLog + "No hardware channel left for point #" + String (pointIndex)
                                           + " of module " + String (XgetComponentID()));
        return false;
    }

    word = (uint16) (id | logicBit);
    return true;
}

uint16 XDSPCompilableComponent::XwriteNetlistData (XDSPKorvelNetlist* netlist, bool remap, HashMap<short, short>& audioMap,
                                                   HashMap<short, short>& logicMap)
{
    if (netlist == nullptr)
    {
        XLogger::Xlog (XLogLevelError, C_recordLog + "null netlist parameter");
        return 0;
    }

    auto* definition = xrefreshModuleDefinition();
    if (definition == nullptr)
    {
        XLogger::Xlog (XLogLevelError, C_recordLog + "Cannot obtain Module Definition. Netlist build failed");
        return 0;
    }

    const uint32 core = coreNumber;
    const bool physicalIO = definition->XisPhysicalIO();
    const int inputCount = XgetNumberOfInputConnection();
    const int outputCount = XgetNumberOfOutputConnection();
    const auto write = [netlist, core] (int word) { netlist->XwriteBinaryDataArray (core, (uint16) word); };

    write ((int) definition->XgetDefinitionID());
    write (definition->XisSource() && physicalIO ? outputCount : inputCount);
    write (definition->XisOutput() && physicalIO ? inputCount : outputCount);
    write (XgetNumberOfFrequencyBand());

    // The words of one point, or false (logged) when the point at the running index is not of the
    // type the layout puts there.
    const auto writePoint = [&] (bool output, int index, int ioType)
    {
        auto* point = xcompilablePoint (output ? XgetOutputPoint (index) : XgetInputPoint (index));
        if (index >= (output ? outputCount : inputCount) || point == nullptr || point->XgetIOIDPtr().XgetPointType() != ioType)
        {
            XLogger::Xlog (XLogLevelError, C_recordLog + (output ? "unmatch Output point type:" : "unmatch Input point type:")
                                               + String (ioType));
            return false;
        }
        write (XgetBufferWord (ioType, point->XgetPointIOBuffer(), remap, audioMap, logicMap));
        return true;
    };

    const int inGroups = XgetNumberOfInGroup();
    const int outGroups = XgetNumberOfOutGroup();
    int inputIndex = 0;
    int outputIndex = 0;
    for (int group = 0; group < KorvelIOGroupCount; ++group)
    {
        if (! definition->XgroupHasPoint (group))
            continue;

        const int repetitions = group == KorvelIOGroupInput ? inGroups : group == KorvelIOGroupOutput ? outGroups : 1;
        const bool hardware = physicalIO && group == KorvelIOGroupInput;
        for (int r = 0; r < repetitions; ++r)
        {
            for (const bool output : { false, true })
            {
                for (const int ioType : C_recordIOTypes)
                {
                    if (! definition->XtypeHasPoint (ioType))
                        continue;

                    const int dimension = definition->XgetDimension (group, ioType, output ? KorvelIOBehaviorOutput
                                                                                            : KorvelIOBehaviorInput);
                    for (int d = 0; d < dimension; ++d)
                    {
                        int& index = output ? outputIndex : inputIndex;
                        uint16 word = 0;
                        // An input's hardware word follows it; an output's comes before it.
                        if (hardware && output)
                        {
                            if (! xgetHardwareWord (ioType, false, r, index, definition->XisNetworkIO(),
                                                    definition->XisXIONetworkIO(), word))
                                return 0;
                            write (word);
                        }
                        if (! writePoint (output, index, ioType))
                            return 0;
                        if (hardware && ! output)
                        {
                            if (! xgetHardwareWord (ioType, true, r, index, definition->XisNetworkIO(),
                                                    definition->XisXIONetworkIO(), word))
                                return 0;
                            write (word);
                        }
                        ++index;
                    }
                }
            }
        }
    }

    if (netlist->XgetNetlistPos (core) % 4 != 0)
        write (0);
    return netlist->XgetNetlistPos (core);
}

//==============================================================================
void XDSPCompilableComponent::xremapOutputBuffers (bool interCoreOnly, const char* operation, HashMap<short, short>& audioMap,
                                                   uint16& audioNext, HashMap<short, short>& logicMap, uint16& logicNext)
{
    for (int i = 0; i < XgetNumberOfOutputConnection(); ++i)
    {
        auto* point = xcompilablePoint (XgetOutputPoint (i));
        if (point == nullptr || ! point->XisConnected() || (interCoreOnly && ! point->XisConnectedToDifferentCore (coreNumber)))
            continue;

        const int ioType = point->XgetIOIDPtr().XgetPointType();
        if (xisAudio (ioType))
            XassignNewBufferNumber (audioMap, point->XgetPointIOBuffer(), audioNext);
        else if (ioType == KorvelIOTypeLocalLogic || ioType == KorvelIOTypeLocalControl)
            XassignNewBufferNumber (logicMap, point->XgetPointIOBuffer(), logicNext);
        else
            XLogger::Xlog (XLogLevelError, String ("XDSPCompilableComponent::") + operation + ": Invalid point type!");
    }
}

void XDSPCompilableComponent::XreMapInterCoreIOBuffers (HashMap<short, short>& audioMap, uint16& audioNext,
                                                        HashMap<short, short>& logicMap, uint16& logicNext)
{
    xremapOutputBuffers (true, "XreMapInterCoreIOBuffers", audioMap, audioNext, logicMap, logicNext);
}

void XDSPCompilableComponent::XreMapOtherIOBuffers (HashMap<short, short>& audioMap, uint16& audioNext,
                                                    HashMap<short, short>& logicMap, uint16& logicNext)
{
    xremapOutputBuffers (false, "XreMapOtherIOBuffers", audioMap, audioNext, logicMap, logicNext);
}
