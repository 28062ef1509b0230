/*
 * Reads the codes typed in a document's form, turns them into ids through database look-ups, and
 * stores or checks the rows that depend on them. A failed check does not return to its caller: the
 * refusals end in RechazarEn, which throws data::Abort, so the code after a Rechazar call runs
 * only when the check passed. Ids travel as text, with empty meaning none, and become integers
 * when bound or stored. The form's view may be null while the form is closed; its boxes then read
 * as empty and no focus is moved.
 */
#include "documents/U_PasosDocumento.h"

#include "documents/U_Documento.h"

#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

namespace {

// Meant for the plain table and column names; messages to the user go through fromUtf8 instead.
QString Clave(const char* texto) {
    return QString::fromLatin1(texto);
}

} // namespace

bool FormaAbierta(const TDocumento& d) {
    return d.Ventana.Vista != nullptr;
}

bool EnFicha(const TDocumento& d) {
    // A form that has set no ListaVisible callback counts as showing one document.
    return FormaAbierta(d) && !(d.Ventana.ListaVisible && d.Ventana.ListaVisible());
}

QString TextoCaja(const interaction::View* vista, const QString& caja) {
    return vista ? vista->text(caja) : QString();
}

QString TextoCaja(const TDocumento& d, const QString& caja) {
    return TextoCaja(d.Ventana.Vista, caja);
}

bool Marcada(const TDocumento& d, const QString& caja) {
    // A form without the Marcada callback gives false too, so each box reads as unticked.
    return d.Ventana.Vista && d.Ventana.Marcada && d.Ventana.Marcada(caja);
}

void Rechazar(const TDocumento& d, const QString& mensaje, const QString& caja) {
    RechazarEn(d.Ventana.Vista, mensaje, caja);
}

void Rechazar(const TDocumento& d, const char* mensaje, const QString& caja) {
    // Messages hold accented letters, as in "La ubicación no existe!!", so they are decoded as
    // UTF-8; Latin-1 would garble them.
    Rechazar(d, QString::fromUtf8(mensaje), caja);
}

QString IdDeCaja(const TGlobalC& global, interaction::View* vista, const QString& caja, const char* tabla,
                 const char* resultado, const char* llave, const char* sinCodigo, const char* noExiste) {
    // Trimmed before the blank test, so a box holding only spaces is refused with `sinCodigo` and
    // never looked up.
    const QString codigo = TextoCaja(vista, caja).trimmed();
    if (codigo.isEmpty())
        RechazarEn(vista, QString::fromUtf8(sinCodigo), caja);
    // The order is value, table, result column, key column: "TERCEROS", "TERID", "NIT" gives the
    // TERID of the row whose NIT is the typed code.
    const QString id = global.BuscarCampo(codigo, Clave(tabla), Clave(resultado), Clave(llave));
    if (id.isEmpty())
        RechazarEn(vista, QString::fromUtf8(noExiste), caja);
    return id;
}

QString IdDeCaja(const TGlobalC& global, const TDocumento& d, const QString& caja, const char* tabla,
                 const char* resultado, const char* llave, const char* sinCodigo, const char* noExiste) {
    return IdDeCaja(global, d.Ventana.Vista, caja, tabla, resultado, llave, sinCodigo, noExiste);
}

QString IdOpcionalDeCaja(const TGlobalC& global, const TDocumento& d, const QString& caja, const char* tabla,
                         const char* resultado, const char* llave, const char* noExiste) {
    // The blank case must leave here, because IdDeCaja refuses a blank box.
    if (TextoCaja(d, caja).trimmed().isEmpty())
        return {};
    return IdDeCaja(global, d, caja, tabla, resultado, llave, "", noExiste);
}

QVariant IdONulo(const QString& id) {
    // Only an empty id gives null. Text that is not a number becomes 0, which a foreign key would
    // not treat as absent, so pass ids from a look-up.
    return id.isEmpty() ? QVariant() : QVariant(id.toInt());
}

