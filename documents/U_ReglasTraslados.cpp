/*
 * Checks and completes the movements that change an asset's service, warehouse, principal,
 * responsible or location. InstalarReglasTraslados chooses by movement type which rules become the
 * document's callbacks; each call builds a short-lived TReglasTraslados, so nothing is remembered
 * between calls. The BeforePost rules turn typed codes into ids, refuse through Rechazar and write
 * to the dataset, while the CalcFields rules fill names from ids already present. Service,
 * warehouse and location lines are compared with the header, whose ids must therefore be set
 * before a line is checked.
 */
#include "documents/U_ReglasTraslados.h"

#include "documents/U_Documento.h"
#include "documents/U_PasosDocumento.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <optional>

namespace {

// These box names serve both to read the typed text and to tell Rechazar which box a refusal
// concerns, so they must match the names the form uses.
const QString kRecibe = QStringLiteral("Edrecibe");
const QString kCajaEntrega = QStringLiteral("Edentrega");
const QString kComponente = QStringLiteral("EdArticuloC");
const QString kPrincipal = QStringLiteral("EdArticuloP");
constexpr const char* kNombreServicio = "SELECT NOMSERVI FROM SERVICIO WHERE SERVICIOID = ?";
constexpr const char* kNombreTercero = "SELECT NOMBRE FROM TERCEROS WHERE TERID = ?";

// An asset's balance row of the working month, with what the transfer of components asks of it.
struct TFilaDelMes {
    QString servicioId;
    QString codigoServicio;
    QString grupo;
};

// The asset's balance row of the working month and year joined to its service, when the asset
// meets `condicion` (a fixed text over m, the asset, and ms, its MATERIALSELF row).
std::optional<TFilaDelMes> FilaDelMes(const TGlobalC& global, const QString& matId, const char* condicion) {
    db::Attachment& base = global.Datos().BDActual;
    // MATERIALSELF is joined with LEFT JOIN so that a principal asset without a row there is still
    // found; the component's condition on `ms` filters those rows out again. An empty result
    // therefore means either no balance row in the working month or a condition not met. The
    // condition becomes part of the SQL text, so it must never carry typed input.
    db::Statement q(base, QStringLiteral("SELECT s.SERVICIOID, sv.CODSERVI, m.GRUPMATID FROM SALAJUSTES s "
                                         "JOIN MATERIAL m ON m.MATID = s.MATID "
                                         "LEFT JOIN MATERIALSELF ms ON ms.MATID = s.MATID "
                                         "LEFT JOIN SERVICIO sv ON sv.SERVICIOID = s.SERVICIOID "
                                         "WHERE s.MATID = ? AND s.MES = ? AND s.ANO = ? AND ") +
                              QString::fromLatin1(condicion));
    q.bind(matId.toInt(), global.PeriodoActual(), global.AnoDeTrabajo());
    q.execute();
    std::optional<TFilaDelMes> fila;
    // The service code is trimmed because callers compare it with the trimmed main warehouse code.
    // The group is kept as read and compared between two rows of this same query.
    if (q.next())
        fila = TFilaDelMes{q.asString(0), q.asString(1).trimmed(), q.asString(2)};
    q.close();
    return fila;
}

// The name of the row an id column of the header points at (`consulta` by that id), into a
// calculated field; left as it is for a null id.
void Nombrar(const TGlobalC& global, data::ClientDataSet& ds, const char* id, const char* nombre,
             const char* consulta) {
    const QVariant valor = ds.value(QString::fromLatin1(id));
    if (!valor.isNull())
        ds.setValue(QString::fromLatin1(nombre), NombrePorId(global, consulta, valor));
}

// The optional location typed in the box: null when blank, refused with `noExiste` when unknown.
QVariant UbicacionOpcional(const TGlobalC& global, const TDocumento& d, const QString& caja, const char* noExiste) {
    return IdONulo(IdOpcionalDeCaja(global, d, caja, "UBICACION", "UBICACIONID", "CODUBICA", noExiste));
}

} // namespace

// Gives a CODSERVI, not an id: compare it with typed codes or with `codigoServicio`, never with
// `servicioId`.
QString TReglasTraslados::BodegaPrincipal() const {
    return m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).trimmed();
}

