/*
 * Copies the company database to a compressed file, recovers it from one, and prepares the request
 * for a server backup or restore. The names of the files come from the location of the open
 * company and the current time. HacerCopia settles the target name, writes the archive and records
 * the copy once it is complete. RecuperarCopia extracts and checks the database in a temporary
 * folder, saves the present file and only then replaces it, so the steps that can fail early come
 * before the company file is touched. EjecutarBackupRestore checks the file and leaves the work to
 * the window "TLogBackupRestore".
 */
#include "console/U_Copias.h"

#include "app/U_CopiaComprimida.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Rutas.h"
#include "platform/db/Attachment.h"
#include "platform/db/Attachments.h"
#include "platform/db/Error.h"
#include "platform/db/Services.h"
#include "platform/files/ReplaceFile.h"
#include "platform/interaction/Service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kNoCompartida = QStringLiteral("\n\nDebe Compartir la Carpeta Donde se encuentre la Base de Datos o "
                                             "Verificar que ningun usuario este trabajando. ");

// The company file's name without ".GDB" (in any case).
QString nombreSinExtension(const QString& archivo) {
    QString nombre = QFileInfo(archivo).fileName();
    if (nombre.endsWith(QStringLiteral(".GDB"), Qt::CaseInsensitive))
        nombre.chop(4);
    return nombre;
}

// The date and time in a name; `hora` the time's format.
QString sello(const QDateTime& ahora, const QString& hora = QStringLiteral("HHmm")) {
    // 5 March 2024 at 14:07 gives 20240305-1407. In these formats MM is the month and mm the
    // minutes.
    return ahora.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + ahora.toString(hora);
}

} // namespace

