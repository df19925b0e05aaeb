#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableIO.h"
#include "KorvelID/XUniqueAudioIOBufferID.h"
#include "KorvelID/XUniqueLogicIOBufferID.h"
#include "KorvelUtility/XLogger.h"

/*  The compile steps every compilable module takes: its hop count (its level in the processing
    order, one above the highest level among the modules that feed it) and the assignment of its
    IO buffers level by level, a buffer going back to its pool once every module reading it has
    been given its own. The points and wires pass each step on to the modules at their far ends. */

XUniqueAudioIOBufferID* XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
XUniqueLogicIOBufferID* XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;

namespace
{
    // One above the largest number the allocator holds; false (logged) when that is past 16 bits
    // or the allocator has none to tell.
    template <typename Allocator>
    bool xstartHighMark (Allocator* allocator, uint16& mark, const char* pool)
    {
        const int largest = allocator != nullptr ? static_cast<int> (allocator->XgetLargestIOBufferID()) : XCompilableIO::C_noIOBuffer;
        const int next = largest + 1;
        if (largest == XCompilableIO::C_noIOBuffer || next > 0xFFFF)
        {
            XLogger::Xlog (XLogLevelError, String ("XCompilableComponent::XgetStartHighMarks: No ") + pool + " IO buffer number left");
            return false;
        }

        mark = static_cast<uint16> (next);
        return true;
    }
}

//==============================================================================
void XCompilableComponent::XinitializeCompileEnvironment (XUniqueAudioIOBufferID* audio, XUniqueLogicIOBufferID* logic)
{
    C_audioIOBufferSequencePtr = audio;
    C_logicIOBufferSequencePtr = logic;
}

void XCompilableComponent::XcleanupCompileEnvironment()
{
    C_audioIOBufferSequencePtr = nullptr;
    C_logicIOBufferSequencePtr = nullptr;
}

bool XCompilableComponent::XgetStartHighMarks (uint16& audioHighMark, uint16& logicHighMark)
{
    return xstartHighMark (C_audioIOBufferSequencePtr, audioHighMark, "audio")
        && xstartHighMark (C_logicIOBufferSequencePtr, logicHighMark, "logic");
}

//==============================================================================
namespace
{
    XCompilableIO* xcompilablePoint (XIO* point) noexcept
    {
        return point != nullptr ? point->XasCompilableIO() : nullptr;
    }

    // The compilable points of a list, in index order, until the visit answers false.
    template <typename Visit>
    void xforEachCompilable (const XConnectivityComponent& module, bool inputs, Visit&& visit)
    {
        const int count = inputs ? module.XgetNumberOfInputConnection() : module.XgetNumberOfOutputConnection();
        for (int i = 0; i < count; ++i)
            if (auto* point = xcompilablePoint (inputs ? module.XgetInputPoint (i) : module.XgetOutputPoint (i)))
                if (! visit (*point))
                    return;
    }
}

bool XCompilableComponent::XhasNoInputConnection()
{
    bool none = true;
    xforEachCompilable (*this, true, [&none] (XCompilableIO& point) { none = ! point.XisConnected(); return none; });
    return none;
}

bool XCompilableComponent::XcompileObject()
{
    if (compiled)
        return true;

    if (! xfindHighestInputHopCount())
        return false;

    return xcompileDownstream (highestInputHopCount + 1);
}

bool XCompilableComponent::xfindHighestInputHopCount()
{
    if (XisSource())
    {
        highestInputHopCount = 0;
        hopCountKnown = true;
    }
    else if (! hopCountKnown)
    {
        highestInputHopCount = 0;
        hopCountKnown = true;
        xforEachCompilable (*this, true, [this] (XCompilableIO& point)
        {
            if (! point.XisConnected())
                return true;

            // The module feeding this input has no hop count yet: wait until it reaches us.
            const int inputHopCount = point.XgetInputHopCount();
            if (inputHopCount < 0)
            {
                hopCountKnown = false;
                return false;
            }

            highestInputHopCount = jmax (highestInputHopCount, inputHopCount);
            return true;
        });
    }

    return hopCountKnown;
}

bool XCompilableComponent::xcompileDownstream (int hopCount)
{
    outputHopCount = hopCount;
    xforEachCompilable (*this, false, [this] (XCompilableIO& point)
    {
        if (point.XisConnected())
            point.XsetOutputHopCount (outputHopCount);
        return true;
    });

    compiled = true;
    Array<uint16> visited;
    xforEachCompilable (*this, false, [this, &visited] (XCompilableIO& point)
    {
        if (point.XisConnected() && ! point.XcompileDestinationObject (visited))
            compiled = false;
        return true;
    });

    return compiled;
}

