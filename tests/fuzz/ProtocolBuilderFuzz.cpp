#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessage.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderStringLookupTable.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyProtocolDetailScreen.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzByteReader.h"
#include "FuzzGUI.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

// The universal protocol builder's editor on a working copy of a protocol that has something in
// every list: the input types texts into its editing inputs (names, ports, length, start and stop
// bytes, parameter defaults, table keys and texts, hard-coded values, masks and shifts, test bytes)
// and takes each with Return, a focus loss or Escape; then the protocol is saved. Every stored
// value lies in its type's range, and the saved custom file reads back to the same definition.
//
// Input: repeated groups of a selector byte (which input, among all the editor's text inputs in
// tree order at that moment), an action byte (0 Return, 1 focus loss, 2 Escape; the upper bits
// choose, seldom, an add button instead) and a text (a length byte, then one character per byte).
namespace
{
    // A failed property aborts (libFuzzer keeps the input) and names its line.
    void xbuilderCheck (bool condition, int line = __builtin_LINE())
    {
        if (condition)
            return;
        std::fprintf (stderr, "protocol_builder: the check of line %d failed\n", line);
        std::abort();
    }

    const char* const C_protocol =
        "<DEFINITION ID=\"2000099\" NAME=\"FuzzProtocol\" DESC=\"d\" MANUFACTURER=\"m\" TRANSPORT=\"0\" REMOTE_PORT=\"23\""
        " TCP_KEEP=\"TRUE\" FRAME_TYPE=\"1\" START_BYTES=\"02\" STOP_BYTES=\"03 0d\" PROCESS_MESSAGE_ID_LIST=\"2\">"
        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"u8\" DEFAULT=\"1\"/>"
        "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"7\" NAME=\"i16\" DEFAULT=\"-5\"/>"
        "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"1\" NAME=\"bin\" DEFAULT=\"0a 0b\"/>"
        "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" NAME=\"pw\" DEFAULT=\"secret\"/>"
        "<DEVICE_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"10\" NAME=\"gain\" DEFAULT=\"0.5\"/>"
        "<STRING_TO_INT_TABLE TABLE_ID=\"0\"><ENTRY DSP_STR=\"ON\" DSP_INT=\"1\"/><ENTRY DSP_STR=\"OFF\" DSP_INT=\"0\"/></STRING_TO_INT_TABLE>"
        "<MSG ID=\"1\" NAME=\"Set\" DESC=\"set\">"
        "<FIELD ID=\"0\" DEFINED_V=\"41\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"/>"
        "<FIELD ID=\"1\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"/>"
        "<FIELD ID=\"2\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" STRING_LOOKUP_TABLE=\"0\" STR_FORMAT=\"%d\"/>"
        "</MSG>"
        "<MSG ID=\"2\" NAME=\"Reply\" DESC=\"reply\" IN_OUT=\"1\">"
        "<FIELD ID=\"0\" VALIDATE=\"TRUE\" DEFINED_V=\"41\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"/>"
        "<FIELD ID=\"1\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"/>"
        "<FIELD ID=\"2\" FIELD_D_TYPE=\"11\" WIDTH=\"2\"/>"
        "<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"1 -1 -1\" VALUE_FIELD=\"2\" VALUE_BIT_MASK=\"15\" VALUE_BIT_SHIFT=\"2\"/>"
        "</MSG>"
        "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\" MSG_START_OFFSET=\"0\" MSG_SEND_GAP=\"50\"/></TCP_START_MESSAGE>"
        "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\" PERIODIC_TIME=\"1000\" MSG_SEND_GAP=\"50\"/></TCP_PERIODIC_MESSAGE>"
        "</DEFINITION>";

