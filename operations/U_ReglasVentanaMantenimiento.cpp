/*
 * Holds the rules behind the maintenance windows for programmes and executions, which share one
 * class and differ by the TTipoVentanaMantenimiento table given to the constructor. Abrir reads
 * the user's prefix and builds the working month's range. Both then stay as state that Consultar
 * adds to each header query, so Abrir has to run before the searches. The Permite guards decide
 * from rights, period and posting state whether the window may act. Asentar reads the stored state
 * again before handing over to the engine, and GenerarAno and Importar write lines straight to the
 * database in one transaction, then refresh the window's line set.
 */
#include "operations/U_ReglasVentanaMantenimiento.h"

#include "operations/U_ReglasMantenimiento.h"

#include "app/U_Adjuntos.h"
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Rutas.h"
#include "documents/U_ReglasVentana.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_GlobalAC.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

// The tipoMov value filters the header query and picks the number sequence, while the member
// pointers choose which datasets of TDatosAc and which engine method the shared code works on.
// With lineaEjecutada set, PermiteLinea looks for execution lines that point to a programme line
// before letting it be deleted.
const TTipoVentanaMantenimiento kVentanaProgramacion{
    .tipoMov = "PR",
    .cabecera = &TDatosAc::TProgMnto,
    .lineas = &TDatosAc::TDprogMnto,
    .asentar = &TGLobalAC::AsentarProgramacionMantenimiento,
    .lineaEjecutada = true,
    .yaAsentado = "Programación de Mantenimiento YA ASENTADO!!!",
    .asentadoOtro = "Programación de Mantenimiento Asentado por otro Usuario",
    .reversadoOtro = "ProgMnto Reversado por otro Usuario",
    .yaReversado = "ProgMnto YA REVERSADA!!!",
    .auditoriaAsentar = "Asentar Programación de Mantenimiento No. ",
    .auditoriaReversar = "Reversar Programación de Mantenimiento No. ",
    .imprimirSinAsentar = "Debe Asentar la Programación de Mantenimiento ",
    .archivoImpresion = "RepAF_ProgramacionMnto.fr3",
    .nombreImpresion = "Programación de Mantenimiento - ",
    .conjuntoImpresion = "DataProgramacion",
};

// Runs through the same methods as the programme table. Because lineaEjecutada is false, deleting
// an execution line skips the search for lines that refer to it.
const TTipoVentanaMantenimiento kVentanaEjecucion{
    .tipoMov = "EJ",
    .cabecera = &TDatosAc::TEjecMnto,
    .lineas = &TDatosAc::TDejecMnto,
    .asentar = &TGLobalAC::AsentarEjecucionMantenimiento,
    .lineaEjecutada = false,
    .yaAsentado = "Ejecución de Mantenimiento YA ASENTADO!!!",
    .asentadoOtro = "Ejecución de Mantenimiento Asentado por otro Usuario",
    .reversadoOtro = "Ejecución de Mantenimiento Reversado por otro Usuario",
    .yaReversado = "Ejecución de Mantenimiento YA REVERSADA!!!",
    .auditoriaAsentar = "Asentar Ejecución de Mantenimiento No. ",
    .auditoriaReversar = "Reversar Ejecución de Mantenimiento No. ",
    .imprimirSinAsentar = "Debe Asentar la Ejecución de Mantenimiento ",
    .archivoImpresion = "RepAF_EjecucionMnto.fr3",
    .nombreImpresion = "Ejecución de Mantenimiento - ",
    .conjuntoImpresion = "DataEjecucion",
};

