/*
 * Gives the event scripts their spreadsheet functions: one workbook at a time is opened, read and
 * changed in memory, and work areas are exported to new workbooks. The open workbook is shared by
 * every body here, and those that work on it obtain it through Actual, so a script has to open one
 * first. Changed cells reach the user as a copy in the user's folder, written when the workbook is
 * closed or another is opened. Hoja turns spreadsheet and start failures into script run-time
 * errors, while CrearExcelArea shows its own.
 */
#include "scripting/U_FuncionesExcel.h"

#include "scripting/U_FuncionesDatos.h"
#include "scripting/U_FuncionesScript.h"

#include "app/U_Excel.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/script/Errors.h"
#include "platform/sheet/CellAddress.h"
#include "platform/sheet/Error.h"
#include "platform/sheet/XlsxWriter.h"

#include <QDir>
#include <QFileInfo>

using script::Args;
using script::Value;

namespace {

const QString kFormatoNumero = QStringLiteral("###,###,###,##0.00");
const QString kFormatoTexto = QStringLiteral("@");
// The last column with a name of two letters, ZZ: 26 names of one letter plus 26 × 26 = 676 of two
// make 702.
constexpr int kUltimaColumna = 702;

// A spreadsheet or file failure stops the event with its own text.
template <class F> Value Hoja(F&& f) {
    try {
        f();
    } catch (const sheet::Error& e) {
        throw script::RuntimeError(e.message());
    } catch (const interaction::StartError& e) {
        throw script::RuntimeError(QString::fromUtf8(e.what()));
    }
    return Value();
}

// Timestamps count as text, so the export writes them in the form scripts read, such as
// "05/03/2024", and not as numbers.
bool EsTexto(data::FieldKind tipo) {
    return tipo == data::FieldKind::Text || tipo == data::FieldKind::FixedText || tipo == data::FieldKind::Blob ||
           tipo == data::FieldKind::Timestamp;
}

} // namespace

TFuncionesExcel::TFuncionesExcel(TGlobalC& global) : m_global(global) {}
TFuncionesExcel::~TFuncionesExcel() = default;

// Raises a run-time error instead of returning when no workbook is open. The reference is good
// only until the workbook is closed or another replaces it, so bodies ask for it again on every
// call.
TExcelAux& TFuncionesExcel::Actual() const {
    if (!m_actual)
        throw script::RuntimeError(QStringLiteral("No hay un libro de Excel abierto"));
    return *m_actual;
}

// An empty result means there was nothing to hand over: no workbook, or one without changes. A
// failure to write leaves as sheet::Error and the workbook stays open, which the callers count on.
QString TFuncionesExcel::CopiarCambios() {
    if (!m_actual || !m_actual->HayCambios())
        return {};
    const QString destino =
        QDir(m_global.RutaUsuario).filePath(TExcel::NombreArchivo(QFileInfo(m_actual->Ruta()).completeBaseName()));
    m_actual->EscribirCopia(destino);
    return destino;
}

// Writes the copy and then opens it for the user. Both steps can throw, and the caller must not
// drop the workbook until this has returned.
void TFuncionesExcel::EntregarCambios() {
    if (const QString copia = CopiarCambios(); !copia.isEmpty())
        TExcel::Abrir(copia);
}

