/*
 * Builds the copy dialog from a CopyDialogLook and carries out its OK action. The constructor lays
 * out the radio group and the two hover labels, binds their events, then runs FormCreate.
 * SetTarget has to come before OK does anything, because labelOKClick skips the work while either
 * pointer is null. Both actions hide the view while they change its selection, and ShowAgain shows
 * it again on every exit. The export builds its bytes with page_export and reports any failure in
 * a message box.
 */
#include "forms/zore_copiar.h"

#include "controls/Lblfocus.h"
#include "forms/bind_guarded.h"
#include "forms/page_export.h"
#include "platform/application.h"
#include "platform/cp1252.h"
#include "platform/html_view.h"
#include "platform/modal.h"
#include "platform/radio_group.h"
#include "platform/save_dialog.h"

#include <QKeyEvent>

// Stays null until start-up code assigns it; while it is null, the main window's copy command does
// nothing.
TformCopiar* formCopiar = nullptr;

using platform::TApplication;

namespace {

const char* const kCopiedMessage = "Texto copiado para a \xC1rea de Transfer\xEAncia";
const char* const kExportFailedMessage = "Erro ao exportar arquivo";

// Declared sizes: the client area, and the outer size's bounds less the dialog frame.
constexpr int kClientWidth = 227;
constexpr int kClientHeight = 106;

// Sizes are given in pixels rather than points, to fit the dialog's fixed pixel layout.
QFont PixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

/// Shows the view again when the scope ends, however it ends.
class ShowAgain {
  public:
    explicit ShowAgain(QWidget& view) : m_view(view) {}
    // The destructor runs on a normal return and during exception unwinding alike, so the view is
    // shown again even when a copy or export throws.
    ~ShowAgain() { m_view.show(); }
    ShowAgain(const ShowAgain&) = delete;
    ShowAgain& operator=(const ShowAgain&) = delete;

  private:
    QWidget& m_view;
};

} // namespace

TformCopiar::TformCopiar(const CopyDialogLook& look, QWidget* parent) : QDialog(parent), m_look(look) {
    createComponents();
    bindEvents();
    // Closing this dialog never counts toward quitting the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    FormCreate(this);
}

void TformCopiar::createComponents() {
    setObjectName(QStringLiteral("formCopiar"));
    setWindowTitle(QStringLiteral("formCopiar"));
    // A dialog frame with a close box only; not resizable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    setSizeGripEnabled(false);
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    setFont(formFont);
    QPalette p = palette();
    p.setColor(QPalette::Window, m_look.color);
    setPalette(p);
    setAutoFillBackground(true);

    radioCopia = new platform::TRadioGroup(this);
    radioCopia->setObjectName(QStringLiteral("radioCopia"));
    radioCopia->setGeometry(0, 0, kClientWidth, 81);
    radioCopia->setTitle(QStringLiteral("Copiar "));
    radioCopia->SetColor(m_look.radioColor);
    radioCopia->setFont(PixelFont(m_look.radioFontName, m_look.radioFontHeight, true));
    radioCopia->SetFontColor(m_look.radioFontColor);
    radioCopia->SetItems(
        {platform::FromCp1252("Para a \xE1rea de transfer\xEAncia"), QStringLiteral("Para um arquivo")});
    // Index 0, the clipboard item, is chosen only here at construction; later uses keep whatever
    // was chosen last.
    radioCopia->SetItemIndex(0);

    const auto hoverLabel = [this](const char* name, const char* caption, int left) {
        auto* label = new TFocusLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->move(left, 84);
        label->setFont(PixelFont(m_look.labelFontName, m_look.labelFontHeight, true));
        label->SetFontColor(m_look.labelFontColor);
        label->setCursor(Qt::PointingHandCursor);
        label->setFocusPolicy(Qt::NoFocus);
        label->setText(QString::fromLatin1(caption));
        return label;
    };
    labelOK = hoverLabel("labelOK", "OK", 184);
    labelCancelar = hoverLabel("labelCancelar", "Cancelar", 104);
    radioCopia->setFocus();
}

void TformCopiar::bindEvents() {
    BindGuarded(labelOK->OnClick, this, [this](TFocusLabel* sender) { labelOKClick(sender); });
    BindGuarded(labelCancelar->OnClick, this, [this](TFocusLabel* sender) { labelCancelarClick(sender); });
    for (TFocusLabel* label : {labelOK, labelCancelar}) {
        // Both labels share the enter and leave handlers, which act on whichever label sent the
        // event.
        BindGuarded(label->OnMouseEnter, this, [this](TFocusLabel* sender) { labelOKMouseEnter(sender); });
        BindGuarded(label->OnMouseLeave, this, [this](TFocusLabel* sender) { labelOKMouseLeave(sender); });
    }
}

