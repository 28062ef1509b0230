/*
 * Builds the dialog that chooses which pending documents to post and runs the posting on
 * "Aceptar". The constructor makes one check box per kind the rules offer and stores the kind's
 * code on the box; the click handler reads those codes back and passes them on with the period
 * choice.
 */
#include "posting/U_Pendientes.h"

#include "app/U_TeclasDialogo.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "posting/U_AsentarPendientes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

struct TCasilla {
    const char* tipomov;
    const char* nombre;
    const char* titulo;
};
// Links each document code to the object name and caption of its box; the order on screen comes
// from the rules, not from this table.
constexpr TCasilla kCasillas[] = {
    {"EN", "ChkEntradas", "Entradas"},
    {"SA", "ChkSalidas", "Salidas"},
    {"EX", "ChkExclusiones", "Exclusiones"},
    {"TR", "ChkTraslados", "Traslado entre Servicio"},
    {"VD", "ChkAumentos", "Aumentos / Disminuciones"},
    {"CG", "ChkReclasificaciones", "Reclasificaciones"},
    {"RE", "ChkReintegros", "Reintegros"},
};

} // namespace

TPendientes::TPendientes(TAsentarPendientes& reglas, QWidget* parent) : QDialog(parent), m_reglas(reglas) {
    setObjectName(QStringLiteral("TPendientes"));
    setWindowTitle(QStringLiteral("Asentar Pendientes"));
    auto* disposicion = new QVBoxLayout(this);
    auto* documentos = new QGroupBox(QStringLiteral("Documentos"), this);
    auto* listaTipos = new QVBoxLayout(documentos);
    std::vector<QWidget*> cadena;
    // A kind without an entry in kCasillas gets no box, so a new kind in the rules also needs its
    // row there.
    for (const QString& tipo : reglas.Tipos())
        for (const TCasilla& c : kCasillas)
            if (tipo == QLatin1String(c.tipomov)) {
                auto* casilla = new QCheckBox(QString::fromLatin1(c.titulo), documentos);
                casilla->setObjectName(QString::fromLatin1(c.nombre));
                casilla->setProperty("tipomov", tipo);
                listaTipos->addWidget(casilla);
                m_tipos.push_back(casilla);
                cadena.push_back(casilla);
            }
    disposicion->addWidget(documentos);
    auto* periodos = new QGroupBox(QStringLiteral("Periodos a Asentar"), this);
    auto* listaPeriodos = new QVBoxLayout(periodos);
    RbPeriodoActual = new QRadioButton(QStringLiteral("Periodo Actual"), periodos);
    RbPeriodoActual->setObjectName(QStringLiteral("RbPeriodoActual"));
    // Both radio buttons share the group box as parent, which makes them exclusive: when this one
    // is off, every period is meant.
    RbPeriodoActual->setChecked(true);
    RbTodosPeriodos = new QRadioButton(QStringLiteral("Todos los Periodos"), periodos);
    RbTodosPeriodos->setObjectName(QStringLiteral("RbTodosPeriodos"));
    listaPeriodos->addWidget(RbPeriodoActual);
    listaPeriodos->addWidget(RbTodosPeriodos);
    disposicion->addWidget(periodos);
    cadena.push_back(RbPeriodoActual);
    cadena.push_back(RbTodosPeriodos);
    const TBotonesAceptar botones = BotonesAceptar(*this, *disposicion);
    BtnAceptar = botones.Aceptar;
    BtnCancelar = botones.Cancelar;
    auto* teclas = new TTeclasDialogo(*this);
    teclas->Cadena(cadena, BtnAceptar);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
}

// With no box checked the rules receive an empty list; nothing is filtered out here.
void TPendientes::BtnAceptarClick() {
    QStringList tipos;
    for (QCheckBox* casilla : m_tipos)
        if (casilla->isChecked())
            tipos << casilla->property("tipomov").toString();
    m_reglas.Ejecutar(tipos, RbPeriodoActual->isChecked());
}

void RegistrarPendientes(interaction::ModalWindows& ventanas, TAsentarPendientes& reglas) {
    // The factory keeps a reference to the rules, so they must outlive the registration and the
    // dialog.
    ventanas.addDialog<TPendientes>(QStringLiteral("TPendientes"),
                                    [&reglas] { return std::make_unique<TPendientes>(reglas); }, {}, {});
}
