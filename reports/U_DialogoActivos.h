#pragma once

#include "reports/U_DatosVencimientos.h"
#include "reports/U_DialogoReporte.h"

// What the insurance, warranty, write-off and expiry dialogs share on the report frame: the asset,
// asset-group and service ranges (not copied on leaving), the date pairs with their checks, what
// their controls hold and the print of their report. They stay visible under the preview.
class TDialogoActivos : public TDialogoReporte {
    Q_OBJECT
protected:
    TDialogoActivos(TGlobalC& global, UDatosVencimientos::TReporteActivo reporte, QWidget* parent);

    // The asset range ("Artículo Inicial" …, EdcodArtIni and EdCodArtFin), the group range (EdGrupoini
    // and Edgrupofin, 15 characters) when asked and the service range (Edservini and Edservfin).
    QList<std::pair<QString, QWidget*>> RangosActivos(bool grupos);
    // The date pair set to today, each entry checked when it is left.
    void FechasHoy(const char* inicial, const char* final_);
    // Both dates hold a date; otherwise the warning "Formato de Fecha No Valido" on the first that
    // does not.
    bool FechasEscritas();
    // The picker of third parties over every party by NIT, also on Space.
    TCampo CrearTercero(const char* nombre, const char* boton);
    // What the ranges and the dates hold.
    UDatosVencimientos::TOpcionesActivos OpcionesActivos() const;
    // Code entries wide enough for their codes, beside their picker buttons.
    static void AnchoCodigo(QLineEdit* caja);
    // Opens the report's rows and previews them.
    void ImprimirActivos(const UDatosVencimientos::TOpcionesActivos& opciones);

    UDatosVencimientos::TReporteActivo m_reporte;
};
