#pragma once

#include "app/U_Catalogo.h"

class QComboBox;
class TModuloCatalogos;

// The positions, on the shared dataset TCargo, with the list of grades 1 to 99: it can be used
// only while a position is inserted or edited and shows the current row's grade.
class TCargos : public TfrmCatalogo {
    Q_OBJECT
public:
    TCargos(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent = nullptr);

    QComboBox* CmbGrado;

    // Writes the grade chosen while a position is inserted or edited.
    void CmbGradoClick();
    // Shows the current row's grade: "1" unless it is between 1 and 99.
    void ActualizaCargo();

private:
    void Seguir();
};
