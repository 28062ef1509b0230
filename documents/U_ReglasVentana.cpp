/*
 * Holds the decisions behind a document window: which documents it lists, whether header, line,
 * import, removal and print actions may go ahead, and how a document is posted or reversed. What
 * differs between kinds comes from the parameters given at construction: rights, messages, search
 * fields and the order of some checks. Abrir must run before Buscar, since it reads the prefix
 * that later searches reuse. The searches fill the header dataset, and the permission methods then
 * judge its current row through Id and Asentado. A refusal is a false result, often after a
 * warning to the user.
 */
#include "documents/U_ReglasVentana.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <algorithm>

namespace {

// Shared by the header checks and by Asentar, so both refuse a date outside the period with the
// same words.
const QString kFueraPeriodo = QStringLiteral("La Fecha no Corresponde al Periodo y Año Seleccionados");
// Barcodes are looked up as typed, then left-padded with zeros to this length.
constexpr int kLargoCodBarras = 13;
// A typed pattern, bound whatever its length: a bare marker would take the tested column's.
const QString kPatron = QStringLiteral("CAST(? AS VARCHAR(250))");

} // namespace

// A null or invalid date counts as outside, so callers need no test of their own. The period text
// is compared as a number: with year 2024 and period "03", 15/3/2024 is inside and 15/4/2024 is
// outside.
bool FueraDelPeriodo(const TGlobalC& global, const QVariant& fecha) {
    const QDate dia = fecha.toDateTime().date();
    return fecha.isNull() || !dia.isValid() || dia.year() != global.AnoDeTrabajo() ||
           dia.month() != global.PeriodoActual().toInt();
}

// Keeps today's day but moves it to the working month, cut to that month's last day. With today
// the 31st and February 2023 as working month, min(31, 28) gives 28/2/2023; without the cut the
// date would be invalid.
QDate FechaEnMesDeTrabajo(const TGlobalC& global, const QDate& hoy) {
    const QDate primero(global.AnoDeTrabajo(), global.PeriodoActual().toInt(), 1);
    return QDate(primero.year(), primero.month(), std::min(hoy.day(), primero.daysInMonth()));
}

// Tries the article code first and, only while editing, the barcode as typed and then the padded
// barcode. The first hit ends the search, so a text that is both a code and a barcode yields the
// article with that code. Blank text gives no article.
std::optional<TArticuloLinea> ArticuloDeTexto(const TGlobalC& global, const QString& texto, bool editando) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    db::Attachment& base = global.Datos().BDActual;
    // The column name goes straight into the SQL, so it must stay a literal of this function; the
    // typed value is bound. Only the first row found is used.
    const auto buscar = [&](const char* columna, const QString& valor) -> std::optional<TArticuloLinea> {
        db::Statement q(base, QStringLiteral("SELECT MATID, CODIGO, DESMAT, SERIAL FROM MATERIAL WHERE ") +
                                  QLatin1String(columna) + QStringLiteral(" = ?"));
        q.bind(valor);
        q.execute();
        if (!q.next())
            return std::nullopt;
        TArticuloLinea a{q.asString(0), q.asString(1).trimmed(), q.asString(2).trimmed(), q.asString(3).trimmed()};
        q.close();
        return a;
    };
    std::optional<TArticuloLinea> a = buscar("CODIGO", t);
    if (!a && editando)
        a = buscar("CODBARRAS", t);
    // A text of 6 characters such as "750123" gets 7 zeros in front and is looked up as
    // "0000000750123". A text already 13 long is not tried again, as padding would not change it.
    if (!a && editando && t.size() < kLargoCodBarras)
        a = buscar("CODBARRAS", t.rightJustified(kLargoCodBarras, u'0'));
    return a;
}

// Commas are thousands separators here, never decimal ones: "1,234.50" gives 1234.5. Empty text
// counts as 0, while text that is not a number gives nullopt, so the caller can tell a cleared box
// from a bad one.
std::optional<double> ValorTecleado(const QString& texto) {
    const QString t = QString(texto).remove(u',').trimmed();
    if (t.isEmpty())
        return 0.0;
    bool numero = false;
    const double v = t.toDouble(&numero);
    return numero ? std::optional<double>(v) : std::nullopt;
}

