/*
 * Holds the fixed choices of the asset card and turns the text of a chosen item back into the code
 * to store. The lists are built on first use and shared by reference for the rest of the run.
 * TipoBienDe and MetodoDe decide by an item's position and CodigoDe by its code, so reordering a
 * list changes what the first two return.
 */
#include "register/U_ListasMaterial.h"

const QList<TItemLista>& ListaTipoBien() {
    static const QList<TItemLista> l{{QStringLiteral("Bien Mueble"), QStringLiteral("M")},
                                     {QStringLiteral("Bien Inmueble"), QStringLiteral("I")}};
    return l;
}

const QList<TItemLista>& ListaEstado() {
    static const QList<TItemLista> l{{QStringLiteral("Bueno"), QStringLiteral("B")},
                                     {QStringLiteral("Regular"), QStringLiteral("R")},
                                     {QStringLiteral("Malo"), QStringLiteral("M")}};
    return l;
}

const QList<TItemLista>& ListaMetodo() {
    static const QList<TItemLista> l{{QStringLiteral("Por Linea Recta"), QStringLiteral("1")},
                                     {QStringLiteral("Por Horas de Trabajo"), QStringLiteral("2")},
                                     {QStringLiteral("Por Unidades de Producción"), QStringLiteral("3")}};
    return l;
}

const QList<TItemLista>& ListaMatricula() {
    static const QList<TItemLista> l{{QString(), QString()},
                                     {QStringLiteral("SI"), QStringLiteral("SI")},
                                     {QStringLiteral("NO"), QStringLiteral("NO")}};
    return l;
}

const QList<TItemLista>& ListaTipoHojaVida() {
    static const QList<TItemLista> l{{QStringLiteral("Ninguna"), QString()},
                                     {QStringLiteral("Recurso Tecnologico"), QStringLiteral("RT")},
                                     {QStringLiteral("Armamento"), QStringLiteral("AR")},
                                     {QStringLiteral("Chalecos"), QStringLiteral("CH")},
                                     {QStringLiteral("Vehiculos"), QStringLiteral("VE")}};
    return l;
}

// Compares exactly, so a difference in case, accent or surrounding blank gives -1; with equal
// texts the first wins.
int PosicionEnLista(const QList<TItemLista>& lista, const QString& texto) {
    for (qsizetype i = 0; i < lista.size(); ++i)
        if (lista.at(i).texto == texto)
            return static_cast<int>(i);
    return -1;
}

// Position 0 alone gives "M"; a text that is not in the list has position -1 and therefore gives
// "I".
QString TipoBienDe(const QString& texto) {
    return PosicionEnLista(ListaTipoBien(), texto) == 0 ? QStringLiteral("M") : QStringLiteral("I");
}

QString MetodoDe(const QString& texto) {
    switch (PosicionEnLista(ListaMetodo(), texto)) {
    case -1:
    case 0:
        return QStringLiteral("1");
    case 1:
        return QStringLiteral("2");
    default:
        return QStringLiteral("3");
    }
}

// For ListaTipoHojaVida an empty result has two meanings: "Ninguna" was chosen, or the text is not
// in the list.
QString CodigoDe(const QList<TItemLista>& lista, const QString& texto) {
    const int i = PosicionEnLista(lista, texto);
    return i < 0 ? QString() : lista.at(i).codigo;
}
