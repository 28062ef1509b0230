// The asset coding of purchase lines and the components of the coded assets: proposals, saves,
// deletions, searches and copies.
#include "purchases/U_CodificacionCompras.h"

#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

#include <QHash>

namespace {

// The right of changing a purchase, asked before every change of its coding and costs.
const QString kPermisoCod = QStringLiteral("342");
const QString kAsentadaCod = QStringLiteral("Compra asentada no se puede modificar");

// Boxes of the coding and component windows the rules read and focus.
const QString kCodigoCod = QStringLiteral("DBcodigoact");
const QString kResponsableCod = QStringLiteral("Edcodres");
const QString kNomResponsableCod = QStringLiteral("lblnomrespon");
const QString kServicioCod = QStringLiteral("Edservicio");
const QString kNomServicioCod = QStringLiteral("lblservicio");
const QString kUbicacionCod = QStringLiteral("EdUbica");
const QString kAreaCod = QStringLiteral("edAreaAdm");
const QString kNomAreaCod = QStringLiteral("LbAreaAdm");
const QString kPrincipalCod = QStringLiteral("EdArticuloPrincipal");
const QString kEstadoCod = QStringLiteral("ComboEstado");
const QString kDepreciacionCod = QStringLiteral("CMBDEPRE");
const QString kHojaVidaCod = QStringLiteral("cmbTipoHV");

// A coded row's pending purchase, for the codes other purchases hold.
const QString kPendientesCod = QStringLiteral(
    "SELECT a.CODIGOACTIV FROM DEKARDEXACT a JOIN DEKARDEX d ON d.DEKARDEXID = a.DEKARDEXID JOIN KARDEX k ON "
    "k.KARDEXID = d.KARDEXID WHERE k.FECASENTAD IS NULL AND a.DEKARDEXACTID IS DISTINCT FROM ? AND ");

// What a copy carries of a coded row and of each of its components.
constexpr const char* kCopiaActivoCod[] = {
    "DEKARDEXID", "SERIAL",    "MARCA",           "MODELO",         "TADQUISICION", "DESCRIP",   "VUTIL",
    "ESTADO",     "TERID",     "CODDEPARTAMENTO", "CODMUNICIPIO",   "CEDULA",       "AREA",      "MATRICULA",
    "CODNOTARIA", "ESCRITURA", "CODIDENTIF",      "UBICACIONID",    "DESMAT",       "CODBARRAS", "SERVICIOID",
    "AREADID",    "VUTILNIIF", "SALVAMENTO",      "SALVAMENTONIIF", "TIPOHOJAVIDA", "TGARANTIA"};
// CODIGOCOMP is copied unchanged, because component codes need to be unique only within their
// coded asset and each copy is a new asset. The key and DEKARDEXACTID are left out: the insert
// supplies the new parent itself.
constexpr const char* kCopiaComponenteCod[] = {
    "CODIGOCOMP", "SERIAL",          "DESMAT",       "MARCA",          "MODELO", "ESTADO",
    "DESCRIP",    "CODDEPARTAMENTO", "CODMUNICIPIO", "CEDULA",         "AREA",   "MATRICULA",
    "CODNOTARIA", "ESCRITURA",       "CODIDENTIF",   "CODBARRAS",      "VUTIL",  "VUTILNIIF",
    "SALVAMENTO", "SALVAMENTONIIF",  "TGARANTIA",    "PORCENTAJEVALOR"};
// What a new component takes from the previous one (or from its coded asset).
constexpr const char* kCopiaNuevoComponenteCod[] = {"MARCA", "MODELO",    "DESMAT",   "DESCRIP",
                                                    "VUTIL", "VUTILNIIF", "TGARANTIA"};

// Joins the names in array order, so MARCA and MODELO give "MARCA, MODELO". The copies use the
// same list to read and to insert, which keeps values and columns aligned by position.
QString ListaCod(const char* const* campos, std::size_t n, const char* prefijo = "") {
    QStringList l;
    for (std::size_t i = 0; i < n; ++i)
        l << QString::fromLatin1(prefijo) + QString::fromLatin1(campos[i]);
    return l.join(QStringLiteral(", "));
}

// One parameter mark per column: 3 gives "?, ?, ?". The count must come from the same array as the
// column list, or the INSERT would not match its values.
QString MarcasCod(std::size_t n) {
    return QStringList(static_cast<qsizetype>(n), QStringLiteral("?")).join(QStringLiteral(", "));
}

// The first column of every row the statement gives, trimmed.
QStringList ColumnaCod(db::Attachment& base, const QString& sql, const QVariantList& valores) {
    QStringList filas;
    db::Transaction t(base);
    db::Statement q(base, sql);
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores.at(i));
    q.execute(t);
    while (q.next())
        filas << q.asString(0).trimmed();
    return filas;
}

// Null becomes an empty string, so callers can test for a missing value and a blank one with
// isEmpty.
QString TextoCod(const QVariant& v) {
    return v.toString().trimmed();
}

// The text before a code's trailing digits.
QString PrefijoCod(const QString& codigo) {
    // Walks back from the end while it meets digits: "ACT0099" gives "ACT", and "A1B20" gives
    // "A1B". A code made only of digits gives an empty prefix, and STARTING WITH an empty text
    // then matches every code.
    qsizetype i = codigo.size();
    while (i > 0 && codigo[i - 1].isDigit())
        --i;
    return codigo.left(i);
}

// The code of the condition chosen by its name (or given by its code); "B" for any other text.
QString EstadoCod(const QString& texto) {
    // The comparison is exact and case-sensitive: "Malo" and "M" both give "M", while "malo" falls
    // through to "B".
    for (const TEstadoActivo& e : EstadosActivo())
        if (texto == e.nombre || texto == e.codigo)
            return e.codigo;
    return QStringLiteral("B");
}

// Any text other than the two named methods, an empty box included, gives "1".
QString DepreciacionCod(const QString& texto) {
    return texto == u"Por Horas de Trabajo"                           ? QStringLiteral("2")
           : texto == QString::fromUtf8("Por Unidades de Producción") ? QStringLiteral("3")
                                                                      : QStringLiteral("1");
}

} // namespace

