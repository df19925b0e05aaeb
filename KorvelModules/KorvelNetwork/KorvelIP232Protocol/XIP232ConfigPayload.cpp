#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ConfigPayload.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelUtility/XUtility.h"

bool XIP232ConfigPayload::XinitializeMessage (unsigned char* buffer, unsigned int length, unsigned short* offset)
{
    *this = {};

    if (buffer == nullptr || offset == nullptr || length < C_size || *offset > length - C_size)
        return false;

    auto* base = buffer + *offset;
    targetIP = base;
    targetPort = base + 4;
    adapterIP = base + 6;
    devicePort = base + 10;
    gateway = base + 12;
    mode = base + 16;
    baudAndParameter = base + 17;
    return true;
}

void XIP232ConfigPayload::XwriteAddress (unsigned char* field, const unsigned char* address)
{
    memcpy (field, address, 4);
    XUtility::XreverseIpAddressByteOrder (field);
}

void XIP232ConfigPayload::XreadAddress (const unsigned char* field, unsigned char* address)
{
    memcpy (address, field, 4);
    XUtility::XreverseIpAddressByteOrder (address);
}

void XIP232ConfigPayload::XwriteNumber (unsigned char* field, uint32 value, int bytes)
{
    for (int index = 0; index < bytes; ++index)
        field[index] = (unsigned char) (value >> (8 * index));
}

uint32 XIP232ConfigPayload::XreadNumber (const unsigned char* field, int bytes)
{
    uint32 value = 0;

    for (int index = bytes; --index >= 0;)
        value = (value << 8) | field[index];

    return value;
}

void XIP232ConfigPayload::XloadPayload (XIP232DeviceID* record)
{
    if (record == nullptr || ! XisInitialized())
        return;

    XwriteAddress (targetIP, record->XgetTargetIP());
    XwriteNumber (targetPort, record->XgetTargetPort(), 2);
    XwriteAddress (adapterIP, record->XgetDeviceIP());
    XwriteNumber (devicePort, record->XgetDevicePort(), 2);
    XwriteAddress (gateway, record->XgetDeviceGateway());
    *mode = record->XgetMode();
    XwriteNumber (baudAndParameter, record->XgetBaudRate() + (uint32) record->XgetCommParam() * 16777216u, 4);
}

void XIP232ConfigPayload::XreadPayload (XIP232DeviceID* record)
{
    if (record == nullptr || ! XisInitialized())
        return;

    unsigned char address[4];
    XreadAddress (targetIP, address);
    record->XsetTargetIP (address);
    record->XsetTargetPort ((unsigned short) XreadNumber (targetPort, 2));
    XreadAddress (adapterIP, address);
    record->XsetDeviceIP (address);
    record->XsetDevicePort ((unsigned short) XreadNumber (devicePort, 2));
    XreadAddress (gateway, address);
    record->XsetDeviceGateway (address);
    record->XsetMode (*mode);

    const uint32 baudAndParameterValue = XreadNumber (baudAndParameter, 4);
    record->XsetBaudRate (baudAndParameterValue & 0x00ffffffu);
    record->XsetCommParam ((unsigned char) (baudAndParameterValue >> 24));
}
