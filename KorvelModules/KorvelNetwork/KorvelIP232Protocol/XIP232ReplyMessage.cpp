#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ReplyMessage.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelUtility/XUtility.h"

bool XIP232ReplyMessage::XinitializeMessage (unsigned short* offset, unsigned char* buffer, unsigned int length)
{
    *this = {};

    if (buffer == nullptr || offset == nullptr || length < C_size || *offset > length - C_size)
        return false;

    auto* base = buffer + *offset;
    mac = base;
    version = base + 6;
    id = base + 28;
    idType = base + 30;
    subnetMask = base + 31;

    unsigned short payloadOffset = (unsigned short) (*offset + 7);
    if (! payload.XinitializeMessage (buffer, length, &payloadOffset))
    {
        *this = {};
        return false;
    }

    return true;
}

void XIP232ReplyMessage::XloadMessage (XIP232DeviceID* record)
{
    if (record == nullptr || ! XisInitialized())
        return;

    memcpy (mac, record->XgetDeviceMac(), 6);
    *version = record->XgetVersionStatus();
    XIP232ConfigPayload::XwriteNumber (id, record->XgetID(), 2);
    *idType = record->XgetIDType();
    XIP232ConfigPayload::XwriteAddress (subnetMask, record->XgetDeviceSubnetMask());
    payload.XloadPayload (record);
}

void XIP232ReplyMessage::XreadMessage (XIP232DeviceID* record)
{
    if (record == nullptr || ! XisInitialized())
        return;

    record->XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (mac));
    record->XsetDeviceMac (mac);
    record->XsetVersionStatus (*version);
    record->XsetID ((unsigned short) XIP232ConfigPayload::XreadNumber (id, 2));
    record->XsetIDType (*idType);

    unsigned char mask[4];
    XIP232ConfigPayload::XreadAddress (subnetMask, mask);
    record->XsetDeviceSubnetMask (mask);
    payload.XreadPayload (record);
}
