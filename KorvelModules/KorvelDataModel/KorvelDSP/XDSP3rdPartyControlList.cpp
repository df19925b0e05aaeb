#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSP3rdPartyControlList.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XUniqueName.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XXMLUtility.h"
#include <algorithm>
#include <memory>
#include <vector>

const String XDSP3rdPartyConfigData::C_3rdPartyTag ("DSP_3RD_PARTY");
const String XDSP3rdPartyConfigData::C_nameTag ("N");
const String XDSP3rdPartyControlList::C_listTag ("DSP_3RDPARTY_LIST");
const String XDSP3rdPartyControlList::C_maxConfigTag (" MAX_CONFIG=\"");

static_assert (XDSP3rdPartyControlList::C_maxNameBytes == XDSPKorvel3rdPartyControlConfig::C_nameWidth,
               "a name is bounded by the images' name field");
static_assert (XDSP3rdPartyControlList::C_maxConfigLimit == (unsigned int) XDSPTaldor3rdPartyControlConfig::C_maxEntries,
               "a list holds no more than the largest image takes");

namespace
{
    const String C_listLogPrefix ("XDSP3rdPartyControlList::XloadXML: ");

    // A whole number attribute of outside text: absent gives the fallback; present, it must be
    // an optional "-" and decimal digits within [low, high]. False (nothing stored) otherwise.
    bool xreadWholeAttribute (const XmlElement& element, const String& name, int64 fallback, int64 low, int64 high,
                              int64& value)
    {
        if (! element.hasAttribute (name))
        {
            value = fallback;
            return true;
        }

        const String text = element.getStringAttribute (name).trim();
        const String digits = text.startsWithChar ('-') ? text.substring (1) : text;
        if (digits.isEmpty() || digits.length() > 12 || ! digits.containsOnly ("0123456789"))
            return false;

        const int64 number = XNumberParser::XparseInteger (text);
        if (number < low || number > high)
            return false;

        value = number;
        return true;
    }

    // The stored maximum of a list element; false (logged) for one that is no whole number of
    // 0 to the limit.
    bool xreadMaximum (const XmlElement& element, unsigned int& maximum)
    {
        int64 value = 0;
        if (! xreadWholeAttribute (element, "MAX_CONFIG", XDSP3rdPartyControlList::C_defaultMaxConfig, 0,
                                   XDSP3rdPartyControlList::C_maxConfigLimit, value))
        {
            XLogger::Xlog (XLogLevelError, C_listLogPrefix + "Invalid maximum number of 3rd party config :"
                                               + element.getStringAttribute ("MAX_CONFIG"));
            return false;
        }
        maximum = (unsigned int) value;
        return true;
    }

    // Whether an entry element names its parameter by four bytes and its name fits the field.
    bool xcheckEntryElement (const XmlElement& element)
    {
        for (const auto* tag : { &XDSPParameterDescription::C_moduleTypeTag, &XDSPParameterDescription::C_channelTag,
                                 &XDSPParameterDescription::C_auxTag, &XDSPParameterDescription::C_parameterTag })
        {
            int64 value = 0;
            if (! xreadWholeAttribute (element, *tag, 0, 0, 255, value))
            {
                XLogger::Xlog (XLogLevelError, C_listLogPrefix + "Invalid parameter byte " + *tag + ":"
                                                   + element.getStringAttribute (*tag));
                return false;
            }
        }

        const String name = element.getStringAttribute (XDSP3rdPartyConfigData::C_nameTag);
        if (name.getNumBytesAsUTF8() > (size_t) XDSP3rdPartyControlList::C_maxNameBytes)
        {
            XLogger::Xlog (XLogLevelError, C_listLogPrefix + "3rd party config name longer than "
                                               + String (XDSP3rdPartyControlList::C_maxNameBytes) + " bytes");
            return false;
        }
        return true;
    }
}

//==============================================================================
XDSP3rdPartyConfigData::XDSP3rdPartyConfigData() = default;

XDSP3rdPartyConfigData::XDSP3rdPartyConfigData (int key, const String& newName)
    : name (newName)
{
    description.XdecodeKeyValueToObject (key);
}

XDSP3rdPartyConfigData::XDSP3rdPartyConfigData (const XDSPParameterDescription& source, const String& newName)
    : name (newName)
{
    description.XcopyFromIDObject (&source);
}

