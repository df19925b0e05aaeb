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
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

// The state of one write. Named, not anonymous: the pieces of a write that comes in pieces
// (XUtility::XFileInPieces, declared in a header) keep it as their base.
namespace XFileWriterParts
{
// The file a write of `requested` replaces, and what it is now. A link is followed only when
// this program's user owns it, and so for each link on the way (with followLinks false, never:
// the link itself is replaced); the folders of each path are left to the system.
struct XResolvedTarget
{
    std::string path;
    bool exists = false;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// The file one write made, from its making to its rename: removed, its descriptor closed, unless
// it took the target's name.
struct XMadeFile
{
    XMadeFile() = default;
    ~XMadeFile()    { Xclose(); }

    void Xclose()
    {
        if (descriptor < 0)
            return;
        if (! kept)
            ::unlink (path.c_str());
        ::close (descriptor);
        descriptor = -1;
    }

    XResolvedTarget target;
    std::string path;
    int descriptor = -1;
    // Made at the target's own name (a working file): nothing to rename.
    bool inPlace = false;
    bool kept = false;
    // The permissions it takes before it takes the target's name; 0: those it was made with.
    mode_t finalMode = 0;
    // The file whose owner, group, mode and access list it takes: the one it replaces (the
    // target as it was found), or the file open at likeDescriptor, of which it is a copy.
    XResolvedTarget like;
    int likeDescriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (XMadeFile)
};

} // namespace XFileWriterParts

namespace
{
using XFileWriterParts::XResolvedTarget;
using XFileWriterParts::XMadeFile;

constexpr const char* C_logPrefix = "XUtility::XwriteFile: ";
constexpr const char* C_tempPrefix = "temp_";
constexpr size_t C_tempPrefixLength = 5;
constexpr size_t C_uniqueDigits = 8;
constexpr size_t C_markDigits = 8;
// ".", the write's own digits, the mark.
constexpr size_t C_tempSuffixLength = 1 + C_uniqueDigits + C_markDigits;
// As the system counts them (its own limit is 40).
constexpr int C_maxLinksFollowed = 40;
constexpr int C_maxNameTries = 16;
// The extended attribute that holds a file's access list.
constexpr const char* C_accessListAttribute = "system.posix_acl_access";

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

bool xresolveTarget (const std::string& requested, bool followLinks, XResolvedTarget& target, String& refusal)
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

        if (S_ISLNK (info.st_mode) && ! followLinks)
        {
            target.path = requested;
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
        target.owner = info.st_uid;
        target.group = info.st_gid;
        return true;
    }

    refusal = xpathText (requested) + " leads through more than " + String (C_maxLinksFollowed) + " symbolic links (a loop?)";
    return false;
}

// The writer's mark: a check of everything in the name before it, seeded with the program's own
// text, so that a name of the same shape that a user gave a file of theirs carries it only by a
// chance of one in 2^32.
uint32 xmarkOf (const char* text, size_t length)
{
    uint32 hash = 2166136261u;
    const auto mix = [&hash] (unsigned char byte)
    {
        hash ^= byte;
        hash *= 16777619u;
    };
    for (const char* seed = "Korvel one writer's temporary file "; *seed != 0; ++seed)
        mix (static_cast<unsigned char> (*seed));
    for (size_t i = 0; i < length; ++i)
        mix (static_cast<unsigned char> (text[i]));
    return hash;
}

// "temp_", the name cut where its UTF-8 allows so that the whole fits NAME_MAX, ".", the digits,
// the mark.
std::string xtempName (const std::string& name, uint64 unique)
{
    size_t keep = std::min (name.size(), (size_t) NAME_MAX - C_tempPrefixLength - C_tempSuffixLength);
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char> (name[keep]) & 0xc0) == 0x80)
        --keep;

    char digits[C_uniqueDigits + 2];
    std::snprintf (digits, sizeof (digits), ".%08x", (unsigned) (uint32) unique);
    const std::string marked = C_tempPrefix + name.substr (0, keep) + digits;

    char mark[C_markDigits + 1];
    std::snprintf (mark, sizeof (mark), "%08x", (unsigned) xmarkOf (marked.data(), marked.size()));
    return marked + mark;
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

    const auto mark = (uint32) std::strtoul (name + length - C_markDigits, nullptr, 16);
    return mark == xmarkOf (name, length - C_markDigits);
}

int64 xmillisecondsOf (const timespec& time)
{
    return (int64) time.tv_sec * 1000 + (int64) (time.tv_nsec / 1000000);
}

