#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectScheduleComponent.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectEntryNaming.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XProjectScheduleComponent::C_elementTag ("SCHEDULE_OBJECT");
const String XProjectScheduleComponent::C_recurringName[5] = { "OneTime", "Daily", "Weekly", "Monthly", "Yearly" };

namespace
{
    const String C_schedulePresetTag ("PRESET_ID");
    const String C_scheduleStartTag ("DATETIME");
    const String C_scheduleEndTag ("END_DATE");
    const String C_scheduleTypeTag ("TYPE");

    bool xisScheduleRecurrence (int value)    { return value >= KorvelScheduleOneTime && value <= KorvelScheduleYearly; }

    String xscheduleDateText (const Time& time)
    {
        return String::formatted ("%04d-%02d-%02d", time.getYear(), time.getMonth() + 1, time.getDayOfMonth());
    }
}

XProjectScheduleComponent::XProjectScheduleComponent() = default;

XProjectScheduleComponent::~XProjectScheduleComponent() = default;

//==============================================================================
void XProjectScheduleComponent::XobjectInitialize()
{
    presetID = C_noPresetChosen;
    startTime = endTime = Time::currentTimeMillis();
    recurrence = KorvelScheduleOneTime;
    XNamedComponent::XobjectInitialize();
}

void XProjectScheduleComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XNamedComponent::XobjectClone (target, flag);

    auto* other = dynamic_cast<XProjectScheduleComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XProjectScheduleComponent::XobjectClone: Invalid object type!");
        return;
    }

    other->presetID = presetID;
    other->startTime = startTime;
    other->recurrence = recurrence;
    other->endTime = endTime;
}

bool XProjectScheduleComponent::XloadXML (XmlElement* element)
{
    return XNamedComponent::XloadXML (element);
}

bool XProjectScheduleComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XNamedComponent::XloadXMLAttribute (element))
        return false;

    presetID = (uint16) element->getIntAttribute (C_schedulePresetTag, C_presetNotInFile);
    startTime = element->getStringAttribute (C_scheduleStartTag).getLargeIntValue();

    // The scheduler knows five recurrences only; a number it has no name for would index past
    // the name table.
    const int type = element->getIntAttribute (C_scheduleTypeTag, KorvelScheduleOneTime);
    if (! xisScheduleRecurrence (type))
        XLogger::Xlog (XLogLevelError, "XProjectScheduleComponent::XloadXMLAttribute: Unknown recurrence " + String (type)
                                           + " of schedule " + XgetComponentName() + ", read as OneTime");
    recurrence = xisScheduleRecurrence (type) ? (KorvelScheduleRecurringType) type : KorvelScheduleOneTime;

    endTime = element->getStringAttribute (C_scheduleEndTag).getLargeIntValue();
    return true;
}

bool XProjectScheduleComponent::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementTag)
        && XNamedComponent::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementTag + ">");
}

bool XProjectScheduleComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XNamedComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    if (presetID == C_presetNotInFile)
        return true;

    return XXMLUtility::XappendAttribute (stream, C_schedulePresetTag, String ((int) presetID))
        && XXMLUtility::XappendAttribute (stream, C_scheduleStartTag, String (startTime))
        && XXMLUtility::XappendAttribute (stream, C_scheduleEndTag, String (endTime))
        && XXMLUtility::XappendAttribute (stream, C_scheduleTypeTag, String ((int) recurrence));
}

//==============================================================================
void XProjectScheduleComponent::XsetDateTime (int64 time)
{
    startTime = time;
    XpropagateParentModifiedState (true);
}

void XProjectScheduleComponent::XsetEndDateTime (int64 time)
{
    endTime = time;
    XpropagateParentModifiedState (true);
}

void XProjectScheduleComponent::XsetRecurringType (KorvelScheduleRecurringType newRecurrence)
{
    if (! xisScheduleRecurrence ((int) newRecurrence))
    {
        XLogger::Xlog (XLogLevelError, "XProjectScheduleComponent::XsetRecurringType: Unknown recurrence "
                                           + String ((int) newRecurrence) + ", set as OneTime");
        newRecurrence = KorvelScheduleOneTime;
    }

    // A start read from a file may lie anywhere: the day after the last representable time is
    // that time, not a wrap into the distant past.
    if (newRecurrence != recurrence && recurrence == KorvelScheduleOneTime)
        endTime = startTime > std::numeric_limits<int64>::max() - C_oneDayMilliseconds ? std::numeric_limits<int64>::max()
                                                                                        : startTime + C_oneDayMilliseconds;

    recurrence = newRecurrence;
    XpropagateParentModifiedState (true);
}

//==============================================================================
const String& XProjectScheduleComponent::XgetRecurringName (int value)
{
    return C_recurringName[xisScheduleRecurrence (value) ? value : (int) KorvelScheduleOneTime];
}

String XProjectScheduleComponent::XgenerateScheduleConfigLine() const
{
    const Time start (startTime);
    const Time end (recurrence == KorvelScheduleOneTime ? startTime : endTime);

    String line;
    line << "<SCHEDULE TYPE=\"" << XgetRecurringName (recurrence)
         << "\" PRESET=\"" << (int) presetID
         << "\" START_DATE=\"" << xscheduleDateText (start)
         << "\" END_DATE=\"" << xscheduleDateText (end)
         << "\" TIME=\"" << String::formatted ("%02d:%02d", start.getHours(), start.getMinutes())
         << "\" MONTH=\"" << (start.getMonth() + 1)
         << "\" DAY=\"" << start.getDayOfMonth()
         << "\" DAY_OF_WEEK=\"" << start.getDayOfWeek()
         << "\"></SCHEDULE>\n";
    return line;
}

bool XProjectScheduleComponent::XgenerateScheduleConfigFile (FileOutputStream& stream)
{
    return XXMLUtility::XappendText (&stream, XgenerateScheduleConfigLine());
}

//==============================================================================
int XScheduleDateComparator::compareElements (const XProjectScheduleComponent* first, const XProjectScheduleComponent* second)
{
    return first == nullptr || second == nullptr ? 0 : XProjectEntryNaming::XcompareNumbers (first->XgetDateTime(), second->XgetDateTime());
}

int XScheduleNameComparator::compareElements (const XProjectScheduleComponent* first, const XProjectScheduleComponent* second)
{
    return XProjectEntryNaming::XcompareNames (first, second);
}
