#include "KorvelDataModel/KorvelCTL/XCTLBinaryDataComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"

//==============================================================================
XCTLBCONST_CComponent::~XCTLBCONST_CComponent()
{
    XCTLBCONST_CComponent::XcleanupProcessControl();
}

void XCTLBCONST_CComponent::XinitializeProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    XCTLBCONST_CComponent::XcleanupProcessControl();

    channels.resize ((size_t) jmax (0, XgetNumberOfOutputConnection()));
    for (size_t c = 0; c < channels.size(); ++c)
    {
        channels[c].target = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, 0);
        channels[c].constant = XCTLBlockValues::XchannelStream (*this, C_stateModuleType, (uint8) c, 0);
    }

    initialised = true;
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBCONST_CComponent::XcleanupProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    initialised = false;
    channels.clear();
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLBCONST_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());
    const bool pendingPass = XisProcessPending();

    for (size_t c = 0; c < channels.size(); ++c)
    {
        const int out = XCTLBlockValues::XoutputBuffer (*this, (int) c);
        if (XCTLBlockValues::XisValid (validFlags, out) && ! pendingPass)
            continue;

        auto& channel = channels[c];
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, out, var (channel.constant));
        XCTLBlockValues::Xreport (reportTargets, reportValues, channel.target, XbinaryValueText (channel.constant));
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLBCONST_CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());
    if (! initialised || parameterID != 0 || ! XCTLBlockValues::XisChannelAddress (channel, channels.size()))
        return;

    channels[channel].constant = XbinaryValueFromText (valueText);
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
void XCTLByteExtractorBlock::xstartInput()
{
    inputTarget = XgenerateTargetString (C_stateModuleType, XCTLBlockValues::C_moduleWide, 0, 0);
}

void XCTLByteExtractorBlock::xclearInput()
{
    initialised = false;
    inputTarget.clear();
    lastInput.reset();
}

bool XCTLByteExtractorBlock::xtakeInput (var** valueTable, bool* validFlags, bool* updatedFlags, Array<String*>& reportTargets,
                                         StringArray& reportValues, MemoryBlock& input)
{
    const int in = XgetInputIOBuffer (0);
    const auto* stream = XCTLBlockValues::XstreamAt (valueTable, validFlags, in);
    if (stream == nullptr)
        return false;

    input = *stream;
    if (XCTLBlockValues::XisUpdated (updatedFlags, in) || input != lastInput)
    {
        lastInput = input;
        XCTLBlockValues::Xreport (reportTargets, reportValues, inputTarget, XbinaryValueText (lastInput));
        return true;
    }
    return XisProcessPending();
}

void XCTLByteExtractorBlock::xsendField (var** valueTable, bool* validFlags, bool* updatedFlags, Array<String*>& reportTargets,
                                         StringArray& reportValues, int channel, const MemoryBlock& field, String& target)
{
    XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, channel), var (field));
    XCTLBlockValues::Xreport (reportTargets, reportValues, target, XbinaryValueText (field));
}

//==============================================================================
XCTLBEXTRA_CComponent::~XCTLBEXTRA_CComponent()
{
    XCTLBEXTRA_CComponent::XcleanupProcessControl();
}

void XCTLBEXTRA_CComponent::xfieldOf (int64 size, int fromByte, int toByte, int64& start, int64& length) noexcept
{
    start = fromByte;
    if (fromByte < 0 || toByte < 0 || toByte < fromByte)
        length = 0;
    else if ((int64) toByte < size)
        length = (int64) toByte - fromByte + 1;
    else
        length = size - fromByte;
}

