/*
 * Builds the SQL conditions, reads the rows and answers the print variables shared by a family of
 * asset reports. A report starts a TSentencia, has TCondicionesReporte append conditions to it,
 * and gives it to AbrirReporte, which fills a dataset, or to LeerFilas, which hands over one row
 * at a time. ImprimirReporte wraps the open dataset in an adapter and prints it with a variable
 * handler made over that adapter, for which VariablesComunes can serve. Text and values of a
 * statement must grow together, since values meet their ? markers by position alone. AbrirReporte
 * and LeerMostrandoError turn a database error into a message and false.
 */
#include "reports/U_MarcoReporte.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/report/DataSource.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <stdexcept>

const QStringList& NombresMeses() {
    static const QStringList meses{QStringLiteral("Enero"),   QStringLiteral("Febrero"),   QStringLiteral("Marzo"),
                                   QStringLiteral("Abril"),   QStringLiteral("Mayo"),      QStringLiteral("Junio"),
                                   QStringLiteral("Julio"),   QStringLiteral("Agosto"),    QStringLiteral("Septiembre"),
                                   QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};
    return meses;
}

// The clamp takes in the working months outside 1 to 12: "00" gives -1 and becomes 0, "13" gives
// 12 and becomes 11, while "05" gives 4. Text that is no number reads as 0 and so lands on January
// too.
int PosicionMesTrabajo(const QString& mesTrabajo) {
    return qBound(0, mesTrabajo.toInt() - 1, 11);
}

QDate FechaDe(const QString& texto) {
    try {
        // Blanks and underscores are the unfilled places of the entry's mask, so they go before
        // parsing; the copy is needed because remove() changes the string in place.
        return TLib::FechaDeTexto(QString(texto).remove(u' ').remove(u'_'));
    } catch (const std::invalid_argument&) {
        // The null date is the same for a blank entry and a wrong one; FechaVacia tells the two
        // apart.
        return {};
    }
}

// Only separators and mask places count as empty: "__/__/____" is empty, "3_/__/____" leaves "3"
// and is not.
bool FechaVacia(const QString& texto) {
    QString digitos = texto;
    digitos.remove(u'/').remove(u'_');
    return digitos.trimmed().isEmpty();
}

// The text must already hold a WHERE with a condition, because this one starts with AND. A
// condition with an OR at its top level needs its own parentheses, or the OR would split the whole
// clause.
void TSentencia::y(const QString& condicion, const QVariantList& v) {
    texto += QStringLiteral(" AND ") + condicion;
    valores += v;
}

void TSentencia::agregar(const QString& parte, const QVariantList& v) {
    texto += parte;
    valores += v;
}

void TSentencia::agregar(const TSentencia& otra) {
    agregar(otra.texto, otra.valores);
}

// Keeps a reference to the options, which must outlive this object; the book, the user restriction
// and the warehouse are settled here once.
TCondicionesReporte::TCondicionesReporte(TGlobalC& global, const TOpcionesReporte& opciones)
    : m_opciones(opciones), m_tipoEmpresa(global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA"))) {
    // A company of type "O" stays on the ordinary book even with the NIIF switch on. Table and
    // column must change together, as each book has its own value column.
    const bool niif = opciones.niif && m_tipoEmpresa != u"O";
    m_tabla = niif ? QStringLiteral("SALAJUSTESNIIF") : QStringLiteral("SALAJUSTES");
    m_columnaValor = niif ? QStringLiteral("VALORCOMPNIIF") : QStringLiteral("VALORCOMP");
    db::Attachment& base = global.Datos().BDActual;
    // The user id is stored only when the user has permitted groups; left empty, it makes
    // Permitidos add nothing.
    if (!TLib::GruposPermitidos(base, global.UsuarioId, global.UsuarioNombre).isEmpty())
        m_usuarioRestringido = global.UsuarioId;
    const QString bodega = global.LeeVariable(QStringLiteral("GAF_SERBODEGA"));
    if (!bodega.isEmpty())
        m_bodega = global.BuscarCampo(bodega, QStringLiteral("SERVICIO"), QStringLiteral("SERVICIOID"),
                                      QStringLiteral("CODSERVI"));
    // Covers both an unset variable and a code that names no service, so Bodega can convert the
    // text to a number in either case.
    if (m_bodega.isEmpty())
        m_bodega = QStringLiteral("-1");
}

