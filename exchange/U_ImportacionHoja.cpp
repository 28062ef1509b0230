/*
 * Runs the import of a workbook's active sheet as a single transaction. ImportarHoja loads the
 * sheet as rows of text and passes each row to the header or the line step of the given
 * TPasosImportacion. The steps use TImportacionHoja to read cells, look up codes, convert values
 * and report problems. A warning or refusal marks the run as failed without stopping it, and that
 * mark decides at the end between commit and rollback.
 */
#include "exchange/U_ImportacionHoja.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "exchange/U_BusquedaCodigo.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/sheet/Error.h"
#include "platform/sheet/XlsxReader.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

TImportacionHoja::TImportacionHoja(TGlobalC& global, db::Transaction& transaccion, std::vector<QStringList> filas)
    : m_global(global), m_transaccion(transaccion), m_filas(std::move(filas)) {}

TImportacionHoja::~TImportacionHoja() = default;

// Rows count from 1 and columns go by a single letter in either case: row 2, column C is
// m_filas[1].at(2). A position outside the sheet reads as empty.
QString TImportacionHoja::Celda(int fila, char columna) const {
    const int c = columna >= 'a' ? columna - 'a' : columna - 'A';
    if (fila < 1 || fila > Filas() || c < 0)
        return {};
    const QStringList& celdas = m_filas[static_cast<size_t>(fila - 1)];
    return c < celdas.size() ? celdas.at(c) : QString();
}

// The mark is not cleared, so one warning is enough to undo the whole sheet, while the remaining
// rows are still checked.
void TImportacionHoja::Advertir(const QString& linea) {
    m_global.EscribirAdvertencia(linea);
    m_error = true;
}

void TImportacionHoja::Rechazo(const db::Error& error, int fila, const QString& sentencia) {
    Rechazo(error.message(), fila, sentencia);
}

void TImportacionHoja::Rechazo(const QString& mensaje, int fila, const QString& sentencia) {
    interaction::service().error(mensaje + QStringLiteral(", En fila: ") + QString::number(fila) + u'\r' + sentencia);
    m_error = true;
}

// Keeps one statement for each SQL text, so that lookups repeated on row after row reuse it.
db::Statement& TImportacionHoja::Sentencia(const QString& sql) {
    std::shared_ptr<db::Statement>& s = m_sentencias[sql];
    if (!s)
        s = std::make_shared<db::Statement>(m_transaccion.attachment(), sql);
    return *s;
}

QString TImportacionHoja::Buscar(const QString& valor, const QString& tabla, const QString& resultado,
                                 const QString& llave) {
    if (!CodigoBuscable(valor))
        return {};
    // The statement is shared through the cache, so the result is copied out and the cursor closed
    // before the next use. A missing row and a NULL both give an empty text.
    db::Statement& q = Sentencia(SqlBusquedaCodigo(tabla, resultado, llave));
    q.bind(valor);
    q.execute(m_transaccion);
    const QString r = q.next() && !q.isNull(0) ? q.asString(0).trimmed() : QString();
    q.close();
    return r;
}

// Only the part before the first space is read, so 31/12/2024 0:00 gives the same date as
// 31/12/2024.
std::optional<QDate> TImportacionHoja::Fecha(const QString& texto) {
    const QString t = texto.trimmed();
    const QString dia = t.section(u' ', 0, 0);
    try {
        return TLib::FechaDeTexto(dia);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// Uses the C locale, so the decimal mark is a point on any machine. The finite check refuses texts
// such as inf and nan, which would otherwise convert.
std::optional<double> TImportacionHoja::Numero(const QString& texto) {
    bool bien = false;
    const double v = QLocale::c().toDouble(texto.trimmed(), &bien);
    return bien && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// The limit itself is excluded: 9999999999999.99 passes and 10000000000000 does not, whatever the
// sign.
bool TImportacionHoja::ImporteValido(double valor) {
    return std::fabs(valor) < 1e13;
}

const QString TImportacionHoja::kImporteMaximo = QStringLiteral(", el máximo es 9.999.999.999.999,99");

QString TImportacionHoja::Mes(const QDate& fecha) {
    return TLib::CerosIzq(fecha.month(), 2);
}

std::vector<QStringList> FilasHojaActiva(const QString& ruta) {
    // The active sheet is known only after opening the file, so the book is opened again when it
    // is not the first one.
    std::unique_ptr<sheet::XlsxReader> libro = std::make_unique<sheet::XlsxReader>(ruta);
    if (libro->activeSheet() != 0)
        libro = std::make_unique<sheet::XlsxReader>(ruta, libro->activeSheet());
    std::vector<QStringList> filas;
    const std::optional<sheet::Cell> fin = libro->currentRegionEnd();
    if (!fin)
        return filas;
    // The region's end counts from 0, hence the + 1. Taking the larger width also brings in
    // columns beyond the region.
    const int columnas = qMax(fin->column + 1, libro->columnCount());
    filas.reserve(static_cast<size_t>(fin->row + 1));
    for (int r = 0; r <= fin->row; ++r) {
        QStringList celdas;
        celdas.reserve(columnas);
        for (int c = 0; c < columnas; ++c)
            celdas << libro->text(r, c).trimmed();
        filas.push_back(std::move(celdas));
    }
    return filas;
}

void ImportarHoja(TGlobalC& global, const QString& ruta, const TPasosImportacion& pasos, bool conFilas) {
    interaction::Service& ui = interaction::service();
    if (!global.AbrirAdvertencias()) {
        ui.warning(QStringLiteral("No se puede generar el Archivo de log de advertencias"));
        return;
    }
    bool error = false;
    try {
        db::Transaction tr(global.Datos().BDActual, global.Transaccion);
        TImportacionHoja corrida(global, tr, FilasHojaActiva(ruta));
        // Starts at row 2 when the title step accepts row 1.
        const int primera = conFilas && pasos.titulo && pasos.titulo(corrida, 1) ? 2 : 1;
        for (int fila = primera; conFilas && fila <= corrida.Filas(); ++fila) {
            // A filled column A starts a document; an empty one makes the row a line.
            if (!corrida.Celda(fila, 'A').isEmpty())
                pasos.cabecera(corrida, fila);
            else
                pasos.linea(corrida, fila);
        }
        if (conFilas && pasos.final)
            pasos.final(corrida);
        // The log is closed on each path before the user is told the result, and before it is
        // shown.
        global.CerrarAdvertencias();
        error = corrida.Error();
        if (error)
            tr.rollback();
        else
            tr.commit();
    } catch (const sheet::Error& e) {
        global.CerrarAdvertencias();
        ui.error(QString::fromUtf8(e.what()));
        return;
    } catch (const db::Error& e) {
        global.CerrarAdvertencias();
        ui.error(e.message());
        return;
    }
    if (error) {
        ui.warning(pasos.aviso);
        global.MostrarArchivoAdvertencias();
    } else {
        ui.information(QStringLiteral("Operación Exitosa!!"));
    }
}
