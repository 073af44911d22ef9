#pragma once
// The collection's file access: whole files read and written by name, and (internal to the
// library) the descriptor that reads them.

#include <cstddef>
#include <string>
#include <string_view>

namespace collection {

// FileExists, ReadWholeFile and WriteWholeFile take file names as built (stored backslashes
// allowed) and pass them through ToFileSystemPath; errors name the file as the file system saw
// it, every "\" as "/" (errors.h).

/// True only for an existing regular file (not a folder); false for "".
bool FileExists(std::string_view path);

/// The whole file, read with one read of the size taken when it was opened.
/// A file that is missing, cannot be opened or read, or is no regular file (a folder, a FIFO)
/// throws FileOpenError(path).
std::string ReadWholeFile(std::string_view path);

/// The same, unless the file holds more than `maxBytes`: then nothing is read and the result is
/// false (`bytes` untouched). A pipe or device in place of the file fails without being waited on.
bool ReadWholeFileUpTo(std::string_view path, std::size_t maxBytes, std::string& bytes);

/// The file's first bytes, at most `maxBytes` of them, into `bytes`; true when they are the whole
/// file. Fails as ReadWholeFileUpTo does.
bool ReadFileStart(std::string_view path, std::size_t maxBytes, std::string& bytes);

/// Replaces the file's content with `bytes`; any failure throws FileCreateError(path).
/// - An existing file that may not be written is left as it is.
/// - Otherwise the bytes go to a temporary file beside the target, which is then renamed over
///   it: a failed write leaves the old file whole and removes the temporary file. A symbolic
///   link at path is replaced, never written through. The temporaries' names do not grow with
///   the target's, so every valid name can be written.
/// - Before the write, the leftovers of killed writes in the target's folder are removed: only
///   files of a temporary's own form that no running write holds (each write locks its
///   temporary until its rename), so writers in two processes never take each other's file.
/// - When the folder takes no new file (creating one there is not permitted) but the target
///   exists and may be written, it is written in place, but only a regular file with one name,
///   reached through no link (a pipe or device fails at once): its space is reserved first, so
///   a full disk fails before an old byte changes; then it is written and cut to length (an I/O
///   error during the write can still leave it half written).
/// A write past the process's file-size limit fails like any other once the limit's signal
/// (SIGXFSZ) is caught or ignored; by default it ends the process.
void WriteWholeFile(std::string_view path, std::string_view bytes);

/// The same for a file the user chose, named as the file system names it (no "\" is turned
/// into "/"): the file that name leads to is written.
/// - A symbolic link is followed to its target (a dangling one names the file to create), and
///   the temporary goes beside that target; the link stays.
/// - A target with other names (hard links) is written in place, its space reserved first, so
///   that every name shows the new content.
/// - A target that is no regular file (a pipe, a device, a folder) fails and is left alone.
void WriteChosenFile(const std::string& fileSystemPath, std::string_view bytes);

namespace detail {

class InputFile {
  public:
    /// Opens `fileSystemPath` for reading. A file that is missing, cannot be opened or is not a
    /// regular file throws FileOpenError(displayPath), which shows it with "/" separators.
    /// `displayPath` must outlive the object.
    InputFile(const char* fileSystemPath, std::string_view displayPath);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    /// Takes the file's size now, for the read that follows (a file may change between its
    /// open and its read); Size() gives it from then on. Failure throws
    /// FileOpenError(displayPath).
    std::size_t TakeSize();
    /// The size taken last: when the file was opened, or by TakeSize.
    std::size_t Size() const { return m_size; }
    /// Reads up to `n` bytes into `dst`, stopping early only at the end of the file; returns the
    /// count read. A read error throws FileOpenError(displayPath).
    std::size_t Read(char* dst, std::size_t n);

  private:
    int m_fd = -1;
    std::size_t m_size = 0;
    std::string_view m_displayPath;
};

} // namespace detail

} // namespace collection
