#pragma once

#include "app/U_Reporte.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class TGlobalC;

namespace data {
class ClientDataSet;
}
namespace report {
class DataSource;
}

// The depreciation and cost reports share one pattern: a dialog whose controls make a
// TOpcionesReporte; a statement built from them with the common conditions below, opened in the
// shared dataset QGeneral (AbrirReporte); a layout printed over those rows with the report's own
// variables and the common ones (ImprimirReporte), or a workbook written from them.

// How the rows are grouped in the reports with the two grouping radios.
enum class TAgrupacion { Ninguna, Cuenta, Grupo };

// The asset type list: "Todos", "Bien Mueble", "Bien Inmueble".
enum class TTipoBien { Todos, Mueble, Inmueble };

// What the frame's controls hold. A range left at an empty start and "ZZ" selects every code.
struct TOpcionesReporte {
    QString articuloIni{};
    QString articuloFin = QStringLiteral("ZZ");
    QString grupoIni{};
    QString grupoFin = QStringLiteral("ZZ");
    QString cuentaIni{};
    QString cuentaFin = QStringLiteral("ZZ");
    QString servicioIni{};
    QString servicioFin = QStringLiteral("ZZ");
    TTipoBien tipo = TTipoBien::Todos;
    // The month chosen, 1 to 12, and the text of its entry.
    int mes = 1;
    QString nombreMes = QStringLiteral("Enero");
    // The final month of the reports between periods.
    int mesFinal = 1;
    QString nombreMesFinal = QStringLiteral("Enero");
    bool niif = false;
    bool incluirBodega = true;
    QString titulo{};
    TAgrupacion agrupacion = TAgrupacion::Cuenta;
    bool detalle = true;
    bool excluirDepreciados = false;
    bool excluirCostoCero = false;
    // "Detallar Componentes": the principal assets listed beside their components.
    bool detallarComponentes = false;
    // The date pair, as typed (day first), and the options of the reports that have one.
    QString fechaInicial{};
    QString fechaFinal{};
    bool mostrarDepreciacion = false;
    bool incluirBajas = false;
};

// The date a masked entry holds (day first); empty when it shows no date at all, invalid when
// what it shows is no date.
QDate FechaDe(const QString& texto);
bool FechaVacia(const QString& texto);

// The months of the month lists, "Enero" to "Diciembre".
const QStringList& NombresMeses();
// The month list's position for a working month: "00" is January and "13" December.
int PosicionMesTrabajo(const QString& mesTrabajo);

// A statement being built: its text and its values in the order of their markers.
struct TSentencia {
    QString texto{};
    QVariantList valores{};
    // Appends " AND " + the condition, with its values.
    void y(const QString& condicion, const QVariantList& v = {});
    void agregar(const QString& parte, const QVariantList& v = {});
    void agregar(const TSentencia& otra);
};

// The common conditions of the reports, their values bound, read from the options and the open
// company at construction: the book (SALAJUSTES and VALORCOMP, or SALAJUSTESNIIF and
// VALORCOMPNIIF with the NIIF switch), the user's permitted asset groups, the main warehouse's
// service id ("-1" when GAF_SERBODEGA is empty or names no service) and the company type.
// Columns and aliases are given by each report; `m` is the asset, `s` the balance row and `se` its
// service.
// The conditions of an asset held in a month: its purchase date (empty: the month's first day) on
// or before the month's last day, its write-off date (empty: after the month) on or after its
// first day, and its start period (ANOINI, MESINI) not after the month.
struct TEnElMes {
    bool compra = true;
    bool baja = true;
    bool inicio = true;
};

class TCondicionesReporte {
public:
    TCondicionesReporte(TGlobalC& global, const TOpcionesReporte& opciones);

    const QString& Tabla() const noexcept { return m_tabla; }
    const QString& ColumnaValor() const noexcept { return m_columnaValor; }
    const QString& TipoEmpresa() const noexcept { return m_tipoEmpresa; }

