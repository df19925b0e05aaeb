#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetBaseScreen.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxy.h"
#include <functional>
#include <memory>
#include <vector>

/*  The list screen of the network configuration dialog. A search asks every Taldor DSP processor
    that reports a controller configuration to fetch it into the data folder ("<device ID>
    PalvetConfig.xml"), then looks once a second for the files: each arrived file is read for its
    designs (the TALDOR_CONTROL_DEVICE children of its root, by NAME and LOAD_PASSWORD). When
    every file has been read, or after 120 ticks, the designs are listed as "processor - design",
    item ID processor index · 1000 + design index + 1.

    The fetch runs on a proxy worker and writes its file under a temporary name that it renames
    when complete, so that the existence of the file is its arrival. The files are outside input:
    a processor's design list is bounded (C_maxDesigns, which also keeps the item IDs of two
    processors apart), and an unreadable file lists nothing for its processor.

    The reading and installing steps are static as well, on a file and a design position and
    name, so that they can be run without a screen. Message thread only. */
class PalvetNetworkConfigScreen : public PalvetBaseScreen,
                                  public Timer
{
public:
    PalvetNetworkConfigScreen();
    ~PalvetNetworkConfigScreen() override;

    // Starts a new search: the earlier local copies deleted, every reporting processor asked for
    // its file again, the reload-needed flag cleared.
    void XloadDialogData();
    bool XneedReloadConfig() const noexcept         { return reloadNeeded; }
    bool XisSearching() const noexcept              { return searching; }

    // The load password of the chosen design; empty when none is chosen.
    String XgetApplyPassword() const;
    // The chosen design read again from its file: true when its LOAD_PASSWORD is empty or equals
    // `typed` exactly.
    bool XcheckPassword (const String& typed) const;
    // Writes the chosen design as the panel file (the password checked again); sets the
    // reload-needed flag only when the whole file was written and moved over the panel file.
    bool XapplyPalvetConfig (const String& typed);
    // The question naming the chosen design and its processor.
    String XgetApplyMessage() const;

    void XsetScreenWidth (int width);
    void xreLayoutButtons();
    // Removes every child but OK and CANCEL and forgets the listed processors.
    void xcleanup();
    // Reads processor `index`'s fetched file, when it exists, for its designs.
    void xinterpretDeviceConfig (int index, File& file);
    void xreConstructComboBox();

    int XgetChosenProcessor() const noexcept        { return chosenProcessor; }
    int XgetChosenDesign() const noexcept           { return chosenDesign; }
    ComboBox& XgetDesignList() noexcept             { return designList; }
    Button& XgetRefreshButton() noexcept            { return refreshButton; }
    Button& XgetOkButton() noexcept                 { return okButton; }
    Button& XgetCancelButton() noexcept             { return cancelButton; }
    Label& XgetListCaption() noexcept               { return listCaption; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    void timerCallback() override;

    //==============================================================================
    // The file steps without a screen.
    // The designs of a fetched file, in document order (missing attributes read as empty); true
    // when the file holds at least one. Past C_maxDesigns the rest is logged and left out.
    static bool XreadDesignList (const File& file, StringArray& names, StringArray& passwords);
    // The design at `position` of the file when its NAME is still `name`, with the parsed
    // document that holds it (null when the file is unreadable or no child matches).
    static XmlElement* XfindDesign (const File& file, int position, const String& name, std::unique_ptr<XmlElement>& document);
    static bool XcheckDesignPassword (const File& file, int position, const String& name, const String& typed);
    // Reads the matching design into a controller device and writes it, through the temporary
    // file "temp_" + its name beside it, over `panelFile`. False, with the
    // panel file as it was, when the design does not match, the password differs or any write
    // fails.
    static bool XinstallDesign (const File& file, int position, const String& name, const String& typed, const File& panelFile);

    // Asks every processor that reports a controller configuration (in the source's order) to
    // fetch it into its local copy, the earlier copy deleted first, and gives each row's local
    // path and processor name. The fetches run on proxy workers; nothing here waits for them,
    // and no processor is kept past the call.
    static void XrequestFetchedFiles (StringArray& paths, StringArray& names);

    // The local copy of a processor's controller configuration and the panel file.
    static File XgetFetchedFile (int64 deviceID);
    static File XgetPanelFile();

    // Where the processors come from: the Taldor proxy manager's DSP processors unless a test
    // sets another source.
    using XProcessorSource = std::function<void (std::vector<XDeviceProxyPin>&)>;
    static XProcessorSource C_processorSource;

    static constexpr int C_tickMs = 1000;
    static constexpr int C_maxTicks = 120;
    static constexpr int C_itemsPerProcessor = 1000;
    static constexpr int C_maxDesigns = C_itemsPerProcessor - 1;
    static constexpr const char* C_fetchedFileSuffix = "PalvetConfig.xml";
    static constexpr const char* C_panelFileName = "ControlPanelConfig.xml";
    static constexpr const char* C_designTag = "TALDOR_CONTROL_DEVICE";

private:
    void xsetSearchControlsVisible (bool visible);

    int screenWidth = 480;
    int screenHeight = 260;
    StringArray filePaths;
    StringArray processorNames;
    Array<bool> receivedFlags;
    std::vector<std::unique_ptr<StringArray>> designNames;
    std::vector<std::unique_ptr<StringArray>> loadPasswords;
    TextButton refreshButton;
    TextButton okButton;
    TextButton cancelButton;
    Label listCaption;
    ComboBox designList;
    bool searching = false;
    bool reloadNeeded = false;
    int tickCounter = 0;
    int chosenProcessor = -1;
    int chosenDesign = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetNetworkConfigScreen)
};

/*  The last question before a design replaces the running panel: a warning, the question, YES
    (action 0) and CANCEL (action 3). */
class PalvetNetworkConfigConfirmScreen : public PalvetBaseScreen
{
public:
    PalvetNetworkConfigConfirmScreen();
    ~PalvetNetworkConfigConfirmScreen() override;

    void XsetScreenWidth (int width);
    void xlayoutScreen();

    Button& XgetYesButton() noexcept        { return yesButton; }
    Button& XgetCancelButton() noexcept     { return cancelButton; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    Label warningLabel;
    Label questionLabel;
    TextButton yesButton;
    TextButton cancelButton;
    int screenWidth = 480;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetNetworkConfigConfirmScreen)
};
