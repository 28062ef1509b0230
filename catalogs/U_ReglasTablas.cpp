/*
 * Fills one configuration record per catalogue (texts, box names, rights and refusal behaviour)
 * and installs the matching rules on the dataset of that catalogue. Each public function picks a
 * dataset and the rule holder of the same data module and passes both to Instalar with a pointer
 * to the configuration function. Most configurations start from one of two shared bases and then
 * override fields, so an override has to come after the base call. The policy types start from a
 * blank record instead, and the administrative areas add a save check of their own.
 */
#include "catalogs/U_ReglasTablas.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_ReglasCatalogo.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"

namespace {

using interaction::MessageKind;

// The catalogues of functional units, locations and asset groups: the system row "00" is neither
// edited nor deleted, an edit the database refuses is cancelled and the rows read again.
TConfigCatalogo Activo(const QString& tabla, const QString& codigo, const QString& nombre, const QString& cajaNombre) {
    // What is set here is common to all callers; the missing-data texts, audit texts and rights
    // are left for each catalogue to fill. A field that neither this function nor the caller sets
    // keeps the default of TConfigCatalogo.
    TConfigCatalogo c;
    c.tabla = tabla;
    c.campoCodigo = codigo;
    c.campoNombre = nombre;
    c.cajaNombre = cajaNombre;
    c.recortarBorrado = true;
    c.sistema = QStringLiteral("Registro de Sistema, no se puede editar ni borrar.!!");
    c.sistemaNoEditable = true;
    // Tabla starts from this function too, so the cost centres, areas and prefixes give this same
    // text when an edit is refused.
    c.edicionRechazada = data::kDatosModificados.toString();
    c.tipoEdicionRechazada = MessageKind::Custom;
    // The equipment types replace this kind with a warning; the other callers keep it.
    c.tipoBorradoRechazado = MessageKind::Custom;
    return c;
}

// The cost centres, administrative areas and document prefixes: the system row "00" is not
// deleted (its description may change), only the code is required.
TConfigCatalogo Tabla(const QString& tabla, const QString& codigo, const QString& nombre, const QString& cajaNombre,
                      const QString& entidad, const QString& menu) {
    // The trimming on delete, the refused-edit text and both message kinds carry over from Activo.
    // Only the system row's text and its edit lock are replaced, so a change in Activo reaches
    // these three catalogues as well.
    TConfigCatalogo c = Activo(tabla, codigo, nombre, cajaNombre);
    c.sistema = QStringLiteral("Registro de Sistema. No se puede Editar ni Borrar");
    c.sistemaNoEditable = false;
    // The entity is appended as it stands: "Centro de Costo" gives "Debe asignar un Código al
    // Centro de Costo". No text for a missing name is set here, nor by the callers.
    c.faltaCodigo = QStringLiteral("Debe asignar un Código al ") + entidad;
    // The menu right is separate from the insert, edit and delete rights, which the callers set
    // when the catalogue has them.
    c.permisoMenu = menu;
    return c;
}

// The system row's text and lock come from Activo; this function adds the wording and the three
// rights.
TConfigCatalogo ConfigUnidadF() {
    TConfigCatalogo c = Activo(QStringLiteral("UNIDADF"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"),
                               QStringLiteral("Dbnombre"));
    c.faltaCodigo = QStringLiteral("Debe asignar un código a la Unidad Funcional  ");
    c.faltaNombre = QStringLiteral("Debe asignar un nombre a la Unidad Funcional  ");
    c.insertado = QStringLiteral("Insertar Unidad Funcional ");
    c.editado = QStringLiteral("Editar Unidad Funcional ");
    c.borrado = QStringLiteral("Borrar Unidad Funicional No. ");
    c.confirmarBorrado = QStringLiteral("Eliminar el UnidadF ");
    c.borradoRechazado = QStringLiteral("La Unidad Funcional tiene movimiento. No se puede Eliminar!!!");
    c.permisoInsertar = QStringLiteral("111");
    c.permisoEditar = QStringLiteral("112");
    c.permisoBorrar = QStringLiteral("114");
    return c;
}

// No insert, edit or delete right is assigned for the locations, unlike the functional units and
// asset groups, so those three fields stay at their defaults.
TConfigCatalogo ConfigUbicacion() {
    TConfigCatalogo c = Activo(QStringLiteral("UBICACION"), QStringLiteral("CODUBICA"), QStringLiteral("NOMUBICA"),
                               QStringLiteral("Dbnomubica"));
    c.faltaCodigo = QStringLiteral("Debe asignar un código a la Ubicacion  ");
    c.faltaNombre = QStringLiteral("Debe asignar un nombre a la Ubicacion  ");
    c.insertado = QStringLiteral("Insertar Ubicacion ");
    c.editado = QStringLiteral("Editar Ubicacion ");
    c.borrado = QStringLiteral("Borrar Ubicacion No. ");
    c.confirmarBorrado = QStringLiteral("Eliminar la Ubicacion ");
    c.borradoRechazado = QStringLiteral("La Ubicacion  tiene movimiento. No se puede Eliminar!!!");
    return c;
}

// The rights 011, 012 and 014 are repeated as literals in ConfigTipoEquipo; a change here has to
// be made there too if both catalogues are to go on sharing them.
TConfigCatalogo ConfigGrupmat() {
    TConfigCatalogo c = Activo(QStringLiteral("GRUPMAT"), QStringLiteral("CODIGO"), QStringLiteral("DESCRIP"),
                               QStringLiteral("Dbnombre"));
    c.faltaCodigo = QStringLiteral("Debe asignar un código al Grupo  ");
    c.faltaNombre = QStringLiteral("Debe asignar un nombre al Grupo  ");
    c.insertado = QStringLiteral("Insertar Grupo ");
    c.editado = QStringLiteral("Editar Grupo No. ");
    c.borrado = QStringLiteral("Borrar Grupo No. ");
    c.confirmarBorrado = QStringLiteral("Eliminar el Grupo ");
    c.borradoRechazado = QStringLiteral("El Grupo tiene movimiento. No se puede Eliminar!!!");
    c.permisoInsertar = QStringLiteral("011");
    c.permisoEditar = QStringLiteral("012");
    c.permisoBorrar = QStringLiteral("014");
    return c;
}

// The missing-code text and the menu right 056 are filled by Tabla from the last two arguments;
// the rights 281, 282 and 284 are set below.
TConfigCatalogo ConfigCentros() {
    TConfigCatalogo c = Tabla(QStringLiteral("CENTROS"), QStringLiteral("CODCEN"), QStringLiteral("DESCEN"),
                              QStringLiteral("dbDESCEN"), QStringLiteral("Centro de Costo"), QStringLiteral("056"));
    c.insertado = QStringLiteral("Insertar Centro de Costo No. ");
    c.editado = QStringLiteral("Edita Centro de Costo No. ");
    c.borrado = QStringLiteral("Borrar Centro de Costo No. ");
    c.confirmarBorrado = QStringLiteral("Eliminar Centro de Costo");
    c.borradoRechazado = QStringLiteral("Centro de Costo tiene movimiento. No se puede Eliminar!!!");
    c.permisoInsertar = QStringLiteral("281");
    c.permisoEditar = QStringLiteral("282");
    c.permisoBorrar = QStringLiteral("284");
    return c;
}

// The entity passed is the short "Area", used just for the missing-code text, while the audit
// texts say "Area Admin.". The name box is EdNombre, which doesn't follow the column name as the
// cost centres' box does.
TConfigCatalogo ConfigAread() {
    TConfigCatalogo c = Tabla(QStringLiteral("AREAD"), QStringLiteral("CODAREAD"), QStringLiteral("NOMAREAD"),
                              QStringLiteral("EdNombre"), QStringLiteral("Area"), QStringLiteral("296"));
    c.insertado = QStringLiteral("Insertar Area Admin. No. ");
    c.editado = QStringLiteral("Edita Area Admin. No. ");
    c.borrado = QStringLiteral("Borrar Area Admin. No. ");
    c.confirmarBorrado = QStringLiteral("Eliminar Area Admin.");
    c.borradoRechazado = QStringLiteral("Area Administrativa tiene movimiento. No se puede Eliminar!!!");
    c.permisoInsertar = QStringLiteral("291");
    c.permisoEditar = QStringLiteral("292");
    c.permisoBorrar = QStringLiteral("294");
    return c;
}

// A prefix is keyed by its code: a new one is stored by the dataset's own post, so a code that
// exists already is refused as the database applies it.
TConfigCatalogo ConfigPrefijo() {
    // Of the rights only the menu right 146 is filled; insert, edit and delete keep their
    // defaults.
    TConfigCatalogo c = Tabla(QStringLiteral("PREFIJO"), QStringLiteral("CODPREFIJO"), QStringLiteral("DESPREFIJO"),
                              QStringLiteral("DBDescripcion"), QStringLiteral("Prefijo"), QStringLiteral("146"));
    c.insertaGenerico = false;
    c.insertado = QStringLiteral("Grabar Prefijo No. ");
    // Inserting and editing a prefix share one text. The copy has to stay below the assignment of
    // insertado, or it would take that field's default.
    c.editado = c.insertado;
    c.borrado = QStringLiteral("Borrar Prefijo No. ");
    c.confirmarBorrado = QStringLiteral("Eliminar Prefijo");
    c.borradoRechazado = QStringLiteral("Prefijo tiene movimiento. No se puede Eliminar!!!");
    return c;
}

// Equipment types share the asset groups' rights.
TConfigCatalogo ConfigTipoEquipo() {
    TConfigCatalogo c = Activo(QStringLiteral("TIPOEQUIPO"), QStringLiteral("CODIGO"), QStringLiteral("DESCRIP"),
                               QStringLiteral("Dbnombre"));
    c.faltaCodigo = QStringLiteral("Debe asignar un código al Tipo de Equipo");
    c.faltaNombre = QStringLiteral("Debe asignar un nombre al Tipo de Equipo");
    c.insertado = QStringLiteral("Insertar Tipo de Equipo No. ");
    c.editado = QStringLiteral("Editar Tipo de Equipo No. ");
    c.borrado = QStringLiteral("Borrar Tipo de Equipo No. ");
    c.confirmarBorrado = QStringLiteral("Eliminar el Tipo de Equipo ");
    c.borradoRechazado = QStringLiteral("El Tipo de Equipo tiene movimiento. No se puede Eliminar!!!");
    // Replaces the kind set by Activo for a refused delete only; a refused edit keeps the custom
    // kind.
    c.tipoBorradoRechazado = MessageKind::Warning;
    c.permisoInsertar = QStringLiteral("011");
    c.permisoEditar = QStringLiteral("012");
    c.permisoBorrar = QStringLiteral("014");
    c.comprobarAlEditar = true;
    return c;
}

TConfigCatalogo ConfigTipoPoliza() {
    // Nothing comes from Activo here: the trimming on delete, the edit lock of the system row and
    // the message kind of a refused edit keep their defaults. That is why the table, columns and
    // box are assigned one by one.
    TConfigCatalogo c;
    c.tabla = QStringLiteral("TIPOPOLIZA");
    c.campoCodigo = QStringLiteral("CODIGO");
    c.campoNombre = QStringLiteral("DESCRIPCION");
    c.cajaNombre = QStringLiteral("edDescripcion");
    c.faltaCodigo = QStringLiteral("Debe asignar un Código al Tipo de Poliza");
    c.faltaNombre = QStringLiteral("Debe asignar descripcion al Tipo de Poliza");
    c.insertado = QStringLiteral("Insertar Tipo de Poliza No. ");
    c.editado = QStringLiteral("Editar Tipo de Poliza No. ");
    c.borrado = QStringLiteral("Borrar Tipo de Poliza No. ");
    c.confirmarBorrado = QStringLiteral("Eliminar Tipo de Poliza");
    c.sistema = QStringLiteral("Registro de Sistema. No se puede Borrar.");
    c.edicionRechazada = data::kOtroUsuarioEditando.toString();
    // The other configurations leave this field at its default; here a refused edit is set not to
    // refresh.
    c.refrescarEdicion = false;
    // A refused delete gives the same text as a refused edit, so this line has to follow the
    // assignment of edicionRechazada.
    c.borradoRechazado = c.edicionRechazada;
    c.tipoBorradoRechazado = MessageKind::Warning;
    c.permisoInsertar = QStringLiteral("371");
    c.permisoEditar = QStringLiteral("372");
    c.permisoBorrar = QStringLiteral("374");
    c.comprobarAlEditar = true;
    return c;
}

// An area saved with its prefix cleared keeps no prefix at all (null), not an empty one.
class TReglasAread : public TReglasCatalogo {
public:
    using TReglasCatalogo::TReglasCatalogo;

protected:
    // Acts on edits alone; a new area passes through unchanged. The test trims first, so a prefix
    // of two spaces becomes null while "A1" is stored as typed.
    void ValidarGrabar() override {
        data::ClientDataSet& ds = DataSet();
        if (ds.state() == data::State::Edit && ds.value(u"CODPREFIJO").toString().trimmed().isEmpty())
            ds.setValue(u"CODPREFIJO", QVariant());
    }
};

// Reglas is the rule class to create. It must be constructible from a configuration, a dataset and
// the global object; TReglasAread meets this by inheriting the base constructors.
template <class Reglas = TReglasCatalogo>
TReglasCatalogo& Instalar(TReglasInstaladas& instaladas, data::ClientDataSet& dataset, TGlobalC& global,
                          TConfigCatalogo (*config)()) {
    // The configuration is built inside the lambda, so only when De calls it. The lambda captures
    // the parameters by reference, so it must be run during this call and not be kept for later.
    return instaladas.De(dataset, [&] { return std::make_unique<Reglas>(config(), dataset, global); });
}

} // namespace

// Holder and dataset must belong to the same data module, because the holder keeps the rules alive
// for as long as that dataset can call them.
TReglasCatalogo& ReglasUnidadF(TGlobalC& global, TDatosAc& datosAc) {
    return Instalar(datosAc.ReglasInstaladas, datosAc.TUnidadF, global, ConfigUnidadF);
}

TReglasCatalogo& ReglasUbicacion(TGlobalC& global, TDatosAc& datosAc) {
    return Instalar(datosAc.ReglasInstaladas, datosAc.TUbicacion, global, ConfigUbicacion);
}

TReglasCatalogo& ReglasGrupmat(TGlobalC& global, TDatosAc& datosAc) {
    return Instalar(datosAc.ReglasInstaladas, datosAc.TGrupmat, global, ConfigGrupmat);
}

// The connections module is reached through the global object, so unlike the asset catalogues this
// needs no second argument.
TReglasCatalogo& ReglasCentros(TGlobalC& global) {
    TDatosC& datos = global.Datos();
    return Instalar(datos.ReglasInstaladas, datos.TCentros, global, ConfigCentros);
}

// The explicit template argument brings in the prefix check; with the default class a cleared
// prefix would no longer be turned into null.
TReglasCatalogo& ReglasAread(TGlobalC& global) {
    TDatosC& datos = global.Datos();
    return Instalar<TReglasAread>(datos.ReglasInstaladas, datos.TAread, global, ConfigAread);
}

TReglasCatalogo& ReglasPrefijo(TGlobalC& global) {
    TDatosC& datos = global.Datos();
    return Instalar(datos.ReglasInstaladas, datos.TPrefijo, global, ConfigPrefijo);
}

TReglasCatalogo& ReglasTipoEquipo(TGlobalC& global, TDatosAc& datosAc) {
    return Instalar(datosAc.ReglasInstaladas, datosAc.TTipoEquipo, global, ConfigTipoEquipo);
}

TReglasCatalogo& ReglasTipoPoliza(TGlobalC& global, TDatosAc& datosAc) {
    return Instalar(datosAc.ReglasInstaladas, datosAc.TTipoPoliza, global, ConfigTipoPoliza);
}
