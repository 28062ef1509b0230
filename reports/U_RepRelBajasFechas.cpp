/*
 * Writes a workbook of the write-offs between two dates. Each date box is checked when it is left
 * and again on the click, since the click cannot count on the earlier check. The dates then go to
 * the step that opens the data, and the workbook step takes only the global object.
 */
#include "reports/U_RepRelBajasFechas.h"

#include "reports/U_DatosHojasActivos.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepRelBajasFechas::TRepRelBajasFechas(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepRelBajasFechas"), QStringLiteral("Relación de Baja entre Fechas"),
                      parent) {
    // The day is read once, so both boxes propose the same date even if midnight passes between
    // the two calls.
    const QDate hoy = QDate::currentDate();
    m_fechaInicial = CrearFecha("EdFecIni", hoy);
    m_fechaFinal = CrearFecha("EdFecFin", hoy);
    // The lambda copies the pointer caja, as it runs long after the loop variable is gone.
    for (QLineEdit* caja : {m_fechaInicial, m_fechaFinal})
        ValidarAlSalir(caja, [this, caja] { return FechaEscrita(caja); });
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a imprimir "),
                   {{QStringLiteral("Fecha Inicial"), m_fechaInicial}, {QStringLiteral("Fecha Final"), m_fechaFinal}});
    CrearImprimir()->setToolTip(QStringLiteral("Excel"));
    CrearCancelar();
    Disponer({rango});
    OcultarAlImprimir(false);
    OrdenRetorno({m_fechaInicial, m_fechaFinal});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TRepRelBajasFechas::BtnimprimirClick() {
    // The first date that fails ends the click, and the second is then not checked.
    if (!FechaEscrita(m_fechaInicial) || !FechaEscrita(m_fechaFinal))
        return;
    const QDate desde = FechaDe(m_fechaInicial->text()), hasta = FechaDe(m_fechaFinal->text());
    Ejecutar([&] { return UDatosHojasActivos::AbrirRelBajasFechas(m_global, desde, hasta); },
             [&] { UDatosHojasActivos::CreaExcelRelBajasFechas(m_global); });
}

void RegistrarRepRelBajasFechas(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepRelBajasFechas>(ventanas, QStringLiteral("TRepRelBajasFechas"), global);
}
