#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverScriptEditor.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"

namespace XLuaDriverScriptLayout
{
    constexpr int C_rowHeight = 20;
    constexpr int C_titleLabel = 905;
    constexpr int C_scriptLabel = 906;
    constexpr int C_consoleLabel = 907;
    constexpr int C_applyLabel = 908;
    constexpr int C_clearLabel = 35;
    constexpr int C_consoleHeight = 300;
    // The host panel's margins around the page.
    constexpr int C_hostMarginWidth = 20;
    constexpr int C_hostMarginHeight = 60;

    void xsetupLabel (Label& label, int textID, Justification justification, float fontSize)
    {
        XConsoleDialogLayout::XsetupLabel (label, XLabelText::XgetLabel (textID), justification, fontSize);
    }
}
namespace XScriptLayout = XLuaDriverScriptLayout;
XLuaDriverScriptEditor::XLuaDriverScriptEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
    XScriptLayout::xsetupLabel (titleLabel, XScriptLayout::C_titleLabel, Justification::centred, XLookAndFeel::C_fontSizeTitle);
    XScriptLayout::xsetupLabel (scriptCaption, XScriptLayout::C_scriptLabel, Justification::centredLeft, XLookAndFeel::C_fontSizeLarge);
    XScriptLayout::xsetupLabel (consoleCaption, XScriptLayout::C_consoleLabel, Justification::centredLeft, XLookAndFeel::C_fontSizeLarge);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (scriptCaption);
    addAndMakeVisible (consoleCaption);

    clearButton.setButtonText (XLabelText::XgetLabel (XScriptLayout::C_clearLabel));
    clearButton.setColour (TextButton::buttonColourId, Colours::pink);
    clearButton.addListener (this);
    addAndMakeVisible (clearButton);

    scriptView = std::make_unique<CodeEditorComponent> (scriptDocument, &tokeniser);
    scriptView->setEnabled (true);
    scriptDocument.addListener (this);
    addAndMakeVisible (*scriptView);

    applyButton.setButtonText (XLabelText::XgetLabel (XScriptLayout::C_applyLabel));
    applyButton.setColour (TextButton::buttonColourId, Colours::pink);
    applyButton.addListener (this);
    addAndMakeVisible (applyButton);

    consoleView = std::make_unique<CodeEditorComponent> (consoleDocument, nullptr);
    consoleView->setEnabled (false);
    addAndMakeVisible (*consoleView);

    XsetBackgroundColour (XGUIConstant::C_editorColour);
    XsetShowGrid (false);
    onlineModified = false;
    modified = false;
    loading = false;
    XupdateUIWithContainer();
    xupdateEditableState();
}

XLuaDriverScriptEditor::~XLuaDriverScriptEditor()
{
    scriptDocument.removeListener (this);
    scriptView.reset();
    consoleView.reset();
}

XLuaDriverContainer* XLuaDriverScriptEditor::xdocument() const
{
    return dynamic_cast<XLuaDriverContainer*> (XgetDataModelContainerObject());
}

