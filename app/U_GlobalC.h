#pragma once

#include "app/U_AsientosContables.h"
#include "app/U_CanalPlano.h"
#include "app/U_ContextoReglas.h"
#include "app/U_Empresas.h"
#include "app/U_Escrituras.h"
#include "app/U_EstadoAsiento.h"
#include "app/U_Lib.h"
#include "app/U_PuertoSerie.h"
#include "app/U_Reloj.h"
#include "app/U_Rutas.h"
#include "app/U_Varios.h"

#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFile;
class TDatosC;
struct TMenuItem;

namespace data {
class ClientDataSet;
} // namespace data

namespace db {
class Attachment;
} // namespace db

// State module: who is working, on which company and period, from which installation, and the
// small services every window calls (settings, numbering, warnings file, server time). The record
// rules of the connections module see it only as their context.
class TGlobalC : public TContextoReglas, public TEstadoAsiento, public UEmpresas::TEntorno {
public:
    explicit TGlobalC(TDatosC& datos);
    ~TGlobalC();
    TGlobalC(const TGlobalC&) = delete;
    TGlobalC& operator=(const TGlobalC&) = delete;

    TDatosC& Datos() const noexcept override { return m_datos; }
    // Where the installation's files live.
    TRutas Rutas;
    // The day and time the session's rules read (the system's unless a test sets one).
    TReloj Reloj;
    // The company rules' view of the state module.
    const TRutas& RutasEmpresas() const override { return Rutas; }
    db::Attachment& BaseAdmin() const override;

