#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericMessageDescription.h"
#include <algorithm>
#include "KorvelID/XGenericDescriptionSupport.h"

using namespace XGenericDescriptionSupport;

const String XGenericMessageDescription::C_msgTag ("MSG");
const String XGenericMessageDescription::C_idTag ("ID");
const String XGenericMessageDescription::C_nameTag ("NAME");
const String XGenericMessageDescription::C_descTag ("DESC");
const String XGenericMessageDescription::C_lookupTableTag ("LOOKUP_TABLE");
const String XGenericMessageDescription::C_inOutTag ("IN_OUT");

int XGenericMessageDescription::XloadXML (const XmlElement* element)
{
    if (element == nullptr)
        return messageID;

    messageID = xreadInt (*element, C_idTag, 0);
    name = element->getStringAttribute (C_nameTag);
    description = element->getStringAttribute (C_descTag);
    lookupTable = xreadInt (*element, C_lookupTableTag, -1);
    direction = (KorvelGenericMessageType) xreadInt (*element, C_inOutTag, KorvelGenericMessageOutgoing);

    for (auto* child : element->getChildWithTagNameIterator (XGenericFieldDescription::C_fieldTag))
        xcreateField()->XloadXML (child);

    // A processing proxy is numbered by its place among all the message's child elements.
    int position = 0;
    for (auto* child : element->getChildIterator())
    {
        if (child->isTextElement())
            continue;

        if (child->hasTagName (XGenericProxyParamDescription::C_processProxyTag))
        {
            auto* proxy = xcreateProcessingProxy();
            proxy->XloadXML (child);
            proxy->XsetID ((unsigned char) (position & 0xFF));
        }
        ++position;
    }

    xregenerateDynamicProxyFieldList();
    return messageID;
}

bool XGenericMessageDescription::XupdateXML (FileOutputStream* stream) const
{
    if (! (XXMLUtility::XappendText (stream, "\n<" + C_msgTag)
           && xwriteAttribute (stream, C_idTag, String (messageID))
           && xwriteAttribute (stream, C_nameTag, XXMLUtility::XconvertTextForXML (name))
           && xwriteAttribute (stream, C_descTag, XXMLUtility::XconvertTextForXML (description))
           && xwriteAttributeIf (stream, lookupTable >= 0, C_lookupTableTag, String (lookupTable))
           && xwriteAttribute (stream, C_inOutTag, String ((int) direction))
           && XXMLUtility::XappendText (stream, ">")))
        return false;

    for (const auto& field : fields)
        if (field != nullptr && ! field->XupdateXML (stream))
            return false;

    for (const auto& proxy : processingProxies)
        if (proxy != nullptr && ! proxy->XupdateXML (stream))
            return false;

    return XXMLUtility::XappendText (stream, "\n</" + C_msgTag + ">");
}

void XGenericMessageDescription::XcloneObject (XGenericMessageDescription* target) const
{
    if (target == nullptr || target == this)
        return;

    target->xcleanup();
    target->messageID = messageID;
    target->name = name;
    target->description = description;
    target->lookupTable = lookupTable;
    target->direction = direction;

    for (const auto& field : fields)
        if (field != nullptr)
            field->XcloneObject (target->xcreateField());

    for (const auto& proxy : processingProxies)
        if (proxy != nullptr)
            proxy->XcloneObject (target->xcreateProcessingProxy());

    target->xregenerateDynamicProxyFieldList();
}

const XGenericFieldDescription* XGenericMessageDescription::XgetFieldDesc (unsigned int index) const noexcept
{
    return index < fields.size() ? fields[index].get() : nullptr;
}

XGenericFieldDescription* XGenericMessageDescription::XgetFieldDesc (unsigned int index) noexcept
{
    return index < fields.size() ? fields[index].get() : nullptr;
}

const XGenericProxyParamDescription* XGenericMessageDescription::XgetProxyParamDesc (unsigned int index) const noexcept
{
    return index < processingProxies.size() ? processingProxies[index].get() : nullptr;
}

XGenericProxyParamDescription* XGenericMessageDescription::XgetProxyParamDesc (unsigned int index) noexcept
{
    return index < processingProxies.size() ? processingProxies[index].get() : nullptr;
}

const XGenericFieldDescription* XGenericMessageDescription::XgetDynamicProxyField (unsigned int index) const noexcept
{
    return index < proxyFields.size() ? proxyFields[index] : nullptr;
}

void XGenericMessageDescription::XupdateStringLookupTableReference (const XGenericStringTableMap& tables)
{
    for (auto& field : fields)
        if (field != nullptr)
            field->XupdateStringLookupTableReference (tables);
}

bool XGenericMessageDescription::XdeleteField (const XGenericFieldDescription* field)
{
    const auto found = std::find_if (fields.begin(), fields.end(),
                                     [field] (const auto& entry) { return entry.get() == field; });
    if (field == nullptr || found == fields.end())
        return false;

    proxyFields.erase (std::remove (proxyFields.begin(), proxyFields.end(), field), proxyFields.end());
    fields.erase (found);
    return true;
}

bool XGenericMessageDescription::XdeleteProcessingProxy (const XGenericProxyParamDescription* proxy)
{
    const auto found = std::find_if (processingProxies.begin(), processingProxies.end(),
                                     [proxy] (const auto& entry) { return entry.get() == proxy; });
    if (proxy == nullptr || found == processingProxies.end())
        return false;

    processingProxies.erase (found);
    return true;
}

XGenericFieldDescription* XGenericMessageDescription::xcreateField()
{
    fields.push_back (std::make_unique<XGenericFieldDescription>());
    return fields.back().get();
}

XGenericProxyParamDescription* XGenericMessageDescription::xcreateProcessingProxy()
{
    processingProxies.push_back (std::make_unique<XGenericProxyParamDescription>());
    return processingProxies.back().get();
}

void XGenericMessageDescription::xregenerateDynamicProxyFieldList()
{
    proxyFields.clear();
    for (auto& field : fields)
        if (field != nullptr && field->XisProxyField())
            proxyFields.push_back (field.get());
}

void XGenericMessageDescription::xaddDynamicProxyField (XGenericFieldDescription* field)
{
    for (auto& owned : fields)
        if (owned.get() == field && field != nullptr)
        {
            proxyFields.push_back (field);
            return;
        }
}

void XGenericMessageDescription::xcleanup()
{
    proxyFields.clear();
    processingProxies.clear();
    fields.clear();
}
