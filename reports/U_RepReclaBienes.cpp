/*
 * Gathers an asset range, a group range, a month and the write-off choice, and turns them into a
 * workbook. A click freezes the choices through OpcionesRecla and gives Ejecutar two steps: the
 * first reads the lines into m_lineas, the second writes the workbook from them. The steps share
 * that member, so the reading has to come before the writing.
 */
#include "reports/U_RepReclaBienes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepReclaBienes::TRepReclaBienes(TGlobalC& global)
    : TDialogoReporte(global, QStringLiteral("TRepReclaBienes"), QStringLiteral("Reclasificacion de Bienes")) {
    TRango& articulos = CrearRango("EdArticuloini", "EdArticulofin", "BtnArticuloIni", "BtnArticulofin",
                                   QStringLiteral("TMaterial"), true);
    TRango& grupos =
        CrearRango("EdGrupoini", "Edgrupofin", "BtnGrupoini", "Btngrupofin", QStringLiteral("TGrupmat"), false);
    // OpcionesRecla reads these boxes long after the constructor's own range names are gone, so
    // they are kept as members.
    m_artIni = articulos.inicio, m_artFin = articulos.fin, m_grupoIni = grupos.inicio, m_grupoFin = grupos.fin;
    // The month list has to exist before the box below is laid out, because m_mes is one of its
    // fields.
    CrearMes("CmbMes");
    m_noBajas = CrearCasilla("chkNoInlcuirBajas", QStringLiteral("No Incluir Bajas"), false);
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a imprimir"),
                   {{QStringLiteral("Articulo Inicial"), ConBoton(articulos.inicio, articulos.botonInicio)},
                    {QStringLiteral("Articulo Final"), ConBoton(articulos.fin, articulos.botonFin)},
                    {QStringLiteral("Grupo Inicial"), ConBoton(grupos.inicio, grupos.botonInicio)},
                    {QStringLiteral("Grupo Final"), ConBoton(grupos.fin, grupos.botonFin)},
                    {QStringLiteral("Periodo"), m_mes},
                    {QString(), m_noBajas}});
    CrearImprimir()->setObjectName(QStringLiteral("BtnImprimir"));
    m_imprimir->setToolTip(QStringLiteral("Excel"));
    CrearCancelar();
    Disponer({rango});
    OrdenRetorno({m_artIni, m_artFin, m_grupoIni, m_grupoFin, m_mes, m_noBajas});
    OcultarAlImprimir(false);
    connect(m_imprimir, &QPushButton::clicked, this, [this] {
        // Both steps capture by reference, and o lives only as long as this click, so they have to
        // run before Ejecutar returns.
        const UDatosReclaBienes::TOpciones o = OpcionesRecla();
        Ejecutar([&] { return LeerMostrandoError([&] { m_lineas = UDatosReclaBienes::Leer(m_global, o); }); },
                 [&] { UDatosReclaBienes::CreaExcel(m_global, m_lineas); });
    });
}

UDatosReclaBienes::TOpciones TRepReclaBienes::OpcionesRecla() const {
    // The list index starts at 0 and the month at 1: the first entry gives 1, the twelfth gives
    // 12. With no entry selected the index is -1 and mes becomes 0.
    return {.articuloIni = m_artIni->text(),
            .articuloFin = m_artFin->text(),
            .grupoIni = m_grupoIni->text(),
            .grupoFin = m_grupoFin->text(),
            .mes = m_mes->currentIndex() + 1,
            .noIncluirBajas = m_noBajas->isChecked()};
}

void RegistrarRepReclaBienes(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepReclaBienes>(ventanas, QStringLiteral("TRepReclaBienes"), global);
}
