// The real dialogs behind the modal seam, answered by a timer so that no run waits on a person.
#include "platform/application.h"
#include "platform/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Calls `answer` with the first modal widget of type W as soon as one is up; any other modal
// window, or none within a few seconds, is closed and counted as a failure.
template <class W> class ModalAnswerer {
  public:
    explicit ModalAnswerer(std::function<void(W*)> answer) : m_answer(std::move(answer)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    bool answered() const { return m_answered; }
    bool strayWindow() const { return m_stray; }

  private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            if (++m_idle > 300) {
                m_timer.stop();
            }
            return;
        }
        if (auto* wanted = qobject_cast<W*>(modal); wanted != nullptr && !m_answered) {
            m_answered = true;
            m_target = wanted;
            // Answered from the event loop, not from inside this timer, so that the polling
            // goes on should the answer open a modal window of its own.
            QTimer::singleShot(0, wanted, [this, wanted] { m_answer(wanted); });
            return;
        }
        if (modal == m_target && ++m_waitsOnTarget < 100) {
            return; // the answer is on its way
        }
        m_stray = true;
        modal->close();
    }

    std::function<void(W*)> m_answer;
    QTimer m_timer;
    QPointer<QWidget> m_target;
    int m_waitsOnTarget = 0;
    int m_idle = 0;
    bool m_answered = false;
    bool m_stray = false;
};

TEST(RealModalTest, MessageBoxIsApplicationModalWithCaptionIconAndOneButton) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    Qt::WindowModality modality = Qt::NonModal;
    int buttons = 0;
    ModalAnswerer<QMessageBox> answerer([&](QMessageBox* box) {
        icon = box->icon();
        caption = box->windowTitle();
        text = box->text();
        modality = box->windowModality();
        buttons = static_cast<int>(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    platform::Modal().MessageBox(nullptr, QString::fromUtf8("N\u00e3o existe navegador de internet instalado."),
                                 QStringLiteral("Quarvelo"), platform::MessageIcon::Error);
    ASSERT_TRUE(answerer.answered());
    EXPECT_FALSE(answerer.strayWindow());
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(caption, QStringLiteral("Quarvelo"));
    EXPECT_EQ(text, QString::fromUtf8("N\u00e3o existe navegador de internet instalado."));
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(buttons, 1);
}

TEST(RealModalTest, MessageBoxShowsMarkupAsPlainText) {
    // Paths from a hostile collection: as rich text the first would load a picture (from a
    // device it would read without end), the second would put a link to a local file in the box.
    const QString texts[] = {
        QStringLiteral("Cannot open file /x/dados/<img src=\"/x/picture.png\">.txt."),
        QStringLiteral("Cannot open file /x/<a href=\"file:///etc/passwd\">clique</a>.txt."),
        QStringLiteral("<b>negrito</b> &amp; <br> fim"),
    };
    for (const QString& text : texts) {
        Qt::TextFormat format = Qt::RichText;
        QString shown;
        ModalAnswerer<QMessageBox> answerer([&](QMessageBox* box) {
            format = box->textFormat();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                shown = label->textFormat() == Qt::PlainText ? label->text() : QString();
            }
            box->button(QMessageBox::Ok)->click();
        });
        platform::Modal().MessageBox(nullptr, text, QStringLiteral("Quarvelo"), platform::MessageIcon::Error);
        ASSERT_TRUE(answerer.answered()) << text.toStdString();
        EXPECT_EQ(format, Qt::PlainText) << text.toStdString();
        EXPECT_EQ(shown, text);
    }
}

TEST(RealModalTest, MessageBoxQuotesTheStartOfAnOversizedMessage) {
    // A page path of a megabyte in "Cannot open file %s": laid out whole, the box would take
    // many seconds to show.
    const QString text = QStringLiteral("Cannot open file /x/") + QString(1000000, QLatin1Char('a')) + QLatin1Char('.');
    QString shown;
    ModalAnswerer<QMessageBox> answerer([&](QMessageBox* box) {
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    platform::Modal().MessageBox(nullptr, text, QStringLiteral("Quarvelo"), platform::MessageIcon::Error);
    ASSERT_TRUE(answerer.answered());
    EXPECT_EQ(shown, text.left(4096) + QStringLiteral("..."));
}

TEST(RealModalTest, SaveDialogOffersBothTypesAndReplacesWithoutAsking) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("artigo.txt"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QStringList offered;
    QString startFilter;
    ModalAnswerer<QFileDialog> answerer([&](QFileDialog* dialog) {
        offered = dialog->nameFilters();
        startFilter = dialog->selectedNameFilter();
        dialog->selectNameFilter(offered.value(1));
        // Typed into the name box, as a user does (selectFile works through the folder model,
        // which fills in later).
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nameBox, nullptr);
        nameBox->setText(existing);
        static_cast<QDialog*>(dialog)->accept();
    });
    platform::SaveDialogRequest request;
    request.filter = QStringLiteral("Arquivo HTML|*.html|Arquivo Texto|*.txt");
    request.defaultExt = QStringLiteral(".html");
    request.filterIndex = 1;
    EXPECT_TRUE(platform::Modal().RunSaveDialog(nullptr, request));
    ASSERT_TRUE(answerer.answered());
    EXPECT_FALSE(answerer.strayWindow()); // no question about replacing the file
    EXPECT_EQ(offered, QStringList({QStringLiteral("Arquivo HTML (*.html)"), QStringLiteral("Arquivo Texto (*.txt)")}));
    EXPECT_EQ(startFilter, QStringLiteral("Arquivo HTML (*.html)"));
    EXPECT_EQ(request.filterIndex, 2);
    EXPECT_EQ(request.fileName, existing);
}

TEST(RealModalTest, CancelledSaveDialogLeavesTheRequest) {
    ModalAnswerer<QFileDialog> answerer([](QFileDialog* dialog) { dialog->reject(); });
    platform::SaveDialogRequest request;
    request.filter = QStringLiteral("Arquivo HTML|*.html|Arquivo Texto|*.txt");
    request.filterIndex = 2;
    request.fileName = QStringLiteral("/tmp/antes.txt");
    EXPECT_FALSE(platform::Modal().RunSaveDialog(nullptr, request));
    ASSERT_TRUE(answerer.answered());
    EXPECT_EQ(request.filterIndex, 2);
    EXPECT_EQ(request.fileName, QStringLiteral("/tmp/antes.txt"));
}

// Qt's own texts, as the user sees them: the program speaks Portuguese under every locale.
TEST(RealModalTest, QtDialogsSpeakPortuguese) {
    ASSERT_TRUE(platform::TApplication::InstallQtTranslations());
    const auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };

    QString saveTitle;
    QStringList saveTexts;
    ModalAnswerer<QFileDialog> saveAnswerer([&](QFileDialog* dialog) {
        saveTitle = dialog->windowTitle();
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
            saveTexts << (label != nullptr ? plain(label->text()) : QStringLiteral("(none)"));
        }
        auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        for (const QDialogButtonBox::StandardButton button : {QDialogButtonBox::Save, QDialogButtonBox::Cancel}) {
            saveTexts << (box != nullptr && box->button(button) != nullptr ? plain(box->button(button)->text())
                                                                           : QStringLiteral("(none)"));
        }
        dialog->reject();
    });
    platform::SaveDialogRequest request;
    request.filter = QStringLiteral("Arquivo HTML|*.html|Arquivo Texto|*.txt");
    EXPECT_FALSE(platform::Modal().RunSaveDialog(nullptr, request));
    ASSERT_TRUE(saveAnswerer.answered());
    EXPECT_EQ(saveTitle, QStringLiteral("Salvar como"));
    EXPECT_EQ(saveTexts,
              QStringList({QStringLiteral("Procurar em:"), QStringLiteral("Nome do arquivo:"),
                           QStringLiteral("Arquivos do tipo:"), QStringLiteral("Salvar"), QStringLiteral("Cancelar")}));
}

