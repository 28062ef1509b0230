#pragma once

#include "app/U_ReglasCatalogo.h"

#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>
#include <utility>

class TDatosAc;
class TGlobalC;

namespace db {
class Attachment;
}

// The record rules of the purchase articles and the catalogues they refer to, on the datasets of
// TDatosAc: article lines, VAT rates, consumption-tax rates, ICA rates and the articles. The boxes
// of the windows that are not bound to the record are read through the view; the codes typed in
// them are stored as ids, a code that names no row refused.

// Box names the rules read, focus and share with their windows.
namespace cajas_articulos {
inline const QString kDescrip = QStringLiteral("DBDescrip");
inline const QString kPorcIva = QStringLiteral("DBPorcIva");
inline const QString kCtaIvaDes = QStringLiteral("EdCtaIVAdes");
inline const QString kPorcIco = QStringLiteral("DBPorcIco");
inline const QString kActividad = QStringLiteral("DBActividad");
inline const QString kPorcIca = QStringLiteral("DBPorcIca");
inline const QString kTipoActividad = QStringLiteral("CBoxTipo");
inline const QString kCtaIca = QStringLiteral("EdCtaICA");
inline const QString kCtaVent = QStringLiteral("EdCtaVent");
inline const QString kCtaAutoIca = QStringLiteral("EdCtaAutoReteIcaV");
inline const QString kFechaAct = QStringLiteral("edFechaAct");
inline const QString kGrupo = QStringLiteral("EdGrupo");
inline const QString kIva = QStringLiteral("EdIva");
inline const QString kIco = QStringLiteral("EdIco");
inline const QString kLinea = QStringLiteral("EdLinea");
inline const QString kGrupoCont = QStringLiteral("EdGrupoCont");
inline const QString kCodBarra = QStringLiteral("DBCodBarra");
inline const QString kPaginaBarra = QStringLiteral("tsCodigoBarra");
} // namespace cajas_articulos

// --- Article lines, VAT and consumption-tax rates: one pattern ---
// What a member of the pattern adds to the catalogue: the percentage it checks (none for the
// lines) and, for the VAT rates, the deductible-VAT account box.
struct TMiembroTasa {
    TConfigCatalogo config;
    QString cajaPorcentaje{};
    QString faltaPorcentaje{}, porcentajeInvalido{};
    bool cuentaIvaDescontable = false;
};
TMiembroTasa MiembroLineaMat();
TMiembroTasa MiembroTipoIva();
TMiembroTasa MiembroTipoIco();

class TReglasTasa : public TReglasCatalogo {
public:
    TReglasTasa(TMiembroTasa miembro, data::ClientDataSet& dataset, TContextoReglas& contexto);

protected:
    void ValidarGrabar() override;

private:
    TMiembroTasa m_miembro;
};
TReglasTasa& InstalarReglasLineaMat(TDatosAc& datos, TGlobalC& global);
TReglasTasa& InstalarReglasTipoIva(TDatosAc& datos, TGlobalC& global);
TReglasTasa& InstalarReglasTipoIco(TDatosAc& datos, TGlobalC& global);

// A percentage typed in a box, 0 to 100; empty when the text is no such number.
std::optional<double> Porcentaje(const QString& texto);

// --- ICA rates (TIPOICA2) ---
// The kinds of activity of the list, CODACT "00" to "04" in its order.
const QStringList& ActividadesIca();
// The list's entry of a stored kind; -1 for an empty or unknown one.
int EntradaActividad(const QString& codact);

TConfigCatalogo ConfigTipoICA();
class TReglasTipoICA : public TReglasCatalogo {
public:
    TReglasTipoICA(TDatosAc& datos, TGlobalC& global);

protected:
    void ValidarGrabar() override;
    QString Referencia() const override;
};
TReglasTipoICA& InstalarReglasTipoICA(TDatosAc& datos, TGlobalC& global);

// --- Purchase articles (MATERIALCOM) ---
// The search columns of the article list, in its order.
enum class TBusquedaArticulo { Codigo, Nombre, GrupoArticulo, Referencia };
// The index field of a search column: "CODIGO", "DESCRIP", "CODGRUPO;DESCRIP", "REFERENCIA".
QString CampoBusquedaArticulo(TBusquedaArticulo columna);
// The condition and the order of a search of the article list, every value a parameter.
struct TConsultaArticulo {
    QString condicion{}; // after the list's own; empty for "*"
    QVariantList valores{};
    QString orden{}; // empty: in no given order
};
TConsultaArticulo ConsultaArticulo(TBusquedaArticulo columna, const QString& texto);

TConfigCatalogo ConfigArticulo();
class TReglasArticulo : public TReglasCatalogo {
public:
    TReglasArticulo(TDatosAc& datos, TGlobalC& global);

    // The code and barcode check of the record being saved, with the code box's text: true, after
    // its message and with the focus on the box it is about, when another article already holds
    // the code or the barcode as its code or barcode.
    bool ValidarCodigoArticuloCompra() const;
    // A search of the list: the articles of the column's condition; false, with the previous rows
    // and filter back after "Artículo no Encontrado!!!", when none is found.
    bool Buscar(TBusquedaArticulo columna, const QString& texto);
    // The active filter ("CODIGO=…"), empty when none.
    const QString& Filtro() const noexcept { return m_filtro; }
    // The group code an edit began with, checked when it is saved: an article does not move
    // between a services group (code beginning "00.") and another.
    void RecordarGrupo(const QString& codigo) { m_grupoRecordado = codigo; }
    void OlvidarGrupo() { m_grupoRecordado.reset(); }
    void ComprobarGrupo() const;

protected:
    void ValidarGrabar() override;

private:
    // The first article other than the record being edited whose code or barcode equals the
    // value: its code and barcode; nothing when none.
    std::optional<std::pair<QString, QString>> Otro(const QString& valor) const;

    TGlobalC& m_global;
    std::optional<QString> m_grupoRecordado;
    QString m_filtro;
};
TReglasArticulo& InstalarReglasArticulo(TDatosAc& datos, TGlobalC& global);

// What the article window shows of the rows an article refers to, read in one query: the code and
// the name (the percentage for the two rates) of its group, VAT rate, consumption-tax rate, line
// and accounting group, in that order, each empty when the article names none.
struct TReferenciasArticulo {
    std::array<std::pair<QString, QString>, 5> codigos;
    bool inactivo = false;
};
TReferenciasArticulo ReferenciasArticulo(db::Attachment& base, const QVariant& matId);