namespace UCopias {

QString ArchivoEmpresa(const TGlobalC& global) {
    // The cut is at the last colon: SERV:/datos/EMP1.GDB gives /datos/EMP1.GDB. Without a colon,
    // lastIndexOf returns -1, the cut starts at 0 and the whole location stays.
    const QString ubicacion = global.Datos().BDActual.location();
    return ubicacion.mid(ubicacion.lastIndexOf(QLatin1Char(':')) + 1).trimmed();
}

QString BaseServidor(const TGlobalC& global) {
    // The cut is at the first colon, so a drive after the server name is kept:
    // SERV:C:\Datos\EMP1.GDB gives C:\Datos\EMP1.GDB.
    const QString ubicacion = global.Datos().BDActual.location();
    return ubicacion.mid(ubicacion.indexOf(QLatin1Char(':')) + 1).trimmed();
}

// For EMP1.GDB the name ends in EMP1-20240305-1407.ZIP. Two copies in the same minute get the same
// name, and HacerCopia asks before replacing a file.
QString NombreCopia(TGlobalC& global, const QDateTime& ahora) {
    return global.Rutas.Copias(global.LeeVariable(QStringLiteral("GRUTACOPIAS"))) +
           nombreSinExtension(ArchivoEmpresa(global)) + QLatin1Char('-') + sello(ahora) + QStringLiteral(".ZIP");
}

// The time carries seconds, as in EMP1-20240305-140709.GBK, so two backups in one minute get
// different names; EjecutarBackupRestore does not ask about an existing file.
QString NombreBackup(TGlobalC& global, const QDateTime& ahora) {
    return global.Rutas.Copias(global.LeeVariable(QStringLiteral("GRUTACOPIAS"))) +
           nombreSinExtension(ArchivoEmpresa(global)) + QLatin1Char('-') + sello(ahora, QStringLiteral("HHmmss")) +
           QStringLiteral(".GBK");
}

// The folder is the installation's Copias, whatever folder is set for the ordinary copies. This
// only builds the name: RecuperarCopia makes the folder first.
QString NombreSeguridad(const TGlobalC& global, const QDateTime& ahora) {
    return TRutas::Unir(global.Rutas.Instalacion(), QStringLiteral("Copias/CopiaREC-")) +
           nombreSinExtension(ArchivoEmpresa(global)) + QLatin1Char('-') + sello(ahora) + QStringLiteral(".GDB");
}

bool HacerCopia(TGlobalC& global, const QString& nombre) {
    interaction::Service& ui = interaction::service();
    const QStringList carpetas = UCopiaComprimida::Carpetas(global);
    QString copia = nombre.trimmed();
    // The folder of the target must exist, as it is not created here. The empty name is refused by
    // its own test, since it may still resolve to a folder that exists.
    if (!QFileInfo(QFileInfo(global.Rutas.Ruta(copia)).absolutePath()).isDir() || copia.isEmpty()) {
        ui.warning(QStringLiteral("Directorio Destino de la Copia No Existe"));
        return false;
    }
    // The extension is settled before the path is resolved, so that the question about replacing
    // looks at the file really written: "copia1" is looked for as "copia1.zip".
    if (!copia.endsWith(QStringLiteral(".ZIP"), Qt::CaseInsensitive))
        copia += QStringLiteral(".zip");
    const QString ruta = global.Rutas.Ruta(copia);
    if (QFileInfo::exists(ruta) && !ui.confirm(QStringLiteral("Desea reemplazar la copia de Seguridad \n") + copia))
        return false;

    const QString base = ArchivoEmpresa(global);
    const QString log = TRutas::RutaLog(base);
    const UCopiaComprimida::TResultado r =
        UCopiaComprimida::Escribir(global.Datos().BDActual, ruta, {.base = base, .log = log, .carpetas = carpetas});
    // Tested before baseCopiada so that a company in use gets its own explanation instead of the
    // general failure.
    if (r.enUso) {
        ui.error(QStringLiteral("No se pudo Sacar copia de ") + base +
                 QStringLiteral(": la Empresa está en uso. Otro usuario o programa tiene abierta la Base de "
                                "Datos.\n\nCierre la Empresa en los demás equipos y programas e inténtelo de nuevo."));
        return false;
    }
    if (!r.baseCopiada) {
        ui.error(QStringLiteral("No se pudo Sacar copia de ") + base + QStringLiteral(" a ") + ruta + kNoCompartida);
        return false;
    }
    // A log that could not be copied is reported without ending the method; r.hecha below decides
    // whether the copy counts.
    if (!r.logCopiado)
        ui.error(QStringLiteral("No se pudo Sacar copia de ") + log + QStringLiteral(" a ") + ruta +
                 QStringLiteral("\n\nDebe Compartir la Carpeta Donde se encuentre la Base de LOG o Verificar que "
                                "ningun usuario este trabajando. "));
    UCopiaComprimida::AvisarNoEscrita(r, ruta, base);
    if (!r.hecha)
        return false;
    // The date and the audit row are written after the last test, so a failed copy leaves neither.
    global.GrabaVariable(QStringLiteral("GFECULCOP"), TLib::TextoFecha(QDate::currentDate()));
    global.GrabarLog(QStringLiteral("921"), QStringLiteral("Hace Copia de Seguridad"));
    ui.information(QStringLiteral("Copia de Seguridad Realizada con Exito en ") + ruta);
    return true;
}

bool RecuperarCopia(TGlobalC& global, const QString& nombre) {
    interaction::Service& ui = interaction::service();
    if (!ui.confirm(QStringLiteral("Desea Recuperar Copia de Seguridad\n") + nombre + QStringLiteral("\n") +
                        QStringLiteral("\n") +
                        QStringLiteral("Si la Base de Datos existe la reemplazará con la nueva copia"),
                    interaction::Button::No))
        return false;
    // Only the copy's database, by its name, into a folder of its own inside the work folder.
    QDir().mkpath(global.RutaUsuario);
    // Qt replaces the X's to make a unique folder and removes it with its contents when the method
    // returns, by whichever path. It does not create missing parents, hence the mkpath before it.
    QTemporaryDir carpeta(TRutas::Unir(global.RutaUsuario, QStringLiteral("RecuperaCopia-XXXXXX")));
    const QString extraida = carpeta.isValid() ? carpeta.filePath(QStringLiteral("Copia.ZARN")) : QString();
    // Without a temporary folder there is nowhere to extract to, and the result is set to Fallo so
    // that it takes the same message as an unreadable archive.
    const UCopiaComprimida::Extraccion leida =
        carpeta.isValid()
            ? UCopiaComprimida::Extraer(global.Rutas.Ruta(nombre.trimmed()), QStringLiteral("Copia.ZARN"), extraida)
            : UCopiaComprimida::Extraccion::Fallo;
    if (leida == UCopiaComprimida::Extraccion::SinEntrada) {
        ui.warning(QStringLiteral("La copia no contiene la Base de Datos (Copia.ZARN)"));
        return false;
    }
    if (leida != UCopiaComprimida::Extraccion::Hecha) {
        ui.error(QStringLiteral("No se pudo leer la copia ") + nombre);
        return false;
    }

    db::Attachment& empresa = global.Datos().BDActual;
    // An empty text means no damage was found; otherwise it is shown as the reason. The check runs
    // on the extracted file, while the company's is still in place.
    if (const QString dano = UCopiaComprimida::DanoBase(extraida, empresa.credentials()); !dano.isEmpty()) {
        ui.error(QStringLiteral("La Base de Datos de la copia ") + nombre +
                 QStringLiteral(" está dañada o no es una Base de Datos:\n\n") + dano +
                 QStringLiteral("\n\nLa BD Actual no se modificó."));
        return false;
    }

    const QString producto = global.Rutas.Instalacion();
    if (!QFileInfo(producto).isDir()) {
        ui.warning(QStringLiteral("No existe la Carpeta Corvana o no está compartida"));
        return false;
    }
    const QString copias = TRutas::Unir(producto, QStringLiteral("Copias/"));
    if (!QDir().mkpath(copias)) {
        ui.warning(QStringLiteral("No se pudo crear la Carpeta ") + copias +
                   QStringLiteral(". Posiblemente la carpeta Corvana no esté compartida Totalmente"));
        return false;
    }
    const QString archivo = ArchivoEmpresa(global);
    const QString noCopiada = QStringLiteral("No se pudo Copiar ") + extraida + QStringLiteral(" en la BD Actual: ") +
                              archivo + QStringLiteral("\n\nVerifique que ningun usuario este trabajando.");
    // Asked while the company connection is still in use, before the block below takes it over; a
    // single other connection stops the recovery.
    if (db::otherAttachments(empresa) > 0) {
        ui.error(noCopiada);
        return false;
    }
    {
        // The braces bound the life of this object: both file copies run within it, the early
        // returns destroy it too, and the success message and the audit row come after its end.
        UCopiaComprimida::TConexionCerrada cerrada(empresa);
        const QString seguridad = NombreSeguridad(global, QDateTime::currentDateTime());
        try {
            // The present database is saved first, and a failure here returns before the
            // replacement starts.
            files::copyReplacing(archivo, seguridad);
        } catch (const files::Error&) {
            ui.error(QStringLiteral("No se pudo Sacar copia de la BD Actual: ") + archivo + QStringLiteral(" como: ") +
                     seguridad + kNoCompartida);
            return false;
        }
        // Copied beside the company file and renamed over it once whole: a failure at any moment
        // leaves the company file as it was.
        if (!db::Services(QString(), empresa.credentials())
                 .copyDatabase(extraida, archivo, db::Services::Existing::Replace)) {
            ui.error(noCopiada);
            return false;
        }
    }
    ui.information(QStringLiteral("Copia Recuperada con Exito"));
    global.GrabarLog(QStringLiteral("922"), QStringLiteral("Recupera Copia de Seguridad"));
    return true;
}

// True means that the window was shown, not that the backup or restore succeeded: the result of
// showModal is not examined.
bool EjecutarBackupRestore(TGlobalC& global, const TPedidoBackup& pedido) {
    interaction::Service& ui = interaction::service();
    const QString archivo = pedido.archivo.trimmed();
    if (archivo.isEmpty()) {
        ui.warning(pedido.restaurar
                       ? QStringLiteral("Debe digitar el archivo de la copia para restaurar la base de datos")
                       : QStringLiteral("Debe digitar el archivo para la copia de la base de datos"));
        return false;
    }
    const QString ruta = global.Rutas.Ruta(archivo);
    // A restore reads the file, so it must exist; the folder is tested first to tell the user
    // which of the two is missing. A backup goes on without these tests.
    if (pedido.restaurar) {
        if (!QFileInfo(QFileInfo(ruta).absolutePath()).isDir()) {
            ui.warning(QStringLiteral("Directorio No Existe"));
            return false;
        }
        if (!QFileInfo(ruta).isFile()) {
            ui.warning(QStringLiteral("Archivo No Existe"));
            return false;
        }
    }
    // "restaurar" and "backup" are always opposite. "copia" is the path resolved by this program,
    // while "base" is the database without its server name. Create is added to the restore options
    // whatever was chosen: options of 0 arrive as Create alone.
    ui.showModal(QStringLiteral("TLogBackupRestore"),
                 {{QStringLiteral("restaurar"), pedido.restaurar},
                  {QStringLiteral("backup"), !pedido.restaurar},
                  {QStringLiteral("copia"), ruta},
                  {QStringLiteral("base"), BaseServidor(global)},
                  {QStringLiteral("opcionesBackup"), pedido.opcionesBackup},
                  {QStringLiteral("detalladoBackup"), pedido.detalladoBackup},
                  {QStringLiteral("opciones"), pedido.opcionesRestore | unsigned(db::Services::Create)},
                  {QStringLiteral("detallado"), pedido.detalladoRestore}});
    return true;
}

} // namespace UCopias
