#pragma once

#include "KorvelJuceHeader.h"

// The edition the system runs as. 0 is the maker's own edition; 8 means "no edition".
enum KorvelOemID
{
    KorvelOemKorvel = 0,
    KorvelOemOrrin = 1,
    KorvelOemQuiller = 2,
    KorvelOemWUB = 3,
    KorvelOemTolbrae = 4,
    KorvelOemBrenaudio = 5,
    KorvelOemPelma = 6,
    KorvelOemHanvel = 7,
    KorvelOemNone = 8
};

// The current edition and the names of all editions. Static members only.
class XOem
{
public:
    XOem() = delete;

    static void XsetOem (KorvelOemID id);
    static KorvelOemID XgetOem();
    static KorvelOemID XgetOem (const String& name);
    static const String& XgetOemName();

    static constexpr int C_oemCount = 8;
    static const String C_oemName[C_oemCount];

private:
    // Written once on the message thread at start-up, read from every thread afterwards.
    static std::atomic<int> C_CurrentOEM;
};
