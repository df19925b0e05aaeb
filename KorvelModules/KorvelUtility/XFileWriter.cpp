#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XCheckedFileOutputStream.h"
#include "KorvelUtility/XLogger.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* C_logPrefix = "XUtility::XwriteFile: ";
constexpr const char* C_tempPrefix = "temp_";
constexpr size_t C_tempPrefixLength = 5;
constexpr size_t C_uniqueDigits = 16;
// "." and the digits.
constexpr size_t C_tempSuffixLength = 1 + C_uniqueDigits;
// As the system counts them (its own limit is 40).
constexpr int C_maxLinksFollowed = 40;
constexpr int C_maxNameTries = 16;

String xerrorText (int error)
{
    return String::fromUTF8 (std::strerror (error));
}

String xpathText (const std::string& path)
{
    return String::fromUTF8 (path.c_str(), (int) path.size());
}

std::string xfolderOf (const std::string& path)
{
    const auto slash = path.rfind ('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string ("/") : path.substr (0, slash);
}

std::string xnameOf (const std::string& path)
{
    const auto slash = path.rfind ('/');
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

std::string xjoin (const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The file a write of `requested` replaces, and what it is now. A link is followed only when
// this program's user owns it, and so for each link on the way; the folders of each path are
// left to the system.
struct XResolvedTarget
{
    std::string path;
    bool exists = false;
    mode_t mode = 0;
};

bool xresolveTarget (const std::string& requested, XResolvedTarget& target, String& refusal)
{
    std::string path = requested;

    for (int followed = 0; followed <= C_maxLinksFollowed; ++followed)
    {
        struct stat info {};
        if (::lstat (path.c_str(), &info) != 0)
        {
            const int error = errno;
            if (error != ENOENT)
            {
                refusal = xpathText (path) + " cannot be looked at: " + xerrorText (error);
                return false;
            }

            // Nothing there yet: a new file. An own link that leads nowhere is replaced by the
            // file, as it always was.
            target.path = followed == 0 ? path : requested;
            target.exists = false;
            return true;
        }

        if (S_ISLNK (info.st_mode))
        {
            if (info.st_uid != ::geteuid())
            {
                refusal = xpathText (path) + " is a symbolic link of user " + String ((int64) info.st_uid)
                          + ", not of this program's user " + String ((int64) ::geteuid())
                          + ": it is not followed, nothing is written";
                return false;
            }

            std::string text (PATH_MAX, '\0');
            const ssize_t length = ::readlink (path.c_str(), &text[0], text.size());
            if (length <= 0 || (size_t) length >= text.size())
            {
                refusal = xpathText (path) + " is a symbolic link that cannot be read";
                return false;
            }
            text.resize ((size_t) length);
            path = text[0] == '/' ? text : xjoin (xfolderOf (path), text);
            continue;
        }

        if (S_ISDIR (info.st_mode))
        {
            refusal = xpathText (path) + " is a folder";
            return false;
        }

        if (! S_ISREG (info.st_mode))
        {
            refusal = xpathText (path) + " is not a plain file";
            return false;
        }

        target.path = path;
        target.exists = true;
        target.mode = info.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
        return true;
    }

    refusal = xpathText (requested) + " leads through more than " + String (C_maxLinksFollowed) + " symbolic links (a loop?)";
    return false;
}

// "temp_", the name cut where its UTF-8 allows so that the whole fits NAME_MAX, ".", the digits.
std::string xtempName (const std::string& name, uint64 unique)
{
    size_t keep = std::min (name.size(), (size_t) NAME_MAX - C_tempPrefixLength - C_tempSuffixLength);
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char> (name[keep]) & 0xc0) == 0x80)
        --keep;

    char digits[C_uniqueDigits + 2];
    std::snprintf (digits, sizeof (digits), ".%016llx", (unsigned long long) unique);
    return C_tempPrefix + name.substr (0, keep) + digits;
}

uint64 xnextUnique()
{
    // Another process, on this machine or another one sharing the folder, draws its own: the
    // seed mixes the process, the clock and the system's randomness; the name taken is checked
    // by O_EXCL anyway.
    static const uint64 seed = []
    {
        std::random_device device;
        return ((uint64) device() << 32) ^ (uint64) device() ^ ((uint64) ::getpid() << 16)
               ^ (uint64) std::chrono::steady_clock::now().time_since_epoch().count();
    }();
    static std::atomic<uint64> counter { 0 };

    // splitmix64 of the seed and a counter: distinct within the process.
    uint64 z = (seed ^ ((uint64) ::getpid() << 40)) + 0x9e3779b97f4a7c15ull * (++counter);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

bool xisTempName (const char* name)
{
    const size_t length = std::strlen (name);
    if (length < C_tempPrefixLength + C_tempSuffixLength || std::strncmp (name, C_tempPrefix, C_tempPrefixLength) != 0)
        return false;

    const char* suffix = name + length - C_tempSuffixLength;
    if (*suffix != '.')
        return false;
    for (size_t i = 1; i < C_tempSuffixLength; ++i)
        if (! std::isxdigit (static_cast<unsigned char> (suffix[i])) || std::isupper (static_cast<unsigned char> (suffix[i])))
            return false;
    return true;
}

// Removes this user's temporary files in `folder` that no write has touched for the dead age
// and that no live write holds, at most once per dead age and folder in this process.
void xsweepDeadTemps (const std::string& folder, const std::string& targetName)
{
    const auto deadBefore = std::chrono::system_clock::to_time_t (std::chrono::system_clock::now())
                            - XUtility::C_deadTempAgeSeconds;
    const auto isDead = [deadBefore] (const std::string& path)
    {
        struct stat info {};
        return ::lstat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode) && info.st_uid == ::geteuid()
            && info.st_mtime < deadBefore;
    };

    // The one temporary file of this target that earlier versions of the writer made, left by a
    // write that died: nothing has written it for the dead age (an upload in progress writes
    // its own every few seconds).
    const std::string oldForm = xjoin (folder, C_tempPrefix + targetName);
    if (isDead (oldForm) && ::unlink (oldForm.c_str()) == 0)
        XLogger::Xlog (XLogLevelWarning, C_logPrefix + ("removed the temporary file of a write that died: " + xpathText (oldForm)));

    static std::mutex lock;
    static std::map<std::string, std::chrono::steady_clock::time_point> swept;
    const auto now = std::chrono::steady_clock::now();
    {
        const std::lock_guard<std::mutex> held (lock);
        auto found = swept.find (folder);
        if (found != swept.end() && now - found->second < std::chrono::seconds (XUtility::C_deadTempAgeSeconds))
            return;
        if (swept.size() > 1024)
            for (auto entry = swept.begin(); entry != swept.end();)
                entry = now - entry->second >= std::chrono::seconds (XUtility::C_deadTempAgeSeconds) ? swept.erase (entry) : std::next (entry);
        swept[folder] = now;
    }

    DIR* directory = ::opendir (folder.c_str());
    if (directory == nullptr)
        return;

    while (const dirent* entry = ::readdir (directory))
    {
        if (! xisTempName (entry->d_name))
            continue;

        const std::string path = xjoin (folder, entry->d_name);
        if (! isDead (path))
            continue;

        if (! XUtility::XisHeldByALiveWrite (File (xpathText (path))) && ::unlink (path.c_str()) == 0)
            XLogger::Xlog (XLogLevelWarning, C_logPrefix + ("removed the temporary file of a write that died: " + xpathText (path)));
    }
    ::closedir (directory);
}

// The file this write made: removed, its descriptor closed, unless it took the target's name.
class XMadeFile
{
public:
    XMadeFile (std::string filePath, int fileDescriptor) : path (std::move (filePath)), descriptor (fileDescriptor) {}
    ~XMadeFile()
    {
        if (! kept)
            ::unlink (path.c_str());
        ::close (descriptor);
    }
    void Xkeep() noexcept { kept = true; }

    const std::string path;
    const int descriptor;

private:
    bool kept = false;

    JUCE_DECLARE_NON_COPYABLE (XMadeFile)
};

int xcreate (const std::string& path, mode_t mode)
{
    int descriptor;
    do
        descriptor = ::open (path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}
} // namespace

//==============================================================================
bool XUtility::XisHeldByALiveWrite (const File& file)
{
    // A live write holds its file locked from the moment it made it.
    const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    const bool held = ::flock (descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close (descriptor);
    return held;
}

bool XUtility::XcreateNewFile (const File& file, bool ownerOnly)
{
    const int descriptor = xcreate (file.getFullPathName().toStdString(),
                                    ownerOnly ? (S_IRUSR | S_IWUSR) : (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH));
    if (descriptor < 0)
        return false;

    ::close (descriptor);
    return true;
}

bool XUtility::XwriteFileThroughTemp (const File& target, const std::function<bool (FileOutputStream&)>& writer,
                                      bool ownerOnly, const std::function<bool()>& beforeReplace)
{
    XFileWriteOptions options;
    options.ownerOnly = ownerOnly;
    options.beforeReplace = beforeReplace;
    return XwriteFile (target, writer, options) == XFileWriteResult::written;
}

XUtility::XFileWriteResult XUtility::XwriteFile (const File& requested, const std::function<bool (FileOutputStream&)>& writer,
                                                 const XFileWriteOptions& options)
{
    if (requested == File())
        return XFileWriteResult::refusedTarget;

    const std::string requestedPath = requested.getFullPathName().toStdString();
    XResolvedTarget target;
    std::string madePath;
    int descriptor = -1;
    int error = 0;

    // A working file is made at its own name when the name is free: nothing to rename, nothing
    // to sync. Anything there (a leftover, a link) has it written as any file is, unsynced.
    const bool inPlace = options.workingFile && [&]
    {
        madePath = target.path = requestedPath;
        descriptor = xcreate (madePath, options.ownerOnly ? (S_IRUSR | S_IWUSR) : (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH));
        error = errno;
        return descriptor >= 0 || error != EEXIST;
    }();

    String refusal;
    if (! inPlace && ! xresolveTarget (requestedPath, target, refusal))
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + refusal);
        return XFileWriteResult::refusedTarget;
    }

    const std::string folder = xfolderOf (target.path);
    struct stat folderInfo {};
    if (descriptor < 0 && (::stat (folder.c_str(), &folderInfo) != 0 || ! S_ISDIR (folderInfo.st_mode)))
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + ("no folder " + xpathText (folder) + " for " + xpathText (target.path)));
        return XFileWriteResult::refusedTarget;
    }

    // While it is written the file is its owner's alone; it takes its final permissions just
    // before it takes the target's name.
    const mode_t finalMode = target.exists ? (options.ownerOnly ? (target.mode & S_IRWXU) : target.mode)
                                           : (options.ownerOnly ? (S_IRUSR | S_IWUSR) : 0);
    const mode_t createMode = options.ownerOnly || target.exists ? (S_IRUSR | S_IWUSR)
                                                                 : (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);

    if (! inPlace)
    {
        xsweepDeadTemps (folder, xnameOf (target.path));
        const std::string name = xnameOf (target.path);
        for (int tries = 0; descriptor < 0 && tries < C_maxNameTries; ++tries)
        {
            madePath = xjoin (folder, xtempName (name, xnextUnique()));
            descriptor = xcreate (madePath, createMode);
            error = errno;
            if (descriptor < 0 && error != EEXIST)
                break;
        }
    }

    if (descriptor < 0)
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + ("cannot create " + xpathText (madePath) + ": " + xerrorText (error)));
        return XFileWriteResult::notCreated;
    }

    // Every way out but the rename removes the file, a writer that throws included. The lock
    // tells a later write's sweep that this file is alive.
    XMadeFile made (madePath, descriptor);
    if (! inPlace)
        ::flock (descriptor, LOCK_EX | LOCK_NB);

    int64 expected = -1;
    {
        XCheckedFileOutputStream out (descriptor);
        if (! out.openedOk())
        {
            XLogger::Xlog (XLogLevelError, C_logPrefix + ("cannot open " + xpathText (madePath) + ": "
                                                          + out.getStatus().getErrorMessage()));
            return XFileWriteResult::notCreated;
        }

        if (writer != nullptr && ! writer (out))
            return XFileWriteResult::notWritten;

        expected = out.XgetExpectedSize();
    }

    // The stream has closed: its last bytes went out then, and a write cut short by a full disk
    // shows only in the size.
    struct stat info {};
    const bool statted = ::fstat (descriptor, &info) == 0;
    if (expected < 0 || ! statted || (int64) info.st_size != expected)
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + xpathText (madePath) + " holds " + String (statted ? (int64) info.st_size : (int64) -1)
                                           + (expected >= 0 ? " of " + String (expected) + " bytes" : String (" bytes after a refused write")));
        return XFileWriteResult::incomplete;
    }

    // The bytes reach the disk before the name does, so a crash cannot leave an empty target.
    if (options.durable && ! options.workingFile && ::fsync (descriptor) != 0)
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + ("cannot sync " + xpathText (madePath) + ": " + xerrorText (errno)));
        return XFileWriteResult::incomplete;
    }

    if (finalMode != 0 && ::fchmod (descriptor, finalMode) != 0)
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + ("cannot give " + xpathText (madePath) + " the target's permissions: " + xerrorText (errno)));
        return XFileWriteResult::incomplete;
    }

    if (inPlace)
    {
        made.Xkeep();
        return XFileWriteResult::written;
    }

    if (options.beforeReplace != nullptr && ! options.beforeReplace())
        return XFileWriteResult::notReplaced;

    // One rename replaces the target: readers find the old file or the new one, and of two
    // writes the later rename wins.
    if (std::rename (madePath.c_str(), target.path.c_str()) != 0)
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + ("cannot rename " + xpathText (madePath) + " over " + xpathText (target.path)
                                                      + ": " + xerrorText (errno)));
        return XFileWriteResult::notReplaced;
    }

    made.Xkeep();
    return XFileWriteResult::written;
}

bool XUtility::XreplaceFileWithTemp (const File& temp, const File& target)
{
    const std::string tempPath = temp.getFullPathName().toStdString();

    // The bytes reach the disk before the name does, so a crash cannot leave an empty target.
    const int syncDescriptor = ::open (tempPath.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = syncDescriptor >= 0 && ::fsync (syncDescriptor) == 0;

    if (syncDescriptor >= 0)
        ::close (syncDescriptor);

    // One rename replaces the target (a link there is replaced, never followed).
    if (synced && ! target.isDirectory() && std::rename (tempPath.c_str(), target.getFullPathName().toRawUTF8()) == 0)
        return true;

    ::unlink (tempPath.c_str());
    return false;
}
