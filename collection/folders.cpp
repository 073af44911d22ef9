#include "collection/folders.h"

#include "collection/file_io.h"

namespace collection {

namespace {

DataFolders g_folders;

} // namespace

DataFolders DataFoldersFor(std::string_view executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    std::string folder(slash == std::string_view::npos ? std::string_view() : executablePath.substr(0, slash + 1));
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    DataFolders folders;
    folders.pathOutput = folder + "output/";
    folders.pathDados = folders.pathOutput + "dados/";
    return folders;
}

void SetDataFolders(std::string_view executablePath) {
    g_folders = DataFoldersFor(executablePath);
}

const DataFolders& CurrentDataFolders() {
    return g_folders;
}

std::string ToFileSystemPath(std::string_view path) {
    std::string out;
    detail::AssignFileSystemPath(out, path);
    return out;
}

} // namespace collection