TReglasVentana::TReglasVentana(TGlobalC& global, TDatosDocumentos& datos, const TParametrosDocumento& parametros,
                               TRutinaAsiento rutina)
    : m_global(global), m_datos(datos), m_documento(datos.Documento(parametros.tipo)), m_parametros(parametros),
      m_rutina(std::move(rutina)), m_general(global.Datos().BDActual) {
    // The common search fields come first and the kind's own after them. Buscar takes a position
    // in this joined list, so whatever offers the fields to the user must keep the same order.
    const auto comunes = CamposBusquedaComunes();
    m_campos.assign(comunes.begin(), comunes.end());
    m_campos.insert(m_campos.end(), parametros.busqueda.begin(), parametros.busqueda.end());
}

// Both must agree: the kind has to support retention and the setting has to be exactly "S".
bool TReglasVentana::RetencionVisible() const {
    return m_parametros.retencion && m_global.LeeVariable(QStringLiteral("GSOLICRETENDOC")).trimmed() == u"S";
}

// The month comes from PeriodoActual, not from MesTrabajo, whose values "00" and "13"
// PermiteCabecera treats apart.
TPeriodo TReglasVentana::PeriodoTrabajo() const {
    return TPeriodo{m_global.AnoDeTrabajo(), m_global.PeriodoActual().toInt()};
}

// Starts the list afresh: any earlier search and its description are dropped and the filter
// returns to the working period. The prefix is a setting stored per user name, left empty for
// kinds that do without it.
void TReglasVentana::Abrir() {
    m_prefijo = m_parametros.sinPrefijoUsuario
                    ? QString()
                    : m_global.LeeVariable(QStringLiteral("GAF_PREF_") + m_global.UsuarioNombre).trimmed();
    m_filtro = TFiltroDocumentos{};
    m_filtro.Periodo = PeriodoTrabajo();
    m_filtro.Prefijo = m_prefijo;
    m_descripcion.clear();
    m_datos.BuscarDocumentos(m_parametros.tipo, m_filtro);
}