void XCTLBEXTRA_CComponent::XinitializeProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    XCTLBEXTRA_CComponent::XcleanupProcessControl();

    xstartInput();
    channels.resize ((size_t) jmax (0, XgetNumberOfOutputConnection()));
    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        channel.target = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, 1);
        channel.fromByte = XCTLBlockValues::XchannelInteger (*this, C_settingModuleType, (uint8) c, 2);
        channel.toByte = XCTLBlockValues::XchannelInteger (*this, C_settingModuleType, (uint8) c, 3);
    }

    initialised = true;
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBEXTRA_CComponent::XcleanupProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    xclearInput();
    channels.clear();
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLBEXTRA_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());
    MemoryBlock input;

    if (xtakeInput (valueTable, validFlags, updatedFlags, reportTargets, reportValues, input))
    {
        for (size_t c = 0; c < channels.size(); ++c)
        {
            auto& channel = channels[c];
            int64 start = 0, length = 0;
            xfieldOf ((int64) input.getSize(), channel.fromByte, channel.toByte, start, length);
            channel.output = XCTLBlockValues::XcutBytes (input, start, length);
            xsendField (valueTable, validFlags, updatedFlags, reportTargets, reportValues, (int) c, channel.output, channel.target);
        }
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLBEXTRA_CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());
    if (! initialised || (parameterID != 2 && parameterID != 3) || ! XCTLBlockValues::XisChannelAddress (channel, channels.size()))
        return;

    (parameterID == 2 ? channels[channel].fromByte : channels[channel].toByte) = XCTLBlockValues::XintegerFromText (valueText);
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLBEXVAR_CComponent::~XCTLBEXVAR_CComponent()
{
    XCTLBEXVAR_CComponent::XcleanupProcessControl();
}

void XCTLBEXVAR_CComponent::XinitializeProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    XCTLBEXVAR_CComponent::XcleanupProcessControl();

    xstartInput();
    channels.resize ((size_t) jmax (0, XgetNumberOfOutputConnection()));
    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        channel.target = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, 1);
        channel.variableLength = XCTLBlockValues::XchannelInteger (*this, C_settingModuleType, (uint8) c, 2) == 1;
        channel.dataWidth = XCTLBlockValues::XchannelInteger (*this, C_settingModuleType, (uint8) c, 3);
        channel.terminateByte = (uint8) (XCTLBlockValues::XchannelInteger (*this, C_settingModuleType, (uint8) c, 4) & 0xff);
    }

    initialised = true;
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBEXVAR_CComponent::XcleanupProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    xclearInput();
    channels.clear();
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLBEXVAR_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());
    MemoryBlock input;

    if (xtakeInput (valueTable, validFlags, updatedFlags, reportTargets, reportValues, input))
    {
        const auto* bytes = static_cast<const uint8*> (input.getData());
        const int64 size = (int64) input.getSize();
        int64 cursor = 0;

        for (size_t c = 0; c < channels.size(); ++c)
        {
            auto& channel = channels[c];
            int64 length = 0;

            if (channel.variableLength)
            {
                int64 end = cursor;
                while (end < size && bytes[end] != channel.terminateByte)
                    ++end;
                length = end - cursor;
            }
            else
            {
                // A width below 1 is an empty field: the cursor never moves back.
                length = channel.dataWidth < 1 ? 0 : jmin ((int64) channel.dataWidth, size - cursor);
            }

            channel.output = XCTLBlockValues::XcutBytes (input, cursor, length);
            if (length > 0)
                cursor += length;

            xsendField (valueTable, validFlags, updatedFlags, reportTargets, reportValues, (int) c, channel.output, channel.target);
        }
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLBEXVAR_CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());
    if (! initialised || parameterID < 2 || parameterID > 4 || ! XCTLBlockValues::XisChannelAddress (channel, channels.size()))
        return;

    auto& target = channels[channel];
    const int value = XCTLBlockValues::XintegerFromText (valueText);

    if (parameterID == 2)
        target.variableLength = value == 1;
    else if (parameterID == 3)
        target.dataWidth = value;
    else
        target.terminateByte = (uint8) (value & 0xff);

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLBCOMB__CComponent::~XCTLBCOMB__CComponent()
{
    XCTLBCOMB__CComponent::XcleanupProcessControl();
}

