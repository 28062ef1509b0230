/*
 * Applies the rules peculiar to entries: the checks and defaults of their header and lines, the
 * coded component rows kept under a line, and the opening of the attached file. Instalar hangs the
 * header and line rules on the document's hooks, while InstalarComponentes binds the events of the
 * component dataset directly. The checks read the codes typed in the view's boxes and put the
 * matching ids into the row before it is stored. New component rows are inserted by their own
 * statement and not by the dataset's post. The remaining methods answer questions for the
 * component dialog: posted state, codes, search and permission.
 */
#include "documents/U_ReglasEntradas.h"

#include "documents/U_ArchivosAdjuntos.h"
#include "documents/U_Documento.h"
#include "documents/U_PasosDocumento.h"

#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

#include "app/U_Adjuntos.h"

#include <QFileInfo>

namespace {

// The opening values a line may leave empty; the posting reads them as 0.
constexpr const char* kValoresIniciales[] = {"AJUSTEXINF", "AUMENTO", "DISMINUCION", "AJUSTEADEP", "DEPRECIACION"};
// What a new component row copies from its source.
constexpr const char* kCopiados[] = {"MARCA", "MODELO", "DESMAT", "DESCRIP", "TGARANTIA"};

// Without a view or a focus callback nothing happens, so the component rules also run with no
// dialog open.
void Enfocar(const TComponentesEntrada& c) {
    if (c.Vista && c.Enfocar)
        c.Enfocar();
}

} // namespace

TReglasEntradas::TReglasEntradas(TGlobalC& global) : m_global(global) {}

// Kinds other than EN keep their hooks untouched. The lambdas hold this object and the document by
// reference, so both must outlive the hooks.
void TReglasEntradas::Instalar(TDocumento& d) const {
    if (d.Tipo.tipo != TTipoMov::EN)
        return;
    // The destination's name is looked up only once the row has its TRANSAID; until then
    // nomdestino is not set here.
    d.CalculosCabecera = [this](data::ClientDataSet& ds) {
        if (!ds.value(u"TRANSAID").isNull())
            ds.setValue(u"nomdestino", NombrePorId(m_global, "SELECT NOMSERVI FROM SERVICIO WHERE SERVICIOID = ?",
                                                   ds.value(u"DESTINO")));
    };
    d.ChequeosCabecera = [this, &d](data::ClientDataSet& ds) { TEntradasBeforePost(d, ds); };
    d.ChequeosLinea = [this, &d](data::ClientDataSet& ds, const QString&) { TDEntradasBeforePost(d, ds); };
    d.CalculosLinea = [this](data::ClientDataSet& ds) { TDEntradasCalcFields(ds); };
}

void TReglasEntradas::TEntradasBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    ds.setValue(u"DESTINO", ServicioDeCaja(m_global, d, QStringLiteral("Edservicio")).toInt());
    ds.setValue(
        u"RECIBE",
        TerceroDeCaja(m_global, d, QStringLiteral("Edrecibido"), "Debe digitar el código del que recibe !").toInt());
    // The subtype comes from the text of the combo; when no code matches it, TIPOSAL keeps the
    // value it had.
    const QString subtipo = CodigoSubtipo(TTipoMov::EN, TextoCaja(d, QStringLiteral("cmbtipo")));
    if (!subtipo.isEmpty())
        ds.setValue(u"TIPOSAL", subtipo);
    AreaDeCaja(m_global, d, ds, m_global.ManejaAreas, QStringLiteral("edtAreaAdm"),
               "Debe asignar el area administrativa al documento");
    PrepararArchivoDocumento(m_global, d, ds);
}

