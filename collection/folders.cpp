/*
 * Derives the output and data folders from the executable's path, and turns stored backslash paths
 * into slash paths for the file system.
 */
#include "collection/folders.h"

#include <algorithm>

namespace collection {

DataFolders DataFoldersFor(std::string_view executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    std::string folder(slash == std::string_view::npos ? std::string_view() : executablePath.substr(0, slash + 1));
    // With no slash in the path the folder is empty and becomes "/", so DataFoldersFor("q") gives
    // "/output/" and "/output/dados/".
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    DataFolders folders;
    folders.pathOutput = folder + "output/";
    folders.pathDados = folders.pathOutput + "dados/";
    return folders;
}

std::string ToFileSystemPath(std::string_view path) {
    std::string out(path);
    MakeFileSystemPath(out);
    return out;
}

void MakeFileSystemPath(std::string& path) {
    std::replace(path.begin(), path.end(), '\\', '/');
}

} // namespace collection
