#pragma once

#include "app/U_Catalogo.h"

class QComboBox;
class TDatosAc;

// The equipment types, on the asset data module's dataset TTipoEquipo. The kind list is not bound
// to the record: a choice made while the record is inserted or edited writes the kind's stored
// value, and Actualizalockup shows the current row's kind.
class TTipoEquipo : public TfrmCatalogo {
    Q_OBJECT
public:
    TTipoEquipo(TGlobalC& global, TDatosAc& datosAc, QWidget* parent = nullptr);

    // The kind list from the current row: "Ninguno" for no row, no kind or a kind it does not hold.
    void Actualizalockup();

    QComboBox* cmbTipoHV;

protected:
    void btnListaClick() override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool AplicarFiltro(const QString& texto) override;

private:
    void cmbTipoHVChange(int entrada);
};

// The kinds of technology equipment in the list's order: the caption and the value stored in TIPO
// (entry 0, "Ninguno", stores an empty kind).
struct TTipoHV {
    const char* titulo;
    const char* valor;
};
extern const TTipoHV kTiposHV[17];