void TReglasEntradas::TDEntradasBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    if (ControlaBodegas(m_global)) {
        const QStringList bodegas = BodegasPermitidas(m_global);
        // An empty list of permitted stores means no restriction for this user, so the typed
        // service is compared only when the list has entries.
        if (!bodegas.isEmpty() &&
            !ServicioEnLista(m_global, TextoCaja(d, QStringLiteral("Edservicio")).trimmed(), bodegas))
            Rechazar(d, "El Usuario no tiene Permitido Usar Esta Bodega!!", d.CajaArticulo);
    }
    // A line that is not a component loses its principal asset, so one changed back from "S" does
    // not keep a stale MATIDPRINCIPAL. With "S" the box must hold the code of an asset, whose id
    // is stored.
    if (ds.value(u"COMPONENTE").toString().trimmed() != u"S") {
        ds.setValue(u"MATIDPRINCIPAL", QVariant());
    } else {
        ds.setValue(u"MATIDPRINCIPAL", IdDeCaja(m_global, d, QStringLiteral("EdArticuloPrincipal"), "MATERIAL", "MATID",
                                                "CODIGO", "Debe asignar el Código del Activo principal",
                                                "Debe asignar un Código del Activo principal valido")
                                           .toInt());
    }
    // Provider, employee and origin service share this path: the code in the box is looked up in
    // its table, and the id found, or null for a missing one, goes to the field.
    const auto opcional = [&](const char* campo, const char* caja, const char* tabla, const char* resultado,
                              const char* llave, const char* noExiste) {
        const QString id = IdOpcionalDeCaja(m_global, d, QString::fromLatin1(caja), tabla, resultado, llave, noExiste);
        ds.setValue(QString::fromLatin1(campo), IdONulo(id));
    };
    opcional("PROVEE", "Edproveedor", "TERCEROS", "TERID", "NIT", "El Proveedor no existe!! ");
    opcional("RESPONS", "Edresponsable", "TERCEROS", "TERID", "NIT", "El Empleado no existe!! ");
    opcional("ORIGEN", "edserviciosal", "SERVICIO", "SERVICIOID", "CODSERVI", "El servicio no existe!! ");
    // Only the dates are compared, without the time: a purchase on the same day as the entry
    // passes, one dated the day after is refused. An empty purchase date is not checked.
    const QVariant compra = ds.value(u"FECCOMPRA");
    if (!compra.isNull() && compra.toDateTime().date() > d.Cabecera.value(u"FECHA").toDateTime().date())
        Rechazar(d, "La fecha de compra No debe ser mayor a la fecha de la entrada!! ", QStringLiteral("DBfeccompra"));
    for (const char* campo : kValoresIniciales)
        if (ds.value(QString::fromLatin1(campo)).isNull())
            ds.setValue(QString::fromLatin1(campo), 0.0);
    AreaDeCaja(m_global, d, ds, m_global.AreasMultinivel, QStringLiteral("edtAreadet"),
               "Debe asignar el area administrativa");
    // The NIIF cost follows the unit cost only while it is empty or 0: with COSTOU 1500 and
    // COSTOUNIIF 0 it becomes 1500, but a typed 1400 stays.
    const double costo = ds.value(u"COSTOU").toDouble();
    if (costo != 0 && ds.value(u"COSTOUNIIF").toDouble() == 0)
        ds.setValue(u"COSTOUNIIF", costo);
}

void TReglasEntradas::TDEntradasCalcFields(data::ClientDataSet& ds) const {
    try {
        ds.setValue(u"nomProveedor",
                    NombrePorId(m_global, "SELECT NOMBRE FROM TERCEROS WHERE TERID = ?", ds.value(u"PROVEE")));
    } catch (const db::Error&) {
        // The name stays empty; the line itself is shown.
    }
}

// The handlers keep a reference to the component state, which must live as long as its dataset can
// raise events. A refused insert or edit is reported as modified data; a refused delete shows no
// message here.
void TReglasEntradas::InstalarComponentes(TComponentesEntrada& c) const {
    auto& e = c.Datos.on;
    e.onNewRecord = [this, &c](data::ClientDataSet& ds) { TDeEntradaActCompNewRecord(c, ds); };
    e.beforePost = [this, &c](data::ClientDataSet& ds) { TDeEntradaActCompBeforePost(c, ds); };
    e.beforeDelete = [this, &c](data::ClientDataSet& ds) { TDeEntradaActCompBeforeDelete(c, ds); };
    e.onUpdateError = [](data::ClientDataSet&, data::UpdateError& error) {
        if (error.change != data::Change::Delete)
            interaction::service().message(data::kDatosModificados.toString());
    };
}

