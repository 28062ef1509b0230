/*
 * Adds entries read from a text file to a program's menu tree. CargarMenuUsuario parses the lines
 * and builds each entry, and UbicarOpcionMenu walks the tree recursively to place it by a
 * comma-separated path of captions. Titulo normalises both sides of that comparison, so "&Archivo
 * " and "archivo" match.
 */
#include "app/U_MenuUsuario.h"

#include "app/U_ErrorEvento.h"
#include "app/U_GlobalC.h"
#include "app/U_Permisos.h"
#include "platform/interaction/Service.h"
#include "platform/report/LayoutLookup.h"
#include "platform/text/Win1252.h"

#include <QFile>

namespace UMenuUsuario {

QString Titulo(const QString& caption) {
    return QString(caption).remove(u'&').trimmed().toUpper();
}

} // namespace UMenuUsuario

void TGlobalC::CargarMenuUsuario(std::vector<TMenuItem>& menu, const QString& programa, int imagen) {
    const QString ruta =
        report::findPathIgnoringCase(TRutas::Unir(Rutas.Instalacion(), QString::fromUtf16(UMenuUsuario::kArchivo)));
    if (ruta.isEmpty() || MenuUsuarioCargado)
        return;
    // Set before opening, so an unreadable file is reported once and not retried; a file that was
    // not found leaves the flag unset and a later call looks again.
    MenuUsuarioCargado = true;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        interaction::service().error(QStringLiteral("No se puede leer el archivo ") + ruta);
        return;
    }
    const QStringList lineas = text::fromWin1252(archivo.readAll()).split(u'\n');
    archivo.close();
    for (QString linea : lineas) {
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        const QStringList campos = linea.split(u':');
        // An extra colon inside a caption or event makes a sixth field, and the whole line is
        // dropped.
        if (campos.size() != 5)
            continue;
        if (campos.at(0).trimmed().compare(programa, Qt::CaseInsensitive) != 0)
            continue;
        const QString camino = campos.at(1).trimmed();
        const bool submenu = campos.at(2).trimmed().toUpper() == u"SUB";
        TMenuItem entrada;
        entrada.Caption = campos.at(3).trimmed();
        entrada.Evento = campos.at(4).trimmed();
        entrada.Imagen = imagen;
        entrada.Agregado = true;
        // Each top-level submenu goes to the front, so several end up in reverse file order.
        if (submenu && camino.isEmpty())
            menu.insert(menu.begin(), entrada);
        else
            UbicarOpcionMenu(menu, camino, entrada, submenu);
    }
}

void TGlobalC::UbicarOpcionMenu(std::vector<TMenuItem>& nivel, const QString& ruta, const TMenuItem& entrada,
                                bool submenu) {
    const qsizetype coma = ruta.indexOf(u',');
    const QString segmento = UMenuUsuario::Titulo(coma < 0 ? ruta : ruta.left(coma));
    const QString resto = coma < 0 ? QString() : ruta.mid(coma + 1);
    // Every item the level held when it was entered is examined, the one that stood last
    // included; an entry placed after an item is passed over.
    const std::size_t cuantos = nivel.size();
    std::size_t i = 0;
    for (std::size_t examinado = 0; examinado < cuantos; ++examinado, ++i) {
        if (UMenuUsuario::Titulo(nivel[i].Caption) != segmento) {
            // The full path is retried below a non-matching item, so its first segment may match
            // at any depth, and every match receives its own copy of the entry.
            UbicarOpcionMenu(nivel[i].Hijos, ruta, entrada, submenu);
        } else if (coma >= 0) {
            UbicarOpcionMenu(nivel[i].Hijos, resto, entrada, submenu);
        } else if (submenu) {
            nivel[i].Hijos.insert(nivel[i].Hijos.begin(), entrada);
        } else {
            nivel.insert(nivel.begin() + static_cast<std::ptrdiff_t>(i) + 1, entrada);
            // Steps over the new entry: placing X after A in [A, B, A] gives [A, X, B, A, X], with
            // i going 0, 2, 3.
            ++i;
        }
    }
}

void TGlobalC::OpcionMenuClick(const QString& evento) {
    EjecutarMostrandoError([&] { return EjecutarEvento(evento); });
}