const QList<TEstadoActivo>& EstadosActivo() {
    // Built once on first use and kept for the life of the program, so the returned reference
    // stays valid for callers.
    static const QList<TEstadoActivo> lista{{QStringLiteral("Bueno"), QStringLiteral("B")},
                                            {QStringLiteral("Regular"), QStringLiteral("R")},
                                            {QStringLiteral("Malo"), QStringLiteral("M")}};
    return lista;
}

// Steps forward until a code is not in the set. With A01 and A02 taken, a start at A01 ends at
// A03, given that each step adds one. The loop ends only because each step yields a different
// code, and the result is free only as far as the set was loaded for that prefix.
QString TCodigosUsados::Libre(QString codigo) const {
    while (m_codigos.contains(codigo))
        codigo = TCodificacionCompras::SiguienteCodigo(codigo);
    return codigo;
}

TCodificacionCompras::TCodificacionCompras(TGlobalC& global, data::ClientDataSet& compras, data::ClientDataSet& lineas,
                                           std::function<void()> enfocarCompra)
    : TDekardexAct(global.Datos().BDActual), TDekardexActComp(global.Datos().BDActual), m_global(global),
      m_compras(compras), m_lineas(lineas), m_enfocarCompra(std::move(enfocarCompra)) {
    Instalar();
}

// The handlers capture this object, so it must stay at its address while the datasets are in use.
// Inserts and edits go straight to PermitirCambio, whereas the delete handlers call it themselves
// before asking for confirmation.
void TCodificacionCompras::Instalar() {
    auto& a = TDekardexAct.on;
    const auto permitir = [this](data::ClientDataSet&) { PermitirCambio(); };
    a.beforeInsert = permitir;
    a.beforeEdit = permitir;
    a.onNewRecord = [this](data::ClientDataSet& ds) { TDekardexActNewRecord(ds); };
    a.beforePost = [this](data::ClientDataSet& ds) { TDekardexActBeforePost(ds); };
    a.afterPost = [this](data::ClientDataSet& ds) { TDekardexActAfterPost(ds); };
    a.beforeDelete = [this](data::ClientDataSet& ds) { TDekardexActBeforeDelete(ds); };
    a.afterDelete = [this](data::ClientDataSet& ds) { TDekardexActAfterDelete(ds); };
    auto& c = TDekardexActComp.on;
    c.beforeInsert = permitir;
    c.beforeEdit = permitir;
    c.onNewRecord = [this](data::ClientDataSet& ds) { TDekardexActCompNewRecord(ds); };
    c.beforePost = [this](data::ClientDataSet& ds) { TDekardexActCompBeforePost(ds); };
    c.afterPost = [this](data::ClientDataSet& ds) { TDekardexActCompAfterPost(ds); };
    c.beforeDelete = [this](data::ClientDataSet& ds) { TDekardexActCompBeforeDelete(ds); };
    c.afterDelete = [this](data::ClientDataSet& ds) { TDekardexActCompAfterDelete(ds); };
    // A change refused when applied: the other-user message for an edit, a deletion silently.
    for (data::ClientDataSet* ds : {&TDekardexAct, &TDekardexActComp})
        ds->on.onUpdateError = [](data::ClientDataSet&, data::UpdateError& e) {
            // A refused deletion gets no message here; the warning is for the other kinds of
            // change.
            if (e.change != data::Change::Delete)
                interaction::service().warning(data::kDatosModificados.toString());
        };
}

// Without a view every box reads as empty. Rules that need a box then refuse the save:
// TDekardexActBeforePost, for one, stops at the responsible's box.
QString TCodificacionCompras::Caja(const TVentanaCodificacion& v, const QString& caja) const {
    return v.Vista ? v.Vista->text(caja) : QString();
}

void TCodificacionCompras::PonerCaja(const TVentanaCodificacion& v, const QString& caja, const QString& texto) const {
    if (v.Vista)
        v.Vista->setText(caja, texto);
}

// Never returns: it warns, puts the focus on the box to correct and throws Abort. The callers
// depend on this, since the lines after a call convert ids that were found empty just before it.
void TCodificacionCompras::Rechazar(const TVentanaCodificacion& v, const QString& mensaje, const QString& caja) const {
    interaction::service().warning(mensaje);
    if (v.Vista)
        v.Vista->focus(caja);
    throw data::Abort();
}

// Gives the focus back to the window only when it has both a view and a focus hook, so the rules
// can also run with no window open.
void TCodificacionCompras::Llamar(const TVentanaCodificacion& v) {
    if (v.Vista && v.Enfocar)
        v.Enfocar();
}

QString TCodificacionCompras::SiguienteCodigo(const QString& codigo) {
    return TLib::SiguienteCodigo(codigo);
}

// Compares by number first, so a code numbered 10 beats one numbered 9 although "A9" sorts after
// "A10" as text. Equal numbers are settled by the greater text, which makes the answer independent
// of row order. An empty list gives an empty string, which callers use as the sign that no code
// exists yet.
QString TCodificacionCompras::MayorCodigo(const QStringList& codigos) {
    QString mayor;
    qint64 numero = -1;
    for (const QString& c : codigos) {
        const QString codigo = c.trimmed();
        const qint64 n = TLib::NumeroCodigo(codigo);
        if (n > numero || (n == numero && codigo > mayor)) {
            mayor = codigo;
            numero = n;
        }
    }
    return mayor;
}

// --- The line and its purchase ---

QVariant TCodificacionCompras::KardexDeLinea() const {
    return m_global.Datos().BDActual.scalar(QStringLiteral("SELECT KARDEXID FROM DEKARDEX WHERE DEKARDEXID = ?"),
                                            {m_linea});
}

// A purchase counts as posted as soon as FECASENTAD holds a value. It is read from the database on
// each call, not from the open dataset, so a posting made elsewhere since the window was opened
// can be noticed.
bool TCodificacionCompras::CompraAsentada(const QVariant& kardexId) const {
    return !m_global.Datos()
                .BDActual.scalar(QStringLiteral("SELECT FECASENTAD FROM KARDEX WHERE KARDEXID = ?"), {kardexId})
                .isNull();
}

bool TCodificacionCompras::LineaAsentada() const {
    return CompraAsentada(KardexDeLinea());
}

// The kind of goods comes from the article of the current line, so m_linea must be set first.
QString TCodificacionCompras::TipoBien() const {
    return TextoCod(m_global.Datos().BDActual.scalar(
        QStringLiteral(
            "SELECT m.TIPOBIEN FROM DEKARDEX d JOIN MATERIALCOM m ON m.MATID = d.MATID WHERE d.DEKARDEXID = ?"),
        {m_linea}));
}

