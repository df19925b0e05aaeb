#include "KorvelDataModel/KorvelCTL/XCTLFeedbackStorageComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"

//==============================================================================
bool XCTLLogicValueKind::XtakeFromPoint (const var& value, Value& out)
{
    out = XCTLBlockValues::XlogicOf (value);
    return true;
}

XCTLLogicValueKind::Value XCTLLogicValueKind::XfromState (const var& value)
{
    return XCTLBlockValues::XlogicOf (value);
}

XCTLLogicValueKind::Value XCTLLogicValueKind::XfromSetting (const var& value)
{
    return XCTLBlockValues::XintegerOf (value) == 1;
}

XCTLLogicValueKind::Value XCTLLogicValueKind::XfromText (const String& text)
{
    return XCTLBlockValues::XintegerFromText (text) == 1;
}

String XCTLLogicValueKind::Xtext (const Value& value)
{
    return XCTLModuleComponent::XlogicValueText (value);
}

bool XCTLNumericValueKind::XtakeFromPoint (const var& value, Value& out)
{
    out = (double) value;
    return true;
}

XCTLNumericValueKind::Value XCTLNumericValueKind::XfromState (const var& value)
{
    return XCTLBlockValues::XnumberOf (value);
}

XCTLNumericValueKind::Value XCTLNumericValueKind::XfromText (const String& text)
{
    return XCTLBlockValues::XnumberFromText (text);
}

String XCTLNumericValueKind::Xtext (const Value& value)
{
    return XCTLModuleComponent::XnumericValueText (value);
}

bool XCTLBinaryValueKind::XtakeFromPoint (const var& value, Value& out)
{
    const auto* block = value.getBinaryData();
    if (block == nullptr)
        return false;

    out = *block;
    return true;
}

XCTLBinaryValueKind::Value XCTLBinaryValueKind::XfromState (const var& value)
{
    const auto* block = value.getBinaryData();
    return block != nullptr ? *block : MemoryBlock();
}

XCTLBinaryValueKind::Value XCTLBinaryValueKind::XfromText (const String& text)
{
    return XCTLModuleComponent::XbinaryValueFromText (text);
}

String XCTLBinaryValueKind::Xtext (const Value& value)
{
    return XCTLModuleComponent::XbinaryValueText (value);
}

//==============================================================================
// Named: the library is built in unity batches, where file-local names of other blocks meet.
namespace XCTLStore
{
    // The point's value when it was written in this pass.
    const var* xwrittenValue (var** valueTable, bool* validFlags, bool* updatedFlags, int buffer)
    {
        if (! XCTLBlockValues::XisValid (validFlags, buffer) || ! XCTLBlockValues::XisUpdated (updatedFlags, buffer))
            return nullptr;
        return valueTable[buffer];
    }
}

//==============================================================================
template <typename Kind>
XCTLFeedbackBlock<Kind>::~XCTLFeedbackBlock()
{
    XCTLFeedbackBlock::XcleanupProcessControl();
}

template <typename Kind>
void XCTLFeedbackBlock<Kind>::XinitializeProcessControl()
{
    XCTLFeedbackBlock::XcleanupProcessControl();

    {
        const ScopedLock lock (xgetModuleLock());
        channels = std::vector<Channel> ((size_t) jmax (0, XgetNumberOfInputConnection()));

        for (size_t c = 0; c < channels.size(); ++c)
        {
            auto& channel = channels[c];
            channel.held = Kind::XfromState (XreadSetting (C_stateModuleType, (uint8) c, 0, C_inParameter));
            channel.initial = Kind::XfromSetting (XreadSetting (C_settingModuleType, (uint8) c, 0, C_initialParameter));
            channel.fresh = false;
            channel.inTarget = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, C_inParameter);
        }
    }

    XCTLFeedbackModuleComponent::XinitializeProcessControl();
}

template <typename Kind>
void XCTLFeedbackBlock<Kind>::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        channels.clear();
    }

    XCTLFeedbackModuleComponent::XcleanupProcessControl();
}

template <typename Kind>
void XCTLFeedbackBlock<Kind>::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                     Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        const int out = XCTLBlockValues::XoutputBuffer (*this, (int) c);

        if (! channel.fresh)
        {
            if (! XCTLBlockValues::XisValid (validFlags, out))
                XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, out, Kind::XtoVar (channel.initial));
            continue;
        }

        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, out, Kind::XtoVar (channel.held));
        channel.fresh = false;
    }

    XCTLFeedbackModuleComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

