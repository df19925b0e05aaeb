#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XPalvetScreenParts.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"

namespace
{
    constexpr const char* C_installLogPrefix = "XControlNetworkConfigScreen::XapplyPalvetConfig";
    constexpr const char* C_title = "PALVET CONTROLLER";

    // The logo and title above the content of the list and confirmation screens; gives the width
    // of the area they are centred in (the left 13/20 in landscape, the whole width otherwise).
    int xpaintLogoAndTitle (Graphics& g, const Image& logo, int width, int height)
    {
        const bool landscape = width > height;
        const int area = landscape ? width * 13 / 20 : width;
        const int logoWidth = landscape ? (int) (0.26 * area) : (int) (0.234 * width);
        const int logoHeight = logoWidth * 123 / 527;
        const int logoY = landscape ? (int) (0.15 * height) : (int) (0.11 * height);

        if (logo.isValid())
            g.drawImage (logo, (area - logoWidth) / 2, logoY, logoWidth, logoHeight, 0, 0, logo.getWidth(), logo.getHeight());

        const int titleSize = (int) (0.9 * area);
        const int titleY = landscape ? (int) (0.16 * height + logoHeight) : (int) (0.15 * height + logoHeight);
        g.setColour (Colour (PalvetBaseScreen::C_captionColour));
        g.setFont (20.0f);
        g.drawText (C_title, (area - titleSize) / 2, titleY, titleSize, titleSize, Justification::centredTop, true);
        return area;
    }
}

PalvetNetworkConfigScreen::XProcessorSource PalvetNetworkConfigScreen::C_processorSource;

//==============================================================================
PalvetNetworkConfigScreen::PalvetNetworkConfigScreen()
{
    auto* settings = XSystemSetting::XgetInstance();
    XPalvetScreenParts::XsetUpButton (refreshButton, 824, this);
    XPalvetScreenParts::XsetUpButton (okButton, 943, this);
    XPalvetScreenParts::XsetUpButton (cancelButton, 944, this);
    XPalvetScreenParts::XsetUpLabel (listCaption, XLabelText::XgetLabel (945), settings->smallLabelLookAndFeel.get(), C_captionColour, Justification::centred);
    XPalvetScreenParts::XsetUpCombo (designList);

    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
}

PalvetNetworkConfigScreen::~PalvetNetworkConfigScreen()
{
    stopTimer();
    XPalvetScreenParts::XclearLooks ({ &refreshButton, &okButton, &cancelButton, &listCaption, &designList });
}

File PalvetNetworkConfigScreen::XgetFetchedFile (int64 deviceID)
{
    return File (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy() + "/" + String (deviceID) + C_fetchedFileSuffix);
}

File PalvetNetworkConfigScreen::XgetPanelFile()
{
    return File (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy() + "/" + C_panelFileName);
}

void PalvetNetworkConfigScreen::XloadDialogData()
{
    stopTimer();
    xcleanup();

    reloadNeeded = false;
    XrequestFetchedFiles (filePaths, processorNames);
    for (int row = 0; row < filePaths.size(); ++row)
    {
        receivedFlags.add (false);
        designNames.push_back (nullptr);
        loadPasswords.push_back (nullptr);
    }

    xreLayoutButtons();
    tickCounter = 0;
    chosenProcessor = -1;
    chosenDesign = -1;

    if (filePaths.isEmpty())
    {
        designList.clear (dontSendNotification);
        xsetSearchControlsVisible (true);
        searching = false;
    }
    else
    {
        xsetSearchControlsVisible (false);
        startTimer (C_tickMs);
        searching = true;
    }
    repaint();
}

