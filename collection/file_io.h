#pragma once
// Reading a file whole through one descriptor, closed by the destructor on every path.
// Internal to the collection library.

#include <cstddef>
#include <string>
#include <string_view>

namespace collection::detail {

class InputFile {
  public:
    /// Opens `fileSystemPath` for reading. A file that is missing, cannot be opened or is not a
    /// regular file throws FileOpenError(displayPath). `displayPath` must outlive the object.
    InputFile(const char* fileSystemPath, std::string_view displayPath);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    /// The size taken when the file was opened.
    std::size_t Size() const { return m_size; }
    /// Reads up to `n` bytes into `dst`, stopping early only at the end of the file; returns the
    /// count read. A read error throws FileOpenError(displayPath).
    std::size_t Read(char* dst, std::size_t n);

  private:
    int m_fd = -1;
    std::size_t m_size = 0;
    std::string_view m_displayPath;
};

/// "\" -> "/" into `out`, reusing its storage.
void AssignFileSystemPath(std::string& out, std::string_view path);

} // namespace collection::detail
