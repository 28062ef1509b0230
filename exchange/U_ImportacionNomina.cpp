/*
 * Copies the employees of a payroll database into the TERCEROS table of the company.
 * ImportarDatosNomina hands CorrerImportacion a way to open the source and a body that calls
 * ImportarPersonal, which reads the employees of the chosen date range and writes them one by one.
 * Each employee is gathered in a hash keyed by TERCEROS column, and the same column lists build
 * the statements and pick the values, so the two stay in step. IdNombrado supplies the city,
 * position and section ids, driven by the table kNombradas.
 */
#include "exchange/U_ImportacionNomina.h"

#include "exchange/U_CorridaImportacion.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"

#include <QDate>
#include <QDateTime>

using namespace UImportacion;

namespace {

// A company table whose rows an employee names by name and creates by code and name.
struct TTablaNombrada {
    const char* tabla;
    const char* id;
    const char* codigo;
    const char* nombre;
    // The PERSONAL columns of the code and the name.
    int columnaCodigo;
    int columnaNombre;
    // The TERCEROS column that stores the id.
    const char* tercero;
};

// The columns read from PERSONAL, in this order.
namespace ColumnasPersonal {
// The values are positions in a row read, so their order must match the SELECT of
// ImportarPersonal: NOMBRE is 4, the fifth column selected. A column added in only one of the two
// places shifts those after it.
enum Columna {
    CODIGO,
    CEDULA,
    CEDULA_DE,
    TIPODOC,
    NOMBRE,
    DIRECCION,
    TELEFONO,
    EMAIL,
    INACTIVO,
    FECINGRESO,
    CODCIUDAD,
    NOMCIUDAD,
    CODCARGO,
    NOMCARGO,
    CODSECCION,
    NOMSECCION,
};
} // namespace ColumnasPersonal
using namespace ColumnasPersonal;

// Each tercero must also stand in the lists ids and cambiar of ImportarPersonal; an id stored
// under a column missing there would not be written.
const TTablaNombrada kNombradas[] = {
    {.tabla = "CIUDANE",
     .id = "CIUDANEID",
     .codigo = "CODIGO",
     .nombre = "NOMBRE",
     .columnaCodigo = CODCIUDAD,
     .columnaNombre = NOMCIUDAD,
     .tercero = "CIUDANEID"},
    {.tabla = "CARGO",
     .id = "CARGOID",
     .codigo = "CODCARGO",
     .nombre = "NOMCARGO",
     .columnaCodigo = CODCARGO,
     .columnaNombre = NOMCARGO,
     .tercero = "CARGOID"},
    {.tabla = "SECCIONTER",
     .id = "SECCIONTERID",
     .codigo = "CODSECCIONTER",
     .nombre = "NOMSECCIONTER",
     .columnaCodigo = CODSECCION,
     .columnaNombre = NOMSECCION,
     .tercero = "SECCIONTERID"},
};

// The id of the row the employee names, created when missing (its id from its own insert); NULL
// when the employee names none. A database error stops the run.
QVariant IdNombrado(TCorridaImportacion& corrida, const TTablaNombrada& t, const QVariantList& empleado) {
    const QString nombre = Texto(empleado.value(t.columnaNombre));
    if (nombre.isEmpty())
        return {};
    // The match is by name alone. An employee with code 07 and section BODEGA takes the id of an
    // existing BODEGA even if its code is 12; the code 07 counts only when the row has to be
    // created.
    const QVariant id =
        corrida.Buscar(nombre, QString::fromLatin1(t.tabla), QString::fromLatin1(t.id), QString::fromLatin1(t.nombre));
    if (!id.isNull())
        return id;
    return corrida.Insertar(
        Insercion(QString::fromLatin1(t.tabla), {QString::fromLatin1(t.codigo), QString::fromLatin1(t.nombre)}) +
            QStringLiteral(" RETURNING ") + QString::fromLatin1(t.id),
        {TextoONulo(empleado.value(t.columnaCodigo)), nombre});
}

} // namespace

