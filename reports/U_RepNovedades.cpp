/*
 * Builds the novelties dialog and serves its print and Excel buttons with one handler. The asset
 * range comes from the common options of TDialogoReporte, while the dates and the three codes are
 * read from their own boxes. Both outputs share the date check and the call to
 * UDatosNovedades::Abrir, and part ways only in the second step given to Ejecutar.
 */
#include "reports/U_RepNovedades.h"

#include "platform/interaction/Service.h"
#include "reports/U_DatosNovedades.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepNovedades::TRepNovedades(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepNovedades"), QStringLiteral("Novedades"), parent) {
    CrearFechas("EdFecini", "Edfecfin");
    TRango& articulos = CrearRango("EdArticuloini", "EdArticulofin", "BtnArticuloIni", "BtnArticulofin",
                                   QStringLiteral("TMaterial"), true);
    // Leaving the asset start does not copy it into the end.
    articulos.copiarAlSalir = false;
    // Both third party pickers get this same argument, so they offer the same choice of third
    // parties. The lambda captures nothing and can be kept for as long as the fields need it.
    const auto todos = [] { return QVariantMap{{QStringLiteral("terceros"), QStringLiteral("todos")}}; };
    const TCampo tercero = CrearCampoConArgumentos("Edtercero", "Btntercero", QStringLiteral("TTerceros"), todos);
    const TCampo revisado = CrearCampoConArgumentos("Edrevisa", "Btnrevisa", QStringLiteral("TTerceros"), todos);
    m_tercero = tercero.caja;
    m_revisado = revisado.caja;
    EnMayusculas(m_tercero);
    EnMayusculas(m_revisado);
    // The type picker opens on the code typed.
    const TCampo tipo = CrearCampoConArgumentos("edtiponovedad", "btiponov", QStringLiteral("TTipoNovedades"), [this] {
        // The box is read when the arguments are asked for, not when the field is built.
        // m_tipoNovedad is assigned only after CrearCampoConArgumentos returns, so that call must
        // not run this lambda itself. Spaces around the code are dropped, and a blank box gives an
        // empty map, which opens the picker without a code.
        const QString codigo = m_tipoNovedad->text().trimmed();
        return codigo.isEmpty() ? QVariantMap() : QVariantMap{{QStringLiteral("codigo"), codigo}};
    });
    m_tipoNovedad = tipo.caja;
    m_tipoNovedad->setMaxLength(15);
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a imprimir"),
                   {{QStringLiteral("Fecha Inicial"), m_fechaInicial},
                    {QStringLiteral("Fecha Final"), m_fechaFinal},
                    {QStringLiteral("Articulo Inicial"), ConBoton(articulos.inicio, articulos.botonInicio)},
                    {QStringLiteral("Articulo Final"), ConBoton(articulos.fin, articulos.botonFin)},
                    {QStringLiteral("Tercero"), ConBoton(m_tercero, tercero.boton)},
                    {QStringLiteral("Revisado"), ConBoton(m_revisado, revisado.boton)},
                    {QStringLiteral("Tipo Novedad"), ConBoton(m_tipoNovedad, tipo.boton)}});
    CrearImprimir();
    CrearExcel();
    CrearCancelar();
    Disponer({rango});
    OrdenRetorno({m_fechaInicial, m_fechaFinal, articulos.inicio, articulos.fin, m_tercero, m_revisado, m_tipoNovedad});
    // Each button passes itself, since the handler tells print from workbook by the button it
    // receives.
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(m_imprimir); });
    connect(m_excel, &QPushButton::clicked, this, [this] { BtnimprimirClick(m_excel); });
}

void TRepNovedades::BtnimprimirClick(QPushButton* boton) {
    // Invalid dates end the click here, so the conversions below work on dates already checked.
    if (!FechasValidas(QStringLiteral("Formato de Fecha No Valido")))
        return;
    // Used only for its asset range; the other criteria are read directly from the boxes.
    const TOpcionesReporte marco = Opciones();
    const UDatosNovedades::TOpcionesNovedades opciones{
        .desde = FechaDe(m_fechaInicial->text()),
        .hasta = FechaDe(m_fechaFinal->text()),
        .articuloIni = marco.articuloIni,
        .articuloFin = marco.articuloFin,
        .tercero = m_tercero->text(),
        .revisado = m_revisado->text(),
        .tipoNovedad = m_tipoNovedad->text(),
    };
    // A button with any other hint prints, so changing the hint of the Excel button would turn its
    // click into a print.
    const bool libro = boton->toolTip() == u"Excel";
    // CreaExcel receives no options, so what it writes depends on what Abrir has prepared.
    Ejecutar([&] { return UDatosNovedades::Abrir(m_global, opciones); },
             [&] {
                 if (libro)
                     UDatosNovedades::CreaExcel(m_global);
                 else
                     UDatosNovedades::Imprimir(m_global, opciones);
             });
}

void RegistrarRepNovedades(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepNovedades>(ventanas, QStringLiteral("TRepNovedades"), global);
}
