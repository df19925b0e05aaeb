#pragma once

// The ways a file writer meets a disk that takes less than it is given: its target on another,
// full file system (a stick or a share), a file-size limit, and a body that throws part way.
// Each runs in a forked child, whose answer comes back as a text, so that the test process keeps
// its own mounts and limits and the checks are made here with the test's own assertions.

#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLogger.h"
#include "support/FileWriting.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace korveltest
{
    // What a child answered: its text, or why it could not do its part (`refused`: the mount was
    // not allowed here; `failed`: it crashed, or did not end within a minute).
    struct ChildAnswer
    {
        enum class Outcome { answered, refused, failed } outcome = Outcome::failed;
        String text;
    };

    // Runs `prepare`, then `body`, in a child process. A `prepare` that gives a text (why it
    // could not prepare) makes the answer `refused` with that text; otherwise the body's text is
    // the answer.
    inline ChildAnswer runInChild (const std::function<String()>& prepare, const std::function<String()>& body)
    {
        int channel[2];
        if (::pipe (channel) != 0)
            return {};

        const pid_t child = ::fork();
        if (child == 0)
        {
            ::close (channel[0]);
            const String refusal = prepare != nullptr ? prepare() : String();
            const String text = refusal.isNotEmpty() ? refusal : body();
            const std::string bytes = text.toStdString();
            for (size_t sent = 0; sent < bytes.size();)
            {
                const ssize_t n = ::write (channel[1], bytes.data() + sent, bytes.size() - sent);
                if (n <= 0)
                    ::_exit (4);
                sent += (size_t) n;
            }
            ::_exit (refusal.isNotEmpty() ? 3 : 0);
        }

        ::close (channel[1]);
        if (child < 0)
        {
            ::close (channel[0]);
            return {};
        }

        // The answer is read while the child runs, so that a long one never blocks it.
        std::string bytes;
        const auto deadline = Time::getMillisecondCounter() + 60000;
        for (bool open = true; open && Time::getMillisecondCounter() < deadline;)
        {
            pollfd ready { channel[0], POLLIN, 0 };
            if (::poll (&ready, 1, 100) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read (channel[0], buffer, sizeof (buffer));
            if (n > 0)
                bytes.append (buffer, (size_t) n);
            else
                open = n < 0 && errno == EINTR;
        }
        ::close (channel[0]);

        int status = 0;
        for (int waited = 0; waited < 60000; waited += 10)
        {
            if (::waitpid (child, &status, WNOHANG) == child)
            {
                ChildAnswer answer;
                answer.text = String::fromUTF8 (bytes.data(), (int) bytes.size());
                if (WIFEXITED (status) && WEXITSTATUS (status) == 0)
                    answer.outcome = ChildAnswer::Outcome::answered;
                else if (WIFEXITED (status) && WEXITSTATUS (status) == 3)
                    answer.outcome = ChildAnswer::Outcome::refused;
                return answer;
            }
            Thread::sleep (10);
        }

        // A child stuck for a minute is a fault of its own: it is ended so that the suite goes on.
        ::kill (child, SIGKILL);
        ::waitpid (child, &status, 0);
        return {};
    }

    // For a child: a private mount namespace (the test process keeps its mounts) with a 64 KB
    // tmpfs on `mountPoint`. Gives why that was refused, or nothing.
    inline String mountSmallFileSystem (const File& mountPoint)
    {
        const auto refused = [] (const char* step) { return String ("refused: ") + step + ": " + String (std::strerror (errno)); };
        if (::unshare (CLONE_NEWNS) != 0)
            return refused ("unshare (CLONE_NEWNS)");
        if (::mount ("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return refused ("making / private");
        if (::mount ("tmpfs", mountPoint.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=64k,mode=0700") != 0)
            return refused ("mounting a tmpfs");
        return {};
    }

    // For a child: fills the file system that holds `folder` until it takes no byte more.
    inline bool fillFileSystem (const File& folder)
    {
        const int descriptor = ::open (folder.getChildFile ("filler").getFullPathName().toRawUTF8(),
                                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return false;
        char block[4096] = {};
        bool full = false;
        for (int i = 0; i < 1024 && ! full; ++i)
            full = ::write (descriptor, block, sizeof (block)) <= 0;
        // What is left of the last page takes a byte at a time.
        while (full && ::write (descriptor, block, 1) == 1) {}
        ::close (descriptor);
        return full;
    }

    //==============================================================================
    // A writer of the product seen from outside: `write` saves the model onto the target (true
    // on success), `armThrow` makes the next write of the model throw part way, with bytes already
    // handed to the stream.
    struct WriterUnderTest
    {
        const char* name;
        std::function<bool (const File& target)> write;
        std::function<void()> armThrow;
        bool ownerOnly;
    };

    namespace detail
    {
        inline StringArray namesOf (const File& folder)
        {
            StringArray names;
            for (const auto& entry : RangedDirectoryIterator (folder, false, "*", File::findFilesAndDirectories))
                names.add (entry.getFile().getFileName());
            names.sort (false);
            return names;
        }

        // The names in a folder besides the expected ones, "(none)" when there are none.
        inline String namesIn (const File& folder, const StringArray& expected)
        {
            StringArray names;
            for (const auto& name : namesOf (folder))
                if (! expected.contains (name))
                    names.add (name);
            return names.isEmpty() ? String ("(none)") : names.joinIntoString (" ");
        }

        // A save's own date, which the next save of the same model writes anew.
        inline String withoutDates (const String& text)
        {
            String out;
            for (int from = 0;;)
            {
                const int at = text.indexOf (from, " M_DATE=\"");
                if (at < 0)
                    return out + text.substring (from);
                const int end = text.indexOf (at + 9, "\"");
                out << text.substring (from, at);
                from = end < 0 ? text.length() : end + 1;
            }
        }
    }

    // The checks every writer passes. A failed write is reported as failed and leaves the target
    // byte for byte the old one and no temporary file in the target's folder or the data folder:
    // with the target on another file system that is full, under a file-size limit (the data
    // folder's file system takes no more than the limit either), and with a body that throws
    // part way. A write onto another file system with room leaves there exactly the bytes the
    // same write gives on the data folder's own, readable by its owner alone when it holds
    // secrets. Where no tmpfs may be mounted the cases of the other file system are skipped.
    inline void checkWriterOnEveryFault (const WriterUnderTest& writer, const File& dataFolder, const String& targetName)
    {
        SCOPED_TRACE (writer.name);
        const File scratch = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-writer", "");
        const File mountPoint = scratch.getChildFile ("other");
        const File local = scratch.getChildFile ("local");
        const File reference = scratch.getChildFile ("reference");
        ASSERT_TRUE (mountPoint.createDirectory() && local.createDirectory() && reference.createDirectory());
        const String old ("<old> the user's file, byte for byte");
        // The log may start in the data folder during a write; it is no file of the writer's.
        StringArray dataBefore = detail::namesOf (dataFolder);
        dataBefore.add (XLogger::C_logFileName);
        String refusal;

        // What a failed write leaves, as one text: its result, the target, what else lies beside
        // it and in the data folder.
        const auto afterFailure = [&] (const File& folder, const std::function<bool()>& write)
        {
            const File target = folder.getChildFile (targetName);
            String result;
            try
            {
                result = write() ? "saved" : "failed";
            }
            catch (const WriterThrew&)
            {
                result = "threw";
            }
            String text;
            text << "result: " << result << "\n"
                 << "target: " << (target.loadFileAsString() == old ? String ("the old one") : "changed to " + String (target.getSize()) + " bytes") << "\n"
                 << "beside the target: " << detail::namesIn (folder, { targetName, "filler" }) << "\n"
                 << "in the data folder: " << detail::namesIn (dataFolder, dataBefore) << "\n";
            return text;
        };
        // A body that throws is reported by its exception, which goes on to the caller.
        const auto failedCleanly = [] (bool threw)
        {
            return String ("result: ") + (threw ? "threw" : "failed") + "\ntarget: the old one\nbeside the target: (none)\nin the data folder: (none)\n";
        };

        struct Way { const char* what; bool otherFileSystem; rlim_t limit; bool throws; };
        const Way ways[] = {
            { "onto another file system that is full", true, RLIM_INFINITY, false },
            { "under a file-size limit", false, 256, false },
            { "with a body that throws part way", false, RLIM_INFINITY, true },
        };

        for (const auto& way : ways)
        {
            if (way.throws && writer.armThrow == nullptr)
                continue;
            SCOPED_TRACE (way.what);
            const File folder = way.otherFileSystem ? mountPoint : local;
            if (! way.otherFileSystem)
                ASSERT_TRUE (folder.getChildFile (targetName).replaceWithText (old));

            const auto answer = runInChild ([&]
            {
                if (way.otherFileSystem)
                {
                    if (const String refused = mountSmallFileSystem (mountPoint); refused.isNotEmpty())
                        return refused;
                    if (! mountPoint.getChildFile (targetName).replaceWithText (old) || ! fillFileSystem (mountPoint))
                        return String ("refused: the small file system could not be filled");
                }
                ::signal (SIGXFSZ, SIG_IGN);
                const rlimit bound { way.limit, way.limit };
                return ::setrlimit (RLIMIT_FSIZE, &bound) == 0 ? String() : String ("refused: setrlimit");
            },
            [&]
            {
                if (way.throws)
                    writer.armThrow();
                return afterFailure (folder, [&] { return writer.write (folder.getChildFile (targetName)); });
            });

            if (answer.outcome == ChildAnswer::Outcome::refused && way.otherFileSystem)
            {
                refusal = answer.text;
                continue;
            }
            ASSERT_EQ (answer.outcome, ChildAnswer::Outcome::answered) << answer.text;
            EXPECT_EQ (answer.text, failedCleanly (way.throws));
        }

        // With room: the bytes of the same write on the data folder's file system, nothing else.
        const auto answer = runInChild ([&] { return mountSmallFileSystem (mountPoint); }, [&]
        {
            const File target = mountPoint.getChildFile (targetName);
            const File same = reference.getChildFile (targetName);
            if (! writer.write (same))
                return String ("the write on the data folder's file system failed");
            const bool saved = writer.write (target);
            struct stat info {};
            const bool owned = ::stat (target.getFullPathName().toRawUTF8(), &info) == 0 && (info.st_mode & 077) == 0;
            return String ("result: ") + (saved ? "saved" : "failed") + "\n"
                 + "bytes: " + (detail::withoutDates (target.loadFileAsString()) == detail::withoutDates (same.loadFileAsString())
                                    && target.getSize() > 0 ? "as written" : "differ") + "\n"
                 + "owner only: " + (owned ? "yes" : "no") + "\n"
                 + "beside the target: " + detail::namesIn (mountPoint, { targetName }) + "\n";
        });
        if (answer.outcome == ChildAnswer::Outcome::refused)
            refusal = answer.text;
        else
        {
            ASSERT_EQ (answer.outcome, ChildAnswer::Outcome::answered) << answer.text;
            EXPECT_EQ (answer.text, String ("result: saved\nbytes: as written\nowner only: ") + (writer.ownerOnly ? "yes" : "no")
                                        + "\nbeside the target: (none)\n");
        }
        scratch.deleteRecursively();

        // The other ways were checked; those of another file system could not be.
        if (refusal.isNotEmpty())
            GTEST_SKIP() << "no file system of its own may be mounted here: " << refusal;
    }
}
