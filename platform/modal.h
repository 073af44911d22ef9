#pragma once
// The seam for every modal window: message boxes, the save dialog, the print dialog and the
// program's own modal forms.
// The program calls Modal(); tests install a host of their own that answers at once, so no test
// ever waits on a nested event loop.

#include <QString>
#include <QStringList>
#include <QWidget>

class QDialog;

#include <string>

class QPrinter;

namespace platform {

enum class MessageIcon { Information, Error };

struct SaveDialogRequest {
    QString filter;      // "Arquivo HTML|*.html|Arquivo Texto|*.txt"
    QString defaultExt;  // ".html"
    int filterIndex = 1; // 1-based, in and out
    QString fileName;    // in and out: the last chosen full path
};

struct PrintDialogRequest {
    int minPage = 0;
    int maxPage = 0;
    int fromPage = 0; // in and out
    int toPage = 0;   // in and out
    int copies = 1;   // out
};

class ModalHost {
  public:
    virtual ~ModalHost() = default;
    /// A task-modal message box with one OK button; returns when it is closed.
    virtual void MessageBox(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon) = 0;
    /// Runs the save dialog; true when the user confirmed a file (request updated).
    virtual bool RunSaveDialog(QWidget* owner, SaveDialogRequest& request) = 0;
    /// Runs the print dialog; true on OK (request updated, the chosen printer made current).
    virtual bool RunPrintDialog(QWidget* owner, PrintDialogRequest& request) = 0;
    /// Shows one of the program's forms modally and returns its modal result once it has
    /// closed (hidden). The real host runs the form's own modal loop.
    virtual int ShowModal(QDialog& form);
};

/// The host in use: the real Qt dialogs unless a test installed its own.
ModalHost& Modal();
/// Installs `host` (not owned); nullptr restores the real dialogs.
void SetModalHost(ModalHost* host);

/// The process's current printer: the one the print dialog configures and printing uses.
/// Created on first use (needs the application object).
QPrinter& CurrentPrinter();
/// Whether CurrentPrinter() has been made: making it asks the print system for its printers.
bool CurrentPrinterMade();

/// A filter in the class library's form as Qt's name filters, one per file type:
///   QtNameFilters("Arquivo HTML|*.html|Arquivo Texto|*.txt")
///       == {"Arquivo HTML (*.html)", "Arquivo Texto (*.txt)"}
///   QtNameFilters("Paginas|*.htm;*.html") == {"Paginas (*.htm *.html)"}
/// A description without a pattern is dropped.
QStringList QtNameFilters(const QString& filter);

} // namespace platform
