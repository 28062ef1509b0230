/*
 * Writes a report's workbook through a cursor of zero-based row and column. Addressed writes first
 * move the cursor with Ir and then write like the cursor versions, so a write without address
 * continues to the right of the last cell. Combinar, Ancho and Alto leave the cursor alone.
 * Escribir comes last, since it closes the writer.
 */
#include "reports/U_LibroReporte.h"

#include "app/U_Excel.h"
#include "app/U_GlobalC.h"
#include "platform/sheet/CellAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QTime>

// With "a.b.xlsx" taken it tries "a.b-2.xlsx", then "a.b-3.xlsx": completeBaseName keeps the inner
// dots. The name is only tested, not reserved.
QString NombreLibre(const QDir& carpeta, const QString& nombre) {
    const QFileInfo info(nombre);
    QString ruta = carpeta.filePath(nombre);
    for (int n = 2; QFileInfo::exists(ruta); ++n)
        ruta = carpeta.filePath(info.completeBaseName() + QStringLiteral("-%1.").arg(n) + info.suffix());
    return ruta;
}

namespace {

// Counting from this day makes 01/03/1900 day 61, as in spreadsheets that count a 29 February
// 1900.
const QDate kDiaCero(1899, 12, 30);

} // namespace

// Noon on 01/01/1900 gives 2 + 43200 / 86400 = 2.5. Fractions of a second are dropped.
double SerialHoja(const QDateTime& momento) {
    return static_cast<double>(kDiaCero.daysTo(momento.date())) + QTime(0, 0).secsTo(momento.time()) / 86400.0;
}

// Swaps the outer bytes and keeps green: 8421376 is 0x808000, which becomes 0x008080, teal.
// Applying it twice gives the number back.
unsigned TLibroReporte::ColorHoja(unsigned numero) {
    return ((numero & 0xFFu) << 16) | (numero & 0xFF00u) | ((numero >> 16) & 0xFFu);
}

sheet::CellStyle TLibroReporte::EstiloTitulo() {
    return {.bold = true,
            .fontColor = ColorHoja(16777215),
            .fill = ColorHoja(8421376),
            .border = true,
            .align = sheet::HorizontalAlign::Center,
            .verticalAlign = sheet::VerticalAlign::Center,
            .borderColor = 0x000000u};
}

sheet::CellStyle TLibroReporte::EstiloCodigo() {
    return {.numberFormat = QStringLiteral("@")};
}

sheet::CellStyle TLibroReporte::EstiloImporte() {
    return {.numberFormat = QStringLiteral("###,###,###,##0.00")};
}

sheet::CellStyle TLibroReporte::EstiloTotal() {
    return {.numberFormat = QStringLiteral("$ ###,###,###,##0.00"), .bold = true};
}

// The writer is built from m_ruta, so m_ruta must stay declared before m_libro: members are
// initialised in declaration order.
TLibroReporte::TLibroReporte(const TGlobalC& global, const QString& nombreReporte)
    : m_ruta(NombreLibre(QDir(global.RutaUsuario), TExcel::NombreArchivo(nombreReporte))),
      m_libro(std::make_unique<sheet::XlsxWriter>(m_ruta)) {}

TLibroReporte::~TLibroReporte() = default;

void TLibroReporte::Texto(const QString& direccion, const QString& texto, const sheet::CellStyle& estilo) {
    Ir(direccion);
    Texto(texto, estilo);
}

void TLibroReporte::Numero(const QString& direccion, double valor, const sheet::CellStyle& estilo) {
    Ir(direccion);
    Numero(valor, estilo);
}

void TLibroReporte::Fecha(const QString& direccion, const QDate& fecha, const sheet::CellStyle& estilo) {
    sheet::CellStyle conFormato = estilo;
    // A number format already in the style wins; without one the cell would show the bare day
    // number.
    if (conFormato.numberFormat.isEmpty())
        conFormato.numberFormat = QStringLiteral("dd/mm/yyyy");
    Numero(direccion, SerialHoja(QDateTime(fecha, QTime(0, 0))), conFormato);
}

void TLibroReporte::Vacia(const QString& direccion, const sheet::CellStyle& estilo) {
    Ir(direccion);
    m_libro->writeBlank(m_fila, m_columna++, estilo);
}

void TLibroReporte::Texto(const QString& texto, const sheet::CellStyle& estilo) {
    m_libro->writeText(m_fila, m_columna++, texto, estilo);
}

void TLibroReporte::Numero(double valor, const sheet::CellStyle& estilo) {
    m_libro->writeNumber(m_fila, m_columna++, valor, estilo);
}

void TLibroReporte::Ir(const QString& direccion) {
    const sheet::Cell celda = sheet::parseAddress(direccion);
    m_fila = celda.row;
    m_columna = celda.column;
}

// Takes two corners such as "A1:D1"; the text and style go to the merged range as a whole.
void TLibroReporte::Combinar(const QString& rango, const QString& texto, const sheet::CellStyle& estilo) {
    const QStringList extremos = rango.split(u':');
    const sheet::Cell desde = sheet::parseAddress(extremos.first());
    const sheet::Cell hasta = sheet::parseAddress(extremos.last());
    m_libro->merge(desde.row, desde.column, hasta.row, hasta.column, texto, estilo);
}

void TLibroReporte::Ancho(const QString& columna, double ancho) {
    // The parser needs a full address, so "C" is read as "C1" and only its column is used.
    const int c = sheet::parseAddress(columna + u'1').column;
    m_libro->setColumnWidth(c, c, ancho);
}

void TLibroReporte::Alto(int fila, double alto) {
    // Callers count rows from 1, the writer from 0.
    m_libro->setRowHeight(fila - 1, alto);
}

QString TLibroReporte::Escribir(const std::function<void(TLibroReporte&)>& escribir) {
    return TExcel::EscribirYAbrir([&] { escribir(*this); },
                                  [this] {
                                      // The writer is closed before the path is handed over, so
                                      // the file is no longer being written when it is opened.
                                      m_libro->close();
                                      return m_ruta;
                                  });
}
