#pragma once

#include "app/U_Empresas.h"
#include "app/U_Maestra.h"

class QPushButton;

namespace interaction {
class ModalWindows;
}

// The company list of the administration database on the catalogue base form, over TEmpresas.
// A company is registered (Ins) or corrected (F9) in its record and saved through the rules of
// TEmpresas with F11 or Return from the last field; deletions are refused. Tab returns the
// current code in CodigoSeleccionado. In console mode a button beside ARCHIVO picks the file.
class TfrmListEmpresas : public TfrmMaestra {
    Q_OBJECT
public:
    explicit TfrmListEmpresas(TGlobalC& global, QWidget* parent = nullptr);
    ~TfrmListEmpresas() override;

    ui::DBEdit* DBNombre;
    ui::DBEdit* DBNit;
    ui::DBEdit* DBRepres;
    ui::DBEdit* DBAnoFis;
    ui::DBEdit* DBArchivo;
    ui::DBEdit* DBRutaLogo;
    // The console's choice of the database file; only in console mode.
    QPushButton* BtnArchivo = nullptr;

protected:
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool AplicarFiltro(const QString& texto) override;

private:
    void Enfocar(UEmpresas::Campo campo);
    ui::DBEdit* editor(const char* nombre, const QString& columna, QWidget* padre);
    ui::DBEdit* campo(const char* nombre, const QString& etiqueta, const QString& columna);
    void BtnArchivoClick();

    TGlobalC& m_global;
    data::DataSource m_fuente;
};

// Registers the company list as a picker: a new window each time, answering "codigo" (empty
// when closed without choosing).
void RegistrarListEmpresas(interaction::ModalWindows& ventanas, TGlobalC& global);
