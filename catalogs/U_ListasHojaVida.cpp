/*
 * Drives nine small code and name lists from one table, so that a new text or length is a change
 * of data and not of code. Registration walks the table and hands over one factory per entry. When
 * a factory runs, the window's constructor derives the rules, the data source and the form
 * description from that entry. The rules are obtained through the register kept in TDatosAc, under
 * the dataset behind the entry's data source.
 */
#include "catalogs/U_ListasHojaVida.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "platform/data/Errors.h"

// Each fuente is a pointer to member, resolved later against a TDatosAc: the TColores entry holds
// &TDatosAc::DColor, so datosAc.*lista.fuente is datosAc.DColor. The two closing numbers are the
// code and name lengths, 4 and 40 for colours but 4 and 30 for port types.
const TListaHojaVida kListasHojaVida[9] = {
    {"TCalibre", "Calibre de Armas", "CALIBRE", &TDatosAc::DCalibre, "Calibre no Encontrado!!!",
     "Debe asignar un Código al Calibre", "Calibre", "Eliminar Calibre", 6, 40},
    {"TModeloArm", "Modelos de Armas", "MODELOARM", &TDatosAc::DModeloArm, "Modelo Arma no Encontrado!!!",
     "Debe asignar un Código al Modelo de Arma", "Modelo Arma", "Eliminar Modelo Arma", 6, 40},
    {"TMarcaArm", "Marca de Armas", "MARCAARM", &TDatosAc::DMarcaArm, "Marca de Arma no Encontrada!!!",
     "Debe asignar un Código a la Marca de Arma", "Marca de Arma", "Eliminar Marca de Arma ", 6, 40},
    {"TClaseArm", "Clases de Armas", "CLASEARM", &TDatosAc::DClaseArm, "Clase de Arma no Encontrada!!!",
     "Debe Asignar un Código a la Clase de Arma", "Clase de Arma", "Eliminar Clase de Arma ", 6, 40},
    {"TMarcaVeh", "Marca de Vehiculos", "MARCAVEH", &TDatosAc::DMarcaVeh, "Marca de Vehiculo no Encontrada!!!",
     "Debe asignar un Código a la Marca de Vehiculo", "Marca de Vehiculo", "Eliminar Marca de Vehiculo ", 6, 40},
    {"TClaseVeh", "Clase de Vehiculo", "CLASEVEH", &TDatosAc::DClaseVeh, "Clase de Vehiculo no Encontrada!!!",
     "Debe asignar un Código a la Clase de Vehiculo", "Clase de Vehiculo", "Eliminar Clase de Vehiculo ", 6, 40},
    {"TColores", "Colores", "COLOR", &TDatosAc::DColor, "Color no Encontrado!!!", "Debe asignar un Código al Color",
     "Color", "Eliminar Color", 4, 40},
    {"TMarcaRT", "Marca de Recurso Tecnológico", "MARCART", &TDatosAc::DMarcaRT,
     "Marca de Recurso Tecnológico no Encontrada!!!", "Debe asignar un Código a la Marca del Recurso Tecnológico",
     "Marca de Recurso Tecnológico", "Eliminar Marca de Recurso Tecnológico ", 6, 40},
    {"TTipoPuerto", "Tipo de Puerto", "TIPOPUERTO", &TDatosAc::DTipoPuerto, "Tipo de Puerto no Encontrada!!!",
     "Debe asignar un Código al Tipo de Puerto", "Tipo de Puerto", "Eliminar Tipo de Puerto", 4, 30},
};

namespace {

// A refused change is cancelled without reading the rows again; a refused delete shows a plain
// message.
TConfigCatalogo Config(const TListaHojaVida& lista) {
    // Texts that may hold accents go through fromUtf8; read as Latin-1, an accented letter would
    // turn into two wrong characters. Table and class names are plain ASCII, so fromLatin1 is
    // enough for them.
    const QString entidad = QString::fromUtf8(lista.entidad);
    TConfigCatalogo c;
    c.tabla = QString::fromLatin1(lista.tabla);
    c.campoCodigo = QStringLiteral("CODIGO");
    c.campoNombre = QStringLiteral("NOMBRE");
    c.cajaNombre = QStringLiteral("DBDescripcion");
    c.faltaCodigo = QString::fromUtf8(lista.faltaCodigo);
    // Depends on c.tabla being set above. The other eight lists leave faltaNombre at its default.
    if (c.tabla == u"CLASEARM")
        c.faltaNombre = QStringLiteral("Debe Asignar un Nombre a la Clase de Arma");
    // The texts end in a blank because the code follows: for calibres the start is "Insertar
    // Calibre No. ".
    c.insertado = QStringLiteral("Insertar ") + entidad + QStringLiteral(" No. ");
    c.editado = QStringLiteral("Editar ") + entidad + QStringLiteral(" No. ");
    c.borrado = QStringLiteral("Borrar ") + entidad + QStringLiteral(" No. ");
    c.confirmarBorrado = QString::fromUtf8(lista.confirmar);
    c.edicionRechazada = data::kOtroUsuarioEditando.toString();
    c.refrescarEdicion = false;
    // Both refusals share one text, so edicionRechazada has to be filled before this line.
    c.borradoRechazado = c.edicionRechazada;
    c.tipoBorradoRechazado = interaction::MessageKind::Custom;
    return c;
}

TReglasCatalogo& ReglasLista(TGlobalC& global, TDatosAc& datosAc, const TListaHojaVida& lista) {
    // The data source must already be linked to its dataset, because the pointer is dereferenced
    // at once.
    data::ClientDataSet& dataset = *(datosAc.*lista.fuente).dataSet();
    // The factory captures the locals by reference, so it is valid only during this call.
    return datosAc.ReglasInstaladas.De(
        dataset, [&] { return std::make_unique<TReglasCatalogo>(Config(lista), dataset, global); });
}

TFormaCatalogo Forma(const TListaHojaVida& lista) {
    return {.clase = QString::fromLatin1(lista.clase),
            .titulo = QString::fromUtf8(lista.titulo),
            .banner = QString::fromUtf8(lista.titulo),
            .noEncontrado = QString::fromUtf8(lista.noEncontrado),
            .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                         {QStringLiteral("NOMBRE"), QStringLiteral("Descripción")}},
            .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Codigo")},
                         {QStringLiteral("NOMBRE"), QStringLiteral("Descripcion")}},
            .etiquetaNombre = QStringLiteral("Descripción"),
            .bannerFiltro = QStringLiteral("Modo Filtrado: "),
            .largoCodigo = lista.largoCodigo,
            .largoNombre = lista.largoNombre};
}

} // namespace

TfrmListaHojaVida::TfrmListaHojaVida(TGlobalC& global, TDatosAc& datosAc, const TListaHojaVida& lista, QWidget* parent)
    : TfrmCatalogo(global, ReglasLista(global, datosAc, lista), datosAc.*lista.fuente, Forma(lista), parent) {}

void RegistrarListasHojaVida(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc) {
    // Capturing lista by reference still holds after the loop, since it refers to an element of
    // the static array and not to a copy. global and datosAc are captured the same way and must
    // outlive the registration.
    for (const TListaHojaVida& lista : kListasHojaVida)
        RegistrarCatalogo(ventanas, QString::fromLatin1(lista.clase), [&global, &datosAc, &lista] {
            return std::make_unique<TfrmListaHojaVida>(global, datosAc, lista);
        });
}
