/*
 * Lets the user choose dates, asset and group ranges and a kind of asset, then runs the detailed
 * kardex. The constructor builds the controls through the helpers of TDialogoReporte. A click on
 * the print button checks the dates itself, one after the other, and only then gathers the options
 * and passes an opening and a printing step to Ejecutar.
 */
#include "reports/U_RepHistBien.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/interaction/Service.h"
#include "reports/U_DatosHistBien.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepHistBien::TRepHistBien(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepHistBien"), QStringLiteral("Kardex Detallado por Artículo"), parent) {
    CrearFechas("edFecInicial", "edFecFinal");
    // The range starts as the whole fiscal year: an AnoFiscal of 2024 gives 1 January 2024 to 31
    // December 2024.
    m_fechaInicial->setText(TLib::FechaTexto(1, 1, global.AnoFiscal));
    m_fechaFinal->setText(TLib::FechaTexto(31, 12, global.AnoFiscal));
    // This reference is still used after the next CrearRango, so creating a range must not move
    // the ones made before.
    TRango& articulos =
        CrearRango("EdArtInicial", "EdArtFinal", "BtnArtInicial", "BtnArtFinal", QStringLiteral("TMaterial"), true);
    TRango& grupos =
        CrearRango("EdGrupoIni", "EdGrupoFin", "BtnGrupoIni", "BtnGrupoFin", QStringLiteral("TGrupmat"), true);
    // Leaving an empty start keeps whatever its end already holds.
    articulos.vacioDejaFin = grupos.vacioDejaFin = true;
    CrearTipo();
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a Imprimir"),
                   {{QStringLiteral("Fecha Inicial"), m_fechaInicial},
                    {QStringLiteral("Fecha Final"), m_fechaFinal},
                    {QStringLiteral("Artículo Inicial"), ConBoton(articulos.inicio, articulos.botonInicio)},
                    {QStringLiteral("Artículo Final"), ConBoton(articulos.fin, articulos.botonFin)},
                    {QStringLiteral("Grupo Inicial"), ConBoton(grupos.inicio, grupos.botonInicio)},
                    {QStringLiteral("Grupo Final"), ConBoton(grupos.fin, grupos.botonFin)},
                    {QStringLiteral("Tipo Bien"), m_tipo}});
    CrearImprimir(QStringLiteral("Imprimir"))->setObjectName(QStringLiteral("BtnImprimir"));
    CrearCancelar(QStringLiteral("Cancelar"))->setObjectName(QStringLiteral("BtnCancelar"));
    Disponer({rango});
    OcultarAlImprimir(false);
    OrdenRetorno({m_fechaInicial, m_fechaFinal, articulos.inicio, articulos.fin, grupos.inicio, grupos.fin, m_tipo});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

// Stops at the first problem, shows its message and puts the focus on the date to correct, so the
// user sees one message per click.
void TRepHistBien::BtnImprimirClick() {
    const QDate desde = FechaDe(m_fechaInicial->text());
    if (!desde.isValid()) {
        interaction::service().message(QStringLiteral("Formato de Fecha Desde no válido"));
        m_fechaInicial->setFocus();
        return;
    }
    const QDate hasta = FechaDe(m_fechaFinal->text());
    if (!hasta.isValid()) {
        interaction::service().message(QStringLiteral("Formato de Fecha Hasta no válido"));
        m_fechaFinal->setFocus();
        return;
    }
    // Both dates are known to be valid here, so the comparison is meaningful. Equal dates pass,
    // which allows a range of a single day.
    if (desde > hasta) {
        interaction::service().message(QStringLiteral("Debe asignar una Fecha Final superior a la Inicial"));
        m_fechaFinal->setFocus();
        return;
    }
    // Both steps capture these locals by reference, so Ejecutar has to finish with them before
    // this method returns. The dates go to Abrir alone; Imprimir receives just the options.
    const TOpcionesReporte opciones = Opciones();
    Ejecutar([&] { return UDatosHistBien::Abrir(m_global, opciones, desde, hasta); },
             [&] { UDatosHistBien::Imprimir(m_global, opciones); });
}

void RegistrarRepHistBien(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepHistBien>(ventanas, QStringLiteral("TRepHistBien"), global);
}