void PalvetNetworkConfigScreen::XrequestFetchedFiles (StringArray& paths, StringArray& names)
{
    paths.clear();
    names.clear();

    std::vector<XDeviceProxyPin> processors;
    if (C_processorSource)
        C_processorSource (processors);
    else
        if (const auto taldorDevices = XTaldorDeviceProxyManager::XgetInstance())
            taldorDevices->XgetTaldorDSPDeviceProxyList (processors);

    for (auto& pin : processors)
    {
        auto* processor = dynamic_cast<XTaldorDSPDeviceProxy*> (pin.get());
        if (processor == nullptr || ! processor->XhasPalvetConfigFile())
            continue;

        const File file = XgetFetchedFile (processor->XgetDeviceID());
        if (file.exists() && ! file.deleteFile())
            XLogger::Xlog (XLogLevelWarning, "XControlNetworkConfigScreen::XloadDialogData: cannot delete " + file.getFullPathName());

        paths.add (file.getFullPathName());
        names.add (processor->XgetDeviceName());
        processor->XprocessRemoteCommand (XProxyProcessingModeAsynchronous,
                                          (XProxyCommandType) XTaldorDSPDeviceCommandReadPalvetConfig,
                                          { file.getFullPathName() });
    }
    // The pins end here: the search goes on with the file paths alone, so no proxy is kept
    // from its removal while a dialog waits.
}

void PalvetNetworkConfigScreen::xsetSearchControlsVisible (bool visible)
{
    for (Component* child : { (Component*) &refreshButton, (Component*) &listCaption, (Component*) &designList })
    {
        if (visible)
            addAndMakeVisible (child);
        else
            removeChildComponent (child);
    }
}

void PalvetNetworkConfigScreen::xcleanup()
{
    removeAllChildren();
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    filePaths.clear();
    processorNames.clear();
    receivedFlags.clear();
    designNames.clear();
    loadPasswords.clear();
}

void PalvetNetworkConfigScreen::timerCallback()
{
    stopTimer();
    bool complete = true;

    for (int index = 0; index < filePaths.size(); ++index)
    {
        if (receivedFlags[index])
            continue;

        File file (filePaths[index]);
        if (file.existsAsFile())
        {
            receivedFlags.set (index, true);
            xinterpretDeviceConfig (index, file);
        }
        else
        {
            complete = false;
        }
    }

    if (complete || tickCounter >= C_maxTicks)
    {
        xreConstructComboBox();
        xsetSearchControlsVisible (true);
        searching = false;
    }
    else
    {
        startTimer (C_tickMs);
        ++tickCounter;
        searching = true;
    }
    repaint();
}

bool PalvetNetworkConfigScreen::XreadDesignList (const File& file, StringArray& names, StringArray& passwords)
{
    names.clear();
    passwords.clear();

    String error;
    const auto root = XXMLReader::XparseFile (file, error);
    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelWarning, "PalvetNetworkConfigScreen::xinterpretDeviceConfig: cannot read "
                                         + file.getFileName() + ": " + error);
        return false;
    }

    for (auto* design : root->getChildWithTagNameIterator (C_designTag))
    {
        if (names.size() >= C_maxDesigns)
        {
            XLogger::Xlog (XLogLevelWarning, "PalvetNetworkConfigScreen::xinterpretDeviceConfig: more than "
                                             + String (C_maxDesigns) + " designs in " + file.getFileName() + ", the rest left out");
            break;
        }
        names.add (design->getStringAttribute ("NAME"));
        passwords.add (design->getStringAttribute ("LOAD_PASSWORD"));
    }
    return ! names.isEmpty();
}

void PalvetNetworkConfigScreen::xinterpretDeviceConfig (int index, File& file)
{
    if (! isPositiveAndBelow (index, filePaths.size()) || ! file.existsAsFile())
        return;

    auto names = std::make_unique<StringArray>();
    auto passwords = std::make_unique<StringArray>();
    const bool found = XreadDesignList (file, *names, *passwords);

    designNames[(size_t) index] = found ? std::move (names) : nullptr;
    loadPasswords[(size_t) index] = found ? std::move (passwords) : nullptr;
    receivedFlags.set (index, true);
    xreLayoutButtons();
}