// The print dialog offers the printer, its setup and the copies: none of the page choices Qt
// would show for the print system's own page selection (a range, a page list, odd or even
// pages), and a print range chosen before on the printer is put back to every page.
TEST(RealModalTest, PrintDialogOffersNoPageChoiceAndLeavesThePrinterOnEveryPage) {
    QPrinter& printer = platform::CurrentPrinter();
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    QStringList shownPageChoices;
    bool copiesOffered = false;
    ModalAnswerer<QPrintDialog> answerer([&](QPrintDialog* dialog) {
        // The choices sit in the part the dialog shows once its options are opened.
        auto* options = dialog->findChild<QWidget*>(QStringLiteral("tabs"));
        ASSERT_NE(options, nullptr);
        for (const char* name : {"gbPrintRange", "printAll", "printRange", "pageRange", "pageSetCombo"}) {
            auto* widget = dialog->findChild<QWidget*>(QLatin1String(name));
            if (widget != nullptr && widget->isVisibleTo(options)) {
                shownPageChoices << QLatin1String(name);
            }
        }
        auto* copies = dialog->findChild<QWidget*>(QStringLiteral("copies"));
        copiesOffered = copies != nullptr && copies->isVisibleTo(options);
        dialog->reject();
    });
    platform::PrintDialogRequest request;
    request.minPage = 1;
    request.maxPage = 7;
    request.toPage = 7;
    EXPECT_FALSE(platform::Modal().RunPrintDialog(nullptr, request));
    EXPECT_TRUE(answerer.answered());
    EXPECT_FALSE(answerer.strayWindow());
    EXPECT_TRUE(shownPageChoices.isEmpty()) << shownPageChoices.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(copiesOffered);
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
    EXPECT_EQ(request.fromPage, 0);
    EXPECT_EQ(request.toPage, 7);
}

} // namespace
