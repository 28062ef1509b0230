#include "app/U_GlobalC.h"

#include "app/U_ArchivoTexto.h"

#include "app/U_DatosC.h"
#include "app/U_Terminal.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/text/Win1252.h"

#include "platform/interaction/Service.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

TGlobalC* GlobalC = nullptr;

namespace {

// Number of the trailing digits of a code (0 when there are none).
qint64 NumeroCodigo(const QString& codigo) {
    qsizetype i = codigo.size();
    while (i > 0 && codigo.at(i - 1) >= u'0' && codigo.at(i - 1) <= u'9')
        --i;
    return codigo.mid(i).toLongLong();
}

} // namespace

TGlobalC::TGlobalC(TDatosC& datos) : VersionPrograma(QStringLiteral("2023")), m_datos(datos) {
    UEmpresas::InstalarReglas(m_datos.TEmpresas, *this, m_datos.VentanaEmpresas);
}

TGlobalC::~TGlobalC() {
    CerrarAdvertencias();
}

QString TGlobalC::LeeVariableEn(db::Attachment& base, const QString& clave) {
    db::Statement q(base, QStringLiteral("SELECT CONTENIDO FROM VARIOS WHERE VARIAB = ?"));
    q.bind(clave);
    q.execute();
    const QString valor = q.next() ? q.asString(0) : QString();
    q.close();
    return valor;
}

void TGlobalC::GrabaVariableEn(db::Transaction& transaccion, const QString& clave, const QString& valor) {
    db::Statement q(transaccion.attachment(), QStringLiteral("UPDATE OR INSERT INTO VARIOS (VARIAB, CONTENIDO) "
                                                             "VALUES (?, ?) MATCHING (VARIAB)"));
    q.bind(clave, valor);
    q.execute(transaccion);
}

void TGlobalC::GrabaVariableEn(db::Attachment& base, const QString& clave, const QString& valor) {
    // Two workstations may write the same setting at once (both opening the company): the one
    // that waited for the other's row writes over it once it is committed, and the one whose new
    // row met the other's writes again in a new transaction, where that row is seen.
    for (int intento = 0;; ++intento) {
        try {
            db::Transaction transaccion(base);
            db::retryConflicts([&] { GrabaVariableEn(transaccion, clave, valor); });
            transaccion.commit();
            return;
        } catch (const db::Error& e) {
            if (!e.isUniqueViolation() || intento >= 3)
                throw;
        }
    }
}

QString TGlobalC::LeeVariable(const QString& clave) const {
    return LeeVariableEn(m_datos.BDActual, clave.toUpper());
}

QString TGlobalC::LeeVariableContable(const QString& clave) const {
    return LeeVariableEn(m_datos.BDContable, clave.toUpper());
}

QString TGlobalC::LeeVariableAdmin(const QString& clave) const {
    return LeeVariableEn(m_datos.BDAdmin, clave);
}

void TGlobalC::GrabaVariable(const QString& clave, const QString& valor) const {
    GrabaVariableEn(m_datos.BDActual, clave.toUpper(), valor);
}

void TGlobalC::GrabaVariable(db::Transaction& transaccion, const QString& clave, const QString& valor) const {
    GrabaVariableEn(transaccion, clave.toUpper(), valor);
}

void TGlobalC::GrabaVariableAdmin(const QString& clave, const QString& valor) const {
    GrabaVariableEn(m_datos.BDAdmin, clave, valor);
}

QDateTime TGlobalC::FechaHoraServidor() const {
    return TLib::FechaServidor(m_datos.BDActual);
}

QString TGlobalC::SiguienteConsecutivo(const QString& documento, const QString& prefijo) const {
    const QString actual = LeeConsecutivo(documento, prefijo);
    if (actual.isEmpty()) {
        try {
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) "
                                                    "VALUES (?, ?, '000')"),
                                     {documento, prefijo});
        } catch (const db::Error&) {
            // Another user created the pair in the meantime: the number proposed stays the same.
        }
    }
    return SiguienteCodigo(actual);
}

QString TGlobalC::GrabaConsecutivo(db::Transaction& transaccion, const QString& documento, const QString& prefijo,
                                   const QString& numero) const {
    return EscribeConsecutivo(transaccion, documento, prefijo, [&](const std::optional<QString>& guardado) {
        if (!guardado)
            return numero;
        const QString siguiente = SiguienteCodigo(*guardado);
        return !guardado->trimmed().isEmpty() && NumeroCodigo(siguiente) > NumeroCodigo(numero) ? siguiente : numero;
    });
}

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
        leer.close();
        return leido;
    });
    const QString usado = valor(guardado);
    if (usado.isEmpty())
        return {};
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

