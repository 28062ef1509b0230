#pragma once

#include "documents/U_ArchivosAdjuntos.h"

#include <QString>
#include <QVariant>

#include <functional>

class TDatosAc;
class TGlobalC;

namespace data {
class ClientDataSet;
struct UpdateError;
} // namespace data
namespace interaction {
class View;
}

// What a maintenance form (programme or execution) gives the record rules while it is open: its
// view (the unbound boxes read and set by their object names, the dates as the form shows them,
// and the focus), whether its header list shows, whether a box is shown, its refills of the header
// and line labels and, for the execution, the pending image selection of the header being edited.
// The form sets it when it is created and clears it when it goes; nothing of it is called while no
// view is set.
struct TVentanaMantenimiento {
    interaction::View* Vista = nullptr;
    std::function<bool()> ListaVisible;
    // Whether a box is shown (the lines grid DBGdDatosDe); shown when the form does not say.
    std::function<bool(const QString& caja)> Visible;
    std::function<void()> ActualizaLookup;
    std::function<void()> ActualizaLookupDe;

    // The full path of the file chosen for the image in this edit; empty when none. Emptied once
    // the header is stored.
    QString ArchivoOrigen;
    // The folder of the chosen file, or the path of the stored image of the execution shown.
    QString CarpetaOrigen;
    // The image name the header had when its editing began; empty for a new header.
    QString ImagenAnterior;

    static inline const QString CajaPrefijo = QStringLiteral("EdCodPrefijo");
    static inline const QString CajaNumero = QStringLiteral("EdCampo1");
    static inline const QString CajaFecha = QStringLiteral("DBFecha");
    static inline const QString CajaResponsable = QStringLiteral("Edresponsable");
    static inline const QString CajaRevisa = QStringLiteral("Edrevisa");
    static inline const QString CajaTipoNovedad = QStringLiteral("edtiponovedad");
    static inline const QString CajaArchivo = QStringLiteral("DBArchivo");
    static inline const QString CajaArticulo = QStringLiteral("EdArticulo");
    static inline const QString CajaFechaMnto = QStringLiteral("DBFechaMnto");
    static inline const QString ListaCabecera = QStringLiteral("DBGdDatos");
    static inline const QString BuscarCabecera = QStringLiteral("EdBuscar");
    static inline const QString GrillaLineas = QStringLiteral("DBGdDatosDe");
    static inline const QString BuscarLineas = QStringLiteral("EdBuscarDe");
};

// The wording of the execution image's checks.
extern const TTextosArchivo kTextosArchivoEjecucion;

// The record rules of the maintenance programmes and executions, installed on the four datasets
// of TDatosAc (TProgMnto, TDprogMnto, TEjecMnto, TDejecMnto) when created and kept as long as the
// datasets. A new header is stored with its counter in one transaction; a change or deletion is
// applied by the dataset itself. The audit rows follow what the database accepted, and the image
// file of an execution is put in place once its row is stored.
class TReglasMantenimiento {
public:
    TReglasMantenimiento(TDatosAc& datos, TGlobalC& global);
    // The handlers go with the rules.
    ~TReglasMantenimiento();
    TReglasMantenimiento(const TReglasMantenimiento&) = delete;
    TReglasMantenimiento& operator=(const TReglasMantenimiento&) = delete;

    TVentanaMantenimiento VentanaProg;
    TVentanaMantenimiento VentanaEjec;

    void TProgMntoNewRecord(data::ClientDataSet& ds);
    void TProgMntoBeforePost(data::ClientDataSet& ds);
    void TProgMntoAfterPost(data::ClientDataSet& ds);
    void TProgMntoBeforeDelete(data::ClientDataSet& ds);
    void TProgMntoAfterDelete(data::ClientDataSet& ds);
    void TProgMntoAfterScroll(data::ClientDataSet& ds);
    void TDprogMntoBeforePost(data::ClientDataSet& ds);
    void TDprogMntoAfterPost(data::ClientDataSet& ds);
    void TDprogMntoBeforeDelete(data::ClientDataSet& ds);
    void TDprogMntoAfterDelete(data::ClientDataSet& ds);
    void TDprogMntoCalcFields(data::ClientDataSet& ds);

    void TEjecMntoNewRecord(data::ClientDataSet& ds);
    void TEjecMntoBeforePost(data::ClientDataSet& ds);
    void TEjecMntoAfterPost(data::ClientDataSet& ds);
    void TEjecMntoBeforeDelete(data::ClientDataSet& ds);
    void TEjecMntoAfterDelete(data::ClientDataSet& ds);
    void TEjecMntoAfterScroll(data::ClientDataSet& ds);
    void TDejecMntoBeforePost(data::ClientDataSet& ds);
    void TDejecMntoAfterPost(data::ClientDataSet& ds);
    void TDejecMntoBeforeDelete(data::ClientDataSet& ds);
    void TDejecMntoAfterDelete(data::ClientDataSet& ds);
    void TDejecMntoCalcFields(data::ClientDataSet& ds);

    // The image step of an execution's save, after its other checks: the name typed in DBArchivo
    // (a bare name, not another record's) and the file chosen in this edit, copied into the images
    // folder under a name of its own. IMAGEN takes the name in capitals. The folder's files are
    // changed only once the row is stored; a refusal shows its message and throws data::Abort.
    void CopiarImagenEjecucion(data::ClientDataSet& ds);

    // One kind's own names and texts.
    struct TTipo;

private:
    void NuevaCabecera(const TTipo& tipo, data::ClientDataSet& ds);
    void CabeceraAntesDeGrabar(const TTipo& tipo, data::ClientDataSet& ds);
    void InsertarCabecera(const TTipo& tipo, data::ClientDataSet& ds);
    void CabeceraGrabada(const TTipo& tipo, data::ClientDataSet& ds);
    void CabeceraAntesDeBorrar(const TTipo& tipo, data::ClientDataSet& ds);
    void CabeceraBorrada(const TTipo& tipo);
    void CabeceraRechazada(const TTipo& tipo, data::UpdateError& e);
    void CabeceraDesplazada(const TTipo& tipo);
    void LineaAntesDeGrabar(const TTipo& tipo, data::ClientDataSet& ds);
    void LineaGrabada(const TTipo& tipo);
    void LineaAntesDeBorrar(const TTipo& tipo, data::ClientDataSet& ds);
    void LineaBorrada(const TTipo& tipo, data::ClientDataSet& ds);
    void CalcularLinea(const TTipo& tipo, data::ClientDataSet& ds);
    void Instalar(const TTipo& tipo);

    TVentanaMantenimiento& Ventana(const TTipo& tipo);
    [[noreturn]] void Rechazar(const TTipo& tipo, const QString& mensaje, const QString& caja);
    QString Caja(const TTipo& tipo, const QString& caja);
    // The date of the dataset's field as the form shows it in the box (the field's value when the
    // box is blank or no form is open); null when there is none.
    QDate FechaMostrada(const TTipo& tipo, const QString& caja, const data::ClientDataSet& ds, const char* campo);

    TDatosAc& m_datos;
    TGlobalC& m_global;
    // The image work of the execution being saved, done once its row is stored.
    TCambioArchivo m_cambioImagen;
    // For the audit rows once the database has accepted: the number of the header being deleted,
    // the asset code of the line being saved or deleted.
    QString m_numeroBorrado;
    QString m_articuloLinea;
};
