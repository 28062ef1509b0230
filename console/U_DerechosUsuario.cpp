/*
 * Keeps a user's operation codes as rows of DEUSUARIOS, with the last read set held in
 * TDatos.QGeneral. Cargar fills that dataset for one user, Tiene searches it without asking the
 * database, Escribir compares the wanted state with it and runs at most one statement, and Cambiar
 * joins the write with a new read. Tiene and Escribir take the rows as they stand, so Cargar must
 * have run for the same usuid before them. The fixed tables supply the captions and code parts,
 * and the prefix functions keep one setting per login.
 */
#include "console/U_DerechosUsuario.h"

#include "app/U_GlobalC.h"
#include "console/U_Datos.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

namespace UDerechosUsuario {

namespace {

const TEntrada kEntradas[] = {
    {.titulo = "Articulos", .numero = "04"},
    {.titulo = "Grupo de Articulos", .numero = "01"},
    {.titulo = "Grupo Contable", .numero = "03"},
    {.titulo = "Centros de costo", .numero = "05"},
    {.titulo = "Terceros", .numero = "02"},
    {.titulo = "Servicios", .numero = "06"},
    {.titulo = "Unidad Funcional", .numero = "11"},
    {.titulo = "Códigos Contables", .numero = "00"},
    {.titulo = "Tipo Poliza", .numero = "37"},
    {.titulo = "Ajustes x Inflación", .numero = "12"},
    {.titulo = "Entradas", .numero = "19 D"},
    {.titulo = "Traslados entre servicios", .numero = "14 D"},
    {.titulo = "Salidas", .numero = "13 D"},
    {.titulo = "Deterioro", .numero = "43 D"},
    {.titulo = "Cambio de Vida Util", .numero = "44 D"},
    {.titulo = "Cambio de Ubicacion", .numero = "45 D"},
    {.titulo = "Cambio de Responsable", .numero = "15 D"},
    {.titulo = "Exclusiones", .numero = "16 D"},
    {.titulo = "Valorizaciones/Desvalorizaciones", .numero = "20 D"},
    {.titulo = "Reclasificacion", .numero = "21 D"},
    {.titulo = "Reintegro a Bodega", .numero = "22 D"},
    {.titulo = "Novedades a un Bien", .numero = "17 D"},
    {.titulo = "Pedidos de Compra", .numero = "36 D"},
    {.titulo = "Compras", .numero = "34 D"},
    {.titulo = "Provision de Gastos", .numero = "35 D"},
    {.titulo = "Traslado de Componentes", .numero = "38 D"},
    {.titulo = "Traslado entre Bodegas", .numero = "39 D"},
    {.titulo = "Saldos Iniciales NIIF", .numero = "40 D"},
    {.titulo = "Confirmacion de Salida", .numero = "41 D"},
    {.titulo = "Reactivacion de Salida", .numero = "42 D"},
    {.titulo = "Avaluos", .numero = "46 D"},
};

// The digit goes after the entry's two digits: "04" with '1' gives 041. The two marked
// soloDocumentos belong to entries such as "19 D", where '7' gives 197.
const TAccion kAcciones[] = {
    {.nombre = "chkInsertar", .titulo = "Insertar", .digito = '1', .soloDocumentos = false},
    {.nombre = "chkModificar", .titulo = "Modificar", .digito = '2', .soloDocumentos = false},
    {.nombre = "chkBorrar", .titulo = "Borrar", .digito = '4', .soloDocumentos = false},
    {.nombre = "chkPopMenu", .titulo = "Pop Menu", .digito = '6', .soloDocumentos = false},
    {.nombre = "chkAsentar", .titulo = "Asentar", .digito = '7', .soloDocumentos = true},
    {.nombre = "chkReversar", .titulo = "Reversar", .digito = '8', .soloDocumentos = true},
};

// These codes stand whole, without an entry's number. No action uses the digit 9 and no entry
// starts with X, so neither "119" nor the X codes can coincide with a code built from the two
// tables above.
const TEspecifico kEspecificos[] = {
    {.nombre = "chkSupervisor", .titulo = "Supervisor del Sistema", .codigo = "X01"},
    {.nombre = "chkAnular", .titulo = "Anular Documento", .codigo = "119"},
    {.nombre = "chkUbicacion", .titulo = "Modificar Ubicacion en Material con Barra Espaciadora", .codigo = "X02"},
    {.nombre = "chkEstado", .titulo = "Modificar Estado en Material con Barra Espaciadora", .codigo = "X03"},
    {.nombre = "chkMaterialAdmin", .titulo = "Modificar Material con privilegios de ADMIN", .codigo = "X04"},
    {.nombre = "chkActaCompromiso",
     .titulo = "Imprimir Acta de Compromiso Porte de Arma de Fuego y Munición",
     .codigo = "X05"},
    {.nombre = "chkActaAsignacion",
     .titulo = "Imprimir Acta de Asignación Arma de Fuego y Elementos de Protección",
     .codigo = "X06"},
};

// Prefijo and GrabarPrefijo both build the setting's name from this text, so changing it would
// leave the prefixes already stored unread.
const QString kPrefijo = QStringLiteral("GAF_PREF_");

} // namespace

std::span<const TEntrada> Entradas() {
    return kEntradas;
}

bool EsDocumento(const QString& numero) {
    // "19 D" is longer than two characters and ends in D, so it is a document; "04" fails both
    // tests. The D must be a capital.
    return numero.size() > 2 && numero.endsWith(u'D');
}

std::span<const TAccion> Acciones() {
    return kAcciones;
}

std::span<const TEspecifico> Especificos() {
    return kEspecificos;
}

void Cargar(TDatos& datos, int usuid) {
    data::ClientDataSet& codigos = datos.QGeneral;
    // The SQL console's query uses this dataset too, so the statement and rows it held are dropped
    // before the user's are read.
    codigos.close();
    codigos.setCommandText(QStringLiteral("SELECT * FROM DEUSUARIOS WHERE USUID = ?"), {usuid});
    codigos.open();
}

bool Tiene(const TDatos& datos, const QString& codigo) {
    const data::ClientDataSet& codigos = datos.QGeneral;
    // Codes that have not been read count as not held.
    if (!codigos.isActive())
        return false;
    const int campo = codigos.fieldIndex(u"CODIGO");
    // Reads by row index, so the dataset's current row does not move. Both sides are trimmed and
    // case is ignored: a stored "x01 " matches "X01".
    for (int fila = 0; fila < codigos.recordCount(); ++fila)
        if (codigos.valueAt(fila, campo).toString().trimmed().compare(codigo.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Escribir(TDatos& datos, int usuid, const QString& codigo, bool otorgar) {
    // Decided on the rows last read. This method does not update them, so a second call for the
    // same code before Cargar would still see the old state.
    const bool tiene = Tiene(datos, codigo);
    if (otorgar == tiene)
        return false;
    db::Attachment& empresa = datos.QGeneral.attachment();
    // The DELETE compares in capitals on both sides because Tiene ignores case: a right stored as
    // "x01" and found as "X01" is then removed too.
    if (otorgar)
        empresa.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (?, ?)"), {usuid, codigo});
    else
        empresa.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE USUID = ? AND UPPER(CODIGO) = UPPER(?)"),
                        {usuid, codigo});
    return true;
}

void Cambiar(TDatos& datos, int usuid, const QString& codigo, bool otorgar) {
    try {
        Escribir(datos, usuid, codigo, otorgar);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    // A separate try, so the codes are read again even after a refused statement and QGeneral
    // shows what the database really holds.
    try {
        Cargar(datos, usuid);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
}

QString Prefijo(const TGlobalC& global, const QString& login) {
    return global.LeeVariable(kPrefijo + login);
}

bool GrabarPrefijo(const TGlobalC& global, const QString& login, const QString& prefijo) {
    const QString codigo = prefijo.trimmed();
    // Blanks alone trim to an empty code, which skips the lookup and clears the setting; another
    // code is stored only when PREFIJO returns a CODPREFIJO for it.
    if (!codigo.isEmpty() &&
        global
            .BuscarCampo(codigo, QStringLiteral("PREFIJO"), QStringLiteral("CODPREFIJO"), QStringLiteral("CODPREFIJO"))
            .isEmpty()) {
        interaction::service().warning(QStringLiteral("El Prefijo NO Existe."));
        return false;
    }
    global.GrabaVariable(kPrefijo + login, codigo);
    return true;
}

} // namespace UDerechosUsuario
