#include "exchange/U_ArchivoPlano.h"

#include "exchange/U_ImportacionHoja.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/Metadata.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/TextRefused.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/text/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

// The seven values of a mapping row, in their order in the grid and in the mapping file.
const char* const kColumnas[] = {"NOMBRE", "CLAVE", "VALOR", "PARALELO", "TABLA", "BUSCA", "RETORNA"};
constexpr int kValoresFila = 7;

// A value read from the file or a look-up goes into a statement as text that the database turns
// into the column's type, as a literal would be; a longer one is refused as a truncation.
constexpr int kLargoValor = 4000;

QString ConsultaMapeo() {
    QStringList columnas;
    for (const char* c : kColumnas)
        columnas << QString::fromLatin1(c);
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM TEMPORAL WHERE USUARIO = ? ORDER BY ORDEN");
}

// The user's stored mapping rows, each as its seven values (empty for NULL), in their order.
std::vector<QStringList> FilasMapeo(db::Attachment& base, const QString& usuario) {
    db::Statement q(base, ConsultaMapeo());
    q.bind(usuario);
    q.execute();
    std::vector<QStringList> filas;
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < kValoresFila; ++i)
            valores << (q.isNull(i) ? QString() : q.asString(i));
        filas.push_back(std::move(valores));
    }
    return filas;
}

// A file's text: UTF-8 when its bytes are valid UTF-8 (its byte order mark dropped), Windows 1252
// otherwise, the way files written by older programs come.
QString TextoArchivo(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(bytes);
    return utf8.hasError() ? text::fromWin1252(bytes) : texto;
}

// Whether the bytes hold a control character no text file has: a binary file.
bool EsBinario(const QByteArray& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\r' && b != '\n';
    });
}

} // namespace

int TCampoPlano::PartesBusqueda() const {
    return int(!tabla.isEmpty()) + int(!busca.isEmpty()) + int(!retorna.isEmpty());
}

TMapeoPlano::TMapeoPlano(TGlobalC& global) : TTemporal(global.Datos().BDActual), m_global(global) {
    db::Attachment& base = global.Datos().BDActual;
    try {
        base.execute(QStringLiteral("DELETE FROM TEMPORAL WHERE USUARIO = ?"), {global.UsuarioNombre});
    } catch (const db::Error&) {
        // A mapping that cannot be emptied now is shown as it was stored.
    }
    TTemporal.setCommandText(QStringLiteral("SELECT NOMBRE, CLAVE, VALOR, PARALELO, TABLA, BUSCA, RETORNA, USUARIO, "
                                            "ORDEN FROM TEMPORAL WHERE USUARIO = ? ORDER BY ORDEN"),
                             {global.UsuarioNombre});
    TTemporal.setKeyFields(QStringLiteral("USUARIO;ORDEN"));
    TTemporal.on.onNewRecord = [this](data::ClientDataSet& ds) {
        ds.setValue(u"USUARIO", m_global.UsuarioNombre);
        ds.setValue(u"ORDEN", m_global.Datos()
                                  .BDActual
                                  .scalar(QStringLiteral("SELECT COALESCE(MAX(ORDEN), 0) + 1 FROM TEMPORAL "
                                                         "WHERE USUARIO = ?"),
                                          {m_global.UsuarioNombre})
                                  .toInt());
    };
    TTemporal.on.beforeDelete = [](data::ClientDataSet&) {
        if (!interaction::service().confirm(QStringLiteral("Eliminar Registro ?"), interaction::Button::No))
            throw data::Abort();
    };
    TTemporal.on.onUpdateError = [](data::ClientDataSet&, data::UpdateError& error) {
        if (error.change != data::Change::Delete)
            interaction::service().warning(QStringLiteral("Advertencia al grabar registro"));
    };
    TTemporal.open();
}

void TMapeoPlano::Agregar() {
    if (!Asentar())
        return;
    TTemporal.append();
}

