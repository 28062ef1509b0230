#pragma once

#include "exchange/U_DialogoImportacion.h"

class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Inserción Masiva de Inventario Fisico": the workbook whose counts "Aceptar" loads.
class TInsertaInvFisicoExcel : public TDialogoImportacion {
    Q_OBJECT
public:
    explicit TInsertaInvFisicoExcel(TGlobalC& global, QWidget* parent = nullptr);

    void InsertarInventario();

protected:
    void Importar() override { InsertarInventario(); }

private:
    TGlobalC& m_global;
};

// Registers the dialog under "TInsertaInvFisicoExcel", created on first use and kept.
void RegistrarInsertaInvFisicoExcel(interaction::ModalWindows& ventanas, TGlobalC& global);
