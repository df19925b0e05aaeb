#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include <cstdio>
#include <string>

std::atomic<int> XLogger::C_CurrentLogLevel { XLogLevelError };
std::atomic<bool> XLogger::C_debugOutputShown { XLogger::C_debugBuild };

void XLogger::XdebugOutput (const String& text)
{
    if (C_debugOutputShown.load (std::memory_order_relaxed))
        Logger::outputDebugString (text);
}

const char* const XLogger::C_logName[XLogger::C_logLevelCount] = {
    "NONE   ", "ERROR  ", "WARNING", "INFO   ", "DEBUG  ", "TUNING "
};

std::unique_ptr<File> XLogger::C_logFilePtr;
std::mutex XLogger::C_logFileLock;

namespace
{
    thread_local XLogger::XErrorLines* innermostErrorLines = nullptr;
}

XLogger::XErrorLines::XErrorLines() noexcept : outer (innermostErrorLines)
{
    innermostErrorLines = this;
}

XLogger::XErrorLines::~XErrorLines()
{
    innermostErrorLines = outer;
}

String XLogger::XErrorLines::XgetText() const
{
    if (dropped == 0)
        return lines.joinIntoString ("\n");

    // The first half, how many were left out, the last half in the order they came.
    constexpr int C_head = C_maxLines / 2;
    StringArray text;
    for (int i = 0; i < C_head; ++i)
        text.add (lines[i]);
    text.add ("(" + String (dropped) + " more)");
    for (int i = 0; i < C_maxLines - C_head; ++i)
        text.add (lines[C_head + (next + i) % (C_maxLines - C_head)]);
    return text.joinIntoString ("\n");
}

void XLogger::XErrorLines::xadd (const String& text)
{
    const String kept = text.length() > C_maxLineLength ? text.substring (0, C_maxLineLength) + String::fromUTF8 ("\xe2\x80\xa6") : text;
    if (lines.size() < C_maxLines)
    {
        lines.add (kept);
        return;
    }
    // Full: the oldest of the last half makes room.
    constexpr int C_head = C_maxLines / 2;
    lines.set (C_head + next, kept);
    next = (next + 1) % (C_maxLines - C_head);
    ++dropped;
}

bool XLogger::xisRecordingErrors() noexcept
{
    return innermostErrorLines != nullptr;
}

void XLogger::xrecordError (const String& text)
{
    for (auto* scope = innermostErrorLines; scope != nullptr; scope = scope->outer)
        scope->xadd (text);
}

void XLogger::Xlog (XLogLevel level, XLiteralID id)
{
    if (level == XLogLevelError && xisRecordingErrors())
        xrecordError (XLiteral::XgetString (id));
    if (xisPassing (level))
        xwriteLine (level, XLiteral::XgetString (id));
}

void XLogger::XlogBuffer (XLogLevel level, const String& prefix, const void* data, unsigned int size)
{
    if (! xisPassing (level))
        return;

    if (data == nullptr)
        size = 0;

    static const char* const hexDigits = "0123456789abcdef";
    std::string hex;
    hex.reserve (static_cast<size_t> (size) * 3);

    const auto* bytes = static_cast<const unsigned char*> (data);
    for (unsigned int index = 0; index < size; ++index)
    {
        hex += hexDigits[bytes[index] >> 4];
        hex += hexDigits[bytes[index] & 0x0f];
        hex += ' ';
    }

    xwriteLine (level, prefix + String (hex));
}

void XLogger::xwriteLine (XLogLevel level, const String& text)
{
    // Callers never pass a level outside the table; such a line has no name to show.
    if (level < 0 || level >= C_logLevelCount)
        return;

    const bool toFile = XSystemSetting::XgetInstance()->LOG_TO_FILE;

    String line (XUtility::XgetCurrentTimeStamp());
    line << " *" << C_logName[level] << "* " << text;

    const char* utf8 = line.toRawUTF8();

    if (! toFile)
    {
        // One write of the whole line keeps lines of different threads apart.
        std::string output (utf8);
        output += '\n';
        std::fwrite (output.data(), 1, output.size(), stderr);
        std::fflush (stderr);
        return;
    }

    // The file has CR LF line ends: every LF that does not follow a CR, the closing one
    // included, becomes CR LF. LF and CR never occur inside a multi-byte UTF-8 sequence.
    std::string output;
    output.reserve (line.getNumBytesAsUTF8() + 8);
    char previous = 0;
    for (const char* p = utf8; *p != 0; ++p)
    {
        if (*p == '\n' && previous != '\r')
            output += '\r';
        output += *p;
        previous = *p;
    }
    if (previous != '\r')
        output += '\r';
    output += '\n';

    const std::lock_guard<std::mutex> lock (C_logFileLock);
    xcheckLogFile();

    if (C_logFilePtr == nullptr)
        return;

    xrotateLogFile ((int64) output.size());

    // One open-append-close per line: every line is on disk when Xlog returns. A line that
    // cannot be written is lost; the next line tries again.
    FileOutputStream stream (*C_logFilePtr);
    if (stream.openedOk())
        stream.write (output.data(), output.size());
}

void XLogger::xcheckLogFile()
{
    // Called under C_logFileLock.
    if (C_logFilePtr != nullptr)
        return;

    const auto* settings = XSystemSetting::XgetInstance();
    if (! settings->LOG_TO_FILE)
        return;

    // The log of the previous run (and its older part) is replaced at the first file line of
    // this one, never again.
    C_logFilePtr = std::make_unique<File> (settings->systemDataFolder + "/" + C_logFileName);
    if (C_logFilePtr->exists())
        C_logFilePtr->deleteFile();
    File (C_logFilePtr->getFullPathName() + C_rotatedLogFileSuffix).deleteFile();
    C_logFilePtr->create();
}

void XLogger::xrotateLogFile (int64 lineBytes)
{
    // Called under C_logFileLock. A line that would take the file past the bound moves the file
    // to the ".1" name (replacing the older part) and starts a new one; a file that cannot be
    // moved is emptied instead, so the bound holds either way.
    const int64 bound = jmax (1, XSystemSetting::XgetInstance()->LOG_FILE_MAX_BYTES.load());
    const int64 size = C_logFilePtr->getSize();

    if (size <= 0 || size + lineBytes <= bound)
        return;

    const String path = C_logFilePtr->getFullPathName();
    if (std::rename (path.toRawUTF8(), (path + C_rotatedLogFileSuffix).toRawUTF8()) != 0)
        C_logFilePtr->deleteFile();
}