void TReglasTraslados::Recibe(const TDocumento& d, data::ClientDataSet& ds) const {
    ds.setValue(u"RECIBE", TerceroDeCaja(m_global, d, kRecibe, "Debe digitar el código del que recibe !").toInt());
}

// The warehouse transfer passes true for `probarActivo`; the service transfer and the change of
// responsible pass false.
void TReglasTraslados::Entrega(const TDocumento& d, data::ClientDataSet& ds, bool probarActivo) const {
    ds.setValue(u"ENTREGA", TerceroDeCaja(m_global, d, kCajaEntrega, "Debe digitar el código del que Entrega !",
                                          {.probarActivo = probarActivo})
                                .toInt());
}

void TReglasTraslados::TTrasladosBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    const QString principal = BodegaPrincipal();
    // Origin stands before destination, and the comparison after the loop relies on that order:
    // index 0 is the origin in both `lados` and `codigos`.
    const struct {
        const char* columna;
        QString caja;
        const char* sinCodigo;
        const char* enBodega;
    } lados[] = {
        {"ORIGEN", QStringLiteral("Edorigen"), "Debe digitar el Servicio origen !",
         "Servicio Origen Seleccionado no Debe ser Igual al Servicio en Bodega"},
        {"DESTINO", QStringLiteral("Eddestino"), "Debe digitar el Servicio destino !",
         "Servicio Destino Seleccionado no Debe ser Igual al Servicio en Bodega"},
    };
    QStringList codigos;
    for (const auto& l : lados) {
        const QString id =
            IdDeCaja(m_global, d, l.caja, "SERVICIO", "SERVICIOID", "CODSERVI", l.sinCodigo, "Servicio No existe!");
        const QString codigo = TextoCaja(d, l.caja).trimmed();
        // Neither side may be the main warehouse. If GAF_SERBODEGA is "01", typing "01" as origin
        // or as destination is refused, with the message and box of that side.
        if (codigo == principal)
            Rechazar(d, l.enBodega, l.caja);
        ds.setValue(QString::fromLatin1(l.columna), id.toInt());
        codigos << codigo;
    }
    // Compared once both codes have been resolved, so a blank or unknown one is reported by its
    // own message and not as two equal services.
    if (codigos.at(0) == codigos.at(1))
        Rechazar(d, "El servicio origen y servicio destino deben ser diferentes !", lados[0].caja);
    Recibe(d, ds);
    Entrega(d, ds, false);
}

void TReglasTraslados::BodegaPermitida(const TDocumento& d, const QString& caja, const char* mensaje) const {
    if (!ServicioEnLista(m_global, TextoCaja(d, caja).trimmed(), BodegasPermitidas(m_global)))
        Rechazar(d, mensaje, caja);
}

// Resolves the typed code to an id and hands it back only for a warehouse. A blank code, an
// unknown service and a service that is no warehouse each have their own message.
QString TReglasTraslados::Bodega(const TDocumento& d, const QString& caja, const char* sinCodigo,
                                 const char* noBodega) const {
    const QString id =
        IdDeCaja(m_global, d, caja, "SERVICIO", "SERVICIOID", "CODSERVI", sinCodigo, "Servicio No existe !");
    if (!EsBodega(m_global, id))
        Rechazar(d, noBodega, caja);
    return id;
}

void TReglasTraslados::TTraslaBodegasBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    const QString inicial = QStringLiteral("EdBodini");
    const QString final = QStringLiteral("EdBodfin");
    // Permission is tested before the codes are resolved, and only for users whose warehouses are
    // controlled. Such a user sees the permission message before any about a missing or wrong
    // warehouse.
    if (ControlaBodegas(m_global)) {
        BodegaPermitida(d, inicial, "No Tiene Permiso Para Realizar El Movimiento En La Bodega Inicial Seleccionada");
        BodegaPermitida(d, final, "No Tiene Permiso Para Realizar El Movimiento En La Bodega Final Seleccionada");
    }
    ds.setValue(
        u"ORIGEN",
        Bodega(d, inicial, "Debe digitar la Bodega Inicial !", "Servicio Inicial Seleccionado no es Bodega !").toInt());
    ds.setValue(
        u"DESTINO",
        Bodega(d, final, "Debe digitar la Bodega Final !", "Servicio Final Seleccionado no es Bodega !").toInt());
    // The trimmed texts are compared, so "B1 " and "B1" are the same warehouse. Both boxes have
    // already been resolved, which means neither is blank at this point.
    if (TextoCaja(d, inicial).trimmed() == TextoCaja(d, final).trimmed())
        Rechazar(d, "La Bodega Inicial y Final deben ser diferentes !", inicial);
    Recibe(d, ds);
    Entrega(d, ds, true);
}