void XCTLBCOMB__CComponent::XinitializeProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    XCTLBCOMB__CComponent::XcleanupProcessControl();

    outputTarget = XgenerateTargetString (C_stateModuleType, XCTLBlockValues::C_moduleWide, 0, 1);
    channels.resize ((size_t) jmax (0, XgetNumberOfInputConnection()));
    for (size_t c = 0; c < channels.size(); ++c)
        channels[c].target = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, 0);

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBCOMB__CComponent::XcleanupProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    channels.clear();
    outputTarget.clear();
    combined.reset();
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLBCOMB__CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());
    bool allValid = true, changed = false;
    MemoryBlock joined;

    for (size_t c = 0; c < channels.size(); ++c)
    {
        const int in = XgetInputIOBuffer ((int) c);
        if (! XCTLBlockValues::XisValid (validFlags, in))
        {
            allValid = false;
            continue;
        }

        const auto* stream = XCTLBlockValues::XstreamAt (valueTable, validFlags, in);
        if (stream == nullptr)
            continue;

        auto& channel = channels[c];
        if (XCTLBlockValues::XisUpdated (updatedFlags, in) || *stream != channel.lastInput)
        {
            channel.lastInput = *stream;
            XCTLBlockValues::Xreport (reportTargets, reportValues, channel.target, XbinaryValueText (channel.lastInput));
            changed = true;
        }

        joined.append (stream->getData(), stream->getSize());
    }

    if (allValid && changed)
    {
        combined = joined;
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), var (combined));
        XCTLBlockValues::Xreport (reportTargets, reportValues, outputTarget, XbinaryValueText (combined));
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

//==============================================================================
XCTLBIF____CComponent::~XCTLBIF____CComponent()
{
    XCTLBIF____CComponent::XcleanupProcessControl();
}

void XCTLBIF____CComponent::XinitializeProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    XCTLBIF____CComponent::XcleanupProcessControl();

    inputTarget = XgenerateTargetString (C_stateModuleType, XCTLBlockValues::C_moduleWide, 0, 0);
    conditionTarget = XgenerateTargetString (C_stateModuleType, XCTLBlockValues::C_moduleWide, 0, 1);
    // "Condition #" is output point 0; the channels' states follow it.
    channels.resize ((size_t) jmax (0, XgetNumberOfOutputConnection() - 1));
    for (size_t c = 0; c < channels.size(); ++c)
    {
        channels[c].target = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, 2);
        channels[c].constant = XCTLBlockValues::XchannelStream (*this, C_settingModuleType, (uint8) c, 3);
    }

    initialised = true;
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBIF____CComponent::XcleanupProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    initialised = false;
    channels.clear();
    inputTarget.clear();
    conditionTarget.clear();
    lastInput.reset();
    matchedCondition = 0.0;
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLBIF____CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());
    const int in = XgetInputIOBuffer (0);

    if (const auto* stream = XCTLBlockValues::XstreamAt (valueTable, validFlags, in))
    {
        lastInput = *stream;
        XCTLBlockValues::Xreport (reportTargets, reportValues, inputTarget, XbinaryValueText (lastInput));

        if (XCTLBlockValues::XisUpdated (updatedFlags, in) || XisProcessPending())
        {
            int matched = 0;
            for (size_t c = 0; c < channels.size(); ++c)
            {
                auto& channel = channels[c];
                channel.outState = matched == 0 && channel.constant == lastInput;
                if (channel.outState)
                    matched = (int) c + 1;

                XCTLBlockValues::Xreport (reportTargets, reportValues, channel.target, XlogicValueText (channel.outState));
                XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, (int) c + 1), var (channel.outState));
            }

            matchedCondition = matched;
            XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), var (matchedCondition));
            XCTLBlockValues::Xreport (reportTargets, reportValues, conditionTarget, XnumericValueText (matchedCondition));
        }
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLBIF____CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());
    if (! initialised)
        return;

    switch (parameterID)
    {
        case 0:
        case 1:
            if (! XCTLBlockValues::XisModuleAddress (channel, XgetNumberOfOutputConnection()))
                return;
            if (parameterID == 0)
                lastInput = XbinaryValueFromText (valueText);
            else
                matchedCondition = XCTLBlockValues::XnumberFromText (valueText);
            break;

        case 2:
        case 3:
            // The per-channel arrays have one entry per channel: "Condition #" takes an output
            // point but no channel, so channel N has nothing to set.
            if (! XCTLBlockValues::XisChannelAddress (channel, channels.size()))
                return;
            if (parameterID == 2)
                channels[channel].outState = XlogicValueFromText (valueText);
            else
                channels[channel].constant = XbinaryValueFromText (valueText);
            break;

        default:
            return;
    }

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}