namespace
{
    // The compilable, connected input point at the index; null (logged under `where`) otherwise.
    // Every wire calls it twice a compile: the operation's name becomes a String only for a log line.
    XCompilableIO* xconnectedInput (XConnectivityComponent& module, int index, const char* where)
    {
        if (! isPositiveAndBelow (index, module.XgetNumberOfInputConnection()))
        {
            XLogger::Xlog (XLogLevelError, String ("XCompilableComponent::") + where + ": Invalid Input point index!");
            return nullptr;
        }

        auto* point = xcompilablePoint (module.XgetInputPoint (index));
        if (point == nullptr || ! point->XisConnected())
        {
            XLogger::Xlog (XLogLevelError, String ("XCompilableComponent::") + where
                                               + ": Invalid Input point or non connected input point!");
            return nullptr;
        }

        return point;
    }
}

void XCompilableComponent::XsetComponentInputHopCount (int pointIndex, int hopCount)
{
    if (auto* point = xconnectedInput (*this, pointIndex, "XsetComponentInputHopCount"))
        point->XsetInputHopCount (hopCount);
}

void XCompilableComponent::XoverwriteComponentOutputHopCount (int hopCount)
{
    outputHopCount = hopCount;
}

void XCompilableComponent::XsetComponentInputIOBuffer (int pointIndex, uint16 buffer)
{
    if (auto* point = xconnectedInput (*this, pointIndex, "XsetComponentInputIOBuffer"))
        point->XassignPointAndLinkIOBuffer (buffer);
}

//==============================================================================
bool XCompilableComponent::XassignIOBuffer (int hopCount, uint16& audioHighMark, uint16& logicHighMark)
{
    if (hopCount != outputHopCount)
        return true;

    if (! readyForAssignment)
    {
        XLogger::Xlog (XLogLevelError, "XCompilableComponent::XassignIOBuffer: Module not ready for assignment");
        return false;
    }

    if (! xassignEmptyInputBuffers (audioHighMark, logicHighMark) || ! xassignOutputBuffers (audioHighMark, logicHighMark))
        return false;

    // The outputs took theirs first, so none of them can be given one of this module's inputs.
    XreleaseAllInputPointIOBuffers();
    return true;
}

bool XCompilableComponent::xisGivenIOBuffer (const XCompilableIO& point, uint16 buffer)
{
    // A pool with nothing left answers 0xFFFF: that number is no buffer, and a module that took
    // it would share it with every other module that did, so the compile stops here.
    if (buffer != XCompilableIO::C_noIOBuffer)
        return true;

    XLogger::Xlog (XLogLevelError, "XCompilableComponent::XassignIOBuffer: No IO buffer left for point #"
                                       + String (point.XgetPointIndex()) + " of module " + String (XgetComponentID()));
    return false;
}

bool XCompilableComponent::xgivePointBuffer (XCompilableIO& point, uint16 buffer)
{
    if (! xisGivenIOBuffer (point, buffer))
        return false;

    point.XassignPointAndLinkIOBuffer (buffer);
    return true;
}

bool XCompilableComponent::xassignEmptyInputBuffers (uint16& audioHighMark, uint16& logicHighMark)
{
    bool assigned = true;
    xforEachCompilable (*this, true, [&] (XCompilableIO& point)
    {
        // A connected input already holds the buffer its source handed down the wire.
        assigned = point.XisConnected()
                || xgivePointBuffer (point, XgetEmptyInputIOBuffer (point.XgetIOIDPtr().XgetPointType(), audioHighMark, logicHighMark));
        return assigned;
    });
    return assigned;
}

bool XCompilableComponent::xassignOutputBuffers (uint16& audioHighMark, uint16& logicHighMark)
{
    bool assigned = true;
    xforEachCompilable (*this, false, [&] (XCompilableIO& point)
    {
        const int type = point.XgetIOIDPtr().XgetPointType();
        const uint16 buffer = point.XisConnected() ? XgetNextIOBuffer (type, audioHighMark, logicHighMark)
                                                   : XgetEmptyOutputIOBuffer (type, audioHighMark, logicHighMark);
        assigned = xgivePointBuffer (point, buffer);
        if (assigned && point.XisConnected())
            inputBuffersReleased = false;
        return assigned;
    });
    return assigned;
}

void XCompilableComponent::XreleaseAllInputPointIOBuffers()
{
    if (inputBuffersReleased)
        return;

    inputBuffersReleased = true;

    xforEachCompilable (*this, false, [this] (XCompilableIO& point)
    {
        if (! point.XisConnected() || point.XisPointIOBufferReleased())
            return true;

        if (point.XisAllOutputLinkReleased())
        {
            XreleaseIOBuffer (point.XgetIOIDPtr().XgetPointType(), point.XgetPointIOBuffer());
            point.XmarkPointIOBufferReleased();
        }
        else
        {
            // Someone still reads it: look again when the last of them lets go.
            inputBuffersReleased = false;
        }
        return true;
    });

    xforEachCompilable (*this, true, [] (XCompilableIO& point)
    {
        if (point.XisConnected())
        {
            point.XmarkPointIOBufferReleased();
            point.XreleasePointIOBuffer();
        }
        return true;
    });
}
