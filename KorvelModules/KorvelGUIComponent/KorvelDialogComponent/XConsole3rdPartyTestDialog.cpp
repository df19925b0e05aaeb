#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyTestDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelProxy/XDSP3rdPartyTestProcessor.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

XConsole3rdPartyTestScreen::XConsole3rdPartyTestScreen()
{
    struct Row { int label; bool large; bool left; int y; };
    const Row rows[] = { { 485, true, true, 25 }, { 461, false, false, 45 }, { 478, false, false, 59 },
                         { 486, true, true, 175 }, { 461, false, false, 195 }, { 478, false, false, 209 } };

    for (int i = 0; i < 6; ++i)
    {
        auto& label = labels[i];
        label.setText (XLabelText::XgetLabel (rows[i].label), dontSendNotification);
        label.setFont (Font (rows[i].large ? XLookAndFeel::C_fontSizeLarge : XLookAndFeel::C_fontSizeMedium));
        label.setJustificationType (rows[i].left ? Justification::centredLeft : Justification::centredRight);
        label.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        label.setInterceptsMouseClicks (false, false);
        label.setBounds (70, C_groupTop + rows[i].y, rows[i].large ? 200 : 100, 20);
        addAndMakeVisible (label);
    }

    setSize (680, 350);
}

XConsole3rdPartyTestScreen::~XConsole3rdPartyTestScreen()
{
    XdeActivateScreen();
    XretireTestThread (testThread);
}

void XConsole3rdPartyTestScreen::XretireTestThread (std::unique_ptr<XDSP3rdPartyTestProcessor>& thread)
{
    if (thread == nullptr)
        return;

    if (thread->isThreadRunning())
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (thread.release());
    else
        thread.reset();
}

bool XConsole3rdPartyTestScreen::XisTestRunning() const
{
    return testThread != nullptr && testThread->isThreadRunning();
}

void XConsole3rdPartyTestScreen::XactivateScreen (XDSP3rdPartyParameterID* parameterToTest, bool read)
{
    parameter = parameterToTest;
    readTest = read;
    stopTimer();

    if (parameter != nullptr)
    {
        marking = X3rdPartyByteMarking::XofAddress (*parameter);
        marking.valueFirst = parameter->XgetWriteValuePos();
        marking.valueEnd = parameter->XgetWriteValuePos() + parameter->XgetWriteValueLength();
        replyValueFirst = parameter->XgetReadResultValuePos();
        replyValueEnd = parameter->XgetReadResultValuePos() + parameter->XgetReadResultValueLength();

        for (int i = 3; i < 6; ++i)
            labels[i].setVisible (parameter->transport == 0);
    }

    setSize (getWidth(), C_groupTop + 375);
    resized();

    if (testThread != nullptr)
    {
        if (testThread->isThreadRunning())
        {
            XMessageBox::XshowWarningMessage (XLiteral::XgetString (158));
            repaint();
            return;
        }
        testThread.reset();
    }

    if (parameter == nullptr)
        return;

    parameter->XclearWriteTestBuffer();
    parameter->XclearReadTestBuffer();
    testThread = std::make_unique<XDSP3rdPartyTestProcessor> (readTest ? Korvel3rdPartyTestRead : Korvel3rdPartyTestWrite,
                                                              *parameter);
    testThread->startThread();
    startTimer (C_refreshIntervalMs);
    repaint();
}

void XConsole3rdPartyTestScreen::XdeActivateScreen()
{
    parameter = nullptr;

    if (testThread != nullptr && ! testThread->isThreadRunning())
        testThread.reset();

    stopTimer();
}

void XConsole3rdPartyTestScreen::xcollect()
{
    // The test's outcome reaches the address on the message thread only, copied under the
    // test's own lock: nothing that the painting reads is written by the test thread.
    if (testThread != nullptr && parameter != nullptr)
        testThread->XcollectResult (*parameter);
}

void XConsole3rdPartyTestScreen::timerCallback()
{
    startTimer (C_refreshIntervalMs);
    xcollect();
    repaint();
}

bool XConsole3rdPartyTestScreen::xhasTCP() const
{
    return parameter != nullptr && parameter->transport == 0;
}

bool XConsole3rdPartyTestScreen::xhasReply() const
{
    const auto size = parameter->XgetReadTestBuffer().getSize();
    return size >= 1 && size < C_replyAreaBytes;
}

