#pragma once

#include "register/U_BusquedaMaterial.h"

#include <QMap>
#include <QString>
#include <QVariant>

class TGlobalC;

namespace data {
class ClientDataSet;
}

// What one book shows on its balance tab: adjusted value and adjusted depreciation, previous and
// accumulated, and the net cost, each rounded to two decimals and formatted.
struct TTotalesLibro {
    QString ajustadoAnterior, ajustado, depreciacionAnterior, depreciacion, costoNeto;
};

// What the card shows of its current asset besides the controls bound to the asset dataset: the
// ids its code boxes show as code and name, and the texts, list items and captions of the rest.
// A list item of -1 leaves the list as it was.
struct TRefrescoMaterial {
    bool activo = false;
    QString etiquetaBaja;
    // Ids by box: "EdGrupmat", "EdGcmat", "EdGcmatNIIF", "Edservicio", "Edubicacion", "Edproveedor",
    // "EdAdminstrador", "EdNitTer", "edtAreaAdm", "edTipoEquipo"; only those present.
    QMap<QString, QString> ids;
    QString tenencia;
    bool inmueble = false;
    // The real-estate edits by name, when the asset is real estate.
    QMap<QString, QString> datosInmueble;
    int estado = -1;
    // The six opening values by edit name.
    QMap<QString, QString> iniciales;
    TTotalesLibro local, niif;
    // The useful-life and salvage edits by name, only those whose value is present.
    QMap<QString, QString> vidaUtil;
    int hojaVida = -1, metodo = 0, matricula = -1;
    QString tituloVida, tituloVidaNIIF;
    QString valorActual, valorActualNIIF;
    QString confirmada;
};

enum class TResultadoBusqueda { Encontrada, NoEncontrada, Cancelada };

// The data part of the asset card: its statements, the reads of its refresh and the decisions of
// its navigator. It works on the card's asset dataset and its two month-row datasets, all of the
// asset data module, and speaks to the user only through the interaction service.
class TDatosMaterial {
public:
    TDatosMaterial(TGlobalC& global, data::ClientDataSet& material, data::ClientDataSet& saldos,
                   data::ClientDataSet& saldosNIIF);

    // The extra condition of the searches while the card is a picker; cleared when it closes.
    TFiltroAdicional FiltroAdicional;
    // The last filter: the search field, "=" and the text searched.
    QString TextoFiltro;

    // The second-books label: "NIIF" for company type "P", otherwise "NICSP".
    QString Marco() const;
    QString TipoEmpresa() const;

    // Opens the asset dataset on the system asset alone.
    void AbrirSistema();
    // The item chosen in the search list: the list takes the item's order; the search field is
    // the answer.
    QString ElegirItem(TItemBusqueda item);
    const QString& Campo() const noexcept { return m_campo; }
    // One search: "*" first asks whether to go on; a search that finds nothing says so and puts
    // the previous list and filter text back; a "*" answered No leaves everything as it was.
    TResultadoBusqueda Buscar(TItemBusqueda item, const QString& texto);
    // An asset being edited takes today as its update date.
    void MarcarActualizacion();

    // The navigator's checks before an action, in their order, each refusal after its message.
    bool PuedeInsertar() const;
    bool PuedeEditar() const;
    bool PuedeBorrar() const;
    // Whether the user may change the balance-row attributes of an asset being edited: "ADMIN" or
    // a holder of "X04".
    bool CambiaAtributos() const;
    bool EsAdmin() const;
    // Whether the current asset has no depreciation in any month row.
    bool SinDepreciacion() const;
    // After a save: the custom event "EDIT_ACTBIEN" with the asset's MATID; true when it ran.
    bool EventoGuardado();

    // Reads the current asset's month rows in both books and what the refresh shows.
    TRefrescoMaterial Refrescar();

private:
    QVariant valor(const QString& campo) const;
    TContextoBusqueda contexto() const;
    void abrirSaldos(data::ClientDataSet& ds, const QString& tabla, const QString& compra, bool avisar);
    TTotalesLibro totales(const data::ClientDataSet& ds, const QString& compra) const;
    bool creadoDespues() const;

    TGlobalC& m_global;
    data::ClientDataSet& m_material;
    data::ClientDataSet& m_saldos;
    data::ClientDataSet& m_saldosNIIF;
    QString m_campo;
    TItemBusqueda m_item = TItemBusqueda::Codigo;
};

// The tenure label of a month row's LEASING value.
QString Tenencia(const QString& leasing);
// The useful-life captions of a depreciation method's list item (0 straight line, 1 working
// hours, 2 production units) for the local and the second books.
QString TituloVidaUtil(int metodo);
QString TituloVidaUtilSegundo(int metodo, const QString& marco);
