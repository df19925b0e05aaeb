#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponentEditingAttributes.h"
#include "KorvelDataModel/KorvelBaseComponent/XModuleConnectivityComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XModuleComponentListener.h"
#include "KorvelDataModel/KorvelCompilableComponent/XModulePreset.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/KorvelValueDataType.h"
#include <memory>

class XComponentEditingAttributes;
class XDSPModuleDefinition;
class XUniqueAudioIOBufferID;
class XUniqueLogicIOBufferID;
class XCompilableIO;

/*  A module of a schematic that a compile turns into device data: a DSP module or a
    control-logic block. It keeps the current values of the module's parameters (one set, built
    from the definition's parameters by their duplication policies), up to 200 presets of the
    same values, the editing attributes and the listeners told of value changes, and the compile
    state of one compile run. Panel controls read and write the current values while no device
    is online. */
class XCompilableComponent : public XModuleConnectivityComponent
{
public:
    ~XCompilableComponent() override;

    static constexpr int C_presetCount = 200;
    static constexpr uint16 C_currentValueSetID = 1000;
    // A current-value set that older files stored as this preset on Cabrelon modules.
    static constexpr uint16 C_olderCurrentValueSetID = 70;
    // Channel number of a module-wide parameter.
    static constexpr uint8 C_moduleChannel = 255;
    // The aux count (a number of frequency bands) sizes the walk over the aux byte of the key.
    static constexpr int C_maxAuxCount = 255;
    // Channel bytes 0 to 254 name channels (255 is the whole module).
    static constexpr int C_maxChannelCount = 255;

    static const String C_dspTypeTag;    // " DSP_TYPE=\""

    // The process-wide copy buffer of module values.
    static XModuleParamCopyBuffer C_globalModuleParamCopyBuffer;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XreConstructIOPointsFromDefinition() override;
    bool XcheckLinkLoop (XComponent* target, bool flag, int passNumber) override;
    XCompilableComponent* XasCompilableComponent() noexcept override    { return this; }

    //==============================================================================
    // Added virtual operations, in slot order.
    virtual bool XisSource();
    virtual bool XisOutput();
    virtual bool XisFeedback();
    virtual String XgetModuleDefinitionName();
    virtual unsigned int XgetCoreNumber();
    virtual uint16 XgetNextIOBuffer (int ioType, uint16& audioHighMark, uint16& logicHighMark) = 0;
    virtual void XreleaseIOBuffer (int ioType, uint16 buffer) = 0;
    virtual uint16 XgetEmptyInputIOBuffer (int ioType, uint16& audioHighMark, uint16& logicHighMark) = 0;
    virtual uint16 XgetEmptyOutputIOBuffer (int ioType, uint16& audioHighMark, uint16& logicHighMark) = 0;
    virtual KorvelDSPType XgetDSPDeviceType();
    virtual XTaldorProcessType XdetermineTaldorProcessType (KorvelValueDataType type) = 0;
    virtual bool XcompileObject();
    // False when the module was not ready or a pool had no buffer left (0xFFFF): the compile
    // fails then, since that number is no buffer.
    virtual bool XassignIOBuffer (int hopCount, uint16& audioHighMark, uint16& logicHighMark);
    virtual void XreleaseAllInputPointIOBuffers();
    virtual XComponentEditingAttributes* XcreateEditingAttributes();

