#pragma once
// Handing a link to the desktop: the desktop's handler for it, started without a shell, the link
// as one argument. Tests replace the handler.

#include <functional>
#include <string>

namespace platform {

/// Opens `link` (Windows-1252, as written in the page) with the desktop's handler.
/// False when there is no handler for it or it could not be started.
bool ShellOpen(const std::string& link);

using ShellOpenHandler = std::function<bool(const std::string& link)>;
/// Replaces the desktop hand-off (tests); an empty function restores it.
void SetShellOpenHandler(ShellOpenHandler handler);

} // namespace platform
