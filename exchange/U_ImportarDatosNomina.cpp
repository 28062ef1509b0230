/*
 * Shows the dialog for importing payroll employees as third parties and starts the import with
 * what it holds. The constructor lays out the controls and the keyboard path, FormShow resets the
 * dialog at each showing, and the import button passes the result of Opciones to
 * ImportarDatosNomina.
 */
#include "exchange/U_ImportarDatosNomina.h"

#include "exchange/U_ControlesImportacion.h"

#include "app/U_TeclasDialogo.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace UControlesImportacion;

TImportarDatosNomina::TImportarDatosNomina(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TImportarDatosNomina"));
    setWindowTitle(QStringLiteral("Importar Datos Nomina"));
    auto* capa = new QVBoxLayout(this);
    const TRuta ruta = Ruta(this);
    lservidor = ruta.servidor;
    larchivo = ruta.archivo;
    capa->addWidget(ruta.caja);
    ChkTerceros = Casilla("ChkTerceros", QStringLiteral("Terceros"), this);
    capa->addWidget(ChkTerceros);
    GroupBox5 = new QGroupBox(this);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    auto* fechas = new QFormLayout(GroupBox5);
    Edfechaini = CajaFecha("Edfechaini", GroupBox5);
    Edfechafin = CajaFecha("Edfechafin", GroupBox5);
    fechas->addRow(QStringLiteral("Fecha Inicial"), Edfechaini);
    fechas->addRow(QStringLiteral("Fecha Final"), Edfechafin);
    capa->addWidget(GroupBox5);
    const TPie pie = Pie(*this, *capa);
    optadicionar = pie.adicionar;
    optactualizar = pie.actualizar;
    btnImportar = pie.importar;
    btnCancelar = pie.cancelar;
    Habilita(ChkTerceros, GroupBox5);

    auto* teclas = new TTeclasDialogo(*this);
    // The return type is stated because the two branches give pointers to different classes. The
    // box is read at the moment of the key press, so the date fields are skipped while their frame
    // is disabled.
    teclas->Campo(ChkTerceros, [this]() -> QWidget* {
        if (ChkTerceros->isChecked())
            return Edfechaini;
        return optadicionar;
    });
    teclas->Cadena({Edfechaini, Edfechafin, optadicionar, optactualizar}, btnImportar);
    connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportarClick(); });
}

void TImportarDatosNomina::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events sent by the window system, as on restoring a minimised window, must not clear
    // the user's choices.
    if (!event->spontaneous())
        FormShow();
}

// The dates and the add or update choice are left as they were at the last showing.
void TImportarDatosNomina::FormShow() {
    MostrarRuta(lservidor, larchivo, m_global, QStringLiteral("GAF_SERVIDORNOMINA"), QStringLiteral("GAF_RUTANOMINA"));
    ChkTerceros->setChecked(false);
    GroupBox5->setEnabled(false);
    ChkTerceros->setFocus();
}

// The dates are passed as typed, even with their frame disabled; that does no harm to the result,
// since ImportarDatosNomina imports no employees when terceros is false.
TOpcionesImportarNomina TImportarDatosNomina::Opciones() const {
    return {.actualizar = optactualizar->isChecked(),
            .terceros = ChkTerceros->isChecked(),
            .fechaIni = Edfechaini->text(),
            .fechaFin = Edfechafin->text()};
}

void TImportarDatosNomina::btnImportarClick() {
    ImportarDatosNomina(m_global, Opciones());
}

void RegistrarImportarDatosNomina(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TImportarDatosNomina>(QStringLiteral("TImportarDatosNomina"),
                                             [&global] { return std::make_unique<TImportarDatosNomina>(global); }, {},
                                             {});
}
