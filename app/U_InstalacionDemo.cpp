#include "app/U_InstalacionDemo.h"

#include "app/U_AbrirEmpresa.h"
#include "app/U_Adjuntos.h"
#include "app/U_CatalogoComprasDemo.h"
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
#include <vector>

namespace {
// The data folder as the settings and the company list write it.
const QString CarpetaDatos = QStringLiteral("C:\\DATOS ZARN\\");
} // namespace

const char* const TInstalacionDemo::VariableClave = "BIENOR_CLAVE_ADMIN";
const QString TInstalacionDemo::CodigoEmpresa = QStringLiteral("0001");
const QString TInstalacionDemo::ArchivoEmpresa = CarpetaDatos + QStringLiteral("DEMO.GDB");
const QString TInstalacionDemo::CodigoEmpresaPrivada = QStringLiteral("0002");
const QString TInstalacionDemo::ArchivoEmpresaPrivada = CarpetaDatos + QStringLiteral("PRIVADA.GDB");
const QString TInstalacionDemo::ArchivoHermana = QStringLiteral("CORVANA.GDB");
const QString TInstalacionDemo::ServicioBodega = QStringLiteral("01");
const QString TInstalacionDemo::CarpetaAdjuntos = CarpetaDatos + QStringLiteral("Adjuntos");

QString TInstalacionDemo::ArchivoContable(int ano) {
    return QStringLiteral("CONTA%1.GDB").arg(ano);
}

QString TInstalacionDemo::ArchivoContablePrivada(int ano) {
    return QStringLiteral("CONTAPRIV%1.GDB").arg(ano);
}

