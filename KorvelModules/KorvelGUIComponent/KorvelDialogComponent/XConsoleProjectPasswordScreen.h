#pragma once

#include "KorvelJuceHeader.h"

class XProjectContainer;

/*  The project's password: whether it has one, and the buttons to clear it and to add or change
    it. The project keeps only the hash of the password in its key; the current password is asked
    for before a change or a clear, the new one twice. An empty or mistyped current password, an
    empty new one and two differing new ones are refused with the key unchanged. No password is
    ever written to the log. Message thread only. */
class XConsoleProjectPasswordScreen : public Component,
                                      public Button::Listener
{
public:
    XConsoleProjectPasswordScreen();
    ~XConsoleProjectPasswordScreen() override;

    // Takes the project (not owned; null: none) and shows its state.
    void XactivateScreen (XProjectContainer* project);
    // Forgets the project; the shown state stays.
    void XdeActivateScreen();

    // The key of a password: h = 101 h + c over its code points, modulo 2^64, as signed decimal.
    static String XhashPassword (const String& password);

    bool XhasProject() const noexcept            { return hasProject; }
    bool XhasPassword() const noexcept           { return hasPassword; }
    XProjectContainer* XgetProject() const noexcept    { return project; }
    TextButton& XgetClearButton() noexcept       { return clearButton; }
    TextButton& XgetChangeButton() noexcept      { return changeButton; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    // The button texts, Clear's state and the height, from the project's key.
    void xfollowKey();
    // Asks for the current password; true when it matches the key.
    bool xcheckCurrentPassword();
    void xclearPassword();
    void xsetPassword();

    XProjectContainer* project = nullptr;
    bool hasProject = false;
    int groupTop = 0;
    TextButton clearButton, changeButton;
    bool hasPassword = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleProjectPasswordScreen)
};
