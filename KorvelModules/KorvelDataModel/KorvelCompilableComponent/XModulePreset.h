#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelID/XDSPParameterDescription.h"
#include "KorvelUtility/KorvelValueDataType.h"
#include <vector>

class XDSPModuleDefinition;
class XXMLPieces;

/*  One parameter value of a module: the variant, its value type (derived from the variant each
    time it is set) and the parameter description whose key addresses it. The list fields are
    filled the first time the value is shown in a preset list; the three texts they point at
    belong to the caller, the module and the parameter definition. */
class XModuleValue
{
public:
    XModuleValue();
    XModuleValue (unsigned int key, const var& value);
    XModuleValue (const XDSPParameterDescription& description, const var& value);
    XModuleValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, const var& value);

    const var& XgetValue() const noexcept            { return value; }
    void XsetValue (const var& newValue);
    unsigned int XgetValueType() const noexcept      { return valueType; }

    const XDSPParameterDescription& XgetParamDesc() const noexcept    { return description; }
    unsigned int XgenerateParamKey()                 { return (unsigned int) description.XgenerateParamKey(); }
    unsigned int XregenerateParamKey()               { return (unsigned int) description.XregenerateParamKey(); }

    // The key of the four description bytes.
    static unsigned int XmakeParamKey (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter) noexcept
    {
        return (unsigned int) moduleType << 24 | (unsigned int) channel << 16 | (unsigned int) aux << 8 | parameter;
    }

    // Copies type, variant and description; the list fields stay.
    void XcopyFromDSPValueObject (const XModuleValue& other);
    void XclearCachedData();

    // The element DSP_V; the readers never fail.
    bool XloadModuleValueXML (const XmlElement* element);
    bool XloadModuleValueXMLAttribute (const XmlElement* element);
    bool XupdateModuleValueXML (FileOutputStream* stream);
    bool XupdateModuleValueXMLAttribute (FileOutputStream* stream);

    // The value's text form by its type (empty for a type above 4).
    String XgetValueText() const;

    //==============================================================================
    // List fields.
    bool XisListFilled() const noexcept                 { return listFilled; }
    const String* XgetListDeviceName() const noexcept   { return listDeviceName; }
    const String* XgetListComponentName() const noexcept{ return listComponentName; }
    int XgetListChannel() const noexcept                { return listChannel; }
    int XgetListAux() const noexcept                    { return listAux; }
    const String* XgetListParameterName() const noexcept{ return listParameterName; }
    const String& XgetListDisplayText() const noexcept  { return listDisplayText; }
    void XfillListFields (const String& deviceName, const String& componentName, int channel, int aux,
                          const String& parameterName, const String& displayText);

    static const String C_valueTag;              // "DSP_V"
    static const String C_presetValueTag;        // " V=\""
    static const String C_presetValueTypeTag;    // " VT=\""
    static const String C_endQuote;              // "\""

private:
    // The attributes of the element, added to the element being gathered.
    bool xappendModuleValueXMLAttribute (XXMLPieces& pieces);

    bool listFilled = false;
    const String* listDeviceName = nullptr;
    const String* listComponentName = nullptr;
    int listChannel = 0;
    int listAux = 0;
    const String* listParameterName = nullptr;
    String listDisplayText;

    var value { 0 };
    unsigned int valueType = KorvelValueDataTypeInteger;
    XDSPParameterDescription description;

    JUCE_LEAK_DETECTOR (XModuleValue)
};

//==============================================================================
/*  Orders the values of a preset list: device name, component name, channel, aux, parameter. */
class XModuleValueComparator
{
public:
    static int compareElements (const XModuleValue* a, const XModuleValue* b);
};

//==============================================================================
/*  A keyed set of module values: one of a module's presets (ID 0 to 199) or its current-value
    set (ID 1000). The preset owns its values. */
class XModulePreset : public XBaseObject
{
public:
    XModulePreset();
    ~XModulePreset() override;

    static constexpr KorvelObjectID C_objectID = 230000;
    static constexpr uint16 C_currentValueSetID = 1000;
    static constexpr uint16 C_presetCount = 200;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    //==============================================================================
    uint16 XgetPresetID() const noexcept    { return presetID; }
    // Takes 0 to 199 and 1000; anything else is logged and refused.
    bool XsetPresetID (uint16 id);

