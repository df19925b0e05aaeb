#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

/*  Chooses the size of a control page: one of the sizes the page type offers or, where the page
    type allows it, a size the user types. Shown in a modal window through XModalDialog; the page
    editor reads XgetResultScreenSize when its dialog ID ends with 0. Cancel reports 0 by 0. */
class XAsyncControlPageSizeDialog : public XBaseDialog,
                                    public Component,
                                    public Button::Listener,
                                    public TextEditor::Listener,
                                    public ComboBox::Listener,
                                    public XSingletonDialog<XAsyncControlPageSizeDialog>
{
public:
    XAsyncControlPageSizeDialog();
    ~XAsyncControlPageSizeDialog() override;

    // 400 × 180.
    void XsetDialogDefaultSize();
    // The first two values are the size; the other two have no effect in this dialog.
    void XsetDialogSize (int width, int height, int itemHeight, int fontSize);

    /*  Fills the dialog: the page's current size and the presets of its page type (names, widths
        and heights; the arrays are not copied and must stay valid while the dialog is shown).
        The custom entry and the typed sizes are offered only when customAllowed is set. */
    void XsetupDialog (int currentWidth, int currentHeight, int presetCount, const String* presetNames,
                       const int* presetWidths, const int* presetHeights, bool customAllowed);

    void XgetResultScreenSize (int& width, int& height) const noexcept;

    // A typed size: only the digits 0 to 9, from 200 to 3000.
    static bool XisValidPageSize (const String& text, int& value);

    static constexpr int C_customItemID = 10000;
    static constexpr int C_minPageSize = 200;
    static constexpr int C_maxPageSize = 3000;

    // For tests and the owner's checks.
    ComboBox& XgetSizeList() noexcept           { return sizeList; }
    XTextEditor& XgetWidthField() noexcept      { return widthField; }
    XTextEditor& XgetHeightField() noexcept     { return heightField; }
    Button& XgetOkButton() noexcept             { return okButton; }
    Button& XgetCancelButton() noexcept         { return cancelButton; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    void comboBoxChanged (ComboBox* box) override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;

private:
    void xshowResultSize();
    void xsetFieldsEnabled (bool enabled);
    void xtakeTypedSize (TextEditor& editor);

    int width = 400;
    int height = 180;
    Label title;
    Label widthCaption;
    Label heightCaption;
    ComboBox sizeList;
    XTextEditor widthField;
    XTextEditor heightField;
    TextButton okButton;
    TextButton cancelButton;
    int presetCount = 0;
    const int* presetWidths = nullptr;
    const int* presetHeights = nullptr;
    int resultWidth = 0;
    int resultHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XAsyncControlPageSizeDialog)
};
