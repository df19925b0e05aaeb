/*
 * Provides what control blocks have in common: one bound device parameter, its loading and saving
 * as XML, the pending flag around processing, a replaceable clock and typed access to settings. A
 * new binding goes through xbind, whether it comes from a clone, a caller or a file, so that a
 * generic parameter gets its lookup table and the definition owning that table is held. Settings
 * come from the current value or else from the parameter's default, and the typed readers convert
 * the result. One lock covers the pending flag during processing, another the list of listeners.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLNetworkPort.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XParameterDefinition.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

const String XCTLModuleComponent::C_compileModIDTag (" COMPILED_ID=\"");
const MemoryBlock XCTLModuleComponent::C_emptyMemoryBlock;
// Null stands for the system clock. Atomic, so that one thread can set it while blocks on another
// read the time.
std::atomic<XCTLModuleComponent::XTimeSource> XCTLModuleComponent::timeSource { nullptr };

XCTLModuleComponent::XCTLModuleComponent() = default;
XCTLModuleComponent::~XCTLModuleComponent() = default;

//==============================================================================
void XCTLModuleComponent::XobjectInitialize()
{
    compiledID = 0;
    boundParameter.reset();
    heldProtocolDefinition = nullptr;
    pending.store (false);

    XCompilableComponent::XobjectInitialize();
    xsetAllowedNames (XIO::C_CTLAllowedInputIO, XIO::C_CTLAllowedOutputIO, XIO::C_CTLAllowedInputOutputIO,
                      XIO::C_CTLAllowedIOCount);
    // Extends the mask as it stands after the base call instead of replacing it, so container
    // kinds already allowed remain allowed.
    xsetAllowedContainerMask (XgetAllowedContainerMask() | C_controlSchematicBit);
}

void XCTLModuleComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XCompilableComponent::XobjectClone (target, flag);

    auto* clone = dynamic_cast<XCTLModuleComponent*> (target);
    if (clone == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCTLModuleComponent::XobjectClone: Invalid object type!");
        return;
    }

    clone->compiledID = compiledID;

    // Undo restores a block by cloning, so the clone must equal the source: a source without a
    // binding leaves a target without one.
    if (boundParameter == nullptr)
    {
        clone->boundParameter.reset();
        clone->heldProtocolDefinition = nullptr;
        return;
    }

    auto copy = xcreateSameKind (boundParameter.get());
    if (copy == nullptr)
        return;

    // The clone owns a parameter object of its own, and xbind looks its table up afresh, so the
    // clone holds the definition independently of the source.
    copy->XcopyFromIDObject (boundParameter.get());
    copy->XregenerateProxyKey();
    clone->xbind (std::move (copy));
}

//==============================================================================
std::unique_ptr<XDSPParameterID> XCTLModuleComponent::xcreateSameKind (const XDSPParameterID* kind)
{
    // Returns a new object with nothing copied into it yet. A null argument fails all three casts
    // and gives null as well. A further parameter kind would have to be added here and in
    // XloadXML.
    if (dynamic_cast<const XDSPKorvelParameterID*> (kind) != nullptr)
        return std::make_unique<XDSPKorvelParameterID>();
    if (dynamic_cast<const XDSP3rdPartyParameterID*> (kind) != nullptr)
        return std::make_unique<XDSP3rdPartyParameterID>();
    if (dynamic_cast<const XDSPGenericParameterID*> (kind) != nullptr)
        return std::make_unique<XDSPGenericParameterID>();
    return nullptr;
}

void XCTLModuleComponent::xattachLookupTable (XDSPGenericParameterID& parameter)
{
    // The table lives in the protocol's definition; a replace of the protocol retires that
    // definition and the next clean-up frees it, so the block holds the counted definition for
    // as long as the parameter points into it.
    heldProtocolDefinition = nullptr;
    // Cleared before the lookups, so the early returns below leave the parameter without a table,
    // not with a pointer into a definition this block no longer holds.
    parameter.XsetGenericValueLookupTable (nullptr);

    auto definition = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (parameter.XgetProtocolID());
    auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (definition.get());
    if (protocol == nullptr)
        return;

    const auto* table = protocol->XgetLookupTable (parameter.XgetWriteMessageID(), parameter.XgetWriteReplyMessageID(),
                                                   parameter.XgetReadMessageID(), parameter.XgetReadReplyMessageID());
    if (table == nullptr)
        return;

    // The definition is held before the pointer into it is handed over. Without a matching table
    // nothing is held, as there is nothing to keep alive.
    heldProtocolDefinition = definition;
    parameter.XsetGenericValueLookupTable (table);
}

void XCTLModuleComponent::xbind (std::unique_ptr<XDSPParameterID> parameter)
{
    if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (parameter.get()))
    {
        // Attach before the old binding goes, so a table both share keeps its definition held.
        XObjectDefinition::Ptr previous = heldProtocolDefinition;
        // `previous` keeps the old definition until the return, past the move that destroys the
        // old parameter, which may still point into it.
        xattachLookupTable (*generic);
        boundParameter = std::move (parameter);
        return;
    }

    // The old parameter goes first and its definition second; the other way round the parameter
    // could briefly point into a freed table.
    boundParameter = std::move (parameter);
    heldProtocolDefinition = nullptr;
}

// Binds a copy, so `id` stays with the caller. A block that is already bound refuses, so changing
// a binding takes XclearDSPParameter first.
bool XCTLModuleComponent::XaddDSPParameter (XDSPParameterID* id)
{
    if (boundParameter != nullptr || id == nullptr)
        return false;

    auto copy = xcreateSameKind (id);
    if (copy == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCTLModuleComponent::XaddDSPParameter: Invalid parameter type!");
        return false;
    }

    copy->XcopyFromIDObject (id);
    copy->XregenerateProxyKey();
    xbind (std::move (copy));
    XpropagateParentModifiedState (true);
    return true;
}

// The parents are told of a modification even if nothing was bound.
void XCTLModuleComponent::XclearDSPParameter()
{
    boundParameter.reset();
    heldProtocolDefinition = nullptr;
    XpropagateParentModifiedState (true);
}

String XCTLModuleComponent::XgetDSPParameterDescriptionName() const
{
    return boundParameter != nullptr ? boundParameter->XgetParameterDescriptionName() : String();
}

//==============================================================================
bool XCTLModuleComponent::XloadXML (XmlElement* element)
{
    if (element == nullptr || ! XCompilableComponent::XloadXML (element))
        return false;

    // In this order; the last element read stays bound.
    struct Kind { const char* tag; int kind; const char* failure; };
    // The order of this table counts, not that of the file: a GENERIC_CONTROL element wins over a
    // DSP_CONTROL one even if it stands before it. Both third-party tags load the same kind.
    static const Kind kinds[] = {
        { "DSP_CONTROL", 0, "XCTLModuleComponent->XloadXML: Error loading parameter ID from XML. XML read aborted!" },
        { "THIRD_PARTY_CONTROL", 1, "XCTLModuleComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!" },
        { "3RD_PARTY_CONTROL", 1, "XCTLModuleComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!" },
        { "GENERIC_CONTROL", 2, "XCTLModuleComponent->XloadXML: Error loading generic parameter ID from XML. XML read aborted!" },
    };

    for (const auto& kind : kinds)
    {
        for (auto* child : element->getChildWithTagNameIterator (kind.tag))
        {
            std::unique_ptr<XDSPParameterID> parameter;
            if (kind.kind == 0)
                parameter = std::make_unique<XDSPKorvelParameterID>();
            else if (kind.kind == 1)
                parameter = std::make_unique<XDSP3rdPartyParameterID>();
            else
                parameter = std::make_unique<XDSPGenericParameterID>();

            if (! parameter->XloadDSPParamXML (child))
            {
                XLogger::Xlog (XLogLevelError, kind.failure);
                return false;
            }

            // Bound after loading, because xattachLookupTable finds the table by the protocol and
            // message IDs just read.
            xbind (std::move (parameter));
        }
    }

    return true;
}

bool XCTLModuleComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XCompilableComponent::XloadXMLAttribute (element))
        return false;

    // A missing attribute gives 0. The cast keeps the low 16 bits, so 65537 would become 1.
    compiledID = (uint16) element->getIntAttribute ("COMPILED_ID", 0);
    return true;
}

// The parts are joined by &&, so the first failed append stops the writing and gives false. An
// unbound block writes no parameter element.
bool XCTLModuleComponent::XupdateXML (FileOutputStream* stream, bool withValues, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<COMPONENT")
        && XCompilableComponent::XupdateXML (stream, withValues, second, third)
        && (boundParameter == nullptr || boundParameter->XupdateDSPParamXML (stream))
        && XXMLUtility::XappendText (stream, "\n</COMPONENT>");
}

bool XCTLModuleComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    // The tag constant brings the leading space, the name and the opening quote, so just the
    // number and the closing quote follow.
    return XCompilableComponent::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_compileModIDTag + String (compiledID) + C_endQuote);
}

bool XCTLModuleComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    return XCompilableComponent::XloadPropertyAttributes (list, editing, movable);
}

bool XCTLModuleComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return XCompilableComponent::XupdatePropertyAttributes (id, value);
}

// Empty without a definition; XgenerateTargetString then passes on an empty module name.
String XCTLModuleComponent::XgetModuleDefinitionName()
{
    if (auto* definition = xgetDSPModuleDefinition())
        return definition->XgetDefinitionName();
    return {};
}

XTaldorProcessType XCTLModuleComponent::XdetermineTaldorProcessType (KorvelValueDataType)
{
    return XTaldorProcessTypeControl;
}

XComponentEditingAttributes* XCTLModuleComponent::XcreateEditingAttributes()
{
    return xobtainEditingAttributes (C_editingAttributesObjectID);
}

//==============================================================================
void XCTLModuleComponent::XinitializeProcessControl()
{
    const ScopedLock lock (moduleLock);
    // Lets the first pass after an initialisation act without updated inputs:
    // XCTLLDELAY_CComponent, for one, then queues its valid inputs as they stand.
    pending.store (true);
}

void XCTLModuleComponent::XcleanupProcessControl()
{
}

bool XCTLModuleComponent::XneedToProcessModule (bool*)
{
    // The plain answer is no; blocks that wait on the clock override this and say yes while
    // something is due later.
    return false;
}

void XCTLModuleComponent::XprocessControlModule (var**, bool*, bool*, int, Array<String*>&, StringArray&)
{
    // The timing blocks reach their base pass with the module lock held; a JUCE CriticalSection
    // can be taken again by the same thread. They call it last, so they can still read the flag
    // before it is cleared here.
    const ScopedLock lock (moduleLock);
    pending.store (false);
}

void XCTLModuleComponent::XupdateModuleParamFromNetwork (uint8, uint8, uint8, String&)
{
    const ScopedLock lock (moduleLock);
    // Sets the flag for any write that gets here. The timing blocks return before their base call
    // for writes they ignore, so those do not set it.
    pending.store (true);
}

//==============================================================================
void XCTLModuleComponent::XaddModuleChangeRequestListener (XCTLModuleListener* listener)
{
    if (listener == nullptr)
        return;
    const ScopedLock lock (listenerLock);
    changeRequestListeners.addIfNotAlreadyThere (listener);
}

void XCTLModuleComponent::XremoveModuleChangeRequestListener (XCTLModuleListener* listener)
{
    const ScopedLock lock (listenerLock);
    changeRequestListeners.removeAllInstancesOf (listener);
}

void XCTLModuleComponent::XrequestProcessPass()
{
    // Called from transport threads while the message thread may add or remove listeners: the
    // list is copied under its lock and the listeners called outside it.
    Array<XCTLModuleListener*> listeners;
    {
        // With the copy, a handler may itself add or remove listeners. One removed by another
        // thread after this point can still be called once, so it has to outlive that call.
        const ScopedLock lock (listenerLock);
        listeners = changeRequestListeners;
    }

    for (auto* listener : listeners)
        listener->XmoduleChangeRequestHandler();
}

//==============================================================================
int64 XCTLModuleComponent::XcurrentTimeMillis()
{
    // Loaded once, so the pointer tested is the pointer called even if another thread sets a new
    // source in between.
    if (auto source = timeSource.load())
        return source();
    return Time::currentTimeMillis();
}

// Null brings the system clock back. A replacement has to count in milliseconds, because the
// blocks add their delays to its readings.
void XCTLModuleComponent::XsetTimeSource (XTimeSource source) noexcept
{
    timeSource.store (source);
}

XParameterDefinition* XCTLModuleComponent::xgetParameterDefinition (uint8 parameterID) const
{
    auto* definition = xgetDSPModuleDefinition();
    return definition != nullptr ? definition->XgetParameterDefinition (parameterID) : nullptr;
}

var XCTLModuleComponent::XreadSetting (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameterID)
{
    // A fresh variant each time: one reused across settings would carry the previous setting
    // into a setting that has no current value.
    var value;
    if (XgetCurrentValue (moduleType, channel, aux, parameterID, value))
        return value;

    // The default is found by the parameter number alone; module type, channel and aux matter just
    // for the current value. With neither, the result is void, which the typed readers turn into
    // 0, false or an empty value.
    if (auto* parameter = xgetParameterDefinition (parameterID))
        return parameter->XgetDefaultRawValue();

    return {};
}

int XCTLModuleComponent::XreadIntegerSetting (uint8 moduleType, uint8 parameterID)
{
    // The value comes from a file or the network: NaN, a huge double or digits past the int
    // range would make a plain conversion undefined. Numbers saturate; what is no number is 0.
    return XCTLNetworkPort::XintegerOf (XreadSetting (moduleType, C_moduleChannel, 0, parameterID), 0);
}

double XCTLModuleComponent::XreadDoubleSetting (uint8 moduleType, uint8 parameterID)
{
    const var value = XreadSetting (moduleType, C_moduleChannel, 0, parameterID);
    // Text is read from its leading number, so "2.5 ms" gives 2.5 and text without a number gives
    // 0.
    return value.isString() ? value.toString().getDoubleValue() : (double) value;
}

bool XCTLModuleComponent::XreadBooleanSetting (uint8 moduleType, uint8 parameterID)
{
    const var value = XreadSetting (moduleType, C_moduleChannel, 0, parameterID);
    // JUCE's own conversion of a string variant would also take "yes" or "2" as true; here text
    // has to equal C_string1, as it does in network writes.
    return value.isString() ? XlogicValueFromText (value.toString()) : (bool) value;
}

String XCTLModuleComponent::XreadTextSetting (uint8 moduleType, uint8 parameterID)
{
    const var value = XreadSetting (moduleType, C_moduleChannel, 0, parameterID);
    // Binary data is tested first, so that its bytes are read as text; var's own conversion would
    // give them in Base64 form.
    if (const auto* block = value.getBinaryData())
        return block->toString();
    return value.isVoid() ? String() : value.toString();
}

MemoryBlock XCTLModuleComponent::XreadBinarySetting (uint8 moduleType, uint8 parameterID)
{
    const var value = XreadSetting (moduleType, C_moduleChannel, 0, parameterID);
    if (const auto* block = value.getBinaryData())
        return *block;
    // Text is decoded into bytes; a number or a missing value gives an empty block.
    return value.isString() ? XbinaryValueFromText (value.toString()) : MemoryBlock();
}

String XCTLModuleComponent::XgenerateTargetString (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameterID)
{
    // Uses the module name and component ID of the moment, so a stored target does not follow a
    // later change of either. The timing blocks build theirs again at each initialisation.
    return XDSPKorvelParameterID::XgenerateProtocolTargetString (XTaldorProcessTypeControl, XgetModuleDefinitionName(),
                                                                 XgetComponentID(), moduleType, channel, aux, parameterID);
}

String XCTLModuleComponent::XlogicValueText (bool value)
{
    return value ? XUtility::C_string1 : XUtility::C_string0;
}

String XCTLModuleComponent::XnumericValueText (double value)
{
    return String (value);
}

String XCTLModuleComponent::XbinaryValueText (const var& value)
{
    return XUtility::XconvertVarDataValueToString (value, KorvelValueDataTypeBinary);
}

String XCTLModuleComponent::XbinaryValueText (const MemoryBlock& value)
{
    return XbinaryValueText (var (value));
}

bool XCTLModuleComponent::XlogicValueFromText (const String& text)
{
    // The inverse of XlogicValueText: an exact comparison, with other text counting as false.
    return text == XUtility::C_string1;
}

MemoryBlock XCTLModuleComponent::XbinaryValueFromText (const String& text)
{
    var value;
    XUtility::XconvertStringToVarDataValue (value, KorvelValueDataTypeBinary, text);
    // If the conversion leaves no binary data in the variant, the caller gets an empty block
    // instead of an error.
    if (const auto* block = value.getBinaryData())
        return *block;
    return {};
}
