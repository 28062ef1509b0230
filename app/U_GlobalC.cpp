/*
 * Holds the services shared across the application: stored variables, document numbers, the
 * warnings log, the connection to the administration database, script events and selection lists.
 * Most methods are thin: they pick one of the attachments in m_datos and pass the work to a
 * function that takes it as an argument. At start-up the database password has to be loaded before
 * ConectarAdmin, which takes its location from LeerAdminBD. Methods that receive a transaction
 * work inside it and leave commit or rollback to the caller. The selection dialogs give their
 * answer through CodigoSeleccionado, which is empty after a cancel.
 */
#include "app/U_GlobalC.h"
#include "app/U_Motores.h"

#include "app/U_ArchivoTexto.h"
#include "app/U_BloqueoEntrada.h"

#include "app/U_DatosC.h"
#include "app/U_Terminal.h"
#include "platform/data/Metadata.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/text/Win1252.h"

#include "platform/interaction/Service.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

// Number of the trailing digits of a code (0 when there are none).
qint64 NumeroCodigo(const QString& codigo) {
    // Walks back over ASCII digits only: "FV-0012" gives 12 and "12A" gives 0. A run of digits too
    // long for 64 bits also gives 0, since toLongLong fails.
    qsizetype i = codigo.size();
    while (i > 0 && codigo.at(i - 1) >= u'0' && codigo.at(i - 1) <= u'9')
        --i;
    return codigo.mid(i).toLongLong();
}

} // namespace

// m_datos is kept as a reference, so the data module must outlive this object.
TGlobalC::TGlobalC(TDatosC& datos) : VersionPrograma(QStringLiteral("2023")), m_datos(datos) {
    UEmpresas::InstalarReglas(m_datos.TEmpresas, *this, m_datos.VentanaEmpresas);
}

db::Attachment& TGlobalC::BaseAdmin() const {
    return m_datos.BDAdmin;
}

TGlobalC::~TGlobalC() {
    CerrarAdvertencias();
}

// Keys are put in capitals on reading and writing alike, so their case does not matter to callers.
// The Admin variants pass the key as given, so there its case has to match.
QString TGlobalC::LeeVariable(const QString& clave) const {
    return LeeVariableEn(m_datos.BDActual, clave.toUpper());
}

QString TGlobalC::LeeVariableContable(const QString& clave) const {
    return LeeVariableEn(m_datos.BDContable, clave.toUpper());
}

// Reads from the attachment that BaseComprobantes picks for the transaction instead of always
// using BDContable.
QString TGlobalC::LeeVariableContable(const db::Transaction& transaccion, const QString& clave) const {
    return LeeVariableEn(TDatosC::BaseComprobantes(transaccion), clave.toUpper());
}

QString TGlobalC::LeeVariableAdmin(const QString& clave) const {
    return LeeVariableEn(m_datos.BDAdmin, clave);
}

void TGlobalC::GrabaVariable(const QString& clave, const QString& valor) const {
    GrabaVariableEn(m_datos.BDActual, clave.toUpper(), valor);
}

// Written in the caller's transaction, so the value is kept or undone together with the rest of
// its work.
void TGlobalC::GrabaVariable(db::Transaction& transaccion, const QString& clave, const QString& valor) const {
    GrabaVariableEn(transaccion, clave.toUpper(), valor);
}

void TGlobalC::GrabaVariableAdmin(const QString& clave, const QString& valor) const {
    GrabaVariableEn(m_datos.BDAdmin, clave, valor);
}

QDateTime TGlobalC::FechaHoraServidor() const {
    return TLib::FechaServidor(m_datos.BDActual);
}

// Proposes a number without reserving it: the read takes no lock, so two users can be offered the
// same one. GrabaConsecutivo settles the final number on saving, and its result is the one to use.
QString TGlobalC::SiguienteConsecutivo(const QString& documento, const QString& prefijo) const {
    const QString actual = LeeConsecutivo(documento, prefijo);
    if (actual.isEmpty()) {
        try {
            // The pair is created through the locked write, in a transaction of its own.
            db::Transaction tr(m_datos.BDActual);
            // An existing row yields an empty string, which tells EscribeConsecutivo to write
            // nothing; only a missing pair gets "000". The proposal below is still worked out from
            // the empty value read at first.
            EscribeConsecutivo(tr, documento, prefijo, [](const std::optional<QString>& guardado) {
                return guardado ? QString() : QStringLiteral("000");
            });
            tr.commit();
        } catch (const db::Error&) {
            // Another user created the pair in the meantime: the number proposed stays the same.
        }
    }
    return SiguienteCodigo(actual);
}