void TGlobalC::EscribirAdvertencia(const QString& linea) {
    if (!m_advertencias)
        return;
    m_advertencias->write((linea + QStringLiteral("\r\n")).toUtf8());
    HayAdvertencias = true;
}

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

qint64 TGlobalC::MarcaAdvertencias() const {
    return m_advertencias ? m_advertencias->pos() : 0;
}

void TGlobalC::VolverAdvertencias(qint64 marca) {
    if (!m_advertencias || m_advertencias->pos() <= marca)
        return;
    m_advertencias->flush();
    m_advertencias->resize(marca);
    m_advertencias->seek(marca);
}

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

QString TGlobalC::LeerAdminBD() {
    const QString inst = Rutas.Instalacion();
    const QString datos = Rutas.Datos();
    const struct {
        QString destino, origen;
    } plantillas[] = {
        {TRutas::Unir(inst, QStringLiteral("ADMINBD.inf")), TRutas::Unir(inst, QStringLiteral("ADMINBD.cop"))},
        {TRutas::Unir(inst, QStringLiteral("QUIBEL.gdb")), TRutas::Unir(inst, QStringLiteral("QUIBEL.cop"))},
        {TRutas::Unir(datos, QStringLiteral("ACTIVOS.gdb")), TRutas::Unir(inst, QStringLiteral("ACTIVOS.cop"))},
        {TRutas::Unir(datos, QStringLiteral("ACTIVOS.LOG")), TRutas::Unir(inst, QStringLiteral("ACTIVOS.LOG"))},
    };
    for (const auto& p : plantillas)
        if (!QFileInfo::exists(p.destino) && QFileInfo::exists(p.origen)) {
            QDir().mkpath(QFileInfo(p.destino).path());
            QFile::copy(p.origen, p.destino); // a failed copy is not reported
        }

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
    if (!ruta.isEmpty())
        ruta = Rutas.Ruta(ruta);
    const QString ubicacion = (hayServidor && !Servidor.isEmpty() ? Servidor + u':' : QString()) + ruta;
    if (ubicacion.isEmpty())
        interaction::service().error(QStringLiteral("Parámetros Incorrectos del Archivo ADMINBD.inf"));
    return ubicacion;
}

bool TGlobalC::ConectarAdmin() {
    // Numbers and dates are formatted by the program itself, so no regional setting can refuse.
    const QString ubicacion = LeerAdminBD();
    if (ubicacion.isEmpty())
        return false;
    db::Attachment& admin = m_datos.BDAdmin;
    try {
        admin.close();
        admin.setLocation(ubicacion);
        admin.setCredentials(db::Credentials{m_datos.Credenciales().user, ClaveBaseDatos});
        admin.open();
        admin.scalar(QStringLiteral("SELECT COUNT(*) AS MAXIMO FROM PIENSA"));
    } catch (const db::Error& e) {
        admin.close();
        if (e.isLoginFailure() || e.message().toUpper().contains(QStringLiteral("PASSWORD")))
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

QString TGlobalC::IdentidadTerminal(const QString& equipo, const QString& direccion) {
    return QString(equipo + u'/' + direccion).left(30);
}

void TGlobalC::CalcularTerminal() {
    Terminal = IdentidadTerminal(UTerminal::NombreEquipo(), UTerminal::DireccionLocal());
}

void TGlobalC::CargarClaveBaseDatos() {
    const db::Credentials c = TDatosC::CredencialesInstalacion(Rutas.Instalacion());
    ClaveBaseDatos = c.password;
    m_datos.AsignarCredenciales(c);
}

void TGlobalC::MostrarServicioCliente() {
    const QString clave = QStringLiteral("GMOSTRARINFOSAC") + UsuarioId;
    const QString guardada = LeeVariable(clave);
    const QDate hoy = QDate::currentDate();
    // A stored value that is not a date counts as due.
    QDate fecha;
    try {
        fecha = guardada.isEmpty() ? QDate() : TLib::FechaDeTexto(guardada);
    } catch (const std::invalid_argument&) {
        fecha = QDate();
    }
    if (fecha.isValid() && fecha.daysTo(hoy) <= 7)
        return;
    GrabaVariable(clave, TLib::TextoFecha(hoy));
    interaction::service().showModal(QStringLiteral("TAsesoresZarn"));
}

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

bool TGlobalC::EjecutarEvento(const QString& nombre) {
    return m_ejecutorEventos ? m_ejecutorEventos(nombre) : false;
}

namespace {

// A voucher posting of the state module, which the program must have set.
template <class F> const F& asiento(const F& f) {
    if (!f)
        throw std::logic_error("voucher posting not set");
    return f;
}

} // namespace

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
