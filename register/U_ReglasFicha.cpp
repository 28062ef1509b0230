/*
 * Carries a dialog's values between its controls and the asset's MATERIALSELF row, guided by the
 * field table in TFicha. Cargar reads the columns and passes each through Mostrado, with Blanco
 * supplying the value where nothing is stored. Guardar goes the other way through Convertido and
 * calls GrabarMaterialSelf only after every field of the page has converted. Mostrado and
 * Convertido mirror each other for each Clase, so a change in how one kind is stored has to be
 * made in both. The remaining functions find a technology page, pick a land asset and register the
 * card's entries.
 */
#include "register/U_ReglasFicha.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "register/U_EntradasMaterial.h"
#include "register/U_ReglasActivos.h"

#include <stdexcept>
#include <vector>

namespace UFicha {

namespace {

// The fields of every page (pagina -1) or of one page, in their order.
std::vector<const TCampo*> Campos(const TFicha& ficha, int pagina) {
    // The pointers lead into `ficha`, so they hold only while it lives and its lists are
    // unchanged. A page number past the end gives an empty list.
    std::vector<const TCampo*> campos;
    for (qsizetype p = 0; p < ficha.paginas.size(); ++p)
        if (pagina < 0 || p == pagina)
            for (const TCampo& c : ficha.paginas[p].campos)
                campos.push_back(&c);
    return campos;
}

// The same fields, those named in the order of checks first.
std::vector<const TCampo*> EnOrdenDeChequeo(const TFicha& ficha, int pagina) {
    // Fields A, B, C with the order {C, A} come out as C, A, B; a name that matches no field is
    // skipped. Since Guardar stops at the first refusal, this order decides which message the user
    // sees.
    std::vector<const TCampo*> campos = Campos(ficha, pagina), orden;
    for (const QString& control : ficha.ordenChequeo)
        for (const TCampo* c : campos)
            if (c->control == control)
                orden.push_back(c);
    for (const TCampo* c : campos)
        if (!ficha.ordenChequeo.contains(c->control))
            orden.push_back(c);
    return orden;
}

QVariant Blanco(const TCampo& campo) {
    switch (campo.clase) {
    case Clase::Lista:
        // Position 0 is the blank entry when the list has one; otherwise -1 leaves the list with
        // nothing selected.
        return campo.lista.conVacio ? 0 : -1;
    case Clase::Posicion:
        return 0;
    case Clase::Marca:
        return false;
    default:
        return QString();
    }
}

// The control's value for what the column holds.
QVariant Mostrado(const TCampo& campo, const QVariant& valor) {
    if (valor.isNull())
        return Blanco(campo);
    switch (campo.clase) {
    case Clase::Fecha:
        return TLib::TextoFecha(valor.toDateTime().date());
    case Clase::Lista: {
        const QString guardado = valor.toString().trimmed();
        // The control counts the blank entry but `items` does not. With a blank entry, the code at
        // items[1] is shown as position 2.
        const int desplazamiento = campo.lista.conVacio ? 1 : 0;
        if (guardado.isEmpty())
            return Blanco(campo);
        for (qsizetype i = 0; i < campo.lista.items.size(); ++i)
            if (campo.lista.items[i].codigo == guardado)
                return static_cast<int>(i) + desplazamiento;
        // A stored code that the list lacks falls to the `otro` entry, if the list names one.
        return campo.lista.otro >= 0 ? campo.lista.otro + desplazamiento : Blanco(campo);
    }
    case Clase::Posicion: {
        bool numero = false;
        const int posicion = valor.toString().trimmed().toInt(&numero);
        // The column holds the control's own position here, so nothing is shifted and the upper
        // limit is inclusive. With three items 0 to 3 are accepted; 4, or a text that is no
        // number, shows 0.
        return numero && posicion >= 0 && posicion <= campo.lista.items.size() ? posicion : 0;
    }
    case Clase::Marca:
        return valor.toString().trimmed() == u"S";
    default:
        return valor.toString();
    }
}

// Takes its own copy because remove() changes the text. An untouched mask such as "  /  /    "
// counts as blank.
bool FechaEnBlanco(QString texto) {
    return texto.remove(QLatin1Char('/')).trimmed().isEmpty();
}

// A check that refused the field's value, with its message.
struct TRechazo {
    QString mensaje;
};

// The column value of what the control holds; throws TRechazo.
QVariant Convertido(TGlobalC& global, const TCampo& campo, const QVariant& crudo) {
    QString texto = crudo.toString();
    if (campo.recortar)
        texto = texto.trimmed();
    switch (campo.clase) {
    case Clase::Texto:
        return texto.isEmpty() ? QVariant() : texto;
    case Clase::TextoRecortado:
        return texto.trimmed().isEmpty() ? QVariant() : texto;
    case Clase::NumeroTexto:
        return texto.isEmpty() ? QStringLiteral("0") : texto;
    case Clase::Fecha:
        // Tested before parsing, so that an empty mask is stored as NULL or refused with `falta`,
        // not reported as an invalid date.
        if (FechaEnBlanco(texto)) {
            if (!campo.falta.isEmpty())
                throw TRechazo{campo.falta};
            return {};
        }
        try {
            return TLib::FechaDeTexto(texto);
        } catch (const std::invalid_argument& e) {
            // The parser's exception becomes a TRechazo, the only type Guardar turns into a
            // warning for the field.
            throw TRechazo{campo.invalido.isEmpty() ? QString::fromUtf8(e.what()) : campo.invalido};
        }
    case Clase::Catalogo: {
        if (texto.isEmpty()) {
            if (!campo.falta.isEmpty())
                throw TRechazo{campo.falta};
            return {};
        }
        // The column keeps the row's id, not the code typed; an empty answer is taken as no row
        // with that code.
        const QString id = global.BuscarCampo(texto, campo.catalogo.tabla, campo.catalogo.id, campo.catalogo.codigo);
        if (id.isEmpty())
            throw TRechazo{campo.invalido};
        return id.toLongLong();
    }
    case Clase::Lista: {
        // Undoes the shift made in Mostrado: with a blank entry, position 0 becomes -1 and gives
        // NULL, and position 2 gives the code of items[1].
        const int posicion = crudo.toInt() - (campo.lista.conVacio ? 1 : 0);
        return posicion >= 0 && posicion < campo.lista.items.size() ? QVariant(campo.lista.items[posicion].codigo)
                                                                    : QVariant();
    }
    case Clase::Posicion:
        // A list with nothing selected reports -1, which is stored as 0 like the blank entry.
        return std::max(crudo.toInt(), 0);
    case Clase::Marca:
        return crudo.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    case Clase::Entero: {
        if (texto.isEmpty())
            return {};
        bool numero = false;
        const qlonglong n = texto.toLongLong(&numero);
        if (!numero)
            throw TRechazo{campo.invalido};
        return n;
    }
    }
    return {};
}

// The columns of the asset's companion row by name; empty when it has none.
QVariantMap Fila(db::Attachment& base, const QVariant& matId, const QStringList& columnas) {
    // Column names cannot be bound, so they are joined into the statement: they must come from the
    // field table and the list must not be empty. Cargar returns before this call when it has no
    // columns.
    db::Statement q(base, QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM MATERIALSELF WHERE MATID = ?"));
    q.bind(matId);
    q.execute();
    QVariantMap fila;
    if (q.next())
        for (int i = 0; i < columnas.size(); ++i)
            fila.insert(columnas[i], q.value(i));
    q.close();
    return fila;
}

// The kind of message comes from the dialog's table; with Ok as the only button the answer needs
// no look.
void Avisar(interaction::MessageKind tipo, const QString& texto) {
    interaction::service().ask(tipo, texto, interaction::Button::Ok, interaction::Button::Ok);
}

} // namespace

QVariant BienActual(const TDatosAc& datosAc) {
    const data::ClientDataSet& material = datosAc.TMaterial;
    return material.isActive() && material.recordCount() > 0 ? material.value(QStringLiteral("MATID")) : QVariant();
}

QStringList Columnas(const TFicha& ficha) {
    QStringList columnas;
    // Two controls may keep the same column, which must appear only once in the statement.
    for (const TCampo* c : Campos(ficha, -1))
        if (!columnas.contains(c->columna))
            columnas << c->columna;
    return columnas;
}

const TCampo* Campo(const TFicha& ficha, const QString& control) {
    for (const TCampo* c : Campos(ficha, -1))
        if (c->control == control)
            return c;
    return nullptr;
}

QStringList Textos(const TLista& lista) {
    QStringList textos;
    // This empty text is the entry that shifts the positions in Mostrado and Convertido, so all
    // three have to agree on `conVacio`.
    if (lista.conVacio)
        textos << QString();
    for (const TItemLista& item : lista.items)
        textos << item.texto;
    return textos;
}

QVariantMap Cargar(TGlobalC& global, const TFicha& ficha, const QVariant& matId, int pagina) {
    const std::vector<const TCampo*> campos = Campos(ficha, pagina);
    QVariantMap valores;
    QStringList columnas;
    for (const TCampo* c : campos) {
        // Blanks go in first, so the early return below still hands over a value for every control
        // asked for.
        valores.insert(c->control, Blanco(*c));
        if (!columnas.contains(c->columna))
            columnas << c->columna;
    }
    if (matId.isNull() || columnas.isEmpty())
        return valores;
    const QVariantMap fila = Fila(global.Datos().BDActual, matId, columnas);
    // A missing row leaves `fila` empty; value() then gives a null and Mostrado turns it into the
    // blank.
    for (const TCampo* c : campos)
        valores.insert(c->control, Mostrado(*c, fila.value(c->columna)));
    return valores;
}

TGuardado Guardar(TGlobalC& global, const TFicha& ficha, const QVariant& matId, const QVariantMap& valores,
                  int pagina) {
    if (matId.isNull()) {
        if (!ficha.sinBien.isEmpty())
            Avisar(ficha.tipoExito, ficha.sinBien);
        return {Resultado::SinBien, {}};
    }
    QVariantMap convertidos;
    for (const TCampo* c : EnOrdenDeChequeo(ficha, pagina)) {
        try {
            // When two fields share a column, the one later in the order of checks overwrites the
            // earlier one.
            convertidos.insert(c->columna, Convertido(global, *c, valores.value(c->control)));
        } catch (const TRechazo& r) {
            interaction::service().warning(r.mensaje);
            return {Resultado::Rechazado, c->control};
        }
    }
    // An explicit group replaces the fields' columns altogether: a converted column that it does
    // not name is not written.
    const QStringList columnas = ficha.grupo.isEmpty() ? Columnas(ficha) : ficha.grupo;
    QList<QPair<QString, QVariant>> grupo;
    // value() gives a null for a column that was not converted. Saving page 0 of a dialog with
    // three pages therefore clears the columns that belong only to pages 1 and 2, unless an
    // explicit group leaves them out.
    for (const QString& columna : columnas)
        grupo.append({columna, convertidos.value(columna)});
    try {
        // Only a db::Error is turned into the Fallido result; any other exception goes on to the
        // caller.
        GrabarMaterialSelf(global.Datos().BDActual, matId, grupo);
    } catch (const db::Error& e) {
        Avisar(ficha.tipoFallo, ficha.conTexto ? ficha.fallo + e.message() : ficha.fallo);
        return {Resultado::Fallido, {}};
    }
    Avisar(ficha.tipoExito, ficha.exito);
    return {Resultado::Guardado, {}};
}

int PaginaTipo(TGlobalC& global, const TFicha& ficha, const QVariant& matId) {
    if (matId.isNull())
        return -1;
    // The inner join gives no row for an asset without an equipment type, which ends in the same
    // -1 as a type without a kind.
    const QVariant tipo = global.Datos().BDActual.scalar(
        QStringLiteral("SELECT T.TIPO FROM MATERIAL M JOIN TIPOEQUIPO T ON T.TIPOEQUIPOID = M.TIPOEQUIPOID "
                       "WHERE M.MATID = ?"),
        {matId});
    if (tipo.isNull())
        return -1;
    for (qsizetype p = 0; p < ficha.paginas.size(); ++p)
        if (ficha.paginas[p].tipo == tipo.toString())
            return static_cast<int>(p);
    // Cargar and Guardar read a page of -1 as every page, so a caller has to handle this result
    // before passing it on to them.
    return -1;
}

QString ElegirTerreno(TGlobalC& global) {
    data::ClientDataSet terrenos(global.Datos().BDActual);
    terrenos.setCommandText(QStringLiteral("SELECT M.CODIGO, M.DESMAT FROM MATERIAL M "
                                           "JOIN MATERIALSELF S ON S.MATID = M.MATID "
                                           "WHERE S.TIPOI = ? ORDER BY M.CODIGO"),
                            {QStringLiteral("T")});
    terrenos.open();
    global.MostrarSeleccionDataset(terrenos, QStringLiteral("Material"),
                                   {QStringLiteral("CODIGO"), QStringLiteral("DESMAT")},
                                   {QStringLiteral("Código"), QStringLiteral("Nombre")});
    const QString codigo = global.CodigoSeleccionado;
    // The choice comes back through a field of the shared `global`; clearing it keeps this code
    // from being taken for the result of a later selection.
    global.CodigoSeleccionado.clear();
    return codigo;
}

void RegistrarEntradas(TEntradasMaterial& entradas) {
    const auto mostrar = [](const char* dialogo) {
        // The handler keeps its own QString of the dialog's name, as it outlives this function
        // inside `entradas`.
        return
            [clase = QString::fromLatin1(dialogo)](const TActivoActual&) { interaction::service().showModal(clase); };
    };
    entradas.Registrar(TEntradaMaterial::DatosAdicionales,
                       {.Disponible = [](const TActivoActual& activo) { return activo.HayActivo(); },
                        .Ejecutar = mostrar("TDatosAdicBien")});
    // This availability check is not silent: it shows the warning itself each time it is asked
    // about an asset of another kind. With no asset current it just answers false.
    entradas.Registrar(TEntradaMaterial::AdicionalesInmueble,
                       {.Disponible =
                            [](const TActivoActual& activo) {
                                if (!activo.HayActivo())
                                    return false;
                                if (activo.Valor(QStringLiteral("TIPOBIEN")).toString().trimmed() == u"I")
                                    return true;
                                interaction::service().warning(QStringLiteral("El Articulo No es de Tipo Inmueble."));
                                return false;
                            },
                        .Ejecutar = mostrar("TDatosAdicBienInmueble")});
}

} // namespace UFicha