QString TCodificacionCompras::NumeroCompra() const {
    return TextoCod(m_global.Datos().BDActual.scalar(QStringLiteral("SELECT NUMERO FROM KARDEX WHERE KARDEXID = ?"),
                                                     {KardexDeLinea()}));
}

// Aborts without a message when no line is set, its purchase is posted or the user lacks the
// right. The null test comes first and spares the database queries. Windows that want to explain a
// refusal must check beforehand, as CodificarActivos does for a posted purchase.
void TCodificacionCompras::PermitirCambio() const {
    if (m_linea.isNull() || LineaAsentada() || !m_global.TienePermiso(kPermisoCod))
        throw data::Abort();
}

// BuscarCampo takes the value to look for, the table, the field wanted and the field to search by,
// in that order. This wrapper keeps that order for names found by code.
QString TCodificacionCompras::Nombre(const char* tabla, const char* nombre, const char* codigo,
                                     const QString& valor) const {
    return m_global
        .BuscarCampo(valor.trimmed(), QString::fromLatin1(tabla), QString::fromLatin1(nombre),
                     QString::fromLatin1(codigo))
        .trimmed();
}

QString TCodificacionCompras::ResponsableDeServicio(const QString& codServi) const {
    return TextoCod(m_global.Datos().BDActual.scalar(
        QStringLiteral("SELECT t.NIT FROM SERVICIO s JOIN TERCEROS t ON t.TERID = s.TERID WHERE s.CODSERVI = ?"),
        {codServi.trimmed()}));
}

// --- Opening from the invoice window ---

void TCodificacionCompras::CodificarActivos() {
    const data::ClientDataSet& lineas = m_lineas;
    // An inactive or empty purchase dataset gives a null id, which ends the command before the
    // focus hook at the end is reached.
    const QVariant kardexId = m_compras.isActive() && !m_compras.isEmpty() ? m_compras.value(u"KARDEXID") : QVariant();
    if (kardexId.isNull())
        return;
    if (CompraAsentada(kardexId)) {
        interaction::service().warning(kAsentadaCod);
    } else if (lineas.isActive() && !lineas.isEmpty() && !lineas.value(u"DEKARDEXID").isNull()) {
        // The rows are opened before the window's title is built, because NumeroCompra finds the
        // purchase through m_linea, which AbrirActivos sets.
        AbrirActivos(lineas.value(u"DEKARDEXID"));
        interaction::service().showModal(
            QStringLiteral("TDekardexAct"),
            QVariantMap{{QStringLiteral("titulo"), QVariant(QString(QStringLiteral("Compra:") + NumeroCompra()))}});
    }
    // The focus returns to the purchase after the modal window, after the posted warning and also
    // when there was no line to code.
    if (m_enfocarCompra)
        m_enfocarCompra();
}

// Needs a current purchase but no line, and hands the purchase id to the dialog. The focus hook
// runs once the modal dialog is closed.
void TCodificacionCompras::DistribuirCostosAdicionales() {
    const QVariant kardexId = m_compras.isActive() && !m_compras.isEmpty() ? m_compras.value(u"KARDEXID") : QVariant();
    if (kardexId.isNull())
        return;
    interaction::service().showModal(QStringLiteral("TDistriCostosAd"), {{QStringLiteral("kardexId"), kardexId}});
    if (m_enfocarCompra)
        m_enfocarCompra();
}

// Sets the line together with its article code and description, which new rows and code proposals
// start from. If the query finds nothing, both texts are emptied so that those of the previous
// line do not linger.
void TCodificacionCompras::LeerLinea(const QVariant& dekardexId) {
    m_linea = dekardexId;
    db::Attachment& base = m_global.Datos().BDActual;
    db::Statement q(base, QStringLiteral("SELECT m.CODIGO, m.DESCRIP FROM DEKARDEX d JOIN MATERIALCOM m ON m.MATID = "
                                         "d.MATID WHERE d.DEKARDEXID = ?"));
    q.bind(dekardexId);
    q.execute();
    const bool hay = q.next();
    m_articulo = hay ? q.asString(0).trimmed() : QString();
    m_descripcion = hay ? q.asString(1).trimmed() : QString();
    q.close();
}

void TCodificacionCompras::AbrirActivos(const QVariant& dekardexId) {
    // The line is set before the dataset opens, since the permission check and new rows work on
    // m_linea rather than on the dataset's parameter.
    LeerLinea(dekardexId);
    TDekardexAct.close();
    TDekardexAct.setCommandText(QStringLiteral("SELECT * FROM DEKARDEXACT WHERE DEKARDEXID = ? ORDER BY CODIGOACTIV"),
                                {dekardexId});
    TDekardexAct.open();
}

void TCodificacionCompras::AbrirComponentes(const QVariant& dekardexActId) {
    // Remembered for the component handlers: new rows, the uniqueness check and searches all use
    // m_activo as their parent.
    m_activo = dekardexActId;
    // The line of the coded asset, whose purchase and article the components follow.
    const QVariant linea = m_global.Datos().BDActual.scalar(
        QStringLiteral("SELECT DEKARDEXID FROM DEKARDEXACT WHERE DEKARDEXACTID = ?"), {dekardexActId});
    // Re-reads the line only if the asset belongs to another one. This keeps PermitirCambio and
    // NumeroCompra looking at the purchase of the asset whose components are shown.
    if (linea != m_linea)
        LeerLinea(linea);
    TDekardexActComp.close();
    TDekardexActComp.setCommandText(
        QStringLiteral("SELECT * FROM DEKARDEXACTCOMP WHERE DEKARDEXACTID = ? ORDER BY CODIGOCOMP"), {dekardexActId});
    TDekardexActComp.open();
}