namespace {

// The search fields' conditions, their names in the filter description and their orders.
struct TCampoMnto {
    // Starts with AND because Consultar appends it after a WHERE that already filters by type; its
    // single placeholder takes the search value.
    const char* condicion;
    // Goes into the title through m_filtro and plays no part in the SQL.
    const char* nombre;
    // Also used when the search is "*", so listing everything still sorts by the chosen field.
    const char* orden;
};
// Indexed directly by the search field number, so the rows must keep the order of the field
// constants PrefijoNumero, Numero and Fecha.
const TCampoMnto kCampos[] = {
    {" AND CODPREFIJO||NUMERO LIKE ?", "PREF+NUMERO", "CODPREFIJO,NUMERO"},
    {" AND NUMERO LIKE ?", "NUMERO", "NUMERO"},
    {" AND FECHA = ?", "FECHA", "FECHA"},
};

const QString kFueraDePeriodo = QStringLiteral("La Fecha no Corresponde al Periodo y Año Seleccionados");

// The constant false lets a guard be written as "condition || Avisar(text)": the message appears
// when the condition fails, and the same expression gives the refusal.
bool Avisar(const char* texto) {
    interaction::service().warning(QString::fromUtf8(texto));
    return false;
}

// Turns a date into a date-time at midnight, the form in which the period bounds, the date search
// and the generated lines pass their dates to the database.
QVariant Dia(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

} // namespace

// The print set and the programme list are datasets of this object on the current database, so
// opening either leaves the shared header and line sets of TDatosAc as they are.
TReglasVentanaMantenimiento::TReglasVentanaMantenimiento(TGlobalC& global, TDatosAc& datos, TGLobalAC& motor,
                                                         const TTipoVentanaMantenimiento& tipo)
    : m_global(global), m_datos(datos), m_motor(motor), m_tipo(tipo), m_impresion(global.Datos().BDActual),
      m_programas(global.Datos().BDActual) {}

// The set belongs to TDatosAc and is picked by the member pointer of the window's type, which is
// why a const method can hand out a reference that can be changed.
data::ClientDataSet& TReglasVentanaMantenimiento::Cabecera() const {
    return m_datos.*m_tipo.cabecera;
}

data::ClientDataSet& TReglasVentanaMantenimiento::Lineas() const {
    return m_datos.*m_tipo.lineas;
}

// A new header whose id is still null counts as no header. The test for an open, non-empty set
// comes first, so the field is read from an existing row.
bool TReglasVentanaMantenimiento::HayCabecera() const {
    const data::ClientDataSet& ds = Cabecera();
    return ds.isActive() && !ds.isEmpty() && !ds.value(u"MANTENIMIENTOID").isNull();
}

// Answers false when there is no header as well as when the header is unposted, so a caller that
// needs a document must also ask HayCabecera. It reflects the row loaded in the window, which may
// be older than the stored one.
bool TReglasVentanaMantenimiento::Asentado() const {
    return HayCabecera() && !Cabecera().value(u"FECHASENTAD").isNull();
}

// Judges the date in the window's row, whereas Asentar checks the date it has just read from the
// database.
bool TReglasVentanaMantenimiento::FueraDePeriodo() const {
    return FueraDelPeriodo(m_global, Cabecera().value(u"FECHA"));
}

void TReglasVentanaMantenimiento::ConstruirFiltroPeriodo() {
    // The opening and closing months show January and December.
    const QDate primero(m_global.AnoDeTrabajo(), m_global.PeriodoActual().toInt(), 1);
    // The two values fill BETWEEN ? AND ?, which includes both ends. Year 2024 with period 2 gives
    // 1 February to 29 February, since daysInMonth accounts for leap years.
    m_periodo = {Dia(primero), Dia(QDate(primero.year(), primero.month(), primero.daysInMonth()))};
}

// Builds every header query of the window from fixed parts plus the caller's condition. The campo
// argument indexes kCampos unchecked, so callers must pass a valid field; Buscar corrects its own
// beforehand.
void TReglasVentanaMantenimiento::Consultar(const QString& condicion, const QVariantList& valores, int campo) {
    QString sql = QStringLiteral("SELECT * FROM MANTENIMIENTO WHERE TIPOMOV = ?");
    // Values are collected in the order of their placeholders: type, the two period bounds,
    // prefix, then the caller's values. A new condition must add its text and its value at the
    // same position, or later values would bind to the wrong columns.
    QVariantList todos{QString::fromLatin1(m_tipo.tipoMov)};
    // An empty m_periodo means all months, the state AlternarPeriodo leaves when it turns the
    // month filter off.
    if (!m_periodo.isEmpty()) {
        sql += QStringLiteral(" AND FECHA BETWEEN ? AND ?");
        todos += m_periodo;
    }
    // Users without a stored prefix see the documents of every prefix.
    if (!m_prefijo.isEmpty()) {
        sql += QStringLiteral(" AND CODPREFIJO = ?");
        todos << m_prefijo;
    }
    data::ClientDataSet& ds = Cabecera();
    ds.close();
    ds.setCommandText(sql + condicion + QStringLiteral(" ORDER BY ") + QString::fromLatin1(kCampos[campo].orden),
                      todos + valores);
    ds.open();
}

void TReglasVentanaMantenimiento::Abrir() {
    m_global.GrillaEnfocada = false;
    // Must be read before the first Consultar, which already filters by it. The key depends on the
    // user name, so each user has a prefix of their own.
    m_prefijo = m_global.LeeVariable(TLib::ClavePrefijoUsuario(m_global.UsuarioNombre)).trimmed();
    m_mesActual = true;
    ConstruirFiltroPeriodo();
    m_filtro.clear();
    try {
        Consultar({}, {}, Numero);
        // The line set may already be open, in which case it is left as it stands.
        if (!Lineas().isActive())
            Lineas().open();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
}

// Switches between the working month and all months, then lists again through Buscar with "*". Any
// search in force is dropped and the title's filter text is replaced.
void TReglasVentanaMantenimiento::AlternarPeriodo() {
    m_mesActual = !m_mesActual;
    if (m_mesActual)
        ConstruirFiltroPeriodo();
    else
        m_periodo.clear();
    Buscar(PrefijoNumero, QStringLiteral("*"));
}

// Answers true for an empty text without touching the list, and false when the date is invalid or
// nothing matches. In both refusals m_filtro keeps its former text, so the title still describes
// the list shown.
bool TReglasVentanaMantenimiento::Buscar(int campo, const QString& texto) {
    // An unknown field falls back to prefix plus number, which keeps the index into kCampos within
    // its three rows.
    if (campo < PrefijoNumero || campo > Fecha)
        campo = PrefijoNumero;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return true;
    data::ClientDataSet& ds = Cabecera();
    // Copied before Consultar replaces the command and its values; they are what brings the former
    // list back when the search finds nothing.
    const QString anterior = ds.commandText();
    const QVariantList valoresAnteriores = ds.params();
    if (t == u"*") {
        Consultar({}, {}, campo);
    } else {
        // Number searches match by beginning: "0012" becomes "0012%" and finds 0012 as well as
        // 00125. A date search replaces this value below and compares for equality.
        QVariant valor = QString(t + u'%');
        if (campo == Fecha) {
            const QDate fecha = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
            // Leaves before any query runs, so the list needs no restoring here.
            if (!fecha.isValid()) {
                interaction::service().error(u'\'' + t + QStringLiteral("' no es una fecha válida"));
                return false;
            }
            valor = Dia(fecha);
        }
        Consultar(QString::fromLatin1(kCampos[campo].condicion), {valor}, campo);
        if (ds.isEmpty()) {
            interaction::service().warning(QStringLiteral("Programación de Mantenimiento no Encontrada!!!"));
            // The failed search has left the set open and empty, so it is closed, given the saved
            // command and values, and opened again.
            ds.close();
            ds.setCommandText(anterior, valoresAnteriores);
            ds.open();
            return false;
        }
    }
    m_filtro = QString::fromLatin1(kCampos[campo].nombre) + QStringLiteral("='") + texto + u'\'';
    return true;
}

// For a search of "0012" by number in the working month the result is: Modo Filtrado:
// NUMERO='0012'.  MES ACTUAL.
QString TReglasVentanaMantenimiento::Titulo() const {
    return QStringLiteral("Modo Filtrado: ") + m_filtro +
           (m_mesActual ? QStringLiteral(".  MES ACTUAL") : QStringLiteral(".  TODOS LOS MESES"));
}

// Gives line ids in ascending order so the window can step through the matches. The code is
// matched from its beginning, the description anywhere within it; without a saved header the
// result is empty.
std::vector<int> TReglasVentanaMantenimiento::BuscarLineas(bool nombre, const QString& texto) const {
    std::vector<int> ids;
    if (!HayCabecera())
        return ids;
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT d.DEMANTENIMIENTOID FROM DEMANTENIMIENTO d INNER JOIN MATERIAL m ON "
                                   "m.MATID = d.MATID WHERE d.MANTENIMIENTOID = ? AND ") +
                        (nombre ? QStringLiteral("m.DESCRIP LIKE ?") : QStringLiteral("m.CODIGO LIKE ?")) +
                        QStringLiteral(" ORDER BY d.DEMANTENIMIENTOID"));
    q.bind(Cabecera().value(u"MANTENIMIENTOID"), nombre ? QString(u'%' + texto + u'%') : QString(texto + u'%'));
    q.execute();
    while (q.next())
        ids.push_back(q.asInt(0));
    q.close();
    return ids;
}

