#pragma once

#include "app/U_Catalogo.h"

class QToolButton;

// The administrative areas, on the shared dataset TAread, with the area's document prefix: typed,
// or chosen in the prefix catalogue with btnPrefijo or Space while the area is inserted or edited.
class TAread : public TfrmCatalogo {
    Q_OBJECT
public:
    explicit TAread(TGlobalC& global, QWidget* parent = nullptr);

    ui::DBEdit* EdCodPrefijo;
    QToolButton* btnPrefijo;

    // Shows the prefix catalogue and writes the prefix chosen there into the area.
    void btnPrefijoClick();

protected:
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;

private:
    TGlobalC& m_global;
};
