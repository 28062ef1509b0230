/*
 * Turns amounts, dates, texts and document codes into the forms the program shows and stores, and
 * wraps a few database, waiting and program-start calls. Amounts are rounded on decimal digits
 * instead of on the double itself: the value is split into digits and a power of ten, rounded
 * there with integers, and converted back once at the end. Month limits go through the date text
 * and its parser, so one check refuses bad dates. Code routines split a code into prefix and
 * trailing digits, compute on the number and write it back at its width. No routine keeps state
 * between calls.
 */
#include "app/U_Lib.h"

#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "platform/text/NumberFormat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// A decimal number as digits and a power of ten: valor = signo * cifras * 10^exponente. Every step
// of the cascading rounding is exact on it.
struct Decimal {
    // The sign is held apart from the digits, so rounding and truncating work on the magnitude
    // alone and treat negative and positive amounts alike.
    bool negativo = false;
    qint64 cifras = 0;
    int exponente = 0;
};

// The decimal value a double stands for: its shortest text of at most 15 significant digits.
Decimal decimalDe(double valor) {
    char texto[32];
    // Precision 14 writes one digit before the point and fourteen after it, which hides the binary
    // tail of the double: 2.005 comes out as 2.00500000000000e+00.
    const auto escrito =
        std::to_chars(texto, texto + sizeof texto, std::fabs(valor), std::chars_format::scientific, 14);
    // "d.dddddddddddddde±x": fifteen digits and the power of ten of the first one.
    Decimal d;
    d.negativo = std::signbit(valor);
    const char* e = std::find(texto, escrito.ptr, 'e');
    int potencia = 0;
    // from_chars accepts a minus sign but not a plus sign, so a "+" after the "e" has to be
    // skipped first.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), escrito.ptr, potencia);
    // The fifteen digits are read below as one whole number, without the point, so the power of
    // the first digit drops by fourteen.
    d.exponente = potencia - 14;
    for (const char* c = texto; c != e; ++c)
        if (*c != '.')
            d.cifras = d.cifras * 10 + (*c - '0');
    // Trailing zeros move into the exponent: 200500000000000 with exponent -14 becomes 2005 with
    // -3. Zero is excluded because it divides by ten without end.
    while (d.cifras != 0 && d.cifras % 10 == 0) {
        d.cifras /= 10;
        ++d.exponente;
    }
    return d;
}

// Adds half a unit of the place with the value's sign and drops what lies beyond it: the value
// rounded half away from zero to `decimales` places, exactly.
Decimal redondearEn(Decimal d, int decimales) {
    // The count of digits beyond the wanted place: 2005 with exponent -3, rounded to 2 places, has
    // -2 + 3 = 1 digit to drop. Zero or less means the value already ends at that place or before
    // it.
    const int quitar = -decimales - d.exponente;
    if (quitar <= 0 || d.cifras == 0)
        return d;
    if (quitar > 16) // fifteen digits are less than half a unit of a place sixteen above them
        return {d.negativo, 0, -decimales};
    // At most 16 digits are dropped here, so the power reaches 10^16 at most and the sum with the
    // digits below stays inside 64 bits.
    qint64 potencia = 1;
    for (int i = 0; i < quitar; ++i)
        potencia *= 10;
    // Adding half the power before the integer division rounds the magnitude half up: (2005 + 5) /
    // 10 = 201 with exponent -2, which is 2.01. With the sign restored, that is half away from
    // zero.
    return {d.negativo, (d.cifras + potencia / 2) / potencia, -decimales};
}

// Integer division drops the decimals toward zero, so -2.7 gives -2. The loop also ends once the
// digits run out, so a very small value does not go through its whole exponent.
Decimal truncarDecimal(Decimal d) {
    if (d.exponente >= 0)
        return d;
    qint64 cifras = d.cifras;
    for (int i = d.exponente; i < 0 && cifras != 0; ++i)
        cifras /= 10;
    return {d.negativo, cifras, 0};
}

