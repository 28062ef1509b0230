/*
 * Loads, checks and saves the general settings behind the configuration dialog. Cargar gathers
 * them from VARIOS and from the copies the session holds into one table by key, turning account
 * ids into chart codes; Guardar takes the edited table back. It runs every check before touching
 * the database, has Escrituras turn the table into an ordered list of rows, and writes that list
 * in one transaction. Only after the commit are the same rows handed to the session copies, and
 * the accounting link and working period brought up to date. A new setting therefore needs its
 * place in both Cargar and Escrituras.
 */
#include "app/U_ConfiguracionGeneral.h"

#include "app/U_Contable.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Motores.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

namespace {

QString S(const char* texto) {
    return QString::fromLatin1(texto);
}

const QString kPlan = QStringLiteral("PLANCUENTAS");
const QString kCuentaNoExiste = QStringLiteral("Cuenta No existe.");

// The boxes loaded from VARIOS at the end of the load and written at the end of the save, in
// their order.
const QStringList kBanderasFinales = {S("GGENCONTCOSTOS"),     S("GMANRECTEC2"),        S("GMOSTRARSERART"),
                                      S("GIMPSINASENTTRABOD"), S("GMANBODPERM"),        S("GENTREGACOMOCTAORD"),
                                      S("GDEPCOSTONETO"),      S("GDISIVACOMPRAS"),     S("GNCALCULARDEPRE"),
                                      S("GVERIFICARCOMPROB"),  S("GMOSTRARREGISTROAU"), S("GAGRUPARMOVSAL"),
                                      S("GMOSTRARDETACOMPRO"), S("GASENTARDOCAF"),      S("GCOSTOADIMAYVAL"),
                                      S("GSALSERVICIOCORREO"), S("GASENMOVMISMAFECHA")};
const QStringList kIdentidad = {S("GAF_EMPRESA"), S("GAF_NITEMP"), S("GAF_CIUDADEMP")};
const QStringList kOtrasBases = {S("GAF_RUTAZARN"), S("GAF_SERVIDORZARN"), S("GAF_RUTANOMINA"),
                                 S("GAF_SERVIDORNOMINA")};
const QStringList kFirmas = {S("GAF_FIRMA1INF"), S("GAF_CARGO1INF"), S("GAF_FIRMA2INF"),
                             S("GAF_CARGO2INF"), S("GAF_FIRMA3INF"), S("GAF_CARGO3INF")};
const QStringList kAreas = {S("GMANAREA"), S("GAREAADMMULNIVEL"), S("GMANCEN")};

QString SN(bool marcada) {
    return marcada ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

// Only the stem of the stored key: the row in VARIOS carries the working year after it, so in 2024
// it is "GAF_RUTACONTA2024". Among the values the key stays without the year.
const QString TConfiguracionGeneral::kRutaContable = QStringLiteral("GAF_RUTACONTA");

const QStringList& TConfiguracionGeneral::ClavesCompras() {
    static const QStringList claves = {S("GREDONDEARRETINV"), S("GTASACONVMON"), S("GMANIMPORT"),
                                       S("GCONFIRMARBASEFC")};
    return claves;
}

const QStringList& TConfiguracionGeneral::CuentasCompras() {
    static const QStringList claves = {S("GCTAPRO"), S("GCTARETPRO"), S("GCTACOMRETEIVA"), S("GCTAIVARS"),
                                       S("GCTARETEIVARS")};
    return claves;
}

// Built on the first call from lists that are constants of this source, so it must not be called
// while another source's globals are still being initialised.
const QStringList& TConfiguracionGeneral::Banderas() {
    static const QStringList claves = QStringList{S("GAF_INTEGRACONTA"), S("GSOLICRETENDOC"), S("GINCTERMOVCONTA")} +
                                      ClavesCompras() + kAreas + QStringList{S("GMANCOSTOHISTBAJA")} + kBanderasFinales;
    return claves;
}

QString TConfiguracionGeneral::Gasto(int n) {
    return QStringLiteral("GGASAD") + QString::number(n);
}

QString TConfiguracionGeneral::CuentaGasto(int n) {
    return QStringLiteral("GCTACOSTOAD") + QString::number(n);
}

// Differs from the key of the credit account by one more "D": for n = 1, "GCTACOSTOADD1" against
// "GCTACOSTOAD1".
QString TConfiguracionGeneral::CuentaGastoD(int n) {
    return QStringLiteral("GCTACOSTOADD") + QString::number(n);
}

TConfiguracionGeneral::TConfiguracionGeneral(TGlobalC& global, TMotorContable& contable, TMotorCompras& compras)
    : m_global(global), m_contable(contable), m_compras(compras) {}

bool TConfiguracionGeneral::EsAdmin() const {
    return m_global.UsuarioNombre == u"ADMIN";
}

QString TConfiguracionGeneral::MensajeSoloAdmin() {
    return QStringLiteral("Opción Disponible solo para usuario ADMIN.\nNo se podrán editar los valores");
}

bool TConfiguracionGeneral::Privada() const {
    return Leer(QStringLiteral("GAF_GTIPOEMPRESA")) == u"P";
}

bool TConfiguracionGeneral::BodegaEditable(const QString& codigo) {
    return codigo.isEmpty() || codigo == u"00";
}

QString TConfiguracionGeneral::Leer(const QString& clave) const {
    return m_global.LeeVariable(clave);
}

// Anything but exactly "S" becomes "N", a blank setting included, so a box without a stored value
// shows unchecked.
QString TConfiguracionGeneral::Bandera(const QString& clave) const {
    return SN(Leer(clave) == u"S");
}

// Accounts are stored by PUCID but shown by chart code. This goes from the stored form to the
// shown one, and PucId goes back when saving; a value must pass through each exactly once.
QString TConfiguracionGeneral::Codigo(const QString& pucId) const {
    return m_global.BuscarCampo(pucId, kPlan, QStringLiteral("CODIGO"), QStringLiteral("PUCID"));
}

QString TConfiguracionGeneral::PucId(const QString& codigo) const {
    return m_global.BuscarCampo(codigo, kPlan, QStringLiteral("PUCID"), QStringLiteral("CODIGO"));
}

// A blank code passes because an account may be left unset. For any other code, an empty id from
// the lookup means the chart does not have it.
bool TConfiguracionGeneral::CuentaExiste(const QString& codigo) const {
    return codigo.trimmed().isEmpty() || !PucId(codigo).isEmpty();
}

TConfiguracionGeneral::Valores TConfiguracionGeneral::Cargar() const {
    // Holds references to the session's objects, so the values read through it are those in use
    // now and not a fresh read of VARIOS.
    const TCopiasSesion copias{m_global, m_contable, m_compras};
    const auto copia = [&copias](const QString& clave) { return LeerCopia(copias, clave); };
    Valores v;
    for (const QString& k : kIdentidad)
        v.insert(k, Leer(k));
    v.insert(kRutaContable, Leer(kRutaContable + m_global.AnoTrabajo));
    v.insert(S("GAF_SERVIDORCONTA"), Leer(S("GAF_SERVIDORCONTA")));
    v.insert(S("GAF_INTEGRACONTA"), Bandera(S("GAF_INTEGRACONTA")));
    for (const QString& k : kOtrasBases)
        v.insert(k, Leer(k));
    v.insert(S("GAF_SERBODEGA"), Leer(S("GAF_SERBODEGA")));
    for (const QString& k : kFirmas)
        v.insert(k, Leer(k));
    const QString monto = Leer(S("GAF_VREXCLUSION"));
    // A blank amount is shown as 0, which ValidarMonto accepts; a blank one would be refused.
    v.insert(S("GAF_VREXCLUSION"), monto.trimmed().isEmpty() ? S("0") : monto);
    const int mes = Leer(S("GAF_MESINI")).trimmed().toInt();
    // Text that is not a number converts to 0 and so falls back to January, as does 13; "07" is
    // shown as "7".
    v.insert(S("GAF_MESINI"), QString::number(mes >= 1 && mes <= 12 ? mes : 1));
    const QString ano = Leer(S("GAF_ANOINI")).trimmed();
    // The working year is only a proposal here. Guardar looks at the stored row, still blank, and
    // so treats accepting this proposal as setting the first period.
    v.insert(S("GAF_ANOINI"), ano.isEmpty() ? m_global.AnoTrabajo : ano);
    v.insert(S("GSOLICRETENDOC"), Bandera(S("GSOLICRETENDOC")));
    v.insert(S("GINCTERMOVCONTA"), Bandera(S("GINCTERMOVCONTA")));
    v.insert(S("GAF_TERCOMPROBANTE"), Leer(S("GAF_TERCOMPROBANTE")));
    for (const QString& k : ClavesCompras())
        v.insert(k, copia(k));
    // The session copy holds the account's id, hence the conversion to its code before it is
    // shown.
    for (const QString& k : CuentasCompras())
        v.insert(k, Codigo(copia(k)));
    v.insert(S("GMANAREA"), copia(S("GMANAREA")));
    v.insert(S("GMANCEN"), copia(S("GMANCEN")));
    v.insert(S("GAREAADMMULNIVEL"), Bandera(S("GAREAADMMULNIVEL")));
    v.insert(S("GMANCOSTOHISTBAJA"), Bandera(S("GMANCOSTOHISTBAJA")));
    // The default is the reverse of the other flags: anything but "N", blank included, counts as
    // "S". Escrituras applies the same rule, so an unset value is saved as "S".
    v.insert(S("GDISCOSTOSVAL"), SN(Leer(S("GDISCOSTOSVAL")) != u"N"));
    for (int n = 1; n <= TMotorContable::kGastosAdicionales; ++n) {
        v.insert(Gasto(n), copia(Gasto(n)));
        v.insert(CuentaGasto(n), Codigo(copia(CuentaGasto(n))));
        v.insert(CuentaGastoD(n), Codigo(copia(CuentaGastoD(n))));
    }
    v.insert(S("GPREFIJOAD"), copia(S("GPREFIJOAD")));
    v.insert(S("GNOMCARPIMAGNOV"), Leer(S("GNOMCARPIMAGNOV")));
    for (const QString& k : kBanderasFinales)
        v.insert(k, Bandera(k));
    return v;
}

QString TConfiguracionGeneral::NombreCuenta(const QString& codigo) const {
    return m_global.BuscarCampo(codigo, kPlan, QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"));
}

QString TConfiguracionGeneral::NombreTercero(const QString& codigo) const {
    return m_global.BuscarCampo(codigo.trimmed(), QStringLiteral("TERCEROS"), QStringLiteral("NOMBRE"),
                                QStringLiteral("NIT"));
}

QString TConfiguracionGeneral::DescripcionPrefijo(const QString& codigo) const {
    return m_global.BuscarCampo(codigo, QStringLiteral("PREFIJO"), QStringLiteral("DESPREFIJO"),
                                QStringLiteral("CODPREFIJO"));
}

bool TConfiguracionGeneral::ValidarMonto(const QString& texto) {
    bool ok = false;
    // The conversion follows the C locale whatever the system's: "1234.5" passes, while "1234,5"
    // does not.
    texto.trimmed().toDouble(&ok);
    if (!ok)
        interaction::service().warning(QStringLiteral("Debe digitar un valor numérico!!"));
    return ok;
}

bool TConfiguracionGeneral::ValidarAno(const QString& texto) {
    // A blank year passes at once; otherwise the conversion decides, so "2024" passes and "2024.5"
    // does not.
    bool ok = texto.trimmed().isEmpty();
    if (!ok)
        texto.trimmed().toInt(&ok);
    if (!ok)
        interaction::service().warning(QStringLiteral("Digitar un valor numérico válido!!"));
    return ok;
}

bool TConfiguracionGeneral::ValidarCuenta(const QString& codigo) const {
    if (CuentaExiste(codigo))
        return true;
    interaction::service().warning(kCuentaNoExiste);
    return false;
}

bool TConfiguracionGeneral::ValidarBodega(const QString& codigo) const {
    interaction::Service& ui = interaction::service();
    // The tests form one chain, so the user gets a single message, for the first rule broken, and
    // true is reached only when none was.
    if (codigo.trimmed().isEmpty())
        ui.warning(QStringLiteral("Debe seleccionar servicio para bodega"));
    else if (codigo.trimmed() == u"00")
        ui.warning(QStringLiteral("Codigo de servicio bodega 00 no permitido como Bodega/Deposito"));
    else if (!m_global.ExisteRegistro(codigo, QStringLiteral("SERVICIO"), QStringLiteral("CODSERVI")))
        ui.warning(QStringLiteral("Codigo de servicio bodega no existe"));
    else
        return true;
    return false;
}

// Gives a list and not a table, because the rows are written in this order and PonerCopias
// receives the same list afterwards. Each of the three helpers below fixes how a kind of value is
// stored: text as it is, a flag reduced to "S" or "N", an account turned from code to id. A key
// absent from the values is written as empty text or "N".
QList<QPair<QString, QString>> TConfiguracionGeneral::Escrituras(const Valores& v, bool primerPeriodo) const {
    QList<QPair<QString, QString>> e;
    const auto texto = [&](const QString& k) { e.append({k, v.value(k)}); };
    const auto bandera = [&](const QString& k) { e.append({k, SN(v.value(k) == u"S")}); };
    const auto cuenta = [&](const QString& k) { e.append({k, PucId(v.value(k))}); };
    for (const QString& k : kIdentidad)
        texto(k);
    e.append({kRutaContable + m_global.AnoTrabajo, v.value(kRutaContable)});
    texto(S("GAF_SERVIDORCONTA"));
    bandera(S("GAF_INTEGRACONTA"));
    for (const QString& k : kOtrasBases)
        texto(k);
    texto(S("GAF_SERBODEGA"));
    for (const QString& k : kFirmas)
        texto(k);
    texto(S("GAF_VREXCLUSION"));
    const QString mes = TLib::CerosIzq(v.value(S("GAF_MESINI")).toInt(), 2);
    const QString ano = v.value(S("GAF_ANOINI")).trimmed();
    // The last period and year are written only when the company gets its starting period. On
    // later saves they stay out of the list, so editing the starting month or year does not move
    // them.
    if (primerPeriodo) {
        e.append({S("ULTPERIODO"), mes});
        e.append({S("ULTANO"), ano});
    }
    e.append({S("GAF_MESINI"), mes});
    e.append({S("GAF_ANOINI"), ano});
    bandera(S("GSOLICRETENDOC"));
    bandera(S("GINCTERMOVCONTA"));
    texto(S("GAF_TERCOMPROBANTE"));
    // Without the tab of purchases its values go back as the session holds them.
    const bool privada = Privada();
    const TCopiasSesion copias{m_global, m_contable, m_compras};
    for (const QString& k : ClavesCompras())
        privada ? bandera(k) : e.append({k, LeerCopia(copias, k)});
    // With the tab, the value is a chart code and needs its id. The session copy already is an id,
    // and passing it through PucId would search for it as though it were a code.
    for (const QString& k : CuentasCompras())
        privada ? cuenta(k) : e.append({k, LeerCopia(copias, k)});
    for (const QString& k : kAreas)
        bandera(k);
    bandera(S("GMANCOSTOHISTBAJA"));
    for (int n = 1; n <= TMotorContable::kGastosAdicionales; ++n)
        texto(Gasto(n));
    texto(S("GPREFIJOAD"));
    // Both account loops run after all descriptions and the prefix, which keeps the rows of each
    // kind together in the list.
    for (int n = 1; n <= TMotorContable::kGastosAdicionales; ++n)
        cuenta(CuentaGasto(n));
    for (int n = 1; n <= TMotorContable::kGastosAdicionales; ++n)
        cuenta(CuentaGastoD(n));
    e.append({S("GDISCOSTOSVAL"), SN(v.value(S("GDISCOSTOSVAL")) != u"N")});
    for (const QString& k : kBanderasFinales) {
        bandera(k);
        // The image folder's name has its place right after this flag, so it is added from inside
        // the loop; taking "GMOSTRARSERART" out of the list would also stop the folder from being
        // saved.
        if (k == u"GMOSTRARSERART")
            e.append({S("GNOMCARPIMAGNOV"), v.value(S("GNOMCARPIMAGNOV")).trimmed()});
    }
    return e;
}

// Each refusal returns the result with guardado still false, and nothing has been written by then.
// The order of the checks decides which message the user meets first.
TConfiguracionGeneral::Resultado TConfiguracionGeneral::Guardar(const Valores& v) {
    interaction::Service& ui = interaction::service();
    Resultado r;
    if (!EsAdmin()) {
        ui.warning(MensajeSoloAdmin());
        return r;
    }
    if (!ValidarBodega(v.value(S("GAF_SERBODEGA"))))
        return r;
    // Must be worked out before the write: once the year is stored, the row is no longer blank and
    // this would be false. It is true only when no year was stored and the user gives one.
    const bool primerPeriodo =
        Leer(S("GAF_ANOINI")).trimmed().isEmpty() && !v.value(S("GAF_ANOINI")).trimmed().isEmpty();

    const bool integrada = v.value(S("GAF_INTEGRACONTA")) == u"S";
    // Starts as true so that a save without accounting integration is not taken for one whose
    // database cannot be reached.
    bool alcanzable = true;
    if (integrada) {
        // Tries the path and server as typed, not as stored. If they fail, the user may go back to
        // the path field; on declining, the save goes on with alcanzable false, which later closes
        // the link instead of opening it.
        alcanzable = ConectarContable(m_global, v.value(kRutaContable), v.value(S("GAF_SERVIDORCONTA")));
        if (!alcanzable &&
            ui.confirm(QStringLiteral("Desea volver a Configurar la Ruta Contable?"), interaction::Button::No)) {
            r.foco = kRutaContable;
            return r;
        }
    }

    // A code the chart lacks would be stored as no account at all.
    if (Privada())
        for (const QString& k : CuentasCompras())
            if (!ValidarCuenta(v.value(k))) {
                r.foco = k;
                return r;
            }
    // An empty prefix is allowed; one that is given must exist in PREFIJO.
    const QString prefijo = v.value(S("GPREFIJOAD"));
    if (!prefijo.isEmpty() &&
        !m_global.ExisteRegistro(prefijo, QStringLiteral("PREFIJO"), QStringLiteral("CODPREFIJO"))) {
        ui.warning(QStringLiteral("Prefijo No Existe."));
        r.foco = S("GPREFIJOAD");
        return r;
    }
    // The description and the credit account of an additional cost must be both filled or both
    // empty. A description for cost 1 with no account stops the save, as does an account with no
    // description, and the focus goes to the description in either case. The debit account takes
    // no part in this test.
    for (int n = 1; n <= TMotorContable::kGastosAdicionales; ++n)
        if (v.value(Gasto(n)).isEmpty() != v.value(CuentaGasto(n)).isEmpty()) {
            ui.warning(QStringLiteral("Debe configurar la Descripción y/o la Cuenta."));
            r.foco = Gasto(n);
            return r;
        }
    // Unlike the purchase accounts, these are checked whatever the entity type, because Escrituras
    // converts them from code to id in every case.
    for (int n = 1; n <= TMotorContable::kGastosAdicionales; ++n)
        for (const QString& k : {CuentaGasto(n), CuentaGastoD(n)})
            if (!ValidarCuenta(v.value(k))) {
                r.foco = k;
                return r;
            }

    // Built before the transaction opens, so the lookups of accounts and of the entity type see
    // the settings as they were before any of them changes.
    const QList<QPair<QString, QString>> escrituras = Escrituras(v, primerPeriodo);
    try {
        // The transaction lives inside the try block: when a write or the commit throws, it is
        // destroyed uncommitted before the message appears.
        db::Transaction t(m_global.Datos().BDActual);
        for (const auto& [clave, valor] : escrituras)
            m_global.GrabaVariable(t, clave, valor);
        t.commit();
    } catch (const db::Error& e) {
        ui.error(e.message());
        return r;
    }

    // Done only after the commit, so that a failed save leaves the session working with the values
    // the database still holds.
    TCopiasSesion copias{m_global, m_contable, m_compras};
    PonerCopias(copias, escrituras);
    const QString ubicacion = UbicacionContable(m_global, v.value(kRutaContable), v.value(S("GAF_SERVIDORCONTA")));
    // The live link follows the saved settings: the reachable database is connected, an unreachable
    // one leaves no link to the one set before.
    db::Attachment& conta = m_global.Datos().BDContable;
    // An open link already at the saved location is left alone. Only a different location, or a
    // closed link, leads to connecting again.
    if (integrada && !ubicacion.isEmpty() && (ubicacion != conta.location() || !conta.isOpen())) {
        if (alcanzable)
            m_global.ContaConectada = ConectarContable(m_global);
        else {
            conta.close();
            m_global.ContaConectada = false;
        }
    }
    // The session moves to the starting period only on the save that sets it for the first time;
    // periodoCambiado tells the caller that what it shows of the period is out of date.
    if (primerPeriodo) {
        m_global.MesTrabajo = TLib::CerosIzq(v.value(S("GAF_MESINI")).toInt(), 2);
        m_global.AnoTrabajo = v.value(S("GAF_ANOINI")).trimmed();
        r.periodoCambiado = true;
    }
    ui.information(QStringLiteral("Es Recomendable Cerrar y Volver a Iniciar la Aplicacion !!"));
    r.guardado = true;
    return r;
}
