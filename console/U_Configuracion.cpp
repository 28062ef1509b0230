/*
 * Moves the module's settings between stored variables and a TConfiguracion value. Leer fills one,
 * putting defaults in place of some empty or unknown values; Guardar takes one, checks the copies
 * folder for backup type "Z", writes every setting in one transaction and then refreshes the
 * matching fields of TGlobalC. The switches go through one table in both directions, so reading
 * and storing use the same keys.
 */
#include "console/U_Configuracion.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QFileInfo>

namespace UConfiguracion {

namespace {

// The switches of the window, each with its setting.
struct TInterruptor {
    const char* clave;
    bool TConfiguracion::*valor;
};
// A row here is enough for Leer and Guardar to handle a further switch of TConfiguracion; the
// window still names each member itself.
constexpr TInterruptor kInterruptores[] = {
    {.clave = "GAF_AJUSTEXINF", .valor = &TConfiguracion::ajusteInflacion},
    {.clave = "GAF_COMPDEPRE", .valor = &TConfiguracion::sinComprobante},
    {.clave = "GASENTSCOMOD", .valor = &TConfiguracion::trasladoComodato},
    {.clave = "GMANCOSTOXUSO", .valor = &TConfiguracion::costosUso},
    {.clave = "GCIRCULAR030", .valor = &TConfiguracion::circular030},
};

QString Clave(const char* clave) {
    return QString::fromLatin1(clave);
}

QString ODefecto(const QString& valor, const char* defecto) {
    return valor.isEmpty() ? QString::fromLatin1(defecto) : valor;
}

} // namespace

TConfiguracion Leer(const TGlobalC& global, const TConfiguracion& actual) {
    TConfiguracion c;
    // Anything other than "S", an empty value included, reads as off.
    for (const TInterruptor& i : kInterruptores)
        c.*i.valor = global.LeeVariable(Clave(i.clave)) == QLatin1String("S");
    const QString tipo = global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA"));
    c.tipoEmpresa = tipo == QLatin1String("P") || tipo == QLatin1String("E") ? tipo : QStringLiteral("O");
    c.tipoBackup = global.TipoBackup == QLatin1String("G") ? QStringLiteral("G") : QStringLiteral("Z");
    c.rutaCopias = global.LeeVariable(QStringLiteral("GRUTACOPIAS"));
    c.diasAviso = ODefecto(global.LeeVariable(QStringLiteral("GDIASADV")), "1");
    c.diasCopia = ODefecto(global.LeeVariable(QStringLiteral("GDIASCOPAU")), "999");
    c.anoBloqueado = global.LeeVariable(QStringLiteral("ganiobloqueado"));
    const QString periodo = global.LeeVariable(QStringLiteral("gperbloqactfijo"));
    c.periodoBloqueado = actual.periodoBloqueado;
    if (periodo.isEmpty()) {
        c.periodoBloqueado = 0;
    } else {
        bool entero = false;
        // Spaces around the number are accepted, so " 5 " gives 5. The range is not checked here;
        // TConfigurar::Mostrar does that before selecting an entry.
        const int indice = periodo.trimmed().toInt(&entero);
        if (entero)
            c.periodoBloqueado = indice;
        else
            interaction::service().error(u'\'' + periodo + QStringLiteral("' no es un valor entero válido"));
    }
    return c;
}

QString RaizCopias(const QString& servidor, const QString& ubicacion) {
    if (servidor.trimmed().toUpper() != QLatin1String("LOCALHOST"))
        return QStringLiteral("\\\\") + servidor;
    // The drive is the letter before the path's last ":", at the start or after the server's ":".
    const qsizetype dos = ubicacion.lastIndexOf(u':');
    // With "srv:C:\x.fdb" the last ":" is at 5, the letter at 4 and another ":" at 3, which gives
    // "C:". With "srv:/x.fdb" the last ":" is at 3, but "r" stands before the "v", so it is a
    // server name and the result is empty.
    if (dos < 1 || !ubicacion.at(dos - 1).isLetter() || (dos >= 2 && ubicacion.at(dos - 2) != u':'))
        return {};
    return ubicacion.mid(dos - 1, 2);
}

QString AjustarCarpeta(const QString& carpeta) {
    QString c = carpeta;
    // "Copias\" becomes "\Copias". An empty text becomes "\", which the size test below keeps from
    // being cut to nothing.
    if (!c.startsWith(u'\\'))
        c.prepend(u'\\');
    if (c.size() > 1 && c.endsWith(u'\\'))
        c.chop(1);
    return c;
}

bool Guardar(TGlobalC& global, TConfiguracion c) {
    TDatosC& datos = global.Datos();
    if (!c.rutaCopias.isEmpty() && c.tipoBackup == QLatin1String("Z")) {
        c.rutaCopias = AjustarCarpeta(c.rutaCopias);
        // A server "srv" and the folder "\Copias" give "\\srv\Copias"; the leading "\" added by
        // AjustarCarpeta is what separates the two parts.
        const QString buscada = RaizCopias(global.Servidor, datos.BDActual.location()) + c.rutaCopias;
        if (!QFileInfo(global.Rutas.Ruta(buscada)).isDir()) {
            interaction::service().warning(QStringLiteral("No existe la Carpeta ") + buscada);
            return false;
        }
    }
    const QString periodo = QString::number(c.periodoBloqueado);
    db::Transaction tr(datos.BDActual);
    global.GrabaVariable(tr, QStringLiteral("ganiobloqueado"), c.anoBloqueado);
    global.GrabaVariable(tr, QStringLiteral("gperbloqactfijo"), periodo);
    for (const TInterruptor& i : kInterruptores)
        global.GrabaVariable(tr, Clave(i.clave), c.*i.valor ? QStringLiteral("S") : QStringLiteral("N"));
    global.GrabaVariable(tr, QStringLiteral("GAF_GTIPOEMPRESA"), c.tipoEmpresa);
    global.GrabaVariable(tr, QStringLiteral("GTIPOBACKUP"), c.tipoBackup);
    global.GrabaVariable(tr, QStringLiteral("GRUTACOPIAS"), c.rutaCopias);
    global.GrabaVariable(tr, QStringLiteral("GDIASADV"), c.diasAviso);
    global.GrabaVariable(tr, QStringLiteral("GDIASCOPAU"), c.diasCopia);
    tr.commit();
    // The state module is changed only after the commit: if a write throws, these lines are not
    // reached and it keeps its earlier values.
    global.AnoBloqueoActFijo = c.anoBloqueado;
    global.PeriodoBloqueoActFijo = periodo;
    global.TipoBackup = global.LeeVariable(QStringLiteral("GTIPOBACKUP"));
    return true;
}

} // namespace UConfiguracion
