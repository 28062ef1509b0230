#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TGlobalC;
struct TDisenoEtiqueta;

namespace interaction {
class ModalWindows;
}

// "Diseño Etiquetas de Codigos de Barras": the second label designer. Each element of a thermal
// label is ticked and placed in millimetres; the settings are saved into and brought back from
// VARIOS; the preview draws one label in the "Vista Preliminar" area beside the fields (the dialog
// widens for it); "&Imprimir" prints the labels of an asset and service range as raw ZPL or EPL
// jobs. Esc closes (in the labels per line it goes to "&Cancelar"), Return or Enter moves along the
// fields, Space in a code edit opens its picker.
class TDisenoEtiquetas : public QDialog {
    Q_OBJECT
public:
    explicit TDisenoEtiquetas(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit *EdcodServIni, *EdCodServFin, *EdcodArtIni, *EdCodArtFin;
    QPushButton *BtnServIni, *BtnServFin, *BtnArtIni, *BtnArtFin;
    QLineEdit* edCantidad;
    QRadioButton *OptZPL, *OptEPL;
    QLineEdit *Edancho, *EdAlto, *EdEntretiq, *EdEtiqlinea, *EdMargenIzq;
    std::array<QCheckBox*, 9> Marcas; // ChkCodBarras ... ChkFijo2, in the elements' order
    std::array<QLineEdit*, 9> Filas;  // EdFilaCodBarras ...
    std::array<QLineEdit*, 9> Colus;  // EdColuCodBarras ...
    QComboBox *CmbTipoCodigo, *CmbAltura, *CmbAnchura;
    QLineEdit* EdCantCar;
    std::array<QComboBox*, 4> CmbAdi;
    std::array<QLineEdit*, 2> EdFijo;
    QLineEdit *EdFuenteCod, *EdFuenteAdi, *EdFuenteNom, *EdFuenteFij;
    QPushButton *Btnimprimir, *Btncancelar, *Btnguardar, *brecuperar, *BtnVista, *BtnShow, *BtnAyuda;
    QGroupBox* Vista;              // "Vista Preliminar"
    QFrame* Etiqueta;              // the label box
    QLabel* CodBarras;             // the barcode picture
    std::array<QLabel*, 9> Textos; // LBLcodigo, LBLnombre1, LBLnombre2, LBLcamadi1 ... LBLcamfijo2

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The parts of the dialog as it is made: the range, the language, the elements' positions, the
    // buttons (made before the table that places them), the preview, the order of Return and the
    // commands.
    void CrearCampos(QWidget* campos);
    QWidget* CrearRango(QWidget* padre);
    QWidget* CrearLenguaje(QWidget* padre);
    QWidget* CrearPosicion(QWidget* padre);
    QWidget* CrearBotones(QWidget* padre);
    void CrearVista();
    void Encadenar();
    void Conectar();

    TDisenoEtiqueta Diseno() const;
    void Poner(const TDisenoEtiqueta& d);
    void Enfocar(const QString& nombre);
    void Ancho(bool ancho);
    void BtnguardarClick();
    void brecuperarClick();
    void BtnVistaClick();
    void BtnimprimirClick();
    void ElegirArticulo(QLineEdit* caja);
    void ElegirServicio(QLineEdit* caja);

    TGlobalC& m_global;
    QList<QWidget*> m_cadena;
    bool m_ancho = false;
    bool m_enImpresion = false;
};

// Registers the dialog under "TDisenoEtiquetas", created on first use and kept.
void RegistrarDisenoEtiquetas(interaction::ModalWindows& ventanas, TGlobalC& global);