// The double nearest to the decimal value.
double dobleDe(const Decimal& d) {
    // The value is written as text such as "-201e-2" and parsed once, so the decimal steps add no
    // binary error of their own. The buffer has room for the sign, a full 64-bit integer and the
    // exponent.
    char texto[48];
    char* fin = texto;
    if (d.negativo)
        *fin++ = '-';
    fin = std::to_chars(fin, texto + sizeof texto, d.cifras).ptr;
    *fin++ = 'e';
    fin = std::to_chars(fin, texto + sizeof texto, d.exponente).ptr;
    double valor = 0;
    std::from_chars(texto, fin, valor);
    return valor;
}

// The decimals texts of the cascade in the order it runs them, with the place each rounds to:
// rounding to one place starts from the value already rounded to every finer place after the
// thousandths.
struct PasoRedondeo {
    // The text is what callers pass to Redondear and is matched exactly; lugar is the same place
    // as a number, negative for tens and hundreds.
    const char* decimales;
    int lugar;
};

// The order is part of the result: Redondear runs this table from the first entry up to the
// requested one, so moving or removing an entry changes the coarser roundings.
constexpr std::array<PasoRedondeo, 6> kCascada{{{"3", 3}, {"2", 2}, {"1", 1}, {"0", 0}, {"-1", -1}, {"-2", -2}}};

// Accepts ASCII digits only, whereas QChar::isDigit also accepts the digits of other scripts.
bool esDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Centuries are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool esBisiesto(int ano) {
    return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
}

