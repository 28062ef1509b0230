#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

class TGlobalC;

namespace interaction {
class View;
}

// What an open coding or component window gives the rules: its boxes (through the view) and the
// return of the focus to it. Nothing of it is called while the window is closed (no view).
struct TVentanaCodificacion {
    interaction::View* Vista = nullptr;
    std::function<void()> Enfocar;
};

// The conditions a coded asset or component is in, in the order the coding windows list them:
// the name the clerk chooses and the code the row stores ("Bueno" "B", "Regular" "R", "Malo" "M").
struct TEstadoActivo {
    QString nombre;
    QString codigo;
};
const QList<TEstadoActivo>& EstadosActivo();

// What the dialog of additional costs shows and stores for one purchase: per slot the amounts in
// pesos and dollars and the third party's tax number, as typed; the exchange rate, the total, the
// treasury flag and the concept's code.
struct TCostosCompra {
    static constexpr int kRanuras = 15;
    std::array<QString, kRanuras> pesos, dolares, terceros;
    QString tasa, total, concepto;
    bool tesoreria = false;
};

// The codes that a new coded asset or component may not take, read once: assets' codes and the
// coded rows of pending purchases (or the components of one coded asset), all beginning with the
// text before the trailing digits of the code asked for.
class TCodigosUsados {
public:
    bool contains(const QString& codigo) const { return m_codigos.contains(codigo); }
    void insert(const QString& codigo) { m_codigos.insert(codigo); }
    // The code itself when free, else the first free one after it.
    QString Libre(QString codigo) const;

private:
    QSet<QString> m_codigos;
};

// The part of the purchase data module that codes every purchased unit as a future asset: the coded
// rows of a purchase line TDekardexAct over DEKARDEXACT and the components of a coded asset
// TDekardexActComp over DEKARDEXACTCOMP, with their record rules; the copy of a coded asset with its
// components; and the additional costs of a purchase (KARDEXSELF). Every change needs the right to
// change a purchase ("342") and writes its audit row; nothing changes once the purchase is posted.
class TCodificacionCompras {
public:
    // On the purchase header and lines of the purchase data module, and the return of the focus to
    // the invoice window.
    TCodificacionCompras(TGlobalC& global, data::ClientDataSet& compras, data::ClientDataSet& lineas,
                         std::function<void()> enfocarCompra);
    TCodificacionCompras(const TCodificacionCompras&) = delete;
    TCodificacionCompras& operator=(const TCodificacionCompras&) = delete;

    data::ClientDataSet TDekardexAct;
    data::ClientDataSet TDekardexActComp;
    data::DataSource DDekardexAct{&TDekardexAct};
    data::DataSource DDekardexActComp{&TDekardexActComp};
    TVentanaCodificacion VentanaAct;
    TVentanaCodificacion VentanaComp;

    // The purchase line whose coded rows are open, its article's code and description, and the
    // coded asset whose components are open.
    const QVariant& Linea() const noexcept { return m_linea; }
    const QString& Articulo() const noexcept { return m_articulo; }
    const QVariant& Activo() const noexcept { return m_activo; }

    // "Codificar Activos" of the invoice window on its current line: a posted purchase refused
    // ("Compra asentada no se puede modificar"), a line not stored yet left alone; else the line's
    // rows opened and the coding window "TDekardexAct" shown with the caption "Compra:" + number.
    void CodificarActivos();
    // "Distribuir Costos Adicionales ..." of the invoice window: for a stored purchase the dialog
    // "TDistriCostosAd" on it. Both give the focus back to the invoice window afterwards.
    void DistribuirCostosAdicionales();

    // The coded rows of the line, ordered by code, with its article.
    void AbrirActivos(const QVariant& dekardexId);
    // The components of the coded asset, ordered by code; its line becomes the open one.
    void AbrirComponentes(const QVariant& dekardexActId);
    // "Distribuir Componentes" of the coding window on its current row: refused for a posted
    // purchase and for a row marked as a component; a stored row opens "TDekardexActComp".
    void DistribuirComponentes();
    // "Copiar Como" of either window on the coded asset given: refused without a line and for a
    // posted purchase; else the dialog "TCopiarArtComo", and the rows are read again.
    void CopiarComo(const QVariant& dekardexActId);
    // The copy dialog's "&Aceptar": `cantidad` copies of the coded asset with its components, under
    // free consecutive codes, in one transaction. True when the dialog may close.
    bool CopiarActivo(const QVariant& dekardexActId, const QString& cantidad);

    // Of the line: whether its purchase is posted, its article's kind (TIPOBIEN), its purchase's
    // number.
    bool LineaAsentada() const;
    QString TipoBien() const;
    QString NumeroCompra() const;
    // Whether the asset of the code is a principal one; "Bien seleccionado no es principal" when not.
    bool EsPrincipal(const QString& codigo) const;
    // The code proposed for a component of the principal asset of that code: after its last
    // registered component, or its code + "0001"; empty when no asset has the code.
    QString CodigoDeComponente(const QString& principal) const;
    // The name of the row whose code is given (NOMBRE, NOMSERVI, ...), and the responsible's tax
    // number of a service.
    QString Nombre(const char* tabla, const char* nombre, const char* codigo, const QString& valor) const;
    QString ResponsableDeServicio(const QString& codServi) const;
    // The rows of the line (components of the coded asset) whose code begins with the text ("*":
    // all); none found shows "Dato no Encontrado!!!" and puts the previous rows back: false then.
    bool BuscarActivos(const QString& texto);
    bool BuscarComponentes(const QString& texto);

