#pragma once

#include "documents/U_ArchivosAdjuntos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"

#include <QString>

#include <functional>

class TGlobalC;

namespace interaction {
class View;
}

// The novelties of the assets (NOVEDAD) and their types (TIPONOVEDAD), each a dataset whose
// command text its form sets, with what the forms give the rules while they are open.
struct TNovedades {
    explicit TNovedades(db::Attachment& base);

    data::ClientDataSet TNovedad;
    data::DataSource DNovedad{&TNovedad};
    data::ClientDataSet TTiponovedad;
    data::DataSource DTiponovedad{&TTiponovedad};

    // The novelty form: its boxes (EdCampo1, DBFecha, Edtercero, Edrevisa, EdArticulo,
    // edtiponovedad, DBArchivo, EdCodPrefijo), its refresh and its return of the focus, and the
    // full path of the image file picked in this edit (empty when none; cleared once saved).
    interaction::View* Vista = nullptr;
    std::function<void()> ActualizaLookup;
    std::function<void()> Enfocar;
    QString ImagenElegida;
    // The type form: its boxes (EdCampo1, DBdescripcion) and its return of the focus.
    interaction::View* VistaTipos = nullptr;
    std::function<void()> EnfocarTipos;

    // The image's file work of the novelty being saved, done once the database has accepted it.
    TCambioArchivo CambioImagen;
    // Kept by a deletion's confirmation for what follows its apply.
    QString NumeroBorrado, ImagenBorrada, TipoBorrado;
};

// The record rules of novelties and novelty types: the checks and ids of a novelty, its number
// under "NV", its image in the attachments folder, the audit rows once each change is applied.
class TReglasNovedades {
public:
    explicit TReglasNovedades(TGlobalC& global);
    TReglasNovedades(const TReglasNovedades&) = delete;
    TReglasNovedades& operator=(const TReglasNovedades&) = delete;

    void Instalar(TNovedades& n) const;

    void TNovedadBeforePost(TNovedades& n, data::ClientDataSet& ds) const;
    // The image's checks and copy for the novelty being saved (TArchivoAdjunto); IMAGEN upper-cased.
    void CopiarImagenNovedad(TNovedades& n, data::ClientDataSet& ds) const;
    void TNovedadAfterPost(TNovedades& n, data::ClientDataSet& ds) const;
    void TNovedadBeforeDelete(TNovedades& n, data::ClientDataSet& ds) const;
    void TNovedadAfterDelete(TNovedades& n, data::ClientDataSet& ds) const;
    void TTiponovedadBeforePost(TNovedades& n, data::ClientDataSet& ds) const;
    void TTiponovedadBeforeDelete(TNovedades& n, data::ClientDataSet& ds) const;

private:
    void InsertarNovedad(TNovedades& n, data::ClientDataSet& ds) const;

    TGlobalC& m_global;
};
