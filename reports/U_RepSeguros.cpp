/*
 * Collects a month, an article range and a group range, reads the assets for insurers and either
 * previews them or writes a workbook. Both buttons share one method, and its reading step is the
 * same for both. The result is kept in m_bloques, which the output step uses, so the reading has
 * to finish first.
 */
#include "reports/U_RepSeguros.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepSeguros::TRepSeguros(TGlobalC& global)
    : TDialogoReporte(global, QStringLiteral("TRepSeguros"), QStringLiteral("Reporte de Activos para Seguros")) {
    // The month is created first because the box below lists m_mes as its first field.
    CrearMes("cmbCmbMes");
    TRango& articulos = CrearRango("EdArticuloini", "EdArticulofin", "BtnArticuloIni", "BtnArticulofin",
                                   QStringLiteral("TMaterial"), true);
    TRango& grupos =
        CrearRango("EdGrupoini", "Edgrupofin", "BtnGrupoini", "Btngrupofin", QStringLiteral("TGrupmat"), false);
    articulos.copiarAlSalir = grupos.copiarAlSalir = false;
    // The boxes are kept as members so that OpcionesSeguros can read them at each click.
    m_artIni = articulos.inicio, m_artFin = articulos.fin, m_grupoIni = grupos.inicio, m_grupoFin = grupos.fin;
    // The empty widget fills the place after the month, before the article and group pairs begin.
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a imprimir"),
                   {{QStringLiteral("Periodo"), m_mes},
                    {QString(), new QWidget(this)},
                    {QStringLiteral("Artículo Inicial"), ConBoton(articulos.inicio, articulos.botonInicio)},
                    {QStringLiteral("Artículo Final"), ConBoton(articulos.fin, articulos.botonFin)},
                    {QStringLiteral("Grupo Inicial"), ConBoton(grupos.inicio, grupos.botonInicio)},
                    {QStringLiteral("Grupo Final"), ConBoton(grupos.fin, grupos.botonFin)}});
    CrearImprimir();
    CrearCancelar();
    CrearExcel()->setObjectName(QStringLiteral("BtnExportEx"));
    Disponer({rango});
    OrdenRetorno({m_mes, m_artIni, m_artFin, m_grupoIni, m_grupoFin});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(false); });
    connect(m_excel, &QPushButton::clicked, this, [this] { BtnimprimirClick(true); });
}

// The month is the list index plus one, so the third entry, index 2, gives 3; with nothing
// selected it would be 0. The codes are passed on as typed.
UDatosSeguros::TOpciones TRepSeguros::OpcionesSeguros() const {
    return {.mes = m_mes->currentIndex() + 1,
            .articuloIni = m_artIni->text(),
            .articuloFin = m_artFin->text(),
            .grupoIni = m_grupoIni->text(),
            .grupoFin = m_grupoFin->text()};
}

// The flag has no effect on what is read; it only picks the output. Each reading that succeeds
// replaces the blocks of the click before.
void TRepSeguros::BtnimprimirClick(bool excel) {
    const UDatosSeguros::TOpciones o = OpcionesSeguros();
    Ejecutar([&] { return LeerMostrandoError([&] { m_bloques = UDatosSeguros::Leer(m_global, o); }); },
             [&] {
                 if (excel)
                     UDatosSeguros::CreaExcel(m_global, m_bloques);
                 else
                     UDatosSeguros::Imprimir(m_global, m_bloques);
             });
}

void RegistrarRepSeguros(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepSeguros>(ventanas, QStringLiteral("TRepSeguros"), global);
}
