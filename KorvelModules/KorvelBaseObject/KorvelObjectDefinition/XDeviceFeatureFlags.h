#pragma once

#include "KorvelJuceGraphicsHeader.h"

/*  The online-check, architecture and feature flags that the Taldor and the Cabrelon device
    definitions read, with their getters and the firmware-type code. EXPORT_DSG answers the
    import-design question and IMPORT_DSG the export-design one, crossed, in both families; the
    tables set both or neither. */
class XDeviceFeatureFlags
{
public:
    bool XisOnlineCheckSchematic() const noexcept         { return flags[CheckSchematic]; }
    bool XisOnlineCheckMiniPanel() const noexcept         { return flags[CheckMini]; }
    bool XisOnlineCheckTouchPanel() const noexcept        { return flags[CheckTouch]; }
    bool XisOnlineCheckClock() const noexcept             { return flags[CheckClock]; }
    bool XisNeedInitialization() const noexcept           { return flags[NeedInit]; }
    bool XisFixedArchitecture() const noexcept            { return flags[FixedArchi]; }
    bool XisFixedModules() const noexcept                 { return flags[FixedMods]; }
    bool XisHideMIPs() const noexcept                     { return flags[HideMips]; }
    bool XisSupportClearAllUserData() const noexcept      { return flags[ClearData]; }
    bool XisSupportImportDesign() const noexcept          { return flags[ExportDesign]; }
    bool XisSupportExportDesign() const noexcept          { return flags[ImportDesign]; }
    bool XisSupportFlash() const noexcept                 { return flags[Flash]; }
    bool XisSupportMute() const noexcept                  { return flags[Mute]; }
    bool XisSupportScheduler() const noexcept             { return flags[Scheduler]; }
    bool XisSupportController() const noexcept            { return flags[Controller]; }
    bool XisSupportCANControl() const noexcept            { return flags[CAN]; }
    bool XisSupportPresetTrigger() const noexcept         { return flags[PresetTrigger]; }
    bool XisSupportFWUpgrade() const noexcept             { return flags[FWUpgrade]; }
    bool XisSupportFPFWUpgrade() const noexcept           { return flags[FPFWUpgrade]; }
    bool XisSupportIOFWUpgrade() const noexcept           { return flags[IOFWUpgrade]; }
    bool XisSupportPebarRecovery() const noexcept         { return flags[PebarRecovery]; }
    bool XisSupportSetNetwork() const noexcept            { return flags[SetNetwork]; }
    bool XisSupportNetworkTest() const noexcept           { return flags[NetworkTest]; }
    bool XisSupportSetName() const noexcept               { return flags[SetName]; }
    bool XisSupportPassword() const noexcept              { return flags[SetPassword]; }
    bool XisSupportRemoteReset() const noexcept           { return flags[RemoteReset]; }
    bool XisSupportTaldorControlElement() const noexcept  { return flags[TaldorControl]; }

    // 1 "Cabrelon_img", 2 "Cabrelon_zip", 3 "Android_zip", 4 "Taldor_xfw", 0 anything else.
    int XgetFWType() const noexcept                       { return firmwareType; }

protected:
    XDeviceFeatureFlags() = default;
    ~XDeviceFeatureFlags() = default;

    // Reads the flags of the family (the Cabrelon family has no scheduler, controller, CAN,
    // preset-trigger or recovery flag) and FWTYPE.
    void xloadFeatureFlags (const XmlElement& element, bool taldorFamily);

private:
    enum Flag
    {
        CheckSchematic, CheckMini, CheckTouch, CheckClock, NeedInit, FixedArchi, FixedMods,
        HideMips, ClearData, ExportDesign, ImportDesign, Flash, Mute, Scheduler, Controller, CAN,
        PresetTrigger, FWUpgrade, FPFWUpgrade, IOFWUpgrade, PebarRecovery, SetNetwork, NetworkTest,
        SetName, SetPassword, RemoteReset, TaldorControl, FlagCount
    };

    bool flags[FlagCount] = {};
    int firmwareType = 0;
};
