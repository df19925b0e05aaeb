#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include <functional>
#include <memory>

class XDSP3rdPartyConfigData;
class XDSP3rdPartyControlList;
class XDSPParameterDescription;
class XUniqueName;

/*  One block of a DSP processor's schematic: an instance of a DSP module definition. Beside
    what every compilable module holds, it keeps the band count the user chose for a multi-band
    block, whether the block can run on its device's processor and sampling rate, the listeners
    told when its resources must be counted again, its 3rd-party control configurations (the
    names under which other makers' systems address its parameters) and its side of the IO
    buffer pools of a compile run. */
class XDSPModuleComponent : public XCompilableComponent
{
public:
    ~XDSPModuleComponent() override;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The 3rd-party list element is read first, into a list of its own: a malformed list fails
    // the read (logged) before anything of the block changes.
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    String XgetModuleDefinitionName() override;
    uint16 XgetNextIOBuffer (int ioType, uint16& audioHighMark, uint16& logicHighMark) override;
    void XreleaseIOBuffer (int ioType, uint16 buffer) override;
    uint16 XgetEmptyInputIOBuffer (int ioType, uint16& audioHighMark, uint16& logicHighMark) override;
    uint16 XgetEmptyOutputIOBuffer (int ioType, uint16& audioHighMark, uint16& logicHighMark) override;
    XTaldorProcessType XdetermineTaldorProcessType (KorvelValueDataType type) override;
    XComponentEditingAttributes* XcreateEditingAttributes() override;

    // -1: no count of physical connections; the IO modules say how many they have.
    virtual int XgetPhysicalInputConnection()     { return -1; }
    virtual int XgetPhysicalOutputConnection()    { return -1; }
    // The first channel number of the block among the device's channels; cards override it.
    virtual int XgetModuleChannelOffset()         { return 0; }

    //==============================================================================
    // False after a check found that the device's processor or sampling rate lacks the block.
    virtual bool XisValidModule()                 { return valid; }
    void XsetModuleValid (bool newValid) noexcept { valid = newValid; }
    // Each clears the valid flag when the definition refuses (never sets it); false without a
    // DSP module definition.
    bool XcheckValidModuleForDeviceProcessor (const String& processor);
    bool XcheckValidModuleForDeviceSamplingRate (KorvelDSPSamplingRate rate);

    int XgetNumberOfFrequencyBand() const noexcept    { return numberOfBands; }

    void XaddResourceChangedListener (XModuleComponentListener* listener);
    void XremoveResourceChangedListener (XModuleComponentListener* listener);

    //==============================================================================
    // 3rd-party control configurations. A parameter is named by its key, its description or its
    // four bytes. The registry of names and the count of configurations belong to the processor
    // and are kept up to date through these calls.
    bool Xhas3rdPartyConfigDefined() const;
    virtual bool Xhas3rdPartyConfigDefined (int key) const;
    bool Xhas3rdPartyConfigDefined (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter) const;

    // The empty name and false without a list.
    virtual bool Xget3rdPartyConfigName (int key, String& name) const;
    bool Xget3rdPartyConfigName (const XDSPParameterDescription& description, String& name) const;
    bool Xget3rdPartyConfigName (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, String& name) const;

    // Creates the list when there is none; a successful set marks the parent modified.
    bool Xset3rdPartyConfig (int key, const String& name, XUniqueName& names, unsigned int& count);
    bool Xset3rdPartyConfig (const XDSPParameterDescription& description, const String& name, XUniqueName& names,
                             unsigned int& count);
    bool Xset3rdPartyConfig (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, const String& name,
                             XUniqueName& names, unsigned int& count);

    // Key -1 and a null description remove every configuration of the block. False without a
    // list; a successful removal marks the parent modified.
    bool Xremove3rdPartyConfig (int key, XUniqueName& names, unsigned int& count);
    bool Xremove3rdPartyConfig (const XDSPParameterDescription* description, XUniqueName& names, unsigned int& count);
    bool Xremove3rdPartyConfig (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, XUniqueName& names,
                                unsigned int& count);
    bool Xremove3rdPartyConfig (XUniqueName& names, unsigned int& count);

