/*
 * Checks how a full name is taken from an account's comment text, with the login as fallback, and
 * that the logged-in user's own name comes out trimmed and without a comma.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/XUserAccount.h"
#include <gtest/gtest.h>

TEST (XUserAccount, TheFullNameIsTheCommentsFirstFieldOrElseTheLogin)
{
    struct Case
    {
        const char* comment;
        const char* expected;
    };
    // Blanks are trimmed before the field is judged empty, so "   ,Room 4" falls back to the
    // login.
    const Case cases[] = {
        { "Jane Doe,Room 4,555-0100,,", "Jane Doe" },
        { "Jane Doe", "Jane Doe" },
        { "  Jane Doe  ,x", "Jane Doe" },
        { "& Smith,,,", "Jdoe Smith" },        // "&" stands for the login, capitalised
        { "\xc3\x89lodie Dupont", "\xc3\x89lodie Dupont" },
        { "", "jdoe" },
        { ",,,", "jdoe" },
        { "   ,Room 4", "jdoe" },
        { nullptr, "jdoe" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.comment != nullptr ? c.comment : "(null)");
        // The expected bytes are decoded as UTF-8, so c3 89 compares as one character and not as
        // two.
        EXPECT_EQ (XUserAccount::XfullNameFromComment (c.comment, "jdoe"), String::fromUTF8 (c.expected));
    }
}

TEST (XUserAccount, TheLoggedInUserHasAName)
{
    const String name = XUserAccount::XgetFullUserName();
    EXPECT_TRUE (name.isNotEmpty());
    EXPECT_EQ (name, name.trim());
    EXPECT_FALSE (name.containsChar (','));
}
