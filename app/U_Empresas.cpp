#include "app/U_Empresas.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/interaction/Service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace UEmpresas {

QString NormalizarArchivo(const QString& archivo) {
    QString nombre = archivo.trimmed();
    if (!nombre.contains(QLatin1Char('.')))
        nombre += QStringLiteral(".GDB");
    if (!nombre.contains(QLatin1Char('\\')) && !nombre.contains(QLatin1Char('/')))
        nombre = QStringLiteral("C:\\DATOS ZARN\\") + nombre;
    return nombre;
}

QString ArchivoLog(const QString& archivo) {
    if (archivo.endsWith(QStringLiteral(".GDB")))
        return archivo.left(archivo.size() - 4) + QStringLiteral(".LOG");
    return archivo + QStringLiteral(".LOG");
}

namespace {

Resultado rechazo(const QString& mensaje, Campo campo) {
    interaction::service().warning(mensaje);
    return Resultado{campo, false};
}

Resultado registrar(TGlobalC& global, const TRegistroEmpresa& r) {
    interaction::Service& ui = interaction::service();
    const QString base = global.Rutas.Ruta(r.Archivo);
    const QString log = global.Rutas.Ruta(ArchivoLog(r.Archivo));
    if (QFileInfo::exists(base)) {
        ui.information(QStringLiteral("La Base de Datos ya esta creada, por lo tanto solo se registrará la Empresa"));
    } else {
        const QString nombreGuia = QStringLiteral("BIENORACT.GDB");
        const QString guia = TRutas::Unir(global.Rutas.Instalacion(), nombreGuia);
        if (!QFileInfo::exists(guia)) {
            ui.error(QStringLiteral("No se encontró el archivo ") + nombreGuia);
            return Resultado{Campo::Archivo, false};
        }
        if (!QFile::copy(guia, base)) {
            ui.error(QStringLiteral("No Existe la Ruta especificada para la creación de la empresa"));
            return Resultado{Campo::Archivo, false};
        }
        // A missing guide log is not reported: the opening says so when it cannot connect the log.
        QFile::copy(TRutas::Unir(global.Rutas.Instalacion(), QStringLiteral("ZARNLOG.LOG")), log);
        ui.information(QStringLiteral("Empresa Creada con Exito."));
    }
    global.Datos().BDAdmin.execute(QStringLiteral("INSERT INTO EMPRESAS (CODIGO, NOMBRE, NIT, REPRES, ANOFIS, "
                                                  "ARCHIVO, RUTALOGO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                   {r.Codigo, r.Nombre, r.Nit, r.Repres, r.AnoFis, r.Archivo, r.RutaLogo});
    global.GrabarLogAdmin(QStringLiteral("901"), QStringLiteral("Inserta Empresa No. ") + r.Codigo);
    return Resultado{Campo::Ninguno, true};
}

} // namespace

Resultado AntesDeGrabar(TGlobalC& global, TRegistroEmpresa& registro, bool nuevo) {
    if (registro.Codigo.trimmed().isEmpty())
        return rechazo(QStringLiteral("Debe asignar el Código de la Empresa"), Campo::Codigo);
    if (registro.Nombre.trimmed().isEmpty())
        return rechazo(QStringLiteral("Debe asignar Nombre a la Empresa"), Campo::Nombre);
    if (registro.AnoFis.trimmed().isEmpty())
        return rechazo(QStringLiteral("Debe asignar Año Fiscal a la Empresa"), Campo::AnoFiscal);
    bool entero = false;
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

} // namespace UEmpresas
