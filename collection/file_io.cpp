#include "collection/file_io.h"

#include "collection/errors.h"
#include "collection/folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include <dirent.h>

#include <fcntl.h>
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

void AssignFileSystemPath(std::string& out, std::string_view path) {
    out.assign(path);
    for (char& c : out) {
        if (c == '\\') {
            c = '/';
        }
    }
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

/// What the temporaries of a write are called: the target's name, this marker, six random
/// letters or digits.
constexpr const char* kTempMarker = ".tmp-";

bool IsTempNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

/// Removes what a write that was killed before its rename left beside `target`: files named
/// like its temporaries (name + ".tmp-" + six letters or digits), still private (mode 0600,
/// which the write changes only right before the rename) and owned by this user. The marker in
/// the name keeps a user's own "page.html.backup" out of reach.
void RemoveLeftoverTemporaries(const std::string& target) {
    const auto [folder, name] = SplitFolder(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const std::string prefix = name + kTempMarker;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName(entry->d_name);
        if (entryName.size() != prefix.size() + 6 || entryName.substr(0, prefix.size()) != prefix ||
            !std::all_of(entryName.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entryName.end(),
                         IsTempNameChar)) {
            continue;
        }
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            (st.st_mode & 07777) == 0600 && st.st_uid == ::geteuid()) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

/// Writes `bytes` over the existing file `target` itself, for a folder that takes no new file.
/// Only a regular file of one name is written, never through a symbolic link and never a pipe
/// or a device (the open does not wait for a reader). The space is reserved before the first
/// old byte is touched, so a full disk fails with the old page intact; the file is cut to the
/// new length only after everything is written.
bool WriteInPlace(const std::string& target, std::string_view bytes) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
    if (ok && !bytes.empty()) {
        ok = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size())) == 0;
    }
    ok = ok && WriteAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

} // namespace

void WriteWholeFile(std::string_view path, std::string_view bytes) {
    const std::string target = ToFileSystemPath(path);
    // A file that may not be written stays as it is, as it would for a write in place.
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        throw FileCreateError(std::string(path));
    }
    RemoveLeftoverTemporaries(target);
    std::string temp = target + kTempMarker + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        // A folder that takes no new file may still hold a writable page: write it in place.
        if (!(exists && (errno == EACCES || errno == EPERM) && WriteInPlace(target, bytes))) {
            throw FileCreateError(std::string(path));
        }
        return;
    }
    bool ok = WriteAll(fd, bytes);
    // mkostemp makes the file private; give it the mode a newly created file would have,
    // or the mode of the file it replaces.
    mode_t mode;
    if (exists && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ok = ok && ::fchmod(fd, mode) == 0;
    ok = (::close(fd) == 0) && ok;
    // The rename replaces a symbolic link itself, never the file it points to.
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        throw FileCreateError(std::string(path));
    }
}

} // namespace collection
