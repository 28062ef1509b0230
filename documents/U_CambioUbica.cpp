/*
 * Fits the document window to moves between two locations. The header gains an origin and a
 * destination box, and a line is just an asset. Leaving the asset's box runs the base lookup and
 * then the transfer rules against the header; a refusal empties the box and raises m_rehusado,
 * which the key handler reads before it saves the line. Editing a header locks both locations once
 * there are lines.
 */
#include "documents/U_CambioUbica.h"

#include "documents/U_ReglasTraslados.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QKeyEvent>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TCambioUbica::TCambioUbica(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina,
                           QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, ParametrosCambioUbica(), std::move(rutina), parent) {
    EtiquetaNumero(QStringLiteral("Cambio Ubicaciòn Nro."));
    // Origen and Destino point to boxes made by CajaCabecera, and the methods below recognise them
    // by address.
    Origen = &CajaCabecera(QStringLiteral("Ubicación Origen"), "edUbicaOrigen", "btnUbicaOrigen", "lblUbicaOrigen",
                           CajaUbicacion("UBICACIONID"), true);
    Destino = &CajaCabecera(QStringLiteral("Ubicación Destino"), "edUbicaDestino", "btnUbicaDestino", "lblUbicaDestino",
                            CajaUbicacion("UBICADESTINO"), true);
    for (TCajaCodigo* c : {Origen, Destino}) {
        c->Caja->setToolTip(QStringLiteral("Ubicacion"));
        c->Caja->setMaxLength(8);
    }
    TerminarCampos();
    for (QWidget* w : std::initializer_list<QWidget*>{DBDetalle, DBCostot, DBCostou, lblSerial})
        MostrarCampo(w, false);
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, Origen->Caja, Destino->Caja, DBRegistro});
    OrdenLinea({EdArticulo});
    btnImprimir->hide();
    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("nomorigen"), QStringLiteral("Origen")},
                           {QStringLiteral("nomdestino"), QStringLiteral("Destino")},
                           {QStringLiteral("FECHASENTAD"), QStringLiteral("Asentada")}});
    DBGdDatosDe->setColumns(
        {{QStringLiteral("codmat"), QStringLiteral("Codigo")}, {QStringLiteral("desmat"), QStringLiteral("Artículo")}});
}

void TCambioUbica::AlEditar() {
    // The boxes only a new document fills are the locations, which an edit leaves open unless the
    // document has lines: the reversal returns every asset to the origin.
    ActualizaLookup();
    const data::ClientDataSet& lineas = Reglas().Documento().Lineas;
    // A closed dataset, an empty one, or one whose current row has no asset yet counts as having
    // no lines.
    const bool conLineas = lineas.isActive() && !lineas.isEmpty() && !lineas.value(u"MATID").isNull();
    for (TCajaCodigo* c : {Origen, Destino}) {
        // The state is set both ways, so a document without lines gets its boxes open again after
        // another had them locked. The button follows the box, or the selector could still change
        // a locked location.
        c->Caja->setEnabled(!conLineas);
        c->Boton->setEnabled(!conLineas);
    }
}

void TCambioUbica::AbrirSelector(TCajaCodigo& caja) {
    // Any other box keeps the base behaviour.
    if (&caja != Origen && &caja != Destino) {
        TfrmDocumento::AbrirSelector(caja);
        return;
    }
    // The locations' catalogue opens in any state of the header, on the code typed.
    if (!caja.Caja->isEnabled())
        return;
    caja.AbrirSelector(m_global, caja.ArgumentosCodigo());
    // The selected code lives in the shared global object; it is emptied so this choice does not
    // linger there after the selector.
    m_global.CodigoSeleccionado.clear();
}

std::optional<TArticuloLinea> TCambioUbica::ArticuloSalida() {
    // Reset on every attempt, otherwise one refusal would block the saving of the next good asset.
    // The flag stands for a refused location only: an asset the base does not return leaves it
    // false.
    m_rehusado = false;
    std::optional<TArticuloLinea> a = TfrmDocumento::ArticuloSalida();
    // The location is checked only while the line is being edited; browsing lines raises no
    // refusal.
    if (!a || !EditandoDe())
        return a;
    // An empty text means the asset is accepted; any other text is the message for the user.
    const QString rehusada =
        TReglasTraslados(m_global).UbicacionRehusada(Reglas().Documento().Cabecera, a->MatId, a->Codigo);
    if (rehusada.isEmpty())
        return a;
    interaction::service().message(rehusada);
    m_rehusado = true;
    EdArticulo->clear();
    lblArticulo->clear();
    // Focus returns to the emptied box so another asset can be typed at once.
    Reenfocar(EdArticulo);
    return std::nullopt;
}

bool TCambioUbica::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // Return, Enter and F11 in the asset's box save the line, unless the asset was just refused.
    if (campo == EdArticulo && EditandoDe() &&
        (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_F11)) {
        // The key does not move the focus, so the leaving check is run by hand before posting. Its
        // outcome is read from m_rehusado, not from the returned asset.
        ArticuloSalida();
        if (!m_rehusado)
            DBNavigatorDe->btnClick(ui::NavigateButton::Post);
        // The key counts as handled even after a refusal, so the base handler does not act on it.
        return true;
    }
    return TfrmDocumento::CampoDeKeyDown(campo, tecla);
}

void RegistrarCambioUbica(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos) {
    ventanas.Registrar(QStringLiteral("TCambioUbica"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TCambioUbica(global, globalAC, datos, {}, padre);
    });
}