XDSP3rdPartyConfigData::XDSP3rdPartyConfigData (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter,
                                                const String& newName)
    : name (newName)
{
    description.XsetDSPModType (moduleType);
    description.XsetDSPChannelID (channel);
    description.XsetDSPAuxID (aux);
    description.XsetDSPParamID (parameter);
}

void XDSP3rdPartyConfigData::XcopyFromDSP3rdPartyObject (const XDSP3rdPartyConfigData& other)
{
    name = other.name;
    description.XcopyFromIDObject (&other.description);
    description.XregenerateParamKey();
}

bool XDSP3rdPartyConfigData::XloadDSP3rdPartyXML (const XmlElement* element)
{
    if (element == nullptr)
        return false;

    name = element->getStringAttribute (C_nameTag);
    description.XloadDSPParamDescriptionXMLAttribute (element);
    description.XregenerateParamKey();
    return true;
}

bool XDSP3rdPartyConfigData::XupdateDSP3rdPartyXML (FileOutputStream* stream)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_3rdPartyTag)
        && XupdateDSP3rdPartyXMLAttribute (stream)
        && XXMLUtility::XappendText (stream, "></" + C_3rdPartyTag + ">");
}

bool XDSP3rdPartyConfigData::XupdateDSP3rdPartyXMLAttribute (FileOutputStream* stream)
{
    return description.XupdateDSPParamDescriptionXMLAttribute (stream)
        && XXMLUtility::XappendAttribute (stream, C_nameTag, XXMLUtility::XconvertTextForXML (name));
}

uint8 XDSP3rdPartyConfigData::XmakeControlFlags (bool toggle, bool increment, uint8 dataType, uint8 moduleType) noexcept
{
    return (uint8) ((toggle ? 1 : 0) + 2 * (increment ? 1 : 0) + 4 * dataType + (moduleType != 1 ? 16 : 0));
}

bool XDSP3rdPartyConfigData::XwriteConfigData (uint16 moduleComponentID, XDSPKorvel3rdPartyControlConfig* image,
                                               const XDSPModuleDefinition* definition)
{
    if (definition == nullptr)
        return false;

    const auto* parameter = dynamic_cast<const XDSPParameterDefinition*> (
        definition->XgetParameterDefinition (description.XgetDSPParamID()));
    if (parameter == nullptr)
        return false;

    const uint8 flags = XmakeControlFlags (parameter->Xget3rdPartyToggle(), parameter->Xget3rdPartyIncrement(),
                                           parameter->Xget3rdPartyDataType(), parameter->XgetModType());
    const auto decimals = (unsigned char) parameter->XgetNumberOfDecimal();

    if (auto* cabrelon = dynamic_cast<XDSPCabrelon3rdPartyControlConfig*> (image))
        return cabrelon->XwriteCabrelonNextConfigValue (name, flags, parameter->Xget3rdPartyStringType(), decimals,
                                                        parameter->XgetMultiplier(), parameter->XgetMinRawValue(),
                                                        parameter->XgetMaxRawValue(), moduleComponentID,
                                                        description.XgetDSPChannelID(), description.XgetDSPAuxID(),
                                                        description.XgetDSPParamID());

    if (auto* taldor = dynamic_cast<XDSPTaldor3rdPartyControlConfig*> (image))
    {
        const auto processorPart = (int) parameter->XgetDefaultValueType() != 0 ? XTaldorProcessTypeBinary
                                                                                  : XTaldorProcessTypeDSP;
        const String target = XDSPKorvelParameterID::XgenerateProtocolTargetString (
            processorPart, definition->XgetDefinitionName(), moduleComponentID, parameter->XgetModType(),
            description.XgetDSPChannelID(), description.XgetDSPAuxID(), description.XgetDSPParamID());
        return taldor->XwriteTaldorNextConfigValue (name, flags, parameter->Xget3rdPartyStringType(), decimals,
                                                    parameter->XgetMultiplier(), parameter->XgetMinRawValue(),
                                                    parameter->XgetMaxRawValue(), target);
    }

    return false;
}

