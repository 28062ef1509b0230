#pragma once

#include "documents/U_Documento.h"
#include "documents/U_Novedades.h"
#include "documents/U_TiposMov.h"

#include "app/U_Periodo.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"

#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class TGlobalC;
class TMotorContable;
class TReglasDocumentos;
class TReglasExclusiones;
class TReglasSalidas;
class TReglasEntradas;

namespace interaction {
class View;
}

// Which documents the list of a kind's form holds: those of a month (none: of every period), of
// the user's own prefix when he has one, and those a search finds. A search names the tables it
// joins to TRANSA t and their join, its test with "?" markers and the values bound to them, and
// the order; the table, join and test texts are the form's own, never typed.
struct TFiltroDocumentos {
    std::optional<TPeriodo> Periodo;
    // The whole year of the period instead of its month.
    bool Anual = false;
    QString Prefijo;
    QString Tablas;
    QString Union;
    QString Prueba;
    QVariantList Valores;
    QString Orden = QStringLiteral("t.NUMERO");
};

// The document part of the asset data module: the header and line datasets of the seventeen
// kinds on the open company database, with their shared record rules bound.
class TDatosDocumentos {
public:
    // The posting engine gives the label of the second books some messages name; without one
    // they name its default.
    explicit TDatosDocumentos(TGlobalC& global, const TMotorContable* motor = nullptr);
    ~TDatosDocumentos();
    TDatosDocumentos(const TDatosDocumentos&) = delete;
    TDatosDocumentos& operator=(const TDatosDocumentos&) = delete;

    TDocumento& Documento(TTipoMov tipo) { return *m_documentos.at(static_cast<std::size_t>(tipo)); }
    // A dataset or a data source by its name ("TSalidas", "TDSalidas", "DSalidas", "DDSalidas",
    // "TNovedad", "DTiponovedad" ...); null for any other name.
    data::ClientDataSet* Dataset(QStringView nombre);
    data::DataSource* Fuente(QStringView nombre);

    // The list of a kind's form: its documents of the working month, of the user's own prefix when
    // he has one, by number.
    void AbrirDocumentos(TTipoMov tipo, const QString& prefijoUsuario);
    void BuscarDocumentos(TTipoMov tipo, const TFiltroDocumentos& filtro);
    // COSTOT of the document made the sum of its lines' COSTOU (an empty one counting 0), then the
    // kind's header refreshed; for NIIF opening balances COSTOTNIIF the sum of their COSTOUNIIF.
    void ActualizarTotal(TTipoMov tipo, const QString& transaId);

    // The component rows of the entry line, by code.
    TComponentesEntrada& Componentes() { return *m_componentes; }
    // The novelties and their types.
    TNovedades& Novedades() { return *m_novedades; }
    void AbrirComponentes(const QVariant& detransaId);
    // The rules of entries and of their components, for the forms that call them.
    const TReglasEntradas& ReglasEntradas() const { return *m_entradas; }

private:
    TGlobalC& m_global;
    std::array<std::unique_ptr<TDocumento>, kNumTiposMov> m_documentos;
    std::unique_ptr<TReglasDocumentos> m_reglas;
    std::unique_ptr<TReglasExclusiones> m_exclusiones;
    std::unique_ptr<TReglasSalidas> m_salidas;
    std::unique_ptr<TReglasEntradas> m_entradas;
    std::unique_ptr<TComponentesEntrada> m_componentes;
    std::unique_ptr<TReglasNovedades> m_reglasNovedades;
    std::unique_ptr<TNovedades> m_novedades;
};
