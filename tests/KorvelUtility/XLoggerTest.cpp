#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XLiteral.h"
#include <gtest/gtest.h>
#include <regex>
#include <thread>

// Lets the tests start a "new run" of the log file, which otherwise happens once per process.
struct XLoggerTestAccess
{
    static void forgetLogFile()
    {
        const std::lock_guard<std::mutex> lock (XLogger::C_logFileLock);
        XLogger::C_logFilePtr.reset();
    }
};

namespace
{
    // Restores the level, the log destination and the data folder that a test changes.
    class XLoggerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            settings = XSystemSetting::XgetInstance();
            savedLevel = XLogger::C_CurrentLogLevel;
            savedLogToFile = settings->LOG_TO_FILE;
            savedDataFolder = settings->systemDataFolder;
            savedBound = settings->LOG_FILE_MAX_BYTES;

            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-log", "");
            ASSERT_TRUE (folder.createDirectory().wasOk());
            logFile = folder.getChildFile ("TaldorSystem.log");
        }

        void TearDown() override
        {
            XLogger::C_CurrentLogLevel = savedLevel;
            settings->LOG_TO_FILE = savedLogToFile;
            settings->systemDataFolder = savedDataFolder;
            settings->LOG_FILE_MAX_BYTES = savedBound;
            XLoggerTestAccess::forgetLogFile();
            folder.deleteRecursively();
        }

        // Logs to the file of a fresh run in the test's folder.
        void startFileRun()
        {
            settings->systemDataFolder = folder.getFullPathName();
            settings->LOG_TO_FILE = true;
            XLoggerTestAccess::forgetLogFile();
        }

        static String logToDebugOutput (XLogLevel level, const String& text)
        {
            ::testing::internal::CaptureStderr();
            XLogger::Xlog (level, text);
            return ::testing::internal::GetCapturedStderr();
        }

        String fileBytes() const
        {
            MemoryBlock block;
            logFile.loadFileAsData (block);
            return block.toString();
        }

        XSystemSetting* settings = nullptr;
        int savedLevel = 1;
        bool savedLogToFile = false;
        int savedBound = 0;
        String savedDataFolder;
        File folder, logFile;
    };
}

TEST_F (XLoggerTest, LineFormatOnTheDebugOutput)
{
    settings->LOG_TO_FILE = false;
    XLogger::C_CurrentLogLevel = XLogLevelTuning - 1;

    const struct { XLogLevel level; const char* name; } cases[] = {
        { XLogLevelNone, "NONE   " },
        { XLogLevelError, "ERROR  " },
        { XLogLevelWarning, "WARNING" },
        { XLogLevelInfo, "INFO   " },
        { XLogLevelDebug, "DEBUG  " },
    };

    for (const auto& c : cases)
    {
        const String output = logToDebugOutput (c.level, "XPhysicalDeviceManager::xupdateDeviceListXML: Error writing header");
        const std::regex expected (R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \*)" + std::string (c.name)
                                   + R"(\* XPhysicalDeviceManager::xupdateDeviceListXML: Error writing header\n)");
        EXPECT_TRUE (std::regex_match (output.toStdString(), expected)) << output;
    }

    // The tuning name, and an embedded line feed that stays as it is on the debug output.
    XLogger::C_CurrentLogLevel = XLogLevelTuning;
    const String output = logToDebugOutput (XLogLevelTuning, "A::b: one\ntwo");
    EXPECT_TRUE (output.endsWith (" *TUNING * A::b: one\ntwo\n")) << output;
    EXPECT_FALSE (output.containsChar ('\r'));
}

