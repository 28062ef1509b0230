#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

class TDatosAc;

namespace data {
class ClientDataSet;
}

// The statements the asset datasets of TDatosAc are opened with. The asset statement gives, with
// every column of MATERIAL (alias M), the derived columns of the working month in one read:
// `nomservi` (the service of the asset's row of the working month, "00" read as "01" and "13" as
// "12"), `componente` ("C" for a component, "P" for a principal asset, empty otherwise),
// `estadoadm` (the warehouse kind or "Asignado" while the asset is not written off by the first day
// of that month; "Baja Confirmada" or "Baja" once it is), `nomproveedor`, and the amounts of the
// asset's rows of the working month as selected in both books, from which the net values are
// calculated.
struct TConsultaMaterial {
    QString sentencia;
    QVariantList parametros;
};
// `condicion` is the caller's WHERE text over M with "?" for its `parametros`; `orden` an ORDER BY
// text (both the program's own, never typed by a user).
TConsultaMaterial ConsultaMaterial(int ano, const QString& mesTrabajo, const QString& condicion = {},
                                   const QVariantList& parametros = {}, const QString& orden = {});
// Closes the dataset and opens it on the statement.
void AbrirConsulta(data::ClientDataSet& dataset, const TConsultaMaterial& consulta);
// The asset whose id is given, alone, as the insert of an asset leaves the dataset.
void AbrirMaterialPorId(data::ClientDataSet& material, int ano, const QString& mesTrabajo, const QVariant& matId);
// QSalajustes and QSalajustesNIIF on the asset's rows of the working year and month (read as the
// balance rows read it), with their month totals.
void AbrirSaldos(TDatosAc& datos, const QVariant& matId, int ano, const QString& mesTrabajo);
// One book's rows of them: `tabla` SALAJUSTES or SALAJUSTESNIIF.
void AbrirSaldosLibro(data::ClientDataSet& saldos, const QString& tabla, const QVariant& matId, int ano,
                      const QString& mesTrabajo);
