/*
 * Runs the optimization of the company database as one chain of steps that stops at the first
 * failure. Optimizar catches database errors around ejecutar, which asks for the options, checks
 * the data, prepares a temporary database and then validates, rebuilds and updates as chosen. The
 * rebuild is done by TReconstruccion in a separate file, and only intercambiar puts that file in
 * the company's place, after a copy of the old one. RegistrosLog and DepurarLog serve the trimming
 * of the audit log and do not depend on the rest of the run.
 */
#include "console/U_Optimizacion.h"

#include "app/U_AbrirEmpresa.h"
#include "app/U_ArchivoTexto.h"
#include "app/U_CopiaComprimida.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Rutas.h"
#include "console/U_ActualizarBD.h"
#include "console/U_Copias.h"
#include "platform/db/Attachment.h"
#include "platform/db/Attachments.h"
#include "platform/db/Error.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/files/ReplaceFile.h"
#include "platform/interaction/Service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace {

const QString kUnMomento = QStringLiteral("Un momento por favor...");

// The place of the database files as the messages name it: the server's share when the
// administrative functions run from terminals, else the drive of the company database's path.
QString lugar(const TGlobalC& global) {
    // A server named LOCALHOST, in any case, counts as this machine, so the drive is named even
    // when terminals are allowed.
    if (global.AdminTerminal && global.Servidor.compare(QStringLiteral("LOCALHOST"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("\\\\") + global.Servidor;
    const QString ruta = global.RutaEmpresa.isEmpty() ? global.Datos().BDActual.location() : global.RutaEmpresa;
    // The last colon is the drive's, even with a host in front: in "host:C:\x.gdb" it is at 6, and
    // two characters from 5 give "C:". A path without a colon gives an empty text.
    const qsizetype dos = ruta.lastIndexOf(u':');
    return dos >= 1 ? ruta.mid(dos - 1, 2) : QString();
}

// The server the company is reached through ("host" or "host/port"), empty for the embedded
// engine.
QString servidor(const db::Attachment& base) {
    if (!db::Attachment::isRemoteLocation(base.location()))
        return QString();
    // Cuts at the first colon, the one after the host: "host/3050:C:\x.gdb" gives "host/3050".
    return base.location().left(base.location().indexOf(u':'));
}

bool consistencia(TGlobalC& global, TReconstruccion& r, bool validarNit) {
    interaction::Service& ui = interaction::service();
    // Optional so that the progress window can be taken down before the warning appears, and not
    // only at the end of the function.
    std::optional<interaction::ProgressRun> progreso;
    progreso.emplace(QStringLiteral("Chequeando Inconsistencias...."), kUnMomento, 5);
    if (!r.AbrirErrores(QStringLiteral("LAS SIGUIENTES INCONSISTENCIAS PUEDEN CREAR ERRORES AL OPTIMIZAR:")))
        return false;
    bool hay = false;
    if (validarNit) {
        // One row for each repeated NIT: three rows of TERCEROS with the same NIT give one line in
        // the report. Column 0 is the count and column 1 the NIT.
        db::Statement q(global.Datos().BDActual,
                        QStringLiteral("SELECT COUNT(TERID), NIT FROM TERCEROS GROUP BY NIT HAVING COUNT(TERID) > 1"));
        q.execute();
        while (q.next()) {
            // The heading is written just before the first duplicate, so a clean table adds
            // nothing to the report.
            if (!hay) {
                r.EscribirErrores(QString());
                r.EscribirErrores(QStringLiteral("CODIGO DE TERCEROS DUPLICADOS"));
            }
            r.EscribirErrores(q.asString(1).trimmed());
            hay = true;
        }
    }
    progreso->step();
    if (!hay) {
        r.CerrarErrores();
        return true;
    }
    progreso.reset();
    ui.warning(QStringLiteral("Existen Inconsistencias en la Base de Datos que causarían Errores al "
                              "Optimizarla.\n\nCorrijalos y vuelva a Intentar la optimización"));
    // The report is closed before it is shown, so that the viewer reads a finished file.
    r.CerrarErrores();
    UArchivoTexto::Mostrar(r.ArchivoErrores());
    return false;
}

void purga(TGlobalC& global) {
    if (global.LeeVariable(QStringLiteral("GBORLOGACT")) != u"S")
        return;
    const qint64 registros = UOptimizacion::RegistrosLog(global.Datos().BDLog);
    if (registros == 0)
        return;
    const QString texto = QStringLiteral("Actualmente tiene ") + QString::number(registros) +
                          QStringLiteral(" Registros en el Log de Auditoria que se podrían depurar de acuerdo a su "
                                         "necesidad.  Que desa Hacer?");
    // The dialog's result is not looked at: whatever the user chooses about the log, the
    // optimization goes on.
    interaction::service().showModal(QStringLiteral("TBorraLog"), {{QStringLiteral("texto"), texto}});
}

// The server's validation with mending, over the closed company connection, only while nobody
// else has the database open.
bool validar(TGlobalC& global) {
    interaction::Service& ui = interaction::service();
    db::Attachment& empresa = global.Datos().BDActual;
    const QString fallo = QStringLiteral("\nNo se pudo validar la Base de Datos. Verifique que no haya algun usuario "
                                         "Conectado a la Base de Datos");
    ui.showProgress(QStringLiteral("Optimizando Base de Datos...."), QStringLiteral("Proceso de Validación"), 3);
    // Counted while our own connection is still open, because the question is asked through it.
    const int otras = db::otherAttachments(empresa);
    if (otras > 0) {
        ui.error(QStringLiteral("La Base de Datos tiene ") + QString::number(otras) +
                 QStringLiteral(" conexiones abiertas de otros usuarios") + fallo);
        return false;
    }
    ui.setProgressPosition(1);
    try {
        // The server, the credentials and the path are all taken from the open connection before
        // the next lines close it.
        const db::Services servicios(servidor(empresa), empresa.credentials());
        const QString base = UCopias::BaseServidor(global);
        // Lives until the end of the try block, so it is already destroyed when the handler below
        // shows its message.
        UCopiaComprimida::TConexionCerrada cerrada(empresa);
        ui.waitFor([&servicios, &base] {
            servicios.validate(base, {}, db::Services::ValidateIgnoreChecksums | db::Services::Mend);
        });
    } catch (const db::Error& e) {
        ui.error(e.message() + fallo);
        return false;
    }
    ui.setProgressPosition(3);
    // The result depends on the company connection being open again, since the steps that follow
    // use it.
    return empresa.isOpen();
}

// The stamp goes down to the minute only, so it does not make a file name unique by itself.
QString sello(const QDateTime& ahora) {
    return ahora.toString(QStringLiteral("yyyyMMdd")) + u'-' + ahora.toString(QStringLiteral("HHmm"));
}

// The rebuilt file put in the company file's place with its permissions, through the one routine
// that replaces a file: a failure leaves the company file whole and the rebuilt one where it was.
bool reemplazar(const QString& nuevo, const QString& archivo) {
    try {
        // The permissions are read from the old company file before the move replaces it. The
        // exception becomes a plain false, which lets intercambiar warn the user and try once
        // more.
        files::moveReplacing(nuevo, archivo, QFile::permissions(archivo));
    } catch (const files::Error&) {
        return false;
    }
    return true;
}

// The rebuilt database the run made, removed when the run ends unless a message told the user to
// put it in place by hand.
class TTemporalHecho {
public:
    explicit TTemporalHecho(QString archivo) : m_archivo(std::move(archivo)) {}
    ~TTemporalHecho() {
        // Without Hecho the file is left alone, since this run did not make it. After a successful
        // swap the file has been moved away and the removal finds nothing.
        if (m_hecho && !m_conservar)
            QFile::remove(m_archivo);
    }
    // Not copyable, because the destructor of a copy would remove the same file a second time, or
    // too early.
    TTemporalHecho(const TTemporalHecho&) = delete;
    TTemporalHecho& operator=(const TTemporalHecho&) = delete;
    void Hecho() noexcept { m_hecho = true; }
    void Conservar() noexcept { m_conservar = true; }

private:
    QString m_archivo;
    bool m_hecho = false;
    bool m_conservar = false;
};

// Works in a fixed order: nobody else connected, own connection closed, old file copied, new file
// moved in. The company file is not touched until its copy exists.
bool intercambiar(TGlobalC& global, TReconstruccion& r, TTemporalHecho& hecho) {
    interaction::Service& ui = interaction::service();
    db::Attachment& empresa = global.Datos().BDActual;
    const QString archivo = UCopias::ArchivoEmpresa(global);
    const QString noCopiada = QStringLiteral("No se puede Copiar ACTTEMPO a la BD Origen\nVerifique que No haya ningún "
                                             "usuario conectado a la Base de datos y pulse Ok para Continuar");
    const QString aMano =
        QStringLiteral("No se pudo Copiar ACTTEMPO como BD Origen. Debe copiar Manualmente ACTTEMPO.GDB como: ") +
        archivo;
    interaction::ProgressRun progreso(QStringLiteral("Intercambiando Archivos...."), kUnMomento, 4);
    // The warning gives the user time to have the others disconnect; the second count decides. If
    // somebody is still there, the rebuilt file is kept, because the message asks for it to be
    // copied by hand.
    if (db::otherAttachments(empresa) > 0) {
        ui.warning(noCopiada);
        if (db::otherAttachments(empresa) > 0) {
            hecho.Conservar();
            ui.error(aMano);
            return false;
        }
    }
    {
        const QString copias = global.Rutas.Copias(global.LeeVariable(QStringLiteral("GRUTACOPIAS")));
        // The company file is copied and replaced inside this block, so our own connection must
        // stay closed until it ends.
        UCopiaComprimida::TConexionCerrada cerrada(empresa);
        // A failure does not stop the run: the folder can be created while the message is open,
        // and the copy below shows whether it is there. An existing folder counts as success.
        if (!QDir().mkpath(copias))
            ui.error(QStringLiteral("No se pudo Crear la carpeta de Copias ") + copias +
                     QStringLiteral("\\Copias\\. Se sugiere crearla manualmente para Continuar con el proceso.") +
                     u'\n' + QStringLiteral("Una vez la haya creado presione OK para continuar"));
        progreso.step();
        QString nombre = QFileInfo(archivo).fileName();
        // Drops the extension in any case, so that it does not end up in the middle of the copy's
        // name: "EMPRESA.gdb" becomes "EMPRESA".
        if (nombre.endsWith(QStringLiteral(".GDB"), Qt::CaseInsensitive))
            nombre.chop(4);
        const QString base = copias + QStringLiteral("CopiaOPT-") + nombre + u'-' + sello(QDateTime::currentDateTime());
        QString seguridad = base + QStringLiteral(".GDB");
        // A safety copy is never overwritten: a second run within the minute numbers its own.
        for (int n = 2; QFileInfo::exists(seguridad); ++n)
            seguridad = base + u'-' + QString::number(n) + QStringLiteral(".GDB");
        try {
            // The copy of a whole database lasts: the windows keep painting meanwhile.
            ui.waitFor([&archivo, &seguridad] { files::copyReplacing(archivo, seguridad); });
        } catch (const files::Error&) {
            ui.error(QStringLiteral("No se pudo Sacar copia de la BD Actual. Debe copiar Manualmente ACTTEMPO.GDB "
                                    "como: ") +
                     archivo);
            return false;
        }
        progreso.step();
        if (!reemplazar(r.ArchivoTemporal(), archivo)) {
            ui.warning(noCopiada);
            if (!reemplazar(r.ArchivoTemporal(), archivo)) {
                hecho.Conservar();
                ui.error(aMano);
                return false;
            }
        }
        progreso.step();
    }
    progreso.step();
    return empresa.isOpen();
}

// Returns false for a cancelled dialog as well as for a failed step. The checks and the temporary
// database come before the optional steps, whichever of them were chosen.
bool ejecutar(TGlobalC& global, const TReconstruccion::Creador& crear) {
    interaction::Service& ui = interaction::service();
    const interaction::ModalResult dialogo = ui.showModal(QStringLiteral("TOptimizar"));
    if (!dialogo.accepted)
        return false;
    const auto opcion = [&dialogo](const char* nombre) { return dialogo.values.value(QLatin1String(nombre)).toBool(); };
    const bool conValidar = opcion("validar"), conOptimizar = opcion("optimizar"), conActualizar = opcion("actualizar"),
               validarNit = opcion("validarNit");

    // A transaction a posting left between the two phases of its commit is resolved as the commit
    // requires, on both of its databases, before anything reads the rows it holds.
    UAbrirEmpresa::ResolverLimbo(global.Datos().BDActual);
    // Declared before the rebuild, so that the rebuild's connection to it is closed first.
    std::optional<TTemporalHecho> hecho;
    TReconstruccion r(global, crear);
    // Filled only now because the path comes from r. The order of destruction follows the
    // declarations, so the file is still removed after r is gone.
    hecho.emplace(r.ArchivoTemporal());
    if (!consistencia(global, r, validarNit))
        return false;
    purga(global);
    if (!UActualizarBD::ReparacionesColumnas(global.Datos().BDActual))
        return false;
    const QString datos = global.Rutas.Datos();
    if (global.AdminTerminal && !QFileInfo(datos).isDir()) {
        ui.warning(QStringLiteral("No se puede conectar a ") + lugar(global) + QStringLiteral("\\Datos Zarn") + u'\n' +
                   QStringLiteral("Debe Compartir la Carpeta DATOS ZARN en el Servidor.") + u'\n' +
                   QStringLiteral("La Opción Funciones Administrativas desde Terminales se encuentra Activa"));
        return false;
    }
    if (!r.ConectarTemporal())
        return false;
    // From here on, an early return removes the temporary file.
    hecho->Hecho();
    if (!QFileInfo(TRutas::Unir(global.Rutas.Instalacion(), QStringLiteral("TABLASBIENOR.inf"))).isFile()) {
        ui.error(QStringLiteral("No se Puede Abrir el archivo TABLASBIENOR.inf"));
        return false;
    }
    if (conValidar) {
        interaction::ProgressRun progreso(QStringLiteral("Optimizando Base de Datos...."), kUnMomento, 0);
        if (!validar(global))
            return false;
    }
    if (conOptimizar) {
        if (!r.Reconstruir(validarNit))
            return false;
        // Rows the rebuild could not carry over cleanly are shown first. Only an accepted dialog
        // leads on to the swap; otherwise the company file stays as it was.
        if (r.HayErrores()) {
            const QString archivo = r.ArchivoErrores();
            if (!ui.showModal(QStringLiteral("TErrores"), {{QStringLiteral("archivo"), archivo}}).accepted)
                return false;
            r.LimpiarErrores();
        }
        if (!intercambiar(global, r, *hecho))
            return false;
        global.GrabarLog(QStringLiteral("924"), QStringLiteral("Optimiza Base de Datos"));
    }
    // Comes after the swap, so an update chosen together with the rebuild works on the new file.
    if (conActualizar && !ActualizarBaseDatos(global, true))
        return false;
    ui.information(QStringLiteral("Optimización Finalizada con Exito."));
    return true;
}

} // namespace

namespace UOptimizacion {

qint64 RegistrosLog(db::Attachment& log) {
    return log.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGAUDI")).toLongLong();
}

// Conservar returns true without opening a transaction. The other options delete and commit as one
// unit, so an error on the way leaves the commit undone.
bool DepurarLog(db::Attachment& log, TDepuracion opcion) {
    if (opcion == TDepuracion::Conservar)
        return true;
    try {
        db::Transaction transaccion(log);
        if (opcion == TDepuracion::Vaciar) {
            db::Statement borrar(log, QStringLiteral("DELETE FROM LOGAUDI"));
            borrar.execute(transaccion);
        } else {
            db::Statement maximo(log, QStringLiteral("SELECT MAX(FECHACREAC) FROM LOGAUDI"));
            maximo.execute(transaccion);
            // MAX over an empty table still returns one row, holding null; the date then stays
            // invalid and nothing is deleted.
            const QDateTime ultima = maximo.next() && !maximo.isNull(0) ? maximo.asDateTime(0) : QDateTime();
            maximo.close();
            if (ultima.isValid()) {
                // The limit comes from the newest record and not from today's date, so a log
                // unused for months keeps its last month. With the newest record on 17 March, the
                // limit is 1 March at 00:00: a record of that very moment stays and those of
                // February go.
                const QDate desde = TLib::PrimerDiaMes(TLib::Mes(ultima.date()), TLib::Ano(ultima.date()));
                db::Statement borrar(log, QStringLiteral("DELETE FROM LOGAUDI WHERE FECHACREAC < ?"));
                borrar.bind(QDateTime(desde, QTime(0, 0)));
                borrar.execute(transaccion);
            }
        }
        transaccion.commit();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return false;
    }
    return true;
}

// A step that returns false leaves at once through the return; only a database error reaches the
// lines below, which try to open the company connection again if the run left it closed. The
// result is false even when that works.
bool Optimizar(TGlobalC& global, const TReconstruccion::Creador& crear) {
    try {
        return ejecutar(global, crear);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    db::Attachment& empresa = global.Datos().BDActual;
    if (!empresa.isOpen()) {
        try {
            empresa.open();
        } catch (const db::Error& e) {
            interaction::service().error(e.message());
        }
    }
    return false;
}

} // namespace UOptimizacion
