/*
 * Builds and runs INSERT, UPDATE, DELETE and lookup statements from a dataset's fields or from
 * table and column names given as text. An insert goes through EjecutarInsert, which returns the
 * row's id and first key values; Terminar then cancels the pending row and reopens or refreshes
 * the dataset. Field 0 is taken as the row's id, so the order of a dataset's fields matters. Names
 * cannot be bound as parameters, so they are checked before being joined into the text, while
 * values are bound. Key replacement moves the references to a row and then deletes it in one
 * transaction.
 */
#include "app/U_Escrituras.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Metadata.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"

#include <QRegularExpression>

#include <optional>

namespace {

// A field's value as the generated statements write it: dates at midnight, nulls as NULL.
QVariant ValorEscrito(const data::Field& campo) {
    const QVariant v = campo.value();
    if (v.isNull())
        return {};
    switch (campo.def().kind) {
    case data::FieldKind::Timestamp:
        // The time of day is dropped: 14 March 15:30 is written as 14 March 00:00.
        return QDateTime(v.toDateTime().date(), QTime(0, 0));
    case data::FieldKind::Text:
    case data::FieldKind::FixedText:
        return v.toString();
    case data::FieldKind::Blob:
        return campo.def().binary ? QVariant(v.toByteArray()) : QVariant(v.toString());
    default:
        return v;
    }
}

// The fields a generated statement writes: the data fields after field 0, but those an open
// dataset's statement computes or takes from another table.
std::vector<int> CamposEscritos(data::ClientDataSet& ds) {
    std::vector<int> campos;
    // Starts at 1 because field 0 is the id, which the INSERT gets back from the database and the
    // UPDATE uses in its WHERE. updateColumn is asked only of an open dataset; with a closed one
    // every data field after the id counts.
    for (int i = 1; i < ds.fieldCount(); ++i)
        if (ds.fieldDef(i).role == data::FieldRole::Data && (!ds.isActive() || !ds.updateColumn(i).isEmpty()))
            campos.push_back(i);
    return campos;
}

using Llaves = TInsertado;

// Runs the generated INSERT in the transaction and gives the names and values of the first
// `llaves` fields written, and the id the database gave the row.
Llaves EjecutarInsert(db::Attachment& base, db::Transaction& tr, data::ClientDataSet& ds, const QString& tabla,
                      int llaves) {
    const std::vector<int> campos = CamposEscritos(ds);
    QStringList nombres, marcas;
    QVariantList valores;
    Llaves llave;
    for (int i : campos) {
        const QString nombre = data::checkedColumnName(base, tabla, ds.fieldDef(i).name);
        nombres << nombre;
        marcas << QStringLiteral("?");
        valores << ValorEscrito(ds.field(i));
        // The keys are the first `llaves` fields written, not the first of the dataset: with
        // fields ID, CODIGO, NOMBRE and `llaves` 1, the key is CODIGO.
        if (llave.nombres.size() < llaves) {
            llave.nombres << nombre;
            llave.valores << valores.last();
        }
    }
    // RETURNING gives back the id in the same statement, so a value the database assigns is known
    // without a second query.
    const QString id = data::checkedColumnName(base, tabla, ds.fieldDef(0).name);
    db::Statement q(base, QStringLiteral("INSERT INTO ") + tabla + u'(' + nombres.join(u',') +
                              QStringLiteral(") VALUES (") + marcas.join(u',') + QStringLiteral(") RETURNING ") + id);
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores.at(i));
    q.execute(tr);
    llave.id = q.value(0);
    return llave;
}

// The same in a transaction of its own, committed when it succeeds.
Llaves EjecutarInsert(db::Attachment& base, data::ClientDataSet& ds, const QString& tabla, int llaves) {
    db::Transaction tr(base);
    Llaves llave = EjecutarInsert(base, tr, ds, tabla, llaves);
    tr.commit();
    return llave;
}

// With the names CODIGO and TIPO and the alias M the result is "M.CODIGO = ? and M.TIPO = ?"; the
// values must be bound in the order of `nombres`.
QString Condiciones(const QStringList& nombres, const QString& alias) {
    QStringList terminos;
    for (const QString& n : nombres)
        terminos << (alias.isEmpty() ? n : alias + u'.' + n) + QStringLiteral(" = ?");
    return terminos.join(QStringLiteral(" and "));
}

bool TieneFrom(const data::ClientDataSet& ds) {
    return !ds.isTable() && ds.commandText().contains(QStringLiteral("FROM"), Qt::CaseInsensitive);
}

// After the insert: the pending insert cancelled, the dataset reopened on the row when it was opened
// from a statement, refreshed and on its last row.
void Terminar(data::ClientDataSet& ds, const Llaves& llave, const std::function<void(const Llaves&)>& reabrir) {
    // The pending row must go first: it is already stored, and the dataset is closed or refreshed
    // next.
    ds.cancel();
    if (TieneFrom(ds))
        reabrir(llave);
    ds.refresh();
    ds.last();
}

