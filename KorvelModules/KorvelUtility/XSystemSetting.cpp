#include "KorvelJuceHeader.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XTooltips.h"
#include "KorvelUtility/XXMLUtility.h"
#include <atomic>
#include <mutex>
#include <thread>

const String XSystemSetting::C_languageName[C_languageCount] = {
    "English", "Simplify Chinese", "Traditional Chinese", "German", "Italian", "French", "Spanish"
};

const String XSystemSetting::C_regionName[C_regionCount] = {
    "All", "Europe", "North_America", "South_America", "Africa", "Asia_Pacific", "China", "Others"
};

const String XSystemSetting::C_samplingRateName[3] = { "48KHz", "96KHz", "192KHz" };

const String XSystemSetting::C_bluetoothProfileName[3] = { "HFP", "A2DP + AVRCP", "HFP + A2DP + AVRCP" };

const String XSystemSetting::C_bluetoothConnectModeName[2] = {
    "Manual - Always require pairing button press",
    "Reconnect - Allow reconnection from host device"
};

const String XSystemSetting::C_usbConnectionTypeName[3] = {
    "Speakerphone: Disable Computer AEC", "Speakerphone: Enabled Computer AEC", "Line In/Out"
};

const StringArray XSystemSetting::C_defaultFontArray;

const String XSystemSetting::C_swReleaseNote (
    "Version 4.6.0\n"
    "\n"
    "New features:\n"
    "- Palvet controller: pages with passwords, log-out and return-to-home time-outs\n"
    "- Lua device drivers with a local driver cache\n"
    "- Generic protocols for devices of other makers\n"
    "\n"
    "Enhancements:\n"
    "- User-interface font and font size chosen per language\n"
    "- Periodic resynchronisation of 3rd-party controls\n"
    "- Panel-defined parameter read mode for large installations\n");

XSystemSetting XSystemSetting::C_Singleton;
std::atomic<bool> XSystemSetting::C_classInitialized { false };

namespace
{
    // The first XgetInstance applies the defaults under this lock; other threads wait for it.
    // Both are constant-initialised, so they work even before the static constructors run.
    std::mutex C_initializationLock;
    std::atomic<std::thread::id> C_initializingThread;
}

namespace
{
    // Start-up diagnostics go to the debug output, not to the leveled log.
    void xdebugOutput (const String& text)
    {
        XLogger::XdebugOutput (text);
    }

    void xcreateFolder (const File& folder, const String& message)
    {
        if (! folder.isDirectory() && folder.createDirectory().failed())
            xdebugOutput (message);
    }

    void xsetTextTableLanguage (XLanguage language)
    {
        XLiteral::XsetLanguage (language);
        XLabelText::XsetLanguage (language);
        XTooltips::XsetLanguage (language);
    }

    String xattribute (const String& name, const String& value)
    {
        return " " + name + "=\"" + value + "\"";
    }

    String xtextAttribute (const String& name, const String& value)
    {
        return xattribute (name, XXMLUtility::XconvertTextForXML (value));
    }

    // Numbers are read as the framework reads them: leading blanks, an optional sign and the
    // digits up to the first other character; no digits give 0.
    int xreadInt (const XmlElement& element, const char* name, int missing)
    {
        return element.getIntAttribute (name, missing);
    }

    // A flag is on only when its value is exactly "TRUE".
    bool xreadFlag (const XmlElement& element, const char* name)
    {
        return element.getStringAttribute (name) == XXMLUtility::C_strue;
    }

    // A size: a missing attribute gives the default, and so does a value that is not above 0.
    int xreadPositive (const XmlElement& element, const char* name, int fallback)
    {
        if (! element.hasAttribute (name))
            return fallback;

        const int value = xreadInt (element, name, fallback);
        if (value > 0)
            return value;

        XLogger::Xlog (XLogLevelError, "XSystemSetting::XloadSystemSettingXMLAttribute: " + String (name) + " "
                                           + String (value) + " is not a size, using " + String (fallback));
        return fallback;
    }

