#pragma once

#include "KorvelJuceHeader.h"
#include <functional>

class XDSP3rdPartyParameterID;

// How one byte of a framed message of another maker's device is marked in the byte views.
enum Korvel3rdPartyByteRole : int
{
    Korvel3rdPartyByteRoleNone = 0,
    Korvel3rdPartyByteRoleFrame = 1,      // the start byte, or the last end byte
    Korvel3rdPartyByteRoleCheckSum = 2,
    Korvel3rdPartyByteRoleValue = 3       // inside the field that carries the control's value
};

/*  Which bytes of one framed message carry the framing, the check sum and the value. Positions
    are 1-based over the whole message (start byte included); a first/end pair covers
    first <= position < end, and an unset field (-1) covers nothing. */
struct X3rdPartyByteMarking
{
    bool hasStartByte = false;
    bool hasEndByte = false;
    bool hasCheckSum = false;
    bool hasValue = false;
    bool printableCheckSum = false;   // the maker's processors' check byte, just before the end
    int checkSumFirst = 0;
    int checkSumEnd = 0;
    int valueFirst = 0;               // an empty range when the view colours no value
    int valueEnd = 0;

    // The framing, check sum and value-format flags and the check-sum range of the address's
    // messages; no value range.
    static X3rdPartyByteMarking XofAddress (const XDSP3rdPartyParameterID& address);

    // The first rule that holds: the start byte and the last byte when there is an end byte are
    // framing; then the check sum; then the value field.
    Korvel3rdPartyByteRole XroleOf (int position, int count) const;
};

/*  The byte cells shared by the 3rd-party editing screen and its test screen: each byte a cell
    30 wide, its value as two lower-case hex digits on a 14 pixel line, a text above it (the
    typed group or the character it stands for) and a fill by its role. Rows of 15 cells; a
    lead cell (the start byte) stands one cell left of the first row. */
class X3rdPartyByteView
{
public:
    X3rdPartyByteView() = delete;

    static constexpr int C_cellWidth = 30;
    static constexpr int C_lineHeight = 14;
    static constexpr int C_cellsPerRow = 15;
    static constexpr int C_rowPitch = 30;

    // The top-left of the text line of cell `index` (its hex line lies C_lineHeight lower).
    static Point<int> XcellPosition (int index, int left, int top, bool leadCell);

    // The fill of a role; transparent for none.
    static Colour XfillOf (Korvel3rdPartyByteRole role);

    // Two lower-case hex digits.
    static String XhexOf (unsigned char byte);

    // Draws the bytes with the large font: fill, the text above (red; none when the function
    // gives an empty text) and the hex value (black), both shortened with an ellipsis when
    // they do not fit.
    static void Xpaint (Graphics& g, const MemoryBlock& bytes, const X3rdPartyByteMarking& marking,
                        int left, int top, bool leadCell, const std::function<String (int index)>& textAbove);
};