// Builds a complete new filter from the chosen field and runs it. If nothing is found the previous
// filter is put back and run again, so the user keeps the list they had; the result tells whether
// the new search stands. A position outside the field list makes at() throw.
bool TReglasVentana::Buscar(int campo, const QString& texto) {
    const TCampoBusquedaDoc& c = m_campos.at(static_cast<std::size_t>(campo));
    const QStringList columnas = QString::fromLatin1(c.columnas).split(u',');
    // Built apart from m_filtro, which stays untouched until the whole filter is ready. The
    // period, the annual flag and the user's prefix carry over, so a search narrows the current
    // scope instead of replacing it.
    TFiltroDocumentos f;
    f.Periodo = m_filtro.Periodo;
    f.Anual = m_filtro.Anual;
    f.Prefijo = m_prefijo;
    f.Tablas = QString::fromLatin1(m_parametros.tablasBusqueda) + QString::fromLatin1(c.tablas);
    f.Union = QString::fromLatin1(m_parametros.unionBusqueda);
    // The join conditions of the kind and of the field may each be empty; AND is added only when
    // both are present, otherwise the condition would begin with a stray AND.
    if (*c.union_)
        f.Union += (f.Union.isEmpty() ? QString() : QStringLiteral(" AND ")) + QString::fromLatin1(c.union_);
    f.Orden = QStringLiteral("t.CODPREFIJO, t.NUMERO");
    QString descripcion;
    const bool sinFiltro = texto == u"*";
    switch (c.prueba) {
    case TPrueba::PrefijoNumero:
        descripcion = QStringLiteral("PREF+NUMERO='") + texto + u'\'';
        // Prefix and number are matched as one text: "A001" finds prefix "A" with number "0012".
        // Only this test and the date one trim what was typed.
        f.Prueba = QStringLiteral("t.CODPREFIJO || t.NUMERO LIKE ") + kPatron;
        f.Valores = {QString(texto.trimmed() + u'%')};
        break;
    case TPrueba::Empieza:
    case TPrueba::Fecha:
        descripcion = QString::fromLatin1(c.indice) + QStringLiteral("='") + texto + u'\'';
        f.Orden = columnas.front();
        if (c.prueba == TPrueba::Empieza) {
            f.Prueba = columnas.front() + QStringLiteral(" LIKE ") + kPatron;
            f.Valores = {QString(texto + u'%')};
        } else {
            // A text that is not a date finds nothing.
            const QDate dia = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
            // "5/3/2024" is read as 5 March and bound as midnight of that day. An invalid text
            // binds a null, and in SQL no row is equal to null.
            f.Prueba = columnas.front() + QStringLiteral(" = ?");
            f.Valores = {dia.isValid() ? QVariant(QDateTime(dia, QTime(0, 0))) : QVariant()};
        }
        break;
    case TPrueba::EmpiezaJunta:
        descripcion = QString::fromUtf8(c.descripcion) + texto + u'\'';
        f.Prueba = columnas.front() + QStringLiteral(" LIKE ") + kPatron;
        f.Valores = {QString(texto + u'%')};
        break;
    case TPrueba::EmpiezaUno:
    case TPrueba::ContieneUno: {
        descripcion = QString::fromUtf8(c.descripcion) + u'"' + texto + u'"';
        const QString patron = c.prueba == TPrueba::EmpiezaUno ? QString(texto + u'%') : QString(u'%' + texto + u'%');
        // The parentheses keep the two alternatives together when the test is joined to others
        // with AND, which binds tighter than OR. Each LIKE has its own marker, hence the pattern
        // is given twice below.
        f.Prueba = u'(' + columnas.at(0) + QStringLiteral(" LIKE ") + kPatron + QStringLiteral(" OR ") +
                   columnas.at(1) + QStringLiteral(" LIKE ") + kPatron + u')';
        f.Valores = {patron, patron};
        break;
    }
    }
    // A lone "*" drops the test but keeps the period, prefix, joins and order set above. The
    // description stays too, so Titulo still shows the filtered mode.
    if (sinFiltro) {
        f.Prueba.clear();
        f.Valores.clear();
    }
    // Taken before the new filter replaces it, for the way back when the search finds nothing.
    const TFiltroDocumentos antes = m_filtro;
    const QString descripcionAntes = m_descripcion;
    m_filtro = f;
    m_descripcion = descripcion;
    m_datos.BuscarDocumentos(m_parametros.tipo, m_filtro);
    // An empty list is an acceptable answer to "*"; for a real search it means not found.
    if (sinFiltro || !m_documento.Cabecera.isEmpty())
        return true;
    interaction::service().warning(QString::fromUtf8(m_parametros.mensajes.noEncontrado));
    m_filtro = antes;
    m_descripcion = descripcionAntes;
    m_datos.BuscarDocumentos(m_parametros.tipo, m_filtro);
    return false;
}

// Empty while no search is in force, because Abrir clears the description. Kinds with filter
// options name the chosen option, the others only tell the current month from all months.
QString TReglasVentana::Titulo() const {
    if (m_descripcion.trimmed().isEmpty())
        return {};
    if (m_parametros.filtroOpciones)
        return QStringLiteral("Modo Filtrado: ") + m_descripcion +
               (m_opcionFiltro == 1   ? QStringLiteral(".  PERIODO ACTUAL")
                : m_opcionFiltro == 2 ? QStringLiteral(".  AÑO ACTUAL")
                                      : QStringLiteral(".  TODOS LOS MESES"));
    return QStringLiteral("Modo Filtrado: ") + m_descripcion +
           (MesActual() ? QStringLiteral(".  MES ACTUAL") : QStringLiteral(".  TODOS LOS MESES"));
}