bool Insertar(db::Attachment& base, data::ClientDataSet& ds, int llaves, QStringView duplicado,
              const std::function<void(const Llaves&)>& reabrir) {
    const QString tabla = data::checkedTableName(base, TablaDeDataset(ds));
    Llaves llave;
    try {
        llave = EjecutarInsert(base, ds, tabla, llaves);
    } catch (const db::Error& e) {
        // On a failure the dataset is left alone, so the pending row stays and can be corrected
        // and inserted again.
        MostrarFalloInsertar(e, duplicado);
        return false;
    }
    Terminar(ds, llave, reabrir);
    return true;
}

void Reabrir(data::ClientDataSet& ds, const QString& consulta, const QVariantList& valores) {
    ds.close();
    ds.setCommandText(consulta, valores);
    ds.open();
}

// The reopening of the generated insert: every column of the table, on the row's keys.
void ReabrirEnLlaves(data::ClientDataSet& ds, const Llaves& llave) {
    db::Attachment& base = ds.attachment();
    const QString tabla = data::checkedTableName(base, TablaDeDataset(ds));
    Reabrir(ds, QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE ") + Condiciones(llave.nombres, {}),
            llave.valores);
}

// Gives the name trimmed and in upper case. One that is not an identifier throws db::Error, which
// the key replacements answer as Rechazada.
QString CheckedIdentifier(const QString& nombre) {
    const QString n = nombre.trimmed().toUpper();
    if (!data::isIdentifier(n))
        throw db::Error(QStringLiteral("Nombre no válido: ") + nombre);
    return n;
}

} // namespace

QString TablaDeDataset(const data::ClientDataSet& ds) {
    const QString texto = ds.commandText();
    if (ds.isTable())
        return texto.trimmed();
    const qsizetype desde = texto.indexOf(QStringLiteral("FROM"), 0, Qt::CaseInsensitive);
    if (desde < 0)
        return texto.trimmed();
    // For "select * from TERCEROS where TERID = 5" the text after FROM is trimmed and cut at the
    // first blank, comma, semicolon or parenthesis, which gives TERCEROS.
    const QString resto = texto.mid(desde + 4, 20).trimmed();
    return resto.section(QRegularExpression(QStringLiteral("[\\s,;()]")), 0, 0);
}

bool InsertarDesdeDatasetEn(db::Attachment& base, data::ClientDataSet& ds, int llaves, QStringView duplicado) {
    return Insertar(base, ds, llaves, duplicado, [&](const Llaves& llave) { ReabrirEnLlaves(ds, llave); });
}

// Nothing is caught, committed or shown here: the caller handles the error and the commit, and can
// pass the returned keys to MostrarInsertado afterwards.
TInsertado InsertarDesdeDatasetEn(db::Transaction& transaccion, data::ClientDataSet& ds, int llaves) {
    db::Attachment& base = transaccion.attachment();
    return EjecutarInsert(base, transaccion, ds, data::checkedTableName(base, TablaDeDataset(ds)), llaves);
}

void MostrarInsertado(data::ClientDataSet& ds, const TInsertado& insertado,
                      const std::function<void(const TInsertado&)>& reabrir) {
    if (reabrir)
        Terminar(ds, insertado, reabrir);
    else
        Terminar(ds, insertado, [&](const Llaves& llave) { ReabrirEnLlaves(ds, llave); });
}

void MostrarFalloInsertar(const db::Error& e, QStringView duplicado) {
    interaction::service().error(e.isUniqueViolation() ? duplicado.toString() : e.message());
}

bool InsertarDesdeDatasetFiltroEn(db::Attachment& base, data::ClientDataSet& ds, const QString& alias,
                                  const QString& consultaBase, int llaves) {
    const QString a = CheckedIdentifier(alias);
    // At most five keys are used. `consultaBase` must already have a WHERE, since the conditions
    // are added with "and", and must give the table the alias passed.
    return Insertar(base, ds, std::min(llaves, 5), kInsertarExistenteFiltro, [&](const Llaves& llave) {
        // The base statement is the caller's own text, without values; the keys' come in as parameters.
        Reabrir(ds, consultaBase + QStringLiteral(" and ") + Condiciones(llave.nombres, a), llave.valores);
    });
}

void InsertarAdminDesdeDatasetEn(db::Attachment& admin, data::ClientDataSet& ds) {
    const QString tabla = data::checkedTableName(admin, TablaDeDataset(ds));
    // An error passes to the caller with the pending row still in place, as the cancel comes
    // after. The one key asked for is the first field written, and locate uses it to return to the
    // new row once the refresh has read it.
    const Llaves llave = EjecutarInsert(admin, ds, tabla, 1);
    ds.cancel();
    ds.refresh();
    if (!llave.nombres.isEmpty())
        ds.locate(llave.nombres.first(), {llave.valores.first()});
}

