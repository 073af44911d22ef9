// GIO first: its headers use "signals" as a name, which Qt's headers define as a macro.
#include <gio/gio.h>

#include "platform/shell.h"

#include "platform/cp1252.h"

#include <string_view>
#include <utility>

namespace platform {

namespace {

ShellOpenHandler& handlerOverride() {
    static ShellOpenHandler handler;
    return handler;
}

// The desktop's default handler for the link's scheme, launched by GIO. The link goes to it as
// one URI; no shell ever sees it.
bool openWithDesktop(const std::string& link) {
    const QByteArray uri = FromCp1252(link).toUtf8();
    const char* scheme = g_uri_peek_scheme(uri.constData()); // interned, lower case
    if (scheme == nullptr) {
        return false;
    }
    GAppInfo* handler = g_app_info_get_default_for_uri_scheme(scheme);
    if (handler == nullptr) {
        return false;
    }
    g_object_unref(handler);
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_default_for_uri(uri.constData(), nullptr, &error);
    if (error != nullptr) {
        g_error_free(error);
    }
    return launched != FALSE;
}

} // namespace

bool IsWebOrMailLink(std::string_view link) {
    const auto colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    std::string scheme;
    for (const char c : link.substr(0, colon)) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return false;
        }
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto";
}

bool ShellOpen(const std::string& link) {
    if (!IsWebOrMailLink(link)) {
        return false;
    }
    const ShellOpenHandler& handler = handlerOverride();
    return handler ? handler(link) : openWithDesktop(link);
}

void SetShellOpenHandler(ShellOpenHandler handler) {
    handlerOverride() = std::move(handler);
}

} // namespace platform