// The width is a minimum: 5 gives "05", while a number with more digits is written whole.
QString dosDigitos(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
QString cuatroDigitos(int n) {
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// A code split into its prefix text and its trailing run of digits (at most `maxDigitos`).
struct CodigoPartido {
    QString prefijo;
    QString digitos;
};

// Walks back from the end while it finds digits, up to the limit. With a limit of 12,
// "FV1234567890123" splits into "FV1" and "234567890123"; a code without final digits leaves the
// run empty.
CodigoPartido partirCodigo(const QString& codigo, qsizetype maxDigitos) {
    qsizetype i = codigo.size();
    while (i > 0 && esDigito(codigo[i - 1]) && codigo.size() - i < maxDigitos)
        --i;
    return {codigo.left(i), codigo.mid(i)};
}

struct CodigoNumerado {
    // Held in 64 bits although it is read as a 32-bit number, so adding one to the largest value
    // read does not overflow.
    QString prefijo;
    qint64 numero;
    qsizetype ancho;
};

// The number of a code: an empty run, or one that does not fit a 32-bit integer, is 0 of width 3.
CodigoNumerado numeroDeCodigo(const QString& codigo) {
    // The run is taken whole, without a limit, so a number too long for 32 bits is detected as
    // such: "A9999999999" reads as prefix "A" and number 0 of width 3.
    const CodigoPartido partes = partirCodigo(codigo, std::numeric_limits<qsizetype>::max());
    bool ok = false;
    const int numero = partes.digitos.toInt(&ok);
    if (partes.digitos.isEmpty() || !ok)
        return {partes.prefijo, 0, 3};
    return {partes.prefijo, numero, partes.digitos.size()};
}

// Prefix text and number written with leading zeros to the width (wider when the number needs it).
QString escribirCodigo(const QString& prefijo, qint64 numero, qsizetype ancho) {
    // The width is a minimum: 100 at width 3 after "A" gives "A100", and 1000 gives "A1000"
    // without losing a digit.
    const QString cifras = QString::number(numero);
    return prefijo + cifras.rightJustified(std::max(ancho, cifras.size()), QLatin1Char('0'));
}

} // namespace

// --- Rounding and amounts -------------------------------------------------------------------------

double TLib::Redondear(const QString& decimales, double valor) {
    // Infinity and NaN have no digits to split, so they are returned before decimalDe reads their
    // text.
    if (!std::isfinite(valor))
        return valor;
    const Decimal d = decimalDe(valor);
    // Places 5 and 4 round the original value directly and stay outside the cascade, which starts
    // at the thousandths.
    if (decimales == QLatin1String("5"))
        return dobleDe(redondearEn(d, 5));
    if (decimales == QLatin1String("4"))
        return dobleDe(redondearEn(d, 4));
    const auto hasta = std::find_if(kCascada.begin(), kCascada.end(), [&](const PasoRedondeo& paso) {
        return decimales == QLatin1String(paso.decimales);
    });
    if (hasta == kCascada.end())
        return dobleDe(truncarDecimal(d));
    Decimal resultado = d;
    // Each step starts from the result of the one before, up to and including the requested place.
    // For 2.4449 with "0" the steps are 2.445, 2.45, 2.5 and 3, where a single rounding would give
    // 2.
    for (auto paso = kCascada.begin(); paso <= hasta; ++paso)
        resultado = redondearEn(resultado, paso->lugar);
    return dobleDe(resultado);
}

// The order of the dates does not matter, as the day count is made positive. 1100 at 10 percent
// over 365 days gives 1000. An invalid date counts as zero days, which leaves the amount
// unchanged.
double TLib::ValorPresente(double monto, double tasaAnual, const QDate& fecha1, const QDate& fecha2) {
    const double dias = static_cast<double>(std::abs(fecha1.daysTo(fecha2)));
    return monto / std::pow(1.0 + tasaAnual / 100.0, dias / 365.0);
}

QString TLib::MontoEscrito(double monto, const QString& moneda) {
    constexpr qint64 kMilMillones = 1000000000;
    constexpr qint64 kLimite = 1000 * kMilMillones;
    // Checked before the conversion to an integer, which would be undefined for NaN or for a value
    // beyond 64 bits.
    if (!std::isfinite(monto) || monto < 0 || monto >= static_cast<double>(kLimite))
        throw std::out_of_range("MontoEscrito: valor fuera del rango que se puede escribir en letras");
    qint64 entero = static_cast<qint64>(std::trunc(monto));
    const double fraccion = monto - static_cast<double>(entero);
    // Under the default rounding mode exact halves go to the even cent, so .125 writes 12 cents;
    // this does not pass through Redondear.
    qint64 centavos = static_cast<qint64>(std::nearbyint(fraccion * 100.0));
    if (centavos == 100) { // a fraction of .995 or more makes a whole unit, not "100/100"
        ++entero;
        centavos = 0;
    }
    // Checked again because the carry from the cents can reach the limit: 999999999999.999 passes
    // the first check and becomes a million millions here.
    if (entero >= kLimite)
        throw std::out_of_range("MontoEscrito: valor fuera del rango que se puede escribir en letras");

    // Splits the whole part into groups of three digits, each within the 0..999 that cientos
    // accepts. 1002000003 gives 1, 2, 0 and 3, written "UN MIL DOS MILLONES TRES ".
    const int milesMillones = static_cast<int>(entero / kMilMillones);
    const int millones = static_cast<int>(entero / 1000000 % 1000);
    const int miles = static_cast<int>(entero / 1000 % 1000);
    const int unidades = static_cast<int>(entero % 1000);

    QString texto;
    if (milesMillones != 0)
        texto += cientos(milesMillones) + QStringLiteral("MIL ");
    if (millones != 0)
        texto += cientos(millones);
    // The word is also needed when the millions group is zero but there are thousands of millions:
    // 5000000000 is "CINCO MIL MILLONES ".
    if (millones != 0 || milesMillones != 0)
        texto += millones == 1 ? QStringLiteral("MILLON ") : QStringLiteral("MILLONES ");
    if (miles != 0)
        texto += cientos(miles) + QStringLiteral("MIL ");
    texto += cientos(unidades);
    if (!moneda.isEmpty())
        texto += moneda.trimmed() + QStringLiteral(" CON ");
    else
        texto += QStringLiteral("PESOS CON ");
    return texto + QString::number(centavos) + QStringLiteral("/100");
}

// The final blank of each word lets MontoEscrito join the groups without adding separators, and
// the empty text for 0 lets it append the last group without a test.
QString TLib::cientos(int numero) {
    static const std::array<const char*, 10> kCentenas{"",
                                                       "CIENTO ",
                                                       "DOSCIENTOS ",
                                                       "TRESCIENTOS ",
                                                       "CUATROCIENTOS ",
                                                       "QUINIENTOS ",
                                                       "SEISCIENTOS ",
                                                       "SETECIENTOS ",
                                                       "OCHOCIENTOS ",
                                                       "NOVECIENTOS "};
    static const std::array<const char*, 10> kDiez{"DIEZ ",   "ONCE ",      "DOCE ",       "TRECE ",     "CATORCE ",
                                                   "QUINCE ", "DIECISEIS ", "DIECISIETE ", "DIECIOCHO ", "DIECINUEVE "};
    // The first three entries are empty because 0 has no word and the tens 1 and 2 are handled
    // before or apart from this table.
    static const std::array<const char*, 10> kDecenas{"",           "",         "",         "TREINTA ", "CUARENTA ",
                                                      "CINCUENTA ", "SESENTA ", "SETENTA ", "OCHENTA ", "NOVENTA "};
    static const std::array<const char*, 10> kUnidades{"",       "UN ",   "DOS ",   "TRES ", "CUATRO ",
                                                       "CINCO ", "SEIS ", "SIETE ", "OCHO ", "NUEVE "};
    if (numero < 0 || numero > 999)
        throw std::out_of_range("cientos: el número debe estar entre 0 y 999");
    const int centenas = numero / 100;
    const int resto = numero % 100;
    const int decenas = resto / 10;
    const int unidades = resto % 10;

    // Only the exact hundred is "CIEN "; 101 takes "CIENTO " from the table and becomes "CIENTO UN
    // ".
    QString texto = numero == 100 ? QStringLiteral("CIEN ") : QString::fromLatin1(kCentenas[centenas]);
    // Ten to nineteen are single words, so the units are already included and the method ends
    // here.
    if (decenas == 1)
        return texto + QString::fromLatin1(kDiez[unidades]);
    // The twenties join the unit without a blank: 21 is "VEINTIUN ", while 20 alone is "VEINTE ".
    if (decenas == 2)
        texto += unidades != 0 ? QStringLiteral("VEINTI") : QStringLiteral("VEINTE ");
    else
        texto += QString::fromLatin1(kDecenas[decenas]);
    // The "Y " joins tens and units only from thirty on: 45 is "CUARENTA Y CINCO ", but 105 is
    // "CIENTO CINCO ".
    if (unidades != 0 && decenas != 0 && decenas != 2)
        texto += QStringLiteral("Y ");
    return texto + QString::fromLatin1(kUnidades[unidades]);
}

// --- Dates ------------------------------------------------------------------------------------------

QString TLib::NombreMes(int mes) {
    // The index is the period number, so the entries for 0 and 13 must stay at the two ends; the
    // real months fall on 1 to 12.
    static const std::array<const char*, 14> kMeses{"Inicial", "Enero",     "Febrero",   "Marzo",  "Abril",
                                                    "Mayo",    "Junio",     "Julio",     "Agosto", "Septiembre",
                                                    "Octubre", "Noviembre", "Diciembre", "Cierres"};
    if (mes < 0 || mes >= static_cast<int>(kMeses.size()))
        return QString();
    return QString::fromLatin1(kMeses[static_cast<size_t>(mes)]);
}

QString TLib::FechaLetras(const QDate& fecha) {
    return NombreMes(fecha.month()) + QLatin1Char(' ') + QString::number(fecha.day()) + QStringLiteral(" de ") +
           cuatroDigitos(fecha.year());
}

QString TLib::FechaCorta(const QDate& fecha) {
    return NombreMes(fecha.month()).left(3).toUpper() + QLatin1Char('-') + dosDigitos(fecha.day()) + QLatin1Char('/') +
           cuatroDigitos(fecha.year());
}

QString TLib::FechaMDA(const QDate& fecha) {
    return dosDigitos(fecha.month()) + QLatin1Char('/') + dosDigitos(fecha.day()) + QLatin1Char('/') +
           cuatroDigitos(fecha.year());
}

// Only builds text and checks nothing; callers that need a real date pass the result to
// FechaDeTexto.
QString TLib::FechaTexto(int dia, int mes, int ano) {
    return dosDigitos(dia) + QLatin1Char('/') + dosDigitos(mes) + QLatin1Char('/') + QString::number(ano);
}

int TLib::Dia(const QDate& fecha) {
    return fecha.day();
}
int TLib::Mes(const QDate& fecha) {
    return fecha.month();
}
int TLib::Ano(const QDate& fecha) {
    return fecha.year();
}

QString TLib::TextoFecha(const QDate& fecha) {
    return FechaTexto(fecha.day(), fecha.month(), fecha.year());
}

QDate TLib::FechaDeTexto(const QString& texto) {
    // Empty parts are kept by the split, so "1//2020" has three parts and fails on the blank one,
    // and "1/2/2020/" fails for having four.
    const QStringList partes = texto.trimmed().split(QLatin1Char('/'));
    std::array<int, 3> valores{};
    bool bien = partes.size() == 3;
    for (qsizetype i = 0; bien && i < 3; ++i) {
        const QString parte = partes[i];
        // The limit of four digits keeps toInt from overflowing, and the digit test refuses signs
        // and inner blanks. A two-digit year is taken literally: "1/2/21" is the year 21.
        bien = !parte.isEmpty() && parte.size() <= 4 && std::all_of(parte.begin(), parte.end(), esDigito);
        if (bien)
            valores[static_cast<size_t>(i)] = parte.toInt();
    }
    // QDate takes year, month, day, the reverse of the text. Its validity check refuses days the
    // month lacks, such as 31/02/2021.
    const QDate fecha = bien ? QDate(valores[2], valores[1], valores[0]) : QDate();
    if (!fecha.isValid())
        throw std::invalid_argument(
            QString(QLatin1Char('\'') + texto + QStringLiteral("' no es una fecha válida")).toStdString());
    return fecha;
}

QDate TLib::PrimerDiaMes(int mes, int ano) {
    return FechaDeTexto(FechaTexto(1, mes, ano));
}

// DiasMesAno answers 30 even for a month that does not exist; the parser is what refuses it, since
// "30/13/2020" is not a date.
QDate TLib::UltimoDiaMes(int mes, int ano) {
    return FechaDeTexto(FechaTexto(DiasMesAno(mes, ano), mes, ano));
}

int TLib::DiasMes(int mes, int anoFiscal) {
    return DiasMesAno(mes, anoFiscal);
}

int TLib::DiasMesAno(int mes, int ano) {
    switch (mes) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        return esBisiesto(ano) ? 29 : 28;
    // Covers April, June, September and November, and also period numbers such as 0 and 13,
    // without raising an error.
    default:
        return 30;
    }
}

