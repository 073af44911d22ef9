#include "platform/page_files.h"

#include "collection/errors.h"
#include "collection/file_io.h"
#include "collection/folders.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

namespace platform {

/// "/x/dados/a\3f\p.htm" -> "/x/dados/a\3f\"; "p.htm" -> "".
std::string FolderOf(const std::string& path) {
    const auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

/// "/a/b/../c/./d" -> "/a/c/d", as QDir::cleanPath does, but on the file system's own bytes, so
/// that a folder name that is not UTF-8 (a Latin-1 "Enciclop\xE9dia") passes unchanged.
std::string CleanPathBytes(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (part != ".." || !absolute) {
            parts.push_back(part);
        }
    }
    std::string clean = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        clean += i == 0 ? "" : "/";
        clean += parts[i];
    }
    return clean.empty() ? std::string(".") : clean;
}

/// `path` made absolute against the working folder and cleaned, on bytes.
std::string AbsolutePathBytes(const std::string& path) {
    if (!path.empty() && path.front() == '/') {
        return CleanPathBytes(path);
    }
    return CleanPathBytes(QFile::encodeName(QDir::currentPath()).toStdString() + "/" + path);
}

/// A file address that carries the path's bytes percent-encoded: an address keeps a sequence
/// that is no UTF-8 encoded as it is, where a text path would lose it.
QUrl FileUrl(const std::string& absolutePath) {
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(absolutePath).toPercentEncoding("/"));
}

/// The file-system bytes of a local address's path.
std::string PathBytesOf(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

/// `file` (a link's file part) taken relative to `folder`, in the file system's form.
std::string ResolveLink(const std::string& folder, const std::string& file) {
    const std::string joined = (!file.empty() && file.front() == '/') ? file : folder + file;
    return CleanPathBytes(collection::ToFileSystemPath(joined));
}

/// "a\B.HTM" -> "htm"; "" when the last path segment has no dot.
std::string LowerExtension(const std::string& file) {
    const auto dot = file.find_last_of('.');
    const auto sep = file.find_last_of("/\\");
    if (dot == std::string::npos || (sep != std::string::npos && sep > dot)) {
        return {};
    }
    std::string ext = file.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return ext;
}

/// The picture shown where a page's picture is refused or missing: the text layout's own
/// "no picture" mark, or a transparent pixel where the style has none.
const QImage& RefusedPicture() {
    static const QImage picture = [] {
        QImage mark(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
        if (mark.isNull()) {
            mark = QImage(1, 1, QImage::Format_ARGB32);
            mark.fill(Qt::transparent);
        }
        return mark;
    }();
    return picture;
}

std::optional<QByteArray> ReadPageResource(const QUrl& name, const std::string& pageFolder, std::size_t maxBytes) {
    std::string local;
    if (name.isLocalFile() && name.host().isEmpty()) {
        local = PathBytesOf(name);
    } else if (name.isLocalFile()) {
        local = QFile::encodeName(name.toLocalFile()).toStdString();
    } else if (name.isRelative() && !name.path().isEmpty() && !pageFolder.empty()) {
        local = pageFolder + PathBytesOf(name);
    } else {
        return std::nullopt; // qrc:, web addresses, data: and every other scheme
    }
    if (local.find('\0') != std::string::npos) {
        return std::nullopt; // no file's name
    }
    collection::MakeFileSystemPath(local);
    local = CleanPathBytes(local);
    // Only regular files, opened without waiting: a pipe would block the page's layout for good
    // and a device would never end. What is missing, too large or unreadable is simply not shown.
    std::string bytes;
    try {
        if (!collection::ReadWholeFileUpTo(local, maxBytes, bytes)) {
            return std::nullopt;
        }
    } catch (const collection::Error&) {
        return std::nullopt;
    }
    return QByteArray::fromStdString(bytes);
}

} // namespace platform