    class XAnswerAll : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override    { return true; }
    };

    // The process's working state, made once: the GUI library, a data folder of its own, the
    // built-in protocol the editor copies.
    struct XBuilderFuzzState
    {
        XBuilderFuzzState()
        {
            xstartViewsOnce();
            XMessageBox::XsetResponder (&answers);
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("protocol_builder_fuzz", "");
            folder.createDirectory();
            XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();

            String error;
            auto element = XXMLReader::XparseText (C_protocol, error);
            xbuilderCheck (element != nullptr);
            protocol = new XGenericProtocolDefinition();
            protocol->XloadXML (element.get());
        }

        XAnswerAll answers;
        File folder;
        ReferenceCountedObjectPtr<XGenericProtocolDefinition> protocol;
    };

    XBuilderFuzzState& xstate()
    {
        static XBuilderFuzzState* state = new XBuilderFuzzState();   // kept: see FuzzGUI.h
        return *state;
    }

    // One character per byte: printable ASCII as it is, the rest spread over the code points
    // that matter to number and hex parsing (digits, signs, "x", blanks) and beyond ASCII.
    String xtext (XFuzzByteReader& in)
    {
        static const char* const C_special = "0123456789-+xXaAfF \t.eE";
        const int length = in.xbyte() % 48;
        String text;
        for (int i = 0; i < length; ++i)
        {
            const uint8_t b = in.xbyte();
            if (b >= 0x20 && b < 0x7f)
                text << (juce_wchar) b;
            else if (b < 0x20)
                text << (juce_wchar) C_special[b % 23];
            else
                text << (juce_wchar) (0xa0 + b * 3);
        }
        return text;
    }

    // The inputs a user can type into: enabled, editable and shown (with everything around them).
    void xcollectEditors (Component& root, Array<TextEditor*>& editors)
    {
        for (auto* child : root.getChildren())
        {
            if (! child->isVisible())
                continue;
            if (auto* editor = dynamic_cast<TextEditor*> (child); editor != nullptr && editor->isEnabled() && ! editor->isReadOnly())
                editors.add (editor);
            xcollectEditors (*child, editors);
        }
    }

    // The listener that takes the editor's text: the nearest enclosing component that listens.
    TextEditor::Listener* xlistenerOf (TextEditor& editor)
    {
        for (auto* parent = editor.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            if (auto* listener = dynamic_cast<TextEditor::Listener*> (parent))
                return listener;
        return nullptr;
    }

    void xcheckParameters (const OwnedArray<XGenericParameterIDDescription>& list)
    {
        for (const auto* parameter : list)
        {
            String message;
            xbuilderCheck (parameter->XvalidateDataValue (parameter->XgetDefaultValue(), message)
                    || parameter->XgetDefaultValue() == parameter->XgenerateDefaultValueString());
        }
    }

    // Every stored value in its type's range.
    void xcheckRanges (const XGenericProtocolDefinition& protocol)
    {
        const auto& d = *protocol.XgetProtocolDescription();
        for (const int port : { d.XgetRemotePort(), d.XgetLocalUDPPort(), d.XgetUDPServerPort() })
            xbuilderCheck (port >= 0 && port <= 65535);
        xbuilderCheck (d.XgetFixedLength() >= 0);
        xbuilderCheck (d.XgetNumStartBytes() <= XGenericProtocolDescription::C_maxFramingBytes);
        xbuilderCheck (d.XgetNumStopBytes() <= XGenericProtocolDescription::C_maxFramingBytes);
        xcheckParameters (d.XgetKeyParamDescription());
        xcheckParameters (d.XgetDeviceIDDescription());

        for (XGenericStringTableMap::Iterator table (d.XgetStringTables()); table.next();)
            for (HashMap<int, String>::Iterator entry (table.getValue()->XgetIntToStringTable()); entry.next();)
                xbuilderCheck (entry.getKey() >= XGUIBuilderStringLookupTable::C_minimumValue
                        && entry.getKey() <= XGUIBuilderStringLookupTable::C_maximumValue);

        for (HashMap<int, XGenericMessageDescription*>::Iterator message (d.XgetMessages()); message.next();)
            for (unsigned int i = 0; i < message.getValue()->XgetNumOfFields(); ++i)
            {
                const auto* field = message.getValue()->XgetFieldDesc (i);
                xbuilderCheck (field->XgetParameterNumber() >= -1 && field->XgetParameterNumber() <= 127);
            }
    }

    bool xtablesStorable (const XGenericProtocolDescription& description)
    {
        for (XGenericStringTableMap::Iterator table (description.XgetStringTables()); table.next();)
        {
            StringArray texts;
            for (HashMap<int, String>::Iterator entry (table.getValue()->XgetIntToStringTable()); entry.next();)
            {
                if (entry.getValue().isEmpty() || texts.contains (entry.getValue()))
                    return false;
                texts.add (entry.getValue());
            }
        }
        return true;
    }

    String xtextOf (const XGenericProtocolDefinition& protocol)
    {
        const File file = File::createTempFile ("protocol");
        {
            FileOutputStream stream (file);
            xbuilderCheck (stream.openedOk() && const_cast<XGenericProtocolDefinition&> (protocol).XupdateXML (&stream));
        }
        const String written = file.loadFileAsString();
        file.deleteFile();
        return written;
    }

    class XReadBack : public XGenericProtocolDefinitionLibrary
    {
    public:
        bool xload()    { return XloadLibraryConfigFile (C_customFileName); }
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& state = xstate();
    XFuzzByteReader in (data, size);

    XConsole3rdPartyProtocolDetailScreen screen;
    screen.XactivateScreen (state.protocol.get(), true, true, true);
    auto* working = screen.XgetWorkingDefinition();
    xbuilderCheck (working != nullptr);

    for (int step = 0; step < 64 && in.offset < in.size; ++step)
    {
        const uint8_t selector = in.xbyte();
        const uint8_t action = in.xbyte();
        if ((action & 0xf0) == 0xf0)
        {
            // Seldom: an add button, so that new items are typed into too.
            screen.buttonClicked (&screen.XgetAddButton ((XConsole3rdPartyProtocolDetailScreen::XAddButtonID) (selector % XConsole3rdPartyProtocolDetailScreen::XAddCount)));
            continue;
        }

        Array<TextEditor*> editors;
        xcollectEditors (screen, editors);
        const String text = xtext (in);
        if (editors.isEmpty())
            continue;

        auto* editor = editors[selector % editors.size()];
        auto* listener = xlistenerOf (*editor);
        if (listener == nullptr)
            continue;

        // The listener may rebuild what holds the editor: the editor is not touched after it.
        editor->setText (text, false);
        switch (action % 3)
        {
            case 0:  listener->textEditorReturnKeyPressed (*editor); break;
            case 1:  listener->textEditorFocusLost (*editor); break;
            default: listener->textEditorEscapeKeyPressed (*editor); break;
        }
    }

    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    const unsigned int id = working->XgetDefinitionID();
    const bool saved = screen.XsaveProtocol();
    if (! saved)
    {
        // Only a table the file cannot hold (an empty string, or one string twice) stops a save
        // here, and then nothing reached the library.
        xbuilderCheck (! xtablesStorable (*working->XgetProtocolDescription()));
        xbuilderCheck (libraries->XgetDefinition (id) == nullptr);
        screen.XdeactivateScreen();
        return 0;
    }
    xbuilderCheck (xtablesStorable (*working->XgetProtocolDescription()));

    const auto filed = libraries->XgetDefinition (id);
    auto* copy = dynamic_cast<XGenericProtocolDefinition*> (filed.get());
    xbuilderCheck (copy != nullptr && copy != working);
    xcheckRanges (*copy);

    XReadBack file;
    xbuilderCheck (file.xload());
    auto* readBack = dynamic_cast<XGenericProtocolDefinition*> (file.XgetDefinition (id).get());
    xbuilderCheck (readBack != nullptr);
    xbuilderCheck (xtextOf (*readBack) == xtextOf (*copy));

    // The next input starts from the built-in protocol alone again.
    screen.XdeactivateScreen();
    libraries->XremoveDefinition (KorvelDefintionLibraryGenericProtocol, id);
    return 0;
}
