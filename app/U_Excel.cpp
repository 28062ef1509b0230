/*
 * Exports datasets to spreadsheet files and opens the XLSX ones for the user. Those exports write
 * through Hoja, which formats each cell by its field's kind and measures the texts to size the
 * columns. They hand the writing of the rows to escribirYAbrir, so that a failure halfway still
 * closes and opens the partial workbook before the exception goes on. When GSINEXCEL is "S", the
 * dataset export writes a minimal BIFF file instead and only returns its path. DesdeVentana is the
 * outer boundary that turns the expected exceptions into messages.
 */
#include "app/U_Excel.h"

#include "app/U_ArchivoTexto.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Value.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/sheet/BiffWriter.h"
#include "platform/sheet/Error.h"
#include "platform/sheet/XlsxWriter.h"
#include "platform/text/NumberFormat.h"

#include <QDir>
#include <QFile>

#include <utility>
#include <vector>

namespace {

// Serves both as the cell format and as the pattern for measuring a number's width, so the two
// stay in step.
const QString kFormatoNumero = QStringLiteral("###,###,###,##0.00");
// The spreadsheet's text format: a code such as 00123 keeps its zeros instead of being taken for a
// number.
const QString kFormatoTexto = QStringLiteral("@");
const QString kNombreArchivoMinimo = QStringLiteral("Exportacion");

// The two table formats of the exports: the header row and the rows under it.
struct FormatoTabla {
    sheet::CellStyle encabezado;
    sheet::CellStyle fila;
};

// Dataset exports: white bold titles on navy, rows on silver.
const FormatoTabla kClasico3{{{}, true, 0xFFFFFFu, 0x000080u, true}, {{}, false, {}, 0xC0C0C0u, false}};
// Grid exports: bold titles in a ruled box, plain rows.
const FormatoTabla kClasico1{{{}, true, {}, {}, true}, {}};
// Document exports with their lines: no table format, titles in bold.
const FormatoTabla kSinFormato{{{}, true, {}, {}, false}, {}};
const sheet::CellStyle kEstiloTitulo{{}, true, {}, {}, false};

// Limits of a column's width in characters; the maximum also caps each measured length.
constexpr int kAnchoMinimo = 6;
constexpr int kAnchoMaximo = 60;

bool esNumero(const data::FieldDef& def) {
    return def.isNumeric();
}

// The field's text value: dates as dd/mm/yyyy (with the time when it is not midnight), texts as
// they are held, a binary blob as nothing.
QString textoDe(const QVariant& valor, const data::FieldDef& def) {
    if (valor.isNull())
        return {};
    if (def.kind == data::FieldKind::Timestamp) {
        // A fresh definition holding only the kind, so nothing else set on the field's own
        // definition affects how the date is written.
        data::FieldDef simple;
        simple.kind = def.kind;
        return data::displayText(valor, simple);
    }
    if (def.kind == data::FieldKind::Blob && def.binary)
        return {};
    return valor.toString();
}

// Only a file name: the last part of what was given, without folders.
QString soloNombre(const QString& archivo) {
    QString nombre = archivo.trimmed();
    // Backslashes become slashes first, so one cut serves both styles: "C:\datos\lista.xlsx" gives
    // "lista.xlsx".
    nombre.replace(u'\\', u'/');
    nombre = nombre.section(u'/', -1).trimmed();
    // A blank text or one ending in a slash leaves nothing after the cut. These and the two dot
    // names are refused, since joined to the user's folder they would name a folder and not a
    // file.
    if (nombre.isEmpty() || nombre == QStringLiteral(".") || nombre == QStringLiteral(".."))
        throw sheet::Error(QStringLiteral("No se puede Crear el Archivo ") + archivo);
    return nombre;
}

QString enCarpetaUsuario(const TGlobalC& global, const QString& nombre) {
    return QDir(global.RutaUsuario).filePath(nombre);
}

// Every row read in the dataset's order: the rows not fetched yet are fetched first.
int filasDe(data::ClientDataSet& ds) {
    // An inactive dataset counts as empty, so its export holds titles and no rows.
    if (!ds.isActive())
        return 0;
    // Fetches only while browsing; during an insert or edit the count covers just the rows already
    // read.
    if (!ds.isAllFetched() && ds.state() == data::State::Browse)
        ds.fetchAll();
    return ds.recordCount();
}

// A workbook being written: keeps the widest text of each column to size it when it closes.
class Hoja {
public:
    explicit Hoja(QString ruta) : m_libro(ruta) {}

