/*
 * Builds the window that hands assets from one responsible to another, with boxes for the
 * deliverer, the receiver and a destination location. The header's ENTREGA steers the work on the
 * lines: the asset picker and the import checklist are both restricted to it. Import, removal,
 * printing and the handling of a chosen asset are done by the base form's helpers, to which this
 * code passes its own restriction, statement and layout.
 */
#include "documents/U_cambioresp.h"

#include "app/U_GlobalC.h"
#include "documents/U_ImpresionDocumento.h"
#include "platform/ui/DBGrid.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

Tcambioresp::Tcambioresp(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina,
                         QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, ParametrosCambioResp(), std::move(rutina), parent) {
    Entrega = &CajaCabecera(QStringLiteral("Responsable Actual"), "Edentrega", "btnentrega", "lblentrega",
                            CajaTercero("ENTREGA"), false);
    Recibe = &CajaCabecera(QStringLiteral("Nuevo Responsable"), "Edrecibe", "btnrecibe", "lblrecibe",
                           CajaTercero("RECIBE"), false);
    Ubicacion = &CajaCabecera(QStringLiteral("Ubicación Destino"), "EdUbicacion", "btnUbicacion", "lblUbicacion",
                              CajaUbicacion("UBICACIONID"), false);
    for (TCajaCodigo* c : {Entrega, Recibe})
        c->Caja->setToolTip(QStringLiteral("Código del Tercero"));
    gtrd->hide();
    TerminarCampos();
    // DBRetendoc is left out, in line with the group hidden above, so Return goes from the date
    // straight to the deliverer.
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, Entrega->Caja, Recibe->Caja, Ubicacion->Caja, DBDetalle, DBRegistro});
    OrdenLinea({EdArticulo});
    btnImportar = BotonOpcion("btnImportar", QStringLiteral("Importar Artículos"));
    btnEliminarBienes =
        BotonOpcion("btnEliminarBienes", QStringLiteral("Eliminar articulos del Cambio de Responsable"));
    // The user searches the deliverer's assets in the checklist itself.
    connect(btnImportar, &QPushButton::clicked, this, [this] {
        // ENTREGA is read at the click, not when the window is made, so the checklist follows the
        // current document. The total is rewritten too, since the second argument keeps its
        // default of true.
        Importar({{QStringLiteral("responsable"), Reglas().Documento().Cabecera.value(u"ENTREGA")}});
    });
    connect(btnEliminarBienes, &QPushButton::clicked, this, [this] { Quitar(); });
    ColumnasListas({{QStringLiteral("nomentrega"), QStringLiteral("Entrega")},
                    {QStringLiteral("nomrecibe"), QStringLiteral("Recibe")}});
}

// The empty text is the print-header code, so no header dialog comes before this print.
void Tcambioresp::Imprimir() {
    // The city, the header lines and the amount in words are not offered.
    ImprimirDocumento(
        [this](data::ClientDataSet& ds, const QString& id) { UImpresion::AbrirCambioResponsable(m_global, ds, id); },
        QStringLiteral("RepAF_CambioResp.fr3"), QStringLiteral("Cambio de Responsable - RepAF_CambioResp.fr3"), {},
        false);
}

// The base version is deliberately not called, so its locks are not applied; only the names and
// the prefix lock are brought up to date.
void Tcambioresp::AlEditar() {
    // Every box stays editable.
    ActualizaLookup();
}

void Tcambioresp::SelectorArticulo() {
    const data::ClientDataSet& c = Reglas().Documento().Cabecera;
    // The list holds the assets of the header's current deliverer, so ENTREGA has to be filled
    // before a line's asset is picked.
    data::ClientDataSet& bienes = Reglas().BienesDe(c.value(u"ENTREGA"));
    m_global.MostrarSeleccionDataset(
        bienes, QStringLiteral("Bienes de ") + c.value(u"nomentrega").toString() + QStringLiteral("      "),
        {QStringLiteral("codigo"), QStringLiteral("desmat")}, {QStringLiteral("Código"), QStringLiteral("Nombre")});
    // Puts the chosen code into the asset box, has it taken as if typed and clears the selection
    // for the next picker.
    ArticuloElegido();
}
