#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XLiteral.h"
#include <atomic>
#include <memory>
#include <mutex>

// The level of a log line and of the log's filter.
enum XLogLevel : int
{
    XLogLevelNone = 0,
    XLogLevelError = 1,
    XLogLevelWarning = 2,
    XLogLevelInfo = 3,
    XLogLevelDebug = 4,
    XLogLevelTuning = 5
};

// The one diagnostic log of the process, callable from every thread. A line is the local time
// stamp, " *", the level name padded to seven characters, "* " and the text. It goes to standard
// error, or to "TaldorSystem.log" in the data folder while the setting LOG_TO_FILE is on. The
// file is bounded by the setting LOG_FILE_MAX_BYTES: past it, the file becomes
// "TaldorSystem.log.1" (replacing the older one) and a new file starts. Static members only.
class XLogger
{
public:
    XLogger() = delete;

    static void Xlog (XLogLevel level, const char* text)
    {
        if (level == XLogLevelError && xisRecordingErrors())
            xrecordError (String::fromUTF8 (text));
        if (xisPassing (level))
            xwriteLine (level, String::fromUTF8 (text));
    }

    static void Xlog (XLogLevel level, const String& text)
    {
        if (level == XLogLevelError && xisRecordingErrors())
            xrecordError (text);
        if (xisPassing (level))
            xwriteLine (level, text);
    }

    // Logs the message of the message table in the current user-interface language.
    static void Xlog (XLogLevel level, XLiteralID id);

    // Logs `prefix` followed by each of the `size` bytes as two lower-case hex digits and a blank.
    static void XlogBuffer (XLogLevel level, const String& prefix, const void* data, unsigned int size);

    // The debugger output: diagnostics for the developer of a debug build (standard error,
    // outside the leveled log). A release build keeps its console to the log: there it writes
    // only while C_debugOutputShown is on, which the tests' main sets to read what it says.
    static void XdebugOutput (const String& text);

   #if JUCE_DEBUG
    static constexpr bool C_debugBuild = true;
   #else
    static constexpr bool C_debugBuild = false;
   #endif
    static std::atomic<bool> C_debugOutputShown;

    // The current level; 1 (error) at start. Assigned directly by the debug preferences.
    static std::atomic<int> C_CurrentLogLevel;

    static constexpr int C_logLevelCount = 6;
    static const char* const C_logName[C_logLevelCount];

    static constexpr const char* C_logFileName = "TaldorSystem.log";
    static constexpr const char* C_rotatedLogFileSuffix = ".1";

    // Keeps the texts of the error lines its own thread logs while it is alive, whatever the
    // log's level, so that a reader that refuses a whole file can tell its caller why (the
    // element and the reason its readers logged). At most C_maxLines are kept: the first half
    // and the last half (a reader that refuses a file logs its reason last, after what it let
    // pass), each cut to C_maxLineLength characters (a line may quote the file), so that a file
    // wrong everywhere costs a short message; scopes may nest, and each keeps the lines logged
    // while it is open. The log itself is written as ever.
    class XErrorLines
    {
    public:
        XErrorLines() noexcept;
        ~XErrorLines();

        static constexpr int C_maxLines = 12;
        static constexpr int C_maxLineLength = 300;

        // The kept lines, one a line; a last line tells how many more there were.
        String XgetText() const;
        bool XisEmpty() const noexcept    { return lines.isEmpty(); }

    private:
        void xadd (const String& text);

        XErrorLines* const outer;
        StringArray lines;      // the first half, then the last lines in turn from `next`
        int next = 0;
        int dropped = 0;

        friend class XLogger;
        JUCE_DECLARE_NON_COPYABLE (XErrorLines)
    };

private:
    static bool xisRecordingErrors() noexcept;
    static void xrecordError (const String& text);

    // Runs before anything else, so that a dropped line costs no time stamp, no allocation and
    // no look at the settings. Level 5 shows tuning lines only.
    static bool xisPassing (XLogLevel level) noexcept
    {
        const int current = C_CurrentLogLevel.load (std::memory_order_relaxed);
        if (current == XLogLevelTuning)
            return level == XLogLevelTuning;
        return level <= current;
    }

    static void xwriteLine (XLogLevel level, const String& text);
    static void xcheckLogFile();
    static void xrotateLogFile (int64 lineBytes);

    // Set once, at the first line of the run that goes to the file; guarded by C_logFileLock
    // together with every append, so that lines of different threads never interleave.
    static std::unique_ptr<File> C_logFilePtr;
    static std::mutex C_logFileLock;

    friend struct XLoggerTestAccess;
};
