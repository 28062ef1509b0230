/*
 * Decides which purchases are listed, what may be done to them, and which names and amounts
 * accompany them. Abrir loads the user's prefix and the branch-and-period filter; Reabrir turns
 * that state into a condition with bound values and opens the list through TDatosCompras, and
 * Buscar adds one more condition on top. The permission methods go through the period, the user's
 * rights and whether the purchase is posted, and answer with a TPermisoCompra. The remaining
 * methods are lookups, many of them on the current row of TCompras, which must be positioned
 * before they are called.
 */
#include "purchases/U_ReglasCompras.h"

#include "purchases/U_DatosCompras.h"
#include "purchases/U_GlobalI.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"

#include <QDateTime>

namespace {

// Dates are bound as midnight of their day, the form the range and equality conditions below rely
// on.
QDateTime DiaDeCompra(const QDate& fecha) {
    return QDateTime(fecha, QTime(0, 0));
}

QString TextoCompra(const QVariant& v) {
    return v.toString().trimmed();
}

// A header search field: the list's column, its name in the filter description and its order.
struct TCampoBusquedaCompra {
    // For fields 1 and 4, `nombre` is also spliced into the SQL after "k.", so there it must be a
    // real column of KARDEX.
    const char *nombre, *orden;
};
// The position is the `campo` number that Buscar receives, and its switch uses the same numbers;
// the two must change together. The aliases k and t are those of the list's query.
const TCampoBusquedaCompra kCamposBusqueda[] = {{.nombre = "PREF+NUMERO", .orden = "k.CODPREFIJO, k.NUMERO"},
                                                {.nombre = "NUMERO", .orden = "k.NUMERO"},
                                                {.nombre = "FECHA", .orden = "k.FECHA"},
                                                {.nombre = "NOMBRE", .orden = "t.NOMBRE"},
                                                {.nombre = "NROFACPROV", .orden = "k.NROFACPROV"}};

// The refusals of a detail kind for a posted purchase, by action, and the rights asked.
struct TRechazosDetalle {
    // The texts are read as UTF-8, since they carry accents. The right to delete is kept apart
    // because it varies by kind: "342" for articles, "343" for discounts and payment forms.
    const char *insertar, *borrar, *editar;
    const char* derechoBorrar;
};

} // namespace

TReglasCompras::TReglasCompras(TGlobalC& global, TGlobalI& motor, TDatosCompras& datos)
    : m_global(global), m_motor(motor), m_datos(datos) {}

// Defined here, where db::Statement is a complete type, because destroying the statements kept in
// unique_ptr members needs it.
TReglasCompras::~TReglasCompras() = default;

