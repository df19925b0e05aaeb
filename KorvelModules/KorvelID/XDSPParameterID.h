#pragma once

#include "KorvelJuceCoreHeader.h"
#include <string>

class XDSPParameterDescription;

// The address of one controllable parameter of one device: what a control, a logic block, a
// module value or a value proxy keeps to say which value it reads and writes. Each device family
// derives its own kind with its own XML element; no address of this class alone is made.
//
// Every kind keeps the same rules:
// - a 64-bit proxy key, -1 until generated. XgenerateProxyKey computes it only when none is
//   stored; XregenerateProxyKey always recomputes it. Holders set every field first and then
//   call XregenerateProxyKey, because the field setters leave the key alone.
// - comparisons are false for a null address and for an address of another kind;
// - XcopyFromIDObject copies the description name from any kind and the addressing fields only
//   from the same kind; it never copies the keys.
//
// Addresses take no locks; they belong to the thread of their holder.
class XXMLPieces;

class XDSPParameterID
{
public:
    XDSPParameterID();
    virtual ~XDSPParameterID() = default;

    //==============================================================================
    // XML. XloadDSPParamXML reads the attributes of the element that the holder found by its
    // name. XupdateDSPParamXML of a kind writes line feed, "<" element name, the kind's
    // attributes, DESC_NAME, ">", line feed and the closing tag; the base part writes the
    // kind's attributes, DESC_NAME and ">". Writers stop with false at the first piece the
    // stream refuses; every text attribute is escaped.
    virtual bool XloadDSPParamXML (const XmlElement* element);
    virtual bool XloadDSPParamXMLAttribute (const XmlElement* element);
    virtual bool XupdateDSPParamXML (FileOutputStream* stream);
    virtual bool XupdateDSPParamXMLAttribute (FileOutputStream* stream);
    // The element of XupdateDSPParamXML added to an element being gathered (a control's). A
    // kind that gathers it overrides this; the base form hands what was gathered to the
    // stream and writes the element there.
    virtual bool XgatherDSPParamXML (XXMLPieces& pieces, FileOutputStream* stream);

    //==============================================================================
    // Whether the device sends this value by itself, and whether it must be read back by queries.
    virtual bool XisPeriodicBroadcastFromNetwork() const;
    virtual bool XneedPeriodicQueryFromNetwork() const;

    //==============================================================================
    virtual bool XisTheSame (const XDSPParameterID* other) const;
    virtual bool XisSimilarModuleType (const XDSPParameterID* other) const;
    virtual bool XisTheSameDevice (const XDSPParameterID* other) const;
    virtual bool XisTheSameModulePermID (const XDSPParameterID* other) const;
    virtual bool XisSimilarModuleParamType (const XDSPParameterID* other) const;
    virtual bool XisTheSameChannel (const XDSPParameterID* other) const;
    virtual bool XisTheSameAux (const XDSPParameterID* other) const;
    virtual bool XisTheSameParamID (const XDSPParameterID* other) const;

    virtual void XcopyFromIDObject (const XDSPParameterID* other);

    //==============================================================================
    // The addressing fields that code which does not know the kind reads and sets. A field that
    // a kind does not have reads 0 (or empty) and ignores the setter. None of the setters
    // touches the proxy key.
    virtual unsigned long long XgetDevicePhysicalID() const;
    virtual unsigned short XgetDeviceProjectPermID() const;
    virtual unsigned short XgetModulePermID() const;
    virtual String XgetModuleDefinitionName() const;
    virtual unsigned char XgetDSPModType() const;
    virtual unsigned char XgetDSPChannelID() const;
    virtual unsigned char XgetDSPAuxID() const;
    virtual unsigned char XgetDSPParamID() const;

