#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericOutgoingMessageDescription.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

XGenericOutgoingMessageSettings XGenericOutgoingMessageDescription::C_settings;

bool XGenericOutgoingMessageDescription::XloadXML (const XmlElement* element)
{
    if (element == nullptr)
        return true;

    messageID = element->getIntAttribute ("MESSAGE_ID", -1);
    periodicTime = element->getIntAttribute ("PERIODIC_TIME", -1);
    startOffset = element->getIntAttribute ("MSG_START_OFFSET", -1);
    sendGap = element->getIntAttribute ("MSG_SEND_GAP", -1);

    const int longest = jmax (0, C_settings.maxSendGapMs);
    if (sendGap > longest)
    {
        XLogger::Xlog (XLogLevelError, "XGenericOutgoingMessageDescription->XloadXML: MSG_SEND_GAP " + String (sendGap)
                                       + " ms of message " + String (messageID) + " is above the longest gap of "
                                       + String (longest) + " ms. Cut to " + String (longest) + " ms");
        sendGap = longest;
    }

    return true;
}

bool XGenericOutgoingMessageDescription::XupdateXML (FileOutputStream* stream) const
{
    auto optional = [stream] (const char* name, int value)
    {
        return value == -1 || XXMLUtility::XappendAttribute (stream, name, String (value));
    };

    return XXMLUtility::XappendText (stream, "\n<OUT_MESSAGE")
        && optional ("MESSAGE_ID", messageID)
        && optional ("PERIODIC_TIME", periodicTime)
        && optional ("MSG_SEND_GAP", sendGap)
        && optional ("MSG_START_OFFSET", startOffset)
        && XXMLUtility::XappendText (stream, "></OUT_MESSAGE>");
}

void XGenericOutgoingMessageDescription::XcloneObject (XGenericOutgoingMessageDescription* target) const
{
    if (target == nullptr)
        return;

    target->messageID = messageID;
    target->periodicTime = periodicTime;
    target->startOffset = startOffset;
    target->sendGap = sendGap;
}