// Checks run from general to specific: closed period, date within the period, right, then posting
// state. The first failure decides, so a user sees at most one message from here.
bool TReglasVentanaMantenimiento::PermiteCabecera(TAccionMantenimiento accion) const {
    using A = TAccionMantenimiento;
    if (accion == A::Otra)
        return true;
    if (m_global.PeriodoCerrado())
        return false;
    // Inserting is exempt because the current row is then some other document, whose date says
    // nothing about the new one.
    if (accion != A::Insertar && FueraDePeriodo()) {
        interaction::service().warning(kFueraDePeriodo);
        return false;
    }
    switch (accion) {
    case A::Insertar:
        if (!m_global.TienePermiso(QStringLiteral("431")))
            return false;
        // The opening and closing months, "00" and "13", take no new documents, although their
        // lists show January and December.
        if (m_global.MesTrabajo == u"00" || m_global.MesTrabajo == u"13") {
            interaction::service().information(
                QStringLiteral("No puede Insertar Programación de Mantenimiento en este periodo."));
            return false;
        }
        return true;
    case A::Borrar:
        if (!m_global.TienePermiso(QStringLiteral("434")))
            return false;
        return !Asentado() || Avisar("Programación de Mantenimiento de bienes No se puede Borrar");
    case A::Editar:
        if (!m_global.TienePermiso(QStringLiteral("432")))
            return false;
        return !Asentado() || Avisar("Programación de Mantenimiento Asentado. No se puede Modificar");
    // Already answered at the top; it stands here so that the switch names each action.
    case A::Otra:
        break;
    }
    return true;
}