// A write that died left this file: see XUtility::XisDeadTemp.
bool xisDeadTemp (const std::string& path, int64 deadBeforeMs)
{
    struct stat info {};
    return ::lstat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode) && info.st_uid == ::geteuid()
        && info.st_nlink == 1 && xmillisecondsOf (info.st_mtim) < deadBeforeMs && xisTempName (xnameOf (path).c_str())
        && ! XUtility::XisHeldByALiveWrite (File (xpathText (path)));
}

int64 xnowMs()
{
    return (int64) std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::system_clock::now().time_since_epoch()).count();
}

// Removes the temporary files in `folder` of writes that died, at most once per dead age and
// folder in this process.
void xsweepDeadTemps (const std::string& folder)
{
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

    const int64 deadBefore = xnowMs() - (int64) XUtility::C_deadTempAgeSeconds * 1000;
    while (const dirent* entry = ::readdir (directory))
    {
        const std::string path = xjoin (folder, entry->d_name);
        if (xisDeadTemp (path, deadBefore) && ::unlink (path.c_str()) == 0)
            XLogger::Xlog (XLogLevelWarning, C_logPrefix + ("removed the temporary file of a write that died: " + xpathText (path)));
    }
    ::closedir (directory);
}

int xcreate (const std::string& path, mode_t mode)
{
    int descriptor;
    do
        descriptor = ::open (path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

mode_t xopenMode()
{
    return S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
}

// Resolves the target and makes the write's temporary file beside it, locked: the lock tells a
// later write's sweep that the file is alive.
XUtility::XFileWriteResult xmakeTemp (const std::string& requestedPath, const XUtility::XFileWriteOptions& options, XMadeFile& made)
{
    String refusal;
    if (! xresolveTarget (requestedPath, options.followLinks, made.target, refusal))
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + refusal);
        return XUtility::XFileWriteResult::refusedTarget;
    }

    const std::string folder = xfolderOf (made.target.path);
    struct stat folderInfo {};
    if (::stat (folder.c_str(), &folderInfo) != 0 || ! S_ISDIR (folderInfo.st_mode))
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + ("no folder " + xpathText (folder) + " for " + xpathText (made.target.path)));
        return XUtility::XFileWriteResult::refusedTarget;
    }

    // A copy takes what its source has, as a replaced file keeps what it had.
    made.like = made.target;
    struct stat source {};
    if (options.takeOverFrom >= 0 && ::fstat (options.takeOverFrom, &source) == 0 && S_ISREG (source.st_mode))
    {
        made.like.exists = true;
        made.like.mode = source.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
        made.like.owner = source.st_uid;
        made.like.group = source.st_gid;
        made.likeDescriptor = options.takeOverFrom;
    }

    // While it is written the file is its owner's alone; it takes its final permissions just
    // before it takes the target's name.
    const auto& like = made.like;
    made.finalMode = like.exists ? (options.ownerOnly ? (like.mode & S_IRWXU) : like.mode)
                                 : (options.ownerOnly ? (S_IRUSR | S_IWUSR) : 0);
    const mode_t createMode = options.ownerOnly || like.exists ? (S_IRUSR | S_IWUSR) : xopenMode();

    xsweepDeadTemps (folder);
    const std::string name = xnameOf (made.target.path);
    int error = 0;
    for (int tries = 0; made.descriptor < 0 && tries < C_maxNameTries; ++tries)
    {
        made.path = xjoin (folder, xtempName (name, xnextUnique()));
        made.descriptor = xcreate (made.path, createMode);
        error = errno;
        if (made.descriptor < 0 && error != EEXIST)
            break;
    }

    if (made.descriptor < 0)
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + ("cannot create " + xpathText (made.path) + ": " + xerrorText (error)));
        return XUtility::XFileWriteResult::notCreated;
    }

    ::flock (made.descriptor, LOCK_EX | LOCK_NB);
    return XUtility::XFileWriteResult::written;
}

