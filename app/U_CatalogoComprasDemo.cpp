/*
 * Seeds two databases with what a demonstration purchase needs: accounts, taxes, concepts, payment
 * forms, articles and suppliers in the company, then a matching chart, concepts and prefix in the
 * sibling. Crear fills an Empresa with account and concept ids as the rows go in, and later steps
 * turn codes into ids through it. Accounts therefore precede taxes and concepts, and concepts
 * precede the articles step. The settings and the sibling copy follow the company's commit.
 * UCatalogoDemo::Crear must have run on the company first, since its asset account, accounting
 * group and asset groups are looked up here.
 */
#include "app/U_CatalogoComprasDemo.h"

#include "app/U_CatalogoDemo.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QHash>

namespace UCatalogoComprasDemo {

namespace {

// An account of the purchases: the setting that names its id (none for the accounts a catalogue
// row names) and, for a withholding account, its kind and default rate in the sibling chart.
struct Cuenta {
    QString codigo;
    QString nombre;
    // When set, Ajustes stores the account's generated PUCID under this name as text, not the
    // account code.
    QString ajuste = {};
    // When empty, Hermana leaves RETTIPO and RETPORC of the account untouched, so porcentaje
    // counts only when this is set.
    QString retencion = {};
    double porcentaje = 0;
};

// Accounts without a setting are reached by literal code in Impuestos: 240802 for the 19 VAT type,
// 236801 for the ICA type and 111005 for the bank. Changing one of those codes here alone would
// make the lookup yield a null id, not an error.
const Cuenta kCuentas[] = {
    {.codigo = CuentaProveedor,
     .nombre = QStringLiteral("PROVEEDORES NACIONALES"),
     .ajuste = QStringLiteral("GCTAPRO")},
    {.codigo = QStringLiteral("236540"),
     .nombre = QStringLiteral("RETENCIÓN EN LA FUENTE POR COMPRAS"),
     .ajuste = QStringLiteral("GCTARETPRO"),
     .retencion = QStringLiteral("R"),
     .porcentaje = 2.5},
    {.codigo = QStringLiteral("236705"),
     .nombre = QStringLiteral("IMPUESTO A LAS VENTAS RETENIDO"),
     .ajuste = QStringLiteral("GCTACOMRETEIVA"),
     .retencion = QStringLiteral("I"),
     .porcentaje = 15},
    {.codigo = QStringLiteral("240810"),
     .nombre = QStringLiteral("IVA DEL RÉGIMEN SIMPLIFICADO"),
     .ajuste = QStringLiteral("GCTAIVARS")},
    {.codigo = QStringLiteral("236710"),
     .nombre = QStringLiteral("IVA RETENIDO AL RÉGIMEN SIMPLIFICADO"),
     .ajuste = QStringLiteral("GCTARETEIVARS"),
     .retencion = QStringLiteral("I"),
     .porcentaje = 15},
    {.codigo = QStringLiteral("240802"), .nombre = QStringLiteral("IVA DESCONTABLE POR COMPRAS")},
    {.codigo = QStringLiteral("236801"),
     .nombre = QStringLiteral("RETENCIÓN DE INDUSTRIA Y COMERCIO"),
     .retencion = QStringLiteral("C"),
     .porcentaje = 0.966},
    {.codigo = QStringLiteral("111005"), .nombre = QStringLiteral("BANCOS - CUENTA CORRIENTE")},
};

// A concept of the purchases: its group, kind (withholding "R", VAT withholding "I", none for the
// cost and credit concepts) and account.
struct Concepto {
    QString codigo;
    QString descripcion;
    QString grupo;
    QString retencion = {};
    // Must be a code that Empresa::cuentas holds; with another one CTAVAL would be bound as null.
    QString cuenta;
};

// CC and CF are also looked up by literal code: Articulos gives CC to the accounting group, and
// Conceptos gives CF to the credit payment form.
const Concepto kConceptos[] = {
    {.codigo = QStringLiteral("RF"),
     .descripcion = QStringLiteral("RETENCIÓN EN LA FUENTE COMPRAS 2.5%"),
     .grupo = QStringLiteral("01"),
     .retencion = QStringLiteral("R"),
     .cuenta = QStringLiteral("236540")},
    {.codigo = QStringLiteral("RI"),
     .descripcion = QStringLiteral("RETENCIÓN DE IVA 15%"),
     .grupo = QStringLiteral("01"),
     .retencion = QStringLiteral("I"),
     .cuenta = QStringLiteral("236705")},
    {.codigo = QStringLiteral("CC"),
     .descripcion = QStringLiteral("COMPRA DE ACTIVOS FIJOS"),
     .grupo = QStringLiteral("02"),
     .cuenta = CuentaProveedor},
    {.codigo = QStringLiteral("CF"),
     .descripcion = QStringLiteral("CRÉDITO DE PROVEEDORES"),
     .grupo = QStringLiteral("02"),
     .cuenta = CuentaProveedor},
};

struct Articulo {
    QString codigo;
    QString descripcion;
    QString grupo;
};

const Articulo kArticulos[] = {
    {.codigo = ArticuloEscritorio,
     .descripcion = QStringLiteral("ESCRITORIO EN MADERA DE 1.20 M"),
     .grupo = QStringLiteral("01")},
    {.codigo = QStringLiteral("SIL001"),
     .descripcion = QStringLiteral("SILLA ERGONÓMICA CON BRAZOS"),
     .grupo = QStringLiteral("01")},
    {.codigo = QStringLiteral("ARC001"),
     .descripcion = QStringLiteral("ARCHIVADOR METÁLICO DE TRES GAVETAS"),
     .grupo = QStringLiteral("02")},
};

struct Proveedor {
    QString nit;
    QString nombre;
    // Sets two columns together: true gives TIPODOCIDEN C and REGSIMPLIF S, false gives N in both.
    bool simplificado;
};

const Proveedor kProveedores[] = {
    {.nit = QStringLiteral("800234567"),
     .nombre = QStringLiteral("PAPELERÍA Y SUMINISTROS LTDA."),
     .simplificado = false},
    {.nit = ProveedorSimplificado, .nombre = QStringLiteral("JOSÉ MARÍA GÓMEZ TORRES"), .simplificado = true},
};

// The additional costs of a purchase: their names, the account each one is carried to and the
// supplier account against which it is owed.
const QString kGastos[] = {QStringLiteral("FLETES"), QStringLiteral("SEGUROS"), QStringLiteral("INSTALACIÓN")};
// Used in three places that must agree: the PREFIJO row of the company, that of the sibling, and
// the GPREFIJOAD setting.
const QString kPrefijoAdicional = QStringLiteral("AD");

// Turns empty text into a null QVariant, so that the column receives NULL and not an empty string.
QVariant Nulo(const QString& texto) {
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// Catalogue rows of the company; the account and concept ids by code for the settings.
struct Empresa {
    // QHash::value returns a null QVariant for a code not yet inserted, without complaint, so a
    // step called too early would bind nulls.
    QHash<QString, QVariant> cuentas, conceptos;
};

void Cuentas(db::Transaction& tr, Empresa& e) {
    for (const Cuenta& c : kCuentas)
        e.cuentas.insert(c.codigo, UCatalogoDemo::Insertar(tr, QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
                                                           {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")},
                                                           {c.codigo, c.nombre}));
    // This account belongs to the base catalogue, so it is looked up, not inserted. Ajustes needs
    // its id for the additional-cost settings.
    e.cuentas.insert(UCatalogoDemo::CuentaActivo,
                     UCatalogoDemo::Buscar(tr, QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = ?"),
                                           UCatalogoDemo::CuentaActivo));
}

void Impuestos(db::Transaction& tr, Empresa& e) {
    // Drops the id Insertar returns: where a later step needs a tax type or the bank, it looks the
    // row up by code.
    const auto alta = [&](const char* tabla, const char* id, const QStringList& columnas, const QVariantList& valores) {
        UCatalogoDemo::Insertar(tr, QString::fromLatin1(tabla), QString::fromLatin1(id), columnas, valores);
    };
    alta("TIPOIVA", "TIPOIVAID", {"CODIGO", "PORCIVA", "PUCIDIVADES"},
         {QStringLiteral("19"), 19.0, e.cuentas.value(QStringLiteral("240802"))});
    alta("TIPOIVA", "TIPOIVAID", {"CODIGO", "PORCIVA"}, {QStringLiteral("00"), 0.0});
    alta("TIPOICO", "TIPOICOID", {"CODIGO", "PORCICO"}, {QStringLiteral("00"), 0.0});
    alta("TIPOICO", "TIPOICOID", {"CODIGO", "PORCICO"}, {QStringLiteral("08"), 8.0});
    // The rate here is 9.66 while account 236801 carries 0.966 in kCuentas, the same figure on a
    // scale ten times smaller, so the two change together.
    alta("TIPOICA2", "TIPOICA2ID", {"CODICA", "ACTIVIDAD", "PORCICA", "PUCID"},
         {QStringLiteral("01"), QStringLiteral("COMERCIO AL POR MAYOR"), 9.66,
          e.cuentas.value(QStringLiteral("236801"))});
    // The branch the company list names current.
    alta("SUCURSAL", "SUCID", {"SUCID", "CODSUC", "NOMSUC", "CIUDAD"},
         {1, QStringLiteral("01"), QStringLiteral("SEDE PRINCIPAL"), QStringLiteral("BOGOTÁ D.C.")});
    alta("BANCO", "BCOID", {"CODIGO", "NOMBRE", "NROCTABCO", "PUCID"},
         {QStringLiteral("01"), QStringLiteral("BANCO DE DEMOSTRACIÓN"), QStringLiteral("000-123456-78"),
          e.cuentas.value(QStringLiteral("111005"))});
    alta("PREFIJO", "CODPREFIJO", {"CODPREFIJO", "DESPREFIJO"},
         {kPrefijoAdicional, QStringLiteral("COSTOS ADICIONALES")});
}

// Groups go in before concepts and concepts before payment forms, because each concept holds its
// group's id and the credit form holds a concept's id. CF, for example, takes the id of group 02,
// and its own new id then goes into the credit form.
void Conceptos(db::Transaction& tr, Empresa& e) {
    QHash<QString, QVariant> grupos;
    for (const auto& [codigo, nombre] : {std::pair{"01", "RETENCIONES"}, std::pair{"02", "COMPRAS"}})
        grupos.insert(QString::fromLatin1(codigo),
                      UCatalogoDemo::Insertar(tr, QStringLiteral("GRUPOCONCEPTO"), QStringLiteral("GRUPOCONCEPTOID"),
                                              {QStringLiteral("CODIGO"), QStringLiteral("DESCRIP")},
                                              {QString::fromLatin1(codigo), QString::fromLatin1(nombre)}));
    for (const Concepto& c : kConceptos)
        e.conceptos.insert(
            c.codigo, UCatalogoDemo::Insertar(tr, QStringLiteral("CONCEPTO"), QStringLiteral("CONCID"),
                                              {"CODIGO", "TIPOIE", "DESCRIP", "RETTIPO", "CTAVAL", "GRUPOCONCEPTOID"},
                                              {c.codigo, QStringLiteral("E"), c.descripcion, Nulo(c.retencion),
                                               e.cuentas.value(c.cuenta), grupos.value(c.grupo)}));
    const QVariant banco =
        UCatalogoDemo::Buscar(tr, QStringLiteral("SELECT BCOID FROM BANCO WHERE CODIGO = ?"), QStringLiteral("01"));
    UCatalogoDemo::Insertar(tr, QStringLiteral("FORMAPAGO"), QStringLiteral("FORMAPAGOID"),
                            {"CODIGO", "DESCRIP", "TIPO", "BCOID"},
                            {FormaContado, QStringLiteral("EFECTIVO"), QStringLiteral("1"), banco});
    // The forms differ in what they point to: cash names a bank in BCOID, credit a concept in
    // CONCID, and each insert leaves the other column out.
    UCatalogoDemo::Insertar(
        tr, QStringLiteral("FORMAPAGO"), QStringLiteral("FORMAPAGOID"), {"CODIGO", "DESCRIP", "TIPO", "CONCID"},
        {FormaCredito, QStringLiteral("CRÉDITO"), QStringLiteral("2"), e.conceptos.value(QStringLiteral("CF"))});
}

void Articulos(db::Transaction& tr, const Empresa& e) {
    // The group row already exists, so it is updated. If no row had this code, the UPDATE would
    // change nothing and raise no error.
    db::Statement grupo(tr.attachment(), QStringLiteral("UPDATE GCMAT SET CONCOMPRAS = ? WHERE CODIGO = ?"));
    grupo.bind(e.conceptos.value(QStringLiteral("CC")), UCatalogoDemo::GrupoContable);
    grupo.execute(tr);
    const QVariant gcmat = UCatalogoDemo::Buscar(tr, QStringLiteral("SELECT GCMATID FROM GCMAT WHERE CODIGO = ?"),
                                                 UCatalogoDemo::GrupoContable);
    const QVariant iva = UCatalogoDemo::Buscar(tr, QStringLiteral("SELECT TIPOIVAID FROM TIPOIVA WHERE CODIGO = ?"),
                                               QStringLiteral("19"));
    const QVariant ico = UCatalogoDemo::Buscar(tr, QStringLiteral("SELECT TIPOICOID FROM TIPOICO WHERE CODIGO = ?"),
                                               QStringLiteral("00"));
    for (const Articulo& a : kArticulos)
        UCatalogoDemo::Insertar(
            tr, QStringLiteral("MATERIALCOM"), QStringLiteral("MATID"),
            {"CODIGO", "DESCRIP", "GRUPMATID", "GCMATID", "TIPOIVAID", "TIPOICOID", "UNIDAD", "UNIMAY", "FACTOR",
             "INACTIVO"},
            {a.codigo, a.descripcion,
             UCatalogoDemo::Buscar(tr, QStringLiteral("SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = ?"), a.grupo),
             gcmat, iva, ico, QStringLiteral("UND"), QStringLiteral("UND"), 1.0, QStringLiteral("N")});
    // City 00 is inserted neither here nor by UCatalogoDemo::Crear, so the database must already
    // hold it; otherwise Buscar gives null.
    const QVariant ciudad = UCatalogoDemo::Buscar(tr, QStringLiteral("SELECT CIUDANEID FROM CIUDANE WHERE CODIGO = ?"),
                                                  QStringLiteral("00"));
    for (const Proveedor& p : kProveedores)
        UCatalogoDemo::Insertar(tr, QStringLiteral("TERCEROS"), QStringLiteral("TERID"),
                                {"NIT", "TIPODOCIDEN", "NITTRI", "NOMBRE", "DIRECC1", "TELEF1", "CIUDANEID",
                                 "FECHCREAC", "EMPLEADO", "PROVEED", "CLIENTE", "REGSIMPLIF", "AUTORRETEN",
                                 "GRANCONTRI", "INACTIVO"},
                                {p.nit, p.simplificado ? QStringLiteral("C") : QStringLiteral("N"), p.nit, p.nombre,
                                 QStringLiteral("CALLE 26 # 68-35"), QStringLiteral("6015550000"), ciudad,
                                 QDate::currentDate(), QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("N"),
                                 p.simplificado ? QStringLiteral("S") : QStringLiteral("N"), QStringLiteral("N"),
                                 QStringLiteral("N"), QStringLiteral("N")});
}

// Writes through the attachment, not through the catalogue transaction. The stored ids belong to
// the company's chart only: the sibling's accounts are inserted without a PUCID from here.
void Ajustes(db::Attachment& empresa, const Empresa& e, const QString& rutaHermana) {
    for (const Cuenta& c : kCuentas)
        if (!c.ajuste.isEmpty())
            TGlobalC::GrabaVariableEn(empresa, c.ajuste, e.cuentas.value(c.codigo).toString());
    // Settings are numbered from 1 while the array starts at 0: n = 0 writes GGASAD1 as FLETES
    // with its two accounts, and n = 2 ends with GGASAD3.
    for (int n = 0; n < static_cast<int>(std::size(kGastos)); ++n) {
        const QString numero = QString::number(n + 1);
        TGlobalC::GrabaVariableEn(empresa, QStringLiteral("GGASAD") + numero, kGastos[n]);
        // The two setting names differ by one D: GCTACOSTOADD takes the asset account, GCTACOSTOAD
        // the supplier account. Mixing them up would swap the two sides of the cost.
        TGlobalC::GrabaVariableEn(empresa, QStringLiteral("GCTACOSTOADD") + numero,
                                  e.cuentas.value(UCatalogoDemo::CuentaActivo).toString());
        TGlobalC::GrabaVariableEn(empresa, QStringLiteral("GCTACOSTOAD") + numero,
                                  e.cuentas.value(CuentaProveedor).toString());
    }
    TGlobalC::GrabaVariableEn(empresa, QStringLiteral("GPREFIJOAD"), kPrefijoAdicional);
    TGlobalC::GrabaVariableEn(empresa, QStringLiteral("GAF_RUTAZARN"), rutaHermana);
    TGlobalC::GrabaVariableEn(empresa, QStringLiteral("GAF_SERVIDORZARN"), QString());
}

// The sibling database: the company's chart and third parties, the parent accounts, the
// withholding kinds, the system area and cost centre, the concepts under the company's ids and the
// additional-cost prefix.
void Hermana(db::Attachment& empresa, db::Attachment& hermana) {
    UCatalogoDemo::CopiarContable(empresa, hermana);
    QList<QVariantList> conceptos;
    {
        db::Transaction tr(empresa);
        // The CONCEPTO insert below binds these values by position, so both column lists must keep
        // the same order. CTAVAL is not read, as it holds an id of the company's own chart.
        db::Statement q(empresa, QStringLiteral("SELECT CONCID, CODIGO, TIPOIE, DESCRIP, RETTIPO FROM CONCEPTO"));
        q.execute(tr);
        while (q.next())
            conceptos << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
    }
    db::Transaction tr(hermana);
    QStringList mayores;
    {
        // The length condition keeps a four-character account from being taken as its own parent.
        db::Statement q(hermana, QStringLiteral("SELECT CODIGO FROM PLANCUENTAS WHERE CHAR_LENGTH(CODIGO) > 4"));
        q.execute(tr);
        // 236705 and 236710 are both cut to 2367, which is added once and later named CUENTA 2367;
        // 236540 gives 2365.
        while (q.next())
            if (const QString mayor = q.asString(0).left(4); !mayores.contains(mayor))
                mayores << mayor;
    }
    for (const QString& mayor : mayores)
        UCatalogoDemo::Insertar(tr, QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
                                {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")},
                                {mayor, QString(QStringLiteral("CUENTA ") + mayor)});
    // Matches by code because PUCID can differ between the two charts. Account 236540, for
    // example, ends with RETTIPO R and RETPORC 2.5.
    db::Statement retencion(hermana,
                            QStringLiteral("UPDATE PLANCUENTAS SET RETTIPO = ?, RETPORC = ? WHERE CODIGO = ?"));
    for (const Cuenta& c : kCuentas)
        if (!c.retencion.isEmpty()) {
            retencion.bind(c.retencion, c.porcentaje, c.codigo);
            retencion.execute(tr);
        }
    UCatalogoDemo::Insertar(tr, QStringLiteral("AREAD"), QStringLiteral("AREADID"),
                            {QStringLiteral("AREADID"), QStringLiteral("CODAREAD"), QStringLiteral("NOMAREAD")},
                            {2, QStringLiteral("00"), QStringLiteral("SISTEMA")});
    UCatalogoDemo::Insertar(tr, QStringLiteral("CENTROS"), QStringLiteral("CENID"),
                            {QStringLiteral("NRO"), QStringLiteral("NOMBRE"), QStringLiteral("DESCRIP")},
                            {QStringLiteral("00"), QStringLiteral("SISTEMA"), QStringLiteral("SISTEMA")});
    // CONCID is given explicitly, so an id taken from a company concept finds the same concept
    // here.
    for (const QVariantList& c : conceptos)
        UCatalogoDemo::Insertar(tr, QStringLiteral("CONCEPTO"), QStringLiteral("CONCID"),
                                {"CONCID", "CODIGO", "TIPOIE", "DESCRIP", "RETTIPO"}, c);
    UCatalogoDemo::Insertar(tr, QStringLiteral("PREFIJO"), QStringLiteral("CODPREFIJO"),
                            {QStringLiteral("CODPREFIJO"), QStringLiteral("DESPREFIJO")},
                            {kPrefijoAdicional, QStringLiteral("COSTOS ADICIONALES")});
    // Comes after the chart inserts so that MAX(PUCID) takes in the parent accounts too.
    UCatalogoDemo::AvanzarGenerador(tr, QStringLiteral("PUCID_GEN"), QStringLiteral("PLANCUENTAS"),
                                    QStringLiteral("PUCID"));
    tr.commit();
}

} // namespace

void Crear(db::Attachment& empresa, db::Attachment& hermana, const QString& rutaHermana) {
    Empresa e;
    {
        db::Transaction tr(empresa);
        Cuentas(tr, e);
        Impuestos(tr, e);
        Conceptos(tr, e);
        Articulos(tr, e);
        tr.commit();
    }
    // Both calls need the commit above: Hermana opens other transactions on the company to read
    // the rows just inserted. The ids in e outlive the block because Ajustes still uses them.
    Ajustes(empresa, e, rutaHermana);
    Hermana(empresa, hermana);
}

} // namespace UCatalogoComprasDemo