    //==============================================================================
    // Current values.
    bool XgetCurrentValue (unsigned int key, var& value);
    bool XgetCurrentValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, var& value);
    bool XsetCurrentValue (unsigned int key, var& value);
    bool XsetCurrentValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, var& value);

    void XaddValueChangedListener (XModuleComponentListener* listener);
    void XremoveValueChangedListener (XModuleComponentListener* listener);

    bool XsetCurrentValueFromPhysicalDevice (uint64 deviceID);
    void XapplyDefaultValueToModule();
    void XresetNoPresetValueParamToModule (uint8 channel);

    bool XsetCurrentValueToParamCopyBuffer();
    bool XsameAsGlobalParamCopyBuffer();

    int XcheckNumberOfLimitedPowerDSPParameter();

    // The current-value set, or null.
    XModulePreset* XgetCurrentValueSet() const noexcept    { return currentValues.get(); }

    //==============================================================================
    // Presets (IDs 0 to 199).
    bool XhasPresetDefined (uint16 id);
    bool XhasPresetDefined (uint16 id, unsigned int key);
    bool XhasPresetDefined (uint16 id, uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter);
    bool XgetPresetValue (uint16 id, unsigned int key, var& value);
    bool XgetPresetValue (uint16 id, uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, var& value);
    bool XsetCurrentValueToPreset (uint16 id);
    bool XsetCurrentValueToPreset (uint16 id, unsigned int key);
    bool XsetCurrentValueToPreset (uint16 id, uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter);
    bool XsetDataValueToPreset (uint16 id, uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, var& value);
    bool XremovePresetValues (uint16 id);
    bool XremovePresetValues (uint16 id, unsigned int key);
    bool XremovePresetValues (uint16 id, uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter);
    bool XcopyPreset (uint16 fromID, uint16 toID);
    void XapplyPreset (uint16 id);
    void XclearPreset (uint16 id);
    void XfillModulePresetList (Array<XModuleValue*>& list, uint16 id, const String& deviceName);

    // Preset id, or null.
    XModulePreset* XgetPreset (uint16 id) const noexcept;

    //==============================================================================
    // Module identity and definition look-ups.
    void XsetDSPDeviceType (KorvelDSPType type);
    String XgetModuleParameterName (uint8 parameter);
    void XgetModuleParameterRange (uint8 parameter, double& maximum, double& minimum, int& maximumRaw, int& minimumRaw,
                                   String& unit);
    bool XsupportPresetSetting();
    bool XsupportExportConfig();
    XComponentEditingAttributes* XgetEditingAttributes() const noexcept    { return editingAttributes.get(); }

    int XgetAuxCount() const noexcept    { return auxCount; }

    //==============================================================================
    // The parameter file of one module's current values.
    bool XexportCurrentValueToFile (const File& target, String& message);
    bool XimportCurrentValueFromFile (const File& source, String& message);
    bool XimportCurrentValueFromResource (const String& resourceName, String& message);

    //==============================================================================
    // Compile environment and per-module compile steps.
    static void XinitializeCompileEnvironment (XUniqueAudioIOBufferID* audio, XUniqueLogicIOBufferID* logic);
    static void XcleanupCompileEnvironment();
    // The high marks a compile starts with: one above the largest number each installed pool
    // holds; false (logged) when a pool is missing or that number is past 16 bits.
    static bool XgetStartHighMarks (uint16& audioHighMark, uint16& logicHighMark);
    static XUniqueAudioIOBufferID* C_audioIOBufferSequencePtr;
    static XUniqueLogicIOBufferID* C_logicIOBufferSequencePtr;

    bool XhasNoInputConnection();
    void XsetComponentInputHopCount (int pointIndex, int hopCount);
    void XoverwriteComponentOutputHopCount (int hopCount);
    void XsetComponentInputIOBuffer (int pointIndex, uint16 buffer);
    void XsetComponentDynamicModuleID (uint16 id) noexcept    { dynamicModuleID = id; }
    uint16 XgetCompiledDynamicID() const noexcept             { return dynamicModuleID; }

    //==============================================================================
    // A new token for one link-loop check; tokens never repeat within a process run and are
    // never 0, the token of a module that no check has visited.
    static int XgetNextLinkLoopToken();

