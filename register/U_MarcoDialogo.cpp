/*
 * Lays out a dialog as its frame above a row of two buttons: Cancelar rejects the dialog from
 * here, while connecting Aceptar is left to the caller, which decides what must succeed before
 * accepting.
 */
#include "register/U_MarcoDialogo.h"

#include "app/U_Ventanas.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TBotonesDialogo MarcoConBotones(QDialog& dialogo, QWidget* marco, const char* aceptar, const char* cancelar) {
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    TBotonesDialogo botones{BotonDialogo(&dialogo, fila, aceptar, QStringLiteral("&Aceptar")),
                            BotonDialogo(&dialogo, fila, cancelar, QStringLiteral("&Cancelar"))};
    botones.Aceptar->setDefault(true);
    QObject::connect(botones.Cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    auto* capa = new QVBoxLayout(&dialogo);
    capa->addWidget(marco);
    capa->addLayout(fila);
    return botones;
}
