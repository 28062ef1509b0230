/*
 * Lets the user pick one of three periods and hands the choice back as a number. The constructor
 * builds the radio buttons and calls BotonesDialogo for the button row; once accepted, the
 * registered reader turns Opcion into the "opcion" value of the result.
 */
#include "documents/U_OpcFiltro.h"

#include "platform/interaction/qt/ModalWindows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TOpcFiltro::TOpcFiltro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TOpcFiltro"));
    setWindowTitle(QStringLiteral("Filtrar"));
    auto* grupo = new QGroupBox(QStringLiteral("Filtrar"), this);
    grupo->setObjectName(QStringLiteral("grpFiltrar"));
    auto* opciones = new QVBoxLayout(grupo);
    // Radio buttons sharing a parent exclude one another, so grupo must be the parent of all
    // three.
    const auto radio = [&](const char* nombre, const QString& texto) {
        auto* r = new QRadioButton(texto, grupo);
        r->setObjectName(QString::fromLatin1(nombre));
        opciones->addWidget(r);
        return r;
    };
    rbPeriodo = radio("rbPeriodo", QStringLiteral("Periodo Actual"));
    rbAno = radio("rbAno", QStringLiteral("Año Actual"));
    rbTodos = radio("rbTodos", QStringLiteral("Todos"));
    rbTodos->setChecked(true);
    // Creates BtnAceptar, so it has to come before the two lines that use it.
    BotonesDialogo(*this, grupo, BtnAceptar, BtnCancelar, QStringLiteral("Cancelar"));
    BtnAceptar->setDefault(true);
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
}

void BotonesDialogo(QDialog& dialogo, QWidget* contenido, QPushButton*& aceptar, QPushButton*& cancelar,
                    const QString& cancelarTexto) {
    aceptar = new QPushButton(QStringLiteral("&Aceptar"), &dialogo);
    aceptar->setObjectName(QStringLiteral("BtnAceptar"));
    cancelar = new QPushButton(cancelarTexto, &dialogo);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto* cuerpo = new QVBoxLayout(&dialogo);
    cuerpo->addWidget(contenido);
    cuerpo->addLayout(botones);
    // Only the cancel button is connected here; each dialog connects its own accept.
    QObject::connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
}

int TOpcFiltro::Opcion() const {
    // Tested in order, with 3 as the fallback: rbAno checked gives 2.
    return rbPeriodo->isChecked() ? 1 : rbAno->isChecked() ? 2 : 3;
}

void RegistrarOpcFiltro(interaction::ModalWindows& ventanas) {
    ventanas.addDialog<TOpcFiltro>(
        QStringLiteral("TOpcFiltro"), [] { return std::make_unique<TOpcFiltro>(); }, {},
        [](TOpcFiltro& d) {
            return QVariantMap{{QStringLiteral("opcion"), d.Opcion()}};
        });
}