String XConsole3rdPartyTestScreen::XgetStatusText() const
{
    if (! xhasTCP())
        return {};

    if (! xhasReply())
        return XLiteral::XgetString (148);

    if (! readTest)
        return XLiteral::XgetString (151);

    int value = 0;
    if (! parameter->XinterpretReadResultString (parameter->XgetReadTestBuffer(), value))
        return XLiteral::XgetString (150);

    return XLiteral::XgetString (149) + parameter->XconvertDSPRawToDSPString (value) + parameter->XgetDisplayUnit();
}

Colour XConsole3rdPartyTestScreen::XgetStatusColour() const
{
    int value = 0;
    const bool valueRead = xhasTCP() && readTest && xhasReply()
                        && parameter->XinterpretReadResultString (parameter->XgetReadTestBuffer(), value);
    return valueRead ? Colours::black : Colours::red;
}

void XConsole3rdPartyTestScreen::paint (Graphics& g)
{
    constexpr int top = C_groupTop;
    const int w = getWidth();

    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    XConsoleDialogLayout::XpaintGroup (g, w, top, 355, XLabelText::XgetLabel (481), 400);

    if (parameter == nullptr)
        return;

    // A printable byte stands as its character above its hex value.
    auto character = [] (const MemoryBlock& bytes)
    {
        return [&bytes] (int i)
        {
            const auto byte = (unsigned char) bytes[(size_t) i];
            return byte >= 33 && byte <= 126 ? String::charToString ((juce_wchar) byte) : String();
        };
    };

    const auto& sent = parameter->XgetWriteTestBuffer();
    X3rdPartyByteView::Xpaint (g, sent, marking, C_cellsLeft, top + 45, false, character (sent));

    if (! xhasTCP())
        return;

    const auto& reply = parameter->XgetReadTestBuffer();
    if (reply.getSize() < C_replyAreaBytes)
    {
        auto replyMarking = marking;
        replyMarking.valueFirst = replyValueFirst;
        replyMarking.valueEnd = replyValueEnd;
        X3rdPartyByteView::Xpaint (g, reply, replyMarking, C_cellsLeft, top + 195, false, character (reply));
    }

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (XgetStatusColour());
    g.drawText (XgetStatusText(), 70, top + 320, 300, 20, Justification::centredLeft, true);
}

void XConsole3rdPartyTestScreen::resized()
{
}

//==============================================================================
XConsole3rdPartyTestDialog::XConsole3rdPartyTestDialog()
{
    C_3rdPartyScreen = new XConsole3rdPartyTestScreen();
    C_3rdPartyScroll = new XScrollWindow();
    C_3rdPartyScroll->setViewedComponent (C_3rdPartyScreen, false);
    addAndMakeVisible (C_3rdPartyScroll);

    okButton.setButtonText (XLabelText::XgetLabel (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    setSize (700, 430);
}

XConsole3rdPartyTestDialog::~XConsole3rdPartyTestDialog()
{
    delete std::exchange (C_3rdPartyScreen, nullptr);
    delete std::exchange (C_3rdPartyScroll, nullptr);
}

void XConsole3rdPartyTestDialog::XsetupDialog (XDSP3rdPartyParameterID* parameterToTest, bool readTest)
{
    parameter = parameterToTest;
    C_3rdPartyScreen->XactivateScreen (parameterToTest, readTest);
}

void XConsole3rdPartyTestDialog::XdeactivateDialog()
{
    C_3rdPartyScreen->XdeActivateScreen();
    parameter = nullptr;
}

void XConsole3rdPartyTestDialog::XforgetParameter (const XDSP3rdPartyParameterID* gone)
{
    if (C_Singleton != nullptr && gone != nullptr
        && (C_Singleton->parameter == gone || C_3rdPartyScreen->XgetParameter() == gone))
        C_Singleton->XdeactivateDialog();
}

void XConsole3rdPartyTestDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsole3rdPartyTestDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    C_3rdPartyScroll->setBounds (0, 0, w - 4, h - 54);
    C_3rdPartyScreen->setSize (w - 4 < 700 ? 680 : w - 24, C_3rdPartyScreen->getHeight());
    okButton.setBounds ((w - 74) / 2, h - 39, 70, 30);
}

void XConsole3rdPartyTestDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (C_resultOk);
}
