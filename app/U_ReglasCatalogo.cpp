/*
 * Applies one set of record rules to a catalogue dataset, driven by a configuration instead of by
 * code for each table. The constructor hooks the rules to the dataset's events, so a save or
 * delete started from anywhere passes through them: checks before, audit row after. A check stops
 * the operation by throwing data::Abort, having shown its own message where it has one. Derived
 * catalogues add checks through the virtual methods, and TReglasInstaladas keeps one set for each
 * dataset.
 */
#include "app/U_ReglasCatalogo.h"

#include "app/U_ContextoReglas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

namespace {

void Mostrar(interaction::MessageKind tipo, const QString& texto) {
    interaction::service().ask(tipo, texto, interaction::Button::Ok, interaction::Button::Ok);
}

} // namespace

TConfigCatalogo ConfigCodigoNombre(const QString& tabla, const QString& campoCodigo, const QString& campoNombre,
                                   const QString& cajaNombre, const QString& derechos) {
    TConfigCatalogo c;
    c.tabla = tabla;
    c.campoCodigo = campoCodigo;
    c.campoNombre = campoNombre;
    c.cajaNombre = cajaNombre;
    // The digit is appended as text: rights "31" give "311", "312" and "314".
    c.permisoInsertar = derechos + u'1';
    c.permisoEditar = derechos + u'2';
    c.permisoBorrar = derechos + u'4';
    return c;
}

// The handlers are assigned, so a second set of rules on the same dataset would take over from the
// first. They hold this object's address, so it must live as long as the dataset can raise events.
// Virtual checks run only when an event fires, by which time the derived part exists.
TReglasCatalogo::TReglasCatalogo(TConfigCatalogo config, data::ClientDataSet& dataset, TContextoReglas& contexto)
    : m_config(std::move(config)), m_dataset(dataset), m_contexto(contexto) {
    m_dataset.on.onNewRecord = [this](data::ClientDataSet&) { NuevoRegistro(); };
    m_dataset.on.beforePost = [this](data::ClientDataSet&) { AntesDeGrabar(); };
    // Relies on m_insertando, set before the post, to tell which audit text applies.
    m_dataset.on.afterPost = [this](data::ClientDataSet&) {
        if (m_insertando)
            m_contexto.GrabarLog(m_config.permisoInsertar, m_config.insertado + Referencia());
        else
            m_contexto.GrabarLog(m_config.permisoEditar, m_config.editado + Referencia());
    };
    if (m_config.comprobarAlEditar) {
        m_dataset.on.beforeInsert = [this](data::ClientDataSet&) { AntesDeAccion(Accion::Insertar); };
        m_dataset.on.beforeEdit = [this](data::ClientDataSet&) { AntesDeAccion(Accion::Editar); };
    }
    m_dataset.on.beforeDelete = [this](data::ClientDataSet&) { AntesDeBorrar(); };
    m_dataset.on.afterDelete = [this](data::ClientDataSet&) {
        m_contexto.GrabarLog(m_config.permisoBorrar, m_config.borrado + m_codigoBorrado);
    };
    // A refused delete shows at most its own message and leaves the refresh flag as it came. Every
    // other refused change takes the second path, where the database's text, if wanted, is shown
    // before the configured one.
    m_dataset.on.onUpdateError = [this](data::ClientDataSet&, data::UpdateError& e) {
        if (e.change == data::Change::Delete) {
            if (!m_config.borradoRechazado.isEmpty())
                Mostrar(m_config.tipoBorradoRechazado, m_config.borradoRechazado);
            return;
        }
        if (m_config.advertenciaBase && !e.message.isEmpty())
            interaction::service().warning(QStringLiteral("advertencia:") + e.message);
        Mostrar(m_config.tipoEdicionRechazada, m_config.edicionRechazada);
        e.refresh = m_config.refrescarEdicion;
    };
}

void TReglasCatalogo::Abrir() {
    Reabrir(m_config.condicionInicial, {});
}

// The code travels as a bound parameter, so quotes in it need no escaping.
void TReglasCatalogo::AbrirCodigo(const QString& codigo) {
    Reabrir(Columna(m_config.campoCodigo) + QStringLiteral(" = ?"), {codigo});
}

QString TReglasCatalogo::Columna(const QString& campo) const {
    return m_config.alias.isEmpty() ? campo : m_config.alias + u'.' + campo;
}

// The table, the statement and its code column come from the catalogue's fixed configuration.
void TReglasCatalogo::Reabrir(const QString& condicion, const QVariantList& valores) {
    QString sql;
    // A configured statement already ends in a condition and is extended with "and", while the
    // plain one needs its own WHERE. For table T and code field C, opening code "05" runs SELECT *
    // FROM T WHERE C = ? ORDER BY C with "05" bound.
    if (m_config.consulta.isEmpty())
        sql = QStringLiteral("SELECT * FROM ") + m_config.tabla +
              (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion);
    else
        sql = m_config.consulta + (condicion.isEmpty() ? QString() : QStringLiteral(" and ") + condicion);
    m_dataset.close();
    m_dataset.setCommandText(sql + QStringLiteral(" ORDER BY ") + Columna(m_config.campoCodigo), valores);
    m_dataset.open();
}

QString TReglasCatalogo::Codigo() const {
    return m_dataset.value(m_config.campoCodigo).toString();
}

QString TReglasCatalogo::CodigoAuditoria() const {
    return m_config.campoAuditoria.isEmpty() ? Codigo() : m_dataset.value(m_config.campoAuditoria).toString();
}