    // The code a coded row is saved with: the typed one when it is free; when an asset or a coded
    // row of another pending purchase holds it, the question: Yes gives the first free code after
    // the highest asset code that begins with the article's code, No gives nothing.
    std::optional<QString> ValidarCodigoActivo(const QString& articulo, const QString& codigo);
    // The same for a component code, held by another component of the same coded asset.
    std::optional<QString> ValidarCodigoComponente(const QString& codigo);
    // The one next-code rule.
    static QString SiguienteCodigo(const QString& codigo);
    // Of the codes, the one with the highest trailing number (the text order between equals).
    static QString MayorCodigo(const QStringList& codigos);

    // The additional costs of the purchase: stored ones, shown with the amount mask; none stored
    // gives empty amounts and the treasury flag and concept as `antes` has them.
    TCostosCompra CargarCostos(const QVariant& kardexId, const TCostosCompra& antes) const;
    bool CompraAsentada(const QVariant& kardexId) const;
    // The names of the cost slots as the settings GGASAD1 to GGASAD15 hold them now; a slot
    // without a name is not in use.
    std::array<QString, TCostosCompra::kRanuras> DescripcionesCostos() const;
    // The total in pesos of the active slots (the descriptions not empty): pesos + rate x dollars;
    // nothing, after "Valor inválido" with the focus on the field, when a value is not a number.
    std::optional<double> TotalCostos(const TCostosCompra& costos,
                                      const std::array<QString, TCostosCompra::kRanuras>& descripciones,
                                      interaction::View* vista) const;
    // Stores the costs; false after the refusal shown, the focus on its field. The concept is
    // asked for only when treasury is generated; one typed must exist. A posted purchase stores
    // nothing and answers true.
    bool GuardarCostos(const QVariant& kardexId, const TCostosCompra& costos,
                       const std::array<QString, TCostosCompra::kRanuras>& descripciones, interaction::View* vista);

private:
    void Instalar();
    // The line, its article's code and description.
    void LeerLinea(const QVariant& dekardexId);
    [[noreturn]] void Rechazar(const TVentanaCodificacion& v, const QString& mensaje, const QString& caja) const;
    QString Caja(const TVentanaCodificacion& v, const QString& caja) const;
    void PonerCaja(const TVentanaCodificacion& v, const QString& caja, const QString& texto) const;
    static void Llamar(const TVentanaCodificacion& v);
    // Insert, edit and delete: silently nothing for a posted purchase, the right asked otherwise.
    void PermitirCambio() const;
    QVariant KardexDeLinea() const;
    TCodigosUsados CodigosEnUso(const QString& codigo, const QVariant& excluido) const;
    TCodigosUsados ComponentesEnUso(const QString& codigo, const QVariant& excluido) const;
    // The question over a code in use and its suggestion: the first free code after the highest of
    // those the statement `mayores` gives for `valor`.
    using TEnUso = std::function<TCodigosUsados(const QString&)>;
    std::optional<QString> ValidarCodigo(const QString& codigo, const TEnUso& enUso, const QString& mayores,
                                         const QVariant& valor);

    void TDekardexActNewRecord(data::ClientDataSet& ds);
    void TDekardexActBeforePost(data::ClientDataSet& ds);
    void TDekardexActAfterPost(data::ClientDataSet& ds);
    void TDekardexActBeforeDelete(data::ClientDataSet& ds);
    void TDekardexActAfterDelete(data::ClientDataSet& ds);
    void TDekardexActCompNewRecord(data::ClientDataSet& ds);
    void TDekardexActCompBeforePost(data::ClientDataSet& ds);
    void TDekardexActCompAfterPost(data::ClientDataSet& ds);
    void TDekardexActCompBeforeDelete(data::ClientDataSet& ds);
    void TDekardexActCompAfterDelete(data::ClientDataSet& ds);
    // The row just written by the generated insert shown, its audit row written.
    void Insertar(data::ClientDataSet& ds, const TVentanaCodificacion& v, const char* campoCodigo);
    bool Buscar(data::ClientDataSet& ds, const char* tabla, const char* llave, const QVariant& valor,
                const char* campoCodigo, const QString& texto);

    TGlobalC& m_global;
    data::ClientDataSet& m_compras;
    data::ClientDataSet& m_lineas;
    std::function<void()> m_enfocarCompra;
    QVariant m_linea;
    QString m_articulo;
    QString m_descripcion;
    QVariant m_activo;
    // The code of the row being deleted, for its audit row.
    QString m_borrado;
};
