/*
 * Puts data access within reach of the event scripts by registering named bodies with the function
 * library. A body takes its arguments, finds the rows it works on (a work area of the connections
 * module, an ODBC area, the dBase query or the dBase table) and moves, reads or writes them. Area
 * numbers are resolved when the body runs, and one area holds either a forward-only query or an
 * editable client dataset, so nearly every body on the work areas branches on that. Statements for
 * the work areas pass through Sql, which filters them first. ODBC and dBase failures while reading
 * or writing become script run-time errors.
 */
#include "scripting/U_FuncionesDatos.h"

#include "scripting/U_FuncionesScript.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Query.h"
#include "platform/db/Error.h"
#include "platform/dbf/Query.h"
#include "platform/interaction/Service.h"
#include "platform/script/Errors.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

using script::Args;
using script::Value;

namespace {

const QString kPrior = QStringLiteral("No se puede ejecutar PRIOR en esta area");
const QString kEscrituraArea =
    QStringLiteral("No se puede ejecutar UPDATE, DELETE o INSERT en esta area de trabajo. Utilice las areas del 1 a 5");

// The text of a field value the scripts read (see TFuncionesDatos::TextoCampo).
QString Texto(const QVariant& v) {
    // A null value gives an empty text here, before the type is looked at; otherwise a null date
    // or number would reach a branch that formats it.
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        const QString dia = dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        // Midnight counts as having no time: 5 March 2024 at 00:00 reads "05/03/2024", while the
        // same day at 14:30 reads "05/03/2024 14:30:00". A moment stored as exactly midnight
        // therefore looks like a plain date.
        return dt.time() == QTime(0, 0) ? dia : dia + u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
        return script::floatToStr(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

// The numeric twin of Texto. Null and blank values count as 0, so a script can add up a column
// with gaps; a text that is not a number stops the script instead of passing as 0.
double Real(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        double r = 0;
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return 0;
        if (!script::textToReal(t, r))
            throw script::RuntimeError(QStringLiteral("'%1' no es un número válido").arg(t));
        return r;
    }
    return v.toDouble();
}

const QString kEstructura = QStringLiteral(
    "No se puede ejecutar CREATE, ALTER, DROP, RECREATE, GRANT, REVOKE ni otra sentencia que cambie la estructura "
    "de la base de datos desde un script");

// Whether the statement holds a word that writes, anywhere (in a name or a literal too), without
// regard to case.
bool TieneEscritura(const QString& sentencia) {
    for (const char* palabra : {"UPDATE", "DELETE", "INSERT", "ALTER"})
        if (sentencia.contains(QLatin1String(palabra), Qt::CaseInsensitive))
            return true;
    return false;
}

// The statement from its first word on: blanks, "/* … */" comments and "--" comments to the end of
// their line skipped. An unclosed comment leaves nothing.
QStringView SinPreambulo(QStringView s) {
    for (;;) {
        s = s.trimmed();
        if (s.startsWith(u"/*")) {
            const qsizetype fin = s.indexOf(u"*/", 2);
            s = fin < 0 ? QStringView() : s.mid(fin + 2);
        } else if (s.startsWith(u"--")) {
            const qsizetype fin = s.indexOf(u'\n');
            s = fin < 0 ? QStringView() : s.mid(fin + 1);
        } else {
            return s;
        }
    }
}

// Whether the statement changes the database's structure or its rights: its first word, compared
// without regard to case, starts a definition (SET starts SET GENERATOR and SET STATISTICS); or it
// is a block that runs a text as a statement, which could be any of those.
bool CambiaEstructura(const QString& sentencia) {
    const QStringView resto = SinPreambulo(sentencia);
    qsizetype largo = 0;
    while (largo < resto.size() && resto.at(largo).isLetter())
        ++largo;
    const QStringView palabra = resto.left(largo);
    for (const char* definicion :
         {"CREATE", "ALTER", "DROP", "RECREATE", "GRANT", "REVOKE", "COMMENT", "DECLARE", "SET"})
        if (palabra.compare(QLatin1String(definicion), Qt::CaseInsensitive) == 0)
            return true;
    static const QRegularExpression kDinamica(QStringLiteral("EXECUTE\\s+STATEMENT"),
                                              QRegularExpression::CaseInsensitiveOption);
    // EXECUTE alone is no reason to refuse: "EXECUTE PROCEDURE P" passes, while "EXECUTE BLOCK AS
    // BEGIN EXECUTE STATEMENT ..." does not. The pattern accepts any run of blanks between its two
    // words, line breaks included.
    return palabra.compare(QLatin1String("EXECUTE"), Qt::CaseInsensitive) == 0 && kDinamica.match(resto).hasMatch();
}

// What stands behind an area number. Callers test consulta first and use tabla when it is null;
// AreaDe guarantees that at least one of them is set.
struct Area {
    data::Query* consulta = nullptr;
    data::ClientDataSet* tabla = nullptr;
};

// Resolves an area number on the company database or, with segunda, on the second one. The
// pointers are borrowed from the connections module, so a caller must not delete them.
Area AreaDe(TDatosC& datos, qint64 numero, bool segunda) {
    // The range is checked on the 64-bit number, before it is narrowed to int; otherwise a huge
    // number could wrap round into a valid area. Out of range becomes 0, and the error text still
    // shows the number the script gave.
    const int n = numero < 1 || numero > 10 ? 0 : static_cast<int>(numero);
    Area a{datos.ConsultaArea(n, segunda), datos.TablaArea(n, segunda)};
    if (!a.consulta && !a.tabla)
        throw script::RuntimeError(QStringLiteral("El área de trabajo %1 no existe").arg(numero));
    return a;
}

// Marked noreturn because callers go on to use area.tabla right after the test on consulta; that
// pointer is only sure to be set when this was not called. It throws db::Error, not the
// script::RuntimeError used for an area that does not exist.
[[noreturn]] void SoloLectura() {
    throw db::Error(QStringLiteral("Operación no permitida en una consulta de solo avance y solo lectura"));
}

// Reads a column of the current row. The name is looked up first, because a missing column comes
// back as a negative index that must not reach value.
QVariant CampoDe(const data::Rows& filas, const QString& campo) {
    const int c = filas.column(campo);
    if (c < 0)
        throw script::RuntimeError(QStringLiteral("No existe el campo ") + campo);
    return filas.value(c);
}

// The file of the folder whose name is the table's (with ".dbf" when the name has no extension),
// found without regard to case; the name as given when none matches.
QString ArchivoDbf(const QString& carpeta, const QString& tabla) {
    // The extension is added only when the name has no dot: "clientes" looks for "clientes.dbf"
    // and also finds "CLIENTES.DBF", while "clientes.old" is searched as it stands.
    QString nombre = tabla.trimmed();
    if (!nombre.contains(u'.'))
        nombre += QStringLiteral(".dbf");
    const QDir dir(carpeta);
    for (const QString& archivo : dir.entryList(QDir::Files))
        if (archivo.compare(nombre, Qt::CaseInsensitive) == 0)
            return dir.filePath(archivo);
    // Nothing matched, so the plain path is returned and the failure is left to whoever opens it,
    // with the name the script asked for in the path.
    return dir.filePath(nombre);
}

// The moves Next, Prior, First and Last over rows read whole, with the suffix of their family.
void MovimientosDe(TFuncionesScript& f, const QString& sufijo, std::function<data::Rows&(Args&)> filas) {
    const struct {
        const char* nombre;
        void (data::Rows::*metodo)();
    } movimientos[] = {{"Zarn_BD_Next", &data::Rows::next},
                       {"Zarn_BD_Prior", &data::Rows::prior},
                       {"Zarn_BD_First", &data::Rows::first},
                       {"Zarn_BD_Last", &data::Rows::last}};
    // The method pointer is copied into the body, since the array is local and is gone by the time
    // a script calls the function.
    for (const auto& m : movimientos)
        f.DefinirCuerpo(QLatin1String(m.nombre) + sufijo, [filas, metodo = m.metodo](Args& a) {
            (filas(a).*metodo)();
            return Value();
        });
}

} // namespace

// Only the reference is kept, so the global object has to outlive this one.
TFuncionesDatos::TFuncionesDatos(TGlobalC& global) : m_global(global) {}

// Opens Texto to other modules; the spreadsheet export uses it so that its text cells read the
// same as the values scripts get.
QString TFuncionesDatos::TextoCampo(const QVariant& valor) {
    return Texto(valor);
}

// Works on the company database only. Once the query case has been refused, tabla cannot be null,
// because AreaDe has already thrown for an area with neither.
data::ClientDataSet& TFuncionesDatos::TablaDe(TDatosC& datos, qint64 area) {
    const Area a = AreaDe(datos, area, false);
    if (a.consulta)
        SoloLectura();
    return *a.tabla;
}

QString TFuncionesDatos::Ubicacion(const TGlobalC& global, const QString& ruta) {
    // A server name is more than one character before the first colon (a drive letter is one).
    static const QRegularExpression conServidor(QStringLiteral("^([^:\\\\/]{2,}):(.*)$"));
    // Two or more characters are needed before the colon: "servidor:C:\datos\x.gdb" splits into
    // "servidor" and "C:\datos\x.gdb", and only the second part is mapped. "C:\datos\x.gdb" does
    // not match, since a single letter precedes its colon, and is mapped whole.
    const QRegularExpressionMatch m = conServidor.match(ruta.trimmed());
    if (m.hasMatch())
        return m.captured(1) + u':' + global.Rutas.Ruta(m.captured(2));
    return global.Rutas.Ruta(ruta.trimmed());
}

bool TFuncionesDatos::Conectar2(const QString& ruta) {
    if (ruta.trimmed().isEmpty())
        return false;
    TDatosC& datos = m_global.Datos();
    // The forward-only queries of the second database are closed before the connection they read
    // from. The pointers are used without a test, so areas 1 to 5 must have a query on the second
    // connection.
    for (int area = 1; area <= 5; ++area)
        datos.ConsultaArea(area, true)->close();
    // The connection is closed before its location changes. When the new one cannot be opened, the
    // former connection is therefore gone too, and the second database stays closed until a later
    // call succeeds.
    datos.BDAnterior.close();
    datos.BDAnterior.setLocation(Ubicacion(m_global, ruta));
    datos.BDAnterior.setCredentials(datos.Credenciales());
    try {
        datos.BDAnterior.open();
    } catch (const db::Error&) {
        interaction::service().warning(QStringLiteral("No se pudo conectar con ") + ruta);
        return false;
    }
    return true;
}

// The one way in for statements on the work areas of both databases. A refusal shows a message and
// returns normally: the script goes on, and the area keeps the rows it had before.
void TFuncionesDatos::Sql(int numero, const QString& texto, bool segunda) {
    // The whole text goes to upper case, quoted literals included, so a script that compares with
    // 'Lima' really asks for 'LIMA'.
    const QString sentencia = texto.toUpper();
    const Area a = AreaDe(m_global.Datos(), numero, segunda);
    // Tested before the kind of area is considered, so structure changes are refused in the query
    // areas as well, although these accept INSERT, UPDATE and DELETE.
    if (CambiaEstructura(sentencia)) {
        interaction::service().message(kEstructura);
        return;
    }
    if (a.consulta) {
        a.consulta->run(sentencia);
        return;
    }
    // Client dataset areas only take statements without a writing word. The test goes by
    // substring, so even a SELECT that reads a column called LASTUPDATE is turned away here,
    // though a query area would run it.
    if (TieneEscritura(sentencia)) {
        interaction::service().message(kEscrituraArea);
        return;
    }
    // The dataset is closed before its text changes and opened again to load the new rows;
    // whatever it showed until now is dropped even if the new statement fails.
    a.tabla->close();
    a.tabla->setCommandText(sentencia);
    a.tabla->open();
}

data::Rows& TFuncionesDatos::AreaOdbc(qint64 area) {
    // Scripts count the ODBC areas from 1 and the array from 0. This check is what keeps the index
    // below within the two elements.
    if (area != 1 && area != 2)
        throw script::RuntimeError(QStringLiteral("El área ODBC %1 no existe").arg(area));
    return m_odbcAreas[area - 1];
}

// The registered bodies keep a pointer to this object, so it must live as long as the library can
// call them.
void TFuncionesDatos::Definir(TFuncionesScript& f) {
    DefinirAreas(f);
    DefinirOdbc(f);
    DefinirDbf(f);
}

void TFuncionesDatos::DefinirAreas(TFuncionesScript& f) {
    TDatosC& datos = m_global.Datos();
    // One pass per database registers the same set of functions, the second with "2" at the end of
    // the name. Lockup and Conectar2 have no twin and are registered after the loop.
    for (const bool segunda : {false, true}) {
        const QString sufijo = segunda ? QStringLiteral("2") : QString();
        const auto nombre = [&sufijo](const char* base) -> QString { return QLatin1String(base) + sufijo; };
        f.DefinirCuerpo(nombre("Zarn_BD_sql"), [this, segunda](Args& a) {
            Sql(static_cast<int>(a[0].toInt()), a[1].toString(), segunda);
            return Value();
        });
        // The body holds the area's number, not its pointers: the lookup is done again on every
        // call, and a wrong number raises its error when the script runs.
        f.DefinirCuerpo(nombre("Zarn_BD_eof"), [&datos, segunda](Args& a) {
            const Area area = AreaDe(datos, a[0].toInt(), segunda);
            return Value(area.consulta ? area.consulta->eof() : area.tabla->eof());
        });
        f.DefinirCuerpo(nombre("Zarn_BD_Next"), [&datos, segunda](Args& a) {
            const Area area = AreaDe(datos, a[0].toInt(), segunda);
            area.consulta ? area.consulta->next() : area.tabla->next();
            return Value();
        });
        f.DefinirCuerpo(nombre("Zarn_BD_First"), [&datos, segunda](Args& a) {
            const Area area = AreaDe(datos, a[0].toInt(), segunda);
            area.consulta ? area.consulta->first() : area.tabla->first();
            return Value();
        });
        f.DefinirCuerpo(nombre("Zarn_BD_Last"), [&datos, segunda](Args& a) {
            const Area area = AreaDe(datos, a[0].toInt(), segunda);
            area.consulta ? area.consulta->last() : area.tabla->last();
            return Value();
        });
        f.DefinirCuerpo(nombre("Zarn_BD_Prior"), [&datos, segunda](Args& a) {
            const Area area = AreaDe(datos, a[0].toInt(), segunda);
            // A forward-only query cannot step back. Unlike the writing functions, which throw,
            // this one only shows a message: the script continues with the same current row.
            if (area.consulta)
                interaction::service().message(kPrior);
            else
                area.tabla->prior();
            return Value();
        });
        f.DefinirCuerpo(nombre("Zarn_BD_Campo"), [&datos, segunda](Args& a) {
            const Area area = AreaDe(datos, a[0].toInt(), segunda);
            const QString campo = a[1].toString();
            return Value(Texto(area.consulta ? area.consulta->value(campo) : area.tabla->value(campo.trimmed())));
        });
        f.DefinirCuerpo(nombre("Zarn_BD_CampoFloat"), [&datos, segunda](Args& a) {
            const Area area = AreaDe(datos, a[0].toInt(), segunda);
            const QString campo = a[1].toString();
            return Value(Real(area.consulta ? area.consulta->value(campo) : area.tabla->value(campo.trimmed())));
        });
        f.DefinirCuerpo(nombre("Zarn_BD_AsignaCampo"), [&datos, segunda](Args& a) {
            const Area area = AreaDe(datos, a[0].toInt(), segunda);
            if (area.consulta)
                SoloLectura();
            // The value is handed over as text whatever the type of the field, so turning it into
            // a number or a date is left to the dataset.
            area.tabla->setValue(a[1].toString().trimmed(), a[2].toString());
            return Value();
        });
        const struct {
            const char* base;
            void (data::ClientDataSet::*metodo)();
        } cambios[] = {{"Zarn_BD_Append", &data::ClientDataSet::append},
                       {"Zarn_BD_Insert", &data::ClientDataSet::insert},
                       {"Zarn_BD_Edit", &data::ClientDataSet::edit},
                       {"Zarn_BD_Post", &data::ClientDataSet::post}};
        for (const auto& c : cambios)
            f.DefinirCuerpo(nombre(c.base), [&datos, segunda, metodo = c.metodo](Args& a) {
                const Area area = AreaDe(datos, a[0].toInt(), segunda);
                if (area.consulta)
                    SoloLectura();
                (area.tabla->*metodo)();
                return Value();
            });
        // Locate on one, two or three fields: the twins on the second database are Locate12,
        // Locate22 and Locate32.
        for (int campos = 1; campos <= 3; ++campos) {
            // Mind the names: Locate2 searches two fields on the company database, and is not the
            // twin of Locate. The twin is Locate12, built from "Locate1" and the suffix "2", since
            // plain "Locate2" would clash with the two-field search.
            const QString base = campos == 1 && !segunda ? QStringLiteral("Zarn_BD_Locate")
                                 : campos == 1           ? QStringLiteral("Zarn_BD_Locate1")
                                                         : QStringLiteral("Zarn_BD_Locate%1").arg(campos);
            f.DefinirCuerpo(base + sufijo, [&datos, segunda, campos](Args& a) {
                const Area area = AreaDe(datos, a[0].toInt(), segunda);
                if (area.consulta)
                    SoloLectura();
                QVariantList valores;
                // The values follow the area and the field list, so they start at argument 2: with
                // three fields, arguments 2, 3 and 4 are read. They are compared as text, without
                // regard to case.
                for (int i = 0; i < campos; ++i)
                    valores << a[static_cast<std::size_t>(2 + i)].toString();
                return Value(area.tabla->locate(a[1].toString().trimmed(), valores, data::CaseInsensitive));
            });
        }
    }

    f.DefinirCuerpo(QStringLiteral("Zarn_BD_Lockup"), [this](Args& a) {
        // The last two arguments change places on the way: the script's fourth is passed third and
        // its third is passed last.
        return Value(m_global.BuscarCampo(a[0].toString(), a[1].toString(), a[3].toString(), a[2].toString()));
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_BD_Conectar2"), [this](Args& a) { return Value(Conectar2(a[0].toString())); });
}

void TFuncionesDatos::DefinirOdbc(TFuncionesScript& f) {
    // The ODBC source and its two areas.
    f.DefinirCuerpo(QStringLiteral("Zarn_BD_ConectarODBC"), [this](Args& a) {
        // A failed connection is an ordinary answer for the script, which gets false and decides
        // what to do; the text of the error is not shown.
        try {
            m_odbc.connect(a[0].toString(), a[1].toString(), a[2].toString());
            return Value(true);
        } catch (const odbc::Error&) {
            return Value(false);
        }
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_BD_CERRARODBC"), [this](Args&) {
        m_odbc.disconnect();
        // Both areas are emptied along with the connection, so no rows of the closed source can
        // still be read.
        m_odbcAreas[0] = m_odbcAreas[1] = data::Rows();
        return Value(true);
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_BD_SQLODBC"), [this](Args& a) {
        data::Rows& area = AreaOdbc(a[0].toInt());
        // The area is emptied before the query runs. If the select fails, a script that handles
        // the error finds no rows, rather than those of the previous query.
        area = data::Rows();
        try {
            area = m_odbc.select(a[1].toString().toUpper());
        } catch (const odbc::Error& e) {
            throw script::RuntimeError(e.message());
        }
        return Value();
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_BD_eofODBC"), [this](Args& a) { return Value(AreaOdbc(a[0].toInt()).eof()); });
    MovimientosDe(f, QStringLiteral("ODBC"), [this](Args& a) -> data::Rows& { return AreaOdbc(a[0].toInt()); });
    f.DefinirCuerpo(QStringLiteral("Zarn_BD_CampoODBC"),
                    [this](Args& a) { return Value(Texto(CampoDe(AreaOdbc(a[0].toInt()), a[1].toString()))); });
    f.DefinirCuerpo(QStringLiteral("Zarn_BD_CampoFloatODBC"),
                    [this](Args& a) { return Value(Real(CampoDe(AreaOdbc(a[0].toInt()), a[1].toString()))); });
}

void TFuncionesDatos::DefinirDbf(TFuncionesScript& f) {
    // A query over the dBase tables of a folder.
    f.DefinirCuerpo(QStringLiteral("Zarn_BD_SQLDBF"), [this](Args& a) {
        // Emptied first for the same reason as an ODBC area: a failing query must not leave the
        // earlier result in place.
        m_consultaDbf = data::Rows();
        try {
            m_consultaDbf = dbf::query(a[0].toString(), m_global.Rutas.Ruta(a[1].toString()));
        } catch (const dbf::Error& e) {
            throw script::RuntimeError(e.message());
        }
        return Value();
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_BD_eofDBF"), [this](Args&) { return Value(m_consultaDbf.eof()); });
    MovimientosDe(f, QStringLiteral("DBF"), [this](Args&) -> data::Rows& { return m_consultaDbf; });
    f.DefinirCuerpo(QStringLiteral("Zarn_BD_CampoDBF"),
                    [this](Args& a) { return Value(Texto(CampoDe(m_consultaDbf, a[0].toString()))); });

    // The one dBase table a script walks and appends to, written straight into its file.
    const auto dbfFallo = [](const dbf::Error& e) { return script::RuntimeError(e.message()); };
    f.DefinirCuerpo(QStringLiteral("Zarn_DBF_Tabla"), [this, dbfFallo](Args& a) {
        try {
            // There is a single table for all scripts, so opening one ends the use of the one
            // before. The folder is the second argument and is mapped to this machine before the
            // file is searched in it.
            m_tabla.close();
            m_tabla.open(ArchivoDbf(m_global.Rutas.Ruta(a[1].toString()), a[0].toString()), dbf::Mode::Read);
        } catch (const dbf::Error& e) {
            throw dbfFallo(e);
        }
        return Value();
    });
    // A table that is not open counts as being at its end, so a loop that runs until the end stops
    // at once.
    f.DefinirCuerpo(QStringLiteral("Zarn_DBF_Eof"),
                    [this](Args&) { return Value(!m_tabla.isOpen() || m_tabla.eof()); });
    const struct {
        const char* nombre;
        void (dbf::Table::*metodo)();
    } tabla[] = {{"Zarn_DBF_First", &dbf::Table::first},
                 {"Zarn_DBF_Next", &dbf::Table::next},
                 {"Zarn_DBF_Post", &dbf::Table::post},
                 {"Zarn_DBF_Cerrar", &dbf::Table::close}};
    for (const auto& t : tabla)
        f.DefinirCuerpo(QLatin1String(t.nombre), [this, dbfFallo, metodo = t.metodo](Args&) {
            try {
                (m_tabla.*metodo)();
            } catch (const dbf::Error& e) {
                throw dbfFallo(e);
            }
            return Value();
        });
    f.DefinirCuerpo(QStringLiteral("Zarn_DBF_Insert"), [this, dbfFallo](Args&) {
        try {
            // A table read so far is opened again to take new records.
            if (!m_tabla.isOpen())
                throw dbf::Error(QStringLiteral("La tabla dBase no está abierta"));
            // A table already opened for appending, or in the middle of an append, is left as it
            // is; only a table opened for reading is reopened, on the first insert. The path is
            // passed as a copy, so that open does not depend on a text belonging to the table it
            // is replacing.
            if (!m_tabla.isAppending() && m_tabla.mode() != dbf::Mode::Append)
                m_tabla.open(QString(m_tabla.path()), dbf::Mode::Append);
            m_tabla.append();
        } catch (const dbf::Error& e) {
            throw dbfFallo(e);
        }
        return Value();
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_DBF_AsignaCampo"), [this, dbfFallo](Args& a) {
        try {
            m_tabla.setText(a[0].toString(), a[1].toString());
        } catch (const dbf::Error& e) {
            throw dbfFallo(e);
        }
        return Value();
    });
}