// Returns the number really stored, which may differ from the one asked for. If the code after the
// stored one is 0013, a request for 0010 is moved up to 0013 because 13 > 10, while 0013 or 0020
// is stored as asked. With no row, or a blank one, the request is taken as it is.
QString TGlobalC::GrabaConsecutivo(db::Transaction& transaccion, const QString& documento, const QString& prefijo,
                                   const QString& numero) const {
    return EscribeConsecutivo(transaccion, documento, prefijo, [&](const std::optional<QString>& guardado) {
        if (!guardado)
            return numero;
        const QString siguiente = SiguienteCodigo(*guardado);
        return !guardado->trimmed().isEmpty() && NumeroCodigo(siguiente) > NumeroCodigo(numero) ? siguiente : numero;
    });
}

// The single write path for document numbers: lock and read the row, let `valor` choose from what
// is stored, then update or insert. An empty choice leaves the table untouched and is returned as
// empty. The lock lasts until the caller's transaction ends, so a long transaction keeps others
// waiting for the same pair.
QString TGlobalC::EscribeConsecutivo(db::Transaction& transaccion, const QString& documento, const QString& prefijo,
                                     const TValorConsecutivo& valor) const {
    db::Attachment& base = transaccion.attachment();
    db::Statement leer(base, QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = ? AND "
                                            "CODPREFIJO = ? WITH LOCK"));
    leer.bind(documento, prefijo);
    // A user who saved a document of the same kind a moment ago holds the row: wait for him,
    // then read what he stored.
    const std::optional<QString> guardado = db::retryConflicts([&] {
        leer.execute(transaccion);
        const std::optional<QString> leido = leer.next() ? std::optional<QString>(leer.asString(0)) : std::nullopt;
        // Closes the cursor so the statement can be executed again.
        leer.close();
        return leido;
    });
    const QString usado = valor(guardado);
    if (usado.isEmpty())
        return {};
    // The optional tells a missing row from a row with an empty value: the first needs an INSERT,
    // the second an UPDATE. A missing row cannot be locked, so another user may insert the same
    // pair first.
    if (guardado) {
        db::Statement grabar(base, QStringLiteral("UPDATE CONSECUTIVO SET CONSECUTIVO = ? WHERE DOCUMENTO = ? AND "
                                                  "CODPREFIJO = ?"));
        grabar.bind(usado, documento, prefijo);
        grabar.execute(transaccion);
    } else {
        db::Statement grabar(base, QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) "
                                                  "VALUES (?, ?, ?)"));
        grabar.bind(documento, prefijo, usado);
        grabar.execute(transaccion);
    }
    return usado;
}

// Only ever raises the counter. With 0020 stored, 0015 writes nothing because 15 <= 20, while 0021
// is stored. A missing row is created with the number given, unless that is blank.
void TGlobalC::ElevaConsecutivo(db::Transaction& transaccion, const QString& documento, const QString& prefijo,
                                const QString& numero) const {
    EscribeConsecutivo(transaccion, documento, prefijo, [&](const std::optional<QString>& guardado) {
        return guardado && NumeroCodigo(numero.trimmed()) <= NumeroCodigo(guardado->trimmed()) ? QString()
                                                                                               : numero.trimmed();
    });
}

// A missing row and an empty stored value both come back as an empty string; SiguienteConsecutivo
// treats them alike.
QString TGlobalC::LeeConsecutivo(const QString& documento, const QString& prefijo) const {
    db::Statement q(m_datos.BDActual, QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = ? AND "
                                                     "CODPREFIJO = ?"));
    q.bind(documento, prefijo);
    q.execute();
    const QString valor = q.next() ? q.asString(0) : QString();
    q.close();
    return valor;
}

QString TGlobalC::ArchivoAdvertencias() const {
    return RutaUsuario + QStringLiteral("advertencias.log");
}

void TGlobalC::CerrarAdvertencias() {
    if (m_advertencias) {
        m_advertencias->close();
        m_advertencias.reset();
    }
}

