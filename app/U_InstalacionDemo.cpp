#include "app/U_InstalacionDemo.h"

#include "app/U_AbrirEmpresa.h"
#include "app/U_Adjuntos.h"
#include "app/U_CatalogoDemo.h"
#include "app/U_Clave.h"
#include "app/U_Correo.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/files/ReplaceFile.h"
#include "platform/interaction/Service.h"
#include "schema/Structure.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <stdexcept>
#include <utility>

namespace {
// The data folder as the settings and the company list write it.
const QString CarpetaDatos = QStringLiteral("C:\\DATOS ZARN\\");
} // namespace

const char* const TInstalacionDemo::VariableClave = "BIENOR_CLAVE_ADMIN";
const QString TInstalacionDemo::CodigoEmpresa = QStringLiteral("0001");
const QString TInstalacionDemo::ArchivoEmpresa = CarpetaDatos + QStringLiteral("DEMO.GDB");
const QString TInstalacionDemo::ServicioBodega = QStringLiteral("01");
const QString TInstalacionDemo::CarpetaAdjuntos = CarpetaDatos + QStringLiteral("Adjuntos");

QString TInstalacionDemo::ArchivoContable(int ano) {
    return QStringLiteral("CONTA%1.GDB").arg(ano);
}

namespace {

const QString NombreEmpresa = QStringLiteral("EMPRESA DE DEMOSTRACIÓN");
const QString NitEmpresa = QStringLiteral("900000001-1");
const QString CiudadEmpresa = QStringLiteral("BOGOTÁ D.C.");
const QString Sistema = QStringLiteral("SISTEMA");
const QString Codigo00 = QStringLiteral("00");
const QString PrefijoBorrador = QStringLiteral(".instalacion-");

// A step that could not be done; its text is for the user.
class Fallo : public std::runtime_error {
public:
    explicit Fallo(const QString& mensaje) : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje) {}
    const QString& mensaje() const noexcept { return m_mensaje; }

private:
    QString m_mensaje;
};

void crearCarpeta(const QString& carpeta) {
    if (!QDir().mkpath(carpeta))
        throw Fallo(QStringLiteral("No se pudo crear la carpeta ") + carpeta);
}

void copiar(const QString& origen, const QString& destino) {
    crearCarpeta(QFileInfo(destino).path());
    if (!QFile::copy(origen, destino))
        throw Fallo(QStringLiteral("No se pudo copiar ") + origen + QStringLiteral(" como ") + destino);
}

// A database file copied with its writes forced, whatever its template said.
void copiarBase(const QString& origen, const QString& destino, const db::Credentials& credenciales) {
    crearCarpeta(QFileInfo(destino).path());
    if (!db::Services(QString(), credenciales).copyDatabase(origen, destino))
        throw Fallo(QStringLiteral("No se pudo copiar ") + origen + QStringLiteral(" como ") + destino);
}

// The database password of a new installation: 24 letters and digits drawn by the system's
// random source.
QString claveAleatoria() {
    static const QString simbolos = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString clave;
    for (int i = 0; i < 24; ++i)
        clave += simbolos.at(QRandomGenerator::system()->bounded(static_cast<int>(simbolos.size())));
    return clave;
}

// A row of a catalogue found by its code, inserted with the given columns when it is missing.
struct Fila {
    QString tabla, id, columnaCodigo, codigo;
    QStringList columnas; // besides the code
    QVariantList valores;
};

QVariant asegurar(db::Transaction& tr, const Fila& fila) {
    db::Attachment& base = tr.attachment();
    db::Statement buscar(base, QStringLiteral("SELECT ") + fila.id + QStringLiteral(" FROM ") + fila.tabla +
                                   QStringLiteral(" WHERE ") + fila.columnaCodigo + QStringLiteral(" = ?"));
    buscar.bind(fila.codigo);
    buscar.execute(tr);
    if (buscar.next()) {
        const QVariant id = buscar.value(0);
        buscar.close();
        return id;
    }
    QString marcas = QStringLiteral("?");
    for (qsizetype i = 0; i < fila.columnas.size(); ++i)
        marcas += QStringLiteral(", ?");
    db::Statement alta(base, QStringLiteral("INSERT INTO ") + fila.tabla + QStringLiteral(" (") +
                                 (QStringList{fila.columnaCodigo} + fila.columnas).join(QStringLiteral(", ")) +
                                 QStringLiteral(") VALUES (") + marcas + QStringLiteral(") RETURNING ") + fila.id);
    alta.set(0, fila.codigo);
    for (int i = 0; i < fila.valores.size(); ++i)
        alta.set(i + 1, fila.valores.at(i));
    alta.execute(tr);
    return alta.value(0);
}

