#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Listado de Articulos con Códigos de Barras": barcode labels of a range of assets on sheets for
// laser printers, several side by side a row, each with the asset's code or barcode, its
// description, the date and reference line and its price. Leaving the initial code with a code
// while the final one holds "ZZ" copies it there. Space in a code box opens the asset card, Esc
// closes, Return or Enter moves along the fields to "&Imprimir"; the dialog hides while the preview
// shows.
class TRepLisArtBarras : public QDialog {
    Q_OBJECT
public:
    explicit TRepLisArtBarras(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit* EdcodArtIni;
    QLineEdit* EdCodArtFin;
    QPushButton* BtnArtIni;
    QPushButton* BtnArtFin;
    QRadioButton* optcodigo;
    QRadioButton* Optbarra;
    QLineEdit* Edfecha;
    QLineEdit* edreferencia;
    QLineEdit* Edetiqxlinea;
    QLineEdit* Edetixart;
    QCheckBox* Chkprecio;
    QCheckBox* chkNIIF;
    QPushButton* BtnImprimir;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnImprimirClick();

    TGlobalC& m_global;
};

// Registers the dialog under "TRepLisArtBarras", created on first use and kept.
void RegistrarRepLisArtBarras(interaction::ModalWindows& ventanas, TGlobalC& global);
