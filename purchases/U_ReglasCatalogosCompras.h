#pragma once

#include "app/U_ReglasCatalogo.h"

#include <QStringList>
#include <QVariant>

#include <functional>

class TContextoReglas;
class TDatosAc;
class TGlobalC;

namespace interaction {
class View;
}

// The record rules of the purchase catalogues on the datasets of TDatosAc: concept groups,
// concepts, banks and payment forms. Each reads the code boxes of its window that are not bound to
// the record (through the view) and stores the ids of the codes typed in them, refusing a code that
// names no row; the generic insert, the audit rows once a change is stored, the system rows and the
// rights before an action are the catalogues' own.

// Box names the rules read, focus and share with their windows.
namespace cajas_compras {
inline const QString kGrupoConDescrip = QStringLiteral("DBDescrip");
inline const QString kConceptoDescrip = QStringLiteral("DBDescrip");
inline const QString kCtaVal = QStringLiteral("Edctaval");
inline const QString kCtaInt = QStringLiteral("Edctaint");
inline const QString kCtaMor = QStringLiteral("Edctamor");
inline const QString kCtaRetIva = QStringLiteral("Edctaretiva");
inline const QString kGrupCon = QStringLiteral("EdGrupCon");
inline const QString kIngreso = QStringLiteral("rbIngreso");
inline const QString kBancoNombre = QStringLiteral("DBNombre");
inline const QString kCodCta = QStringLiteral("Edcodcta");
inline const QString kNitTer = QStringLiteral("EdNitTer");
inline const QString kTipoEgreso = QStringLiteral("CmbTipoEgreso");
inline const QString kSucPer = QStringLiteral("DBSucPer");
inline const QString kFormaDescrip = QStringLiteral("DBDescrip");
inline const QString kBanco = QStringLiteral("EdBanco");
inline const QString kConcepto = QStringLiteral("EdConcepto");
inline const QString kConExporta = QStringLiteral("edconexporta");
} // namespace cajas_compras

// The text of a box of the window the rules serve; empty without one.
QString Caja(const interaction::View* vista, const QString& caja);

// The id of the row of `tabla` whose `llave` is the box's trimmed text: null for an empty box,
// refused through `rechazar` with the message and the box when no row has it.
class TBuscaId {
public:
    TBuscaId(const TContextoReglas& contexto, const interaction::View* vista,
             std::function<void(const QString&, const QString&)> rechazar)
        : m_contexto(contexto), m_vista(vista), m_rechazar(std::move(rechazar)) {}

    QVariant operator()(const QString& caja, const QString& tabla, const QString& id, const QString& llave,
                        const QString& mensaje) const;

private:
    const TContextoReglas& m_contexto;
    const interaction::View* m_vista;
    std::function<void(const QString&, const QString&)> m_rechazar;
};

// --- Concept groups (GRUPOCONCEPTO) ---
TConfigCatalogo ConfigGrupoCon();
class TReglasGrupoCon : public TReglasCatalogo {
public:
    TReglasGrupoCon(TDatosAc& datos, TGlobalC& global);

protected:
    void ValidarGrabar() override;
};
TReglasGrupoCon& InstalarReglasGrupoCon(TDatosAc& datos, TGlobalC& global);

// --- Concepts (CONCEPTO) ---
// A withholding kind of the list: its stored letter and its entry.
struct TTipoRetencion {
    const char* letra;
    const char* entrada;
};
// The seven kinds in the order of the list.
const std::vector<TTipoRetencion>& TiposRetencion();
// The list's entry of a stored kind; -1 for an empty or unknown one.
int EntradaRetencion(const QString& letra);

TConfigCatalogo ConfigConcepto();
class TReglasConcepto : public TReglasCatalogo {
public:
    TReglasConcepto(TDatosAc& datos, TGlobalC& global);

    // The system concepts whose code and income/expense type are not edited.
    static bool CodigoProtegido(const QString& codigo);
    // The system concepts whose code box is passed over on entering it.
    static bool CodigoSaltado(const QString& codigo);

protected:
    void ValidarGrabar() override;

private:
    TGlobalC& m_global;
};
TReglasConcepto& InstalarReglasConcepto(TDatosAc& datos, TGlobalC& global);

// --- Banks (BANCO) ---
// The entries of the payment-voucher format list, FORMATOCE 0 to 6.
const QStringList& FormatosEgreso();
// The system banks whose code is not edited, and those whose name is not edited either.
bool BancoCodigoFijo(const QString& codigo);
bool BancoNombreFijo(const QString& codigo);

TConfigCatalogo ConfigBanco();
class TReglasBanco : public TReglasCatalogo {
public:
    TReglasBanco(TDatosAc& datos, TGlobalC& global);

protected:
    void ValidarGrabar() override;

private:
    TGlobalC& m_global;
};
TReglasBanco& InstalarReglasBanco(TDatosAc& datos, TGlobalC& global);

// --- Payment forms (FORMAPAGO) ---
// A kind of payment: its TIPO, its radio button's caption and the name the list shows.
struct TTipoPago {
    const char* tipo;
    const char* boton;
    const char* nombre;
};
// The eight kinds, "1" to "8".
const std::vector<TTipoPago>& TiposPago();
// The name the list shows for a stored kind; empty for any other value.
QString NombreTipoPago(const QString& tipo);
inline const QString kTipoTarjeta = QStringLiteral("3");
inline const QString kTipoAnticipo = QStringLiteral("8");

TConfigCatalogo ConfigFormaPago();
class TReglasFormaPago : public TReglasCatalogo {
public:
    TReglasFormaPago(TDatosAc& datos, TGlobalC& global);

protected:
    void ValidarGrabar() override;

private:
    TGlobalC& m_global;
};
TReglasFormaPago& InstalarReglasFormaPago(TDatosAc& datos, TGlobalC& global);