// Options 1 and 2 both set the working period and differ only in the annual flag: the month alone
// or its whole year. Option 3 removes the period through PonerPeriodo.
void TReglasVentana::PonerOpcionFiltro(int opcion) {
    m_opcionFiltro = opcion;
    if (opcion == 1 || opcion == 2) {
        m_filtro.Periodo = PeriodoTrabajo();
        m_filtro.Anual = opcion == 2;
    } else if (opcion == 3) {
        PonerPeriodo(std::nullopt);
    }
}

// An empty text means there is no current document, whether the dataset is closed or has no rows.
// The other methods rely on this as their test before they read the header.
QString TReglasVentana::Id() const {
    const data::ClientDataSet& c = m_documento.Cabecera;
    return c.isActive() && !c.isEmpty() ? c.value(u"TRANSAID").toString() : QString();
}

bool TReglasVentana::Derecho(const char* codigo) const {
    return m_global.TienePermiso(QString::fromLatin1(codigo));
}

// Judges by the row the window holds, which can lag behind the database; Asentar reads the stored
// date again for that reason.
bool TReglasVentana::Asentado() const {
    return !Id().isEmpty() && !m_documento.Cabecera.value(u"FECHASENTAD").isNull();
}

namespace {

// The result is false in every case, so a check can be written as "allowed or Rehusar(message)":
// the warning appears only when the left side fails, and the whole expression is then false.
bool Rehusar(const char* mensaje) {
    interaction::service().warning(QString::fromUtf8(mensaje));
    return false;
}

} // namespace

// A kind without a message for the action passes null, and the import mark then does not restrict
// it.
bool TReglasVentana::Importado(const char* mensaje) const {
    return mensaje && !Id().isEmpty() && m_documento.Cabecera.value(u"IMPORTADO").toString().trimmed() == u"S";
}

// Callers ask twice, before and after their other checks, and the kind's flags let only one of the
// two calls do the test. With both flags off, the call with `antes` true gives false and the later
// one decides. The position settles which refusal the user sees first. True means refused, with
// the warning already shown.
bool TReglasVentana::RehusaImportado(const char* mensaje, bool antes, bool linea) const {
    const bool primero = m_parametros.importadoAntes || (linea && m_parametros.importadoLineaAntes);
    return antes == primero && Importado(mensaje) && !Rehusar(mensaje);
}

// Kinds marked Primero skip the validation when accounting is not integrated. The remaining kinds
// run ValidarIntegracionContable in any case, but a failure blocks them only if the integration
// setting is "S".
bool TReglasVentana::IntegracionAdmitida() const {
    if (m_parametros.integracion == TIntegracion::Ninguna)
        return true;
    const bool integrada = m_global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")).trimmed() == u"S";
    if (!integrada && m_parametros.integracion == TIntegracion::Primero)
        return true;
    if (m_global.ValidarIntegracionContable() || !integrada)
        return true;
    interaction::service().warning(
        QStringLiteral("Año fiscal de la base de datos de contabilidad menor al año fiscal de activos fijos!!"));
    return false;
}

