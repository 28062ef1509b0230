#pragma once

#include "app/U_Maestra.h"
#include "platform/interaction/qt/WidgetView.h"

namespace interaction {
class ModalWindows;
}

// Catalogue of sayings "Pensamientos": the author and the saying of each row of PIENSA, with the
// code the rules give a new row. Its dataset and rules belong to the connections data module.
class TPiensa : public TfrmMaestra {
    Q_OBJECT
public:
    explicit TPiensa(TGlobalC& global, QWidget* parent = nullptr);
    ~TPiensa() override;

    ui::DBEdit* EdAutor;
    ui::DBMemo* EdDescripcion;

protected:
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TGlobalC& m_global;
};

// Registers the catalogue as the modal window "TPiensa" (created on first use and kept).
void RegistrarPiensa(interaction::ModalWindows& ventanas, TGlobalC& global);
