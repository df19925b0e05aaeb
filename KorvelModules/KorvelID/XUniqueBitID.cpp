#include "XUniqueBitID.h"
#include "KorvelUtility/XLogger.h"

#include <limits>

template <typename IDType, typename KeyType>
XUniqueBitID<IDType, KeyType>::XUniqueBitID (const char* name)
    : className (name)
{
}

template <typename IDType, typename KeyType>
XUniqueBitID<IDType, KeyType>::~XUniqueBitID()
{
    Xcleanup();
}

template <typename IDType, typename KeyType>
void XUniqueBitID<IDType, KeyType>::Xcleanup()
{
    usedIDs.clear();
    releasedIDs.clear();
    counter = 1;
}

template <typename IDType, typename KeyType>
void XUniqueBitID<IDType, KeyType>::XsetMinID (IDType id)
{
    counter = id;
}

template <typename IDType, typename KeyType>
void XUniqueBitID<IDType, KeyType>::XaddID (IDType id, void const* holder)
{
    const KeyType key = xkey (id);

    if (usedIDs.contains (key))
    {
        if (usedIDs[key] != holder)
            XLogger::Xlog (XLogLevelError, String (className) + "::XaddID: Duplicate ID already exists ID=\""
                                                      + String (static_cast<uint64> (id)) + "\"");
        return;
    }

    usedIDs.set (key, holder);
    releasedIDs.remove (key);
    counter = jmax (counter, id);
}

template <typename IDType, typename KeyType>
bool XUniqueBitID<IDType, KeyType>::XisIDUsed (IDType id, void const* holder) const
{
    if (id == 0)
        return true;

    const KeyType key = xkey (id);
    return usedIDs.contains (key) && usedIDs[key] != holder;
}

template <typename IDType, typename KeyType>
IDType XUniqueBitID<IDType, KeyType>::XnextID (void const* holder)
{
    // A released ID is reused first; a released 0 stays where it is, since 0 is never handed out.
    IDType reused = 0;

    for (typename HashMap<KeyType, IDType>::Iterator it (releasedIDs); it.next();)
    {
        if (it.getValue() != 0)
        {
            reused = it.getValue();
            break;
        }
    }

    if (reused != 0)
    {
        releasedIDs.remove (xkey (reused));
        usedIDs.set (xkey (reused), holder);
        counter = jmax (counter, reused);
        return reused;
    }

    // Count upward from the counter; at the stop value wrap around to 1, so that IDs freed
    // below the counter are found again. Every ID from 1 to stop - 1 can be counted out, and at
    // most usedIDs.size() of them are taken: looking at that many plus one distinct candidates
    // finds a free one whenever there is one, and the search ends even on a full registry.
    const IDType stop = std::numeric_limits<IDType>::max();
    const uint64 rangeSize = static_cast<uint64> (stop) - 1;
    const uint64 attempts = jmin (rangeSize, static_cast<uint64> (usedIDs.size()) + 1);
    IDType candidate = jmax (counter, static_cast<IDType> (1));

    for (uint64 n = 0; n < attempts; ++n, ++candidate)
    {
        if (candidate >= stop)
            candidate = 1;

        if (! usedIDs.contains (xkey (candidate)))
        {
            usedIDs.set (xkey (candidate), holder);
            counter = candidate;
            return candidate;
        }
    }

    return 0;
}

template <typename IDType, typename KeyType>
void XUniqueBitID<IDType, KeyType>::XreleaseID (IDType id)
{
    const KeyType key = xkey (id);
    usedIDs.remove (key);

    if (! releasedIDs.contains (key))
        releasedIDs.set (key, id);
}

template class XUniqueBitID<uint16, int16>;
template class XUniqueBitID<uint32, int32>;
template class XUniqueBitID<uint64, int64>;
