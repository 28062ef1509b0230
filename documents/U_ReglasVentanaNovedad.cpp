/*
 * Decides what a novelty window may list, change, post and print, and runs the SQL behind it,
 * leaving the widgets to the caller. A search turns the typed text into a filter, the prefix is
 * added to it, and the shared novelty dataset is reopened on the result. The guards, the posting
 * and the print then work on that dataset's current row, so it has to be opened first. Posting
 * does not rely on the listed row alone: it reads the stored one again under a lock. The second
 * class searches the novelty types in the same way, on their own dataset.
 */
#include "documents/U_ReglasVentanaNovedad.h"

#include "documents/U_ArchivosAdjuntos.h"

#include "app/U_Adjuntos.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QFileInfo>

namespace {

// A typed pattern, bound whatever its length: a bare marker would take the tested column's.
const QString kPatron = QStringLiteral("CAST(? AS VARCHAR(250))");

// The constant false lets a guard show its message and refuse in one expression, as in `condition
// || Rehusar(...)`, where the message appears only when the condition fails.
bool Rehusar(const char* mensaje) {
    interaction::service().warning(QString::fromUtf8(mensaje));
    return false;
}

// VALOR as the window shows and edits it.
void FormatoValor(data::ClientDataSet& ds) {
    const int valor = ds.fieldIndex(u"VALOR");
    if (valor < 0)
        return;
    ds.fieldDef(valor).displayFormat = QStringLiteral("###,###,###,###.00");
    ds.fieldDef(valor).editFormat = QStringLiteral("###########0.00");
}

} // namespace

// Both references are kept, not copied, so the global object and the datasets must outlive this
// one.
TReglasVentanaNovedad::TReglasVentanaNovedad(TGlobalC& global, TNovedades& novedades)
    : m_global(global), m_novedades(novedades), m_impresion(global.Datos().BDActual) {}

TPeriodo TReglasVentanaNovedad::PeriodoTrabajo() const {
    return TPeriodo{m_global.AnoDeTrabajo(), m_global.PeriodoActual().toInt()};
}

bool TReglasVentanaNovedad::Derecho(const char* codigo) const {
    return m_global.TienePermiso(QString::fromLatin1(codigo));
}

// Trimming makes a variable holding only blanks count as no prefix. The fresh filter has no
// condition and its default order, NUMERO.
void TReglasVentanaNovedad::Abrir() {
    m_prefijo = m_global.LeeVariable(QStringLiteral("GAF_PREF_") + m_global.UsuarioNombre).trimmed();
    m_periodo.reset();
    m_filtro = TFiltro{};
    Consultar(m_filtro);
}

// The values are appended only together with the clause, so markers and values stay paired.
QString TReglasVentanaNovedad::ClausulaPeriodo(QVariantList& valores) const {
    if (!m_periodo)
        return {};
    const QDate desde(m_periodo->Ano, m_periodo->Mes, 1);
    // A half-open range takes in the whole last day whatever its time and needs no month length:
    // for month 12 of 2024 it runs from 2024-12-01 up to, but not including, 2025-01-01.
    valores << QDateTime(desde, QTime(0, 0)) << QDateTime(desde.addMonths(1), QTime(0, 0));
    return QStringLiteral("FECHA >= ? AND FECHA < ?");
}

// Markers are bound by position: the filter's values come first and the prefix last, in the same
// order as their conditions. The order column is joined in as text, so it must come from the
// code's own literals, never from typed text.
void TReglasVentanaNovedad::Consultar(const TFiltro& filtro) {
    QStringList condiciones;
    QVariantList valores = filtro.valores;
    if (!filtro.condicion.isEmpty())
        condiciones << filtro.condicion;
    if (!m_prefijo.isEmpty()) {
        condiciones << QStringLiteral("CODPREFIJO = ?");
        valores << m_prefijo;
    }
    data::ClientDataSet& ds = m_novedades.TNovedad;
    ds.close();
    ds.setCommandText(
        QStringLiteral(" SELECT * FROM Novedad ") +
            (condiciones.isEmpty() ? QString() : QStringLiteral("WHERE ") + condiciones.join(QStringLiteral(" AND "))) +
            QStringLiteral(" ORDER BY ") + filtro.orden,
        valores);
    ds.open();
    FormatoValor(ds);
}

