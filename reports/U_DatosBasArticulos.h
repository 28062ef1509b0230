#pragma once

#include "reports/U_MarcoReporte.h"

#include <QDate>
#include <QString>

class TGlobalC;
class TLibroReporte;

namespace report {
class DataSource;
}

// The asset list: the assets held in the working month with their balance row of the working
// period, in three parts (own assets, assets on loan for use, assets in leasing) over one select
// list and one block of filters; printed in one of four layouts, written to the list sheet, or to
// the real-estate workbook.
namespace UDatosBasArticulos {

inline const QString kLayout = QStringLiteral("RepAF_BasArticulos.fr3");
inline const QString kLayoutDep = QStringLiteral("RepAF_BasArticulosDep.fr3");
inline const QString kLayoutAgrup = QStringLiteral("RepAF_BasArticulosAgrup.fr3");
inline const QString kLayoutAgrupSinDet = QStringLiteral("RepAF_BasArticulosAgrupSinDet.fr3");

// What the dialog holds besides the frame's ranges, type, books and title. The codes of the
// equipment type, location and supplier are as typed; their ids are those the dialog's checks
// found (empty when the field is empty).
struct TOpcionesBas {
    TOpcionesReporte base{};
    QString tipoEquipoId{};
    // "Todos", "Bueno", "Regular", "Malo".
    QString estado = QStringLiteral("Todos");
    QString ubicacion{};
    QString ubicacionId{};
    QString matricula{};
    QString escritura{};
    QString proveedor{};
    QString proveedorId{};
    QString estadoAdm = QStringLiteral("Todos");
    bool caracteristicas = false;
    bool alfabetico = false;
    bool porServicio = false;
    bool agrupado = false;
    bool sinDetalle = false;
    bool soloBajas = false;
    bool excluirConfImpl = false;
    bool soloExcluidos = false;
    bool servicioBodega = false;
    bool existenciaCero = false;
    bool soloLeasing = false;
    bool soloComodato = false;
    bool todos = false;
    bool valorizaciones = false;
    bool vidaUtil = false;
    bool detallarComponentes = false;
    bool soloValorizados = false;
    bool extendido = false;
    bool soloConEscritura = false;
    bool sinEscritura = false;
    bool inmuebles = false;
};

// The statement of the three parts (or the one the leasing or loan box keeps), every value bound.
TSentencia Sentencia(TGlobalC& global, const TOpcionesBas& opciones);
// The client order: grouped by account, then description or code, then service; else by service
// name and description; else by description; else by code; by code whenever components are
// detailed.
QString Orden(const TOpcionesBas& opciones);
// The layout of the options: grouped (with or without detail) before extended before plain.
QString Layout(const TOpcionesBas& opciones);

QString Filtros(const TOpcionesBas& opciones);
QString Filtros2(const TOpcionesBas& opciones);
QString Titulo(const TOpcionesBas& opciones);
// "Bueno \r", "Regular \r", "Malo \r" for "B", "R", "M"; empty otherwise.
QString Estado(const QString& estado);

// The per-row variables of the list (vcaract, vestado, vubicacion, vcostoneto and the common ones
// of the frame) over the rows of `fila`; the companion rows, locations and net values of the
// listed assets are read once, at their first request.
report::VariableHandler Variables(TGlobalC& global, const TOpcionesBas& opciones, const report::DataSource& fila);

// Opens the rows in QGeneral in the client order; false after the database's message.
bool Abrir(TGlobalC& global, const TOpcionesBas& opciones);
// Prints the open rows with the layout of the options (Especificos first, then the installation
// folder), the report named "Listado de Bienes - " + the file.
bool Imprimir(TGlobalC& global, const TOpcionesBas& opciones, const TDestinoReporte& destino = {});

// The list sheet over the open rows, written into `libro`.
void HojaListado(TGlobalC& global, const TOpcionesBas& opciones, TLibroReporte& libro,
                 const QDate& hoy = QDate::currentDate());
// The list sheet in the user's work folder, opened in the spreadsheet program; answers its file.
QString Excel(TGlobalC& global, const TOpcionesBas& opciones);
// The real-estate workbook from the open rows in their order, the built area's unit as stored but
// "FAN"; at its end "Proceso Finalizado con Exito!!!" and the file opened. False after the cause
// of a failure.
bool ExcelInmuebles(TGlobalC& global);

} // namespace UDatosBasArticulos