    // A range on `columna`, its entries trimmed: the start bounds when not blank; the end bounds
    // when not blank, or, with `finSiempre` (asset groups and services), whenever it is not "ZZ".
    static void Rango(TSentencia& s, const QString& columna, const QString& inicio, const QString& fin,
                      bool finSiempre = false);
    // A range compared as typed: equal entries as one equality (two empty ones select the empty code
    // alone), otherwise from start to end, unless the start is empty and the end "ZZ" (every code).
    static void RangoExacto(TSentencia& s, const QString& columna, const QString& inicio, const QString& fin);
    void Articulos(TSentencia& s, const QString& columna = QStringLiteral("m.CODIGO")) const;
    void Grupos(TSentencia& s, const QString& columna = QStringLiteral("gm.CODIGO")) const;
    void Cuentas(TSentencia& s, const QString& columna = QStringLiteral("p.CODIGO")) const;
    // Only the assets of the permitted groups; nothing for a user bound to no group (or ADMIN).
    void Permitidos(TSentencia& s) const;
    // Without "Incluir Articulos en Bodega": only balance rows in service, outside the main
    // warehouse and outside any service kept as a warehouse.
    void Bodega(TSentencia& s) const;
    void Tipo(TSentencia& s) const;

    // Held in month `mes` (1 to 12) of year `ano`: the conditions a report asks for.
    static void EnElMes(TSentencia& s, int ano, int mes, const TEnElMes& condiciones = {});
    // The month of a working month for these conditions: "00" is January, "13" December.
    static int MesDeTrabajo(const QString& mesTrabajo);

    // A pair of entries compared as typed: equal entries select that code alone (compared trimmed
    // with `recortarIgual`); otherwise a start not empty bounds from below and an end other than
    // "ZZ" from above.
    static void RangoPar(TSentencia& s, const QString& columna, const QString& inicio, const QString& fin,
                         bool recortarIgual = false);
    // The PUCID of the inventory account of the balance row `s` of accounting group `g` and asset
    // `m`: in service, CTA_INV for an empty tenure, CTA_INV_LE for "L" and "EL", else CTA_INV_CO;
    // in the warehouse, CTA_INV_BONE for a returned asset whose group has it, else CTA_INV_BO.
    // Joined to PLANCUENTAS with a left join, a missing account leaves code and name empty.
    static QString CuentaInventario();
    // Written off on or after the first day of month `mes` (1 to 12) of `ano` and excluded after its
    // last day; an empty date passes as the last day of the next month (31 December of the next
    // year for December).
    static void BajaExclusion(TSentencia& s, int ano, int mes);

    // The administrative state of an asset at day `dia` (the first day of the working period),
    // as a column expression over `m` and its balance row's service `se`: the warehouse kind of a
    // warehouse service or "Asignado" while not written off by then, else "Baja Confirmada" or
    // "Baja".
    static TSentencia EstadoAdm(const QDate& dia);
    // The choices of the "Estado Adm" list, "Todos" first.
    static const QStringList& EstadosAdm();
    // Any choice but "Todos" keeps the assets in that state.
    static void FiltroEstadoAdm(TSentencia& s, const QDate& dia, const QString& estado);

private:
    const TOpcionesReporte& m_opciones;
    QString m_tabla;
    QString m_columnaValor;
    QString m_usuarioRestringido;
    QString m_bodega;
    QString m_tipoEmpresa;
};

// The filter line of the monthly table and the summaries: for each range its label and
// "Todos", its start alone (start and end equal without regard to case) or "start - end", followed
// by seven blanks (eight after the last), then the type piece when there is one.
struct TRangoFiltro {
    QString etiqueta;
    QString inicio;
    QString fin;
};
QString TextoFiltros(const QList<TRangoFiltro>& rangos, std::optional<TTipoBien> tipo);
// One range of a filter line after its label: `todos` for an empty start and the end "ZZ", the
// start alone when both are equal without regard to case, else "start - end".
QString TextoRango(const QString& inicio, const QString& fin, const QString& todos = QStringLiteral("Todos"));

