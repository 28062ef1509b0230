#pragma once

#include "app/U_CajaCodigo.h"
#include "catalogs/U_ReglasUnificar.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class TGlobalC;

// The merge dialog of a catalogue: the code to replace and the code that stays, each with its
// picker, "&Aceptar" running the merge and "&Cancelar" closing with nothing changed. Shown
// without waiting; each showing puts the cursor in the first box. Space in a box opens its
// picker, Esc closes the dialog, Return moves from the first box to the second and from the
// second to "&Aceptar".
class TfrmUnificar : public QDialog {
    Q_OBJECT
public:
    // The object names of the boxes and of their picker buttons.
    struct Nombres {
        const char* cajaIni;
        const char* botonIni;
        const char* cajaFin;
        const char* botonFin;
    };

    QGroupBox* GroupBox1;
    QPushButton* Btnimprimir;
    QPushButton* Btncancelar;

protected:
    TfrmUnificar(TGlobalC& global, TUnificacion unificacion, const QString& titulo, const QString& grupo,
                 const QString& catalogo, int largo, Nombres nombres, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnimprimirClick();

    TGlobalC& m_global;
    TUnificacion m_unificacion;
    TCajaCodigo m_ini, m_fin;
};