    // Session state.
    QString UsuarioId;
    QString UsuarioNombre;
    QString EmpresaId;
    QString EmpresaNombre;
    QString EmpresaNit;
    QString EmpresaCiudad;
    QString RutaEmpresa;
    int Sucursal = 1;
    int AnoFiscal = 0;
    QString AnoTrabajo;
    QString MesTrabajo;
    bool EmpresaNoAbierta = false;
    QString Servidor;
    bool ServidorPredeterminado = true;
    bool AdminTerminal = false;
    bool EntradaBloqueada = false;
    bool ModoConsola = false;
    QString Terminal;
    QString ClaveBaseDatos;
    QString VersionPrograma;
    QString VersionTablas;
    // Isolation of the postings' explicit transactions, set after login.
    db::Isolation Transaccion = db::Isolation::ReadCommitted;
    db::Isolation Transaccion2 = db::Isolation::RepeatableRead;
    // The posting transaction open on this session's attachments, if any, and how many postings
    // run joined in it: a posting started on the session while one is open joins it.
    struct TAsientoAbierto {
        db::Transaction* transaccion = nullptr;
        int profundidad = 0;
    };
    TAsientoAbierto AsientoAbierto;
    QString CodigoSeleccionado;
    QString NombreSeleccionado;
    bool HayAdvertencias = false;
    // Set once the first scroll of a document form's list has given it the focus; every document
    // form clears it when it is created and whenever it is resized.
    bool GrillaEnfocada = false;
    // Raised once a document header has been stored by a statement of its own: the next attempt to
    // put that header in edit is dropped silently, and clears it.
    bool OmitirEdicion = false;
    QString RutaUsuario;
    QString ProgramaTexto;
    QString UsuarioCorreo;
    QString ClaveCorreo;
    QString CorreoUsuario;
    // The mail account window was cancelled (U_Correo).
    bool CorreoCancelado = false;
    QString TerceroSistema;
    QString FuenteRecurso = QStringLiteral("1");
    bool ManejaCentros = false;
    bool ManejaAreas = false;
    bool AreasMultinivel = false;
    bool ContaConectada = false;
    QString TipoBackup = QStringLiteral("G");
    // The year and the period index (0 to 13, as text) up to which the asset module is locked, as
    // the console's configuration stored them last (ganiobloqueado, gperbloqactfijo).
    QString AnoBloqueoActFijo;
    QString PeriodoBloqueoActFijo;
    QString OrigenCopia;
    QString DestinoCopia;
    bool CopiaAutomatica = false;
    QString UltPeriodoCrea, UltAnoCrea, PerActualiza, AnoActualiza, PerCerrado, AnoCerrado;
    // The lock periods of inventory, treasury and accounting, as two-digit months compared as texts
    // with a document's PERIODO (an earlier period is locked). Nothing in the system sets them, so
    // they are empty and lock nothing.
    QString PeriodoBloqueoInventario;
    QString PeriodoBloqueoTesoreria;
    QString PeriodoBloqueoContable;
    // Whether `periodo` sorts before the lock period `bloqueo` (an empty lock locks nothing).
    static bool PeriodoBloqueado(const QString& periodo, const QString& bloqueo) {
        return !bloqueo.isEmpty() && periodo < bloqueo;
    }
    // Depreciation: the net-cost mode of the last run (GDEPCOSTONETO "S"), and whether the last
    // look for the remaining useful life found a change of the life.
    bool DepreciarCostoNeto = false;
    bool CambioVidaUtil = false;
    // Custom events: what is passed to the running event and what it returns.
    QString Parametro1, Parametro2, Parametro3, Parametro4, Parametro5;
    QString Retorno;
    QString EventoActual;
    // The report parameters, numbered from 0: each empty until a custom event sets one of 1 to 50
    // during the run. Parameter 0 names the installation's sub-folder searched first for some
    // layouts.
    QStringList ParRep;
    // Stores a report parameter numbered 1 to 50; any other number is ignored.
    void AsignarParametroReporte(qint64 numero, const QString& valor);
    // The name of the installation's specifics folder, where layouts are looked up first; nothing
    // assigns it, and Especificos() reads an empty one as "ESPECIFICOS".
    QString CarpetaEspecificos;
    QString Especificos() const {
        return CarpetaEspecificos.isEmpty() ? QStringLiteral("ESPECIFICOS") : CarpetaEspecificos;
    }
    QString ParametroReporte(int numero) const {
        return numero >= 0 && numero < ParRep.size() ? ParRep.at(numero) : QString();
    }
    // The two text-file channels and the serial port of the custom events.
    TCanalPlano CanalPlano1, CanalPlano2;
    TPuertoSerie VaCom;
    // Field n of a line split at each occurrence of the one-character separator (a longer
    // separator never matches): the whole line for n of 0 or less; "Número de Campo No Existe" and
    // an empty text when the line has fewer than n-1 separators.
    QString CampoPlano(const QString& linea, qint64 campo, const QString& separador) const;
    // Runs the custom event of that name (found without regard to case): true when it ran to its
    // end; false when there is none or it did not compile. The program gives the script host.
    bool EjecutarEvento(const QString& nombre);
    // The same inside the caller's open transaction on the company database: while the event runs,
    // the statements of work areas 1 to 5 run in it and are committed or rolled back with it; the
    // areas that read rows in it are closed when the event ends.
    bool EjecutarEvento(db::Transaction& transaccion, const QString& nombre);
    using EjecutorEventos = std::function<bool(const QString& nombre)>;
    void AsignarEjecutorEventos(EjecutorEventos ejecutor) { m_ejecutorEventos = std::move(ejecutor); }