// Inserting, editing and deleting a line all need the edit right "432", since each of them changes
// the document.
bool TReglasVentanaMantenimiento::PermiteLinea(TAccionMantenimiento accion) const {
    using A = TAccionMantenimiento;
    if (accion == A::Otra)
        return true;
    if (m_global.PeriodoCerrado() || !m_global.TienePermiso(QStringLiteral("432")))
        return false;
    if (Asentado())
        return Avisar(accion == A::Insertar ? "Programación de Mantenimiento Asentado. No se pueden insertar artículos"
                      : accion == A::Borrar
                          ? "Programación de Mantenimiento Asentado. No puede eliminar el artículo."
                          : "Programación de Mantenimiento Asentado. No puede modificar el artículo.");
    // An execution line refers to its programme line through PROGRAMACIONID, so deleting a
    // programme line that has one would leave that reference without its target. A line with a
    // null id is not stored yet, nothing can refer to it, and the query is skipped.
    if (accion == A::Borrar && m_tipo.lineaEjecutada) {
        const QVariant linea = Lineas().value(u"DEMANTENIMIENTOID");
        const bool ejecutada = !linea.isNull() && !m_global.Datos()
                                                       .BDActual
                                                       .scalar(QStringLiteral("SELECT FIRST 1 1 FROM DEMANTENIMIENTO "
                                                                              "WHERE PROGRAMACIONID = ?"),
                                                               {linea})
                                                       .isNull();
        if (ejecutada)
            return Avisar("Programación Tiene Ejecución de Mantenimiento. No puede eliminar el artículo.");
    }
    return true;
}

bool TReglasVentanaMantenimiento::PermiteMenu() const {
    return m_global.TienePermiso(QStringLiteral("436"));
}

QDate TReglasVentanaMantenimiento::FechaNueva(const QDate& hoy) const {
    return FechaEnMesDeTrabajo(m_global, hoy);
}

// The type code goes with the prefix, so programmes and executions ask for their numbers under
// different codes.
QString TReglasVentanaMantenimiento::NumeroNuevo(const QString& prefijo) const {
    return m_global.SiguienteConsecutivo(QString::fromLatin1(m_tipo.tipoMov), prefijo).trimmed();
}

// The inner join with SALAJUSTES makes the name depend on the period: an asset with no row there
// for the working month and year gives an empty text, even if it exists in MATERIAL.
QString TReglasVentanaMantenimiento::NombreArticuloMes(const QVariant& matId) const {
    if (matId.isNull())
        return {};
    return m_global.Datos()
        .BDActual
        .scalar(QStringLiteral("SELECT FIRST 1 m.DESMAT FROM MATERIAL m INNER JOIN SALAJUSTES s ON s.MATID = m.MATID "
                               "WHERE m.MATID = ? AND s.MES = ? AND s.ANO = ?"),
                {matId, m_global.PeriodoActual(), m_global.AnoDeTrabajo()})
        .toString()
        .trimmed();
}

QString TReglasVentanaMantenimiento::CodigoArticulo(const QVariant& matId) const {
    if (matId.isNull())
        return {};
    return m_global.Datos()
        .BDActual.scalar(QStringLiteral("SELECT CODIGO FROM MATERIAL WHERE MATID = ?"), {matId})
        .toString()
        .trimmed();
}

