/*
 * Fills an asset card from three datasets: the asset row and its month rows in two books.
 * ElegirItem fixes the search field, which Buscar then uses to swap the asset dataset's statement,
 * putting the earlier one back when nothing turns up. Refrescar takes the current row's MATID,
 * reopens both month-row datasets on it and only then derives ids, labels and totals, so its reads
 * depend on that order. The Puede checks weigh the closed period, the permission and the asset's
 * first period before an action.
 */
#include "register/U_FichaMaterial.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "register/U_DatosMaterial.h"
#include "register/U_ListasMaterial.h"
#include "register/U_ReglasActivos.h"

namespace {

// Used for the book totals and the opening values; kFormatoActual has one more group of thousands
// for the two current net values.
const QString kFormato = QStringLiteral("###,###,##0.00");
const QString kFormatoActual = QStringLiteral("###,###,###,##0.00");

double numero(const data::ClientDataSet& ds, const char* campo) {
    if (!ds.isActive() || ds.isEmpty())
        return 0;
    return ds.value(QString::fromLatin1(campo)).toDouble();
}

// Trimmed because the results are compared exactly with codes, in indiceDe and Tenencia, where a
// padded value would match nothing.
QString texto(const data::ClientDataSet& ds, const char* campo) {
    if (!ds.isActive() || ds.isEmpty())
        return {};
    return ds.value(QString::fromLatin1(campo)).toString().trimmed();
}

QString formato(double valor) {
    return TLib::FormatoNumero(kFormato, TLib::Redondear(QStringLiteral("2"), valor));
}

// The item of the list that stores the code; -1 when none does.
int indiceDe(const QString& codigo, const QList<TItemLista>& lista) {
    // The first match wins if two items share a code. An empty code gives -1 unless the list has
    // an item with an empty code.
    for (qsizetype i = 0; i < lista.size(); ++i)
        if (lista.at(i).codigo == codigo)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Blank means the asset is in stock. L and EL share one label, as do C and EC; any other text that
// is not RL, an unknown code included, falls through to the last label.
QString Tenencia(const QString& leasing) {
    const QString l = leasing.trimmed();
    if (l.isEmpty())
        return QStringLiteral("INVENTARIO");
    if (l == u"L" || l == u"EL")
        return QStringLiteral("ENTREGADO EN LEASING");
    if (l == u"C" || l == u"EC")
        return QStringLiteral("ENTREGADO EN COMODATO");
    if (l == u"RL")
        return QStringLiteral("RECIBIDO EN LEASING");
    return QStringLiteral("RECIBIDO EN COMODATO");
}

namespace {

const char* unidad(int metodo) {
    return metodo == 0 ? "Meses" : metodo == 1 ? "Horas" : "Unidades";
}

} // namespace

QString TituloVidaUtil(int metodo) {
    return QStringLiteral("Vida Util en ") + QLatin1String(unidad(metodo));
}

// Method 1 with "NIIF" gives "Vida Util NIIF en Horas"; any method other than 0 and 1 reads
// "Unidades".
QString TituloVidaUtilSegundo(int metodo, const QString& marco) {
    return QStringLiteral("Vida Util ") + marco + QStringLiteral(" en ") + QLatin1String(unidad(metodo));
}

// Keeps references to all four objects, so they must outlive this one. Nothing is opened or read
// yet.
TDatosMaterial::TDatosMaterial(TGlobalC& global, data::ClientDataSet& material, data::ClientDataSet& saldos,
                               data::ClientDataSet& saldosNIIF)
    : m_global(global), m_material(material), m_saldos(saldos), m_saldosNIIF(saldosNIIF) {}

QString TDatosMaterial::TipoEmpresa() const {
    return m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed();
}

QString TDatosMaterial::Marco() const {
    return TipoEmpresa() == u"P" ? QStringLiteral("NIIF") : QStringLiteral("NICSP");
}

// Answers an invalid QVariant when there is no row or the current statement has no such column.
// Callers can then treat "no asset", "no column" and "null" alike with isNull().
QVariant TDatosMaterial::valor(const QString& campo) const {
    if (!m_material.isActive() || m_material.isEmpty() || m_material.fieldIndex(campo) < 0)
        return {};
    return m_material.value(campo);
}

// Built anew for each statement so that a change of period or year is picked up. The user id is
// set only when GruposPermitidos returns something; otherwise usuarioRestringido keeps its
// default.
TContextoBusqueda TDatosMaterial::contexto() const {
    TContextoBusqueda c;
    c.mes = m_global.PeriodoActual();
    c.mesTrabajo = m_global.MesTrabajo;
    c.ano = m_global.AnoTrabajo.toInt();
    if (!TLib::GruposPermitidos(m_global.Datos().BDActual, m_global.UsuarioId, m_global.UsuarioNombre).isEmpty())
        c.usuarioRestringido = m_global.UsuarioId;
    c.filtro = FiltroAdicional;
    return c;
}

// The order by CODIGO set at the end is the one ElegirItem starts from when the first search item
// is chosen.
void TDatosMaterial::AbrirSistema() {
    const TConsultaMaterial consulta = TBusquedaMaterial::Sistema(contexto());
    m_material.close();
    m_material.setCommandText(consulta.sentencia, consulta.parametros);
    m_material.open();
    m_material.setIndexFieldNames(QStringLiteral("CODIGO"));
}

// Must run before Buscar, which takes its search field from m_campo; until then that field is
// empty.
QString TDatosMaterial::ElegirItem(TItemBusqueda item) {
    m_item = item;
    QString orden = m_material.indexFieldNames();
    if (orden.isEmpty())
        orden = QStringLiteral("CODIGO");
    orden = OrdenAlElegir(item, orden);
    // Outside Browse, during an edit or insert, the list keeps its order, while m_campo still
    // follows the newly computed one.
    if (m_material.isActive() && m_material.state() == data::State::Browse)
        m_material.setIndexFieldNames(orden);
    m_campo = CampoBusqueda(item, orden);
    return m_campo;
}

// The item should be the one last given to ElegirItem, since the field searched comes from that
// call. Both a cancel and a failed search restore the filter text.
TResultadoBusqueda TDatosMaterial::Buscar(TItemBusqueda item, const QString& buscado) {
    interaction::Service& ui = interaction::service();
    const QString filtroPrevio = TextoFiltro;
    // With m_campo "CODIGO" and the text "12" this becomes "CODIGO=12". The old text is kept in
    // filtroPrevio for the exits that find nothing.
    TextoFiltro = m_campo + u'=' + buscado;
    if (buscado == u"*" &&
        !ui.confirm(QStringLiteral("Este Proceso Puede Tardar, Desea Realizarlo?"), interaction::Button::No)) {
        TextoFiltro = filtroPrevio;
        return TResultadoBusqueda::Cancelada;
    }
    // Order, statement and parameters are read before the first close, because abrir replaces them
    // and the way back needs the statement together with its own parameters.
    const QString orden = m_material.indexFieldNames();
    const TConsultaMaterial consulta = TBusquedaMaterial::Buscar({item, buscado, m_campo}, contexto());
    const QString sqlPrevio = m_material.commandText();
    const QVariantList parametrosPrevios = m_material.params();
    // Serves both the search and the return to the previous list, so either way the rows come back
    // in the order chosen before and the cursor stands on the first one.
    const auto abrir = [this, &orden](const QString& sql, const QVariantList& parametros) {
        m_material.close();
        m_material.setCommandText(sql, parametros);
        m_material.open();
        m_material.setIndexFieldNames(orden);
        m_material.first();
    };
    // An empty result and a database error take the same path: each shows its message and then
    // drops to the restore below. A result with rows returns from inside the block.
    try {
        abrir(consulta.sentencia, consulta.parametros);
        if (!m_material.isEmpty())
            return TResultadoBusqueda::Encontrada;
        ui.warning(QStringLiteral("Dato no Encontrado!!!"));
    } catch (const db::Error& e) {
        ui.error(e.message());
    }
    // Skipped when no statement had been set before, as there is nothing to go back to. This
    // reopening is outside the try, so a db::Error here reaches the caller.
    if (!sqlPrevio.isEmpty())
        abrir(sqlPrevio, parametrosPrevios);
    TextoFiltro = filtroPrevio;
    return TResultadoBusqueda::NoEncontrada;
}

// The time is set to midnight, so the stored value depends on the day alone.
void TDatosMaterial::MarcarActualizacion() {
    m_material.setValue(QStringLiteral("FECACTUALIZA"), QDateTime(QDate::currentDate(), QTime(0, 0)));
}

bool TDatosMaterial::EsAdmin() const {
    return m_global.UsuarioNombre == u"ADMIN";
}

bool TDatosMaterial::CambiaAtributos() const {
    return EsAdmin() || m_global.ValidaPermiso(QStringLiteral("X04"), false);
}

// Year and month become one number so that they compare in calendar order: an asset from month 03
// of 2024 gives 202403, later than a working period of 202402. An asset lacking either value
// counts as already existing.
bool TDatosMaterial::creadoDespues() const {
    const QVariant mes = valor(QStringLiteral("MESINI"));
    const QVariant ano = valor(QStringLiteral("ANOINI"));
    if (mes.isNull() || ano.isNull())
        return false;
    return ano.toInt() * 100 + mes.toString().toInt() >
           m_global.AnoTrabajo.toInt() * 100 + m_global.PeriodoActual().toInt();
}

// The closed period is tested first; when it applies, the permission is not asked for.
bool TDatosMaterial::PuedeInsertar() const {
    return !m_global.PeriodoCerrado() && m_global.TienePermiso(QStringLiteral("041"));
}

namespace {

// The refusals of the system's own assets, for an edit and a delete alike.
bool esDelSistema(const TGlobalC& global, const QVariant& codigo, const QVariant& matId) {
    // True means refuse. Code "00" is answered here with its own warning; any other code is left
    // to EsMaterialSistema, which goes by MATID.
    if (codigo.toString().trimmed() == u"00") {
        interaction::service().warning(QStringLiteral("Registro de Sistema, no se puede editar ni borrar.!!"));
        return true;
    }
    return global.EsMaterialSistema(matId);
}

} // namespace

// Stricter than PuedeEditar: the asset must have started in exactly the working month and year.
// The values are compared as text, so "3" and "03" would differ.
bool TDatosMaterial::PuedeBorrar() const {
    if (m_global.PeriodoCerrado() || !m_global.TienePermiso(QStringLiteral("044")))
        return false;
    if (valor(QStringLiteral("MESINI")).toString().trimmed() != m_global.PeriodoActual() ||
        valor(QStringLiteral("ANOINI")).toString().trimmed() != m_global.AnoTrabajo.trimmed()) {
        interaction::service().warning(
            QStringLiteral("Material no Puede Ser Borrado, No Existe para el Periodo y Año Seleccionados"));
        return false;
    }
    return !esDelSistema(m_global, valor(QStringLiteral("CODIGO")), valor(QStringLiteral("MATID")));
}

// An asset from an earlier period may be edited; one that starts after the working period may not.
bool TDatosMaterial::PuedeEditar() const {
    if (m_global.PeriodoCerrado() || !m_global.TienePermiso(QStringLiteral("042")))
        return false;
    if (creadoDespues()) {
        interaction::service().warning(
            QStringLiteral("Material no Puede Ser Editado, No Existe para el Periodo y Año Seleccionados"));
        return false;
    }
    return !esDelSistema(m_global, valor(QStringLiteral("CODIGO")), valor(QStringLiteral("MATID")));
}

bool TDatosMaterial::SinDepreciacion() const {
    const QVariant matId = valor(QStringLiteral("MATID"));
    if (matId.isNull())
        return true;
    return m_global.Datos()
               .BDActual.scalar(QStringLiteral("SELECT SUM(DEPRECIACION) FROM SALAJUSTES WHERE MATID = ?"), {matId})
               .toDouble() == 0;
}

// Parametro1 carries the id to the event and so has to be set before it runs. The refresh
// afterwards brings in what the event may have changed in the row; when it fails the row is not
// reread.
bool TDatosMaterial::EventoGuardado() {
    const QVariant matId = valor(QStringLiteral("MATID"));
    m_global.Parametro1 = matId.toString();
    if (!m_global.EjecutarEvento(QStringLiteral("EDIT_ACTBIEN")))
        return false;
    m_material.refresh();
    return true;
}

// A database error never leaves this method, so the rest of the refresh goes on; avisar decides
// whether the user is told.
void TDatosMaterial::abrirSaldos(data::ClientDataSet& ds, const QString& tabla, const QString&, bool avisar) {
    try {
        AbrirSaldosLibro(ds, tabla, valor(QStringLiteral("MATID")), m_global.AnoTrabajo.toInt(), m_global.MesTrabajo);
    } catch (const db::Error& e) {
        if (avisar)
            interaction::service().error(e.message());
    }
}

// Reads each movement twice from the month row: the plain column for the month and the one
// prefixed "SA" for the balance before it, such as AUMENTO and SAAUMENTO.
TTotalesLibro TDatosMaterial::totales(const data::ClientDataSet& ds, const QString& compra) const {
    const auto movimientos = [&ds](const char* prefijo) {
        const auto v = [&ds, prefijo](const char* columna) {
            // The joined name is a temporary that lives until the call to numero ends, which is
            // long enough for the pointer taken from it.
            return numero(ds, QByteArray(QByteArray(prefijo) + columna).constData());
        };
        TMovimientos m;
        m.ajustexinf = v("AJUSTEXINF");
        m.aumento = v("AUMENTO");
        m.disminucion = v("DISMINUCION");
        m.ajusteadep = v("AJUSTEADEP");
        m.depreciacion = v("DEPRECIACION");
        m.deterioro = v("DETERIORO");
        return m;
    };
    const TSaldoMes saldo{numero(ds, compra.toLatin1().constData()), movimientos(""), movimientos("SA")};
    const TMovimientos total = TotalesMes(saldo);
    const TMovimientos& antes = saldo.acumulado;
    TTotalesLibro t;
    // Increases add and impairment subtracts: cost 1000, inflation adjustment 50, additions 200,
    // reductions 100 and impairment 30 give 1120.
    t.ajustadoAnterior = formato(saldo.costo + antes.ajustexinf + antes.aumento - antes.disminucion - antes.deterioro);
    t.ajustado = formato(saldo.costo + total.ajustexinf + total.aumento - total.disminucion - total.deterioro);
    // Impairment stays out of the depreciation figures because it has already lowered the adjusted
    // value above.
    t.depreciacionAnterior = formato(antes.ajusteadep + antes.depreciacion);
    t.depreciacion = formato(total.ajusteadep + total.depreciacion);
    // BAJA_VAL and FEC_BAJA come from the asset row, not from ds, so both books receive the same
    // retirement data.
    t.costoNeto = TLib::FormatoNumero(kFormato, ValorNeto(saldo, valor(QStringLiteral("BAJA_VAL")).toDouble(),
                                                          !valor(QStringLiteral("FEC_BAJA")).isNull()));
    return t;
}

// With no current asset it returns the defaults: activo false, no ids and list items at -1.
TRefrescoMaterial TDatosMaterial::Refrescar() {
    TRefrescoMaterial r;
    const QVariant matId = valor(QStringLiteral("MATID"));
    if (matId.isNull())
        return r;
    r.activo = true;
    // Both datasets are reopened before anything below reads them; otherwise the card would mix
    // this asset with the last one's balances. Only the local book reports an error.
    abrirSaldos(m_saldos, QStringLiteral("SALAJUSTES"), QStringLiteral("VALORCOMP"), true);
    abrirSaldos(m_saldosNIIF, QStringLiteral("SALAJUSTESNIIF"), QStringLiteral("VALORCOMPNIIF"), false);
    r.etiquetaBaja =
        valor(QStringLiteral("FEC_DONA")).isNull() ? QStringLiteral("Fecha de Baja") : QStringLiteral("Fec. Donación");

    // Blank ids are left out, so a missing key tells the card that the box has no value.
    const auto id = [&r](const char* caja, const QVariant& v) {
        if (!v.isNull() && !v.toString().trimmed().isEmpty())
            r.ids.insert(QString::fromLatin1(caja), v.toString().trimmed());
    };
    // Returns the raw variant rather than a number, so that vida can tell a null from a real 0.
    const auto fila = [](const data::ClientDataSet& ds, const char* campo) {
        return ds.isActive() && !ds.isEmpty() ? ds.value(QString::fromLatin1(campo)) : QVariant();
    };
    id("EdGrupmat", valor(QStringLiteral("GRUPMATID")));
    id("EdGcmat", fila(m_saldos, "GCMATID"));
    id("EdGcmatNIIF", fila(m_saldosNIIF, "GCMATID"));
    id("Edservicio", fila(m_saldos, "SERVICIOID"));
    id("Edubicacion", fila(m_saldos, "UBICACIONID"));
    id("Edproveedor", valor(QStringLiteral("PROVEEDOR")));
    id("EdAdminstrador", valor(QStringLiteral("ADMINISTRADOR")));
    id("EdNitTer", fila(m_saldos, "RESPONSABLE"));
    if (m_global.AreasMultinivel)
        id("edtAreaAdm", fila(m_saldos, "AREADID"));
    id("edTipoEquipo", valor(QStringLiteral("TIPOEQUIPOID")));

    r.tenencia = Tenencia(texto(m_saldos, "LEASING"));
    // Anything but "M", a blank type included, is handled as real estate.
    r.inmueble = valor(QStringLiteral("TIPOBIEN")).toString().trimmed() != u"M";
    if (r.inmueble) {
        // One table gives both the SELECT list and the edit names; the row index is also the
        // result column, so the two cannot drift apart.
        static const char* const columnas[][2] = {{"Edcodidentif", "CODIDENTIF"},
                                                  {"Edescritura", "ESCRITURA"},
                                                  {"Ednotaria", "CODNOTARIA"},
                                                  {"Eddepartamento", "CODDEPARTAMENTO"},
                                                  {"Eddepartamento2", "CODDEPARTAMENTO2"},
                                                  {"Edmunicipio", "CODMUNICIPIO"},
                                                  {"Edmunicipio2", "CODMUNICIPIO2"},
                                                  {"Edmatricula", "MATRICULA"},
                                                  {"Edarea", "AREA"},
                                                  {"Edcedula", "CEDULA"}};
        QStringList nombres;
        for (const auto& c : columnas)
            nombres << QString::fromLatin1(c[1]);
        db::Transaction tr(m_global.Datos().BDActual);
        db::Statement q(m_global.Datos().BDActual, QStringLiteral("SELECT ") + nombres.join(QStringLiteral(", ")) +
                                                       QStringLiteral(" FROM MATERIALSELF WHERE MATID = ?"));
        q.set(0, matId);
        q.execute(tr);
        // Without a row in MATERIALSELF each edit still gets an entry, with empty text, so values
        // of the previous asset do not linger.
        const bool hay = q.next();
        for (int i = 0; i < static_cast<int>(std::size(columnas)); ++i)
            r.datosInmueble.insert(QString::fromLatin1(columnas[i][0]), hay ? q.asString(i).trimmed() : QString());
    }
    r.estado = indiceDe(texto(m_saldos, "ESTADO"), ListaEstado());

    // These come from the asset row, not from the month rows; a null shows as a formatted zero.
    static const char* const iniciales[][2] = {
        {"Edajustexinf", "AJUSTEXINF"}, {"EdAumento", "AUMENTO"},           {"EdDisminucion", "DISMINUCION"},
        {"EdAjusteaDep", "AJUSTEADEP"}, {"Eddepreciacion", "DEPRECIACION"}, {"EddepreciacionNIIF", "DEPRECIACIONNIIF"}};
    for (const auto& c : iniciales)
        r.iniciales.insert(QString::fromLatin1(c[0]),
                           TLib::FormatoNumero(kFormato, valor(QString::fromLatin1(c[1])).toDouble()));

    r.local = totales(m_saldos, QStringLiteral("VALORCOMP"));
    r.niif = totales(m_saldosNIIF, QStringLiteral("VALORCOMPNIIF"));

    // Up to 15 significant digits without padding zeros: 60 gives "60" and 2.5 gives "2.5". A null
    // adds no key.
    const auto vida = [&r](const char* caja, const QVariant& v) {
        if (!v.isNull())
            r.vidaUtil.insert(QString::fromLatin1(caja), QString::number(v.toDouble(), 'g', 15));
    };
    vida("edvutil", fila(m_saldos, "VUTIL"));
    vida("edSalvamento", fila(m_saldos, "SALVAMENTO"));
    vida("edvutilNIIF", fila(m_saldosNIIF, "VUTIL"));
    vida("edSalvamentoNIIF", fila(m_saldosNIIF, "SALVAMENTO"));

    r.hojaVida = indiceDe(valor(QStringLiteral("TIPOHOJAVIDA")).toString().trimmed(), ListaTipoHojaVida());
    const QString metodo = valor(QStringLiteral("TIPODEPRE")).toString().trimmed();
    // Turns the stored code into a list item: blank or "1" gives 0, "2" gives 1, anything else 2.
    // Both captions below depend on it.
    r.metodo = metodo.isEmpty() || metodo == u"1" ? 0 : metodo == u"2" ? 1 : 2;
    r.matricula = indiceDe(valor(QStringLiteral("MATRICULA_PPAL")).toString().trimmed(), ListaMatricula());
    r.tituloVida = TituloVidaUtil(r.metodo);
    r.tituloVidaNIIF = TituloVidaUtilSegundo(r.metodo, Marco());
    r.valorActual = TLib::FormatoNumero(kFormatoActual, valor(QStringLiteral("valorneto")).toDouble());
    r.valorActualNIIF = TLib::FormatoNumero(kFormatoActual, valor(QStringLiteral("valornetoniif")).toDouble());
    if (valor(QStringLiteral("CONFIRMABAJA")).toString().trimmed() == u"S")
        r.confirmada = QStringLiteral("Confirmada");
    return r;
}