    // Deletes the list (the editor's clipboard copies need none).
    void XcleanupUnnecessary3rdPartyConfig();

    void Xregenerate3rdPartyControlNameChecker (XUniqueName& names) const;
    // Adds the number of the block's configurations.
    void Xcheck3rdPartyControlConfigCount (unsigned int& count) const;
    void XfillModule3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list, int& counter,
                                               unsigned short deviceComponentID, const String& deviceName);

    // Null while the block has no configurations yet.
    XDSP3rdPartyControlList* XgetDSP3rdPartyControlList() const noexcept    { return thirdPartyList.get(); }

    // The requests a control sends up to the project through the block's parents, with 0 for the
    // device's component ID (the device puts its own in) and the block's component ID. False
    // without a parent component.
    bool Xcheck3rdPartyConfigNameRequest (String& name);
    // Whether the device may take one more configuration: its count below the block's maximum.
    bool Xcheck3rdPartyConfigCountRequest();
    bool Xset3rdPartyConfigRequest (int key, String& name);
    bool Xremove3rdPartyConfigRequest (int key);

    // The most configurations a new list takes: 100 on a Cabrelon processor, 1000 on others.
    unsigned int XgetMaxNumOf3rdPartyConfig();

    // Applies the global copy buffer when it fits this block; false when it does not.
    bool XapplyParamCopyBuffer();
    static void XcleanupGlobalCopyBuffer();

    // The taps of an FIR filter of that band count (entry band count - 1, plus 1); 0 for a
    // band count outside 1 to 12.
    static int XgetFIRTapCount (int bands) noexcept;
    // The label of a graphic equaliser's band for a label index; empty outside 0 to 30.
    static const String& XgetGEQFrequencyLabel (int index) noexcept;

    static constexpr int C_firTapCount = 12;
    static constexpr int C_GEQBandCount = 31;
    static const uint32 C_firTapTable[C_firTapCount];
    static const String C_GEQFrequencyLabelString[C_GEQBandCount];
    static const String C_numFrequencyTag;   // " NUM_FRQ=\""
    static const String C_invalidModuleTag;  // " INVALID=\""

    // The editing attributes of DSP blocks, with their graph settings.
    static constexpr KorvelObjectID C_editingAttributesObjectID = 231002;
    // The allowed-container bit of a schematic: a block may be pasted into one.
    static constexpr unsigned int C_schematicContainerBit = 0x0002;

    static constexpr uint32 C_roomCombinerDefinitionID = 125;
    static constexpr uint32 C_firDefinitionID = 65;
    static constexpr uint32 C_customFirDefinitionID = 66;

protected:
    XDSPModuleComponent();

    // The attributes XupdateXMLAttribute writes, gathered as XSizableComponent gathers them.
    bool xgatherDSPModuleAttributes (XXMLPieces& pieces, FileOutputStream* stream);

    // Band count and aux count together; false (nothing changed) when the compilable component
    // refuses the count.
    bool xsetNumberOfFrequencyBand (int count);
    void xinvokeResourceChangedRequest();

private:
    template <typename Take>
    uint16 xtakeFromPool (int ioType, uint16& audioHighMark, uint16& logicHighMark, const char* operation, Take&& take);
    // Clears the valid flag when the definition does not support the device; false without one.
    bool xcheckSupport (const std::function<bool (const XDSPModuleDefinition&)>& supports);
    // A new empty list with the block as parent, made through the factory; null when it makes none.
    std::unique_ptr<XDSP3rdPartyControlList> xcreate3rdPartyList();
    // Marks the parent modified when the change succeeded; answers it.
    bool xmodified (bool changed);

    bool valid = true;
    int numberOfBands = 0;
    Array<XModuleComponentListener*> resourceListeners;   // not owned
    std::unique_ptr<XDSP3rdPartyControlList> thirdPartyList;

    JUCE_LEAK_DETECTOR (XDSPModuleComponent)
};
