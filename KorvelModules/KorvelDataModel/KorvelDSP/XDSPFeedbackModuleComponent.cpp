#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPFeedbackModuleComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableIO.h"
#include "KorvelID/XDSPKorvelNetlist.h"
#include "KorvelUtility/XLogger.h"

bool XDSPFeedbackModuleComponent::XcheckLinkLoop (XComponent*, bool, int)
{
    // Its outputs start a new pass: a wire back into it closes no loop.
    return true;
}

bool XDSPFeedbackModuleComponent::XcompileInitialization (uint16& moduleCount, uint16& ioPinCount)
{
    countOnFirstCore = true;
    writeSourceRecord = true;
    // Once as the source on core 0, once as the sink on core 1.
    const bool first = XDSPCompilableComponent::XcompileInitialization (moduleCount, ioPinCount);
    const bool second = XDSPCompilableComponent::XcompileInitialization (moduleCount, ioPinCount);
    return first && second;
}

bool XDSPFeedbackModuleComponent::XupdateModuleCountAndIOPin (uint16* moduleCounts, uint16* ioPinCounts)
{
    const int core = countOnFirstCore ? 0 : 1;
    countOnFirstCore = ! countOnFirstCore;
    ++moduleCounts[core];
    ioPinCounts[core] = (uint16) (ioPinCounts[core] + XgetNumberOfInputConnection() + XgetNumberOfOutputConnection() + 1);
    return true;
}

bool XDSPFeedbackModuleComponent::XcompileObject()
{
    if (compiled)
        return true;

    // Whatever feeds it, its outputs start at the first level.
    if (! xfindHighestInputHopCount())
        return false;
    return xcompileDownstream (1);
}

bool XDSPFeedbackModuleComponent::XfillInSequenceArray (int hopCount, Array<XDSPCompilableComponent*>& sequence, int& count,
                                                        uint16& audioHighMark, uint16& logicHighMark)
{
    // At the first level as the source whatever its own level, then at its own level as the sink.
    if (hopCount == 1)
        return xenterSequence (hopCount, sequence, count, audioHighMark, logicHighMark);
    return XDSPCompilableComponent::XfillInSequenceArray (hopCount, sequence, count, audioHighMark, logicHighMark);
}

int XDSPFeedbackModuleComponent::XgetSequenceLevels (int (&levels)[2]) const noexcept
{
    levels[0] = 1;
    if (outputHopCount == 1)
        return 1;
    levels[1] = outputHopCount;
    return 2;
}

bool XDSPFeedbackModuleComponent::XassignIOBuffer (int hopCount, uint16& audioHighMark, uint16& logicHighMark)
{
    if (hopCount != 1 && hopCount != outputHopCount)
    {
        XLogger::Xlog (XLogLevelError, "XDSPFeedbackModuleComponent::XassignIOBuffer: coding logic issue. Calling assign IO buffer at wrong hop count!");
        return false;
    }

    if (! readyForAssignment)
    {
        XLogger::Xlog (XLogLevelError, "XDSPFeedbackModuleComponent::XassignIOBuffer: Module not ready for assignment");
        return false;
    }

    if (hopCount == 1)
        return xassignOutputBuffers (audioHighMark, logicHighMark);

    if (! xassignEmptyInputBuffers (audioHighMark, logicHighMark))
        return false;
    XreleaseAllInputPointIOBuffers();
    return true;
}

void XDSPFeedbackModuleComponent::XreleaseAllInputPointIOBuffers()
{
    // The sink on core 1 reads its inputs after every other block of the run: the buffers
    // feeding them stay taken until the run ends, and so do its outputs' buffers, which the
    // source on core 0 writes before any block reads them.
}

uint16 XDSPFeedbackModuleComponent::XwriteNetlistData (XDSPKorvelNetlist* netlist, bool remap, HashMap<short, short>& audioMap,
                                                       HashMap<short, short>&)
{
    if (netlist == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPFeedbackModuleComponent::XwriteNetlistData: null netlist parameter");
        return 0;
    }

    const bool source = writeSourceRecord;
    const uint32 core = source ? 0 : 1;
    const auto write = [netlist, core] (int word) { netlist->XwriteBinaryDataArray (core, (uint16) word); };
    const int inputCount = XgetNumberOfInputConnection();

    write (C_loopBackDefinitionID);
    write (inputCount);
    write (inputCount);
    write (0);

    // Audio only: the word is the buffer's number, never with the logic bit.
    const HashMap<short, short> noLogicMap;
    const int channels = XgetNumberOfInGroup();
    for (int i = 0; i < channels; ++i)
    {
        auto* point = dynamic_cast<XCompilableIO*> (source ? XgetOutputPoint (i) : XgetInputPoint (i));
        if (point == nullptr)
        {
            // A record without the channel's words would shift every word after it.
            XLogger::Xlog (XLogLevelError, source ? "XDSPFeedbackModuleComponent::XwriteNetlistData: null output point. logic error!"
                                                  : "XDSPFeedbackModuleComponent::XwriteNetlistData: null input point. logic error!");
            return 0;
        }

        const uint16 buffer = XgetBufferWord (KorvelIOTypeLocalAudio, point->XgetPointIOBuffer(), remap, audioMap, noLogicMap);
        if (source)
            write (i + C_loopBackChannelBase);
        write (buffer);
        if (! source)
            write (i + C_loopBackChannelBase);
    }

    if (netlist->XgetNetlistPos (core) % 4 != 0)
        write (0);
    writeSourceRecord = ! writeSourceRecord;
    return netlist->XgetNetlistPos (core);
}

void XDSPFeedbackModuleComponent::XreMapInterCoreIOBuffers (HashMap<short, short>& audioMap, uint16& audioNext,
                                                            HashMap<short, short>&, uint16&)
{
    // Everything it carries crosses from core 1 to core 0, so each connected output's buffer is
    // renumbered as audio, whatever the cores of the blocks it feeds.
    for (int i = 0; i < XgetNumberOfOutputConnection(); ++i)
        if (auto* point = dynamic_cast<XCompilableIO*> (XgetOutputPoint (i)); point != nullptr && point->XisConnected())
            XassignNewBufferNumber (audioMap, point->XgetPointIOBuffer(), audioNext);
}

void XDSPFeedbackModuleComponent::XreMapOtherIOBuffers (HashMap<short, short>&, uint16&, HashMap<short, short>&, uint16&)
{
    // Its buffers were all renumbered as inter-core ones.
}
