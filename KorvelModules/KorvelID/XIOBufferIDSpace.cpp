#include "XIOBufferIDSpace.h"
#include "KorvelUtility/XLogger.h"

uint16 XIOBufferIDSpace::XrefuseKind (const char* where)
{
    XLogger::Xlog (XLogLevelError, String (where) + ": Should not be called. Error");
    return C_invalidID;
}

//==============================================================================
void XIOBufferIDRange::XplaceAt (int& nextFree, int count)
{
    firstID = nextFree;
    lastID = nextFree + jmax (0, count) - 1;
    nextFree = lastID + 1;
}

uint16 XIOBufferIDRange::XgetNextID (const char* where)
{
    const int last = jmin (lastID, XIOBufferIDSpace::C_lastUsableID);

    for (int id = firstID; id <= last; ++id)
    {
        if (! givenIDs.contains (id))
        {
            givenIDs.set (id, id);
            return static_cast<uint16> (id);
        }
    }

    XLogger::Xlog (XLogLevelError, String (where) + ": Object ID exceed maximum count");
    return XIOBufferIDSpace::C_invalidID;
}

//==============================================================================
XIOBufferIDSpace::XIOBufferIDSpace (const char* name)
    : className (name)
{
}

void XIOBufferIDSpace::XsetPins (int pinBase, const char* familyClass)
{
    if (pinBase < 0 || pinBase + 1 > XIOBufferIDSpace::C_lastUsableID)
    {
        XLogger::Xlog (XLogLevelError, String (familyClass) + ": The IO counts exceed the buffer ID space, pin base="
                                                  + String (pinBase));
        emptyInputPinID = emptyOutputPinID = XIOBufferIDSpace::C_invalidID;
        firstGeneralID = XIOBufferIDSpace::C_lastUsableID + 1;
        return;
    }

    emptyInputPinID = static_cast<uint16> (pinBase);
    emptyOutputPinID = static_cast<uint16> (pinBase + 1);
    firstGeneralID = pinBase + 2;
    lowestMaybeFree = 0;
}

uint16 XIOBufferIDSpace::XgetNextIOBufferID()
{
    for (int id = jmax (firstGeneralID, lowestMaybeFree); id <= XIOBufferIDSpace::C_lastUsableID; ++id)
    {
        if (! generalIDs[(size_t) id])
        {
            generalIDs[(size_t) id] = true;
            ++heldIDs;
            lowestMaybeFree = id + 1;
            return static_cast<uint16> (id);
        }
    }

    XLogger::Xlog (XLogLevelError, String (className) + "::XgetNextIOBufferID: Object ID exceed maximum count");
    return XIOBufferIDSpace::C_invalidID;
}

void XIOBufferIDSpace::XreleaseIOBufferID (uint16 id)
{
    if (generalIDs[id])
    {
        generalIDs[id] = false;
        --heldIDs;
    }
    lowestMaybeFree = jmin (lowestMaybeFree, (int) id);
}

uint16 XIOBufferIDSpace::XgetLargestIOBufferID() const
{
    // The highest module buffer held tells how many buffers the netlist needs, even when IDs
    // below it were released; with none held it is the empty output pin.
    int largest = firstGeneralID - 1;
    int held = 0;

    for (int id = jmax (0, firstGeneralID); id <= XIOBufferIDSpace::C_lastUsableID && held < heldIDs; ++id)
    {
        if (generalIDs[(size_t) id])
        {
            ++held;
            largest = id;
        }
    }

    if (held >= XIOBufferIDSpace::C_lastUsableID + 1 - firstGeneralID)
    {
        XLogger::Xlog (XLogLevelError, String (className) + "::XgetLargestIOBufferID: Object ID exceed maximum count");
        return XIOBufferIDSpace::C_invalidID;
    }

    return static_cast<uint16> (largest);
}

void XIOBufferIDSpace::XaddObjectID (uint16 id)
{
    if (generalIDs[id])
    {
        XLogger::Xlog (XLogLevelError, String (className) + "::XaddObjectID: Duplicate. Cannot add ID:" + String (id));
        return;
    }

    generalIDs[id] = true;
    ++heldIDs;
}
