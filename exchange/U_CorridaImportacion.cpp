/*
 * Runs an import from another database into the current one. CorrerImportacion makes the checks,
 * opens the warnings file and hands a TCorridaImportacion to the callback that does the copying;
 * the run object lends it cached statements, look-ups, progress and warnings. Source rows are read
 * whole into memory, turned into values by the UImportacion helpers and written through
 * parameters. The SQL builders and the value lists depend on the same column order.
 * MostrarProgreso has to come before the other progress calls that move the bar, since it creates
 * it.
 */
#include "exchange/U_CorridaImportacion.h"

#include "app/U_Contable.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "exchange/U_BusquedaCodigo.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <QDateTime>

#include <algorithm>
#include <stdexcept>

namespace {

// Gives a value as it would be typed in SQL, for the warning text only; statements themselves take
// parameters. The null test comes first because a typed null would otherwise print as an empty
// text or a zero. Quotes inside a text are doubled.
QString Literal(const QVariant& valor) {
    if (valor.isNull())
        return QStringLiteral("NULL");
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return valor.toString();
    case QMetaType::QDate:
        return u'\'' + TLib::FechaMDA(valor.toDate()) + u'\'';
    case QMetaType::QDateTime:
        return u'\'' + TLib::FechaMDA(valor.toDateTime().date()) + u'\'';
    default:
        return u'\'' + valor.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
}

} // namespace

TCorridaImportacion::TCorridaImportacion(TGlobalC& global, bool actualizar)
    : m_global(global), m_actualizar(actualizar) {}

TCorridaImportacion::~TCorridaImportacion() = default;

void TCorridaImportacion::MostrarProgreso(const QString& mensaje, const QString& item) {
    m_mensaje = mensaje;
    m_maximo = 0;
    m_progreso.emplace(mensaje, item, 0);
}

// The message is also kept, because Progreso and AmpliarProgreso send it again with each new
// maximum.
void TCorridaImportacion::MensajeProgreso(const QString& mensaje) {
    m_mensaje = mensaje;
    interaction::service().setProgressMessage(mensaje);
}

void TCorridaImportacion::Progreso(const QString& item, int maximo) {
    m_maximo = maximo;
    interaction::service().showProgress(m_mensaje, item, maximo);
    m_progreso->moveTo(0, item);
}

// Adds rows found midway without losing ground: at 40 of 100, 25 more rows give 40 of 125. The
// position is read before the bar is shown again, then restored.
void TCorridaImportacion::AmpliarProgreso(const QString& item, int filas) {
    const int posicion = m_progreso->position();
    m_maximo += filas;
    interaction::service().showProgress(m_mensaje, item, m_maximo);
    m_progreso->moveTo(posicion, item);
}

void TCorridaImportacion::Paso() {
    m_progreso->step();
}

void TCorridaImportacion::Advertir(const QString& linea) {
    m_global.EscribirAdvertencia(linea);
}

void TCorridaImportacion::AdvertirSentencia(const QString& sql, const QVariantList& valores, const db::Error& error) {
    Advertir(QStringLiteral("SQL  : ") + TextoConValores(sql, valores));
    Advertir(QStringLiteral("Advertencia: ") + error.message());
}

// One statement is kept per exact SQL text, so a loop over many rows builds it once. Two calls
// with the same text share the object, so a caller must finish with it before asking again. If
// construction throws, the slot stays empty and the next call retries.
db::Statement& TCorridaImportacion::Sentencia(const QString& sql) {
    std::shared_ptr<db::Statement>& s = m_sentencias[sql];
    if (!s)
        s = std::make_shared<db::Statement>(m_global.Datos().BDActual, sql);
    return *s;
}

// Returns the database's refusal instead of throwing, so that the caller can note it and go on
// with the next row; EscribirOFallar lets it end the run.
std::optional<db::Error> TCorridaImportacion::Escribir(const QString& sql, const QVariantList& valores) {
    try {
        EscribirOFallar(sql, valores);
    } catch (const db::Error& e) {
        return e;
    }
    return std::nullopt;
}

void TCorridaImportacion::EscribirOFallar(const QString& sql, const QVariantList& valores) {
    db::Statement& s = Sentencia(sql);
    for (int i = 0; i < valores.size(); ++i)
        s.set(i, valores.at(i));
    s.execute();
}

