#pragma once

#include "documents/U_DatosDocumentos.h"
#include "documents/U_ParametrosDocumento.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TGlobalC;

// A kind's posting routine: (document id, true to post and false to reverse, interactive) → true
// when the posting or reversal was completed.
using TRutinaAsiento = std::function<bool(const QString& transaId, bool asentar, bool interactivo)>;

// A valuation's typed value: empty is 0, thousands separators ignored; nothing when it is not a
// number.
std::optional<double> ValorTecleado(const QString& texto);

// What a navigator is about to do to the header or to a line.
enum class TAccionDocumento { Insertar, Borrar, Editar, Otra };

// The outcome of "Asentar" or "Reversar".
enum class TAsientoVentana { Hecho, Rechazado, SinLineas };

// An asset typed into a line: found by its code, or by its barcode.
struct TArticuloLinea {
    QString MatId;
    QString Codigo;
    QString Nombre;
    QString Serial;
};

// Whether a record's date lies outside the working month and year ("00" read as "01", "13" as
// "12"); an empty date does.
bool FueraDelPeriodo(const TGlobalC& global, const QVariant& fecha);
// A new record's date: today's day, capped at the working month's length, in the working month.
QDate FechaEnMesDeTrabajo(const TGlobalC& global, const QDate& hoy);
// The asset of a typed text: its code, or while the record is being changed its barcode as typed
// and then left-padded with "0" to 13 characters.
std::optional<TArticuloLinea> ArticuloDeTexto(const TGlobalC& global, const QString& texto, bool editando);

// The decisions of a movement document window, without widgets: the list of the kind's documents
// with its period, prefix and search, the guards before the navigators' actions, a new header's
// date and number, the line's asset and value, the line search, the posting sequence and the
// print check. Each refusal shows its message through the interaction service (or lets the
// called service show its own) and answers false.
class TReglasVentana {
public:
    TReglasVentana(TGlobalC& global, TDatosDocumentos& datos, const TParametrosDocumento& parametros,
                   TRutinaAsiento rutina);

    const TParametrosDocumento& Parametros() const noexcept { return m_parametros; }
    TDocumento& Documento() const noexcept { return m_documento; }
    // The header search fields: the common ones, then the kind's.
    const std::vector<TCampoBusquedaDoc>& Campos() const noexcept { return m_campos; }
    // The user's fixed prefix (GAF_PREF_ + login name); empty when he has none.
    const QString& Prefijo() const noexcept { return m_prefijo; }
    // Whether the list shows the working month (else every period).
    bool MesActual() const noexcept { return m_filtro.Periodo.has_value(); }
    // Whether the retention-document group shows (GSOLICRETENDOC "S"), for the kinds that have it.
    bool RetencionVisible() const;

    // The window's creation: the prefix read, the working month's documents of that prefix opened.
    void Abrir();
    // The period the list's searches keep to: a month, or none for every period.
    void PonerPeriodo(const std::optional<TPeriodo>& periodo) {
        m_filtro.Periodo = periodo;
        m_filtro.Anual = false;
    }
    // The answer of the filter dialog for the kinds that ask it: 1 the working month, 2 the working
    // year, 3 every period; 0 (cancelled) keeps the period there is. The title names it.
    void PonerOpcionFiltro(int opcion);
    // The working period as the list shows it ("00" read as "01", "13" as "12").
    TPeriodo PeriodoTrabajo() const;

    // The header search over the field's test and the period and prefix: the header dataset
    // reopened on the documents found; "*" finds every document of the period and the prefix.
    // False, after the kind's message and with the previous list and description back, when a
    // text other than "*" finds none.
    bool Buscar(int campo, const QString& texto);
    // "Modo Filtrado: " with the last search's description and the period shown; empty before any.
    QString Titulo() const;

    // The guards before the header's and the lines' actions.
    bool PermiteCabecera(TAccionDocumento accion) const;
    bool PermiteLinea(TAccionDocumento accion) const;
    // Whether the current document is posted.
    bool Asentado() const;