QString TerceroDeCaja(const TGlobalC& global, interaction::View* vista, const QString& caja, const char* sinCodigo,
                      TModoTercero modo) {
    // Without `opcional` a blank box goes on to IdDeCaja, which refuses it with `sinCodigo`.
    if (modo.opcional && TextoCaja(vista, caja).trimmed().isEmpty())
        return {};
    const QString id = IdDeCaja(global, vista, caja, "TERCEROS", "TERID", "NIT", sinCodigo, "Tercero No existe!");
    if (modo.probarActivo && !global.TerceroActivo(id.toInt())) {
        if (vista && modo.enfocarInactivo)
            vista->focus(caja);
        // Thrown directly, since RechazarEn would add a second warning to the one TerceroActivo
        // gives.
        throw data::Abort();
    }
    return id;
}

QString TerceroDeCaja(const TGlobalC& global, const TDocumento& d, const QString& caja, const char* sinCodigo,
                      TModoTercero modo) {
    return TerceroDeCaja(global, d.Ventana.Vista, caja, sinCodigo, modo);
}

QString ServicioDeCaja(const TGlobalC& global, const TDocumento& d, const QString& caja) {
    return IdDeCaja(global, d, caja, "SERVICIO", "SERVICIOID", "CODSERVI", "Debe digitar el codigo del Servicio !",
                    "Servicio No existe!");
}

void UbicacionDeCaja(const TGlobalC& global, const TDocumento& d, data::ClientDataSet& ds) {
    const QString caja = QStringLiteral("EditUbica");
    // Only a truly empty box clears the location: a box with one space is passed on to the
    // look-up.
    const QString codigo = TextoCaja(d, caja);
    if (codigo.isEmpty()) {
        // Null is written, not skipped, so that emptying the box on an edit removes the location
        // held before.
        ds.setValue(u"UBICACIONID", QVariant());
        return;
    }
    const QString id = global.BuscarCampo(codigo, QStringLiteral("UBICACION"), QStringLiteral("UBICACIONID"),
                                          QStringLiteral("CODUBICA"));
    if (id.isEmpty())
        Rechazar(d, "La ubicación no existe!! ", caja);
    ds.setValue(u"UBICACIONID", id.toInt());
}

void AreaDeCaja(const TGlobalC& global, const TDocumento& d, data::ClientDataSet& ds, bool enUso, const QString& caja,
                const char* sinCodigo) {
    if (!enUso) {
        // The box is not read at all here, and an area kept from an earlier save is cleared.
        ds.setValue(u"AREADID", QVariant());
        return;
    }
    ds.setValue(u"AREADID", IdDeCaja(global, d, caja, "AREAD", "AREADID", "CODAREAD", sinCodigo,
                                     "Area administrativa no existe documento")
                                .toInt());
}

void PrepararArchivoDocumento(const TGlobalC& global, TDocumento& d, data::ClientDataSet& ds) {
    if (global.LeeVariable(TAdjuntos::Ajuste).trimmed().isEmpty())
        Rechazar(d, "Debe Configurar la Ruta de la Carpeta Compartida en Configuraciones Generales",
                 QStringLiteral("DBArchivo"));
    // A record not yet stored has no TRANSAID, so it has no earlier file name to compare with.
    const QVariant id = ds.value(u"TRANSAID");
    // The earlier name comes from the table because the dataset's ARCHIVO may already hold the
    // edited one.
    const QString almacenado =
        id.isNull() ? QString()
                    : global.Datos()
                          .BDActual.scalar(QStringLiteral("SELECT ARCHIVO FROM TRANSA WHERE TRANSAID = ?"), {id})
                          .toString();
    const QString nombre = ds.value(u"ARCHIVO").toString();
    // Preparar gets the name as typed, before the upper-casing below. Its result stays in
    // CambioArchivo until the save applies or discards it.
    d.CambioArchivo = TArchivoAdjunto::Preparar(global, d.Ventana.Vista, kTextosArchivoDocumento, nombre, almacenado,
                                                d.Ventana.ArchivoElegido, id, QVariant());
    const QString mayusculas = nombre.trimmed().toUpper();
    // A name that is blank after trimming is stored as null, not as an empty text.
    ds.setValue(u"ARCHIVO", mayusculas.isEmpty() ? QVariant() : QVariant(mayusculas));
}

