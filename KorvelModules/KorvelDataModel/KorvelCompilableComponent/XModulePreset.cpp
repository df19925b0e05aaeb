/*
 * Keeps a module's parameter values as sets ordered by key, and carries them between memory,
 * project XML and preset lists. A value holds a variant, the type derived from it and the
 * description that yields its key; a set owns its values and stores each pointer beside its key in
 * one sorted vector. Overloads taking a description or four bytes reduce them to a key, and every
 * new entry passes through XaddValue, which keeps the order and refuses duplicates. Loading builds
 * values from child elements and adds them one by one; saving writes them in vector order.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XModulePreset.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XNumberAttributes.h"
#include "KorvelUtility/XPrefetch.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include <algorithm>
#include <string>
#include <vector>

const String XModuleValue::C_valueTag ("DSP_V");
// The leading blank and the opening quote let attributes be appended straight after one another.
// The reader asks for the plain names V and VT in XloadModuleValueXMLAttribute, so a change of
// name has to be made in both places.
const String XModuleValue::C_presetValueTag (" V=\"");
const String XModuleValue::C_presetValueTypeTag (" VT=\"");
const String XModuleValue::C_endQuote ("\"");

const String XModulePreset::C_presetTag ("PRESET");
const String XModulePreset::C_presetIDTag (" ID=\"");

namespace
{
    // Eight hex digits show the four bytes of a key side by side: module type 2, channel 1, aux 0
    // and parameter 5 give 02010005.
    String xpresetKeyText (unsigned int key)
    {
        return String::formatted ("%08x", key);
    }

    // Sets the four bytes without regenerating the key; the constructor that takes the result does
    // that after copying them.
    XDSPParameterDescription xpresetDescriptionOf (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter)
    {
        XDSPParameterDescription description;
        description.XsetDSPModType (moduleType);
        description.XsetDSPChannelID (channel);
        description.XsetDSPAuxID (aux);
        description.XsetDSPParamID (parameter);
        return description;
    }
}

//==============================================================================
XModuleValue::XModuleValue() = default;

XModuleValue::XModuleValue (unsigned int key, const var& newValue)
{
    description.XdecodeKeyValueToObject ((int) key);
    // The key is regenerated once the description is complete, because XaddValue later sorts the
    // value by it.
    description.XregenerateParamKey();
    XsetValue (newValue);
}

XModuleValue::XModuleValue (const XDSPParameterDescription& source, const var& newValue)
{
    description.XcopyFromIDObject (&source);
    description.XregenerateParamKey();
    XsetValue (newValue);
}

XModuleValue::XModuleValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, const var& newValue)
    : XModuleValue (xpresetDescriptionOf (moduleType, channel, aux, parameter), newValue)
{
}

void XModuleValue::XsetValue (const var& newValue)
{
    value = newValue;
    // The type follows the variant on every change, so replacing a boolean with a double changes
    // the type too. The XML writer and XcheckNumberOfParametersWithValue1 choose by this type.
    valueType = (unsigned int) XUtility::XdetermineVarDataType (value);
}

// Takes over the other value's key as well. A value already held by a preset must not be given
// another key this way: the preset sorts by its own copy of the key, and the two would no longer
// agree.
void XModuleValue::XcopyFromDSPValueObject (const XModuleValue& other)
{
    valueType = other.valueType;
    value = other.value;
    description.XcopyFromIDObject (&other.description);
    description.XregenerateParamKey();
}

// With its names null, the value compares as equal to any other in XModuleValueComparator, so it
// has no sorted place until XfillListFields runs again.
void XModuleValue::XclearCachedData()
{
    listFilled = false;
    listDeviceName = nullptr;
    listComponentName = nullptr;
    listChannel = 0;
    listAux = 0;
    listParameterName = nullptr;
    listDisplayText.clear();
}

// Keeps only the addresses of the device, component and parameter names, while the display text is
// copied. The three strings must therefore outlive the use of the list fields; a temporary String
// passed here would leave a dangling pointer.
void XModuleValue::XfillListFields (const String& deviceName, const String& componentName, int channel, int aux,
                                    const String& parameterName, const String& displayText)
{
    listDeviceName = &deviceName;
    listComponentName = &componentName;
    listChannel = channel;
    listAux = aux;
    listParameterName = &parameterName;
    listDisplayText = displayText;
    listFilled = true;
}

String XModuleValue::XgetValueText() const
{
    // The type is kept as a plain number, so its range is tested before the cast to the enum.
    if (valueType > KorvelValueDataTypeBinary)
        return {};
    return XUtility::XconvertVarDataValueToString (value, (KorvelValueDataType) valueType);
}

bool XModuleValue::XloadModuleValueXML (const XmlElement* element)
{
    return XloadModuleValueXMLAttribute (element);
}

bool XModuleValue::XloadModuleValueXMLAttribute (const XmlElement* element)
{
    // A null element counts as success and leaves the value as it was.
    if (element == nullptr)
        return true;

    // VT may be absent, because the writer leaves it out for whole numbers; it then reads as 0.
    const int type = element->getIntAttribute ("VT", 0);
    const String text = element->getStringAttribute ("V");
    // A type number outside the table leaves the value as the integer 0.
    if (type >= KorvelValueDataTypeInteger && type <= KorvelValueDataTypeBinary)
    {
        // The text is converted into a separate variant and handed to XsetValue, so the stored
        // type comes from the variant that results and not from the number in the element.
        var read;
        XUtility::XconvertStringToVarDataValue (read, (KorvelValueDataType) type, text);
        XsetValue (read);
    }
    description.XloadDSPParamDescriptionXMLAttribute (element, element->hasAttribute ("MOD_DEF_NAME"));
    description.XregenerateParamKey();
    return true;
}

namespace
{
    // The attributes of a value's element, added to the run of number attributes: the
    // description, the type unless it is a whole number, and the text XgetValueText gives,
    // numbers formatted straight into the run: only a text value can hold a character that
    // needs escaping.
    bool xappendValueAttributes (const XModuleValue& entry, XNumberAttributes& run, XXMLPieces& pieces)
    {
        static const XNumberAttributes::XOpener typeOpener (XModuleValue::C_presetValueTypeTag);
        static const XNumberAttributes::XOpener valueOpener (XModuleValue::C_presetValueTag);
        const auto valueType = entry.XgetValueType();
        if (! entry.XgetParamDesc().XappendDSPParamDescriptionXMLAttribute (run)
            || (valueType != KorvelValueDataTypeInteger && ! run.Xadd (typeOpener, (int64) valueType)))
            return false;

        const var& value = entry.XgetValue();
        switch (valueType)
        {
            case KorvelValueDataTypeInteger: return run.Xadd (valueOpener, (int) value);
            // "1" or "0", the digits of the number.
            case KorvelValueDataTypeBoolean: return run.Xadd (valueOpener, (bool) value ? 1 : 0);
            default: break;
        }

        // The run may still hold attributes added to it, so it is flushed before anything is
        // appended to the pieces directly. Without this, V could land ahead of the description
        // attributes.
        if (! (run.Xflush() && pieces.append (XModuleValue::C_presetValueTag)))
            return false;
        // A double is formatted without escaping. Everything else goes through XgetValueText, so a
        // type above the table is written as an empty V.
        const bool written = valueType == KorvelValueDataTypeDouble ? pieces.appendDouble ((double) value)
                                                                   : pieces.appendEscaped (entry.XgetValueText());
        return written && pieces.append (XModuleValue::C_endQuote);
    }

    // The whole element DSP_V, added to what is being gathered.
    bool xappendValueElement (const XModuleValue& entry, XXMLPieces& pieces)
    {
        // The opening half stops before its closing bracket so that the attributes fit in between.
        // The second half starts with that bracket and ends the element, which has no content of
        // its own.
        static const std::string opening = "\n<" + XModuleValue::C_valueTag.toStdString();
        static const std::string closing = "></" + XModuleValue::C_valueTag.toStdString() + ">";
        XNumberAttributes run (pieces);
        // The chain stops at the first failure and may leave the pieces partly filled, so callers
        // give up on false without writing them. The flush comes last because the closing bytes
        // also pass through the run.
        return run.XaddBytes (opening.data(), opening.size()) && xappendValueAttributes (entry, run, pieces)
            && run.XaddBytes (closing.data(), closing.size()) && run.Xflush();
    }
}

bool XModuleValue::XupdateModuleValueXML (FileOutputStream* stream)
{
    // A project holds tens of thousands of values: each element is gathered whole and goes out
    // in one write, without a String made of it.
    XXMLPieces pieces;
    return xappendValueElement (*this, pieces) && pieces.writeTo (stream);
}

bool XModuleValue::XupdateModuleValueXMLAttribute (FileOutputStream* stream)
{
    XXMLPieces pieces;
    return xappendModuleValueXMLAttribute (pieces) && pieces.writeTo (stream);
}

bool XModuleValue::xappendModuleValueXMLAttribute (XXMLPieces& pieces)
{
    XNumberAttributes run (pieces);
    return xappendValueAttributes (*this, run, pieces) && run.Xflush();
}

//==============================================================================
int XModuleValueComparator::compareElements (const XModuleValue* a, const XModuleValue* b)
{
    // Returning 0 keeps null names from being dereferenced below. XfillPresetList fills a value's
    // fields before it compares the value.
    if (a == nullptr || b == nullptr || a->XgetListDeviceName() == nullptr || b->XgetListDeviceName() == nullptr
        || a->XgetListComponentName() == nullptr || b->XgetListComponentName() == nullptr)
        return 0;

    if (const int devices = a->XgetListDeviceName()->compare (*b->XgetListDeviceName()); devices != 0)
        return devices;
    if (const int components = a->XgetListComponentName()->compare (*b->XgetListComponentName()); components != 0)
        return components;
    if (a->XgetListChannel() != b->XgetListChannel())
        return a->XgetListChannel() < b->XgetListChannel() ? -1 : 1;
    // A listing stores aux -1 for a module that does not use aux, so this step then decides
    // nothing between that module's values.
    if (a->XgetListAux() != b->XgetListAux())
        return a->XgetListAux() < b->XgetListAux() ? -1 : 1;
    const int pa = a->XgetParamDesc().XgetDSPParamID();
    const int pb = b->XgetParamDesc().XgetDSPParamID();
    return pa == pb ? 0 : (pa < pb ? -1 : 1);
}

//==============================================================================
XModulePreset::XModulePreset() = default;

XModulePreset::~XModulePreset()
{
    // The vector holds raw pointers, so its own destructor would not delete the values.
    XcleanupPresetValues();
}

void XModulePreset::XobjectInitialize()
{
    presetID = 0;
    XBaseObject::XobjectInitialize();
}

void XModulePreset::XobjectClone (XBaseObject* target, bool flag)
{
    XBaseObject::XobjectClone (target, flag);

    // The base part has been cloned by now, so a target of another type keeps that part and
    // receives no ID or values.
    auto* clone = dynamic_cast<XModulePreset*> (target);
    if (clone == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XModulePreset::XobjectClone: Invalid object type!");
        return;
    }

    // Assigned directly and not through XsetPresetID, so an ID which that check would refuse is
    // carried over unchanged.
    clone->presetID = presetID;
    for (const auto& entry : values)
    {
        // XcopyValue creates a new object for each value, so both presets own their own. A key the
        // target already holds is logged, the target's value stays, and the loop goes on with the
        // next entry.
        if (entry.value == nullptr || ! clone->XcopyValue (entry.value))
            XLogger::Xlog (XLogLevelError, "XModulePreset::XobjectClone: Error cloning key: " + xpresetKeyText (entry.key));
    }
}

bool XModulePreset::XloadXML (XmlElement* element)
{
    if (! XloadXMLAttribute (element))
        return false;

    for (auto* child : element->getChildWithTagNameIterator (XModuleValue::C_valueTag))
    {
        // XaddValue takes ownership only when it succeeds, so the pointer is released after that.
        // If a key is read twice, the first value stays, the second is deleted here and the load
        // still returns true. Nothing in this method clears values held before the load, so they
        // win over the file in the same way.
        auto value = std::make_unique<XModuleValue>();
        value->XloadModuleValueXML (child);
        if (XaddValue (value.get()))
            value.release();
    }
    return true;
}

bool XModulePreset::XloadXMLAttribute (XmlElement* element)
{
    if (element == nullptr || ! XBaseObject::XloadXMLAttribute (element))
        return false;

    // The holder tests the range: an ID outside 0 to 65535 is kept out of range rather than wrapped.
    const int id = element->getIntAttribute ("ID", 0);
    // An ID of 65541 becomes 65535, which XsetPresetID would not accept; the cast alone would wrap
    // it to 5, an ordinary preset's ID.
    presetID = (uint16) jlimit (0, 65535, id);
    return true;
}

bool XModulePreset::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XXMLUtility::XappendJoined (stream, { "\n<", C_presetTag }) || ! XBaseObject::XupdateXML (stream, first, second, third))
        return false;

    // In ascending key order, the order the list keeps, so that the same values always give
    // the same text. Each value lies apart on the heap: they are asked for together first.
    for (const auto& entry : values)
        XPrefetch::XprefetchObject (entry.value, sizeof (XModuleValue));
    // A few values go out in one write: as many as the gathering holds without the heap.
    constexpr size_t valuesPerWrite = 6;
    XXMLPieces pieces;
    size_t gathered = 0;
    for (const auto& entry : values)
    {
        // The pointer needs no null test, since XaddValue refuses null and is the one place that
        // inserts entries.
        if (! xappendValueElement (*entry.value, pieces))
            return false;
        if (++gathered == valuesPerWrite)
        {
            if (! pieces.writeTo (stream))
                return false;
            // The pieces keep their content after a write, so without clearing them the next group
            // would repeat this one.
            pieces.clear();
            gathered = 0;
        }
    }

    // This write also carries the values left over from the loop: with 14 values, two groups of
    // six go out above and the last two go out here with the closing tag. The numbers 3 and 1 are
    // the byte lengths of the literals.
    return pieces.append ("\n</", 3) && pieces.append (C_presetTag) && pieces.append (">", 1) && pieces.writeTo (stream);
}

bool XModulePreset::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XBaseObject::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendTaggedNumber (stream, C_presetIDTag, presetID);
}

//==============================================================================
bool XModulePreset::XsetPresetID (uint16 id)
{
    // 0, 199 and 1000 pass. 200 is refused, and the preset then keeps the ID it had.
    if (id < C_presetCount || id == C_currentValueSetID)
    {
        presetID = id;
        return true;
    }

    XLogger::Xlog (XLogLevelError, "XModulePreset::XsetPresetID: Error Setting preset ID:" + String (id));
    return false;
}

// Binary search for the first entry whose key is not below the one wanted. With keys 10, 20 and
// 30, asking for 20 gives the second entry, 25 gives the third and 31 gives the end, so callers
// must test for the end and compare the key. It relies on the vector being sorted.
std::vector<XModulePreset::XEntry>::iterator XModulePreset::xfindEntry (unsigned int key)
{
    return std::lower_bound (values.begin(), values.end(), key, [] (const XEntry& entry, unsigned int wanted) { return entry.key < wanted; });
}

std::vector<XModulePreset::XEntry>::const_iterator XModulePreset::xfindEntry (unsigned int key) const
{
    return std::lower_bound (values.begin(), values.end(), key, [] (const XEntry& entry, unsigned int wanted) { return entry.key < wanted; });
}

XModuleValue* XModulePreset::xtakeValue (unsigned int key)
{
    const auto found = xfindEntry (key);
    if (found == values.end() || found->key != key)
        return nullptr;
    // The pointer is read before the erase, which invalidates the iterator.
    auto* value = found->value;
    values.erase (found);
    return value;
}

// The pointer stays good when other entries are inserted or removed, because the vector moves only
// addresses. It ends when this value is removed or the preset is destroyed.
XModuleValue* XModulePreset::XfindValue (unsigned int key) const
{
    const auto found = xfindEntry (key);
    return found != values.end() && found->key == key ? found->value : nullptr;
}

// With keys 10, 20 and 30 and place 0, asking for 10 hits at once and leaves place 1, and 20 then
// hits and leaves 2. Asking for 25 misses, searches, returns null and leaves place 2, where 30 is
// found at once. A place past the end or left stale costs a search but does not change the result.
XModuleValue* XModulePreset::XfindValue (unsigned int key, size_t& place) const
{
    if (place < values.size() && values[place].key == key)
        return values[place++].value;

    const auto found = xfindEntry (key);
    place = (size_t) (found - values.begin());
    if (found == values.end() || found->key != key)
        return nullptr;
    ++place;
    return found->value;
}

Array<unsigned int> XModulePreset::XgetKeys() const
{
    Array<unsigned int> keys;
    keys.ensureStorageAllocated ((int) values.size());
    for (const auto& entry : values)
        keys.add (entry.key);
    return keys;
}

bool XModulePreset::XhasValueDefined (unsigned int key) const
{
    return XfindValue (key) != nullptr;
}

bool XModulePreset::XhasValueDefined (XDSPParameterDescription& description) const
{
    return XhasValueDefined ((unsigned int) description.XgenerateParamKey());
}

bool XModulePreset::XhasValueDefined (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter) const
{
    return XhasValueDefined (XModuleValue::XmakeParamKey (moduleType, channel, aux, parameter));
}

// When the key is absent the output variant is left untouched, so a caller can put a default in it
// beforehand.
bool XModulePreset::XgetValue (unsigned int key, var& value) const
{
    auto* stored = XfindValue (key);
    if (stored == nullptr)
        return false;
    value = stored->XgetValue();
    return true;
}

bool XModulePreset::XgetValue (XDSPParameterDescription& description, var& value) const
{
    return XgetValue ((unsigned int) description.XgenerateParamKey(), value);
}

bool XModulePreset::XgetValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, var& value) const
{
    return XgetValue (XModuleValue::XmakeParamKey (moduleType, channel, aux, parameter), value);
}

bool XModulePreset::XsetValue (unsigned int key, const var& value)
{
    // An existing value is overwritten in place: its address stays the same, and so do its list
    // fields, whose display text is renewed by the next listing.
    if (auto* stored = XfindValue (key))
    {
        stored->XsetValue (value);
        return true;
    }

    auto created = std::make_unique<XModuleValue> (key, value);
    if (! XaddValue (created.get()))
        return false;
    created.release();
    return true;
}

bool XModulePreset::XsetValue (XDSPParameterDescription& description, const var& value)
{
    return XsetValue ((unsigned int) description.XgenerateParamKey(), value);
}

bool XModulePreset::XsetValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter, const var& value)
{
    return XsetValue (XModuleValue::XmakeParamKey (moduleType, channel, aux, parameter), value);
}

bool XModulePreset::XaddValue (XModuleValue* value)
{
    // Null is refused further down; key 0 only lets the search for a place run until then.
    const unsigned int key = value != nullptr ? value->XgenerateParamKey() : 0;
    // A load reads the values in key order: each goes after the last without a search.
    const auto place = values.empty() || values.back().key < key ? values.end() : xfindEntry (key);
    // The null test comes first and the end test guards the dereference of the place.
    if (value == nullptr || (place != values.end() && place->key == key))
    {
        XLogger::Xlog (XLogLevelError, "XModulePreset::XaddValue: Error adding DSP value to preset");
        return false;
    }

    // The place is still valid because nothing has changed the vector since it was found. Later
    // entries shift up by one, so a place kept by a caller of XfindValue may now point at a
    // different key.
    values.insert (place, { key, value });
    return true;
}

bool XModulePreset::XcopyValue (const XModuleValue* value)
{
    // A null source is passed on so that XaddValue refuses and logs it like any other failed
    // addition.
    if (value == nullptr)
        return XaddValue (nullptr);

    auto copy = std::make_unique<XModuleValue>();
    copy->XcopyFromDSPValueObject (*value);
    if (! XaddValue (copy.get()))
        return false;
    copy.release();
    return true;
}

bool XModulePreset::XremoveValue (unsigned int key)
{
    auto* stored = xtakeValue (key);
    if (stored == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XModulePreset::XremoveValue: Error removing DSP value from preset");
        return false;
    }

    delete stored;
    return true;
}

bool XModulePreset::XremoveValue (XDSPParameterDescription& description)
{
    return XremoveValue ((unsigned int) description.XgenerateParamKey());
}

bool XModulePreset::XremoveValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter)
{
    return XremoveValue (XModuleValue::XmakeParamKey (moduleType, channel, aux, parameter));
}

// The match is by key and not by address: the stored value with the same key is deleted even if
// the argument is a different object. If the argument is the stored value itself, the caller's
// pointer is dangling afterwards.
bool XModulePreset::XremoveValue (XModuleValue* value)
{
    auto* stored = value != nullptr ? xtakeValue (value->XgenerateParamKey()) : nullptr;
    if (stored == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XModulePreset::XremoveValue: Error removing DSP value to preset");
        return false;
    }

    delete stored;
    return true;
}

XModuleValue* XModulePreset::XdetachValue (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter)
{
    return xtakeValue (XModuleValue::XmakeParamKey (moduleType, channel, aux, parameter));
}

void XModulePreset::XcleanupPresetValues()
{
    // Clearing the vector drops only the pointers, so the values are deleted first. The preset can
    // be filled again afterwards.
    for (const auto& entry : values)
        delete entry.value;
    values.clear();
}

void XModulePreset::XcleanupPresetValueSet (const XModulePreset& other)
{
    // Walks a copy of the keys, because XremoveValue erases from the vector and would invalidate
    // an iteration over it.
    for (auto key : XgetKeys())
        if (! other.XhasValueDefined (key))
            XremoveValue (key);
}

void XModulePreset::XapplyPreset (XModulePreset& target) const
{
    for (const auto& entry : values)
    {
        const auto key = entry.key;
        // The key is tested first because XsetValue would create a missing value. The target's set
        // of keys therefore stays as it was, and only its values change.
        if (target.XhasValueDefined (key))
            target.XsetValue (key, entry.value->XgetValue());
        else
            XLogger::Xlog (XLogLevelError, "XModulePreset::XapplyPreset: Error applying preset value key:" + xpresetKeyText (key));
    }
}

void XModulePreset::XcopyPreset (const XModulePreset& source)
{
    if (&source == this)
        return;

    // Removing the surplus first leaves only shared keys, which are then overwritten in place
    // while missing ones are created. With keys 10 and 20 here and 20 and 30 in the source, 10 is
    // deleted, 20 keeps its object and takes the new value, and 30 is added.
    XcleanupPresetValueSet (source);
    for (const auto& entry : source.values)
        XsetValue (entry.key, entry.value->XgetValue());
}

void XModulePreset::XfillPresetList (Array<XModuleValue*>& list, uint16, const String& deviceName, const String& componentName,
                                     const XDSPModuleDefinition* definition)
{
    if (definition == nullptr)
        return;

    for (const auto& entry : values)
    {
        auto* value = entry.value;
        const auto& description = value->XgetParamDesc();
        // The cast gives null both for a parameter the definition does not know and for a
        // definition of another class. Such a value is skipped and its list fields stay as they
        // were.
        auto* parameter = dynamic_cast<XDSPParameterDefinition*> (definition->XgetParameterDefinition (description.XgetDSPParamID()));
        if (parameter == nullptr)
            continue;

        const bool listable = parameter->XgetModType() != 1 && parameter->XsupportPresetSetting();

        // Filled on every listing, listable or not: the list shows the value as it is now and
        // refers to the names of this caller, not to texts of an earlier listing.
        value->XfillListFields (deviceName, componentName, description.XgetDSPChannelID(),
                                definition->XisUseAux() ? (int) description.XgetDSPAuxID() : -1, parameter->XgetDefinitionName(),
                                parameter->XconvertRawValueToDisplayString ((int) value->XgetValue()) + parameter->XgetUnitString());

        if (! listable)
            continue;

        // The list may already hold values of other modules, so it has to be in comparator order
        // on entry. The walk passes equal entries too, so a value that compares equal goes after
        // those already there.
        int position = 0;
        while (position < list.size() && XModuleValueComparator::compareElements (value, list.getUnchecked (position)) >= 0)
            ++position;
        list.insert (position, value);
    }
}

int XModulePreset::XcheckNumberOfParametersWithValue1 (uint8 parameter) const
{
    int count = 0;
    for (const auto& entry : values)
    {
        const auto* value = entry.value;
        // The type is tested before the number, so a boolean true or a double 1.0 is not counted.
        if (value->XgetParamDesc().XgetDSPParamID() == parameter && value->XgetValueType() == KorvelValueDataTypeInteger
            && (int64) value->XgetValue() == 1)
            ++count;
    }
    return count;
}

void XModulePreset::XdumpValues() const
{
    int item = 0;
    for (const auto& entry : values)
    {
        const auto* value = entry.value;
        const auto& description = value->XgetParamDesc();
        XLogger::Xlog (XLogLevelError, "Preset Dump : Item " + String (++item) + " Key:" + xpresetKeyText (entry.key)
                                           + " ModType:" + String (description.XgetDSPModType()) + " Channel:"
                                           + String (description.XgetDSPChannelID()) + " Aux:" + String (description.XgetDSPAuxID())
                                           + " Param:" + String (description.XgetDSPParamID()) + " Value Type:"
                                           + String (value->XgetValueType()) + " Value:" + value->XgetValueText());
    }
}

//==============================================================================
void XModuleParamCopyBuffer::XsetBufferInfo (const String& definitionName, int inputGroups, int outputGroups, int auxCount)
{
    // Records only where the values come from. The values themselves are set through the inherited
    // methods, so both have to be renewed together for the record to describe them.
    bufferDefinitionName = definitionName;
    bufferInputGroups = inputGroups;
    bufferOutputGroups = outputGroups;
    bufferAuxCount = auxCount;
}

void XModuleParamCopyBuffer::XgetBufferInfo (String& definitionName, int& inputGroups, int& outputGroups, int& auxCount) const
{
    definitionName = bufferDefinitionName;
    inputGroups = bufferInputGroups;
    outputGroups = bufferOutputGroups;
    auxCount = bufferAuxCount;
}