void TReglasTraslados::TCambiorespBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    Recibe(d, ds);
    Entrega(d, ds, false);
    // Follows the two lookups so that blank boxes get their own messages. The refusal points at
    // the box of the present responsible.
    if (TextoCaja(d, kRecibe).trimmed() == TextoCaja(d, kCajaEntrega).trimmed())
        Rechazar(d, "El Responsable actual debe ser diferente al nuevo responsable !", kCajaEntrega);
    // The new location is optional: a blank box stores null, and only a code that does not exist
    // is refused.
    ds.setValue(u"UBICACIONID",
                UbicacionOpcional(m_global, d, QStringLiteral("EdUbicacion"), "La Ubicación Destino no Existe!"));
}

void TReglasTraslados::TCambioUbicaBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    const struct {
        const char* columna;
        QString caja;
        const char* vacia;
        const char* invalida;
    } lados[] = {
        {"UBICACIONID", QStringLiteral("edUbicaOrigen"), "Debe asignar una Ubicacion Origen",
         "Debe asignar una Ubicacion Origen Valida."},
        {"UBICADESTINO", QStringLiteral("edUbicaDestino"), "Debe asignar una Ubicacion Destino.",
         "Debe asignar una Ubicacion Destino Valida."},
    };
    for (const auto& l : lados) {
        // Only a box with nothing in it is empty; one of blanks is an invalid location.
        if (FormaAbierta(d) && TextoCaja(d, l.caja).isEmpty())
            Rechazar(d, l.vacia, l.caja);
        // The same text serves for a missing and for an unknown code. With the form open an empty
        // box was refused above, so what reaches this call as missing is a box of blanks.
        const QString id =
            IdDeCaja(m_global, d, l.caja, "UBICACION", "UBICACIONID", "CODUBICA", l.invalida, l.invalida);
        ds.setValue(QString::fromLatin1(l.columna), id.toInt());
    }
}

void TReglasTraslados::TDTrasladosBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const {
    const TSaldoDelMes saldo = SaldoDelMes(m_global, matId);
    // The balance must place the asset in the header's ORIGEN. The empty id is tested separately
    // because it would otherwise equal the text of a header with no origin. Example: header ORIGEN
    // 4 and balance service 6 is refused.
    if (saldo.servicioId.isEmpty() || saldo.servicioId != d.Cabecera.value(u"ORIGEN").toString().trimmed())
        Rechazar(d, "El Artículo no se encuentra en el Servicio origen seleccionado!! ", d.CajaArticulo);
    ds.setValue(u"MATID", matId.toInt());
    ds.setValue(u"UBICACIONID",
                UbicacionOpcional(m_global, d, QStringLiteral("DBEditUbica"), "La ubicación no existe!! "));
}

void TReglasTraslados::TDTraslaComponentesBeforePost(TDocumento& d, data::ClientDataSet& ds,
                                                     const QString& matId) const {
    const QString principal = BodegaPrincipal();
    const char* enBodega = "El Artículo está en Bodega!! ";
    // The lines below dereference this result, so they depend on Rechazar not returning when it is
    // empty. The same holds for `fila` further down.
    const std::optional<TFilaDelMes> componente = FilaDelMes(m_global, matId, "ms.MATIDCOMP IS NOT NULL");
    if (!componente)
        Rechazar(d, "El Artículo no es un Componente!! ", d.CajaArticulo);
    // The component must be outside the main warehouse, and the same is asked of the principal
    // below, each refusal pointing at its own box.
    if (componente->codigoServicio == principal)
        Rechazar(d, enBodega, d.CajaArticulo);
    ds.setValue(u"MATID", matId.toInt());

    // The principal is typed in its own box as a CODIGO. Its id is resolved here because the
    // caller passes only the component's `matId`.
    const QString matIdP = IdDeCaja(m_global, d, kPrincipal, "MATERIAL", "MATID", "CODIGO",
                                    "Debe digitar el código del Artículo ", "El Artículo no existe!! ");
    const std::optional<TFilaDelMes> fila = FilaDelMes(m_global, matIdP, "m.PRINCIPAL = 'S'");
    if (!fila)
        Rechazar(d, "El Artículo no es Principal!! ", kPrincipal);
    if (fila->codigoServicio == principal)
        Rechazar(d, enBodega, kPrincipal);
    ds.setValue(u"MATIDPRINCIPAL", matIdP.toInt());
    // Needs both rows, so it comes last. A component of group 12 cannot be placed under a
    // principal of group 15; the refusal points at the component's box.
    if (componente->grupo != fila->grupo)
        Rechazar(d, "El Artículo Componente no Pertenece al mismo grupo del Principal!! ", d.CajaArticulo);
}

