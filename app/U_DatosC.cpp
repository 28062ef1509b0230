/*
 * Sets up and serves shared data access: it hands credentials to the seven database connections,
 * maps numbered areas to two parallel series of queries and tables, installs record rules on
 * datasets, and recomputes the totals of an accounting entry. The constructor leaves every
 * connection with the default credentials until AsignarCredenciales is called again. The record
 * rules are lambdas stored in the datasets' events, so they run later, when a user edits, posts or
 * deletes. InstalarReglasConsecutivo closes its dataset and redeclares the fields, so it belongs
 * before AbrirConsecutivos.
 */
#include "app/U_DatosC.h"

#include "app/U_ContextoReglas.h"
#include "app/U_Lib.h"
#include "app/U_Varios.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

#include <QDir>

#include <algorithm>
#include <array>

namespace {
// Values of an installation that has no connection settings file of its own.
const db::Credentials kCredencialesPredeterminadas{QStringLiteral("vrcvhx"), QStringLiteral("vondrilea")};
} // namespace

TDatosC::TDatosC() {
    AsignarCredenciales(kCredencialesPredeterminadas);
    TEmpresas.setTableName(QStringLiteral("EMPRESAS"));
    // The result of TablaArea is dereferenced unchecked, so these bounds must stay within the 6 to
    // 10 it accepts; outside them it returns null.
    for (int area = 6; area <= 10; ++area)
        for (bool segunda : {false, true})
            TablaArea(area, segunda)->setWriteBack(false);
    FsEditarTabla.setWriteBack(false);
}

// Areas 1 to 5 are queries and map to index area - 1, so area 3 with segunda set gives
// FsAntConsulta3. Any other number gives null, which callers must rule out before using the
// result.
data::Query* TDatosC::ConsultaArea(int area, bool segunda) noexcept {
    const std::array<data::Query*, 5> actual{&FsConsulta1, &FsConsulta2, &FsConsulta3, &FsConsulta4, &FsConsulta5};
    const std::array<data::Query*, 5> anterior{&FsAntConsulta1, &FsAntConsulta2, &FsAntConsulta3, &FsAntConsulta4,
                                               &FsAntConsulta5};
    if (area < 1 || area > 5)
        return nullptr;
    return (segunda ? anterior : actual)[static_cast<std::size_t>(area - 1)];
}

// Continues the numbering of ConsultaArea: areas 6 to 10 are tables at index area - 6, so area 8
// gives FsTabla3, or FsAntTabla3 with segunda set.
data::ClientDataSet* TDatosC::TablaArea(int area, bool segunda) noexcept {
    const std::array<data::ClientDataSet*, 5> actual{&FsTabla1, &FsTabla2, &FsTabla3, &FsTabla4, &FsTabla5};
    const std::array<data::ClientDataSet*, 5> anterior{&FsAntTabla1, &FsAntTabla2, &FsAntTabla3, &FsAntTabla4,
                                                       &FsAntTabla5};
    if (area < 6 || area > 10)
        return nullptr;
    return (segunda ? anterior : actual)[static_cast<std::size_t>(area - 6)];
}

// Only the first series of queries is moved to the transaction; the FsAnt ones keep theirs. The
// previous transaction is returned so that a caller can put it back with a second call.
db::Transaction* TDatosC::UsarTransaccionAreas(db::Transaction* transaccion) noexcept {
    db::Transaction* anterior = m_transaccionAreas;
    m_transaccionAreas = transaccion;
    for (int area = 1; area <= 5; ++area)
        ConsultaArea(area, false)->setTransaction(transaccion);
    return anterior;
}

// Closes just the first-series queries that run in the given transaction; those running in another
// one stay open.
void TDatosC::CerrarAreasDe(const db::Transaction* transaccion) noexcept {
    for (int area = 1; area <= 5; ++area)
        if (data::Query* q = ConsultaArea(area, false); q->runsIn(transaccion))
            q->close();
}

QString TDatosC::ArchivoCredenciales(const QString& carpetaInstalacion) {
    return QDir(carpetaInstalacion).filePath(QStringLiteral("CLAVEBD.inf"));
}

db::Credentials TDatosC::CredencialesInstalacion(const QString& carpetaInstalacion) {
    return db::Credentials::read(ArchivoCredenciales(carpetaInstalacion), kCredencialesPredeterminadas);
}

void TDatosC::AsignarCredenciales(const db::Credentials& credenciales) {
    m_credenciales = credenciales;
    for (db::Attachment* a : {&BDAdmin, &BDActual, &BDLog, &BDContable, &BDLogCont, &BDAnterior, &BDZarn})
        a->setCredentials(credenciales);
}

