/*
 * Checks purchase articles and their lines, VAT, consumption-tax and ICA rates before they are
 * saved, and turns the codes typed in the windows into stored ids. A Config or Miembro function
 * describes a catalogue's table, fields and messages, and an Instalar function passes a factory
 * for the matching rules object to ReglasInstaladas of TDatosAc. ValidarGrabar then either refuses
 * the record, through Rechazar or data::Abort, or writes the checked values into the dataset. The
 * article rules also run the list search by swapping the query of that same dataset, so the rows
 * on screen and the record being edited share one state.
 */
#include "purchases/U_ReglasArticulosCompras.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"
#include "purchases/U_ReglasCatalogosCompras.h"

#include <QDate>
#include <QLocale>

#include <memory>

namespace {

namespace ca = cajas_articulos;

// Where the rules below look up an account: the typed CODIGO is searched in PLANCUENTAS and the
// PUCID found is what the record stores.
const QString kPlanArticulos = QStringLiteral("PLANCUENTAS");
const QString kPucIdArticulos = QStringLiteral("PUCID");
const QString kCodigoArticulos = QStringLiteral("CODIGO");

// Starts from the generic code-and-name catalogue and adds the messages. Table, field and rights
// are plain ASCII and read as Latin-1, while the messages carry accents and must be decoded as
// UTF-8 or they would show garbled.
TConfigCatalogo ConfigTasa(const char* tabla, const char* campoNombre, const QString& cajaNombre, const char* derechos,
                           const char* codigo, const char* insertado, const char* editado, const char* confirmar,
                           const char* borrado, const char* sistema) {
    TConfigCatalogo c = ConfigCodigoNombre(QString::fromLatin1(tabla), kCodigoArticulos,
                                           QString::fromLatin1(campoNombre), cajaNombre, QString::fromLatin1(derechos));
    c.faltaCodigo = QString::fromUtf8(codigo);
    c.insertado = QString::fromUtf8(insertado);
    c.editado = QString::fromUtf8(editado);
    c.confirmarBorrado = QString::fromUtf8(confirmar);
    c.borrado = QString::fromUtf8(borrado);
    c.sistema = QString::fromUtf8(sistema);
    c.edicionRechazada = data::kOtroUsuarioEditando.toString();
    c.borradoRechazado = data::kOtroUsuarioEditando.toString();
    c.tipoBorradoRechazado = interaction::MessageKind::Warning;
    return c;
}

// The position is the stored value: "01" is INDUSTRIAL and "04" FINANCIERA. Reordering or
// inserting in the middle would change the meaning of records already saved; a new kind goes at
// the end.
const QStringList kActividades{QStringLiteral("NINGUNA"), QStringLiteral("INDUSTRIAL"), QStringLiteral("COMERCIAL"),
                               QStringLiteral("SERVICIOS"), QStringLiteral("FINANCIERA")};

} // namespace

// The comma is turned into a point before parsing, so it is a decimal sign and not a thousands
// separator: "19,5" gives 19.5 and "1,234" gives 1.234, while "1.234,5" becomes "1.234.5" and is
// refused. Both ends, 0 and 100, are accepted; empty text is not a number and gives nullopt.
std::optional<double> Porcentaje(const QString& texto) {
    bool ok = false;
    const double v = QLocale::c().toDouble(QString(texto.trimmed()).replace(u',', u'.'), &ok);
    if (!ok || v < 0 || v > 100)
        return std::nullopt;
    return v;
}

// --- Lines, VAT and consumption-tax rates ---

TMiembroTasa MiembroLineaMat() {
    // With cajaPorcentaje left empty and cuentaIvaDescontable false, both blocks of
    // TReglasTasa::ValidarGrabar are skipped, so a line adds no check of its own to the generic
    // catalogue.
    return {.config = ConfigTasa("LINEAMAT", "DESCRIP", ca::kDescrip, "24",
                                 "Debe asignar un Código a la Línea de Artículo", "Insertar Línea de Artículo No. ",
                                 "Editar Línea de Artículo No. ", "Eliminar Línea de Artículo",
                                 "Borrar Línea de Artículo No. ", "Registro de Sistema. No se puede Borrar")};
}

