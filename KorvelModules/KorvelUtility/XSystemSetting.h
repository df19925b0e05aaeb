#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XLanguage.h"
#include "KorvelID/XDeviceID.h"
#include <memory>

enum KorvelGUIFontSize : int;
class XLookAndFeel;
class PalvetLookAndFeel;
class PalvetSmallLabelLookAndFeel;
class PalvetMediumLabelLookAndFeel;
class PalvetLargeLabelLookAndFeel;

// A settings value that threads other than the message thread read: a read is a copy taken
// under the value's own lock and an assignment replaces the value under it, so a reader never
// sees a text or a list half changed. Reads and writes look like those of a plain field.
template <typename Type>
class XSharedSettingValue
{
public:
    XSharedSettingValue() = default;

    operator Type() const                       { return XgetCopy(); }

    Type XgetCopy() const
    {
        const ScopedLock scope (lock);
        return value;
    }

    XSharedSettingValue& operator= (const Type& newValue)
    {
        // The old value is released after the lock, never under it.
        Type replaced (newValue);
        {
            const ScopedLock scope (lock);
            std::swap (value, replaced);
        }
        return *this;
    }

    template <typename Other>
    friend bool operator== (const XSharedSettingValue& a, const Other& b)   { return a.XgetCopy() == b; }
    template <typename Other>
    friend bool operator!= (const XSharedSettingValue& a, const Other& b)   { return ! (a.XgetCopy() == b); }

private:
    CriticalSection lock;
    Type value;

    JUCE_DECLARE_NON_COPYABLE (XSharedSettingValue)
};

// The one process-wide settings object: the user settings kept in "Settings.xml", the start-up
// values and data folders, run-time values that are never saved, and the objects it owns (the
// controller's own identity record and the five look-and-feels).
//
// Fields are read and written directly. Values change on the message thread only. The few that
// network and logging threads read (the data folder, the host addresses, the log settings) are
// atomic or XSharedSettingValue; the rest are read on the message thread only. Whoever changes
// a saved setting either saves the file at once or sets settingsModified.
class XSystemSetting
{
public:
    // Applies the defaults on the first call, once even when several threads make it at the
    // same time; never null.
    static XSystemSetting* XgetInstance();

    // Applies the defaults (deleting the own identity record) and hands the language to the
    // three text tables.
    static void XsingletonInitialization();

    // Deletes the owned objects; every value stays readable and the defaults are not applied again.
    static void XsingletonCleanup();

    // The user's "Application Support" folder, in the XDG convention: $XDG_CONFIG_HOME when it
    // holds an absolute path, otherwise ~/.config. The data folder is a child of it.
    static File XgetApplicationSupportFolder();

    // Start-up: fixes and creates the data folders, loads the settings file, creates the
    // look-and-feels, sets the language of the text tables and chooses the font. True when the
    // data folder did not exist yet (a first run).
    bool XinitializeApplication (const String& applicationName, const String& applicationTitle,
                                 bool nativeControlStringEnabled, bool liveBrowserEnabled);

    // The settings file "Settings.xml" in the data folder.
    bool XloadSystemXML();
    bool XsaveSystemXML();
    bool XloadSystemSettingXMLAttribute (const XmlElement& element);
    bool XupdateSystemSettingXMLAttribute (FileOutputStream* stream);

    // LANGUAGE as a language; English while LANGUAGE holds no valid language, so that every
    // table and font look-up by language stays inside its table.
    XLanguage XgetLanguage() const;

    // Font name and font-size setting of the current language.
    const String& XgetCurrentFontName() const;
    KorvelGUIFontSize XgetCurrentFontSize() const;
    const StringArray& XgetSystemFonts() const;
    bool XsetCurrentFontName (const String& name);
    bool XsetCurrentFontScaleFactor (KorvelGUIFontSize size);
    void XrestoreSystemPerferredFontAndSize();

    // Moves `path` to the front of the recent projects, then saves the file.
    void XupdateRecentProjectList (const String& path);

    // Lua drivers installed on this computer; both change operations save the file.
    void XaddLocallyInstalledLuaDriverID (uint32 driverID);
    void XremoveLocallyInstalledLuaDriverID (uint32 driverID);
    void XgetListOfLocallyInstalledLuaDriverID (Array<uint32>& list) const;

    // The controller's own identity record and its file "SystemDevice.xml" (XSystemSettingDevice.cpp).
    // The set-up takes ownership of `record`. Saves and status changes are safe from any thread.
    void XinitializeSystemDevice (XDeviceID* record, const String& macText, const String& ipText,
                                  const StringArray& hostIPs, bool markFirmwareUpgradable = false);
    bool XsaveSystemDeviceXML();
    unsigned int XgetSystemDeviceStatusFlag() const;
    bool XupdateSystemDeviceStatusFlag (KorvelDeviceStatusFlag flag, bool set);