void PalvetNetworkConfigScreen::xreConstructComboBox()
{
    designList.clear (dontSendNotification);
    bool added = false;

    for (int processor = 0; processor < processorNames.size(); ++processor)
    {
        const auto* names = designNames[(size_t) processor].get();
        if (names == nullptr)
            continue;

        for (int design = 0; design < names->size(); ++design)
        {
            designList.addItem (processorNames[processor] + " - " + (*names)[design],
                                processor * C_itemsPerProcessor + design + 1);
            added = true;
        }
    }

    if (added)
        designList.setSelectedId (1, dontSendNotification);
}

void PalvetNetworkConfigScreen::buttonClicked (Button* button)
{
    if (button == &refreshButton)
    {
        XloadDialogData();
    }
    else if (button == &okButton)
    {
        if (searching)
            return;

        const int id = designList.getSelectedId() - 1;
        if (id < 0)
            return;

        chosenDesign = id % C_itemsPerProcessor;
        chosenProcessor = id / C_itemsPerProcessor;
        xsendScreenAction (KorvelDialogScreenActionChoose);
    }
    else if (button == &cancelButton)
    {
        xsendScreenAction (KorvelDialogScreenActionCancel);
    }
}

String PalvetNetworkConfigScreen::XgetApplyPassword() const
{
    if (! isPositiveAndBelow (chosenProcessor, (int) loadPasswords.size()))
        return {};

    const auto* passwords = loadPasswords[(size_t) chosenProcessor].get();
    return passwords != nullptr && isPositiveAndBelow (chosenDesign, passwords->size()) ? (*passwords)[chosenDesign] : String();
}

String PalvetNetworkConfigScreen::XgetApplyMessage() const
{
    String design;
    if (isPositiveAndBelow (chosenProcessor, (int) designNames.size()) && designNames[(size_t) chosenProcessor] != nullptr)
        design = (*designNames[(size_t) chosenProcessor])[chosenDesign];

    return XLiteral::XgetString (386) + design + XLiteral::XgetString (387) + processorNames[chosenProcessor]
           + XLiteral::XgetString (388);
}

XmlElement* PalvetNetworkConfigScreen::XfindDesign (const File& file, int position, const String& name,
                                                     std::unique_ptr<XmlElement>& document)
{
    document.reset();
    if (position < 0 || ! file.existsAsFile())
        return nullptr;

    String error;
    document = XXMLReader::XparseFile (file, error);
    if (document == nullptr)
        return nullptr;

    int index = 0;
    for (auto* design : document->getChildWithTagNameIterator (C_designTag))
    {
        if (index == position)
            return design->getStringAttribute ("NAME") == name ? design : nullptr;
        ++index;
    }
    return nullptr;
}

bool PalvetNetworkConfigScreen::XcheckDesignPassword (const File& file, int position, const String& name, const String& typed)
{
    std::unique_ptr<XmlElement> document;
    const auto* design = XfindDesign (file, position, name, document);
    if (design == nullptr)
        return false;

    const String password = design->getStringAttribute ("LOAD_PASSWORD");
    return password.isEmpty() || password == typed;
}

bool PalvetNetworkConfigScreen::XcheckPassword (const String& typed) const
{
    if (! isPositiveAndBelow (chosenProcessor, filePaths.size()) || designNames[(size_t) chosenProcessor] == nullptr)
        return false;

    return XcheckDesignPassword (File (filePaths[chosenProcessor]), chosenDesign,
                                 (*designNames[(size_t) chosenProcessor])[chosenDesign], typed);
}

