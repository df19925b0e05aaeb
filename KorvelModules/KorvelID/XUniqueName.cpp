#include "XUniqueName.h"
#include "KorvelUtility/XLogger.h"

#include <limits>

XUniqueName::~XUniqueName()
{
    Xcleanup();
}

int64 XUniqueName::xkey (const String& name)
{
    return name.toUpperCase().hashCode64();
}

void XUniqueName::Xcleanup()
{
    names.clear();
}

void XUniqueName::XaddName (const String& name)
{
    const int64 key = xkey (name);

    if (names.contains (key))
    {
        XLogger::Xlog (XLogLevelError, "XUniqueName::XaddName: Duplicate name already exists Name=\"" + name + "\"");
        return;
    }

    names.set (key, key);
}

bool XUniqueName::XisNameUsed (const String& name) const
{
    return names.contains (xkey (name));
}

void XUniqueName::XreleaseName (const String& name)
{
    names.remove (xkey (name));
}

String XUniqueName::XgenerateName (const String& base) const
{
    if (! XisNameUsed (base))
        return base;

    // The trailing decimal number is counted on only when it follows "_", "-" or " " and has no
    // leading zero; any other name (no number, digits glued to a letter, "07", a number too
    // large for 32 bits) gets "-1" appended, which the next call then counts on from.
    int digitsStart = base.length();
    while (digitsStart > 0 && CharacterFunctions::isDigit (base[digitsStart - 1]))
        --digitsStart;

    const String digits = base.substring (digitsStart);
    const String appended = base + "-1";

    if (digits.isEmpty() || digitsStart == 0 || digits.length() > 10)
        return appended;

    if (digits.length() > 1 && digits[0] == '0')
        return appended;

    const int64 value = digits.getLargeIntValue();
    const juce_wchar separator = base[digitsStart - 1];

    if (value > std::numeric_limits<int32>::max() || (separator != '_' && separator != '-' && separator != ' '))
        return appended;

    return base.substring (0, digitsStart) + String (value + 1);
}
