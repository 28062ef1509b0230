#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TDatosAc;
class TGlobalC;

namespace data {
class ClientDataSet;
struct UpdateError;
} // namespace data
namespace interaction {
class View;
}

// What the asset card gives the record rules of TDatosAc.TMaterial: its view (the boxes that are
// not bound to the record, read and set by their object names, the focus and the pages) and its
// refresh of labels and month totals. The card sets it when it is created and clears it when it
// goes; the boxes the rules read are the card's (edvutil, edvutilNIIF, edSalvamento,
// edSalvamentoNIIF, Edservicio, EdGrupmat, EdGcmat, EdGcmatNIIF, EdNitTer, Edproveedor,
// EdAdminstrador, cmbtipo, Edubicacion, Edubicacion2, cmbestado, CMBDEPRE, CmbMatricula,
// Edajustexinf, EdAumento, EdDisminucion, EdAjusteaDep, Eddepreciacion, cmbTipoHV, edTipoEquipo
// and the ten real-estate boxes), and the focus goes as well to the bound boxes named below.
struct TVentanaMaterial {
    interaction::View* Vista = nullptr;
    std::function<void()> Actualizalockup;

    // The bound boxes a refusal puts the cursor in.
    static inline const QString CajaCodigo = QStringLiteral("EdCampo1");
    static inline const QString CajaNombre = QStringLiteral("DBDesmat");
    static inline const QString CajaSerial = QStringLiteral("DBSerial");
    static inline const QString PaginaCompra = QStringLiteral("Información de Compra");
    static inline const QString PaginaGenerales = QStringLiteral("Características  Generales");
};

// The record rules of the assets, installed on TDatosAc.TMaterial when created (new record,
// before edit, before and after post, before and after delete, calculated fields, update error)
// and kept as long as the dataset. A save is one transaction: on insert the asset row, both
// books' rows and the companion row; on edit the balance-row changes, the companion row and the
// asset row; a failure rolls all back and leaves the record in insert or edit as typed. Audit rows
// are written once their action has succeeded, and the custom event EDIT_ARTADIC runs after the
// commit.
class TReglasMaterial {
public:
    TReglasMaterial(TDatosAc& datos, TGlobalC& global);
    TReglasMaterial(const TReglasMaterial&) = delete;
    TReglasMaterial& operator=(const TReglasMaterial&) = delete;

    TVentanaMaterial VentanaMaterial;

    void TMaterialNewRecord(data::ClientDataSet& ds);
    void TMaterialBeforeEdit(data::ClientDataSet& ds);
    void TMaterialBeforePost(data::ClientDataSet& ds);
    void TMaterialAfterPost(data::ClientDataSet& ds);
    void TMaterialBeforeDelete(data::ClientDataSet& ds);
    void TMaterialAfterDelete(data::ClientDataSet& ds);
    void TMaterialCalcFields(data::ClientDataSet& ds);
    void TMaterialUpdateError(data::ClientDataSet& ds, data::UpdateError& e);

private:
    struct TValores;
    [[noreturn]] void Rechazar(const QString& mensaje, const QString& caja = {}, const QString& pagina = {});
    QString Caja(const QString& nombre) const;
    QVariant Id(const QString& codigo, const QString& tabla, const QString& idColumna, const QString& codColumna) const;
    TValores Validar(data::ClientDataSet& ds);
    void ValidarIdentidad(data::ClientDataSet& ds);
    void ValidarVidas(TValores& v);
    void ValidarServicio(TValores& v, bool editando);
    void ValidarGruposContables(data::ClientDataSet& ds, TValores& v, bool editando);
    void ValidarTercerosYClase(data::ClientDataSet& ds, TValores& v);
    void ValidarAperturas(data::ClientDataSet& ds, bool editando);
    void ValidarHojaVida(data::ClientDataSet& ds);
    void ValidarSerial(data::ClientDataSet& ds, const QVariant& grupmatId);
    // The ten real-estate identification values of the card, trimmed, null when empty.
    QList<QPair<QString, QVariant>> Identificacion() const;
    void Insertar(data::ClientDataSet& ds, const TValores& v);
    void Editar(data::ClientDataSet& ds, const TValores& v);
    void EjecutarArtadic(const QVariant& matId);

    TDatosAc& m_datos;
    TGlobalC& m_global;
    QString m_codigoBorrado;
    QStringList m_cambios; // the audit rows of the attributes changed by the save being committed
};
