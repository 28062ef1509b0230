#pragma once

#include "reports/U_MarcoReporte.h"

class TGlobalC;

// The assets each responsible holds, responsible after responsible: as the balance rows of the
// working period say (the period listing) or as the movement documents say at a cut-off date.
namespace UDatosArtxRespons {

inline const QString kLayout = QStringLiteral("RepAF_ArtxResponsable.fr3");

// The dialog's fields and options; `comunes` holds the asset and asset-group ranges, the title,
// the NIIF switch and "Detallar Componentes".
struct TOpciones {
    TOpcionesReporte comunes{};
    QString responsableIni{};
    QString responsableFin = QStringLiteral("ZZ");
    // Both responsible bounds applied as typed, "ZZ" included (the copy mailed to one responsible).
    bool ambosLimites = false;
    QString ciudad{};
    QString zona{};
    // The cut-off date as typed (day first), read with `conFecha`.
    QString fechaCorte{};
    bool hoja = false;
    bool caracteristicas = false;
    bool mostrarBajas = false;
    bool incluirExcluidos = false;
    bool ordenarCodigo = false;
    bool ordenarServicio = false;
    bool todos = false;
    bool valorizaciones = false;
    bool incluirBodega = false;
    bool conFecha = false;
    bool valorNeto = false;
    bool soloEmpleados = false;
    bool descripcion = false;
    bool incluirBajaConfirmada = false;
};

// Whether a cut-off text is a date; "Formato de Fecha Incorrecto!!!" shown when not.
bool FechaCorteValida(const QString& texto);

// The period listing, or with `conFecha` the cut-off listing.
TSentencia Sentencia(TGlobalC& global, const TOpciones& opciones);
// "CODIGO", "CODSERVI,CODIGO" or "DESMAT"; "CODIGO" whenever components are detailed.
QString ClaveOrden(const TOpciones& opciones);
// The client order: "NIT;" and the order key, its commas turned into semicolons.
QString OrdenCliente(const TOpciones& opciones);
QString Filtros(TGlobalC& global, const TOpciones& opciones);

bool Abrir(TGlobalC& global, const TOpciones& opciones);
// The variables of the listing's layouts over the rows `filas` being printed.
report::VariableHandler Variables(TGlobalC& global, const TOpciones& opciones, const report::DataSource& filas);
// Prints the open rows with the layout named "Resumen de Bienes por Responsable " and the file:
// previewed with `vista`, else prepared and handed to `destino` when one is given.
bool Imprimir(TGlobalC& global, const TOpciones& opciones, bool vista, const TDestinoReporte& destino = {});

} // namespace UDatosArtxRespons