void XDSP3rdPartyConfigData::XfillListing (int runningNumber, uint16 deviceComponentID, const String& deviceName,
                                           uint16 moduleComponentID, const String& moduleName,
                                           const XDSPModuleDefinition* definition)
{
    listing.runningNumber = runningNumber;
    if (listing.listed)
        return;

    listing.listed = true;
    listing.deviceName = &deviceName;
    listing.moduleName = &moduleName;
    listing.deviceComponentID = deviceComponentID;
    listing.moduleComponentID = moduleComponentID;
    listing.channel = description.XgetDSPChannelID();
    listing.moduleTypeIsOne = description.XgetDSPModType() == 1;

    if (definition == nullptr)
        return;

    const auto* parameter = dynamic_cast<const XDSPParameterDefinition*> (
        definition->XgetParameterDefinition (description.XgetDSPParamID()));
    if (parameter == nullptr)
        return;

    listing.aux = definition->XisUseAux() ? (int) description.XgetDSPAuxID() : -1;
    listing.parameterName = &parameter->XgetDefinitionName();
    listing.dataType = parameter->Xget3rdPartyDataType();
    listing.maximumText = parameter->XgetMaxString();
    listing.minimumText = parameter->XgetMinString();
    listing.maximumRaw = parameter->XgetMaxRawValue();
    listing.minimumRaw = parameter->XgetMinRawValue();
    listing.toggle = parameter->Xget3rdPartyToggle();
    listing.increment = parameter->Xget3rdPartyIncrement();
}

//==============================================================================
int XDSP3rdPartyConfigComparator::compareElements (const XDSP3rdPartyConfigData* a, const XDSP3rdPartyConfigData* b)
{
    if (a == nullptr || b == nullptr)
        return 0;

    const auto& first = a->XgetListing();
    const auto& second = b->XgetListing();
    if (first.deviceName == nullptr || first.moduleName == nullptr || second.deviceName == nullptr
        || second.moduleName == nullptr)
        return 0;

    if (const int names = first.deviceName->compare (*second.deviceName); names != 0)
        return names;
    if (const int names = first.moduleName->compare (*second.moduleName); names != 0)
        return names;

    const auto order = [] (int x, int y) { return x < y ? -1 : (x > y ? 1 : 0); };
    if (const int channels = order (first.channel, second.channel); channels != 0)
        return channels;
    if (const int auxes = order (first.aux, second.aux); auxes != 0)
        return auxes;
    return order (a->XgetParamDesc().XgetDSPParamID(), b->XgetParamDesc().XgetDSPParamID());
}

//==============================================================================
XDSP3rdPartyControlList::XDSP3rdPartyControlList() = default;

XDSP3rdPartyControlList::~XDSP3rdPartyControlList()
{
    xdeleteAll();
}

void XDSP3rdPartyControlList::xdeleteAll()
{
    for (XEntryMap::Iterator entry (entries); entry.next();)
        delete entry.getValue();
    entries.clear();
}

int XDSP3rdPartyControlList::XmakeKey (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter) noexcept
{
    return (int) ((uint32) moduleType << 24 | (uint32) channel << 16 | (uint32) aux << 8 | parameter);
}

int XDSP3rdPartyControlList::XmakeKey (const XDSPParameterDescription& description) noexcept
{
    return XmakeKey (description.XgetDSPModType(), description.XgetDSPChannelID(), description.XgetDSPAuxID(),
                     description.XgetDSPParamID());
}

bool XDSP3rdPartyControlList::xisNameWithinField (const String& name) noexcept
{
    return name.getNumBytesAsUTF8() <= (size_t) C_maxNameBytes;
}

//==============================================================================
void XDSP3rdPartyControlList::XobjectInitialize()
{
    maximum = C_defaultMaxConfig;
    XBaseObject::XobjectInitialize();
}

void XDSP3rdPartyControlList::XobjectClone (XBaseObject* target, bool flag)
{
    XBaseObject::XobjectClone (target, flag);

    auto* clone = dynamic_cast<XDSP3rdPartyControlList*> (target);
    if (clone == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSP3rdPartyControlList::XobjectClone: Invalid object type!");
        return;
    }

    clone->maximum = maximum;
    for (XEntryMap::Iterator entry (entries); entry.next();)
    {
        if (entry.getValue() == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XDSP3rdPartyControlList::XobjectClone: Error cloning key: "
                                               + String::toHexString ((uint32) entry.getKey()).paddedLeft ('0', 8));
            continue;
        }
        clone->xcopyConfig (*entry.getValue());
    }
}

