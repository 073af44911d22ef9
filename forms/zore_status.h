#pragma once
// The status window: a small fixed window that asks the user to wait while the main window reads
// the collection. Captioned with the application title; closed (hidden) by the main window once
// the lists are read and freed by the main window's destroy handler.

#include <QWidget>

class QLabel;

class TformStatus : public QWidget {
    Q_OBJECT
  public:
    /// Builds the declaration, then runs FormCreate. Created hidden.
    explicit TformStatus(QWidget* parent = nullptr);

    QLabel* lStatus = nullptr;

    /// Sets the caption to the application title.
    void FormCreate(QObject* sender);

  protected:
    void showEvent(QShowEvent* event) override;
};

/// The process-wide reference to the status window; null once the main window has freed it.
extern TformStatus* formStatus;
