#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlNetworkConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkConfigScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

XControlNetworkConfigScreen::XControlNetworkConfigScreen()
    : refreshButton (XLabelText::XgetLabel (824))
{
    refreshButton.addListener (this);
}

XControlNetworkConfigScreen::~XControlNetworkConfigScreen()
{
    stopTimer();
    xcleanup();
}

int XControlNetworkConfigScreen::XgetButtonCount (int row) const
{
    return isPositiveAndBelow (row, (int) configButtons.size()) && configButtons[(size_t) row] != nullptr
               ? configButtons[(size_t) row]->size() : 0;
}

Button* XControlNetworkConfigScreen::XgetConfigButton (int row, int position) const
{
    return XgetButtonCount (row) > 0 ? (*configButtons[(size_t) row])[position] : nullptr;
}

void XControlNetworkConfigScreen::XloadDialogData()
{
    stopTimer();
    xcleanup();

    PalvetNetworkConfigScreen::XrequestFetchedFiles (filePaths, deviceNames);
    reloadFlag = false;
    for (int row = 0; row < filePaths.size(); ++row)
    {
        readFlags.add (false);
        configNames.push_back (nullptr);
        loadPasswords.push_back (nullptr);
        configButtons.push_back (nullptr);
    }

    xreLayoutButtons();
    pollCount = 0;
    selectedRow = -1;
    selectedConfig = -1;

    if (! filePaths.isEmpty())
    {
        if (refreshButton.getParentComponent() == this)
            removeChildComponent (&refreshButton);
        startTimer (C_pollIntervalMs);
    }
    else
    {
        addAndMakeVisible (refreshButton);
    }
}

void XControlNetworkConfigScreen::xcleanup()
{
    removeAllChildren();
    filePaths.clear();
    deviceNames.clear();
    readFlags.clear();
    configNames.clear();
    loadPasswords.clear();
    configButtons.clear();
}

void XControlNetworkConfigScreen::timerCallback()
{
    stopTimer();
    bool allRead = true;

    for (int row = 0; row < readFlags.size() && row < filePaths.size(); ++row)
    {
        if (readFlags[row])
            continue;

        File file (filePaths[row]);
        if (file.existsAsFile())
        {
            readFlags.set (row, true);
            xinterpretDeviceConfig (row, file);
        }
        else
        {
            allRead = false;
        }
    }

    if (allRead || pollCount >= C_maxPollCount)
    {
        addAndMakeVisible (refreshButton);
    }
    else
    {
        startTimer (C_pollIntervalMs);
        ++pollCount;
    }
}

void XControlNetworkConfigScreen::xinterpretDeviceConfig (int row, File& file)
{
    if (! isPositiveAndBelow (row, filePaths.size()) || ! file.exists())
        return;

    // A file that is not well-formed XML (also one caught while it is written) yields nothing,
    // like a file without configurations.
    auto names = std::make_unique<StringArray>();
    auto passwords = std::make_unique<StringArray>();
    auto buttons = std::make_unique<OwnedArray<TextButton>>();
    PalvetNetworkConfigScreen::XreadDesignList (file, *names, *passwords);

    for (const auto& name : *names)
    {
        auto* button = buttons->add (new TextButton (name));
        button->addListener (this);
        addAndMakeVisible (button);
    }

    const bool found = ! names->isEmpty();
    configNames[(size_t) row] = found ? std::move (names) : nullptr;
    loadPasswords[(size_t) row] = found ? std::move (passwords) : nullptr;
    configButtons[(size_t) row] = found ? std::move (buttons) : nullptr;
    readFlags.set (row, true);
    xreLayoutButtons();
}

void XControlNetworkConfigScreen::buttonClicked (Button* button)
{
    if (button == &refreshButton)
    {
        XloadDialogData();
        return;
    }

    for (size_t row = 0; row < configButtons.size(); ++row)
    {
        if (configButtons[row] == nullptr)
            continue;

        const int position = configButtons[row]->indexOf (static_cast<TextButton*> (button));
        if (position >= 0)
        {
            selectedRow = (int) row;
            selectedConfig = position;
            xsendScreenAction (KorvelDialogScreenActionChoose);
            return;
        }
    }
}