void TCondicionesReporte::Rango(TSentencia& s, const QString& columna, const QString& inicio, const QString& fin,
                                bool finSiempre) {
    const QString ini = inicio.trimmed(), fn = fin.trimmed();
    if (!ini.isEmpty())
        s.y(columna + QStringLiteral(" >= ?"), {ini});
    // With finSiempre a blank end still bounds (column <= ''), and only "ZZ" leaves it open.
    // Without it the roles change: a blank end is open, and "ZZ" is bound like any other code.
    if (finSiempre ? fn != u"ZZ" : !fn.isEmpty())
        s.y(columna + QStringLiteral(" <= ?"), {fn});
}

void TCondicionesReporte::RangoExacto(TSentencia& s, const QString& columna, const QString& inicio,
                                      const QString& fin) {
    // Nothing is trimmed here, so "10" and "10 " are a range and not one code. An empty start with
    // the end "20" gives >= '' AND <= '20', which leaves out null codes.
    if (inicio == fin)
        s.y(columna + QStringLiteral(" = ?"), {inicio});
    else if (!(inicio.isEmpty() && fin == u"ZZ"))
        s.y(columna + QStringLiteral(" >= ? AND ") + columna + QStringLiteral(" <= ?"), {inicio, fin});
}

void TCondicionesReporte::Articulos(TSentencia& s, const QString& columna) const {
    Rango(s, columna, m_opciones.articuloIni, m_opciones.articuloFin);
}

void TCondicionesReporte::Grupos(TSentencia& s, const QString& columna) const {
    Rango(s, columna, m_opciones.grupoIni, m_opciones.grupoFin, true);
}

void TCondicionesReporte::Cuentas(TSentencia& s, const QString& columna) const {
    Rango(s, columna, m_opciones.cuentaIni, m_opciones.cuentaFin);
}

// Uses the alias m, so the report's statement must name the asset table that way.
void TCondicionesReporte::Permitidos(TSentencia& s) const {
    if (!m_usuarioRestringido.isEmpty())
        s.y(QStringLiteral("m.GRUPMATID IN (SELECT GRUPMATID FROM GRUPMATPERMITIDOS WHERE USUID = ?)"),
            {m_usuarioRestringido.toInt()});
}

void TCondicionesReporte::Bodega(TSentencia& s) const {
    if (m_opciones.incluirBodega)
        return;
    // COALESCE keeps the services whose BODEGA is null; a bare comparison with null is not true
    // and would drop their rows.
    s.y(QStringLiteral("s.ENSERVICIO = 'S' AND s.SERVICIOID <> ? AND COALESCE(se.BODEGA, 'N') <> 'S'"),
        {m_bodega.toInt()});
}

void TCondicionesReporte::Tipo(TSentencia& s) const {
    if (m_opciones.tipo == TTipoBien::Mueble)
        s.y(QStringLiteral("m.TIPOBIEN = 'M'"));
    else if (m_opciones.tipo == TTipoBien::Inmueble)
        s.y(QStringLiteral("m.TIPOBIEN = 'I'"));
}

// Turns the list position, counted from 0, into a month from 1 to 12: "05" gives 5 and "13" gives
// 12.
int TCondicionesReporte::MesDeTrabajo(const QString& mesTrabajo) {
    return PosicionMesTrabajo(mesTrabajo) + 1;
}

void TCondicionesReporte::EnElMes(TSentencia& s, int ano, int mes, const TEnElMes& c) {
    // QDate would be invalid for a month out of range, so mes is clamped first. For February 2024
    // the bounds are the 1st and the 29th, and despues is 1 March.
    const QDate primero(ano, qBound(1, mes, 12), 1);
    const QDate ultimo = primero.addMonths(1).addDays(-1);
    const QDateTime desde(primero, QTime(0, 0)), hasta(ultimo, QTime(0, 0)), despues(ultimo.addDays(1), QTime(0, 0));
    // Each replacement for a null date is chosen to pass its own test: a missing purchase date
    // becomes the first day, which is not after the last, and a missing write-off date becomes the
    // day after the month, which is not before the first.
    if (c.compra)
        s.y(QStringLiteral("COALESCE(m.FECCOMPRA, ?) <= ?"), {desde, hasta});
    if (c.baja)
        s.y(QStringLiteral("COALESCE(m.FEC_BAJA, ?) >= ?"), {despues, desde});
    // Year and month become one number that sorts by time: March 2024 is 202403, above December
    // 2023 at 202312.
    if (c.inicio)
        s.y(QStringLiteral("m.ANOINI * 100 + CAST(m.MESINI AS INTEGER) <= ?"),
            {primero.year() * 100 + primero.month()});
}