// For use during a process that has opened the log; without an open log the line is dropped. It
// also raises HayAdvertencias, which decides whether TerminarAdvertencias shows anything.
void TGlobalC::EscribirAdvertencia(const QString& linea) {
    if (!m_advertencias)
        return;
    m_advertencias->write((linea + QStringLiteral("\r\n")).toUtf8());
    HayAdvertencias = true;
}

// Unlike EscribirAdvertencia, this also works with no log open, by appending to the file on disk,
// and it leaves HayAdvertencias alone. Before RutaUsuario is known there is nowhere to write, so
// the line is dropped.
void TGlobalC::AnotarAdvertencia(const QString& linea) {
    const QByteArray texto = (linea + QStringLiteral("\r\n")).toUtf8();
    if (m_advertencias) {
        m_advertencias->write(texto);
        return;
    }
    if (RutaUsuario.isEmpty())
        return;
    QFile archivo(ArchivoAdvertencias());
    if (archivo.open(QIODevice::WriteOnly | QIODevice::Append))
        archivo.write(texto);
}

// Position to hand to VolverAdvertencias later, so that lines written in between can be taken
// back. It is 0 when no log is open.
qint64 TGlobalC::MarcaAdvertencias() const {
    return m_advertencias ? m_advertencias->pos() : 0;
}

// With a mark of 120 and the log now at 300, the last 180 bytes are cut off and the next line goes
// in at 120. Nothing happens when nothing was written since the mark.
void TGlobalC::VolverAdvertencias(qint64 marca) {
    if (!m_advertencias || m_advertencias->pos() <= marca)
        return;
    // Flushed before the cut, so that no buffered line reaches the file after it.
    m_advertencias->flush();
    m_advertencias->resize(marca);
    m_advertencias->seek(marca);
}

// Starts an empty log, discarding the previous one. On failure m_advertencias stays null, so later
// calls to EscribirAdvertencia do nothing.
bool TGlobalC::AbrirAdvertencias() {
    CerrarAdvertencias();
    auto archivo = std::make_unique<QFile>(ArchivoAdvertencias());
    if (!archivo->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        interaction::service().error(QStringLiteral("No se puede Crear el Archivo ") + ArchivoAdvertencias() +
                                     QStringLiteral("\nVerifique que no se esté procesando otro reporte \n") +
                                     QStringLiteral("o Intente borrar el Archivo de advertencias.log por Explorador "
                                                    "de Windows"));
        return false;
    }
    m_advertencias = std::move(archivo);
    return true;
}

