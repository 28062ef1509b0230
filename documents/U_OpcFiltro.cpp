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
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(grupo);
    todo->addLayout(botones);
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

int TOpcFiltro::Opcion() const { return rbPeriodo->isChecked() ? 1 : rbAno->isChecked() ? 2 : 3; }

void RegistrarOpcFiltro(interaction::ModalWindows& ventanas) {
    ventanas.addDialog<TOpcFiltro>(
        QStringLiteral("TOpcFiltro"), [] { return std::make_unique<TOpcFiltro>(); }, {},
        [](TOpcFiltro& d) { return QVariantMap{{QStringLiteral("opcion"), d.Opcion()}}; });
}
