#pragma once

#include "operations/U_ImpresionBarras2.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Impresión de Codigos de Barras": barcode labels of a range of assets on Zebra thermal printers.
// Each showing fills the label settings from VARIOS and applies the rules of the model shown; the
// settings are saved into VARIOS and a configuration file and loaded back from one. Esc closes (in
// the labels per line it goes to "&Cancelar"), Return or Enter moves along the fields past the
// disabled ones, Space in a code edit opens the asset card as picker.
class TRepBarras2 : public QDialog {
    Q_OBJECT
public:
    explicit TRepBarras2(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit* EdcodArtIni;
    QLineEdit* EdCodArtFin;
    QPushButton* BtnArtIni;
    QPushButton* BtnArtFin;
    QRadioButton* optcodigo;
    QRadioButton* Optbarra;
    QLineEdit* edFecha;
    QLineEdit* edCantidad;
    QCheckBox* chkdescripcion;
    QCheckBox* chkNomemp;
    QCheckBox* chkNitemp;
    QCheckBox* chkcodserv;
    QCheckBox* chknomserv;
    QCheckBox* chkcodubi;
    QCheckBox* chknomubi;
    QLineEdit* Edancho;
    QLineEdit* EdAlto;
    QLineEdit* EdMargenIzq;
    QLineEdit* EdEntretiq;
    QLineEdit* EdMargenInf;
    QLineEdit* EdFuente;
    QLineEdit* EdEtiqlinea;
    QCheckBox* chketicarton;
    QLineEdit* EdCarAlto;
    QLineEdit* EdCarMargIzq;
    QCheckBox* Chksincodbar;
    QComboBox* CmbImpresora;
    QComboBox* cmbcodbar;
    QLineEdit* Edmodulo;
    QLineEdit* Edradio;
    QPushButton* Btnimprimir;
    QPushButton* Btncancelar;
    QPushButton* BtnPredeter;
    QPushButton* brecuperar;
    QPushButton* Btnguardar;
    QPushButton* BtnAyuda;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CmbImpresoraChange();
    void chketicartonClick();
    void EdcodArtIniExit();
    void BtnPredeterClick();
    void BtnguardarClick();
    void brecuperarClick();
    void BtnAyudaClick();
    void BtnimprimirClick();
    // The widget Return moves to from `campo`: the chain's next one, past the disabled ones.
    QWidget* Siguiente(QWidget* campo) const;
    TEdicionesBarras2 Ediciones() const;

    TGlobalC& m_global;
    QList<QWidget*> m_cadena;
    bool m_enImpresion = false;
};

// What a label print run asks of the label dialog: hidden as a widget while the jobs go out (hiding
// the dialog itself would end its modal run), shown and made active after.
TDialogoBarras2 DialogoBarras(QDialog& dialogo, std::function<void()> enfocarImprimir = {});

// Registers the dialog under "TRepBarras2", created on first use and kept.
void RegistrarRepBarras2(interaction::ModalWindows& ventanas, TGlobalC& global);