void TCondicionesReporte::RangoPar(TSentencia& s, const QString& columna, const QString& inicio, const QString& fin,
                                   bool recortarIgual) {
    // Must come before the open-ended tests, since two empty entries mean the empty code alone and
    // not every code. With recortarIgual " 10" and "10 " are one code; entries that differ are
    // bound untrimmed.
    if (recortarIgual ? inicio.trimmed() == fin.trimmed() : inicio == fin) {
        s.y(columna + QStringLiteral(" = ?"), {recortarIgual ? inicio.trimmed() : inicio});
        return;
    }
    if (!inicio.isEmpty())
        s.y(columna + QStringLiteral(" >= ?"), {inicio});
    if (fin != u"ZZ")
        s.y(columna + QStringLiteral(" <= ?"), {fin});
}

// Has no markers, so it can stand in a column list or a join without adding values. The COALESCE
// on LEASING sends a null to CTA_INV; without it a null would match no branch and fall to
// CTA_INV_CO.
QString TCondicionesReporte::CuentaInventario() {
    return QStringLiteral("CASE WHEN s.ENSERVICIO = 'S' THEN (CASE WHEN COALESCE(s.LEASING, '') = '' THEN g.CTA_INV"
                          " WHEN s.LEASING IN ('L', 'EL') THEN g.CTA_INV_LE ELSE g.CTA_INV_CO END)"
                          " WHEN COALESCE(m.REINTEGRADO, 'N') = 'S' AND g.CTA_INV_BONE IS NOT NULL THEN g.CTA_INV_BONE"
                          " ELSE g.CTA_INV_BO END");
}

void TCondicionesReporte::BajaExclusion(TSentencia& s, int ano, int mes) {
    const QDate primero(ano, qBound(1, mes, 12), 1);
    const QDate ultimo = primero.addMonths(1).addDays(-1);
    // For March 2024 the substitute is 30 April 2024, for December 2024 it is 31 December 2025. It
    // lies after ultimo in both cases, so a null date passes both comparisons.
    const QDate sustituto = primero.month() == 12 ? QDate(ano + 1, 12, 31) : primero.addMonths(2).addDays(-1);
    const auto f = [](const QDate& d) { return QDateTime(d, QTime(0, 0)); };
    s.y(QStringLiteral("COALESCE(m.FEC_BAJA, ?) >= ? AND COALESCE(m.FECEXCLUSION, ?) > ?"),
        {f(sustituto), f(primero), f(sustituto), f(ultimo)});
}

// The expression carries one marker. Used in a column list, its value must be added before those
// of the WHERE, because the marker comes first in the text.
TSentencia TCondicionesReporte::EstadoAdm(const QDate& dia) {
    return {QStringLiteral("CASE WHEN m.FEC_BAJA IS NULL OR m.FEC_BAJA > ? THEN"
                           " (CASE WHEN se.BODEGA = 'S' THEN se.TIPOBODEGA ELSE 'Asignado' END)"
                           " WHEN m.CONFIRMABAJA = 'S' THEN 'Baja Confirmada' ELSE 'Baja' END"),
            {QDateTime(dia, QTime(0, 0))}};
}

const QStringList& TCondicionesReporte::EstadosAdm() {
    static const QStringList estados{QStringLiteral("Todos"),    QStringLiteral("Disponible"),
                                     QStringLiteral("Asignado"), QStringLiteral("Reservado"),
                                     QStringLiteral("Traslado"), QStringLiteral("Mantenimiento"),
                                     QStringLiteral("Garantia"), QStringLiteral("Revision"),
                                     QStringLiteral("Baja"),     QStringLiteral("Baja Confirmada")};
    return estados;
}

void TCondicionesReporte::FiltroEstadoAdm(TSentencia& s, const QDate& dia, const QString& estado) {
    if (estado.isEmpty() || estado == u"Todos")
        return;
    // The whole expression is repeated in the condition, so its day is bound again here, ahead of
    // the state it is compared with.
    const TSentencia expresion = EstadoAdm(dia);
    s.y(QStringLiteral("(") + expresion.texto + QStringLiteral(") = ?"), expresion.valores + QVariantList{estado});
}

QString TextoFiltros(const QList<TRangoFiltro>& rangos, std::optional<TTipoBien> tipo) {
    QString texto;
    for (qsizetype i = 0; i < rangos.size(); ++i) {
        const TRangoFiltro& r = rangos[i];
        texto += r.etiqueta + TextoRango(r.inicio, r.fin) + QString(i + 1 == rangos.size() ? 8 : 7, u' ');
    }
    if (!tipo)
        return texto;
    switch (*tipo) {
    case TTipoBien::Todos:
        return texto + QStringLiteral("Tipo Bien: Todos ");
    case TTipoBien::Mueble:
        return texto + QStringLiteral("Tipo Bien: Muebles ");
    case TTipoBien::Inmueble:
        return texto + QStringLiteral("Tipo Bien: InMuebles ");
    }
    return texto;
}

