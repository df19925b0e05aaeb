#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleListener.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"
#include <atomic>
#include <memory>

class XDSPParameterID;
class XDSPGenericParameterID;
class XParameterDefinition;

/*  A control-logic block: a module of the project's control-logic schematic whose logic,
    numeric and byte-stream points are wired together and evaluated in processing passes.

    It may be bound to one device parameter (the IO blocks are), keeps the compiled ID stored in
    its file, and declares the processing operations through which a driver runs the logic:
    initialise, ask whether a pass is needed, process, clean up, and take a parameter written
    from the network.

    Threads: a pass holds the block's re-entrant module lock throughout; a network write holds it
    while it stores its setting. The pending flag is atomic because the need-a-pass rule reads it
    without the lock. The change-request listeners have a lock of their own: the list is copied
    under it and the copies called outside it, so a listener may add or remove listeners. */
class XCTLModuleComponent : public XCompilableComponent
{
public:
    ~XCTLModuleComponent() override;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool withValues, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    String XgetModuleDefinitionName() override;
    // Control logic runs as process type 1 whatever the value's type.
    XTaldorProcessType XdetermineTaldorProcessType (KorvelValueDataType type) override;
    XComponentEditingAttributes* XcreateEditingAttributes() override;

    //==============================================================================
    // Added virtual operations, in slot order: the processing contract.

    // Prepares the block for passes; the base sets the pending flag under the module lock.
    virtual void XinitializeProcessControl();
    // Releases what initialisation made; the base does nothing.
    virtual void XcleanupProcessControl();
    // Whether the block wants this pass; `updatedFlags` is the pass's table by IO buffer. False here.
    virtual bool XneedToProcessModule (bool* updatedFlags);
    // One pass; the base clears the pending flag under the module lock and ignores the rest.
    virtual void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                        Array<String*>& reportTargets, StringArray& reportValues);
    // A parameter written from the network (channel 255: module-wide); the base sets the pending
    // flag under the module lock.
    virtual void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText);

    //==============================================================================
    // The bound device parameter (Korvel, 3rd-party or generic kind; no other is taken).
    bool XhasDSPParameter() const noexcept    { return boundParameter != nullptr; }
    // Binds a copy; false when one is bound already or the kind is none of the three.
    bool XaddDSPParameter (XDSPParameterID* id);
    // Drops the binding and marks the block modified.
    void XclearDSPParameter();
    // Still owned by the block; null when none.
    XDSPParameterID* XgetDSPParameterID() const noexcept    { return boundParameter.get(); }
    String XgetDSPParameterDescriptionName() const;
    // The protocol definition whose value table a bound generic parameter points into; held so
    // that a replace of the protocol, which retires the definition, cannot free the table while
    // the block still uses it. Null when no table is attached.
    XObjectDefinition* XgetHeldProtocolDefinition() const noexcept    { return heldProtocolDefinition.get(); }

    //==============================================================================
    // Pass requests.
    void XaddModuleChangeRequestListener (XCTLModuleListener* listener);
    void XremoveModuleChangeRequestListener (XCTLModuleListener* listener);
    // Asks every registered listener for another pass, on the calling thread.
    void XrequestProcessPass();

    //==============================================================================
    uint16 XgetCompiledModuleID() const noexcept    { return compiledID; }
    bool XisProcessPending() const noexcept         { return pending.load(); }

    //==============================================================================
    // Helpers shared by every block kind.

    // The blocks' clock: the wall clock's milliseconds unless a source is installed (tests
    // install one to step time). A block reads it once per pass, before taking the module lock.
    using XTimeSource = int64 (*)();
    static int64 XcurrentTimeMillis();
    // Null restores the wall clock.
    static void XsetTimeSource (XTimeSource source) noexcept;

    // A setting as the block starts with it: a fresh variant holding the block's current value
    // at the address, or, when the block has none there, the catalogue parameter's default
    // converted by its value type (0, false or empty when the catalogue has no default either).
    var XreadSetting (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameterID);
    // The same at a module-wide address (channel 255, aux 0), converted.
    int XreadIntegerSetting (uint8 moduleType, uint8 parameterID);
    double XreadDoubleSetting (uint8 moduleType, uint8 parameterID);
    bool XreadBooleanSetting (uint8 moduleType, uint8 parameterID);
    String XreadTextSetting (uint8 moduleType, uint8 parameterID);
    MemoryBlock XreadBinarySetting (uint8 moduleType, uint8 parameterID);

    // The target string of one parameter instance of this block:
    // "/CTL/" name "/" component ID "/" module type "/" channel "/" aux "/" parameter.
    String XgenerateTargetString (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameterID);

    // Report texts: "1" or "0"; the framework's text of a double; lowercase hex of a byte block
    // (empty for a variant without one).
    static String XlogicValueText (bool value);
    static String XnumericValueText (double value);
    static String XbinaryValueText (const var& value);
    static String XbinaryValueText (const MemoryBlock& value);
    // Network text to values: logic true exactly for "1"; bytes from hex text.
    static bool XlogicValueFromText (const String& text);
    static MemoryBlock XbinaryValueFromText (const String& text);

    //==============================================================================
    static const String C_compileModIDTag;        // " COMPILED_ID=\""
    static const MemoryBlock C_emptyMemoryBlock;
    static constexpr KorvelObjectID C_editingAttributesObjectID = 231000;
    static constexpr unsigned int C_controlSchematicBit = 0x100;
    static constexpr uint8 C_settingModuleType = 0;
    static constexpr uint8 C_stateModuleType = 9;

protected:
    XCTLModuleComponent();

    // The module lock (re-entrant). A pass holds it; the base processing operations take it again.
    CriticalSection& xgetModuleLock() noexcept    { return moduleLock; }
    void xsetPending (bool value) noexcept        { pending.store (value); }

    // The catalogue parameter of that ID in the block's module definition, or null.
    XParameterDefinition* xgetParameterDefinition (uint8 parameterID) const;

private:
    // Binds `parameter` in place of any binding; attaches (and holds) its protocol's value table
    // when it is a generic parameter.
    void xbind (std::unique_ptr<XDSPParameterID> parameter);
    void xattachLookupTable (XDSPGenericParameterID& parameter);
    // A new empty parameter of the same kind, or null for any other kind.
    static std::unique_ptr<XDSPParameterID> xcreateSameKind (const XDSPParameterID* kind);

    std::unique_ptr<XDSPParameterID> boundParameter;
    XObjectDefinition::Ptr heldProtocolDefinition;
    std::atomic<bool> pending { false };
    CriticalSection moduleLock;
    CriticalSection listenerLock;
    Array<XCTLModuleListener*> changeRequestListeners;   // not owned
    uint16 compiledID = 0;

    static std::atomic<XTimeSource> timeSource;

    JUCE_LEAK_DETECTOR (XCTLModuleComponent)
};