// --- Texts --------------------------------------------------------------------------------------------

QString TLib::CerosIzq(qint64 numero, int ancho) {
    // PadL never shortens, so Der cuts the excess: 12345 at width 3 gives "345".
    return Der(PadL(QString::number(numero), QLatin1Char('0'), ancho), ancho);
}

QString TLib::PadL(const QString& texto, QChar relleno, int ancho) {
    return texto.rightJustified(ancho, relleno);
}

QString TLib::PadR(const QString& texto, QChar relleno, int ancho) {
    return texto.leftJustified(ancho, relleno);
}

QString TLib::FormatoTxt(const QString& mascara, double valor) {
    const int ancho = static_cast<int>(mascara.size());
    // The mask length sets the column width: 12.5 with "##0.00" gives " 12.50", six characters. An
    // empty mask means width zero and gives an empty text.
    return Der(PadL(FormatoNumero(mascara, valor), QLatin1Char(' '), ancho), ancho);
}

QString TLib::FormatoNumero(const QString& mascara, double valor) {
    // Values that are not finite get their plain text before the mask is applied, and an empty
    // mask writes the general form with up to 15 significant digits.
    if (!std::isfinite(valor))
        return QString::number(valor);
    if (mascara.isEmpty())
        return QString::number(valor, 'g', 15);
    return text::formatNumber(valor, mascara);
}