// The checks run from the general to the particular: closed period, date, import mark, then the
// right and the state of the document. Insertar skips the date and import tests because there is
// no document yet to judge.
bool TReglasVentana::PermiteCabecera(TAccionDocumento accion) const {
    if (accion == TAccionDocumento::Otra)
        return true;
    if (m_global.PeriodoCerrado())
        return false;
    const TMensajesDocumento& m = m_parametros.mensajes;
    const TDerechosDocumento& d = m_parametros.derechos;
    if (accion != TAccionDocumento::Insertar && FueraDelPeriodo(m_global, m_documento.Cabecera.value(u"FECHA"))) {
        interaction::service().warning(kFueraPeriodo);
        return false;
    }
    if (accion != TAccionDocumento::Insertar &&
        RehusaImportado(accion == TAccionDocumento::Borrar ? m.importadoBorrar : m.importadoEditar, true))
        return false;
    switch (accion) {
    case TAccionDocumento::Insertar:
        if (!Derecho(d.insertar))
            return false;
        // A new document needs a working month other than "00" and "13"; the comparison is with
        // the text, both digits included.
        if (m_global.MesTrabajo == u"00" || m_global.MesTrabajo == u"13") {
            interaction::service().information(QString::fromUtf8(m.insertarPeriodo));
            return false;
        }
        return true;
    case TAccionDocumento::Borrar:
        // Read from left to right: the posted document reaches Rehusar only if the right is held,
        // and the late import test runs only for a document not yet posted.
        return Derecho(d.borrar) && (!Asentado() || Rehusar(m.borrarAsentado)) &&
               !RehusaImportado(m.importadoBorrar, false);
    case TAccionDocumento::Editar:
        if (!Derecho(d.modificar) || (Asentado() && !Rehusar(m.editarAsentado)) ||
            RehusaImportado(m.importadoEditar, false))
            return false;
        // The kinds whose header is fixed once the first line exists.
        return !m.editarConLineas || m_documento.Lineas.isEmpty() || m_documento.Lineas.value(u"MATID").isNull() ||
               Rehusar(m.editarConLineas);
    case TAccionDocumento::Otra:
        break;
    }
    return true;
}

// The import mark is tested at one of two points, before the right or after the posted check, as
// RehusaImportado decides for lines. A posted document takes no line change, and the warning names
// the action tried.
bool TReglasVentana::PermiteLinea(TAccionDocumento accion) const {
    if (accion == TAccionDocumento::Otra)
        return true;
    if (m_global.PeriodoCerrado())
        return false;
    const TMensajesDocumento& m = m_parametros.mensajes;
    // Whatever is neither an insertion nor a deletion counts as an edit, here and in the choices
    // below.
    const char* importado = accion == TAccionDocumento::Insertar ? m.importadoInsertarLinea
                            : accion == TAccionDocumento::Borrar ? m.importadoBorrarLinea
                                                                 : m.importadoEditarLinea;
    if (RehusaImportado(importado, true, true) || !Derecho(DerechoLinea(accion)))
        return false;
    if (Asentado())
        return Rehusar(accion == TAccionDocumento::Insertar ? m.insertarLinea
                       : accion == TAccionDocumento::Borrar ? m.borrarLinea
                                                            : m.editarLinea);
    return !RehusaImportado(importado, false, true);
}

// Unless the kind has separate rights per line, adding or deleting a line is a change to the
// document and asks for the right to modify it.
const char* TReglasVentana::DerechoLinea(TAccionDocumento accion) const {
    const TDerechosDocumento& d = m_parametros.derechos;
    if (!m_parametros.derechosPorLinea)
        return d.modificar;
    return accion == TAccionDocumento::Insertar ? d.insertar
           : accion == TAccionDocumento::Borrar ? d.borrar
                                                : d.modificar;
}

QDate TReglasVentana::FechaNueva(const QDate& hoy) const {
    return FechaEnMesDeTrabajo(m_global, hoy);
}

// Numbers run per document kind and prefix, so without a prefix there is no sequence to ask and
// the result is empty.
QString TReglasVentana::NumeroSiguiente(const QString& prefijo) const {
    if (prefijo.trimmed().isEmpty())
        return {};
    return m_global.SiguienteConsecutivo(m_documento.Tipo.Codigo(), prefijo);
}

std::optional<TArticuloLinea> TReglasVentana::BuscarArticulo(const QString& texto, bool editando) const {
    return ArticuloDeTexto(m_global, texto, editando);
}

// Takes the asset's amount from the balances of the working year; the kind decides whether the
// month is PeriodoActual or MesTrabajo. A null amount reads as 0.
double TReglasVentana::CostoLinea(const QString& matId) const {
    const QString mes =
        m_parametros.costoLinea == TCostoLinea::PeriodoActual ? m_global.PeriodoActual() : m_global.MesTrabajo;
    return m_global.Datos()
        .BDActual
        .scalar(QStringLiteral("SELECT VALORCOMP FROM SALAJUSTES WHERE MATID = ? AND ANO = ? AND MES = ?"),
                {matId.toInt(), m_global.AnoDeTrabajo(), mes})
        .toDouble();
}

