#pragma once

#include "app/U_Catalogo.h"

class TDatosAc;

// One of the nine code lists of the life sheets: its window, table, dataset and texts.
struct TListaHojaVida {
    const char* clase;  // TCalibre ... TTipoPuerto, the name it is registered under
    const char* titulo; // caption
    const char* tabla;
    data::DataSource TDatosAc::*fuente;
    const char* noEncontrado;
    const char* faltaCodigo;
    const char* entidad;   // what the audit rows name: "Insertar " + entidad + " No. " + code
    const char* confirmar; // the delete's question
    int largoCodigo, largoNombre;
};

// Calibres, weapon models, brands and classes, vehicle brands and classes, colours, technology
// resource brands and port types, in that order.
extern const TListaHojaVida kListasHojaVida[9];

// A life-sheet list window: code and name, no rights and no system row; only weapon classes
// require a name.
class TfrmListaHojaVida : public TfrmCatalogo {
    Q_OBJECT
public:
    TfrmListaHojaVida(TGlobalC& global, TDatosAc& datosAc, const TListaHojaVida& lista, QWidget* parent = nullptr);
};

// Registers the nine lists under their class names, as the life sheets' pickers (each answers
// "codigo", the chosen row's code).
void RegistrarListasHojaVida(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc);
