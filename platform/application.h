#pragma once
// The application object: title, processing of pending messages, and the default error box
// through which every handler's failure goes, so that no exception crosses Qt's event loop.
// The widgets raise their events plainly; each form wraps every handler it binds in Guard, or
// in Silent where the handler must fail without a message (and for anything run while painting).
//
//   DefaultErrorText("Cannot open file /x/a.txt")      == "Cannot open file /x/a.txt."
//   DefaultErrorText("List index out of bounds (3)")    == "List index out of bounds (3)"
// ("." is appended only when the last byte sorts after "." by byte value.)

#include <QWidget>

#include <exception>
#include <string>
#include <utility>

namespace platform {

class TApplication {
  public:
    /// The edition's title (Windows-1252), set once before any form is created.
    static void SetTitle(const std::string& title);
    static const std::string& Title();
    static QString TitleText(); // the title as a QString

    /// Installs Qt's own Brazilian Portuguese translations, whatever the user's locale, so that
    /// the dialogs and messages Qt draws (the save and print dialogs, the message boxes' buttons)
    /// speak the program's language. Needs the application object; false when Qt's translation
    /// files are not installed, and Qt's dialogs then stay in English.
    static bool InstallQtTranslations();

    /// Handles every event already queued (paints included) and returns at once.
    static void ProcessMessages();

    /// The class library's default handler: a message box captioned with the title, error icon,
    /// one OK button, the exception's message by the "." rule.
    static void ShowException(const std::exception& error, QWidget* owner = nullptr);
    static void ShowUnknownException(QWidget* owner = nullptr);

    /// Runs `f`; a failure that leaves it reaches the default error box. True when `f` ran to its
    /// end.
    template <class F> static bool Guard(F&& f, QWidget* owner = nullptr) {
        try {
            std::forward<F>(f)();
            return true;
        } catch (const std::exception& e) {
            ShowException(e, owner);
        } catch (...) {
            ShowUnknownException(owner);
        }
        return false;
    }

    /// Runs `f`; every failure ends it silently.
    template <class F> static void Silent(F&& f) noexcept {
        try {
            std::forward<F>(f)();
        } catch (...) {
        }
    }
};

/// The message of the default error box (Windows-1252 bytes in, bytes out).
std::string DefaultErrorText(std::string message);

} // namespace platform
