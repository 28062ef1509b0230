/*
 * Carries out the asset card's operations on its current asset and registers them as card entries.
 * RegistrarOperacionesMaterial pairs each entry with a condition and an action, and the action
 * takes the asset's MATID, its field values and the global state from the TActivoActual it
 * receives. The two report actions gather their rows in a THistorial through Leer and print it
 * through Reportar. The recalculations leave the arithmetic to the posting engine, while the life
 * sheet and the script hand over to a dialog and a custom event.
 */
#include "register/U_OperacionesMaterial.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Reporte.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Row.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/report/DataSource.h"
#include "posting/U_GlobalAC.h"
#include "register/U_EntradasMaterial.h"

#include <optional>

namespace UOperacionesMaterial {

namespace {

// A period as one comparable number: year * 100 + month ("00" first, "13" last).
int Clave(const QVariant& ano, const QVariant& mes) {
    // Year 2023 with month "04" gives 202304, so keys compare in calendar order: "13" of 2023
    // (202313) still sorts before "00" of 2024 (202400). A null or non-numeric part converts to 0
    // instead of failing.
    return ano.toInt() * 100 + mes.toString().trimmed().toInt();
}

// The report's three variables on the row the report prints.
report::VariableHandler Variables(const TGlobalC& global, const report::DataSource& fuente) {
    // Both references are captured, and the data source is a local of Reportar, so the handler is
    // usable only while that call runs.
    return [&global, &fuente](const QString& nombre) -> std::optional<QVariant> {
        if (nombre.compare(u"vempresa", Qt::CaseInsensitive) == 0)
            return global.EmpresaNombre;
        if (nombre.compare(u"vnit", Qt::CaseInsensitive) == 0)
            return global.EmpresaNit;
        // Evaluated each time the report asks, so the month name follows the current row; past the
        // last row there is no MES to read and the text is empty.
        if (nombre.compare(u"vmes", Qt::CaseInsensitive) == 0)
            return fuente.eof() ? QString() : TLib::NombreMes(fuente.value(QStringLiteral("MES")).toString().toInt());
        // An unknown name gives no value at all, which differs from a known variable whose value
        // is empty.
        return std::nullopt;
    };
}

// The rows of a statement as the report reads them.
void Leer(db::Statement& q, THistorial& h) {
    // Names and rows are appended, so h must arrive empty. The names are taken before the first
    // fetch, so a query without rows still fills campos.
    for (int i = 0; i < q.columnCount(); ++i)
        h.campos << q.layout().column(i).name;
    while (q.next()) {
        // Cells keep the column order of campos; a cell is found by the position of its name
        // there.
        QVariantList fila;
        for (int i = 0; i < q.columnCount(); ++i)
            fila << q.value(i);
        h.filas << fila;
    }
}

void Reportar(const TGlobalC& global, const QString& archivo, const THistorial& h) {
    // The same source serves the "Data" rows and the vmes variable, which keeps the month name in
    // step with the row being printed.
    report::MemoryDataSource fuente(h.campos, h.filas);
    MostrarReporteFuentes(global, archivo, {{QStringLiteral("Data"), &fuente}}, Variables(global, fuente));
}

} // namespace

// Works in two reads: the asset's opening values and start period first, then its balance rows up
// to the last created period. An unknown MATID gives neither columns nor rows; an asset without
// rows in the range gives the columns only, with no opening row.
THistorial HistorialDepreciacion(const TGlobalC& global, const QVariant& matId) {
    db::Attachment& base = global.Datos().BDActual;
    db::Statement activo(base, QStringLiteral("SELECT MESINI, ANOINI, CODIGO, DESMAT, DESCRIP, VALORCOMP, AJUSTEXINF, "
                                              "AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION FROM MATERIAL "
                                              "WHERE MATID = ?"));
    activo.bind(matId);
    activo.execute();
    THistorial h;
    if (!activo.next())
        return h;
    // Clave takes the year first, so the indexes run against the SELECT order: 1 is ANOINI and 0
    // is MESINI.
    const int desde = Clave(activo.value(1), activo.value(0));
    // A start of 2021 "05" and a last created period of 2022 "12" give the range 202105 to 202212.
    // If the settings are empty the upper key is 0 and no row can match.
    const int hasta = Clave(global.LeeVariable(QStringLiteral("GAF_ULTANOCREA")),
                            global.LeeVariable(QStringLiteral("GAF_ULTPERIODOCREA")));
    // The SQL expression must stay the same formula as Clave, or the two bounds lose their
    // meaning. The '00' filter is needed besides the range, because the month "00" row of a later
    // year, such as 202200, lies between 202105 and 202212.
    db::Statement filas(base, QStringLiteral("SELECT S.*, M.CODIGO, M.DESMAT, M.DESCRIP FROM SALAJUSTES S "
                                             "JOIN MATERIAL M ON M.MATID = S.MATID WHERE S.MATID = ? AND S.MES <> '00' "
                                             "AND S.ANO * 100 + CAST(S.MES AS INTEGER) BETWEEN ? AND ? "
                                             "ORDER BY S.ANO, S.MES"));
    filas.bind(matId, desde, hasta);
    filas.execute();
    Leer(filas, h);
    // Also guards front() below, which needs a row: the opening line takes its year from the first
    // row found, not from ANOINI.
    if (h.filas.isEmpty())
        return h;
    // The opening line: the asset's opening values, nothing accumulated yet.
    const QVariantMap apertura{{QStringLiteral("MATID"), matId},
                               {QStringLiteral("ANO"), h.filas.front().at(h.campos.indexOf(QStringLiteral("ANO")))},
                               {QStringLiteral("MES"), QStringLiteral("00")},
                               {QStringLiteral("AJUSTEXINF"), activo.value(6)},
                               {QStringLiteral("AUMENTO"), activo.value(7)},
                               {QStringLiteral("DISMINUCION"), activo.value(8)},
                               {QStringLiteral("AJUSTEADEP"), activo.value(9)},
                               {QStringLiteral("DEPRECIACION"), activo.value(10)},
                               {QStringLiteral("SAAJUSTEXINF"), 0},
                               {QStringLiteral("SAAUMENTO"), 0},
                               {QStringLiteral("SADISMINUCION"), 0},
                               {QStringLiteral("SAAJUSTEADEP"), 0},
                               {QStringLiteral("SADEPRECIACION"), 0},
                               {QStringLiteral("GCMATID"), 1},
                               {QStringLiteral("SERVICIOID"), 1},
                               {QStringLiteral("RESPONSABLE"), 1},
                               {QStringLiteral("UBICACIONID"), 1},
                               {QStringLiteral("INACTIVO"), QStringLiteral("I")},
                               {QStringLiteral("ESTADO"), QStringLiteral("B")},
                               {QStringLiteral("ENSERVICIO"), QStringLiteral("S")},
                               {QStringLiteral("LEASING"), QString()},
                               {QStringLiteral("VUTIL"), 0},
                               {QStringLiteral("CODIGO"), activo.value(2)},
                               {QStringLiteral("DESMAT"), activo.value(3)},
                               {QStringLiteral("DESCRIP"), activo.value(4)},
                               {QStringLiteral("VALORCOMP"), activo.value(5)}};
    // Built by walking campos, so the cells line up with the fetched rows whatever order S.*
    // gives. A column the map doesn't name gets an invalid QVariant: the row stays aligned and
    // that cell is empty.
    QVariantList fila;
    for (const QString& campo : h.campos)
        fila << apertura.value(campo);
    h.filas.prepend(fila);
    return h;
}

// Each refusal shows its own warning before returning the empty name, so a caller only has to test
// for empty and must not warn again.
QString HojaDeVida(const TGlobalC& global, const QString& tipoHojaVida, const QVariant& tipoEquipoId) {
    const QString tipo = tipoHojaVida.trimmed();
    if (tipo == u"RT") {
        // With the setting at anything but "S", every "RT" asset opens THojaVidaPC and its
        // equipment type is not looked at.
        if (global.LeeVariable(QStringLiteral("GMANRECTEC2")) != u"S")
            return QStringLiteral("THojaVidaPC");
        // A null id skips the query and ends in the same warning as a blank TIPO. Only the
        // presence of TIPO matters here; its value does not change the dialog.
        const QVariant clase =
            tipoEquipoId.isNull()
                ? QVariant()
                : global.Datos().BDActual.scalar(QStringLiteral("SELECT TIPO FROM TIPOEQUIPO WHERE TIPOEQUIPOID = ?"),
                                                 {tipoEquipoId});
        if (clase.toString().trimmed().isEmpty()) {
            interaction::service().warning(
                QStringLiteral("El Bien es de Tipo Recurso Tecnológico debe Asignar de que Tipo es, Parametrizando en "
                               "Tipo de Equipo."));
            return {};
        }
        return QStringLiteral("THojaVidaRecTec");
    }
    if (tipo == u"AR")
        return QStringLiteral("THojaVidaArmamento2");
    if (tipo == u"CH")
        return QStringLiteral("THojaVidaChaleco2");
    if (tipo == u"VE")
        return QStringLiteral("THojaVidaVehiculo");
    interaction::service().warning(QStringLiteral("El bien no tiene asignado tipo hoja de vida"));
    return {};
}

namespace {

// The report is opened even when the history has no rows, unlike Novedades, which stops with a
// warning.
void Depreciacion(const TActivoActual& activo) {
    const THistorial h = HistorialDepreciacion(activo.Global(), activo.MatId());
    Reportar(activo.Global(), QStringLiteral("RepAF_DeprecAjustes.fr3"), h);
}

void Novedades(const TActivoActual& activo) {
    const TGlobalC& global = activo.Global();
    // VALORCOMP comes from the balance row of the working period through an inner join, so an
    // asset without that row yields no lines and ends in the warning below. The reviewer is a left
    // join, which keeps novelties that have no REVISADO.
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT N.*, M.CODIGO, M.DESMAT, M.DESCRIP, S.VALORCOMP, T.NIT AS nittercero, "
                                   "T.NOMBRE AS nomtercero, R.NIT AS nitrevisa, R.NOMBRE AS nomrevisa, "
                                   "K.DESCRIPCION AS tiponovedad FROM NOVEDAD N "
                                   "JOIN MATERIAL M ON M.MATID = N.MATID "
                                   "JOIN SALAJUSTES S ON S.MATID = N.MATID AND S.ANO = ? AND S.MES = ? "
                                   "JOIN TERCEROS T ON T.TERID = N.TERID "
                                   "JOIN TIPONOVEDAD K ON K.TIPONOVEDADID = N.TIPONOVEDADID "
                                   "LEFT JOIN TERCEROS R ON R.TERID = N.REVISADO "
                                   "WHERE N.MATID = ? AND N.FECHASENTAD IS NOT NULL ORDER BY N.FECHA, N.NOVEDADID"));
    // The values follow the order of the marks in the SQL: the year and period of the join come
    // before the MATID of the WHERE clause.
    q.bind(global.AnoDeTrabajo(), global.PeriodoActual(), activo.MatId());
    q.execute();
    THistorial h;
    Leer(q, h);
    if (h.filas.isEmpty()) {
        interaction::service().warning(QStringLiteral("No hay Novedades para el Bien."));
        return;
    }
    Reportar(global, QStringLiteral("RepAF_RepNovedades.fr3"), h);
}

