/*
 * Collects an event name and five parameters and runs that event. The constructor builds the
 * controls and ties the search and run buttons to their handlers. Running copies the five
 * parameter fields into the shared TGlobalC and then calls its EjecutarEvento, which is given only
 * the name, so the copy has to come first.
 */
#include "scripting/U_EjecutarScript.h"

#include "scripting/U_CampoEvento.h"
#include "scripting/U_EventosScript.h"

#include "app/U_GlobalC.h"
#include "app/U_TeclasDialogo.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TEjecutarScript::TEjecutarScript(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("EjecutarScript"));
    setWindowTitle(QStringLiteral("Ejecutar Script"));
    auto* raiz = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Datos del Script a Ejecutar "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* capa = new QVBoxLayout(GroupBox1);
    const TCampoEvento nombre = CampoEvento(*this, *capa, "EdPlano", "btnDirec", QStringLiteral("Nombre del Archivo"));
    EdPlano = nombre.Campo;
    btnDirec = nombre.Buscar;
    auto* parametros = new QFormLayout;
    // Holds the addresses of the member pointers, so the loop can both create each field and
    // assign it. Both arrays must keep the same order: index 2 fills edPar3, names it "edPar3" and
    // labels it "Parámetro 3".
    QLineEdit** campos[] = {&EdPar1, &edPar2, &edPar3, &edPar4, &edPar5};
    const char* nombres[] = {"EdPar1", "edPar2", "edPar3", "edPar4", "edPar5"};
    for (int i = 0; i < 5; ++i) {
        auto* e = new QLineEdit(GroupBox1);
        e->setObjectName(QString::fromLatin1(nombres[i]));
        parametros->addRow(QStringLiteral("Parámetro %1").arg(i + 1), e);
        *campos[i] = e;
    }
    capa->addLayout(parametros);
    raiz->addWidget(GroupBox1);
    const TBotonesAceptar botones = BotonesAceptar(*this, *raiz);
    btnEjecutar = botones.Aceptar;
    btnCancelar = botones.Cancelar;
    btnEjecutar->setObjectName(QStringLiteral("btnEjecutar"));
    btnEjecutar->setText(QStringLiteral("&Ejecutar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Has to stay below the loop and BotonesAceptar, because the member pointers handed over here
    // have no value until then.
    auto* teclas = new TTeclasDialogo(*this);
    teclas->Campo(EdPlano, EdPar1, [this] { btnDirecClick(); });
    teclas->Cadena({EdPar1, edPar2, edPar3, edPar4, edPar5}, btnEjecutar);
    connect(btnDirec, &QPushButton::clicked, this, [this] { btnDirecClick(); });
    connect(btnEjecutar, &QPushButton::clicked, this, [this] { btnEjecutarClick(); });
    setMinimumWidth(460);
}

void TEjecutarScript::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window is kept between uses, so the focus is set at each show and not once in the
    // constructor. The fields are not cleared, which leaves the last name and parameters ready for
    // another run.
    EdPlano->setFocus();
}

void TEjecutarScript::btnDirecClick() {
    BuscarEvento(m_global, *EdPlano, QStringLiteral("Nombre"));
}

void TEjecutarScript::btnEjecutarClick() {
    // The parameters as typed, empty ones included; the answer is neither preset nor read.
    m_global.Parametro1 = EdPar1->text();
    m_global.Parametro2 = edPar2->text();
    m_global.Parametro3 = edPar3->text();
    m_global.Parametro4 = edPar4->text();
    m_global.Parametro5 = edPar5->text();
    // TEventosScript lets errors raised by a running event pass to its caller, hence the wrapper
    // around the call.
    EjecutarMostrandoError([this] { return m_global.EjecutarEvento(EdPlano->text()); });
}

void RegistrarEjecutarScript(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The factory holds a reference to global, which must therefore outlive the registration.
    ventanas.addDialog<TEjecutarScript>(QStringLiteral("TEjecutarScript"),
                                        [&global] { return std::make_unique<TEjecutarScript>(global); }, {}, {});
}