// The current row of a master dataset seen as a dataset of one row: a band under each row that
// shows it again prints once per master row.
class TFilaActual : public report::DataSource {
public:
    explicit TFilaActual(const report::DataSource& maestro) : m_maestro(maestro) {}
    void first() override { m_fin = false; }
    void next() override { m_fin = true; }
    bool eof() const override { return m_fin || m_maestro.eof(); }
    int row() const override { return 0; }
    void seek(int) override {}
    int fieldIndex(const QString& name) const override { return m_maestro.fieldIndex(name); }
    QVariant value(int field) const override { return m_maestro.value(field); }
    using report::DataSource::value;

private:
    const report::DataSource& m_maestro;
    bool m_fin = false;
};

// The name of the chart-of-accounts account whose code is the first four characters of a code
// (empty when there is none), each looked up once for the life of the function.
std::function<QString(const QString& codigo)> NombresMayores(TGlobalC& global);

// The variables every report of the pattern answers, asked after the report's own ones (which
// come first and may be empty): vnomemp, vnitemp, vtitulo (the title entry trimmed, or
// `tituloPropio`), vfiltros, vano, vmes, vdescripcion, the signatories (read at each request),
// the grouping variables and vnomMayorcuenta, vdetcomp ("Detallar Componentes") and vcomp ("C" for
// an asset that is a component of another, its MATID read from the row; the components are read
// once, at the first request), all from the current row of `fila` (a column the rows lack read as
// empty).
struct TVariablesReporte {
    QString tituloPropio;
    QString filtros;
    bool conAgrupacion = true;
    // vano: the working year unless the report gives its own (the fiscal year of the asset lists).
    QString ano{};
    // vimpcarac: the "Imprimir caracteristicas" box; vcaract: the current row's characteristics as
    // the report words them (empty without a wording).
    bool imprimirCaracteristicas = false;
    std::function<QString(const report::DataSource& fila)> caracteristicas{};
};
report::VariableHandler VariablesComunes(TGlobalC& global, const TOpcionesReporte& opciones,
                                         const TVariablesReporte& reporte, const report::DataSource& fila,
                                         report::VariableHandler propias = {});

// vnomemp and vnitemp, the open company's name and tax number, for a variable name already
// lower-cased; nothing for any other name.
std::optional<QVariant> VariableEmpresa(const TGlobalC& global, const QString& nombre);

// Opens the statement in `q`: closed, given the statement and its values, opened, every row
// fetched, sorted on the client by `orden` (field names split by ";") and put on its first row.
// A database error is shown with the database's text and the answer is false.
bool AbrirReporte(data::ClientDataSet& q, const TSentencia& sentencia, const QString& orden);

// Runs the statement on the company database in a read-only transaction and hands each row's
// values, in the order of its columns, to `fila`.
void LeerFilas(TGlobalC& global, const TSentencia& sentencia, const std::function<void(const QVariantList&)>& fila);

// The variables of a print, made over the adapter the report moves through the rows.
using TFabricaVariables = std::function<report::VariableHandler(const report::DataSource& fila)>;

// Prints the rows open in `q` under `alias` through the program's print entry, with the variables
// the factory makes over the rows being printed (a group footer reads the group's last row).
bool ImprimirReporte(const TGlobalC& global, data::ClientDataSet& q, const TImpresionReporte& impresion,
                     const TFabricaVariables& variables, const QString& alias = QStringLiteral("Data"),
                     const TDestinoReporte& destino = {});

// Runs `leer`; a database error is shown with the database's text and the answer is false.
bool LeerMostrandoError(const std::function<void()>& leer);

// A range whose end is open both when empty and when "ZZ": the start, trimmed, bounds when not
// empty, the end when neither empty nor "ZZ".
void RangoAbierto(TSentencia& s, const QString& columna, const QString& inicio, const QString& fin);
