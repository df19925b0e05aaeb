#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleAttributeText.h"
#include "KorvelUtility/XUtility.h"
#include "EveryAttributeType.h"
#include "FuzzCheck.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// What a user types into the device IP-mapping dialog: the first byte is the row's type code (a
// signed byte, so codes without a type come too), the rest the typed text. A taken address is a
// non-zero IPv4 address; a taken value is stored in its type's range and shows as a text that
// reads back to itself; a refused one leaves every stored byte as it was.
namespace
{
    std::vector<unsigned char> xbytesOf (const XDeviceGenericParameterID& attributes)
    {
        const auto& set = attributes.XgetDeviceAttributes();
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

    void xcheckValue (int type, const String& text)
    {
        XDeviceGenericParameterID attributes;
        xfillEveryAttributeType (attributes);
        const auto before = xbytesOf (attributes);
        const auto index = XConsoleAttributeText::XisEditableType (type) ? (unsigned int) (type - 1) : 0u;

        if (! XConsoleAttributeText::XparseAttribute (attributes, index, type, text))
        {
            xcheck (xbytesOf (attributes) == before);
            return;
        }

        xcheck (XConsoleAttributeText::XisEditableType (type));
        xcheck (attributes.XgetNumberOfDeviceAttributers() == 13);
        for (unsigned int i = 0; i < 13; ++i)
            xcheck ((int) attributes.XgetDeviceAttributes().XgetAttrType (i) == (int) i + 1);

        const auto shown = XConsoleAttributeText::XformatAttribute (attributes, index, type);
        if (type == KorvelGenericParamTypeBinary)
        {
            // One byte per token, each the token's value.
            const auto tokens = StringArray::fromTokens (text, " \t\r\n", "");
            StringArray pieces;
            for (const auto& token : tokens)
                if (token.isNotEmpty())
                    pieces.add (token);
            xcheck (attributes.XgetDeviceAttributes().XgetAttrLength (index) == (unsigned int) pieces.size());
            const auto shownPieces = StringArray::fromTokens (shown, " ", "");
            xcheck (shownPieces.size() == pieces.size());
            for (int i = 0; i < pieces.size(); ++i)
            {
                auto piece = pieces[i];
                if (piece.startsWithIgnoreCase ("0x"))
                    piece = piece.substring (2);
                xcheck (piece.getHexValue32() == shownPieces[i].getHexValue32());
                xcheck (shownPieces[i].length() == 2);
            }
        }
        if (type == KorvelGenericParamTypeDouble || type == KorvelGenericParamTypeFloat)
        {
            double value = 0.0;
            xcheck (XConsoleAttributeText::XparseReal (shown, std::numeric_limits<double>::max(), value));
            xcheck (std::isfinite (value));
        }
        if (type == KorvelGenericParamTypeString)
            xcheck (shown == text);

        // What is shown reads back to the same stored value.
        XDeviceGenericParameterID again;
        xfillEveryAttributeType (again);
        xcheck (XConsoleAttributeText::XparseAttribute (again, index, type, shown));
        xcheck (XConsoleAttributeText::XformatAttribute (again, index, type) == shown);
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
    xcheckValue (type, text);
    // The same text in every row type.
    for (int other = 0; other <= (int) KorvelGenericParamTypeCount; ++other)
        xcheckValue (other, text);
    return 0;
}
