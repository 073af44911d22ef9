#pragma once
// The two data folders, and where a stored path meets the file system.
//
//   DataFoldersFor("/opt/q/quarvelo") -> { "/opt/q/output/", "/opt/q/output/dados/" }
//
// Page paths are stored with backslashes ("a\3f\0123...ef"); every file name is made by plain
// concatenation (pathDados + page path + ".txt"), and the functions below are the one place
// that turns the backslashes into "/" where the name meets the file system: file_io.h's
// readers, the search's twin paths and the view's resources all call them.

#include <string>
#include <string_view>

namespace collection {

struct DataFolders {
    std::string pathOutput; // executable folder + "output/"
    std::string pathDados;  // pathOutput + "dados/"
};

DataFolders DataFoldersFor(std::string_view executablePath);

/// "\" -> "/", nothing else changes: ToFileSystemPath("output\\dados\\a\\3f") == "output/dados/a/3f".
std::string ToFileSystemPath(std::string_view path);

/// The same, in place, so that a buffer kept from name to name is reused.
void MakeFileSystemPath(std::string& path);

} // namespace collection