void TDatosC::InstalarReglasPermitidos(TContextoReglas& contexto) {
    // On a repeated call the new rules object is fully built before the assignment destroys the
    // old one.
    m_reglasGrupMat = std::make_unique<TReglasPermitidos>(TReglasPermitidos::Tipo::Grupos, TGrupMatPermitidos, contexto,
                                                          VentanaGrupMatPermitidos);
    m_reglasServicios = std::make_unique<TReglasPermitidos>(TReglasPermitidos::Tipo::Bodegas, TServiciosPermitidos,
                                                            contexto, VentanaServiciosPermitidos);
}

// The afterPost handler keeps a reference to contexto, so the context must outlive any posting on
// TConsecutivo.
void TDatosC::InstalarReglasConsecutivo(TContextoReglas& contexto) {
    TConsecutivo.close();
    TConsecutivo.clearFields();
    TConsecutivo.addField(
        {.name = QStringLiteral("DOCUMENTO"), .kind = data::FieldKind::Text, .size = 2, .readOnly = true});
    TConsecutivo.addField(
        {.name = QStringLiteral("CODPREFIJO"), .kind = data::FieldKind::FixedText, .size = 2, .readOnly = true});
    TConsecutivo.addField({.name = QStringLiteral("CONSECUTIVO"), .kind = data::FieldKind::Text, .size = 8});
    // Throwing Abort refuses the operation, so rows can be neither added nor deleted here; with
    // the other two fields read only, CONSECUTIVO is the one value left to edit.
    const auto rehusar = [](data::ClientDataSet&) { throw data::Abort(); };
    TConsecutivo.on.beforeInsert = rehusar;
    TConsecutivo.on.beforeDelete = rehusar;
    TConsecutivo.on.onUpdateError = [](data::ClientDataSet&, data::UpdateError&) {
        interaction::service().warning(data::kDatosModificados.toString());
    };
    TConsecutivo.on.afterPost = [&contexto](data::ClientDataSet& ds) {
        contexto.GrabarLog(QStringLiteral("233"), QStringLiteral("Grabar Consecutivo del Tipo ") +
                                                      ds.value(u"DOCUMENTO").toString() + QStringLiteral(" Prefijo ") +
                                                      ds.value(u"CODPREFIJO").toString());
    };
}

void TDatosC::AbrirConsecutivos() {
    if (TConsecutivo.isActive()) {
        TConsecutivo.refresh();
        return;
    }
    TConsecutivo.setCommandText(QStringLiteral("SELECT * FROM consecutivo "));
    TConsecutivo.open();
}

namespace {
// Gives the parent of an account code. A dotted code is cut at its first dot ("1105.05" gives
// "1105") and a two-character code keeps one character ("11" gives "1"), whatever quitar says.
// Otherwise quitar characters are dropped: "110505" gives "1105" with 2 and "11050" with 1. The
// lower bound of 0 matters because QString::left returns the whole string for a negative length;
// "5" with 2 therefore gives an empty string.
QString CuentaMayor(const QString& cuenta, int quitar) {
    const qsizetype punto = cuenta.indexOf(u'.');
    if (punto >= 0)
        return cuenta.left(punto);
    if (cuenta.size() == 2)
        return cuenta.left(1);
    return cuenta.left(std::max<qsizetype>(0, cuenta.size() - quitar));
}
} // namespace

QString TDatosC::CtaMayor(const QString& cuenta) {
    return CuentaMayor(cuenta, 2);
}

QString TDatosC::CtaMayor1(const QString& cuenta) {
    return CuentaMayor(cuenta, 1);
}

// Runs the recomputation in a transaction of its own and commits it whether or not the entry
// balances: false reports unequal totals, not a failed update.
bool TDatosC::ActualizarDBCRCont(const QString& movId) {
    db::Transaction tr(BDContable);
    const bool cuadra = ActualizarDBCRCont(tr, movId);
    tr.commit();
    return cuadra;
}

