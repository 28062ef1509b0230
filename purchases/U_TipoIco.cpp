/*
 * Sets up the shared rate window for the consumption tax, with codes of up to 20 characters and
 * the system record's percentage locked.
 */
#include "purchases/U_TipoIco.h"

#include "app/U_DatosAc.h"
#include "purchases/U_ReglasArticulosCompras.h"

TTipoIco::TTipoIco(TGlobalC& global, TDatosAc& datos, QWidget* parent)
    : TfrmTasa(global, InstalarReglasTipoIco(datos, global), datos.DTIco,
               FormaTasa("TTipoIco", "Tipos de Impuesto al Consumo", "Tipo de Impuesto al Consumo no Encontrado!!!",
                         "PORCICO", "Porcentaje", 20, 0),
               true, parent) {}
