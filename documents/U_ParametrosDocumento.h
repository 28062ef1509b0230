#pragma once

#include "documents/U_TiposMov.h"

#include <QString>

#include <span>

class TGLobalAC;

// What a movement document window says and does differently from the others: one table per kind,
// read by the shared window (documents/U_VentanaDocumento) and its rules (U_ReglasVentana).

// How a header search field tests its column or columns against the typed text.
enum class TPrueba {
    PrefijoNumero, // CODPREFIJO||NUMERO begins with the text
    Empieza,       // the column begins with the text
    Fecha,         // the column equals the text read as a date
    EmpiezaUno,    // either column begins with the text (joined)
    ContieneUno,   // either column contains the text (joined)
    EmpiezaJunta,  // the joined column begins with the text; the description's name, then the text
};

struct TCampoBusquedaDoc {
    const char* item;   // the search-field box's item
    const char* indice; // the header dataset's index field names
    TPrueba prueba;
    const char* columnas;    // the column or the two columns tested, "a,b"
    const char* tablas;      // tables joined to TRANSA t, after it (", terceros te"); empty for none
    const char* union_;      // their join
    const char* descripcion; // a joined field's description before the text in double quotes
};

// The rights of the kind: its two-digit family followed by 1 insert, 2 modify (also every line
// change), 4 delete, 6 pop-up menu, 7 post, 8 reverse.
struct TDerechosDocumento {
    const char* insertar;
    const char* modificar;
    const char* borrar;
    const char* menu;
    const char* asentar;
    const char* reversar;
};

struct TMensajesDocumento {
    const char* insertarPeriodo; // an insert in "00" or "13" (information)
    const char* borrarAsentado;
    const char* editarAsentado;
    const char* insertarLinea; // line changes on a posted document
    const char* borrarLinea;
    const char* editarLinea;
    const char* noEncontrado; // a header search without result
    const char* yaAsentado;
    const char* asentadoOtro;
    const char* sinLineas; // posting without lines; null where the window does not check
    const char* yaReversado;
    const char* reversadoOtro;
    const char* quitarAsentado;    // removal of lines from a posted document
    const char* imprimirPendiente; // print of a pending document
    // A document marked IMPORTADO "S" (made by a purchase) keeps its header and lines; null where
    // the kind has no such mark.
    const char* importadoBorrar{};
    const char* importadoEditar{};
    const char* importadoInsertarLinea{};
    const char* importadoBorrarLinea{};
    const char* importadoEditarLinea{};
    const char* importadoImportar{}; // the import and the removal of lines
    // An edit of a pending header that already has lines; null where the kind allows it.
    const char* editarConLineas = nullptr;
};

// The value a line takes in COSTOU when its asset is entered: the purchase value of the asset's
// balance row of the working period ("00" read as "01", "13" as "12"), or of the working month as
// the state module holds it; or none, the user typing the line's values.
enum class TCostoLinea { PeriodoActual, MesTal, Ninguno };

// The accounting-integration check (TGlobalC::ValidarIntegracionContable) before a posting: none;
// integration first, the check run only when GAF_INTEGRACONTA is "S"; or check first, the check
// always run. Its failure stops the posting only with the integration on.
enum class TIntegracion { Ninguna, Primero, Revision };

// A kind's posting routine of the engine: (document id, true to post and false to reverse,
// interactive) → true when the posting or reversal was completed.
using TRutinaTabla = bool (*)(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo);

struct TParametrosDocumento {
    const char* clase;  // the window class, registered under it
    const char* titulo; // its caption
    const char* menu;   // its main-menu item
    const char* acceso; // the item's access code
    TTipoMov tipo;      // TIPOMOV and the consecutive code
    TDerechosDocumento derechos;
    std::span<const TCampoBusquedaDoc> busqueda; // after the common fields
    // Tables every header search joins to TRANSA t (", terceros te") and their join; empty for none.
    const char* tablasBusqueda = "";
    const char* unionBusqueda = "";
    bool retencion; // the retention-document group "Reten. Docum" (GSOLICRETENDOC)
    TCostoLinea costoLinea;
    TMensajesDocumento mensajes;
    bool revisaFecha; // the date in the working period before posting and reversing
    TIntegracion integracion;
    TRutinaTabla rutina;
    const char* auditoriaAsentar;
    const char* auditoriaReversar;
    bool totalAlMostrar; // every refresh of the header in browse rewrites the total
    // The refusals of an imported document (TMensajesDocumento::importado…) come right after the
    // period checks, before the rights and the posted state; else after them.
    bool importadoAntes = false;
    // The date is checked before the lines when posting.
    bool fechaAntesDeLineas = false;
    // The import into a posted document is refused with quitarAsentado (else it writes nothing).
    bool rehusaImportarAsentado = false;
    // Reversal: a document the system made itself (TGlobalC::EsEntradaSistema) is refused before
    // the posting date is read again.
    bool sistemaAlReversar{};
    // Posting: COSTOT made the sum of the lines before the routine.
    bool totalAlAsentar{};
    // An asset typed into a line gives its value only to a line whose COSTOU is still 0.
    bool costoSiCero{};
    // Lines only: the refusals of an imported document come right after the period checks even
    // where the header's come after the rights and the posted state.
    bool importadoLineaAntes = false;
    // The period toggle asks the filter dialog "TOpcFiltro" for the period (month, year, all).
    bool filtroOpciones = false;
    // With revisaFecha, only the posting tests the date; the reversal passes it on to the routine.
    bool fechaSoloAlAsentar = false;
    // A line's insert and delete (also the checklist's import and removal) ask the kind's insert
    // and delete rights; else every line change asks the modify right.
    bool derechosPorLinea = false;
    // No user is bound to a prefix here: the list shows every prefix and a new document chooses one.
    bool sinPrefijoUsuario = false;
    // The setting that, holding a value other than "N", lets a pending document print; null where
    // only posted documents print.
    const char* imprimirPendiente = nullptr;
};

// "Prefijo+Número", "Número" and "Fecha", the first header search fields of every kind.
std::span<const TCampoBusquedaDoc> CamposBusquedaComunes();
const TParametrosDocumento& ParametrosTraslado();
const TParametrosDocumento& ParametrosCambioResp();
const TParametrosDocumento& ParametrosSalidasConfirma();
const TParametrosDocumento& ParametrosSalidasReactiva();
const TParametrosDocumento& ParametrosEntrada();
const TParametrosDocumento& ParametrosExclusion();
const TParametrosDocumento& ParametrosAumenDismin();
const TParametrosDocumento& ParametrosReintegro();
// Reclassification between accounting groups ("CG").
const TParametrosDocumento& ParametrosCambioGrupoCont();
const TParametrosDocumento& ParametrosSalida();
const TParametrosDocumento& ParametrosTraslaComponentes();
const TParametrosDocumento& ParametrosTraslaBodegas();
const TParametrosDocumento& ParametrosCambioUbica();
const TParametrosDocumento& ParametrosSaldosIniNIIF();
const TParametrosDocumento& ParametrosDeterioro();
const TParametrosDocumento& ParametrosCambioEstimacion();
const TParametrosDocumento& ParametrosAvaluo();