QString TFuncionesExcel::CrearExcelArea(qint64 area) {
    const QString ruta = QDir(m_global.RutaUsuario).filePath(TExcel::NombreArchivo(QStringLiteral("Area%1").arg(area)));
    // The writer is created outside the lambda, so that a failure halfway through the rows still
    // leaves a workbook to close and show.
    sheet::XlsxWriter libro(ruta);
    const auto escribir = [&] {
        data::ClientDataSet& ds = TFuncionesDatos::TablaDe(m_global.Datos(), area);
        // A closed dataset adds no cells, and the workbook is still written and opened.
        if (!ds.isActive())
            return;
        // Pending rows are fetched only while the dataset is browsing; during an edit or an insert
        // the export takes the rows already fetched and leaves the change in progress alone.
        if (!ds.isAllFetched() && ds.state() == data::State::Browse)
            ds.fetchAll();
        // The rows are read by position: the area's current record does not move.
        for (int fila = 0; fila < ds.recordCount(); ++fila)
            for (int campo = 0; campo < ds.fieldCount(); ++campo) {
                // Record and field indexes serve directly as row and column, both from 0: the
                // first record goes on the first row, with no heading above it.
                const data::FieldDef& def = ds.fieldDef(campo);
                const QVariant valor = ds.valueAt(fila, campo);
                if (EsTexto(def.kind)) {
                    // Binary blobs become an empty text, as their bytes have no readable form in a
                    // cell.
                    const QString texto = def.kind == data::FieldKind::Blob && def.binary
                                              ? QString()
                                              : TFuncionesDatos::TextoCampo(valor);
                    libro.writeText(fila, campo, texto, {kFormatoTexto});
                } else if (valor.isNull() || !valor.isValid()) {
                    // A null number stays a blank cell with the number format, so it is not
                    // confused with a real 0.
                    libro.writeBlank(fila, campo, {kFormatoNumero});
                } else if (bool numero = false; valor.toDouble(&numero), numero) {
                    libro.writeNumber(fila, campo, valor.toDouble(), {kFormatoNumero});
                } else {
                    libro.writeText(fila, campo, TFuncionesDatos::TextoCampo(valor), {kFormatoNumero});
                }
            }
    };
    try {
        escribir();
    } catch (const std::exception&) {
        // The failure is not reported: the rows written so far are shown.
    }
    interaction::Service& ui = interaction::service();
    try {
        // Failures are shown here and not thrown. When the workbook cannot be closed nothing is
        // opened and the path comes back empty; when only the program fails to start, the path is
        // still returned, because the file exists.
        libro.close();
    } catch (const sheet::Error& e) {
        ui.error(e.message());
        return {};
    }
    try {
        TExcel::Abrir(ruta);
    } catch (const interaction::StartError& e) {
        ui.error(e.message());
    }
    return ruta;
}

