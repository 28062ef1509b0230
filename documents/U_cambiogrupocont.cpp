/*
 * Builds the window that moves assets between accounting groups on top of the base document form.
 * The constructor adds two group boxes, a combo for the kind of movement and an import button. The
 * combo is not bound to the record here: ActualizaLookup sets its index from the header's TIPOSAL,
 * and a new document puts it back to index 1. The asset picker follows the combo's index, while
 * printing reads TIPOSAL from the record. The import and the lines work on the rules object the
 * base form owns.
 */
#include "documents/U_cambiogrupocont.h"

#include "documents/U_ReglasCambioGrupo.h"

#include "app/U_GlobalC.h"
#include "app/U_Ventanas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "posting/U_GlobalAC.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Both group boxes look up the same table; only the header column that keeps the chosen group
// differs, ORIGENGC or DESTINOGC.
TCajaCodigo::Tabla CajaGrupo(const char* columna) {
    return {"TGcmat", "GCMAT", "GCMATID", "CODIGO", "DESCRIP", QString::fromLatin1(columna)};
}

} // namespace

Tcambiogrupocont::Tcambiogrupocont(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                                   TRutinaAsiento rutina, QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, ParametrosCambioGrupoCont(), std::move(rutina), parent) {
    Origen = &CajaCabecera(QStringLiteral("Grupo Contable Origen"), "Edentrega", "BtnGcmat1", "lblentrega",
                           CajaGrupo("ORIGENGC"), false);
    Destino = &CajaCabecera(QStringLiteral("Grupo Contable Destino"), "Edrecibe", "BtnGcmat2", "lblrecibe",
                            CajaGrupo("DESTINOGC"), false);
    CmbTipo = new QComboBox(pnCampos);
    CmbTipo->setObjectName(QStringLiteral("CmbTipo"));
    CmbTipo->addItems(UCambioGrupo::Tipos(global));
    AgregarCampo(QStringLiteral("Tipo"), CmbTipo);
    // Adds the base's remaining header fields after the kind's own, so the group boxes and the
    // combo must already be in place.
    TerminarCampos();
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, DBRetendoc, Origen->Caja, Destino->Caja, CmbTipo, DBDetalle});
    OrdenLinea({EdArticulo});
    btnImportar = BotonOpcion("btnImportar", QStringLiteral("Importar Artículos"));
    connect(btnImportar, &QPushButton::clicked, this, [this] { ImportarGrupo(); });
    ColumnasListas({{QStringLiteral("nomentrega"), QStringLiteral("Entrega")},
                    {QStringLiteral("nomrecibe"), QStringLiteral("Recibe")}},
                   {}, QStringLiteral("Codigo"));
}

void Tcambiogrupocont::FormShow() {
    TfrmDocumento::FormShow();
    // The kinds depend on the global settings, so they are read again at each showing. Refilling
    // loses the selected index, which is why ActualizaLookup has to run afterwards.
    CmbTipo->clear();
    CmbTipo->addItems(UCambioGrupo::Tipos(m_global));
    ActualizaLookup();
}

void Tcambiogrupocont::Limpiarcampos() {
    Origen->Limpiar();
    Destino->Limpiar();
    CmbTipo->setCurrentIndex(1);
}

void Tcambiogrupocont::ActualizaLookup() {
    TfrmDocumento::ActualizaLookup();
    const data::ClientDataSet& c = Reglas().Documento().Cabecera;
    // A record without a TRANSAID yet counts as no document, just like a closed or empty header,
    // and shows index 1.
    const bool hay = c.isActive() && !c.isEmpty() && !c.value(u"TRANSAID").isNull();
    const int item = hay ? UCambioGrupo::ItemDeTipo(c.value(u"TIPOSAL").toString()) : 1;
    // The list may be shorter than the kind stored in the record: item 3 stays 3 with four entries
    // but falls back to 0 with two.
    CmbTipo->setCurrentIndex(item < CmbTipo->count() ? item : 0);
}

void Tcambiogrupocont::DBNavigatorClick(ui::NavigateButton boton) {
    // The base handles the button first; the boxes are then cleared over whatever it left in them.
    TfrmDocumento::DBNavigatorClick(boton);
    if (boton == ui::NavigateButton::Insert)
        Limpiarcampos();
}

void Tcambiogrupocont::Imprimir() {
    // Read once and captured by value, so the statement and the title of one print come from the
    // same kind.
    const QString tipo = Reglas().Documento().Cabecera.value(u"TIPOSAL").toString();
    ImprimirDocumento(
        [tipo](data::ClientDataSet& ds, const QString& id) { UCambioGrupo::AbrirImpresion(ds, id, tipo); },
        QStringLiteral("RepAF_CambioGrupoCont.fr3"),
        QStringLiteral("Reclasificacion Grupo Contable - RepAF_CambioGrupoCont.fr3"), {}, false,
        [titulo = UCambioGrupo::Titulo(tipo)](const data::ClientDataSet&) -> report::VariableHandler {
            return [titulo](const QString& v) -> std::optional<QVariant> {
                if (v.compare(u"vtitulo", Qt::CaseInsensitive) == 0)
                    return titulo;
                // No value tells the caller that this handler does not know the variable; only
                // "vtitulo" is answered, in upper or lower case.
                return std::nullopt;
            };
        });
}

void Tcambiogrupocont::SelectorArticulo() {
    // Returning assets to service: only those held for sale in the working month.
    if (CmbTipo->currentIndex() != 3) {
        TfrmDocumento::SelectorArticulo();
        return;
    }
    data::ClientDataSet& bienes = Reglas().General();
    UCambioGrupo::AbrirBienesVenta(m_global, bienes);
    // Emptied before the list is shown, so that a code left by an earlier picker is not taken as a
    // choice; text in it afterwards means an asset was picked.
    m_global.CodigoSeleccionado.clear();
    // The list answers its first column: the code goes first.
    m_global.MostrarSeleccion7(bienes, QStringLiteral("Material"), {QStringLiteral("CODIGO"), QStringLiteral("DESMAT")},
                               {QStringLiteral("Código"), QStringLiteral("Descripción")}, {120, 300});
    EdArticulo->setFocus();
    if (!m_global.CodigoSeleccionado.isEmpty()) {
        EdArticulo->setText(m_global.CodigoSeleccionado);
        // Outside an edit of the line the code just stays in the box and its exit rule is not
        // triggered.
        if (EditandoDe()) {
            // The box's exit rule names it and takes its value.
            EdArticulo->clearFocus();
            EdArticulo->setFocus();
        }
    }
    m_global.CodigoSeleccionado.clear();
}

void Tcambiogrupocont::ImportarGrupo() {
    if (!Reglas().PermiteImportar()) {
        EnfocarLista();
        return;
    }
    // The import works on the stored document, so the lines must be read again before the new ones
    // appear in the grid.
    UCambioGrupo::ImportarGrupoOrigen(m_global, Reglas().Id(), Reglas().Documento().Cabecera.value(u"ORIGENGC"));
    Reglas().Documento().Lineas.refresh();
}

void RegistrarCambioGrupoCont(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                              std::function<void()> refrescarMaterial) {
    // The global objects and the data are captured by reference and must outlive the registration;
    // the refresh callback is kept as a copy.
    ventanas.Registrar(QStringLiteral("Tcambiogrupocont"), [&global, &globalAC, &datos,
                                                            refrescarMaterial](QWidget* padre) {
        return new Tcambiogrupocont(global, globalAC, datos,
                                    RutinaRefrescando(globalAC, ParametrosCambioGrupoCont().rutina, refrescarMaterial),
                                    padre);
    });
}