void TformCopiar::keyPressEvent(QKeyEvent* event) {
    // No cancel button: Escape closes nothing. Only the close box, "OK" and "Cancelar" do.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key here keeps it from reaching QDialog::keyPressEvent, which would reject
        // the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TformCopiar::SetTarget(platform::THtmlView* view, platform::TSaveDialog* save) {
    m_view = view;
    m_save = save;
}

// ---- Handlers ----------------------------------------------------------------------------------

void TformCopiar::FormCreate(QObject*) {
    setWindowTitle(QStringLiteral("Copiar para..."));
}

void TformCopiar::labelOKMouseEnter(TFocusLabel* sender) {
    sender->SetFontColor(m_look.hoverEnterColor);
    // The colour always changes, but the size changes only for a positive value: 10 sets size 10,
    // while 0 leaves the size as it was.
    if (m_look.hoverEnterPoints > 0) {
        sender->SetFontSize(m_look.hoverEnterPoints);
    }
}

void TformCopiar::labelOKMouseLeave(TFocusLabel* sender) {
    sender->SetFontColor(m_look.hoverLeaveColor);
    if (m_look.hoverLeavePoints > 0) {
        sender->SetFontSize(m_look.hoverLeavePoints);
    }
}

void TformCopiar::labelCancelarClick(QObject*) {
    done(QDialog::Rejected);
}

void TformCopiar::labelOKClick(QObject*) {
    if (m_view != nullptr && m_save != nullptr) {
        // The index follows the SetItems order: 0 is the clipboard item and 1 the file item. Any
        // other index only closes the dialog.
        switch (radioCopia->ItemIndex()) {
        case 0:
            CopyToClipboard(); // a failure leaves the handler here; the dialog stays open
            break;
        case 1:
            ExportToFile();
            break;
        default:
            break;
        }
    }
    // The result is Rejected in every case, so the caller cannot tell a copy from a cancel by it.
    done(QDialog::Rejected);
}

// The selection, or the whole page when nothing is selected, with the view hidden meanwhile.
void TformCopiar::CopyToClipboard() {
    platform::THtmlView& view = *m_view;
    {
        const ShowAgain showAgain(view);
        view.hide();
        // n is read before anything is selected, so a whole-page selection made only for the copy
        // can be dropped again: with nothing selected, the page is copied and the length returns
        // to 0.
        const int n = view.SelectionLength();
        if (n == 0) {
            view.SelectWholeDocument();
        }
        view.CopySelection();
        if (n == 0) {
            view.SetSelectionLength(0);
        }
    }
    platform::Modal().MessageBox(this, platform::FromCp1252(kCopiedMessage), TApplication::TitleText(),
                                 platform::MessageIcon::Information);
}

// The file type chosen in the save dialog decides the kind, never the typed extension. The
// default extension is written after the dialog ran, so it takes effect at the next run.
void TformCopiar::ExportToFile() {
    platform::THtmlView& view = *m_view;
    platform::TSaveDialog& save = *m_save;
    if (!save.Execute()) {
        return;
    }
    try {
        std::string bytes;
        // FilterIndex counts from 1 in the filter string's order, so 2 is "Arquivo Texto"; any
        // other value takes the HTML branch.
        if (save.FilterIndex == 2) {
            const ShowAgain showAgain(view);
            view.hide();
            save.DefaultExt = QStringLiteral(".txt");
            // The caret and the selection length are saved because selecting the whole document
            // overwrites them. They are put back once the text has been read, so a caret at 10
            // with 4 selected returns to 10 and 4.
            const int c = view.CaretPosition();
            const int n = view.SelectionLength();
            view.SelectWholeDocument();
            bytes = page_export::TextExportBytes(view.SelectedText());
            view.SetCaretPosition(c);
            view.SetSelectionLength(n);
        } else {
            save.DefaultExt = QStringLiteral(".html");
            bytes = page_export::HtmlExportBytes(view.DocumentFileName());
        }
        // The write happens after the hidden-view scope has closed, so the view is visible again
        // before the file is written.
        page_export::WriteExport(save.FileName, bytes);
    } catch (...) {
        view.show();
        platform::Modal().MessageBox(this, QString::fromLatin1(kExportFailedMessage), TApplication::TitleText(),
                                     platform::MessageIcon::Error);
    }
}