void TFuncionesExcel::Definir(TFuncionesScript& f) {
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_ExcelAbrir"), [this](Args& a) {
        // A workbook changed and left open is handed to the user before the new one replaces it.
        // When its copy cannot be written the user is told and it stays the open one, its changed
        // cells with it; when only the spreadsheet program does not start, the copy holds them.
        QString copia;
        try {
            copia = CopiarCambios();
        } catch (const sheet::Error& e) {
            // Using m_actual is sound at this point: CopiarCambios returns before writing anything
            // when there is no workbook, so a sheet error implies one. The script gets false and
            // does not stop.
            interaction::service().error(QStringLiteral("No se pudieron entregar los cambios del libro ") +
                                         m_actual->Ruta() + QStringLiteral(", que sigue abierto: ") + e.message());
            return Value(false);
        }
        if (!copia.isEmpty()) {
            try {
                TExcel::Abrir(copia);
            } catch (const interaction::StartError& e) {
                interaction::service().error(QStringLiteral("Los cambios del libro quedaron en ") + copia +
                                             QStringLiteral(": ") + e.message());
            }
        }
        // Reached only once the changes of the former workbook are in a copy, or there were none,
        // because this line destroys it.
        m_actual = std::make_unique<TExcelAux>();
        return Value(m_actual->AbrirLibro(m_global.Rutas.Ruta(a[0].toString())));
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_ExcelCerrar"), [this](Args&) {
        Actual();
        return Hoja([this] {
            // The order matters: if the copy cannot be written or opened, the exception skips the
            // reset and the workbook stays open with its changes.
            EntregarCambios();
            m_actual.reset();
        });
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_SeleccionarHoja"), [this](Args& a) {
        TExcelAux& excel = Actual();
        return Hoja([&] {
            TDatosExcel datos;
            excel.AbrirHoja(static_cast<int>(a[0].toInt()), datos);
        });
    });
    for (const bool filas : {true, false})
        f.DefinirCuerpo(filas ? QStringLiteral("Zarn_GE_ExcelNumeroFilas")
                              : QStringLiteral("Zarn_GE_ExcelNumeroColumnas"),
                        [this, filas](Args&) {
                            const TExcelAux& excel = Actual();
                            int numero = 0;
                            // The value Hoja returns is dropped; the count comes out through
                            // numero, and a failure still stops the script before it is returned.
                            Hoja([&] { numero = filas ? excel.FilaActiva() : excel.ColumnaActiva(); });
                            return Value(numero);
                        });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_ExcelLeerCelda"), [this](Args& a) {
        const TExcelAux& excel = Actual();
        QString texto;
        Hoja([&] {
            texto = TExcelAux::ValorCelda(static_cast<int>(a[0].toInt()), static_cast<int>(a[1].toInt()), excel.Datos);
        });
        return Value(texto);
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_ExcelEditaCelda"), [this](Args& a) {
        TExcelAux& excel = Actual();
        return Hoja([&] { excel.AsignarValor(a[0].toString(), a[1].toString(), a[2].toString()); });
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_EXCELCOMBINACELDA"), [this](Args& a) {
        TExcelAux& excel = Actual();
        return Hoja([&] { excel.Combinar(a[0].toString(), a[1].toString()); });
    });
    // The looks, with the colour values of the spreadsheet program (blue, green, red bytes):
    // white 16777215, interior 8421376 (red 0, green 128, blue 128), border 0 (black).
    const struct {
        const char* nombre;
        // Holds just the property that the function changes. Colours are written red first here,
        // so the interior, 8421376 or 0x808000 with blue first, becomes 0x008080.
        sheet::StyleChange cambio;
    } formatos[] = {{"Zarn_GE_EXCELNEGRILLA", {.bold = true}},
                    {"Zarn_GE_EXCELCOLORLETRABLANCO", {.fontColor = 0xFFFFFFu}},
                    {"Zarn_GE_EXCELCOLORINTERIOR", {.fill = 0x008080u}},
                    {"Zarn_GE_EXCELBORDENEGRO", {.borderColor = 0x000000u}}};
    for (const auto& formato : formatos)
        f.DefinirCuerpo(QLatin1String(formato.nombre), [this, cambio = formato.cambio](Args& a) {
            TExcelAux& excel = Actual();
            return Hoja([&] { excel.CambiarFormato(a[0].toString(), a[1].toString(), cambio); });
        });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_EXCELFORMATO"), [this](Args& a) {
        TExcelAux& excel = Actual();
        sheet::StyleChange cambio;
        // The format comes from the script's third argument, so this change is built on each call
        // and not taken from the table above.
        cambio.numberFormat = a[2].toString();
        return Hoja([&] { excel.CambiarFormato(a[0].toString(), a[1].toString(), cambio); });
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_EXCELANCHOCELDA"), [this](Args& a) {
        TExcelAux& excel = Actual();
        const double ancho = a[2].toReal();
        return Hoja([&] { excel.AnchoColumnas(a[0].toString(), a[1].toString(), ancho); });
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_EXCELLETRACOLUMNA"), [](Args& a) {
        const qint64 n = a[0].toInt();
        // Needs no open workbook. The range is checked before the cast to int, and columns count
        // from 1 for the script and from 0 for columnName: 1 gives "A", 27 gives "AA" and 702
        // gives "ZZ".
        if (n < 1 || n > kUltimaColumna)
            throw script::RuntimeError(
                QStringLiteral("La columna %1 está fuera del rango de 1 a %2").arg(n).arg(kUltimaColumna));
        return Value(sheet::columnName(static_cast<int>(n - 1)));
    });

    f.DefinirCuerpo(QStringLiteral("Zarn_GE_CrearExcelDataset"), [this](Args& a) {
        // The path is dropped: a script cannot tell from the return value whether the workbook was
        // written.
        CrearExcelArea(a[0].toInt());
        return Value();
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_ExpoExcel"), [this](Args& a) {
        // The area is looked up outside Hoja, so a wrong number, or one from 1 to 5, raises its
        // own error before an exporter is created.
        data::ClientDataSet& ds = TFuncionesDatos::TablaDe(m_global.Datos(), a[0].toInt());
        return Hoja([&] {
            TExportadorExcel exportador(m_global);
            TLib::ExportarExcel(exportador, ds);
        });
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_ExpoExcelT"), [this](Args& a) {
        data::ClientDataSet& ds = TFuncionesDatos::TablaDe(m_global.Datos(), a[0].toInt());
        const QString titulo = a[1].toString();
        return Hoja([&] {
            TExportadorExcel exportador(m_global);
            TLib::ExportarExcelTitulo(exportador, ds, titulo, QString());
        });
    });
}
