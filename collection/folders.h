#pragma once
// The two data folders, and where a stored path meets the file system.
//
//   DataFoldersFor("/opt/q/quarvelo") -> { "/opt/q/output/", "/opt/q/output/dados/" }
//
// Page paths are stored with backslashes ("a\3f\0123...ef"); every file name is made by plain
// concatenation (pathDados + page path + ".txt") and only ToFileSystemPath turns the
// backslashes into "/" where the name meets the file system (file_io.h does so for every file
// it opens).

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

} // namespace collection