// Works in two steps: put missing files in place from their templates, then read ADMINBD.inf,
// which may itself have just been created. The result is the database location, or empty after an
// error message.
QString TGlobalC::LeerAdminBD() {
    const QString inst = Rutas.Instalacion();
    const QString datos = Rutas.Datos();
    const struct {
        QString destino, origen;
        bool base; // a database file, not a text
    } plantillas[] = {
        {TRutas::Unir(inst, QStringLiteral("ADMINBD.inf")), TRutas::Unir(inst, QStringLiteral("ADMINBD.cop")), false},
        {TRutas::Unir(inst, QStringLiteral("QUIBEL.gdb")), TRutas::Unir(inst, QStringLiteral("QUIBEL.cop")), true},
        {TRutas::Unir(datos, QStringLiteral("ACTIVOS.gdb")), TRutas::Unir(inst, QStringLiteral("ACTIVOS.cop")), true},
        {TRutas::Unir(datos, QStringLiteral("ACTIVOS.LOG")), TRutas::Unir(inst, QStringLiteral("ACTIVOS.LOG")), true},
    };
    // Copies only onto a missing target, so an existing database or settings file is never
    // overwritten. If both folders are the same, the ACTIVOS.LOG entry names one file twice and
    // its two conditions cannot both hold.
    for (const auto& p : plantillas)
        if (!QFileInfo::exists(p.destino) && QFileInfo::exists(p.origen)) {
            QDir().mkpath(QFileInfo(p.destino).path());
            // A failed copy is not reported.
            if (p.base)
                db::Services(QString(), m_datos.Credenciales()).copyDatabase(p.origen, p.destino);
            else
                QFile::copy(p.origen, p.destino);
        }

    // Both go back to their defaults so that nothing survives from an earlier read. AdminTerminal
    // and EntradaBloqueada instead keep their values when their keys are absent.
    Servidor.clear();
    ServidorPredeterminado = true;
    QFile archivo(TRutas::Unir(inst, QStringLiteral("ADMINBD.inf")));
    if (!archivo.open(QIODevice::ReadOnly)) {
        interaction::service().error(QStringLiteral("No se encontró el archivo ADMINBD.inf"));
        return {};
    }
    bool hayServidor = false;
    QString ruta;
    while (!archivo.atEnd()) {
        const QString linea = text::fromWin1252(archivo.readLine()).trimmed();
        // Keys are matched on the capitals, but values such as the server are cut from the
        // original line. The offsets are the key lengths including the equals sign, 9 for
        // SERVIDOR= for example. When a key is repeated, the last line wins.
        const QString mayus = linea.toUpper();
        // Keys and flags are read without regard to case; names of servers and paths keep theirs.
        if (mayus.startsWith(u"SERVIDOR=")) {
            Servidor = linea.mid(9).trimmed();
            hayServidor = true;
        } else if (mayus.startsWith(u"RUTABD=")) {
            ruta = linea.mid(7).trimmed();
        } else if (mayus.startsWith(u"PREDETERMINADO=")) {
            ServidorPredeterminado = mayus.mid(15).trimmed() == u"S";
        } else if (mayus.startsWith(u"ADMINTER=")) {
            AdminTerminal = mayus.mid(9).trimmed() == u"S";
        } else if (mayus.startsWith(u"BLOQENTRADA=")) {
            EntradaBloqueada = mayus.mid(12).trimmed() == u"S";
        }
    }
    // A flag left set by a backup whose process is gone is cleared at the next start.
    if (EntradaBloqueada && UBloqueoEntrada::LimpiarVencido(inst))
        EntradaBloqueada = false;
    if (!ruta.isEmpty())
        ruta = Rutas.Ruta(ruta);
    // With SERVIDOR=central and a path that resolves to /datos/admin.gdb this gives
    // central:/datos/admin.gdb; with no server, or an empty one, the path stands alone. The path
    // is resolved before the server name is put in front.
    const QString ubicacion = (hayServidor && !Servidor.isEmpty() ? Servidor + u':' : QString()) + ruta;
    if (ubicacion.isEmpty())
        interaction::service().error(QStringLiteral("Parámetros Incorrectos del Archivo ADMINBD.inf"));
    return ubicacion;
}

// CargarClaveBaseDatos has to run first, because the password comes from ClaveBaseDatos. On
// failure the user has been told and the attachment is closed again.
bool TGlobalC::ConectarAdmin() {
    // Numbers and dates are formatted by the program itself, so no regional setting can refuse.
    const QString ubicacion = LeerAdminBD();
    if (ubicacion.isEmpty())
        return false;
    db::Attachment& admin = m_datos.BDAdmin;
    try {
        // Closed first because the location and credentials below are for a new connection.
        admin.close();
        admin.setLocation(ubicacion);
        admin.setCredentials(db::Credentials{m_datos.Credenciales().user, ClaveBaseDatos});
        admin.open();
        // Opening alone does not show that this is the expected database; reading one of its
        // tables does, and a failure here is handled like a failed connection.
        admin.scalar(QStringLiteral("SELECT COUNT(*) AS MAXIMO FROM PIENSA"));
    } catch (const db::Error& e) {
        admin.close();
        // A refused login is recognised by the error's own flag or by the word PASSWORD in the
        // engine's text; anything else is reported as a connection problem.
        if (e.isLoginFailure() || e.engineText().toUpper().contains(QStringLiteral("PASSWORD")))
            interaction::service().error(QStringLiteral("Clave de Acceso a Servidor Incorrecta.\n\nConsulte con el "
                                                        "administrador del sistema para solucionar el problema."));
        else
            interaction::service().error(
                QStringLiteral("Imposible conectar con la base de datos : ") + ubicacion +
                QStringLiteral("\n\nPosiblemente un programa FireWall se encuentra ejecutando en el servidor o no "
                               "está instalado el Interbase Cliente en esta terminal "));
        return false;
    }
    return true;
}

// At most 30 characters, cut from the right: a 20-character machine name and the slash leave room
// for only the first 9 characters of the address.
QString TGlobalC::IdentidadTerminal(const QString& equipo, const QString& direccion) {
    return QString(equipo + u'/' + direccion).left(30);
}

void TGlobalC::CalcularTerminal() {
    Terminal = IdentidadTerminal(UTerminal::NombreEquipo(), UTerminal::DireccionLocal());
}

