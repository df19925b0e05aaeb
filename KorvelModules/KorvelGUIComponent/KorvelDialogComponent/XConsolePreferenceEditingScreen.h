#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"

/*  The "Look & Feel" page of the preferences: how the editors draw a moved selection, stored at
    once, and the font and font size of the current language, shown in a preview and applied only
    by "Apply Font" (enabled while the choice differs from the stored one) or replaced by the
    language's preferred ones with "Restore Default". Without a look-and-feel in the settings
    neither button changes anything. Message thread only. */
class XConsolePreferenceEditingScreen : public Component,
                                        public ComboBox::Listener,
                                        public Button::Listener
{
public:
    XConsolePreferenceEditingScreen();
    ~XConsolePreferenceEditingScreen() override;

    // Shows the settings without notifying any list, and takes its height (280).
    void XactivateScreen();

    static constexpr int C_simpleEditChoiceCount = 3;
    static const int C_simpleEditGUINum[C_simpleEditChoiceCount];
    static const int C_simpleEditGUIName[C_simpleEditChoiceCount];
    static constexpr int C_fontSizeChoiceCount = 6;
    static const KorvelGUIFontSize C_fontSizeNum[C_fontSizeChoiceCount];
    static const int C_fontSizeName[C_fontSizeChoiceCount];

    static constexpr int C_editingTop = 10;
    static constexpr int C_fontTop = 75;

    bool XisFontChangePending() const noexcept   { return fontChangePending; }
    ComboBox& XgetSimplifyList() noexcept        { return simplifyList; }
    ComboBox& XgetFontList() noexcept            { return fontList; }
    ComboBox& XgetFontSizeList() noexcept        { return fontSizeList; }
    TextButton& XgetApplyButton() noexcept       { return applyButton; }
    TextButton& XgetRestoreButton() noexcept     { return restoreButton; }
    Label& XgetPreview() noexcept                { return preview; }

    void paint (Graphics& g) override;
    void resized() override;
    void comboBoxChanged (ComboBox* list) override;
    void buttonClicked (Button* button) override;

private:
    // The size of the selected size item; `otherwise` with none selected.
    KorvelGUIFontSize xchosenSize (KorvelGUIFontSize otherwise) const;
    void xshowPreview (const String& fontName, KorvelGUIFontSize size);

    bool fontChangePending = false;
    Label simplifyCaption, fontCaption, fontSizeCaption;
    Label preview;
    ComboBox simplifyList, fontList, fontSizeList;
    TextButton applyButton, restoreButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsolePreferenceEditingScreen)
};
