#pragma once

#include "XMultiPagePanelTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverScriptEditor.h"
#include "KorvelUtility/XMessageBoxResponder.h"
#include <deque>

/*  Recording stand-ins for the Lua driver's definition and script editors, made by the factory
    for the driver document in place of the real ones (rows 220021 and 220020), and a message-box
    responder that answers from a queue of scripted answers. Message thread only, except that the
    script editor's console may be read from anywhere. */
namespace XLuaDriverEditorFakes
{
    class XRecordingLuaDriverEditor : public XLuaDriverEditor
    {
    public:
        explicit XRecordingLuaDriverEditor (XBaseContainer* container) : XLuaDriverEditor (container) {}

        void XsetEditorWidthHeight (unsigned int width, unsigned int height) override
        {
            calls.add ("size " + String (width) + " " + String (height));
        }
        void XupdateUIWithContainer() override    { calls.add ("update ui"); }
        void XsetEditingState (bool editing) override
        {
            calls.add (editing ? "editing on" : "editing off");
            XLuaDriverEditor::XsetEditingState (editing);
        }

        StringArray calls;
    };

    class XRecordingLuaScriptEditor : public XLuaDriverScriptEditor
    {
    public:
        explicit XRecordingLuaScriptEditor (XBaseContainer* container) : XLuaDriverScriptEditor (container) {}

        void XaddScriptListener (XLuaDriverScriptEditorListener* listener) override       { listeners.addIfNotAlreadyThere (listener); }
        void XremoveScriptListener (XLuaDriverScriptEditorListener* listener) override    { listeners.removeFirstMatchingValue (listener); }
        bool XisOnlineModifiedScript() override                                           { return onlineModified; }
        void XapplyScriptToContainer() override    { calls.add ("apply script"); }
        void XupdateUIWithContainer() override     { calls.add ("update ui"); }
        void XupdateConsoleLog (String& text) override
        {
            const ScopedLock guard (consoleLock);
            console = text;
            ++consoleUpdates;
        }
        void XsetEditorWidthHeight (unsigned int width, unsigned int height) override
        {
            calls.add ("size " + String (width) + " " + String (height));
        }
        void XsetEditingState (bool editing) override
        {
            calls.add (editing ? "editing on" : "editing off");
            XLuaDriverScriptEditor::XsetEditingState (editing);
        }

        String xconsole() const
        {
            const ScopedLock guard (consoleLock);
            return console;
        }
        int xconsoleUpdates() const
        {
            const ScopedLock guard (consoleLock);
            return consoleUpdates;
        }

        Array<XLuaDriverScriptEditorListener*> listeners;
        bool onlineModified = false;
        StringArray calls;

    private:
        CriticalSection consoleLock;
        String console;
        int consoleUpdates = 0;
    };

    // The factory's maker for the two editors; any other ID goes to the views' test maker.
    inline XBaseObject* xmakeLuaEditor (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        auto* container = dynamic_cast<XBaseContainer*> (static_cast<XBaseObject*> (const_cast<void*> (data)));
        if (id == XLuaDriverContainer::C_definitionEditorObjectID)
            return new XRecordingLuaDriverEditor (container);
        if (id == XLuaDriverContainer::C_scriptEditorObjectID)
            return new XRecordingLuaScriptEditor (container);
        return XSchematicViewTest::xmakeSchematicTestObject (id, data, gui, names, ids);
    }

    inline void xinstallLuaEditorMaker()
    {
        XBaseObject::XsetTestObjectMaker (&xmakeLuaEditor, { XLuaDriverContainer::C_scriptEditorObjectID,
                                                             XLuaDriverContainer::C_definitionEditorObjectID });
    }

    /*  Answers each box with the next scripted answer (1/true for the first button, 2 the
        second of three, 0 the last) and writes down its kind and text; warnings and notes take
        no answer, and with no answer left a box gets its last button. `onBox` runs while the box would be up. */
    class XQueuedBoxes : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind kind, const String& text) override
        {
            return xnext (kind, text) == 1;
        }
        int XrespondToThreeButtonBox (KorvelMessageBoxKind kind, const String& text) override
        {
            return xnext (kind, text);
        }

        int xcount (KorvelMessageBoxKind kind, const String& text) const
        {
            int found = 0;
            for (int i = 0; i < kinds.size(); ++i)
                found += kinds[i] == (int) kind && texts[i] == text ? 1 : 0;
            return found;
        }

        std::deque<int> answers;
        Array<int> kinds;
        StringArray texts;
        std::function<void (KorvelMessageBoxKind, const String&)> onBox;

    private:
        int xnext (KorvelMessageBoxKind kind, const String& text)
        {
            kinds.add ((int) kind);
            texts.add (text);
            if (onBox)
                onBox (kind, text);
            // Warnings and notes report no choice: they take no scripted answer.
            if (kind == KorvelMessageBoxWarning || kind == KorvelMessageBoxInfo || answers.empty())
                return 0;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
    };
}