// Returns the line ids of the current document that match. A code must begin with the text, a name
// may hold it anywhere: "10" finds code "1012" but not "2010". Without a document the list is
// empty.
std::vector<int> TReglasVentana::BuscarLineas(bool porNombre, const QString& texto) const {
    std::vector<int> ids;
    if (Id().isEmpty())
        return ids;
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT d.DETRANSAID FROM DETRANSA d JOIN MATERIAL m ON d.MATID = m.MATID WHERE "
                                   "d.TRANSAID = ? AND ") +
                        (porNombre ? QStringLiteral("m.DESCRIP LIKE ") : QStringLiteral("m.CODIGO LIKE ")) + kPatron);
    q.bind(Id().toInt(), porNombre ? QString(u'%' + texto + u'%') : QString(texto + u'%'));
    q.execute();
    while (q.next())
        ids.push_back(q.asInt(0));
    return ids;
}

// The left join keeps a service that has no responsible person, so nullopt means only that the
// service code was not found.
std::optional<std::pair<QString, QString>> TReglasVentana::ResponsableServicio(const QString& codigo) const {
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT t.NIT, t.NOMBRE FROM SERVICIO s LEFT JOIN TERCEROS t ON s.TERID = t.TERID "
                                   "WHERE s.CODSERVI = ?"));
    q.bind(codigo.trimmed());
    q.execute();
    if (!q.next())
        return std::nullopt;
    std::pair<QString, QString> r{q.asString(0).trimmed(), q.asString(1).trimmed()};
    q.close();
    return r;
}

// Lists the assets in the person's charge in the working period, leaving out those with a FEC_BAJA
// date. The returned dataset is the member itself: the next call closes and refills it, so a
// caller must finish with one result before asking for another.
data::ClientDataSet& TReglasVentana::BienesDe(const QVariant& terId) {
    m_general.close();
    m_general.setCommandText(QStringLiteral("SELECT m.CODIGO, m.DESMAT FROM MATERIAL m JOIN SALAJUSTES s ON s.MATID = "
                                            "m.MATID WHERE s.MES = ? AND s.ANO = ? AND s.RESPONSABLE = ? AND "
                                            "m.FEC_BAJA IS NULL ORDER BY m.CODIGO"),
                             {m_global.PeriodoActual(), m_global.AnoDeTrabajo(), terId});
    m_general.open();
    return m_general;
}

