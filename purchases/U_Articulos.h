#pragma once

#include "app/U_CajaCodigo.h"
#include "app/U_Catalogo.h"

class QLabel;
class QTabWidget;
class TDatosAc;
class TReglasArticulo;

namespace ui {
class DBCheckBox;
class DBComboBox;
class DBMemo;
} // namespace ui

// The purchase articles, on TDatosAc.TMaterialCom: code, name, the five code boxes (asset group,
// VAT, consumption tax, line, accounting group) that are not bound to the record, the units and
// factors, the barcode and reference, the kind of asset, the observations, the inactive flag and
// the photo. The list opens on the system article alone; the searches read the articles asked for.
// As a picker it answers the chosen article's code.
class TArticulos : public TfrmCatalogo {
    Q_OBJECT
public:
    TArticulos(TGlobalC& global, TDatosAc& datos, QWidget* parent = nullptr);

    // The code boxes, their labels, the inactive box and the photo from the current article.
    void ActualizaLookup();

    QLineEdit* edFechaAct;
    ui::DBCheckBox* CkInactivo;
    TCajaCodigo EdGrupo, EdIva, EdIco, EdLinea, EdGrupoCont;
    QTabWidget* pcArticulo;
    ui::DBEdit* DBCodBarra;
    ui::DBMemo* DBObserv;
    ui::DBEdit* DBRutaFoto;
    QLabel* imgFoto;
    QLabel* lbEspacio;

protected:
    void FormShow() override;
    void btnListaClick() override;
    bool AplicarFiltro(const QString& texto) override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Elegir(const TCajaCodigo& caja);
    void Etiqueta(const TCajaCodigo& caja) const;
    void Vaciar();
    void MostrarFoto();
    void ElegirFoto();
    QList<const TCajaCodigo*> Cajas() const { return {&EdGrupo, &EdIva, &EdIco, &EdLinea, &EdGrupoCont}; }

    TGlobalC& m_global;
    TReglasArticulo& m_reglas;
    QList<QWidget*> m_camino;
};
