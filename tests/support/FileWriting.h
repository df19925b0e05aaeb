#pragma once

// The two ways of the file stream, and a writer that throws part way through a file at the sizes
// where the stream changes its way: inside its first block, at that block's end, just past it (a
// stream that writes behind has started its thread), and several blocks in.

#include "KorvelJuceHeader.h"
#include "KorvelUtility/XCheckedFileOutputStream.h"

#include <chrono>
#include <unistd.h>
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

    // The file a stream of the writer fills (its temporary file): the stream opens it through
    // the descriptor that made it, whose entry names the file.
    inline File fileBeingWritten (FileOutputStream& stream)
    {
        char path[4096];
        const ssize_t length = ::readlink (stream.getFile().getFullPathName().toRawUTF8(), path, sizeof (path));
        return length > 0 && (size_t) length < sizeof (path) ? File (String::fromUTF8 (path, (int) length)) : stream.getFile();
    }

    // Whether `written` is a temporary file of the writer's for `target`'s name: "temp_", the
    // name, "." and the write's own digits, beside the target.
    inline bool isTempOf (const File& written, const File& target)
    {
        return written.getParentDirectory() == target.getParentDirectory()
            && written.getFileName().startsWith ("temp_" + target.getFileName() + ".");
    }

    // Makes `link` a symbolic link to `to` owned by another user (uid 65534), which the writer
    // never follows: a target that cannot be replaced. Only root can give a link away: false
    // (nothing made) elsewhere.
    inline bool plantLinkOfAnotherUser (const File& link, const File& to)
    {
        if (::geteuid() != 0 || ::symlink (to.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()) != 0)
            return false;
        if (::lchown (link.getFullPathName().toRawUTF8(), 65534, 65534) == 0)
            return true;
        ::unlink (link.getFullPathName().toRawUTF8());
        return false;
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