// Posts or reverses the current document. The checks come first and the routine last, so a refusal
// leaves the posting undone; the audit entry and the refresh follow only a successful routine.
TAsientoVentana TReglasVentana::Asentar(bool asentar) {
    const TMensajesDocumento& m = m_parametros.mensajes;
    if (m_global.PeriodoCerrado())
        return TAsientoVentana::Rechazado;
    if (!Derecho(asentar ? m_parametros.derechos.asentar : m_parametros.derechos.reversar))
        return TAsientoVentana::Rechazado;
    const QString id = Id();
    if (id.isEmpty())
        return TAsientoVentana::Rechazado;
    // Only the reversal is barred for system entries, and only in kinds that ask for this check.
    if (!asentar && m_parametros.sistemaAlReversar && m_global.EsEntradaSistema(id.toInt()))
        return TAsientoVentana::Rechazado;
    data::ClientDataSet& c = m_documento.Cabecera;
    // The stored posting date, not the window's copy: another user may have posted or reversed.
    const bool guardado =
        !m_global.Datos()
             .BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"), {id.toInt()})
             .isNull();
    const bool enFila = !c.value(u"FECHASENTAD").isNull();
    // The stored state is already the one wanted. If the window's row agrees, the user is simply
    // told so; if it differs, someone else did it, and the row is refreshed. For example, when
    // posting with a stored date but a null in the row, the message is asentadoOtro.
    if (guardado == asentar) {
        if (enFila == asentar) {
            Rehusar(asentar ? m.yaAsentado : m.yaReversado);
        } else {
            Rehusar(asentar ? m.asentadoOtro : m.reversadoOtro);
            c.refresh();
        }
        return TAsientoVentana::Rechazado;
    }
    // True when the date blocks the action, with the warning shown. The kind's flag places this
    // test before or after the one for lines, so it runs at most once and decides which message
    // comes first.
    const auto fuera = [&] {
        if (!m_parametros.revisaFecha || (!asentar && m_parametros.fechaSoloAlAsentar) ||
            !FueraDelPeriodo(m_global, c.value(u"FECHA")))
            return false;
        interaction::service().warning(kFueraPeriodo);
        return true;
    };
    if (m_parametros.fechaAntesDeLineas && fuera())
        return TAsientoVentana::Rechazado;
    // A current line without MATID counts as no line. The separate result lets the caller tell
    // this case from the other refusals.
    if (asentar && m.sinLineas && (m_documento.Lineas.isEmpty() || m_documento.Lineas.value(u"MATID").isNull())) {
        Rehusar(m.sinLineas);
        return TAsientoVentana::SinLineas;
    }
    if (!m_parametros.fechaAntesDeLineas && fuera())
        return TAsientoVentana::Rechazado;
    // Comes before the routine, so that the posting works on a total that matches the lines.
    if (asentar && m_parametros.totalAlAsentar)
        m_datos.ActualizarTotal(m_parametros.tipo, id);
    if (asentar && !IntegracionAdmitida())
        return TAsientoVentana::Rechazado;
    const QString numero = c.value(u"NUMERO").toString();
    if (!m_rutina(id, asentar, true))
        return TAsientoVentana::Rechazado;
    m_global.GrabarLog(QString::fromLatin1(asentar ? m_parametros.derechos.asentar : m_parametros.derechos.reversar),
                       QString::fromUtf8(asentar ? m_parametros.auditoriaAsentar : m_parametros.auditoriaReversar) +
                           numero);
    c.refresh();
    return TAsientoVentana::Hecho;
}

// A posted document never takes an import; rehusaImportarAsentado decides only whether the user
// gets a message or a silent refusal.
bool TReglasVentana::PermiteImportar() const {
    // A locked period takes no lines, and the import asks the right to insert a line.
    const char* importado = m_parametros.mensajes.importadoImportar;
    if (Id().isEmpty() || m_global.PeriodoCerrado() || (Importado(importado) && !Rehusar(importado)))
        return false;
    if (Asentado())
        return m_parametros.rehusaImportarAsentado && Rehusar(m_parametros.mensajes.quitarAsentado);
    return Derecho(DerechoLinea(TAccionDocumento::Insertar));
}