TMiembroTasa MiembroTipoIva() {
    // The percentage is also the catalogue's name field: PORCIVA and its box are passed to
    // ConfigTasa as the name, and TReglasTasa finds the field to check through campoNombre.
    TMiembroTasa m{.config =
                       ConfigTasa("TIPOIVA", "PORCIVA", ca::kPorcIva, "25", "Debe asignar un Código al Tipo de Iva",
                                  "Insertar Tipo de Iva No. ", "Editar Tipo de Iva No. ", "Eliminar Tipo de Iva",
                                  "Borrar Tipo de Iva No. ", "Registro de Sistema. No se puede Borrar."),
                   .cajaPorcentaje = ca::kPorcIva,
                   .faltaPorcentaje = QStringLiteral("Debe asignar el Valor del Porcentaje al Tipo de Iva"),
                   .porcentajeInvalido = QStringLiteral("Debe asignar un Porcentaje de Iva válido"),
                   .cuentaIvaDescontable = true};
    // The list shows the code of each rate's deductible-VAT account, joined once for all rows.
    m.config.consulta = QStringLiteral("SELECT t.*, p.CODIGO AS CTAIVADES FROM TIPOIVA t LEFT JOIN PLANCUENTAS p ON "
                                       "p.PUCID = t.PUCIDIVADES WHERE 1 = 1");
    // TIPOIVA and PLANCUENTAS both have a CODIGO column, so a condition or order added to this
    // query has to be qualified with the alias to be unambiguous.
    m.config.alias = QStringLiteral("t");
    return m;
}

TMiembroTasa MiembroTipoIco() {
    return {.config = ConfigTasa("TIPOICO", "PORCICO", ca::kPorcIco, "25",
                                 "Debe asignar un Código al Tipo de Impuesto al Consumo",
                                 "Insertar Tipo de Impuesto al Consumo No. ", "Editar Tipo de Ico No. ",
                                 "Eliminar Tipo de Impuesto al Consumo", "Borrar Tipo de Impuesto al Consumo No. ",
                                 "Registro de Sistema. No se puede Borrar."),
            .cajaPorcentaje = ca::kPorcIco,
            .faltaPorcentaje = QStringLiteral("Debe asignar el Valor del Porcentaje al Tipo de Impuesto al Consumo"),
            .porcentajeInvalido = QStringLiteral("Debe asignar un Porcentaje de Impuesto al Consumo válido")};
}

// The base is built before m_miembro, so miembro.config is read while miembro is still whole; the
// move empties it only afterwards.
TReglasTasa::TReglasTasa(TMiembroTasa miembro, data::ClientDataSet& dataset, TContextoReglas& contexto)
    : TReglasCatalogo(miembro.config, dataset, contexto), m_miembro(std::move(miembro)) {}

// Settles the percentage first and the deductible-VAT account second, each only when the member
// asks for it. The code relies on Rechazar not returning: *valor is read right after the refusal
// of an invalid number.
void TReglasTasa::ValidarGrabar() {
    data::ClientDataSet& ds = DataSet();
    if (!m_miembro.cajaPorcentaje.isEmpty()) {
        const QString campo = Config().campoNombre;
        // The box's text is what is checked: a number the record could not take stays in it.
        const QString texto = Vista() ? Vista()->text(m_miembro.cajaPorcentaje) : ds.value(campo).toString();
        // The missing-value message needs both the box blank and the field null. Text that is
        // present but unreadable gets the invalid-percentage message further down instead.
        if (texto.trimmed().isEmpty() && ds.value(campo).isNull())
            Rechazar(m_miembro.faltaPorcentaje, m_miembro.cajaPorcentaje);
        // When the box is blank but the record holds a rate, say 19, that stored 19 is what gets
        // checked, and it stays as it is.
        const std::optional<double> valor = Porcentaje(texto.trimmed().isEmpty() ? ds.value(campo).toString() : texto);
        if (!valor)
            Rechazar(m_miembro.porcentajeInvalido, m_miembro.cajaPorcentaje);
        // The null test is needed because a null field converts to 0: a typed "0" would look equal
        // to it and the field would stay null. An unchanged rate is not written again.
        if (ds.value(campo).isNull() || ds.value(campo).toDouble() != *valor)
            ds.setValue(campo, *valor);
    }
    if (m_miembro.cuentaIvaDescontable) {
        // The lookup reports a bad code through the lambda, so an unknown account is refused by
        // the same Rechazar, with the focus on its box, as the other checks of this record.
        const TBuscaId id(Contexto(), Vista(), [this](const QString& m, const QString& caja) { Rechazar(m, caja); });
        ds.setValue(u"PUCIDIVADES", id(ca::kCtaIvaDes, kPlanArticulos, kPucIdArticulos, kCodigoArticulos,
                                       QStringLiteral("Cuenta No existe")));
    }
}

