#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericFieldDescription.h"
#include "KorvelID/XGenericProxyParamDescription.h"
#include <memory>
#include <vector>

// The direction of a message of a generic protocol (IN_OUT).
enum KorvelGenericMessageType : int
{
    KorvelGenericMessageOutgoing = 0,
    KorvelGenericMessageIncoming = 1
};

/*  One message of a generic protocol (element MSG): its ID, name, description, value table and
    direction, its fields in wire order, its processing proxies (how a received message of this
    kind updates parameter proxies) and the proxy fields among its fields (those with the proxy
    flag, in field order), the values of other parameters that a write of this message carries.

    Built on the message thread; read by any thread after that. */
class XGenericMessageDescription
{
public:
    XGenericMessageDescription() = default;
    ~XGenericMessageDescription() = default;

    // Reads a MSG element into this new description and returns the message ID (absent: 0).
    // The protocol decides whether the ID is acceptable.
    int XloadXML (const XmlElement* element);
    // A line feed, the MSG element with its fields and processing proxies, a line feed and the
    // end tag; false at the first refused write.
    bool XupdateXML (FileOutputStream* stream) const;
    // The target becomes a deep copy (its fields without string tables); nothing for null.
    void XcloneObject (XGenericMessageDescription* target) const;

    int XgetMessageID() const noexcept                  { return messageID; }
    const String& XgetMessageName() const noexcept      { return name; }
    const String& XgetMessageDescription() const noexcept   { return description; }
    int XgetLookupTableID() const noexcept              { return lookupTable; }
    KorvelGenericMessageType XgetMessageType() const noexcept  { return direction; }

    // Builder edits, on the message thread, of a description no engine reads.
    void XsetMessageID (int id) noexcept                    { messageID = id; }
    void XsetMessageName (const String& text)               { name = text; }
    void XsetMessageDescription (const String& text)        { description = text; }
    void XsetLookupTableID (int id) noexcept                { lookupTable = id; }
    void XsetMessageType (KorvelGenericMessageType type) noexcept  { direction = type; }
    // Deletes the field or processing proxy, which must be this message's; false, changing
    // nothing, for one that is not. A deleted field leaves the proxy-field list too.
    bool XdeleteField (const XGenericFieldDescription* field);
    bool XdeleteProcessingProxy (const XGenericProxyParamDescription* proxy);

    unsigned int XgetNumOfFields() const noexcept           { return (unsigned int) fields.size(); }
    unsigned int XgetNumOfProxyParams() const noexcept      { return (unsigned int) processingProxies.size(); }
    unsigned int XgetNumOfDynamicProxyData() const noexcept { return (unsigned int) proxyFields.size(); }
    // The entry at the index; null past the end.
    const XGenericFieldDescription* XgetFieldDesc (unsigned int index) const noexcept;
    XGenericFieldDescription* XgetFieldDesc (unsigned int index) noexcept;
    const XGenericProxyParamDescription* XgetProxyParamDesc (unsigned int index) const noexcept;
    XGenericProxyParamDescription* XgetProxyParamDesc (unsigned int index) noexcept;
    // The index-th proxy field; null past the end.
    const XGenericFieldDescription* XgetDynamicProxyField (unsigned int index) const noexcept;

    // Lets every field resolve its string table from the protocol's tables.
    void XupdateStringLookupTableReference (const XGenericStringTableMap& tables);

    XGenericFieldDescription* xcreateField();
    XGenericProxyParamDescription* xcreateProcessingProxy();
    void xregenerateDynamicProxyFieldList();
    // Appends a field of this message to the proxy-field list; a field of another is ignored.
    void xaddDynamicProxyField (XGenericFieldDescription* field);
    void xcleanup();

    // The IDs of the messages in list order, decimal, joined by single blanks; null entries are
    // skipped. Takes any list of message pointers.
    template <typename MessageList>
    static String XgetMessageIDStringList (const MessageList& messages)
    {
        StringArray ids;
        for (const auto* message : messages)
            if (message != nullptr)
                ids.add (String (message->XgetMessageID()));
        return ids.joinIntoString (" ");
    }

    static const String C_msgTag;           // "MSG"
    static const String C_idTag;            // "ID"
    static const String C_nameTag;          // "NAME"
    static const String C_descTag;          // "DESC"
    static const String C_lookupTableTag;   // "LOOKUP_TABLE"
    static const String C_inOutTag;         // "IN_OUT"

private:
    std::vector<std::unique_ptr<XGenericFieldDescription>> fields;
    std::vector<std::unique_ptr<XGenericProxyParamDescription>> processingProxies;
    std::vector<XGenericFieldDescription*> proxyFields;
    int messageID = 0;
    String name;
    String description;
    int lookupTable = -1;
    KorvelGenericMessageType direction = KorvelGenericMessageOutgoing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericMessageDescription)
};