QString TLib::Izq(const QString& texto, int n) {
    // QString::left returns the whole text for a negative count, so the test is what makes zero
    // and negative counts give an empty text.
    return n <= 0 ? QString() : texto.left(n);
}

QString TLib::Der(const QString& texto, int n) {
    return n <= 0 ? QString() : texto.right(n);
}

int TLib::ContarCaracter(QChar caracter, const QString& texto) {
    return static_cast<int>(texto.count(caracter));
}

// For "a/b/c" and the second "/", the answer is 4. Because a missing occurrence gives length + 1,
// Izq with the position minus one then returns the whole text.
int TLib::PosicionN(QChar caracter, const QString& texto, int n) {
    if (texto.isEmpty())
        return 0;
    int vistos = 0;
    for (qsizetype i = 0; n >= 1 && i < texto.size(); ++i) {
        if (texto[i] == caracter && ++vistos == n)
            return static_cast<int>(i) + 1;
    }
    return static_cast<int>(texto.size()) + 1;
}

int TLib::UltimaPosicion(QChar caracter, const QString& texto) {
    if (texto.isEmpty())
        return 0;
    const qsizetype posicion = texto.lastIndexOf(caracter);
    // A missing character is treated as if it stood just past the end, the same convention as
    // PosicionN.
    return static_cast<int>(posicion < 0 ? texto.size() : posicion) + 1;
}