template <typename Kind>
void XCTLFeedbackBlock<Kind>::XpostProcessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int,
                                                         Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock lock (xgetModuleLock());

    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        const var* written = XCTLStore::xwrittenValue (valueTable, validFlags, updatedFlags, XgetInputIOBuffer ((int) c));
        Value v {};

        if (written == nullptr || ! Kind::XtakeFromPoint (*written, v))
            continue;

        if (Kind::Xdiffer (v, channel.held))
        {
            channel.held = v;
            XCTLBlockValues::Xreport (reportTargets, reportValues, channel.inTarget, Kind::Xtext (v));
        }

        channel.fresh = true;
    }
}

template <typename Kind>
void XCTLFeedbackBlock<Kind>::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    if (parameterID != C_initialParameter)
        return;

    const ScopedLock lock (xgetModuleLock());
    if (! XCTLBlockValues::XisChannelAddress (channel, channels.size()))
        return;

    channels[channel].initial = Kind::XfromText (valueText);
    XCTLFeedbackModuleComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

template <typename Kind>
typename XCTLFeedbackBlock<Kind>::Value XCTLFeedbackBlock<Kind>::XgetHeldValue (int channel) const
{
    const ScopedLock lock (const_cast<XCTLFeedbackBlock*> (this)->xgetModuleLock());
    return isPositiveAndBelow (channel, (int) channels.size()) ? channels[(size_t) channel].held : Value {};
}

template <typename Kind>
typename XCTLFeedbackBlock<Kind>::Value XCTLFeedbackBlock<Kind>::XgetInitialValue (int channel) const
{
    const ScopedLock lock (const_cast<XCTLFeedbackBlock*> (this)->xgetModuleLock());
    return isPositiveAndBelow (channel, (int) channels.size()) ? channels[(size_t) channel].initial : Value {};
}

//==============================================================================
template <typename Kind>
XCTLStorageBlock<Kind>::~XCTLStorageBlock()
{
    XCTLStorageBlock::XcleanupProcessControl();
}

template <typename Kind>
void XCTLStorageBlock<Kind>::XinitializeProcessControl()
{
    XCTLStorageBlock::XcleanupProcessControl();

    {
        const ScopedLock lock (xgetModuleLock());
        channels = std::vector<Channel> ((size_t) jmax (0, XgetNumberOfInputConnection()));

        for (size_t c = 0; c < channels.size(); ++c)
        {
            auto& channel = channels[c];
            channel.lastInput = Kind::XfromState (XreadSetting (C_stateModuleType, (uint8) c, 0, C_inParameter));
            channel.stored = Kind::XfromSetting (XreadSetting (C_storedModuleType, (uint8) c, 0, C_storedParameter));
            channel.inTarget = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, C_inParameter);
            channel.storedTarget = XgenerateTargetString (C_storedModuleType, (uint8) c, 0, C_storedParameter);
        }
    }

    XCTLCompilableComponent::XinitializeProcessControl();
}

template <typename Kind>
void XCTLStorageBlock<Kind>::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        channels.clear();
    }

    XCTLCompilableComponent::XcleanupProcessControl();
}

template <typename Kind>
void XCTLStorageBlock<Kind>::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                    Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        const var* written = XCTLStore::xwrittenValue (valueTable, validFlags, updatedFlags, XgetInputIOBuffer ((int) c));
        Value v {};

        if (written == nullptr || ! Kind::XtakeFromPoint (*written, v) || ! Kind::Xdiffer (v, channel.lastInput))
            continue;

        channel.lastInput = v;
        const String text = Kind::Xtext (v);
        XCTLBlockValues::Xreport (reportTargets, reportValues, channel.inTarget, text);
        channel.stored = v;
        XCTLBlockValues::Xreport (reportTargets, reportValues, channel.storedTarget, text);
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, (int) c), Kind::XtoVar (v));
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

template <typename Kind>
void XCTLStorageBlock<Kind>::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    if (parameterID != C_storedParameter)
        return;

    const ScopedLock lock (xgetModuleLock());
    if (! XCTLBlockValues::XisChannelAddress (channel, channels.size()))
        return;

    channels[channel].stored = Kind::XfromText (valueText);
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

template <typename Kind>
typename XCTLStorageBlock<Kind>::Value XCTLStorageBlock<Kind>::XgetStoredValue (int channel) const
{
    const ScopedLock lock (const_cast<XCTLStorageBlock*> (this)->xgetModuleLock());
    return isPositiveAndBelow (channel, (int) channels.size()) ? channels[(size_t) channel].stored : Value {};
}

template class XCTLFeedbackBlock<XCTLLogicValueKind>;
template class XCTLFeedbackBlock<XCTLNumericValueKind>;
template class XCTLFeedbackBlock<XCTLBinaryValueKind>;
template class XCTLStorageBlock<XCTLLogicValueKind>;
template class XCTLStorageBlock<XCTLNumericValueKind>;
template class XCTLStorageBlock<XCTLBinaryValueKind>;