    void texto(int fila, int columna, const QString& texto, const sheet::CellStyle& estilo) {
        m_libro.writeText(fila, columna, texto, estilo);
        medir(columna, texto.size());
    }

    void titulo(int columnas, const QString& texto) {
        // The title is merged over the columns of row 0 and is not measured, so a long one doesn't
        // widen the first column. qMax keeps the range valid when there are no columns.
        m_libro.merge(0, 0, 0, qMax(columnas - 1, 0), texto, kEstiloTitulo);
    }

    // A title row in capitals from the column.
    void titulos(int fila, int columna, const QStringList& textos, const FormatoTabla& formato) {
        for (const QString& t : textos)
            texto(fila, columna++, t.toUpper(), formato.encabezado);
    }

    // One value of a field, as the field's kind says.
    void valor(int fila, int columna, const QVariant& valor, const data::FieldDef& def, const FormatoTabla& formato) {
        // Works on a copy of the row style: fill and font stay, and only the number format changes
        // with the field.
        sheet::CellStyle estilo = formato.fila;
        if (esNumero(def)) {
            estilo.numberFormat = kFormatoNumero;
            if (valor.isNull()) {
                m_libro.writeBlank(fila, columna, estilo);
                return;
            }
            m_libro.writeNumber(fila, columna, valor.toDouble(), estilo);
            // Measures the number as it is displayed: 1234.5 counts as the 8 characters of
            // 1,234.50.
            medir(columna, text::formatNumber(valor.toDouble(), kFormatoNumero).size());
            return;
        }
        estilo.numberFormat = kFormatoTexto;
        texto(fila, columna, textoDe(valor, def), estilo);
    }

    // The fields of one row of the dataset, from the column.
    void registro(int fila, int columna, const data::ClientDataSet& ds, int indice, const std::vector<int>& campos,
                  const FormatoTabla& formato) {
        // A negative index, a column whose field was not found, writes nothing but still advances
        // the column, so the later values stay under their own titles.
        for (const int campo : campos) {
            if (campo >= 0)
                valor(fila, columna, ds.valueAt(indice, campo), ds.fieldDef(campo), formato);
            ++columna;
        }
    }

    QString cerrar() {
        // Widths have to be set before the workbook is closed. Columns where no text was measured
        // keep the default width.
        for (std::size_t c = 0; c < m_anchos.size(); ++c)
            if (m_anchos[c] > 0) {
                const int columna = static_cast<int>(c);
                // Two characters of margin, then the limits: a longest text of 3 gives 6, one of
                // 20 gives 22, and one of 59 or more gives 60.
                m_libro.setColumnWidth(columna, columna, qBound(kAnchoMinimo, m_anchos[c] + 2, kAnchoMaximo));
            }
        m_libro.close();
        return m_libro.path();
    }

private:
    void medir(int columna, qsizetype largo) {
        const auto c = static_cast<std::size_t>(columna);
        // Grows on demand, as columns may be written in any order; columns skipped over start at
        // 0.
        if (m_anchos.size() <= c)
            m_anchos.resize(c + 1, 0);
        m_anchos[c] = qMax(m_anchos[c], static_cast<int>(qMin<qsizetype>(largo, kAnchoMaximo)));
    }