// Repeats the current line's asset at its periodicity up to the end of the working year and
// returns how many lines were written. It returns 0 when the user declines, when there is no
// header or line, when the asset has no periodicity, or when the database fails.
int TReglasVentanaMantenimiento::GenerarAno() {
    const int ano = m_global.AnoDeTrabajo();
    if (!interaction::service().confirm(QStringLiteral("Desea Insertar Programación del Año ") + m_global.AnoTrabajo,
                                        interaction::Button::No))
        return 0;
    data::ClientDataSet& lineas = Lineas();
    if (!HayCabecera() || !lineas.isActive() || lineas.isEmpty())
        return 0;
    const QVariant matId = lineas.value(u"MATID");
    const QDate desde = lineas.value(u"FECHAMNTO").toDateTime().date();
    db::Attachment& base = m_global.Datos().BDActual;
    db::Statement a(base, QStringLiteral("SELECT CODIGO, PERIODICIDAD FROM MATERIAL WHERE MATID = ?"));
    a.bind(matId);
    a.execute();
    const bool hay = a.next();
    const QString codigo = hay ? a.asString(0).trimmed() : QString();
    const int periodicidad = hay && !a.isNull(1) ? a.asInt(1) : 0;
    a.close();
    // The loop below moves forward by this many days, so zero or a negative value would keep it
    // from ever passing the end of the year.
    if (periodicidad <= 0) {
        interaction::service().warning(QStringLiteral("Articulo ") + codigo +
                                       QStringLiteral(" no tiene Periodicidad!! "));
        return 0;
    }
    int escritas = 0;
    // An invalid date stays invalid after addDays and reports year 0, which would keep the loop
    // condition true for ever.
    if (desde.isValid()) {
        // Every line of the run goes in together: a failure leaves none of them.
        try {
            db::Transaction t(base, m_global.Transaccion);
            db::Statement q(base,
                            QStringLiteral("INSERT INTO DEMANTENIMIENTO (MANTENIMIENTOID, FECHAMNTO, MATID) VALUES "
                                           "(?, ?, ?)"));
            const QVariant documento = Cabecera().value(u"MANTENIMIENTOID");
            // Starts one interval after the current line, which already covers its own date. From
            // 15 January 2023 with 90 days it writes 15 April, 14 July and 12 October; the next,
            // 10 January 2024, ends the loop.
            for (QDate d = desde.addDays(periodicidad); d.year() <= ano; d = d.addDays(periodicidad)) {
                q.bind(documento, Dia(d), matId);
                q.execute(t);
                ++escritas;
            }
            t.commit();
        } catch (const db::Error& e) {
            interaction::service().error(e.message());
            // The transaction was not committed, so the lines counted so far do not exist.
            escritas = 0;
        }
    }
    lineas.refresh();
    return escritas;
}

// Posts when asentar is true and reverses when it is false. It compares the state the window shows
// (visto) with the stored one (guardado), so a change by another user is reported rather than
// repeated.
bool TReglasVentanaMantenimiento::Asentar(bool asentar) {
    if (m_global.PeriodoCerrado())
        return false;
    if (!m_global.TienePermiso(asentar ? QStringLiteral("437") : QStringLiteral("438")))
        return false;
    if (!HayCabecera())
        return false;
    data::ClientDataSet& ds = Cabecera();
    const QVariant id = ds.value(u"MANTENIMIENTOID");
    const bool visto = Asentado();
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT FECHASENTAD, FECHA FROM MANTENIMIENTO WHERE MANTENIMIENTOID = ?"));
    q.bind(id);
    q.execute();
    const bool existe = q.next();
    // A document no longer in the table counts as not posted, so reversing it ends in one of the
    // refusals below.
    const bool guardado = existe && !q.isNull(0);
    const QVariant fecha = existe ? q.value(1) : QVariant();
    q.close();
    // Stored as posted but shown as unposted means another user posted it, so the row is refreshed
    // and that is said. If the window already showed it as posted, the plain "already posted"
    // message is enough.
    if (asentar && guardado) {
        if (!visto)
            ds.refresh();
        return Avisar(visto ? m_tipo.yaAsentado : m_tipo.asentadoOtro);
    }
    // The mirror case: shown as posted but stored as unposted means someone else reversed it in
    // the meantime.
    if (!asentar && !guardado) {
        if (visto)
            ds.refresh();
        return Avisar(visto ? m_tipo.reversadoOtro : m_tipo.yaReversado);
    }
    // Applies to posting alone; a reversal goes ahead without looking for lines.
    if (asentar &&
        m_global.Datos()
            .BDActual.scalar(QStringLiteral("SELECT FIRST 1 1 FROM DEMANTENIMIENTO WHERE MANTENIMIENTOID = ?"), {id})
            .isNull())
        return Avisar("Programación de Mantenimiento no tiene detalles. No se puede asentar");
    // Uses the date just read from the table, so a date changed by another user is judged by its
    // new value.
    if (FueraDelPeriodo(m_global, fecha)) {
        interaction::service().warning(kFueraDePeriodo);
        return false;
    }
    const QString numero = ds.value(u"NUMERO").toString().trimmed();
    const bool hecho = (m_motor.*m_tipo.asentar)(id.toString(), asentar);
    // The audit entry is written after success and carries the same code as the right that was
    // checked, "437" for posting and "438" for reversal.
    if (hecho)
        m_global.GrabarLog(asentar ? QStringLiteral("437") : QStringLiteral("438"),
                           QString::fromUtf8(asentar ? m_tipo.auditoriaAsentar : m_tipo.auditoriaReversar) + numero);
    // Runs after a failure too, so the window shows whatever state the engine left stored.
    ds.refresh();
    return hecho;
}

