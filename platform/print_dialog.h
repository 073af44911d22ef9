#pragma once
// TPrintDialog: the print dialog with no options: it offers the printer, its setup and the
// copies, never a page range. MinPage, MaxPage and ToPage go in; on OK FromPage, ToPage and
// Copies come back and the printer chosen is the process's current printer (CurrentPrinter).
// A range whose highest page lies below its lowest one (an empty document) is handed in as
// it is and never reaches a dialog that could reject it.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

/// A component of its owner form, freed with it.
class TPrintDialog : public QObject {
    Q_OBJECT
  public:
    explicit TPrintDialog(QWidget* owner = nullptr) : QObject(owner), m_owner(owner) {}

    int MinPage = 0;
    int MaxPage = 0;
    int FromPage = 0;
    int ToPage = 0;
    int Copies = 1;

    /// Shows the dialog; true on OK.
    bool Execute();

  private:
    QPointer<QWidget> m_owner;
};

} // namespace platform