    // A value that indexes a fixed table falls back to its default when the file holds no
    // valid index.
    int xreadIndex (const XmlElement& element, const char* name, int count, int fallback)
    {
        const int value = xreadInt (element, name, 0);
        if (value >= 0 && value < count)
            return value;

        XLogger::Xlog (XLogLevelError, "XSystemSetting::XloadSystemSettingXMLAttribute: " + String (name) + " "
                                           + String (value) + " is out of range, using " + String (fallback));
        return fallback;
    }
}

//==============================================================================
XSystemSetting* XSystemSetting::XgetInstance()
{
    if (! C_classInitialized.load (std::memory_order_acquire)
        && C_initializingThread.load() != std::this_thread::get_id())  // not a call from inside the defaults
    {
        const std::lock_guard<std::mutex> lock (C_initializationLock);

        if (! C_classInitialized.load (std::memory_order_relaxed))
            xapplyDefaults();
    }

    return &C_Singleton;
}

void XSystemSetting::XsingletonInitialization()
{
    const std::lock_guard<std::mutex> lock (C_initializationLock);
    xapplyDefaults();
}

void XSystemSetting::xapplyDefaults()
{
    // Called under C_initializationLock. What it calls may ask for the instance again: that
    // call returns at once instead of waiting for the lock this thread holds.
    C_initializingThread = std::this_thread::get_id();

    auto& s = C_Singleton;
    {
        // Heartbeat and control-port threads read the record under this lock.
        const ScopedLock identityLock (XgetSystemDeviceLock());
        s.systemDevice.reset();
    }

    s.settingsModified = false;
    s.SUPER_USER = false;
    s.SUPPORT_MODE = false;
    s.noNetworkMode = false;
    s.DISPLAY_STARTUP = true;
    s.advanceManagement = false;
    s.SKIP_DANTE = false;
    s.LOG_TO_FILE = false;
    s.LOG_FILE_MAX_BYTES = C_defaultLogFileMaxBytes;
    s.LOG_DSP_DEBUG = false;
    s.LANGUAGE = C_defaultLanguage;
    s.REGION = C_defaultRegion;
    s.softwareVersion = "4.6.0";
    s.LAST_USED_IP = {};
    s.LAST_USED_MAC = {};
    s.LAST_CONTROL_WIDTH = 0;
    s.LAST_CONTROL_HEIGTH = 0;
    s.EULA_VERSIOIN = 0;
    for (auto& path : s.recentProjects)
        path = {};
    s.SYSTEM_CABRELON_BRAND_TREE = {};
    s.SYSTEM_CABRELON_TYPE_TREE = {};
    s.DSP_TREE = {};
    s.CTL_TREE = {};
    s.CONTROL_TREE = {};
    s.hostIPList = StringArray();
    s.ADVANCE_PROPERTY = false;
    s.CONSOLE_EDITING_SIMPLIFY_COUNT = 0;
    s.OFFLINE_TORANCE = 3;
    s.FULL_PARAM_READ = true;
    s.DSP_PERIODIC_READ = 0;
    s.DSP_3RD_PARTY_PERIODIC_READ = 5;
    for (int language = 0; language < C_languageCount; ++language)
    {
        s.SELECTED_FONT_[language] = {};
        s.FONT_SIZE_[language] = KorvelGUIFontSizeNormal;
    }
    s.luaDriverListVersion = {};
    s.locallyInstalledLuaDriverIDs.clear();

    s.settingsFileBackupPending = false;
    s.systemDeviceFileBackupPending = false;

    xsetTextTableLanguage (s.XgetLanguage());
    s.lastBrowsedFolder = File::getSpecialLocation (File::userHomeDirectory);

    C_initializingThread = std::thread::id();
    C_classInitialized.store (true, std::memory_order_release);
}

void XSystemSetting::XsingletonCleanup()
{
    auto& s = C_Singleton;
    {
        // Heartbeat and control-port threads read the record under this lock.
        const ScopedLock identityLock (XgetSystemDeviceLock());
        s.systemDevice.reset();
    }
    s.largeLabelLookAndFeel.reset();
    s.mediumLabelLookAndFeel.reset();
    s.smallLabelLookAndFeel.reset();
    s.panelLookAndFeel.reset();
    s.lookAndFeel.reset();
}