namespace {

// The member description is built inside the factory, so it costs nothing unless the factory is
// run. The cast is unchecked: the rules registered for this dataset must be a TReglasTasa, so no
// other rules class may be installed on the line, VAT or consumption-tax datasets.
TReglasTasa& InstalarTasa(TDatosAc& datos, data::ClientDataSet& dataset, TGlobalC& global, TMiembroTasa (*miembro)()) {
    return static_cast<TReglasTasa&>(
        datos.ReglasInstaladas.De(dataset, [&] { return std::make_unique<TReglasTasa>(miembro(), dataset, global); }));
}

} // namespace

TReglasTasa& InstalarReglasLineaMat(TDatosAc& datos, TGlobalC& global) {
    return InstalarTasa(datos, datos.TLineaMat, global, MiembroLineaMat);
}

TReglasTasa& InstalarReglasTipoIva(TDatosAc& datos, TGlobalC& global) {
    return InstalarTasa(datos, datos.TTIva, global, MiembroTipoIva);
}

TReglasTasa& InstalarReglasTipoIco(TDatosAc& datos, TGlobalC& global) {
    return InstalarTasa(datos, datos.TTIco, global, MiembroTipoIco);
}

// --- ICA rates ---

const QStringList& ActividadesIca() {
    return kActividades;
}

// Exactly two characters are required after trimming, so "02" gives 2 (COMERCIAL) but "2" gives
// -1. "05" also gives -1, as the list ends at index 4, and "-1" fails the lower bound.
int EntradaActividad(const QString& codact) {
    bool ok = false;
    const int n = codact.trimmed().toInt(&ok);
    return ok && codact.trimmed().size() == 2 && n >= 0 && n < kActividades.size() ? n : -1;
}

// Built like the other catalogues and then adjusted: the code column passed to ConfigCodigoNombre
// is CODIGO, but TIPOICA2 keeps its code in CODICA, so campoCodigo has to be replaced before the
// configuration is used.
TConfigCatalogo ConfigTipoICA() {
    TConfigCatalogo c = ConfigCodigoNombre(QStringLiteral("TIPOICA2"), kCodigoArticulos, QStringLiteral("ACTIVIDAD"),
                                           ca::kActividad, QStringLiteral("33"));
    c.campoCodigo = QStringLiteral("CODICA");
    c.faltaCodigo = QStringLiteral("Debe asignar el Código del Tipo de Ica");
    c.faltaNombre = QStringLiteral("Debe asignar la Actividad del Tipo de Ica");
    c.insertado = QStringLiteral("Insertar Tipo de Ica ");
    c.borrado = QStringLiteral("Borrar Tipo de Rete Ica ");
    c.confirmarBorrado = QStringLiteral("Eliminar Tipo de Ica");
    c.edicionRechazada = data::kDatosModificados.toString();
    // The list joins the purchase account as an outer join: a rate without one stays listed.
    c.consulta = QStringLiteral("SELECT t.*, p.CODIGO AS CUENTA FROM TIPOICA2 t LEFT JOIN PLANCUENTAS p ON "
                                "t.PUCID = p.PUCID WHERE 1 = 1");
    // Needed to tell the two tables apart: PUCID exists in both TIPOICA2 and PLANCUENTAS, so an
    // unqualified PUCID in an added condition would be ambiguous.
    c.alias = QStringLiteral("t");
    return c;
}

