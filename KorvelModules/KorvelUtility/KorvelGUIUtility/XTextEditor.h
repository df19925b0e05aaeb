#pragma once

#include "KorvelJuceHeader.h"

/*  The text editor of every text input of the program. Shortly after it gains focus it selects
    its whole text, so that typing replaces the value; the selection is made from a timer because
    the click that gave the focus would otherwise place the caret over it. Leaving the editor
    drops the selection. */
class XTextEditor : public TextEditor,
                    public Timer
{
public:
    XTextEditor();
    ~XTextEditor() override;

    void XsetHighLightWhenFocus (bool highlight) noexcept    { highlightWhenFocused = highlight; }
    bool XisHighLightWhenFocus() const noexcept              { return highlightWhenFocused; }

    // Selects the whole text; nothing when the text is empty.
    void XhighlightInputValue();

    // The delay between gaining the focus and selecting the text.
    static constexpr int C_highlightDelayMs = 50;

    void timerCallback() override;

protected:
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    bool highlightWhenFocused = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTextEditor)
};