// The prefix is read here from a variable named after the user and then restricts each later
// Reabrir; an empty one restricts nothing. A database error while opening is shown to the user and
// does not reach the caller.
void TReglasCompras::Abrir() {
    m_prefijo = m_global.LeeVariable(QStringLiteral("GAF_PREF_") + m_global.UsuarioNombre).trimmed();
    PeriodoSucursal();
    try {
        Reabrir();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
}

// Returns to the branch and current period. Like PonerRango it only changes the state; the list
// stays as it is until Reabrir runs.
void TReglasCompras::PeriodoSucursal() {
    m_sucursal = true;
    m_rango.reset();
}

// Leaves the branch filter. With no range given, neither branch nor date restricts the list, so
// purchases of all dates are shown.
void TReglasCompras::PonerRango(const std::optional<std::pair<QDate, QDate>>& rango) {
    m_sucursal = false;
    m_rango = rango;
}

// The last day is found by going one month on and one day back, which copes with months of any
// length: 1 February 2024 gives 1 March, then 29 February. The period must be a month from 1 to 12
// for the date to be valid.
std::pair<QDate, QDate> TReglasCompras::RangoMes() const {
    const QDate desde(m_global.AnoDeTrabajo(), m_global.PeriodoActual().toInt(), 1);
    return {desde, desde.addMonths(1).addDays(-1)};
}

std::pair<QDate, QDate> TReglasCompras::RangoAno() const {
    return {QDate(m_global.AnoDeTrabajo(), 1, 1), QDate(m_global.AnoDeTrabajo(), 12, 31)};
}

// Each piece of the condition adds its "?" and its values in the same step; the values are matched
// by position, so the two must stay in the same order. The branch filter wins over a range if both
// are set.
void TReglasCompras::Reabrir() {
    TDatosCompras::TListaCompras lista{.condicion = QStringLiteral("k.CODCOMP = 'FC'"), .valores = {}, .orden = {}};
    if (m_sucursal) {
        lista.condicion += QStringLiteral(" AND k.SUCID = ? AND k.PERIODO = ?");
        lista.valores << m_global.Sucursal << m_global.PeriodoActual();
    } else if (m_rango) {
        // The upper limit is the day after the last one, excluded: a range ending on 31 January
        // asks for dates before 1 February at midnight, so a purchase with a time on the 31st is
        // still included.
        lista.condicion += QStringLiteral(" AND k.FECHA >= ? AND k.FECHA < ?");
        lista.valores << DiaDeCompra(m_rango->first) << DiaDeCompra(m_rango->second.addDays(1));
    }
    if (!m_prefijo.isEmpty()) {
        lista.condicion += QStringLiteral(" AND k.CODPREFIJO = ?");
        lista.valores << m_prefijo;
    }
    m_datos.AbrirListaCompras(lista);
}

// Narrows the current filter by one field and tells whether anything was found. On failure the
// previous list and its description are put back, so the caller sees no change besides the
// warning. An unknown field number is treated as 0, prefix plus number.
bool TReglasCompras::Buscar(int campo, const QString& texto) {
    if (campo < 0 || campo >= static_cast<int>(std::size(kCamposBusqueda)))
        campo = 0;
    const TCampoBusquedaCompra& c = kCamposBusqueda[campo];
    // Copied before Reabrir replaces the list; without the copy there would be nothing to go back
    // to.
    const TDatosCompras::TListaCompras anterior = m_datos.ListaCompras();
    const QString descripcion = m_descripcion;
    m_descripcion = QString::fromLatin1(c.nombre) + QStringLiteral("='") + texto + u'\'';
    // The list condition first, then the search's own condition.
    Reabrir();
    TDatosCompras::TListaCompras lista = m_datos.ListaCompras();
    // The order follows the searched field, also for "*", which adds no condition and so shows the
    // whole filtered list in that order.
    lista.orden = QString::fromLatin1(c.orden);
    bool valida = true;
    if (texto != u"*") {
        switch (campo) {
        case 0:
            // The concatenation binds tighter than LIKE, so prefix and number are compared as one
            // text: "A112" finds prefix "A1" with number "12" or "125". The CAST gives the pattern
            // its own length, so it is not held to that of the columns.
            lista.condicion += QStringLiteral(" AND k.CODPREFIJO || k.NUMERO LIKE CAST(? AS VARCHAR(200))");
            lista.valores << QString(texto.trimmed() + u'%');
            break;
        case 1:
        case 4:
            // Number and supplier invoice match from their beginning. The text is used as typed
            // here, without trimming.
            lista.condicion += QStringLiteral(" AND k.") + QString::fromLatin1(c.nombre) +
                               QStringLiteral(" LIKE CAST(? AS VARCHAR(200))");
            lista.valores << QString(texto + u'%');
            break;
        case 2: {
            QString fecha = texto.trimmed();
            // One or two characters are taken as a day of the working period: "5" with period 03
            // and fiscal year 2024 becomes "5/03/2024". Anything longer must be a full date.
            if (fecha.size() <= 2)
                fecha += u'/' + m_global.PeriodoActual() + u'/' + QString::number(m_global.AnoFiscal);
            const QDate dia = QDate::fromString(fecha, QStringLiteral("d/M/yyyy"));
            // An unreadable date is remembered instead of searched for: the query below is skipped
            // and the search ends as not found.
            valida = dia.isValid();
            lista.condicion += QStringLiteral(" AND k.FECHA = ?");
            lista.valores << DiaDeCompra(dia);
            break;
        }
        default:
            // A name matches anywhere in the text, unlike the other fields, which match from the
            // start or exactly.
            lista.condicion += QStringLiteral(" AND t.NOMBRE LIKE CAST(? AS VARCHAR(200))");
            lista.valores << QString(u'%' + texto + u'%');
            break;
        }
    }
    if (valida)
        m_datos.AbrirListaCompras(lista);
    // "*" succeeds even if the list is empty, since it asks for everything and not for a given
    // purchase. The date test comes first because after an invalid date TCompras still holds the
    // unsearched list.
    if (texto == u"*" || (valida && !m_datos.TCompras.isEmpty()))
        return true;
    interaction::service().warning(QStringLiteral("Compra no Encontrada!!!"));
    m_datos.AbrirListaCompras(anterior);
    m_descripcion = descripcion;
    return false;
}

// Gives an empty title when no search is described. Otherwise the description is followed by the
// span: 1 is the current period, 2 the current year, and any other value all months.
QString TReglasCompras::Titulo() const {
    if (m_descripcion.trimmed().isEmpty())
        return {};
    return QStringLiteral("Modo Filtrado: ") + m_descripcion +
           (m_opcion == 1   ? QStringLiteral(".  PERIODO ACTUAL")
            : m_opcion == 2 ? QStringLiteral(".  AÑO ACTUAL")
                            : QStringLiteral(".  TODOS LOS MESES"));
}

bool TReglasCompras::Asentada() const {
    return m_motor.CompraAsentada();
}

// Tells whether the purchase's period, or the working month for a new one, accepts changes. With
// `nueva`, the current row is ignored, since it is a different purchase from the one about to be
// created.
bool TReglasCompras::PeriodoAbierto(bool nueva) const {
    if (m_global.PeriodoCerrado())
        return false;
    const data::ClientDataSet& c = m_datos.TCompras;
    // The row's own period counts only while it is being browsed. During an insert or edit the
    // working month is used, and the document is named "FC" with no number.
    const bool actual = !nueva && c.isActive() && !c.isEmpty() && c.state() == data::State::Browse;
    const QString periodo = actual ? TextoCompra(c.value(u"PERIODO")) : m_global.MesTrabajo;
    const QString documento =
        QStringLiteral("FC") +
        (actual ? TextoCompra(c.value(u"CODPREFIJO")) + TextoCompra(c.value(u"NUMERO")) : QString());
    try {
        // A blank period falls back to the working month. The refusal arrives as data::Abort and
        // becomes a plain false; any other exception goes on to the caller.
        TGlobalI::ValidarPeriodoInventario(m_global, periodo.isEmpty() ? m_global.MesTrabajo : periodo, documento,
                                           true);
    } catch (const data::Abort&) {
        return false;
    }
    return true;
}

// The tests run in a fixed order and the first that fails decides the answer: period, date, right,
// then posted state. Enfocar is returned when the date is outside the chosen period; the other
// refusals return No.
TPermisoCompra TReglasCompras::PermiteCabecera(TAccionDocumento accion) const {
    using A = TAccionDocumento;
    if (accion == A::Otra)
        return TPermisoCompra::Si;
    if (!PeriodoAbierto(accion == A::Insertar))
        return TPermisoCompra::No;
    interaction::Service& ui = interaction::service();
    // Skipped for an insert, because the date at hand belongs to the current row and not to the
    // purchase to be created.
    if (accion != A::Insertar && FueraDelPeriodo(m_global, m_datos.TCompras.value(u"FECHA"))) {
        ui.warning(QStringLiteral("La Fecha no Corresponde al Periodo y Año Seleccionados"));
        return TPermisoCompra::Enfocar;
    }
    if (accion == A::Insertar) {
        if (!m_global.TienePermiso(QStringLiteral("341")))
            return TPermisoCompra::No;
        // Periods "00" and "13" accept no new purchases, even if the period check above let them
        // through.
        if (m_global.MesTrabajo == u"00" || m_global.MesTrabajo == u"13") {
            ui.information(QStringLiteral("No puede Insertar Facturas en este periodo."));
            return TPermisoCompra::No;
        }
        return TPermisoCompra::Si;
    }
    const bool borrar = accion == A::Borrar;
    // Deleting a purchase asks for right "344", while editing asks for "342".
    if (!m_global.TienePermiso(borrar ? QStringLiteral("344") : QStringLiteral("342")))
        return TPermisoCompra::No;
    if (Asentada()) {
        ui.warning(borrar ? QStringLiteral("Compra Asentada. No se puede Borrar")
                          : QStringLiteral("Compra Asentada. No se puede Modificar"));
        return TPermisoCompra::No;
    }
    return TPermisoCompra::Si;
}

namespace {

// Shared by the three detail kinds once their period has been checked. The right is tested before
// the posted state, so a user without it never gets the posted message. A posted purchase gives
// Enfocar here, whereas the header rules give No.
TPermisoCompra PermiteDetalle(const TGlobalC& global, bool asentada, TAccionDocumento accion,
                              const TRechazosDetalle& rechazos) {
    using A = TAccionDocumento;
    const char* derecho = accion == A::Insertar ? "341" : accion == A::Borrar ? rechazos.derechoBorrar : "342";
    if (!global.TienePermiso(QString::fromLatin1(derecho)))
        return TPermisoCompra::No;
    if (!asentada)
        return TPermisoCompra::Si;
    interaction::service().warning(QString::fromUtf8(accion == A::Insertar ? rechazos.insertar
                                                     : accion == A::Borrar ? rechazos.borrar
                                                                           : rechazos.editar));
    return TPermisoCompra::Enfocar;
}

} // namespace

TPermisoCompra TReglasCompras::PermiteLinea(TAccionDocumento accion) const {
    if (accion == TAccionDocumento::Otra)
        return TPermisoCompra::Si;
    // False because a detail belongs to a purchase that already exists, so its own period is the
    // one to check. The next two methods do the same.
    if (!PeriodoAbierto(false))
        return TPermisoCompra::No;
    return PermiteDetalle(m_global, Asentada(), accion,
                          {.insertar = "Compra asentada. No se pueden insertar artículos",
                           .borrar = "Compra asentada. No puede eliminar el artículo.",
                           .editar = "Compra asentada. No puede modificar el artículo.",
                           .derechoBorrar = "342"});
}

TPermisoCompra TReglasCompras::PermiteConcepto(TAccionDocumento accion) const {
    if (accion == TAccionDocumento::Otra)
        return TPermisoCompra::Si;
    if (!PeriodoAbierto(false))
        return TPermisoCompra::No;
    // Same path as for articles, except that deleting asks for "343", not the editing right "342".
    return PermiteDetalle(m_global, Asentada(), accion,
                          {.insertar = "Factura asentada. No se pueden insertar Descuentos",
                           .borrar = "Factura asentada. No puede eliminar Descuentos.",
                           .editar = "Factura asentada. No puede modificar Descuentos.",
                           .derechoBorrar = "343"});
}

TPermisoCompra TReglasCompras::PermitePago(TAccionDocumento accion) const {
    if (accion == TAccionDocumento::Otra)
        return TPermisoCompra::Si;
    if (!PeriodoAbierto(false))
        return TPermisoCompra::No;
    return PermiteDetalle(m_global, Asentada(), accion,
                          {.insertar = "Compra asentada. No se pueden insertar Formas de Pago",
                           .borrar = "Compra asentada. No puede eliminar la Forma de Pago.",
                           .editar = "Compra asentada. No puede modificar la Forma de Pago.",
                           .derechoBorrar = "343"});
}

QString TReglasCompras::NumeroSiguiente(const QString& prefijo) const {
    // A blank prefix gets an empty number without asking for a consecutive.
    if (prefijo.trimmed().isEmpty())
        return {};
    return m_global.SiguienteConsecutivo(QStringLiteral("FC"), prefijo.trimmed());
}

// Reads the codes and names behind the ids of the current purchase in a single query. With the
// list closed or empty, or an id still null, the result has its default values.
TNombresCabeceraCompra TReglasCompras::Cabecera() const {
    TNombresCabeceraCompra r;
    const data::ClientDataSet& c = m_datos.TCompras;
    if (!c.isActive() || c.isEmpty() || c.value(u"KARDEXID").isNull())
        return r;
    // The joins are LEFT so that an id left blank gives empty names and does not lose the whole
    // row. TERCEROS is joined twice: p is the supplier (CLIENTE) and v the person receiving
    // (VENDEDOR).
    db::Statement& q = db::keptStatement(
        m_leeCabecera, m_global.Datos().BDActual,
        QStringLiteral("SELECT ce.CODCEN, a.CODAREAD, p.NIT, p.NOMBRE, p.REGSIMPLIF, v.NIT, v.NOMBRE, "
                       "b.CODIGO, b.NOMBRE, i.CODICA, co.CODIGO, co.DESCRIP FROM KARDEX k "
                       "LEFT JOIN CENTROS ce ON ce.CENID = k.CENID LEFT JOIN AREAD a ON a.AREADID = "
                       "k.AREADID LEFT JOIN TERCEROS p ON p.TERID = k.CLIENTE LEFT JOIN TERCEROS v ON "
                       "v.TERID = k.VENDEDOR LEFT JOIN BANCO b ON b.BCOID = k.BCOID LEFT JOIN TIPOICA2 i ON "
                       "i.TIPOICA2ID = k.TIPOICA2ID LEFT JOIN CONCEPTO co ON co.CONCID = k.CONCEPTO "
                       "WHERE k.KARDEXID = ?"));
    q.bind(c.value(u"KARDEXID"));
    q.execute();
    if (!q.next())
        return r;
    const auto t = [&q](int i) { return q.asString(i).trimmed(); };
    // The numbers are column positions in the SELECT. Column 4 is used last because designated
    // initializers must follow the order of the struct's members.
    r = {.centro = t(0),
         .area = t(1),
         .nitProveedor = t(2),
         .proveedor = t(3),
         .nitRecibe = t(5),
         .recibe = t(6),
         .banco = t(7),
         .nombreBanco = t(8),
         .codIca = t(9),
         .concepto = t(10),
         .nombreConcepto = t(11),
         .simplificado = t(4) == u"S"};
    // The statement stays in m_leeCabecera for the next call, so its cursor is closed once the
    // texts have been copied out.
    q.close();
    return r;
}

QString TReglasCompras::NombreTercero(const QString& nit) const {
    return m_global.BuscarCampo(nit.trimmed(), QStringLiteral("TERCEROS"), QStringLiteral("NOMBRE"),
                                QStringLiteral("NIT"));
}

// Only a stored "S" counts: an empty answer or any other value is taken as active.
bool TReglasCompras::TerceroInactivo(const QString& nit) const {
    return m_global
               .BuscarCampo(nit.trimmed(), QStringLiteral("TERCEROS"), QStringLiteral("INACTIVO"),
                            QStringLiteral("NIT"))
               .trimmed() == u"S";
}

bool TReglasCompras::TerceroSimplificado(const QString& nit) const {
    return m_global
               .BuscarCampo(nit.trimmed(), QStringLiteral("TERCEROS"), QStringLiteral("REGSIMPLIF"),
                            QStringLiteral("NIT"))
               .trimmed() == u"S";
}

QString TReglasCompras::NombreBanco(const QString& codigo) const {
    return m_global.BuscarCampo(codigo.trimmed(), QStringLiteral("BANCO"), QStringLiteral("NOMBRE"),
                                QStringLiteral("CODIGO"));
}

// An empty answer converts to 0, so a code without a rate charges nothing.
double TReglasCompras::PorcentajeIca(const QString& codigo) const {
    return m_global
        .BuscarCampo(codigo.trimmed(), QStringLiteral("TIPOICA2"), QStringLiteral("PORCICA"), QStringLiteral("CODICA"))
        .toDouble();
}

QString TReglasCompras::DescripcionConcepto(const QString& codigo) const {
    return m_global.BuscarCampo(codigo.trimmed(), QStringLiteral("CONCEPTO"), QStringLiteral("DESCRIP"),
                                QStringLiteral("CODIGO"));
}

namespace {

// Ends in WHERE so that each caller adds its own condition. LeerArticulo reads the columns by
// position, so both must change together.
const QString kSelectArticulo =
    QStringLiteral("SELECT m.CODIGO, m.DESCRIP, m.UNIDAD, m.UNIMAY, i.PORCIVA, o.PORCICO FROM MATERIALCOM m LEFT JOIN "
                   "TIPOIVA i ON i.TIPOIVAID = m.TIPOIVAID LEFT JOIN TIPOICO o ON o.TIPOICOID = m.TIPOICOID WHERE ");

// `lectura` is where the statement is kept, and each condition has its own: by code and by id are
// different SQL and must not share one.
std::optional<TArticuloVentanaCompra> LeerArticulo(std::unique_ptr<db::Statement>& lectura, db::Attachment& base,
                                                   const QString& condicion, const QVariant& valor) {
    db::Statement& q = db::keptStatement(lectura, base, kSelectArticulo + condicion);
    q.bind(valor);
    q.execute();
    if (!q.next())
        return std::nullopt;
    // A missing rate stays distinct from a rate of 0: an article with no tax type gets nullopt
    // through the LEFT JOIN, and one taxed at 0 gets 0.0.
    const auto tasa = [&q](int i) { return q.isNull(i) ? std::nullopt : std::optional<double>(q.asDouble(i)); };
    TArticuloVentanaCompra articulo{.codigo = q.asString(0).trimmed(),
                                    .descripcion = q.asString(1).trimmed(),
                                    .unidad = q.asString(2).trimmed(),
                                    .unidadMayor = q.asString(3).trimmed(),
                                    .porcIva = tasa(4),
                                    .porcIco = tasa(5)};
    q.close();
    return articulo;
}

} // namespace

// Works in two steps: BuscarArticuloCompra turns the typed text into an article code, and the row
// is then read by that code. The answer is empty if either step finds nothing.
std::optional<TArticuloVentanaCompra> TReglasCompras::Articulo(const QString& texto) const {
    db::Attachment& base = m_global.Datos().BDActual;
    const QString codigo = TGlobalI::BuscarArticuloCompra(base, texto.trimmed());
    if (codigo.isEmpty())
        return std::nullopt;
    return LeerArticulo(m_leeArticuloCodigo, base, QStringLiteral("m.CODIGO = ?"), codigo);
}

std::optional<TArticuloVentanaCompra> TReglasCompras::ArticuloId(const QVariant& matId) const {
    if (matId.isNull())
        return std::nullopt;
    return LeerArticulo(m_leeArticuloId, m_global.Datos().BDActual, QStringLiteral("m.MATID = ?"), matId);
}

// Returns the ids of the current purchase's lines that match, in id order, so a caller can step
// from one to the next. An empty result means no purchase or no match.
std::vector<int> TReglasCompras::BuscarLineas(bool porNombre, const QString& texto) const {
    std::vector<int> ids;
    const QVariant kardexId = m_datos.TCompras.value(u"KARDEXID");
    if (kardexId.isNull())
        return ids;
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT d.DEKARDEXID FROM DEKARDEX d JOIN MATERIALCOM m ON m.MATID = d.MATID WHERE "
                                   "d.KARDEXID = ? AND ") +
                        (porNombre ? QStringLiteral("m.DESCRIP LIKE CAST(? AS VARCHAR(200))")
                                   : QStringLiteral("m.CODIGO LIKE CAST(? AS VARCHAR(200))")) +
                        QStringLiteral(" ORDER BY d.DEKARDEXID"));
    // A name may contain the text anywhere; a code must begin with it. The purchase id goes first,
    // matching the order of the two markers.
    q.bind(kardexId, porNombre ? QString(u'%' + texto + u'%') : QString(texto + u'%'));
    q.execute();
    while (q.next())
        ids.push_back(q.asInt(0));
    return ids;
}

