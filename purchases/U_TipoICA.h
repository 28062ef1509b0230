#pragma once

#include "app/U_CajaCodigo.h"
#include "app/U_Catalogo.h"

class QComboBox;
class TDatosAc;

// The ICA withholding rates, on TDatosAc.TTIca: code, activity, rate per thousand, the kind of
// activity and three accounts (purchases, sales, sales self-withholding). The kind list and the
// account boxes are not bound: ActualizaLookup fills them from the record and the save rules read
// them back. As a picker it answers the chosen rate's code (CODICA).
class TTipoICA : public TfrmCatalogo {
    Q_OBJECT
public:
    TTipoICA(TGlobalC& global, TDatosAc& datos, QWidget* parent = nullptr);

    void ActualizaLookup();

    QComboBox* CBoxTipo;
    TCajaCodigo EdCtaICA, EdCtaVent, EdCtaAutoReteIcaV;

protected:
    void btnListaClick() override;
    bool AplicarFiltro(const QString& texto) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;

private:
    void Elegir(const TCajaCodigo& caja);

    TGlobalC& m_global;
};