bool TReglasCatalogo::EsSistema(const data::ClientDataSet& dataset, const QString& campoCodigo) {
    return EsSistema(dataset, campoCodigo, {QStringLiteral("00")});
}

// A closed or empty dataset has no system row, and this is tested before the value is read. Only
// the row's code is trimmed, so the listed codes must carry no blanks: "00 " matches "00", but "0"
// does not.
bool TReglasCatalogo::EsSistema(const data::ClientDataSet& dataset, const QString& campoCodigo,
                                const QStringList& sistemas) {
    return dataset.isActive() && !dataset.isEmpty() &&
           sistemas.contains(dataset.value(campoCodigo).toString().trimmed());
}

bool TReglasCatalogo::EsSistema() const {
    return EsSistema(m_dataset, m_config.campoCodigo, m_config.sistemas);
}

void TReglasCatalogo::AntesDeAccion(Accion accion) const {
    AntesDeAccion(m_config, accion, m_dataset, m_contexto);
}

// The system row is tested before the right, so holding the right does not lift the protection.
// Inserting is never stopped by the system row, and editing only when the configuration says so.
// An empty message turns the protection off altogether.
void TReglasCatalogo::AntesDeAccion(const TConfigCatalogo& config, Accion accion, const data::ClientDataSet& dataset,
                                    const TContextoReglas& contexto) {
    const bool protegida = accion == Accion::Borrar || (accion == Accion::Editar && config.sistemaNoEditable);
    if (protegida && !config.sistema.isEmpty() && EsSistema(dataset, config.campoCodigo, config.sistemas)) {
        interaction::service().information(config.sistema);
        throw data::Abort();
    }
    // Otra yields an empty right and so passes unchecked. The mixed choice produces a temporary
    // string, which the const reference keeps alive to the end of the method.
    const QString& permiso = accion == Accion::Insertar ? config.permisoInsertar
                             : accion == Accion::Editar ? config.permisoEditar
                             : accion == Accion::Borrar ? config.permisoBorrar
                                                        : QString();
    if (!permiso.isEmpty() && !contexto.TienePermiso(permiso))
        throw data::Abort();
}

bool TReglasCatalogo::PuedeAbrirMenu() const {
    return m_config.permisoMenu.isEmpty() || m_contexto.TienePermiso(m_config.permisoMenu);
}

// Runs as the new row is created, so the user can still change these values before saving.
void TReglasCatalogo::NuevoRegistro() {
    for (auto it = m_config.valoresNuevos.cbegin(); it != m_config.valoresNuevos.cend(); ++it)
        m_dataset.setValue(it.key(), it.value());
}

void TReglasCatalogo::Enfocar(const QString& caja) const {
    if (m_vista && !caja.isEmpty())
        m_vista->focus(caja);
}

// The focus moves after the warning is answered, and the exception then keeps the caller from
// going on with the save.
void TReglasCatalogo::Rechazar(const QString& mensaje, const QString& caja) const {
    interaction::service().warning(mensaje);
    Enfocar(caja);
    throw data::Abort();
}

// The required fields come first, code before name, and a value of blanks counts as missing. The
// first failure ends the checks, so ValidarGrabar can count on the required fields being filled.
void TReglasCatalogo::AntesDeGrabar() {
    if (!m_config.faltaCodigo.isEmpty() && Codigo().trimmed().isEmpty())
        Rechazar(m_config.faltaCodigo, m_config.cajaCodigo);
    if (!m_config.faltaNombre.isEmpty() && m_dataset.value(m_config.campoNombre).toString().trimmed().isEmpty())
        Rechazar(m_config.faltaNombre, m_config.cajaNombre);
    ValidarGrabar();
    // Recorded now because the dataset has left the insert state by the time the post is over.
    m_insertando = m_dataset.state() == data::State::Insert;
    if (!m_insertando || !m_config.insertaGenerico)
        return; // applied by the dataset's own post
    // Read before the insert, so the audit text does not depend on where the dataset stands
    // afterwards.
    const QString codigo = Referencia();
    const bool insertado = m_config.consulta.isEmpty()
                               ? m_contexto.InsertarDesdeDataset(m_dataset, 1)
                               : m_contexto.InsertarDesdeDatasetFiltro(m_dataset, m_config.alias, m_config.consulta, 1);
    // A failed insert writes no audit row and returns the user to the code box.
    if (!insertado) {
        Enfocar(m_config.cajaCodigo);
        throw data::Abort();
    }
    m_contexto.GrabarLog(m_config.permisoInsertar, m_config.insertado + codigo);
}

// The user is asked first, so ValidarBorrar runs only for a delete that was confirmed.
void TReglasCatalogo::AntesDeBorrar() {
    if (!interaction::service().confirm(m_config.confirmarBorrado, m_config.porDefectoBorrado))
        throw data::Abort();
    ValidarBorrar();
    // Kept here because the row is gone when the audit row is written after the delete.
    m_codigoBorrado = m_config.recortarBorrado ? Referencia().trimmed() : Referencia();
}

// Datasets are matched by address, so `crear` must build rules for this same dataset or the next
// call would not find them. The returned reference stays valid as the list grows, because the
// vector moves only the pointers.
TReglasCatalogo& TReglasInstaladas::De(const data::ClientDataSet& dataset,
                                       const std::function<std::unique_ptr<TReglasCatalogo>()>& crear) {
    for (const auto& r : m_reglas)
        if (&r->DataSet() == &dataset)
            return *r;
    return *m_reglas.emplace_back(crear());
}
