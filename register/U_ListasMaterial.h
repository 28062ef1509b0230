#pragma once

#include <QList>
#include <QString>

// The lists of the asset card whose chosen item the record rules turn into a column's value: the
// items in the card's order, each with the code it stores. The card fills its lists from these and
// the rules read back the text of the chosen item.
struct TItemLista {
    QString texto;
    QString codigo;
};

// `cmbtipo` (TIPOBIEN): "Bien Mueble" "M", "Bien Inmueble" "I".
const QList<TItemLista>& ListaTipoBien();
// `cmbestado` (ESTADO of the rows): "Bueno" "B", "Regular" "R", "Malo" "M".
const QList<TItemLista>& ListaEstado();
// `CMBDEPRE` (TIPODEPRE): "Por Linea Recta" "1", "Por Horas de Trabajo" "2", "Por Unidades de
// Producción" "3".
const QList<TItemLista>& ListaMetodo();
// `CmbMatricula` (MATRICULA_PPAL): an empty first item, "SI", "NO".
const QList<TItemLista>& ListaMatricula();
// `cmbTipoHV` (TIPOHOJAVIDA): "Ninguna" (empty), "Recurso Tecnologico" "RT", "Armamento" "AR",
// "Chalecos" "CH", "Vehiculos" "VE".
const QList<TItemLista>& ListaTipoHojaVida();

// The position of the item with that text; -1 when no item has it (nothing chosen).
int PosicionEnLista(const QList<TItemLista>& lista, const QString& texto);
// The stored value of each list for the chosen item's text, as the save stores it: the kind is
// "M" only for the first item; the method "1" for the first item or none, "2" for the second, "3"
// for any other; the condition and the registration the item's code, empty when none is chosen.
QString TipoBienDe(const QString& texto);
QString MetodoDe(const QString& texto);
QString CodigoDe(const QList<TItemLista>& lista, const QString& texto);