//==============================================================================
File XSystemSetting::XgetApplicationSupportFolder()
{
    // JUCE's userApplicationDataDirectory reads the name only from ~/.config/user-dirs.dirs, so
    // the variable is read here; a relative value is ignored, as the convention says.
    const String configHome = SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    if (File::isAbsolutePath (configHome))
        return File (configHome);
    return File::getSpecialLocation (File::userHomeDirectory).getChildFile (".config");
}

bool XSystemSetting::XinitializeApplication (const String& name, const String& title,
                                             bool nativeControlString, bool liveBrowser)
{
    applicationName = name;
    applicationTitle = title;
    nativeControlStringEnabled = nativeControlString;
    liveBrowserEnabled = liveBrowser;

    const File dataFolder = XgetApplicationSupportFolder().getChildFile (applicationName);
    systemDataFolder = dataFolder.getFullPathName();
    userDataFolder = systemDataFolder;

    const bool firstRun = ! dataFolder.isDirectory();
    xcreateFolder (dataFolder, "Cannot Create System Data directory" + systemDataFolder);
    xcreateFolder (File (userDataFolder), "Cannot Create User Data directory" + userDataFolder);

    const String prefix = systemDataFolder + "/";
    xcreateFolder (dataFolder.getChildFile (C_firmwareCacheFolderName),
                   "Cannot Create Firmware Data directory" + prefix + C_firmwareCacheFolderName);
    xcreateFolder (dataFolder.getChildFile (C_dspDesignTemplateFolderName),
                   "Cannot Create DSP Design template directory" + prefix + C_dspDesignTemplateFolderName);
    xcreateFolder (dataFolder.getChildFile (C_luaDriverCacheFolderName),
                   "Cannot Create Lua Driver directory " + prefix + C_luaDriverCacheFolderName);

    XloadSystemXML();
    settingsModified = false;

    lookAndFeel = std::make_unique<XLookAndFeel>();
    panelLookAndFeel = std::make_unique<PalvetLookAndFeel>();
    smallLabelLookAndFeel = std::make_unique<PalvetSmallLabelLookAndFeel>();
    mediumLabelLookAndFeel = std::make_unique<PalvetMediumLabelLookAndFeel>();
    largeLabelLookAndFeel = std::make_unique<PalvetLargeLabelLookAndFeel>();

    xsetTextTableLanguage (XgetLanguage());
    xchooseFontOfCurrentLanguage();

    return firstRun;
}

void XSystemSetting::xchooseFontOfCurrentLanguage()
{
    // These choices do not mark the settings modified: they reach the file with the next save.
    const int language = XgetLanguage();
    String& font = SELECTED_FONT_[language];
    KorvelGUIFontSize& size = FONT_SIZE_[language];

    if (font.isEmpty())
    {
        if (lookAndFeel->XpickPerferredFonts())
        {
            font = lookAndFeel->XgetCurrentFontName();
            size = lookAndFeel->XgetCurrentFontSize();
        }
        else
        {
            xdebugOutput ("Cannot pick preferred font from system");
        }
        return;
    }

    if (font != lookAndFeel->XgetCurrentFontName() && ! lookAndFeel->XsetDefaultFontTypeFaceName (font))
    {
        xdebugOutput ("Cannot load stored font :" + font + ". Trying to pick preferred fonts");
        if (lookAndFeel->XpickPerferredFonts())
            font = lookAndFeel->XgetCurrentFontName();
        else
            xdebugOutput ("Cannot pick preferred font from system");
    }

    if (size != lookAndFeel->XgetCurrentFontSize())
        lookAndFeel->XsetFontScaleFactor (size);
}

//==============================================================================
XLanguage XSystemSetting::XgetLanguage() const
{
    if (LANGUAGE >= 0 && LANGUAGE < C_languageCount)
        return static_cast<XLanguage> (LANGUAGE);
    return static_cast<XLanguage> (C_defaultLanguage);
}

const String& XSystemSetting::XgetCurrentFontName() const
{
    return SELECTED_FONT_[XgetLanguage()];
}

