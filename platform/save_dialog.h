#pragma once
// TSaveDialog: the file-save dialog as the forms declare it. Its properties go in and come back
// through the modal seam; between runs it keeps the last name and file type chosen, and the next
// run starts from them. An existing file is chosen without a question.
//
//   save.Filter = "Arquivo HTML|*.html|Arquivo Texto|*.txt";  save.DefaultExt = ".html";
//   if (save.Execute()) { save.FilterIndex == 2 for "Arquivo Texto"; save.FileName the path }

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {

/// A component of its owner form, freed with it.
class TSaveDialog : public QObject {
    Q_OBJECT
  public:
    explicit TSaveDialog(QWidget* owner = nullptr) : QObject(owner), m_owner(owner) {}

    QString Filter;      // description|pattern pairs
    QString DefaultExt;  // read when the dialog runs
    int FilterIndex = 1; // 1-based file type, in and out
    QString FileName;    // the chosen full path, in and out

    /// Runs the dialog; true when the user confirmed a file (FilterIndex and FileName updated).
    bool Execute();

  private:
    QPointer<QWidget> m_owner;
};

} // namespace platform
