#include "platform/modal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// A message quotes at most this much of a path or link: a box lays out its whole text before it
// shows, and a path of a megabyte from a hostile list would hold the window for many seconds.
constexpr qsizetype kShownMessageLength = 4096;

// The print engine's property that holds the CUPS job options, as name and value in turn
// (Qt's own key; its header is private).
constexpr auto kCupsOptions = static_cast<QPrintEngine::PrintEnginePropertyKey>(0xfe00);
// The CUPS job options that would print only some of the pages: a page range, or the odd or
// the even pages.
constexpr const char* kPageChoosingOptions[] = {"page-ranges", "page-set"};

/// Leaves the printer set to print every page: no range of its own, and none of the print
/// system's job options that choose pages.
void PrintWholeDocument(QPrinter& printer) {
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges(QPageRanges());
    QPrintEngine* engine = printer.printEngine();
    if (engine == nullptr) {
        return;
    }
    const QStringList options = engine->property(kCupsOptions).toStringList();
    QStringList kept;
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        const QString& name = options.at(i);
        const bool choosesPages = std::any_of(std::begin(kPageChoosingOptions), std::end(kPageChoosingOptions),
                                              [&name](const char* option) { return name == QLatin1String(option); });
        if (!choosesPages) {
            kept << name << options.at(i + 1);
        }
    }
    if (kept != options) {
        engine->setProperty(kCupsOptions, kept);
    }
}

/// Qt's print dialog offers CUPS's own page selection (a range, a page list, odd or even pages)
/// even when the program asks for no page range. This dialog hides that group whenever it
/// shows, with the whole document chosen in it, so that only the printer, its setup and the
/// copies are offered.
class WholeDocumentPrintDialog final : public QPrintDialog {
  public:
    using QPrintDialog::QPrintDialog;

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        if (!visible) {
            return;
        }
        if (auto* all = findChild<QAbstractButton*>(QStringLiteral("printAll"))) {
            all->setChecked(true);
        }
        if (auto* pageSet = findChild<QComboBox*>(QStringLiteral("pageSetCombo"))) {
            pageSet->setCurrentIndex(0); // all pages
        }
        if (auto* range = findChild<QWidget*>(QStringLiteral("gbPrintRange"))) {
            range->setVisible(false);
        }
    }
};

class QtModalHost final : public ModalHost {
  public:
    void MessageBox(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon) override {
        const QMessageBox::Icon qtIcon = icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information;
        QMessageBox box(qtIcon, caption, QString(), QMessageBox::Ok, owner);
        // Messages quote paths and links from the collection: shown as they are, never read as
        // markup (a picture in a path would be loaded, a link in it would be clickable).
        box.setTextFormat(Qt::PlainText);
        box.setText(text.size() > kShownMessageLength ? text.left(kShownMessageLength) + QStringLiteral("...") : text);
        // Task-modal: no window of the program takes input until the box is closed.
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }

    bool RunSaveDialog(QWidget* owner, SaveDialogRequest& request) override {
        QFileDialog dialog(owner);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // An existing file is replaced without a question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        const QStringList filters = QtNameFilters(request.filter);
        dialog.setNameFilters(filters);
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size()) {
            dialog.selectNameFilter(filters.at(request.filterIndex - 1));
        }
        QString suffix = request.defaultExt;
        if (suffix.startsWith(QLatin1Char('.'))) {
            suffix.remove(0, 1);
        }
        dialog.setDefaultSuffix(suffix);
        if (!request.fileName.isEmpty()) {
            dialog.selectFile(request.fileName);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return false;
        }
        request.fileName = dialog.selectedFiles().constFirst();
        const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
        if (chosen >= 0) {
            request.filterIndex = static_cast<int>(chosen) + 1;
        }
        return true;
    }

    bool RunPrintDialog(QWidget* owner, PrintDialogRequest& request) override {
        QPrinter& printer = CurrentPrinter();
        WholeDocumentPrintDialog dialog(&printer, owner);
        // No page range, no selection, no current page, no print to file: the printer, its
        // setup and the copies only. The whole document is always printed.
        dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
        PrintWholeDocument(printer);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        PrintWholeDocument(printer);
        // The range is always the whole document: from and to come back as they went in.
        request.copies = printer.copyCount();
        return true;
    }
};

ModalHost* installedHost = nullptr;

} // namespace

int ModalHost::ShowModal(QDialog& form) {
    return form.exec();
}

ModalHost& Modal() {
    static QtModalHost realHost;
    return installedHost != nullptr ? *installedHost : realHost;
}

void SetModalHost(ModalHost* host) {
    installedHost = host;
}

namespace {
QPrinter* currentPrinter = nullptr;
} // namespace

QPrinter& CurrentPrinter() {
    // Never deleted: it lives as long as the process, and a printer torn down after the
    // application object at exit would touch a gone print system.
    if (currentPrinter == nullptr) {
        currentPrinter = new QPrinter(QPrinter::HighResolution);
    }
    return *currentPrinter;
}

bool CurrentPrinterMade() {
    return currentPrinter != nullptr;
}

QStringList QtNameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
        }
        patterns.removeAll(QString());
        if (patterns.isEmpty()) {
            continue;
        }
        result.append(parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return result;
}

} // namespace platform
