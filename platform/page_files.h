#pragma once
// Where a page meets the file system, on the file system's own bytes (a folder named in Latin-1,
// "Enciclop\xE9dia", passes unchanged): the page's folder, its links made into file names, and
// the rule for what a page may load as a picture or a style sheet.
//
//   FolderOf("/x/dados/a\\3f\\p.htm") == "/x/dados/a\\3f\\"     CleanPathBytes("/a/b/../c/./d") == "/a/c/d"
//   ResolveLink("/x/dados/a/", "..\\b\\p.htm") == "/x/dados/b/p.htm"  LowerExtension("a\\B.HTM") == "htm"

#include <QByteArray>
#include <QImage>
#include <QUrl>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string FolderOf(const std::string& path);
std::string CleanPathBytes(std::string_view path);
/// `path` made absolute against the working folder and cleaned.
std::string AbsolutePathBytes(const std::string& path);
/// A file address that carries the path's bytes percent-encoded.
QUrl FileUrl(const std::string& absolutePath);
/// The file-system bytes of a local address's path.
std::string PathBytesOf(const QUrl& url);
/// `file` (a link's file part) taken relative to `folder`, in the file system's form.
std::string ResolveLink(const std::string& folder, const std::string& file);
/// "" when the last path segment has no dot.
std::string LowerExtension(const std::string& file);

/// The bytes of a page's picture or style sheet: local file addresses and names relative to
/// `pageFolder` (absolute, ending in "/"; "" for none), regular files of at most `maxBytes`;
/// nothing for every other address (qrc:, web, data:) or file (pipes, devices, larger files).
std::optional<QByteArray> ReadPageResource(const QUrl& name, const std::string& pageFolder, std::size_t maxBytes);

/// What stands where a page's picture is refused or missing.
const QImage& RefusedPicture();

} // namespace platform