// The start is printed when the two differ only in case, so "a1" and "A1" give "a1".
QString TextoRango(const QString& inicio, const QString& fin, const QString& todos) {
    if (inicio.isEmpty() && fin == u"ZZ")
        return todos;
    if (inicio.compare(fin, Qt::CaseInsensitive) != 0)
        return inicio + QStringLiteral(" - ") + fin;
    return inicio;
}

namespace {

// A report's rows need not have every column that the common variables ask for; a missing one
// reads as empty text.
QString Columna(const report::DataSource& fila, const char* nombre) {
    const int f = fila.fieldIndex(QString::fromLatin1(nombre));
    return f < 0 ? QString() : fila.value(f).toString();
}

// Line breaks and tabs vanish without leaving a blank, so words parted only by a break are joined,
// while a comma becomes a blank.
QString SinSaltos(QString texto) {
    texto = texto.trimmed();
    texto.remove(u'\r').remove(u'\n').remove(u'\t');
    return texto.replace(u',', u' ');
}

} // namespace

// The cache is held by a shared pointer so that copies of the function use the same one. Codes
// "151605" and "151610" both look up "1516" once; a name not found is stored as well and not asked
// for again. The function refers to global, which must outlive it.
std::function<QString(const QString&)> NombresMayores(TGlobalC& global) {
    auto nombres = std::make_shared<QHash<QString, QString>>();
    return [&global, nombres](const QString& codigo) {
        const QString mayor = codigo.left(4);
        if (!nombres->contains(mayor))
            nombres->insert(mayor, global.BuscarCampo(mayor, QStringLiteral("PLANCUENTAS"), QStringLiteral("NOMBRE"),
                                                      QStringLiteral("CODIGO")));
        return nombres->value(mayor);
    };
}

// Options and report data are copied into the handler, but global and fila are held by reference
// and must live as long as it does. Values come from the row fila is on at the time of each
// request.
report::VariableHandler VariablesComunes(TGlobalC& global, const TOpcionesReporte& opciones,
                                         const TVariablesReporte& reporte, const report::DataSource& fila,
                                         report::VariableHandler propias) {
    return [&global, opciones, reporte, &fila, propias = std::move(propias), mayores = NombresMayores(global),
            componentes =
                std::make_shared<std::optional<QSet<int>>>()](const QString& nombre) -> std::optional<QVariant> {
        // The report's own handler gets the name with its case untouched and can override any
        // common variable by returning a value.
        if (propias)
            if (std::optional<QVariant> v = propias(nombre))
                return v;
        const QString n = nombre.toLower();
        if (n == u"vnomemp")
            return global.EmpresaNombre;
        if (n == u"vnitemp")
            return global.EmpresaNit;
        if (n == u"vtitulo")
            return opciones.titulo.trimmed().isEmpty() ? reporte.tituloPropio : opciones.titulo.trimmed();
        if (n == u"vfiltros")
            return reporte.filtros;
        if (n == u"vano")
            return reporte.ano.isEmpty() ? global.AnoTrabajo : reporte.ano;
        if (n == u"vimpcarac")
            return reporte.imprimirCaracteristicas;
        if (n == u"vcaract")
            return reporte.caracteristicas ? reporte.caracteristicas(fila) : QString();
        // The year shown is the working year, even when the report gives another one for vano.
        if (n == u"vmes")
            return QString(QStringLiteral("MES: ") + opciones.nombreMes + QStringLiteral(" - ") + global.AnoTrabajo);
        if (n == u"vdescripcion")
            return SinSaltos(Columna(fila, "descrip"));
        for (int i = 1; i <= 3; ++i) {
            if (n == QStringLiteral("vfirma%1").arg(i))
                return global.LeeVariable(QStringLiteral("GAF_FIRMA%1INF").arg(i));
            if (n == QStringLiteral("vcargo%1").arg(i))
                return global.LeeVariable(QStringLiteral("GAF_CARGO%1INF").arg(i));
        }
        if (n == u"vdetcomp")
            return opciones.detallarComponentes;
        if (n == u"vcomp") {
            // The optional tells "not read yet" from "read, and no components". It is filled only
            // after the whole read, so an exception midway leaves it unset and the next request
            // reads again.
            if (!*componentes) {
                QSet<int> ids;
                LeerFilas(global, {QStringLiteral("SELECT MATID FROM MATERIALSELF WHERE MATIDCOMP IS NOT NULL")},
                          [&ids](const QVariantList& v) { ids.insert(v.at(0).toInt()); });
                *componentes = std::move(ids);
            }
            const int matid = fila.fieldIndex(QStringLiteral("matid"));
            return matid >= 0 && (*componentes)->contains(fila.value(matid).toInt()) ? QStringLiteral("C") : QString();
        }
        // The variables below exist only for reports with grouping; for the others they go
        // unanswered.
        if (!reporte.conAgrupacion)
            return std::nullopt;
        if (n == u"vagrupar")
            return opciones.agrupacion != TAgrupacion::Ninguna;
        if (n == u"vcodcuenta") {
            const QString codigo = opciones.agrupacion == TAgrupacion::Cuenta  ? Columna(fila, "codcuenta")
                                   : opciones.agrupacion == TAgrupacion::Grupo ? Columna(fila, "grupo")
                                                                               : QString();
            // Rows without a code, and all rows when there is no grouping, share the value "00".
            return codigo.isEmpty() ? QStringLiteral("00") : codigo;
        }
        if (n == u"vnomcuenta") {
            if (opciones.agrupacion == TAgrupacion::Cuenta) {
                const QString cuenta = Columna(fila, "cuenta");
                return cuenta.isEmpty() ? QStringLiteral("Sin cuenta") : cuenta;
            }
            if (opciones.agrupacion == TAgrupacion::Grupo) {
                const QString grupo = Columna(fila, "grupodesc");
                return grupo.isEmpty() ? QStringLiteral("Sin Grupo Contable") : grupo;
            }
            return QString();
        }
        if (n == u"vnommayorcuenta")
            return mayores(Columna(fila, "codigo"));
        return std::nullopt;
    };
}

