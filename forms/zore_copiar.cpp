#include "forms/zore_copiar.h"

TformCopiar* formCopiar = nullptr;

TformCopiar::TformCopiar(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("formCopiar"));
    resize(227, 106);
    setAttribute(Qt::WA_QuitOnClose, false);
    FormCreate(this);
}

void TformCopiar::FormCreate(QObject*) {
    setWindowTitle(QStringLiteral("Copiar para..."));
}
