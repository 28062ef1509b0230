/*
 * Reads a sheet of an .xlsx workbook into a matrix of texts and records changes that are later
 * replayed on a copy of the file. AbrirLibro has to succeed first and AbrirHoja after it, because
 * the change methods need a selected sheet. Each change becomes a closure in m_cambios, and
 * EscribirCopia runs them in the order they were asked for. Rows, columns and sheets count from 1
 * for callers and from 0 in the reader and in sheet::Cell.
 */
#include "exchange/U_ExcelAux.h"

#include "platform/files/ReplaceFile.h"
#include "platform/sheet/CellAddress.h"
#include "platform/sheet/Error.h"
#include "platform/sheet/XlsxReader.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// The two corners of a range given by two cell references, the first the upper left.
std::pair<sheet::Cell, sheet::Cell> Rango(const QString& primera, const QString& ultima) {
    try {
        const sheet::Cell a = sheet::parseAddress(primera);
        const sheet::Cell b = sheet::parseAddress(ultima);
        // Rows and columns are ordered separately, so any two opposite corners will do: B5 and D2
        // give B2 to D5.
        return {{qMin(a.row, b.row), qMin(a.column, b.column)}, {qMax(a.row, b.row), qMax(a.column, b.column)}};
    } catch (const std::invalid_argument&) {
        throw sheet::Error(QStringLiteral("Rango de celdas no válido: ") + primera + u':' + ultima);
    }
}

} // namespace

// Negative sizes count as 0, and the product is widened before multiplying so that it does not
// overflow an int. Elements not yet assigned read as empty text.
TDatosExcel::TDatosExcel(int filas, int columnas)
    : m_filas(qMax(filas, 0)), m_columnas(qMax(columnas, 0)), m_valores(static_cast<qsizetype>(m_filas) * m_columnas) {}

// Row by row: with 3 columns, row 2, column 1 is 1 * 3 + 0 = 3. The column needs its own check,
// since column 4 of row 1 would otherwise land on that same element.
qsizetype TDatosExcel::Indice(int fila, int columna) const {
    if (fila < 1 || fila > m_filas || columna < 1 || columna > m_columnas)
        throw sheet::Error(QStringLiteral("Índice fuera de los límites de la matriz (%1, %2)").arg(fila).arg(columna));
    return static_cast<qsizetype>(fila - 1) * m_columnas + (columna - 1);
}

const QString& TDatosExcel::Valor(int fila, int columna) const {
    return m_valores[Indice(fila, columna)];
}

void TDatosExcel::Asignar(int fila, int columna, const QString& valor) {
    m_valores[Indice(fila, columna)] = valor;
}

TExcelAux::TExcelAux() = default;
TExcelAux::~TExcelAux() = default;

bool TExcelAux::AbrirLibro(const QString& ruta) {
    try {
        // The reader is built apart and kept only once it has worked, so a failed opening leaves
        // the previous workbook, its sheet and its pending changes in use.
        auto lectura = std::make_unique<sheet::XlsxReader>(ruta);
        // A second reading takes place only when the workbook's active sheet is not the first; an
        // index beyond the sheet count is ignored.
        if (lectura->activeSheet() != 0 && lectura->activeSheet() < lectura->sheetCount())
            lectura = std::make_unique<sheet::XlsxReader>(ruta, lectura->activeSheet());
        m_lectura = std::move(lectura);
    } catch (const std::exception&) {
        return false;
    }
    m_ruta = ruta;
    // With Hoja back at 0 the change methods throw until AbrirHoja is called, and the changes kept
    // for the previous workbook are dropped below.
    Hoja = 0;
    UltimaFila = UltimaColumna = 0;
    Datos = TDatosExcel();
    m_filaActiva = m_columnaActiva = 1;
    m_cambios.clear();
    return true;
}

const sheet::XlsxReader& TExcelAux::Lectura() const {
    if (!m_lectura)
        throw sheet::Error(QStringLiteral("No hay un libro de Excel abierto"));
    return *m_lectura;
}

int TExcelAux::FilaActiva() const {
    // Called only for its exception when no workbook is open.
    Lectura();
    return m_filaActiva;
}

int TExcelAux::ColumnaActiva() const {
    Lectura();
    return m_columnaActiva;
}

