#pragma once

// The two ways of the file stream, and a writer that throws part way through a file at the sizes
// where the stream changes its way: inside its first block, at that block's end, just past it (a
// stream that writes behind has started its thread), and several blocks in.

#include "KorvelJuceHeader.h"
#include "KorvelUtility/XCheckedFileOutputStream.h"

#include <chrono>
#include <stdexcept>
#include <vector>

namespace korveltest
{
    // While it lives, the streams made write a file of more than one block behind from its second
    // block on, as on a file system slow to take a block; `behind` false leaves the default.
    struct WritingBehind
    {
        explicit WritingBehind (bool behind = true)
        {
            if (behind)
                XCheckedFileOutputStream::XsetSlowBlockWrite (std::chrono::nanoseconds (0));
        }
        ~WritingBehind()    { XCheckedFileOutputStream::XsetSlowBlockWrite (XCheckedFileOutputStream::C_slowBlockWrite); }

        JUCE_DECLARE_NON_COPYABLE (WritingBehind)
    };

    // The writer's temporary files (any name that starts with "temp_") in the folder of
    // `target`: what a write that ended, well or not, must not leave there.
    inline StringArray tempsBeside (const File& target)
    {
        StringArray names;
        for (const auto& entry : RangedDirectoryIterator (target.getParentDirectory(), false, "temp_*", File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        names.sort (false);
        return names;
    }

    struct WriterThrew : std::runtime_error
    {
        WriterThrew() : std::runtime_error ("the writer threw part way") {}
    };

    // Hands `stream` `count` bytes in pieces of a few bytes, as the writers of large files do,
    // then throws.
    inline void writeThenThrow (OutputStream& stream, size_t count)
    {
        const char piece[] = "<A B=\"0123456789\"/>\n";
        for (size_t done = 0; done < count;)
        {
            const size_t n = jmin (count - done, sizeof (piece) - 1);
            if (! stream.write (piece, n))
                return;
            done += n;
        }
        throw WriterThrew();
    }

    struct ThrowPoint { const char* what; size_t bytes; };

    inline std::vector<ThrowPoint> writerThrowPoints()
    {
        const size_t block = XCheckedFileOutputStream::C_blockSize;
        return {
            { "before the first byte", 0 },
            { "inside the first block", 1000 },
            { "one byte short of a block", block - 1 },
            { "at a block's end", block },
            { "one byte into the second block", block + 1 },
            { "two blocks and a little", 2 * block + 7 },
            { "a file of 900,000 bytes", 900000 },
        };
    }
}
