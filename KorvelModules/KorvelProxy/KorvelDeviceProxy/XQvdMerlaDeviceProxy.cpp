#include "KorvelProxy/KorvelDeviceProxy/XQvdMerlaDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorFirmwareUpload.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelID/XTaldorFirmware.h"
#include "KorvelUtility/XLogger.h"


XQvdMerlaDeviceProxy::XQvdMerlaDeviceProxy (const XDeviceID* record)
    : XVawenDeviceProxy (record)
{
    firmwareFilePath = C_defaultFirmwareFilePath;
}

XQvdMerlaDeviceProxy::~XQvdMerlaDeviceProxy() = default;

bool XQvdMerlaDeviceProxy::xloadDeviceFirmware (XKorvelFirmware* firmware)
{
    auto* package = dynamic_cast<XTaldorFirmware*> (firmware);

    if (package == nullptr || package->XgetFirmwareType() != KorvelFirmwareTypeTaldor)
        return XTaldorDeviceProxy::xloadDeviceFirmware (firmware);

    const String prefix ("XQvdMerlaDeviceProxy::xloadDeviceFirmware: ");
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
    {
        XLogger::Xlog (XLogLevelError, prefix + "Invalid Device ID object");
        return false;
    }

    using Upload = XTaldorFirmwareUpload;
    const bool withMainBoard = package->XgetMainFirmwareVersion() != record->XextractMainBoardVersionFromVersionString();
    std::vector<Upload::XPart> parts;

    if (! Upload::XaddCPUAndMainBoard (parts, *package, true, withMainBoard, prefix))
        return false;

    const int type = Upload::XupgradeTypeOf (true, withMainBoard, false);

    return Upload::XuploadVerifyAndInstall (this, *record, prefix, parts, { loadingInProgress, progressStepCount, progressStepsDone },
                                            [&] { return Upload::XsendSetRequest (*record, type, prefix); });
}

bool XQvdMerlaDeviceProxy::xloadDeviceUSBFirmware (XKorvelFirmware* firmware)
{
    return XTaldorFirmwareUpload::XloadWallPlateUSBFirmware (
        "XQvdMerlaDeviceProxy::xloadDeviceUSBFirmware: ", firmware,
        [] (int) { return XTaldorFirmwareUpload::C_merlaBootID; }, xgetTaldorRecord() != nullptr,
        { usbUpgradeInProgress,
          [this] (bool on) { xupdateRecord ([on] (XDeviceID& copy) { return XTaldorFirmwareUpload::XmarkRecordUpgrading (copy, on); }); },
          [this] { XsendActionMessage (XProxyActionFirmware); } });
}
