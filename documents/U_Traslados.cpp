/*
 * Builds the window for transfers between services and serves as base for the warehouse one. A
 * TFormaTraslado supplies the captions, widget names and destinoFijo, so one constructor lays out
 * both variants. The constructor creates the header and line boxes and sets their order;
 * afterwards CajaSalida, AbrirSelector and CampoDeKeyDown treat the location and observation
 * fields specially and leave the rest to TfrmDocumento.
 */
#include "documents/U_Traslados.h"

#include "documents/U_ImpresionDocumento.h"
#include "documents/U_cambioresp.h"

#include "app/U_GlobalC.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBNavigator.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each group of four strings is read by position: caption, box, button and name label.
const TTraslados::TFormaTraslado kFormaServicios{
    .origen = {"Origen", "Edorigen", "btnorigen", "lblorigen"},
    .destino = {"Destino", "Eddestino", "btndestino", "lbldestino"},
    .entrega = {"Entrega", "Edentrega", "btnentrega", "lblentrega"},
    .recibe = {"Recibe", "Edrecibe", "btnrecibe", "lblrecibe"},
    .destinoFijo = false,
    .importar = "btnImportar",
    .acta = "btnActa",
    .eliminar = "btnEliminarBienes",
    .codigo = "Código",
};

} // namespace

// Delegates to the general constructor with the service layout; derived windows call that one
// directly with their own parameters.
TTraslados::TTraslados(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina,
                       QWidget* parent)
    : TTraslados(global, globalAC, datos, ParametrosTraslado(), kFormaServicios, std::move(rutina), parent) {}

TTraslados::TTraslados(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                       const TParametrosDocumento& parametros, const TFormaTraslado& forma, TRutinaAsiento rutina,
                       QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, parametros, std::move(rutina), parent) {
    // The array reference accepts groups of exactly four strings. Only the caption is decoded as
    // UTF-8, being the one text that is shown. The pointer returned refers to a box the base class
    // holds, so it mustn't be deleted here.
    const auto caja = [this](const char* const(&n)[4], TCajaCodigo::Tabla tabla, bool fija) {
        return &CajaCabecera(QString::fromUtf8(n[0]), n[1], n[2], n[3], std::move(tabla), fija);
    };
    Origen = caja(forma.origen, CajaServicio("ORIGEN"), true);
    // The last argument says whether the box is fixed once the document is saved. With destinoFijo
    // false, origin and deliverer are fixed and destination and receiver stay open; with true,
    // origin and destination are fixed and both persons stay open.
    Destino = caja(forma.destino, CajaServicio("DESTINO"), forma.destinoFijo);
    Entrega = caja(forma.entrega, CajaTercero("ENTREGA"), !forma.destinoFijo);
    Recibe = caja(forma.recibe, CajaTercero("RECIBE"), false);
    Origen->Caja->setToolTip(QStringLiteral("Servicio"));
    Destino->Caja->setToolTip(QStringLiteral("Servicio"));
    Entrega->Caja->setToolTip(QStringLiteral("Código de Tercero"));
    Recibe->Caja->setToolTip(QStringLiteral("Código del Tercero"));
    Ubicacion = &CajaLinea(QStringLiteral("Ubicación"), "DBEditUbica", "btnUbicacion", "lblUbicacion",
                           CajaUbicacion("UBICACIONID"));
    DBObserv = new ui::DBMemo(pnCamposDe);
    DBObserv->setObjectName(QStringLiteral("DBObserv"));
    DBObserv->setField(&Reglas().Documento().DLineas, QStringLiteral("OBSERV"));
    DBObserv->setFixedHeight(40);
    AgregarCampoDe(QStringLiteral("Observacion"), DBObserv);
    TerminarCampos();
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, DBRetendoc, Origen->Caja, Destino->Caja, Entrega->Caja, Recibe->Caja,
                   DBDetalle, DBRegistro});
    OrdenLinea({EdArticulo, Ubicacion->Caja, DBObserv});
    btnImportar = BotonOpcion(forma.importar, QStringLiteral("Importar Artículos"));
    btnActa = BotonOpcion(forma.acta, QStringLiteral("Imprimir Acta de Traslado"));
    btnEliminarBienes = BotonOpcion(forma.eliminar, QStringLiteral("Eliminar articulos del traslado"));
    // Only the assets the origin service holds in the working period are offered.
    connect(btnImportar, &QPushButton::clicked, this, [this] {
        // ORIGEN is read at the moment of the click, so the import follows the header as it stands
        // then and not as it was when the window was built.
        Importar({{QStringLiteral("servicio"), Reglas().Documento().Cabecera.value(u"ORIGEN")}});
    });
    connect(btnEliminarBienes, &QPushButton::clicked, this, [this] { Quitar(); });
    // The lambda calls the virtual method at click time, when the object is complete, so a derived
    // class's certificate is the one printed.
    connect(btnActa, &QPushButton::clicked, this, [this] { ImprimirActa(); });
    ColumnasListas({{QStringLiteral("nomdestino"), QStringLiteral("Destino")}}, {}, QString::fromUtf8(forma.codigo));
}

