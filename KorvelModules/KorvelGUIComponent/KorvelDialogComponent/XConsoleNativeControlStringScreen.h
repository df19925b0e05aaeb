#pragma once

#include "KorvelJuceHeader.h"

class XControlBaseComponent;

/*  Shows, read-only, the native command texts through which one of the system's own processor
    controls is written and read: what the control's parameter proxy would send for its present
    value, for the user to copy into another maker's control program. A control whose parameter
    the device broadcasts periodically shows only the read part; a control without a proxy shows
    empty texts. Message thread only. */
class XConsoleNativeControlStringScreen : public Component
{
public:
    XConsoleNativeControlStringScreen();
    ~XConsoleNativeControlStringScreen() override;

    // Takes the control's texts (null: neither part) and sizes the screen to its parts.
    void XactivateScreen (XControlBaseComponent* control);
    void XdeActivateScreen() {}

    bool XisShowWrite() const noexcept              { return showWrite; }
    bool XisShowRead() const noexcept               { return showRead; }
    int XgetWriteGroupTop() const noexcept          { return writeTop; }
    int XgetReadGroupTop() const noexcept           { return readTop; }
    const String& XgetWriteText() const noexcept    { return writeText; }
    const String& XgetReadText() const noexcept     { return readText; }
    TextEditor& XgetWriteEditor() noexcept          { return writeEditor; }
    TextEditor& XgetReadEditor() noexcept           { return readEditor; }

    static constexpr int C_groupHeight = 80;

    void paint (Graphics& g) override;
    void resized() override;

private:
    // Shows the part's editor with the text, or takes it away.
    void xshowPart (bool show, TextEditor& editor, int& top, int& y, String& text, bool write);

    XControlBaseComponent* control = nullptr;
    String writeText;
    String readText;
    bool showWrite = false;
    bool showRead = false;
    TextEditor writeEditor;
    TextEditor readEditor;
    int writeTop = 10;
    int readTop = 100;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleNativeControlStringScreen)
};