// Handlers are set after the base constructor has run, so they replace or wrap whatever it left on
// the dataset. The afterPost handler captures this, which means the rules object has to live as
// long as the dataset can still post.
TReglasTipoICA::TReglasTipoICA(TDatosAc& datos, TGlobalC& global)
    : TReglasCatalogo(ConfigTipoICA(), datos.TTIca, global) {
    // Only edits reach the dataset's own post: a new rate is stored by the generic insert.
    DataSet().on.afterPost = [this](data::ClientDataSet& ds) {
        Contexto().GrabarLog(Config().permisoEditar,
                             QStringLiteral("Editar Tipo de Ica ") + ds.value(u"CODICA").toString() + u'%');
    };
    // The handler in place is copied before being replaced, so that inserts and edits can still be
    // passed on to it. It is called without a test, so one must already be installed at this
    // point.
    auto previo = DataSet().on.onUpdateError;
    DataSet().on.onUpdateError = [previo](data::ClientDataSet& ds, data::UpdateError& e) {
        // Only a failed deletion gets the ICA wording, followed by the error's own message; other
        // changes go to the previous handler and end there.
        if (e.change != data::Change::Delete) {
            previo(ds, e);
            return;
        }
        interaction::service().warning(QStringLiteral("Ocurrió la siguiente Advertencia al eliminar el Tipo de Rete "
                                                      "Ica: ") +
                                       e.message);
    };
}

// While inserting, the rate itself identifies the record, for example 0.966 gives "0.966%"; in
// other states its CODICA does, without a percent sign.
QString TReglasTipoICA::Referencia() const {
    const data::ClientDataSet& ds = DataSet();
    if (ds.state() == data::State::Insert)
        return QString::number(ds.value(u"PORCICA").toDouble()) + u'%';
    return ds.value(u"CODICA").toString();
}

// Follows the percentage rules of TReglasTasa and then resolves three accounts. Nothing is written
// until the rate and the three lookups have passed, so a refusal at the last account leaves the
// record as it was.
void TReglasTipoICA::ValidarGrabar() {
    data::ClientDataSet& ds = DataSet();
    const QString texto = Vista() ? Vista()->text(ca::kPorcIca) : ds.value(u"PORCICA").toString();
    if (texto.trimmed().isEmpty() && ds.value(u"PORCICA").isNull())
        Rechazar(QStringLiteral("Debe asignar el Valor del Porcentaje al Tipo de Ica"), ca::kPorcIca);
    const std::optional<double> tasa = Porcentaje(texto.trimmed().isEmpty() ? ds.value(u"PORCICA").toString() : texto);
    if (!tasa)
        Rechazar(QStringLiteral("Debe asignar un Porcentaje de Ica válido"), ca::kPorcIca);
    const TBuscaId id(Contexto(), Vista(), [this](const QString& m, const QString& caja) { Rechazar(m, caja); });
    const QVariant compras =
        id(ca::kCtaIca, kPlanArticulos, kPucIdArticulos, kCodigoArticulos, QStringLiteral("Cuenta No existe"));
    const QVariant ventas =
        id(ca::kCtaVent, kPlanArticulos, kPucIdArticulos, kCodigoArticulos, QStringLiteral("cuenta No existe"));
    const QVariant auto_ =
        id(ca::kCtaAutoIca, kPlanArticulos, kPucIdArticulos, kCodigoArticulos, QStringLiteral("cuenta No existe"));
    // As with the other rates, null reads as 0, so the null test is what lets a typed 0 be stored.
    if (ds.value(u"PORCICA").toDouble() != *tasa || ds.value(u"PORCICA").isNull())
        ds.setValue(u"PORCICA", *tasa);
    // The boxes map to fields by position in this sequence: EdCtaICA to PUCID, EdCtaVent to PUCIDV
    // and EdCtaAutoReteIcaV to CTAAUTOICAV.
    ds.setValue(u"PUCID", compras);
    ds.setValue(u"PUCIDV", ventas);
    ds.setValue(u"CTAAUTOICAV", auto_);
}

TReglasTipoICA& InstalarReglasTipoICA(TDatosAc& datos, TGlobalC& global) {
    return static_cast<TReglasTipoICA&>(
        datos.ReglasInstaladas.De(datos.TTIca, [&] { return std::make_unique<TReglasTipoICA>(datos, global); }));
}

// --- Purchase articles ---

