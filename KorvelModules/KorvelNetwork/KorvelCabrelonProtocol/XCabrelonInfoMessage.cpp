#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonInfoMessage.h"
#include "KorvelUtility/XLogger.h"

//==============================================================================
void XCabrelonCPUImageInfoPayload::XloadImageInfo (unsigned int size, const String& hash)
{
    if (! XisBlockMapped())
        return;

    XwriteUInt32 (xfield (0), size);
    xwriteText (4, C_hashSize, hash);
}

void XCabrelonCPUImageInfoPayload::XreadImageInfo (unsigned int* size, String& hash) const
{
    if (! XisBlockMapped())
        return;

    if (size != nullptr)
        *size = XreadUInt32 (xfield (0));

    hash = xreadText (4, C_hashSize);
}

void XCabrelonCPUFileInfoPayload::XloadFileInfo (unsigned int size, const String& hash)
{
    if (! XisBlockMapped())
        return;

    xwriteText (0, XCabrelonCPUImageInfoPayload::C_hashSize, hash);
    XwriteUInt32 (xfield (32), size);
}

void XCabrelonCPUFileInfoPayload::XreadFileInfo (unsigned int* size, String& hash) const
{
    if (! XisBlockMapped())
        return;

    hash = xreadText (0, XCabrelonCPUImageInfoPayload::C_hashSize);

    if (size != nullptr)
        *size = XreadUInt32 (xfield (32));
}

void XCabrelonCPUPresetInfoPayload::XloadPresetInfo (unsigned char presence, const String& text, const String& hash)
{
    if (! XisBlockMapped())
        return;

    *xfield (0) = presence;
    xwriteText (1, 32, text);
    xwriteText (33, XCabrelonCPUImageInfoPayload::C_hashSize, hash);
}

void XCabrelonCPUPresetInfoPayload::XreadPresetInfo (unsigned char* presence, String& text, String& hash) const
{
    if (! XisBlockMapped())
        return;

    if (presence != nullptr)
        *presence = *xfield (0);

    text = xreadText (1, 32);
    hash = xreadText (33, XCabrelonCPUImageInfoPayload::C_hashSize);
}

//==============================================================================
void XCabrelonCPUPresetInfoMultiRequestMessage::XloadMultiCommand (XCabrelonCPUCommand command, unsigned short firstPreset)
{
    if (firstPreset >= C_presetCount)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonCPUPresetInfoMultiRequestMessage->XloadMultiCommand: Invalid preset ID. Command aborted!");
        return;
    }

    for (int k = 0; k < C_records && firstPreset + k < C_presetCount; ++k)
        if (auto* header = xrecord (k))
            header->XloadCommand (command, (unsigned short) (firstPreset + k), 0);
}

bool XCabrelonCPUPresetInfoMultiResponseMessage::xcheckFirstPreset (const char* operation, unsigned short firstPreset,
                                                                    const void* presence, const void* texts,
                                                                    const void* hashes) const
{
    if (presence == nullptr || texts == nullptr || hashes == nullptr)
        return false;

    if (firstPreset > C_maxFirstPreset)
    {
        XLogger::Xlog (XLogLevelError, String ("XCabrelonCPUPresetInfoMultiResponseMessage->") + operation + ": First preset "
                                       + String (firstPreset) + " above " + String (C_maxFirstPreset) + ". Command aborted!");
        return false;
    }

    return true;
}

bool XCabrelonCPUPresetInfoMultiResponseMessage::XloadPresetInfo (unsigned short firstPreset, const unsigned char* presence,
                                                                  const String* texts, const String* hashes)
{
    if (! xcheckFirstPreset ("XloadPresetInfo", firstPreset, presence, texts, hashes))
        return false;

    for (int k = 0; k < C_records; ++k)
        if (auto* record = xrecord (k))
            record->XloadPresetInfo (presence[firstPreset + k], texts[firstPreset + k], hashes[firstPreset + k]);

    return true;
}

bool XCabrelonCPUPresetInfoMultiResponseMessage::XreadPresetInfo (unsigned short firstPreset, unsigned char* presence,
                                                                  String* texts, String* hashes) const
{
    if (! xcheckFirstPreset ("XreadPresetInfo", firstPreset, presence, texts, hashes))
        return false;

    for (int k = 0; k < C_records; ++k)
        if (auto* record = xrecord (k))
            record->XreadPresetInfo (&presence[firstPreset + k], texts[firstPreset + k], hashes[firstPreset + k]);

    return true;
}
