#include "KorvelDataModel/KorvelBaseComponent/XModifiedMarkSweep.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include <algorithm>

namespace
{
    thread_local XModifiedMarkSweep* openSweep = nullptr;
}

XModifiedMarkSweep::XModifiedMarkSweep()
{
    if (openSweep == nullptr)
    {
        openSweep = this;
        opened = true;
    }
}

XModifiedMarkSweep::~XModifiedMarkSweep()
{
    if (! opened)
        return;

    openSweep = nullptr;
    if (! kept)
        for (auto* component : cleared)
            component->XsetModifiedState (true);
}

XModifiedMarkSweep* XModifiedMarkSweep::XgetOpen() noexcept
{
    return openSweep;
}

bool XModifiedMarkSweep::xclear (XComponent& component)
{
    if (! component.XisModified())
        return false;

    cleared.push_back (&component);
    component.XsetModifiedState (false);
    return true;
}

void XModifiedMarkSweep::XclearWrittenPoint (XIO& point)
{
    // What the clearing walk clears of a point: its own mark and those of the wires it owns.
    xclear (point);
    for (auto* links : { &point.XgetOutputLinks(), &point.XgetInOutSourceLinks() })
        for (auto* link : *links)
            if (link != nullptr)
                xclear (*link);
}

void XModifiedMarkSweep::XnotePointsCleared (const XComponent& owner, bool changed)
{
    sweptOwners.emplace_back (&owner, changed);
    sortedOwners.clear();
}

bool XModifiedMarkSweep::XarePointsCleared (const XComponent& owner, bool& changed) const
{
    // The walk after the write meets the components mostly in the order the write did: the one
    // after the last found is tried first, a search of the sorted list finds any other.
    if (nextOwner < sweptOwners.size() && sweptOwners[nextOwner].first == &owner)
    {
        changed = sweptOwners[nextOwner++].second;
        return true;
    }

    if (sortedOwners.size() != sweptOwners.size())
    {
        sortedOwners.clear();
        for (size_t i = 0; i < sweptOwners.size(); ++i)
            sortedOwners.emplace_back (sweptOwners[i].first, i);
        std::sort (sortedOwners.begin(), sortedOwners.end());
    }

    auto found = std::lower_bound (sortedOwners.begin(), sortedOwners.end(), std::make_pair (&owner, (size_t) 0));
    if (found == sortedOwners.end() || found->first != &owner)
        return false;

    // A component written twice counts as changed when either write changed a mark.
    nextOwner = found->second + 1;
    changed = false;
    for (; found != sortedOwners.end() && found->first == &owner; ++found)
        changed = changed || sweptOwners[found->second].second;
    return true;
}
