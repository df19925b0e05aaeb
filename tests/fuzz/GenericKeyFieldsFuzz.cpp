#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericKeyFields.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelID/XParameterValueScale.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <limits>

// Texts typed into the generic-protocol control dialog. The first byte is the key type code as a
// file may carry it (signed, so codes below 0 and above 13 come too); the rest is the text. The
// text goes through the key conversion of that type, into an address whose key at that index has
// that type, and through the range and IP conversions. A refused text changes nothing; a stored
// value reads back within its type, and what the dialog then shows stores the same bytes again.
namespace
{
    using Keys = XConsoleGenericKeyFields;

    MemoryBlock xkeyBytes (const XDSPGenericParameterID& address)
    {
        const auto& keys = address.XgetKeyAttributes();
        return MemoryBlock (keys.XgetBuffer(), keys.XgetUsedLength());
    }

    void xcheckKey (int type, const String& text)
    {
        // A key of another type before the one edited, so that the index matters.
        XDSPGenericParameterID address;
        address.XaddKeyAttr (String ("front"));
        XGenericParameterIDDescription description;
        description.XsetDataType ((KorvelGenericParamType) type);
        description.XappendDefaultKeyValue (address, XGenericParameterIDDescription::XEmptyPieces::skipped);
        const auto before = xkeyBytes (address);

        const bool stored = Keys::XstoreKeyText (address, 1, type, text);
        xcheck (stored || xkeyBytes (address) == before);
        xcheck (! stored || Keys::XisEditableType (type));
        xcheck (address.XgetKeyAttributes().XgetAttrType (1) == description.XgetDataType()
                || address.XgetNumberOfKeyAttributes() == 1);

        const String shown = Keys::XformatKeyValue (address, 1, type);
        if (! stored)
            return;

        // Exact decimal round trips: every type but the two floating ones.
        if (type == KorvelGenericParamTypeDouble || type == KorvelGenericParamTypeFloat)
            return;
        const auto after = xkeyBytes (address);
        xcheck (Keys::XstoreKeyText (address, 1, type, shown) || (type == KorvelGenericParamTypeBinary && shown.isEmpty()));
        xcheck (xkeyBytes (address) == after);
    }

    void xcheckRange (const String& text)
    {
        int value = 12345;
        const bool taken = Keys::XparseRangeText (text, value);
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

    void xcheckIP (const String& text)
    {
        if (Keys::XisValidDeviceIP (text))
            xcheck (XUtility::XconvertStringToIPAddress (text) != 0);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const int type = (int) (int8_t) data[0];
    const String text = XUtility::XdecodeUTF8 (data + 1, (int) jmin (size - 1, (size_t) 4096));

    xcheckKey (type, text);
    // Every type the dialog edits, so that each text meets each conversion.
    for (int each = KorvelGenericParamTypeBinary; each < KorvelGenericParamTypeCount; ++each)
        xcheckKey (each, text);
    xcheckRange (text);
    xcheckIP (text);
    return 0;
}