QString CampoBusquedaArticulo(TBusquedaArticulo columna) {
    // CODGRUPO is the alias kConsultaArticulos gives the group's code, so it is valid as a result
    // field but not as a column name in a condition.
    switch (columna) {
    case TBusquedaArticulo::Codigo:
        return QStringLiteral("CODIGO");
    case TBusquedaArticulo::Nombre:
        return QStringLiteral("DESCRIP");
    case TBusquedaArticulo::GrupoArticulo:
        return QStringLiteral("CODGRUPO;DESCRIP");
    case TBusquedaArticulo::Referencia:
        return QStringLiteral("REFERENCIA");
    }
    return {};
}

// Returns pieces that Buscar appends to kConsultaArticulos, hence the prefixes m for the article
// and g for its group. Searches match the beginning: "AB" becomes "AB%". The number and order of
// valores must match the question marks in condicion. Empty text is not the same as "*": it
// becomes "%", which leaves out rows whose column is null.
TConsultaArticulo ConsultaArticulo(TBusquedaArticulo columna, const QString& texto) {
    using B = TBusquedaArticulo;
    const bool todos = texto == u"*";
    const QString comienza = QString(texto + u'%');
    switch (columna) {
    case B::Codigo:
        if (todos)
            return {.orden = QStringLiteral("m.CODIGO")};
        // A code search also accepts a barcode, so the same pattern is bound twice, once per
        // question mark.
        return {.condicion = QStringLiteral("(m.CODIGO LIKE ? OR m.CODBARRA LIKE ?)"),
                .valores = {comienza, comienza},
                .orden = QStringLiteral("m.CODIGO")};
    case B::Nombre:
        if (todos)
            return {.orden = QStringLiteral("m.DESCRIP")};
        return {.condicion = QStringLiteral("m.DESCRIP LIKE ?"),
                .valores = {comienza},
                .orden = QStringLiteral("m.DESCRIP")};
    case B::GrupoArticulo: {
        if (todos)
            return {.orden = QStringLiteral("g.CODIGO, m.DESCRIP")};
        // The text may hold group and article separated by the first colon: "PAPEL:CARTA" searches
        // groups beginning with PAPEL and, in them, articles beginning with CARTA. Without a colon
        // the article part is empty and its pattern is "%". An article without a group does not
        // match here, since its g.DESCRIP is null.
        const qsizetype dos = texto.indexOf(u':');
        const QString grupo = dos < 0 ? texto : texto.left(dos);
        const QString articulo = dos < 0 ? QString() : texto.mid(dos + 1);
        return {.condicion = QStringLiteral("g.DESCRIP LIKE ? AND m.DESCRIP LIKE ?"),
                .valores = {QString(grupo + u'%'), QString(articulo + u'%')},
                .orden = QStringLiteral("g.DESCRIP, m.DESCRIP")};
    }
    case B::Referencia:
        if (todos)
            return {};
        return {.condicion = QStringLiteral("m.REFERENCIA LIKE ?"),
                .valores = {comienza},
                .orden = QStringLiteral("m.REFERENCIA")};
    }
    return {};
}

namespace {

// The always-true WHERE lets Buscar add its condition with a plain AND. The outer join keeps
// articles without a group in the list.
const QString kConsultaArticulos =
    QStringLiteral("SELECT m.*, g.CODIGO AS CODGRUPO, g.DESCRIP AS NOMGRUPO FROM MATERIALCOM m LEFT JOIN GRUPMAT g ON "
                   "g.GRUPMATID = m.GRUPMATID WHERE 1 = 1");

// A code box of the article and where its code is looked up: the record's id column, the table,
// its id and the refusal's first words.
struct TCajaArticulo {
    // A reference to one of the cajas_articulos constants, which last as long as the program; a
    // shorter-lived string must not be bound here.
    const QString& caja;
    const char* columna;
    const char* tabla;
    const char* id;
    // The refusal is this text, the typed code and " no existe", for example "El Tipo de Iva No. 7
    // no existe".
    const char* prefijo;
};

} // namespace

