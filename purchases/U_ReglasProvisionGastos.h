#pragma once

#include "documents/U_ReglasVentana.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TDatosAc;
class TGlobalC;

namespace data {
class ClientDataSet;
}
namespace db {
class Transaction;
}
namespace interaction {
class View;
}

// The date `meses` months after `fecha`: the same day, or the last day of the month reached when
// it is shorter.
QDate SumarMeses(int meses, const QDate& fecha);

// One instalment of a provision's schedule: its date, the present value of the amount at that date
// and the part of it accrued in the instalment, both unrounded.
struct TCuotaGasto {
    QDate fecha;
    double valor = 0;
    double causar = 0;
};
// The schedule of a provision of `valor` at the annual rate `tasa` (percent) paid on `fecPago`,
// dated `fecha`, whose present value at that date is `valCausar`: one instalment per month from
// `fecha`, none for `cuotas` of 0 or less. Each accrued part is the growth of the present value
// since the previous instalment (since `valCausar` for the first).
std::vector<TCuotaGasto> CronogramaGastos(double valor, double tasa, int cuotas, const QDate& fecha,
                                          const QDate& fecPago, double valCausar);

// The provision's payment date and its present value at its date.
struct TPagoGasto {
    QDate fecPago;
    double valCausar = 0;
};
TPagoGasto PagoGasto(double valor, double tasa, int cuotas, const QDate& fecha);

// What the provision window gives the record rules while it is open: its view (the unbound boxes
// read and set by object name, and the focus) and its refills of the labels. The window sets it
// when it is created and clears it when it goes.
struct TVentanaProvision {
    interaction::View* Vista = nullptr;
    std::function<void()> ActualizaLookup;
    std::function<void()> ActualizaLookupDe;
    std::function<void()> ActualizaLookupDeMat;

    static inline const QString CajaPrefijo = QStringLiteral("EdCodPrefijo");
    static inline const QString CajaNumero = QStringLiteral("EdCampo1");
    static inline const QString CajaFecha = QStringLiteral("DBFecha");
    static inline const QString CajaTercero = QStringLiteral("EdNitTer");
    static inline const QString CajaValor = QStringLiteral("DBValor");
    static inline const QString CajaTasa = QStringLiteral("DBTasa");
    static inline const QString CajaCuotas = QStringLiteral("DBCuotas");
    static inline const QString CajaCtaD = QStringLiteral("EdcodctaD");
    static inline const QString CajaCtaC = QStringLiteral("EdcodctaC");
    static inline const QString CajaArticulo = QStringLiteral("EdArticulo");
};

// The navigator actions the provision window guards: those of the document windows.
using TAccionGasto = TAccionDocumento;

// The record rules of the expense provisions, installed on TGastos, TDeGastos and TDeGastosMat of
// TDatosAc when created and kept as long as the datasets, and the window's decisions without
// widgets: the list within the period and prefix filters, its searches, the guards, the schedule
// calculation and the print's refusals and rows. Each refusal shows its message through the
// interaction service.
class TReglasProvisionGastos {
public:
    // The header search keys: "Prefijo+Número", "Número", "Fecha".
    enum Campo { PrefijoNumero = 0, Numero = 1, Fecha = 2 };

    TReglasProvisionGastos(TDatosAc& datos, TGlobalC& global);
    ~TReglasProvisionGastos();
    TReglasProvisionGastos(const TReglasProvisionGastos&) = delete;
    TReglasProvisionGastos& operator=(const TReglasProvisionGastos&) = delete;

    TVentanaProvision Ventana;

    void TGastosNewRecord(data::ClientDataSet& ds);
    void TGastosBeforePost(data::ClientDataSet& ds);
    void TGastosAfterPost(data::ClientDataSet& ds);
    void TGastosAfterDelete(data::ClientDataSet& ds);
    void TDeGastosMatNewRecord(data::ClientDataSet& ds);
    void TDeGastosMatBeforePost(data::ClientDataSet& ds);

    // The window's first opening: the period filter of the working month (January for "00",
    // December for "13") and the user's fixed prefix, built once; then the provisions listed.
    void Abrir();
    const QString& Prefijo() const noexcept { return m_prefijo; }
    // The search of the text in the key's column within the filters; "*" lists them all. False,
    // with its message and the previous list back, when a text finds none.
    bool Buscar(int campo, const QString& texto);

    // The guards before the navigators' actions: the rights and the posted state.
    bool PermiteCabecera(TAccionGasto accion) const;
    bool PermiteLinea(TAccionGasto accion) const;
    bool PermiteMenu() const;
    bool Asentado() const;
    // The amount box's format on leaving the amount, rate or instalments: "############.00" once
    // the three are typed, "###,###,###,###.00" while any is empty.
    void FormatoValor(bool completos);
    // The number a new provision of the prefix proposes; empty for a blank prefix.
    QString NumeroNuevo(const QString& prefijo) const;

    // The schedule of the current saved provision rewritten from its stored values in one
    // transaction, through one prepared insert. False when there is none or it is posted.
    bool CalcularGastos();

    // The description of the asset of that code that has a balance row in the working month;
    // empty otherwise.
    QString DescripcionArticulo(const QString& codigo) const;
    // The code of the asset typed, or found by its barcode while a line is being changed.
    QString CodigoArticulo(const QString& texto, bool editando) const;

    // "Asentar (F2)" and "Reversar (F3)" of the current provision: the right, its lines, its state
    // read again, the inventory lock period, the warnings file and the custom event, then
    // TGlobalI::AsentarGastos in one transaction over the company and accounting databases with
    // the provision locked, committed together; the list and the schedule refreshed when done.
    // False when nothing was done (after its message).
    bool Asentar();
    bool Reversar();

    // The print: only of a posted provision (else its warning); then its rows, one per schedule
    // line, for the layout's "DatosProvision".
    bool PuedeImprimir() const;
    data::ClientDataSet& AbrirImpresion();

private:
    data::ClientDataSet& Cabecera() const;
    void Consultar(const QString& condicion, const QVariantList& valores, int campo);
    void Insertar(data::ClientDataSet& ds);
    bool Ejecutar(const QVariant& gastoId, bool asentar);
    bool Evento(const QString& nombre, const QVariant& gastoId);
    // The list read again on the provision that was current, and its schedule.
    void Refrescar(const QVariant& gastoId);
    // The schedule of the provision replaced, in a transaction of its own or in the caller's.
    void EscribirCronograma(const QVariant& gastoId, const std::vector<TCuotaGasto>& cuotas);
    static void EscribirCronogramaEn(db::Transaction& t, const QVariant& gastoId,
                                     const std::vector<TCuotaGasto>& cuotas);
    // The schedule's list and look-ups read again once a new one is committed.
    void CronogramaEscrito();
    [[noreturn]] void Rechazar(const QString& mensaje, const QString& caja);
    QString Caja(const QString& caja) const;

    TDatosAc& m_datos;
    TGlobalC& m_global;
    QString m_prefijo;
    QVariantList m_periodo;
    std::unique_ptr<data::ClientDataSet> m_impresion;
};
