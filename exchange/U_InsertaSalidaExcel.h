#pragma once

#include "exchange/U_DialogoImportacion.h"
#include "exchange/U_ImportaMovimientos.h"

class QRadioButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Inserción Masiva de Movimientos": the workbook and one of the eight kinds of movement document
// (none chosen at first; the choice and the path stay while the dialog lives); "Aceptar" imports
// the sheet's documents of that kind.
class TInsertaSalidaExcel : public TDialogoImportacion {
    Q_OBJECT
public:
    explicit TInsertaSalidaExcel(TGlobalC& global, QWidget* parent = nullptr);

    QRadioButton* rdbSalidas;
    QRadioButton* rdbReintegros;
    QRadioButton* RbTraslados;
    QRadioButton* rbTrasladosBod;
    QRadioButton* RbValorDeter;
    QRadioButton* RbEntradas;
    QRadioButton* RbReclasificacion;
    QRadioButton* RbAvaluo;

    // The kind chosen.
    TTipoImportacion Tipo() const;
    void ImportarMovimientos();

protected:
    void Importar() override { ImportarMovimientos(); }

private:
    TGlobalC& m_global;
};

// Registers the dialog under "TInsertaSalidaExcel", created on first use and kept: shown without
// waiting the first time, modally afterwards.
void RegistrarInsertaSalidaExcel(interaction::ModalWindows& ventanas, TGlobalC& global);
