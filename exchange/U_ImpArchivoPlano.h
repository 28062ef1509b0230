#pragma once

#include "exchange/U_ArchivoPlano.h"

#include "platform/data/DataSource.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

namespace ui {
class DBGrid;
}

// "Importar Archivo Plano": the comma-separated file (`EdArchivo`, its file dialog on `btnDirec`
// or on Space while the path is empty), the target table (`edtabla`, upper case), the mode
// ("Adicionar" or "Actualizar") and the mapping grid `DBdatos` over `TTemporal`, whose column
// "Paralelo" is shown only for PLANCUENTAS and TERCEROS. "&Importar" runs the import and closes
// once it went through; "Guardar" and "Recuperar" write and read the mapping file; "Cancelar" and
// Escape close. Return or Enter moves from the path to the table, to the mode chosen, to the grid,
// and there from column to column; in the grid Ins and Down past the last row add a row, Del
// deletes the current one, and leaving a row stores it.
class TImpArchivoPlano : public QDialog {
    Q_OBJECT
public:
    explicit TImpArchivoPlano(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit* EdArchivo;
    QPushButton* btnDirec;
    QLineEdit* edtabla;
    QRadioButton* radicionar;
    QRadioButton* ractualizar;
    ui::DBGrid* DBdatos;
    QLabel* lblNota;
    QPushButton* btnImportar;
    QPushButton* bguardar;
    QPushButton* brecuperar;
    QPushButton* Btncancelar;

    TMapeoPlano& Mapeo() noexcept { return m_mapeo; }
    TOpcionesPlano Opciones() const;

    void btnDirecClick();
    void bguardarClick();
    void brecuperarClick();
    void btnImportarClick();
    void edtablaExit();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TeclaGrilla(int tecla);
    // The grid's column of a mapping field on the current row.
    void IrColumna(const char* campo);
    void SiguienteColumna();
    bool ConParalelo() const;

    TGlobalC& m_global;
    TMapeoPlano m_mapeo;
    data::DataSource m_fuente;
};

// Registers the dialog under "TImpArchivoPlano", created on first use and kept.
void RegistrarImpArchivoPlano(interaction::ModalWindows& ventanas, TGlobalC& global);
