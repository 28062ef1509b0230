/*
 * Opens the company chosen in the company list and leaves its data in the shared TGlobalC.
 * TGlobalC::AbrirEmpresa reads the company's row, UAbrirEmpresa::AbrirEmpresa connects BDActual
 * and turns database errors into one message, and abrirConectada does the work in a fixed order:
 * pending transactions, asset patch, version check, log database, the other patches, ADMIN, state
 * fields, then the duplicate and backup checks. EmpresaNoAbierta carries the outcome back to the
 * caller. Settings such as GFECBASEOK and GFECULCOP remember between openings when a check or a
 * copy last succeeded. Reconnecting goes through the same connection step but skips the patches
 * and the checks.
 */
#include "app/U_AbrirEmpresa.h"

#include "app/U_CopiaComprimida.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "schema/Structure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <optional>
#include <stdexcept>

namespace {

// Shared by the opening and the reconnection. It ends in a blank line because each of them appends
// its own question to it.
const QString PreguntaVersion =
    QStringLiteral("La versión actual de la Base de Datos no corresponde con la del programa.\nDebe Actualizar Base de "
                   "Datos por el Módulo de Administración.\n\n");

// Turns the exception for text that is no date into an empty optional, so that a badly written
// setting does not stop an opening. Other exceptions still pass through.
std::optional<QDate> fecha(const QString& texto) {
    try {
        return TLib::FechaDeTexto(texto);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// Whole days from the date written in the setting to today; `defecto` when the setting is empty,
// 1 when it holds no date.
qint64 diasDesde(const QString& texto, const QDate& hoy, const QString& defecto) {
    // A date ten days back gives 10, today gives 0 and tomorrow gives -1, so a setting ahead of
    // the clock counts as not yet due wherever the result is compared with a positive limit.
    const std::optional<QDate> dia = fecha(texto.isEmpty() ? defecto : texto);
    return dia ? dia->daysTo(hoy) : 1;
}

// Reads a numeric setting: " 30 " gives 30, while an empty text or "abc" gives `defecto`. Zero and
// negative numbers are valid and are returned as written.
int enteroO(const QString& texto, int defecto) {
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? valor : defecto;
}

// The database file name of a location (after its last "/"), with a final ".GDB" in any case removed.
QString nombreBase(const QString& ubicacion) {
    // Without a "/" lastIndexOf gives -1, so mid starts at 0 and keeps the whole text.
    // "srv:/datos/UNO.gdb" ends as "UNO".
    QString nombre = ubicacion.mid(ubicacion.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    if (nombre.endsWith(QStringLiteral(".GDB"), Qt::CaseInsensitive))
        nombre.chop(4);
    return nombre;
}

// Connects the company database; false after its message.
bool conectarEmpresa(TGlobalC& global, const TEmpresaActual& empresa) {
    db::Attachment& base = global.Datos().BDActual;
    base.close();
    // UbicacionEmpresa may also write global.Servidor, so it has to run before the failure message
    // below, which names that server.
    base.setLocation(UAbrirEmpresa::UbicacionEmpresa(global, empresa));
    try {
        base.open();
        return true;
    } catch (const db::Error&) {
        interaction::service().warning(QStringLiteral("No se puede Conectar a ") + global.Servidor + QLatin1Char(':') +
                                       empresa.Archivo);
        return false;
    }
}

// The quiet counterpart of conectarEmpresa: it shows no message, because abrirConectada may still
// repair a missing log and try a second time before it warns.
bool conectar(db::Attachment& base, const QString& ubicacion) {
    base.close();
    base.setLocation(ubicacion);
    try {
        base.open();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

} // namespace

namespace UAbrirEmpresa {

void ResolverLimbo(db::Attachment& base) {
    QStringList pendientes;
    try {
        pendientes = db::Services::recoverLimbo(base).unresolved;
    } catch (const db::Error& e) {
        // A failure of the recovery itself joins the list as one more entry, so it is reported in
        // the same warning and the opening goes on.
        pendientes << e.message();
    }
    if (pendientes.isEmpty())
        return;
    interaction::service().warning(
        QStringLiteral("No se pudieron resolver las transacciones que una operación interrumpida dejó pendientes en la "
                       "Base de Datos ") +
        base.location() +
        QStringLiteral(". Sus registros siguen bloqueados hasta que se resuelvan; los documentos que los usen no "
                       "podrán asentarse.\n\n") +
        pendientes.join(u'\n'));
}

std::optional<TEmpresaActual> LeerEmpresa(TGlobalC& global, const QString& codigo) {
    db::Statement q(
        global.Datos().BDAdmin,
        QStringLiteral("SELECT EMPRESAID, CODIGO, NOMBRE, NIT, ULTPERIODO, ANOFIS, ARCHIVO, RUTALOGO, ULTSUC "
                       "FROM EMPRESAS WHERE TRIM(CODIGO) = ?"));
    // Trimmed here as the column is in the query, so blanks on either side do not prevent a match.
    q.bind(codigo.trimmed());
    q.execute();
    std::optional<TEmpresaActual> empresa;
    // The values go in by position: the order of the SELECT's columns, the indexes here and the
    // fields of TEmpresaActual must agree, so a change to one means changing all three. A null
    // ULTSUC becomes 0, which the opening later takes as branch 1.
    if (q.next())
        empresa = TEmpresaActual{q.asString(0), q.asString(1), q.asString(2),
                                 q.asString(3), q.asString(4), q.asString(5),
                                 q.asString(6), q.asString(7), q.isNull(8) ? 0 : q.asInt(8)};
    q.close();
    return empresa;
}

QString UbicacionEmpresa(TGlobalC& global, const TEmpresaActual& empresa) {
    const QString archivo = global.Rutas.Ruta(empresa.Archivo);
    // The installation's own server takes precedence over the company's RutaLogo. With Servidor
    // "srv" and the file "/datos/UNO.gdb" the result is "srv:/datos/UNO.gdb"; with no server it is
    // the bare path.
    if (global.ServidorPredeterminado)
        return global.Servidor.isEmpty() ? archivo : global.Servidor + QLatin1Char(':') + archivo;
    if (empresa.RutaLogo.isEmpty())
        return archivo;
    // A side effect callers rely on: the company's own server becomes the current one, and
    // conectarEmpresa shows it when the connection fails.
    global.Servidor = empresa.RutaLogo;
    return empresa.RutaLogo + QLatin1Char(':') + archivo;
}

// The opening of a connected company; a database error reaches the caller.
static void abrirConectada(TGlobalC& global, const TEmpresaActual& empresa);

void AbrirEmpresa(TGlobalC& global, const TEmpresaActual& empresa) {
    // conectarEmpresa has already shown its warning, so nothing is added here.
    if (!conectarEmpresa(global, empresa))
        return;
    try {
        abrirConectada(global, empresa);
    } catch (const db::Error& e) {
        // One message, and the company left closed.
        global.AnotarAdvertencia(e.engineText());
        // An update conflict or a repeated key at this point means that another connection is
        // writing the same rows, as when two users open one company together, so the user is asked
        // to retry. Other errors show their own text.
        interaction::service().warning(
            e.isUpdateConflict() || e.isUniqueViolation()
                ? QStringLiteral("Otro usuario está abriendo la empresa o modificando su configuración en este "
                                 "momento. La empresa no se abrió; inténtelo de nuevo en unos momentos.")
                : QStringLiteral("No se pudo abrir la empresa ") + empresa.Nombre.trimmed() + QStringLiteral(".\n\n") +
                      e.message());
        // Set again here because the error may come from the last checks, after abrirConectada had
        // already marked the company as open.
        global.EmpresaNoAbierta = true;
        global.Datos().BDLog.close();
        global.Datos().BDActual.close();
    }
}

static void abrirConectada(TGlobalC& global, const TEmpresaActual& empresa) {
    interaction::Service& ui = interaction::service();
    TDatosC& datos = global.Datos();
    // Before anything reads rows that an interrupted posting left locked.
    ResolverLimbo(datos.BDActual);
    // Must come before VerificarVersion: when the patch succeeds it stores the new version, so the
    // company is then compared with its updated number and the user is not asked about a
    // difference just removed.
    ActualizarTablasActivos(global);
    // VerificarVersion stands first so that it also runs in console mode, where it may store a
    // missing version. The console then goes on without a question even when the versions differ.
    if (!VerificarVersion(global) && !global.ModoConsola &&
        !ui.warningYesNo(PreguntaVersion + QStringLiteral(" Desea sin embargo Abrir la Empresa?"))) {
        global.EmpresaNoAbierta = true;
        return;
    }
    // Read back from the connection, after the server was joined to the path. The log's path is
    // derived from it and it is kept below as RutaEmpresa.
    const QString ubicacion = datos.BDActual.location();
    const QString log = TRutas::RutaLog(ubicacion);
    // Up to two attempts. Between them the console may create the log from its template; outside
    // the console the second attempt is a plain retry.
    if (!conectar(datos.BDLog, log)) {
        if (global.ModoConsola)
            CrearLogDesdePlantilla(global);
        if (!conectar(datos.BDLog, log)) {
            ui.warning(QStringLiteral("No se puede conectar la Base de LOG ") + log);
            return;
        }
    }
    // Caught here and not in AbrirEmpresa, whose handler would close the company: a failure in
    // this step is only worth a warning, and the opening continues.
    try {
        schema::upgradeAtOpening(datos.BDActual, datos.BDLog);
    } catch (const db::Error& e) {
        ui.warning(QStringLiteral("No se pudo ampliar la columna CLAVE de la tabla USUARIOS a 255 caracteres; las "
                                  "contraseñas no podrán guardarse en su forma protegida hasta corregirlo.\n\n") +
                   e.message());
    }
    // These four patches each catch their own database errors, so a table in use holds back its
    // own patch and not the following ones. CrearUsuarioAdmin catches none, and an error there
    // ends the opening.
    ActualizarTablasDocumentos(global);
    ActualizarTablasOperaciones(global);
    ActualizarTablasCompras(global);
    ActualizarTablasIntercambio(global);
    AgregarCodigosUnicos(global);
    CrearUsuarioAdmin(global);
    // From here the company counts as open; TGlobalC::AbrirEmpresa reads this flag to decide
    // whether to close the company list.
    global.EmpresaNoAbierta = false;

    // A blank period becomes "00". In the next line a blank or non-numeric fiscal year becomes 0,
    // which is what toInt gives on failure.
    global.MesTrabajo = empresa.UltPeriodo.trimmed().isEmpty() ? QStringLiteral("00") : empresa.UltPeriodo.trimmed();
    global.AnoFiscal = empresa.AnoFis.trimmed().toInt();
    global.EmpresaNombre = empresa.Nombre;
    global.EmpresaId = empresa.EmpresaId;
    global.EmpresaNit = empresa.Nit;
    global.Sucursal = empresa.UltSuc == 0 ? 1 : empresa.UltSuc;
    global.RutaEmpresa = ubicacion;

    // Taken once so that both checks count from the same day. They run after the fields above
    // because RevisarCopias builds its default date from AnoFiscal.
    const QDate hoy = global.Reloj.Hoy();
    RevisarTerceros(global, hoy);
    RevisarCopias(global, hoy);
}

void ReconectarEmpresa(TGlobalC& global, const TEmpresaActual& empresa) {
    // Does nothing on an open connection, so callers need not test it first. The patches, the log
    // connection and the state fields of a full opening are not repeated.
    if (global.Datos().BDActual.isOpen())
        return;
    if (!conectarEmpresa(global, empresa))
        return;
    // Here console mode is tested first, unlike in the opening, so the console does not read the
    // version file at all when it reconnects.
    if (!global.ModoConsola && !VerificarVersion(global) &&
        !interaction::service().warningYesNo(PreguntaVersion + QStringLiteral("Desea sin embargo Abrir la Empresa?"),
                                             interaction::Button::No))
        global.EmpresaNoAbierta = true;
}

bool VerificarVersion(TGlobalC& global) {
    const QString nombre = QStringLiteral("TABLASBIENOR.inf");
    QFile archivo(TRutas::Unir(global.Rutas.Instalacion(), nombre));
    // A missing version file gives its own message and then counts as a different version, so
    // outside the console the caller still asks whether to continue.
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        interaction::service().error(QStringLiteral("No se encontró el archivo ") + nombre);
        return false;
    }
    QTextStream lector(&archivo);
    const QString marca = QStringLiteral("VERSION=");
    while (!lector.atEnd()) {
        // Trimmed and put in capitals so that the mark is found however it was typed: " version= 7
        // " yields "7". A blank before the "=" makes the line go unrecognised.
        const QString linea = lector.readLine().trimmed().toUpper();
        if (!linea.startsWith(marca))
            continue;
        const QString version = linea.mid(marca.size()).trimmed();
        global.VersionTablas = version;
        QString guardada = global.LeeVariable(QStringLiteral("VERSION"));
        // A company without a stored version takes the file's, and the comparison below then
        // passes.
        if (guardada.isEmpty()) {
            global.GrabaVariable(QStringLiteral("VERSION"), version);
            guardada = version;
        }
        // The loop goes on after a match, so with several version lines each one must agree, and
        // VersionTablas keeps the last one read.
        if (guardada != version)
            return false;
    }
    return true;
}

void ActualizarTablasActivos(TGlobalC& global) {
    // The structures this patch starts from: older ones differ in more than the asset tables. The
    // purchase document tables of the later one are brought up by ActualizarTablasCompras.
    const QString guardada = global.LeeVariable(QStringLiteral("VERSION"));
    // Any other version, the present one included, leaves at once, so the patch stops running once
    // it has succeeded.
    if (guardada != u"20261215" && guardada != u"20261216")
        return;
    try {
        schema::upgradeTables(global.Datos().BDActual, schema::builtInScript(schema::Database::Company),
                              {QStringLiteral("MATERIAL"), QStringLiteral("MATERIALSELF"), QStringLiteral("HOJAVIDA"),
                               QStringLiteral("SALAJUSTES"), QStringLiteral("SALAJUSTESNIIF"),
                               QStringLiteral("IMPUTACI")});
    } catch (const db::Error&) {
        return; // tried again at the next opening
    }
    // Reached only when upgradeTables did not throw. Storing the version earlier would make the
    // next opening skip a patch that was refused.
    global.GrabaVariable(QStringLiteral("VERSION"), schema::structureVersion());
}

void AgregarCodigosUnicos(TGlobalC& global) {
    QStringList repetidos;
    for (const schema::UniqueIndex& indice : schema::uniqueIndexes(schema::builtInScript(schema::Database::Company))) {
        // Other unique indexes of the built-in script are passed over; the prefix selects those
        // created here.
        if (!indice.name.startsWith(u"UNQ_"))
            continue;
        // One try for each index, so a table in use does not keep the remaining indexes from being
        // created.
        try {
            // Each repeated key adds one line, such as "Tabla X, CODIGO 05: 3 registros"; an index
            // on several columns joins their names and values with commas.
            for (const schema::RepeatedKey& r : schema::addUniqueIndex(global.Datos().BDActual, indice))
                repetidos << QStringLiteral("Tabla %1, %2 %3: %4 registros")
                                 .arg(indice.table, indice.columns.join(u','), r.values.join(u','))
                                 .arg(r.rows);
        } catch (const db::Error&) {
            // Refused for now (the table in use by another connection): tried again at the next opening.
        }
    }
    if (!repetidos.isEmpty())
        interaction::service().warning(
            QStringLiteral("ADVERTENCIA!!!\n\nLa Base de Datos tiene Códigos Repetidos:\n\n") + repetidos.join(u'\n') +
            QStringLiteral("\n\nNo se borró ningún registro. Corrija los códigos repetidos para que el sistema "
                           "no acepte más repeticiones."));
}

// No version is tested or stored here, unlike in ActualizarTablasActivos, so the tables are looked
// at on each opening. That is what lets a refused step be tried again.
void ActualizarTablasDocumentos(TGlobalC& global) {
    try {
        schema::upgradeTables(global.Datos().BDActual, schema::builtInScript(schema::Database::Company),
                              {QStringLiteral("TRANSA"), QStringLiteral("DETRANSA"), QStringLiteral("DEENTRADAACTCOMP"),
                               QStringLiteral("TRANSASELF"), QStringLiteral("HOJAVIDA"),
                               QStringLiteral("DETRANSASALDOS")});
    } catch (const db::Error&) {
        // Refused for now (a table in use by another connection): tried again at the next opening.
    }
}

void ActualizarTablasIntercambio(TGlobalC& global) {
    try {
        schema::upgradeTables(global.Datos().BDActual, schema::builtInScript(schema::Database::Company),
                              {QStringLiteral("PLANCUENTAS"), QStringLiteral("PLANCUENTASSELF"),
                               QStringLiteral("TERCEROSSELF"), QStringLiteral("TEMPORAL")});
    } catch (const db::Error&) {
        // Refused while a table is in use by another connection: tried again at the next opening.
    }
}

// All four tables go in one call under one try, so an error from the call ends this patch as a
// whole while the opening goes on with the next one.
void ActualizarTablasOperaciones(TGlobalC& global) {
    try {
        schema::upgradeTables(global.Datos().BDActual, schema::builtInScript(schema::Database::Company),
                              {QStringLiteral("FISICO"), QStringLiteral("DEFISICO"), QStringLiteral("MANTENIMIENTO"),
                               QStringLiteral("DEMANTENIMIENTO")});
    } catch (const db::Error&) {
        // Refused for now (a table in use by another connection): tried again at the next opening.
    }
}

namespace {

// A system row of the purchase catalogues: its table, id column, generator and the other values.
struct TFilaSistemaCompras {
    const char* tabla;
    const char* id;
    const char* generador;
    // The column list without the id, which AgregarFilaSistema puts in front with the value 1. It
    // must match `valores` in number and order.
    const char* columnas;
    // SQL text pasted as it stands into a SELECT, so it may hold subqueries as well as literals.
    // In the article's row the MIN subqueries give null when the group has no code '00', where a
    // missing row would otherwise be hard to tell.
    const char* valores;
};

// Ids 1 of the rates and the line come first: the article "00" refers to them.
const TFilaSistemaCompras kFilasSistemaCompras[] = {
    {.tabla = "LINEAMAT",
     .id = "LINEAMATID",
     .generador = "LINEAMATID_GEN",
     .columnas = "CODIGO, DESCRIP",
     .valores = "'00', 'SISTEMA'"},
    {.tabla = "TIPOIVA",
     .id = "TIPOIVAID",
     .generador = "TIPOIVAID_GEN",
     .columnas = "CODIGO, PORCIVA",
     .valores = "'00', 0"},
    {.tabla = "TIPOICO",
     .id = "TIPOICOID",
     .generador = "TIPOICOID_GEN",
     .columnas = "CODIGO, PORCICO",
     .valores = "'00', 0"},
    {.tabla = "MATERIALCOM",
     .id = "MATID",
     .generador = "MATIDCOM_GEN",
     .columnas = "CODIGO, DESCRIP, GRUPMATID, GCMATID, TIPOIVAID, TIPOICOID, LINEAMATID, FACTOR, INACTIVO",
     .valores = "'00', 'SISTEMA', (SELECT MIN(GRUPMATID) FROM GRUPMAT WHERE CODIGO = '00'), "
                "(SELECT MIN(GCMATID) FROM GCMAT WHERE CODIGO = '00'), 1, 1, 1, 1, 'N'"},
};

// The row with id 1, when no row holds that id or the code "00"; the generator moved past it, so that the next
// row the database numbers does not take it.
void AgregarFilaSistema(db::Attachment& base, const TFilaSistemaCompras& f) {
    const QString tabla = QString::fromLatin1(f.tabla), id = QString::fromLatin1(f.id);
    db::Transaction tr(base);
    // RDB$DATABASE holds one row, so the SELECT yields one row or none and the insert is
    // conditional without a separate query. For TIPOIVA it reads INSERT INTO TIPOIVA(TIPOIVAID,
    // CODIGO, PORCIVA) SELECT 1, '00', 0, followed by the NOT EXISTS test.
    db::Statement alta(base, QStringLiteral("INSERT INTO ") + tabla + u'(' + id + QStringLiteral(", ") +
                                 QString::fromLatin1(f.columnas) + QStringLiteral(") SELECT 1, ") +
                                 QString::fromLatin1(f.valores) +
                                 QStringLiteral(" FROM RDB$DATABASE WHERE NOT EXISTS "
                                                "(SELECT 1 FROM ") +
                                 tabla + QStringLiteral(" WHERE ") + id + QStringLiteral(" = 1 OR CODIGO = '00')"));
    alta.execute(tr);
    // GEN_ID with an increment of 0 reads the generator's value without advancing it.
    db::Statement generador(base, QStringLiteral("SELECT GEN_ID(") + QString::fromLatin1(f.generador) +
                                      QStringLiteral(", 0) FROM RDB$DATABASE"));
    generador.execute(tr);
    // A generator at 0 would hand out 1 next, so it is moved to 1 and the next id is 2. One
    // already at 57 is left alone, since moving it back would repeat ids in use.
    const bool atras = generador.next() && generador.asInt64(0) < 1;
    generador.close();
    if (atras) {
        db::Statement mover(base, QStringLiteral("SET GENERATOR ") + QString::fromLatin1(f.generador) +
                                      QStringLiteral(" TO 1"));
        mover.execute(tr);
    }
    tr.commit();
}

} // namespace

void ActualizarTablasCompras(TGlobalC& global) {
    try {
        schema::upgradeTables(global.Datos().BDActual, schema::builtInScript(schema::Database::Company),
                              {QStringLiteral("SUCURSAL"), QStringLiteral("KARDEX"), QStringLiteral("KARDEXSELF"),
                               QStringLiteral("DEKARDEX"), QStringLiteral("DEKARDEXSELF"), QStringLiteral("DEKARDEXFP"),
                               QStringLiteral("DEKARDEXDTO"), QStringLiteral("DEKARDEXACT"),
                               QStringLiteral("DEKARDEXACTCOMP")});
        // Runs in the array's order within the same try: an error in a line or rate row leaves the
        // loop, so the article that refers to them is not attempted.
        for (const TFilaSistemaCompras& fila : kFilasSistemaCompras)
            AgregarFilaSistema(global.Datos().BDActual, fila);
    } catch (const db::Error&) {
        // Refused for now (a table in use by another connection): tried again at the next opening.
    }
}

void CrearUsuarioAdmin(TGlobalC& global) {
    db::Attachment& base = global.Datos().BDActual;
    if (base.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE NOMBRE = 'ADMIN'")).toInt() != 0)
        return;
    db::Transaction tr(base);
    db::Statement alta(base, QStringLiteral("INSERT INTO USUARIOS (NOMBRE, DESCRIPCION) "
                                            "VALUES ('ADMIN', 'ADMINISTRADOR DEL SISTEMA') RETURNING USUID"));
    // RETURNING hands back the id the database gave the new user; it is needed for the rights
    // below.
    alta.execute(tr);
    const int usuid = alta.asInt(0);
    // A single statement copies all the rows of OPERACION, with the user's id as a constant first
    // column.
    db::Statement derechos(base,
                           QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) SELECT ?, CODIGO FROM OPERACION"));
    derechos.bind(usuid);
    derechos.execute(tr);
    // The user and the rights are committed together. If the user were committed alone and the
    // rights then failed, the count above would find ADMIN next time and the rights would not be
    // added.
    tr.commit();
    global.GrabaVariable(QStringLiteral("GUSUNUEVOADMIN"), QStringLiteral("S"));
}

void CrearLogDesdePlantilla(TGlobalC& global) {
    const QString ubicacion = global.Datos().BDActual.location();
    // Drops the server: "srv:/datos/UNO.gdb" becomes "/datos/UNO.gdb", and a text without a colon
    // stays whole. The checks that follow look at files as this machine sees them.
    const QString base = ubicacion.mid(ubicacion.lastIndexOf(QLatin1Char(':')) + 1).trimmed();
    const QString log = TRutas::RutaLog(base);
    // An existing log is left untouched, and no log is made for a company file that cannot be
    // found from here.
    if (!QFileInfo::exists(base) || QFileInfo::exists(log))
        return;
    if (!db::Services(QString(), global.Datos().Credenciales())
             .copyDatabase(TRutas::Unir(global.Rutas.Instalacion(), QStringLiteral("ZARNLOG.gdb")), log))
        interaction::service().error(QStringLiteral("No se pudo Copiar el Archivo Guia ZARNLOG.gdb como ") + log +
                                     QStringLiteral(".\n\nVerifique que el Archivo guia exista en la Carpeta Corvana ó "
                                                    "que la carpeta donde se encuentre el archivo de la empresa tenga "
                                                    "acceso de Escritura"));
}

void RevisarTerceros(TGlobalC& global, const QDate& hoy) {
    const QString ultima = global.LeeVariable(QStringLiteral("GFECBASEOK"));
    // No stored date counts as 9 days, which simply means due, and an unreadable one counts as 1.
    // Only a check passed today, or a date ahead of the clock, skips the query.
    const qint64 dias = ultima.isEmpty() ? 9 : diasDesde(ultima, hoy, ultima);
    if (dias <= 0)
        return;
    QString nit;
    bool fallo = false;
    try {
        interaction::ProgressRun progreso(QStringLiteral("Chequeando Inconsistencias...."),
                                          QStringLiteral("Un momento por favor..."), 5);
        db::Statement q(global.Datos().BDActual,
                        QStringLiteral("SELECT COUNT(TERID), NIT FROM TERCEROS GROUP BY NIT HAVING COUNT(TERID) > 1"));
        q.execute();
        progreso.step();
        // One repeated NIT is enough for the warning, so only the first group is read.
        if (q.next())
            nit = q.asString(1);
        q.close();
    } catch (const db::Error&) {
        // A query that fails is treated like a repeated code: the user gets the same warning.
        fallo = true;
    }
    if (fallo || !nit.isEmpty()) {
        interaction::service().warning(
            QStringLiteral("ADVERTENCIA!!!\n\nLa Base de Datos presenta Inconsistencias en la "
                           "Información.\nSe hace necesario Optimizarla Inmediatamente para "
                           "evitar perdida de información"));
        // Leaves before the date is stored, so the check runs and warns again on each opening
        // until it passes.
        return;
    }
    global.GrabaVariable(QStringLiteral("GFECBASEOK"), TLib::TextoFecha(hoy));
}

void RevisarCopias(TGlobalC& global, const QDate& hoy) {
    interaction::Service& ui = interaction::service();
    const QString ultima = global.LeeVariable(QStringLiteral("GFECULCOP"));
    // A company with no recorded copy counts its days from the first of January of its fiscal
    // year.
    const QString porDefecto = QStringLiteral("01/01/") + QString::number(global.AnoFiscal);
    const qint64 dias = diasDesde(ultima, hoy, porDefecto);
    // With GDIASADV unset the limit is 1: a copy made today gives 0 days and no reminder, one made
    // yesterday gives 1 and brings it up.
    if (dias >= enteroO(global.LeeVariable(QStringLiteral("GDIASADV")), 1)) {
        const std::optional<QDate> dia = fecha(ultima.isEmpty() ? porDefecto : ultima);
        ui.warning(QStringLiteral("Recuerde Hacer copia de seguridad!!!") +
                   (dia ? QStringLiteral("\nUltima Copia ") + TLib::FechaLetras(*dia) : QString()));
    }
    QString tipo = global.LeeVariable(QStringLiteral("GTIPOBACKUP"));
    if (tipo.isEmpty()) {
        tipo = QStringLiteral("G");
        global.GrabaVariable(QStringLiteral("GTIPOBACKUP"), tipo);
    }
    global.TipoBackup = tipo;
    // Without a number in GDIASCOPAU the automatic copy waits until 999 days have passed since the
    // last one.
    if (dias < enteroO(global.LeeVariable(QStringLiteral("GDIASCOPAU")), 999))
        return;
    // "G" prepares a .GBK through the backup window; any other value writes the .ZIP directly.
    if (tipo == QStringLiteral("G"))
        PrepararCopiaAutomatica(global, global.LeeVariable(QStringLiteral("GRUTACOPIAS")));
    else
        CopiaComprimida(global);
}

bool CopiaComprimida(TGlobalC& global) {
    interaction::Service& ui = interaction::service();
    TDatosC& datos = global.Datos();
    const QStringList carpetas = UCopiaComprimida::Carpetas(global);
    const QString rutaCopias = global.LeeVariable(QStringLiteral("GRUTACOPIAS"));
    const QString destino = global.Rutas.Copias(rutaCopias);
    // A folder named in the settings must already exist and is not created. The mkpath below
    // therefore creates something only when the setting is empty and the default folder is used.
    if (!rutaCopias.isEmpty() && !QFileInfo(destino).isDir()) {
        ui.warning(QStringLiteral("No se puede Sacar Copia Automática. \nNo existe la Carpeta ") + rutaCopias);
        return false;
    }
    if (!QDir().mkpath(destino)) {
        ui.warning(QStringLiteral("No se pudo crear la Carpeta ") + destino);
        return false;
    }
    const QString ubicacion = datos.BDActual.location();
    const QString base = ubicacion.mid(ubicacion.lastIndexOf(QLatin1Char(':')) + 1);
    const QString log = TRutas::RutaLog(base);
    // The clock is read once so that the day and the hour in the name belong together. For "UNO"
    // at five past two in the afternoon the name ends in "-1405.ZIP". The name is joined straight
    // to `destino`, which must end in a separator.
    const QDateTime ahora = global.Reloj.Ahora();
    const QString nombre = destino + QStringLiteral("Copia Aut. ") + nombreBase(base) + QLatin1Char('-') +
                           ahora.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
                           ahora.toString(QStringLiteral("HHmm")) + QStringLiteral(".ZIP");

    const UCopiaComprimida::TResultado r =
        UCopiaComprimida::Escribir(datos.BDActual, nombre, {.base = base, .log = log, .carpetas = carpetas});
    if (!r.baseCopiada) {
        ui.warning(QStringLiteral("No se pudo Sacar copia de ") + base + QStringLiteral(" a ") + nombre +
                   QStringLiteral("\n\nDebe Compartir la Carpeta Donde se encuentre la Base de Datos o Verificar "
                                  "que ningun usuario este trabajando. "));
        return false;
    }
    // A missing log does not return at once: AvisarNoEscrita still has to receive the result, and
    // r.hecha decides what is stored and returned.
    if (!r.logCopiado)
        ui.error(QStringLiteral("No se pudo Sacar copia de ") + log + QStringLiteral(" a ") + nombre +
                 QStringLiteral("\n\nDebe Compartir la Carpeta Donde se encuentre la Base de LOG o Verificar "
                                "que ningun usuario este trabajando. "));
    // A copy without one of its files is not written at all.
    UCopiaComprimida::AvisarNoEscrita(r, nombre, base);
    // The date moves only when the archive was made, so after a failure the reminder and the
    // automatic copy remain due.
    if (r.hecha)
        global.GrabaVariable(QStringLiteral("GFECULCOP"), TLib::TextoFecha(global.Reloj.Hoy()));
    return r.hecha;
}

void PrepararCopiaAutomatica(TGlobalC& global, const QString& carpeta) {
    global.CopiaAutomatica = true;
    if (carpeta.isEmpty()) {
        interaction::service().warning(
            QStringLiteral("No se pudo realizar la copia automática debe especificar la ruta "
                           "donde se almacenara en Administración Log-Configuración "));
        return;
    }
    const QString ubicacion = global.Datos().BDActual.location();
    const QDateTime ahora = global.Reloj.Ahora();
    // Cuts at the first colon, so whatever follows the server is kept whole even if it contains
    // another colon.
    global.OrigenCopia = ubicacion.mid(ubicacion.indexOf(QLatin1Char(':')) + 1);
    global.DestinoCopia = global.Rutas.Copias(carpeta) + QStringLiteral("Copia Aut. ") + nombreBase(ubicacion) +
                          QLatin1Char('-') + ahora.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
                          ahora.toString(QStringLiteral("HHmm")) + QStringLiteral(".GBK");
    // The window is asked for by name alone, so the source, the destination and the automatic mark
    // must already be in `global`. Nothing here records GFECULCOP, unlike CopiaComprimida.
    interaction::service().showModal(QStringLiteral("TLogBackupRestore"));
}

} // namespace UAbrirEmpresa

void TGlobalC::AbrirEmpresa() {
    data::ClientDataSet& empresas = m_datos.TEmpresas;
    // Without an open list and a current row there is no company to read.
    if (!empresas.isActive() || empresas.isEmpty())
        return;
    const QString codigo = empresas.value(u"CODIGO").toString().trimmed();
    // The row is read again from the administration database instead of being taken from the list,
    // so a company deleted meanwhile ends here with nothing changed.
    const std::optional<TEmpresaActual> empresa = UAbrirEmpresa::LeerEmpresa(*this, codigo);
    if (!empresa)
        return;
    // The company chosen is the one proposed next time, and the one the backup window reconnects.
    GrabaVariableAdmin(QStringLiteral("ULTEMP"), codigo);
    UAbrirEmpresa::AbrirEmpresa(*this, *empresa);
    // The list is closed only when the flag says a company is open; after a refusal it stays
    // available for another choice.
    if (!EmpresaNoAbierta)
        empresas.close();
}

void TGlobalC::ReconectarEmpresa() {
    // ULTEMP was stored by AbrirEmpresa above before it tried to connect. If no company has that
    // code, nothing is done and no message is shown.
    if (const std::optional<TEmpresaActual> empresa =
            UAbrirEmpresa::LeerEmpresa(*this, LeeVariableAdmin(QStringLiteral("ULTEMP"))))
        UAbrirEmpresa::ReconectarEmpresa(*this, *empresa);
}
