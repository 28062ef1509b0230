#pragma once

#include "app/U_Maestra.h"

class TDatosC;

namespace interaction {
class ModalWindows;
}

// The numbering window: the last number used per document code and prefix, listed and corrected
// one at a time. Codes and prefixes are neither added nor deleted here.
class TConsecutivos : public TfrmMaestra {
    Q_OBJECT
public:
    explicit TConsecutivos(TGlobalC& global, QWidget* parent = nullptr);

    // Reads every counter again.
    void Abrir();

    ui::DBEdit* DBPrefijo;
    ui::DBEdit* DBConsecutivo;

protected:
    // Return or Enter in "Consecutivo" saves.
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;

private:
    TDatosC& m_datos;
    data::DataSource m_fuente;
};

// Registers the numbering window under its name, created on first use and kept; its dataset's
// rules are installed with it.
void RegistrarConsecutivos(interaction::ModalWindows& ventanas, TGlobalC& global);
