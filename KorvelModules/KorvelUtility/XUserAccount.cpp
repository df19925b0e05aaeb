#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XUserAccount.h"
#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

String XUserAccount::XfullNameFromComment (const char* comment, const String& login)
{
    const String field = comment != nullptr ? String::fromUTF8 (comment) : String();
    const String first = field.upToFirstOccurrenceOf (",", false, false);

    String name;
    for (auto c : first)
    {
        if (c == '&')
            name << login.substring (0, 1).toUpperCase() << login.substring (1);
        else
            name << String::charToString (c);
    }

    name = name.trim();
    return name.isNotEmpty() ? name : login;
}

String XUserAccount::XgetFullUserName()
{
    // The reentrant look-up: the library's own buffer of getpwuid is shared by every thread.
    long suggested = sysconf (_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer ((size_t) (suggested > 0 ? suggested : 16384));

    passwd entry {};
    passwd* found = nullptr;
    while (getpwuid_r (getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE
           && buffer.size() < ((size_t) 1 << 20))
        buffer.resize (buffer.size() * 2);

    if (found == nullptr)
        return SystemStats::getLogonName();

    const String login = found->pw_name != nullptr ? String::fromUTF8 (found->pw_name) : SystemStats::getLogonName();
    return XfullNameFromComment (found->pw_gecos, login);
}