bool TReglasVentanaMantenimiento::PuedeImprimir() const {
    return Asentado() || Avisar(m_tipo.imprimirSinAsentar);
}

// Returns a set owned by this object, which the next call closes and fills again. The query asks
// for a posting date itself, so an unposted document yields no rows even if PuedeImprimir was not
// called. The left join keeps the lines of a document without a responsible party.
data::ClientDataSet& TReglasVentanaMantenimiento::AbrirImpresion() {
    m_impresion.close();
    m_impresion.setCommandText(
        QStringLiteral("SELECT t.NIT, t.NOMBRE, m.CODIGO, m.DESMAT, d.FECHAMNTO, c.CODPREFIJO || c.NUMERO AS numero, "
                       "c.FECHA, c.OBSERVACION FROM DEMANTENIMIENTO d INNER JOIN MANTENIMIENTO c ON "
                       "c.MANTENIMIENTOID = d.MANTENIMIENTOID INNER JOIN MATERIAL m ON m.MATID = d.MATID LEFT JOIN "
                       "TERCEROS t ON t.TERID = c.RESPONSABLE WHERE c.MANTENIMIENTOID = ? AND c.TIPOMOV = ? AND "
                       "c.FECHASENTAD IS NOT NULL ORDER BY t.NIT, d.DEMANTENIMIENTOID"),
        {HayCabecera() ? Cabecera().value(u"MANTENIMIENTOID") : QVariant(-1), QString::fromLatin1(m_tipo.tipoMov)});
    m_impresion.open();
    return m_impresion;
}

QString TReglasVentanaMantenimiento::NumeroProgramacion(const QVariant& programacionId) const {
    if (programacionId.isNull())
        return {};
    return m_global.Datos()
        .BDActual
        .scalar(
            QStringLiteral("SELECT TRIM(m.CODPREFIJO) || TRIM(m.NUMERO) FROM DEMANTENIMIENTO d INNER JOIN "
                           "MANTENIMIENTO m ON m.MANTENIMIENTOID = d.MANTENIMIENTOID WHERE d.DEMANTENIMIENTOID = ?"),
            {programacionId})
        .toString();
}

// Lists programmes whatever the window's own type, for the responsible party of the current
// header. Without a header or a responsible party the parameter is null, and since an SQL
// comparison with null is not true, the list comes out empty.
data::ClientDataSet& TReglasVentanaMantenimiento::AbrirProgramas() {
    m_programas.close();
    m_programas.setCommandText(
        QStringLiteral("SELECT TRIM(m.CODPREFIJO) || TRIM(m.NUMERO) AS numero, t.NOMBRE AS responsable, m.FECHA FROM "
                       "MANTENIMIENTO m LEFT JOIN TERCEROS t ON t.TERID = m.RESPONSABLE WHERE m.TIPOMOV = 'PR' AND "
                       "m.RESPONSABLE = ? ORDER BY m.CODPREFIJO, m.NUMERO"),
        {HayCabecera() ? Cabecera().value(u"RESPONSABLE") : QVariant()});
    m_programas.open();
    return m_programas;
}