// Compares exactly, so "vNomEmp" finds nothing unless the caller lowers it first.
std::optional<QVariant> VariableEmpresa(const TGlobalC& global, const QString& nombre) {
    if (nombre == u"vnomemp")
        return global.EmpresaNombre;
    if (nombre == u"vnitemp")
        return global.EmpresaNit;
    return std::nullopt;
}

bool AbrirReporte(data::ClientDataSet& q, const TSentencia& sentencia, const QString& orden) {
    try {
        q.close();
        q.clearFields();
        // The dataset is shared between reports, so fields and sort order left by the last one are
        // cleared before the new statement; the new order is set once all rows are in.
        q.setIndexFieldNames({});
        q.setCommandText(sentencia.texto, sentencia.valores);
        q.setReadOnly(true);
        q.open();
        q.fetchAll();
        q.setIndexFieldNames(orden);
        q.first();
    } catch (const db::Error& e) {
        // Leaves the dataset closed after a failure, so no partly read rows remain. Exceptions
        // other than db::Error pass to the caller.
        q.close();
        interaction::service().error(e.message());
        return false;
    }
    return true;
}

// Database errors reach the caller, which can wrap the call in LeerMostrandoError.
void LeerFilas(TGlobalC& global, const TSentencia& sentencia, const std::function<void(const QVariantList&)>& fila) {
    db::Attachment& base = global.Datos().BDActual;
    db::Transaction tr(base, db::Isolation::ReadCommitted, true);
    db::Statement q(base, sentencia.texto);
    for (int i = 0; i < sentencia.valores.size(); ++i)
        q.set(i, sentencia.valores.at(i));
    q.execute(tr);
    QVariantList valores;
    while (q.next()) {
        // The same list serves every row, so the callback must copy the values it wants to keep
        // and not hold a reference to them.
        valores.clear();
        for (int c = 0; c < q.columnCount(); ++c)
            valores << q.value(c);
        fila(valores);
    }
    tr.commit();
}

bool ImprimirReporte(const TGlobalC& global, data::ClientDataSet& q, const TImpresionReporte& impresion,
                     const TFabricaVariables& variables, const QString& alias, const TDestinoReporte& destino) {
    // The adapter is local, so the handler made over it is valid only until this function returns.
    TDatasetReporte filas(q);
    return ImprimirArchivoReporte(global, impresion, {{alias, &filas}}, variables(filas), destino);
}

bool LeerMostrandoError(const std::function<void()>& leer) {
    try {
        leer();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return false;
    }
    return true;
}

// Passing "ZZ" on to Rango would bind <= 'ZZ', which drops null codes; an empty end makes it add
// no upper bound. Start "10" with end "ZZ" gives only >= '10'.
void RangoAbierto(TSentencia& s, const QString& columna, const QString& inicio, const QString& fin) {
    TCondicionesReporte::Rango(s, columna, inicio, fin.trimmed() == u"ZZ" ? QString() : fin);
}