namespace {

// `columna` is joined into the SQL, so it must be a column name fixed in the code, as both callers
// do; the value itself is bound.
std::optional<TFormaPagoCompra> LeerFormaPago(db::Attachment& base, const char* columna, const QVariant& valor) {
    db::Statement q(base, QStringLiteral("SELECT FORMAPAGOID, CODIGO, DESCRIP, TIPO, MONEDAEXT FROM FORMAPAGO WHERE ") +
                              QString::fromLatin1(columna) + QStringLiteral(" = ?"));
    q.bind(valor);
    q.execute();
    if (!q.next())
        return std::nullopt;
    return TFormaPagoCompra{.id = q.asInt(0),
                            .codigo = q.asString(1).trimmed(),
                            .descripcion = q.asString(2).trimmed(),
                            .tipo = q.asString(3).trimmed(),
                            .extranjera = q.asString(4).trimmed() == u"S"};
}

} // namespace

std::optional<TFormaPagoCompra> TReglasCompras::FormaPago(const QString& codigo) const {
    if (codigo.trimmed().isEmpty())
        return std::nullopt;
    return LeerFormaPago(m_global.Datos().BDActual, "CODIGO", codigo.trimmed());
}

std::optional<TFormaPagoCompra> TReglasCompras::FormaPagoId(const QVariant& id) const {
    if (id.isNull())
        return std::nullopt;
    return LeerFormaPago(m_global.Datos().BDActual, "FORMAPAGOID", id);
}

