#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include <functional>
#include <memory>

class XControlCTLTextEditorComponent;

/*  The view of a control-logic text editor: a multi-line code editor for a long text of a
    control-logic block (a script), under three buttons: "Submit", "Load script from file..." and
    "Save script to file...".

    While the control is online an edit only marks the text as changed and turns Submit pink; the
    text goes to the device when Submit is pressed. Offline every edit is sent at once and Submit
    stays grey and disabled. The text travels with each carriage return written as backslash r. */
class XGUIControlCTLTextEditorComponent : public XGUIControlComponent,
                                          public Button::Listener,
                                          public CodeDocument::Listener
{
public:
    explicit XGUIControlCTLTextEditorComponent (XComponent* model);
    ~XGUIControlCTLTextEditorComponent() override;

    void XinstantiateGUIChildObject() override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    void resized() override;
    void XcontrolComponentValueChangedHandler (XBaseObject* model) override;

    void buttonClicked (Button* button) override;
    void codeDocumentTextInserted (const String& newText, int insertIndex) override;
    void codeDocumentTextDeleted (int startIndex, int endIndex) override;

    CodeEditorComponent* XgetCodeEditor() const noexcept    { return codeEditor.get(); }
    CodeDocument& XgetDocument() noexcept                   { return document; }
    TextButton& XgetSubmitButton() noexcept                 { return submitButton; }
    TextButton& XgetLoadButton() noexcept                   { return loadButton; }
    TextButton& XgetSaveButton() noexcept                   { return saveButton; }
    bool XisModified() const noexcept                       { return modified; }

    static constexpr int C_minimumSize = 200;

private:
    XControlCTLTextEditorComponent* xgetEditorModel() const noexcept;
    // Replaces the whole text without treating it as an edit of the user's.
    void xreplaceContent (const String& text);
    // An edit of the document: online it marks the text pending, offline it sends it.
    void xdocumentChanged();
    void xsendText (XControlCTLTextEditorComponent& editorModel);
    void xresetSubmit();
    void xsetSubmitPending();
    void xloadScript();
    void xsaveScript();

    std::unique_ptr<CodeEditorComponent> codeEditor;
    CodeDocument document;
    TextButton submitButton;
    TextButton loadButton;
    TextButton saveButton;
    bool loadFromFile = true;
    bool modified = false;
    // Set while the view itself replaces the text, so that the document's two change calls of a
    // replacement (insert, then remove) are not taken as edits one by one.
    bool replacingContent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlCTLTextEditorComponent)
};