void ActualizarDesdeDatasetEn(db::Attachment& base, data::ClientDataSet& ds) {
    try {
        const QString tabla = data::checkedTableName(base, TablaDeDataset(ds));
        QStringList asignaciones;
        QVariantList valores;
        for (int i : CamposEscritos(ds)) {
            asignaciones << data::checkedColumnName(base, tabla, ds.fieldDef(i).name) + QStringLiteral(" = ?");
            valores << ValorEscrito(ds.field(i));
        }
        const QString id = data::checkedColumnName(base, tabla, ds.fieldDef(0).name);
        db::Statement q(base, QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones.join(u',') +
                                  QStringLiteral(" WHERE ") + id + QStringLiteral(" = ?"));
        // The id goes in last because its placeholder is the last in the text: with two columns
        // the values are column 1, column 2, id.
        valores << ds.field(0).value();
        for (int i = 0; i < valores.size(); ++i)
            q.set(i, valores.at(i));
        q.execute();
    } catch (const db::Error& e) {
        MostrarFalloInsertar(e, kGrabarExistente);
    }
    // This runs after a failure too, so a refused change is dropped and the stored row shown.
    ds.cancel();
    ds.refresh();
}

QString BuscarCampoEn(db::Attachment& base, const QString& valor, const QString& tabla, const QString& resultado,
                      const QString& llave) {
    // A blank value is answered without a query. The result is also empty when no row matches, so
    // callers cannot tell the two apart; with several matches the first row read counts.
    if (valor.trimmed().isEmpty())
        return {};
    const QString t = data::checkedTableName(base, tabla);
    db::Statement q(base, QStringLiteral("SELECT ") + data::checkedColumnName(base, t, resultado) +
                              QStringLiteral(" FROM ") + t + QStringLiteral(" WHERE ") +
                              data::checkedColumnName(base, t, llave) + QStringLiteral(" = ?"));
    q.bind(valor);
    q.execute();
    const QString r = q.next() ? q.asString(0) : QString();
    q.close();
    return r;
}

bool ExisteRegistroEn(db::Attachment& base, const QString& valor, const QString& tabla, const QString& columna) {
    const QString t = data::checkedTableName(base, tabla);
    return base.scalar(QStringLiteral("SELECT COUNT(*) AS EXISTE FROM ") + t + QStringLiteral(" WHERE ") +
                           data::checkedColumnName(base, t, columna) + QStringLiteral(" = ?"),
                       {valor})
               .toLongLong() > 0;
}

namespace {
bool DelSistema(db::Attachment& base, const QString& consulta, const QVariant& id, const QString& aviso) {
    // Trimming lets a padded "S " count; a null or any other text means the row is not the
    // system's. A true answer has already warned the user, so callers need not.
    if (base.scalar(consulta, {id}).toString().trimmed() != u"S")
        return false;
    interaction::service().warning(aviso);
    return true;
}
} // namespace

bool EsMaterialSistemaEn(db::Attachment& base, const QVariant& matId) {
    return DelSistema(base, QStringLiteral("SELECT DELSISTEMA FROM MATERIAL WHERE MATID = ?"), matId,
                      QStringLiteral("Material del sistema, no se puede modificar"));
}

bool EsEntradaSistemaEn(db::Attachment& base, const QVariant& transaId) {
    return DelSistema(base, QStringLiteral("SELECT DELSISTEMA FROM TRANSA WHERE TRANSAID = ?"), transaId,
                      QStringLiteral("Entrada del sistema, no se puede modificar"));
}

bool TerceroActivoEn(db::Attachment& base, const QVariant& terId) {
    // Anything but "S", null included, counts as active; the name is read only for the warning.
    if (base.scalar(QStringLiteral("SELECT INACTIVO FROM TERCEROS WHERE TERID = ?"), {terId}).toString().trimmed() !=
        u"S")
        return true;
    const QString nombre =
        base.scalar(QStringLiteral("SELECT NOMBRE FROM TERCEROS WHERE TERID = ?"), {terId}).toString();
    interaction::service().warning(QStringLiteral("El Tercero ") + nombre + QStringLiteral(" se Encuentra Inactivo"));
    return false;
}