// The system rows "00" of the catalogues and the main warehouse.
void filasSistema(db::Attachment& empresa, const QDate& hoy) {
    db::Transaction tr(empresa);
    const auto sistema = [&](const char* tabla, const char* id, const char* codigo, const char* nombre) {
        return asegurar(tr, {QString::fromLatin1(tabla),
                             QString::fromLatin1(id),
                             QString::fromLatin1(codigo),
                             Codigo00,
                             {QString::fromLatin1(nombre)},
                             {Sistema}});
    };
    const QVariant ciudad = sistema("CIUDANE", "CIUDANEID", "CODIGO", "NOMBRE");
    const QVariant tercero =
        asegurar(tr, {QStringLiteral("TERCEROS"),
                      QStringLiteral("TERID"),
                      QStringLiteral("NIT"),
                      Codigo00,
                      {QStringLiteral("NITTRI"), QStringLiteral("NOMBRE"), QStringLiteral("CIUDANEID"),
                       QStringLiteral("FECHCREAC"), QStringLiteral("INACTIVO")},
                      {Codigo00, Sistema, ciudad, hoy, QStringLiteral("N")}});
    const QVariant unidad = sistema("UNIDADF", "UNIDADFID", "CODIGO", "NOMBRE");
    const QVariant grupo = sistema("GRUPOSER", "GRUPOSERID", "CODIGO", "DESCRIPCION");
    const QStringList servicio = {QStringLiteral("NOMSERVI"),   QStringLiteral("TERID"),  QStringLiteral("UNIDADFID"),
                                  QStringLiteral("GRUPOSERID"), QStringLiteral("BODEGA"), QStringLiteral("TIPOBODEGA")};
    asegurar(tr, {QStringLiteral("SERVICIO"),
                  QStringLiteral("SERVICIOID"),
                  QStringLiteral("CODSERVI"),
                  Codigo00,
                  servicio,
                  {Sistema, tercero, unidad, grupo, QStringLiteral("N"), QVariant()}});
    asegurar(tr, {QStringLiteral("SERVICIO"),
                  QStringLiteral("SERVICIOID"),
                  QStringLiteral("CODSERVI"),
                  TInstalacionDemo::ServicioBodega,
                  servicio,
                  {QStringLiteral("BODEGA PRINCIPAL"), tercero, unidad, grupo, QStringLiteral("S"),
                   QStringLiteral("Disponible")}});
    // The catalogues whose system row needs only its name.
    const char* const otros[][4] = {
        {"UBICACION", "UBICACIONID", "CODUBICA", "NOMUBICA"},
        {"GRUPMAT", "GRUPMATID", "CODIGO", "DESCRIP"},
        {"GCMAT", "GCMATID", "CODIGO", "DESCRIP"},
        {"PLANCUENTAS", "PUCID", "CODIGO", "NOMBRE"},
        {"CENTROS", "CENID", "CODCEN", "DESCEN"},
        {"AREAD", "AREADID", "CODAREAD", "NOMAREAD"},
        {"PREFIJO", "CODPREFIJO", "CODPREFIJO", "DESPREFIJO"},
        {"TIPOEQUIPO", "TIPOEQUIPOID", "CODIGO", "DESCRIP"},
        {"TIPOPOLIZA", "TIPOPOLIZAID", "CODIGO", "DESCRIPCION"},
        {"CARGO", "CARGOID", "CODCARGO", "NOMCARGO"},
        {"ZONAS", "ZONAID", "CODIGO", "NOMBRE"},
        {"CLASIFICA", "CLASIFICAID", "CODIGO", "NOMBRE"},
        {"PLANTILLA", "PLANTILLAID", "CODPLANTILLA", "DESCRIPCION"},
    };
    for (const auto& f : otros)
        sistema(f[0], f[1], f[2], f[3]);
    tr.commit();
}

