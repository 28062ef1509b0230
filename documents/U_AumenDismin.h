#pragma once

#include "documents/U_DocumentoOrigen.h"

class QCheckBox;

// "Valorizaciones/Desvalorizaciones": the exclusion window's twin whose lines raise or lower an
// asset's value in the local book (COSTOU) and in the second books (COSTOUNIIF), with the
// administrative cost of an increase and the improvement mark. Registered with the exclusions.
class TAumenDismin : public TDocumentoOrigen {
    Q_OBJECT
public:
    TAumenDismin(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
                 QWidget* parent = nullptr);

    // The line's asset, and the improvement box set from its MEJORA and disabled.
    void ActualizaLookupDe() override;

    QCheckBox* chkMejora;
    ui::DBEdit* DBvalorcompNIIF;
    ui::DBEdit* DBCostoAdmin;

protected:
    void Imprimir() override;
    void DBNavigatorDeClick(ui::NavigateButton boton) override;
    bool CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Leaving a value box; false when it keeps the focus.
    bool SalidaCosto();
    bool SalidaNiif();
    bool SalidaAdmin();
    bool TipoO() const;
    bool m_mejora = false; // the box as the last line showed it
};
