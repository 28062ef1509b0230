/*
 * Backs a physical inventory window: loads and sorts the count headers and their lines, decides
 * which actions the user may take, looks up codes and names, searches, and posts or reverses a
 * count. The headers live in the shared TInvFisico dataset, whose current row is the count that
 * the line search and the posting work on. Ordenar records the chosen field, and each later search
 * sorts its statement by it. Lookups go straight to the current database and leave the datasets
 * alone, while posting itself is handed to the engine.
 */
#include "operations/U_ReglasVentanaInvFisico.h"

#include "operations/U_ReglasInvFisico.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "posting/U_GlobalAC.h"

#include <QDate>
#include <QDateTime>

namespace {

// The list's column of each search field, and the statement's.
const char* const kColumnasLista[] = {"NUMERO", "Codservi", "FECHA"};
// Runs parallel to the array above: m_campo indexes both, so an entry added or moved in one must
// be in the other. Index 1, for instance, sorts the open list by Codservi and a new statement by
// s.CODSERVI.
const char* const kColumnasSql[] = {"f.NUMERO", "s.CODSERVI", "f.FECHA"};

// Expects a statement with one placeholder that selects a code and then a name. Only the first row
// is read. A null or blank value skips the query, and like a value with no match it gives back
// both texts empty, so callers test for an empty code.
TCodigoNombre Leer(db::Attachment& base, const QString& consulta, const QVariant& valor) {
    TCodigoNombre r;
    if (valor.isNull() || valor.toString().trimmed().isEmpty())
        return r;
    db::Statement q(base, consulta);
    q.bind(valor);
    q.execute();
    if (q.next()) {
        r.codigo = q.asString(0).trimmed();
        r.nombre = q.asString(1).trimmed();
    }
    q.close();
    return r;
}

} // namespace

TReglasVentanaInvFisico::TReglasVentanaInvFisico(TGlobalC& global, TDatosAc& datos, TGLobalAC& motor)
    : m_global(global), m_datos(datos), m_motor(motor) {}

void TReglasVentanaInvFisico::Abrir() {
    // Reading every count's lines the first time takes a while: the window says so meanwhile.
    interaction::ProgressRun progreso(QStringLiteral("Abriendo Inventario Físico..."),
                                      QStringLiteral("Leyendo los inventarios"), 2);
    data::ClientDataSet& lineas = m_datos.TDInvFisico;
    // The table name is given only when the dataset is closed and has no command yet, so an open
    // or already configured dataset keeps its own.
    if (!lineas.isActive() && lineas.commandText().isEmpty())
        lineas.setTableName(QStringLiteral("DEFISICO"));
    // Keeps the lines of one count together, in the order of their own ids.
    lineas.setIndexFieldNames(QStringLiteral("FISICOID;DEFISICOID"));
    data::ClientDataSet& ds = m_datos.TInvFisico;
    ds.close();
    ds.setCommandText(kConsultaInvFisico + QStringLiteral(" ORDER BY f.NUMERO, f.FECHA"));
    ds.open();
    progreso.step(QStringLiteral("Leyendo los artículos contados"));
    // Lines that are already open are not read again, so opening the window a second time renews
    // the headers only.
    if (!lineas.isActive())
        lineas.open();
}

void TReglasVentanaInvFisico::Ordenar(int campo) {
    // An index outside 0 to 2 falls back to 0, the number. Both column arrays are read with
    // m_campo unchecked, so this keeps them within bounds.
    m_campo = campo >= 0 && campo < 3 ? campo : 0;
    m_columna = QString::fromLatin1(kColumnasLista[m_campo]);
    m_datos.TInvFisico.setIndexFieldNames(m_columna);
}

bool TReglasVentanaInvFisico::HayCabecera() const {
    const data::ClientDataSet& ds = m_datos.TInvFisico;
    // A current row whose FISICOID is still null does not count as a header, since lines and
    // posting are both found by that id.
    return ds.isActive() && !ds.isEmpty() && !ds.value(u"FISICOID").isNull();
}

bool TReglasVentanaInvFisico::Asentada() const {
    return m_motor.InvFisicoAsentado(m_datos);
}

// The permission is tested before the posted state, so the posted warning appears only to users
// who hold the right. Inserting skips the posted test because a new header does not touch the
// current one.
bool TReglasVentanaInvFisico::PermiteCabecera(TAccionInvFisico accion) const {
    switch (accion) {
    case TAccionInvFisico::Insertar:
        return m_global.TienePermiso(QStringLiteral("231"));
    case TAccionInvFisico::Editar:
        if (!m_global.TienePermiso(QStringLiteral("232")))
            return false;
        if (Asentada()) {
            interaction::service().warning(QStringLiteral("Inventario Físico Asentado. No se puede Modificar!!!"));
            return false;
        }
        return true;
    case TAccionInvFisico::Borrar:
        if (!m_global.TienePermiso(QStringLiteral("234")))
            return false;
        if (Asentada()) {
            interaction::service().warning(QStringLiteral("Inventario Físico Asentado. No se puede eliminar!!!"));
            return false;
        }
        return true;
    case TAccionInvFisico::Otra:
        break;
    }
    return true;
}

