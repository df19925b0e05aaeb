/*
 * Shows a control's script in a code editor and carries edits back to the control model. Text from
 * the model or a file enters the document through xreplaceContent(), which mutes the document
 * callbacks. Edits made by the user reach xdocumentChanged() through those callbacks, and it
 * either marks the text as pending or sends it. The modified flag and the look of the Submit
 * button change together, in xresetSubmit() and xsetSubmitPending().
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlCTLTextEditorComponent.h"
#include "KorvelDataModel/KorvelControl/XControlCTLTextEditorComponent.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XTooltips.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    constexpr int C_labelSelectScript = 885;
    constexpr int C_labelSelectSaveFile = 787;
    constexpr int C_tooltipSubmit = 207;
    const char* const C_scriptPattern = "*.lua";
    const char* const C_scriptSubmitText = "Submit";
    const char* const C_scriptLoadText = "Load script from file...";
    const char* const C_scriptSaveText = "Save script to file...";

    // The row of buttons above the editor.
    constexpr int C_scriptButtonRowTop = 37;
    constexpr int C_scriptButtonY = 2, C_scriptButtonWidth = 130, C_scriptButtonHeight = 30;
    // The buttons stand 5 pixels apart: submit covers 5 to 135, load 140 to 270 and save 275 to
    // 405. A new width needs new x positions.
    constexpr int C_scriptSubmitX = 5, C_scriptLoadX = 140, C_scriptSaveX = 275;

    File xchooseScriptFile (const String& title, bool forSaving)
    {
        // Loading and saving share this folder, so each chooser opens where the last choice of
        // either kind was made.
        const auto folder = XSystemSetting::XgetInstance()->lastBrowsedFolder;
        return forSaving ? XFileChooserBox::XbrowseForFileToSave (title, folder, C_scriptPattern)
                         : XFileChooserBox::XbrowseForFileToOpen (title, folder, C_scriptPattern);
    }
}

XGUIControlCTLTextEditorComponent::XGUIControlCTLTextEditorComponent (XComponent* model) : XGUIControlComponent (model)
{
    baseMinimumWidth = minimumWidth = C_minimumSize;
    baseMinimumHeight = minimumHeight = C_minimumSize;
    // Registered before any text arrives, so the first fill from the model also raises the
    // callbacks and relies on the replacingContent guard.
    document.addListener (this);
}

// Members are destroyed in reverse order of declaration, so document would go before codeEditor if
// the editor were left to its own destruction. That is why the body resets it explicitly.
XGUIControlCTLTextEditorComponent::~XGUIControlCTLTextEditorComponent()
{
    // The editor listens to the document: it goes first.
    codeEditor.reset();
    document.removeListener (this);
    submitButton.removeListener (this);
    loadButton.removeListener (this);
    saveButton.removeListener (this);
}

XControlCTLTextEditorComponent* XGUIControlCTLTextEditorComponent::xgetEditorModel() const noexcept
{
    // Null when there is no data model or it is of another type, so callers test the result before
    // use.
    return dynamic_cast<XControlCTLTextEditorComponent*> (XgetDataModel());
}

//==============================================================================
void XGUIControlCTLTextEditorComponent::XinstantiateGUIChildObject()
{
    // On a repeated call the old editor leaves the view before it is replaced. The text survives,
    // because it lives in document and not in the editor.
    if (codeEditor != nullptr)
        removeChildComponent (codeEditor.get());
    // The null argument means no tokeniser, so the script is shown without syntax colouring.
    codeEditor = std::make_unique<CodeEditorComponent> (document, nullptr);
    codeEditor->setEnabled (! notControllable);
    addAndMakeVisible (*codeEditor);

    submitButton.setButtonText (C_scriptSubmitText);
    submitButton.addListener (this);
    xresetSubmit();
    submitButton.setTooltip (XTooltips::XgetString (C_tooltipSubmit));
    addAndMakeVisible (submitButton);

    loadButton.setButtonText (C_scriptLoadText);
    loadButton.addListener (this);
    addAndMakeVisible (loadButton);

    saveButton.setButtonText (C_scriptSaveText);
    saveButton.addListener (this);
    addAndMakeVisible (saveButton);

    // Called last because the base adds the offline or editing cover as a child. Added before the
    // editor and the buttons, the cover would lie behind them.
    XGUIControlComponent::XinstantiateGUIChildObject();
}

void XGUIControlCTLTextEditorComponent::XobtainDataFromModel()
{
    // The base call refreshes notControllable from the model. It has to run first, as the editor
    // and the button visibility below depend on that flag.
    XGUIControlComponent::XobtainDataFromModel();

    if (auto* editorModel = xgetEditorModel())
    {
        if (codeEditor != nullptr)
            codeEditor->setEnabled (! notControllable);
        const var& value = editorModel->XgetDSPRawValue();
        // Turns the escaped carriage returns back into real ones, the reverse of what xsendText()
        // does.
        xreplaceContent (XUtility::XreplaceEscapedCRtoStringCR (XUtility::XconvertVarDataValueToString (value, KorvelValueDataTypeString)));
        loadFromFile = editorModel->XgetSupportLoadFromFile();
        loadButton.setVisible (loadFromFile && ! notControllable);
        submitButton.setVisible (! notControllable);
        xresetSubmit();
    }
    repaint();
}

void XGUIControlCTLTextEditorComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    // The incoming value replaces the text even while an edit is pending. The pending mark is then
    // cleared, since the editor shows the model's text again.
    if (auto* editorModel = xgetEditorModel())
    {
        const var& value = editorModel->XgetDSPRawValue();
        xreplaceContent (XUtility::XreplaceEscapedCRtoStringCR (XUtility::XconvertVarDataValueToString (value, KorvelValueDataTypeString)));
        xresetSubmit();
    }
}

//==============================================================================
// Edits.

void XGUIControlCTLTextEditorComponent::xreplaceContent (const String& text)
{
    // The document calls its listeners from inside replaceAllContent(), so the flag covers the
    // whole replacement. The setter restores the former value on leaving the scope.
    const ScopedValueSetter<bool> replacing (replacingContent, true);
    document.replaceAllContent (text);
}

void XGUIControlCTLTextEditorComponent::codeDocumentTextInserted (const String&, int)
{
    // Typing over a selection arrives as a deletion and an insertion, and each of them counts as
    // an edit of its own.
    if (! replacingContent)
        xdocumentChanged();
}

void XGUIControlCTLTextEditorComponent::codeDocumentTextDeleted (int, int)
{
    if (! replacingContent)
        xdocumentChanged();
}

void XGUIControlCTLTextEditorComponent::xdocumentChanged()
{
    auto* editorModel = xgetEditorModel();
    if (editorModel == nullptr)
        return;

    if (editorModel->XisOnlineMode())
    {
        // The first edit after a reset switches the button; further edits find modified already
        // set and change nothing.
        if (! modified)
            xsetSubmitPending();
        return;
    }
    xsendText (*editorModel);
}

void XGUIControlCTLTextEditorComponent::xsendText (XControlCTLTextEditorComponent& editorModel)
{
    // Sends the whole document, not just the changed part. A text of a, carriage return, b travels
    // as the four characters a, backslash, r, b.
    editorModel.XupdateNetworkDSPValue (XUtility::XreplaceStringCRToEscapedCR (document.getAllContent()));
    xresetSubmit();
}

void XGUIControlCTLTextEditorComponent::xresetSubmit()
{
    modified = false;
    submitButton.setEnabled (false);
    submitButton.setColour (TextButton::buttonColourId, Colours::lightgrey);
}

void XGUIControlCTLTextEditorComponent::xsetSubmitPending()
{
    modified = true;
    submitButton.setEnabled (true);
    submitButton.setColour (TextButton::buttonColourId, Colours::pink);
}

//==============================================================================
// Buttons.

void XGUIControlCTLTextEditorComponent::buttonClicked (Button* button)
{
    if (button == &submitButton)
    {
        if (auto* editorModel = xgetEditorModel())
            xsendText (*editorModel);
    }
    else if (button == &loadButton)
    {
        xloadScript();
    }
    else if (button == &saveButton)
    {
        xsaveScript();
    }
}

void XGUIControlCTLTextEditorComponent::xloadScript()
{
    // A cancelled chooser gives an empty File, and the editor keeps its text.
    const File chosen = xchooseScriptFile (XLabelText::XgetLabel (C_labelSelectScript), false);
    if (chosen == File())
        return;

    // Stored before the file is read, so the folder is remembered even if the file turns out to be
    // unusable.
    XSystemSetting::XgetInstance()->lastBrowsedFolder = chosen.getParentDirectory();

    // A folder, an empty file or a failed read ends here with the editor text unchanged. The
    // length passed on below is capped at the largest int, so the cast cannot overflow.
    MemoryBlock bytes;
    if (! chosen.existsAsFile() || chosen.getSize() <= 0 || ! chosen.loadFileAsData (bytes) || bytes.isEmpty())
        return;

    // A loaded script is one edit: marked pending online, sent offline.
    xreplaceContent (XUtility::XdecodeUTF8 (bytes.getData(), (int) jmin (bytes.getSize(), (size_t) std::numeric_limits<int>::max())));
    // Called by hand because the guard has muted the callbacks. Without it the loaded script would
    // be visible but neither marked as pending nor sent.
    xdocumentChanged();
}

// Saves what the editor shows, including edits not yet submitted, as UTF-8 with real carriage
// returns, which is the form xloadScript() reads back.
void XGUIControlCTLTextEditorComponent::xsaveScript()
{
    const File chosen = xchooseScriptFile (XLabelText::XgetLabel (C_labelSelectSaveFile), true);
    if (chosen == File() || chosen.getFullPathName().isEmpty())
        return;

    XSystemSetting::XgetInstance()->lastBrowsedFolder = chosen.getParentDirectory();

    // Written beside the old file and moved over it, so a failed write leaves the old script.
    const String text = document.getAllContent();
    if (! XUtility::XwriteFileThroughTemp (chosen, [&text] (FileOutputStream& stream)
                                           { return stream.write (text.toRawUTF8(), text.getNumBytesAsUTF8()); }))
        XLogger::Xlog (XLogLevelError, "XGUIControlCTLTextEditorComponent->xsaveScript: Cannot write " + chosen.getFullPathName());
}

//==============================================================================
void XGUIControlCTLTextEditorComponent::resized()
{
    XGUIControlComponent::resized();
    if (xgetEditorModel() == nullptr)
        return;

    // In a view of 400 by 300 the editor is 396 by 261 below the buttons (300 - 37 - 2), or 396 by
    // 295 from the top when the control cannot be operated.
    const int w = getWidth(), h = getHeight();
    if (codeEditor != nullptr)
    {
        if (notControllable)
            codeEditor->setBounds (2, 2, w - 4, h - 5);
        else
            codeEditor->setBounds (2, C_scriptButtonRowTop, w - 4, h - C_scriptButtonRowTop - 2);
    }

    // Submit and save keep their places without a load button, so that online edits can still be
    // submitted; only the load button depends on the control allowing loads.
    submitButton.setBounds (C_scriptSubmitX, C_scriptButtonY, C_scriptButtonWidth, C_scriptButtonHeight);
    if (loadFromFile)
        loadButton.setBounds (C_scriptLoadX, C_scriptButtonY, C_scriptButtonWidth, C_scriptButtonHeight);
    else
        loadButton.setBounds (0, 0, 0, 0);
    saveButton.setBounds (C_scriptSaveX, C_scriptButtonY, C_scriptButtonWidth, C_scriptButtonHeight);
}

void XGUIControlCTLTextEditorComponent::paint (Graphics& g)
{
    // Copied on each paint, so baseColour follows a changed bodyColour at the next repaint.
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);
}
