#pragma once
// Handing a link to the desktop: the desktop's handler for it, started without a shell, the link
// as one argument. Tests replace the handler.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// True for the addresses a web browser or a mail program serves: the schemes http, https, ftp
/// and mailto, in any letter case.
///   IsWebOrMailLink("HTTP://x") == true;  IsWebOrMailLink("file:///etc/passwd") == false
bool IsWebOrMailLink(std::string_view link);

/// Opens `link` (Windows-1252, as written in the page) with the desktop's handler.
/// False when there is no handler for it or it could not be started, and for every link that is
/// no web or mail address: a local file or a scheme some installed program registered never
/// leaves the program, whatever handler is installed.
bool ShellOpen(const std::string& link);

using ShellOpenHandler = std::function<bool(const std::string& link)>;
/// Replaces the desktop hand-off (tests); an empty function restores it.
void SetShellOpenHandler(ShellOpenHandler handler);

} // namespace platform
