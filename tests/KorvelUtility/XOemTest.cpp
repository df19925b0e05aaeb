#include "KorvelUtility/XOem.h"
#include <gtest/gtest.h>

TEST (XOem, CurrentEditionAndOutOfRangeIds)
{
    XOem::XsetOem (KorvelOemHanvel);
    EXPECT_EQ (XOem::XgetOem(), KorvelOemHanvel);
    EXPECT_EQ (XOem::XgetOemName(), "Hanvel");

    for (int id : { 8, 9, 1000, -1 })
    {
        XOem::XsetOem (KorvelOemHanvel);
        XOem::XsetOem (static_cast<KorvelOemID> (id));
        EXPECT_EQ (XOem::XgetOem(), KorvelOemKorvel) << id;
    }
}

TEST (XOem, NameLookupIsExact)
{
    EXPECT_EQ (XOem::XgetOem (String ("WUB")), KorvelOemWUB);
    EXPECT_EQ (XOem::XgetOem (String ("Korvel")), KorvelOemKorvel);
    for (const char* name : { "wub", "Korvel ", "" })
        EXPECT_EQ (XOem::XgetOem (String (name)), KorvelOemNone) << name;
}