void TCodificacionCompras::DistribuirComponentes() {
    interaction::Service& ui = interaction::service();
    // The checks run from the purchase down to the row: a posted purchase and an asset marked as a
    // component each get a warning. A row still being inserted or edited, or one without an id, is
    // passed over silently, because components need a saved parent.
    if (LineaAsentada()) {
        ui.warning(kAsentadaCod);
    } else if (TDekardexAct.isActive() && !TDekardexAct.isEmpty()) {
        if (TextoCod(TDekardexAct.value(u"COMPONENTE")) == u"S") {
            ui.warning(QStringLiteral("Articulo marcado como componente, no se puede distribuir"));
        } else if (TDekardexAct.state() == data::State::Browse && !TDekardexAct.value(u"DEKARDEXACTID").isNull()) {
            AbrirComponentes(TDekardexAct.value(u"DEKARDEXACTID"));
            ui.showModal(
                QStringLiteral("TDekardexActComp"),
                QVariantMap{{QStringLiteral("titulo"), QVariant(QString(QStringLiteral("Compra:") + NumeroCompra()))}});
        }
    }
    Llamar(VentanaAct);
}

// --- Codes ---

TCodigosUsados TCodificacionCompras::CodigosEnUso(const QString& codigo, const QVariant& excluido) const {
    // Collects the codes sharing the prefix of the one given, from two sources: assets already in
    // MATERIAL and rows coded on purchases still pending. For "ACT0099" it loads everything
    // starting with "ACT", enough for Libre to step through the following numbers without another
    // query.
    TCodigosUsados usados;
    db::Attachment& base = m_global.Datos().BDActual;
    db::Transaction t(base);
    const QString prefijo = PrefijoCod(codigo);
    db::Statement activos(base, QStringLiteral("SELECT CODIGO FROM MATERIAL WHERE CODIGO STARTING WITH ?"));
    activos.bind(prefijo);
    activos.execute(t);
    while (activos.next())
        usados.insert(activos.asString(0).trimmed());
    // The constant ends in AND, so a condition has to follow it. With a null excluded id, IS
    // DISTINCT FROM is true for every saved row and none is left out; with the row's own id, an
    // edit does not collide with itself.
    db::Statement pendientes(base, kPendientesCod + QStringLiteral("a.CODIGOACTIV STARTING WITH ?"));
    pendientes.bind(excluido, prefijo);
    pendientes.execute(t);
    while (pendientes.next())
        usados.insert(pendientes.asString(0).trimmed());
    return usados;
}

// Looks only at the components of m_activo, so the same component code may appear under different
// assets.
TCodigosUsados TCodificacionCompras::ComponentesEnUso(const QString& codigo, const QVariant& excluido) const {
    TCodigosUsados usados;
    db::Attachment& base = m_global.Datos().BDActual;
    db::Transaction t(base);
    db::Statement q(base, QStringLiteral("SELECT CODIGOCOMP FROM DEKARDEXACTCOMP WHERE DEKARDEXACTID = ? AND "
                                         "DEKARDEXACTCOMPID IS DISTINCT FROM ? AND CODIGOCOMP STARTING WITH ?"));
    q.bind(m_activo, excluido, PrefijoCod(codigo));
    q.execute(t);
    while (q.next())
        usados.insert(q.asString(0).trimmed());
    return usados;
}

std::optional<QString> TCodificacionCompras::ValidarCodigo(const QString& codigo, const TEnUso& enUso,
                                                           const QString& mayores, const QVariant& valor) {
    // An empty or free code is returned as it came. Empty is not refused here; the save handlers
    // reject it later with their own message.
    if (codigo.isEmpty() || !enUso(codigo).contains(codigo))
        return codigo;
    // Answering no gives nullopt, which callers must keep apart from a changed code: both stop the
    // save, but only a changed code is written into the field.
    if (!interaction::service().confirm(QString::fromUtf8("Este Código de Activo Ya Esta Asignado, Desea Que El "
                                                          "Sistema Le Sugiera Código Consecutivo ")))
        return std::nullopt;
    // The suggestion follows the highest code the caller's query finds, not the code typed, so its
    // prefix may differ. The codes in use are therefore loaded again for the suggestion: with "X1"
    // taken and "A08" suggested, the set for "X" would say nothing about "A08".
    const QString siguiente = SiguienteCodigo(MayorCodigo(ColumnaCod(m_global.Datos().BDActual, mayores, {valor})));
    return enUso(siguiente).Libre(siguiente);
}

std::optional<QString> TCodificacionCompras::ValidarCodigoActivo(const QString& articulo, const QString& codigo) {
    // Only a row being edited has a saved version to leave out. In any other state the id stays
    // null and every match counts as taken.
    const QVariant propio =
        TDekardexAct.state() == data::State::Edit ? TDekardexAct.value(u"DEKARDEXACTID") : QVariant();
    return ValidarCodigo(
        codigo, [&](const QString& c) { return CodigosEnUso(c, propio); },
        QStringLiteral("SELECT CODIGO FROM MATERIAL WHERE CODIGO STARTING WITH ?"), articulo);
}

std::optional<QString> TCodificacionCompras::ValidarCodigoComponente(const QString& codigo) {
    const QVariant propio =
        TDekardexActComp.state() == data::State::Edit ? TDekardexActComp.value(u"DEKARDEXACTCOMPID") : QVariant();
    // The highest code is sought among all components of the asset, whatever their prefix, whereas
    // the check for a taken code looks at one prefix at a time.
    return ValidarCodigo(
        codigo, [&](const QString& c) { return ComponentesEnUso(c, propio); },
        QStringLiteral("SELECT CODIGOCOMP FROM DEKARDEXACTCOMP WHERE DEKARDEXACTID = ?"), m_activo);
}

// --- Coded rows ---