// The replaced file's owner, group and access list (or those of the file it copies) pass to the
// new one where this program may set them: root gives it any owner and group, a plain user a
// group it is a member of (the system refuses the rest, and the file stays this user's). A file
// that holds secrets takes no access list, neither the old file's nor the folder's default one.
void xtakeOverTarget (const XMadeFile& made, bool ownerOnly)
{
    const auto& like = made.like;
    struct stat own {};
    if (like.exists && ::fstat (made.descriptor, &own) == 0 && (own.st_uid != like.owner || own.st_gid != like.group)
        && ::fchown (made.descriptor, like.owner, like.group) != 0
        && (own.st_gid == like.group || ::fchown (made.descriptor, (uid_t) -1, like.group) != 0))
        XLogger::Xlog (XLogLevelDebug, C_logPrefix + xpathText (made.target.path) + " keeps the owner and group of this program's user: "
                                           + xerrorText (errno));

    const auto dropAccessList = [&made] { ::fremovexattr (made.descriptor, C_accessListAttribute); };
    if (ownerOnly)
    {
        dropAccessList();
        return;
    }
    if (! like.exists)
        return;

    const auto readList = [&made] (void* into, size_t size)
    {
        return made.likeDescriptor >= 0 ? ::fgetxattr (made.likeDescriptor, C_accessListAttribute, into, size)
                                        : ::getxattr (made.like.path.c_str(), C_accessListAttribute, into, size);
    };
    std::vector<char> list;
    for (int tries = 0; tries < 4; ++tries)
    {
        const ssize_t size = readList (nullptr, 0);
        if (size < 0)
        {
            // The old file had none: neither has the new one (not even the folder's default).
            if (errno == ENODATA)
                dropAccessList();
            return;
        }
        list.resize ((size_t) size);
        const ssize_t read = readList (list.data(), list.size());
        if (read >= 0)
        {
            list.resize ((size_t) read);
            if (::fsetxattr (made.descriptor, C_accessListAttribute, list.data(), list.size(), 0) != 0)
                XLogger::Xlog (XLogLevelWarning, C_logPrefix + ("cannot give " + xpathText (made.path) + " the access list of "
                                                                + (made.likeDescriptor >= 0 ? String ("the file it copies")
                                                                                            : xpathText (like.path))
                                                                + ": " + xerrorText (errno)));
            return;
        }
        if (errno != ERANGE)
            return;
    }
}

// The last steps of every write: the file's size checked on its descriptor, its bytes on the
// disk (durable), the target's owner, group, access list and mode, then the rename.
XUtility::XFileWriteResult xfinishWrite (XMadeFile& made, int64 expected, const XUtility::XFileWriteOptions& options)
{
    struct stat info {};
    const bool statted = ::fstat (made.descriptor, &info) == 0;
    if (expected < 0 || ! statted || (int64) info.st_size != expected)
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + xpathText (made.path) + " holds " + String (statted ? (int64) info.st_size : (int64) -1)
                                           + (expected >= 0 ? " of " + String (expected) + " bytes" : String (" bytes after a refused write")));
        return XUtility::XFileWriteResult::incomplete;
    }

    // The bytes reach the disk before the name does, so a crash cannot leave an empty target.
    if (options.durable && ! options.workingFile && ::fsync (made.descriptor) != 0)
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + ("cannot sync " + xpathText (made.path) + ": " + xerrorText (errno)));
        return XUtility::XFileWriteResult::incomplete;
    }

    // The owner first: a change of owner clears bits that the mode then sets again.
    xtakeOverTarget (made, options.ownerOnly);
    if (made.finalMode != 0 && ::fchmod (made.descriptor, made.finalMode) != 0)
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + ("cannot give " + xpathText (made.path) + " the target's permissions: " + xerrorText (errno)));
        return XUtility::XFileWriteResult::incomplete;
    }

    if (made.inPlace)
    {
        made.kept = true;
        return XUtility::XFileWriteResult::written;
    }

    if (options.beforeReplace != nullptr && ! options.beforeReplace())
        return XUtility::XFileWriteResult::notReplaced;

    // One rename replaces the target: readers find the old file or the new one, and of two
    // writes the later rename wins.
    if (std::rename (made.path.c_str(), made.target.path.c_str()) != 0)
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + ("cannot rename " + xpathText (made.path) + " over " + xpathText (made.target.path)
                                                      + ": " + xerrorText (errno)));
        return XUtility::XFileWriteResult::notReplaced;
    }

    made.kept = true;
    return XUtility::XFileWriteResult::written;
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

bool XUtility::XisDeadTemp (const File& file, int64 ageMs)
{
    return file != File() && xisDeadTemp (file.getFullPathName().toStdString(), xnowMs() - ageMs);
}

bool XUtility::XisWriterTempName (const String& name)
{
    return xisTempName (name.toRawUTF8());
}

File XUtility::XgetUniqueTempFile (const File& target)
{
    const std::string path = target.getFullPathName().toStdString();
    return File (xpathText (xjoin (xfolderOf (path), xtempName (xnameOf (path), xnextUnique()))));
}