    virtual void XsetDevicePhysicalID (unsigned long long id);
    virtual void XsetDeviceProjectPermID (unsigned short id);
    virtual void XsetModulePermID (unsigned short id);
    virtual void XsetModuleDefinitionName (const String& name);
    virtual void XsetModuleDefinitionName (const char* name);
    virtual void XsetDSPModType (unsigned char type);
    virtual void XsetDSPChannelID (unsigned char channel);
    virtual void XsetDSPAuxID (unsigned char aux);
    virtual void XsetDSPParamID (unsigned char param);

    //==============================================================================
    // Keys: the proxy key by which value proxies are shared, and the 32-bit key of the
    // parameter within its module or device.
    virtual int64 XgenerateProxyKey();
    virtual int XgenerateParamKey();
    virtual int64 XregenerateProxyKey();
    virtual int XregenerateParamKey();

    // (number << 32) + the parameter key sign-extended; the description computes its key when
    // it has none (Xgenerate...) or always (Xregenerate...). A null description counts as key 0.
    static int64 XgenerateProxyKey (unsigned short number, XDSPParameterDescription* description);
    static int64 XregenerateProxyKey (unsigned short number, XDSPParameterDescription* description);

    //==============================================================================
    const String& XgetParameterDescriptionName() const          { return descriptionName; }
    void XsetParameterDescriptionName (const String& name)      { descriptionName = name; }

    static const String C_paramDescNameTag;   // blank, DESC_NAME, "=", double quote
    static const String C_endQuote;           // double quote

    // The attribute pieces of every address record (the kinds and the module and parameter
    // descriptions). One attribute: blank, name, "=", the value in double quotes. The text form
    // escapes the value for XML; the number forms write decimal.
    static bool xappendAttribute (FileOutputStream* stream, StringRef name, const String& value);
    static bool xappendTextAttribute (FileOutputStream* stream, StringRef name, const String& value);
    static bool xappendNumberAttribute (FileOutputStream* stream, StringRef name, int64 value);
    static bool xappendUnsignedAttribute (FileOutputStream* stream, StringRef name, unsigned long long value);
    // One attribute from its opener constant (blank, name, "=", quote): the value as given (escaped
    // by the caller where it is text) and the closing quote.
    static bool xappendTaggedAttribute (FileOutputStream* stream, const String& opener, const String& value);

    // Attribute readers, as String::getIntValue reads: leading blanks skipped, an optional minus
    // sign, the digits up to the first other character; 0 when missing or without digits. The
    // value wraps at 64 bits, and the caller keeps the low bits its field holds.
    static int64 xreadNumberAttribute (const XmlElement* element, const String& name);
    // The same reading of a text (also for the numeric fields of target strings).
    static unsigned long long xparseDecimal (const String& text);
    static unsigned long long xreadUnsignedAttribute (const XmlElement* element, const String& name);

protected:
    // The comparison rule of every kind: false for null and for an address of another kind,
    // else the check on the other address taken as the same kind.
    template <typename Kind, typename Check>
    static bool xcompareSameKind (const XDSPParameterID* other, Check&& check)
    {
        const auto* same = dynamic_cast<const Kind*> (other);
        return same != nullptr && check (*same);
    }

    // The whole element of a kind without children: line feed, "<" tag, this address's
    // XupdateDSPParamXML (attributes, DESC_NAME, ">"), line feed, "</" tag ">".
    bool xupdateDSPParamXMLElement (FileOutputStream* stream, const String& tag);
    // What follows a kind's attributes when the element is gathered whole: DESC_NAME when set,
    // then `closing`, the kind's ">", line feed, "</" tag ">" made once.
    bool xappendDSPParamXMLEnd (XXMLPieces& pieces, const std::string& closing) const;
    // The two halves, for kinds that write children between them.
    bool xopenDSPParamXMLElement (FileOutputStream* stream, const String& tag);
    static bool xcloseDSPParamXMLElement (FileOutputStream* stream, const String& tag);

    // The stored proxy key; -1 when none has been generated.
    int64 proxyKey = -1;

private:
    String descriptionName;

    JUCE_LEAK_DETECTOR (XDSPParameterID)
};
