#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessage.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessageField.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessageProcessing.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderParameterKey.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderStringLookupTable.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelID/XGenericValueTable.h"
#include "KorvelUtility/XMessageBox.h"
#include "FuzzByteReader.h"
#include "FuzzCheck.h"
#include "FuzzGUI.h"
#include <cstdint>

// What a user types into the protocol builder's widgets, on a protocol being edited. Byte 0
// chooses the widget, the rest its texts and choices:
// - 0, a key parameter's default value and then its type: the default stored is always one its
//   type takes, or the type's own default after a type change.
// - 1, a string table's integer and text cells, "New Table Entry" and "Delete": the rows are the
//   table's entries, every integer from -2147483647 to 2147483647, the counter never below one.
// - 2, a field's constant and type: a stored constant is one the field's type takes, or none, and
//   the field is as wide as its bytes.
// - 3, a processing entry's bit mask and shift: a value is stored only from "0x" once, at most
//   eight hex digits and blanks, of a value up to 255, and is shown as stored.
// - 4, an incoming message's test bytes: at most 1024, one per token.
// - 5, a field's key parameter among IDs up to 1000: PARAM_NUM holds only -1 to 127.
// No crash or sanitizer report, whatever the input.
namespace
{
    class XSilentBoxes : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override    { return true; }
    };

    // A text of up to `limit` characters: mostly the digits, signs, blanks and letters that
    // these inputs take, now and then any code point.
    String xtext (XFuzzByteReader& in, int limit)
    {
        static const char alphabet[] = "0123456789abcdefABCDEFxX -+.zZ\t";
        const int length = in.xbyte() % (limit + 1);
        String text;
        for (int i = 0; i < length; ++i)
        {
            const uint8_t b = in.xbyte();
            text << (b < 0xf0 ? (juce_wchar) alphabet[b % (sizeof (alphabet) - 1)] : (juce_wchar) (0x80 + b * 13));
        }
        return text;
    }

    template <typename Child>
    Child* xchild (Component& parent, int index)
    {
        int seen = 0;
        for (auto* child : parent.getChildren())
            if (auto* match = dynamic_cast<Child*> (child))
                if (seen++ == index)
                    return match;
        return nullptr;
    }

    void xfuzzParameterKey (XFuzzByteReader& in)
    {
        XGenericParameterIDDescription parameter;
        parameter.XsetID (0);
        parameter.XsetName ("P");
        parameter.XsetDataType ((KorvelGenericParamType) (1 + in.xbyte() % 13));
        parameter.XsetupDataValue (String());
        XGUIBuilderParameterKey row (&parameter, true);
        auto* editor = xchild<TextEditor> (row, 1);
        auto* types = xchild<ComboBox> (row, 0);
        xcheck (editor != nullptr && types != nullptr);

        for (int step = 0; step < 4; ++step)
        {
            const String before = parameter.XgetDefaultValue();
            editor->setText (xtext (in, 24), false);
            row.textEditorReturnKeyPressed (*editor);
            String message;
            xcheck (parameter.XgetDefaultValue() == before || parameter.XvalidateDataValue (parameter.XgetDefaultValue(), message));
            xcheck (editor->getText() == parameter.XgetDefaultValue());

            types->setSelectedId (2 + in.xbyte() % 13, sendNotificationSync);
            xcheck (parameter.XvalidateDataValue (parameter.XgetDefaultValue(), message)
                    || parameter.XgetDefaultValue() == parameter.XgenerateDefaultValueString());
        }
    }

    void xfuzzStringTable (XFuzzByteReader& in)
    {
        XGenericStringToValueTable table;
        for (int i = in.xbyte() % 4; i > 0; --i)
            table.XaddNewTableEntry (in.xint());
        XGUIBuilderStringLookupTable widget (&table);

        for (int step = 0; step < 8; ++step)
        {
            const int rows = widget.getNumRows();
            const int row = rows > 0 ? in.xbyte() % rows : 0;
            switch (in.xbyte() % 4)
            {
                case 0:  { String text = xtext (in, 14); widget.XupdateStringValue (row, 2, text); break; }
                case 1:  { String text = xtext (in, 8); widget.XupdateStringValue (row, 1, text); break; }
                case 2:  widget.buttonClicked (&widget.XgetNewEntryButton()); break;
                default: widget.XperformAction (row, 3, 0); break;
            }

            xcheck (widget.getNumRows() == table.XgetIntToStringTable().size());
            xcheck (widget.getHeight() == widget.getNumRows() * 25 + 60);
        }
        for (HashMap<int, String>::Iterator entry (table.XgetIntToStringTable()); entry.next();)
            xcheck (entry.getKey() <= widget.XgetNewEntryCounter() || entry.getKey() < 0);
    }

    void xfuzzFieldConstant (XFuzzByteReader& in)
    {
        XGenericFieldDescription field;
        field.XsetFieldSourceAsHardcodeValue();
        field.XsetFieldDataType (XGUIBuilderMessageField::C_valueDataTypeIndex[in.xbyte() % XGUIBuilderMessageField::C_valueDataTypeCount]);
        Array<int> none;
        Array<XGenericParameterIDDescription*> nothing;
        XGUIBuilderMessageField widget (&field, KorvelGenericMessageOutgoing, &none, &nothing, &none, &nothing, &none, true);

        for (int step = 0; step < 4; ++step)
        {
            const String before = field.XgetValueString();
            auto& editor = widget.XgetHardcodeValueEditor();
            editor.setText (xtext (in, 24), false);
            widget.textEditorReturnKeyPressed (editor);
            String message;
            // A constant of blanks only is taken and clears the constant.
            if (field.XgetValueString() != before)
            {
                xcheck (field.XgetValueString().isEmpty() || field.XvalidateDataValue (field.XgetValueString(), message));
                xcheck (field.XgetFieldWidth() == (int) field.XgetValueDataLength());
            }
            widget.XgetHardcodeTypeBox().setSelectedId ((in.xbyte() % 2 == 0 ? KorvelGenericFieldBinary : KorvelGenericFieldASCII) + 1,
                                                       sendNotificationSync);
        }
    }

    void xfuzzMaskAndShift (XFuzzByteReader& in)
    {
        XGenericProxyParamDescription entry;
        Array<int> none;
        Array<XGenericParameterIDDescription*> nothing;
        Array<XGUIBuilderMessageField*> fields;
        XGUIBuilderMessageProcessing widget (&entry, &none, &nothing, &none, &fields, true);

        for (int step = 0; step < 6; ++step)
        {
            const bool mask = (in.xbyte() & 1) != 0;
            auto& editor = mask ? widget.XgetBitMaskEditor() : widget.XgetBitShiftEditor();
            const int before = mask ? entry.XgetValueBitMask() : entry.XgetValueBitShift();
            const String typed = xtext (in, 14);
            editor.setText (typed, false);
            widget.textEditorReturnKeyPressed (editor);
            const int after = mask ? entry.XgetValueBitMask() : entry.XgetValueBitShift();

            // What a value may be read from, worked out here on its own.
            const String digits = typed.replaceFirstOccurrenceOf ("0x", "", true).removeCharacters (" ");
            const bool readable = digits.isNotEmpty() && digits.length() <= 8 && digits.containsOnly ("0123456789abcdefABCDEF")
                               && typed.replaceFirstOccurrenceOf ("0x", "", true).containsOnly ("0123456789abcdefABCDEF ");
            const int64 value = readable ? digits.getHexValue64() : -1;
            if (readable && value <= 255)
                xcheck (after == (int) value);
            else
                xcheck (after == before);
            if (readable)
                xcheck (editor.getText() == String::formatted ("0x%02x", after));
        }
    }

    void xfuzzTestBytes (XFuzzByteReader& in)
    {
        XGenericMessageDescription message;
        message.XsetMessageType (KorvelGenericMessageIncoming);
        for (int i = in.xbyte() % 4; i > 0; --i)
        {
            auto* field = message.xcreateField();
            field->XsetFieldID ((unsigned char) i);
            field->XsetFieldSourceAsIncomingUnspecified();
            field->XsetFieldDataType (XGUIBuilderMessageField::C_valueDataTypeIndex[in.xbyte() % XGUIBuilderMessageField::C_valueDataTypeCount]);
        }
        XDSPGenericParameterID test;
        Array<int> none;
        Array<XGenericParameterIDDescription*> nothing;
        XGUIBuilderMessage widget (&message, &test, &none, &nothing, &none, &nothing, &none, true);

        String text = xtext (in, 60);
        // Now and then a long run of bytes, past the bound.
        if ((in.xbyte() & 7) == 0)
            for (int i = 0; i < 1100; ++i)
                text << " 7f";
        widget.XgetTestDataEditor().setText (text, false);
        widget.buttonClicked (&widget.XgetTestButton());

        StringArray tokens;
        tokens.addTokens (text, " \t\r\n", "");
        tokens.removeEmptyStrings();
        const auto count = widget.XgetTestMessage().getSize();
        xcheck (count <= 1024);
        xcheck (count == 0 || (int) count == tokens.size());
        xcheck (widget.getWidth() == jmax (1000, 20 * (int) count + 220));
        Image image (Image::ARGB, jmax (1, widget.getWidth()), jmax (1, widget.getHeight()), true);
        Graphics g (image);
        widget.paintEntireComponent (g, false);
    }

    void xfuzzParameterChoice (XFuzzByteReader& in)
    {
        OwnedArray<XGenericParameterIDDescription> owned;
        Array<int> ids;
        Array<XGenericParameterIDDescription*> keys;
        for (int i = 1 + in.xbyte() % 6; i > 0; --i)
        {
            auto* key = owned.add (new XGenericParameterIDDescription());
            key->XsetID ((int) (in.xnumber (2) % 1001));
            key->XsetName ("K" + String (i));
            if (! ids.contains (key->XgetID()))
            {
                ids.add (key->XgetID());
                keys.add (key);
            }
        }
        XGenericFieldDescription field;
        field.XsetFieldSourceAsUIKey();
        Array<int> none;
        Array<XGenericParameterIDDescription*> nothing;
        XGUIBuilderMessageField widget (&field, KorvelGenericMessageOutgoing, &ids, &keys, &none, &nothing, &none, true);

        for (int step = 0; step < 4; ++step)
        {
            const int before = field.XgetParameterNumber();
            const int chosen = ids[in.xbyte() % ids.size()];
            widget.XgetUIParameterBox().setSelectedId (chosen + 1, sendNotificationSync);
            xcheck (field.XgetParameterNumber() >= -1 && field.XgetParameterNumber() <= 127);
            xcheck (field.XgetParameterNumber() == (chosen <= 127 ? chosen : before));
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xstartViewsOnce();
    static XSilentBoxes boxes;
    XMessageBox::XsetResponder (&boxes);

    XFuzzByteReader in (data, size);
    switch (in.xbyte() % 6)
    {
        case 0:  xfuzzParameterKey (in); break;
        case 1:  xfuzzStringTable (in); break;
        case 2:  xfuzzFieldConstant (in); break;
        case 3:  xfuzzMaskAndShift (in); break;
        case 4:  xfuzzTestBytes (in); break;
        default: xfuzzParameterChoice (in); break;
    }
    return 0;
}
