#include "collection/file_io.h"

#include "collection/errors.h"
#include "collection/folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include <cstdint>
#include <random>

#include <dirent.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace collection {

namespace detail {

InputFile::InputFile(const char* fileSystemPath, std::string_view displayPath) : m_displayPath(displayPath) {
    // O_NONBLOCK so that a FIFO in place of a file cannot hang the open; it changes nothing
    // for regular files.
    m_fd = ::open(fileSystemPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        throw FileOpenError(std::string(displayPath));
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        throw FileOpenError(std::string(displayPath));
    }
    m_size = static_cast<std::size_t>(st.st_size);
}

InputFile::~InputFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::size_t InputFile::TakeSize() {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        throw FileOpenError(std::string(m_displayPath));
    }
    m_size = static_cast<std::size_t>(st.st_size);
    return m_size;
}

std::size_t InputFile::Read(char* dst, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(m_fd, dst + done, n - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileOpenError(std::string(m_displayPath));
        }
        if (got == 0) {
            break; // the file shrank since its size was taken
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace detail

bool FileExists(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    const std::string fsPath = ToFileSystemPath(path);
    struct stat st {};
    return ::stat(fsPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ReadWholeFile(std::string_view path) {
    const std::string fsPath = ToFileSystemPath(path);
    detail::InputFile file(fsPath.c_str(), path);
    std::string bytes(file.Size(), '\0');
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}

namespace {

/// A pipe or a device is not even opened (opening some devices acts on them); the open checks
/// again, without waiting, for what changed in between.
void RequireRegularFile(const std::string& fsPath, std::string_view path) {
    struct stat st {};
    if (::stat(fsPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        throw FileOpenError(std::string(path));
    }
}

/// Reads the file into `read` up to its end or up to `maxBytes + 1` bytes, whichever comes
/// first. Read to the end, not to the size taken: a file may grow meanwhile, and some (under
/// /proc) give a size of 0 whatever they hold. One byte more than the limit tells a larger file.
void ReadUpTo(detail::InputFile& file, std::size_t maxBytes, std::string& read) {
    std::size_t want = std::min(file.Size(), maxBytes) + 1;
    for (;;) {
        const std::size_t at = read.size();
        read.resize(at + want);
        const std::size_t got = file.Read(read.data() + at, want);
        read.resize(at + got);
        if (read.size() > maxBytes || got < want) {
            return; // past the limit, or the end of the file
        }
        want = std::min<std::size_t>(64 * 1024, maxBytes + 1 - read.size());
    }
}

} // namespace

bool ReadWholeFileUpTo(std::string_view path, std::size_t maxBytes, std::string& bytes) {
    const std::string fsPath = ToFileSystemPath(path);
    RequireRegularFile(fsPath, path);
    detail::InputFile file(fsPath.c_str(), path);
    if (file.Size() > maxBytes) {
        return false;
    }
    std::string read;
    ReadUpTo(file, maxBytes, read);
    if (read.size() > maxBytes) {
        return false;
    }
    bytes = std::move(read);
    return true;
}

bool ReadFileStart(std::string_view path, std::size_t maxBytes, std::string& bytes) {
    const std::string fsPath = ToFileSystemPath(path);
    RequireRegularFile(fsPath, path);
    detail::InputFile file(fsPath.c_str(), path);
    std::string read;
    ReadUpTo(file, maxBytes, read);
    const bool whole = read.size() <= maxBytes;
    read.resize(std::min(read.size(), maxBytes));
    bytes = std::move(read);
    return whole;
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (put < 0) {
            if (errno != EINTR) {
                return false;
            }
        } else {
            done += static_cast<std::size_t>(put);
        }
    }
    return true;
}

/// "/x/output/search.html" -> {"/x/output/", "search.html"}; "page" -> {"./", "page"}.
std::pair<std::string, std::string> SplitFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {"./", path};
    }
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// A write's temporary is named by itself, not after its target, so that every valid target name
// works however long: ".writing-", 16 random hex digits, "-", 8 hex digits that check them, and
// ".tmp". While its write lasts the writer holds an exclusive lock on it; a file with such a
// name, checked digits and no holder is a leftover of a write that was killed.
constexpr std::string_view kTempPrefix = ".writing-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempRandomDigits = 16;
constexpr std::size_t kTempCheckDigits = 8;
constexpr std::size_t kTempNameSize =
    kTempPrefix.size() + kTempRandomDigits + 1 + kTempCheckDigits + kTempSuffix.size();

std::uint32_t TempCheck(std::string_view randomDigits) {
    std::uint32_t hash = 2166136261u; // FNV-1a, seeded with a tag of this writer
    for (const char c : std::string_view("collection whole-file writer:")) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    for (const char c : randomDigits) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

std::string Hex(std::uint64_t value, std::size_t digits) {
    std::string text(digits, '0');
    for (std::size_t i = digits; i-- > 0; value >>= 4) {
        text[i] = "0123456789abcdef"[value & 0xF];
    }
    return text;
}

std::string NewTempName() {
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        random = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    }
    const std::string digits = Hex(random, kTempRandomDigits);
    return std::string(kTempPrefix) + digits + "-" + Hex(TempCheck(digits), kTempCheckDigits) +
           std::string(kTempSuffix);
}

bool IsTempName(std::string_view name) {
    if (name.size() != kTempNameSize || name.substr(0, kTempPrefix.size()) != kTempPrefix ||
        name.substr(name.size() - kTempSuffix.size()) != kTempSuffix) {
        return false;
    }
    const std::string_view digits = name.substr(kTempPrefix.size(), kTempRandomDigits);
    const std::string_view check = name.substr(kTempPrefix.size() + kTempRandomDigits + 1, kTempCheckDigits);
    const auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    return name[kTempPrefix.size() + kTempRandomDigits] == '-' && std::all_of(digits.begin(), digits.end(), isHex) &&
           check == Hex(TempCheck(digits), kTempCheckDigits);
}

/// Removes, from `folder`, what writes that were killed before their rename left there: files
/// with a temporary's name (its check digits right), regular, of one name, owned by this user,
/// and locked by no live writer. The lock is taken before the removal and held through it, so a
/// writer that is still starting finds its file gone and makes another.
void RemoveLeftoverTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTempName(entry->d_name)) {
            continue;
        }
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_nlink != 1 || st.st_uid != ::geteuid()) {
            continue;
        }
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat held {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == held.st_dev &&
            st.st_ino == held.st_ino) {
            ::unlinkat(dirFd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

/// A new, private temporary in `folder`, locked while it lives: `fd` to write it, `lockFd` (the
/// same open file) to hold the lock past the close of `fd` until the rename is done.
struct Temporary {
    std::string path;
    int fd = -1;
    int lockFd = -1;
};

/// False, with errno set, when the folder takes no new file.
bool CreateTemporary(const std::string& folder, Temporary& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.path = folder + NewTempName();
        const int fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        // Where the file system keeps no locks, no other writer can lock this file either, and
        // so none takes it for a leftover.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd); // taken for a leftover between its creation and the lock: make another
            continue;
        }
        temp.lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (temp.lockFd < 0) {
            const int error = errno;
            ::unlink(temp.path.c_str());
            ::close(fd);
            errno = error;
            return false;
        }
        temp.fd = fd;
        return true;
    }
    errno = EEXIST;
    return false;
}

/// Follows the symbolic links at `path` to the name they end at, which may not exist yet (a
/// dangling link names the file to create). False for a loop or a link that cannot be read.
bool ResolveLinks(std::string& path) {
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            return errno == ENOENT;
        }
        if (!S_ISLNK(st.st_mode)) {
            return true;
        }
        std::string link(static_cast<std::size_t>(st.st_size) + 1, '\0');
        ssize_t n = 0;
        for (;;) {
            n = ::readlink(path.c_str(), link.data(), link.size());
            if (n < 0 || n == 0) {
                return false;
            }
            if (static_cast<std::size_t>(n) < link.size()) {
                break;
            }
            link.resize(link.size() * 2); // the link changed since its size was taken
        }
        link.resize(static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : SplitFolder(path).first + link;
    }
    return false;
}