// The same credentials go to two places: the password to ClaveBaseDatos, which ConectarAdmin
// reads, and the whole pair to the data module.
void TGlobalC::CargarClaveBaseDatos() {
    const db::Credentials c = TDatosC::CredencialesInstalacion(Rutas.Instalacion());
    ClaveBaseDatos = c.password;
    m_datos.AsignarCredenciales(c);
}

// Shows the dialog at most about once a week per user, since the user's id is part of the key. If
// the stored date is the 1st, nothing appears up to the 8th, when 7 days have passed, and the
// dialog is due from the 9th.
void TGlobalC::MostrarServicioCliente() {
    const QString clave = QStringLiteral("GMOSTRARINFOSAC") + UsuarioId;
    const QString guardada = LeeVariable(clave);
    const QDate hoy = Reloj.Hoy();
    // A stored value that is not a date counts as due.
    QDate fecha;
    try {
        fecha = guardada.isEmpty() ? QDate() : TLib::FechaDeTexto(guardada);
    } catch (const std::invalid_argument&) {
        fecha = QDate();
    }
    if (fecha.isValid() && fecha.daysTo(hoy) <= 7)
        return;
    // The date is stored before the dialog opens, so the week counts from when it was shown,
    // however it is closed.
    GrabaVariable(clave, TLib::TextoFecha(hoy));
    interaction::service().showModal(QStringLiteral("TAsesoresZarn"));
}

// The log is closed before it is shown, so the viewer finds every line on disk. When no warning
// was written, the user sees nothing.
void TGlobalC::TerminarAdvertencias(const QString& aviso) {
    CerrarAdvertencias();
    if (!HayAdvertencias)
        return;
    interaction::service().warning(aviso);
    MostrarArchivoAdvertencias();
}

void TGlobalC::MostrarArchivoAdvertencias() {
    UArchivoTexto::Mostrar(ArchivoAdvertencias());
}

// Without an executor set no event runs and the result is false.
bool TGlobalC::EjecutarEvento(const QString& nombre) {
    return m_ejecutorEventos ? m_ejecutorEventos(nombre) : false;
}

// Accepts numbers 1 to 50 and ignores others. Parameters are stored at their own number, so index
// 0 is only filler: setting number 3 in an empty list grows it to four entries, the first three
// empty.
void TGlobalC::AsignarParametroReporte(qint64 numero, const QString& valor) {
    if (numero < 1 || numero > 50)
        return;
    while (ParRep.size() <= numero)
        ParRep.append(QString());
    ParRep[static_cast<qsizetype>(numero)] = valor;
}

// Fields count from 1: field 2 of "a;b;c" split at ";" is "b". Zero or less returns the whole
// line, and a number past the last field shows a message and returns an empty string.
QString TGlobalC::CampoPlano(const QString& linea, qint64 campo, const QString& separador) const {
    if (campo <= 0)
        return linea;
    const QStringList partes =
        separador.size() == 1 ? linea.split(separador.at(0)) : QStringList{linea}; // a longer one never matches
    if (campo > partes.size()) {
        interaction::service().message(QStringLiteral("Número de Campo No Existe"));
        return {};
    }
    return partes.at(static_cast<qsizetype>(campo - 1));
}

bool TGlobalC::EjecutarEvento(db::Transaction& transaccion, const QString& nombre) {
    // The event's data areas are about to use this transaction, so it has to cover the company
    // database they read from.
    if (!transaccion.covers(m_datos.BDActual))
        throw std::logic_error("event transaction not on the company database");
    // Points the data areas at this transaction for the length of the event. The destructor closes
    // the areas opened under it and then restores the earlier transaction, even when the event
    // throws, so events can be nested.
    struct Areas {
        TDatosC& datos;
        db::Transaction& transaccion;
        db::Transaction* anterior;
        ~Areas() {
            datos.CerrarAreasDe(&transaccion);
            datos.UsarTransaccionAreas(anterior);
        }
    } areas{m_datos, transaccion, m_datos.UsarTransaccionAreas(&transaccion)};
    return EjecutarEvento(nombre);
}

namespace {

// A voucher posting of the state module, which the program must have set.
template <class F> const F& asiento(const F& f) {
    // An empty std::function would throw bad_function_call when called; this check stops earlier,
    // with a message that says what is not set. It returns a reference, so the posting is not
    // copied.
    if (!f)
        throw std::logic_error("voucher posting not set");
    return f;
}

} // namespace

