#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include <benchmark/benchmark.h>

namespace
{
    // The log fixes its file at the first file line of a process, so the benchmark keeps one
    // folder for the whole run and removes it at exit.
    const File& xlogFolder()
    {
        struct Folder
        {
            Folder() { folder.createDirectory(); }
            ~Folder() { folder.deleteRecursively(); }
            File folder { File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-log-bench", "") };
        };
        static Folder folder;
        return folder.folder;
    }

    // Sends the log to the file in that folder while it lives.
    class ScopedFileLog
    {
    public:
        ScopedFileLog()
            : settings (XSystemSetting::XgetInstance()),
              savedFolder (settings->systemDataFolder),
              savedLogToFile (settings->LOG_TO_FILE)
        {
            settings->systemDataFolder = xlogFolder().getFullPathName();
            settings->LOG_TO_FILE = true;
        }

        ~ScopedFileLog()
        {
            settings->systemDataFolder = savedFolder;
            settings->LOG_TO_FILE = savedLogToFile;
        }

    private:
        XSystemSetting* settings;
        String savedFolder;
        bool savedLogToFile;
    };
}

// A debug line at the start-up level 1: dropped by the filter before anything else happens.
static void BM_LogDroppedLine (benchmark::State& state)
{
    XLogger::C_CurrentLogLevel = XLogLevelError;
    for (auto _ : state)
        XLogger::Xlog (XLogLevelDebug, "XLoggerBenchmark::dropped: a line nobody reads");
}
BENCHMARK (BM_LogDroppedLine);

// The same with a text the caller already holds as a framework string.
static void BM_LogDroppedStringLine (benchmark::State& state)
{
    XLogger::C_CurrentLogLevel = XLogLevelError;
    const String text ("XLoggerBenchmark::dropped: a line nobody reads");
    for (auto _ : state)
        XLogger::Xlog (XLogLevelDebug, text);
}
BENCHMARK (BM_LogDroppedStringLine);

// An error line written to the log file: time stamp, CR LF line end, open, append, close.
static void BM_LogWrittenFileLine (benchmark::State& state)
{
    const ScopedFileLog fileLog;
    XLogger::C_CurrentLogLevel = XLogLevelError;
    for (auto _ : state)
        XLogger::Xlog (XLogLevelError, "XLoggerBenchmark::written: a line of typical length for the log file");
}
BENCHMARK (BM_LogWrittenFileLine);
