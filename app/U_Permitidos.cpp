/*
 * Keeps the list of item groups or warehouses a user may work with, one set of rules serving both
 * through a Config of texts, tables and queries. The constructor defines the dataset's fields and
 * hooks its events. From then on the dataset drives the code: a post resolves the typed code to an
 * id, and calculated fields turn ids back into code and name. Inserts go straight to the database
 * and the dataset is then reloaded. Refusals show a message, return the focus to the code box and
 * throw data::Abort.
 */
#include "app/U_Permitidos.h"

#include "app/U_ContextoReglas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

// Everything that differs between the permitted groups and the permitted warehouses.
struct TReglasPermitidos::Config {
    QString tabla, idCampo, caja;
    QString codCampo, nomCampo; // calculated code and name of the group or warehouse
    int codTamano, nomTamano;
    QString consulta;  // code and name by id
    QString porCodigo; // id (and warehouse flag) by code
    QString faltaCodigo, codigoInvalido, noBodega;
    QString insertado, grabado, confirmar, borrado, conMovimiento;
    QString opInsertar, opGrabar, opBorrar;
    bool reabrir;            // after an insert: reopen on the user's rows and refresh the labels
    bool usuarioEnAuditoria; // the edit's audit row names the user
};

static const TReglasPermitidos::Config& ConfigDe(TReglasPermitidos::Tipo tipo);

// The handlers capture this object and the parameters are kept by reference, so the rules, the
// window structure and the context must all exist for as long as the dataset can raise events.
TReglasPermitidos::TReglasPermitidos(Tipo tipo, data::ClientDataSet& dataset, TContextoReglas& contexto,
                                     TVentanaPermitidos& ventana)
    : m_config(ConfigDe(tipo)), m_dataset(dataset), m_contexto(contexto), m_ventana(ventana) {
    const Config& c = m_config;
    m_dataset.clearFields();
    m_dataset.addField({.name = QStringLiteral("USUID"), .kind = data::FieldKind::Integer});
    m_dataset.addField({.name = c.idCampo, .kind = data::FieldKind::Integer});
    // These three are Calculated fields: Calcular fills them from other tables. The code and name
    // widths come from the Config, for instance 11 and 40 for groups against 20 and 60 for
    // warehouses.
    for (const auto& [nombre, tamano] : {std::pair{QStringLiteral("NOMUSUARIO"), 10},
                                         std::pair{c.codCampo, c.codTamano}, std::pair{c.nomCampo, c.nomTamano}})
        m_dataset.addField(
            {.name = nombre, .kind = data::FieldKind::Text, .size = tamano, .role = data::FieldRole::Calculated});

    m_dataset.on.beforePost = [this](data::ClientDataSet&) { AntesDeGrabar(); };
    m_dataset.on.afterPost = [this](data::ClientDataSet& ds) {
        QString texto = m_config.grabado + ds.value(m_config.codCampo).toString();
        if (m_config.usuarioEnAuditoria)
            texto += QStringLiteral(" USUARIO ") + ds.value(u"NOMUSUARIO").toString();
        m_contexto.GrabarLog(m_config.opGrabar, texto);
    };
    m_dataset.on.beforeDelete = [this](data::ClientDataSet& ds) {
        // Declining throws Abort before the deletion takes place, so the row stays.
        if (!interaction::service().confirm(m_config.confirmar, interaction::Button::No)) {
            m_ventana.Vista->focus(m_config.caja);
            throw data::Abort();
        }
        // The code is saved now because once the row is gone the dataset can no longer supply it
        // for the audit text in afterDelete.
        m_codigoBorrado = ds.value(m_config.codCampo).toString().trimmed();
    };
    m_dataset.on.afterDelete = [this](data::ClientDataSet&) {
        m_contexto.GrabarLog(m_config.opBorrar, m_config.borrado + m_codigoBorrado);
    };
    m_dataset.on.onUpdateError = [this](data::ClientDataSet&, data::UpdateError& e) {
        // The message is chosen by the kind of change and not by the database's error: a failed
        // delete is reported as a row in use, and other failures as data that were modified.
        if (e.change == data::Change::Delete)
            interaction::service().warning(m_config.conMovimiento);
        else
            interaction::service().warning(data::kDatosModificados.toString());
    };
    m_dataset.on.onCalcFields = [this](data::ClientDataSet&) { Calcular(); };
}

