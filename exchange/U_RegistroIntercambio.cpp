/*
 * Passes the program's window registry and its shared global object to five registration functions
 * in turn, one for each data-exchange dialog, so a further dialog needs its own include and call
 * here.
 */
#include "exchange/U_RegistroIntercambio.h"

#include "exchange/U_ActualizarCodContables.h"
#include "exchange/U_ImpArchivoPlano.h"
#include "exchange/U_ImportarDatos.h"
#include "exchange/U_ImportarDatosNomina.h"
#include "exchange/U_InsertaSalidaExcel.h"

#include "app/U_RegistroAplicacion.h"

void RegistrarIntercambio(const TPrograma& programa) {
    RegistrarInsertaSalidaExcel(programa.ventanas, programa.global);
    RegistrarActualizarCodContables(programa.ventanas, programa.global);
    RegistrarImportarDatos(programa.ventanas, programa.global);
    RegistrarImportarDatosNomina(programa.ventanas, programa.global);
    RegistrarImpArchivoPlano(programa.ventanas, programa.global);
}
