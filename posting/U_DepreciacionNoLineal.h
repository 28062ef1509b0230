#pragma once

#include "platform/data/DataSource.h"

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QPushButton;
class TDepreciacionProduccion;

namespace interaction {
class ModalWindows;
}

namespace ui {
class DBGrid;
}

// The production dialog "Bienes": the list of the month's assets depreciated by production, the
// production of each typed in the column "Valor a Depreciar", the order chosen in "Ordenar por";
// "Aceptar" depreciates them and closes, "Cancelar" closes.
class TDepreciacionNoLineal : public QDialog {
    Q_OBJECT
public:
    explicit TDepreciacionNoLineal(TDepreciacionProduccion& datos, QWidget* parent = nullptr);

    // Before each showing, with the menu's arguments.
    void FormShow(const QVariantMap& argumentos);

private:
    void cboxBuscarClick();
    void BtnAceptarClick();

    TDepreciacionProduccion& m_datos;
    data::DataSource m_fuente;
    ui::DBGrid* grdBienes = nullptr;
    QComboBox* cboxBuscar = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;
};

// Registers the dialog under "TDepreciacionNoLineal", created on first use and kept.
void RegistrarDepreciacionNoLineal(interaction::ModalWindows& ventanas, TDepreciacionProduccion& datos);