    // Voucher postings inside the accounting database, in the caller's transaction over both
    // databases (see TAsientosContables). std::logic_error when the program has not set them.
    TAsientosContables Asientos;
    bool AsentarComprobantePresupuesto(db::Transaction& transaccion, const QString& movId, bool asentar) override;
    bool AsentarComprobante(db::Transaction& transaccion, const QString& movId, bool asentar) override;
    bool VerificarBalanceClases(db::Transaction& transaccion, const QString& movId);
    void ActualizarSalCuentas(db::Transaction& transaccion, const QString& sucId, const QString& areadId,
                              const QString& cenId, const QString& terId, const QString& pucId, const QString& mes,
                              const QString& columna, const QString& valor, bool asentar);
    void ConsolidarDetalle(db::Transaction& transaccion, const QString& movId, const QString& prefijo,
                           const QString& numero);
    // The suffix an accounting audit row carries when a voucher is posted with a date earlier than
    // the latest voucher of the accounting database, read in the caller's transaction: for module
    // "C", " FEC:" + the date + " DOP:" + the latest voucher date + " MOD:CON" when a voucher bears
    // a later date; empty otherwise and for any other module.
    QString UltimaOperacion(db::Transaction& transaccion, const QString& modulo, const QDate& fecha) const override;

    // Settings in VARIOS. Company keys are upper-cased; administration keys are used as given.
    QString LeeVariable(const QString& clave) const override;
    QString LeeVariableContable(const QString& clave) const;
    // The setting of the database whose vouchers the transaction posts (TDatosC::BaseComprobantes).
    QString LeeVariableContable(const db::Transaction& transaccion, const QString& clave) const override;
    QString LeeVariableAdmin(const QString& clave) const;
    void GrabaVariable(const QString& clave, const QString& valor) const;
    // Writes the company setting inside the caller's transaction on the company database, which
    // the caller commits or rolls back with the rest of its writes.
    void GrabaVariable(db::Transaction& transaccion, const QString& clave, const QString& valor) const;
    void GrabaVariableAdmin(const QString& clave, const QString& valor) const;
    static QString LeeVariableEn(db::Attachment& base, const QString& clave) { return ::LeeVariableEn(base, clave); }
    static void GrabaVariableEn(db::Attachment& base, const QString& clave, const QString& valor) {
        ::GrabaVariableEn(base, clave, valor);
    }
    static void GrabaVariableEn(db::Transaction& transaccion, const QString& clave, const QString& valor) {
        ::GrabaVariableEn(transaccion, clave, valor);
    }

    // The database server's current date and time.
    QDateTime FechaHoraServidor() const;

    // Document numbering per document code and prefix.
    QString SiguienteConsecutivo(const QString& documento, const QString& prefijo) const;
    // Inside the transaction that saves the document: locks the counter and stores the larger of
    // the stored number plus one and the proposed one; returns the number the document takes.
    QString GrabaConsecutivo(db::Transaction& transaccion, const QString& documento, const QString& prefijo,
                             const QString& numero) const;
    // Every write of a counter: inside the caller's transaction, locks the counter's row (waiting
    // for a user who holds it and reading what he stored, within the bounded wait), then stores
    // what `valor` answers for the number stored (empty when there is no row); an empty answer
    // writes nothing. Returns what was stored, or empty.
    using TValorConsecutivo = std::function<QString(const std::optional<QString>& guardado)>;
    QString EscribeConsecutivo(db::Transaction& transaccion, const QString& documento, const QString& prefijo,
                               const TValorConsecutivo& valor) const;
    // Inside the transaction that saves a document whose typed number is kept: locks the counter
    // and moves it to the number only when the number's trailing digits are numerically beyond the
    // stored ones (a missing counter starts at the number); a lower or equal number leaves it.
    void ElevaConsecutivo(db::Transaction& transaccion, const QString& documento, const QString& prefijo,
                          const QString& numero) const;
    QString LeeConsecutivo(const QString& documento, const QString& prefijo) const;
    static QString SiguienteCodigo(const QString& codigo) { return TLib::SiguienteCodigo(codigo); }
    static QString SiguienteCodigoLargo(const QString& codigo) { return TLib::SiguienteCodigoLargo(codigo); }
    static QString AnteriorCodigo(const QString& codigo) { return TLib::AnteriorCodigo(codigo); }
    static QString RestarCodigo(const QString& codigo) { return TLib::RestarCodigo(codigo); }