    sheet::XlsxWriter m_libro;
    std::vector<int> m_anchos;
};

// Writes the rows with `escribir`; a failure keeps and opens what was written before it goes on.
template <class F> QString escribirYAbrir(Hoja& hoja, F&& escribir) {
    return TExcel::EscribirYAbrir(std::forward<F>(escribir), [&hoja] { return hoja.cerrar(); });
}

// Keeps one entry per column even when the field is missing, because `registro` matches values to
// titles by position.
std::vector<int> camposDe(const data::ClientDataSet& ds, const QList<TColumnaExcel>& columnas) {
    std::vector<int> campos;
    for (const TColumnaExcel& c : columnas)
        campos.push_back(ds.fieldIndex(c.campo));
    return campos;
}

QStringList titulosDe(const QList<TColumnaExcel>& columnas) {
    QStringList titulos;
    for (const TColumnaExcel& c : columnas)
        titulos << c.titulo;
    return titulos;
}

QList<TColumnaExcel> todosLosCampos(const data::ClientDataSet& ds) {
    QList<TColumnaExcel> columnas;
    for (int f = 0; f < ds.fieldCount(); ++f)
        columnas.append({ds.fieldDef(f).name, ds.fieldDef(f).label()});
    return columnas;
}

// The minimal spreadsheet file of a dataset export.
QString archivoMinimo(const TGlobalC& global, data::ClientDataSet& ds, const QString& titulo, const QString& archivo,
                      bool conTitulo) {
    QString ruta;
    // With no file name the user picks the path, and cancelling returns an empty text; a given
    // name loses its folders and goes to the user's folder.
    if (archivo.trimmed().isEmpty()) {
        interaction::FileRequest guardar;
        guardar.mode = interaction::FileMode::Save;
        guardar.title = QStringLiteral("Guardar Como");
        guardar.folder = global.RutaUsuario;
        guardar.defaultExtension = QStringLiteral("xls");
        guardar.askOverwrite = true;
        const std::optional<QString> elegido = interaction::service().chooseFile(guardar);
        if (!elegido) {
            interaction::service().message(QStringLiteral("Proceso cancelado."));
            return {};
        }
        ruta = *elegido;
    } else {
        ruta = enCarpetaUsuario(global, soloNombre(archivo));
    }

    const int filas = filasDe(ds);
    // Zero-based row of the first record: 2 under a title and the headings, 1 under the headings
    // alone. With `conTitulo` and a blank title, row 0 stays empty.
    const int primera = conTitulo ? 2 : 1;
    // The last row used is primera + filas - 1: 10 records from row 2 end on row 11. Checking
    // before the file is opened means a list that is too long doesn't truncate an existing file.
    if (filas > 0 && primera + filas - 1 > TExcel::kUltimaFilaArchivo)
        throw sheet::Error(QStringLiteral("La lista tiene más de %1 registros y no cabe en el archivo %2")
                               .arg(TExcel::kUltimaFilaArchivo - primera + 1)
                               .arg(ruta));
    QFile archivoHoja(ruta);
    if (!archivoHoja.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw sheet::Error(QStringLiteral("No se puede Crear el Archivo ") + ruta);
    sheet::BiffWriter hoja(archivoHoja);
    hoja.begin();
    if (conTitulo && !titulo.trimmed().isEmpty())
        hoja.text(0, 0, titulo.trimmed().toUpper());
    for (int f = 0; f < ds.fieldCount(); ++f)
        hoja.text(primera - 1, f, ds.fieldDef(f).label().toUpper());
    for (int r = 0; r < filas; ++r)
        for (int f = 0; f < ds.fieldCount(); ++f) {
            const data::FieldDef& def = ds.fieldDef(f);
            const QVariant v = ds.valueAt(r, f);
            if (esNumero(def))
                hoja.number(primera + r, f, v.toDouble());
            else if (def.kind == data::FieldKind::Blob && def.binary)
                hoja.bytes(primera + r, f, v.toByteArray());
            else
                hoja.text(primera + r, f, textoDe(v, def));
        }
    hoja.end();
    // Writes are buffered, so a full disk may show up only when they are flushed.
    if (!archivoHoja.flush())
        throw sheet::Error(QStringLiteral("No se puede Crear el Archivo ") + ruta);
    return ruta;
}

} // namespace

// `cerrar` runs once on either path. In the catch it completes the partial file, which is shown
// before the original exception is thrown again; an exception from closing or opening there would
// replace the original. On success it runs outside the try, so a failure to close doesn't lead to
// a second close.
QString TExcel::EscribirYAbrir(const std::function<void()>& escribir, const std::function<QString()>& cerrar) {
    try {
        escribir();
    } catch (...) {
        Abrir(cerrar());
        throw;
    }
    const QString ruta = cerrar();
    Abrir(ruta);
    return ruta;
}

// The message with the path appears even when no spreadsheet program is available, so the user can
// still find the file. An exception from opening skips it and reaches the caller.
void TExcel::Abrir(const QString& ruta) {
    interaction::Service& ui = interaction::service();
    if (UArchivoTexto::HayPrograma(interaction::ProgramRole::Spreadsheet, ruta))
        ui.open(interaction::ProgramRole::Spreadsheet, ruta);
    ui.information(MensajeArchivo(ruta));
}

QString TExcel::MensajeArchivo(const QString& ruta) {
    return QStringLiteral("Se creó el archivo:\n") + ruta;
}

// Builds a file name from a free title: control characters and those Windows forbids become
// underscores. "Lista: Mayo/Junio" on 3 May 2024 at 14:07:09 gives "Lista_
// Mayo_Junio-20240503-140709.xlsx".
QString TExcel::NombreArchivo(const QString& nombre, const QDateTime& momento) {
    QString base;
    for (const QChar c : nombre.trimmed())
        base += (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c)) ? QChar(u'_') : c;
    // Leading dots would make a hidden file on Unix; a name made only of dots ends up empty and
    // takes the default below.
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    // Cut before the suffix is added, so the time and extension always survive: at most 100 + 16 +
    // 5 = 121 characters.
    base = base.left(100).trimmed();
    if (base.isEmpty())
        base = kNombreArchivoMinimo;
    return base + momento.toString(QStringLiteral("-yyyyMMdd-HHmmss")) + QStringLiteral(".xlsx");
}

