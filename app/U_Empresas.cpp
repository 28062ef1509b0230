/*
 * Checks a company record before it is saved, creates the database files of a new one and ties
 * both to the events of the company dataset. InstalarReglas hooks the events; its beforePost
 * copies the row into a TRegistroEmpresa and hands it to AntesDeGrabar, which normalises the file
 * name and, for a new row, goes on to registrar. The Resultado that comes back decides whether the
 * post stops at a field, gives way to the row already inserted, or goes on. The handlers keep
 * references to the environment and the window, so both must outlive the dataset's use of them.
 */
#include "app/U_Empresas.h"

#include "app/U_CamposEmpresas.h"
#include "app/U_Rutas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Services.h"
#include "platform/interaction/Service.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace UEmpresas {

QString NormalizarArchivo(const QString& archivo) {
    QString nombre = archivo.trimmed();
    if (!nombre.contains(QLatin1Char('.')))
        nombre += QStringLiteral(".GDB");
    if (!nombre.contains(QLatin1Char('\\')) && !nombre.contains(QLatin1Char('/')))
        nombre = QStringLiteral("C:\\DATOS ZARN\\") + nombre;
    return nombre;
}

namespace {

Resultado rechazo(const QString& mensaje, Campo campo) {
    interaction::service().warning(mensaje);
    return Resultado{campo, false};
}

Resultado registrar(TEntorno& global, const TRegistroEmpresa& r) {
    interaction::Service& ui = interaction::service();
    // The paths checked and copied are the ones Ruta gives for this machine, while the row stores
    // r.Archivo as normalised.
    const QString base = global.RutasEmpresas().Ruta(r.Archivo);
    const QString log = global.RutasEmpresas().Ruta(TRutas::RutaLog(r.Archivo));
    if (QFileInfo::exists(base)) {
        ui.information(QStringLiteral("La Base de Datos ya esta creada, por lo tanto solo se registrará la Empresa"));
    } else {
        const QString nombreGuia = QStringLiteral("BIENORACT.GDB");
        const QString guia = TRutas::Unir(global.RutasEmpresas().Instalacion(), nombreGuia);
        if (!QFileInfo::exists(guia)) {
            ui.error(QStringLiteral("No se encontró el archivo ") + nombreGuia);
            return Resultado{Campo::Archivo, false};
        }
        const db::Services archivos(QString(), global.BaseAdmin().credentials());
        if (!archivos.copyDatabase(guia, base)) {
            ui.error(QStringLiteral("No Existe la Ruta especificada para la creación de la empresa"));
            return Resultado{Campo::Archivo, false};
        }
        // A missing guide log is not reported: the opening says so when it cannot connect the log.
        archivos.copyDatabase(TRutas::Unir(global.RutasEmpresas().Instalacion(), QStringLiteral("ZARNLOG.LOG")), log);
        ui.information(QStringLiteral("Empresa Creada con Exito."));
    }
    // The files come first: a failed database copy returns before this INSERT, so no row is left
    // pointing at a database that was not made. If the INSERT itself throws, the new file stays,
    // and the next attempt takes the branch that only registers the company.
    global.BaseAdmin().execute(QStringLiteral("INSERT INTO EMPRESAS (CODIGO, NOMBRE, NIT, REPRES, ANOFIS, "
                                              "ARCHIVO, RUTALOGO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {r.Codigo, r.Nombre, r.Nit, r.Repres, r.AnoFis, r.Archivo, r.RutaLogo});
    global.GrabarLogAdmin(QStringLiteral("901"), QStringLiteral("Inserta Empresa No. ") + r.Codigo);
    return Resultado{Campo::Ninguno, true};
}

} // namespace

// The checks run in order and the first failure is the one shown. `registro` is changed in place,
// so the caller must read Archivo back from it.
Resultado AntesDeGrabar(TEntorno& global, TRegistroEmpresa& registro, bool nuevo) {
    if (registro.Codigo.trimmed().isEmpty())
        return rechazo(QStringLiteral("Debe asignar el Código de la Empresa"), Campo::Codigo);
    if (registro.Nombre.trimmed().isEmpty())
        return rechazo(QStringLiteral("Debe asignar Nombre a la Empresa"), Campo::Nombre);
    if (registro.AnoFis.trimmed().isEmpty())
        return rechazo(QStringLiteral("Debe asignar Año Fiscal a la Empresa"), Campo::AnoFiscal);
    bool entero = false;
    // Only the success of the conversion matters: "2024" or " 2024 " passes, "2024A" does not, and
    // the text is kept as typed.
    registro.AnoFis.trimmed().toInt(&entero);
    if (!entero)
        return rechazo(QStringLiteral("Año Fiscal No válido"), Campo::AnoFiscal);
    if (registro.Archivo.trimmed().isEmpty())
        return rechazo(QStringLiteral("Debe asignar Nombre de Archivo a la Empresa"), Campo::Archivo);
    registro.Archivo = NormalizarArchivo(registro.Archivo);
    if (!nuevo)
        return Resultado{};
    return registrar(global, registro);
}

QString ArchivoCorto(const QString& archivo) {
    if (archivo.size() <= 38)
        return archivo;
    // Either separator: the file may be written the Windows way or this system's.
    static const QRegularExpression barra(QStringLiteral("[\\\\/]"));
    const qsizetype primera = archivo.indexOf(barra);
    if (primera < 0)
        return archivo;
    // For "C:\DATOS ZARN\CONTABILIDAD\EMPRESA2024.GDB", 42 characters, the first separator is at 2
    // and the last at 26, which gives "C:\..\EMPRESA2024.GDB".
    return archivo.left(primera + 1) + QStringLiteral("..") + archivo.mid(archivo.lastIndexOf(barra));
}

// Scans the rows from the top and calls moveTo only on a match, so with duplicate codes the first
// row wins.
bool Ubicar(data::ClientDataSet& empresas, const QString& codigo) {
    const int campo = empresas.fieldIndex(u"CODIGO");
    const QString buscado = codigo.trimmed();
    for (int fila = 0; fila < empresas.recordCount(); ++fila)
        if (empresas.valueAt(fila, campo).toString().trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
            return empresas.moveTo(fila);
    return false;
}

namespace {

QString texto(const data::ClientDataSet& ds, QStringView campo) {
    return ds.value(campo).toString();
}

QString codigoDe(const data::ClientDataSet& ds) {
    return texto(ds, u"CODIGO").trimmed();
}

} // namespace

void InstalarReglas(data::ClientDataSet& empresas, TEntorno& global, TVentanaEmpresas& ventana) {
    const auto enfocar = [&ventana](Campo campo) {
        if (ventana.Enfocar)
            ventana.Enfocar(campo);
    };
    // The file as this machine opens it, beside the way the list writes it.
    empresas.addField({.name = QString::fromLatin1(kArchivoLocal),
                       .kind = data::FieldKind::Text,
                       .size = 255,
                       .role = data::FieldRole::Calculated});
    empresas.on.onCalcFields = [&global](data::ClientDataSet& ds) {
        ds.setValue(QString::fromLatin1(kArchivoLocal), global.RutasEmpresas().Ruta(texto(ds, u"ARCHIVO").trimmed()));
    };
    empresas.on.beforePost = [&global, enfocar](data::ClientDataSet& ds) {
        // The fields are copied, so r.Codigo is still there for Ubicar after the pending row has
        // been cancelled.
        TRegistroEmpresa r{texto(ds, u"CODIGO"), texto(ds, u"NOMBRE"),  texto(ds, u"NIT"),     texto(ds, u"REPRES"),
                           texto(ds, u"ANOFIS"), texto(ds, u"ARCHIVO"), texto(ds, u"RUTALOGO")};
        const Resultado resultado = AntesDeGrabar(global, r, ds.state() == data::State::Insert);
        if (resultado.foco != Campo::Ninguno) {
            enfocar(resultado.foco);
            throw data::Abort();
        }
        if (resultado.registrada) {
            // The row is in the database already: show it in place of the one typed.
            ds.cancel();
            ds.refresh();
            Ubicar(ds, r.Codigo);
            return;
        }
        // For an edited row the normalised name goes back into the dataset, so its own post stores
        // that and not the typed text.
        ds.setValue(u"ARCHIVO", r.Archivo);
    };
    empresas.on.afterPost = [&global](data::ClientDataSet& ds) {
        global.GrabarLogAdmin(QStringLiteral("903"), QStringLiteral("Edita Empresa No. ") + codigoDe(ds));
    };
    // The code of the row being deleted, for its audit row once the deletion is stored.
    auto borrada = std::make_shared<QString>();
    // By afterDelete the row is gone, so its code is handed over in a string that both handlers
    // share; their captured pointers keep it alive after this function returns.
    empresas.on.beforeDelete = [enfocar, borrada](data::ClientDataSet& ds) {
        if (!interaction::service().confirm(QStringLiteral("Eliminar Empresa"), interaction::Button::No)) {
            enfocar(Campo::Ninguno);
            throw data::Abort();
        }
        *borrada = codigoDe(ds);
    };
    empresas.on.afterDelete = [&global, enfocar, borrada](data::ClientDataSet&) {
        global.GrabarLogAdmin(QStringLiteral("904"), QStringLiteral("Borrar Empresa No. ") + *borrada);
        enfocar(Campo::Ninguno);
    };
    empresas.on.onUpdateError = [](data::ClientDataSet&, data::UpdateError& e) {
        if (e.change == data::Change::Update)
            interaction::service().warning(data::kDatosModificados.toString());
        else
            interaction::service().error(e.message);
    };
}

} // namespace UEmpresas
