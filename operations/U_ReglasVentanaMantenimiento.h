#pragma once

#include "documents/U_ReglasVentana.h"
#include "platform/data/ClientDataSet.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class TDatosAc;
class TGLobalAC;
class TGlobalC;
struct TVentanaMantenimiento;

// The navigator actions the maintenance forms guard: those of the document windows.
using TAccionMantenimiento = TAccionDocumento;

// What a maintenance form's decisions take from its kind: the document code, the datasets, the
// posting routine and the texts that differ between programme and execution.
struct TTipoVentanaMantenimiento {
    const char* tipoMov;
    data::ClientDataSet TDatosAc::*cabecera;
    data::ClientDataSet TDatosAc::*lineas;
    bool (TGLobalAC::*asentar)(const QString& mantenimientoId, bool asentar) const;
    // Whether the delete of a line that an execution line carries out is refused.
    bool lineaEjecutada;
    const char* yaAsentado;
    const char* asentadoOtro;
    const char* reversadoOtro;
    const char* yaReversado;
    const char* auditoriaAsentar;
    const char* auditoriaReversar;
    const char* imprimirSinAsentar;
    // The print of a posted document: its layout, the report's name before the layout's and the
    // dataset's name.
    const char* archivoImpresion;
    const char* nombreImpresion;
    const char* conjuntoImpresion;
};
extern const TTipoVentanaMantenimiento kVentanaProgramacion;
extern const TTipoVentanaMantenimiento kVentanaEjecucion;

// The decisions of a maintenance form without widgets: the list of the kind's documents of the
// working month (or of every month) and of the user's fixed prefix, its searches, the guards of
// its navigators, a new header's date and number, the year generation of a programme line and
// posting and reversal with the stored state read again first. Each refusal shows its message
// through the interaction service (or lets the called service show its own) and answers false.
class TReglasVentanaMantenimiento {
public:
    // The header search fields: "Prefijo+Número", "Número", "Fecha".
    enum Campo { PrefijoNumero = 0, Numero = 1, Fecha = 2 };

    TReglasVentanaMantenimiento(TGlobalC& global, TDatosAc& datos, TGLobalAC& motor,
                                const TTipoVentanaMantenimiento& tipo);

    // The form's creation: the fixed prefix read, the period clause of the working month, the
    // headers of the kind opened (a database error shown with its text) and the lines.
    void Abrir();
    // The user's fixed prefix (GAF_PREF_ + login); empty when he has none.
    const QString& Prefijo() const noexcept { return m_prefijo; }
    const TTipoVentanaMantenimiento& Tipo() const noexcept { return m_tipo; }
    // Whether the working month is shown (else every month).
    bool MesActual() const noexcept { return m_mesActual; }
    // The period view toggled: the working month of this moment, or every month; then "*" searched.
    void AlternarPeriodo();
    // The header search of the text in the field; "*" lists the documents of the view. False when
    // another text finds none (its message, the previous list back) or is no date.
    bool Buscar(int campo, const QString& texto);
    // The list's title while it is filtered.
    QString Titulo() const;
    // The ids of the current document's lines whose asset code begins with the text, or (`nombre`)
    // whose asset's description holds it, in the lines' order.
    std::vector<int> BuscarLineas(bool nombre, const QString& texto) const;

    // The guards before the navigators' actions, in order: the locked period, a date outside the
    // working period, the right, the opening and closing months, a posted document, a programme
    // line an execution carries out.
    bool PermiteCabecera(TAccionMantenimiento accion) const;
    bool PermiteLinea(TAccionMantenimiento accion) const;
    // The right "436" of the pop-up menus.
    bool PermiteMenu() const;
    // A new header's date, and the number its prefix proposes.
    QDate FechaNueva(const QDate& hoy) const;
    QString NumeroNuevo(const QString& prefijo) const;
    // The name the line label shows: the asset's DESMAT when it has a balance row of the working
    // period; empty otherwise.
    QString NombreArticuloMes(const QVariant& matId) const;
    // The asset's CODIGO; empty for none.
    QString CodigoArticulo(const QVariant& matId) const;

    // "Insertar Programación del Año": after its question, the dates of the current line's asset
    // from the line's date forward by its periodicity within the working year, written in one
    // transaction with no line rule and no audit row. The number of lines written; 0 on No, without
    // periodicity (its message) or when the first date falls past the year.
    int GenerarAno();

    // "Asentar (F2)" and "Reversar (F3)": the locked period, the right "437" or "438", the stored
    // posting date read again, a document without lines (posting only) and a date outside the
    // working period refused with their messages; then the engine, its audit row when completed
    // and the list refreshed. True when completed.
    bool Asentar(bool asentar);

    // The print: only of a posted document (else its warning); its rows, one per line ordered by
    // the responsible's NIT: NIT, NOMBRE, CODIGO, DESMAT, FECHAMNTO, numero (prefix and number
    // joined), FECHA and OBSERVACION.
    bool PuedeImprimir() const;
    data::ClientDataSet& AbrirImpresion();

    // What only the execution form asks.
    // The prefix and number, joined, of the programme that holds the programme line; empty for none.
    QString NumeroProgramacion(const QVariant& programacionId) const;
    // The programmes of the current execution's responsible, for the selection list: "numero"
    // (prefix and number joined), "responsable" (the name) and "FECHA", by number.
    data::ClientDataSet& AbrirProgramas();
    // Whether a programme whose prefix and number joined are `numero` has a line of the asset. When
    // it has, a new line (or one that carries out no programme line yet) takes as PROGRAMACIONID the
    // earliest such programme line no execution line carries out; empty when every one is.
    bool AceptarArticuloProgramado(const QString& numero, const QVariant& matId);
    // The import of the programmed lines into the current execution, after its question: the lines
    // of the posted programmes of the execution's responsible dated between its cut-off dates,
    // without a line of this execution of the same asset and date and carried out by no posted
    // execution, each written with its date, asset and programme line; one transaction, no audit
    // row. Refused on a posted execution. The number of lines written.
    int Importar();
    // The image chosen for the current execution: the name after the path's last separator, refused
    // after "El Nombre del Archivo Seleccionado ya fue Utilizado en Otra Novedad." when another
    // maintenance document holds it in capitals; the folder, up to and including that separator,
    // in `carpeta`.
    std::optional<QString> NombreImagen(const QString& ruta, QString& carpeta) const;
    // The view of the image named `nombre`, in the image viewer: from the images folder, else
    // (while the header is changed) from the folder of the chosen file; the reason shown when there
    // is none.
    void VerImagen(const TVentanaMantenimiento& vista, const QString& nombre, bool editando) const;

private:
    data::ClientDataSet& Cabecera() const;
    data::ClientDataSet& Lineas() const;
    bool HayCabecera() const;
    bool Asentado() const;
    bool FueraDePeriodo() const;
    void ConstruirFiltroPeriodo();
    void Consultar(const QString& condicion, const QVariantList& valores, int campo);

    TGlobalC& m_global;
    TDatosAc& m_datos;
    TGLobalAC& m_motor;
    const TTipoVentanaMantenimiento& m_tipo;
    QString m_prefijo;
    bool m_mesActual = true;
    QVariantList m_periodo; // the first and the last day of the month shown; empty for every month
    QString m_filtro;       // the description of the last header filter
    data::ClientDataSet m_impresion;
    data::ClientDataSet m_programas;
};