KorvelGUIFontSize XSystemSetting::XgetCurrentFontSize() const
{
    return FONT_SIZE_[XgetLanguage()];
}

const StringArray& XSystemSetting::XgetSystemFonts() const
{
    if (lookAndFeel == nullptr)
        return C_defaultFontArray;
    return lookAndFeel->XgetSystemFontNames();
}

bool XSystemSetting::XsetCurrentFontName (const String& name)
{
    if (name.isEmpty() || name == XgetCurrentFontName() || lookAndFeel == nullptr)
        return false;

    SELECTED_FONT_[XgetLanguage()] = name;
    lookAndFeel->XsetDefaultFontTypeFaceName (name);
    settingsModified = true;
    return true;
}

bool XSystemSetting::XsetCurrentFontScaleFactor (KorvelGUIFontSize size)
{
    if (size == XgetCurrentFontSize() || lookAndFeel == nullptr)
        return false;

    FONT_SIZE_[XgetLanguage()] = size;
    lookAndFeel->XsetFontScaleFactor (size);
    settingsModified = true;
    return true;
}

void XSystemSetting::XrestoreSystemPerferredFontAndSize()
{
    if (lookAndFeel == nullptr || ! lookAndFeel->XpickPerferredFonts())
        return;

    SELECTED_FONT_[XgetLanguage()] = lookAndFeel->XgetCurrentFontName();
    FONT_SIZE_[XgetLanguage()] = lookAndFeel->XgetCurrentFontSize();
    settingsModified = true;
}

//==============================================================================
void XSystemSetting::XupdateRecentProjectList (const String& path)
{
    // The path goes first; the entries before its old place move down by one, those after it
    // stay; a path that was not listed pushes the last entry out.
    String carried (path);
    for (auto& entry : recentProjects)
    {
        if (entry == path)
        {
            entry = carried;
            break;
        }
        std::swap (entry, carried);
    }

    settingsModified = true;
    XsaveSystemXML();
}

void XSystemSetting::XaddLocallyInstalledLuaDriverID (uint32 driverID)
{
    locallyInstalledLuaDriverIDs.addIfNotAlreadyThere (driverID);
    settingsModified = true;
    XsaveSystemXML();
}

void XSystemSetting::XremoveLocallyInstalledLuaDriverID (uint32 driverID)
{
    locallyInstalledLuaDriverIDs.removeAllInstancesOf (driverID);
    settingsModified = true;
    XsaveSystemXML();
}

void XSystemSetting::XgetListOfLocallyInstalledLuaDriverID (Array<uint32>& list) const
{
    for (auto driverID : locallyInstalledLuaDriverIDs)
        list.addIfNotAlreadyThere (driverID);
}

//==============================================================================
bool XSystemSetting::XloadSystemXML()
{
    const File file = File (systemDataFolder).getChildFile (C_settingsFileName);
    if (! file.existsAsFile())
        return false;

    String error;
    const auto root = XXMLReader::XparseFile (file, error);
    if (root == nullptr)
    {
        // The next save replaces the file: a numbered backup keeps what it held, and without
        // one the save tries again first (xmayOverwrite).
        settingsFileBackupPending = ! XXMLUtility::XbackupFile (file);
        XLogger::Xlog (XLogLevelError, "XSystemSetting::XloadSystemXML: " + file.getFullPathName()
                                           + " is not well-formed XML; the settings stay as they are and the file is kept as "
                                           + file.getFullPathName() + XXMLUtility::C_backupSuffix + "1 *** Error : " + error);
        return false;
    }

    const auto* element = root->getChildByName (C_settingsElementName);
    if (element == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSystemSetting::XloadSystemXML: " + file.getFullPathName()
                                           + " holds no SYSTEM_SETTINGS element; the settings stay as they are");
        return false;
    }

    return XloadSystemSettingXMLAttribute (*element);
}

