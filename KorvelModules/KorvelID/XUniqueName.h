#pragma once

#include "KorvelJuceCoreHeader.h"

/*  Keeps names unique within one scope (a container's named children, a definition library).
    Names are compared without regard to case; only a 64-bit key of each name is kept.
    No lock: calls on one registry must not overlap. */
class XUniqueName
{
public:
    XUniqueName() = default;
    ~XUniqueName();

    /** Forgets every name. */
    void Xcleanup();

    /** Registers the name; logs an error and changes nothing when it is already registered. */
    void XaddName (const String& name);

    /** True when the name, in any case, is registered. */
    bool XisNameUsed (const String& name) const;

    /** Forgets the name if it is registered. */
    void XreleaseName (const String& name);

    /** The base name when it is free, else one candidate formed from it ("Dial" -> "Dial-1",
        "Dial-1" -> "Dial-2", "Dial_7" -> "Dial_8"). The candidate is not checked: callers
        that need a free name call again until XisNameUsed is false, then XaddName it. */
    String XgenerateName (const String& base) const;

private:
    static int64 xkey (const String& name);

    HashMap<int64, int64> names { 101 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUniqueName)
};
