#pragma once

#include "documents/U_VentanaDocumento.h"

#include <functional>

class QComboBox;
class TVentanas;

// "Reclasificacion Grupo Contable": assets moved from an origin accounting group to a destination
// group, and with GCIRCULAR030 "S" classified as held for sale or returned to service. The header's
// groups and kind are fixed once the first line exists; the import adds the origin group's assets
// of the working month.
class Tcambiogrupocont : public TfrmDocumento {
    Q_OBJECT
public:
    Tcambiogrupocont(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
                     QWidget* parent = nullptr);

    TCajaCodigo* Origen;
    TCajaCodigo* Destino;
    QComboBox* CmbTipo;
    QPushButton* btnImportar;

    void ActualizaLookup() override;

protected:
    void FormShow() override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void Imprimir() override;
    void SelectorArticulo() override;

private:
    void Limpiarcampos();
    void ImportarGrupo();
};

// Registers Tcambiogrupocont, created on first use; after a completed posting or reversal
// `refrescarMaterial` refreshes the asset card's rows.
void RegistrarCambioGrupoCont(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                              std::function<void()> refrescarMaterial);