// The settings with which start-up and the period processes pass: the entity; the opening-balance,
// update and last created periods in the current month and the lock in the month before it, as the
// update-period step of start-up leaves them; the main warehouse; the shared folder of attachments
// in the data folder; and the accounting database of the year in the data folder (paths written the
// Windows way), reached by the embedded engine and integrated.
void ajustes(db::Attachment& empresa, const QDate& hoy, const QString& rutaContable) {
    const QString mes = TLib::CerosIzq(hoy.month(), 2);
    const QString ano = QString::number(hoy.year());
    const QDate anterior = hoy.addMonths(-1);
    const std::pair<QString, QString> valores[] = {
        {QStringLiteral("GAF_EMPRESA"), NombreEmpresa},
        {QStringLiteral("GAF_NITEMP"), NitEmpresa},
        {QStringLiteral("GAF_CIUDADEMP"), CiudadEmpresa},
        {QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O")},
        {QStringLiteral("GAF_MESINI"), mes},
        {QStringLiteral("GAF_ANOINI"), ano},
        {QStringLiteral("GAF_PERACTUALIZA"), mes},
        {QStringLiteral("GAF_ANOACTUALIZA"), ano},
        {QStringLiteral("GAF_ULTPERIODOCREA"), mes},
        {QStringLiteral("GAF_ULTANOCREA"), ano},
        {QStringLiteral("ULTPERIODO"), mes},
        {QStringLiteral("ULTANO"), ano},
        {QStringLiteral("GAF_PERIODOCERRADO"), TLib::CerosIzq(anterior.month(), 2)},
        {QStringLiteral("GAF_ANOCERRADO"), QString::number(anterior.year())},
        {QStringLiteral("GAF_SERBODEGA"), TInstalacionDemo::ServicioBodega},
        {TAdjuntos::Ajuste, TInstalacionDemo::CarpetaAdjuntos},
        {QStringLiteral("GAF_RUTACONTA") + ano, rutaContable},
        {QStringLiteral("GAF_SERVIDORCONTA"), QString()},
        {QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("S")},
        // An asset come in today may go into service today.
        {QStringLiteral("GASENMOVMISMAFECHA"), QStringLiteral("S")},
        {QStringLiteral("VERSION"), schema::structureVersion()},
        // A database made today needs no backup yet.
        {QStringLiteral("GFECULCOP"), TLib::TextoFecha(hoy)},
    };
    for (const auto& [clave, valor] : valores)
        TGlobalC::GrabaVariableEn(empresa, clave, valor);
}

// The files below a folder, as paths relative to it, the installation settings and their
// template last: a folder that has them counts as installed.
QStringList archivos(const QString& carpeta) {
    QStringList lista, ultimos;
    const QDir base(carpeta);
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relativo = base.relativeFilePath(it.next());
        (relativo == u"ADMINBD.cop" || relativo == u"ADMINBD.inf" ? ultimos : lista) << relativo;
    }
    ultimos.sort(); // ADMINBD.cop before ADMINBD.inf
    return lista + ultimos;
}

// What the installation puts into the installation folder: the folders it creates and the files
// it moves there from the scratch folder. Unless kept, everything is taken back when it ends (the
// files removed, then the folders, innermost first, each only while it is empty), so a failure at
// any step leaves the folder as it was. A file is never moved over one already there.
class Colocacion {
public:
    Colocacion() = default;
    Colocacion(const Colocacion&) = delete;
    Colocacion& operator=(const Colocacion&) = delete;
    ~Colocacion() {
        if (m_conservar)
            return;
        for (auto a = m_archivos.crbegin(); a != m_archivos.crend(); ++a)
            QFile::remove(*a);
        for (auto c = m_carpetas.crbegin(); c != m_carpetas.crend(); ++c)
            QDir().rmdir(*c);
    }

    // The folder and the ones above it that are missing.
    void Carpeta(const QString& carpeta) {
        if (!crear(carpeta))
            throw Fallo(QStringLiteral("No se pudo crear la carpeta ") + carpeta);
    }
    // The files below `origen`, given relative to it, moved to the same place below `destino`.
    void Mover(const QString& origen, const QString& destino, const QStringList& relativos) {
        for (const QString& relativo : relativos) {
            const QString a = TRutas::Unir(destino, relativo);
            if (!crear(QFileInfo(a).path()) || QFileInfo::exists(a))
                throw Fallo(QStringLiteral("No se pudo crear el archivo ") + a);
            try {
                files::moveReplacing(TRutas::Unir(origen, relativo), a);
            } catch (const files::Error&) {
                throw Fallo(QStringLiteral("No se pudo crear el archivo ") + a);
            }
            m_archivos << a;
        }
    }
    // What was put in place stays.
    void Conservar() noexcept { m_conservar = true; }

private:
    bool crear(const QString& carpeta) {
        const QFileInfo info(QDir::cleanPath(carpeta));
        if (info.isDir())
            return true;
        if (info.exists() || info.isRoot() || !crear(info.path()) || !QDir().mkdir(info.filePath()))
            return false;
        m_carpetas << info.filePath();
        return true;
    }

    QStringList m_carpetas; // outermost first
    QStringList m_archivos;
    bool m_conservar = false;
};

} // namespace

TInstalacionDemo::TInstalacionDemo(TRutas rutas, QString layouts)
    : m_rutas(std::move(rutas)), m_layouts(std::move(layouts)) {}