// --- Code arithmetic ----------------------------------------------------------------------------------

QString TLib::SiguienteCodigo(const QString& codigo) {
    const CodigoNumerado n = numeroDeCodigo(codigo);
    return escribirCodigo(n.prefijo, n.numero + 1, n.ancho);
}

qint64 TLib::NumeroCodigo(const QString& codigo) {
    return numeroDeCodigo(codigo).numero;
}

QString TLib::SiguienteCodigoLargo(const QString& codigo) {
    // Twelve digits fit in 64 bits, so the conversion below cannot overflow.
    const CodigoPartido partes = partirCodigo(codigo, 12);
    if (partes.digitos.isEmpty())
        return escribirCodigo(partes.prefijo, 1, 3);
    return escribirCodigo(partes.prefijo, partes.digitos.toLongLong() + 1, partes.digitos.size());
}

QString TLib::AnteriorCodigo(const QString& codigo) {
    const CodigoNumerado n = numeroDeCodigo(codigo);
    // The width of the original run is kept when the number gets shorter: "A100" gives "A099".
    return escribirCodigo(n.prefijo, std::max<qint64>(n.numero - 1, 0), n.ancho);
}

// Subtracting one with no floor would write "-1" into the digits of an all-zero code ("0-1");
// it stays at zero instead, which makes it the same arithmetic as the previous code.
QString TLib::RestarCodigo(const QString& codigo) {
    return AnteriorCodigo(codigo);
}

QString TLib::ClavePrefijoUsuario(const QString& login) {
    return QStringLiteral("GAF_PREF_") + login;
}