    // Start-up: copies the missing installation templates, reads ADMINBD.inf (setting back a block
    // flag whose backup process is gone) and gives the administration database's location (empty,
    // after its message, when it cannot).
    QString LeerAdminBD();
    // Reads the installation settings and connects the administration database; false after
    // its message when it cannot.
    bool ConectarAdmin();
    // Host name, "/" and the first address of this computer, at most 30 characters.
    static QString IdentidadTerminal(const QString& equipo, const QString& direccion);
    void CalcularTerminal();
    // The database password of the installation (its connection settings file).
    void CargarClaveBaseDatos();
    // The weekly customer-service reminder.
    void MostrarServicioCliente();

    // Company opening (U_AbrirEmpresa): opens the current company of TEmpresas, which becomes the
    // one proposed next time; reconnects the company chosen last when its database is closed.
    void AbrirEmpresa();
    void ReconectarEmpresa();

    // The working period (U_Periodo): the update-period step of start-up (false when its window
    // was cancelled), the locked-period checks of the working period and of a date "dd/mm/yyyy",
    // and the working month as a calendar month.
    bool ConfigurarPeriodoActualizacion();
    bool PeriodoCerrado() const;
    bool ValidarPeriodoFecha(const QString& fecha) const;
    QString PeriodoActual() const override;
    int AnoDeTrabajo() const override { return AnoTrabajo.toInt(); }
    bool ConAreas() const override { return ManejaAreas; }
    QString FuenteDeRecurso() const override { return FuenteRecurso; }
    int AnoFiscalDeTrabajo() const override { return AnoFiscal; }
    QString TerceroDelSistema() const override { return TerceroSistema; }

    // The warnings file of a batch process, in the user's work folder.
    bool AbrirAdvertencias();
    void EscribirAdvertencia(const QString& linea) override;
    void MarcarAdvertencias(bool hay) override { HayAdvertencias = hay; }
    // A line kept in the warnings file for whoever looks into it (the database's own text of a
    // failure the user was told of in other words), without making the run one with warnings.
    void AnotarAdvertencia(const QString& linea);
    void CerrarAdvertencias();
    // Whether a batch process holds the warnings file open.
    bool AdvertenciasAbiertas() const noexcept { return m_advertencias != nullptr; }
    // Where the open warnings file stands (0 when none is open), and a return to such a mark that
    // drops the lines written after it.
    qint64 MarcaAdvertencias() const;
    void VolverAdvertencias(qint64 marca);
    // End of a batch process: closes the file and, when it holds warnings, says so and opens it
    // in the text editor.
    void TerminarAdvertencias(const QString& aviso);
    // Opens the warnings file (written in UTF-8) in the text editor, or in the program's reading
    // window when no editor can be started (U_ArchivoTexto).
    void MostrarArchivoAdvertencias();
    QString ArchivoAdvertencias() const;

    // The label command file FteRep.txt of the work folder (U_FteRep), on a handle of its own, so
    // that a batch's open warnings file is never closed by a label or script print: re-created
    // empty at each opening (false after its message), one line at a time in the Windows code
    // page ended by CR LF, closed before it is delivered.
    QString ArchivoFteRep() const;
    bool AbrirFteRep();
    void EscribirFteRep(const QString& linea);
    void CerrarFteRep();
    // One raw job "Documento Corvana" of the text (see UFteRep::BytesCrudos) to the printer that
    // the text-printer setting `impresora` chooses; true only when the whole text was read and the
    // spooler accepted the job. No message.
    bool ImprimirCrudo(const QString& impresora, const QString& texto) const;
    // The two deliveries of a written command file, with the text-printer setting. Raw: closed,
    // read back (false, the run stopping, after "No se pudo Abrir el Archivo FteRep.txt"), its
    // lines each followed by the separator, one raw job; a job the printer did not take whole is
    // reported naming it and giving the spooler's reason, and false stops the run there. Copy:
    // closed and copied to the port, device or printer share the setting names, a failure reported
    // naming the destination (false, the run stopping), else half a second with the windows
    // repainted before the next job.
    bool EntregarFteRepCrudo();
    bool EntregarFteRepCopia();
    // The text print of the custom events: the closed FteRep.txt handed to the print program
    // GENPRN of the installation folder, run with the file, "1", the text-printer setting and the
    // work folder, and waited for to its end (EsperaImpresion milliseconds at most, the progress
    // window shown; one that has not ended by then is stopped); it answers with the files Fin.txt,
    // ERRGEN.txt and Tempo.txt of the work folder (names compared without regard to case), read
    // once it has ended. Tempo.txt is copied to a printer share of the setting. Each failure is
    // told and stops it.
    void EnviarImpresionTexto();
    int EsperaImpresion = 60000;

