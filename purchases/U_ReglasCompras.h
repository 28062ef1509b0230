#pragma once

#include "documents/U_ReglasVentana.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Statement;
}
class TDatosCompras;
class TGlobalC;
class TGlobalI;

// What a guard of the purchase window answers: go on, refused (its message shown), or refused
// with the focus to go back to the list or the search box.
enum class TPermisoCompra { Si, No, Enfocar };

// The header's codes and names as the window shows them.
struct TNombresCabeceraCompra {
    QString centro, area, nitProveedor, proveedor, nitRecibe, recibe, banco, nombreBanco, codIca, concepto,
        nombreConcepto;
    bool simplificado = false;
};

// A purchase article as a line shows it, with the rates of its VAT and consumption-tax types.
struct TArticuloVentanaCompra {
    QString codigo, descripcion, unidad, unidadMayor;
    std::optional<double> porcIva, porcIco;
};

// A payment form of the catalogue.
struct TFormaPagoCompra {
    QVariant id;
    QString codigo, descripcion, tipo;
    bool extranjera = false;
};

// The decisions of the purchase invoice window, without widgets: the list of the invoices with its
// period, the user's prefix and the search; the guards before the navigators' actions of the header,
// the lines, the concept lines and the payment forms; the look-ups of the header's and the lines'
// codes; the line search; the payment forms' kinds, rates, advances and sum. Each refusal shows its
// message through the interaction service (or lets the called service show its own).
class TReglasCompras {
public:
    TReglasCompras(TGlobalC& global, TGlobalI& motor, TDatosCompras& datos);
    ~TReglasCompras();
    TReglasCompras(const TReglasCompras&) = delete;
    TReglasCompras& operator=(const TReglasCompras&) = delete;

    // The user's fixed prefix (GAF_PREF_ + login name); empty when he has none.
    const QString& Prefijo() const noexcept { return m_prefijo; }
    // The window's creation: the prefix read, the list opened on the branch's invoices whose
    // period is the working month's number (of every year); a database error is shown with its
    // own text and the list is left as it is.
    void Abrir();
    // The period condition: the working branch and month number, a range of dates (none: every
    // invoice of every branch).
    void PeriodoSucursal();
    void PonerRango(const std::optional<std::pair<QDate, QDate>>& rango);
    // The range of the working month and of the working year.
    std::pair<QDate, QDate> RangoMes() const;
    std::pair<QDate, QDate> RangoAno() const;
    // The filter dialog's last answer, which names the list's title: 1 the month, 2 the year.
    void PonerOpcionFiltro(int opcion) noexcept { m_opcion = opcion; }

    // The header search of the field ("Prefijo+Número", "Número", "Fecha", "Proveedor",
    // "Factura") under the list condition and the prefix; "*" lists every invoice of it. False,
    // after "Compra no Encontrada!!!" and with the previous list and description back, when another
    // text finds none.
    bool Buscar(int campo, const QString& texto);
    const QString& Descripcion() const noexcept { return m_descripcion; }
    // "Modo Filtrado: " with the description and the suffix of the filter's answer; empty
    // without a description.
    QString Titulo() const;

    TPermisoCompra PermiteCabecera(TAccionDocumento accion) const;
    TPermisoCompra PermiteLinea(TAccionDocumento accion) const;
    // The concept lines' and the payment forms' inventory lock, rights and posted refusals, as the
    // lines'; the locked period is also the window's first check, before the base form's.
    TPermisoCompra PermiteConcepto(TAccionDocumento accion) const;
    TPermisoCompra PermitePago(TAccionDocumento accion) const;
    // The locked period (its own message), then the inventory lock of the current purchase's
    // period, or of the working month for a new one (`nueva`).
    bool PeriodoAbierto(bool nueva) const;

    // The next number of "FC" and the prefix; empty for a blank prefix.
    QString NumeroSiguiente(const QString& prefijo) const;
    TNombresCabeceraCompra Cabecera() const;
    // A third party by tax number: its name, empty when none; whether it is inactive; whether it
    // is of the simplified regime.
    QString NombreTercero(const QString& nit) const;
    bool TerceroInactivo(const QString& nit) const;
    bool TerceroSimplificado(const QString& nit) const;
    QString NombreBanco(const QString& codigo) const;
    // The per-mil rate of the ICA type; 0 when there is none.
    double PorcentajeIca(const QString& codigo) const;
    QString DescripcionConcepto(const QString& codigo) const;
    // The article of the code, else of the barcode; nothing when none.
    std::optional<TArticuloVentanaCompra> Articulo(const QString& texto) const;
    std::optional<TArticuloVentanaCompra> ArticuloId(const QVariant& matId) const;
    // The current purchase's lines whose article code begins with the text, or whose description
    // contains it, by DEKARDEXID.
    std::vector<int> BuscarLineas(bool porNombre, const QString& texto) const;

    // The payment form of the code or of the id.
    std::optional<TFormaPagoCompra> FormaPago(const QString& codigo) const;
    std::optional<TFormaPagoCompra> FormaPagoId(const QVariant& id) const;
    // The rate of the form on the current purchase's date; 0 when there is none.
    double TasaFormaPago(const QVariant& formaPagoId) const;
    // The advance proposed for a payment form "CIE" + suffix: the supplier's posted receipts of
    // that concept up to the purchase's date less what was paid through that bank, or (GCHKCRUANTPED
    // "S") the advances of the orders this purchase invoices.
    double Anticipo(const QString& sufijo) const;
    // The sum of the current purchase's payment forms.
    double TotalFormasPago() const;
    // The tax number and name of a third party by id.
    std::pair<QString, QString> Tercero(const QVariant& terId) const;

    // The custom event "EDIT_FACCOM" with the current purchase's id.
    void DatosAdicionales();

private:
    void Reabrir();
    bool Asentada() const;

    TGlobalC& m_global;
    TGlobalI& m_motor;
    TDatosCompras& m_datos;
    QString m_prefijo;
    // The period condition: the branch and month number, or a range, or nothing.
    bool m_sucursal = true;
    std::optional<std::pair<QDate, QDate>> m_rango;
    QString m_descripcion;
    int m_opcion = 0;
    // The reads of the shown header's names and of an article, prepared once.
    mutable std::unique_ptr<db::Statement> m_leeCabecera, m_leeArticuloCodigo, m_leeArticuloId;
};