// This and the next four methods forward to functions held in Asientos, which must be set before
// the first call. They work in the caller's transaction.
bool TGlobalC::AsentarComprobantePresupuesto(db::Transaction& transaccion, const QString& movId, bool asentar) {
    return asiento(Asientos.AsentarComprobantePresupuesto)(transaccion, movId, asentar);
}

bool TGlobalC::AsentarComprobante(db::Transaction& transaccion, const QString& movId, bool asentar) {
    return asiento(Asientos.AsentarComprobante)(transaccion, movId, asentar);
}

bool TGlobalC::VerificarBalanceClases(db::Transaction& transaccion, const QString& movId) {
    return asiento(Asientos.VerificarBalanceClases)(transaccion, movId);
}

void TGlobalC::ActualizarSalCuentas(db::Transaction& transaccion, const QString& sucId, const QString& areadId,
                                    const QString& cenId, const QString& terId, const QString& pucId,
                                    const QString& mes, const QString& columna, const QString& valor, bool asentar) {
    asiento(Asientos.ActualizarSalCuentas)(transaccion, sucId, areadId, cenId, terId, pucId, mes, columna, valor,
                                           asentar);
}

void TGlobalC::ConsolidarDetalle(db::Transaction& transaccion, const QString& movId, const QString& prefijo,
                                 const QString& numero) {
    asiento(Asientos.ConsolidarDetalle)(transaccion, movId, prefijo, numero);
}

// Generic writes, lookups and selection lists over the functions of U_Escrituras.
bool TGlobalC::InsertarDesdeDataset(data::ClientDataSet& dataset, int llaves) const {
    // No more than 7 key columns are passed on: a request for 9 becomes 7. The filtered variant
    // below passes its number unchanged.
    return InsertarDesdeDatasetEn(m_datos.BDActual, dataset, std::min(llaves, 7));
}

bool TGlobalC::InsertarDesdeDatasetFiltro(data::ClientDataSet& dataset, const QString& alias,
                                          const QString& consultaBase, int llaves) const {
    return InsertarDesdeDatasetFiltroEn(m_datos.BDActual, dataset, alias, consultaBase, llaves);
}

void TGlobalC::InsertarAdminDesdeDataset(data::ClientDataSet& dataset) const {
    InsertarAdminDesdeDatasetEn(m_datos.BDAdmin, dataset);
}

void TGlobalC::ActualizarDesdeDataset(data::ClientDataSet& dataset) const {
    ActualizarDesdeDatasetEn(m_datos.BDActual, dataset);
}

QString TGlobalC::BuscarCampo(const QString& valor, const QString& tabla, const QString& resultado,
                              const QString& llave) const {
    return BuscarCampoEn(m_datos.BDActual, valor, tabla, resultado, llave);
}

// The same lookup as BuscarCampo, but against the accounting database.
QString TGlobalC::BuscarCampoContable(const QString& valor, const QString& tabla, const QString& resultado,
                                      const QString& llave) const {
    return BuscarCampoEn(m_datos.BDContable, valor, tabla, resultado, llave);
}

bool TGlobalC::ExisteRegistro(const QString& valor, const QString& tabla, const QString& columna) const {
    return ExisteRegistroEn(m_datos.BDActual, valor, tabla, columna);
}

// Builds the end of a message, meant to follow the caller's own words, hence the leading space. It
// is empty when the error is no foreign key refusal or names no table.
QString TGlobalC::DetalleDeLlaveForanea(const QString& textoError, bool llaveForanea) {
    if (!llaveForanea)
        return {};
    // The user's words of the refusal name the table as "(tabla X)"; the engine's, as "on table X".
    const QString enParentesis = QStringLiteral("(tabla ");
    // "(tabla CLIENTES)" gives the name CLIENTES in quotes. Without the closing parenthesis the
    // rest of the text is taken.
    if (const qsizetype j = textoError.indexOf(enParentesis); j >= 0) {
        const qsizetype inicio = j + enParentesis.size();
        const qsizetype fin = textoError.indexOf(u')', inicio);
        return QStringLiteral(" en la tabla \"") + textoError.mid(inicio, fin < 0 ? -1 : fin - inicio).trimmed() + u'"';
    }
    const QString marca = QStringLiteral("ON TABLE ");
    // The search runs on a copy in capitals, so "on table" is found in any case, while the name is
    // cut from the original and keeps its own. It runs to the end of the line, or of the text when
    // no line break follows.
    const qsizetype i = textoError.toUpper().indexOf(marca);
    if (i < 0)
        return {};
    const qsizetype inicio = i + marca.size();
    const qsizetype fin = textoError.indexOf(u'\n', inicio);
    return QStringLiteral(" en la tabla ") + textoError.mid(inicio, fin < 0 ? -1 : fin - inicio).trimmed();
}

