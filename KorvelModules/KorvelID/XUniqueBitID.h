#pragma once

#include "KorvelJuceCoreHeader.h"

/*  Keeps IDs unique within one scope (a container's children, a service's connections, ...).
    It records which ID each holder has, remembers the IDs that were given back and hands out
    the next free one. Holders are opaque: they are compared, never dereferenced.

    ID 0 is never a valid ID: it always counts as used, and XnextID returns it only to say
    that every ID below the stop value (the largest value of the ID type) is taken.

    No lock: calls on one registry must not overlap; an owner used from several threads
    serialises them itself.

    The three widths share this template; use XUnique16BitID, XUnique32BitID, XUnique64BitID. */
template <typename IDType, typename KeyType>
class XUniqueBitID
{
public:
    XUniqueBitID (const XUniqueBitID&) = delete;
    XUniqueBitID& operator= (const XUniqueBitID&) = delete;

    /** Forgets every used and released ID; counting starts at 1 again. */
    void Xcleanup();

    /** Sets where counting for a new ID starts, lower or higher than before. */
    void XsetMinID (IDType id);

    /** Registers the ID for the holder; logs an error and changes nothing when another holder has it. */
    void XaddID (IDType id, void const* holder);

    /** True when the ID is 0 or registered for another holder. */
    bool XisIDUsed (IDType id, void const* holder) const;

    /** Registers and returns a free ID for the holder (a released one first); 0 when none is free. */
    IDType XnextID (void const* holder);

    /** Gives the ID back, whoever holds it; it is handed out again by a later XnextID. */
    void XreleaseID (IDType id);

protected:
    explicit XUniqueBitID (const char* className);
    ~XUniqueBitID();

private:
    // Both maps are keyed by the ID's bit pattern read as a signed number of the same width;
    // the order in which released IDs are reused is the map's iteration order.
    static KeyType xkey (IDType id) noexcept    { return static_cast<KeyType> (id); }

    const char* const className;
    HashMap<KeyType, void const*> usedIDs { 101 };
    HashMap<KeyType, IDType> releasedIDs { 101 };
    IDType counter = 1;
};

extern template class XUniqueBitID<uint16, int16>;
extern template class XUniqueBitID<uint32, int32>;
extern template class XUniqueBitID<uint64, int64>;

/** Unique 16-bit IDs; counting stops below 65535. */
class XUnique16BitID : public XUniqueBitID<uint16, int16>
{
public:
    XUnique16BitID() : XUniqueBitID ("XUnique16BitID") {}

private:
    JUCE_LEAK_DETECTOR (XUnique16BitID)
};

/** Unique 32-bit IDs; counting stops below 2^32 - 1. */
class XUnique32BitID : public XUniqueBitID<uint32, int32>
{
public:
    XUnique32BitID() : XUniqueBitID ("XUnique32BitID") {}

private:
    JUCE_LEAK_DETECTOR (XUnique32BitID)
};

/** Unique 64-bit IDs; counting stops below 2^64 - 1. */
class XUnique64BitID : public XUniqueBitID<uint64, int64>
{
public:
    XUnique64BitID() : XUniqueBitID ("XUnique64BitID") {}

private:
    JUCE_LEAK_DETECTOR (XUnique64BitID)
};