    // The user menu (U_MenuUsuario): the entries of Especificos/MENU.txt of the installation folder
    // built once per run into the menu tree, each new item marked Agregado with its event and the
    // image index; the entries of other programs are left out. OpcionMenuClick runs an entry's
    // event with the parameters as they are, its errors told as the event runs say.
    bool MenuUsuarioCargado = false;
    void CargarMenuUsuario(std::vector<TMenuItem>& menu, const QString& programa, int imagen);
    // Places the entry at every item of the level, at any depth, that the path leads to: after the
    // item, or first inside it for a submenu entry.
    static void UbicarOpcionMenu(std::vector<TMenuItem>& nivel, const QString& ruta, const TMenuItem& entrada,
                                 bool submenu);
    void OpcionMenuClick(const QString& evento);

    // Operation rights of the logged-in user, asked of the database on every check (U_Permisos).
    bool TienePermiso(const QString& codigo) const override;
    bool ValidaPermiso(const QString& codigo, bool mostrarMensaje) const;
    bool ConsultaPermiso(const QString& codigo) const;
    bool TienePermisoContable(const QString& codigo, bool mostrarMensaje) const;
    void AplicarPermisosMenu(std::vector<TMenuItem>& menu, const QString& usuarioId) const;

    // Audit rows, written once the action they record is done (U_Auditoria). The operation code is
    // stored only in the administration database's log.
    void GrabarLog(const QString& operacion, const QString& texto) const override;
    // Many rows with an empty operation code, in one transaction of the log database.
    void GrabarLogs(const QStringList& textos) const;
    void GrabarLogContable(const QString& operacion, const QString& texto) const override;
    void GrabarLogAdmin(const QString& operacion, const QString& texto) const override;