void ImportarPersonal(TCorridaImportacion& corrida, db::Attachment& nomina, const TOpcionesImportarNomina& opciones) {
    // The condition that holds for every row keeps the WHERE valid when no date range is given,
    // and lets RangoFechas append its own conditions and their parameters.
    QString condicion = QStringLiteral(" WHERE 1 = 1");
    QVariantList parametros;
    RangoFechas(QStringLiteral("FECINGRESO"), opciones.fechaIni, opciones.fechaFin, condicion, parametros);
    const TFilasOrigen empleados = TCorridaImportacion::Leer(
        nomina,
        QStringLiteral("SELECT CODIGO, CEDULA, CEDULA_DE, TIPODOC, NOMBRE, DIRECCION, TELEFONO, EMAIL, INACTIVO, "
                       "FECINGRESO, CODCIUDAD, NOMCIUDAD, CODCARGO, NOMCARGO, CODSECCION, NOMSECCION FROM PERSONAL") +
            condicion + QStringLiteral(" ORDER BY CODIGO"),
        parametros);
    corrida.Progreso(QStringLiteral("Importando Personal desde Nomina"), static_cast<int>(empleados.size()));
    // The three ids are absent here because enlace sets them after the insert, which also reaches
    // third parties that existed before.
    const QStringList agregar{"FECHCREAC", "NIT",     "INACTIVO", "FECHACT", "NITTRI",     "CIUDADREXP",
                              "NOMBRE",    "DIRECC1", "TELEF1",   "EMAIL",   "TIPODOCIDEN"};
    const QStringList cambiar{"FECHCREAC", "NOMBRE", "DIRECC1",     "TELEF1",  "FECHACT",      "CIUDADREXP", "INACTIVO",
                              "NITTRI",    "EMAIL",  "TIPODOCIDEN", "CARGOID", "SECCIONTERID", "CIUDANEID"};
    const QStringList ids{"CIUDANEID", "CARGOID", "SECCIONTERID"};
    const QString insercion = Insercion(QStringLiteral("TERCEROS"), agregar);
    const QString actualizacion = Actualizacion(QStringLiteral("TERCEROS"), cambiar, QStringLiteral("NIT"));
    const QString enlace = Actualizacion(QStringLiteral("TERCEROS"), ids, QStringLiteral("NIT"));
    // Taken once, at midnight, so that every row of the run carries the same FECHACT even if the
    // run passes into the next day.
    const QDateTime hoy(QDate::currentDate(), QTime(0, 0));
    for (const QVariantList& e : empleados) {
        corrida.Paso();
        // NIT takes the employee's code and NITTRI the CEDULA: code 105 with CEDULA 5200 gives NIT
        // 105 and NITTRI 5200. NIT is also the key by which both updates find the third party.
        QHash<QString, QVariant> fila{
            {QStringLiteral("NIT"), TextoONulo(e.value(CODIGO))},
            {QStringLiteral("NITTRI"), TextoONulo(e.value(CEDULA))},
            {QStringLiteral("CIUDADREXP"), TextoONulo(e.value(CEDULA_DE))},
            {QStringLiteral("TIPODOCIDEN"), TextoONulo(e.value(TIPODOC))},
            {QStringLiteral("NOMBRE"), Texto(e.value(NOMBRE))},
            {QStringLiteral("DIRECC1"), TextoONulo(e.value(DIRECCION))},
            {QStringLiteral("TELEF1"), TextoONulo(e.value(TELEFONO))},
            {QStringLiteral("EMAIL"), TextoONulo(e.value(EMAIL))},
            {QStringLiteral("INACTIVO"), TextoONulo(e.value(INACTIVO))},
            {QStringLiteral("FECHCREAC"), FechaONula(e.value(FECINGRESO))},
            {QStringLiteral("FECHACT"), hoy},
        };
        if (!corrida.Actualizar()) {
            const QVariantList valores = Valores(agregar, fila);
            const std::optional<db::Error> error = corrida.Escribir(insercion, valores);
            if (error && !TCorridaImportacion::Duplicado(*error))
                corrida.AdvertirSentencia(insercion, valores, *error);
        }
        // Done in both modes and even after a refused insert, so a city, position or section can
        // be created for an employee who is not stored.
        for (const TTablaNombrada& t : kNombradas)
            fila.insert(QString::fromLatin1(t.tercero), IdNombrado(corrida, t, e));
        if (!corrida.Actualizar()) {
            // An employee who names no city, position or section carries NULL for it, and that
            // NULL replaces the id the third party had.
            corrida.EscribirOFallar(enlace, Valores(ids + QStringList{QStringLiteral("NIT")}, fila));
            continue;
        }
        // NIT goes last because it fills the key of the WHERE, after the columns of cambiar.
        // Nothing is inserted in this mode, so an employee without a third party is passed over.
        const QVariantList valores = Valores(cambiar + QStringList{QStringLiteral("NIT")}, fila);
        if (const std::optional<db::Error> error = corrida.Escribir(actualizacion, valores))
            corrida.AdvertirSentencia(actualizacion, valores, *error);
    }
}

void ImportarDatosNomina(TGlobalC& global, const TOpcionesImportarNomina& opciones) {
    const QString servidor = QStringLiteral("GAF_SERVIDORNOMINA");
    const QString ruta = QStringLiteral("GAF_RUTANOMINA");
    CorrerImportacion(
        global, NombreBaseOrigen(global, servidor, ruta),
        [&]() -> db::Attachment* {
            // A null pointer stands for a source that could not be connected.
            return ConectarAnterior(global, servidor, ruta) ? &global.Datos().BDAnterior : nullptr;
        },
        opciones.actualizar,
        [&](TCorridaImportacion& corrida, db::Attachment& origen) {
            if (opciones.terceros)
                ImportarPersonal(corrida, origen, opciones);
        });
}
