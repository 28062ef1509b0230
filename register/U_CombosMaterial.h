#pragma once

#include "register/U_ListasMaterial.h"

class QComboBox;

// Fills a list of the asset card with the items of one of its lists, in their order, nothing
// chosen yet; and chooses the item whose code is stored (nothing when none has it).
void LlenarLista(QComboBox& combo, const QList<TItemLista>& lista);
void ElegirCodigo(QComboBox& combo, const QList<TItemLista>& lista, const QString& codigo);