    // Generic writes, lookups and selection lists (U_Escrituras).
    bool InsertarDesdeDataset(data::ClientDataSet& dataset, int llaves) const override;
    bool InsertarDesdeDatasetFiltro(data::ClientDataSet& dataset, const QString& alias, const QString& consultaBase,
                                    int llaves) const override;
    void InsertarAdminDesdeDataset(data::ClientDataSet& dataset) const;
    void ActualizarDesdeDataset(data::ClientDataSet& dataset) const;
    QString BuscarCampo(const QString& valor, const QString& tabla, const QString& resultado,
                        const QString& llave) const override;
    QString BuscarCampoContable(const QString& valor, const QString& tabla, const QString& resultado,
                                const QString& llave) const;
    bool ExisteRegistro(const QString& valor, const QString& tabla, const QString& columna) const override;
    // The part of a refused delete's message that names the table still referring to the row:
    // for a foreign-key refusal " en la tabla " followed by the table the server's text names
    // after "ON TABLE " (to the end of that line), else empty. Kept in DetalleLlaveForanea.
    void MensajeLlaveForanea(const QString& textoError, bool llaveForanea);
    static QString DetalleDeLlaveForanea(const QString& textoError, bool llaveForanea);
    QString DetalleLlaveForanea;
    // The selection list "TfrmMaestraSel", shown modally with the arguments "dataset" (the
    // ClientDataSet* as void*), "titulo", "campos", "titulos" and "anchos"; it answers "codigo"
    // and "nombre", kept in CodigoSeleccionado and NombreSeleccionado (empty when cancelled).
    void MostrarSeleccion(const QString& tabla, const QString& titulo, const QString& campo1, const QString& campo2,
                          const QString& campo3, const QString& titulo1, const QString& titulo2,
                          const QString& titulo3);
    void MostrarSeleccionDataset(data::ClientDataSet& dataset, const QString& titulo, const QStringList& campos,
                                 const QStringList& titulos);
    void MostrarSeleccion5(data::ClientDataSet& dataset, const QString& titulo, const QStringList& campos,
                           const QStringList& titulos, const QList<int>& anchos);
    void MostrarSeleccion7(data::ClientDataSet& dataset, const QString& titulo, const QStringList& campos,
                           const QStringList& titulos, const QList<int>& anchos);
    // The custom events' table editor "TFSMaestra" over FsEditarTabla, shown modally with the
    // selection list's arguments and "tabla" (EditarTablaScript only) and "evento", the event its
    // insert, edit and delete run. The selected code is cleared first; a statement other than the
    // dataset's reopens it. The first reads "SELECT " and the given fields of the table (names
    // checked against the metadata); the others take the statement as it is.
    void EditarTablaScript(const QString& tabla, const QString& titulo, const QStringList& campos,
                           const QStringList& titulos, const QString& evento);
    void EditarConsultaScript(const QString& consulta, const QString& titulo, const QStringList& campos,
                              const QStringList& titulos, const QString& evento);
    void EditarConsultaScript6(const QString& consulta, const QString& titulo, const QStringList& campos,
                               const QStringList& titulos, const QString& evento);
    bool EsMaterialSistema(const QVariant& matId) const;
    bool EsEntradaSistema(const QVariant& transaId) const;
    bool TerceroActivo(const QVariant& terId) const;
    // The two codes are for the caller's messages; the steps add the caller's progress window and
    // its own writes to the replacement's transaction.
    TReemplazoLlave ReemplazarLlave(const QVariant& viejo, const QVariant& nuevo, const QString& llave,
                                    const QString& tabla, const QString& codigoNuevo, const QString& codigoViejo,
                                    const TPasosReemplazo& pasos = {}) const;

    // One message with the user's mail account (U_Correo): the user's own server and port replace
    // the given ones when both are set, an empty server is the installation's; the account is asked
    // for when `pedirCuenta` or when it is incomplete. True with " Mensaje enviado!!" when sent;
    // false with "Falta de Parametros", with the reason of the failure, or with an empty text when
    // the account window was cancelled. The second also takes the user's proxy and writes the
    // failure log email.log of the work folder.
    bool EnviarCorreo(const QString& servidor, const QString& destinatarios, bool pedirCuenta, int puerto,
                      QString& resultado, const QString& adjunto, const QString& cuerpo, const QString& asunto);
    bool EnviarCorreoAlterno(const QString& servidor, const QString& destinatarios, bool pedirCuenta, int puerto,
                             QString& resultado, const QString& adjunto, const QString& cuerpo, const QString& asunto);

    // The accounting database of the working year and its log (U_Contable).
    bool ConectarContable();
    void ConectarLogContable();
    bool ValidarIntegracionContable();
    bool BorrarMovimientoVacio(const QVariant& movId);

private:
    void EditarTabla(const QString& tabla, const QString& consulta, const QString& titulo, const QStringList& campos,
                     const QStringList& titulos, const QString& evento);
    void MostrarLista(data::ClientDataSet& dataset, const QString& titulo, const QStringList& campos,
                      const QStringList& titulos, const QList<int>& anchos);

    TDatosC& m_datos;
    std::unique_ptr<QFile> m_advertencias;
    std::unique_ptr<QFile> m_fteRep;
    EjecutorEventos m_ejecutorEventos;
};
