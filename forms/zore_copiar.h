#pragma once
// The copy dialog: copies the page of a main window's view to the clipboard or exports it to a
// file through that window's save dialog. Created hidden once at start-up and kept, so the
// choice stays from one use to the next; shown modally by the main window's copy command.
//
//   "Para a área de transferência" + OK: the selection (or the whole page) onto the clipboard
//   "Para um arquivo" + OK: the save dialog, then "Arquivo HTML" (the page's file, CR LF lines)
//                           or "Arquivo Texto" (the view's whole text, 8-bit, CR LF lines)

#include <QColor>
#include <QDialog>
#include <QString>

class TFocusLabel;

namespace platform {
class THtmlView;
class TRadioGroup;
class TSaveDialog;
} // namespace platform

/// The dialog's colours and fonts, which differ between the editions; each edition hands its own
/// down (app/edition_forms.h). A font height is in pixels; a hover size of 0 leaves the size
/// alone.
struct CopyDialogLook {
    QColor color;
    QColor radioColor;
    QString radioFontName;
    int radioFontHeight;
    QColor radioFontColor;
    QString labelFontName;
    int labelFontHeight;
    QColor labelFontColor;
    QColor hoverEnterColor;
    int hoverEnterPoints;
    QColor hoverLeaveColor;
    int hoverLeavePoints;
};

class TformCopiar : public QDialog {
    Q_OBJECT
  public:
    /// Builds the declaration in the edition's look, then runs FormCreate. Created hidden.
    explicit TformCopiar(const CopyDialogLook& look, QWidget* parent = nullptr);

    platform::TRadioGroup* radioCopia = nullptr;
    TFocusLabel* labelOK = nullptr;
    TFocusLabel* labelCancelar = nullptr;

    /// The view and the save dialog of the main window that opens the dialog; OK works on them.
    void SetTarget(platform::THtmlView* view, platform::TSaveDialog* save);

    // Handlers.
    /// Sets the caption "Copiar para...".
    void FormCreate(QObject* sender);
    void labelOKMouseEnter(TFocusLabel* sender);
    void labelOKMouseLeave(TFocusLabel* sender);
    void labelCancelarClick(QObject* sender);
    /// Copies or exports, then closes the dialog. A clipboard failure leaves the handler (to
    /// the default error box) and the dialog stays open.
    void labelOKClick(QObject* sender);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void createComponents();
    void bindEvents();
    void CopyToClipboard();
    void ExportToFile();

    CopyDialogLook m_look;
    platform::THtmlView* m_view = nullptr;
    platform::TSaveDialog* m_save = nullptr;
};

/// The process-wide reference to the copy dialog.
extern TformCopiar* formCopiar;