// Proposes a new component row from an earlier one, so that a series of similar assets needs
// little typing. If the line has neither component rows nor an asset, the row stays as it was.
void TReglasEntradas::TDeEntradaActCompNewRecord(TComponentesEntrada& c, data::ClientDataSet& ds) const {
    db::Attachment& base = m_global.Datos().BDActual;
    // The line's last row, else its asset under the code "0000".
    db::Statement ultima(base, QStringLiteral("SELECT FIRST 1 CODIGOCOMP, MARCA, MODELO, DESMAT, DESCRIP, TGARANTIA, "
                                              "VUTIL FROM DEENTRADAACTCOMP WHERE DETRANSAID = ? ORDER BY "
                                              "DEENTRADAACTCOMPID DESC"));
    ultima.bind(c.IdDetalle);
    ultima.execute();
    db::Statement activo(base, QStringLiteral("SELECT FIRST 1 '0000', M.MARCA, M.MODELO, M.DESMAT, M.DESCRIP, "
                                              "M.TGARANTIA, (SELECT FIRST 1 S.VUTIL FROM SALAJUSTES S WHERE S.MATID = "
                                              "M.MATID) FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID WHERE "
                                              "D.DETRANSAID = ?"));
    db::Statement* fuente = &ultima;
    // This call also moves to the first row, so the values are ready to read; the asset query runs
    // only when the line has no components yet.
    if (!ultima.next()) {
        activo.bind(c.IdDetalle);
        activo.execute();
        fuente = &activo;
        if (!activo.next())
            return;
    }
    ds.setValue(u"CODIGOCOMP", TGlobalC::SiguienteCodigo(fuente->asString(0).trimmed()));
    // Both queries return the code in column 0 and the fields of kCopiados in columns 1 to 5, in
    // the same order, so the loop leaves i at 6, the column of VUTIL. A field added to the list
    // needs its column in both queries, before VUTIL.
    int i = 1;
    for (const char* campo : kCopiados)
        ds.setValue(QString::fromLatin1(campo), fuente->value(i++));
    ds.setValue(u"VUTIL", fuente->value(i));
    ds.setValue(u"VUTILNIIF", fuente->value(i));
    fuente->close();
}

// Completes the row from the dialog's combos, then lets an edit go on to the dataset's own post
// but stores a new row itself.
void TReglasEntradas::TDeEntradaActCompBeforePost(TComponentesEntrada& c, data::ClientDataSet& ds) const {
    const QString estado = c.Vista ? c.Vista->text(QStringLiteral("ComboEstado")).trimmed() : QString();
    // Any other text, or no view, leaves ESTADO as it was.
    if (estado == u"B" || estado == u"R" || estado == u"M")
        ds.setValue(u"ESTADO", estado);
    const QString metodo = c.Vista ? c.Vista->text(QStringLiteral("CMBDEPRE")) : QString();
    // Hours of work give "2" and units of production "3"; every other text, and the absence of a
    // view, falls back to "1".
    ds.setValue(u"TIPODEPRE", metodo == u"Por Horas de Trabajo"                           ? QStringLiteral("2")
                              : metodo == QString::fromUtf8("Por Unidades de Producción") ? QStringLiteral("3")
                                                                                          : QStringLiteral("1"));
    ds.setValue(u"DETRANSAID", c.IdDetalle);
    // Kept in a local because the log and the locate need it after the insert has reopened the
    // dataset, when the current row may be another.
    const QString codigo = ds.value(u"CODIGOCOMP").toString().trimmed();
    if (codigo.isEmpty())
        RechazarEn(c.Vista, QString::fromUtf8("Debe asignar el Código del Activo Codificado"),
                   QStringLiteral("DBcodigoact"));
    if (ds.state() != data::State::Insert)
        return;
    // Reopened on the rows of its entry line (the first field after the key).
    if (InsertarDesdeDatasetEn(m_global.Datos().BDActual, ds, 1)) {
        m_global.GrabarLog({}, QString::fromUtf8("Inserta Código de Activo ") + codigo);
        ds.setIndexFieldNames(QStringLiteral("CODIGOCOMP"));
        ds.locate(QStringLiteral("CODIGOCOMP"), {codigo}, data::CaseInsensitive);
        Enfocar(c);
    } else {
        // A failed insert drops the pending row.
        ds.cancel();
    }
    // Thrown after success and failure alike: the row is already stored or discarded, and the
    // dataset's own post must not insert it again.
    throw data::Abort();
}