TConfigCatalogo ConfigArticulo() {
    TConfigCatalogo c = ConfigCodigoNombre(QStringLiteral("MATERIALCOM"), kCodigoArticulos, QStringLiteral("DESCRIP"),
                                           ca::kDescrip, QStringLiteral("26"));
    c.faltaCodigo = QStringLiteral("Debe asignar un Código al Artículo");
    c.insertado = QStringLiteral("Insertar Artículo No. ");
    c.editado = QStringLiteral("Editar Artículo No. ");
    c.borrado = QStringLiteral("Borrar Artículo No. ");
    c.confirmarBorrado = QStringLiteral("Eliminar Artículo");
    c.sistema = QStringLiteral("Registro de Sistema. No se puede Borrar");
    c.edicionRechazada = data::kDatosModificados.toString();
    c.borradoRechazado = QStringLiteral("Articulo tiene movimiento. No se puede Eliminar!!!");
    c.tipoBorradoRechazado = interaction::MessageKind::Warning;
    // INACTIVO is a letter, not a boolean: a new article starts with "N", and ReferenciasArticulo
    // takes "S" as inactive.
    c.valoresNuevos = {{QStringLiteral("FACTOR"), 1.0}, {QStringLiteral("INACTIVO"), QStringLiteral("N")}};
    c.consulta = kConsultaArticulos;
    c.alias = QStringLiteral("m");
    // Limits the starting query to one MATID rather than the whole article table. Buscar writes
    // its own statement without this condition.
    c.condicionInicial = QStringLiteral("m.MATID = 1");
    return c;
}

// The same global object serves twice: the base uses it as the rules' context, and m_global keeps
// its full type because Otro needs the database connection it leads to.
TReglasArticulo::TReglasArticulo(TDatosAc& datos, TGlobalC& global)
    : TReglasCatalogo(ConfigArticulo(), datos.TMaterialCom, global), m_global(global) {}

// Looks in both columns because codes and barcodes share one space of values: one article's code
// may not be another's barcode. While editing, the record's own MATID is left out, or saving an
// article unchanged would clash with itself. The query has no order, so with several matches the
// one returned is not fixed.
std::optional<std::pair<QString, QString>> TReglasArticulo::Otro(const QString& valor) const {
    const data::ClientDataSet& ds = DataSet();
    const bool editando = ds.state() == data::State::Edit;
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT CODIGO, CODBARRA FROM MATERIALCOM WHERE (CODIGO = ? OR CODBARRA = ?)") +
                        (editando ? QStringLiteral(" AND MATID <> ?") : QString()));
    // The third value exists only while editing, under the same flag that adds the third question
    // mark; the two must change together.
    QVariantList valores{valor, valor};
    if (editando)
        valores << ds.value(u"MATID");
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores.at(i));
    q.execute();
    std::optional<std::pair<QString, QString>> r;
    if (q.next())
        r = std::pair{q.asString(0), q.asString(1)};
    q.close();
    return r;
}

// True means a conflict was found, so the save must stop. The code is checked first and the
// barcode only if the code is free, so one message is shown at a time.
bool TReglasArticulo::ValidarCodigoArticuloCompra() const {
    const QString codigo = Vista() ? Vista()->text(Config().cajaCodigo) : Codigo();
    if (const auto otro = Otro(codigo)) {
        // The code of the article found tells which column matched: for a typed "100", a row with
        // code "555" and barcode "100" gives the barcode message.
        interaction::service().warning(
            otro->first == codigo
                ? QStringLiteral("Debe asignar otro Código al Artículo porque ya Existe un Artículo con ese Código !!!")
                : QStringLiteral("Debe asignar otro Código al Artículo porque ya Existe un Artículo con ese Código de "
                                 "Barras !!!"));
        if (Vista())
            Vista()->focus(Config().cajaCodigo);
        return true;
    }
    const QString barra = DataSet().value(u"CODBARRA").toString();
    // Articles without a barcode are let through, since otherwise two with an empty one would
    // count as duplicates of each other.
    if (barra.isEmpty())
        return false;
    const auto otro = Otro(barra);
    if (!otro)
        return false;
    interaction::service().warning(otro->first == barra
                                       ? QStringLiteral("Debe asignar otro Código de Barras porque ya Existe un "
                                                        "Artículo con ese Código de Artículo !!!")
                                       : QStringLiteral("Debe asignar otro Código de Barras porque ya Existe un "
                                                        "Artículo con ese Código de Barras !!!"));
    if (Vista()) {
        // The page is brought forward before the focus is set, so that the barcode box is visible
        // when it receives it.
        Vista()->showPage(ca::kPaginaBarra);
        Vista()->focus(ca::kCodBarra);
    }
    return true;
}

