#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelUtility/XLiteral.h"

/*  What the project's lists (schedules, 3rd-party control entries) share about their entries'
    names: the rename rule and the order by name. */
namespace XProjectEntryNaming
{
    // Renames an entry already found in `container`: message 274 for an empty name, `takenID`
    // for a name another entry of the container has; its own name again succeeds unchanged.
    // The message is written only on failure.
    inline bool XrenameEntry (const XBaseContainer& container, XNamedComponent& entry, const String& newName,
                              XLiteralID takenID, String& message)
    {
        constexpr XLiteralID C_emptyName = 274;

        if (newName.isEmpty())
        {
            message = XLiteral::XgetString (C_emptyName);
            return false;
        }

        if (newName == entry.XgetComponentName())
            return true;

        if (container.XobtainAvailableName (newName) != newName)
        {
            message = XLiteral::XgetString (takenID);
            return false;
        }

        return entry.XreplaceName (newName);
    }

    // -1, 0 or 1 as `first` sorts before, with or after `second`: case-sensitive, character by
    // character; 0 when either is null.
    inline int XcompareNames (const XNamedComponent* first, const XNamedComponent* second)
    {
        if (first == nullptr || second == nullptr)
            return 0;

        const int order = first->XgetComponentName().compare (second->XgetComponentName());
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }

    template <typename Number>
    int XcompareNumbers (Number first, Number second)
    {
        return first < second ? -1 : (first > second ? 1 : 0);
    }
}