bool TReglasVentanaNovedad::Buscar(int campo, const QString& texto) {
    TFiltro f;
    const bool todas = texto == u"*";
    if (todas) {
        // The order and description keep their defaults, so the list is sorted by NUMERO and the
        // title shows no filter.
        f.condicion = ClausulaPeriodo(f.valores);
    } else if (campo == Numero) {
        // The typed text is matched against prefix and number joined: "AB12" finds prefix AB with
        // the numbers that begin with 12. The period clause is not added here.
        f.condicion = QStringLiteral("CODPREFIJO || NUMERO LIKE ") + kPatron;
        f.valores = {QString(texto.trimmed() + u'%')};
        f.orden = QStringLiteral("CODPREFIJO, NUMERO");
        f.descripcion = QStringLiteral("PREF+NUMERO='") + texto + u'\'';
    } else if (campo == Fecha) {
        // Day comes before month, so "5/3/2024" is 5 March. A bad date returns before the filter
        // in force is touched.
        const QDate dia = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
        if (!dia.isValid()) {
            interaction::service().error(u'\'' + texto + QString::fromUtf8("' no es una fecha válida"));
            return false;
        }
        f.condicion = QStringLiteral("FECHA = ?");
        f.valores = {QDateTime(dia, QTime(0, 0))};
        f.orden = QStringLiteral("FECHA");
        f.descripcion = QStringLiteral("FECHA=") + texto;
    } else {
        const QVariant matId = m_global.Datos().BDActual.scalar(
            QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = ?"), {texto.trimmed()});
        QStringList condiciones;
        if (!matId.isNull()) {
            condiciones << QStringLiteral("MATID = ?");
            f.valores << matId;
        }
        // The asset id was appended before this call adds the two dates, matching the clause
        // order. With a known code and March 2024 the condition is "MATID = ? AND FECHA >= ? AND
        // FECHA < ?", bound to the id, 1 March and 1 April.
        if (const QString periodo = ClausulaPeriodo(f.valores); !periodo.isEmpty())
            condiciones << periodo;
        f.condicion = condiciones.join(QStringLiteral(" AND "));
        f.descripcion = QStringLiteral("Numero=") + texto;
    }
    // The copy allows the previous list to be queried again if nothing is found. An empty result
    // for "*" is accepted as it is.
    const TFiltro antes = m_filtro;
    m_filtro = f;
    Consultar(m_filtro);
    if (todas || !m_novedades.TNovedad.isEmpty())
        return true;
    interaction::service().warning(QStringLiteral("Novedad no Encontrado!!!"));
    m_filtro = antes;
    Consultar(m_filtro);
    return false;
}

QString TReglasVentanaNovedad::Id() const {
    const data::ClientDataSet& ds = m_novedades.TNovedad;
    return ds.isActive() && !ds.isEmpty() ? ds.value(u"NOVEDADID").toString() : QString();
}

// A novelty is posted when its FECHASENTAD holds a date; without a current novelty the answer is
// false.
bool TReglasVentanaNovedad::Asentada() const {
    return !Id().isEmpty() && !m_novedades.TNovedad.value(u"FECHASENTAD").isNull();
}

bool TReglasVentanaNovedad::PermiteInsertar() const {
    if (m_global.PeriodoCerrado() || !Derecho("171"))
        return false;
    // The working months "00" and "13" take no new novelties.
    if (m_global.MesTrabajo == u"00" || m_global.MesTrabajo == u"13") {
        interaction::service().information(QStringLiteral("No puede Novedades en este periodo."));
        return false;
    }
    return true;
}

bool TReglasVentanaNovedad::PermiteEditar() const {
    if (m_global.PeriodoCerrado())
        return false;
    // An empty date counts as outside the period, so it is refused here too.
    if (FueraDelPeriodo(m_global, m_novedades.TNovedad.value(u"FECHA")))
        return Rehusar("La Fecha no Corresponde al Periodo y Año Seleccionados");
    // The right is tested first, so the message about a posted novelty is shown only to a user who
    // has it.
    return Derecho("172") && (!Asentada() || Rehusar("Novedad Asentada. No se puede Modificar"));
}

bool TReglasVentanaNovedad::PermiteBorrar() const {
    if (m_global.PeriodoCerrado())
        return false;
    if (FueraDelPeriodo(m_global, m_novedades.TNovedad.value(u"FECHA")))
        return Rehusar("La Fecha no Corresponde al Periodo y Año Seleccionados");
    return Derecho("174") && (!Asentada() || Rehusar("La Novedad no se puede Borrar"));
}

QString TReglasVentanaNovedad::NumeroSiguiente(const QString& prefijo) const {
    if (prefijo.trimmed().isEmpty())
        return {};
    return m_global.SiguienteConsecutivo(QStringLiteral("NV"), prefijo.trimmed());
}

// Only the file name counts, compared in upper case: "fotos/Silla.jpg" is looked up as "SILLA.JPG"
// and returned as "Silla.jpg". A path without a file name gives nothing, with no message.
std::optional<QString> TReglasVentanaNovedad::NombreImagen(const QString& ruta) const {
    const QString nombre = QFileInfo(ruta).fileName();
    if (nombre.trimmed().isEmpty())
        return std::nullopt;
    const QString id = Id();
    // A novelty being inserted has no stored row of its own to leave out, so -1 is bound in place
    // of an id; otherwise its own row would count as a clash.
    const bool nuevo = id.isEmpty() || m_novedades.TNovedad.state() == data::State::Insert;
    const bool usado =
        m_global.Datos()
            .BDActual
            .scalar(QStringLiteral("SELECT COUNT(*) FROM NOVEDAD WHERE UPPER(IMAGEN) = ? AND NOVEDADID <> ?"),
                    {nombre.toUpper(), nuevo ? QVariant(-1) : QVariant(id.toInt())})
            .toInt() > 0;
    if (usado) {
        Rehusar("El Nombre del Archivo Seleccionado ya fue Utilizado en Otra Novedad.");
        return std::nullopt;
    }
    return nombre;
}

void TReglasVentanaNovedad::VerImagen(const QString& nombre, const QString& elegido, bool editando) const {
    const QString archivo = nombre.trimmed();
    if (archivo.isEmpty()) {
        Rehusar("La Novedad No Registra una Imagen");
        return;
    }
    const TAdjuntos carpeta(m_global);
    if (carpeta.Existe(archivo)) {
        AbrirPorExtension(carpeta.Ruta(archivo), kAperturaNovedad);
        return;
    }
    if (editando && !elegido.isEmpty() && QFileInfo::exists(elegido)) {
        AbrirPorExtension(elegido, kAperturaNovedad);
        return;
    }
    // The warning names the folder of the chosen file, or the images folder when none was chosen.
    // The slash is added because absolutePath() ends without one.
    const QString ruta = elegido.isEmpty() ? carpeta.Carpeta() : QFileInfo(elegido).absolutePath() + u'/';
    interaction::service().warning(QStringLiteral("El Archivo ") + archivo +
                                   QStringLiteral(" No ha Sido Encontrado en la Ruta ") + ruta);
}

bool TReglasVentanaNovedad::Asentar(bool asentar) {
    data::ClientDataSet& ds = m_novedades.TNovedad;
    const QString id = Id();
    // This early check uses the listed row and comes before the period and the right; the stored
    // row is tested again below, since the list may be out of date.
    if (!asentar && !id.isEmpty() && ds.value(u"IMPORTADO").toString().trimmed() == u"S")
        return Rehusar("Novedad Importada de otro modulo, No se puede Reversar!!!");
    if (m_global.PeriodoCerrado() || !Derecho(asentar ? "177" : "178") || id.isEmpty())
        return false;
    db::Attachment& base = m_global.Datos().BDActual;
    QString numero;
    try {
        db::Transaction tr(base);
        // WITH LOCK holds the row until the transaction ends, so no other session can post or
        // reverse it between this read and the update.
        db::Statement q(base, QStringLiteral("SELECT FECHASENTAD, IMPORTADO, NUMERO FROM NOVEDAD WHERE NOVEDADID = ? "
                                             "WITH LOCK"));
        q.bind(id.toInt());
        q.execute(tr);
        if (!q.next()) {
            ds.refresh();
            return Rehusar("La Novedad ya no existe");
        }
        const bool asentada = !q.isNull(0);
        const bool importada = q.asString(1).trimmed() == u"S";
        numero = q.asString(2).trimmed();
        q.close();
        if (!asentar && importada) {
            ds.refresh();
            return Rehusar("Novedad Importada de otro modulo, No se puede Reversar!!!");
        }
        // Equal values mean there is nothing to do, such as posting (true) what is already posted
        // (true). The refresh brings the list up to the stored state.
        if (asentada == asentar) {
            ds.refresh();
            return Rehusar(asentar ? "Novedad YA ASENTADA!!!" : "Novedad YA REVERSADA!!!");
        }
        // 'TODAY' is resolved by the database server, so the posting date does not depend on the
        // workstation's clock.
        db::Statement u(base, asentar ? QStringLiteral("UPDATE NOVEDAD SET FECHASENTAD = CAST('TODAY' AS DATE) WHERE "
                                                       "NOVEDADID = ?")
                                      : QStringLiteral("UPDATE NOVEDAD SET FECHASENTAD = NULL WHERE NOVEDADID = ?"));
        u.bind(id.toInt());
        u.execute(tr);
        tr.commit();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return false;
    }
    // Reached only after the commit, so a refused or failed change leaves no audit row. The codes
    // are the same as those of the rights asked above.
    m_global.GrabarLog(QString::fromLatin1(asentar ? "177" : "178"),
                       (asentar ? QStringLiteral("Asentar Novedad No. ") : QStringLiteral("Reversa Novedad No. ")) +
                           numero);
    ds.refresh();
    return true;
}

bool TReglasVentanaNovedad::PuedeImprimir() const {
    if (Id().isEmpty())
        return false;
    return Asentada() || Rehusar("Debe Asentar la Novedad ");
}

// The posted state is not checked here; PuedeImprimir does that beforehand. Left joins keep the
// novelty's row when a third party, reviewer or asset is missing, and TERCEROS is joined twice for
// its two roles. The returned dataset belongs to this object and is reopened by the next call.
data::ClientDataSet& TReglasVentanaNovedad::AbrirImpresion() {
    m_impresion.close();
    m_impresion.setCommandText(
        QStringLiteral("SELECT N.*, T.NIT AS nittercero, T.NOMBRE AS nomtercero, COALESCE(R.NIT, '') AS nitrevisa, "
                       "COALESCE(R.NOMBRE, '') AS nomrevisa, M.CODIGO AS codmat, M.DESMAT, M.DESCRIP FROM NOVEDAD N "
                       "LEFT JOIN TERCEROS T ON T.TERID = N.TERID LEFT JOIN TERCEROS R ON R.TERID = N.REVISADO "
                       "LEFT JOIN MATERIAL M ON M.MATID = N.MATID WHERE N.NOVEDADID = ?"),
        {Id().toInt()});
    m_impresion.open();
    return m_impresion;
}

void TReglasTiposNovedad::Consultar(const QString& consulta, const QVariantList& valores) {
    data::ClientDataSet& ds = m_novedades.TTiponovedad;
    ds.close();
    ds.setCommandText(consulta, valores);
    ds.open();
}

void TReglasTiposNovedad::Abrir() {
    m_filtro.clear();
    Consultar(QStringLiteral("SELECT * FROM tiponovedad order by codigo"), {});
}

// The code must match exactly, and the filter text is set even when no type has it.
void TReglasTiposNovedad::AbrirCodigo(const QString& codigo) {
    m_filtro = QStringLiteral("CODIGO=") + codigo;
    Consultar(QStringLiteral("SELECT * FROM tiponovedad WHERE CODIGO = ? order by codigo"), {codigo});
}

bool TReglasTiposNovedad::Buscar(const QString& campo, const QString& texto) {
    if (texto == u"*") {
        Abrir();
        return true;
    }
    // The field is one of the window's own two, never typed.
    const QString columna = campo == u"DESCRIPCION" ? QStringLiteral("DESCRIPCION") : QStringLiteral("CODIGO");
    data::ClientDataSet& ds = m_novedades.TTiponovedad;
    // The query and its values are taken from the dataset itself, so the previous rows can be
    // restored whichever method opened them. The filter text changes only on success and needs no
    // restoring.
    const QString consulta = ds.commandText();
    const QVariantList valores = ds.params();
    // The column name is one of two literals and the text is bound, so "MA" on CODIGO lists the
    // codes beginning with MA. Blanks in the text are kept.
    Consultar(QStringLiteral("SELECT * FROM tiponovedad WHERE ") + columna + QStringLiteral(" LIKE ") + kPatron +
                  QStringLiteral(" ORDER BY ") + columna,
              {QString(texto + u'%')});
    if (!ds.isEmpty()) {
        m_filtro = columna + u'=' + texto;
        return true;
    }
    interaction::service().warning(QStringLiteral("Tipo de Novedad no Encontrada!!!"));
    Consultar(consulta, valores);
    return false;
}