    // A new header's date: today's day, capped at the working month's length, in the working month.
    QDate FechaNueva(const QDate& hoy) const;
    // The next number of the kind's consecutive and the prefix; empty for a blank prefix.
    QString NumeroSiguiente(const QString& prefijo) const;

    // The asset of a typed text: its code, or while the line is being changed its barcode as typed
    // and then left-padded with "0" to 13 characters.
    std::optional<TArticuloLinea> BuscarArticulo(const QString& texto, bool editando) const;
    // The value a line of the asset takes: the purchase value of its balance row (TCostoLinea),
    // 0 when there is none.
    double CostoLinea(const QString& matId) const;
    // The current document's lines whose asset code begins with the text, or whose description
    // contains it, by DETRANSAID.
    std::vector<int> BuscarLineas(bool porNombre, const QString& texto) const;

    // The responsible third party of the service of that code: identification and name.
    std::optional<std::pair<QString, QString>> ResponsableServicio(const QString& codigo) const;
    // The assets not written off whose balance row of the working period names the third party
    // as responsible, with CODIGO and DESMAT, by code.
    data::ClientDataSet& BienesDe(const QVariant& terId);
    // The dataset of the lists and prints the window opens.
    data::ClientDataSet& General() noexcept { return m_general; }
    // The current document's id; empty without one.
    QString Id() const;

    // "Asentar (F2)" and "Reversar (F3)": the locked period, the right, (reversal) the system's own
    // documents where the kind refuses them, the posting date read again, the lines and the date
    // where the kind checks them, (posting) the kind's total and integration check, the routine,
    // and the audit row with the header refreshed only when the routine completed the work.
    TAsientoVentana Asentar(bool asentar);
    // The checklist's import and removal of lines: a current document, a period not locked, the
    // kind's right to insert (import) or delete (removal) a line, and for the removal a pending
    // document (else the kind's message). A posted document's import
    // writes nothing, after that message where the kind refuses it. Kinds with imported documents
    // refuse them first (the import after the locked period).
    bool PermiteImportar() const;
    // The exclusion's import of every eligible asset into the current pending document (the kind's
    // modify right): the assets whose balance row of the working period has the document's origin
    // service and a purchase value at most GAF_VREXCLUSION ("-1": any; not a number: none), not
    // excluded, of the user's permitted groups, and not on the document yet, written in one
    // transaction; the codes of the assets the database refused are shown. Then the total.
    void ImportarElegibles();
    bool PermiteQuitar() const;
    // Whether the kind prints pending documents too (its setting holds a value other than "N").
    bool ImprimePendientes() const;
    // A print of the current document: only when it is posted (or the kind prints pending ones),
    // else the kind's message; `pendiente` false asks a posted one whatever the kind prints (acts).
    bool PuedeImprimir(bool pendiente = true) const;
    // COSTOT of the current document made the sum of its lines, the header refreshed.
    void ActualizarTotal() const;

    // The right a change of a line asks: the kind's insert, modify or delete right, or its modify
    // right for every change.
    const char* DerechoLinea(TAccionDocumento accion) const;

private:
    bool Derecho(const char* codigo) const;
    // Whether the kind words a refusal of imported documents (the message is not null) and the
    // current document is one (IMPORTADO "S").
    bool Importado(const char* mensaje) const;
    // Whether the imported current document is refused here with `mensaje` (shown): `antes` says
    // the guard's place, right after the period checks, which must be the kind's.
    // `linea`: a guard of the lines.
    bool RehusaImportado(const char* mensaje, bool antes, bool linea = false) const;
    // Whether the kind's accounting-integration check lets the posting go on.
    bool IntegracionAdmitida() const;

    TGlobalC& m_global;
    TDatosDocumentos& m_datos;
    TDocumento& m_documento;
    const TParametrosDocumento& m_parametros;
    TRutinaAsiento m_rutina;
    std::vector<TCampoBusquedaDoc> m_campos;
    QString m_prefijo;
    TFiltroDocumentos m_filtro;
    QString m_descripcion;
    int m_opcionFiltro = 0;
    data::ClientDataSet m_general;
};
