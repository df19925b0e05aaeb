#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include <functional>

/*  One block of a DSP processor's schematic: an instance of a DSP module definition. Beside
    what every compilable module holds, it keeps the band count the user chose for a multi-band
    block, whether the block can run on its device's processor and sampling rate, the listeners
    told when its resources must be counted again, and its side of the IO buffer pools of a
    compile run. */
class XDSPModuleComponent : public XCompilableComponent
{
public:
    ~XDSPModuleComponent() override;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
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
    // 3rd-party control configurations of the block's parameters, by parameter key: whether one
    // is defined and its name (empty, and false, when there is none).
    virtual bool Xhas3rdPartyConfigDefined (unsigned int key);
    virtual bool Xget3rdPartyConfigName (unsigned int key, String& name);
    // Requests to the project, which keeps the names of every device. They climb the parent
    // chain with 0 as the device, which the owning device replaces by its own component ID,
    // and, for set and remove, this block's component ID. The count request answers how many
    // configurations the device holds.
    bool Xcheck3rdPartyConfigNameRequest (String& name);
    int Xcheck3rdPartyConfigCountRequest();
    bool Xset3rdPartyConfigRequest (int key, String& name);
    bool Xremove3rdPartyConfigRequest (int key);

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

    static constexpr uint32 C_roomCombinerDefinitionID = 125;
    static constexpr uint32 C_firDefinitionID = 65;
    static constexpr uint32 C_customFirDefinitionID = 66;

protected:
    XDSPModuleComponent();

    // Band count and aux count together; false (nothing changed) when the compilable component
    // refuses the count.
    bool xsetNumberOfFrequencyBand (int count);
    void xinvokeResourceChangedRequest();

private:
    template <typename Take>
    uint16 xtakeFromPool (int ioType, uint16& audioHighMark, uint16& logicHighMark, const char* operation, Take&& take);
    // Clears the valid flag when the definition does not support the device; false without one.
    bool xcheckSupport (const std::function<bool (const XDSPModuleDefinition&)>& supports);

    bool valid = true;
    int numberOfBands = 0;
    Array<XModuleComponentListener*> resourceListeners;   // not owned

    JUCE_LEAK_DETECTOR (XDSPModuleComponent)
};