QList<QPair<QString, QString>> ReferenciasA(db::Attachment& base, db::Transaction& transaccion, const QString& tabla) {
    // In Firebird's catalogue P is an index of the table, R a foreign-key index that points to it
    // and S the columns of R. If MOVI.TERID referred to TERCEROS, the list would hold (MOVI,
    // TERID); a key of two columns gives two entries.
    db::Statement q(base, QStringLiteral("SELECT R.RDB$RELATION_NAME, S.RDB$FIELD_NAME FROM RDB$INDICES P "
                                         "JOIN RDB$INDICES R ON R.RDB$FOREIGN_KEY = P.RDB$INDEX_NAME "
                                         "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = R.RDB$INDEX_NAME "
                                         "WHERE P.RDB$RELATION_NAME = ? "
                                         "ORDER BY R.RDB$RELATION_NAME, S.RDB$FIELD_NAME"));
    q.bind(tabla);
    q.execute(transaccion);
    QList<QPair<QString, QString>> referencias;
    while (q.next())
        referencias.append({CheckedIdentifier(q.asString(0)), CheckedIdentifier(q.asString(1))});
    return referencias;
}

namespace {
// Moves every reference from the old value to the new one and deletes the old row, inside the
// caller's transaction, the progress window shown while the columns are rewritten.
void MoverReferencias(db::Attachment& base, db::Transaction& tr, const QVariant& viejo, const QVariant& nuevo,
                      const QString& llave, const QString& tabla, const TPasosReemplazo& pasos) {
    const QString t = data::checkedTableName(base, tabla);
    const QString columna = data::checkedColumnName(base, t, llave);
    // The references move before the row is deleted, because a foreign key still pointing at it
    // could block the deletion or carry it on to the referring rows. The row of the new key has to
    // exist already: otherwise the foreign key refuses the UPDATE and the replacement fails.
    const QList<QPair<QString, QString>> referencias = ReferenciasA(base, tr, t);
    std::optional<interaction::ProgressRun> progreso;
    if (!pasos.mensajeProgreso.isEmpty())
        progreso.emplace(pasos.mensajeProgreso, pasos.itemProgreso, static_cast<int>(referencias.size()));
    for (const auto& [otra, campo] : referencias) {
        if (progreso)
            progreso->step();
        db::Statement u(base, QStringLiteral("UPDATE ") + otra + QStringLiteral(" SET ") + campo +
                                  QStringLiteral(" = ? WHERE ") + campo + QStringLiteral(" = ?"));
        u.bind(nuevo, viejo);
        u.execute(tr);
    }
    db::Statement d(base,
                    QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE ") + columna + QStringLiteral(" = ?"));
    d.bind(viejo);
    d.execute(tr);
}
} // namespace

TReemplazoLlave ReemplazarLlaveEn(db::Transaction& transaccion, const QVariant& viejo, const QVariant& nuevo,
                                  const QString& llave, const QString& tabla, const TPasosReemplazo& pasos) {
    // The keys are compared as trimmed text, so 15 and "15 " are the same key; the answer comes
    // before the savepoint is set.
    if (viejo.toString().trimmed() == nuevo.toString().trimmed())
        return {TReemplazoLlave::Estado::MismaLlave, {}};
    db::Attachment& base = transaccion.attachment();
    const auto orden = [&](const char* texto) {
        db::Statement s(base, QString::fromLatin1(texto));
        s.execute(transaccion);
    };
    // The savepoint lets a refusal undo only the replacement: what the caller wrote earlier in the
    // transaction remains, and the caller still decides on the commit.
    orden("SAVEPOINT REEMPLAZO_LLAVE");
    try {
        MoverReferencias(base, transaccion, viejo, nuevo, llave, tabla, pasos);
        // The caller's own writes run once the old row is deleted, in the same transaction; a
        // db::Error from them undoes the whole replacement.
        if (pasos.escriturasPropias)
            pasos.escriturasPropias(transaccion);
        orden("RELEASE SAVEPOINT REEMPLAZO_LLAVE");
        return {TReemplazoLlave::Estado::Reemplazada, {}};
    } catch (const db::Error& e) {
        orden("ROLLBACK TO SAVEPOINT REEMPLAZO_LLAVE");
        return {TReemplazoLlave::Estado::Rechazada, e.message()};
    }
}

TReemplazoLlave ReemplazarLlaveEn(db::Attachment& base, db::Isolation aislamiento, const QVariant& viejo,
                                  const QVariant& nuevo, const QString& llave, const QString& tabla,
                                  const TPasosReemplazo& pasos) {
    // Replacing a key by itself would point every reference at the row and then delete it.
    if (viejo.toString().trimmed() == nuevo.toString().trimmed())
        return {TReemplazoLlave::Estado::MismaLlave, {}};
    try {
        db::Transaction tr(base, aislamiento);
        MoverReferencias(base, tr, viejo, nuevo, llave, tabla, pasos);
        if (pasos.escriturasPropias)
            pasos.escriturasPropias(tr);
        // The commit is inside the try, so one refused by the database is also answered as
        // Rechazada.
        tr.commit();
        return {TReemplazoLlave::Estado::Reemplazada, {}};
    } catch (const db::Error& e) {
        return {TReemplazoLlave::Estado::Rechazada, e.message()}; // the transaction rolled back
    }
}