TEST_F (XLoggerTest, LevelFilterTable)
{
    settings->LOG_TO_FILE = false;

    // Row: current level 0..5; column: line level 0..5; 1 = written.
    const int written[6][6] = {
        { 1, 0, 0, 0, 0, 0 },
        { 1, 1, 0, 0, 0, 0 },
        { 1, 1, 1, 0, 0, 0 },
        { 1, 1, 1, 1, 0, 0 },
        { 1, 1, 1, 1, 1, 0 },
        { 0, 0, 0, 0, 0, 1 },
    };

    for (int current = 0; current < 6; ++current)
    {
        for (int level = 0; level < 6; ++level)
        {
            XLogger::C_CurrentLogLevel = current;
            const String output = logToDebugOutput (static_cast<XLogLevel> (level), "XLoggerTest::filter: line");
            EXPECT_EQ (output.isNotEmpty(), written[current][level] == 1)
                << "current " << current << ", line " << level << ": " << output;
        }
    }
}

TEST_F (XLoggerTest, FileHasCrLfLineEnds)
{
    startFileRun();
    XLogger::C_CurrentLogLevel = XLogLevelError;

    XLogger::Xlog (XLogLevelError, "A::b: first");
    XLogger::Xlog (XLogLevelError, String ("A::b: one\ntwo"));
    XLogger::Xlog (XLogLevelError, "A::b: kept\r\nend");
    XLogger::Xlog (XLogLevelError, String (CharPointer_UTF8 ("A::b: gr\xc3\xbc\xc3\x9f")));

    // UTF-8 without a byte-order mark; every line end, the embedded ones included, is CR LF,
    // and a CR LF already in the text is not doubled.
    const std::string text = fileBytes().toStdString();
    const std::regex expected (
        R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \*ERROR  \* A::b: first\r\n)"
        R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \*ERROR  \* A::b: one\r\ntwo\r\n)"
        R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \*ERROR  \* A::b: kept\r\nend\r\n)"
        R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \*ERROR  \* A::b: gr[^\r\n]*\r\n)");
    EXPECT_TRUE (std::regex_match (text, expected)) << text;
    EXPECT_TRUE (fileBytes().endsWith (String (CharPointer_UTF8 ("gr\xc3\xbc\xc3\x9f\r\n"))));
}

TEST_F (XLoggerTest, FileIsReplacedAtTheFirstFileLineOfARun)
{
    XLogger::C_CurrentLogLevel = XLogLevelError;
    settings->systemDataFolder = folder.getFullPathName();
    ASSERT_TRUE (logFile.replaceWithText ("line of the previous run\r\n"));

    // A line while LOG_TO_FILE is off goes to the debug output and does not start the file.
    settings->LOG_TO_FILE = false;
    XLoggerTestAccess::forgetLogFile();
    EXPECT_TRUE (logToDebugOutput (XLogLevelError, "A::b: to the debug output").isNotEmpty());
    EXPECT_EQ (fileBytes(), "line of the previous run\r\n");

    settings->LOG_TO_FILE = true;
    XLogger::Xlog (XLogLevelError, "A::b: first of this run");
    XLogger::Xlog (XLogLevelError, "A::b: second");
    StringArray lines;
    lines.addTokens (fileBytes(), "\n", "");
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 2) << fileBytes();
    EXPECT_TRUE (lines[0].endsWith ("A::b: first of this run\r"));
    EXPECT_TRUE (lines[1].endsWith ("A::b: second\r"));

    // Off and on again: the file keeps its lines and is appended to, not replaced.
    settings->LOG_TO_FILE = false;
    EXPECT_TRUE (logToDebugOutput (XLogLevelError, "A::b: between").isNotEmpty());
    settings->LOG_TO_FILE = true;
    XLogger::Xlog (XLogLevelError, "A::b: third");
    lines.clear();
    lines.addTokens (fileBytes(), "\n", "");
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 3) << fileBytes();
    EXPECT_TRUE (lines[2].endsWith ("A::b: third\r"));
    EXPECT_FALSE (fileBytes().contains ("between"));

    // A deleted file is created again by the next line, without a new run.
    ASSERT_TRUE (logFile.deleteFile());
    XLogger::Xlog (XLogLevelError, "A::b: after delete");
    EXPECT_TRUE (fileBytes().endsWith ("A::b: after delete\r\n"));
}