// Takes the conversion factor set for exactly the purchase's day. If there are several, the one
// with the lowest DEFPTASAID is used; a null answer converts to 0.
double TReglasCompras::TasaFormaPago(const QVariant& formaPagoId) const {
    return m_global.Datos()
        .BDActual
        .scalar(QStringLiteral("SELECT FIRST 1 FACTORCONV FROM DEFPTASA WHERE FORMAPAGOID = ? AND FECHA = ? ORDER BY "
                               "DEFPTASAID"),
                {formaPagoId, DiaDeCompra(m_datos.TCompras.value(u"FECHA").toDateTime().date())})
        .toDouble();
}

// Works out the advance available to the current purchase in one of two ways, chosen by a
// variable: from the orders it comes from, or from the supplier's balance.
double TReglasCompras::Anticipo(const QString& sufijo) const {
    db::Attachment& base = m_global.Datos().BDActual;
    const data::ClientDataSet& c = m_datos.TCompras;
    // Sums the advance of the orders linked to this purchase's lines. The IN makes each order
    // count once, even if several lines come from it; a join would add its advance once per line.
    if (m_global.LeeVariable(QStringLiteral("GCHKCRUANTPED")).trimmed() == u"S")
        return base
            .scalar(QStringLiteral("SELECT SUM(p.ANTICIPO) FROM KARDEX p WHERE p.KARDEXID IN (SELECT o.KARDEXID FROM "
                                   "DEKARDEX d JOIN DEKARDEXSELF s ON s.DEKARDEXID = d.DEKARDEXID JOIN DEKARDEX o ON "
                                   "o.DEKARDEXID = s.PEDIDOID WHERE d.KARDEXID = ?)"),
                    {c.value(u"KARDEXID")})
            .toDouble();
    const QDateTime fecha = DiaDeCompra(c.value(u"FECHA").toDateTime().date());
    const QVariant proveedor = c.value(u"CLIENTE");
    // Of the receipts with FECASENT set, dated up to the purchase, this adds the lines under
    // concept "EA" plus the suffix; the query below adds the payments made through bank "BEA" plus
    // the same suffix.
    const double recibido =
        base.scalar(
                QStringLiteral("SELECT SUM(d.VALOR) FROM RECIBO r JOIN DERECIBO d ON d.RECIBOID = r.RECIBOID JOIN "
                               "CONCEPTO c ON c.CONCID = d.CONCID WHERE r.FECASENT IS NOT NULL AND r.FECHA <= ? AND "
                               "r.TERID = ? AND c.CODIGO = ?"),
                {fecha, proveedor, QString(QStringLiteral("EA") + sufijo)})
            .toDouble();
    const double pagado =
        base.scalar(QStringLiteral("SELECT SUM(f.VALOR) FROM RECIBO r JOIN DERECIFP f ON f.RECIBOID = r.RECIBOID JOIN "
                                   "BANCO b ON b.BCOID = f.BCOID WHERE r.FECASENT IS NOT NULL AND r.FECHA <= ? AND "
                                   "r.TERID = ? AND b.CODIGO = ?"),
                    {fecha, proveedor, QString(QStringLiteral("BEA") + sufijo)})
            .toDouble();
    // The balance left: 500 received less 200 already applied gives 300. It is not limited at 0,
    // so it can be negative.
    return recibido - pagado;
}

