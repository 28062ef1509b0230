#pragma once

#include "migration/UnitLib.h"
#include "platform/db/Attachment.h"

#include <QString>

namespace dbf {
class Table;
}

// What the window hands to a run: the fields as typed and the steps ticked.
struct TEntradaMigracion {
    QString RutaGDB;
    QString RutaDOS;
    QString AnoIni;
    QString MesIni;
    QString BodegaGDB;
    QString BodegaDOS;
    QString CarpetaLog;
    bool AlmacenDOS = false;
    bool Centros = false;
    bool Grupos = false;
    bool Unidades = false;
    bool Ubicaciones = false;
    bool Servicios = false;
    bool GruposContables = false;
    bool Materiales = false;
};

// How one record of the old asset table becomes assets: their number, the quantity written and
// the log's warnings for the record.
struct TCantidadMaterial {
    int Articulos = 1;
    int Existencia = 1;
    bool Prefijo = false; // the observation starts with the original quantity
    QStringList Avisos;
};

// The migration's connection to the new company database and its steps, each reading one dBase
// table of the old system's folder.
class TDataMigraAct {
public:
    // The program makes the data module before the routine library and then hands it over
    // (AsignarLib); a step run without one raises std::logic_error.
    TDataMigraAct() = default;
    explicit TDataMigraAct(migracion::TLib& lib) : m_lib(&lib) {}
    void AsignarLib(migracion::TLib& lib) noexcept { m_lib = &lib; }

    db::Attachment BDActivos;

    // The checks of the typed values, in order, each with its warning; then the connection.
    // False when a check failed. A database that cannot be opened raises db::Error.
    bool ConectarDestino(const QString& rutaGDB, const QString& rutaDOS, const QString& bodegaDOS,
                         const QString& bodegaGDB, const QString& ano, const QString& mes);

    // The catalogue steps and the asset step. A missing old file is warned of and the step
    // skipped; a failed look-up raises db::Error.
    void MigrarCentros();
    void MigrarGrupos();
    void MigrarUnidades();
    void MigrarUbicaciones();
    void MigrarServicios();
    void MigrarGruposContables();
    void MigrarMateriales();

    // "Aceptar": the log, the checks, the ticked steps in their order, the closing warning and
    // the log shown. A database failure ends the run with its text.
    void Ejecutar(const TEntradaMigracion& entrada);

    // The account columns of an accounting group, in the order written; the old table's fields
    // have the same names.
    static const QStringList& CuentasGCMAT();

    // The rules of one asset record, apart from the database.
    static TCantidadMaterial Cantidad(const QString& codigo, double existen, double valor);
    static QString Limpiar(QString texto);
    // An amount shared over n assets: the asset's share (numero from 1), two decimals, the last
    // one taking what the others leave so that the shares add up to the amount.
    static double Parte(double monto, int n, int numero);

    const QString& MesIni() const noexcept { return m_mes; }
    const QString& AnoIni() const noexcept { return m_ano; }
    const QString& BodegaGDB() const noexcept { return m_bodegaGDB; }

private:
    struct Catalogo;
    void migrarCatalogo(const Catalogo& paso);
    bool abrirAntigua(const QString& archivo, const QString& aviso, dbf::Table& tabla);

    migracion::TLib& lib() const;

    migracion::TLib* m_lib = nullptr;
    QString m_rutaDOS;
    QString m_ano, m_mes;
    QString m_bodegaGDB, m_bodegaDOS;
};
