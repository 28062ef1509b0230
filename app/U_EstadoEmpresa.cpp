/*
 * Loads the session's settings for the open company and holds a snapshot that can put the earlier
 * company back. CargarConfiguracion fills the global object and both engines step by step: session
 * copies first, then the user's own settings, then the accounting link, on which the last purchase
 * options depend. TEstadoEmpresa copies the session's fields when it is built, with the location
 * and open state of four connections, so it must be built before the change begins. Restaurar then
 * writes everything back, connections first.
 */
#include "app/U_EstadoEmpresa.h"

#include "app/U_CopiasSesion.h"
#include "app/U_Correo.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/interaction/Service.h"

namespace {

// Only a capital "S" counts as set; an empty setting or "s" reads as false.
bool marcada(const TGlobalC& global, const QString& clave) {
    return global.LeeVariable(clave) == u"S";
}

// The user's work folder: the setting as it is stored ("C:\" written when there is none), mapped
// onto this machine.
QString CarpetaUsuario(const TGlobalC& g, const QString& usuario) {
    const QString clave = QStringLiteral("GRUTAUSU") + usuario;
    QString guardada = g.LeeVariable(clave);
    if (guardada.isEmpty()) {
        guardada = QStringLiteral("C:\\");
        // The unmapped text is what gets stored; only the returned value is mapped, so no path of
        // this machine goes into the setting here.
        g.GrabaVariable(clave, guardada);
    }
    return g.Rutas.Usuario(guardada);
}

} // namespace