bool TInstalacionDemo::Instalada() const {
    const QString inst = m_rutas.Instalacion();
    return QFileInfo::exists(TRutas::Unir(inst, QStringLiteral("ADMINBD.inf"))) ||
           QFileInfo::exists(TRutas::Unir(inst, QStringLiteral("ADMINBD.cop")));
}

namespace {

// What the installation makes, first in a scratch folder `borrador` of the installation folder.
class Preparacion {
public:
    Preparacion(const TRutas& rutas, const QString& borrador, const QString& layouts)
        : m_rutas(rutas), m_borrador(borrador), m_instalacion(rutas.Instalacion()), m_layouts(layouts) {}

    void Preparar() {
        const QDate hoy = QDate::currentDate();
        // A database password file already in place is kept; otherwise a new password is drawn.
        m_credenciales = TDatosC::CredencialesInstalacion(m_instalacion);
        if (!QFileInfo::exists(TDatosC::ArchivoCredenciales(m_instalacion))) {
            m_credenciales.password = claveAleatoria();
            m_credenciales.write(TDatosC::ArchivoCredenciales(m_borrador));
        }

        // The mail settings: placeholders of the ".example" domain, unless the folder has its own.
        if (!QFileInfo::exists(TAjustesCorreo::Archivo(m_rutas)))
            TAjustesCorreo().Escribir(enBorrador(QStringLiteral("CORREO.inf")));

        schema::TemplateOptions opciones;
        opciones.adminPath = QStringLiteral("QUIBEL.gdb"); // inside the installation folder, wherever it is
        opciones.credentials = m_credenciales;
        schema::writeInstallationTemplates(m_borrador, opciones);
        copiar(enBorrador(QStringLiteral("ADMINBD.cop")), enBorrador(QStringLiteral("ADMINBD.inf")));

        const QString contable = TInstalacionDemo::ArchivoContable(hoy.year());
        copiarBase(enBorrador(QStringLiteral("BIENORACT.GDB")), enBorrador(QStringLiteral("datos/DEMO.GDB")),
                   m_credenciales);
        copiarBase(enBorrador(QStringLiteral("ZARNLOG.LOG")), enBorrador(QStringLiteral("datos/DEMO.LOG")),
                   m_credenciales);
        {
            db::Attachment conta(enBorrador(QStringLiteral("datos/") + contable), m_credenciales);
            schema::createDatabase(conta, schema::builtInScript(schema::Database::Accounting));
        }
        copiarBase(enBorrador(QStringLiteral("ZARNLOG.LOG")),
                   enBorrador(QStringLiteral("datos/") + TRutas::RutaLog(contable)), m_credenciales);
        copiarBase(enBorrador(QStringLiteral("QUIBEL.cop")), enBorrador(QStringLiteral("QUIBEL.gdb")), m_credenciales);

        TDatosC datos;
        TGlobalC global(datos);
        datos.AsignarCredenciales(m_credenciales);
        Abrir(datos, QStringLiteral("QUIBEL.gdb"), QStringLiteral("datos/DEMO.GDB"));
        datos.BDAdmin.execute(QStringLiteral("INSERT INTO EMPRESAS (CODIGO, NOMBRE, NIT, ULTPERIODO, ANOFIS, ARCHIVO, "
                                             "ULTSUC) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                              {TInstalacionDemo::CodigoEmpresa, NombreEmpresa, NitEmpresa,
                               TLib::CerosIzq(hoy.month(), 2), QString::number(hoy.year()),
                               TInstalacionDemo::ArchivoEmpresa});
        global.GrabaVariableAdmin(QStringLiteral("ULTEMP"), TInstalacionDemo::CodigoEmpresa);
        global.GrabarLogAdmin(QStringLiteral("901"),
                              QStringLiteral("Inserta Empresa No. ") + TInstalacionDemo::CodigoEmpresa);

        filasSistema(datos.BDActual, hoy);
        ajustes(datos.BDActual, hoy, CarpetaDatos + contable);
        {
            db::Attachment conta(enBorrador(QStringLiteral("datos/") + contable), m_credenciales);
            conta.open();
            UCatalogoDemo::Crear(datos.BDActual, conta, {.ano = hoy.year(), .mes = hoy.month()});
        }
        UAbrirEmpresa::CrearUsuarioAdmin(global);

        copiarLayouts();
    }

    // The files made that the installation folder already holds.
    QStringList Existentes() const {
        QStringList existentes;
        for (const QString& relativo : archivos(m_borrador))
            if (QFileInfo::exists(TRutas::Unir(m_instalacion, relativo)))
                existentes << TRutas::Unir(m_instalacion, relativo);
        return existentes;
    }

