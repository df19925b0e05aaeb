#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XUtility.h"

const String XUtility::C_validDanteDeviceNameChar ("ABCDEFGHIJKLMONPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-0123456789");
const String XUtility::C_invalidDanteLabelChar ("@.");
const String XUtility::C_invalid3rdPartyNameChar ("=\" ");
const String XUtility::C_versionSeparatorChar (" .-_");
const String XUtility::C_validSimplePasswordCharacter ("0123456789");

namespace
{
    constexpr int xmaxThirdPartyNameLength = 32;
    constexpr int xclockToleranceSeconds = 30;

    // Names that hold none of `invalidSet` pass; otherwise `invalidChars` lists each character
    // of the set that occurs, once, in the set's order.
    bool xvalidateAgainstInvalidSet (const String& name, const String& invalidSet, String& invalidChars)
    {
        if (! name.containsAnyOf (invalidSet))
            return true;

        invalidChars.clear();

        for (auto c : invalidSet)
            if (name.containsChar (c))
                invalidChars += c;

        return false;
    }

    // Splits at the first `separator`: before it and after it; no separator gives
    // (`text`, empty) or (empty, empty) as the caller wants.
    bool xsplitAtFirst (const String& text, juce_wchar separator, String& before, String& after)
    {
        const int index = text.indexOfChar (separator);

        if (index < 0)
            return false;

        before = text.substring (0, index);
        after = text.substring (index + 1);
        return true;
    }

    struct XVersion
    {
        int major = 0, minor = 0, build = 0;
    };

    // Major, minor and build fields; a missing or empty field counts 0, a fourth one is ignored.
    XVersion xparseVersion (const String& text)
    {
        XVersion version;
        int fieldStart = 0;

        for (int field = 0; field < 3; ++field)
        {
            const int end = text.indexOfAnyOf (XUtility::C_versionSeparatorChar, fieldStart);
            const int value = text.substring (fieldStart, end < 0 ? text.length() : end).getIntValue();

            (field == 0 ? version.major : field == 1 ? version.minor : version.build) = value;

            if (end < 0)
                break;

            fieldStart = end + 1;
        }

        return version;
    }
}

//==============================================================================
bool XUtility::XisKorvelDanteName (const String& name)
{
    if (name.getNumBytesAsUTF8() != 17 || name.length() <= 14)
        return false;

    for (int position : { 2, 5, 8, 11, 14 })
        if (name[position] != '-')
            return false;

    return true;
}

bool XUtility::XvalidateDanteDeviceName (const String& name, String& invalidChars)
{
    if (name.containsOnly (C_validDanteDeviceNameChar))
        return true;

    invalidChars.clear();

    for (auto c : name)
        if (! C_validDanteDeviceNameChar.containsChar (c))
            invalidChars += c;

    return false;
}

bool XUtility::XvalidateDanteLabelName (const String& name, String& invalidChars)
{
    return xvalidateAgainstInvalidSet (name, C_invalidDanteLabelChar, invalidChars);
}

bool XUtility::Xvalidate3rdPartyControlName (const String& name, String& invalidChars)
{
    return xvalidateAgainstInvalidSet (name, C_invalid3rdPartyNameChar, invalidChars);
}

bool XUtility::Xvalidate3rdPartyControlNameLength (const String& name)
{
    return name.length() <= xmaxThirdPartyNameLength;
}

bool XUtility::XvalidateSimplePassword (const String& password)
{
    return password.isEmpty()
        || (password.length() == 4 && password.containsOnly (C_validSimplePasswordCharacter));
}

//==============================================================================
String XUtility::XconstructDanteConnectionName (const String& deviceName, const String& channelName)
{
    return channelName + "@" + deviceName;
}

void XUtility::XbreakDanteConnectionName (const String& connectionName, String& deviceName, String& channelName)
{
    if (! xsplitAtFirst (connectionName, '@', channelName, deviceName))
    {
        deviceName.clear();
        channelName.clear();
    }
}

bool XUtility::XcompareDanteConnectionName (const String& connectionName, const String& deviceName,
                                            const String& channelName)
{
    return connectionName == XconstructDanteConnectionName (deviceName, channelName);
}

String XUtility::XconstructActionEventString (const String& actionName, int number)
{
    return actionName + "@" + String (number);
}

void XUtility::XbreakActionEventString (const String& text, String& actionName, int& number)
{
    String numberText;

    if (! xsplitAtFirst (text, '@', actionName, numberText))
        actionName = text;

    number = numberText.getIntValue();
}

//==============================================================================
bool XUtility::XcheckDeviceVersion (const String& requiredVersion, const String& actualVersion)
{
    if (requiredVersion.isEmpty())
        return true;
    if (actualVersion.isEmpty())
        return false;

    const auto required = xparseVersion (requiredVersion);
    const auto actual = xparseVersion (actualVersion);

    if (actual.major != required.major)
        return actual.major > required.major;
    if (actual.minor != required.minor)
        return actual.minor > required.minor;
    return actual.build >= required.build;
}

bool XUtility::XcheckDeviceMajorVersion (const String& requiredVersion, const String& actualVersion)
{
    if (requiredVersion.isEmpty())
        return true;
    if (actualVersion.isEmpty())
        return false;

    return xparseVersion (actualVersion).major >= xparseVersion (requiredVersion).major;
}

//==============================================================================
bool XUtility::XvalidateTimeWithSystemClock (const String& deviceTime, bool& deviceAhead)
{
    return XvalidateTimeWithSystemClock (deviceTime, deviceAhead, Time::getCurrentTime());
}

bool XUtility::XvalidateTimeWithSystemClock (const String& deviceTime, bool& deviceAhead, Time now)
{
    // Texts of this fixed format sort in time order, so plain text comparison suffices.
    const auto tolerance = RelativeTime::seconds (xclockToleranceSeconds);
    const String upperBound = XformatClockText (now + tolerance);
    const String lowerBound = XformatClockText (now - tolerance);

    deviceAhead = upperBound.compare (deviceTime) < 0;
    return upperBound.compare (deviceTime) > 0 && lowerBound.compare (deviceTime) < 0;
}