bool XDSP3rdPartyControlList::XloadXMLAttribute (XmlElement* element)
{
    if (element == nullptr || ! XBaseObject::XloadXMLAttribute (element))
        return false;

    unsigned int readMaximum = C_defaultMaxConfig;
    if (! xreadMaximum (*element, readMaximum))
        return false;

    maximum = readMaximum;
    return true;
}

bool XDSP3rdPartyControlList::XloadXML (XmlElement* element)
{
    if (element == nullptr)
        return false;

    // Everything is read and checked before the list changes.
    unsigned int readMaximum = C_defaultMaxConfig;
    if (! xreadMaximum (*element, readMaximum))
        return false;

    std::vector<std::unique_ptr<XDSP3rdPartyConfigData>> read;
    for (auto* child : element->getChildWithTagNameIterator (XDSP3rdPartyConfigData::C_3rdPartyTag))
    {
        if (read.size() >= readMaximum)
        {
            XLogger::Xlog (XLogLevelError, C_listLogPrefix + "More 3rd party config entries than the maximum of "
                                               + String (readMaximum));
            return false;
        }
        if (! xcheckEntryElement (*child))
            return false;

        auto entry = std::make_unique<XDSP3rdPartyConfigData>();
        if (! entry->XloadDSP3rdPartyXML (child))
            return false;
        read.push_back (std::move (entry));
    }

    if (! XloadXMLAttribute (element))
        return false;

    xdeleteAll();
    for (auto& entry : read)
        if (xaddConfig (entry.get()))
            entry.release();   // the map owns it now; a refused duplicate is deleted here
    return true;
}

bool XDSP3rdPartyControlList::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XBaseObject::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_maxConfigTag + String (maximum) + C_endQuote);
}

bool XDSP3rdPartyControlList::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XXMLUtility::XappendText (stream, "\n<" + C_listTag) || ! XBaseObject::XupdateXML (stream, first, second, third))
        return false;

    for (XEntryMap::Iterator entry (entries); entry.next();)
        if (! entry.getValue()->XupdateDSP3rdPartyXML (stream))
            return false;

    return XXMLUtility::XappendText (stream, "\n</" + C_listTag + ">");
}

//==============================================================================
bool XDSP3rdPartyControlList::XhasConfigDefined (int key) const
{
    return entries.contains (key);
}

bool XDSP3rdPartyControlList::XhasConfigDefined (const XDSPParameterDescription& description) const
{
    return XhasConfigDefined (XmakeKey (description));
}

bool XDSP3rdPartyControlList::XhasConfigDefined (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter) const
{
    return XhasConfigDefined (XmakeKey (moduleType, channel, aux, parameter));
}

bool XDSP3rdPartyControlList::XgetConfigName (int key, String& name) const
{
    if (auto* entry = entries[key])
    {
        name = entry->Xget3rdPartyName();
        return true;
    }
    name = String();
    return false;
}

bool XDSP3rdPartyControlList::XgetConfigName (const XDSPParameterDescription& description, String& name) const
{
    return XgetConfigName (XmakeKey (description), name);
}

bool XDSP3rdPartyControlList::XgetConfigName (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter,
                                              String& name) const
{
    return XgetConfigName (XmakeKey (moduleType, channel, aux, parameter), name);
}

bool XDSP3rdPartyControlList::XsetConfigName (int key, const String& name, XUniqueName& names, unsigned int& count)
{
    if (! xisNameWithinField (name))
        return false;

    if (auto* entry = entries[key])
    {
        if (entry->Xget3rdPartyName() == name)
            return true;
        // The registry ignores letter case, so a rename to the same name in other letters is
        // refused: the old name is still registered.
        if (names.XisNameUsed (name))
            return false;

        names.XreleaseName (entry->Xget3rdPartyName());
        names.XaddName (name);
        entry->Xset3rdPartyName (name);
        return true;
    }

    if (names.XisNameUsed (name) || count >= maximum)
        return false;

    auto entry = std::make_unique<XDSP3rdPartyConfigData> (key, name);
    if (! xaddConfig (entry.get()))
        return false;
    entry.release();
    names.XaddName (name);
    ++count;
    return true;
}

bool XDSP3rdPartyControlList::XsetConfigName (const XDSPParameterDescription& description, const String& name,
                                              XUniqueName& names, unsigned int& count)
{
    return XsetConfigName (XmakeKey (description), name, names, count);
}

