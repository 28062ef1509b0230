#pragma once

#include "app/U_Maestra.h"

#include <QList>

class QAction;
class QComboBox;
class QGridLayout;
class QGroupBox;
class TCodificacionCompras;
struct TVentanaCodificacion;

namespace ui {
class DBMemo;
}

// The record panel shared by the coding window of a purchase line and the component window of a
// coded asset: the code, the name, the real-estate box, serial, bar code, model, brand,
// description, condition, depreciation kind with the unit captions of both lives, salvage values and
// warranty, laid out two to a row; the pop-up items "Copiar Como" and "Distribuir Componentes"; the
// keys Esc (cancel), F11 (save) and Return along the window's order. The record rules are the
// purchase data module's; the window is their view while it is open.
class TFichaCodificacion : public TfrmMaestra {
    Q_OBJECT
public:
    TFichaCodificacion(TGlobalC& global, TCodificacionCompras& reglas, TVentanaCodificacion& ventana,
                       data::DataSource& fuente, const QString& llave, const QString& campoCodigo,
                       QWidget* parent = nullptr);
    ~TFichaCodificacion() override;

    // The condition and depreciation lists and the unit captions from the current row.
    virtual void ActualizaLookup();

    ui::DBEdit* DBcodigoact;
    ui::DBEdit* edNombre;
    QGroupBox* pagcaract2;
    ui::DBEdit* DBCodidentif;
    ui::DBEdit* DBEscritura;
    ui::DBEdit* DBNotaria;
    ui::DBEdit* DBDepartamento;
    ui::DBEdit* DBMunicipio;
    ui::DBEdit* DBMatricula;
    ui::DBEdit* DBArea;
    ui::DBEdit* DBCedula;
    ui::DBEdit* DBserial;
    ui::DBEdit* dbCODBARRAS;
    ui::DBEdit* DBModelo;
    ui::DBEdit* DBMarca;
    ui::DBMemo* DBDescrip;
    QComboBox* ComboEstado;
    QComboBox* CMBDEPRE;
    ui::DBEdit* DBVUTIL;
    QLabel* Label7;
    ui::DBEdit* DBVutilNIIF;
    QLabel* Label10;
    ui::DBEdit* DBSalvamento;
    ui::DBEdit* DBSalvamentoNIIF;
    ui::DBEdit* DBGarantia;
    QAction* CopiarComo1;
    QAction* DistribuirComponentes1;

protected:
    // A box bound to a field of the record.
    ui::DBEdit* Editor(const char* nombre, const char* campo, int largo);
    // The grid the boxes sit in: a label and its box take two columns; `ancho` boxes span more.
    void Poner(int fila, int columna, const QString& etiqueta, QWidget* caja, int ancho = 1);
    QGridLayout* Grilla() const noexcept { return m_grilla; }
    // The row after the last one the shared boxes take.
    int FilaLibre() const noexcept { return m_filaLibre; }
    // The unit captions for a stored depreciation kind.
    void Unidades(const QString& tipo);
    // Shows or hides the real-estate box by the line's article kind.
    void MostrarInmueble(const QString& tipoBien);
    // The boxes Return walks, in order; Return in the last one saves.
    virtual QList<QWidget*> Orden() const = 0;
    // The shared boxes in their order between the window's own first and last ones: the real-estate
    // box when shown, else serial to brand, then description to the NIIF residual value.
    QList<QWidget*> OrdenFicha(const QList<QWidget*>& antes, const QList<QWidget*>& despues) const;
    // The rows whose code begins with the text, by the rules.
    virtual bool Buscar(const QString& texto) = 0;
    bool AplicarFiltro(const QString& texto) override;
    // The boxes where F11 moves on like Return rather than saving.
    virtual bool F11Avanza(const QWidget* campo) const;
    // What Space opens in a box: true when the box has a picker and it was opened.
    virtual bool Elegir(QWidget* campo);
    // The coded asset "Copiar Como" copies.
    virtual QVariant ActivoACopiar() const = 0;

    void btnListaClick() override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void bbtnBuscarClick() override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormShow() override;

    TCodificacionCompras& m_reglas;

private:
    TVentanaCodificacion& m_ventana;
    data::DataSource& m_fuente;
    QGridLayout* m_grilla;
    int m_filaLibre = 0;
};