// The SQL must hand back a column, such as a generated key through RETURNING, because the first
// one is read straight after execution.
QVariant TCorridaImportacion::Insertar(const QString& sql, const QVariantList& valores) {
    db::Statement& s = Sentencia(sql);
    for (int i = 0; i < valores.size(); ++i)
        s.set(i, valores.at(i));
    s.execute();
    return s.value(0);
}

// A blank or overlong code, a code with no row and a row whose result is null all come back as a
// null value, so callers can't tell them apart.
QVariant TCorridaImportacion::Buscar(const QString& valor, const QString& tabla, const QString& resultado,
                                     const QString& llave) {
    const QString v = valor.trimmed();
    if (!CodigoBuscable(v))
        return {};
    db::Statement& q = Sentencia(SqlBusquedaCodigo(tabla, resultado, llave));
    q.set(0, v);
    q.execute();
    // The value is taken before the cursor closes; the cached statement is then ready for the next
    // look-up.
    const QVariant r = q.next() ? q.value(0) : QVariant();
    q.close();
    return r;
}

// Judged by the engine's wording, in capitals so that case doesn't matter: a repeated value may be
// reported against an index or against a key constraint.
bool TCorridaImportacion::Duplicado(const db::Error& error) {
    const QString texto = error.engineText().toUpper();
    return texto.contains(QStringLiteral("UNIQUE INDEX")) || texto.contains(QStringLiteral("UNIQUE KEY"));
}

// Puts each value in place of its marker. A question mark inside quotes is copied as it stands: "A
// = '?' AND B = ?" with the value 5 gives "A = '?' AND B = 5". A doubled quote flips the flag
// twice and so changes nothing, and markers beyond the last value stay.
QString TCorridaImportacion::TextoConValores(const QString& sql, const QVariantList& valores) {
    QString texto;
    texto.reserve(sql.size() + 16 * valores.size());
    int n = 0;
    bool enComillas = false;
    for (const QChar c : sql) {
        if (c == u'\'')
            enComillas = !enComillas;
        if (c == u'?' && !enComillas && n < valores.size())
            texto += Literal(valores.at(n++));
        else
            texto += c;
    }
    return texto;
}

// Copies the whole result, so the rows outlive the query and the caller can write while walking
// through them. Null columns become an untyped null whatever their type.
TFilasOrigen TCorridaImportacion::Leer(db::Attachment& base, const QString& sql, const QVariantList& valores) {
    db::Statement q(base, sql);
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores.at(i));
    q.execute();
    TFilasOrigen filas;
    while (q.next()) {
        QVariantList fila;
        fila.reserve(q.columnCount());
        for (int c = 0; c < q.columnCount(); ++c)
            fila << (q.isNull(c) ? QVariant() : q.value(c));
        filas.push_back(std::move(fila));
    }
    return filas;
}

QString NombreBaseOrigen(const TGlobalC& global, const QString& claveServidor, const QString& claveRuta) {
    const QString servidor = global.LeeVariable(claveServidor).trimmed();
    return (servidor.isEmpty() ? QString() : servidor + u':') + global.LeeVariable(claveRuta);
}

// Closes the source before changing its location and credentials, so a connection left from an
// earlier import isn't reused. An empty location and a failed opening both give false.
bool ConectarAnterior(TGlobalC& global, const QString& claveServidor, const QString& claveRuta) {
    db::Attachment& origen = global.Datos().BDAnterior;
    const QString ubicacion =
        UbicacionContable(global, global.LeeVariable(claveRuta), global.LeeVariable(claveServidor));
    origen.close();
    origen.setLocation(ubicacion);
    origen.setCredentials(global.Datos().Credenciales());
    if (ubicacion.isEmpty())
        return false;
    try {
        origen.open();
    } catch (const db::Error&) {
        return false;
    }
    return true;
}

