#pragma once

#include "app/U_Catalogo.h"

// The base of the article lines and the VAT and consumption-tax rates: a code and a second box
// (the description or the percentage). The record "00" is the system's own: its code, and a rate's
// percentage, stay as they are in an edit.
class TfrmTasa : public TfrmCatalogo {
    Q_OBJECT
public:
    TfrmTasa(TGlobalC& global, TReglasCatalogo& reglas, data::DataSource& fuente, TFormaCatalogo forma,
             bool porcentajeFijo, QWidget* parent = nullptr);

protected:
    void DBNavigatorClick(ui::NavigateButton boton) override;

private:
    bool m_porcentajeFijo;
};

// The look of a member: its class, caption, the not-found text, the second column and its title.
TFormaCatalogo FormaTasa(const char* clase, const char* titulo, const char* noEncontrado, const char* campo,
                         const char* etiqueta, int largoCodigo, int largoNombre);