// UsuarioId is read at each call, so after the window switches user the rows change only when this
// runs again. The table name is joined into the text because a parameter can't stand for it; the
// user id is bound.
void TReglasPermitidos::Abrir() {
    m_dataset.close();
    m_dataset.setCommandText(QStringLiteral("SELECT * FROM ") + m_config.tabla + QStringLiteral(" WHERE USUID = ?"),
                             {m_ventana.UsuarioId});
    m_dataset.open();
}

QString TReglasPermitidos::CodigoEscrito() const {
    return m_ventana.Vista->text(m_config.caja).trimmed();
}

// Leaves by exception and never returns. AntesDeGrabar relies on that: it has no return after its
// refusals and goes on to read the query row.
void TReglasPermitidos::Rechazar(const QString& mensaje) const {
    interaction::service().warning(mensaje);
    m_ventana.Vista->focus(m_config.caja);
    throw data::Abort();
}

// Runs before each post. It checks the typed code, writes the ids into the record and, for a new
// row, does the insert itself. An edit leaves after the ids are set and is stored by the dataset's
// own post.
void TReglasPermitidos::AntesDeGrabar() {
    const Config& c = m_config;
    db::Attachment& base = m_dataset.attachment();
    m_dataset.setValue(u"USUID", m_ventana.UsuarioId.toLongLong());
    const QString codigo = CodigoEscrito();
    if (codigo.isEmpty())
        Rechazar(c.faltaCodigo);
    db::Statement q(base, c.porCodigo);
    q.bind(codigo);
    q.execute();
    if (!q.next())
        Rechazar(c.codigoInvalido);
    const qint64 id = q.asInt64(0);
    // The group query returns one column, so groups pass without a flag test. The warehouse query
    // adds BODEGA, which must be "S" once trimmed.
    const bool esBodega = q.columnCount() < 2 || q.asString(1).trimmed() == u"S";
    q.close();
    if (!esBodega)
        Rechazar(c.noBodega);
    m_dataset.setValue(c.idCampo, id);
    if (m_dataset.state() != data::State::Insert)
        return;

    try {
        // Writing the row here lets a duplicate be told apart from other database errors, which
        // show their own text. Either way Abort is thrown before the cancel below, so the entry
        // being typed is not discarded.
        base.execute(QStringLiteral("INSERT INTO ") + c.tabla + QStringLiteral(" (USUID, ") + c.idCampo +
                         QStringLiteral(") VALUES (?, ?)"),
                     {m_ventana.UsuarioId.toLongLong(), id});
    } catch (const db::Error& e) {
        interaction::service().error(e.isUniqueViolation() ? QStringLiteral("Advertencia al Insertar.  Registro ya "
                                                                            "Existente.")
                                                           : e.message());
        m_ventana.Vista->focus(c.caja);
        throw data::Abort();
    }
    // The row is stored: the dataset drops its own copy and shows the stored one.
    m_dataset.cancel();
    // Both branches bring in the row just inserted: warehouses run the user's query afresh, groups
    // refresh the open dataset.
    if (c.reabrir)
        Abrir();
    else
        m_dataset.refresh();
    m_dataset.last();
    // The label refresh is optional: an empty function is skipped, since calling one would throw.
    if (c.reabrir && m_ventana.Actualizalockup)
        m_ventana.Actualizalockup();
    // Uses the code read from the box at the start, because the dataset has been reloaded and
    // moved since then.
    m_contexto.GrabarLog(c.opInsertar, c.insertado + codigo);
}