/// Writes `bytes` over the existing file `target` itself: for a folder that takes no new file,
/// and for a file with other names, which must all show the new content. Only a regular file is
/// written, never through a symbolic link and never a pipe or a device (the open does not wait
/// for a reader); unless `otherNamesAllowed`, only one of a single name. The space is reserved
/// before the first old byte is touched, so a full disk fails with the old content intact; the
/// file is cut to the new length only after everything is written.
bool WriteInPlace(const std::string& target, std::string_view bytes, bool otherNamesAllowed) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (otherNamesAllowed || st.st_nlink == 1);
    if (ok && !bytes.empty()) {
        ok = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size())) == 0;
    }
    ok = ok && WriteAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

enum class Links { Replace, Follow };

/// The writer of both kinds of target; `shownPath` names the file in the error.
void WriteFile(std::string target, std::string_view bytes, Links links, std::string_view shownPath) {
    const bool chosen = links == Links::Follow;
    if (chosen && !ResolveLinks(target)) {
        throw FileCreateError(std::string(shownPath));
    }
    // A file that may not be written stays as it is, as it would for a write in place.
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        throw FileCreateError(std::string(shownPath));
    }
    if (chosen && exists) {
        // A chosen file is a regular file; pipes, devices and folders are left alone. Other names
        // of it must show the new content too, so it is written in place.
        if (!S_ISREG(st.st_mode) || (st.st_nlink > 1 && !WriteInPlace(target, bytes, true))) {
            throw FileCreateError(std::string(shownPath));
        }
        if (st.st_nlink > 1) {
            return;
        }
    }
    const std::string folder = SplitFolder(target).first;
    RemoveLeftoverTemporaries(folder);
    Temporary temp;
    if (!CreateTemporary(folder, temp)) {
        // A folder that takes no new file may still hold a writable page: write it in place.
        if (!(exists && (errno == EACCES || errno == EPERM) && WriteInPlace(target, bytes, false))) {
            throw FileCreateError(std::string(shownPath));
        }
        return;
    }
    bool ok = WriteAll(temp.fd, bytes);
    // The temporary is private; give it the mode a newly created file would have, or the mode
    // of the file it replaces.
    mode_t mode;
    if (exists && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ok = ok && ::fchmod(temp.fd, mode) == 0;
    ok = (::close(temp.fd) == 0) && ok;
    // The rename replaces a symbolic link itself, never the file it points to.
    ok = ok && ::rename(temp.path.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.path.c_str());
    }
    ::close(temp.lockFd);
    if (!ok) {
        throw FileCreateError(std::string(shownPath));
    }
}

} // namespace

void WriteWholeFile(std::string_view path, std::string_view bytes) {
    WriteFile(ToFileSystemPath(path), bytes, Links::Replace, path);
}

void WriteChosenFile(const std::string& fileSystemPath, std::string_view bytes) {
    WriteFile(fileSystemPath, bytes, Links::Follow, fileSystemPath);
}

} // namespace collection
