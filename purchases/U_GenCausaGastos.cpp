/*
 * Asks for a month and runs the expense accrual for it. The combo box holds the months in calendar
 * order, Periodo turns the position into a two-digit month, and accepting passes that number to
 * the generator. The dialog closes only when the generator reports success.
 */
#include "purchases/U_GenCausaGastos.h"

#include "purchases/U_GlobalI.h"

#include "app/U_Lib.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/TitleRoom.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TGenCausaGastos::TGenCausaGastos(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TGenCausaGastos"));
    setWindowTitle(QStringLiteral("Causaciónn de Gastos"));
    auto* capa = new QVBoxLayout(this);
    gbPeriodo = new QGroupBox(QStringLiteral("Periodo"), this);
    gbPeriodo->setObjectName(QStringLiteral("gbPeriodo"));
    auto* grupo = new QHBoxLayout(gbPeriodo);
    cmbPeriodo = new QComboBox(gbPeriodo);
    cmbPeriodo->setObjectName(QStringLiteral("cmbPeriodo"));
    // The months must stay in calendar order, because Periodo derives the number from the
    // position.
    for (int mes = 1; mes <= 12; ++mes)
        cmbPeriodo->addItem(TLib::NombreMes(mes).toUpper());
    cmbPeriodo->setCurrentIndex(-1);
    // The filter lets eventFilter see Return before the combo box does.
    cmbPeriodo->installEventFilter(this);
    grupo->addWidget(cmbPeriodo);
    capa->addWidget(gbPeriodo);
    auto* botones = new QHBoxLayout;
    BtnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    // Without this, QDialog could make the button its default and Return elsewhere in the dialog
    // would press it.
    BtnAceptar->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(btnCancelar);
    capa->addLayout(botones);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    ui::makeRoomForTitle(*this);
}

QString TGenCausaGastos::Periodo() const {
    // The position counts from 0: index 4 gives "05". With nothing selected the index is -1 and
    // the answer falls back to "01".
    return TLib::CerosIzq(cmbPeriodo->currentIndex() < 0 ? 1 : cmbPeriodo->currentIndex() + 1, 2);
}

bool TGenCausaGastos::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmbPeriodo && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Return only moves to the accept button; generating takes a separate press.
            BtnAceptar->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TGenCausaGastos::BtnAceptarClick() {
    // On failure the dialog stays open with the month still selected, so the user can try again.
    if (TGlobalI::GenerarCausacionGastos(m_global, Periodo().toInt()))
        accept();
}

void RegistrarGenCausaGastos(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The factory keeps a reference to global, which must outlive the registration.
    ventanas.addDialog<TGenCausaGastos>(QStringLiteral("TGenCausaGastos"),
                                        [&global] { return std::make_unique<TGenCausaGastos>(global); }, {}, {});
}