// The focus returns to the dialog whatever the answer; only then does a refusal abort the
// deletion.
void TReglasEntradas::TDeEntradaActCompBeforeDelete(TComponentesEntrada& c, data::ClientDataSet&) const {
    const bool si =
        interaction::service().confirm(QStringLiteral("Eliminar Activo Codificado"), interaction::Button::No);
    Enfocar(c);
    if (!si)
        throw data::Abort();
}

QString TReglasEntradas::SiguienteCodigo(const QString& codigo) {
    return TLib::SiguienteCodigo(codigo);
}

// Returns the proposed code when no MATERIAL row uses it, a free consecutive one when the user
// accepts a suggestion, and nullopt when the user declines it.
std::optional<QString> TReglasEntradas::ValidarCodigoActivo(const QString& codigoActivo,
                                                            const QString& propuesto) const {
    db::Attachment& base = m_global.Datos().BDActual;
    const auto deActivo = [&base](const QString& codigo) {
        return base.scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIAL WHERE CODIGO = ?"), {codigo}).toInt() > 0;
    };
    if (!deActivo(propuesto))
        return propuesto;
    if (!interaction::service().confirm(QString::fromUtf8("Este Código de Activo Ya Esta Asignado, Desea Que El "
                                                          "Sistema Le Sugiera Código Consecutivo ")))
        return std::nullopt;
    // Codes given to components of entries not yet posted count as taken too, although MATERIAL
    // does not hold them yet.
    const auto dePendiente = [&base](const QString& codigo) {
        return base.scalar(QStringLiteral("SELECT COUNT(*) FROM DEENTRADAACTCOMP c JOIN DETRANSA d ON d.DETRANSAID = "
                                          "c.DETRANSAID JOIN TRANSA t ON t.TRANSAID = d.TRANSAID WHERE c.CODIGOCOMP = "
                                          "? AND t.FECHASENTAD IS NULL"),
                           {codigo})
                   .toInt() > 0;
    };
    // The search starts after the highest code with the asset's prefix, highest in text order, and
    // steps on while the candidate is taken in either place. If the successor of the maximum is
    // reserved by an unposted entry, the one after it is tried.
    QString codigo = SiguienteCodigo(
        base.scalar(QStringLiteral("SELECT MAX(CODIGO) FROM MATERIAL WHERE CODIGO STARTING WITH ?"), {codigoActivo})
            .toString()
            .trimmed());
    while (deActivo(codigo) || dePendiente(codigo))
        codigo = SiguienteCodigo(codigo);
    return codigo;
}

// A line counts as posted when the entry that owns it has a FECHASENTAD.
bool TReglasEntradas::LineaAsentada(const QVariant& detransaId) const {
    return !m_global.Datos()
                .BDActual
                .scalar(QStringLiteral("SELECT t.FECHASENTAD FROM DETRANSA d JOIN TRANSA t ON t.TRANSAID = d.TRANSAID "
                                       "WHERE d.DETRANSAID = ?"),
                        {detransaId})
                .isNull();
}

QString TReglasEntradas::CodigoActivoDeLinea(const QVariant& detransaId) const {
    return m_global.Datos()
        .BDActual
        .scalar(QStringLiteral("SELECT m.CODIGO FROM DETRANSA d JOIN MATERIAL m ON m.MATID = d.MATID WHERE "
                               "d.DETRANSAID = ?"),
                {detransaId})
        .toString()
        .trimmed();
}

