#pragma once

#include "platform/data/Rows.h"
#include "platform/dbf/Table.h"
#include "platform/odbc/Connection.h"

#include <QString>

class TDatosC;
class TFuncionesScript;
class TGlobalC;
namespace data {
class ClientDataSet;
}

// The data functions of the script library: the work areas on the company database and on the
// second connection, the ODBC source, queries over dBase tables and the one dBase table a script
// reads and appends to. The areas belong to the connections module; the ODBC connection, the
// dBase query and the dBase table live here, shared by every script while the host lives.
class TFuncionesDatos {
public:
    explicit TFuncionesDatos(TGlobalC& global);
    TFuncionesDatos(const TFuncionesDatos&) = delete;
    TFuncionesDatos& operator=(const TFuncionesDatos&) = delete;

    // Gives the library the bodies of the Zarn_BD_ and Zarn_DBF_ families.
    void Definir(TFuncionesScript& funciones);

    // Points the second connection at a database given the Windows way ("server:path" or a bare
    // path), with the installation's credentials; false when the path is empty (no message) or
    // after "No se pudo conectar con " and the path.
    bool Conectar2(const QString& ruta);
    // "server:path" with the path mapped to this machine; a bare path mapped.
    static QString Ubicacion(const TGlobalC& global, const QString& ruta);
    // A field's value as the scripts read it: dates dd/mm/yyyy (with the time when it has one),
    // numbers in their plain text form, an empty field as "".
    static QString TextoCampo(const QVariant& valor);
    // The client dataset of work area 6 to 10 of the company database; a run-time error for an
    // area that does not exist, the forward-only query's refusal for areas 1 to 5.
    static data::ClientDataSet& TablaDe(TDatosC& datos, qint64 area);

private:
    // The areas of the company and the second database, each function with its twin ending in "2".
    void DefinirAreas(TFuncionesScript& funciones);
    // The ODBC source and its two areas.
    void DefinirOdbc(TFuncionesScript& funciones);
    // The dBase queries and the one dBase table a script writes.
    void DefinirDbf(TFuncionesScript& funciones);
    void Sql(int area, const QString& sentencia, bool segunda);
    data::Rows& AreaOdbc(qint64 area);

    TGlobalC& m_global;
    odbc::Connection m_odbc;
    data::Rows m_odbcAreas[2];
    data::Rows m_consultaDbf;
    dbf::Table m_tabla;
};
