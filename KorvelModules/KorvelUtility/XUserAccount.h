#pragma once

#include "KorvelJuceCoreHeader.h"

/*  The account of the user running the program. JUCE gives only the login name on Linux, while
    a driver's author is meant to be the person's full name: that is the first comma-separated
    field of the account's comment (GECOS) field, where "&" stands for the login name with its
    first letter in capitals. Without a usable full name the login name is the answer. */
class XUserAccount
{
public:
    XUserAccount() = delete;

    // The full name of the logged-in user; the login name when the account has none.
    static String XgetFullUserName();

    // The full name that an account comment field gives for a login name; the login name when
    // the field's first part is empty or blank. Null texts count as empty.
    static String XfullNameFromComment (const char* comment, const String& login);
};
