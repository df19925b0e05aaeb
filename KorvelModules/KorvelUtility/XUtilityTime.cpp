#include "XUtility.h"

String XUtility::XgetCurrentTimeStamp()
{
    const auto now = Time::getCurrentTime();
    return String::formatted ("%4d-%02d-%02d %02d:%02d:%02d.%03d",
                              now.getYear(), now.getMonth() + 1, now.getDayOfMonth(),
                              now.getHours(), now.getMinutes(), now.getSeconds(),
                              now.getMilliseconds());
}