// The order matters: a closed period, a missing source or a log entry that can't be written each
// end the import before the callback touches data.
void CorrerImportacion(TGlobalC& global, const QString& nombreBase, const TConexionOrigen& conectar, bool actualizar,
                       const std::function<void(TCorridaImportacion&, db::Attachment& origen)>& grupos) {
    interaction::Service& ui = interaction::service();
    if (global.PeriodoCerrado())
        return;
    db::Attachment* origen = conectar();
    if (!origen) {
        ui.warning(QStringLiteral("Base de Datos: ") + nombreBase + QStringLiteral(" NO EXISTE!!!"));
        return;
    }
    try {
        global.GrabarLog(QStringLiteral("956"), QStringLiteral("Importar Datos de ") + nombreBase);
    } catch (const db::Error& e) {
        ui.error(e.message());
        return;
    }
    // The failure is kept as text so that it is shown only after the run object, with its progress
    // and statements, has been destroyed at the end of the block.
    std::optional<QString> fallo;
    {
        TCorridaImportacion corrida(global, actualizar);
        corrida.MostrarProgreso(QStringLiteral("Conectando a la Base de Datos"),
                                QStringLiteral("Un momento por favor..."));
        // Cleared for each run, because it decides at the end between the warnings and the plain
        // success message.
        global.HayAdvertencias = false;
        if (!global.AbrirAdvertencias())
            return;
        global.AnotarAdvertencia(QStringLiteral("SUCEDIERON LAS SIGUIENTES ADVERTENCIAS AL IMPORTAR LA INFORMACION:"));
        corrida.MensajeProgreso(QStringLiteral("Importando Datos..."));
        try {
            grupos(corrida, *origen);
        } catch (const db::Error& e) {
            fallo = e.message();
        } catch (const std::invalid_argument& e) {
            fallo = QString::fromUtf8(e.what());
        }
    }
    if (fallo) {
        global.CerrarAdvertencias();
        ui.error(*fallo);
        return;
    }
    if (global.HayAdvertencias) {
        global.TerminarAdvertencias(QStringLiteral("Se Produjeron Advertencias al Importar Datos"));
    } else {
        global.CerrarAdvertencias();
        ui.information(QStringLiteral("Importación Realizada"));
    }
}

namespace UImportacion {

QString Texto(const QVariant& valor) {
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

QVariant TextoONulo(const QVariant& valor) {
    const QString t = Texto(valor);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QString SinComillas(QString texto) {
    return texto.remove(u'"').remove(u'\'');
}

// Writes one marker per column, in the list's order; Valores called with the same list gives the
// matching parameters.
QString Insercion(const QString& tabla, const QStringList& columnas) {
    QStringList marcadores;
    for (qsizetype i = 0; i < columnas.size(); ++i)
        marcadores << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marcadores.join(QStringLiteral(", ")) + u')';
}

// The key's marker is the last one, so its value must follow those of the columns: A and B with
// key C give "SET A = ?, B = ? WHERE C = ?".
QString Actualizacion(const QString& tabla, const QStringList& columnas, const QString& llave) {
    QStringList asignaciones;
    for (const QString& c : columnas)
        asignaciones << c + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE ") + llave + QStringLiteral(" = ?");
}

// A column absent from the row yields a null rather than being skipped, which keeps every later
// value on its own marker.
QVariantList Valores(const QStringList& columnas, const QHash<QString, QVariant>& fila) {
    QVariantList valores;
    for (const QString& c : columnas)
        valores << fila.value(c);
    return valores;
}

QVariant FechaONula(const QVariant& valor) {
    return valor.isNull() ? QVariant() : QVariant(valor.toDateTime());
}

namespace {
// A masked box with nothing typed still holds its slashes, so a text without digits counts as no
// date.
std::optional<QDate> FechaCaja(const QString& texto) {
    if (std::none_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    return TLib::FechaDeTexto(texto.trimmed());
}
} // namespace

// Adds both limits or nothing: with either date missing the condition and the values stay as they
// were, and markers and values always grow together.
void RangoFechas(const QString& columna, const QString& inicial, const QString& final, QString& condicion,
                 QVariantList& valores) {
    const std::optional<QDate> desde = FechaCaja(inicial);
    const std::optional<QDate> hasta = FechaCaja(final);
    if (!desde || !hasta)
        return;
    condicion += QStringLiteral(" AND ") + columna + QStringLiteral(" >= ? AND ") + columna + QStringLiteral(" < ?");
    // The upper limit is the midnight after the last day, compared with "<", so all of that day
    // counts: 01/03/2024 to 31/03/2024 runs from 1 March 00:00 up to, but not including, 1 April
    // 00:00.
    valores << QDateTime(*desde, QTime(0, 0)) << QDateTime(hasta->addDays(1), QTime(0, 0));
}

} // namespace UImportacion
