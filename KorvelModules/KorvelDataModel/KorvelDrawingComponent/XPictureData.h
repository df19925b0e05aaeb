#pragma once

#include "KorvelJuceCoreHeader.h"

/*  The pictures of pages, image elements and button controls: their bytes as held inside a panel
    file, and where they are found by name.

    Inside XML attributes the bytes stand in the memory-block text form of the GUI framework
    (MemoryBlock::toBase64Encoding): the byte count in decimal, a full stop, then one character
    per six bits, least significant bit first, from the table
    ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+". It is not RFC 4648.

    A picture named in a page or element comes from a panel file, and panel files arrive over the
    network: such a name is only ever looked for inside the data folder and among the embedded
    resources. A path that the user picked in a file chooser is taken as it stands. */
class XPictureData
{
public:
    XPictureData() = delete;

    // No picture is larger; a file of exactly this size is accepted.
    static constexpr int64 C_maxPictureBytes = 2097152;

    static String XencodeMemoryBlock (const MemoryBlock& block);

    // Decodes the text form into `block`. A text without a full stop leaves `block` as it was and
    // gives false. A count that is no number from 0 to C_maxPictureBytes is refused before
    // anything is allocated: a log line naming `owner`, false, `block` as it was. Characters
    // outside the table are skipped; bits past the count are dropped, missing ones are zero.
    static bool XdecodeMemoryBlock (const String& text, MemoryBlock& block, const String& owner);

    // Reads the picture file at `path`, relative to the working directory (an absolute path
    // stands for itself). On failure `message` holds the user message (80 not found, 81 too
    // large with the size, 82 not readable) and `block` is as it was.
    static bool XloadFromFile (const String& path, MemoryBlock& block, String& message);

    // Finds the picture a page or element names: as a file inside the data folder (a bare
    // relative name or "/./name"; an absolute path only when it lies there), then among the
    // embedded resources under the name with every "-" and "." turned into "_". An empty name
    // gives message 83; a name with a ".." part or an absolute path elsewhere is refused, and a
    // name found nowhere gives message 80 with the data-folder path. `block` is as it was on
    // failure.
    static bool XloadFromName (const String& name, MemoryBlock& block, String& message);
};
