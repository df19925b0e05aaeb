#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDeviceGenericParameterID.h"

class XDSPGenericParameterID;

/*  One parameter that a user-described protocol or a Lua driver defines: a key parameter (one
    of the values that together address one value of a device) or a device parameter (one
    setting of a whole device). It has a number, a value type, a name shown to the user and a
    default value held as text. When a device or a control is bound to the protocol or driver,
    each description becomes one typed attribute, in list order, filled with the default.

    Read once with its definition and not changed after by the controller: any thread may read
    it while its holder keeps it. */
class XGenericParameterIDDescription
{
public:
    XGenericParameterIDDescription() = default;
    ~XGenericParameterIDDescription() = default;

    // ID (missing: -1), PARAM_ID_D_TYPE (missing: 0), NAME and DEFAULT (missing: empty), whatever
    // the element's tag; returns the ID read. Holders drop a description whose ID is negative.
    int XloadXML (const XmlElement* element);

    // A line feed and one element of the given tag with ID, PARAM_ID_D_TYPE, NAME and DEFAULT
    // (texts escaped for XML), closed at once. False at the first write the stream refuses.
    bool XupdateXML (FileOutputStream* stream, const String& tag) const;

    // The target takes the four fields; nothing for a null target.
    void XcloneObject (XGenericParameterIDDescription* target) const;

    int XgetID() const noexcept                             { return id; }
    KorvelGenericParamType XgetDataType() const noexcept    { return dataType; }
    const String& XgetName() const noexcept                 { return name; }
    const String& XgetDefaultValue() const noexcept         { return defaultValue; }

    void XsetID (int newID) noexcept                        { id = newID; }
    void XsetDataType (KorvelGenericParamType type) noexcept { dataType = type; }
    void XsetName (const String& text)                      { name = text; }
    void XsetDefaultValue (const String& text)              { defaultValue = text; }

    // The default text of the description's type ("00", "0", "0.0" or empty).
    String XgenerateDefaultValueString() const;
    static String XgenerateDefaultValueString (KorvelGenericParamType type);
    // The default becomes the text, or the type's default text when the text is empty.
    void XsetupDataValue (const String& text);
    // Whether the text is a value of the description's type; when not, `message` says why.
    bool XvalidateDataValue (const String& text, String& message) const;

    // How a byte-string default is cut into bytes: the protocols give every piece between two
    // separators a byte (an empty piece gives 0); the Lua drivers skip empty pieces.
    enum class XEmptyPieces { zeroByte, skipped };

    // Appends to the device attributes one attribute of the description's type holding its
    // default value; a code that names no type appends nothing.
    void XappendDefaultValue (XDeviceGenericParameterID& attributes, XEmptyPieces emptyPieces) const;

    // The bytes of a non-empty byte text: one byte per piece between blanks, tabs and line ends,
    // read as hexadecimal (other characters skipped) and cut to eight bits.
    static MemoryBlock XparseHexPieces (const String& text, XEmptyPieces emptyPieces);

    // Appends to the key attributes one attribute of the description's type holding its default.
    void XappendDefaultKeyValue (XDSPGenericParameterID& address, XEmptyPieces emptyPieces) const;

    // The description list of a holder: every child element of the tag in document order, a
    // description with a negative or missing ID dropped. The list is emptied first.
    static void XloadDescriptionList (const XmlElement& element, const String& tag,
                                      OwnedArray<XGenericParameterIDDescription>& list);

    // Resets the device attributes to the defaults of the list, one attribute per description in
    // list order; nothing for null attributes.
    static void XinitializeDeviceAttributes (const OwnedArray<XGenericParameterIDDescription>& list,
                                             XDeviceGenericParameterID* attributes, XEmptyPieces emptyPieces);

    static const String C_keyParameterTag;      // "KEY_PARAM_ID"
    static const String C_deviceParameterTag;   // "DEVICE_PARAM_ID"

private:
    // Appends the default through `add`, which takes one value of any attribute kind.
    template <typename Add>
    void xappendDefault (Add&& add, XEmptyPieces emptyPieces) const;

    int id = -1;
    KorvelGenericParamType dataType = KorvelGenericParamTypeUnknown;
    String name;
    String defaultValue;

    JUCE_LEAK_DETECTOR (XGenericParameterIDDescription)
};
