#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogScreenListener.h"
#include "KorvelUtility/KorvelGUIUtility/XWorkAreaWindow.h"
#include <memory>
#include <vector>

/*  The device-list screen of the controller network-configuration dialog. A refresh asks every
    Taldor DSP processor that reports a controller configuration to fetch it into the data folder
    ("<device ID>PalvetConfig.xml"), one device row per processor, and then looks once a second
    for the files: each arrived file is read for its configurations (the TALDOR_CONTROL_DEVICE
    children of its root) and gets one button per configuration. A configuration button reports
    action 4; XapplyPalvetConfig then writes the chosen one as the panel file.

    The fetching, reading and installing are the steps of the controller's own network screen
    (PalvetNetworkConfigScreen), so both read the same outside files the same way. The fetch runs
    on a proxy worker that writes the file under a temporary name and renames it when complete:
    the appearance of the file is the handover, and the screen shares no memory with the worker.
    Message thread only. */
class XControlNetworkConfigScreen : public XWorkAreaWindow,
                                    public Button::Listener,
                                    public Timer
{
public:
    XControlNetworkConfigScreen();
    ~XControlNetworkConfigScreen() override;

    void XaddScreenListener (XDialogScreenListener* listener)       { screenListeners.add (listener); }
    void XremoveScreenListener (XDialogScreenListener* listener)    { screenListeners.remove (listener); }

    // Refresh: the rows rebuilt from the processors, their fetches started, the reload flag and
    // the selection cleared.
    void XloadDialogData();
    bool XneedReloadConfig() const noexcept     { return reloadFlag; }
    // Writes the selected configuration as the panel file; true only when the whole file was
    // written and moved over the panel file, which alone sets the reload flag. A load password
    // that differs from `password` is refused with a warning.
    bool XapplyPalvetConfig (const String& password);
    String XgetApplyMessage() const;
    // The stored load password of the selected configuration (empty when it has none).
    String XgetApplyPassword() const;
    void XsetScreenWidth (int width);

    void xcleanup();
    void xreLayoutButtons();
    void xinterpretDeviceConfig (int row, File& file);

    int XgetRowCount() const noexcept               { return filePaths.size(); }
    String XgetFilePath (int row) const             { return filePaths[row]; }
    // The configuration buttons of a row (none before its file was read or when it holds none).
    int XgetButtonCount (int row) const;
    Button* XgetConfigButton (int row, int position) const;
    Button& XgetRefreshButton() noexcept            { return refreshButton; }
    bool XisTimerRunning() const                    { return isTimerRunning(); }
    int XgetPollCount() const noexcept              { return pollCount; }
    int XgetSelectedRow() const noexcept            { return selectedRow; }
    int XgetSelectedConfig() const noexcept         { return selectedConfig; }
    int XgetContentHeight() const noexcept          { return contentHeight; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    void timerCallback() override;

    static constexpr int C_pollIntervalMs = 1000;
    static constexpr int C_maxPollCount = 120;

private:
    void xsendScreenAction (KorvelDialogScreenAction action);

    ListenerList<XDialogScreenListener> screenListeners;
    StringArray filePaths;
    Array<bool> readFlags;
    StringArray deviceNames;
    std::vector<std::unique_ptr<StringArray>> configNames;
    std::vector<std::unique_ptr<StringArray>> loadPasswords;
    std::vector<std::unique_ptr<OwnedArray<TextButton>>> configButtons;
    TextButton refreshButton;
    int selectedRow = -1;
    int selectedConfig = -1;
    int pollCount = 0;
    bool reloadFlag = false;
    int screenWidth = 480;
    int contentHeight = 130;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlNetworkConfigScreen)
};