void TCodificacionCompras::TDekardexActNewRecord(data::ClientDataSet& ds) {
    // Fills a new row so that successive assets of a line need little typing. The first source is
    // the line's newest row, which gives the next code and five descriptive fields; failing that,
    // the article's highest code on any purchase; failing that, the article's own code and
    // description. Whatever the source, the code passes through Libre before it is proposed.
    db::Attachment& base = m_global.Datos().BDActual;
    db::Transaction t(base);
    ds.setValue(u"DEKARDEXID", m_linea);
    // The line's last row, else the coded row of the article with the highest code.
    db::Statement ultima(base, QStringLiteral("SELECT FIRST 1 CODIGOACTIV, MARCA, MODELO, DESMAT, SERVICIOID, "
                                              "UBICACIONID FROM DEKARDEXACT WHERE DEKARDEXID = ? ORDER BY "
                                              "DEKARDEXACTID DESC"));
    ultima.bind(m_linea);
    ultima.execute(t);
    QString codigo;
    if (ultima.next()) {
        codigo = SiguienteCodigo(ultima.asString(0).trimmed());
        const char* copiados[] = {"MARCA", "MODELO", "DESMAT", "SERVICIOID", "UBICACIONID"};
        // Position 0 of the query is the code, so the copied fields start at 1. The array must
        // keep the order of the SELECT list, or values would land in the wrong fields.
        for (int i = 0; i < 5; ++i)
            ds.setValue(QString::fromLatin1(copiados[i]), ultima.value(i + 1));
        ultima.close();
    } else {
        ultima.close();
        db::Statement articulo(base, QStringLiteral("SELECT a.CODIGOACTIV, a.DESMAT FROM DEKARDEXACT a JOIN DEKARDEX d "
                                                    "ON d.DEKARDEXID = a.DEKARDEXID JOIN MATERIALCOM m ON m.MATID = "
                                                    "d.MATID WHERE m.CODIGO = ?"));
        articulo.bind(m_articulo);
        articulo.execute(t);
        QStringList codigos;
        QHash<QString, QVariant> nombres;
        while (articulo.next()) {
            codigos << articulo.asString(0).trimmed();
            // Keeps each code's description, so that the one proposed belongs to the row with the
            // highest code and not to the last row read.
            nombres.insert(codigos.last(), articulo.value(1));
        }
        const QString mayor = MayorCodigo(codigos);
        codigo = mayor.isEmpty() ? m_articulo : SiguienteCodigo(mayor);
        ds.setValue(u"DESMAT", mayor.isEmpty() ? QVariant(m_descripcion) : nombres.value(mayor));
    }
    ds.setValue(u"CODIGOACTIV", CodigosEnUso(codigo, {}).Libre(codigo));
    // The responsible is never carried over from the previous row. Both the field and its boxes
    // are emptied, because the save takes the responsible from the box and would otherwise accept
    // the last one shown.
    ds.setValue(u"TERID", QVariant());
    ds.setValue(u"DESCRIP", m_descripcion);
    // Applies when the previous row had no location, and also when there was no previous row;
    // location code '00' then serves as the default.
    if (ds.value(u"UBICACIONID").isNull())
        ds.setValue(u"UBICACIONID", base.scalar(QStringLiteral("SELECT FIRST 1 UBICACIONID FROM UBICACION WHERE "
                                                               "CODUBICA = '00' ORDER BY UBICACIONID")));
    PonerCaja(VentanaAct, kResponsableCod, {});
    PonerCaja(VentanaAct, kNomResponsableCod, {});
    // The row holds the service's id while the box shows its code, so the id is turned into a code
    // here; the save turns it back.
    const QString servicio = m_global
                                 .BuscarCampo(TextoCod(ds.value(u"SERVICIOID")), QStringLiteral("SERVICIO"),
                                              QStringLiteral("CODSERVI"), QStringLiteral("SERVICIOID"))
                                 .trimmed();
    PonerCaja(VentanaAct, kServicioCod, servicio);
    PonerCaja(VentanaAct, kNomServicioCod, Nombre("SERVICIO", "NOMSERVI", "CODSERVI", servicio));
    // In the multi-level mode the purchase's area is proposed.
    if (m_global.AreasMultinivel) {
        const QString area = TextoCod(base.scalar(
            QStringLiteral(
                "SELECT a.CODAREAD FROM KARDEX k JOIN AREAD a ON a.AREADID = k.AREADID WHERE k.KARDEXID = ?"),
            {KardexDeLinea()}));
        if (!area.isEmpty()) {
            PonerCaja(VentanaAct, kAreaCod, area);
            PonerCaja(VentanaAct, kNomAreaCod, Nombre("AREAD", "NOMAREAD", "CODAREAD", area));
        }
    }
}