void TReglasTraslados::TDCambioRespBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const {
    ds.setValue(u"MATID", matId.toInt());
    // An asset already written off cannot pass to another responsible. Its present responsible is
    // not compared with the header's here.
    if (DadoDeBaja(m_global, matId))
        Rechazar(d, "El Artículo habia sido dado de baja antes!! ", d.CajaArticulo);
}

// Returns the reason for a refusal instead of refusing, so a caller may collect or show it; an
// empty text means the asset may move.
QString TReglasTraslados::UbicacionRehusada(const data::ClientDataSet& cabecera, const QString& matId,
                                            const QString& codigo) const {
    // Null both when the month has no balance row and when that row has no location. The test
    // below treats the two alike: the asset is not at the origin.
    const QVariant actual = m_global.Datos().BDActual.scalar(
        QStringLiteral("SELECT UBICACIONID FROM SALAJUSTES WHERE MATID = ? AND ANO = ? AND MES = ?"),
        {matId.toInt(), m_global.AnoDeTrabajo(), m_global.PeriodoActual()});
    const char* nombre = "SELECT NOMUBICA FROM UBICACION WHERE UBICACIONID = ?";
    const QVariant origen = cabecera.value(u"UBICACIONID");
    const QVariant destino = cabecera.value(u"UBICADESTINO");
    // With origin 7 and destination 9, an asset at 7 is accepted and one at 9 gets this first
    // message, not the one about the destination.
    if (actual.isNull() || origen.isNull() || actual.toInt() != origen.toInt())
        return QStringLiteral("El articulo con codigo ") + codigo +
               QStringLiteral(" no se encuentra en la ubicacion origen ") + NombrePorId(m_global, nombre, origen);
    // Reached only by an asset standing at the origin, so it fires when origin and destination are
    // the same location. A header without destination skips the test.
    if (!destino.isNull() && actual.toInt() == destino.toInt())
        return QStringLiteral("El articulo con codigo ") + codigo +
               QStringLiteral(" ya se encuentra en la ubicacion destino ") + NombrePorId(m_global, nombre, destino);
    return {};
}

void TReglasTraslados::TDCambioUbicaBeforePost(TDocumento& d, data::ClientDataSet&, const QString& matId) const {
    // The code is fetched for the message text alone; the decision itself rests on `matId` and the
    // header.
    const QString codigo =
        m_global.BuscarCampo(matId, QStringLiteral("MATERIAL"), QStringLiteral("CODIGO"), QStringLiteral("MATID"))
            .trimmed();
    if (const QString rehusada = UbicacionRehusada(d.Cabecera, matId, codigo); !rehusada.isEmpty())
        Rechazar(d, rehusada, d.CajaArticulo);
}

void TReglasTraslados::TTrasladosCalcFields(data::ClientDataSet& ds) const {
    if (ds.value(u"TRANSAID").isNull())
        return;
    // Nombrar leaves its field untouched for a null id, so the name is cleared first; otherwise a
    // removed destination would go on showing its old name.
    ds.setValue(u"nomdestino", QVariant());
    Nombrar(m_global, ds, "DESTINO", "nomdestino", kNombreServicio);
    Nombrar(m_global, ds, "ORIGEN", "nomorigen", kNombreServicio);
}

void TReglasTraslados::TCambiorespCalcFields(data::ClientDataSet& ds) const {
    if (ds.value(u"TRANSAID").isNull())
        return;
    // Both names are cleared for the same reason: a null ENTREGA or RECIBE would keep the name
    // filled in before.
    ds.setValue(u"nomentrega", QVariant());
    ds.setValue(u"nomrecibe", QVariant());
    Nombrar(m_global, ds, "ENTREGA", "nomentrega", kNombreTercero);
    Nombrar(m_global, ds, "RECIBE", "nomrecibe", kNombreTercero);
}