// Also clears the stored detail when the error is of another kind, so no table name is left over
// from an earlier refusal.
void TGlobalC::MensajeLlaveForanea(const QString& textoError, bool llaveForanea) {
    DetalleLlaveForanea = DetalleDeLlaveForanea(textoError, llaveForanea);
}

bool TGlobalC::EsMaterialSistema(const QVariant& matId) const {
    return EsMaterialSistemaEn(m_datos.BDActual, matId);
}

bool TGlobalC::EsEntradaSistema(const QVariant& transaId) const {
    return EsEntradaSistemaEn(m_datos.BDActual, transaId);
}

bool TGlobalC::TerceroActivo(const QVariant& terId) const {
    return TerceroActivoEn(m_datos.BDActual, terId);
}

// The two unnamed parameters are ignored; whatever the caller passes there has no effect. The work
// also receives the Transaccion member.
TReemplazoLlave TGlobalC::ReemplazarLlave(const QVariant& viejo, const QVariant& nuevo, const QString& llave,
                                          const QString& tabla, const QString&, const QString&,
                                          const TPasosReemplazo& pasos) const {
    return ReemplazarLlaveEn(m_datos.BDActual, Transaccion, viejo, nuevo, llave, tabla, pasos);
}

// All the selection lists end here. The chosen row comes back in CodigoSeleccionado and
// NombreSeleccionado, and a cancel empties both, so callers can test for an empty code.
void TGlobalC::MostrarLista(data::ClientDataSet& dataset, const QString& titulo, const QStringList& campos,
                            const QStringList& titulos, const QList<int>& anchos) {
    QVariantList listaAnchos;
    for (int a : anchos)
        listaAnchos << a;
    // The dataset travels as a bare pointer inside a QVariant: no ownership passes, and it has to
    // stay alive while the dialog is open.
    const interaction::ModalResult r = interaction::service().showModal(
        QStringLiteral("TfrmMaestraSel"),
        {{QStringLiteral("dataset"), QVariant::fromValue(static_cast<void*>(&dataset))},
         {QStringLiteral("titulo"), titulo},
         {QStringLiteral("campos"), campos},
         {QStringLiteral("titulos"), titulos},
         {QStringLiteral("anchos"), listaAnchos}});
    CodigoSeleccionado = r.accepted ? r.values.value(QStringLiteral("codigo")).toString() : QString();
    NombreSeleccionado = r.accepted ? r.values.value(QStringLiteral("nombre")).toString() : QString();
}

void TGlobalC::MostrarSeleccion(const QString& tabla, const QString& titulo, const QString& campo1,
                                const QString& campo2, const QString& campo3, const QString& titulo1,
                                const QString& titulo2, const QString& titulo3) {
    // Cleared at the start, so that an exception on the way cannot leave the previous choice
    // looking like a new one.
    CodigoSeleccionado.clear();
    db::Attachment& base = m_datos.BDActual;
    // Table and column names cannot be bound as parameters and are joined into the SQL text, so
    // they go through the checks first.
    const QString t = data::checkedTableName(base, tabla);
    QStringList campos{data::checkedColumnName(base, t, campo1)};
    for (const QString& c : {campo2, campo3})
        if (!c.isEmpty())
            campos << data::checkedColumnName(base, t, c);
    const QString consulta = QStringLiteral("SELECT ") + campos.join(u',') + QStringLiteral(" FROM ") + t;
    data::ClientDataSet& q = m_datos.QSeleccion;
    // The same statement shows the rows read the first time.
    if (!q.isActive() || q.commandText() != consulta) {
        q.close();
        q.setCommandText(consulta);
        q.open();
    }
    MostrarLista(q, titulo, campos, QStringList{titulo1, titulo2, titulo3}.mid(0, campos.size()), {});
}