bool XDSP3rdPartyControlList::XsetConfigName (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter,
                                              const String& name, XUniqueName& names, unsigned int& count)
{
    return XsetConfigName (XmakeKey (moduleType, channel, aux, parameter), name, names, count);
}

bool XDSP3rdPartyControlList::XremoveConfig (int key, XUniqueName& names, unsigned int& count)
{
    auto* entry = entries[key];
    if (entry == nullptr)
        return false;

    const String name = entry->Xget3rdPartyName();
    if (! xremoveConfig (key))
        return false;

    names.XreleaseName (name);
    if (count > 0)
        --count;
    return true;
}

bool XDSP3rdPartyControlList::XremoveConfig (const XDSPParameterDescription& description, XUniqueName& names,
                                             unsigned int& count)
{
    return XremoveConfig (XmakeKey (description), names, count);
}

bool XDSP3rdPartyControlList::XremoveConfig (uint8 moduleType, uint8 channel, uint8 aux, uint8 parameter,
                                             XUniqueName& names, unsigned int& count)
{
    return XremoveConfig (XmakeKey (moduleType, channel, aux, parameter), names, count);
}

bool XDSP3rdPartyControlList::XremoveAllConfig (XUniqueName& names, unsigned int& count)
{
    for (XEntryMap::Iterator entry (entries); entry.next();)
    {
        names.XreleaseName (entry.getValue()->Xget3rdPartyName());
        if (count > 0)
            --count;
    }
    xdeleteAll();
    return true;
}

void XDSP3rdPartyControlList::Xregenerate3rdPartyControlNameChecker (XUniqueName& names) const
{
    for (XEntryMap::Iterator entry (entries); entry.next();)
        names.XaddName (entry.getValue()->Xget3rdPartyName());
}

void XDSP3rdPartyControlList::XfillConfigList (Array<XDSP3rdPartyConfigData*>& list, int& counter,
                                               uint16 deviceComponentID, const String& deviceName,
                                               uint16 moduleComponentID, const String& moduleName,
                                               const XDSPModuleDefinition* definition)
{
    for (XEntryMap::Iterator entry (entries); entry.next();)
    {
        auto* data = entry.getValue();
        data->XfillListing (++counter, deviceComponentID, deviceName, moduleComponentID, moduleName, definition);

        int position = 0;
        while (position < list.size() && XDSP3rdPartyConfigComparator::compareElements (data, list.getUnchecked (position)) >= 0)
            ++position;
        list.insert (position, data);
    }
}

bool XDSP3rdPartyControlList::XwriteConfigData (uint16 moduleComponentID, XDSPKorvel3rdPartyControlConfig* image,
                                                const XDSPModuleDefinition* definition)
{
    for (XEntryMap::Iterator entry (entries); entry.next();)
        if (! entry.getValue()->XwriteConfigData (moduleComponentID, image, definition))
            return false;
    return true;
}

Array<int> XDSP3rdPartyControlList::XgetKeys() const
{
    Array<int> keys;
    for (XEntryMap::Iterator entry (entries); entry.next();)
        keys.add (entry.getKey());
    return keys;
}

//==============================================================================
bool XDSP3rdPartyControlList::xaddConfig (XDSP3rdPartyConfigData* entry)
{
    if (entry == nullptr || entries.contains (entry->XgenerateParamKey()))
    {
        XLogger::Xlog (XLogLevelError, "XDSP3rdPartyControlList::xaddConfig: Error adding 3rd party config to list");
        return false;
    }
    entries.set (entry->XgenerateParamKey(), entry);
    return true;
}

bool XDSP3rdPartyControlList::xremoveConfig (int key)
{
    auto* entry = entries[key];
    if (entry == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSP3rdPartyControlList::xremoveConfig: Error removing 3rd party config from list");
        return false;
    }
    entries.remove (key);
    delete entry;
    return true;
}

bool XDSP3rdPartyControlList::xcopyConfig (const XDSP3rdPartyConfigData& source)
{
    auto copy = std::make_unique<XDSP3rdPartyConfigData>();
    copy->XcopyFromDSP3rdPartyObject (source);
    if (! xaddConfig (copy.get()))
        return false;
    copy.release();
    return true;
}
