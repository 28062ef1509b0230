/*
 * Builds the header and line datasets of one document kind from two tables of field descriptions.
 * Each description carries a set of bits, one per kind, and DeclararCampos adds to a dataset the
 * fields whose set includes the kind at hand. The TDocumento constructor runs it once for each
 * dataset and then ties the lines to the header, so a field is added to or taken from a kind in
 * the tables alone.
 */
#include "documents/U_Documento.h"

#include <initializer_list>
#include <span>

namespace {

using K = data::FieldKind;
using T = TTipoMov;

// Turns a list of kinds into a set of bits, each kind standing at the position of its enum value:
// values 0 and 2 give 1 | 4 = 5. An empty list gives 0, a field no kind carries.
constexpr unsigned Tipos(std::initializer_list<TTipoMov> tipos) {
    unsigned m = 0;
    for (TTipoMov t : tipos)
        m |= 1u << static_cast<unsigned>(t);
    return m;
}
// One bit for each kind, all set: for seventeen kinds (1 << 17) - 1 = 131071. The kinds must stay
// fewer than the bits of an unsigned for this shift to hold.
constexpr unsigned kTodos = (1u << kNumTiposMov) - 1;
// The inverted set also has the bits above the last kind turned on; the mask takes them off again.
// A kind added to the enum later enters these sets by itself, while the lists given to Tipos have
// to name it.
constexpr unsigned TodosMenos(std::initializer_list<TTipoMov> tipos) {
    return kTodos & ~Tipos(tipos);
}

// A field of the datasets and the kinds whose datasets carry it.
struct TCampo {
    const char* nombre;
    K tipo;
    // The length of a text field; the numbers, dates and blobs of the tables leave it at 0.
    int tamano;
    // The same name may stand in several rows with different sizes, as codmat does with 25 and 40,
    // but their sets must not share a kind, or one dataset would get the field twice.
    unsigned tipos;
    // Defaults to a stored column, so only the calculated rows at the end of each table name a
    // role.
    data::FieldRole papel = data::FieldRole::Data;
};

// Marks a field that is no column of the table: its value is worked out for display and is not
// saved with the row.
constexpr auto kCalculado = data::FieldRole::Calculated;

// TRANSA as the header datasets see it; the first three after the id find a new header again.
const TCampo kCamposCabecera[] = {
    {"TRANSAID", K::Integer, 0, kTodos},
    {"FECHA", K::Timestamp, 0, kTodos},
    {"TIPOMOV", K::FixedText, 2, kTodos},
    {"CODPREFIJO", K::Text, 2, kTodos},
    {"NUMERO", K::Text, 10, kTodos},
    {"MES", K::Text, 2, kTodos},
    {"ANO", K::Integer, 0, kTodos},
    {"FECHASENTAD", K::Timestamp, 0, kTodos},
    {"ORIGEN", K::Integer, 0, Tipos({T::TR, T::TC, T::TB, T::EX, T::VD, T::SN})},
    {"DESTINO", K::Integer, 0, Tipos({T::SA, T::EN, T::RE, T::TR, T::TC, T::TB, T::CS, T::RB})},
    {"ENTREGA", K::Integer, 0, Tipos({T::TR, T::TC, T::TB, T::CR, T::EX, T::VD, T::RE})},
    {"RECIBE", K::Integer, 0, Tipos({T::SA, T::EN, T::RE, T::TR, T::TC, T::TB, T::CS, T::RB, T::CR, T::SN})},
    {"ORIGENGC", K::Integer, 0, Tipos({T::CG})},
    {"DESTINOGC", K::Integer, 0, Tipos({T::CG})},
    {"UBICACIONID", K::Integer, 0, Tipos({T::CR, T::UB})},
    {"UBICADESTINO", K::Integer, 0, Tipos({T::UB})},
    {"TIPOSAL", K::Text, 2, Tipos({T::SA, T::EN, T::CG, T::CS, T::RB})},
    {"TIPOBAJA", K::Text, 20, Tipos({T::SA})},
    {"COSTOT", K::Float, 0, TodosMenos({T::DE, T::CE, T::UB})},
    {"COSTOTNIIF", K::Float, 0, Tipos({T::EN, T::SN})},
    {"PORCDETE", K::Float, 0, Tipos({T::DE})},
    {"DETALLE", K::Text, 2000, TodosMenos({T::UB})},
    {"REGISTRO", K::Blob, 0, TodosMenos({T::AV})},
    {"RETENDOC", K::Text, 20, TodosMenos({T::CR, T::CE, T::UB, T::AV})},
    {"AREADID", K::Integer, 0, Tipos({T::SA, T::EN, T::CS, T::RB})},
    {"IMPORTADO", K::FixedText, 1, Tipos({T::SA, T::EN, T::CS, T::RB})},
    {"DELSISTEMA", K::Text, 1, Tipos({T::EN})},
    {"ELIMINAR", K::Text, 1, Tipos({T::EX})},
    {"TRASENT", K::Text, 1, Tipos({T::SA})},
    {"IMPLEMENTACION", K::Text, 1, Tipos({T::SA})},
    {"ARCHIVO", K::Text, 50, Tipos({T::SA, T::EN})},
    {"COMPRADOR", K::Integer, 0, Tipos({T::SA})},
    {"NUMDOC", K::Text, 20, Tipos({T::SA})},
    {"FECHAINI", K::Timestamp, 0, Tipos({T::SA})},
    {"FECHAFIN", K::Timestamp, 0, Tipos({T::SA})},
    {"CONTRATO", K::Text, 20, Tipos({T::EN})},
    {"COSTOALM", K::FixedText, 1, Tipos({T::SA, T::EN, T::CR, T::CG, T::RE, T::CS, T::RB})},
    // The names the kinds' forms show beside the ids.
    {"nomdestino", K::Text, 40, Tipos({T::SA, T::CS, T::RB, T::EN, T::TR, T::TB, T::RE, T::UB}), kCalculado},
    {"nomorigen", K::Text, 40, Tipos({T::TR, T::TB, T::EX, T::VD, T::SN, T::UB}), kCalculado},
    {"nomentrega", K::Text, 100, Tipos({T::CR, T::EX, T::VD}), kCalculado},
    {"nomentrega", K::Text, 40, Tipos({T::CG}), kCalculado},
    {"nomrecibe", K::Text, 100, Tipos({T::CR}), kCalculado},
    {"nomrecibe", K::Text, 40, Tipos({T::CG}), kCalculado},
    {"nomtiposal", K::Text, 25, Tipos({T::SA, T::CS, T::RB}), kCalculado},
};

// DETRANSA as the line datasets see it. The columns written only by the postings are left out.
const TCampo kCamposLinea[] = {
    {"DETRANSAID", K::Integer, 0, kTodos},
    {"TRANSAID", K::Integer, 0, kTodos},
    {"MATID", K::Integer, 0, kTodos},
    {"COSTOU", K::Float, 0, TodosMenos({T::DE, T::CE, T::UB})},
    {"COSTOUNIIF", K::Float, 0, Tipos({T::EN, T::SN, T::VD})},
    {"COSTOADMIN", K::Float, 0, Tipos({T::VD})},
    {"MEJORA", K::FixedText, 1, Tipos({T::VD})},
    {"OBSERV", K::Text, 80, Tipos({T::TR, T::TC, T::TB})},
    {"UBICACIONID", K::Integer, 0, Tipos({T::SA, T::TR, T::TC, T::TB, T::RE})},
    {"CTADB", K::Integer, 0, Tipos({T::SA})},
    {"ORIGEN", K::Integer, 0, Tipos({T::SA, T::CS, T::RB, T::EN, T::EX, T::CG, T::RE})},
    {"RESPONS", K::Integer, 0, Tipos({T::EN})},
    {"PROVEE", K::Integer, 0, Tipos({T::EN})},
    {"FECCOMPRA", K::Timestamp, 0, Tipos({T::EN})},
    {"NROCOMPRA", K::Text, 14, Tipos({T::EN})},
    {"AREADID", K::Integer, 0, Tipos({T::EN})},
    {"COMPONENTE", K::Text, 1, Tipos({T::EN})},
    {"MATIDPRINCIPAL", K::Integer, 0, Tipos({T::EN, T::TC})},
    {"AJUSTEXINF", K::Float, 0, Tipos({T::EN})},
    {"AUMENTO", K::Float, 0, Tipos({T::EN, T::SN})},
    {"DISMINUCION", K::Float, 0, Tipos({T::EN, T::SN})},
    {"AJUSTEADEP", K::Float, 0, Tipos({T::EN})},
    {"DEPRECIACION", K::Float, 0, Tipos({T::EN, T::SN, T::RE})},
    {"DEPRECIACIONNIIF", K::Float, 0, Tipos({T::EN, T::SN})},
    {"VALDETE", K::Float, 0, Tipos({T::DE})},
    {"VUTIL", K::Float, 0, Tipos({T::CE, T::RE})},
    {"VUTILNICSP", K::Float, 0, Tipos({T::CE})},
    {"VUTILANT", K::Float, 0, Tipos({T::CE})},
    {"COSTOUANT", K::Float, 0, Tipos({T::RE})},
    {"LEASING", K::Text, 2, Tipos({T::RE})},
    {"VUTILNICSPANT", K::Float, 0, Tipos({T::CE})},
    {"codmat", K::Text, 25, TodosMenos({T::CG}), kCalculado},
    {"codmat", K::Text, 40, Tipos({T::CG}), kCalculado},
    {"desmat", K::Text, 40, kTodos, kCalculado},
    {"nomProveedor", K::Text, 100, Tipos({T::EN}), kCalculado},
    {"codmatprincipal", K::Text, 25, Tipos({T::TC}), kCalculado},
    {"desmatprincipal", K::Text, 25, Tipos({T::TC}), kCalculado},
};

// Fields are added in the order of the table. For the impairment kind DE, for example, the header
// skips COSTOT and takes PORCDETE, and the lines skip COSTOU and take VALDETE, the two fields its
// form edits.
void DeclararCampos(data::ClientDataSet& ds, std::span<const TCampo> campos, TTipoMov tipo) {
    // The bit is placed just as Tipos places it; the two must agree or the fields would go to the
    // wrong kinds.
    const unsigned marca = 1u << static_cast<unsigned>(tipo);
    for (const TCampo& c : campos) {
        if ((c.tipos & marca) == 0)
            continue;
        // Each field starts from a fresh definition, so a format or mask set for one does not pass
        // to the next.
        data::FieldDef def{.name = QString::fromLatin1(c.nombre), .kind = c.tipo, .size = c.tamano, .role = c.papel};
        // Amounts, percentages and useful lives alike are shown with two decimals, since the table
        // marks them all as Float.
        if (c.tipo == K::Float)
            def.displayFormat = QStringLiteral("###,###,###,##0.00");
        // A valuation's values are typed without the thousands separators.
        if (c.tipo == K::Float && tipo == T::VD && campos.data() == std::data(kCamposLinea))
            def.editFormat = QStringLiteral("0.00");
        else if (c.tipo == K::Timestamp)
            def.editMask = QStringLiteral("!99/99/0000;1;_");
        // The definition is handed over for good and must not be read after this line.
        ds.addField(std::move(def));
    }
}

} // namespace

// Both datasets work on the same attachment. The field sets are fixed here for the life of the
// object, so a TDocumento serves one kind only.
TDocumento::TDocumento(db::Attachment& base, const TTipoDocumento& tipo) : Tipo(tipo), Cabecera(base), Lineas(base) {
    DeclararCampos(Cabecera, kCamposCabecera, tipo.tipo);
    DeclararCampos(Lineas, kCamposLinea, tipo.tipo);
    Lineas.setTableName(QStringLiteral("DETRANSA"));
    // The lines follow the header's current row through TRANSAID, which both tables declare for
    // every kind; taking it out of either would break the link. The master is passed as the
    // address of a sibling member, so the object should stay where it was built, as
    // TDatosDocumentos ensures by holding it through a pointer.
    Lineas.setMaster(&Cabecera, QStringLiteral("TRANSAID"));
}