// Does not ask for a TRANSAID, so the names can appear while the header is still new. A database
// error is swallowed here because these fields are for display; if the first lookup fails, the
// second is not tried.
void TReglasTraslados::TCambioUbicaCalcFields(data::ClientDataSet& ds) const {
    try {
        const char* nombre = "SELECT NOMUBICA FROM UBICACION WHERE UBICACIONID = ?";
        Nombrar(m_global, ds, "UBICACIONID", "nomorigen", nombre);
        Nombrar(m_global, ds, "UBICADESTINO", "nomdestino", nombre);
    } catch (const db::Error&) {
        // The names stay as they were.
    }
}

void TReglasTraslados::TDTraslaComponentesCalcFields(data::ClientDataSet& ds) const {
    NombrarArticulo(m_global, ds, ds.value(u"MATIDPRINCIPAL"), "codmatprincipal", "desmatprincipal");
}

// The callbacks hold references to `global` and `d`, so both must outlive them. The rules object
// is built anew inside each call and needs no owner.
void InstalarReglasTraslados(const TGlobalC& global, TDocumento& d) {
    using Cabecera = void (TReglasTraslados::*)(TDocumento&, data::ClientDataSet&) const;
    using Linea = void (TReglasTraslados::*)(TDocumento&, data::ClientDataSet&, const QString&) const;
    using Calculo = void (TReglasTraslados::*)(data::ClientDataSet&) const;
    // Takes the rule as a member pointer and stores the callback itself. `calculo` instead returns
    // one, because its result may go to the header's or to the line's calculated fields.
    const auto cabecera = [&global, &d](Cabecera regla) {
        d.ChequeosCabecera = [&global, &d, regla](data::ClientDataSet& ds) {
            (TReglasTraslados(global).*regla)(d, ds);
        };
    };
    const auto linea = [&global, &d](Linea regla) {
        d.ChequeosLinea = [&global, &d, regla](data::ClientDataSet& ds, const QString& matId) {
            (TReglasTraslados(global).*regla)(d, ds, matId);
        };
    };
    const auto calculo = [&global](Calculo regla) {
        return [&global, regla](data::ClientDataSet& ds) { (TReglasTraslados(global).*regla)(ds); };
    };
    // Transfers between services and between warehouses differ in the header rule alone; they
    // share the line rule and the names.
    switch (d.Tipo.tipo) {
    case TTipoMov::TR:
    case TTipoMov::TB:
        cabecera(d.Tipo.tipo == TTipoMov::TR ? &TReglasTraslados::TTrasladosBeforePost
                                             : &TReglasTraslados::TTraslaBodegasBeforePost);
        linea(&TReglasTraslados::TDTrasladosBeforePost);
        d.CalculosCabecera = calculo(&TReglasTraslados::TTrasladosCalcFields);
        break;
    case TTipoMov::TC:
        // Changes the box that line refusals point at to the component's, so it belongs with the
        // line rule below. This type gets no header rule here.
        d.CajaArticulo = kComponente;
        linea(&TReglasTraslados::TDTraslaComponentesBeforePost);
        d.CalculosLinea = calculo(&TReglasTraslados::TDTraslaComponentesCalcFields);
        break;
    case TTipoMov::CR:
        cabecera(&TReglasTraslados::TCambiorespBeforePost);
        linea(&TReglasTraslados::TDCambioRespBeforePost);
        d.CalculosCabecera = calculo(&TReglasTraslados::TCambiorespCalcFields);
        break;
    case TTipoMov::UB:
        // The location header is checked from ChequeosIniciales, not ChequeosCabecera, so it runs
        // at that step of the document. The helper `cabecera` cannot be used for it, as it fills
        // the other slot.
        d.ChequeosIniciales = [&global, &d](data::ClientDataSet& ds) {
            TReglasTraslados(global).TCambioUbicaBeforePost(d, ds);
        };
        linea(&TReglasTraslados::TDCambioUbicaBeforePost);
        d.CalculosCabecera = calculo(&TReglasTraslados::TCambioUbicaCalcFields);
        break;
    // Other movement types keep the callbacks they had.
    default:
        break;
    }
}
