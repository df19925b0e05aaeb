#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverScriptEditorListener.h"

class XLuaDriverContainer;

/*  The script page of a Lua driver document. In editing mode every edit of the script goes into
    the document at once; in run-time mode (while the host panel runs the driver against a
    device) edits stay on the page until "Apply Script" hands them to the listeners, and the
    console of the running script is shown above the script. An edit a listener could not run
    stays unapplied, with Apply enabled.

    Message thread only, except XupdateConsoleLog, which takes the message-manager lock. */
class XLuaDriverScriptEditor : public XBaseEditor,
                               public CodeDocument::Listener
{
public:
    explicit XLuaDriverScriptEditor (XBaseContainer* container);
    ~XLuaDriverScriptEditor() override;

    void XsetGUIContainerMode (KorvelGUIOperatingMode mode) override;
    void paint (Graphics& g) override;
    void buttonClicked (Button* button) override;
    void resized() override;
    void codeDocumentTextInserted (const String& text, int position) override;
    void codeDocumentTextDeleted (int start, int end) override;

    // Each listener at most once; not owned.
    void XaddScriptListener (XLuaDriverScriptEditorListener* listener);
    void XremoveScriptListener (XLuaDriverScriptEditorListener* listener);

    // The script was edited in run-time mode since the last mode change.
    bool XisOnlineModifiedScript() const noexcept    { return onlineModified; }
    // Run-time edits become the document's script.
    void XapplyScriptToContainer();
    // The edit a listener took on Apply did not run after all: it stays unapplied, and Apply
    // offers it again (run-time mode only).
    void XsetScriptUnapplied();
    // The page shows the document's script again; the flags keep their values.
    void XupdateUIWithContainer();
    // The whole console text, as of now; from any thread. Dropped when the message-manager
    // lock cannot be had (the calling thread is being stopped).
    void XupdateConsoleLog (const String& text);
    void XsetEditorWidthHeight (unsigned int width, unsigned int height);

    // For hosts and tests.
    CodeDocument& XgetScriptDocument() noexcept             { return scriptDocument; }
    CodeEditorComponent& XgetScriptView() noexcept          { return *scriptView; }
    CodeDocument& XgetConsoleDocument() noexcept            { return consoleDocument; }
    CodeEditorComponent& XgetConsoleView() noexcept         { return *consoleView; }
    TextButton& XgetApplyButton() noexcept                  { return applyButton; }
    TextButton& XgetClearButton() noexcept                  { return clearButton; }
    Label& XgetConsoleCaption() noexcept                    { return consoleCaption; }
    bool XisScriptModified() const noexcept                 { return modified; }
    bool XisEditable() const noexcept                       { return editable; }
    int XgetContainerWidth() const noexcept                 { return containerWidth; }
    int XgetContainerHeight() const noexcept                { return containerHeight; }

    static constexpr int C_minimumWidth = 600;
    static constexpr int C_minimumEditingHeight = 250;
    static constexpr int C_minimumRunTimeHeight = 580;

private:
    void xupdateEditableState();
    void xcheckContainerMinSize();
    XLuaDriverContainer* xdocument() const;
    void xscriptChanged();

    bool editable = true;
    int containerWidth = 600;
    int containerHeight = 800;
    int editorWidth = 600;
    int editorHeight = 800;
    Label titleLabel;
    Label scriptCaption;
    Label consoleCaption;
    LuaTokeniser tokeniser;
    CodeDocument scriptDocument;
    std::unique_ptr<CodeEditorComponent> scriptView;
    TextButton applyButton;
    TextButton clearButton;
    bool modified = false;
    bool onlineModified = false;
    bool loading = false;
    CodeDocument consoleDocument;
    std::unique_ptr<CodeEditorComponent> consoleView;
    Array<XLuaDriverScriptEditorListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLuaDriverScriptEditor)
};
