#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

struct TConsultaMaterial;

// The extra condition a caller of the asset picker may set on the service code of the assets it
// lists: equal to one service (igual), or not below desde and not above hasta, either bound alone
// or both (both included). Empty: no extra condition.
struct TFiltroAdicional {
    QString igual;
    QString desde;
    QString hasta;

    static TFiltroAdicional Servicio(const QString& codigo) { return {.igual = codigo, .desde = {}, .hasta = {}}; }
    static TFiltroAdicional Servicios(const QString& desde, const QString& hasta) {
        return {.igual = {}, .desde = desde, .hasta = hasta};
    }
    bool vacio() const { return igual.isEmpty() && desde.isEmpty() && hasta.isEmpty(); }
    bool operator==(const TFiltroAdicional&) const = default;
};

// The search items of the asset card, in the order of its search list.
enum class TItemBusqueda {
    Codigo,
    Nombre,
    Cargo,
    IncluirBajas,
    NomServicio,
    CodServicio,
    Responsable,
    NomGrupoArticulo,
    CodGrupoArticulo,
    Serial,
    CodGrupoContable,
    CodigoBarras,
    BajasNoConfirmadas,
    NomProveedor,
    Matricula,
    Todos,
};

// The captions of the search list, in its order.
const QStringList& ItemsBusquedaMaterial();

// One search of the asset card as the window hands it over: the item chosen, the text typed
// and the column by which the list is ordered at that moment.
struct TPedidoMaterial {
    TItemBusqueda item = TItemBusqueda::Codigo;
    QString texto;
    QString orden = QStringLiteral("CODIGO");
};

// The working period and the user as every statement of the card needs them.
struct TContextoBusqueda {
    QString mes;        // the working month with "00" read as "01" and "13" as "12"
    QString mesTrabajo; // the working month as held
    int ano = 0;
    // The user whose permitted groups limit the assets; empty when the user has no restriction.
    QString usuarioRestringido;
    TFiltroAdicional filtro;
};

// The order the list takes when an item is chosen: "CODIGO" for "Código" and "Incluir Bajas",
// "DESMAT" for "Nombre"; any other item keeps `actual`.
QString OrdenAlElegir(TItemBusqueda item, const QString& actual);
// The name the filter line gives the search: for the first four items the order column, for the
// rest the item's key ("NOMSERVI", "CODSERVI" ...).
QString CampoBusqueda(TItemBusqueda item, const QString& orden);

// The statements of the asset card. Every value typed or chosen is a parameter.
class TBusquedaMaterial {
public:
    // The card's first list: the system asset alone (code "00"), without disposal date, within
    // the permitted groups. Its balance row, service and responsible are joined when present.
    static TConsultaMaterial Sistema(const TContextoBusqueda& contexto);
    // One search: the item's match (none for "*"), the disposal and start-period conditions, the
    // permitted groups, the extra condition, the joins and the order.
    static TConsultaMaterial Buscar(const TPedidoMaterial& pedido, const TContextoBusqueda& contexto);
};