// Turns the window's unbound boxes into the row's ids and codes, stopping at the first one that
// fails. A failure leaves the fields set so far in the pending row, and the next save sets them
// again. An edit continues to the normal post, while a new row is written by Insertar at the end.
void TCodificacionCompras::TDekardexActBeforePost(data::ClientDataSet& ds) {
    const TVentanaCodificacion& v = VentanaAct;
    // The code first: one held elsewhere is replaced by the suggestion, saved by the next save.
    const QString tecleado = TextoCod(ds.value(u"CODIGOACTIV"));
    const std::optional<QString> codigo = ValidarCodigoActivo(m_articulo, tecleado);
    // Any difference stops the save. If the clerk declined a suggestion the typed code stays in
    // the field, so saving again asks the same question until the code is changed.
    if (!codigo || *codigo != tecleado) {
        if (codigo)
            ds.setValue(u"CODIGOACTIV", *codigo);
        if (v.Vista)
            v.Vista->focus(kCodigoCod);
        throw data::Abort();
    }
    const QString nit = Caja(v, kResponsableCod).trimmed();
    if (nit.isEmpty())
        Rechazar(v, QString::fromUtf8("Debe asignar el Código del responsable"), kResponsableCod);
    const QString terId =
        m_global.BuscarCampo(nit, QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"));
    if (terId.isEmpty())
        Rechazar(v, QString::fromUtf8("El Código del Tercero No Existe"), kResponsableCod);
    const struct {
        const QString& caja;
        const char *tabla, *id, *codigo;
    } codigos[] = {{kUbicacionCod, "UBICACION", "UBICACIONID", "CODUBICA"},
                   {kServicioCod, "SERVICIO", "SERVICIOID", "CODSERVI"}};
    for (const auto& c : codigos) {
        const QString texto = Caja(v, c.caja).trimmed();
        if (texto.isEmpty())
            continue;
        const QString id = m_global.BuscarCampo(texto, QString::fromLatin1(c.tabla), QString::fromLatin1(c.id),
                                                QString::fromLatin1(c.codigo));
        // An empty box leaves the field as it was, for example with the location proposed for a
        // new row. A code that is not found sets the id to null without refusing the save.
        ds.setValue(QString::fromLatin1(c.id), id.isEmpty() ? QVariant() : QVariant(id.toInt()));
    }
    ds.setValue(u"ESTADO", EstadoCod(Caja(v, kEstadoCod).trimmed()));
    ds.setValue(u"TERID", terId.toInt());
    ds.setValue(u"TIPODEPRE", DepreciacionCod(Caja(v, kDepreciacionCod)));
    // The area is required only in the multi-level mode. Otherwise AREADID is cleared, even if the
    // row held one before.
    if (m_global.AreasMultinivel) {
        const QString area = Caja(v, kAreaCod).trimmed();
        if (area.isEmpty())
            Rechazar(v, QStringLiteral("Debe asignar el area administrativa"), kAreaCod);
        const QString id =
            m_global.BuscarCampo(area, QStringLiteral("AREAD"), QStringLiteral("AREADID"), QStringLiteral("CODAREAD"));
        if (id.isEmpty())
            Rechazar(v, QStringLiteral("Area administrativa no existe"), kAreaCod);
        ds.setValue(u"AREADID", id.toInt());
    } else {
        ds.setValue(u"AREADID", QVariant());
    }
    // Reached with an empty code because ValidarCodigoActivo lets empty through, so the clerk
    // hears about a missing responsible or area first.
    if (tecleado.isEmpty())
        Rechazar(v, QString::fromUtf8("Debe asignar el Código del Activo"), kCodigoCod);
    ds.setValue(u"TIPOHOJAVIDA",
                Caja(v, kHojaVidaCod) == u"Recurso Tecnologico" ? QVariant(QStringLiteral("RT")) : QVariant());
    // A principal asset belongs only to rows marked "S". For other rows the link is cleared, so
    // removing the mark does not leave an old principal behind. A marked row must name a code
    // present in MATERIAL.
    if (TextoCod(ds.value(u"COMPONENTE")) != u"S") {
        ds.setValue(u"MATIDPRINCIPAL", QVariant());
    } else {
        const QString principal = Caja(v, kPrincipalCod).trimmed();
        if (principal.isEmpty())
            Rechazar(v, QString::fromUtf8("Debe asignar el Código del Activo principal"), kPrincipalCod);
        const QString matId = m_global.BuscarCampo(principal, QStringLiteral("MATERIAL"), QStringLiteral("MATID"),
                                                   QStringLiteral("CODIGO"));
        if (matId.isEmpty())
            Rechazar(v, QString::fromUtf8("Debe asignar un Código del Activo principal valido"), kPrincipalCod);
        ds.setValue(u"MATIDPRINCIPAL", matId.toInt());
    }
    // Must stay last: Insertar ends by throwing, so a rule placed after it would not run for new
    // rows.
    if (ds.state() == data::State::Insert)
        Insertar(ds, v, "CODIGOACTIV");
}

void TCodificacionCompras::Insertar(data::ClientDataSet& ds, const TVentanaCodificacion& v, const char* campoCodigo) {
    const QString campo = QString::fromLatin1(campoCodigo);
    const QString codigo = TextoCod(ds.value(campo));
    // Reopened on the rows of its line or coded asset (the first field after the key).
    if (InsertarDesdeDatasetEn(m_global.Datos().BDActual, ds, 1)) {
        m_global.GrabarLog({}, QString::fromUtf8("Inserta Código de Activo ") + codigo);
        ds.setIndexFieldNames(campo);
        ds.locate(campo, {codigo}, data::CaseInsensitive);
        Llamar(v);
    } else {
        ds.cancel();
    }
    // Thrown after success as well as failure, to stop the dataset from posting the same row
    // itself. As a result the after-post handlers are not reached for inserts, which is why they
    // log only edits.
    throw data::Abort();
}

void TCodificacionCompras::TDekardexActAfterPost(data::ClientDataSet& ds) {
    m_global.GrabarLog({}, QString::fromUtf8("Edita Código de Activo ") + TextoCod(ds.value(u"CODIGOACTIV")));
}

void TCodificacionCompras::TDekardexActBeforeDelete(data::ClientDataSet& ds) {
    // Checked before the question, so nobody is asked to confirm a deletion that would be refused
    // anyway.
    PermitirCambio();
    const bool si = interaction::service().confirm(QStringLiteral("Eliminar Activo"), interaction::Button::No);
    Llamar(VentanaAct);
    if (!si)
        throw data::Abort();
    // Kept here because the row is gone by the time the after-delete handler writes the log.
    // Assets and components share this member, each filling it just before its own deletion.
    m_borrado = TextoCod(ds.value(u"CODIGOACTIV"));
}

void TCodificacionCompras::TDekardexActAfterDelete(data::ClientDataSet&) {
    m_global.GrabarLog({}, QString::fromUtf8("Borra Código de Activo ") + m_borrado);
}

// --- Components ---

void TCodificacionCompras::TDekardexActCompNewRecord(data::ClientDataSet& ds) {
    db::Attachment& base = m_global.Datos().BDActual;
    db::Transaction t(base);
    ds.setValue(u"DEKARDEXACTID", m_activo);
    const QString campos = ListaCod(kCopiaNuevoComponenteCod, std::size(kCopiaNuevoComponenteCod));
    db::Statement ultimo(base, QStringLiteral("SELECT FIRST 1 CODIGOCOMP, ") + campos +
                                   QStringLiteral(" FROM DEKARDEXACTCOMP WHERE DEKARDEXACTID = ? ORDER BY "
                                                  "DEKARDEXACTCOMPID DESC"));
    ultimo.bind(m_activo);
    ultimo.execute(t);
    // The asset is the fallback source for its first component. The literal '0000' takes the place
    // of the code, so both queries have the same columns and one loop can read either; the first
    // component's code is then the one following 0000.
    db::Statement activo(base, QStringLiteral("SELECT '0000', ") + campos +
                                   QStringLiteral(" FROM DEKARDEXACT WHERE DEKARDEXACTID = ?"));
    db::Statement* fuente = &ultimo;
    if (!ultimo.next()) {
        activo.bind(m_activo);
        activo.execute(t);
        fuente = &activo;
        // With neither a component nor the asset found, the new row keeps only its parent id and
        // no code is proposed.
        if (!activo.next())
            return;
    }
    const QString codigo = SiguienteCodigo(fuente->asString(0).trimmed());
    int i = 1;
    for (const char* campo : kCopiaNuevoComponenteCod)
        ds.setValue(QString::fromLatin1(campo), fuente->value(i++));
    fuente->close();
    // Made free within this asset only, the same scope the save checks.
    ds.setValue(u"CODIGOCOMP", ComponentesEnUso(codigo, {}).Libre(codigo));
}

void TCodificacionCompras::TDekardexActCompBeforePost(data::ClientDataSet& ds) {
    const TVentanaCodificacion& v = VentanaComp;
    const QString tecleado = TextoCod(ds.value(u"CODIGOCOMP"));
    const std::optional<QString> codigo = ValidarCodigoComponente(tecleado);
    // As with assets, a taken code stops the save, and an accepted suggestion waits in the field
    // for the next one.
    if (!codigo || *codigo != tecleado) {
        if (codigo)
            ds.setValue(u"CODIGOCOMP", *codigo);
        if (v.Vista)
            v.Vista->focus(kCodigoCod);
        throw data::Abort();
    }
    ds.setValue(u"ESTADO", EstadoCod(Caja(v, kEstadoCod).trimmed()));
    ds.setValue(u"TIPODEPRE", DepreciacionCod(Caja(v, kDepreciacionCod)));
    // Set again on saving, so the component stays under the asset it was opened for.
    ds.setValue(u"DEKARDEXACTID", m_activo);
    if (tecleado.isEmpty())
        Rechazar(v, QString::fromUtf8("Debe asignar el Código del Activo Codificado"), kCodigoCod);
    if (ds.state() == data::State::Insert)
        Insertar(ds, v, "CODIGOCOMP");
}

void TCodificacionCompras::TDekardexActCompAfterPost(data::ClientDataSet& ds) {
    m_global.GrabarLog({}, QString::fromUtf8("Edita Código de Activo ") + TextoCod(ds.value(u"CODIGOCOMP")));
}

void TCodificacionCompras::TDekardexActCompBeforeDelete(data::ClientDataSet& ds) {
    PermitirCambio();
    const bool si =
        interaction::service().confirm(QStringLiteral("Eliminar Activo Codificado"), interaction::Button::No);
    Llamar(VentanaComp);
    if (!si)
        throw data::Abort();
    m_borrado = TextoCod(ds.value(u"CODIGOCOMP"));
}

void TCodificacionCompras::TDekardexActCompAfterDelete(data::ClientDataSet&) {
    m_global.GrabarLog({}, QString::fromUtf8("Borra Código de Activo ") + m_borrado);
}

// --- Principal assets and searches ---

bool TCodificacionCompras::EsPrincipal(const QString& codigo) const {
    // A code that does not exist in MATERIAL gets the same warning as one that is not marked "S".
    if (TextoCod(m_global.Datos().BDActual.scalar(QStringLiteral("SELECT PRINCIPAL FROM MATERIAL WHERE CODIGO = ?"),
                                                  {codigo.trimmed()})) == u"S")
        return true;
    interaction::service().warning(QStringLiteral("Bien seleccionado no es principal"));
    return false;
}

QString TCodificacionCompras::CodigoDeComponente(const QString& principal) const {
    db::Attachment& base = m_global.Datos().BDActual;
    const QVariant matId =
        base.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = ?"), {principal.trimmed()});
    // An empty result means the principal was not found, so there is no code to propose.
    if (matId.isNull())
        return {};
    const QString ultimo =
        TextoCod(base.scalar(QStringLiteral("SELECT FIRST 1 m.CODIGO FROM MATERIALSELF s JOIN MATERIAL "
                                            "m ON m.MATID = s.MATID WHERE s.MATIDCOMP = ? ORDER BY "
                                            "s.MATID DESC"),
                             {matId}));
    // The first code appends 0001 to the principal's: "A5" gives "A50001". Later ones follow the
    // code on the row with the highest MATID, the latest by id and not necessarily the highest by
    // number. Libre then skips the codes already taken.
    const QString codigo = ultimo.isEmpty() ? principal.trimmed() + QStringLiteral("0001") : SiguienteCodigo(ultimo);
    const QVariant propio =
        TDekardexAct.state() == data::State::Edit ? TDekardexAct.value(u"DEKARDEXACTID") : QVariant();
    return CodigosEnUso(codigo, propio).Libre(codigo);
}

bool TCodificacionCompras::Buscar(data::ClientDataSet& ds, const char* tabla, const char* llave, const QVariant& valor,
                                  const char* campoCodigo, const QString& texto) {
    // The statement and its parameters are saved together, so that a search without results can
    // put back the rows shown before it.
    const QString antes = ds.commandText();
    const QVariantList valoresAntes = ds.params();
    const QString campo = QString::fromLatin1(campoCodigo);
    QString sql = QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabla) + QStringLiteral(" WHERE ") +
                  QString::fromLatin1(llave) + QStringLiteral(" = ?");
    QVariantList valores{valor};
    // A lone "*" drops the code condition and lists every row of the parent; "AB" lists the codes
    // starting with AB. The cast gives the parameter a length of its own, so that text longer than
    // the code column can still be compared.
    if (texto.trimmed() != u"*") {
        sql += QStringLiteral(" AND ") + campo + QStringLiteral(" LIKE CAST(? AS VARCHAR(250))");
        valores << QString(texto + u'%');
    }
    ds.close();
    ds.setCommandText(sql + QStringLiteral(" ORDER BY ") + campo, valores);
    ds.open();
    if (!ds.isEmpty())
        return true;
    // The warning comes while the empty result is still open; the previous rows are reopened
    // afterwards and the call answers false.
    interaction::service().warning(QStringLiteral("Dato no Encontrado!!!"));
    ds.close();
    ds.setCommandText(antes, valoresAntes);
    ds.open();
    return false;
}

