/*
 * Copies the open company's tables row by row into a newly made temporary database and logs the
 * rows that are refused or shortened. ConectarTemporal has to succeed before Reconstruir, which
 * opens the log, runs the client's script, merges the table lists and calls CopiarTablas. There
 * the rows that came with the structure are deleted, one read transaction is opened on the
 * company, and Corr_Str copies table after table. A refused row does not stop the run, so a true
 * result means that the end was reached; m_hayErrores tells whether something was logged.
 */
#include "console/U_Reconstruccion.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Rutas.h"
#include "console/U_ActualizaBase.h"
#include "console/U_LectorScript.h"
#include "platform/db/Error.h"
#include "platform/db/ErrorKinds.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "schema/Structure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace {

// Number of keys in a range when Corr_Str divides a large table.
constexpr qint64 kRango = 50000;

// The engine's type codes of the columns the copy tells apart.
enum : int { kChar = 14, kVarchar = 37, kBlob = 261, kTimestamp = 35, kFecha = 12, kHora = 13 };

// Table and key names come from text files and are joined into the SQL, where a name cannot be a
// parameter, so they have to match this pattern first. "TERCEROS" passes; "A B", "1A", lower case
// and an empty text do not.
bool identificador(const QString& nombre) {
    static const QRegularExpression patron(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    return patron.match(nombre).hasMatch();
}

// Used for keys as well. The system tables hold unquoted names in upper case, so a name from a
// list must take that form to be found.
QString nombreTabla(const QString& texto) {
    return texto.trimmed().toUpper();
}

// Expects a line already trimmed; otherwise a line of blanks would be taken for a table.
bool comentario(const QString& linea) {
    return linea.isEmpty() || linea.startsWith(u'*');
}

// "TABLA[,LLAVE]", the key cut to 30 characters.
TReconstruccion::TTabla entrada(const QString& texto) {
    // "CIUDADES, CIUDADID" gives the table CIUDADES and the key CIUDADID. Without a comma the key
    // is empty, and the table is then copied in one pass and its generator left alone.
    const qsizetype coma = texto.indexOf(u',');
    if (coma < 0)
        return {.tabla = texto.trimmed(), .llave = {}};
    return {.tabla = texto.left(coma).trimmed(), .llave = texto.mid(coma + 1, 30).trimmed()};
}

// A column as the system tables describe it. The length is in characters, 0 where none is
// recorded, and the column is required when it or its domain forbids nulls.
struct TColumnaBase {
    QString nombre;
    int tipo = 0;
    int subtipo = 0;
    int largo = 0;
    bool requerida = false;
};

// The stored columns of a table in their order (computed ones left out); empty for a table the
// database lacks.
std::vector<TColumnaBase> columnasDe(db::Attachment& base, const QString& tabla) {
    // The type is stored with the domain in RDB$FIELDS, the position and the column's own null
    // flag in RDB$RELATION_FIELDS, hence the join. Computed columns have to stay out because they
    // cannot be inserted into.
    db::Statement q(base,
                    QStringLiteral("SELECT rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, COALESCE(f.RDB$FIELD_SUB_TYPE, 0), "
                                   "COALESCE(f.RDB$CHARACTER_LENGTH, 0), "
                                   "COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) "
                                   "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f "
                                   "ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                   "WHERE rf.RDB$RELATION_NAME = ? AND f.RDB$COMPUTED_BLR IS NULL "
                                   "ORDER BY rf.RDB$FIELD_POSITION"));
    q.bind(tabla);
    q.execute();
    std::vector<TColumnaBase> columnas;
    // System names come padded with blanks; untrimmed they could fail to match the key from the
    // list.
    while (q.next())
        columnas.push_back({.nombre = q.asString(0).trimmed(),
                            .tipo = q.asInt(1),
                            .subtipo = q.asInt(2),
                            .largo = q.asInt(3),
                            .requerida = q.asInt(4) != 0});
    return columnas;
}

// System tables count as missing, so naming one in a list neither empties nor copies it.
bool existeTabla(db::Attachment& base, const QString& tabla) {
    return !base.scalar(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ? AND "
                                       "COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
                        {tabla})
                .isNull();
}

bool esTexto(int tipo) {
    return tipo == kChar || tipo == kVarchar || tipo == kBlob;
}

// What a required column gets where the company gives nothing.
QVariant porDefecto(const TColumnaBase& c) {
    // A required VARCHAR gets "00", a timestamp midnight of 1 January 2000, and an integer 1,
    // which is also the value for the types not told apart above.
    if (esTexto(c.tipo))
        return QStringLiteral("00");
    if (c.tipo == kTimestamp || c.tipo == kFecha)
        return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    if (c.tipo == kHora)
        return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    return 1;
}

QString danada(const QString& tabla) {
    return QStringLiteral("Tabla ") + tabla + QStringLiteral(" Dañada y No se puede Reparar") + u'\n' +
           QStringLiteral("Reporte este Error a Zarn");
}

// A column of the temporary table and where the company's value comes from (-1: the company
// table lacks it).
struct TColumna {
    TColumnaBase destino;
    int origen = -1;
};

// The columns of the new table, each with its place in the reading of the company's table when the
// company has it; `lectura` gets the columns read.
std::vector<TColumna> ColumnasCopia(const std::vector<TColumnaBase>& origen, const std::vector<TColumnaBase>& destino,
                                    QStringList& lectura) {
    // A column's place in `lectura` is its place in the SELECT built from it, so `origen` serves
    // directly as the reading index. For new columns A, B, C and a company table with A and C,
    // `lectura` is A, C and the origins are 0, -1, 1. Columns that exist just in the company's
    // table are not read.
    std::vector<TColumna> columnas;
    for (const TColumnaBase& d : destino) {
        const auto en =
            std::find_if(origen.begin(), origen.end(), [&d](const TColumnaBase& o) { return o.nombre == d.nombre; });
        TColumna c{.destino = d};
        if (en != origen.end() && identificador(d.nombre)) {
            c.origen = static_cast<int>(lectura.size());
            lectura << d.nombre;
        }
        columnas.push_back(c);
    }
    return columnas;
}

// The insertion of every column of the new table.
QString SentenciaInsertar(const QString& tabla, const std::vector<TColumna>& columnas) {
    // Parameter j belongs to columnas[j]; LlenarFila fills them in that same order.
    QStringList nombres;
    QStringList marcas;
    for (const TColumna& c : columnas) {
        nombres << c.destino.nombre;
        marcas << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + nombres.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + u')';
}

// A text longer than its new column: trailing blanks dropped, then cut; the note of the cut.
QString Cortar(const TColumnaBase& destino, QVariant& valor) {
    // Blobs have no column length to respect, so they pass through unchanged, like values that are
    // not text.
    if ((destino.tipo != kChar && destino.tipo != kVarchar) || valor.typeId() != QMetaType::QString)
        return {};
    QString texto = valor.toString();
    if (texto.size() <= destino.largo)
        return {};
    QString nota;
    // Stops at the column's length, and blanks lost here are not reported: "AB" with three blanks
    // into 3 characters becomes "AB" with one blank and no note. "ABCDE" is cut to "ABC", and the
    // note gives its 5 characters.
    while (texto.size() > destino.largo && texto.back() == u' ')
        texto.chop(1);
    if (texto.size() > destino.largo) {
        nota = QStringLiteral("El texto de ") + destino.nombre + QStringLiteral(" (") + QString::number(texto.size()) +
               QStringLiteral(" caracteres) se cortó a ") + QString::number(destino.largo) +
               QStringLiteral(" caracteres. ");
        texto.truncate(destino.largo);
    }
    valor = texto;
    return nota;
}

// The values of one company row into the insertion: a column the company lacks or leaves null
// takes its default when required; the notes of the texts cut.
QString LlenarFila(db::Statement& insertar, const db::Statement& leer, const std::vector<TColumna>& columnas) {
    QString cortes;
    // One prepared insertion serves the whole table, so each parameter is set again for each row,
    // be it to a value, a default or null.
    for (size_t j = 0; j < columnas.size(); ++j) {
        const TColumna& c = columnas[j];
        const int i = static_cast<int>(j);
        if (c.origen < 0 || leer.isNull(c.origen)) {
            if (c.destino.requerida)
                insertar.set(i, porDefecto(c.destino));
            else
                insertar.setNull(i);
            continue;
        }
        QVariant valor = leer.value(c.origen);
        cortes += Cortar(c.destino, valor);
        insertar.set(i, valor);
    }
    return cortes;
}

// The highest key of the company's table, 0 for none.
qint64 MaximoLlave(db::Attachment& empresa, db::Transaction& lectura, const QString& tabla, const QString& llave) {
    qint64 maximo = 0;
    db::Statement q(empresa, QStringLiteral("SELECT MAX(") + llave + QStringLiteral(") FROM ") + tabla);
    q.execute(lectura);
    if (q.next() && !q.isNull(0))
        maximo = q.asInt64(0);
    q.close();
    return maximo;
}

} // namespace

TReconstruccion::TReconstruccion(TGlobalC& global, Creador crear) : m_global(global), m_crear(std::move(crear)) {
    // Without a creator from the caller, the database is made from the built-in company structure.
    if (!m_crear)
        m_crear = [](db::Attachment& temporal) {
            schema::createDatabase(temporal, schema::builtInScript(schema::Database::Company));
        };
}

// Releases what an interrupted run may still hold. The temporary file itself is not removed here.
TReconstruccion::~TReconstruccion() {
    m_lectura.reset();
    CerrarErrores();
    DesconectarTemporal();
}

// Reads the program's list: the VERSION= and TABLAS= lines may stand anywhere and in either case,
// and the other lines are tables in file order. The values start after the 8 and 7 characters of
// those words. Without a VERSION= line the version stays unset and Reconstruir skips its check; a
// count that is not a number becomes 0.
TReconstruccion::TArchivoTablas TReconstruccion::LeerTablas(const QStringList& lineasArchivo) {
    TArchivoTablas archivo;
    for (const QString& bruta : lineasArchivo) {
        const QString linea = bruta.trimmed();
        if (comentario(linea))
            continue;
        if (linea.startsWith(QStringLiteral("VERSION="), Qt::CaseInsensitive))
            archivo.version = linea.mid(8).trimmed().left(10);
        else if (linea.startsWith(QStringLiteral("TABLAS="), Qt::CaseInsensitive))
            archivo.cantidad = linea.mid(7).trimmed().toInt();
        else
            archivo.tablas.push_back(entrada(linea));
    }
    return archivo;
}

std::vector<TReconstruccion::TTablaCliente> TReconstruccion::LeerTablasCliente(const QStringList& lineasArchivo) {
    std::vector<TTablaCliente> lista;
    for (const QString& bruta : lineasArchivo) {
        const QString linea = bruta.trimmed();
        if (comentario(linea))
            continue;
        // "ANCLA:TABLA,LLAVE" gives the anchor and the table. Without a colon the index is -1, so
        // the anchor is empty and mid starts at 0, taking the line itself as the table.
        const qsizetype dos = linea.indexOf(u':');
        lista.push_back(
            {.ancla = linea.left(std::max<qsizetype>(dos, 0)).trimmed(), .tabla = entrada(linea.mid(dos + 1, 50))});
    }
    return lista;
}

// Puts each client table just before the program table that is its anchor, and those whose anchor
// is not found at the end. Program tables A, B with client entries B:X, B:Y and Q:Z give A, X, Y,
// B, Z. `puesta` keeps an entry from being placed twice when its anchor is repeated. The order
// matters beyond the copy, because VaciarPlantilla walks it backwards.
std::vector<TReconstruccion::TTabla> TReconstruccion::OrdenCopia(const std::vector<TTabla>& programa,
                                                                 const std::vector<TTablaCliente>& cliente) {
    std::vector<TTabla> orden;
    std::vector<bool> puesta(cliente.size(), false);
    for (const TTabla& t : programa) {
        for (size_t i = 0; i < cliente.size(); ++i)
            if (!puesta[i] && cliente[i].ancla.toUpper() == t.tabla.toUpper()) {
                orden.push_back(cliente[i].tabla);
                puesta[i] = true;
            }
        orden.push_back(t);
    }
    for (size_t i = 0; i < cliente.size(); ++i)
        if (!puesta[i])
            orden.push_back(cliente[i].tabla);
    return orden;
}

QString TReconstruccion::ArchivoTemporal() const {
    return m_global.Rutas.Datos() + QStringLiteral("ACTTEMPO.GDB");
}

// Keeps the temporary database on the company's server. From a remote location the part up to its
// last colon is kept: "srv:/datos/empresa.gdb" gives "srv:" followed by the temporary path.
QString TReconstruccion::UbicacionTemporal() const {
    const db::Attachment& empresa = m_global.Datos().BDActual;
    if (!db::Attachment::isRemoteLocation(empresa.location()))
        return ArchivoTemporal();
    const QString& ubicacion = empresa.location();
    return ubicacion.left(ubicacion.lastIndexOf(u':') + 1) + ArchivoTemporal();
}

bool TReconstruccion::ConectarTemporal() {
    // Restarts the table number of the progress line, which Corr_Str increases.
    m_numero = 0;
    // A connection left from an earlier attempt has to be closed before its file is removed.
    DesconectarTemporal();
    const QString archivo = ArchivoTemporal();
    m_temporal.setCredentials(m_global.Datos().Credenciales());
    m_temporal.setLocation(UbicacionTemporal());
    // The tests run in order and stop at the first failure: the folder is made, then a leftover
    // file is removed. The creation is tried after both succeed, since it needs a free file name.
    bool hecho = QDir().mkpath(QFileInfo(archivo).path()) && (!QFileInfo::exists(archivo) || QFile::remove(archivo));
    if (hecho) {
        try {
            // The structure of a whole database is made in one call that lasts.
            interaction::service().waitFor([this] {
                m_crear(m_temporal);
                if (!m_temporal.isOpen())
                    m_temporal.open();
            });
        } catch (const db::Error&) {
            hecho = false;
        } catch (const schema::ScriptError&) {
            hecho = false;
        }
    }
    // A failure with the folder, the old file, the database or the script ends here, with one
    // message and a closed connection.
    if (!hecho) {
        DesconectarTemporal();
        interaction::service().error(QStringLiteral("No se puede conectar a ") + m_temporal.location());
    }
    return hecho;
}

void TReconstruccion::DesconectarTemporal() noexcept {
    m_temporal.close();
}

// The folder comes from a stored variable, with a fixed one when it is empty. The file name is
// appended without a separator, so the path from Rutas.Usuario has to end in one.
QString TReconstruccion::ArchivoErrores() const {
    QString carpeta = m_global.LeeVariable(QStringLiteral("GRUTAUSUADMIN"));
    if (carpeta.isEmpty())
        carpeta = QStringLiteral("C:\\tempo");
    return m_global.Rutas.Usuario(carpeta) + QStringLiteral("errores.log");
}

// Begins a new log: the earlier one is closed, its file truncated and the error flag cleared.
// m_errores takes the file after it has been opened, so it stays empty on failure.
bool TReconstruccion::AbrirErrores(const QString& encabezado) {
    CerrarErrores();
    m_hayErrores = false;
    const QString ruta = ArchivoErrores();
    QDir().mkpath(QFileInfo(ruta).path());
    auto archivo = std::make_unique<QFile>(ruta);
    if (!archivo->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        interaction::service().error(ruta + QStringLiteral(": ") + archivo->errorString());
        return false;
    }
    m_errores = std::move(archivo);
    EscribirErrores(encabezado);
    return true;
}

void TReconstruccion::EscribirErrores(const QString& linea) {
    // Without an open log the line is dropped, so callers need no check of their own.
    if (m_errores)
        m_errores->write(linea.toUtf8() + '\n');
}

void TReconstruccion::CerrarErrores() noexcept {
    // Destroying the QFile flushes and closes it.
    m_errores.reset();
}

// Names the row by its key: TERCEROS, TERID and 7 give "INSERT INTO TERCEROS TERID=7". With an
// empty key just the table is named. It also serves for rows that went in with a shortened text,
// so an entry does not by itself mean that the row is missing.
void TReconstruccion::AnotarFila(const QString& tabla, const QString& llave, const QVariant& valorLlave,
                                 const QString& error) {
    EscribirErrores(QStringLiteral("SQL  : INSERT INTO ") + tabla +
                    (llave.isEmpty() ? QString() : u' ' + llave + u'=' + valorLlave.toString()));
    EscribirErrores(QStringLiteral("Error: ") + error);
    m_hayErrores = true;
}

QString TReconstruccion::ScriptCliente(const TGlobalC& global) {
    return TRutas::Unir(global.Rutas.Instalacion(), QStringLiteral("Especificos/SCRIPTBIENOR.txt"));
}

bool TReconstruccion::EjecutarScriptCliente(bool validarNit) {
    // Having no client script is a normal case and counts as success. The script runs on the
    // temporary database before the copy, so its changes are in place when the rows arrive.
    const QString ruta = ScriptCliente(m_global);
    if (!QFileInfo::exists(ruta))
        return true;
    return ULectorScript::EjecutarArchivo(
        m_temporal, ruta, QStringLiteral("No se Puede Abrir el archivo ") + ruta,
        {.variante = ULectorScript::Variante::Personalizado, .validarNit = validarNit});
}

// From here on each way out must close the log. The temporary connection is closed here just after
// a copy; the early returns leave it open.
bool TReconstruccion::Reconstruir(bool validarNit) {
    interaction::Service& ui = interaction::service();
    if (!AbrirErrores(QStringLiteral("SUCEDIERON LOS SIGUIENTES ERRORES AL MIGRAR LA INFORMACION:")))
        return false;
    std::vector<TTablaCliente> cliente;
    // The client's table list is looked for when the client's script exists. If that list cannot
    // be read, the user is told and the copy goes on without it, whereas an unreadable program
    // list ends the run.
    if (QFileInfo::exists(ScriptCliente(m_global))) {
        if (!EjecutarScriptCliente(validarNit)) {
            CerrarErrores();
            return false;
        }
        const QString ruta = TRutas::Unir(m_global.Rutas.Instalacion(), QStringLiteral("Especificos/TABLASBIENOR.txt"));
        if (QFileInfo::exists(ruta)) {
            if (const std::optional<QStringList> l = ULectorScript::LineasArchivo(ruta))
                cliente = LeerTablasCliente(*l);
            else
                ui.error(QStringLiteral("No se Puede Abrir el archivo ") + ruta);
        }
    }
    const std::optional<QStringList> programa =
        ULectorScript::LineasArchivo(TRutas::Unir(m_global.Rutas.Instalacion(), QStringLiteral("TABLASBIENOR.inf")));
    if (!programa) {
        ui.error(QStringLiteral("No se Puede Abrir el archivo TABLASBIENOR.inf"));
        CerrarErrores();
        return false;
    }
    const TArchivoTablas archivo = LeerTablas(*programa);
    // The versions are compared as text, character by character, so both need the same width: "05"
    // comes before "10", but "5" comes after it.
    if (archivo.version && *archivo.version < m_global.LeeVariable(QStringLiteral("VERSION"))) {
        ui.error(
            QStringLiteral("La Versión de la BD Guia es Inferior a la Versión de la BD Actual.\r\nDebe Instalar la "
                           "última versión de Corvana"));
        CerrarErrores();
        return false;
    }
    // Used as the total in the progress line. It comes from the TABLAS= line, not from the length
    // of the merged list.
    m_cantidad = archivo.cantidad;
    const bool hecho = CopiarTablas(OrdenCopia(archivo.tablas, cliente));
    DesconectarTemporal();
    CerrarErrores();
    return hecho;
}

// Problems with single tables go to the log and not to the result, which is true once the list has
// been gone through.
bool TReconstruccion::CopiarTablas(const std::vector<TTabla>& orden) {
    interaction::ProgressRun progreso(QStringLiteral("Optimizando Base de Datos...."),
                                      QStringLiteral("Un momento por favor..."), 0);
    VaciarPlantilla(orden);
    // One repeatable-read transaction serves the whole list, so the tables are read as of the same
    // moment: a child row added during the run cannot appear without the parent that was added
    // with it.
    m_lectura = std::make_unique<db::Transaction>(m_global.Datos().BDActual, db::Isolation::RepeatableRead, true);
    for (const TTabla& t : orden)
        Corr_Str(t.tabla, t.llave);
    // Ends the shared reading; a later call of Corr_Str would open its own transaction.
    m_lectura->commit();
    m_lectura.reset();
    return true;
}

// The rows the structure script gives a new company (its system records and settings) are taken
// out of every table the company has, children first, so that the company's own rows take their
// place instead of being refused as duplicates of them.
void TReconstruccion::VaciarPlantilla(const std::vector<TTabla>& orden) {
    db::Attachment& empresa = m_global.Datos().BDActual;
    for (auto t = orden.rbegin(); t != orden.rend(); ++t) {
        const QString tabla = nombreTabla(t->tabla);
        try {
            // The pattern is tested first because the name is joined into the DELETE. A table that
            // the company lacks keeps the rows of the structure script, since the copy has nothing
            // to put in their place.
            if (identificador(tabla) && existeTabla(empresa, tabla) && existeTabla(m_temporal, tabla))
                interaction::service().waitFor(
                    [this, &tabla] { m_temporal.execute(QStringLiteral("DELETE FROM ") + tabla); });
        } catch (const db::Error&) {
            // A row another kept row needs stays; the company's twin of it is then reported.
        }
    }
}

// Copies one table and turns its database errors into log entries, so CopiarTablas can go on with
// the next. The insertions share one write transaction, committed once after the last pass; an
// error that escapes the row loop skips both that commit and the generator.
void TReconstruccion::Corr_Str(const QString& tablaDada, const QString& llaveDada) {
    interaction::Service& ui = interaction::service();
    db::Attachment& empresa = m_global.Datos().BDActual;
    // Counted before the checks, so tables passed over also advance the number shown.
    ++m_numero;
    const QString tabla = nombreTabla(tablaDada);
    const QString llave = nombreTabla(llaveDada);
    const QString linea = QStringLiteral("Optimizando Base de Datos....\n Tabla ") + QString::number(m_numero) +
                          QStringLiteral(" de ") + QString::number(m_cantidad);
    ui.setProgressMessage(linea);
    std::unique_ptr<db::Transaction> propia;
    try {
        if (!identificador(tabla) || !existeTabla(empresa, tabla))
            return; // a table the company lacks
        // A malformed key, or one the company's table lacks, is thrown to reach the handler at the
        // end: the table is not copied, and the log names the key.
        if (!llave.isEmpty() && !identificador(llave))
            throw std::invalid_argument("llave");
        const std::vector<TColumnaBase> origen = columnasDe(empresa, tabla);
        const std::vector<TColumnaBase> destino = columnasDe(m_temporal, tabla);
        // The company has the table but the new structure does not. No message appears at this
        // point, so the log entry and the flag are what tell that its rows stay behind.
        if (destino.empty()) {
            EscribirErrores(QStringLiteral("SQL  : INSERT INTO ") + tabla);
            EscribirErrores(QStringLiteral("Error: La tabla no existe en la Base de Datos nueva; sus registros no se "
                                           "copiaron"));
            m_hayErrores = true;
            return;
        }
        QStringList lectura;
        const std::vector<TColumna> columnas = ColumnasCopia(origen, destino, lectura);
        if (!llave.isEmpty() &&
            std::none_of(origen.begin(), origen.end(), [&llave](const TColumnaBase& o) { return o.nombre == llave; }))
            throw std::invalid_argument("llave");
        // Within CopiarTablas the shared snapshot is used. Without one, a transaction is opened
        // for this table alone and committed below.
        db::Transaction* snapshot = m_lectura.get();
        if (!snapshot) {
            propia = std::make_unique<db::Transaction>(empresa, db::Isolation::RepeatableRead, true);
            snapshot = propia.get();
        }

        const qint64 maximo = llave.isEmpty() ? 0 : MaximoLlave(empresa, *snapshot, tabla, llave);
        // A highest key of 50000 still means a single pass; from 50001 on the table is read by
        // ranges. Without a key there is nothing to divide by.
        const bool porRangos = !llave.isEmpty() && maximo >= kRango + 1;
        // If the two tables share no column, SELECT 1 still yields one result per row, and the
        // insertion consists of defaults and nulls.
        const QString seleccion = QStringLiteral("SELECT ") +
                                  (lectura.isEmpty() ? QStringLiteral("1") : lectura.join(QStringLiteral(", "))) +
                                  QStringLiteral(" FROM ") + tabla;
        db::Transaction escritura(m_temporal);
        db::Statement insertar(m_temporal, SentenciaInsertar(tabla, columnas));
        // Without a key, the first column read takes its place in the log, so an entry can still
        // point to a row.
        const int posLlave = llave.isEmpty() ? 0 : static_cast<int>(lectura.indexOf(llave));
        const QString nombreLlave = llave.isEmpty() ? (lectura.isEmpty() ? QString() : lectura.front()) : llave;

        // One pass over the rows the condition selects.
        const auto pasada = [&](const QString& condicion, const std::vector<QVariant>& valores,
                                const QString& parcial) -> qint64 {
            // The count and the reading use the same condition, values and snapshot, so the total
            // matches the rows that follow. It also lets an empty range end before the progress
            // changes.
            db::Statement contar(empresa, QStringLiteral("SELECT COUNT(*) FROM ") + tabla + condicion);
            for (size_t i = 0; i < valores.size(); ++i)
                contar.set(static_cast<int>(i), valores[i]);
            // Counting a large table is one statement that lasts.
            qint64 filas = 0;
            ui.waitFor([&contar, &filas, snapshot] {
                contar.execute(*snapshot);
                filas = contar.next() ? contar.asInt64(0) : 0;
            });
            contar.close();
            if (filas == 0)
                return 0;
            ui.showProgress(linea + QStringLiteral("  ") + TLib::FormatoNumero(QStringLiteral("###,###"), filas) +
                                QStringLiteral(" Registros") + parcial,
                            tabla, static_cast<int>(std::min<qint64>(filas, INT_MAX)));
            // Moves the bar about once per hundredth: every 250 rows for 25000. Below 100 rows the
            // division gives 0, and the lower limit of 1 prevents a modulo by zero.
            const qint64 paso = std::max<qint64>(1, filas / 100);
            db::Statement leer(empresa, seleccion + condicion);
            for (size_t i = 0; i < valores.size(); ++i)
                leer.set(static_cast<int>(i), valores[i]);
            leer.execute(*snapshot);
            qint64 leidas = 0;
            while (leer.next()) {
                const QString cortes = LlenarFila(insertar, leer, columnas);
                const QVariant valorLlave = lectura.isEmpty() ? QVariant() : leer.value(posLlave);
                // Caught per row, so one refusal, such as a duplicate key, is logged and the loop
                // goes on. A cut is noted after the row has gone in; a refused row gets just the
                // database's message.
                try {
                    insertar.execute(escritura);
                    if (!cortes.isEmpty())
                        AnotarFila(tabla, nombreLlave, valorLlave, cortes.trimmed());
                } catch (const db::Error& e) {
                    AnotarFila(tabla, nombreLlave, valorLlave, e.message());
                }
                if (++leidas % paso == 0)
                    ui.setProgressPosition(static_cast<int>(std::min<qint64>(leidas, INT_MAX)));
            }
            // Rows read, including those that were refused.
            return leidas;
        };

        qint64 copiadas = 0;
        if (!porRangos) {
            copiadas = pasada(QString(), {}, QString());
        } else {
            // The rows with a key below the first range (or none) first.
            copiadas += pasada(QStringLiteral(" WHERE ") + llave + QStringLiteral(" < 1 OR ") + llave +
                                   QStringLiteral(" IS NULL"),
                               {}, QString());
            // With a highest key of 120000 the ranges start at 1, 50001, 100001 and 150001; the
            // last lies past the maximum and ends the loop after its pass. The upper bound is
            // excluded, so no key falls into two ranges. `fin` serves the progress text alone.
            for (qint64 inicio = 1;; inicio += kRango) {
                const qint64 fin = std::min(inicio + kRango - 1, maximo);
                copiadas += pasada(QStringLiteral(" WHERE ") + llave + QStringLiteral(" >= ? AND ") + llave +
                                       QStringLiteral(" < ?"),
                                   {inicio, inicio + kRango},
                                   QStringLiteral("\nOptimización parcial: ") + QString::number(fin) +
                                       QStringLiteral(" Registros de ") + QString::number(maximo));
                if (inicio > maximo)
                    break;
            }
        }
        escritura.commit();
        if (propia)
            propia->commit();
        // Follows the commit, so the generator is set once the rows are permanent. A table that
        // gave no rows leaves its generator as the structure made it.
        if (copiadas > 0)
            ActGenerator(tabla, llave);
    } catch (const db::Error& e) {
        // A table the server does not know is passed over in silence, like one the company lacks.
        // Other database errors are shown and logged.
        if (db::isUnknownTable(e))
            return;
        ui.error(danada(tabla));
        AnotarFila(tabla, QString(), QVariant(), e.message());
    } catch (const std::invalid_argument&) {
        ui.error(danada(tabla));
        AnotarFila(tabla, QString(), QVariant(), QStringLiteral("Columna llave no válida: ") + llave);
    }
}

// Sets the generator named after the key, TERID_GEN for TERID, to the company's highest key, so
// that keys generated later do not repeat copied ones. Tables without a key are left alone.
void TReconstruccion::ActGenerator(const QString& tablaDada, const QString& llaveDada) {
    const QString tabla = nombreTabla(tablaDada);
    const QString llave = nombreTabla(llaveDada);
    if (llave.isEmpty() || !identificador(tabla) || !identificador(llave))
        return;
    // Errors are dropped: a generator that cannot be set does not undo or mark as failed a table
    // whose rows are already committed.
    try {
        const QVariant maximo = m_global.Datos().BDActual.scalar(QStringLiteral("SELECT MAX(") + llave +
                                                                 QStringLiteral(") AS MAXIMOID FROM ") + tabla);
        // MAX is null when there are no keys to compare, and the generator then stays as it is.
        if (!maximo.isNull())
            UActualizaBase::FijarGenerador(m_temporal, llave + QStringLiteral("_GEN"), maximo.toLongLong());
    } catch (const db::Error&) {
    } catch (const std::invalid_argument&) {
    }
}