protected:
    XCompilableComponent();

    // The attributes XupdateXMLAttribute writes, gathered as XSizableComponent gathers them.
    bool xgatherCompilableAttributes (XXMLPieces& pieces, FileOutputStream* stream);

    // The module's DSP module definition, or null.
    XDSPModuleDefinition* xgetDSPModuleDefinition() const;

    // Sets the aux count and rebuilds the current values for it (existing values stay, new
    // ones get defaults, values of auxes past the count leave the set and every preset). A
    // count outside 0 to 256 is logged and refused.
    bool xsetAuxCount (int count);

    // Builds or rebuilds the current-value set from the definition.
    void xreGenerateCurrentValueList (bool reset, bool fromDevice, uint64 deviceID);
    // Drops from every preset the keys the current-value set does not hold.
    void xreGeneratePresetValueList();
    // Tells every listener.
    void xnotifyCurrentValueUpdated (unsigned int key, bool all);
    // Whether a parameter of that duplication policy is visited in channel pass `channel` (0 to
    // `channels`, the last being the module-wide pass) at aux `aux`, and with which channel byte.
    static bool xisPolicyWrittenAt (int policy, int channel, int channels, int aux, uint8& channelByte);
    // The value listeners, for the kinds that tell them of other changes.
    const Array<XModuleComponentListener*>& xgetValueListeners() const noexcept    { return valueListeners; }
    // Keeps attributes that a kind created as its own editing attributes.
    void xsetEditingAttributes (XComponentEditingAttributes* attributes)    { editingAttributes.reset (attributes); }
    // The kinds' XcreateEditingAttributes: the attributes held, made first through the factory
    // with that object ID and this module as parent when there are none.
    XComponentEditingAttributes* xobtainEditingAttributes (KorvelObjectID id);

    // Steps of the compile that the module kinds combine in their own way.
    // Whether the hop count is known: at once for a source, else once every connected input has
    // one; the highest of them is kept.
    bool xfindHighestInputHopCount();
    // Takes the output hop count, hands it over the connected outputs and compiles the modules
    // behind them; answers the compiled flag.
    bool xcompileDownstream (int hopCount);
    // Gives the empty-input buffer to every unconnected input, and a fresh buffer (connected) or
    // the empty-output buffer (unconnected) to every output; false, logged, when a pool has none.
    bool xassignEmptyInputBuffers (uint16& audioHighMark, uint16& logicHighMark);
    bool xassignOutputBuffers (uint16& audioHighMark, uint16& logicHighMark);
    // False (logged) when the buffer a pool answered for the point is its no-buffer number.
    bool xisGivenIOBuffer (const XCompilableIO& point, uint16 buffer);

    // Compile state of one run.
    uint16 dynamicModuleID = 0;
    int outputHopCount = -1;
    int highestInputHopCount = 0;
    bool hopCountKnown = false;
    bool compiled = false;
    bool readyForAssignment = false;
    bool inputBuffersReleased = false;

private:
    KorvelDSPType dspType = KorvelDSPTypeCabrelon;
    int auxCount = 0;
    std::unique_ptr<XModulePreset> currentValues;
    std::unique_ptr<XModulePreset> presets[C_presetCount];
    // Past the highest preset ID ever held: the walks over the presets (a save passes every
    // module) stop there instead of testing all 200 places, most modules holding none.
    int presetEnd = 0;
    std::unique_ptr<XComponentEditingAttributes> editingAttributes;
    int layoutChannels = -1;
    int layoutAuxes = -1;
    int layoutParameters = -1;
    Array<XModuleComponentListener*> valueListeners;   // not owned
    int linkLoopToken = 0;

    int xgetLayoutChannelCount() const;
    int xgetLayoutAuxCount() const;
    void xrecordLayout();
    void ximportPredefinedParameters();
    bool xgivePointBuffer (XCompilableIO& point, uint16 buffer);
    XModulePreset* xcreateEmptyPreset (uint16 id);
    // Puts the preset (or nothing) at its place, below C_presetCount; every preset is placed here.
    XModulePreset* xplacePreset (uint16 id, std::unique_ptr<XModulePreset> preset);
    XModulePreset* xobtainPreset (uint16 id);
    std::unique_ptr<XModulePreset> xcreatePresetObject();
    bool xreadCurrentValueSet (XmlElement* root, String& message);
    static bool xisEditingAttributesObjectID (KorvelObjectID id);

    JUCE_LEAK_DETECTOR (XCompilableComponent)
};