bool TCodificacionCompras::BuscarActivos(const QString& texto) {
    return Buscar(TDekardexAct, "DEKARDEXACT", "DEKARDEXID", m_linea, "CODIGOACTIV", texto);
}

bool TCodificacionCompras::BuscarComponentes(const QString& texto) {
    return Buscar(TDekardexActComp, "DEKARDEXACTCOMP", "DEKARDEXACTID", m_activo, "CODIGOCOMP", texto);
}

// --- Copies ---

void TCodificacionCompras::CopiarComo(const QVariant& dekardexActId) {
    interaction::Service& ui = interaction::service();
    if (m_linea.isNull()) {
        ui.warning(QStringLiteral("Debe Ingresar un Articulo Para Codificarlo"));
        return;
    }
    if (LineaAsentada()) {
        ui.warning(QStringLiteral("No se Puede Codificar Activos En Un Documento Asentado"));
        return;
    }
    ui.showModal(QStringLiteral("TCopiarArtComo"), {{QStringLiteral("dekardexActId"), dekardexActId}});
    // The copies are inserted by statements outside these datasets, so they appear only after a
    // refresh. The components are refreshed only if they are open.
    TDekardexAct.refresh();
    if (TDekardexActComp.isActive())
        TDekardexActComp.refresh();
}