bool TMapeoPlano::Asentar() {
    if (TTemporal.state() == data::State::Insert && !TTemporal.isModified()) {
        TTemporal.cancel();
        return true;
    }
    if (TTemporal.state() != data::State::Edit && TTemporal.state() != data::State::Insert)
        return true;
    try {
        TTemporal.post();
        return true;
    } catch (const data::Abort&) {
        return false;
    }
}

void TMapeoPlano::Eliminar() {
    if (TTemporal.state() == data::State::Insert) {
        TTemporal.cancel();
        return;
    }
    if (TTemporal.state() == data::State::Edit)
        TTemporal.cancel();
    if (TTemporal.isEmpty())
        return;
    try {
        TTemporal.remove();
    } catch (const data::Abort&) {
        // Not confirmed, or refused by the database: the rows were read again.
    }
}

std::vector<TCampoPlano> TMapeoPlano::Campos() const {
    std::vector<TCampoPlano> campos;
    for (const QStringList& v : FilasMapeo(m_global.Datos().BDActual, m_global.UsuarioNombre))
        campos.push_back({.nombre = v.at(0).trimmed(),
                          .llave = !v.at(1).trimmed().isEmpty(),
                          .valor = v.at(2).trimmed(),
                          .paralelo = !v.at(3).trimmed().isEmpty(),
                          .tabla = v.at(4).trimmed(),
                          .busca = v.at(5).trimmed(),
                          .retorna = v.at(6).trimmed()});
    return campos;
}

bool TMapeoPlano::Guardar(const QString& nombre, const TOpcionesPlano& opciones) const {
    const QString ruta = nombre + QStringLiteral(".txt");
    QString linea = opciones.archivo.trimmed() + u',' + opciones.tabla.trimmed() + u',' +
                    (opciones.adicionar ? u'I' : u'A') + u',' + QString::number(kValoresFila) + u',';
    for (const QStringList& fila : FilasMapeo(m_global.Datos().BDActual, m_global.UsuarioNombre))
        for (const QString& valor : fila)
            linea += valor + u',';
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        archivo.write(text::toWin1252(linea + QStringLiteral("\r\n"))) < 0) {
        interaction::service().error(QStringLiteral("No se puede Crear el Archivo ") + ruta);
        return false;
    }
    return true;
}

QStringList ValoresMapeo(const QString& linea) {
    QStringList valores = linea.split(u',');
    valores.removeLast(); // what follows the last comma
    return valores;
}

std::optional<TOpcionesPlano> TMapeoPlano::Recuperar(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        interaction::service().error(QStringLiteral("No se puede Abrir el Archivo ") + ruta);
        return std::nullopt;
    }
    const QByteArray bytes = archivo.readAll();
    if (bytes.trimmed().isEmpty()) {
        interaction::service().error(QStringLiteral("El Archivo ") + ruta +
                                     QStringLiteral(" está vacío, no se puede Recuperar"));
        return std::nullopt;
    }
    QString linea = TextoArchivo(bytes).section(u'\n', 0, 0);
    while (linea.endsWith(u'\r'))
        linea.chop(1);
    const QStringList valores = ValoresMapeo(linea);
    // The line a mapping file holds: the data file, the table, "I" or "A", and "7".
    const QString modo = valores.value(2).trimmed();
    if (EsBinario(bytes) || valores.size() < 4 || (modo != u"I" && modo != u"A") || valores.at(3).trimmed() != u"7") {
        interaction::service().error(QStringLiteral("El Archivo ") + ruta +
                                     QStringLiteral(" no es un archivo de campos guardado, no se puede Recuperar"));
        return std::nullopt;
    }
    if (TTemporal.state() != data::State::Browse)
        TTemporal.cancel();
    try {
        m_global.Datos().BDActual.execute(QStringLiteral("DELETE FROM TEMPORAL WHERE USUARIO = ?"),
                                          {m_global.UsuarioNombre});
    } catch (const db::Error&) {
        // The rows that could not be deleted stay before the ones read.
    }
    TTemporal.refresh();
    TOpcionesPlano opciones{.archivo = valores.value(0).trimmed(),
                            .tabla = valores.value(1).trimmed(),
                            .adicionar = valores.value(2).trimmed() == u"I"};
    for (qsizetype inicio = 4; inicio < valores.size(); inicio += kValoresFila) {
        TTemporal.append();
        for (int i = 0; i < kValoresFila && inicio + i < valores.size(); ++i) {
            const QString& v = valores.at(inicio + i);
            TTemporal.setValue(QString::fromLatin1(kColumnas[i]), v.isEmpty() ? QVariant() : QVariant(v));
        }
        try {
            TTemporal.post();
        } catch (const data::Abort&) {
            // Its message was shown; the next row follows.
        }
    }
    TTemporal.first();
    return opciones;
}