bool EnGruposPermitidos(const TGlobalC& global, const QString& matId) {
    db::Attachment& base = global.Datos().BDActual;
    const QString grupos = TLib::GruposPermitidos(base, global.UsuarioId, global.UsuarioNombre);
    if (grupos.isEmpty())
        return true;
    const QStringList ids = grupos.split(u',', Qt::SkipEmptyParts);
    // One placeholder is written for each group: with "3,7" the text ends in IN (?,?), the asset
    // is parameter 0 and the groups are parameters 1 and 2.
    db::Statement q(base, QStringLiteral("SELECT COUNT(*) FROM MATERIAL WHERE MATID = ? AND GRUPMATID IN (") +
                              QStringList(ids.size(), QStringLiteral("?")).join(u',') + u')');
    q.set(0, matId.toInt());
    for (int i = 0; i < ids.size(); ++i)
        q.set(i + 1, ids.at(i).trimmed().toInt());
    q.execute();
    const int cuenta = q.next() ? q.asInt(0) : 0;
    q.close();
    return cuenta > 0;
}

bool DadoDeBaja(const TGlobalC& global, const QString& matId) {
    return !global.Datos()
                .BDActual.scalar(QStringLiteral("SELECT FEC_BAJA FROM MATERIAL WHERE MATID = ?"), {matId.toInt()})
                .isNull();
}

std::optional<QString> InsertarNumerado(const TGlobalC& global, data::ClientDataSet& ds, const QString& documento,
                                        TCambioArchivo& archivo, const std::function<void()>& guardado) {
    // Kept because NUMERO is overwritten with the number taken, and a failed insert must show the
    // user's own entry again.
    const QString tecleado = ds.value(u"NUMERO").toString();
    TInsertado insertado;
    QString numero;
    try {
        // The counter and the row are written under this one transaction and committed together,
        // so a number is not spent without its record.
        db::Transaction t(global.Datos().BDActual, global.Transaccion);
        numero = global.GrabaConsecutivo(t, documento, ds.value(u"CODPREFIJO").toString(), tecleado);
        // Set before the insert, which takes the row's values from the dataset.
        ds.setValue(u"NUMERO", numero);
        insertado = InsertarDesdeDatasetEn(t, ds, 3);
        t.commit();
    } catch (const db::Error& e) {
        // The commit did not succeed, so the pending file work must not be applied. The caller
        // learns of the failure from nullopt; CabeceraBeforePost's insert path then stops the post
        // with data::Abort.
        archivo.Descartar();
        ds.setValue(u"NUMERO", tecleado);
        MostrarFalloInsertar(e);
        return std::nullopt;
    }
    // Comes after the commit because a rollback could not undo changes to files.
    archivo.Aplicar();
    if (guardado)
        guardado();
    MostrarInsertado(ds, insertado);
    return numero;
}

TSaldoDelMes SaldoDelMes(const TGlobalC& global, const QString& matId) {
    TSaldoDelMes saldo;
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT SERVICIOID, GCMATID, ENSERVICIO, AREADID, VALORCOMP FROM SALAJUSTES "
                                   "WHERE MATID = ? AND MES = ? AND ANO = ?"));
    // The values follow the order of the placeholders: asset, month, year.
    q.bind(matId.toInt(), global.PeriodoActual(), global.AnoDeTrabajo());
    q.execute();
    // Only the first row is read. Without one the defaults stay, so callers must test `existe` to
    // tell a missing row from a zero value.
    if (q.next()) {
        saldo.existe = true;
        saldo.servicioId = q.asString(0).trimmed();
        saldo.gcmatId = q.asString(1).trimmed();
        saldo.enServicio = q.asString(2).trimmed();
        saldo.areadId = q.asString(3).trimmed();
        // Read as text and converted; text that is not a number gives 0.
        saldo.valorComp = q.asString(4).toDouble();
    }
    q.close();
    return saldo;
}