// Answers whether the programme of that number, prefix included, contains the asset, and links the
// current line to one of its lines. The ordering puts lines without an execution first, then the
// earliest date, then the lowest id.
bool TReglasVentanaMantenimiento::AceptarArticuloProgramado(const QString& numero, const QVariant& matId) {
    const QVariant linea = m_global.Datos().BDActual.scalar(
        QStringLiteral("SELECT FIRST 1 d.DEMANTENIMIENTOID FROM MANTENIMIENTO m INNER JOIN DEMANTENIMIENTO d ON "
                       "d.MANTENIMIENTOID = m.MANTENIMIENTOID WHERE m.TIPOMOV = 'PR' AND TRIM(m.CODPREFIJO) || "
                       "TRIM(m.NUMERO) = ? AND d.MATID = ? ORDER BY CASE WHEN EXISTS (SELECT 1 FROM DEMANTENIMIENTO "
                       "e WHERE e.PROGRAMACIONID = d.DEMANTENIMIENTOID) THEN 1 ELSE 0 END, d.FECHAMNTO, "
                       "d.DEMANTENIMIENTOID"),
        {numero.trimmed(), matId});
    if (linea.isNull())
        return false;
    // A line keeps the programme line it already carries out; a new one, or one entered by hand,
    // takes the programme's line of the asset that no execution carries out yet, so the programme
    // picked is not lost at saving and no programme line is carried out twice.
    data::ClientDataSet& lineas = Lineas();
    if (lineas.state() != data::State::Insert && !lineas.value(u"PROGRAMACIONID").isNull())
        return true;
    // Because free lines sort first, a taken one here means that every line of the asset in this
    // programme is taken. The asset is still accepted, but the link is set to null.
    const bool libre =
        m_global.Datos()
            .BDActual.scalar(QStringLiteral("SELECT FIRST 1 1 FROM DEMANTENIMIENTO WHERE PROGRAMACIONID = ?"), {linea})
            .isNull();
    lineas.setValue(u"PROGRAMACIONID", libre ? linea : QVariant());
    return true;
}

// Copies into the current execution the lines of posted programmes that have the same responsible
// party and a date between the execution's FECHAINI and FECHAFIN, both included. Returns the
// number written, 0 on refusal or failure.
int TReglasVentanaMantenimiento::Importar() {
    if (!interaction::service().confirm(QStringLiteral("Desea Importar Activos "), interaction::Button::No))
        return 0;
    if (!HayCabecera())
        return 0;
    // Its lines would never become novelties: a posted execution takes no more.
    if (Asentado())
        return Avisar("Programación de Mantenimiento Asentado. No se pueden insertar artículos");
    db::Attachment& base = m_global.Datos().BDActual;
    const data::ClientDataSet& ds = Cabecera();
    const QVariant ejecucion = ds.value(u"MANTENIMIENTOID");
    int escritas = 0;
    try {
        db::Transaction t(base, m_global.Transaccion);
        // The first NOT EXISTS passes over an asset and date the execution already holds, so a
        // second import over the same range adds nothing new. The second passes over programme
        // lines that a posted execution has carried out.
        db::Statement q(
            base,
            QStringLiteral(
                "SELECT DISTINCT d.FECHAMNTO, d.MATID, d.DEMANTENIMIENTOID FROM DEMANTENIMIENTO d INNER JOIN "
                "MANTENIMIENTO p ON p.MANTENIMIENTOID = d.MANTENIMIENTOID WHERE p.TIPOMOV = 'PR' AND p.FECHASENTAD IS "
                "NOT NULL AND p.RESPONSABLE = (SELECT RESPONSABLE FROM MANTENIMIENTO WHERE MANTENIMIENTOID = ?) AND "
                "d.FECHAMNTO BETWEEN (SELECT FECHAINI FROM MANTENIMIENTO WHERE MANTENIMIENTOID = ?) AND (SELECT "
                "FECHAFIN FROM MANTENIMIENTO WHERE MANTENIMIENTOID = ?) AND NOT EXISTS (SELECT 1 FROM DEMANTENIMIENTO "
                "e WHERE e.MANTENIMIENTOID = ? AND e.MATID = d.MATID AND e.FECHAMNTO = d.FECHAMNTO) AND NOT EXISTS "
                "(SELECT 1 FROM DEMANTENIMIENTO e INNER JOIN MANTENIMIENTO x ON x.MANTENIMIENTOID = e.MANTENIMIENTOID "
                "WHERE x.TIPOMOV = 'EJ' AND x.FECHASENTAD IS NOT NULL AND e.PROGRAMACIONID = d.DEMANTENIMIENTOID) "
                "ORDER BY d.FECHAMNTO, d.DEMANTENIMIENTOID"));
        // The execution's id fills four placeholders: responsible party, start date, end date and
        // the check for lines already present.
        q.bind(ejecucion, ejecucion, ejecucion, ejecucion);
        q.execute(t);
        // The rows are gathered and the query closed before the first insert, because the inserts
        // go into the same table the query reads.
        std::vector<QVariantList> filas;
        while (q.next())
            filas.push_back({q.value(0), q.value(1), q.value(2)});
        q.close();
        db::Statement insertar(base, QStringLiteral("INSERT INTO DEMANTENIMIENTO (MANTENIMIENTOID, FECHAMNTO, MATID, "
                                                    "PROGRAMACIONID) VALUES (?, ?, ?, ?)"));
        for (const QVariantList& f : filas) {
            // The programme line's id becomes PROGRAMACIONID, the link that PermiteLinea checks
            // before a programme line is deleted.
            insertar.bind(ejecucion, f[0], f[1], f[2]);
            insertar.execute(t);
            ++escritas;
        }
        t.commit();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        escritas = 0;
    }
    Lineas().refresh();
    return escritas;
}