void TTraslados::Imprimir() {
    // A lambda is needed because AbrirReporteTraslado's further argument keeps its default here,
    // and defaults are lost when a function is passed by pointer. The warehouse window passes that
    // argument itself.
    ImprimirDocumento([](data::ClientDataSet& ds, const QString& id) { UImpresion::AbrirReporteTraslado(ds, id); },
                      QStringLiteral("RepAF_Traslado.fr3"),
                      QStringLiteral("Traslado entre servicios - RepAF_Traslado.fr3"));
}

void TTraslados::ImprimirActa() {
    ImprimirDocumento(UImpresion::AbrirActaTraslado, QStringLiteral("RepAF_ActadeTraslado.fr3"),
                      QStringLiteral("Acta de Traslado - RepAF_ActadeTraslado.fr3"), QStringLiteral("TR"));
}

// The location belongs to the line and has no responsible to propose, so it returns after its own
// check. Leaving the origin affects only the deliverer, and leaving the destination only the
// receiver.
void TTraslados::CajaSalida(TCajaCodigo& caja) {
    TfrmDocumento::CajaSalida(caja);
    if (&caja == Ubicacion) {
        UbicacionInexistente(caja);
        return;
    }
    // A service proposes its responsible as the deliverer (origin) or the receiver (destination).
    if (&caja == Origen || &caja == Destino)
        ProponerResponsable(caja, &caja == Origen ? *Entrega : *Recibe);
}

// Location codes have a selector of their own; the other boxes use the general one.
void TTraslados::AbrirSelector(TCajaCodigo& caja) {
    if (&caja != Ubicacion) {
        TfrmDocumento::AbrirSelector(caja);
        return;
    }
    SelectorUbicacion(caja);
}

// The observation is the last field in the line's order, so Return finishes the line here and
// can't be used to break text while editing. Outside line editing the key goes to the base class.
bool TTraslados::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // In the observation Return, Enter and F11 save the line.
    if (campo == DBObserv && EditandoDe() &&
        (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_F11)) {
        DBNavigatorDe->btnClick(ui::NavigateButton::Post);
        return true;
    }
    return TfrmDocumento::CampoDeKeyDown(campo, tecla);
}

// Registers two windows, the second being the change of responsible. The names must match the form
// names in the document table exactly, including the lower-case c of Tcambioresp.
void RegistrarTraslados(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos) {
    ventanas.Registrar(QStringLiteral("TTraslados"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TTraslados(global, globalAC, datos, {}, padre);
    });
    ventanas.Registrar(QStringLiteral("Tcambioresp"), [&global, &globalAC, &datos](QWidget* padre) {
        return new Tcambioresp(global, globalAC, datos, {}, padre);
    });
}