QString TLib::PrefijoDocumento(const QString& prefijoUsuario) {
    return prefijoUsuario.isEmpty() ? QStringLiteral("00") : prefijoUsuario;
}

QDateTime TLib::FechaServidor(db::Attachment& base) {
    // RDB$DATABASE is the Firebird system table with a single row, so the query returns one value,
    // taken from the server's clock and not from this machine's.
    return base.scalar(QStringLiteral("SELECT CAST('NOW' AS TIMESTAMP) FROM RDB$DATABASE")).toDateTime();
}

namespace {

// Runs a query with one parameter, the user id bound as an integer, and joins the first column of
// its rows with commas. No rows give an empty text, which BodegasPermitidas tests for.
QString IdsDe(db::Attachment& base, const QString& sql, const QString& usuario) {
    db::Statement q(base, sql);
    q.bind(usuario.toInt());
    q.execute();
    QStringList ids;
    while (q.next())
        ids << q.asString(0);
    return ids.join(u',');
}

} // namespace

QString TLib::GruposPermitidos(db::Attachment& base, const QString& usuarioId, const QString& usuario) {
    // The login is compared exactly, capitals included, and ADMIN gets his answer without a query.
    if (usuario == u"ADMIN")
        return {};
    return IdsDe(base, QStringLiteral("SELECT GRUPMATID FROM GRUPMATPERMITIDOS WHERE USUID = ?"), usuarioId);
}

QString TLib::BodegasPermitidas(db::Attachment& base, const QString& usuarioId, const QString& usuario,
                                const QString& bodegaPrincipal) {
    QString ids;
    if (usuario != u"ADMIN")
        ids = IdsDe(base, QStringLiteral("SELECT SERVICIOID FROM SERVPERMITIDOS WHERE USUID = ?"), usuarioId);
    // One test serves both cases: ADMIN arrives with an empty list because his query was skipped,
    // another user because it found no rows.
    if (ids.isEmpty())
        ids = base.scalar(QStringLiteral("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = ?"), {bodegaPrincipal})
                  .toString();
    return ids;
}

void TLib::Esperar(int milisegundos) {
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < milisegundos) {
        // Events other than user input are handled here, so timers and other slots can run before
        // this call returns. Input events stay queued until a later event loop takes them.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents,
                                        static_cast<int>(std::max<qint64>(1, milisegundos - reloj.elapsed())));
        // processEvents returns as soon as nothing is pending, so this short sleep keeps the loop
        // from using the processor continuously. The clamp at zero matters because a negative
        // remainder would become a huge unsigned wait.
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(milisegundos - reloj.elapsed(), 0, 10)));
    }
}

void TLib::Ejecutar(const QString& programa, const QStringList& parametros) {
    // Only StartError is absorbed; an exception of another type still reaches the caller.
    try {
        interaction::service().startProgram(programa, parametros);
    } catch (const interaction::StartError&) {
        // Nothing is reported when the program cannot be started.
    }
}

void TLib::AbrirArchivo(const QString& archivo) {
    try {
        interaction::service().open(archivo);
    } catch (const interaction::StartError&) {
        // Nothing is reported when the file cannot be opened.
    }
}

void TLib::LimpiarConsulta(data::ClientDataSet& consulta) {
    // The query is closed before its statement is cleared, so the text is not changed under an
    // open result.
    consulta.close();
    consulta.setCommandText(QString());
}

QString TLib::ExportarExcel(TExportadorDataset& exportador, data::ClientDataSet& dataset) {
    return exportador.ExportarDataset(dataset, QString(), QString(), false);
}

QString TLib::ExportarExcelTitulo(TExportadorDataset& exportador, data::ClientDataSet& dataset, const QString& titulo,
                                  const QString& archivo) {
    // The flag is true even for a blank title; leaving out the title line in that case is up to
    // the exporter.
    return exportador.ExportarDataset(dataset, titulo, archivo, true);
}
