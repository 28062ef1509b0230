#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class TDatosAc;
class TGlobalC;

namespace data {
class ClientDataSet;
}

namespace db {
class Attachment;
class Statement;
class Transaction;
} // namespace db

// The computer life sheet of an asset: its attributes (HOJAVIDA items "SSAA"), its installed
// software (items "30"+nn and "31"+nn) and, read only, its novelties.
namespace UHojaVida {

// Which assets the sheet's list shows.
struct TFiltro {
    enum class Tipo { Todos, Activo, Prefijo, Consulta };
    Tipo tipo = Tipo::Todos;
    QVariant matId{};          // Activo: the asset
    QString texto{};           // Prefijo: the assets whose code begins with it; Consulta: a statement
                               // giving the MATID of each asset once, in its first column
    QVariantList parametros{}; // Consulta: the statement's values
};

// The list's statement: MATID, CODIGO, DESMAT of the assets, ordered by code.
QString Consulta(const TFiltro& filtro);
QVariantList Parametros(const TFiltro& filtro);

// The attributes of the assets the filter shows, read in one pass: for each asset the value of
// each attribute in the order of CodigosHojaVidaPC (empty when it has no item).
using TAtributos = QHash<qint64, QStringList>;
struct TProgramas;
// With `programas`, the same pass also reads the assets' software items into it.
TAtributos LeerAtributos(db::Attachment& base, const TFiltro& filtro, QHash<qint64, TProgramas>* programas = nullptr);

// One row of the software list.
struct TSoftware {
    QString nombre;
    QString version;
    bool operator==(const TSoftware&) const = default;
};

// The software items of an asset: its names (items "30"+nn) and versions (items "31"+nn) by program
// number nn.
struct TProgramas {
    QMap<int, QString> nombres;
    QMap<int, QString> versiones;
};

// The code of software row `fila` (from 1): "30" or "31" followed by the row number with two
// digits at least ("3001", "31100").
QString CodigoSoftware(bool version, int fila);

// The asset's software rows in the order of their row numbers, each name with the version of the
// same number.
QList<TSoftware> LeerSoftware(db::Attachment& base, const QVariant& matId);

// The insert of one item (MATID, CODIGO, DESCRIPCION), prepared once for a whole save.
QString SentenciaItem();
// Stores one item of the asset through that insert inside the transaction; an empty value stores
// nothing. The value is kept exactly as given.
void InsertarItemHojaVida(db::Statement& alta, db::Transaction& transaccion, const QVariant& matId,
                          const QString& codigo, const QString& valor);

// Rewrites every item of the asset in one transaction: the attributes (code -> text, empty ones
// left out) and each software row that has a name, its version row too. A refusal of the database
// leaves the earlier items whole (db::Error).
void GrabarHojaVida(db::Attachment& base, const QVariant& matId, const QVariantMap& atributos,
                    const QList<TSoftware>& software);

// The novelties page: the asset's posted novelties by date (FECHA, NUMERO, NOVEDAD1, TNOVEDAD,
// TREALIZA, TREVISA).
void AbrirNovedades(data::ClientDataSet& dataset, const QVariant& matId);

// The datasets of the printed sheet, on the asset: "DataHV" (the asset with its supplier and its
// attributes), "DataSW" (CONS, DESCRIP, VERSION) and "DataNovedad" (every novelty of the asset,
// posted or not).
void AbrirImpresion(data::ClientDataSet& hv, data::ClientDataSet& sw, data::ClientDataSet& novedades,
                    const QVariant& matId);

// The printed sheet's variables for the asset: VSOFTWARELISTA (each name followed by ", "),
// VRESPONSABLE (tax number and name of the responsible of the working month's row) and
// VUBICACION (code and name of its service); empty texts when there is nothing to show.
QVariantMap VariablesImpresion(const TGlobalC& global, const QVariant& matId);

} // namespace UHojaVida

// The record rules of TDatosAc.THojaVidaPC: the list of the assets with each row's attribute fields
// filled from their items, read once per opening; a post rewrites the current asset's items from
// the record's attribute fields and the software rows the window gives; the dataset itself is
// never written. A refusal of the database is shown with its text and the record stays in edit.
class TReglasHojaVidaPC {
public:
    TReglasHojaVidaPC(TGlobalC& global, TDatosAc& datosAc);
    TReglasHojaVidaPC(const TReglasHojaVidaPC&) = delete;
    TReglasHojaVidaPC& operator=(const TReglasHojaVidaPC&) = delete;

    // Opens the list on the assets of the filter.
    void Abrir(const UHojaVida::TFiltro& filtro);

    // The software rows the window shows, in order (rows without a name included).
    std::function<QList<UHojaVida::TSoftware>()> Software;

private:
    void THojaVidaPCCalcFields(data::ClientDataSet& ds);
    void THojaVidaPCBeforePost(data::ClientDataSet& ds);

    TGlobalC& m_global;
    TDatosAc& m_datosAc;
    UHojaVida::TAtributos m_atributos;
    int m_primerAtributo = -1;
};
