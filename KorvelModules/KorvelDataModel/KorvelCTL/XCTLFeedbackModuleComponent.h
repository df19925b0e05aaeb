#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"

/*  Base of the feedback blocks: a block that is both a source and an output, which starts the
    hop walk and carries values from the end of one pass to the next. It is never processed in
    the pass itself; it acts after all blocks, in XpostProcessControlModule. A link loop through
    it is allowed. */
class XCTLFeedbackModuleComponent : public XCTLCompilableComponent
{
public:
    ~XCTLFeedbackModuleComponent() override = default;

    bool XisFeedback() override    { return true; }
    bool XneedToProcessModule (bool*) override    { return false; }
    bool XcheckLinkLoop (XComponent*, bool, int) override    { return true; }

    //==============================================================================
    // Added virtual operation, after the processing operations: runs after all blocks of a pass,
    // with the pass's arguments.
    virtual void XpostProcessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                            Array<String*>& reportTargets, StringArray& reportValues) = 0;

protected:
    XCTLFeedbackModuleComponent() = default;

private:
    JUCE_LEAK_DETECTOR (XCTLFeedbackModuleComponent)
};