// Adding a line changes an existing count, so it needs the same right as editing, 232, and is
// refused on a posted count, unlike inserting a header.
bool TReglasVentanaInvFisico::PermiteLinea(TAccionInvFisico accion) const {
    const char* derecho = nullptr;
    const char* asentado = nullptr;
    switch (accion) {
    case TAccionInvFisico::Insertar:
        derecho = "232";
        asentado = "Inventario Físico Asentado. No se puede Insertar!!!";
        break;
    case TAccionInvFisico::Editar:
        derecho = "232";
        asentado = "Inventario Físico Asentado. No se puede Modificar!!!";
        break;
    case TAccionInvFisico::Borrar:
        derecho = "234";
        asentado = "Inventario Físico Asentado. No se puede eliminar!!!";
        break;
    case TAccionInvFisico::Otra:
        return true;
    }
    if (!m_global.TienePermiso(QString::fromLatin1(derecho)))
        return false;
    if (Asentada()) {
        // The texts carry accented letters, hence UTF-8 here, while the permission codes are plain
        // digits.
        interaction::service().warning(QString::fromUtf8(asentado));
        return false;
    }
    return true;
}

bool TReglasVentanaInvFisico::PermiteMenu() const {
    return m_global.TienePermiso(QStringLiteral("236"));
}

QString TReglasVentanaInvFisico::NumeroNuevo() const {
    return m_global.SiguienteConsecutivo(QStringLiteral("IF"), QStringLiteral("00"));
}

// The left join still finds a service that has no matching third party. The result is empty only
// when no service has the code.
std::optional<TReglasVentanaInvFisico::TServicioLeido> TReglasVentanaInvFisico::Servicio(const QString& codigo) const {
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT S.NOMSERVI, T.NIT, T.NOMBRE FROM SERVICIO S LEFT JOIN TERCEROS T ON "
                                   "(S.TERID = T.TERID) WHERE S.CODSERVI = ?"));
    q.bind(codigo.trimmed());
    q.execute();
    std::optional<TServicioLeido> r;
    if (q.next())
        r = TServicioLeido{q.asString(0).trimmed(), {q.asString(1).trimmed(), q.asString(2).trimmed()}};
    q.close();
    return r;
}

QString TReglasVentanaInvFisico::NombreTercero(const QString& nit) const {
    return Leer(m_global.Datos().BDActual, QStringLiteral("SELECT NIT, NOMBRE FROM TERCEROS WHERE NIT = ?"),
                nit.trimmed())
        .nombre;
}

TCodigoNombre TReglasVentanaInvFisico::ServicioDeId(const QVariant& servicioId) const {
    return Leer(m_global.Datos().BDActual,
                QStringLiteral("SELECT CODSERVI, NOMSERVI FROM SERVICIO WHERE SERVICIOID = ?"), servicioId);
}

TCodigoNombre TReglasVentanaInvFisico::TerceroDeId(const QVariant& terId) const {
    return Leer(m_global.Datos().BDActual, QStringLiteral("SELECT NIT, NOMBRE FROM TERCEROS WHERE TERID = ?"), terId);
}

TCodigoNombre TReglasVentanaInvFisico::ArticuloDeId(const QVariant& matId) const {
    return Leer(m_global.Datos().BDActual, QStringLiteral("SELECT CODIGO, DESMAT FROM MATERIAL WHERE MATID = ?"),
                matId);
}

// Tries the text as an exact article code first. Only while editing does a miss go on to the
// barcode, so outside editing a barcode alone finds nothing.
std::optional<TCodigoNombre> TReglasVentanaInvFisico::Articulo(const QString& texto, bool editando) const {
    db::Attachment& base = m_global.Datos().BDActual;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    TCodigoNombre a = Leer(base, QStringLiteral("SELECT CODIGO, DESMAT FROM MATERIAL WHERE CODIGO = ?"), t);
    if (a.codigo.isEmpty() && editando) {
        const QString porBarras = QStringLiteral("SELECT FIRST 1 CODIGO, DESMAT FROM MATERIAL WHERE CODBARRAS = ?");
        a = Leer(base, porBarras, t);
        // A barcode under 13 characters gets a second try padded with zeros on the left: 12345678
        // is looked up as 0000012345678.
        if (a.codigo.isEmpty() && t.size() < 13)
            a = Leer(base, porBarras, t.rightJustified(13, u'0'));
    }
    return a.codigo.isEmpty() ? std::nullopt : std::optional<TCodigoNombre>(a);
}

// The condition is appended to the base statement, so it must be empty or start with " AND", and
// the values must follow the order of its placeholders. The sort is the one last chosen in
// Ordenar.
void TReglasVentanaInvFisico::Consultar(const QString& condicion, const QVariantList& valores) {
    data::ClientDataSet& ds = m_datos.TInvFisico;
    ds.close();
    ds.setCommandText(kConsultaInvFisico + condicion + QStringLiteral(" ORDER BY ") +
                          QString::fromLatin1(kColumnasSql[m_campo]),
                      valores);
    ds.open();
}