bool TablaProtegida(const QString& tabla) {
    static const QStringList protegidas{QStringLiteral("USUARIOS"),       QStringLiteral("DEUSUARIOS"),
                                        QStringLiteral("OPERACION"),      QStringLiteral("GRUPMATPERMITIDOS"),
                                        QStringLiteral("SERVPERMITIDOS"), QStringLiteral("VARIOS"),
                                        QStringLiteral("SCRIPTS")};
    return protegidas.contains(tabla.trimmed().toUpper());
}

namespace {

// The statements' identifiers: the target table, its companion and their id column, each
// mapping row's column and look-up, all checked against the database's metadata.
struct TNombresPlano {
    QString tabla;
    QString companera; // TERCEROSSELF or PLANCUENTASSELF when there are companion fields
    QString id;        // TERID or PUCID
    std::vector<QString> columnas;
    // What each column holds, for the values that are checked before they are written.
    enum class TClase { Otra, Entera, Real };
    struct TColumna {
        TClase clase = TClase::Otra;
        qint64 minimo = 0, maximo = 0; // of a whole column
    };
    std::vector<TColumna> clases;
    struct TBusqueda {
        QString tabla, busca, retorna;
    };
    std::vector<std::optional<TBusqueda>> busquedas;
};

// The checks of the mapping, in their order; the first that fails gives its message.
std::optional<QString> MapeoInvalido(const std::vector<TCampoPlano>& campos, const QString& tabla, bool adicionar) {
    const auto alguno = [&campos](auto condicion) { return std::any_of(campos.begin(), campos.end(), condicion); };
    if (campos.empty())
        return QStringLiteral("Debe asignar por lo menos un campo a Importar");
    if (alguno([](const TCampoPlano& c) { return c.llave && c.paralelo; }))
        return QStringLiteral("Los campos paralelos no pueden ser campos llave");
    if (alguno([](const TCampoPlano& c) { return c.llave && c.PartesBusqueda() == 3; }))
        return QStringLiteral("Un campo Llave no puede estar relacionado con otra Tabla");
    if (!adicionar && !alguno([](const TCampoPlano& c) { return c.llave; }))
        return QStringLiteral("Debe asignar por lo menos un campo Llave para Actualizar");
    if (alguno([](const TCampoPlano& c) { return c.paralelo; }) && tabla != u"PLANCUENTAS" && tabla != u"TERCEROS")
        return QStringLiteral("La Tabla") + tabla + QStringLiteral(" no debe tener campos parelos");
    if (alguno([](const TCampoPlano& c) { return c.PartesBusqueda() == 1 || c.PartesBusqueda() == 2; }))
        return QStringLiteral("Debe asignar todos los parametros de los campos que estan asociados a otra Tabla");
    return std::nullopt;
}

std::optional<QString> TablaInexistente(db::Attachment& base, const QString& tabla, QString& salida) {
    try {
        salida = data::checkedTableName(base, tabla);
        return std::nullopt;
    } catch (const db::Error&) {
        return QStringLiteral("No Existe la Tabla ") + tabla;
    }
}

// What a checked column holds: a whole number of its width, a real number, or anything else.
TNombresPlano::TColumna ClaseColumna(db::Attachment& base, const QString& tabla, const QString& columna) {
    db::Statement q(base, QStringLiteral("SELECT F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SCALE, 0) FROM "
                                         "RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                                         "R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = ? AND R.RDB$FIELD_NAME = ?"));
    q.bind(tabla, columna);
    q.execute();
    int tipo = 0, escala = 0;
    if (q.next()) {
        tipo = q.asInt(0);
        escala = q.asInt(1);
    }
    q.close();
    using C = TNombresPlano::TClase;
    // The engine's codes: 7 SMALLINT, 8 INTEGER, 16 BIGINT (with a scale, an exact decimal), 10
    // FLOAT, 27 DOUBLE PRECISION.
    if ((tipo == 7 || tipo == 8 || tipo == 16) && escala == 0)
        return {.clase = C::Entera,
                .minimo = tipo == 7   ? -32768
                          : tipo == 8 ? std::numeric_limits<qint32>::min()
                                      : std::numeric_limits<qint64>::min(),
                .maximo = tipo == 7   ? 32767
                          : tipo == 8 ? std::numeric_limits<qint32>::max()
                                      : std::numeric_limits<qint64>::max()};
    if (tipo == 7 || tipo == 8 || tipo == 16 || tipo == 10 || tipo == 27)
        return {.clase = C::Real};
    return {};
}

// Why a value cannot go into its column as it is: a whole column takes only a whole number within
// its width (the database would round "3.7" into it), a number column a finite number of at most
// thirteen whole digits. Nothing when it can.
std::optional<QString> ValorInadmisible(const TNombresPlano::TColumna& c, const QString& columna,
                                        const QVariant& valor) {
    if (valor.isNull() || c.clase == TNombresPlano::TClase::Otra)
        return std::nullopt;
    const QString texto = valor.toString().trimmed();
    const QString motivo =
        QStringLiteral("El campo ") + columna + QStringLiteral(" no admite el valor ") + texto + QStringLiteral(": ");
    if (c.clase == TNombresPlano::TClase::Entera) {
        static const QRegularExpression kEntero(QStringLiteral("^[+-]?[0-9]+$"));
        bool bien = kEntero.match(texto).hasMatch();
        const qint64 n = bien ? QLocale::c().toLongLong(texto, &bien) : 0;
        if (!bien || n < c.minimo || n > c.maximo)
            return motivo + QStringLiteral("debe ser un número entero entre %1 y %2").arg(c.minimo).arg(c.maximo);
        return std::nullopt;
    }
    const std::optional<double> v = TImportacionHoja::Numero(texto);
    if (!v || !TImportacionHoja::ImporteValido(*v))
        return motivo + QStringLiteral("debe ser un número de hasta 13 cifras enteras");
    return std::nullopt;
}

std::optional<QString> CampoInexistente(db::Attachment& base, const QString& tabla, const QString& campo,
                                        QString& salida) {
    try {
        salida = data::checkedColumnName(base, tabla, campo);
        return std::nullopt;
    } catch (const db::Error&) {
        return QStringLiteral("No Existe el Campo ") + campo + QStringLiteral(" en la Tabla ") + tabla;
    }
}

// The names of the mapping checked, or the message of the first that is refused.
std::optional<QString> NombresInvalidos(db::Attachment& base, const QString& tabla,
                                        const std::vector<TCampoPlano>& campos, TNombresPlano& nombres) {
    if (tabla.isEmpty())
        return QStringLiteral("Debe asignar el Nombre de la Tabla a Importar");
    if (TablaProtegida(tabla))
        return QStringLiteral("No se permite Importar Datos a la Tabla ") + tabla;
    if (auto m = TablaInexistente(base, tabla, nombres.tabla))
        return m;
    if (std::any_of(campos.begin(), campos.end(), [](const TCampoPlano& c) { return c.paralelo; })) {
        nombres.companera = nombres.tabla + QStringLiteral("SELF");
        nombres.id = nombres.tabla == u"TERCEROS" ? QStringLiteral("TERID") : QStringLiteral("PUCID");
    }
    for (const TCampoPlano& c : campos) {
        const QString& destino = c.paralelo ? nombres.companera : nombres.tabla;
        QString columna;
        if (auto m = CampoInexistente(base, destino, c.nombre, columna))
            return m;
        nombres.columnas.push_back(columna);
        nombres.clases.push_back(ClaseColumna(base, destino, columna));
        // A companion field's look-up is not applied: its value is written as read.
        if (c.paralelo || c.PartesBusqueda() != 3) {
            nombres.busquedas.emplace_back();
            continue;
        }
        TNombresPlano::TBusqueda b;
        if (auto m = TablaInexistente(base, c.tabla, b.tabla))
            return m;
        if (auto m = CampoInexistente(base, b.tabla, c.busca, b.busca))
            return m;
        if (auto m = CampoInexistente(base, b.tabla, c.retorna, b.retorna))
            return m;
        nombres.busquedas.emplace_back(b);
    }
    return std::nullopt;
}

// The column a marker's value goes into and the characters it holds (0 when it is not text).
struct TDestinoPlano {
    QString columna;
    int ancho = 0;
};

// The destinations of the columns of a table, in their order.
std::vector<TDestinoPlano> Destinos(db::Attachment& base, const QString& tabla, const QStringList& columnas) {
    std::vector<TDestinoPlano> destinos;
    for (const QString& c : columnas)
        destinos.push_back({c, data::textWidth(base, tabla, c)});
    return destinos;
}

// One statement of the import: its text with a "?" for each value, prepared once with each marker
// taking its value as text, and shown in the warnings file with the values in place of the markers.
// A text for a marker with a destination is refused, naming its column, when the column cannot
// hold it whole.
class TSentenciaPlano {
public:
    TSentenciaPlano(db::Attachment& base, const QString& plantilla, std::vector<TDestinoPlano> destinos = {})
        : m_plantilla(plantilla), m_destinos(std::move(destinos)),
          m_sentencia(base,
                      QString(plantilla).replace(u'?', QStringLiteral("CAST(? AS VARCHAR(%1))").arg(kLargoValor))) {}

    // Runs it in the caller's transaction; the first column of its first row when it gives one.
    // A refusal reaches the caller as db::Error and undoes the statement alone.
    std::optional<QVariant> Correr(db::Transaction& t, const QVariantList& valores) {
        struct Cierre {
            db::Statement& s;
            ~Cierre() { s.close(); }
        } cierre{m_sentencia};
        for (int i = 0; i < valores.size(); ++i) {
            const QVariant& v = valores.at(i);
            if (const auto d = static_cast<size_t>(i); d < m_destinos.size() && v.typeId() == QMetaType::QString)
                db::TextRefused::check(m_destinos[d].columna, m_destinos[d].ancho, v.toString());
            m_sentencia.set(i, v);
        }
        m_sentencia.execute(t);
        if (m_sentencia.isSelect() ? m_sentencia.next() : m_sentencia.columnCount() > 0)
            return m_sentencia.value(0);
        return std::nullopt;
    }

    // The same, a refusal of a duplicate skipped silently and any other written to the warnings
    // file as the statement with its values and the database's text. False when refused; what
    // the statement gives, if anything, in `resultado`.
    bool Ejecutar(TGlobalC& global, db::Transaction& t, const QVariantList& valores,
                  std::optional<QVariant>* resultado = nullptr) {
        try {
            const std::optional<QVariant> dado = Correr(t, valores);
            if (resultado)
                *resultado = dado;
            return true;
        } catch (const db::Error& e) {
            const QString texto = e.engineText().toUpper();
            if (!texto.contains(QStringLiteral("UNIQUE INDEX")) && !texto.contains(QStringLiteral("UNIQUE KEY"))) {
                global.EscribirAdvertencia(QStringLiteral("SQL  : ") + Mostrar(valores));
                global.EscribirAdvertencia(QStringLiteral("Advertencia: ") + e.message());
            }
            return false;
        }
    }

    // The text with each marker replaced by its value: NULL, a number as written, a text quoted.
    QString Mostrar(const QVariantList& valores) const {
        QString texto;
        int n = 0;
        for (const QChar c : m_plantilla) {
            if (c != u'?') {
                texto += c;
                continue;
            }
            const QVariant v = valores.value(n++);
            if (v.isNull())
                texto += QStringLiteral("NULL");
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                texto += v.toString();
            else
                texto += u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        }
        return texto;
    }

private:
    QString m_plantilla;
    std::vector<TDestinoPlano> m_destinos;
    db::Statement m_sentencia;
};

// Reads the columns of a line from the left, each up to its comma, the last one whole.
class TLectorLinea {
public:
    explicit TLectorLinea(const QString& linea) : m_linea(linea) {}
    // The next column; NULL when it is empty or the line is used up.
    QVariant Siguiente() {
        if (m_agotada)
            return {};
        const qsizetype coma = m_linea.indexOf(u',', m_posicion);
        QString columna;
        if (coma < 0) {
            columna = m_linea.mid(m_posicion);
            m_agotada = true;
        } else {
            columna = m_linea.mid(m_posicion, coma - m_posicion);
            m_posicion = coma + 1;
        }
        return columna.isEmpty() ? QVariant() : QVariant(columna);
    }

private:
    const QString& m_linea;
    qsizetype m_posicion = 0;
    bool m_agotada = false;
};

// The lines of the data file as text, without their line ends; a last empty piece after the final
// line end is no line.
QStringList LineasArchivo(QFile& archivo) {
    const QString texto = TextoArchivo(archivo.readAll());
    QStringList lineas = texto.split(u'\n');
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    for (QString& l : lineas)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return lineas;
}

// The run over the lines, once the file and the mapping are accepted.
class TCorridaPlano {
public:
    TCorridaPlano(TGlobalC& global, const TOpcionesPlano& opciones, const std::vector<TCampoPlano>& campos,
                  TNombresPlano nombres)
        : m_global(global), m_base(global.Datos().BDActual), m_adicionar(opciones.adicionar), m_campos(campos),
          m_nombres(std::move(nombres)) {
        QStringList columnas, asignaciones, condiciones, companeras, asignacionesCompaneras, llaves;
        for (size_t i = 0; i < m_campos.size(); ++i) {
            const QString& columna = m_nombres.columnas[i];
            if (m_campos[i].paralelo) {
                m_companeros.push_back(i);
                companeras << columna;
                asignacionesCompaneras << columna + QStringLiteral(" = ?");
                continue;
            }
            m_principales.push_back(i);
            columnas << columna;
            asignaciones << columna + QStringLiteral(" = ?");
            if (m_campos[i].llave) {
                m_llaves.push_back(i);
                condiciones << columna + QStringLiteral(" = ?");
                llaves << columna;
            }
            if (const auto& b = m_nombres.busquedas[i])
                m_busquedas.emplace(i, std::make_unique<TSentenciaPlano>(
                                           m_base, QStringLiteral("SELECT FIRST 1 ") + b->retorna +
                                                       QStringLiteral(" FROM ") + b->tabla + QStringLiteral(" WHERE ") +
                                                       b->busca + QStringLiteral(" = ?")));
        }
        const QString donde =
            condiciones.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" and "));
        const QString& id = m_nombres.id;
        if (!m_principales.empty()) {
            const QString retorno = m_companeros.empty() ? QString() : QStringLiteral(" RETURNING ") + id;
            const QString sql = m_adicionar
                                    ? QString(QStringLiteral("INSERT INTO ") + m_nombres.tabla + QStringLiteral(" (") +
                                              columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                              Marcas(columnas.size()) + u')' + retorno)
                                    : QString(QStringLiteral("UPDATE ") + m_nombres.tabla + QStringLiteral(" SET ") +
                                              asignaciones.join(QStringLiteral(", ")) + donde);
            m_principal = std::make_unique<TSentenciaPlano>(
                m_base, sql, Destinos(m_base, m_nombres.tabla, m_adicionar ? columnas : columnas + llaves));
        }
        if (m_companeros.empty())
            return;
        if (m_adicionar)
            m_companera = std::make_unique<TSentenciaPlano>(
                m_base,
                QStringLiteral("INSERT INTO ") + m_nombres.companera + QStringLiteral(" (") + id +
                    QStringLiteral(", ") + companeras.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                    Marcas(companeras.size() + 1) + u')',
                Destinos(m_base, m_nombres.companera, QStringList{id} + companeras));
        else {
            m_companera = std::make_unique<TSentenciaPlano>(m_base,
                                                            QStringLiteral("UPDATE ") + m_nombres.companera +
                                                                QStringLiteral(" SET ") +
                                                                asignacionesCompaneras.join(QStringLiteral(", ")) +
                                                                QStringLiteral(" WHERE ") + id + QStringLiteral(" = ?"),
                                                            Destinos(m_base, m_nombres.companera, companeras));
            m_idActualizado = std::make_unique<TSentenciaPlano>(
                m_base, QStringLiteral("SELECT FIRST 1 ") + id + QStringLiteral(" FROM ") + m_nombres.tabla + donde);
        }
    }

    // The line's record and its companion row, written together or not at all.
    void Linea(const QString& linea) {
        db::Transaction t(m_base, m_global.Transaccion);
        if (Escribir(t, linea))
            t.commit();
    }

private:
    bool Escribir(db::Transaction& t, const QString& linea) {
        TLectorLinea lector(linea);
        QVariantList principales, llaves;
        for (size_t i : m_principales) {
            QVariant v = Columna(lector, m_campos[i]);
            if (!v.isNull())
                v = v.toString().trimmed();
            if (m_campos[i].llave)
                llaves << v;
            if (const auto b = m_busquedas.find(i); b != m_busquedas.end() && !v.isNull())
                v = Buscar(t, *b->second, v.toString());
            principales << v;
        }
        QVariantList companeros;
        for (size_t i : m_companeros)
            companeros << Columna(lector, m_campos[i]);
        const QVariantList valores = m_adicionar ? principales : principales + llaves;
        // Nothing of a line is written when one of its values is refused; the companion statement
        // is shown with its id still unknown.
        const QVariantList companerosSinId =
            m_adicionar ? QVariantList{QVariant()} + companeros : companeros + QVariantList{QVariant()};
        if ((m_principal && Rehusado(m_principales, principales, *m_principal, valores)) ||
            (m_companera && Rehusado(m_companeros, companeros, *m_companera, companerosSinId)))
            return false;
        std::optional<QVariant> id;
        if (m_principal && !m_principal->Ejecutar(m_global, t, valores, &id))
            return false;
        if (!m_companera)
            return true;
        if (!m_adicionar && !m_idActualizado->Ejecutar(m_global, t, llaves, &id))
            return false;
        // A companion row belongs to the row its main statement wrote; none was written.
        if (!id || id->isNull())
            return true;
        if (m_adicionar)
            companeros.prepend(id->toLongLong());
        else
            companeros << id->toLongLong();
        // A refused companion row takes its record with it.
        return m_companera->Ejecutar(m_global, t, companeros);
    }

    // A value of the fields that its column cannot take as it is: the statement with the values
    // shown and the reason go to the warnings file, as a refusal by the database would.
    bool Rehusado(const std::vector<size_t>& campos, const QVariantList& valores, const TSentenciaPlano& sentencia,
                  const QVariantList& mostrados) const {
        for (size_t k = 0; k < campos.size(); ++k) {
            const size_t i = campos[k];
            if (const auto motivo = ValorInadmisible(m_nombres.clases[i], m_nombres.columnas[i], valores.value(k))) {
                m_global.EscribirAdvertencia(QStringLiteral("SQL  : ") + sentencia.Mostrar(mostrados));
                m_global.EscribirAdvertencia(QStringLiteral("Advertencia: ") + *motivo);
                return true;
            }
        }
        return false;
    }

    static QString Marcas(qsizetype n) {
        QStringList marcas;
        for (qsizetype i = 0; i < n; ++i)
            marcas << QStringLiteral("?");
        return marcas.join(QStringLiteral(", "));
    }

    // A field's column of the line: consumed in every case; its fixed value, when it has one,
    // in place of the text read.
    static QVariant Columna(TLectorLinea& lector, const TCampoPlano& campo) {
        const QVariant leido = lector.Siguiente();
        return campo.valor.isEmpty() ? leido : QVariant(campo.valor);
    }

    // The look-up of a main field's value: the result column of the first row whose compared
    // column holds it; "Valor No Encontrado: " and the value when none does (or when the database
    // cannot compare the value with that column).
    static QString Buscar(db::Transaction& t, TSentenciaPlano& busqueda, const QString& valor) {
        std::optional<QVariant> r;
        if (!valor.trimmed().isEmpty() && valor.size() <= kLargoValor) {
            try {
                r = busqueda.Correr(t, {valor});
            } catch (const db::Error&) {
                r.reset();
            }
        }
        const QString hallado = r && !r->isNull() ? r->toString() : QString();
        return hallado.isEmpty() ? QStringLiteral("Valor No Encontrado: ") + valor : hallado;
    }

    TGlobalC& m_global;
    db::Attachment& m_base;
    bool m_adicionar;
    const std::vector<TCampoPlano>& m_campos;
    TNombresPlano m_nombres;
    std::vector<size_t> m_principales, m_companeros, m_llaves;
    std::unordered_map<size_t, std::unique_ptr<TSentenciaPlano>> m_busquedas;
    std::unique_ptr<TSentenciaPlano> m_principal, m_companera, m_idActualizado;
};

} // namespace