void XControlNetworkConfigScreen::xsendScreenAction (KorvelDialogScreenAction action)
{
    screenListeners.call ([action] (XDialogScreenListener& listener) { listener.XdialogScreenActionHandler (action); });
}

String XControlNetworkConfigScreen::XgetApplyPassword() const
{
    if (! isPositiveAndBelow (selectedRow, (int) loadPasswords.size()) || loadPasswords[(size_t) selectedRow] == nullptr)
        return {};
    return (*loadPasswords[(size_t) selectedRow])[selectedConfig];
}

String XControlNetworkConfigScreen::XgetApplyMessage() const
{
    String name;
    if (isPositiveAndBelow (selectedRow, (int) configNames.size()) && configNames[(size_t) selectedRow] != nullptr)
        name = (*configNames[(size_t) selectedRow])[selectedConfig];

    return XLiteral::XgetString (386) + name + XLiteral::XgetString (387) + deviceNames[selectedRow] + XLiteral::XgetString (388);
}

bool XControlNetworkConfigScreen::XapplyPalvetConfig (const String& password)
{
    if (selectedRow < 0 || selectedConfig < 0 || ! isPositiveAndBelow (selectedRow, filePaths.size())
        || configNames[(size_t) selectedRow] == nullptr)
        return false;

    const File file (filePaths[selectedRow]);
    const String name = (*configNames[(size_t) selectedRow])[selectedConfig];

    // The password is compared with the file as it is now; the stored list only decided whether
    // the password row was shown.
    std::unique_ptr<XmlElement> document;
    const auto* chosen = PalvetNetworkConfigScreen::XfindDesign (file, selectedConfig, name, document);
    if (chosen == nullptr)
        return false;

    const String loadPassword = chosen->getStringAttribute ("LOAD_PASSWORD");
    if (loadPassword.isNotEmpty() && loadPassword != password)
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (47));
        return false;
    }

    // Every write counts: a configuration written in part never replaces the panel file.
    if (! PalvetNetworkConfigScreen::XinstallDesign (file, selectedConfig, name, password, PalvetNetworkConfigScreen::XgetPanelFile()))
        return false;

    reloadFlag = true;
    return true;
}

//==============================================================================
void XControlNetworkConfigScreen::XsetScreenWidth (int width)
{
    screenWidth = width;
    xreLayoutButtons();
}

void XControlNetworkConfigScreen::xreLayoutButtons()
{
    contentHeight = 100;
    for (int row = 0; row < filePaths.size(); ++row)
    {
        const int buttons = XgetButtonCount (row);
        contentHeight += buttons > 0 ? 35 * buttons : 35;
    }
    contentHeight += 30;

    setBounds (0, 0, screenWidth, contentHeight);
    resized();
    repaint();
}

void XControlNetworkConfigScreen::resized()
{
    const int w = getWidth();
    refreshButton.setBounds (w - 140, 10, 110, 40);

    int y = 100;
    for (int row = 0; row < (int) configButtons.size(); ++row)
    {
        const int buttons = XgetButtonCount (row);
        for (int position = 0; position < buttons; ++position)
        {
            (*configButtons[(size_t) row])[position]->setBounds ((w - 385) / 2 + 180, y, 200, 25);
            y += 35;
        }
        if (buttons == 0)
            y += 35;
    }
}

void XControlNetworkConfigScreen::paint (Graphics& g)
{
    XWorkAreaWindow::paint (g);
    const int w = getWidth();
    const bool none = filePaths.isEmpty();

    g.setColour (none ? Colours::red : Colours::grey);
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    g.drawFittedText (XLiteral::XgetString (none ? 390 : 389), 100, 10, w - 260, 80, Justification::centred, 3);

    g.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    int y = 100;
    for (int row = 0; row < deviceNames.size() && row < (int) configButtons.size(); ++row)
    {
        g.setColour (Colours::black);
        g.drawText (deviceNames[row], (w - 385) / 2, y, 170, 30, Justification::centredRight, true);

        const int buttons = XgetButtonCount (row);
        if (buttons > 0)
        {
            y += 35 * buttons;
        }
        else
        {
            g.setColour (Colours::red);
            g.drawText (XLiteral::XgetString (391), (w - 385) / 2 + 180, y, 200, 30, Justification::centredLeft, true);
            y += 35;
        }
    }
}