QString TExcel::ExportarDataset(const TGlobalC& global, data::ClientDataSet& dataset, const QString& titulo,
                                const QString& archivo, bool conTitulo, const QString& nombre) {
    if (global.LeeVariable(QStringLiteral("GSINEXCEL")) == QStringLiteral("S"))
        return archivoMinimo(global, dataset, titulo, archivo, conTitulo);

    // A blank title counts as none: no title row is written and the file takes its name from
    // `nombre`. A file name given by the caller is used without a time or extension added.
    const QString encabezado = conTitulo ? titulo.trimmed() : QString();
    const QString ruta = archivo.trimmed().isEmpty()
                             ? enCarpetaUsuario(global, NombreArchivo(encabezado.isEmpty() ? nombre : encabezado))
                             : enCarpetaUsuario(global, soloNombre(archivo));
    const QList<TColumnaExcel> columnas = todosLosCampos(dataset);
    Hoja hoja(ruta);
    int fila = 0;
    if (!encabezado.isEmpty()) {
        hoja.titulo(static_cast<int>(columnas.size()), encabezado);
        ++fila;
    }
    // After this line `fila` is the first record's row: 2 with a title, 1 without. The lambda
    // below adds the record's index to it.
    hoja.titulos(fila++, 0, titulosDe(columnas), kClasico3);
    return escribirYAbrir(hoja, [&] {
        // The rows are fetched inside the lambda, so a failed fetch also leaves a closed workbook
        // with its titles.
        const std::vector<int> campos = camposDe(dataset, columnas);
        const int filas = filasDe(dataset);
        for (int r = 0; r < filas; ++r)
            hoja.registro(fila + r, 0, dataset, r, campos, kClasico3);
    });
}

QString TExportadorExcel::ExportarDataset(data::ClientDataSet& dataset, const QString& titulo, const QString& archivo,
                                          bool conTitulo) {
    return TExcel::ExportarDataset(m_global, dataset, titulo, archivo, conTitulo);
}

// Headings go on row 0 and records from row 1. GSINEXCEL is not consulted here, so the result is
// XLSX whatever that setting says.
QString TExcel::ExportarGrid(const TGlobalC& global, data::ClientDataSet& dataset, const QList<TColumnaExcel>& columnas,
                             const QString& nombre) {
    Hoja hoja(enCarpetaUsuario(global, NombreArchivo(nombre)));
    hoja.titulos(0, 0, titulosDe(columnas), kClasico1);
    return escribirYAbrir(hoja, [&] {
        const std::vector<int> campos = camposDe(dataset, columnas);
        const int filas = filasDe(dataset);
        for (int r = 0; r < filas; ++r)
            hoja.registro(1 + r, 0, dataset, r, campos, kClasico1);
    });
}