TFinImportacionPlano ImportarArchivoPlano(TGlobalC& global, const TOpcionesPlano& opciones,
                                          const std::vector<TCampoPlano>& campos) {
    interaction::Service& ui = interaction::service();
    const QString ruta = opciones.archivo.trimmed();
    if (ruta.isEmpty()) {
        ui.warning(QStringLiteral("Debe asignar la ruta del Archivo a Importar"));
        return TFinImportacionPlano::SinArchivo;
    }
    QFile archivo(ruta);
    if (!QFileInfo(ruta).isFile() || !archivo.open(QIODevice::ReadOnly)) {
        ui.warning(QStringLiteral("No Existe el Archivo ") + ruta + QStringLiteral(", no se puede Importar"));
        return TFinImportacionPlano::SinArchivo;
    }
    const QStringList lineas = LineasArchivo(archivo);
    archivo.close();
    const QString tabla = opciones.tabla.trimmed().toUpper();
    if (const std::optional<QString> falla = MapeoInvalido(campos, tabla, opciones.adicionar)) {
        ui.warning(*falla);
        return TFinImportacionPlano::MapeoInvalido;
    }
    try {
        TNombresPlano nombres;
        if (const std::optional<QString> falla = NombresInvalidos(global.Datos().BDActual, tabla, campos, nombres)) {
            ui.warning(*falla);
            return TFinImportacionPlano::MapeoInvalido;
        }
        TCorridaPlano corrida(global, opciones, campos, std::move(nombres));
        interaction::ProgressRun progreso(QStringLiteral("Importando Archivo ") + tabla + QStringLiteral(" ..."),
                                          QStringLiteral("Un momento por Favor"), static_cast<int>(lineas.size()));
        global.HayAdvertencias = false;
        if (!global.AbrirAdvertencias())
            return TFinImportacionPlano::Detenida;
        global.AnotarAdvertencia(QStringLiteral("SUCEDIERON LAS SIGUIENTES ADVERTENCIAS AL IMPORTAR LA INFORMACION:"));
        for (const QString& linea : lineas) {
            progreso.step();
            if (!linea.isEmpty())
                corrida.Linea(linea);
        }
    } catch (const db::Error& e) {
        global.CerrarAdvertencias();
        ui.error(e.message());
        return TFinImportacionPlano::Detenida;
    }
    if (global.HayAdvertencias) {
        global.TerminarAdvertencias(QStringLiteral("Se Produjeron Advertencias al Importar Datos"));
    } else {
        global.CerrarAdvertencias();
        ui.information(QStringLiteral("Importación Realizada"));
    }
    return TFinImportacionPlano::Terminada;
}
