/*
 * Checks and writes an asset through the events of the TMaterial dataset. Before a post, Validar
 * reads the boxes of the card, puts some values in the record and returns the rest in TValores;
 * Insertar or Editar then writes the asset row, its monthly balance rows in SALAJUSTES and
 * SALAJUSTESNIIF, and the identification of real estate in one transaction. A refusal shows a
 * message and throws data::Abort, which stops the post. Audit rows are written after the commit:
 * Editar gathers its own in m_cambios, and the delete events share m_codigoBorrado. The calculated
 * fields give the net value in each book.
 */
#include "register/U_ReglasMaterial.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"
#include "register/U_DatosMaterial.h"
#include "register/U_ListasMaterial.h"
#include "register/U_ReglasActivos.h"

#include <QRegularExpression>

#include <optional>

namespace {

using Columnas = QList<QPair<QString, QVariant>>;

// Pairs of card box and column. Identificacion walks them in this order, so a new identification
// box needs just a row here, provided its column exists where GrabarMaterialSelf writes.
const QString kBoxesInmueble[][2] = {
    {QStringLiteral("Edcodidentif"), QStringLiteral("CODIDENTIF")},
    {QStringLiteral("Edescritura"), QStringLiteral("ESCRITURA")},
    {QStringLiteral("Ednotaria"), QStringLiteral("CODNOTARIA")},
    {QStringLiteral("Edmatricula"), QStringLiteral("MATRICULA")},
    {QStringLiteral("Edarea"), QStringLiteral("AREA")},
    {QStringLiteral("Edcedula"), QStringLiteral("CEDULA")},
    {QStringLiteral("Edmunicipio"), QStringLiteral("CODMUNICIPIO")},
    {QStringLiteral("Eddepartamento"), QStringLiteral("CODDEPARTAMENTO")},
    {QStringLiteral("Edmunicipio2"), QStringLiteral("CODMUNICIPIO2")},
    {QStringLiteral("Eddepartamento2"), QStringLiteral("CODDEPARTAMENTO2")},
};

// Pairs of card box and asset column for the opening values. ValidarAperturas copies them, and
// leaves the columns alone once the asset has a posted valuation or depreciation.
const char* const kAperturas[][2] = {{"Edajustexinf", "AJUSTEXINF"},
                                     {"EdAumento", "AUMENTO"},
                                     {"EdDisminucion", "DISMINUCION"},
                                     {"EdAjusteaDep", "AJUSTEADEP"},
                                     {"Eddepreciacion", "DEPRECIACION"}};

// An empty text becomes null rather than 0, so callers can tell "not found" from an id: "" gives
// null, "12" gives 12.
QVariant IdONulo(const QString& id) {
    return id.isEmpty() ? QVariant() : QVariant(id.toInt());
}

// A number as the card shows it: thousands separators removed; nothing when it is not one.
std::optional<double> Numero(const QString& texto) {
    bool ok = false;
    const double v = QString(texto).remove(u',').trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Fifteen significant digits with no trailing zeros: 60.0 gives "60" and 1234.5 gives "1234.5".
// Editar compares useful lives in this form and shows it in its questions and audit rows.
QString Texto(double v) {
    return QString::number(v, 'g', 15);
}

// Whether a line of a posted document (a posted valuation only, with `valuacion`) holds the asset:
// its lines are read through their asset index, each document by its key, never every document.
bool EnDocumentoAsentado(db::Attachment& base, const QVariant& matId, bool valuacion) {
    // The query selects the constant 1, so a null scalar can only mean that no row matched. Both
    // branches of the choice carry the parenthesis that closes EXISTS; a new condition has to keep
    // it.
    return !base.scalar(QStringLiteral("SELECT FIRST 1 1 FROM DETRANSA D WHERE D.MATID = ? AND EXISTS (SELECT 1 FROM "
                                       "TRANSA T WHERE T.TRANSAID = D.TRANSAID AND T.FECHASENTAD IS NOT NULL") +
                            (valuacion ? QStringLiteral(" AND T.TIPOMOV = 'VD')") : QStringLiteral(")")),
                        {matId})
                .isNull();
}

// Builds the balance of one book from the joined columns of the asset row, whose names start with
// the prefix of that book. A null column counts as 0.
TSaldoMes Saldo(const data::ClientDataSet& ds, const QString& prefijo) {
    const auto v = [&](const char* c) { return ds.value(QString(prefijo + QString::fromLatin1(c))).toDouble(); };
    TSaldoMes s;
    s.costo = v("COSTO");
    // The values go in by position, so their order has to match the members of TMovimientos; the
    // accumulated figures below follow the same order with their "SA" columns.
    s.mes = TMovimientos{v("AJUSTEXINF"), v("AUMENTO"),      v("DISMINUCION"),
                         v("AJUSTEADEP"), v("DEPRECIACION"), v("DETERIORO")};
    s.acumulado = TMovimientos{v("SAAJUSTEXINF"), v("SAAUMENTO"),      v("SADISMINUCION"),
                               v("SAAJUSTEADEP"), v("SADEPRECIACION"), v("SADETERIORO")};
    return s;
}

} // namespace

// What the common part of a save has read and resolved from the card.
struct TReglasMaterial::TValores {
    // When set, the second book takes its useful life and salvage value from the first and a fixed
    // accounting group, and Editar leaves its rows alone.
    bool tipoO = false;
    QString etiqueta; // "NIIF" or "NICSP"
    double vutil = 0, vutilNiif = 0, salvamento = 0, salvamentoNiif = 0;
    // Ids for the balance rows; null stands for an empty box or, for the service, for a user other
    // than ADMIN.
    QVariant servicio, gcmat, gcmatNiif, responsable, ubicacion;
    // An empty state is stored as null in the balance rows.
    QString estado;
};

// Hooks the rules to the dataset. The handlers capture this object, so the dataset must not raise
// these events once it is gone.
TReglasMaterial::TReglasMaterial(TDatosAc& datos, TGlobalC& global) : m_datos(datos), m_global(global) {
    data::Events& on = m_datos.TMaterial.on;
    on.onNewRecord = [this](data::ClientDataSet& ds) { TMaterialNewRecord(ds); };
    on.beforeEdit = [this](data::ClientDataSet& ds) { TMaterialBeforeEdit(ds); };
    on.beforePost = [this](data::ClientDataSet& ds) { TMaterialBeforePost(ds); };
    on.afterPost = [this](data::ClientDataSet& ds) { TMaterialAfterPost(ds); };
    on.beforeDelete = [this](data::ClientDataSet& ds) { TMaterialBeforeDelete(ds); };
    on.afterDelete = [this](data::ClientDataSet& ds) { TMaterialAfterDelete(ds); };
    on.onCalcFields = [this](data::ClientDataSet& ds) { TMaterialCalcFields(ds); };
    on.onUpdateError = [this](data::ClientDataSet& ds, data::UpdateError& e) { TMaterialUpdateError(ds, e); };
}

void TReglasMaterial::TMaterialNewRecord(data::ClientDataSet& ds) {
    // Midnight of today, so the creation and update dates carry no time of day.
    const QDateTime hoy(QDate::currentDate(), QTime(0, 0));
    ds.setValue(u"FECCREACION", hoy);
    ds.setValue(u"FECACTUALIZA", hoy);
    ds.setValue(u"ANOINI", m_global.AnoTrabajo.toInt());
    // The month of the asset's first row, so that an asset made in "00" or "13" agrees with it.
    ds.setValue(u"MESINI", m_global.PeriodoActual());
}

// Drops change texts left from an earlier edit, which would otherwise reach the audit log under
// this asset.
void TReglasMaterial::TMaterialBeforeEdit(data::ClientDataSet&) {
    m_cambios.clear();
}

// Shows the message, brings up the page and the box at fault, and throws. The checks rely on it
// not returning: several of them use the refused value on the very next line.
void TReglasMaterial::Rechazar(const QString& mensaje, const QString& caja, const QString& pagina) {
    interaction::service().warning(mensaje);
    if (VentanaMaterial.Vista) {
        // The page comes first so that the box is on the visible page when it takes the focus.
        if (!pagina.isEmpty())
            VentanaMaterial.Vista->showPage(pagina);
        if (!caja.isEmpty())
            VentanaMaterial.Vista->focus(caja);
    }
    throw data::Abort();
}

// Without a window each box reads as empty, so a save then stops at the first required box that is
// checked.
QString TReglasMaterial::Caja(const QString& nombre) const {
    return VentanaMaterial.Vista ? VentanaMaterial.Vista->text(nombre) : QString();
}

// Turns a code typed on the card into the id of its row, or null when the lookup gives nothing.
// BuscarCampo takes the wanted column before the searched one; the calls that go from id to code
// pass the same two names the other way round.
QVariant TReglasMaterial::Id(const QString& codigo, const QString& tabla, const QString& idColumna,
                             const QString& codColumna) const {
    return IdONulo(m_global.BuscarCampo(codigo, tabla, idColumna, codColumna));
}

// Code, name and the appraisals with their dates.
void TReglasMaterial::ValidarIdentidad(data::ClientDataSet& ds) {
    // A null code gives an empty text too, so this one test refuses both.
    if (ds.value(u"CODIGO").toString().isEmpty())
        Rechazar(QStringLiteral("Debe asignar un código al Artículo  "), TVentanaMaterial::CajaCodigo);
    if (ds.value(u"DESMAT").toString().isEmpty())
        Rechazar(QStringLiteral("Debe asignar un nombre al Artículo  "), TVentanaMaterial::CajaNombre);
    // An appraisal and its date go together: both or neither. The tests look at null, not at the
    // amount, so an appraisal of 0 still needs its date.
    const bool cat = !ds.value(u"AVACATASTRAL").isNull(), fechaCat = !ds.value(u"FECHAAVACAT").isNull();
    const bool com = !ds.value(u"AVACOMERCIAL").isNull(), fechaCom = !ds.value(u"FECHAAVACOM").isNull();
    if (cat && !fechaCat)
        Rechazar(QStringLiteral("Debe asignar fecha de avalúo catastral "));
    if (com && !fechaCom)
        Rechazar(QStringLiteral("Debe asignar fecha de avalúo comercial "));
    if (fechaCat && !cat)
        Rechazar(QStringLiteral("Debe asignar avalúo catastral "));
    if (fechaCom && !com)
        Rechazar(QStringLiteral("Debe asignar avalúo comercial "));
}

// Useful lives and salvage values.
void TReglasMaterial::ValidarVidas(TValores& v) {
    const QString compra = TVentanaMaterial::PaginaCompra;
    // Digits alone from start to end: "60" and "0" pass, while "12.5" and "-3" are refused.
    static const QRegularExpression entero(QStringLiteral("^[0-9]+$"));
    // Reads one required useful life, with separate messages for an empty box and for one that is
    // not a whole number. Both refusals open the purchase page, where the box is.
    const auto vida = [&](const QString& caja, const QString& falta, const QString& letras) {
        const QString t = Caja(caja).trimmed();
        if (t.isEmpty())
            Rechazar(falta, caja, compra);
        if (!entero.match(t).hasMatch())
            Rechazar(letras, caja, compra);
        return t.toDouble();
    };
    v.vutil = vida(QStringLiteral("edvutil"), QStringLiteral("Debe asignar la vida util del Artículo  "),
                   QStringLiteral("La Vida Util del Artículo Debe Contener Solo Numeros"));
    // With tipoO the second box is not read at all, so whatever it holds cannot stop the save.
    v.vutilNiif =
        v.tipoO ? v.vutil
                : vida(QStringLiteral("edvutilNIIF"),
                       QStringLiteral("Debe asignar la vida util ") + v.etiqueta + QStringLiteral(" del Artículo  "),
                       QStringLiteral("La Vida Util ") + v.etiqueta +
                           QStringLiteral(" del Artículo Debe Contener Solo Numeros"));
    // Unlike the useful life, an empty salvage value is accepted and counts as 0. Separators are
    // allowed, so "1,500" gives 1500.
    const auto salvamento = [&](const QString& caja, const QString& mensaje) {
        const QString t = Caja(caja).trimmed();
        if (t.isEmpty())
            return 0.0;
        const std::optional<double> n = Numero(t);
        if (!n)
            Rechazar(mensaje, caja, compra);
        // Reading the optional is valid here because Rechazar throws when it is empty.
        return *n;
    };
    v.salvamento =
        salvamento(QStringLiteral("edSalvamento"), QStringLiteral("El valor de salvamento debe ser numérico"));
    v.salvamentoNiif =
        v.tipoO ? v.salvamento
                : salvamento(QStringLiteral("edSalvamentoNIIF"), QStringLiteral("El valor de salvamento ") +
                                                                     v.etiqueta + QStringLiteral(" debe ser numérico"));
}

// The service, for ADMIN only; an existing asset keeps its service.
void TReglasMaterial::ValidarServicio(TValores& v, bool editando) {
    // For other users, or with the box empty, the service stays null: Insertar then stores service
    // 1 and Editar does not touch the column.
    if (m_global.UsuarioNombre == u"ADMIN" && !Caja(QStringLiteral("Edservicio")).isEmpty()) {
        const QString codigo = Caja(QStringLiteral("Edservicio"));
        v.servicio = Id(codigo, QStringLiteral("SERVICIO"), QStringLiteral("SERVICIOID"), QStringLiteral("CODSERVI"));
        if (v.servicio.isNull())
            Rechazar(QStringLiteral("Servicio No. ") + codigo + QStringLiteral(" no existe"),
                     QStringLiteral("Edservicio"));
        // The current service comes from the loaded balance row of the first book. A closed
        // dataset gives null, which toInt reads as 0 in the comparison below.
        const QVariant actual = m_datos.QSalajustes.isActive() ? m_datos.QSalajustes.value(u"SERVICIOID") : QVariant();
        if (editando && v.servicio.toInt() != actual.toInt()) {
            const QString codActual = m_global.BuscarCampo(actual.toString(), QStringLiteral("SERVICIO"),
                                                           QStringLiteral("CODSERVI"), QStringLiteral("SERVICIOID"));
            // Puts the stored code back in the box before refusing, so the next save does not stop
            // at the same point. The view exists here, since Caja returned a text from it.
            VentanaMaterial.Vista->setText(QStringLiteral("Edservicio"), codActual);
            Rechazar(QStringLiteral("Servicio  No. ") + codActual + QStringLiteral(" No Puede Ser Modificado por ") +
                         codigo,
                     QStringLiteral("Edservicio"));
        }
    }
}

// The accounting group of each book, not changed for an asset in a posted document.
void TReglasMaterial::ValidarGruposContables(data::ClientDataSet& ds, TValores& v, bool editando) {
    db::Attachment& base = m_datos.TMaterial.attachment();
    // Kept as a function so that the database is asked only when an edit really changes the group;
    // the condition below calls it last.
    const auto conMovimientos = [&] { return EnDocumentoAsentado(base, ds.value(u"MATID"), false); };
    // Resolves the accounting group of one book and refuses an empty or unknown code. In an edit
    // it also refuses a different group once the asset is in a posted document, after restoring
    // the stored code in the box.
    const auto grupoContable = [&](const QString& caja, data::ClientDataSet& saldos, const QString& etiqueta) {
        const QString codigo = Caja(caja);
        if (codigo.isEmpty())
            Rechazar(QStringLiteral("Debe digitar el Grupo contable !!"), caja);
        const QVariant id = Id(codigo, QStringLiteral("GCMAT"), QStringLiteral("GCMATID"), QStringLiteral("CODIGO"));
        if (id.isNull())
            Rechazar(QStringLiteral("Grupo  No. ") + codigo + QStringLiteral(" no existe"), caja);
        const QVariant actual = saldos.isActive() ? saldos.value(u"GCMATID") : QVariant();
        if (editando && id.toInt() != actual.toInt() && conMovimientos()) {
            const QString codActual = m_global.BuscarCampo(actual.toString(), QStringLiteral("GCMAT"),
                                                           QStringLiteral("CODIGO"), QStringLiteral("GCMATID"));
            VentanaMaterial.Vista->setText(caja, codActual);
            Rechazar(QStringLiteral("Grupo Contable ") + etiqueta + QStringLiteral(" No. ") + codActual +
                         QStringLiteral(" No Puede Ser Modificado por ") + codigo +
                         QStringLiteral(", el Material Tiene Movimientos"),
                     caja);
        }
        return id;
    };
    // The first book is checked first: its refusal of an empty box also guarantees a view for the
    // setText further down.
    v.gcmat = grupoContable(QStringLiteral("EdGcmat"), m_datos.QSalajustes, QString());
    if (v.tipoO) {
        v.gcmatNiif = 1; // the system's own group
    } else {
        // The second book follows the group of the first: the code is copied over whatever its box
        // held and then checked against the stored group of that book. If the books held different
        // groups, this check can refuse even when the first one passed.
        VentanaMaterial.Vista->setText(QStringLiteral("EdGcmatNIIF"), Caja(QStringLiteral("EdGcmat")));
        v.gcmatNiif = grupoContable(QStringLiteral("EdGcmatNIIF"), m_datos.QSalajustesNIIF, v.etiqueta + u' ');
    }
}

// Third parties by their tax number; kind, location, condition, method and principal registration.
void TReglasMaterial::ValidarTercerosYClase(data::ClientDataSet& ds, TValores& v) {
    // An empty box is accepted as no third party; a number that is typed has to exist.
    const auto tercero = [&](const QString& caja, const QString& quien) {
        const QString nit = Caja(caja);
        const QVariant id = Id(nit, QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"));
        if (!nit.isEmpty() && id.isNull())
            Rechazar(quien + nit + QStringLiteral(" no existe"), caja);
        return id;
    };
    // The responsible person belongs to the balance rows and travels in TValores, while the
    // supplier and the administrator are columns of the asset itself.
    v.responsable = tercero(QStringLiteral("EdNitTer"), QStringLiteral("El Responsable "));
    ds.setValue(u"PROVEEDOR", tercero(QStringLiteral("Edproveedor"), QStringLiteral("El Proveedor ")));
    ds.setValue(u"ADMINISTRADOR", tercero(QStringLiteral("EdAdminstrador"), QStringLiteral("El Administrador ")));
    // Kind, location, condition, method and principal registration.
    const QString tipo = TipoBienDe(Caja(QStringLiteral("cmbtipo")));
    // Set before the rest because the kind selects the location box here, and Insertar and Editar
    // read it from the record to decide whether to write the identification.
    ds.setValue(u"TIPOBIEN", tipo);
    const QString cajaUbicacion = tipo == u"M" ? QStringLiteral("Edubicacion") : QStringLiteral("Edubicacion2");
    const QString ubicacion = Caja(cajaUbicacion);
    v.ubicacion = Id(ubicacion, QStringLiteral("UBICACION"), QStringLiteral("UBICACIONID"), QStringLiteral("CODUBICA"));
    if (!ubicacion.isEmpty() && v.ubicacion.isNull())
        Rechazar(QStringLiteral("Ubicación ") + ubicacion + QStringLiteral(" no existe"), cajaUbicacion);
    // Real estate gets state "B" whatever the combo box shows; the other kinds take the code of
    // the chosen entry.
    v.estado = tipo == u"I" ? QStringLiteral("B") : CodigoDe(ListaEstado(), Caja(QStringLiteral("cmbestado")));
    ds.setValue(u"TIPODEPRE", MetodoDe(Caja(QStringLiteral("CMBDEPRE"))));
    const QString matricula = CodigoDe(ListaMatricula(), Caja(QStringLiteral("CmbMatricula")));
    // An entry without a code is stored as null rather than as an empty text.
    ds.setValue(u"MATRICULA_PPAL", matricula.isEmpty() ? QVariant() : QVariant(matricula));
}

// The opening values, while no valuation is posted and no depreciation exists.
void TReglasMaterial::ValidarAperturas(data::ClientDataSet& ds, bool editando) {
    db::Attachment& base = m_datos.TMaterial.attachment();
    // A new asset has no history, so its opening values are always taken from the card.
    bool aperturas = !editando;
    if (editando) {
        const QVariant matId = ds.value(u"MATID");
        const bool valorizado = EnDocumentoAsentado(base, matId, true);
        // Rows of month "00" are left out of the sum: with 500 there and 0 in the other months the
        // result is 0, and the opening values can still be changed.
        const double depreciado =
            base.scalar(QStringLiteral("SELECT COALESCE(SUM(DEPRECIACION), 0) FROM SALAJUSTES WHERE MATID = ? AND "
                                       "MES <> '00'"),
                        {matId})
                .toDouble();
        aperturas = !valorizado && depreciado == 0;
    }
    // When they are closed to changes, the boxes are ignored without a message and the record
    // keeps its values. When open, an empty or unreadable box is stored as 0.
    if (aperturas)
        for (const auto& [caja, columna] : kAperturas)
            ds.setValue(QString::fromLatin1(columna), Numero(Caja(QString::fromLatin1(caja))).value_or(0));
}

// Life-sheet kind and equipment type.
void TReglasMaterial::ValidarHojaVida(data::ClientDataSet& ds) {
    const QString hoja = Caja(QStringLiteral("cmbTipoHV"));
    // A text that is not in the list leaves the stored kind as it was; a listed entry with no code
    // clears it to null.
    if (PosicionEnLista(ListaTipoHojaVida(), hoja) >= 0) {
        const QString codigo = CodigoDe(ListaTipoHojaVida(), hoja);
        ds.setValue(u"TIPOHOJAVIDA", codigo.isEmpty() ? QVariant() : QVariant(codigo));
    }
    const QString equipo = Caja(QStringLiteral("edTipoEquipo"));
    const QVariant equipoId =
        Id(equipo, QStringLiteral("TIPOEQUIPO"), QStringLiteral("TIPOEQUIPOID"), QStringLiteral("CODIGO"));
    // The equipment type is optional, so only a typed code that is not found is refused.
    if (!equipo.isEmpty() && equipoId.isNull())
        Rechazar(QStringLiteral("Tipo Equipo No. ") + equipo + QStringLiteral(" no existe"),
                 QStringLiteral("edTipoEquipo"));
    ds.setValue(u"TIPOEQUIPOID", equipoId);
}

// The serial, once in each asset group (and once among the assets without a group).
void TReglasMaterial::ValidarSerial(data::ClientDataSet& ds, const QVariant& grupmatId) {
    db::Attachment& base = m_datos.TMaterial.attachment();
    // Trimmed here as the query trims the stored serial, so surrounding spaces do not hide a
    // repeat. An asset without a serial skips the check.
    const QString serial = ds.value(u"SERIAL").toString().trimmed();
    if (!serial.isEmpty()) {
        const QVariant matId = ds.value(u"MATID");
        // Reached through the serials' index alone: the group's index would read every asset of the
        // group, or every asset without one.
        const bool repetido = !base.scalar(QStringLiteral("SELECT FIRST 1 1 FROM MATERIAL WHERE TRIM(SERIAL) = ? AND "
                                                          "GRUPMATID + 0 IS NOT DISTINCT FROM CAST(? AS INTEGER) AND "
                                                          "MATID IS DISTINCT FROM CAST(? AS INTEGER)"),
                                           {serial, grupmatId, matId})
                                   .isNull();
        if (repetido)
            Rechazar(QStringLiteral("El Serial No. ") + serial +
                         QStringLiteral(" ya esta asignado a un Artículo del Mismo Grupo"),
                     TVentanaMaterial::CajaSerial, TVentanaMaterial::PaginaGenerales);
    }
}

// Runs the checks in order and stops at the first refusal. Values that earlier checks put in the
// record stay there after a refusal, so the next attempt overwrites them. The company type must be
// read first, since the useful lives and the accounting groups depend on it.
TReglasMaterial::TValores TReglasMaterial::Validar(data::ClientDataSet& ds) {
    const bool editando = ds.state() == data::State::Edit;
    TValores v;
    v.tipoO = m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"O";
    // Only type "P" is labelled NIIF; every other value, "O" included, gets NICSP. The label goes
    // into messages and does not affect which table is written.
    v.etiqueta = m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"P" ? QStringLiteral("NIIF")
                                                                                  : QStringLiteral("NICSP");
    ValidarIdentidad(ds);
    ValidarVidas(v);
    ValidarServicio(v, editando);
    // The asset group.
    const QString grupo = Caja(QStringLiteral("EdGrupmat"));
    const QVariant grupmatId =
        Id(grupo, QStringLiteral("GRUPMAT"), QStringLiteral("GRUPMATID"), QStringLiteral("CODIGO"));
    if (!grupo.isEmpty() && grupmatId.isNull())
        Rechazar(QStringLiteral("Grupo  No. ") + grupo + QStringLiteral(" no existe"), QStringLiteral("EdGrupmat"));
    // The resolved group is also handed to ValidarSerial, which looks for repeats inside it.
    ds.setValue(u"GRUPMATID", grupmatId);
    ValidarGruposContables(ds, v, editando);
    ValidarTercerosYClase(ds, v);
    ValidarAperturas(ds, editando);
    ValidarHojaVida(ds);
    ValidarSerial(ds, grupmatId);
    return v;
}

// Pairs each column with the trimmed text of its box. Empty boxes are included as null, so a
// cleared box is passed on as a cleared value.
QList<QPair<QString, QVariant>> TReglasMaterial::Identificacion() const {
    Columnas identificacion;
    for (const auto& [caja, columna] : kBoxesInmueble) {
        const QString t = Caja(caja).trimmed();
        identificacion.append({columna, t.isEmpty() ? QVariant() : QVariant(t)});
    }
    return identificacion;
}

// The writing itself happens here, after all the checks have passed; a throw from any of these
// calls stops the post.
void TReglasMaterial::TMaterialBeforePost(data::ClientDataSet& ds) {
    const TValores v = Validar(ds);
    if (ds.state() == data::State::Insert)
        Insertar(ds, v);
    else
        Editar(ds, v);
}

// Writes a new asset with a balance row per month in both books. The single commit comes after the
// last insert, so no asset is stored without its balances or, for real estate, its identification.
void TReglasMaterial::Insertar(data::ClientDataSet& ds, const TValores& v) {
    db::Attachment& base = ds.attachment();
    const TPeriodo trabajo{m_global.AnoTrabajo.toInt(), m_global.MesTrabajo.toInt()};
    // Leer takes the month before the year, the reverse of the braces of TPeriodo above.
    const std::optional<TPeriodo> ultimo = TPeriodo::Leer(m_global.LeeVariable(QStringLiteral("GAF_ULTPERIODOCREA")),
                                                          m_global.LeeVariable(QStringLiteral("GAF_ULTANOCREA")));
    // The code, like the identification boxes below, is read before the save, because the dataset
    // is reopened on the new asset before the audit row is written.
    const QString codigo = ds.value(u"CODIGO").toString();
    const bool inmueble = ds.value(u"TIPOBIEN").toString() == u"I";
    const Columnas identificacion = inmueble ? Identificacion() : Columnas();
    TInsertado fila;
    try {
        db::Transaction tr(base);
        fila = InsertarDesdeDatasetEn(tr, ds, 1);
        // What differs between the books: table, accounting group, useful life and salvage value.
        // Service, responsible person, state and location are common to both.
        const struct {
            const char* tabla;
            const char* costo;
            QVariant gcmat;
            double vutil, salvamento;
        } libros[] = {{"SALAJUSTES", "VALORCOMP", v.gcmat, v.vutil, v.salvamento},
                      {"SALAJUSTESNIIF", "VALORCOMPNIIF", v.gcmatNiif, v.vutilNiif, v.salvamentoNiif}};
        for (const auto& libro : libros) {
            const QString tabla = QString::fromLatin1(libro.tabla);
            // One statement per book, bound again for each month. The twelve zeros are the six
            // movements and their six accumulated figures; the seven markers after them follow the
            // column list from GCMATID to SALVAMENTO.
            db::Statement fila2(
                base, QStringLiteral("INSERT INTO ") + tabla +
                          QStringLiteral(" (MATID, ANO, MES, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, "
                                         "DEPRECIACION, DETERIORO, SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, "
                                         "SAAJUSTEADEP, SADEPRECIACION, SADETERIORO, GCMATID, SERVICIOID, "
                                         "RESPONSABLE, ESTADO, UBICACIONID, VUTIL, SALVAMENTO) VALUES "
                                         "(?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?)"));
            // The months are asked for each table within the transaction, from the working period
            // and the last period created.
            for (const TPeriodo& p : MesesNuevoActivo(tr, tabla, trabajo, ultimo)) {
                // Service 1 takes the place of a missing one, so an asset created by a user other
                // than ADMIN still gets a service.
                fila2.bind(fila.id, p.Ano, p.MesTexto(), libro.gcmat, v.servicio.isNull() ? QVariant(1) : v.servicio,
                           v.responsable, v.estado.isEmpty() ? QVariant() : QVariant(v.estado), v.ubicacion,
                           libro.vutil, libro.salvamento);
                fila2.execute(tr);
            }
        }
        if (inmueble)
            GrabarMaterialSelf(tr, fila.id, identificacion);
        tr.commit();
    } catch (const db::Error& e) {
        MostrarFalloInsertar(e);
        // The failure has already been shown, so Abort just stops the post without a second
        // message.
        throw data::Abort();
    }
    // Reached after the commit: the new asset is loaded again by its id for the working year and
    // month.
    MostrarInsertado(ds, fila, [&](const TInsertado& insertado) {
        AbrirMaterialPorId(ds, m_global.AnoTrabajo.toInt(), m_global.MesTrabajo, insertado.id);
    });
    // Logged after the commit, so a failed insert leaves no audit row.
    m_global.GrabarLog(QStringLiteral("043"), QStringLiteral("Insertar Artículo ") + codigo);
    EjecutarArtadic(fila.id);
    if (VentanaMaterial.Actualizalockup)
        VentanaMaterial.Actualizalockup();
}

// Saves an edited asset: first the balance values that changed, from the working period on, then
// the identification and the asset row, in one transaction. The change texts collected on the way
// are logged after the commit and dropped on failure.
void TReglasMaterial::Editar(data::ClientDataSet& ds, const TValores& v) {
    db::Attachment& base = ds.attachment();
    const TPeriodo trabajo{m_global.AnoTrabajo.toInt(), m_global.MesTrabajo.toInt()};
    const QVariant matId = ds.value(u"MATID");
    const QString codigo = ds.value(u"CODIGO").toString();
    interaction::Service& ui = interaction::service();
    m_cambios.clear();
    try {
        db::Transaction tr(base);
        // Without this permission the differences in life, salvage, location, group and state are
        // not written and raise no question, while the asset row is still saved.
        if (m_global.UsuarioNombre == u"ADMIN" || m_global.ValidaPermiso(QStringLiteral("X04"), false)) {
            // Gives the readable code of an id for the audit text, or "vacio" for a null id or one
            // that is not found.
            const auto codigoDe = [&](const QVariant& id, const char* tabla, const char* columna, const char* llave) {
                const QString c = id.isNull()
                                      ? QString()
                                      : m_global.BuscarCampo(id.toString(), QString::fromLatin1(tabla),
                                                             QString::fromLatin1(columna), QString::fromLatin1(llave));
                return c.isEmpty() ? QStringLiteral("vacio") : c;
            };
            // The two books with their loaded balance row and their new values. The first has
            // empty labels, so its questions and audit texts name no book.
            const struct {
                data::ClientDataSet* saldos;
                const char* tabla;
                QString nombre; // the label in the questions, "" for the local books
                QString marca;  // in the audit rows
                double vutil, salvamento;
                QVariant gcmat;
            } libros[] = {{&m_datos.QSalajustes, "SALAJUSTES", QString(), QString(), v.vutil, v.salvamento, v.gcmat},
                          {&m_datos.QSalajustesNIIF, "SALAJUSTESNIIF", v.etiqueta + u' ', QStringLiteral("NIIF "),
                           v.vutilNiif, v.salvamentoNiif, v.gcmatNiif}};
            for (const auto& libro : libros) {
                // With tipoO only the first book is changed.
                if (libro.saldos == &m_datos.QSalajustesNIIF && v.tipoO)
                    continue;
                data::ClientDataSet& s = *libro.saldos;
                // With no balance row loaded there is nothing to compare with, so the book is
                // skipped.
                if (!s.isActive() || s.isEmpty())
                    continue;
                Columnas columnas;
                const QString del = QStringLiteral(" del Articulo ") + codigo;
                const QString vutilAntes = Texto(s.value(u"VUTIL").toDouble());
                const QString vutilNueva = Texto(libro.vutil);
                // The question appears only when the life differs. Answering No keeps the stored
                // life and lets the rest of the save go on.
                if (vutilAntes != vutilNueva &&
                    ui.warningYesNo(QStringLiteral("Esta Seguro(a) de Cambiar el Valor de la Vida Util ") +
                                        libro.nombre + QStringLiteral("de ") + vutilAntes + QStringLiteral(" a ") +
                                        vutilNueva +
                                        QStringLiteral(" Meses, Se Actualizara Desde el Periodo Actual en Adelante"),
                                    interaction::Button::No)) {
                    // The depreciation of the changed rows goes back to 0 together with the new
                    // life; a new salvage value does the same below.
                    columnas << qMakePair(QStringLiteral("VUTIL"), QVariant(libro.vutil))
                             << qMakePair(QStringLiteral("DEPRECIACION"), QVariant(0.0));
                    m_cambios << QStringLiteral("Cambia Vida Util ") + libro.marca + QStringLiteral("de ") +
                                     vutilAntes + QStringLiteral(" a ") + vutilNueva + del;
                }
                const QVariant ubicacionAntes = s.value(u"UBICACIONID");
                // Location, group and state change without a question. Null reads as 0 here, so an
                // asset that had no location and still has none counts as unchanged.
                if (ubicacionAntes.toInt() != v.ubicacion.toInt()) {
                    columnas << qMakePair(QStringLiteral("UBICACIONID"), v.ubicacion);
                    m_cambios << QStringLiteral("Cambia Ubicación ") + libro.marca + QStringLiteral("de ") +
                                     codigoDe(ubicacionAntes, "UBICACION", "CODUBICA", "UBICACIONID") +
                                     QStringLiteral(" a ") +
                                     codigoDe(v.ubicacion, "UBICACION", "CODUBICA", "UBICACIONID") + del;
                }
                const QVariant grupoAntes = s.value(u"GCMATID");
                // A different group gets this far only if ValidarGruposContables found no posted
                // document for the asset.
                if (grupoAntes.toInt() != libro.gcmat.toInt()) {
                    columnas << qMakePair(QStringLiteral("GCMATID"), libro.gcmat);
                    m_cambios << QStringLiteral("Cambia Grupo Contable ") + libro.marca + QStringLiteral("de ") +
                                     codigoDe(grupoAntes, "GCMAT", "CODIGO", "GCMATID") + QStringLiteral(" a ") +
                                     codigoDe(libro.gcmat, "GCMAT", "CODIGO", "GCMATID") + del;
                }
                const double salvamentoAntes = s.value(u"SALVAMENTO").toDouble();
                if (salvamentoAntes != libro.salvamento &&
                    ui.warningYesNo(QStringLiteral("Esta Seguro(a) de Cambiar el Valor de salvamento ") + libro.nombre +
                                        QStringLiteral("de ") + Texto(salvamentoAntes) + QStringLiteral(" a ") +
                                        Texto(libro.salvamento) +
                                        QStringLiteral(", Se Actualizara Desde el Periodo Actual en Adelante"),
                                    interaction::Button::No)) {
                    columnas << qMakePair(QStringLiteral("SALVAMENTO"), QVariant(libro.salvamento))
                             << qMakePair(QStringLiteral("DEPRECIACION"), QVariant(0.0));
                    m_cambios << QStringLiteral("Cambia Valor Salvamento de ") + Texto(salvamentoAntes) +
                                     QStringLiteral(" a ") + Texto(libro.salvamento) + del;
                }
                const QString estadoAntes = s.value(u"ESTADO").toString().trimmed();
                // The stored state is trimmed first, so padding does not count as a change.
                if (estadoAntes != v.estado) {
                    columnas << qMakePair(QStringLiteral("ESTADO"),
                                          v.estado.isEmpty() ? QVariant() : QVariant(v.estado));
                    m_cambios << QStringLiteral("Cambia Estado ") + libro.marca + QStringLiteral("de ") +
                                     (estadoAntes.isEmpty() ? QStringLiteral("vacio") : estadoAntes) +
                                     QStringLiteral(" a ") + (v.estado.isEmpty() ? QStringLiteral("vacio") : v.estado) +
                                     del;
                }
                // All the accepted changes of the book go in one call, starting at the working
                // period; earlier periods are not meant to change.
                CambiarDesde(tr, QString::fromLatin1(libro.tabla), matId, trabajo, columnas);
            }
        }
        // Outside the permission test above: whoever may save the asset also saves its
        // identification.
        if (ds.value(u"TIPOBIEN").toString() == u"I") {
            GrabarMaterialSelf(tr, matId, Identificacion());
        }
        // The asset row is written in the same transaction as the balances, so a conflict on it
        // also keeps the balance changes from being committed.
        ds.applyPending(tr);
        tr.commit();
    } catch (const data::ApplyRefused& e) {
        // The collected changes were not saved, so they must not reach the log.
        m_cambios.clear();
        // A refusal other than a conflict leaves the record in edit with the typed values, so the
        // user can correct it and save again.
        if (!e.isConflict()) {
            ui.error(e.message());
            throw data::Abort();
        }
        // On a conflict the user's edits are dropped before the refresh, which then brings the row
        // as it is now stored.
        ds.cancel();
        ui.warning(data::kDatosModificados.toString());
        ds.refresh();
        throw data::Abort();
    } catch (const db::Error& e) {
        m_cambios.clear();
        ui.error(e.message());
        throw data::Abort();
    }
    m_global.GrabarLog(QStringLiteral("042"), QStringLiteral("Editar Artículo ") + codigo);
    // One audit row per changed value, after the general row of the edit; both come after the
    // commit.
    for (const QString& cambio : m_cambios)
        m_global.GrabarLog(QString(), cambio);
    m_cambios.clear();
}

// Insertar calls EjecutarArtadic itself with the new id; here the id comes from the posted record.
void TReglasMaterial::TMaterialAfterPost(data::ClientDataSet& ds) {
    EjecutarArtadic(ds.value(u"MATID"));
}

// The event receives the asset through the shared Parametro1, so it has to be set right before the
// call. The dataset is refreshed only when EjecutarEvento returns true.
void TReglasMaterial::EjecutarArtadic(const QVariant& matId) {
    m_global.Parametro1 = matId.toString();
    if (m_global.EjecutarEvento(QStringLiteral("EDIT_ARTADIC")))
        m_datos.TMaterial.refresh();
}

void TReglasMaterial::TMaterialBeforeDelete(data::ClientDataSet& ds) {
    if (!interaction::service().warningYesNo(QStringLiteral("Está seguro de Eliminar el Artículo "),
                                             interaction::Button::No))
        throw data::Abort();
    // Kept for the audit row, because after the delete the current record is no longer this asset.
    m_codigoBorrado = ds.value(u"CODIGO").toString().trimmed();
}

void TReglasMaterial::TMaterialAfterDelete(data::ClientDataSet&) {
    m_global.GrabarLog(QStringLiteral("044"), QStringLiteral("Borrar Artículo No. ") + m_codigoBorrado);
}

// Chooses the message for a refused write. A row still referenced gets its own text only on a
// delete; the same refusal on another change falls through to the database message.
void TReglasMaterial::TMaterialUpdateError(data::ClientDataSet&, data::UpdateError& e) {
    if (e.change == data::Change::Delete && e.refusal == data::Refusal::StillReferenced)
        interaction::service().warning(QStringLiteral("El Bien tiene movimiento. No se puede Eliminar!!!"));
    else if (e.refusal == data::Refusal::Conflict)
        interaction::service().warning(data::kDatosModificados.toString());
    else
        interaction::service().error(e.message);
}

// Fills the net value of each book. A record without an id has no balances to work on, so its
// calculated fields are left untouched.
void TReglasMaterial::TMaterialCalcFields(data::ClientDataSet& ds) {
    if (ds.value(u"MATID").isNull())
        return;
    // The date decides whether the asset is written off, not the amount, so a write-off with value
    // 0 still counts as one.
    const bool baja = !ds.value(u"FEC_BAJA").isNull();
    const double valorBaja = ds.value(u"BAJA_VAL").toDouble();
    for (const auto& [prefijo, campo] :
         {std::pair{kPrefijoLocal, u"valorneto"}, std::pair{kPrefijoNiif, u"valornetoniif"}}) {
        const bool hayFila = ds.value(QString(prefijo + QStringLiteral("FILA"))).toInt() == 1;
        // The "FILA" column holds 1 when the book has a balance row for the asset; without one it
        // reads as 0 and the net value is set to 0 instead of being worked out from empty columns.
        ds.setValue(campo, hayFila ? ValorNeto(Saldo(ds, prefijo), valorBaja, baja) : 0.0);
    }
}
