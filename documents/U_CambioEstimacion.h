#pragma once

#include "documents/U_VentanaDocumento.h"

class TVentanas;

// "Cambio de Vida Util": new useful lives of assets, in months; for a company of type "E" also the
// second books' ("Nueva Vida Util NICSP"). Entering an asset proposes its current life and shows
// its residual life in the working period.
class TCambioEstimacion : public TfrmDocumento {
    Q_OBJECT
public:
    TCambioEstimacion(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
                      QWidget* parent = nullptr);

    // The line's asset and its lives as stored; the residual life hidden.
    void ActualizaLookupDe() override;

    QLineEdit* EdVUtil;
    QLineEdit* EdVUtilNicsp;
    QLabel* Lb1;
    QLabel* lbltextp;
    QLabel* lblperiodo;
    QLabel* Lbtext;
    QLabel* LbPer;
    QLabel* LblVURes;
    QLabel* LblVrVURes;
    QPushButton* BtnEliminar;

protected:
    void Imprimir() override;
    std::optional<TArticuloLinea> ArticuloSalida() override;
    void DBNavigatorDeClick(ui::NavigateButton boton) override;
    void changeEvent(QEvent* event) override;

private:
    // The second books' life, its labels and its column by the company type.
    void TipoEmpresa();
    bool Nicsp() const;
    void OcultarResiduales();

    QWidget* m_filaNicsp = nullptr;
};

// Registers TCambioEstimacion, created on first use, maximised and non-modal.
void RegistrarCambioEstimacion(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos);
