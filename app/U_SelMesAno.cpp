/*
 * Builds a small dialog that picks a year and a month and leaves the decision on them to a derived
 * class. Mostrar fills the fields, btnAceptarClick passes them to the virtual Aceptar, and
 * Resultado reads them back once the dialog has been accepted. The fields themselves hold the
 * state, so Mostrar has to run before a showing that must not start from the previous values.
 */
#include "app/U_SelMesAno.h"

#include "app/U_Periodo.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// List positions run from 0 to 13, and a position is passed on as the month without conversion.
constexpr int kMeses = 14;
} // namespace

TSelMesAno::TSelMesAno(const QString& etiquetaMes, const QString& etiquetaAno, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Seleccionar"));
    auto* raiz = new QGridLayout(this);
    lblMes = new QLabel(etiquetaMes, this);
    lblMes->setObjectName(QStringLiteral("lblMes"));
    CbMes = new QComboBox(this);
    CbMes->setObjectName(QStringLiteral("CbMes"));
    for (int mes = 0; mes < kMeses; ++mes)
        CbMes->addItem(UPeriodo::NombreLista(mes));
    lblAno = new QLabel(etiquetaAno, this);
    lblAno->setObjectName(QStringLiteral("lblAno"));
    EdAno = new QLineEdit(this);
    EdAno->setObjectName(QStringLiteral("EdAno"));
    EdAno->setMaxLength(4);
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* b : {btnAceptar, btnCancelar})
        b->setAutoDefault(false);
    // Return walks the year and the month before it accepts; the accept button is the default one.
    btnAceptar->setDefault(true);
    lblAno->setBuddy(EdAno);
    lblMes->setBuddy(CbMes);
    raiz->addWidget(lblAno, 0, 0);
    raiz->addWidget(EdAno, 0, 1);
    raiz->addWidget(lblMes, 1, 0);
    raiz->addWidget(CbMes, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    raiz->addLayout(botones, 2, 0, 1, 2);
    // CbMes is created before EdAno, so the default tab order would visit the month first.
    setTabOrder(EdAno, CbMes);

    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The filter gets Return before the dialog does; otherwise the default button would be pressed
    // straight from the year field.
    EdAno->installEventFilter(this);
    CbMes->installEventFilter(this);
}

void TSelMesAno::Mostrar(int mes, const QString& ano) {
    // A month outside the list is clamped to its nearest end: -1 selects entry 0 and 20 selects
    // entry 13.
    CbMes->setCurrentIndex(qBound(0, mes, kMeses - 1));
    EdAno->setText(ano);
    EdAno->setFocus();
}

QVariantMap TSelMesAno::Resultado() const {
    if (result() != QDialog::Accepted)
        return {};
    // The index is padded with a zero to two digits, so March gives "03" and entry 13 gives "13".
    return {{QStringLiteral("mes"), QStringLiteral("%1").arg(CbMes->currentIndex(), 2, 10, QLatin1Char('0'))},
            {QStringLiteral("ano"), EdAno->text().trimmed()}};
}

void TSelMesAno::btnAceptarClick() {
    // Stays false when Aceptar throws, so a database error shows its message and then ends like a
    // refusal, with the year selected for retyping. Other exception types are not caught here.
    bool aceptado = false;
    try {
        aceptado = Aceptar(EdAno->text(), CbMes->currentIndex());
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    if (aceptado) {
        accept();
        return;
    }
    EdAno->setFocus();
    EdAno->selectAll();
}

bool TSelMesAno::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (watched == EdAno)
                CbMes->setFocus();
            else
                btnAceptarClick();
            // The key is consumed, so the default button does not act on the same Return again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