bool XUtility::XcreateNewFile (const File& file, bool ownerOnly)
{
    const int descriptor = xcreate (file.getFullPathName().toStdString(), ownerOnly ? (S_IRUSR | S_IWUSR) : xopenMode());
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
    XMadeFile made;

    // A working file is made at its own name when the name is free: nothing to rename, nothing
    // to sync. Anything there (a leftover, a link) has it written as any file is, unsynced.
    if (options.workingFile)
    {
        made.path = made.target.path = requestedPath;
        made.descriptor = xcreate (made.path, options.ownerOnly ? (S_IRUSR | S_IWUSR) : xopenMode());
        const int error = errno;
        made.inPlace = made.descriptor >= 0 || error != EEXIST;
        made.finalMode = options.ownerOnly ? (S_IRUSR | S_IWUSR) : 0;
        if (made.descriptor < 0 && made.inPlace)
        {
            XLogger::Xlog (XLogLevelError, C_logPrefix + ("cannot create " + xpathText (made.path) + ": " + xerrorText (error)));
            return XFileWriteResult::notCreated;
        }
    }

    if (! made.inPlace)
    {
        const auto result = xmakeTemp (requestedPath, options, made);
        if (result != XFileWriteResult::written)
            return result;
    }

    // Every way out but the rename removes the file, a writer that throws included.
    int64 expected = -1;
    {
        XCheckedFileOutputStream out (made.descriptor);
        if (! out.openedOk())
        {
            // The stream opens the descriptor by its entry under /proc: without it there is no way in.
            if (::access ("/proc/self/fd", F_OK) != 0)
                XLogger::Xlog (XLogLevelError, C_logPrefix + ("cannot write " + xpathText (made.path)
                                                              + " through its descriptor: /proc/self/fd, by which the descriptor is opened, "
                                                                "is missing (is /proc mounted?)"));
            else
                XLogger::Xlog (XLogLevelError, C_logPrefix + ("cannot open " + xpathText (made.path) + ": "
                                                              + out.getStatus().getErrorMessage()));
            return XFileWriteResult::notCreated;
        }

        if (writer != nullptr && ! writer (out))
            return XFileWriteResult::notWritten;

        // The stream's last bytes go out when it closes: a write cut short by a full disk shows
        // only in the size.
        expected = out.XgetExpectedSize();
    }

    return xfinishWrite (made, expected, options);
}

//==============================================================================
struct XUtility::XFileInPieces::XState : XMadeFile
{
    XFileWriteOptions options;
    int64 size = 0;
};

XUtility::XFileInPieces::XFileInPieces (const File& target, const XFileWriteOptions& options)
    : state (std::make_unique<XState>())
{
    state->options = options;
    state->options.workingFile = false;
    result = target == File() ? XFileWriteResult::refusedTarget
                              : xmakeTemp (target.getFullPathName().toStdString(), state->options, *state);
    if (result != XFileWriteResult::written)
        state.reset();
}

XUtility::XFileInPieces::~XFileInPieces() = default;

bool XUtility::XFileInPieces::XisOpen() const noexcept
{
    return state != nullptr;
}

int64 XUtility::XFileInPieces::XgetSize() const noexcept
{
    return state != nullptr ? state->size : -1;
}

Time XUtility::XFileInPieces::XgetLastWriteTime() const
{
    struct stat info {};
    return state != nullptr && ::fstat (state->descriptor, &info) == 0 ? Time (xmillisecondsOf (info.st_mtim)) : Time();
}

File XUtility::XFileInPieces::XgetTempFile() const
{
    return state != nullptr ? File (xpathText (state->path)) : File();
}

bool XUtility::XFileInPieces::Xappend (const void* data, size_t count)
{
    if (state == nullptr)
        return false;

    const auto* from = static_cast<const char*> (data);
    int error = 0;
    for (size_t left = count; left > 0;)
    {
        const ssize_t written = ::write (state->descriptor, from, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            error = written < 0 ? errno : 0;
            break;
        }
        from += written;
        left -= (size_t) written;
    }

    // A full disk may take part of the bytes: the file's size tells.
    const int64 expected = state->size + (int64) count;
    struct stat info {};
    if (::fstat (state->descriptor, &info) != 0 || (int64) info.st_size != expected)
    {
        XLogger::Xlog (XLogLevelError, C_logPrefix + xpathText (state->path) + " holds " + String ((int64) info.st_size) + " of "
                                           + String (expected) + " bytes" + (error != 0 ? ": " + xerrorText (error) : String()));
        result = XFileWriteResult::incomplete;
        state.reset();
        return false;
    }

    state->size = expected;
    return true;
}

XUtility::XFileWriteResult XUtility::XFileInPieces::Xfinish()
{
    if (state == nullptr)
        return result;

    result = xfinishWrite (*state, state->size, state->options);
    state.reset();
    return result;
}