// Does nothing unless RecordarGrupo was called for this edit, and no method here calls it,
// ValidarGrabar included: the caller that remembers the group also runs the check. Only crossing
// the services boundary is refused: "00.01" to "00.02" passes, "00.01" to "10.01" aborts. A blank
// group code counts as not services.
void TReglasArticulo::ComprobarGrupo() const {
    if (!m_grupoRecordado)
        return;
    const auto servicios = [](const QString& codigo) { return codigo.left(3) == u"00."; };
    if (servicios(*m_grupoRecordado) != servicios(Caja(Vista(), ca::kGrupo))) {
        interaction::service().warning(
            QStringLiteral("No puede cambiar el grupo del Artículo de uno de Servicios a otro o viceversa"));
        if (Vista())
            Vista()->focus(ca::kGrupo);
        throw data::Abort();
    }
}

// Goes from duplicates to date, name and the five referenced codes, stopping at the first problem.
// ValidarCodigoArticuloCompra has already shown its message and set the focus, hence the bare
// Abort instead of Rechazar.
void TReglasArticulo::ValidarGrabar() {
    data::ClientDataSet& ds = DataSet();
    if (ValidarCodigoArticuloCompra())
        throw data::Abort();
    // The day must exist: "31/02/2024" is refused.
    if (Vista() && !Vista()->text(ca::kFechaAct).trimmed().isEmpty() &&
        !QDate::fromString(Vista()->text(ca::kFechaAct).trimmed(), QStringLiteral("dd/MM/yyyy")).isValid())
        Rechazar(QStringLiteral("Fecha de Actualización no válida"), ca::kFechaAct);
    // A blank date is filled in with today's, in the box; this method does not write the date to
    // the record itself.
    if (Vista() && Vista()->text(ca::kFechaAct).trimmed().isEmpty())
        Vista()->setText(ca::kFechaAct, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    if (ds.value(u"DESCRIP").toString().trimmed().isEmpty())
        Rechazar(QStringLiteral("Debe asignar un Nombre al Artículo"), ca::kDescrip);
    const TCajaArticulo cajas[] = {
        {ca::kGrupo, "GRUPMATID", "GRUPMAT", "GRUPMATID", "El Grupo de Artículo  No. "},
        {ca::kIva, "TIPOIVAID", "TIPOIVA", "TIPOIVAID", "El Tipo de Iva No. "},
        {ca::kIco, "TIPOICOID", "TIPOICO", "TIPOICOID", "El Tipo de Ico No. "},
        {ca::kLinea, "LINEAMATID", "LINEAMAT", "LINEAMATID", "La Línea del Artículo  No. "},
        {ca::kGrupoCont, "GCMATID", "GCMAT", "GCMATID", "El Grupo Contable de Artículo  No. "},
    };
    // Ids are gathered here and written after the loop, so a code refused in the last box does not
    // leave the record with some references changed and others not.
    std::vector<std::pair<QString, QVariant>> ids;
    for (const TCajaArticulo& k : cajas) {
        const QString codigo = Caja(Vista(), k.caja).trimmed();
        // A blank box is not an error: the article gets id 1 of that table. Only a code that was
        // typed and not found is refused.
        QVariant id = 1;
        if (!codigo.isEmpty()) {
            const QString encontrado = Contexto().BuscarCampo(codigo, QString::fromLatin1(k.tabla),
                                                              QString::fromLatin1(k.id), kCodigoArticulos);
            if (encontrado.isEmpty())
                Rechazar(QString::fromUtf8(k.prefijo) + codigo + QStringLiteral(" no existe"), k.caja);
            id = encontrado.toLongLong();
        }
        ids.emplace_back(QString::fromLatin1(k.columna), id);
    }
    // Only references that differ are written, so fields that did not change are not touched.
    for (const auto& [columna, id] : ids)
        if (ds.value(columna) != id)
            ds.setValue(columna, id);
    // Null and 0 both become 1, the same value a new article starts with, so no article passes
    // this check with a zero factor.
    if (ds.value(u"FACTOR").isNull() || ds.value(u"FACTOR").toDouble() == 0)
        ds.setValue(u"FACTOR", 1.0);
}

// Replaces the rows of the rules' own dataset. Statement, parameters and filter are saved first
// because the swap overwrites them and an empty result has to bring them back.
bool TReglasArticulo::Buscar(TBusquedaArticulo columna, const QString& texto) {
    data::ClientDataSet& ds = DataSet();
    const QString sql = ds.commandText();
    const QVariantList valores = ds.params();
    const QString filtro = m_filtro;
    const TConsultaArticulo consulta = ConsultaArticulo(columna, texto);
    // Keeps the text as typed, not the pattern: a code search for "AB" is remembered as
    // "CODIGO=AB", without the percent sign.
    m_filtro = CampoBusquedaArticulo(columna) + u'=' + texto;
    ds.close();
    // A name search for "TOR" ends in "WHERE 1 = 1 AND m.DESCRIP LIKE ? ORDER BY m.DESCRIP" with
    // the value "TOR%"; an empty condition or order adds nothing, keywords included.
    ds.setCommandText(kConsultaArticulos +
                          (consulta.condicion.isEmpty() ? QString() : QStringLiteral(" AND ") + consulta.condicion) +
                          (consulta.orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + consulta.orden),
                      consulta.valores);
    ds.open();
    if (!ds.isEmpty())
        return true;
    interaction::service().warning(QStringLiteral("Artículo no Encontrado!!!"));
    m_filtro = filtro;
    // The previous rows return by running the earlier query again, so they show the data as it is
    // now in the database.
    ds.close();
    ds.setCommandText(sql, valores);
    ds.open();
    return false;
}

TReglasArticulo& InstalarReglasArticulo(TDatosAc& datos, TGlobalC& global) {
    // The cast relies on TMaterialCom having no rules of another class installed.
    return static_cast<TReglasArticulo&>(datos.ReglasInstaladas.De(
        datos.TMaterialCom, [&] { return std::make_unique<TReglasArticulo>(datos, global); }));
}

// A null id gives the empty result without a query. Outer joins keep the article's row even when
// some reference is missing, so the others are still shown.
TReferenciasArticulo ReferenciasArticulo(db::Attachment& base, const QVariant& matId) {
    TReferenciasArticulo r;
    if (matId.isNull())
        return r;
    db::Statement q(base, QStringLiteral("SELECT m.INACTIVO, g.CODIGO, g.DESCRIP, i.CODIGO, i.PORCIVA, o.CODIGO, "
                                         "o.PORCICO, l.CODIGO, l.DESCRIP, c.CODIGO, c.DESCRIP FROM MATERIALCOM m "
                                         "LEFT JOIN GRUPMAT g ON g.GRUPMATID = m.GRUPMATID "
                                         "LEFT JOIN TIPOIVA i ON i.TIPOIVAID = m.TIPOIVAID "
                                         "LEFT JOIN TIPOICO o ON o.TIPOICOID = m.TIPOICOID "
                                         "LEFT JOIN LINEAMAT l ON l.LINEAMATID = m.LINEAMATID "
                                         "LEFT JOIN GCMAT c ON c.GCMATID = m.GCMATID WHERE m.MATID = ?"));
    q.bind(matId);
    q.execute();
    if (q.next()) {
        r.inactivo = q.asString(0).trimmed() == u"S";
        // Column 0 is INACTIVO and the pairs follow, so entry i reads columns 1 + 2i and 2 + 2i:
        // the VAT rate (i = 1) reads 3 and 4, the accounting group (i = 4) reads 9 and 10. The
        // order of the SELECT and of codigos must stay the same.
        for (int i = 0; i < 5; ++i) {
            const bool tasa = i == 1 || i == 2;
            const QString codigo = q.asString(1 + 2 * i).trimmed();
            const QVariant nombre = q.value(2 + 2 * i);
            // Rates go through a double to drop trailing zeros, so 19.00 shows as "19". A null
            // rate stays empty, since converting it would show a misleading "0".
            r.codigos[static_cast<std::size_t>(i)] = {
                codigo, tasa ? (nombre.isNull() ? QString() : QString::number(nombre.toDouble()))
                             : nombre.toString().trimmed()};
        }
    }
    q.close();
    return r;
}
