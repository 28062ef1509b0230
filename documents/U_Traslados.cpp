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

TTraslados::TTraslados(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina,
                       QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, ParametrosTraslado(), std::move(rutina), parent) {
    Origen =
        &CajaCabecera(QStringLiteral("Origen"), "Edorigen", "btnorigen", "lblorigen", CajaServicio("ORIGEN"), true);
    Destino = &CajaCabecera(QStringLiteral("Destino"), "Eddestino", "btndestino", "lbldestino", CajaServicio("DESTINO"),
                            false);
    Entrega =
        &CajaCabecera(QStringLiteral("Entrega"), "Edentrega", "btnentrega", "lblentrega", CajaTercero("ENTREGA"), true);
    Recibe =
        &CajaCabecera(QStringLiteral("Recibe"), "Edrecibe", "btnrecibe", "lblrecibe", CajaTercero("RECIBE"), false);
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
    btnImportar = BotonOpcion("btnImportar", QStringLiteral("Importar Artículos"));
    btnActa = BotonOpcion("btnActa", QStringLiteral("Imprimir Acta de Traslado"));
    btnEliminarBienes = BotonOpcion("btnEliminarBienes", QStringLiteral("Eliminar articulos del traslado"));
    // Only the assets the origin service holds in the working period are offered.
    connect(btnImportar, &QPushButton::clicked, this, [this] {
        Importar({{QStringLiteral("servicio"), Reglas().Documento().Cabecera.value(u"ORIGEN")}});
    });
    connect(btnEliminarBienes, &QPushButton::clicked, this, [this] { Quitar(); });
    connect(btnActa, &QPushButton::clicked, this, [this] { ImprimirActa(); });
    ColumnasListas({{QStringLiteral("nomdestino"), QStringLiteral("Destino")}});
}

void TTraslados::Imprimir() {
    ImprimirDocumento(UImpresion::AbrirReporteTraslado, QStringLiteral("RepAF_Traslado.fr3"),
                      QStringLiteral("Traslado entre servicios - RepAF_Traslado.fr3"));
}

void TTraslados::ImprimirActa() {
    ImprimirDocumento(UImpresion::AbrirActaTraslado, QStringLiteral("RepAF_ActadeTraslado.fr3"),
                      QStringLiteral("Acta de Traslado - RepAF_ActadeTraslado.fr3"), QStringLiteral("TR"));
}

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

void TTraslados::AbrirSelector(TCajaCodigo& caja) {
    if (&caja != Ubicacion) {
        TfrmDocumento::AbrirSelector(caja);
        return;
    }
    SelectorUbicacion(caja);
}

bool TTraslados::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // In the observation Return, Enter and F11 save the line.
    if (campo == DBObserv && EditandoDe() &&
        (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_F11)) {
        DBNavigatorDe->btnClick(ui::NavigateButton::Post);
        return true;
    }
    return TfrmDocumento::CampoDeKeyDown(campo, tecla);
}

void RegistrarTraslados(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos) {
    ventanas.Registrar(QStringLiteral("TTraslados"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TTraslados(global, globalAC, datos, {}, padre);
    });
    ventanas.Registrar(QStringLiteral("Tcambioresp"), [&global, &globalAC, &datos](QWidget* padre) {
        return new Tcambioresp(global, globalAC, datos, {}, padre);
    });
}