bool TCodificacionCompras::CopiarActivo(const QVariant& dekardexActId, const QString& cantidad) {
    interaction::Service& ui = interaction::service();
    bool entero = false;
    // Only a whole number is accepted: " 3 " gives 3 copies, while "2.5" and an empty text are
    // refused with a warning.
    const int copias = cantidad.trimmed().toInt(&entero);
    if (!entero) {
        ui.warning(QStringLiteral("Debe Digitar un numero"));
        return false;
    }
    if (dekardexActId.isNull()) {
        ui.warning(QStringLiteral("Debe Seleccionar un Articulo Para Poder Copiar Como "));
        return false;
    }
    // Zero or a negative number counts as done: the answer is true and nothing is written.
    if (copias <= 0)
        return true;
    if (!m_global.TienePermiso(kPermisoCod))
        return false;
    db::Attachment& base = m_global.Datos().BDActual;
    // The first code follows the highest code given to the article on any purchase.
    const QStringList delArticulo = ColumnaCod(
        base,
        QStringLiteral("SELECT a.CODIGOACTIV FROM DEKARDEXACT a JOIN DEKARDEX d ON d.DEKARDEXID = a.DEKARDEXID JOIN "
                       "MATERIALCOM m ON m.MATID = d.MATID WHERE m.CODIGO = (SELECT m2.CODIGO FROM DEKARDEXACT a2 JOIN "
                       "DEKARDEX d2 ON d2.DEKARDEXID = a2.DEKARDEXID JOIN MATERIALCOM m2 ON m2.MATID = d2.MATID WHERE "
                       "a2.DEKARDEXACTID = ?)"),
        {dekardexActId});
    const QString mayor = MayorCodigo(delArticulo);
    // If no code is found for the article, numbering starts from the article code of the line last
    // read, so that line should be the one being copied.
    QString codigo = mayor.isEmpty() ? m_articulo : SiguienteCodigo(mayor);
    // Loaded once for the whole batch and then extended with each code handed out. Since later
    // codes keep the same prefix, the database need not be asked again for each copy.
    TCodigosUsados usados = CodigosEnUso(codigo, {});
    QStringList hechos;
    bool enComponentes = false;
    try {
        db::Transaction t(base, m_global.Transaccion);
        const QString activo = ListaCod(kCopiaActivoCod, std::size(kCopiaActivoCod));
        db::Statement fuente(base, QStringLiteral("SELECT ") + activo +
                                       QStringLiteral(" FROM DEKARDEXACT WHERE DEKARDEXACTID = ?"));
        fuente.bind(dekardexActId);
        fuente.execute(t);
        // If the source row no longer exists, the call ends as done with no copies made.
        if (!fuente.next())
            return true;
        QVariantList valores;
        for (int i = 0; i < fuente.columnCount(); ++i)
            valores << fuente.value(i);
        fuente.close();
        const QString componente = ListaCod(kCopiaComponenteCod, std::size(kCopiaComponenteCod));
        db::Statement partes(base, QStringLiteral("SELECT ") + componente +
                                       QStringLiteral(" FROM DEKARDEXACTCOMP WHERE DEKARDEXACTID = ? ORDER BY "
                                                      "DEKARDEXACTCOMPID"));
        partes.bind(dekardexActId);
        partes.execute(t);
        // Components are read into memory before the first insert, so every copy takes the same
        // set and the new rows cannot influence what is copied.
        std::vector<QVariantList> componentes;
        while (partes.next()) {
            QVariantList fila;
            for (int i = 0; i < partes.columnCount(); ++i)
                fila << partes.value(i);
            componentes.push_back(std::move(fila));
        }
        db::Statement insertar(base, QStringLiteral("INSERT INTO DEKARDEXACT (CODIGOACTIV, ") + activo +
                                         QStringLiteral(") VALUES (?, ") + MarcasCod(std::size(kCopiaActivoCod)) +
                                         QStringLiteral(") RETURNING DEKARDEXACTID"));
        db::Statement insertarParte(base, QStringLiteral("INSERT INTO DEKARDEXACTCOMP (DEKARDEXACTID, ") + componente +
                                              QStringLiteral(") VALUES (?, ") +
                                              MarcasCod(std::size(kCopiaComponenteCod)) + QStringLiteral(")"));
        for (int n = 0; n < copias; ++n) {
            // The code used last is already in the set, so from the second copy on this moves to
            // the next free one. Starting at A07 with A08 taken, three copies get A07, A09 and
            // A10.
            codigo = usados.Libre(codigo);
            enComponentes = false;
            insertar.set(0, codigo);
            // Position 0 is the new code, so the copied values are shifted by one. The component
            // insert below does the same, with the new parent's id in front.
            for (int i = 0; i < valores.size(); ++i)
                insertar.set(i + 1, valores.at(i));
            insertar.execute(t);
            // The key returned by the insert links the components to this copy rather than to the
            // source asset.
            const QVariant nuevo = insertar.value(0);
            // Marks the step in progress for the handler below: a failure from here on gives the
            // components' warning, an earlier one the database's own message.
            enComponentes = true;
            for (const QVariantList& fila : componentes) {
                insertarParte.set(0, nuevo);
                for (int i = 0; i < fila.size(); ++i)
                    insertarParte.set(i + 1, fila.at(i));
                insertarParte.execute(t);
            }
            usados.insert(codigo);
            hechos << codigo;
        }
        // A single commit after the last copy: a failure midway skips it, so the batch is not
        // confirmed in part.
        t.commit();
    } catch (const db::Error& e) {
        if (enComponentes)
            ui.warning(QString::fromUtf8("Generó Advertencia al copiar componentes"));
        else
            ui.error(e.message());
        return false;
    }
    // Logged only after the commit, with one text for each code created, so the log does not name
    // copies that failed.
    QStringList textos;
    for (const QString& c : hechos)
        textos << QString::fromUtf8("Copia Código de Activo ") + c;
    m_global.GrabarLogs(textos);
    return true;
}