QString TReglasEntradas::TipoBienDeLinea(const QVariant& detransaId) const {
    return m_global.Datos()
        .BDActual
        .scalar(QStringLiteral("SELECT m.TIPOBIEN FROM DETRANSA d JOIN MATERIAL m ON m.MATID = d.MATID WHERE "
                               "d.DETRANSAID = ?"),
                {detransaId})
        .toString()
        .trimmed();
}

// Narrows the component list to codes that begin with the text: "12" finds "12" and "120" but not
// "312", while "*" lists the whole line. A successful search leaves the dataset filtered.
bool TReglasEntradas::BuscarComponentes(TComponentesEntrada& c, const QString& texto) const {
    // Saved before the command is replaced, since a search without results puts this query and its
    // values back and reopens it.
    const QString antes = c.Datos.commandText();
    const QVariantList valoresAntes = c.Datos.params();
    QString sql = QStringLiteral("SELECT * FROM DEENTRADAACTCOMP WHERE DETRANSAID = ?");
    QVariantList valores{c.IdDetalle};
    if (texto.trimmed() != u"*") {
        // The cast gives the parameter its own width of 250 characters instead of taking the
        // column's, leaving room for the added "%".
        sql += QStringLiteral(" AND CODIGOCOMP LIKE CAST(? AS VARCHAR(250))");
        valores << QString(texto + u'%');
    }
    c.Datos.close();
    c.Datos.setCommandText(sql + QStringLiteral(" ORDER BY CODIGOCOMP"), valores);
    c.Datos.open();
    if (!c.Datos.isEmpty())
        return true;
    interaction::service().warning(QStringLiteral("Dato no Encontrado!!!"));
    c.Datos.close();
    c.Datos.setCommandText(antes, valoresAntes);
    c.Datos.open();
    return false;
}

// Only "S" in PRINCIPAL passes; any other value gets the message and false.
bool TReglasEntradas::EsPrincipal(const QString& codigo) const {
    if (m_global.Datos()
            .BDActual.scalar(QStringLiteral("SELECT PRINCIPAL FROM MATERIAL WHERE CODIGO = ?"), {codigo.trimmed()})
            .toString()
            .trimmed() == u"S")
        return true;
    interaction::service().message(QStringLiteral("Bien seleccionado no es principal"));
    return false;
}

bool TReglasEntradas::PermiteComponentes(bool asentada) const {
    if (asentada)
        interaction::service().message(QStringLiteral("Entrada asentada no se puede modificar"));
    return !asentada;
}

void TReglasEntradas::AbrirArchivo(const QString& nombre, const QString& elegido, bool editando) const {
    const QString n = nombre.trimmed();
    if (n.isEmpty()) {
        interaction::service().warning(QStringLiteral("La Entrada No Registra un Archivo"));
        return;
    }
    const QString carpeta = m_global.LeeVariable(TAdjuntos::Ajuste).trimmed();
    // Only a bare name is looked for, inside the shared folder.
    QString ruta = TAdjuntos(m_global).Ruta(n);
    const QString carpetaElegida = elegido.isEmpty() ? QString() : QFileInfo(elegido).absolutePath() + u'/';
    // While editing, the picked file may not be in the shared folder yet, so it is opened from
    // where it was chosen; a file already in the shared folder takes precedence.
    if (editando && !QFileInfo::exists(ruta) && !elegido.isEmpty() && QFileInfo::exists(elegido))
        ruta = elegido;
    // The warning names the folder of the picked file while editing, and the shared folder from
    // the setting otherwise.
    if (ruta.isEmpty() || !QFileInfo::exists(ruta)) {
        interaction::service().warning(QStringLiteral("El Archivo ") + n +
                                       QStringLiteral(" No ha Sido Encontrado en la Ruta ") +
                                       (editando ? carpetaElegida : carpeta));
        return;
    }
    AbrirPorExtension(ruta, kAperturaEntrada);
}