TEST_F (XLoggerTest, DroppedLinesNeverTouchTheFile)
{
    startFileRun();
    ASSERT_TRUE (logFile.replaceWithText ("old"));
    XLogger::C_CurrentLogLevel = XLogLevelError;

    XLogger::Xlog (XLogLevelWarning, "A::b: dropped");
    XLogger::Xlog (XLogLevelTuning, String ("A::b: dropped"));
    EXPECT_EQ (fileBytes(), "old");
}

TEST_F (XLoggerTest, ConcurrentLinesStayWhole)
{
    startFileRun();
    XLogger::C_CurrentLogLevel = XLogLevelError;

    constexpr int threadCount = 8;
    constexpr int linesPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back ([t]
        {
            for (int i = 0; i < linesPerThread; ++i)
                XLogger::Xlog (XLogLevelError, "XLoggerTest::thread: " + String (t) + " line " + String (i)
                                                   + " " + String::repeatedString ("x", 200));
        });
    for (auto& thread : threads)
        thread.join();

    StringArray lines;
    lines.addTokens (fileBytes(), "\n", "");
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), threadCount * linesPerThread);

    const std::regex whole (R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \*ERROR  \* XLoggerTest::thread: \d line \d+ x{200}\r)");
    int bad = 0;
    for (const auto& line : lines)
        if (! std::regex_match (line.toStdString(), whole))
            ++bad;
    EXPECT_EQ (bad, 0);
}

TEST_F (XLoggerTest, BufferIsLoggedAsLowerCaseHex)
{
    settings->LOG_TO_FILE = false;
    XLogger::C_CurrentLogLevel = XLogLevelError;

    const unsigned char bytes[] = { 0x0A, 0xFF };
    const struct { unsigned int size; const char* expectedEnd; } cases[] = {
        { 2, "*ERROR  * Sending TCP message : 0a ff \n" },
        { 1, "*ERROR  * Sending TCP message : 0a \n" },
        { 0, "*ERROR  * Sending TCP message : \n" },
    };

    for (const auto& c : cases)
    {
        ::testing::internal::CaptureStderr();
        XLogger::XlogBuffer (XLogLevelError, "Sending TCP message : ", bytes, c.size);
        const String output = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE (output.endsWith (c.expectedEnd)) << output;
    }

    // Filtered like every other line.
    ::testing::internal::CaptureStderr();
    XLogger::XlogBuffer (XLogLevelDebug, "Sending TCP message : ", bytes, 2);
    EXPECT_EQ (::testing::internal::GetCapturedStderr(), "");
}

TEST_F (XLoggerTest, MessageTableOverloadLogsTheMessageText)
{
    settings->LOG_TO_FILE = false;
    XLogger::C_CurrentLogLevel = XLogLevelError;

    const XLiteralID id = 351;
    ::testing::internal::CaptureStderr();
    XLogger::Xlog (XLogLevelError, id);
    const String output = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE (XLiteral::XgetString (id).isNotEmpty());
    EXPECT_TRUE (output.endsWith ("*ERROR  * " + XLiteral::XgetString (id) + "\n")) << output;

    ::testing::internal::CaptureStderr();
    XLogger::Xlog (XLogLevelWarning, id);
    EXPECT_EQ (::testing::internal::GetCapturedStderr(), "");
}

TEST_F (XLoggerTest, FileMovesAsideOnceItReachesItsBound)
{
    const File older = folder.getChildFile ("TaldorSystem.log.1");
    ASSERT_TRUE (older.replaceWithText ("older part of the previous run\r\n"));
    startFileRun();
    XLogger::C_CurrentLogLevel = XLogLevelError;
    settings->LOG_FILE_MAX_BYTES = 2000;

    // About 100 bytes a line: 100 lines are five times the bound.
    constexpr int lineCount = 100;
    for (int i = 0; i < lineCount; ++i)
        XLogger::Xlog (XLogLevelError, "XLoggerTest::rotate: line " + String (i).paddedLeft ('0', 3) + " "
                                           + String::repeatedString ("x", 50));

    EXPECT_LE (logFile.getSize(), 2000);
    EXPECT_LE (older.getSize(), 2000);
    EXPECT_GT (older.getSize(), 1800) << "the older part was full when it moved aside";

    // The two files hold the newest lines whole and in order, ending with the last one.
    MemoryBlock olderBytes;
    ASSERT_TRUE (older.loadFileAsData (olderBytes));
    StringArray lines;
    lines.addTokens (olderBytes.toString() + fileBytes(), "\n", "");
    lines.removeEmptyStrings();
    ASSERT_GT (lines.size(), 20);
    const int first = lineCount - lines.size();
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE (lines[i].endsWith ("line " + String (first + i).paddedLeft ('0', 3) + " " + String::repeatedString ("x", 50) + "\r"))
            << lines[i];
}