bool EsBodega(const TGlobalC& global, const QString& servicioId) {
    // A null BODEGA reads as empty text and so counts as not a warehouse; a lower-case "s" does
    // not match either.
    return global.Datos()
               .BDActual
               .scalar(QStringLiteral("SELECT BODEGA FROM SERVICIO WHERE SERVICIOID = ?"), {servicioId.toInt()})
               .toString()
               .trimmed() == u"S";
}

bool ControlaBodegas(const TGlobalC& global) {
    // The user is tested first, so the variable is not read for ADMIN.
    return global.UsuarioNombre != u"ADMIN" && global.LeeVariable(QStringLiteral("GMANBODPERM")).trimmed() == u"S";
}

QStringList BodegasPermitidas(const TGlobalC& global) {
    // The ids are split but not trimmed: "4, 9" gives "4" and " 9". ServicioEnLista trims each one
    // before binding it.
    return TLib::BodegasPermitidas(global.Datos().BDActual, global.UsuarioId, global.UsuarioNombre,
                                   global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).trimmed())
        .split(u',', Qt::SkipEmptyParts);
}

bool ServicioEnLista(const TGlobalC& global, const QString& codigo, const QStringList& ids) {
    // An empty list permits no service, the reverse of EnGruposPermitidos, where it permits every
    // group. Leaving here also avoids an IN () with nothing in it, which is not valid SQL.
    if (ids.isEmpty())
        return false;
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT COUNT(*) FROM SERVICIO WHERE CODSERVI = ? AND SERVICIOID IN (") +
                        QStringList(ids.size(), QStringLiteral("?")).join(u',') + u')');
    // The code takes parameter 0, so the ids start at 1.
    q.set(0, codigo);
    for (int i = 0; i < ids.size(); ++i)
        q.set(i + 1, ids.at(i).trimmed().toInt());
    q.execute();
    const bool hay = q.next() && q.asInt(0) > 0;
    q.close();
    return hay;
}

void RechazarRepetido(const TGlobalC& global, const TDocumento& d, data::ClientDataSet& ds, const QString& matId) {
    // A new line has no id yet and is compared with -1. Binding null would make the `<>` test
    // unknown for every row, the count 0, and a repeated asset would pass. An edited line with id
    // 12 leaves itself out of the count.
    const QVariant propia = ds.value(u"DETRANSAID");
    const int otras = global.Datos()
                          .BDActual
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE TRANSAID = ? AND MATID = ? "
                                                 "AND DETRANSAID <> ?"),
                                  {ds.value(u"TRANSAID"), matId.toInt(), propia.isNull() ? -1 : propia.toInt()})
                          .toInt();
    if (otras > 0)
        Rechazar(d, "El Artículo ya se Encuentra en el Documento!! ", d.CajaArticulo);
}

QString NombrePorId(const TGlobalC& global, const char* consulta, const QVariant& id) {
    if (id.isNull())
        return {};
    // The query must have exactly one placeholder, for the id.
    return global.Datos().BDActual.scalar(QString::fromLatin1(consulta), {id}).toString();
}

void NombrarArticulo(const TGlobalC& global, data::ClientDataSet& ds, const QVariant& matId, const char* codigo,
                     const char* nombre) {
    if (matId.isNull())
        return;
    // This runs while calculated fields are filled, as LineaCalcFields does, so a database error
    // is swallowed here instead of interrupting the display of the lines.
    try {
        db::Statement q(global.Datos().BDActual, QStringLiteral("SELECT CODIGO, DESMAT FROM MATERIAL WHERE MATID = ?"));
        q.bind(matId);
        q.execute();
        if (q.next()) {
            ds.setValue(QString::fromLatin1(codigo), q.asString(0));
            ds.setValue(QString::fromLatin1(nombre), q.asString(1));
        }
        q.close();
    } catch (const db::Error&) {
        // The names stay as they were.
    }
}