// Shows an editable list over the shared FsEditarTabla dataset. Only the code is brought back, and
// NombreSeleccionado is not touched. The query is run as given, so callers that build one from
// names check those names first.
void TGlobalC::EditarTabla(const QString& tabla, const QString& consulta, const QString& titulo,
                           const QStringList& campos, const QStringList& titulos, const QString& evento) {
    CodigoSeleccionado.clear();
    data::ClientDataSet& q = m_datos.FsEditarTabla;
    // The same statement keeps the rows and the position of the previous call.
    if (!q.isActive() || q.commandText() != consulta) {
        q.close();
        q.setCommandText(QString());
        q.setCommandText(consulta);
        q.open();
    }
    // One width of 0 per column, so the list has as many entries as `campos`.
    QVariantList anchos;
    for (qsizetype i = 0; i < campos.size(); ++i)
        anchos << 0;
    const interaction::ModalResult r = interaction::service().showModal(
        QStringLiteral("TFSMaestra"), {{QStringLiteral("dataset"), QVariant::fromValue(static_cast<void*>(&q))},
                                       {QStringLiteral("titulo"), titulo},
                                       {QStringLiteral("campos"), campos},
                                       {QStringLiteral("titulos"), titulos},
                                       {QStringLiteral("anchos"), anchos},
                                       {QStringLiteral("tabla"), tabla},
                                       {QStringLiteral("evento"), evento}});
    CodigoSeleccionado = r.accepted ? r.values.value(QStringLiteral("codigo")).toString() : QString();
}

// Given the fields CODIGO, an empty one and NOMBRE, the query selects CODIGO and NOMBRE with
// captions 1 and 3: a caption is dropped along with its field, so the rest stay aligned. Lists
// shorter than three are fine, since value() gives an empty string past the end.
void TGlobalC::EditarTablaScript(const QString& tabla, const QString& titulo, const QStringList& campos,
                                 const QStringList& titulos, const QString& evento) {
    db::Attachment& base = m_datos.BDActual;
    const QString t = data::checkedTableName(base, tabla.trimmed());
    // Field 1 always, fields 2 and 3 when given, each with its own caption.
    QStringList nombres, suyos;
    for (qsizetype i = 0; i < 3; ++i)
        if (i == 0 || !campos.value(i).trimmed().isEmpty()) {
            nombres << data::checkedColumnName(base, t, campos.value(i).trimmed());
            suyos << titulos.value(i);
        }
    const QString consulta = QStringLiteral("SELECT ") + nombres.join(u',') + QStringLiteral(" FROM ") + t;
    EditarTabla(t, consulta, titulo, nombres, suyos, evento);
}

// The caller supplies the whole query, so the table name passed on is empty. Fields and captions
// after the third are ignored; the next method allows six.
void TGlobalC::EditarConsultaScript(const QString& consulta, const QString& titulo, const QStringList& campos,
                                    const QStringList& titulos, const QString& evento) {
    EditarTabla(QString(), consulta, titulo, campos.mid(0, 3), titulos.mid(0, 3), evento);
}

void TGlobalC::EditarConsultaScript6(const QString& consulta, const QString& titulo, const QStringList& campos,
                                     const QStringList& titulos, const QString& evento) {
    EditarTabla(QString(), consulta, titulo, campos.mid(0, 6), titulos.mid(0, 6), evento);
}

// For a dataset the caller already has: no query is built and no widths are given. Entries after
// the third are cut off, and shorter lists pass unchanged.
void TGlobalC::MostrarSeleccionDataset(data::ClientDataSet& dataset, const QString& titulo, const QStringList& campos,
                                       const QStringList& titulos) {
    MostrarLista(dataset, titulo, campos.mid(0, 3), titulos.mid(0, 3), {});
}

// Fields, captions and widths are cut to the same limit of five, so extra entries in one list
// cannot run past the others. The next method does the same with seven.
void TGlobalC::MostrarSeleccion5(data::ClientDataSet& dataset, const QString& titulo, const QStringList& campos,
                                 const QStringList& titulos, const QList<int>& anchos) {
    MostrarLista(dataset, titulo, campos.mid(0, 5), titulos.mid(0, 5), anchos.mid(0, 5));
}

void TGlobalC::MostrarSeleccion7(data::ClientDataSet& dataset, const QString& titulo, const QStringList& campos,
                                 const QStringList& titulos, const QList<int>& anchos) {
    MostrarLista(dataset, titulo, campos.mid(0, 7), titulos.mid(0, 7), anchos.mid(0, 7));
}
