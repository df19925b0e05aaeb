#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

XTextEditor::XTextEditor()
    : TextEditor (String(), 0)
{
}

XTextEditor::~XTextEditor()
{
    stopTimer();
}

void XTextEditor::XhighlightInputValue()
{
    const int length = getTotalNumChars();
    if (length > 0)
        setHighlightedRegion (Range<int> (0, length));
}

void XTextEditor::timerCallback()
{
    stopTimer();
    XhighlightInputValue();
}

void XTextEditor::focusGained (FocusChangeType cause)
{
    if (highlightWhenFocused)
        startTimer (C_highlightDelayMs);
    TextEditor::focusGained (cause);
}

void XTextEditor::focusLost (FocusChangeType cause)
{
    // A pending selection must not land after the focus has gone.
    stopTimer();
    setHighlightedRegion (Range<int> (0, 0));
    TextEditor::focusLost (cause);
}