bool PalvetNetworkConfigScreen::XinstallDesign (const File& file, int position, const String& name, const String& typed,
                                                const File& panelFile)
{
    std::unique_ptr<XmlElement> document;
    auto* design = XfindDesign (file, position, name, document);
    if (design == nullptr)
        return false;

    const String password = design->getStringAttribute ("LOAD_PASSWORD");
    if (password.isNotEmpty() && password != typed)
        return false;

    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XTaldorControlDevice::C_defaultObjectID, nullptr, nullptr));
    auto* device = dynamic_cast<XTaldorControlDevice*> (made.get());
    if (device == nullptr)
    {
        XLogger::Xlog (XLogLevelError, String (C_installLogPrefix) + ": cannot make the controller device");
        return false;
    }

    device->XsetAutoMapToPhysicalDevice (false);
    if (! device->XloadXML (design))
    {
        XLogger::Xlog (XLogLevelError, String (C_installLogPrefix) + ": cannot read the design " + name.quoted());
        return false;
    }

    // Every write counts: a design written in part never replaces the running panel.
    return XTaldorControlDevice::XwriteDeviceFile (panelFile, KorvelXMLTypeControlPanel, C_installLogPrefix,
                                                   [device] (FileOutputStream& stream) { return device->XupdateXML (&stream, true, false, false); });
}

bool PalvetNetworkConfigScreen::XapplyPalvetConfig (const String& typed)
{
    if (! isPositiveAndBelow (chosenProcessor, filePaths.size()) || designNames[(size_t) chosenProcessor] == nullptr)
        return false;

    if (! XinstallDesign (File (filePaths[chosenProcessor]), chosenDesign, (*designNames[(size_t) chosenProcessor])[chosenDesign],
                          typed, XgetPanelFile()))
        return false;

    reloadNeeded = true;
    return true;
}

//==============================================================================
void PalvetNetworkConfigScreen::XsetScreenWidth (int width)
{
    screenWidth = width;
    xreLayoutButtons();
}

void PalvetNetworkConfigScreen::xreLayoutButtons()
{
    screenHeight = getParentHeight();
    setBounds (0, 0, screenWidth, screenHeight);
    resized();
    repaint();
}

void PalvetNetworkConfigScreen::resized()
{
    const int w = screenWidth, h = screenHeight;

    if (w > h)
    {
        const int left = w * 13 / 20, right = w * 7 / 20;
        const int buttonWidth = (int) (0.9 * right);
        const int bx = left + (right - buttonWidth) / 2;
        const int y = (h - 185) / 2;
        refreshButton.setBounds (bx, y, buttonWidth, 55);
        okButton.setBounds (bx, y + 65, buttonWidth, 55);
        cancelButton.setBounds (bx, y + 130, buttonWidth, 55);

        const int column = (int) (0.9 * left);
        const int cx = (left - column) / 2;
        listCaption.setBounds (cx, y + 68, column, 25);
        designList.setBounds (cx, y + 130, column, 55);
    }
    else
    {
        const int column = jmin (350, (int) (0.9 * w));
        const int x = (w - column) / 2;
        const int y = (int) (0.37 * h);
        listCaption.setBounds (x, y, column, 25);
        designList.setBounds (x, y + 32, column, 55);

        const int y2 = (int) (0.63 * h);
        refreshButton.setBounds (x, y2, column, 55);
        const int half = (int) (0.48 * column);
        okButton.setBounds (x, y2 + 65, half, 55);
        cancelButton.setBounds (x + half + (column - 2 * half), y2 + 65, half, 55);
    }
}

void PalvetNetworkConfigScreen::paint (Graphics& g)
{
    XWorkAreaWindow::paint (g);
    const int area = xpaintLogoAndTitle (g, logoImage, getWidth(), getHeight());

    if (! searching)
        return;

    const int h = getHeight();
    const int imageY = getWidth() > h ? (int) (0.4 * h + 7) : (int) (0.32 * h + 7);
    if (refreshImage.isValid())
        g.drawImage (refreshImage, (area - 80) / 2, imageY, 80, 80, 0, 0, refreshImage.getWidth(), refreshImage.getHeight());

    g.setColour (Colour (C_captionColour));
    g.setFont (28.0f);
    g.drawFittedText (XLabelText::XgetLabel (946), 0, imageY + 80 + 30, area, 60, Justification::centredTop, 1);
}

