#include "XOem.h"

const String XOem::C_oemName[XOem::C_oemCount] = {
    "Korvel", "Orrin", "Quiller", "WUB", "Tolbrae", "Brenaudio", "Pelma", "Hanvel"
};

std::atomic<int> XOem::C_CurrentOEM { KorvelOemKorvel };

void XOem::XsetOem (KorvelOemID id)
{
    const int value = static_cast<int> (id);
    C_CurrentOEM = (value >= 0 && value < C_oemCount) ? value : static_cast<int> (KorvelOemKorvel);
}

KorvelOemID XOem::XgetOem()
{
    return static_cast<KorvelOemID> (C_CurrentOEM.load());
}

KorvelOemID XOem::XgetOem (const String& name)
{
    for (int i = 0; i < C_oemCount; ++i)
        if (C_oemName[i] == name)
            return static_cast<KorvelOemID> (i);
    return KorvelOemNone;
}

const String& XOem::XgetOemName()
{
    return C_oemName[C_CurrentOEM.load()];
}
