#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/X3rdPartyByteView.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include <memory>

class XDSP3rdPartyParameterID;
class XDSP3rdPartyTestProcessor;
class XScrollWindow;

/*  Runs one read or write test of a 3rd-party address against the real device and shows, every
    second, the bytes sent and the bytes read back with their framing, check sum and value
    marked, and whether a reply came (for a read test, the value read).

    The test runs on a thread of its own with its own copy of the address; the refresh collects
    its outcome into the address's two test buffers, which are all the screen changes of it.
    Message thread only. */
class XConsole3rdPartyTestScreen : public Component,
                                   public Timer
{
public:
    XConsole3rdPartyTestScreen();
    ~XConsole3rdPartyTestScreen() override;

    // Shows the address's marking and starts its test, unless a test still runs.
    void XactivateScreen (XDSP3rdPartyParameterID* parameter, bool readTest);
    // Forgets the address and stops the refresh; an ended test is deleted, a running one stays.
    void XdeActivateScreen();

    XDSP3rdPartyParameterID* XgetParameter() const noexcept    { return parameter; }
    bool XisTestRunning() const;

    // The status line as it is drawn (no text when none is drawn).
    String XgetStatusText() const;
    Colour XgetStatusColour() const;

    static constexpr int C_groupTop = 10;
    static constexpr int C_refreshIntervalMs = 1000;
    // A reply as long as the receive area is no reply: the area was never filled.
    static constexpr size_t C_replyAreaBytes = 100;
    static constexpr int C_cellsLeft = 180;

    // Hands a test that still runs to the network clean-up (never waited for on the message
    // thread), deletes an ended one; the pointer is null afterwards.
    static void XretireTestThread (std::unique_ptr<XDSP3rdPartyTestProcessor>& thread);

    Label& XgetReplyTitle() noexcept    { return labels[3]; }

    void paint (Graphics& g) override;
    void resized() override;
    void timerCallback() override;

private:
    void xcollect();
    bool xhasReply() const;
    bool xhasTCP() const;

    XDSP3rdPartyParameterID* parameter = nullptr;
    std::unique_ptr<XDSP3rdPartyTestProcessor> testThread;
    bool readTest = false;
    Label labels[6];
    X3rdPartyByteMarking marking;   // value range of the write message
    int replyValueFirst = 0;
    int replyValueEnd = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyTestScreen)
};

/*  The singleton dialog around the test screen, with one button "Ok" (result 0). Closed by the
    window's close button it reports 1, its cancel answer. */
class XConsole3rdPartyTestDialog : public XBaseDialog,
                                   public Component,
                                   public Button::Listener,
                                   public XSingletonDialog<XConsole3rdPartyTestDialog>
{
public:
    XConsole3rdPartyTestDialog();
    ~XConsole3rdPartyTestDialog() override;

    // Remembers the address and activates the screen with it, which starts the test.
    void XsetupDialog (XDSP3rdPartyParameterID* parameter, bool readTest);
    void XdeactivateDialog();

    // When the dialog exists and tests this address, it lets it go (its owner is going away).
    static void XforgetParameter (const XDSP3rdPartyParameterID* parameter);

    static XConsole3rdPartyTestScreen* XgetScreen() noexcept    { return C_3rdPartyScreen; }
    Button& XgetOkButton() noexcept                             { return okButton; }

    static constexpr int C_resultOk = 0;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    static inline XScrollWindow* C_3rdPartyScroll = nullptr;
    static inline XConsole3rdPartyTestScreen* C_3rdPartyScreen = nullptr;

    XDSP3rdPartyParameterID* parameter = nullptr;
    TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyTestDialog)
};
