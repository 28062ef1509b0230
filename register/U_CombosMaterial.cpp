/*
 * Fills combo boxes from code lists and selects by position, so both calls need the same list in
 * the same order.
 */
#include "register/U_CombosMaterial.h"

#include <QComboBox>

void LlenarLista(QComboBox& combo, const QList<TItemLista>& lista) {
    combo.clear();
    for (const TItemLista& item : lista)
        combo.addItem(item.texto, item.codigo);
    combo.setCurrentIndex(-1);
}

void ElegirCodigo(QComboBox& combo, const QList<TItemLista>& lista, const QString& codigo) {
    int elegido = -1;
    // The first match wins; only the stored code is trimmed.
    for (qsizetype i = 0; i < lista.size() && elegido < 0; ++i)
        if (lista.at(i).codigo == codigo.trimmed())
            elegido = static_cast<int>(i);
    combo.setCurrentIndex(elegido);
}
