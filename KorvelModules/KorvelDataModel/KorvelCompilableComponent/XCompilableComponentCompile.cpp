#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelUtility/XLogger.h"

/*  The compile steps of a module: hop count, IO buffer assignment and release. They walk the
    compilable points and wires, which the compile core brings; until it does, the steps that
    need them log that they are not built and change nothing. */

XUniqueAudioIOBufferID* XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
XUniqueLogicIOBufferID* XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;

namespace
{
    void xlogCompileStepNotBuilt (const char* operation)
    {
        XLogger::Xlog (XLogLevelError, String ("XCompilableComponent::") + operation + ": Not Yet Implemented");
    }
}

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

void XCompilableComponent::XoverwriteComponentOutputHopCount (int hopCount)
{
    outputHopCount = hopCount;
}

bool XCompilableComponent::XcompileObject()
{
    xlogCompileStepNotBuilt ("XcompileObject");
    return false;
}

void XCompilableComponent::XassignIOBuffer (int, uint16&, uint16&)
{
    xlogCompileStepNotBuilt ("XassignIOBuffer");
}

void XCompilableComponent::XreleaseAllInputPointIOBuffers()
{
    xlogCompileStepNotBuilt ("XreleaseAllInputPointIOBuffers");
}

bool XCompilableComponent::XhasNoInputConnection()
{
    xlogCompileStepNotBuilt ("XhasNoInputConnection");
    return false;
}

void XCompilableComponent::XsetComponentInputHopCount (int, int)
{
    xlogCompileStepNotBuilt ("XsetComponentInputHopCount");
}

void XCompilableComponent::XsetComponentInputIOBuffer (int, uint16)
{
    xlogCompileStepNotBuilt ("XsetComponentInputIOBuffer");
}