    void AsignarClaveAdmin(const QString& clave) {
        db::Attachment empresa(enBorrador(QStringLiteral("datos/DEMO.GDB")), m_credenciales);
        empresa.open();
        if (!TClave::AsignarClaveAdmin(empresa, clave))
            throw Fallo(QStringLiteral("La empresa de demostración no tiene el usuario ADMIN"));
        TGlobalC::GrabaVariableEn(empresa, QStringLiteral("GUSUNUEVOADMIN"), QStringLiteral("N"));
    }

    void Instalar(Colocacion& colocacion) {
        colocacion.Carpeta(TRutas::Unir(m_instalacion, QStringLiteral("Especificos")));
        colocacion.Carpeta(m_rutas.Copias(QString()));
        colocacion.Carpeta(m_rutas.Ruta(TInstalacionDemo::CarpetaAdjuntos));
        colocacion.Mover(m_borrador, m_instalacion, archivos(m_borrador));
    }

private:
    QString enBorrador(const QString& relativo) const { return TRutas::Unir(m_borrador, relativo); }

    void Abrir(TDatosC& datos, const QString& admin, const QString& empresa) {
        datos.BDAdmin.setLocation(enBorrador(admin));
        datos.BDAdmin.open();
        datos.BDActual.setLocation(enBorrador(empresa));
        datos.BDActual.open();
    }

    // The layouts the installation folder lacks.
    void copiarLayouts() {
        if (m_layouts.isEmpty() || !QFileInfo(m_layouts).isDir())
            return;
        for (const QString& relativo : archivos(m_layouts))
            if (!QFileInfo::exists(TRutas::Unir(m_instalacion, relativo)))
                copiar(TRutas::Unir(m_layouts, relativo), enBorrador(relativo));
    }

    const TRutas& m_rutas;
    QString m_borrador, m_instalacion, m_layouts;
    db::Credentials m_credenciales;
};

} // namespace

bool TInstalacionDemo::Ejecutar() {
    if (Instalada())
        return true;
    interaction::Service& ui = interaction::service();
    const QString inst = m_rutas.Instalacion();
    // Declared first, ended last: after the scratch folder is gone, an installation that did not
    // end takes back what it put in place, down to the installation folder it made.
    Colocacion colocacion;
    bool hecha = false;
    try {
        colocacion.Carpeta(inst);
        // Scratch folders of a run that was ended before it finished.
        for (const QString& viejo : QDir(inst).entryList({PrefijoBorrador + u'*'}, QDir::Dirs | QDir::Hidden))
            QDir(TRutas::Unir(inst, viejo)).removeRecursively();
        QTemporaryDir borrador(TRutas::Unir(inst, PrefijoBorrador + QStringLiteral("XXXXXX")));
        if (!borrador.isValid())
            throw Fallo(QStringLiteral("No se pudo crear una carpeta de trabajo en ") + inst);
        Preparacion preparacion(m_rutas, borrador.path(), m_layouts);
        preparacion.Preparar();
        const QStringList existentes = preparacion.Existentes();
        if (!existentes.isEmpty()) {
            ui.warning(QStringLiteral("No se puede crear la instalación de demostración porque ya existe el archivo ") +
                       existentes.first() + QStringLiteral(".\nRetírelo o inicie el programa en otra carpeta."));
        } else {
            QString clave = qEnvironmentVariable(VariableClave);
            // The password goes no further: programs started later do not inherit it.
            qunsetenv(VariableClave);
            if (clave.isEmpty())
                clave = ui.inputPassword(QStringLiteral("Instalación de demostración"),
                                         QStringLiteral("Contraseña del usuario ADMIN:"))
                            .value_or(QString());
            if (clave.trimmed().isEmpty()) {
                ui.warning(QStringLiteral("Sin contraseña para el usuario ADMIN no se puede crear la instalación de "
                                          "demostración. El programa se cerrará."));
            } else {
                preparacion.AsignarClaveAdmin(clave);
                preparacion.Instalar(colocacion);
                colocacion.Conservar();
                hecha = true;
            }
        }
    } catch (const Fallo& e) {
        ui.error(QStringLiteral("No se pudo crear la instalación de demostración.\n\n") + e.mensaje());
    } catch (const db::Error& e) {
        ui.error(QStringLiteral("No se pudo crear la instalación de demostración.\n\n") + e.message());
    } catch (const schema::ScriptError& e) {
        ui.error(QStringLiteral("No se pudo crear la instalación de demostración.\n\n") + e.message());
    }
    return hecha;
}