// Works inside the caller's transaction and leaves the commit to the caller, so the new totals can
// stand or fall with the caller's other changes.
bool TDatosC::ActualizarDBCRCont(db::Transaction& tr, const QString& movId) {
    db::Attachment& conta = BDContable; // also when the transaction spans the company database
    const auto ejecutar = [&](const QString& sql, const QVariantList& valores) {
        db::Statement q(conta, sql);
        for (int i = 0; i < valores.size(); ++i)
            q.set(i, valores.at(i));
        q.execute(tr);
    };
    // Debits and credits of both value columns, summed at cents in one pass; a missing sum is 0.
    std::array<double, 4> sumas{};
    {
        // SUM skips NULL, so each IIF lets through only the lines of its own side. Without a GROUP
        // BY the query still returns one row when the entry has no lines, and four zeros then
        // overwrite the old totals.
        db::Statement q(conta, QStringLiteral("SELECT SUM(IIF(TIPOCD = 'D', VALORTRA*100, NULL))/100, "
                                              "SUM(IIF(TIPOCD = 'C', VALORTRA*100, NULL))/100, "
                                              "SUM(IIF(TIPOCD = 'D', VALORTRANIIF*100, NULL))/100, "
                                              "SUM(IIF(TIPOCD = 'C', VALORTRANIIF*100, NULL))/100 "
                                              "FROM DEMOVI WHERE MOVID = ?"));
        q.bind(movId);
        q.execute(tr);
        if (q.next())
            for (int i = 0; i < 4; ++i)
                sumas[static_cast<std::size_t>(i)] = q.isNull(i) ? 0.0 : q.asDouble(i);
        q.close();
    }
    ejecutar(QStringLiteral("UPDATE MOVI SET TOTDB = ?, TOTCR = ?, TOTDBNIIF = ?, TOTCRNIIF = ? WHERE MOVID = ?"),
             {sumas[0], sumas[1], sumas[2], sumas[3], movId});

    // This step must follow the UPDATE above, because the differences are computed from the totals
    // it has just stored in the row. PREIMP stays "00" unless the accounting variable is "S", in
    // which case the entry's prefix supplies it, or a null string if the join finds no row.
    if (LeeVariableEn(BDActual, QStringLiteral("GAF_GTIPOEMPRESA")) == u"P") {
        QString impresion = QStringLiteral("00");
        if (LeeVariableEn(conta, QStringLiteral("GMANCODPREFIMPRESION")) == u"S") {
            db::Statement q(conta, QStringLiteral("SELECT P.PREIMP FROM MOVI M JOIN PREFIJO P ON P.CODPREFIJO = "
                                                  "M.CODPREFIJO WHERE M.MOVID = ?"));
            q.bind(movId);
            q.execute(tr);
            impresion = q.next() ? q.asString(0) : QString();
            q.close();
        }
        ejecutar(QStringLiteral("UPDATE MOVI SET DIFERENCIA = (COALESCE(TOTDB, 0) - COALESCE(TOTCR, 0)), "
                                "DIFERENCIANIIF = (COALESCE(TOTDBNIIF, 0) - COALESCE(TOTCRNIIF, 0)), PREIMP = ? "
                                "WHERE MOVID = ?"),
                 {impresion, movId});
    }
    // Both sides are rounded before the comparison, since doubles that should be equal can differ
    // in their last bits, as 0.1 + 0.2 and 0.3 do. Both value columns must balance for the result
    // to be true.
    const auto r = [](double v) { return TLib::Redondear(QStringLiteral("2"), v); };
    return r(sumas[0]) == r(sumas[1]) && r(sumas[2]) == r(sumas[3]);
}

void TDatosC::InstalarReglasPiensa() {
    // A field holding only spaces counts as empty. The warning comes first, then the focus moves
    // to the named box if a view is attached, and Abort finally stops the post. Since it throws, a
    // record lacking both fields is reported for AUTOR alone.
    const auto exigir = [this](data::ClientDataSet& ds, const char* campo, const char* caja, const QString& mensaje) {
        if (!ds.field(QString::fromLatin1(campo)).asString().trimmed().isEmpty())
            return;
        interaction::service().warning(mensaje);
        if (VistaPiensa)
            VistaPiensa->focus(QString::fromLatin1(caja));
        throw data::Abort();
    };
    TPiensa.on.onNewRecord = [this](data::ClientDataSet& ds) {
        // An empty table gives a null maximum and starts at "000001"; a maximum of "000041" gives
        // "000042". The zero padding keeps text order equal to numeric order, which the ORDER BY
        // in AbrirPiensa also benefits from.
        const QVariant maximo = BDActual.scalar(QStringLiteral("SELECT MAX(CODPEN) AS maximo FROM Piensa"));
        ds.field(u"CODPEN").setValue(maximo.isNull() ? QStringLiteral("000001")
                                                     : TLib::CerosIzq(maximo.toString().toLongLong() + 1, 6));
    };
    // The helper is captured by copy because the local lambda is gone by the time a post runs this
    // handler.
    TPiensa.on.beforePost = [exigir](data::ClientDataSet& ds) {
        exigir(ds, "AUTOR", "EdAutor", QStringLiteral("Debe asignar un Autor al pensamiento"));
        exigir(ds, "DESPEN", "EdDescripcion", QStringLiteral("Debe Describir el pensamiento"));
    };
    TPiensa.on.onUpdateError = [](data::ClientDataSet&, data::UpdateError& error) {
        if (error.change != data::Change::Delete)
            interaction::service().warning(QStringLiteral("Los datos han sido modificados por otro usuario"));
    };
    TPiensa.on.beforeDelete = [](data::ClientDataSet&) {
        if (!interaction::service().confirm(QStringLiteral("Eliminar Pensamiento"), interaction::Button::No))
            throw data::Abort();
    };
}

// Closing first makes each call run the statement again, so an already open list is read afresh.
void TDatosC::AbrirPiensa() {
    TPiensa.close();
    TPiensa.setCommandText(QStringLiteral("SELECT * FROM Piensa ORDER BY CODPEN"));
    TPiensa.open();
}