    bool XisEmpty() const noexcept          { return values.size() == 0; }
    int XgetNumberOfValues() const noexcept { return values.size(); }

    bool XhasValueDefined (unsigned int key) const;
    bool XhasValueDefined (XDSPParameterDescription& description) const;
    bool XhasValueDefined (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter) const;

    bool XgetValue (unsigned int key, var& value) const;
    bool XgetValue (XDSPParameterDescription& description, var& value) const;
    bool XgetValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, var& value) const;

    bool XsetValue (unsigned int key, const var& value);
    bool XsetValue (XDSPParameterDescription& description, const var& value);
    bool XsetValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, const var& value);

    // Takes ownership of the value under its own key; a null value or a key already present is
    // refused (logged) and the caller keeps the value.
    bool XaddValue (XModuleValue* value);
    bool XcopyValue (const XModuleValue* value);

    bool XremoveValue (unsigned int key);
    bool XremoveValue (XDSPParameterDescription& description);
    bool XremoveValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter);
    bool XremoveValue (XModuleValue* value);

    // Removes the value without deleting it; the caller owns it. Null when absent.
    XModuleValue* XdetachValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter);

    void XcleanupPresetValues();
    // Deletes every value whose key the other preset does not hold.
    void XcleanupPresetValueSet (const XModulePreset& other);
    // Writes this preset's values into the target for the keys the target holds.
    void XapplyPreset (XModulePreset& target) const;
    // Makes this preset hold exactly the keys and values of the source.
    void XcopyPreset (const XModulePreset& source);

    // Adds the listable values to the list at their sorted places; the list refers to this
    // preset's own values. Nothing happens without a module definition.
    void XfillPresetList (Array<XModuleValue*>& list, uint16 id, const String& deviceName, const String& componentName,
                          const XDSPModuleDefinition* definition);

    int XcheckNumberOfParametersWithValue1 (uint8 parameter) const;
    void XdumpValues() const;

    // The keys held, in ascending order.
    Array<unsigned int> XgetKeys() const;
    // The stored value of a key, or null; the preset keeps it.
    XModuleValue* XfindValue (unsigned int key) const;
    // The same for a walk that asks for keys mostly in ascending order: the entry at `place` is
    // looked at first and the list searched only when it holds another key; `place` becomes the
    // place after the entry found (or where the key would go), ready for the next key. Start at 0.
    XModuleValue* XfindValue (unsigned int key, size_t& place) const;

    static const String C_presetTag;      // "PRESET"
    static const String C_presetIDTag;    // " ID=\""

private:
    // A value with its key, as the list holds it.
    struct XEntry
    {
        unsigned int key;
        XModuleValue* value;   // owned
    };

    // The entry of the key, or where it would go.
    std::vector<XEntry>::iterator xfindEntry (unsigned int key);
    std::vector<XEntry>::const_iterator xfindEntry (unsigned int key) const;
    // Removes the key's entry and gives its value (the caller owns it); null when absent.
    XModuleValue* xtakeValue (unsigned int key);

    uint16 presetID = 0;
    // In ascending key order, the order of the file: a save writes them as they stand, and a
    // load, which reads them in that order, appends each. A module has a few dozen values at
    // most, so a search of the list is quicker than a hash table and far smaller.
    std::vector<XEntry> values;

    JUCE_LEAK_DETECTOR (XModulePreset)
};

//==============================================================================
/*  The process-wide copy buffer: a preset that also records which module kind and layout its
    values came from, so they are pasted only into a module of the same identity. */
class XModuleParamCopyBuffer : public XModulePreset
{
public:
    XModuleParamCopyBuffer() = default;
    ~XModuleParamCopyBuffer() override = default;

    void XsetBufferInfo (const String& definitionName, int inputGroups, int outputGroups, int auxCount);
    void XgetBufferInfo (String& definitionName, int& inputGroups, int& outputGroups, int& auxCount) const;

private:
    String bufferDefinitionName;
    int bufferInputGroups = 0;
    int bufferOutputGroups = 0;
    int bufferAuxCount = 0;

    JUCE_LEAK_DETECTOR (XModuleParamCopyBuffer)
};
