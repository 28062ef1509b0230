#pragma once

#include <QSet>
#include <QString>

#include <vector>

namespace db {
class Attachment;
}

// One item of a menu as the rights walk sees it: its caption ("-" for a separator), its access
// code (empty when it has none), whether it is shown, and its children. The main window copies
// its menu into this tree, applies the rights and copies the visibility back. An entry of the user
// menu is Agregado, with the custom event it runs (empty for none) and its image index.
struct TMenuItem {
    QString Caption;
    QString Codigo;
    bool Visible = true;
    std::vector<TMenuItem> Hijos;
    QString Evento{};
    int Imagen = -1;
    bool Agregado = false;

    bool EsSeparador() const { return Caption == u"-"; }
};

// The refusal shown for an operation the user does not hold.
QString MensajeOperacionNoValida(const QString& descripcion);

// Whether the user holds the operation code in the database's DEUSUARIOS. Asked every time.
bool PermisoConcedido(db::Attachment& base, const QString& usuarioId, const QString& codigo);
// The same check; when refused and `mostrar`, the refusal names the operation's description
// from the same database's OPERACION (empty when the code has no row).
bool ValidarPermisoEn(db::Attachment& base, const QString& usuarioId, const QString& codigo, bool mostrar);

// Every code granted to the user, upper-cased.
QSet<QString> CodigosConcedidos(db::Attachment& base, const QString& usuarioId);

// Shows every item below the top level, then hides the items whose code is not granted and the
// submenus left with nothing but separators and hidden items. Codes are compared without regard
// to case; `concedidos` holds them upper-cased.
void AplicarPermisosMenu(std::vector<TMenuItem>& menu, const QSet<QString>& concedidos);
