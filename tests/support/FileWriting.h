#pragma once

// The two ways of the file stream, and a writer that throws part way through a file at the sizes
// where the stream changes its way: inside its first block, at that block's end, just past it (a
// stream that writes behind has started its thread), and several blocks in.

#include "KorvelJuceHeader.h"
#include "KorvelUtility/XCheckedFileOutputStream.h"
#include "KorvelUtility/XUtility.h"

#include <array>
#include <csignal>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sys/wait.h>
#include <thread>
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

    // The writer's temporary files of `target` (its name, the writer's form and mark) beside it:
    // the file of a write in progress, such as an upload's between its chunks.
    inline Array<File> writerTempsOf (const File& target)
    {
        Array<File> temps;
        for (const auto& entry : RangedDirectoryIterator (target.getParentDirectory(), false, "temp_*", File::findFiles))
            if (isTempOf (entry.getFile(), target) && XUtility::XisWriterTempName (entry.getFile().getFileName()))
                temps.add (entry.getFile());
        return temps;
    }

    // What a write of `target` that died part way leaves: the temporary file the writer made,
    // holding `bytes`, locked by no one (the lock ends with the write's process). The write is
    // begun for real in a folder beside the target's (so that its sweep leaves the target's
    // folder to the write a test makes there); its file is given its place beside the target by a
    // second name while the write ends.
    inline File leaveTempOfADeadWrite (const File& target, const std::string& bytes)
    {
        const File scratch = target.getParentDirectory().getParentDirectory().getNonexistentChildFile ("dead-write", "", false);
        if (! scratch.createDirectory())
            return {};

        File placed;
        {
            XUtility::XFileInPieces write (scratch.getChildFile (target.getFileName()), {});
            if (write.XisOpen() && write.Xappend (bytes.data(), bytes.size()))
            {
                const File temp = write.XgetTempFile();
                placed = target.getSiblingFile (temp.getFileName());
                if (::link (temp.getFullPathName().toRawUTF8(), placed.getFullPathName().toRawUTF8()) != 0)
                    placed = File();
            }
        }
        scratch.deleteRecursively();
        return placed;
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

    // Runs write (0) and write (1) at once, on two threads or in two child processes that start
    // together, and gives what each returned (false for a process that could not be run).
    inline std::array<bool, 2> atOnce (bool processes, const std::function<bool (int)>& write)
    {
        std::array<bool, 2> results { false, false };
        if (! processes)
        {
            std::mutex lock;
            std::condition_variable started;
            int ready = 0;
            std::vector<std::thread> threads;
            for (int w = 0; w < 2; ++w)
                threads.emplace_back ([&, w]
                {
                    {
                        std::unique_lock<std::mutex> held (lock);
                        ++ready;
                        started.notify_all();
                        started.wait (held, [&] { return ready == 2; });
                    }
                    results[(size_t) w] = write (w);
                });
            for (auto& thread : threads)
                thread.join();
            return results;
        }

        // Each child waits on a pipe for the start and answers with its result.
        int go[2][2] = { { -1, -1 }, { -1, -1 } }, done[2][2] = { { -1, -1 }, { -1, -1 } };
        pid_t children[2] = { -1, -1 };
        for (int w = 0; w < 2; ++w)
        {
            if (::pipe (go[w]) != 0 || ::pipe (done[w]) != 0)
                break;
            children[w] = ::fork();
            if (children[w] == 0)
            {
                char start = 0;
                if (::read (go[w][0], &start, 1) != 1)
                    ::_exit (2);
                const char result = write (w) ? 's' : 'f';
                ::_exit (::write (done[w][1], &result, 1) == 1 ? 0 : 2);
            }
        }
        for (int w = 0; w < 2; ++w)
            if (children[w] > 0 && ::write (go[w][1], "g", 1) != 1)
                ::kill (children[w], SIGKILL);
        for (int w = 0; w < 2; ++w)
        {
            if (children[w] > 0)
            {
                char result = 0;
                results[(size_t) w] = ::read (done[w][0], &result, 1) == 1 && result == 's';
                int status = 0;
                ::waitpid (children[w], &status, 0);
            }
            for (int end : { go[w][0], go[w][1], done[w][0], done[w][1] })
                if (end >= 0)
                    ::close (end);
        }
        return results;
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