namespace {

const QString CiudadEmpresa = QStringLiteral("BOGOTÁ D.C.");

// A company of the demonstration: a public entity ("O") and a private company ("P") that buys.
struct EmpresaDemo {
    QString codigo;
    QString nombre;
    QString nit;
    QString tipo;
    QString archivo;              // as the company list writes it
    QString (*contable)(int ano); // its accounting database of a year, in the data folder
    bool compras;                 // with the purchases' catalogue and the sibling product's database
};

const EmpresaDemo kEmpresas[] = {
    {.codigo = TInstalacionDemo::CodigoEmpresa,
     .nombre = QStringLiteral("EMPRESA DE DEMOSTRACIÓN"),
     .nit = QStringLiteral("900000001-1"),
     .tipo = QStringLiteral("O"),
     .archivo = TInstalacionDemo::ArchivoEmpresa,
     .contable = &TInstalacionDemo::ArchivoContable,
     .compras = false},
    {.codigo = TInstalacionDemo::CodigoEmpresaPrivada,
     .nombre = QStringLiteral("COMERCIALIZADORA DE DEMOSTRACIÓN S.A.S."),
     .nit = QStringLiteral("900000002-2"),
     .tipo = QStringLiteral("P"),
     .archivo = TInstalacionDemo::ArchivoEmpresaPrivada,
     .contable = &TInstalacionDemo::ArchivoContablePrivada,
     .compras = true},
};

// The file of a company list entry in the data folder of the scratch or installation folder.
QString EnDatos(const QString& archivo) {
    return QStringLiteral("datos/") + QString(archivo).remove(CarpetaDatos);
}

// The years whose accounting databases a company needs: the working year and the next one, which
// the period creation reaches after the December lock.
QList<int> AnosContables(const QDate& hoy) {
    return {hoy.year(), hoy.year() + 1};
}
const QString Sistema = QStringLiteral("SISTEMA");
const QString Codigo00 = QStringLiteral("00");
const QString PrefijoBorrador = QStringLiteral(".instalacion-");
// The empty accounting and sibling databases the companies' ones are copied from.
const QString ContableVacia = QStringLiteral("CONTABLE.VACIA");
const QString HermanaVacia = QStringLiteral("HERMANA.VACIA");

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

// A database made from its script, its writes left to the system's cache while it is made and
// filled (waiting for each page to reach the disk makes a new installation many times slower); the
// installation has the engine wait for them again before it puts the file in place.
void crearRapida(const QString& ruta, const QString& script, const db::Credentials& credenciales) {
    db::Attachment base(ruta, credenciales);
    base.create();
    base.close();
    db::Services(QString(), credenciales).setForcedWrites(ruta, false);
    base.open();
    schema::applyScript(base, script);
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

// The settings with which start-up and the period processes pass: the company; the opening-balance,
// update and last created periods in the current month and the lock in the month before it, as the
// update-period step of start-up leaves them; the main warehouse; the shared folder of attachments
// in the data folder; and the accounting databases of the working year and the next in the data
// folder (paths written the Windows way), reached by the embedded engine and integrated.
void ajustes(db::Attachment& empresa, const EmpresaDemo& e, const QDate& hoy) {
    const QString mes = TLib::CerosIzq(hoy.month(), 2);
    const QString ano = QString::number(hoy.year());
    const QDate anterior = hoy.addMonths(-1);
    std::vector<std::pair<QString, QString>> valores = {
        {QStringLiteral("GAF_EMPRESA"), e.nombre},
        {QStringLiteral("GAF_NITEMP"), e.nit},
        {QStringLiteral("GAF_CIUDADEMP"), CiudadEmpresa},
        {QStringLiteral("GAF_GTIPOEMPRESA"), e.tipo},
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
        {QStringLiteral("GAF_SERVIDORCONTA"), QString()},
        {QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("S")},
        // An asset come in today may go into service today.
        {QStringLiteral("GASENMOVMISMAFECHA"), QStringLiteral("S")},
        {QStringLiteral("VERSION"), schema::structureVersion()},
        // A database made today needs no backup yet.
        {QStringLiteral("GFECULCOP"), TLib::TextoFecha(hoy)},
    };
    for (const int a : AnosContables(hoy))
        valores.emplace_back(QStringLiteral("GAF_RUTACONTA") + QString::number(a), CarpetaDatos + e.contable(a));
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

TInstalacionDemo::TInstalacionDemo(TRutas rutas, QString layouts, QDate hoy)
    : m_rutas(std::move(rutas)), m_layouts(std::move(layouts)), m_hoy(hoy) {}

bool TInstalacionDemo::Instalada() const {
    const QString inst = m_rutas.Instalacion();
    return QFileInfo::exists(TRutas::Unir(inst, QStringLiteral("ADMINBD.inf"))) ||
           QFileInfo::exists(TRutas::Unir(inst, QStringLiteral("ADMINBD.cop")));
}

namespace {

// The steps the progress window names, in order.
const QString PasoPlantillas = QStringLiteral("Plantillas y bases de datos de la instalación");
const QString PasoEmpresa = QStringLiteral("Empresa ");
const QString PasoUsuario = QStringLiteral("Usuario ADMIN");
const QString PasoColocar = QStringLiteral("Colocando los archivos en la carpeta de instalación");
// The templates, each company, the password of ADMIN and the move into place: the bar's positions.
const int kPasos = 2 + static_cast<int>(std::size(kEmpresas));

// What the installation makes, first in a scratch folder `borrador` of the installation folder.
class Preparacion {
public:
    Preparacion(const TRutas& rutas, const QString& borrador, const QString& layouts, const QDate& hoy)
        : m_rutas(rutas), m_borrador(borrador), m_instalacion(rutas.Instalacion()), m_layouts(layouts), m_hoy(hoy) {}

    // The company and accounting databases the installation makes, relative to the installation
    // folder: none of them may be there already.
    QStringList Bases() const {
        QStringList bases{QStringLiteral("QUIBEL.gdb")};
        for (const EmpresaDemo& e : kEmpresas) {
            bases << EnDatos(e.archivo) << TRutas::RutaLog(EnDatos(e.archivo));
            for (const int ano : AnosContables(m_hoy))
                bases << QStringLiteral("datos/") + e.contable(ano)
                      << QStringLiteral("datos/") + TRutas::RutaLog(e.contable(ano));
            if (e.compras)
                bases << QStringLiteral("datos/") + TInstalacionDemo::ArchivoHermana;
        }
        return bases;
    }

    void Preparar(interaction::ProgressRun& avance) {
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
        // The templates are copied as they are: each one waits for its writes again once made.
        schema::writeInstallationTemplates(m_borrador, opciones, [&](schema::Database base, const QString& ruta) {
            crearRapida(ruta, schema::builtInScript(base), m_credenciales);
            db::Services(QString(), m_credenciales).setForcedWrites(ruta, true);
        });
        copiar(enBorrador(QStringLiteral("ADMINBD.cop")), enBorrador(QStringLiteral("ADMINBD.inf")));
        copia(QStringLiteral("QUIBEL.cop"), QStringLiteral("QUIBEL.gdb"));
        copiarLayouts();
        // One accounting database and one sibling database made from their scripts, copied for
        // every company and year before they are filled.
        crearRapida(enBorrador(ContableVacia), schema::builtInScript(schema::Database::Accounting), m_credenciales);
        copiar(enBorrador(ContableVacia), enBorrador(HermanaVacia));
        {
            db::Attachment hermana(enBorrador(HermanaVacia), m_credenciales);
            hermana.open();
            schema::applyScript(hermana, schema::siblingAdditions());
        }

        TDatosC datos;
        TGlobalC global(datos);
        datos.AsignarCredenciales(m_credenciales);
        datos.BDAdmin.setLocation(enBorrador(QStringLiteral("QUIBEL.gdb")));
        datos.BDAdmin.open();
        for (const EmpresaDemo& e : kEmpresas) {
            avance.step(PasoEmpresa + e.nombre);
            Empresa(datos, global, e);
        }
        // The public entity is proposed at the first start.
        global.GrabaVariableAdmin(QStringLiteral("ULTEMP"), TInstalacionDemo::CodigoEmpresa);
        datos.BDAdmin.close();
        QFile::remove(enBorrador(ContableVacia));
        QFile::remove(enBorrador(HermanaVacia));
    }

    // Every database made waits for each of its writes to reach the disk, as the program's own do.
    void ForzarEscrituras() const {
        const db::Services servicios(QString(), m_credenciales);
        for (const QString& base : m_bases)
            servicios.setForcedWrites(enBorrador(base), true);
    }

    // The files made that the installation folder already holds.
    QStringList Existentes() const { return Existentes(archivos(m_borrador)); }
    QStringList Existentes(const QStringList& relativos) const {
        QStringList existentes;
        for (const QString& relativo : relativos)
            if (QFileInfo::exists(TRutas::Unir(m_instalacion, relativo)))
                existentes << TRutas::Unir(m_instalacion, relativo);
        return existentes;
    }

    void AsignarClaveAdmin(const QString& clave) {
        for (const EmpresaDemo& e : kEmpresas) {
            db::Attachment empresa(enBorrador(EnDatos(e.archivo)), m_credenciales);
            empresa.open();
            if (!TClave::AsignarClaveAdmin(empresa, clave))
                throw Fallo(QStringLiteral("La empresa de demostración no tiene el usuario ADMIN"));
            TGlobalC::GrabaVariableEn(empresa, QStringLiteral("GUSUNUEVOADMIN"), QStringLiteral("N"));
        }
    }

    void Instalar(Colocacion& colocacion) {
        colocacion.Carpeta(TRutas::Unir(m_instalacion, QStringLiteral("Especificos")));
        colocacion.Carpeta(m_rutas.Copias(QString()));
        colocacion.Carpeta(m_rutas.Ruta(TInstalacionDemo::CarpetaAdjuntos));
        colocacion.Mover(m_borrador, m_instalacion, archivos(m_borrador));
    }

private:
    QString enBorrador(const QString& relativo) const { return TRutas::Unir(m_borrador, relativo); }

    // A database of the scratch folder copied under another name, its writes left to the system's
    // cache until the installation forces them.
    void copia(const QString& origen, const QString& destino) {
        copiar(enBorrador(origen), enBorrador(destino));
        db::Services(QString(), m_credenciales).setForcedWrites(enBorrador(destino), false);
        m_bases << destino;
    }

    // One company: its database and log from the templates, listed in the administration database,
    // its system rows, settings, catalogue and user ADMIN, and its accounting databases of the
    // working year and the next, as the accounting program makes a year's database: with the chart
    // of accounts and the third parties.
    void Empresa(TDatosC& datos, TGlobalC& global, const EmpresaDemo& e) {
        const QString archivo = EnDatos(e.archivo);
        copia(QStringLiteral("BIENORACT.GDB"), archivo);
        copia(QStringLiteral("ZARNLOG.LOG"), TRutas::RutaLog(archivo));
        datos.BDAdmin.execute(
            QStringLiteral("INSERT INTO EMPRESAS (CODIGO, NOMBRE, NIT, ULTPERIODO, ANOFIS, ARCHIVO, "
                           "ULTSUC) VALUES (?, ?, ?, ?, ?, ?, 1)"),
            {e.codigo, e.nombre, e.nit, TLib::CerosIzq(m_hoy.month(), 2), QString::number(m_hoy.year()), e.archivo});
        global.GrabarLogAdmin(QStringLiteral("901"), QStringLiteral("Inserta Empresa No. ") + e.codigo);

        datos.BDActual.close();
        datos.BDActual.setLocation(enBorrador(archivo));
        datos.BDActual.open();
        filasSistema(datos.BDActual, m_hoy);
        ajustes(datos.BDActual, e, m_hoy);
        UCatalogoDemo::Crear(datos.BDActual, {.ano = m_hoy.year(), .mes = m_hoy.month()});
        if (e.compras) {
            const QString hermana = QStringLiteral("datos/") + TInstalacionDemo::ArchivoHermana;
            copia(HermanaVacia, hermana);
            db::Attachment base(enBorrador(hermana), m_credenciales);
            base.open();
            UCatalogoComprasDemo::Crear(datos.BDActual, base, CarpetaDatos + TInstalacionDemo::ArchivoHermana);
        }
        for (const int ano : AnosContables(m_hoy)) {
            const QString contable = QStringLiteral("datos/") + e.contable(ano);
            copia(ContableVacia, contable);
            db::Attachment conta(enBorrador(contable), m_credenciales);
            conta.open();
            UCatalogoDemo::CopiarContable(datos.BDActual, conta);
            copia(QStringLiteral("ZARNLOG.LOG"), TRutas::RutaLog(contable));
        }
        UAbrirEmpresa::CrearUsuarioAdmin(global);
        datos.BDActual.close();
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
    QDate m_hoy;
    db::Credentials m_credenciales;
    QStringList m_bases; // the databases made, relative to the scratch folder
};

void YaExiste(const QString& archivo) {
    interaction::service().warning(
        QStringLiteral("No se puede crear la instalación de demostración porque ya existe el archivo ") + archivo +
        QStringLiteral(".\nRetírelo o inicie el programa en otra carpeta."));
}

// The password of ADMIN: from the environment, which does not pass it on to programs started later,
// or asked once. Empty when none was given.
QString ClaveAdmin() {
    QString clave = qEnvironmentVariable(TInstalacionDemo::VariableClave);
    qunsetenv(TInstalacionDemo::VariableClave);
    if (clave.isEmpty())
        clave = interaction::service()
                    .inputPassword(QStringLiteral("Instalación de demostración"),
                                   QStringLiteral("Contraseña del usuario ADMIN:"))
                    .value_or(QString());
    return clave.trimmed().isEmpty() ? QString() : clave;
}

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
        Preparacion preparacion(m_rutas, borrador.path(), m_layouts, m_hoy);
        // A database of someone's is never replaced: looked for before anything is asked.
        if (const QStringList bases = preparacion.Existentes(preparacion.Bases()); !bases.isEmpty()) {
            YaExiste(bases.first());
            return false;
        }
        // The password first, so that the user is asked at once and then sees the work go on.
        const QString clave = ClaveAdmin();
        if (clave.isEmpty()) {
            ui.warning(QStringLiteral("Sin contraseña para el usuario ADMIN no se puede crear la instalación de "
                                      "demostración. El programa se cerrará."));
            return false;
        }
        interaction::ProgressRun avance(QStringLiteral("Creando la instalación de demostración..."), PasoPlantillas,
                                        kPasos);
        preparacion.Preparar(avance);
        avance.step(PasoUsuario);
        preparacion.AsignarClaveAdmin(clave);
        preparacion.ForzarEscrituras();
        if (const QStringList existentes = preparacion.Existentes(); !existentes.isEmpty()) {
            YaExiste(existentes.first());
            return false;
        }
        avance.step(PasoColocar);
        preparacion.Instalar(colocacion);
        colocacion.Conservar();
        hecha = true;
    } catch (const Fallo& e) {
        ui.error(QStringLiteral("No se pudo crear la instalación de demostración.\n\n") + e.mensaje());
    } catch (const db::Error& e) {
        ui.error(QStringLiteral("No se pudo crear la instalación de demostración.\n\n") + e.message());
    } catch (const schema::ScriptError& e) {
        ui.error(QStringLiteral("No se pudo crear la instalación de demostración.\n\n") + e.message());
    }
    return hecha;
}
