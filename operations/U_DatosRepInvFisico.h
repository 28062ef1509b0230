#pragma once

#include "app/U_Reporte.h"

#include <QDate>
#include <QString>

#include <optional>

class TDatosAc;
class TGlobalC;

// The two count reports over the physical counts: the count against the books ("RepInvFisico.fr3")
// and the count sheet of one count ("RepInvFisico2.fr3"), each a statement opened in the shared
// dataset QGeneral and handed to the layout as "Data", with the variables of its layout. A missing
// layout is told with "No se encuentra el archivo " and its name, and nothing is printed.

// What the count against the books' dialog holds: the date as typed (day first) and the code range.
struct TFiltroInvFisico {
    QString fecha;
    QString articuloIni{};
    QString articuloFin = QStringLiteral("ZZ");
};
// What the count sheet's dialog holds: the asset code and asset group ranges.
struct TFiltroInvFisico2 {
    QString articuloIni{};
    QString articuloFin = QStringLiteral("ZZ");
    QString grupoIni{};
    QString grupoFin = QStringLiteral("ZZ");
};

// The date of the count against the books: a blank box is refused with "Debe digitar una fecha de
// inventario.", a text that is no date with "'<texto>' no es una fecha válida"; none then.
std::optional<QDate> FechaInventario(const QString& texto);

// The filter lines of the two layouts (`numero` the row's count number).
QString FiltroInvFisico(const TFiltroInvFisico& filtro, const QString& numero);
QString FiltroInvFisico2(const TFiltroInvFisico2& filtro);

// The count against the books: every line of the counts dated on or after the date whose asset has
// a balance row in the working period (month "00" read as "01", "13" as "12"), with the service and
// condition of the books beside the count's, by the count's service. False when the date is
// refused or the layout is missing.
bool ImprimirInvFisico(TGlobalC& global, const TFiltroInvFisico& filtro, const TDestinoReporte& destino = {});
// The count sheet of the current count of TDatosAc.TInvFisico, by service and asset code; false
// without a current count or when the layout is missing.
bool ImprimirInvFisico2(TGlobalC& global, const TDatosAc& datos, const TFiltroInvFisico2& filtro,
                        const TDestinoReporte& destino = {});