bool XSystemSetting::XloadSystemSettingXMLAttribute (const XmlElement& element)
{
    LANGUAGE = xreadIndex (element, "LANGUAGE", C_languageCount, C_defaultLanguage);
    REGION = xreadIndex (element, "REGION", C_regionCount, C_defaultRegion);
    SUPER_USER = xreadFlag (element, "SUPER_USER");
    SUPPORT_MODE = xreadFlag (element, "SUPPORT_MODE");
    DISPLAY_STARTUP = xreadFlag (element, "DISPLAY_STARTUP");
    SKIP_DANTE = xreadFlag (element, "SKIP_DANTE");
    LOG_TO_FILE = xreadFlag (element, "LOG_TO_FILE");
    LOG_FILE_MAX_BYTES = xreadPositive (element, "LOG_FILE_MAX_BYTES", C_defaultLogFileMaxBytes);
    LOG_DSP_DEBUG = xreadFlag (element, "LOG_DSP_DEBUG");
    LAST_USED_IP = element.getStringAttribute ("LAST_USED_IP");
    LAST_USED_MAC = element.getStringAttribute ("LAST_USED_MAC");
    LAST_CONTROL_WIDTH = xreadInt (element, "LAST_CONTROL_WIDTH", 0);
    LAST_CONTROL_HEIGTH = xreadInt (element, "LAST_CONTROL_HEIGTH", 0);
    EULA_VERSIOIN = xreadInt (element, "EULA_VERSIOIN", 0);
    CONSOLE_EDITING_SIMPLIFY_COUNT = xreadInt (element, "CONSOLE_EDITING_SIMPLIFY_COUNT", 0);
    OFFLINE_TORANCE = xreadInt (element, "OFFLINE_TORANCE", 3);
    FULL_PARAM_READ = xreadFlag (element, "FULL_PARAM_READ");
    DSP_PERIODIC_READ = xreadInt (element, "DSP_PERIODIC_READ", 0);
    DSP_3RD_PARTY_PERIODIC_READ = xreadInt (element, "DSP_3RD_PARTY_PERIODIC_READ", 5);

    for (int language = 0; language < C_languageCount; ++language)
    {
        const String number (language);
        FONT_SIZE_[language] = static_cast<KorvelGUIFontSize> (
            element.getIntAttribute ("FONT_SIZE_" + number, KorvelGUIFontSizeNormal));
        SELECTED_FONT_[language] = element.getStringAttribute ("SELECTED_FONT_" + number);
    }

    for (int index = 0; index < C_recentProjectCount; ++index)
        recentProjects[index] = element.getStringAttribute ("RECENT_" + String (index));

    ADVANCE_PROPERTY = xreadFlag (element, "ADVANCE_PROPERTY");
    SYSTEM_CABRELON_BRAND_TREE = element.getStringAttribute ("SYSTEM_CABRELON_BRAND_TREE");
    SYSTEM_CABRELON_TYPE_TREE = element.getStringAttribute ("SYSTEM_CABRELON_TYPE_TREE");
    DSP_TREE = element.getStringAttribute ("DSP_TREE");
    CTL_TREE = element.getStringAttribute ("CTL_TREE");
    CONTROL_TREE = element.getStringAttribute ("CONTROL_TREE");
    return true;
}

bool XSystemSetting::xmayOverwrite (const File& file, bool& backupPending, bool ownerOnly, const char* operation)
{
    if (! backupPending || ! file.existsAsFile())
    {
        backupPending = false;
        return true;
    }

    if (XXMLUtility::XbackupFile (file, ownerOnly))
    {
        backupPending = false;
        return true;
    }

    XLogger::Xlog (XLogLevelError, "XSystemSetting::" + String (operation) + ": " + file.getFullPathName()
                                       + " could not be read and cannot be backed up; it is not overwritten");
    return false;
}

bool XSystemSetting::XsaveSystemXML()
{
    const File file = File (systemDataFolder).getChildFile (C_settingsFileName);

    if (! xmayOverwrite (file, settingsFileBackupPending, false, "XsaveSystemXML"))
        return false;

    const bool saved = XXMLUtility::XwriteXMLFile (file, KorvelXMLTypeGeneral, [this] (FileOutputStream& stream)
    {
        return XXMLUtility::XappendText (&stream, "\n<" + String (C_settingsElementName))
            && XupdateSystemSettingXMLAttribute (&stream)
            && XXMLUtility::XappendText (&stream, ">\n</" + String (C_settingsElementName) + ">\n");
    });

    if (! saved)
    {
        XLogger::Xlog (XLogLevelError, "XSystemSetting::XsaveSystemXML: Cannot write " + file.getFullPathName());
        return false;
    }

    settingsModified = false;
    return true;
}