// Adds to the document the assets of the header's origin service in the working period that have
// no exclusion date and are not yet on it, the last condition keeping a repeated import from
// doubling lines.
void TReglasVentana::ImportarElegibles() {
    const QString id = Id();
    if (id.isEmpty())
        return;
    if (!Asentado() && Derecho(m_parametros.derechos.modificar)) {
        bool numero = false;
        // The setting must hold a number, otherwise nothing is imported. The value -1 means no
        // upper limit; any other is inclusive, so with 500000 an asset of exactly 500000 enters
        // and one of 500001 does not.
        const double limite = m_global.LeeVariable(QStringLiteral("GAF_VREXCLUSION")).trimmed().toDouble(&numero);
        if (numero) {
            db::Attachment& base = m_global.Datos().BDActual;
            QString sql = QStringLiteral(
                "SELECT s.MATID, s.VALORCOMP, m.CODIGO FROM SALAJUSTES s JOIN MATERIAL m ON m.MATID = s.MATID WHERE "
                "s.ANO = ? AND s.MES = ? AND s.SERVICIOID = ? AND m.FECEXCLUSION IS NULL AND NOT EXISTS (SELECT 1 "
                "FROM DETRANSA d WHERE d.TRANSAID = ? AND d.MATID = s.MATID)");
            // The values are bound by position, so each condition added to the SQL below must
            // append its values in the same order as its markers.
            QVariantList valores{m_global.AnoDeTrabajo(), m_global.PeriodoActual(),
                                 m_documento.Cabecera.value(u"ORIGEN"), id.toInt()};
            if (limite != -1) {
                sql += QStringLiteral(" AND s.VALORCOMP <= ?");
                valores << limite;
            }
            const QStringList grupos = TLib::GruposPermitidos(base, m_global.UsuarioId, m_global.UsuarioNombre)
                                           .split(u',', Qt::SkipEmptyParts);
            // One marker per group: "3,5" becomes IN (?,?) with 3 and 5 bound. An empty list adds
            // no condition, since IN () is not valid SQL.
            if (!grupos.isEmpty()) {
                sql += QStringLiteral(" AND m.GRUPMATID IN (") +
                       QStringList(grupos.size(), QStringLiteral("?")).join(u',') + u')';
                for (const QString& g : grupos)
                    valores << g.trimmed().toInt();
            }
            db::Transaction tr(base);
            db::Statement elegibles(base, sql + QStringLiteral(" ORDER BY s.MATID"));
            for (int i = 0; i < valores.size(); ++i)
                elegibles.set(i, valores.at(i));
            elegibles.execute(tr);
            db::Statement linea(base,
                                QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU) VALUES (?, ?, ?)"));
            QStringList rehusados;
            while (elegibles.next()) {
                // Caught per line, so one asset the database refuses does not stop the rest; its
                // code is kept for the warning, shown after the commit so that the transaction
                // does not wait on the user.
                try {
                    // A null amount enters as cost 0. This happens only without a limit, because a
                    // null never passes the comparison with one.
                    linea.bind(id.toInt(), elegibles.asInt(0), elegibles.isNull(1) ? 0.0 : elegibles.asDouble(1));
                    linea.execute(tr);
                } catch (const db::Error&) {
                    rehusados << elegibles.asString(2).trimmed();
                }
            }
            elegibles.close();
            tr.commit();
            if (!rehusados.isEmpty())
                interaction::service().warning(QStringLiteral("No se pudieron importar los artículos: ") +
                                               rehusados.join(QStringLiteral(", ")));
        }
    }
    // Runs even when no line was added, so the total is refreshed in every case with a current
    // document.
    ActualizarTotal();
}

// Uses the same import message as PermiteImportar, so a kind that bars importing into an imported
// document also bars emptying it. Unlike the import, a posted document is refused here with a
// warning in every kind.
bool TReglasVentana::PermiteQuitar() const {
    // A locked period keeps its lines, and the removal asks the right to delete a line.
    if (Id().isEmpty() || m_global.PeriodoCerrado())
        return false;
    if (Importado(m_parametros.mensajes.importadoImportar))
        return Rehusar(m_parametros.mensajes.importadoImportar);
    if (Asentado())
        return Rehusar(m_parametros.mensajes.quitarAsentado);
    return Derecho(DerechoLinea(TAccionDocumento::Borrar));
}

// The kind names the setting that allows printing before posting; without a name it is not
// allowed. Any value other than blank or "N" counts as yes.
bool TReglasVentana::ImprimePendientes() const {
    const char* ajuste = m_parametros.imprimirPendiente;
    if (!ajuste)
        return false;
    const QString valor = m_global.LeeVariable(QString::fromLatin1(ajuste)).trimmed();
    return !valor.isEmpty() && valor != u"N";
}

// A posted document can be printed at once. A pending one needs both the caller's request and the
// kind's setting; failing either, the user is warned.
bool TReglasVentana::PuedeImprimir(bool pendiente) const {
    if (Id().isEmpty())
        return false;
    return Asentado() || (pendiente && ImprimePendientes()) || Rehusar(m_parametros.mensajes.imprimirPendiente);
}

void TReglasVentana::ActualizarTotal() const {
    if (!Id().isEmpty())
        m_datos.ActualizarTotal(m_parametros.tipo, Id());
}