bool TReglasVentanaInvFisico::Buscar(int campo, const QString& texto) {
    data::ClientDataSet& ds = m_datos.TInvFisico;
    // Statement and values are kept together so that a search without results can put the former
    // list back.
    const QString anterior = ds.commandText();
    const QVariantList valoresAnteriores = ds.params();
    const QString t = texto.trimmed();
    // An asterisk lifts the filter and counts as a success even if the list is empty.
    if (t == u"*") {
        Consultar({}, {});
        return true;
    }
    if (campo == Fecha) {
        QString dia = t;
        // One or two characters are taken as a day of the working period: "5" becomes "5/03/2024"
        // when the period is "03" and the fiscal year 2024. The working year is used when the
        // fiscal year is not above zero.
        if (dia.size() <= 2)
            dia += u'/' + m_global.PeriodoActual() + u'/' +
                   QString::number(m_global.AnoFiscal > 0 ? m_global.AnoFiscal : m_global.AnoTrabajo.toInt());
        QDate fecha = QDate::fromString(dia, QStringLiteral("d/M/yyyy"));
        if (!fecha.isValid())
            fecha = QDate::fromString(dia, QStringLiteral("dd/MM/yyyy"));
        // Refusing here, before Consultar runs, leaves the list on screen untouched.
        if (!fecha.isValid()) {
            interaction::service().error(u'\'' + t + QStringLiteral("' no es una fecha válida"));
            return false;
        }
        Consultar(QStringLiteral(" AND f.FECHA = ?"), {QDateTime(fecha, QTime(0, 0))});
    } else {
        // Matches by prefix: "12" finds 12 and 120 but not 312. A field that is neither date nor
        // Bodega is searched as the number.
        Consultar(campo == Bodega ? QStringLiteral(" AND s.CODSERVI LIKE ?") : QStringLiteral(" AND f.NUMERO LIKE ?"),
                  {QString(t + u'%')});
    }
    if (!ds.isEmpty())
        return true;
    interaction::service().warning(QStringLiteral("Inv. Físico no Encontrado!!!"));
    // Runs the earlier statement again with its own values, so the window returns to the list it
    // had before the failed search.
    ds.close();
    ds.setCommandText(anterior, valoresAnteriores);
    ds.open();
    return false;
}

// Returns the ids of the matching lines of the current count in ascending order, or none when
// there is no header. The lines dataset is neither filtered nor moved.
std::vector<int> TReglasVentanaInvFisico::BuscarLineas(bool nombre, const QString& texto) const {
    std::vector<int> ids;
    if (!HayCabecera())
        return ids;
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT d.DEFISICOID FROM DEFISICO d, MATERIAL m WHERE d.MATID = m.MATID AND "
                                   "d.FISICOID = ? AND ") +
                        (nombre ? QStringLiteral("m.DESCRIP LIKE ?") : QStringLiteral("m.CODIGO LIKE ?")) +
                        QStringLiteral(" ORDER BY d.DEFISICOID"));
    // A name matches anywhere in the description, a code only from its start: "TOR" becomes
    // "%TOR%" or "TOR%".
    const QString patron = nombre ? QString(u'%' + texto + u'%') : QString(texto + u'%');
    q.bind(m_datos.TInvFisico.value(u"FISICOID"), patron);
    q.execute();
    while (q.next())
        ids.push_back(q.asInt(0));
    q.close();
    return ids;
}

bool TReglasVentanaInvFisico::Asentar(bool asentar) {
    if (!m_global.TienePermiso(asentar ? QStringLiteral("237") : QStringLiteral("238")))
        return false;
    if (!HayCabecera())
        return false;
    data::ClientDataSet& ds = m_datos.TInvFisico;
    const QVariant id = ds.value(u"FISICOID");
    // Asks the database itself, because another user may have posted or reversed the count since
    // the list was read. A FECASENTAD that is not null means posted.
    const bool guardada =
        !m_global.Datos()
             .BDActual.scalar(QStringLiteral("SELECT FECASENTAD FROM FISICO WHERE FISICOID = ?"), {id})
             .isNull();
    // Must be taken before any refresh: its difference from the stored state tells a change made
    // by another user from a repeated request, and only in the first case is the list refreshed.
    const bool vista = Asentada();
    if (asentar && guardada) {
        interaction::service().warning(vista ? QStringLiteral("Inv. Físico YA ASENTADO!!!")
                                             : QStringLiteral("Inv. Físico Asentado por otro Usuario"));
        if (!vista)
            ds.refresh();
        return false;
    }
    if (!asentar && !guardada) {
        interaction::service().warning(vista ? QStringLiteral("Inv. Físico Reversado por otro Usuario")
                                             : QStringLiteral("Inv. Físico YA REVERSADO!!!"));
        if (vista)
            ds.refresh();
        return false;
    }
    const bool hecho = m_motor.AsentarInvFisico(id.toString(), asentar, true);
    // Refreshes whether or not the engine succeeded, so the list shows the stored state before the
    // result is returned.
    ds.refresh();
    return hecho;
}