//==============================================================================
void XLuaDriverScriptEditor::XaddScriptListener (XLuaDriverScriptEditorListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XLuaDriverScriptEditor::XremoveScriptListener (XLuaDriverScriptEditorListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void XLuaDriverScriptEditor::XupdateUIWithContainer()
{
    // The reports of this replacement are not edits of the user.
    const ScopedValueSetter<bool> filling (loading, true);
    if (auto* document = xdocument())
        scriptDocument.replaceAllContent (document->XgetScriptBody());
}

void XLuaDriverScriptEditor::XapplyScriptToContainer()
{
    if (auto* document = xdocument(); document != nullptr && onlineModified)
        document->XsetScriptBody (scriptDocument.getAllContent());
}

void XLuaDriverScriptEditor::XupdateConsoleLog (const String& text)
{
    // Taken at once on the message thread; another thread waits for it unless it is being stopped.
    const MessageManagerLock lock (Thread::getCurrentThread());
    if (! lock.lockWasGained())
        return;
    consoleDocument.replaceAllContent (text);
}

//==============================================================================
void XLuaDriverScriptEditor::codeDocumentTextInserted (const String&, int)
{
    xscriptChanged();
}

void XLuaDriverScriptEditor::codeDocumentTextDeleted (int, int)
{
    xscriptChanged();
}

void XLuaDriverScriptEditor::xscriptChanged()
{
    auto* document = xdocument();
    if (loading || document == nullptr)
        return;

    if (editable)
    {
        document->XsetScriptBody (scriptDocument.getAllContent());
        return;
    }
    modified = true;
    onlineModified = true;
    applyButton.setEnabled (true);
}

void XLuaDriverScriptEditor::XsetScriptUnapplied()
{
    if (editable)
        return;

    modified = true;
    applyButton.setEnabled (true);
}

void XLuaDriverScriptEditor::buttonClicked (Button* button)
{
    if (button == &applyButton)
    {
        if (! modified)
            return;
        modified = false;
        applyButton.setEnabled (false);
        if (! editable)
        {
            String script = scriptDocument.getAllContent();
            const Component::SafePointer<XLuaDriverScriptEditor> alive (this);
            for (auto* listener : Array<XLuaDriverScriptEditorListener*> (listeners))
            {
                // A listener let go (or the editor deleted) while an earlier one showed a box is
                // not called.
                if (alive == nullptr)
                    return;
                if (! listeners.contains (listener) || listener->XscriptApplied (script))
                    continue;
                if (alive == nullptr)
                    return;
                // Not run: the edit stays unapplied, and Apply offers it again.
                modified = true;
                applyButton.setEnabled (true);
            }
        }
        return;
    }
    if (button == &clearButton)
    {
        if (! editable)
            for (auto* listener : Array<XLuaDriverScriptEditorListener*> (listeners))
                listener->XconsoleLogClear();
        return;
    }
    XBaseEditor::buttonClicked (button);
}

//==============================================================================
void XLuaDriverScriptEditor::XsetGUIContainerMode (KorvelGUIOperatingMode mode)
{
    XBaseEditor::XsetGUIContainerMode (mode);
    editable = mode == KorvelGUIEditingMode;
    onlineModified = false;
    xupdateEditableState();
}

void XLuaDriverScriptEditor::xupdateEditableState()
{
    scriptView->setEnabled (true);
    scriptView->setColour (CodeEditorComponent::backgroundColourId, Colours::white);
    applyButton.setVisible (! editable);
    applyButton.setEnabled (modified);
    consoleView->setColour (CodeEditorComponent::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    clearButton.setVisible (! editable);
    clearButton.setEnabled (! editable);
    consoleCaption.setVisible (! editable);
    consoleView->setVisible (! editable);
    resized();
}

void XLuaDriverScriptEditor::XsetEditorWidthHeight (unsigned int width, unsigned int height)
{
    if (xdocument() == nullptr)
        return;
    editorWidth = (int) width - XScriptLayout::C_hostMarginWidth;
    editorHeight = (int) height - XScriptLayout::C_hostMarginHeight;
    xcheckContainerMinSize();
}

void XLuaDriverScriptEditor::xcheckContainerMinSize()
{
    auto* document = xdocument();
    if (document == nullptr)
        return;
    containerWidth = jmax (editorWidth, C_minimumWidth);
    containerHeight = jmax (editorHeight, editable ? C_minimumEditingHeight : C_minimumRunTimeHeight);
    document->XsetContainerSize (containerWidth, containerHeight);
    resized();
}

void XLuaDriverScriptEditor::resized()
{
    const int width = getWidth();
    titleLabel.setBounds (10, 10, containerWidth - 20, XScriptLayout::C_rowHeight);
    int y = 30;
    if (! editable)
    {
        consoleCaption.setBounds (10, 30, containerWidth - 20, XScriptLayout::C_rowHeight);
        clearButton.setBounds (width - 80, 30, 70, XScriptLayout::C_rowHeight);
        consoleView->setBounds (10, 55, jmax (0, width - 20), XScriptLayout::C_consoleHeight);
        y = 370;
    }
    scriptCaption.setBounds (10, y, 120, XScriptLayout::C_rowHeight);
    applyButton.setBounds (140, y, 70, XScriptLayout::C_rowHeight);
    scriptView->setBounds (10, y + 25, jmax (0, width - 20), jmax (0, containerHeight - y - 35));
}

void XLuaDriverScriptEditor::paint (Graphics& g)
{
    XsetShowGrid (false);
    XBaseEditor::paint (g);
}