// The dialog is opened by class name, so the names HojaDeVida returns must match the registered
// ones, such as those in RegistrarFichasMaterial. An empty name means the user has already been
// warned.
void HojaVida(const TActivoActual& activo) {
    const QString dialogo = HojaDeVida(activo.Global(), activo.Valor(QStringLiteral("TIPOHOJAVIDA")).toString(),
                                       activo.Valor(QStringLiteral("TIPOEQUIPOID")));
    if (!dialogo.isEmpty())
        interaction::service().showModal(
            dialogo, {{QStringLiteral("codigo"), activo.Valor(QStringLiteral("CODIGO")).toString().trimmed()}});
}

// Talks to the event through shared fields of the global object: Parametro1 carries the MATID in
// and Retorno brings the answer back, so both must be set before the event runs.
void Script(const TActivoActual& activo) {
    TGlobalC& global = activo.Global();
    global.Parametro1 = activo.MatId().toString();
    // Without this, an "S" left by an earlier event would refresh the card even if this one
    // answered nothing.
    global.Retorno.clear();
    global.EjecutarEvento(QStringLiteral("EDIT_ARTADIC"));
    if (global.Retorno == u"S") {
        activo.Material().refresh();
        activo.Actualizalockup();
    }
}

// A db::Error is shown and goes no further, and Actualizalockup runs whether the calculation
// succeeded or failed. No transaction is opened here, whereas RecalcularSaldos owns one.
void RecalcularAjustes(const TActivoActual& activo, const TGLobalAC& globalAC) {
    try {
        globalAC.CalcularDepreciacionLineal(activo.MatId().toString());
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    activo.Actualizalockup();
}

void RecalcularSaldos(const TActivoActual& activo, const TGLobalAC& globalAC) {
    const TGlobalC& global = activo.Global();
    try {
        // Declared inside the try block, so an error before the commit destroys the transaction
        // before the handler shows its message; it is not held open while the user reads.
        db::Transaction transaccion(global.Datos().BDActual);
        globalAC.RecalcularMovimientosActivo(transaccion, activo.MatId().toString(), global.AnoTrabajo);
        transaccion.commit();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        // Leaves before Actualizalockup and the success message, which are therefore reached only
        // after the commit.
        return;
    }
    activo.Actualizalockup();
    interaction::service().information(QStringLiteral("Terminado con Exito "));
}

} // namespace

} // namespace UOperacionesMaterial