// Adds the rows stored in DEKARDEXFP, so a payment not yet saved there is not counted. With no
// purchase the total is 0.
double TReglasCompras::TotalFormasPago() const {
    const QVariant kardexId = m_datos.TCompras.value(u"KARDEXID");
    if (kardexId.isNull())
        return 0;
    return m_global.Datos()
        .BDActual.scalar(QStringLiteral("SELECT SUM(VALOR) FROM DEKARDEXFP WHERE KARDEXID = ?"), {kardexId})
        .toDouble();
}

// Returns the NIT first and the name second, both trimmed; both are empty for a null id or one
// with no row.
std::pair<QString, QString> TReglasCompras::Tercero(const QVariant& terId) const {
    if (terId.isNull())
        return {};
    db::Statement q(m_global.Datos().BDActual, QStringLiteral("SELECT NIT, NOMBRE FROM TERCEROS WHERE TERID = ?"));
    q.bind(terId);
    q.execute();
    if (!q.next())
        return {};
    return {q.asString(0).trimmed(), q.asString(1).trimmed()};
}

void TReglasCompras::DatosAdicionales() {
    const data::ClientDataSet& c = m_datos.TCompras;
    if (!c.isActive() || c.isEmpty() || c.value(u"KARDEXID").isNull())
        return;
    // The purchase's id is placed in the shared Parametro1 before the event is run; reversing the
    // two lines would run it with whatever value was there before.
    m_global.Parametro1 = c.value(u"KARDEXID").toString();
    m_global.EjecutarEvento(QStringLiteral("EDIT_FACCOM"));
}
