#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"

class XControlBaseComponent;
class XDeviceGenericParameterID;
class XDSPGenericParameterID;
class XDSPProxy;

/*  A control-logic block bound to one parameter of a device of the project (a parameter of one
    of our processors, of another maker's device, or of a generic-protocol or Lua-driven device).
    Its input point ("Control") is written to the device through the parameter's value proxy, and
    its output point ("Read") carries the device's confirmed value into the logic, in every pass.

    The module keeps the ranges of the panel control it was made from: the UI range (the logic's
    scale of a numeric value) and the DSP range (the device's raw values). They are saved with the
    schematic and copied by a clone, since undo restores a block by cloning it.

    Threads: the model side (ranges, binding, XML) belongs to the message thread; the proxy and
    the ranges are read by a pass under the module lock, and the setters that a driver or the
    editor may call while passes run take that lock too. The module holds one user reference of
    its proxy, so that the proxy manager's sweep cannot delete the proxy under a pass. */
class XCTLIOModuleComponent : public XCTLCompilableComponent
{
public:
    ~XCTLIOModuleComponent() override;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    // An IO module is processed in every pass: the device's value may change at any time.
    bool XneedToProcessModule (bool* updatedFlags) override;

    // A pass: without a proxy only the base (pending flag cleared); else the kind's write of an
    // updated input, then its read of the device's confirmed value, with the pass's debug text
    // written to the debug output at the end.
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    // The module's own target string (parameter 0, channel 255) is built here for the kinds.
    void XinitializeProcessControl() override;

    //==============================================================================
    // Added virtual operations, in slot order.

    // Whether the module may take the parameter of the control; false here.
    virtual bool XcheckDSPRange (XControlBaseComponent* control);
    // Copies the control's ranges into the module; false (nothing changed) when it does not fit.
    virtual bool XupdateDSPRange (XControlBaseComponent* control);

    // Binds the parameter to the project's devices, by device project ID: its physical device ID
    // (0 when the map lacks the device) and, for a generic parameter, the device's attributes
    // when the generic map holds the device. The second map is not consulted.
    virtual void XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                                      XDeviceGenericParameterMap& genericAttributes);
    // The protocol of a bound generic parameter, unless listed already; the three-list forms
    // add the device address, protocol ID and device attributes (not owned) once per address.
    // Generic protocols and Lua drivers are both generic parameters: both forms take either.
    virtual void XdetermineGenericProtocol (Array<KorvelObjectID>& protocolIDs);
    virtual void XdetermineGenericProtocol (StringArray& deviceAddresses, Array<KorvelObjectID>& protocolIDs,
                                            Array<XDeviceGenericParameterID*>& devices);
    virtual void XdetermineLuaDriverProtocol (Array<KorvelObjectID>& protocolIDs);
    virtual void XdetermineLuaDriverProtocol (StringArray& deviceAddresses, Array<KorvelObjectID>& protocolIDs,
                                              Array<XDeviceGenericParameterID*>& devices);
    // A bound generic parameter of a device in the map takes that device's driver ID.
    virtual void XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverOfDevice);

    // The physical device of a bound parameter of our own processors, unless listed already.
    void XdetermineTaldorDeviceList (Array<uint64>& deviceIDs);

    //==============================================================================
    // Run time. The proxy passes use (null: none); the module takes a user reference of it and
    // gives back the one of the proxy it replaces.
    void XsetDSPProxy (XDSPProxy* proxy);
    XDSPProxy* XgetDSPProxy();
    // Asks the proxy, when set, to read the value from the device.
    void XsynchronizeWithRemoteDSPValue();

    //==============================================================================
    int XgetDSPMax() const noexcept       { return dspMax; }
    int XgetDSPMin() const noexcept       { return dspMin; }
    double XgetUIMax() const noexcept     { return uiMax; }
    double XgetUIMin() const noexcept     { return uiMin; }
    double XgetUIStep() const noexcept    { return uiStep; }
    // Sets the five ranges at once, under the module lock.
    void XsetRanges (double newUIMax, double newUIMin, double newUIStep, int newDSPMax, int newDSPMin);

    // The module's own target string, built at initialisation; empty before.
    const String& XgetTargetText() const noexcept    { return targetText; }

    static constexpr int C_defaultDSPMax = 2147483647;
    static constexpr int C_defaultDSPMin = -2147483647;
    static constexpr double C_defaultUIMax = 2147483647.0;
    static constexpr double C_defaultUIMin = -2147483647.0;
    static constexpr double C_defaultUIStep = 2147483647.0;

    static const String C_uiMaxTag;     // " UI_MAX=\""
    static const String C_uiMinTag;     // " UI_MIN=\""
    static const String C_uiStepTag;    // " UI_STEP=\""
    static const String C_dspMaxTag;    // " DSP_MAX=\""
    static const String C_dspMinTag;    // " DSP_MIN=\""

protected:
    XCTLIOModuleComponent();

    // What one pass of a kind sees: the value table and flags, the module's input and output
    // buffers (0 or less: not connected), the report lists and the debug text it appends to.
    struct XPass
    {
        var** values;
        bool* valid;
        bool* updated;
        int in;
        int out;
        Array<String*>& reportTargets;
        StringArray& reportValues;
        String& debug;

        // Stores the output value and sets its valid flag, and its updated flag when asked.
        // An output without a recorded buffer (a block never compiled) is not written.
        void xsetOutput (const var& value, bool markUpdated);
        // Whether the output held a value before this pass wrote it; an output without a
        // buffer counts as holding one, so that only changes are reported.
        bool xoutputWasValid() const    { return out <= 0 || valid[out]; }
        void xreport (String* target, const String& value);
    };

    // The kind's steps, run under the module lock with a proxy set. The write step runs only
    // when the input is connected, valid and updated. This base has no value kind: it writes
    // and reads nothing.
    virtual String xdebugPrefix() const    { return "Processing "; }
    virtual void xwriteStep (XPass&)       {}
    virtual void xreadStep (XPass&)        {}

    // Writes the value through the proxy when it is online; else notes that in the debug text.
    void xwriteToDevice (var value, String& debug);
    // The proxy's value when the device has confirmed it; false otherwise.
    bool xreadConfirmedValue (var& value);

    String targetText;

private:
    XDSPGenericParameterID* xboundGenericParameter() const;
    void xcollectProtocol (Array<KorvelObjectID>& protocolIDs);
    void xcollectDevice (StringArray& deviceAddresses, Array<KorvelObjectID>& protocolIDs,
                         Array<XDeviceGenericParameterID*>& devices);

    XDSPProxy* proxy = nullptr;     // one user reference held
    int dspMax = C_defaultDSPMax;
    int dspMin = C_defaultDSPMin;
    double uiMax = C_defaultUIMax;
    double uiMin = C_defaultUIMin;
    double uiStep = C_defaultUIStep;

    JUCE_LEAK_DETECTOR (XCTLIOModuleComponent)
};
