/*
 * Reads and saves an asset's comodato data: a document number and two dates, carried as text in
 * TDatos. DatosAlAbrir gives the values saved in MATERIAL or, when all three are blank, those of
 * the latest posted 'SA'/'CO' transaction that includes the asset. Grabar turns the texts back
 * into dates, updates MATERIAL, logs the change and refreshes the card's dataset.
 */
#include "register/U_ReglasComodato.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

#include <stdexcept>

namespace UComodato {

namespace {

QString Fecha(const QVariant& valor) {
    return valor.isNull() ? QString() : TLib::TextoFecha(valor.toDate());
}

// The three columns of the statement's first row; empty when it gives none.
TDatos Leer(const TGlobalC& global, const QString& sql, const QVariant& matId) {
    db::Statement s(global.Datos().BDActual, sql);
    s.bind(matId);
    s.execute();
    TDatos datos;
    if (s.next())
        datos = {s.asString(0).trimmed(), Fecha(s.value(1)), Fecha(s.value(2))};
    s.close();
    return datos;
}

// A date box's value: null while the box is blank (a date mask shows only its separators).
QVariant ValorFecha(const QString& texto) {
    // A mask such as "  /  /    " is blank once its slashes are gone and becomes null; any other
    // text goes to FechaDeTexto.
    if (QString(texto).remove(QLatin1Char('/')).trimmed().isEmpty())
        return {};
    return TLib::FechaDeTexto(texto);
}

} // namespace

TDatos DatosAlAbrir(const TGlobalC& global, const QVariant& matId) {
    const TDatos guardados =
        Leer(global, QStringLiteral("SELECT NUMDOCSM, FECHAINISM, FECHAFINSM FROM MATERIAL WHERE MATID = ?"), matId);
    // One filled value is enough to keep the saved set, so saved and proposed values are never
    // mixed.
    if (!guardados.Documento.isEmpty() || !guardados.FechaIni.isEmpty() || !guardados.FechaFin.isEmpty())
        return guardados;
    // EXISTS keeps one row per transaction even if the asset is on several of its lines, and
    // TRANSAID decides between transactions of the same date.
    return Leer(
        global,
        QStringLiteral("SELECT FIRST 1 T.NUMDOC, T.FECHAINI, T.FECHAFIN FROM TRANSA T WHERE T.TIPOMOV = 'SA' "
                       "AND T.TIPOSAL = 'CO' AND T.FECHASENTAD IS NOT NULL AND EXISTS (SELECT 1 FROM DETRANSA D "
                       "WHERE D.TRANSAID = T.TRANSAID AND D.MATID = ?) ORDER BY T.FECHA DESC, T.TRANSAID DESC"),
        matId);
}

// Here cajas holds the names of the date boxes, not data, and serves only to move the focus; vista
// may be null. Without a current asset the result is false and no message is shown.
bool Grabar(TGlobalC& global, TBienTarjeta& tarjeta, const TDatos& datos, interaction::View* vista,
            const TDatos& cajas) {
    const std::optional<TBienActual> bien = BienActual(tarjeta.Material);
    if (!bien)
        return false;
    interaction::Service& ui = interaction::service();
    QVariant fechas[2];
    const std::pair<const QString*, const QString*> campos[] = {{&datos.FechaIni, &cajas.FechaIni},
                                                                {&datos.FechaFin, &cajas.FechaFin}};
    // Both dates are converted before anything is written, so a bad end date leaves the row
    // untouched. The first bad one is reported and stops the save.
    for (int i = 0; i < 2; ++i) {
        try {
            fechas[i] = ValorFecha(*campos[i].first);
        } catch (const std::invalid_argument& e) {
            ui.error(QString::fromStdString(e.what()));
            if (vista)
                vista->focus(*campos[i].second);
            return false;
        }
    }
    // Stored trimmed and in capitals; a blank number is written as null, not as empty text.
    const QString documento = datos.Documento.trimmed().toUpper();
    try {
        global.Datos().BDActual.execute(
            QStringLiteral("UPDATE MATERIAL SET NUMDOCSM = ?, FECHAINISM = ?, FECHAFINSM = ? WHERE MATID = ?"),
            {documento.isEmpty() ? QVariant() : QVariant(documento), fechas[0], fechas[1], bien->MatId});
    } catch (const db::Error& e) {
        ui.error(e.message());
        return false;
    }
    // Reached only after the update succeeded, so a failed save is neither logged nor announced.
    global.GrabarLog(QString(), QStringLiteral("Se actualizaron campos número de documento, fecha inicial y fecha "
                                               "final del activo ") +
                                    bien->Codigo + QStringLiteral(" "));
    ui.warning(QStringLiteral("La información del Comodato fue Actualizada Exitosamente"));
    tarjeta.Material.refresh();
    return true;
}

} // namespace UComodato