void CargarConfiguracion(TGlobalC& g, TMotorContable& ac, TMotorCompras& gi) {
    interaction::Service& ui = interaction::service();
    const QString usuario = g.UsuarioNombre;
    TCopiasSesion copias{g, ac, gi};
    CargarCopias(copias);
    // Takes the TERID of the TERCEROS row whose NIT is 00. An empty result only raises the warning
    // below; the rest of the configuration still loads.
    g.TerceroSistema =
        g.BuscarCampo(QStringLiteral("00"), QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"));
    if (g.TerceroSistema.isEmpty())
        ui.warning(QStringLiteral("Esta empresa No tiene creado el Tercero 00. \nPor favor creelo y reinicie la "
                                  "aplicación porque esto puede causar Inconsistencias en el módulo"));
    g.RutaUsuario = CarpetaUsuario(g, usuario);
    g.ProgramaTexto = g.LeeVariable(QStringLiteral("GPTOTEXTO") + usuario);
    g.UsuarioCorreo = g.LeeVariable(QStringLiteral("GUSUARIOMAIL") + usuario);
    const QString claveGuardada = QStringLiteral("GPASSWORDMAIL") + usuario;
    const QString guardada = g.LeeVariable(claveGuardada);
    g.ClaveCorreo = TClaveCorreo::Leer(g.Rutas, guardada);
    // A password an older version stored in the clear is stored protected from now on.
    if (!guardada.isEmpty() && !TClaveCorreo::EsProtegida(guardada)) {
        // Only data::Abort is absorbed here. Any other exception leaves the whole load at this
        // point, before the accounting values below are set.
        try {
            g.GrabaVariable(claveGuardada, TClaveCorreo::Proteger(g.Rutas, guardada));
        } catch (const data::Abort&) {
            // The key file is not valid: the user was told, and the value stays as it is.
        }
    }
    g.CorreoUsuario = g.LeeVariable(QStringLiteral("GMAIL") + usuario);

    ac.AjustexInflacion = marcada(g, QStringLiteral("GAF_AJUSTEXINF"));
    // The link needs both a path stored for the working year and the switch at "S". As the year is
    // part of the key, a company can be linked in one year and not in the next.
    const bool integrada = !g.LeeVariable(QStringLiteral("GAF_RUTACONTA") + g.AnoTrabajo).isEmpty() &&
                           marcada(g, QStringLiteral("GAF_INTEGRACONTA"));
    if (integrada)
        g.ContaConectada = g.ConectarContable();
    g.FuenteRecurso = QStringLiteral("1");

    const bool privada = g.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"P";
    // `integrada` says only what the settings ask for; the lookups below query the accounting
    // database, so its connection must really be open.
    if (integrada && privada && g.Datos().BDContable.isOpen()) {
        // Cleared first because the flag is read again only when the third party is found;
        // otherwise the previous company's value would remain.
        gi.Autorretenedor = false;
        // Two lookups in a row: the NIT held in GNITTEREMP gives a TERID, and that TERID is then
        // the key into TERCEROSSELF.
        const QString terId =
            g.BuscarCampoContable(g.LeeVariableContable(QStringLiteral("GNITTEREMP")), QStringLiteral("TERCEROS"),
                                  QStringLiteral("TERID"), QStringLiteral("NIT"));
        if (!terId.isEmpty())
            gi.Autorretenedor = g.BuscarCampoContable(terId, QStringLiteral("TERCEROSSELF"),
                                                      QStringLiteral("AUTORRETEN"), QStringLiteral("TERID")) == u"S";
        gi.ClaseDocumento = g.LeeVariableContable(QStringLiteral("GCLASDOC"));
        gi.CausacionConcepto = g.LeeVariableContable(QStringLiteral("GCAUSAXCONCEPTO"));
    }
    // Set for linked and unlinked companies alike: "P" gives NIIF, any other value, even an empty
    // one, NICSP.
    ac.NombreNIIF = privada ? QStringLiteral("NIIF") : QStringLiteral("NICSP");
    g.MostrarServicioCliente();
}

TEstadoEmpresa::TEstadoEmpresa(const TGlobalC& g)
    : UsuarioId(g.UsuarioId), UsuarioNombre(g.UsuarioNombre), EmpresaId(g.EmpresaId), EmpresaNombre(g.EmpresaNombre),
      EmpresaNit(g.EmpresaNit), EmpresaCiudad(g.EmpresaCiudad), RutaEmpresa(g.RutaEmpresa), Servidor(g.Servidor),
      VersionTablas(g.VersionTablas), AnoTrabajo(g.AnoTrabajo), MesTrabajo(g.MesTrabajo), TipoBackup(g.TipoBackup),
      OrigenCopia(g.OrigenCopia), DestinoCopia(g.DestinoCopia), UltPeriodoCrea(g.UltPeriodoCrea),
      UltAnoCrea(g.UltAnoCrea), PerActualiza(g.PerActualiza), AnoActualiza(g.AnoActualiza), PerCerrado(g.PerCerrado),
      AnoCerrado(g.AnoCerrado), Sucursal(g.Sucursal), AnoFiscal(g.AnoFiscal), ContaConectada(g.ContaConectada),
      CopiaAutomatica(g.CopiaAutomatica), Actual(leer(g.Datos().BDActual)), Log(leer(g.Datos().BDLog)),
      Contable(leer(g.Datos().BDContable)), LogCont(leer(g.Datos().BDLogCont)) {}

TEstadoEmpresa::Conexion TEstadoEmpresa::leer(const db::Attachment& base) {
    return {base.location(), base.isOpen()};
}

// Closes before changing the location and opens only if the connection was open when the snapshot
// was taken; one that was closed still gets its old location back.
void TEstadoEmpresa::poner(db::Attachment& base, const Conexion& c) {
    base.close();
    base.setLocation(c.ubicacion);
    if (c.abierta)
        base.open();
}

void TEstadoEmpresa::Restaurar(TGlobalC& g) const {
    TDatosC& d = g.Datos();
    // Anything thrown while a connection is reopened leaves before the fields below are touched.
    poner(d.BDActual, Actual);
    poner(d.BDLog, Log);
    poner(d.BDContable, Contable);
    poner(d.BDLogCont, LogCont);
    g.UsuarioId = UsuarioId;
    g.UsuarioNombre = UsuarioNombre;
    g.EmpresaId = EmpresaId;
    g.EmpresaNombre = EmpresaNombre;
    g.EmpresaNit = EmpresaNit;
    g.EmpresaCiudad = EmpresaCiudad;
    g.RutaEmpresa = RutaEmpresa;
    g.Servidor = Servidor;
    g.VersionTablas = VersionTablas;
    g.AnoTrabajo = AnoTrabajo;
    g.MesTrabajo = MesTrabajo;
    g.TipoBackup = TipoBackup;
    g.OrigenCopia = OrigenCopia;
    g.DestinoCopia = DestinoCopia;
    g.UltPeriodoCrea = UltPeriodoCrea;
    g.UltAnoCrea = UltAnoCrea;
    g.PerActualiza = PerActualiza;
    g.AnoActualiza = AnoActualiza;
    g.PerCerrado = PerCerrado;
    g.AnoCerrado = AnoCerrado;
    g.Sucursal = Sucursal;
    g.AnoFiscal = AnoFiscal;
    g.ContaConectada = ContaConectada;
    g.CopiaAutomatica = CopiaAutomatica;
    // Not a saved value: it is forced to false whatever it held when the snapshot was taken.
    g.EmpresaNoAbierta = false;
}
