// The asset card's lists: filled in order with nothing chosen, chosen by the stored code, and read
// back by the rules as the value each column stores.
#include "register/U_CombosMaterial.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

// Codes and texts are separate here: the combo shows "Chalecos" while the record holds "CH", so a
// choice made from stored data must go through the list's code and not through the visible text.
TEST(ListasMaterial, AListIsFilledInOrderWithNothingChosenAndChosenByItsStoredCode) {
    QComboBox combo;
    LlenarLista(combo, ListaTipoHojaVida());
    ASSERT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Recurso Tecnologico"));
    // Filling leaves index -1 and not the first item, so an asset with no stored code doesn't
    // appear to have one.
    EXPECT_EQ(combo.currentIndex(), -1);
    ElegirCodigo(combo, ListaTipoHojaVida(), QStringLiteral("CH"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Chalecos"));
    // "Chalecos" is still chosen at this point, so -1 shows that an unknown code clears the
    // earlier choice and doesn't just leave it.
    ElegirCodigo(combo, ListaTipoHojaVida(), QStringLiteral("XX"));
    EXPECT_EQ(combo.currentIndex(), -1) << "a code no item has chooses nothing";
}

// Empty text differs by list: for "metodo" it gives "1", the same as "Por Linea Recta", while for
// "estado" and "matricula" it stays empty. "Ninguna" is a real item whose stored value is empty.
TEST(ListasMaterial, TheChosenItemsTextGivesTheStoredValue) {
    const struct {
        const char* lista;
        QString texto;
        QString valor;
    } casos[] = {
        {"tipo", QStringLiteral("Bien Mueble"), QStringLiteral("M")},
        {"tipo", QStringLiteral("Bien Inmueble"), QStringLiteral("I")},
        {"metodo", QString(), QStringLiteral("1")},
        {"metodo", QStringLiteral("Por Linea Recta"), QStringLiteral("1")},
        {"metodo", QStringLiteral("Por Horas de Trabajo"), QStringLiteral("2")},
        {"metodo", QStringLiteral("Por Unidades de Producción"), QStringLiteral("3")},
        {"estado", QStringLiteral("Regular"), QStringLiteral("R")},
        {"estado", QString(), QString()},
        {"matricula", QString(), QString()},
        {"matricula", QStringLiteral("NO"), QStringLiteral("NO")},
        {"hoja", QStringLiteral("Ninguna"), QString()},
        {"hoja", QStringLiteral("Vehiculos"), QStringLiteral("VE")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.lista) + " " + c.texto.toStdString());
        const std::string lista = c.lista;
        // The last branch takes whatever name is left, so a new list added to the table needs its
        // own branch or it would be read against ListaMatricula.
        const QString valor = lista == "tipo"     ? TipoBienDe(c.texto)
                              : lista == "metodo" ? MetodoDe(c.texto)
                              : lista == "estado" ? CodigoDe(ListaEstado(), c.texto)
                              : lista == "hoja"   ? CodigoDe(ListaTipoHojaVida(), c.texto)
                                                  : CodigoDe(ListaMatricula(), c.texto);
        EXPECT_EQ(valor, c.valor);
    }
}

} // namespace
