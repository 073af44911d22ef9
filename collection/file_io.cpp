#include "collection/file_io.h"

#include "collection/errors.h"
#include "collection/folders.h"

#include <cerrno>
#include <cstdlib>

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

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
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

} // namespace

void WriteWholeFile(std::string_view path, std::string_view bytes) {
    const std::string target = ToFileSystemPath(path);
    // A file that may not be written stays as it is, as it would for a write in place.
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        throw FileCreateError(std::string(path));
    }
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        // A folder that takes no new file may still hold a writable target: write it in place.
        const int direct =
            exists && (errno == EACCES || errno == EPERM) ? ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC) : -1;
        const bool ok = direct >= 0 && WriteAll(direct, bytes);
        if (direct >= 0 && ::close(direct) != 0) {
            throw FileCreateError(std::string(path));
        }
        if (!ok) {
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
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        throw FileCreateError(std::string(path));
    }
}

} // namespace collection
