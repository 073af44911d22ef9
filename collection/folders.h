#pragma once
// The two data folders and the file access the collection needs.
//
//   DataFoldersFor("/opt/q/quarvelo") -> { "/opt/q/output/", "/opt/q/output/dados/" }
//
// Page paths are stored with backslashes ("a\3f\0123...ef"); every file name is made by plain
// concatenation (pathDados + page path + ".txt") and only ToFileSystemPath turns the
// backslashes into "/" where the name meets the file system.

#include <string>
#include <string_view>

namespace collection {

struct DataFolders {
    std::string pathOutput; // executable folder + "output/"
    std::string pathDados;  // pathOutput + "dados/"
};

DataFolders DataFoldersFor(std::string_view executablePath);

/// Sets the process-wide folders once, at the main window's creation.
void SetDataFolders(std::string_view executablePath);
const DataFolders& CurrentDataFolders();

/// "\" -> "/", nothing else changes.
std::string ToFileSystemPath(std::string_view path);

// FileExists, ReadWholeFile and WriteWholeFile take file names as built (stored backslashes
// allowed) and pass them through ToFileSystemPath; errors quote the name as given.

/// True only for an existing regular file (not a folder); false for "".
bool FileExists(std::string_view path);

/// The whole file, read with one read of the size taken when it was opened.
/// A file that is missing, cannot be opened or read, or is no regular file (a folder, a FIFO)
/// throws FileOpenError(path).
std::string ReadWholeFile(std::string_view path);

/// Replaces the file's content with `bytes`. The bytes go to a temporary file beside it that
/// is renamed over the target, so a failed write never leaves a half-written file in its
/// place. Failure throws FileCreateError(path).
void WriteWholeFile(std::string_view path, std::string_view bytes);

} // namespace collection