// Fills the code, name and user name of one row with two queries. A row whose id is still null,
// such as a new one, is left without them, and so is an id that has no match in its table.
void TReglasPermitidos::Calcular() {
    const QVariant id = m_dataset.value(m_config.idCampo);
    if (id.isNull())
        return;
    db::Attachment& base = m_dataset.attachment();
    db::Statement q(base, m_config.consulta);
    q.bind(id);
    q.execute();
    if (!q.next())
        return;
    // Both values are copied out before the query is closed.
    const QString codigo = q.asString(0), nombre = q.asString(1);
    q.close();
    // The name is looked up for the window's user and not from the row's USUID; the two agree
    // because Abrir filters on that user.
    m_dataset.setValue(u"NOMUSUARIO", base.scalar(QStringLiteral("SELECT NOMBRE FROM USUARIOS WHERE USUID = ?"),
                                                  {m_ventana.UsuarioId}));
    m_dataset.setValue(m_config.codCampo, codigo);
    m_dataset.setValue(m_config.nomCampo, nombre);
}

static const TReglasPermitidos::Config& ConfigDe(TReglasPermitidos::Tipo tipo) {
    // Function statics last until the program ends, so the reference each rules object keeps in
    // m_config stays valid.
    static const TReglasPermitidos::Config grupos{
        .tabla = QStringLiteral("GRUPMATPERMITIDOS"),
        .idCampo = QStringLiteral("GRUPMATID"),
        .caja = QStringLiteral("EdGrupoPermitido"),
        .codCampo = QStringLiteral("CODGRUPO"),
        .nomCampo = QStringLiteral("NOMGRUPO"),
        .codTamano = 11,
        .nomTamano = 40,
        .consulta = QStringLiteral("SELECT CODIGO, DESCRIP FROM GRUPMAT WHERE GRUPMATID = ?"),
        .porCodigo = QStringLiteral("SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = ?"),
        .faltaCodigo = QStringLiteral("Debe asignar el Código del Grupo de artículos"),
        .codigoInvalido = QStringLiteral("Código del Grupo de artículos invalido"),
        .noBodega = {},
        .insertado = QStringLiteral("Insertar Grupo permitido. No. "),
        .grabado = QStringLiteral("Grabar Grupo permitido No. "),
        .confirmar = QStringLiteral("Eliminar Grupo Permitido"),
        .borrado = QStringLiteral("Borrar Grupo permitido No. "),
        .conMovimiento = QStringLiteral("Grupo tiene movimiento. No se puede Eliminar!!!"),
        .opInsertar = QStringLiteral("161"),
        .opGrabar = QStringLiteral("093"),
        .opBorrar = QStringLiteral("094"),
        .reabrir = false,
        .usuarioEnAuditoria = false,
    };
    // The ids here come from SERVICIO, where a service counts as a warehouse only by its BODEGA
    // flag. That is why this set has a second query column and a noBodega message, which the
    // groups leave empty.
    static const TReglasPermitidos::Config bodegas{
        .tabla = QStringLiteral("SERVPERMITIDOS"),
        .idCampo = QStringLiteral("SERVICIOID"),
        .caja = QStringLiteral("EdServicio"),
        .codCampo = QStringLiteral("CODSERVICIO"),
        .nomCampo = QStringLiteral("NOMSERVICIO"),
        .codTamano = 20,
        .nomTamano = 60,
        .consulta = QStringLiteral("SELECT CODSERVI, NOMSERVI FROM SERVICIO WHERE SERVICIOID = ?"),
        .porCodigo = QStringLiteral("SELECT SERVICIOID, BODEGA FROM SERVICIO WHERE CODSERVI = ?"),
        .faltaCodigo = QStringLiteral("Debe Asignar el Código de la Bodega"),
        .codigoInvalido = QStringLiteral("Código de la Bodega Invalido"),
        .noBodega = QStringLiteral("El Servicio Seleccionado No es Bodega"),
        .insertado = QStringLiteral("Insertar Servicio Bodega Permitido. No. "),
        .grabado = QStringLiteral("Grabar Servicio Bodega Permitido No. "),
        .confirmar = QStringLiteral("Eliminar Servicio Bodega Permitido"),
        .borrado = QStringLiteral("Borrar Servicio Bodega Permitido No. "),
        .conMovimiento = QStringLiteral("Servicio Bodega Tiene Movimientos. No se puede Eliminar!!!"),
        .opInsertar = {},
        .opGrabar = {},
        .opBorrar = {},
        .reabrir = true,
        .usuarioEnAuditoria = true,
    };
    return tipo == TReglasPermitidos::Tipo::Grupos ? grupos : bodegas;
}