// A scope of error lines keeps what its own thread logs while it is open, and only that: nested
// scopes each keep their own part, a scope on another thread and the lines another thread logs
// (a callback's) stay out, the lines above its bound are counted, not kept, and a line quoting
// much of a file is cut. The log file is written as without the scope.
TEST_F (XLoggerTest, ErrorLinesKeepTheirThreadsErrorsWithinTheirBound)
{
    startFileRun();
    XLogger::C_CurrentLogLevel = XLogLevelError;
    using Lines = XLogger::XErrorLines;

    {
        Lines outer;
        XLogger::Xlog (XLogLevelError, "A::b: one");
        XLogger::Xlog (XLogLevelWarning, "A::b: a warning");
        {
            Lines inner;
            XLogger::Xlog (XLogLevelError, String ("A::b: two"));
            std::thread other ([] { XLogger::Xlog (XLogLevelError, "A::b: another thread's"); });
            other.join();
            EXPECT_EQ (inner.XgetText(), "A::b: two");
        }
        XLogger::Xlog (XLogLevelError, "A::b: three");
        EXPECT_EQ (outer.XgetText(), "A::b: one\nA::b: two\nA::b: three");
    }

    // Every line of the nested scopes went to the file.
    StringArray written;
    written.addTokens (fileBytes(), "\n", "");
    written.removeEmptyStrings();
    EXPECT_EQ (written.size(), 4) << fileBytes();

    // Scopes on several threads at once, 100,000 lines in all, some of them long; with the log off
    // (the scopes keep errors whatever its level), so that only the scopes' cost is run.
    XLogger::C_CurrentLogLevel = XLogLevelNone;
    constexpr int C_threads = 4;
    constexpr int C_lines = 25000;
    std::vector<String> texts (C_threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < C_threads; ++t)
        threads.emplace_back ([t, &texts]
        {
            Lines lines;
            for (int i = 0; i < C_lines; ++i)
                XLogger::Xlog (XLogLevelError, "T" + String (t) + " " + String (i) + (i == 0 ? String::repeatedString ("x", 100000) : String()));
            texts[(size_t) t] = lines.XgetText();
        });
    for (auto& thread : threads)
        thread.join();

    // Each keeps the first half and the last half of its own lines, in order, and says how many
    // it left out between them.
    for (int t = 0; t < C_threads; ++t)
    {
        const auto kept = StringArray::fromLines (texts[(size_t) t]);
        constexpr int C_head = Lines::C_maxLines / 2, C_tail = Lines::C_maxLines - C_head;
        ASSERT_EQ (kept.size(), Lines::C_maxLines + 1) << t;
        EXPECT_TRUE (kept[0].startsWith ("T" + String (t) + " 0xxx")) << t;
        EXPECT_LE (kept[0].length(), Lines::C_maxLineLength + 1) << t;
        for (int i = 1; i < C_head; ++i)
            EXPECT_EQ (kept[i], "T" + String (t) + " " + String (i));
        EXPECT_EQ (kept[C_head], "(" + String (C_lines - Lines::C_maxLines) + " more)");
        for (int i = 0; i < C_tail; ++i)
            EXPECT_EQ (kept[C_head + 1 + i], "T" + String (t) + " " + String (C_lines - C_tail + i));
    }

    EXPECT_EQ (fileBytes().length(), written.joinIntoString ("\n").length() + 1);
}