void TExcelAux::AbrirHoja(int numero, TDatosExcel& datos) {
    Lectura();
    // Made before any member changes, so that a failure keeps the current sheet active.
    auto lectura = std::make_unique<sheet::XlsxReader>(m_ruta, numero - 1);
    m_lectura = std::move(lectura);
    Hoja = numero;
    const sheet::Cell ultima = m_lectura->lastCell();
    // The last cell counts from 0: C10 comes as row 9, column 2 and gives 10 and 3.
    m_filaActiva = UltimaFila = ultima.row + 1;
    m_columnaActiva = UltimaColumna = ultima.column + 1;
    LeerRango(UltimaFila, UltimaColumna, datos);
}

void TExcelAux::LeerRango(int filas, int columnas, TDatosExcel& datos) {
    const sheet::XlsxReader& hoja = Lectura();
    if (filas < 1 || columnas < 1)
        throw sheet::Error(
            QStringLiteral("Rango de celdas no válido: %1 filas y %2 columnas").arg(filas).arg(columnas));
    // Filled apart so that a failed reading leaves both Datos and the caller's array as they were.
    TDatosExcel leidos(filas, columnas);
    for (int f = 1; f <= filas; ++f)
        for (int c = 1; c <= columnas; ++c)
            leidos.Asignar(f, c, hoja.text(f - 1, c - 1));
    Datos = leidos;
    datos = std::move(leidos);
}

int TExcelAux::IndiceHoja() const {
    if (Hoja < 1)
        throw sheet::Error(QStringLiteral("No hay una hoja de Excel seleccionada"));
    return Hoja - 1;
}

void TExcelAux::PorCelda(const QString& primera, const QString& ultima,
                         const std::function<void(sheet::XlsxFiller&, int, const QString&)>& cambio) {
    const int hoja = IndiceHoja();
    const auto [desde, hasta] = Rango(primera, ultima);
    // The sheet and corners are captured by value, so opening another sheet later does not
    // redirect a change already recorded.
    m_cambios.push_back([hoja, desde, hasta, cambio](sheet::XlsxFiller& libro) {
        for (int f = desde.row; f <= hasta.row; ++f)
            for (int c = desde.column; c <= hasta.column; ++c)
                cambio(libro, hoja, sheet::cellAddress(f, c));
    });
}

void TExcelAux::AsignarValor(const QString& primera, const QString& ultima, const QString& valor) {
    bool numero = false;
    // The conversion follows the C locale whatever the system's settings: "12.50" is written as
    // the number 12.5, while "12,5" stays text.
    const double n = valor.trimmed().toDouble(&numero);
    PorCelda(primera, ultima, [valor, numero, n](sheet::XlsxFiller& libro, int hoja, const QString& celda) {
        if (numero)
            libro.writeNumber(hoja, celda, n);
        else
            libro.writeText(hoja, celda, valor);
    });
}

void TExcelAux::Combinar(const QString& primera, const QString& ultima) {
    const int hoja = IndiceHoja();
    // Called only for its check, so that a bad reference fails here and not later in
    // EscribirCopia.
    Rango(primera, ultima);
    m_cambios.push_back([hoja, primera, ultima](sheet::XlsxFiller& libro) { libro.merge(hoja, primera, ultima); });
}

void TExcelAux::CambiarFormato(const QString& primera, const QString& ultima, const sheet::StyleChange& cambio) {
    PorCelda(primera, ultima, [cambio](sheet::XlsxFiller& libro, int hoja, const QString& celda) {
        libro.changeStyle(hoja, celda, cambio);
    });
}

void TExcelAux::AnchoColumnas(const QString& primera, const QString& ultima, double ancho) {
    const int hoja = IndiceHoja();
    const auto [desde, hasta] = Rango(primera, ultima);
    m_cambios.push_back([hoja, desde, hasta, ancho](sheet::XlsxFiller& libro) {
        libro.setColumnWidth(hoja, desde.column, hasta.column, ancho);
    });
}

void TExcelAux::EscribirCopia(const QString& destino) const {
    Lectura();
    try {
        files::copyReplacing(m_ruta, destino);
    } catch (const files::Error&) {
        throw sheet::Error(QStringLiteral("No se puede escribir el archivo ") + destino);
    }
    // The copy takes the permissions of the opened file, which may be read-only.
    QFile(destino).setPermissions(QFile::permissions(destino) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    try {
        sheet::XlsxFiller libro(destino);
        // Later changes to a cell are applied over earlier ones. The list is not emptied, so
        // another call can write the same changes to a different file.
        for (const Cambio& cambio : m_cambios)
            cambio(libro);
        // Closed inside the try so that an error while finishing the file also removes the
        // unfinished copy.
        libro.close();
    } catch (...) {
        QFile::remove(destino);
        throw;
    }
}