QString TExcel::ExportarDocumento(const TGlobalC& global, data::ClientDataSet& encabezados,
                                  const QList<TColumnaExcel>& columnasEncabezado, data::ClientDataSet& lineas,
                                  const QList<TColumnaExcel>& columnasLineas, const QString& nombre, bool conDetalles,
                                  const std::function<void()>& verDocumento, const std::function<void()>& verLista) {
    if (!conDetalles)
        return ExportarGrid(global, encabezados, columnasEncabezado, nombre);
    // The export moves through the documents, so it refuses to start while either dataset has an
    // insert or edit pending. The Abort comes before a workbook exists, and DesdeVentana shows
    // nothing for it.
    auto editando = [](const data::ClientDataSet& ds) {
        return ds.state() == data::State::Insert || ds.state() == data::State::Edit;
    };
    if (editando(encabezados) || editando(lineas))
        throw data::Abort();

    Hoja hoja(enCarpetaUsuario(global, NombreArchivo(nombre)));
    const data::Bookmark regreso = encabezados.isActive() ? encabezados.bookmark() : data::Bookmark{};
    // Puts the document list back on its row and calls `verLista` whether the export ends well or
    // throws. Being declared after `hoja` and `regreso`, it is destroyed before them, so its
    // references still hold; it runs once the file has been closed and opened.
    struct AlFinal {
        data::ClientDataSet& ds;
        const data::Bookmark& regreso;
        const std::function<void()>& verLista;
        ~AlFinal() {
            // A destructor is noexcept by default, so an exception escaping from here would end
            // the program.
            try {
                if (ds.isActive() && ds.bookmarkValid(regreso))
                    ds.gotoBookmark(regreso);
                if (verLista)
                    verLista();
            } catch (...) {
                // The export's own failure is the one reported.
            }
        }
    } alFinal{encabezados, regreso, verLista};

    return escribirYAbrir(hoja, [&] {
        const std::vector<int> camposEncabezado = camposDe(encabezados, columnasEncabezado);
        const std::vector<int> camposLineas = camposDe(lineas, columnasLineas);
        const QStringList titulosEncabezado = titulosDe(columnasEncabezado);
        const QStringList titulosLineas = titulosDe(columnasLineas);
        int fila = 0;
        const int documentos = filasDe(encabezados);
        for (int d = 0; d < documentos; ++d) {
            // The order matters: move to the document, let `verDocumento` react to it, and only
            // then read the document's row and count its lines, so that whatever the callback
            // loads is what gets written.
            encabezados.moveTo(d);
            hoja.titulos(fila++, 0, titulosEncabezado, kSinFormato);
            if (verDocumento)
                verDocumento();
            // Asks the dataset for its current row instead of reusing `d`, as the callback has run
            // since the move.
            hoja.registro(fila++, 0, encabezados, encabezados.row(), camposEncabezado, kSinFormato);
            // Lines start in column 1, one to the right of their document.
            hoja.titulos(fila++, 1, titulosLineas, kSinFormato);
            const int filasLineas = filasDe(lineas);
            for (int l = 0; l < filasLineas; ++l)
                hoja.registro(fila++, 1, lineas, l, camposLineas, kSinFormato);
            // Two empty rows part the documents. One with 3 lines that starts on row 0 uses rows 0
            // to 5, and the next starts on row 8.
            fila += 2;
        }
    });
}

// Wraps an export started from a window. Abort ends it silently, and sheet, program start and
// database errors are shown with their own text; any other exception passes through to the caller.
void TExcel::DesdeVentana(const std::function<void()>& exportacion) {
    try {
        exportacion();
    } catch (const data::Abort&) {
    } catch (const sheet::Error& e) {
        interaction::service().error(e.message());
    } catch (const interaction::StartError& e) {
        interaction::service().error(e.message());
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
}
