#pragma once
// The copy dialog: copies the main window's page to the clipboard or exports it to a file.
// Created hidden at start-up and shown by the main window's copy command.

#include <QDialog>

class TformCopiar : public QDialog {
    Q_OBJECT
  public:
    /// Builds the declaration, then runs FormCreate. Created hidden.
    explicit TformCopiar(QWidget* parent = nullptr);

    /// Sets the caption "Copiar para...".
    void FormCreate(QObject* sender);
};

/// The process-wide reference to the copy dialog.
extern TformCopiar* formCopiar;