    // The own identity's name and addresses change on the control port's connection threads
    // while the heartbeats read them on service threads: every read and write of them after
    // start-up goes through these accessors, which hold the identity lock. The setters give
    // false when there is no identity. Addresses are 4 bytes in network order.
    String XgetSystemDeviceName() const;
    String XgetSystemDeviceModelName() const;
    bool XisSystemDeviceFlashing() const;
    bool XsetSystemDeviceName (const String& name);
    bool XsetSystemDeviceIP (const unsigned char* ip);
    bool XsetSystemDeviceGateway (const unsigned char* gateway);
    bool XsetSystemDeviceSubnetMask (const unsigned char* mask);
    bool XsetSystemDeviceDHCPEnabled (bool enabled);
    // The identity lock itself, for a reader of several fields at once (the Taldor service
    // builds its heartbeat under it). Held for reads, writes and the file save, never across
    // a send.
    static CriticalSection& XgetSystemDeviceLock();

    //==============================================================================
    static constexpr int C_regionCount = 8;
    static constexpr int C_recentProjectCount = 10;
    static constexpr int C_defaultLanguage = XLanguageEnglish;
    static constexpr int C_defaultRegion = 1;

    // LOG_FILE_MAX_BYTES: the log file is moved to "TaldorSystem.log.1" (replacing it) before a
    // line would take it past this size, so the two files never hold much more than twice it.
    static constexpr int C_defaultLogFileMaxBytes = 10 * 1024 * 1024;

    static constexpr const char* C_settingsFileName = "Settings.xml";
    static constexpr const char* C_settingsElementName = "SYSTEM_SETTINGS";
    static constexpr const char* C_firmwareCacheFolderName = "FirmwareCache";
    static constexpr const char* C_dspDesignTemplateFolderName = "DSPDesignTemplate";
    static constexpr const char* C_luaDriverCacheFolderName = "LuaDriverCache";

    static const String C_languageName[C_languageCount];
    static const String C_regionName[C_regionCount];
    static const String C_samplingRateName[3];
    static const String C_bluetoothProfileName[3];
    static const String C_bluetoothConnectModeName[2];
    static const String C_usbConnectionTypeName[3];
    static const StringArray C_defaultFontArray;
    static const String C_swReleaseNote;

    //==============================================================================
    std::unique_ptr<XDeviceID> systemDevice;
    bool liveBrowserEnabled = false;
    bool settingsModified = false;
    bool SUPER_USER = false;
    bool SUPPORT_MODE = false;
    bool noNetworkMode = false;
    bool DISPLAY_STARTUP = false;
    // The general preferences' "Advance Management" switch: whether device tiles offer to boot a
    // unit into recovery mode. For this run only, never saved with the settings.
    bool advanceManagement = false;
    bool SKIP_DANTE = false;
    std::atomic<bool> LOG_TO_FILE { false };
    std::atomic<int> LOG_FILE_MAX_BYTES { C_defaultLogFileMaxBytes };
    bool LOG_DSP_DEBUG = false;
    bool nativeControlStringEnabled = false;
    int LANGUAGE = 0;
    int REGION = 0;
    XSharedSettingValue<String> systemDataFolder;
    String userDataFolder;
    String applicationName;
    String applicationTitle;
    String softwareVersion;
    String LAST_USED_IP;
    String LAST_USED_MAC;
    int LAST_CONTROL_WIDTH = 0;
    int LAST_CONTROL_HEIGTH = 0;
    int EULA_VERSIOIN = 0;
    String recentProjects[C_recentProjectCount];
    String SYSTEM_CABRELON_BRAND_TREE;
    String SYSTEM_CABRELON_TYPE_TREE;
    String DSP_TREE;
    String CTL_TREE;
    String CONTROL_TREE;
    XSharedSettingValue<StringArray> hostIPList;
    bool ADVANCE_PROPERTY = false;
    int CONSOLE_EDITING_SIMPLIFY_COUNT = 0;
    int OFFLINE_TORANCE = 0;
    bool FULL_PARAM_READ = false;
    int DSP_PERIODIC_READ = 0;
    int DSP_3RD_PARTY_PERIODIC_READ = 0;
    String SELECTED_FONT_[C_languageCount];
    KorvelGUIFontSize FONT_SIZE_[C_languageCount] = {};
    std::unique_ptr<XLookAndFeel> lookAndFeel;
    std::unique_ptr<PalvetLookAndFeel> panelLookAndFeel;
    std::unique_ptr<PalvetSmallLabelLookAndFeel> smallLabelLookAndFeel;
    std::unique_ptr<PalvetMediumLabelLookAndFeel> mediumLabelLookAndFeel;
    std::unique_ptr<PalvetLargeLabelLookAndFeel> largeLabelLookAndFeel;
    String luaDriverListVersion;
    Array<uint32> locallyInstalledLuaDriverIDs;
    File lastBrowsedFolder;

private:
    XSystemSetting() = default;
    ~XSystemSetting() = default;

    void xchooseFontOfCurrentLanguage();
    static void xapplyDefaults();

    // A file of the data folder that could not be read and whose backup failed is not
    // overwritten: its next save tries the backup again and stops when that fails too.
    bool xmayOverwrite (const File& file, bool& backupPending, bool ownerOnly, const char* operation);
    bool settingsFileBackupPending = false;
    bool systemDeviceFileBackupPending = false;

    static XSystemSetting C_Singleton;
    static std::atomic<bool> C_classInitialized;

    friend struct XSystemSettingTestAccess;

    JUCE_DECLARE_NON_COPYABLE (XSystemSetting)
};