bool XSystemSetting::XupdateSystemSettingXMLAttribute (FileOutputStream* stream)
{
    // Every text is escaped, so that no name or path can break the file.
    StringArray attributes;
    const auto addFlag = [&attributes] (const char* name, bool on)
    {
        if (on)
            attributes.add (xattribute (name, XXMLUtility::C_strue));
    };
    const auto addNumber = [&attributes] (const char* name, int value) { attributes.add (xattribute (name, String (value))); };
    const auto addText = [&attributes] (const String& name, const String& value) { attributes.add (xtextAttribute (name, value)); };

    addNumber ("LANGUAGE", LANGUAGE);
    addNumber ("REGION", REGION);
    addFlag ("SUPER_USER", SUPER_USER);
    addFlag ("SUPPORT_MODE", SUPPORT_MODE);
    addFlag ("DISPLAY_STARTUP", DISPLAY_STARTUP);
    addFlag ("SKIP_DANTE", SKIP_DANTE);
    addFlag ("LOG_TO_FILE", LOG_TO_FILE);
    if (LOG_FILE_MAX_BYTES != C_defaultLogFileMaxBytes)
        addNumber ("LOG_FILE_MAX_BYTES", LOG_FILE_MAX_BYTES);
    addFlag ("LOG_DSP_DEBUG", LOG_DSP_DEBUG);
    addText ("LAST_USED_IP", LAST_USED_IP);
    addText ("LAST_USED_MAC", LAST_USED_MAC);
    if (LAST_CONTROL_WIDTH != 0)
        addNumber ("LAST_CONTROL_WIDTH", LAST_CONTROL_WIDTH);
    if (LAST_CONTROL_HEIGTH != 0)
        addNumber ("LAST_CONTROL_HEIGTH", LAST_CONTROL_HEIGTH);
    if (EULA_VERSIOIN != 0)
        addNumber ("EULA_VERSIOIN", EULA_VERSIOIN);
    addNumber ("CONSOLE_EDITING_SIMPLIFY_COUNT", CONSOLE_EDITING_SIMPLIFY_COUNT);
    addNumber ("OFFLINE_TORANCE", OFFLINE_TORANCE);
    addFlag ("FULL_PARAM_READ", FULL_PARAM_READ);
    addNumber ("DSP_PERIODIC_READ", DSP_PERIODIC_READ);
    addNumber ("DSP_3RD_PARTY_PERIODIC_READ", DSP_3RD_PARTY_PERIODIC_READ);

    for (int language = 0; language < C_languageCount; ++language)
    {
        if (SELECTED_FONT_[language].isEmpty())
            continue;
        addText ("SELECTED_FONT_" + String (language), SELECTED_FONT_[language]);
        attributes.add (xattribute ("FONT_SIZE_" + String (language), String (static_cast<int> (FONT_SIZE_[language]))));
    }

    for (int index = 0; index < C_recentProjectCount; ++index)
        if (recentProjects[index].isNotEmpty())
            addText ("RECENT_" + String (index), recentProjects[index]);

    addFlag ("ADVANCE_PROPERTY", ADVANCE_PROPERTY);

    const std::pair<const char*, const String*> trees[] = {
        { "SYSTEM_CABRELON_BRAND_TREE", &SYSTEM_CABRELON_BRAND_TREE },
        { "SYSTEM_CABRELON_TYPE_TREE", &SYSTEM_CABRELON_TYPE_TREE },
        { "DSP_TREE", &DSP_TREE },
        { "CONTROL_TREE", &CONTROL_TREE },
        { "CTL_TREE", &CTL_TREE }
    };
    for (const auto& [name, value] : trees)
        if (value->isNotEmpty())
            addText (name, *value);

    for (const auto& attribute : attributes)
        if (! XXMLUtility::XappendText (stream, attribute))
            return false;

    return true;
}