// Splits the chosen path into file name and folder and refuses a name that another document
// already uses, ignoring case. On refusal carpeta keeps its former value.
std::optional<QString> TReglasVentanaMantenimiento::NombreImagen(const QString& ruta, QString& carpeta) const {
    const QString limpia = ruta.trimmed();
    // Takes the last separator of either kind. "C:\fotos\motor.jpg" gives the name "motor.jpg" and
    // the folder "C:\fotos\"; with no separator corte is -1, so the whole text is the name and the
    // folder is empty.
    const qsizetype corte = std::max(limpia.lastIndexOf(u'/'), limpia.lastIndexOf(u'\\'));
    const QString nombre = limpia.mid(corte + 1);
    // Leaves the document's own row out of the search, so choosing its present image again is
    // accepted. A header being inserted has no stored row to leave out, hence -1.
    const QVariant propio = HayCabecera() && Cabecera().state() != data::State::Insert
                                ? Cabecera().value(u"MANTENIMIENTOID")
                                : QVariant(-1);
    if (!nombre.isEmpty() &&
        !m_global.Datos()
             .BDActual
             .scalar(QStringLiteral("SELECT FIRST 1 1 FROM MANTENIMIENTO WHERE UPPER(IMAGEN) = ? AND "
                                    "MANTENIMIENTOID <> ?"),
                     {nombre.toUpper(), propio})
             .isNull()) {
        Avisar("El Nombre del Archivo Seleccionado ya fue Utilizado en Otra Novedad.");
        return std::nullopt;
    }
    carpeta = limpia.left(corte + 1);
    return nombre;
}

// Looks in the attachments folder first. While editing, it falls back to the place the file was
// chosen from, since the image may not have been copied yet.
void TReglasVentanaMantenimiento::VerImagen(const TVentanaMantenimiento& vista, const QString& nombre,
                                            bool editando) const {
    const QString archivo = nombre.trimmed();
    if (archivo.isEmpty()) {
        Avisar("La Ejecución No Registra una Imagen");
        return;
    }
    const TAdjuntos imagenes(m_global);
    const auto mostrar = [](const QString& ruta) {
        // A viewer that cannot be started is not reported.
        try {
            interaction::service().open(interaction::ProgramRole::ImageViewer, ruta);
        } catch (const interaction::StartError&) {
        }
    };
    if (imagenes.Configurada() && imagenes.Existe(archivo)) {
        mostrar(imagenes.Ruta(archivo));
        return;
    }
    // Outside editing there is no chosen source to fall back on, so the message names the
    // attachments folder.
    if (!editando) {
        interaction::service().warning(QStringLiteral("El Archivo ") + archivo +
                                       QStringLiteral(" No ha Sido Encontrado en la Ruta ") + imagenes.Carpeta());
        return;
    }
    // The file chosen in this edit under the name the box holds, else that name in its folder.
    const QFileInfo elegido(vista.ArchivoOrigen);
    // The chosen path counts only while its file name still equals the name in the box, ignoring
    // case. If the name was retyped after choosing, the new name is looked up in the source folder
    // instead.
    const QString origen = !vista.ArchivoOrigen.isEmpty() && elegido.isFile() &&
                                   elegido.fileName().compare(archivo, Qt::CaseInsensitive) == 0
                               ? vista.ArchivoOrigen
                               : TRutas::Unir(vista.CarpetaOrigen, archivo);
    if (!vista.CarpetaOrigen.isEmpty() && QFileInfo(origen).isFile())
        mostrar(origen);
    else
        interaction::service().warning(QStringLiteral("El Archivo ") + archivo +
                                       QStringLiteral(" No ha Sido Encontrado en la Ruta ") + vista.CarpetaOrigen);
}
