#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleAttributeText.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelUtility/XUtility.h"
#include "EveryAttributeType.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <vector>

// What a user types into the device IP-mapping dialog and the generic-protocol control dialog:
// the first byte is the row's type code as a file may carry it (a signed byte, so codes without
// a type come too), the rest the typed text. The text goes through the attribute conversion of
// every type, into a device's own attributes and into the key attributes of a generic parameter
// address, with either reading of binary tokens, and through the address and range conversions.
// A taken address is a non-zero IPv4 address; a taken value is stored in its type's range and
// shows as a text that stores the same value again; a refused one leaves every stored byte as
// it was.
namespace
{
    std::vector<unsigned char> xbytesOf (const XGenericAttributeSet& set)
    {
        return { set.XgetBuffer(), set.XgetBuffer() + set.XgetUsedLength() };
    }

    void xcheckAddress (const String& text)
    {
        if (! XConsoleAttributeText::XisAcceptedIPAddress (text))
            return;
        unsigned char bytes[4] = {};
        xcheck (XUtility::XconvertStringToIPAddress (text, bytes));
        xcheck (bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 0 || bytes[3] != 0);
        xcheck (XUtility::XconvertStringToIPAddress (XUtility::XconvertIpAddressToString (bytes))
                == XUtility::XconvertStringToIPAddress (text));
    }

    // One owner of attributes, filled with one value of every type: Owner is
    // XDeviceGenericParameterID or XDSPGenericParameterID.
    template <typename Owner>
    struct XFilled
    {
        XFilled() { xfillEveryAttributeType (owner); }

        const XGenericAttributeSet& XgetSet() const
        {
            if constexpr (std::is_same_v<Owner, XDSPGenericParameterID>)
                return owner.XgetKeyAttributes();
            else
                return owner.XgetDeviceAttributes();
        }

        bool Xstore (unsigned int index, int type, const String& text, KorvelByteTextReading reading)
        {
            if constexpr (std::is_same_v<Owner, XDSPGenericParameterID>)
                return XConsoleAttributeText::XparseKeyAttribute (owner, index, type, text, reading);
            else
                return XConsoleAttributeText::XparseAttribute (owner, index, type, text, reading);
        }

        Owner owner;
    };

    template <typename Owner>
    void xcheckValue (int type, const String& text, KorvelByteTextReading reading)
    {
        XFilled<Owner> filled;
        const auto before = xbytesOf (filled.XgetSet());
        const auto index = XConsoleAttributeText::XisEditableType (type) ? (unsigned int) (type - 1) : 0u;

        if (! filled.Xstore (index, type, text, reading))
        {
            xcheck (xbytesOf (filled.XgetSet()) == before);
            return;
        }

        const auto& set = filled.XgetSet();
        xcheck (XConsoleAttributeText::XisEditableType (type));
        xcheck (set.XgetNumberOfAttributes() == 13);
        for (unsigned int i = 0; i < 13; ++i)
            xcheck ((int) set.XgetAttrType (i) == (int) i + 1);

        const auto shown = XConsoleAttributeText::XformatAttribute (set, index, type);
        if (type == KorvelGenericParamTypeBinary)
        {
            // One byte per token, each the token's value (whose hex digits are all it has, or
            // which is one hex number after an optional "0x").
            StringArray pieces;
            pieces.addTokens (text, " \t\r\n", "");
            pieces.removeEmptyStrings();
            xcheck (set.XgetAttrLength (index) == (unsigned int) pieces.size());
            const auto shownPieces = StringArray::fromTokens (shown, " ", "");
            xcheck (shownPieces.size() == pieces.size());
            for (int i = 0; i < pieces.size(); ++i)
            {
                auto piece = pieces[i];
                if (reading == KorvelByteTextWholeTokens && piece.startsWithIgnoreCase ("0x"))
                    piece = piece.substring (2);
                xcheck (piece.getHexValue32() == shownPieces[i].getHexValue32());
                xcheck (shownPieces[i].length() == 2);
            }
        }
        if (type == KorvelGenericParamTypeString)
            xcheck (shown == text);

        // What is shown stores the same value again. A double or float shown with an exponent
        // is no typed number and is refused; one shown without stores a value that shows alike.
        XFilled<Owner> again;
        const bool floating = type == KorvelGenericParamTypeDouble || type == KorvelGenericParamTypeFloat;
        const bool taken = again.Xstore (index, type, shown, reading);
        xcheck (taken || (floating && shown.containsAnyOf ("eE")));
        if (taken && ! floating)
            xcheck (xbytesOf (again.XgetSet()) == xbytesOf (set));
        if (taken)
            xcheck (XConsoleAttributeText::XformatAttribute (again.XgetSet(), index, type) == shown);
    }

    void xcheckRange (const String& text)
    {
        int value = 12345;
        const bool taken = XConsoleAttributeText::XparseRangeText (text, value);
        xcheck (taken || value == 12345);
        if (! taken)
            return;
        XDSPGenericParameterID address;
        bool changed = false;
        // A maximum below the minimum is refused and changes nothing.
        const bool accepted = address.XsetDSPMax (value, changed);
        xcheck (accepted == (value >= address.XgetDSPMin()));
        xcheck (address.XgetDSPMax() == (accepted ? value : 1));
    }

    void xcheckEveryOwner (int type, const String& text)
    {
        for (const auto reading : { KorvelByteTextWholeTokens, KorvelByteTextHexDigitsOfTokens })
        {
            xcheckValue<XDeviceGenericParameterID> (type, text, reading);
            xcheckValue<XDSPGenericParameterID> (type, text, reading);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int type = (int) (int8_t) data[0];
    const int count = (int) jmin (size - 1, (size_t) 4096);
    const String text = XUtility::XdecodeUTF8 (data + 1, count);

    xcheckAddress (text);
    xcheckRange (text);
    xcheckEveryOwner (type, text);
    // The same text in every row type.
    for (int other = 0; other <= (int) KorvelGenericParamTypeCount; ++other)
        if (other != type)
            xcheckEveryOwner (other, text);
    return 0;
}
