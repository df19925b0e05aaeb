#pragma once

#include "KorvelJuceCoreHeader.h"
#include <algorithm>
#include <vector>

/*  Building blocks shared by the audio and the logic I/O buffer allocators.

    All I/O buffer IDs are unsigned 16-bit. 0xFFFF is never a valid ID: every operation that
    cannot give an ID returns it. IDs above 0xFFF3 are never handed out.

    XIOBufferIDSpace: the empty-pin IDs and the module buffers handed out above them. The class
    name given at construction starts every log line ("XUniqueAudioIOBufferID", ...). */
class XIOBufferIDSpace
{
public:
    static constexpr uint16 C_invalidID = 0xFFFF;
    static constexpr int C_lastUsableID = 0xFFF3;

    /** Logs "<where>: Should not be called. Error" and returns the invalid ID; the per-kind
        getters of a family without fixed physical ranges answer with it. */
    static uint16 XrefuseKind (const char* where);

    explicit XIOBufferIDSpace (const char* className);

    /** Puts the empty input pin at pinBase, the empty output pin after it and the module
        buffers after both. When the pins do not fit below 0xFFF4 it logs an error naming
        familyClass; the pins are then the invalid ID and no module buffer is ever given. */
    void XsetPins (int pinBase, const char* familyClass);

    uint16 XgetNextIOBufferID();
    void XreleaseIOBufferID (uint16 id);
    uint16 XgetLargestIOBufferID() const;
    uint16 XgetEmptyInputPinID() const noexcept     { return emptyInputPinID; }
    uint16 XgetEmptyOutputPinID() const noexcept    { return emptyOutputPinID; }
    void XaddObjectID (uint16 id);
    void Xcleanup()                                 { std::fill (generalIDs.begin(), generalIDs.end(), false); heldIDs = 0; lowestMaybeFree = 0; }

private:
    const char* const className;
    uint16 emptyInputPinID = C_invalidID;
    uint16 emptyOutputPinID = C_invalidID;
    int firstGeneralID = C_lastUsableID + 1;
    // Which IDs are held, one flag per ID: a compile asks and marks once per buffer, and a
    // table of entries made one per ID spent more on making them than on the compile's steps.
    std::vector<bool> generalIDs = std::vector<bool> ((size_t) C_invalidID + 1, false);
    int heldIDs = 0;
    // Every ID from the first general one up to (not including) this one is given, so the search
    // for the lowest free ID starts here: a compile that never gives IDs back would otherwise
    // walk all the given ones at every request.
    int lowestMaybeFree = 0;

    JUCE_DECLARE_NON_COPYABLE (XIOBufferIDSpace)
};

/*  The IDs of one kind of physical point (analog inputs, control outputs, ...): a fixed range
    at the bottom of the ID space, handed out in rising order and never given back. */
class XIOBufferIDRange
{
public:
    XIOBufferIDRange() = default;

    /** Places the range at nextFree with count IDs (none for a count of 0 or less) and moves
        nextFree past it. Layouts are worked out in int, so they never wrap around 16 bits. */
    void XplaceAt (int& nextFree, int count);

    /** The lowest ID of the range not yet given, now given; the invalid ID and an error line
        "<where>: Object ID exceed maximum count" when the range is used up or empty. */
    uint16 XgetNextID (const char* where);

    void Xcleanup()     { givenIDs.clear(); }

private:
    int firstID = 0;
    int lastID = -1;
    HashMap<int, int> givenIDs { 101 };

    JUCE_DECLARE_NON_COPYABLE (XIOBufferIDRange)
};
