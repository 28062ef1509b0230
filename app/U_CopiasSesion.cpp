/*
 * Maps setting keys to the session fields that hold their values, as one static table whose
 * entries carry a function to put a stored text and one to read it back. Loading walks the table
 * and asks LeeVariable for each key, while saving and reading by key look the entry up first.
 * Values go straight into the objects TCopiasSesion refers to, so those must outlive the call. A
 * further setting with a copy needs just one more entry in the table.
 */
#include "app/U_CopiasSesion.h"

#include "app/U_GlobalC.h"
#include "app/U_Motores.h"

namespace {

QString Bandera(bool marcada) {
    return marcada ? QStringLiteral("S") : QStringLiteral("N");
}

bool Marcada(const QString& valor) {
    // Just the exact text "S" sets the flag; an empty text, "s" or "N" clears it.
    return valor == u"S";
}

// An entry whose copy is a text or a flag reached through the member pointer of its owner.
#define COPIA_TEXTO(clave, dueno, miembro)                                                                             \
    TCopiaSesion {                                                                                                     \
        QStringLiteral(clave), [](TCopiasSesion& c, const QString& v) { c.dueno.miembro = v; },                        \
            [](const TCopiasSesion& c) { return c.dueno.miembro; }                                                     \
    }
// The lambdas capture nothing, so they convert to the plain function pointers of TCopiaSesion; the
// macro pastes the member's name into them.
#define COPIA_BANDERA(clave, dueno, miembro)                                                                           \
    TCopiaSesion {                                                                                                     \
        QStringLiteral(clave), [](TCopiasSesion& c, const QString& v) { c.dueno.miembro = Marcada(v); },               \
            [](const TCopiasSesion& c) { return Bandera(c.dueno.miembro); }                                            \
    }

// One of the fifteen additional costs' lists (descriptions, credit or debit accounts), entry n (from 1).
template <auto Lista, int N> TCopiaSesion Gasto(const char* clave) {
    // N is a template argument because a lambda that captured an index could not become a function
    // pointer. The key counts from 1 and the list from 0: N = 3 gives "GGASAD3" and element 2.
    return {QString::fromLatin1(clave) + QString::number(N),
            [](TCopiasSesion& c, const QString& v) { (c.contable.*Lista)[N - 1] = v; },
            [](const TCopiasSesion& c) { return (c.contable.*Lista)[N - 1]; }};
}

template <int N> void AgregarGasto(std::vector<TCopiaSesion>& lista) {
    lista.push_back(Gasto<&TMotorContable::GastosAdicionales, N>("GGASAD"));
    lista.push_back(Gasto<&TMotorContable::CuentasCostoAd, N>("GCTACOSTOAD"));
    lista.push_back(Gasto<&TMotorContable::CuentasCostoAdd, N>("GCTACOSTOADD"));
}

// The sequence starts at 0, hence N + 1; the comma fold adds the entries in rising order.
template <int... N> void AgregarGastos(std::vector<TCopiaSesion>& lista, std::integer_sequence<int, N...>) {
    (AgregarGasto<N + 1>(lista), ...);
}

std::vector<TCopiaSesion> Lista() {
    std::vector<TCopiaSesion> lista{
        COPIA_TEXTO("GAF_EMPRESA", global, EmpresaNombre),
        COPIA_TEXTO("GAF_NITEMP", global, EmpresaNit),
        COPIA_TEXTO("GAF_CIUDADEMP", global, EmpresaCiudad),
        COPIA_BANDERA("GREDONDEARRETINV", compras, RedondearRetenciones),
        COPIA_BANDERA("GTASACONVMON", compras, ConversionMoneda),
        COPIA_BANDERA("GMANIMPORT", compras, ManejaImportaciones),
        COPIA_BANDERA("GCONFIRMARBASEFC", compras, ConfirmarBases),
        COPIA_TEXTO("GCTAPRO", compras, CuentaProveedor),
        COPIA_TEXTO("GCTARETPRO", compras, CuentaRetProveedor),
        COPIA_TEXTO("GCTACOMRETEIVA", compras, CuentaReteIva),
        COPIA_TEXTO("GCTAIVARS", compras, CuentaIvaRS),
        COPIA_TEXTO("GCTARETEIVARS", compras, CuentaReteIvaRS),
        COPIA_BANDERA("GMANAREA", global, ManejaAreas),
        // Areas per line hold only for a private company.
        {QStringLiteral("GAREAADMMULNIVEL"),
         [](TCopiasSesion& c, const QString& v) {
             // The company type is asked of LeeVariable at the moment the flag is put, and just
             // when the text is "S". A stored "S" in a company of another type therefore reads
             // back as "N" through LeerCopia.
             c.global.AreasMultinivel = Marcada(v) && c.global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"P";
         },
         [](const TCopiasSesion& c) { return Bandera(c.global.AreasMultinivel); }},
        COPIA_BANDERA("GMANCEN", global, ManejaCentros),
    };
    AgregarGastos(lista, std::make_integer_sequence<int, TMotorContable::kGastosAdicionales>{});
    lista.push_back(COPIA_TEXTO("GPREFIJOAD", contable, PrefijoAdicional));
    return lista;
}

#undef COPIA_TEXTO
#undef COPIA_BANDERA

const TCopiaSesion* Buscar(const QString& clave) {
    for (const TCopiaSesion& c : CopiasSesion())
        if (c.clave == clave)
            return &c;
    return nullptr;
}

} // namespace

const std::vector<TCopiaSesion>& CopiasSesion() {
    // Built at the first call and constant from then on, so the pointers Buscar returns stay
    // valid.
    static const std::vector<TCopiaSesion> lista = Lista();
    return lista;
}

void CargarCopias(TCopiasSesion& copias) {
    for (const TCopiaSesion& c : CopiasSesion())
        c.poner(copias, copias.global.LeeVariable(c.clave));
}

void PonerCopias(TCopiasSesion& copias, const QList<QPair<QString, QString>>& guardados) {
    // Taken in list order, so the last value wins when a key comes twice.
    for (const auto& [clave, valor] : guardados)
        if (const TCopiaSesion* c = Buscar(clave))
            c->poner(copias, valor);
}

QString LeerCopia(const TCopiasSesion& copias, const QString& clave) {
    const TCopiaSesion* c = Buscar(clave);
    return c ? c->leer(copias) : QString();
}
