#pragma once

#include "app/U_CajaCodigo.h"
#include "app/U_Catalogo.h"

#include <memory>

class QComboBox;
class QRadioButton;
class TDatosAc;

// The concepts, on TDatosAc.TConcepto: code, description, income or expense, the concept's
// account, the withholding kind with the creditor account of a VAT withholding, and the group.
// The account and group boxes are not bound to the record: Actualizalockup fills them from the
// ids it holds and the save rules read them back. The interest accounts' boxes are kept hidden.
// As a picker it answers the chosen concept's code.
class TConceptos : public TfrmCatalogo {
    Q_OBJECT
public:
    TConceptos(TGlobalC& global, TDatosAc& datos, QWidget* parent = nullptr);

    // The boxes, their labels, the type buttons and the kind list from the current concept.
    void Actualizalockup();

    QRadioButton* rbIngreso;
    QRadioButton* rbEgreso;
    QComboBox* cmbRetTipo;
    TCajaCodigo Edctaval, Edctaint, Edctamor, Edctaretiva, EdGrupCon;

protected:
    void btnListaClick() override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The picker of a box while the record is inserted or edited.
    void Elegir(const TCajaCodigo& caja, const QVariantMap& argumentos);
    void ElegirTipo(const QString& tipo);
    void ElegirRetencion(int entrada);
    void MostrarAcreedor(bool visible);
    void Vaciar();

    TGlobalC& m_global;
    QWidget* m_filaInt;
    QWidget* m_filaMor;
    QWidget* m_filaRetIva;
    QWidget* m_etiquetaRetIva;
};