//==============================================================================
PalvetNetworkConfigConfirmScreen::PalvetNetworkConfigConfirmScreen()
{
    auto* settings = XSystemSetting::XgetInstance();
    XPalvetScreenParts::XsetUpLabel (warningLabel, XLiteral::XgetString (471), settings->largeLabelLookAndFeel.get(), C_valueColour, Justification::centred);
    XPalvetScreenParts::XsetUpLabel (questionLabel, XLiteral::XgetString (472), settings->largeLabelLookAndFeel.get(), C_captionColour, Justification::centred);
    XPalvetScreenParts::XsetUpButton (yesButton, 942, this);
    XPalvetScreenParts::XsetUpButton (cancelButton, 944, this);

    for (Component* child : { (Component*) &warningLabel, (Component*) &questionLabel, (Component*) &yesButton,
                              (Component*) &cancelButton })
        addAndMakeVisible (child);
}

PalvetNetworkConfigConfirmScreen::~PalvetNetworkConfigConfirmScreen()
{
    XPalvetScreenParts::XclearLooks ({ &warningLabel, &questionLabel, &yesButton, &cancelButton });
}

void PalvetNetworkConfigConfirmScreen::XsetScreenWidth (int width)
{
    screenWidth = width;
    xlayoutScreen();
}

void PalvetNetworkConfigConfirmScreen::xlayoutScreen()
{
    const int height = xdetermineScreenHeight (4, getParentHeight());
    setBounds (0, 0, screenWidth, height);
    resized();
}

void PalvetNetworkConfigConfirmScreen::resized()
{
    const int w = getWidth(), h = getHeight();

    if (w > h)
    {
        const int left = w * 13 / 20, right = w * 7 / 20;
        warningLabel.setBounds ((left - (int) (0.9 * left)) / 2, (int) (0.4 * h + 80 + 10), (int) (0.9 * left), 120);
        const int buttonWidth = (int) (0.9 * right);
        const int bx = left + (right - buttonWidth) / 2;
        const int y = (h - 230) / 2;
        questionLabel.setBounds ((int) (bx + 0.15 * buttonWidth), y, (int) (0.7 * buttonWidth), 100);
        yesButton.setBounds (bx, y + 110, buttonWidth, 55);
        cancelButton.setBounds (bx, y + 175, buttonWidth, 55);
    }
    else
    {
        const int column = jmin (350, (int) (0.9 * w));
        const int x = (w - column) / 2;
        const int y = (int) (0.43 * h);
        warningLabel.setBounds (x, y, column, 120);
        questionLabel.setBounds (x, y + 130, column, 50);
        const int yb = (int) (0.63 * h + 55 + 10);
        const int half = (int) (0.48 * column);
        yesButton.setBounds (x, yb, half, 55);
        cancelButton.setBounds (x + half + (column - 2 * half), yb, half, 55);
    }
}

void PalvetNetworkConfigConfirmScreen::paint (Graphics& g)
{
    XWorkAreaWindow::paint (g);
    const int area = xpaintLogoAndTitle (g, logoImage, getWidth(), getHeight());

    const int h = getHeight();
    const int imageY = getWidth() > h ? (int) (0.4 * h) : (int) (0.32 * h);
    if (alertImage.isValid())
        g.drawImage (alertImage, (area - 80) / 2, imageY, 80, 80, 0, 0, alertImage.getWidth(), alertImage.getHeight());
}

void PalvetNetworkConfigConfirmScreen::buttonClicked (Button* button)
{
    if (button == &yesButton)
        xsendScreenAction (KorvelDialogScreenActionAccept);
    else if (button == &cancelButton)
        xsendScreenAction (KorvelDialogScreenActionCancel);
}