// The two recalculation actions keep a reference to globalAC, so the engine must outlive the
// registered entries. The other actions need nothing beyond the TActivoActual passed to them.
void RegistrarOperacionesMaterial(TEntradasMaterial& entradas, const TGLobalAC& globalAC) {
    using namespace UOperacionesMaterial;
    const auto hayActivo = [](const TActivoActual& a) { return a.HayActivo(); };
    entradas.Registrar(TEntradaMaterial::Depreciacion, {.Disponible = hayActivo, .Ejecutar = Depreciacion});
    entradas.Registrar(TEntradaMaterial::Novedades,
                       {.Disponible = [](const TActivoActual& a) { return a.PeriodoAbierto() && a.HayActivo(); },
                        .Ejecutar = Novedades});
    entradas.Registrar(
        TEntradaMaterial::HojaVida,
        {.Disponible = [](const TActivoActual& a) { return a.Navegando() && a.HayActivo(); }, .Ejecutar = HojaVida});
    // The recalculations rewrite balance rows: an open period and the edit right.
    const auto recalculo = [](const TActivoActual& a) {
        return a.HayActivo() && a.PeriodoAbierto() && a.Permiso(QStringLiteral("042"));
    };
    entradas.Registrar(
        TEntradaMaterial::RecalcularAjustes,
        {.Disponible = recalculo, .Ejecutar = [&globalAC](const TActivoActual& a) { RecalcularAjustes(a, globalAC); }});
    entradas.Registrar(
        TEntradaMaterial::RecalcularSaldos,
        {.Disponible = recalculo, .Ejecutar = [&globalAC](const TActivoActual& a) { RecalcularSaldos(a, globalAC); }});
    entradas.Registrar(TEntradaMaterial::Script, {.Disponible = hayActivo, .Ejecutar = Script});
}
