// Every report layout the suite ships, printed on a fixture whose rows hold texts, codes, dates
// and amounts of the lengths a company's records have: on no page do two texts overlap or run into
// each other, and no text is cut where the page has room beside its object to show it whole.
#include "platform/report/DataSource.h"
#include "platform/report/Error.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// A value of the kind the field's name says it holds.
QVariant Muestra(const QString& campo) {
    const QString n = campo.toUpper();
    const auto tiene = [&](std::initializer_list<const char*> partes) {
        return std::any_of(partes.begin(), partes.end(), [&](const char* p) { return n.contains(QLatin1String(p)); });
    };
    if (n.startsWith(QLatin1String("FEC")) || tiene({"FECHA"}))
        return QDateTime(QDate(2026, 12, 17), QTime(0, 0));
    if (tiene({"PORC"}))
        return 19.0;
    if (tiene({"VIDA", "UTIL", "CANT", "MESES", "DIAS", "PERIODO", "ANO", "MES"}))
        return 120;
    if (tiene({"COSTO", "VALOR", "VR", "VLR", "SALDO", "DEPRE", "TOTAL", "AJUSTE", "DETER", "IVA", "MONTO", "PRECIO",
               "VALORI", "DEBITO", "CREDITO", "IMPORTE", "CUOTA"}))
        return 1234567.89;
    if (n.endsWith(QLatin1String("ID")) || tiene({"NUMERO", "CONSEC"}))
        return 4521;
    if (n.startsWith(QLatin1String("COD")) || tiene({"NIT", "CUENTA", "CTA", "PLACA", "SERIAL", "PREFIJO", "CEDULA"}))
        return QStringLiteral("0001234");
    if (tiene({"ESTADO", "TIPO", "CONTAB", "ENSERVICIO", "LEASING", "PRINCIPAL", "UNIDAD"}))
        return QStringLiteral("B");
    // Names of third parties, services, accounts and assets.
    if (tiene({"NOM", "DES", "MATERIAL", "PROVEEDOR", "RESPON", "RAZON", "TERCERO", "SERVI", "UBICA", "GRUPO",
               "ENTREGA", "RECIBE", "ARTICULO", "DETALLE", "OBSERV"}))
        return QStringLiteral("MUEBLES Y OFICINAS S.A.S.");
    return QStringLiteral("ESCRITORIO");
}

// Three rows that answer every field asked for.
class FilasMuestra : public report::DataSource {
public:
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= 3; }
    int row() const override { return m_row; }
    void seek(int row) override { m_row = row; }
    int fieldIndex(const QString& name) const override {
        const int i = int(m_fields.indexOf(name.toUpper()));
        if (i >= 0)
            return i;
        m_fields << name.toUpper();
        return int(m_fields.size()) - 1;
    }
    QVariant value(int field) const override { return Muestra(m_fields.value(field)); }

private:
    mutable QStringList m_fields;
    int m_row = 0;
};

// The names a layout gives its datasets: those of its bands and those its texts read fields of.
QStringList Conjuntos(const report::Layout& layout) {
    QStringList nombres;
    static const QRegularExpression campo(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\.[A-Za-z_]"));
    const auto objetos = [&](const report::Band& b) {
        if (!b.dataset.isEmpty())
            nombres << b.dataset;
        for (const report::LayoutObject& o : b.objects)
            for (const QString& texto : {o.text, o.visible, o.value, o.field})
                for (const QRegularExpressionMatch& m : campo.globalMatch(texto))
                    nombres << m.captured(1);
    };
    for (const auto& b : {layout.title, layout.pageHeader, layout.columnHeader, layout.summary, layout.pageFooter})
        if (b)
            objetos(*b);
    for (const report::MasterSection& m : layout.masters) {
        objetos(m.band);
        for (const report::Band& d : m.details)
            objetos(d);
        for (const report::Group& g : m.groups) {
            if (g.header)
                objetos(*g.header);
            if (g.footer)
                objetos(*g.footer);
        }
    }
    nombres.removeDuplicates();
    return nombres;
}

// A text as printed: its object, the part of it the ink covers and whether the object cuts it.
struct Tinta {
    QRectF objeto;
    double izquierda;
    double derecha;
    double ancho; // what the whole text needs, in millimetres
    QString texto;
};

constexpr double kPuntosPorMm = 600 / 25.4;

Tinta Medir(const report::PreparedItem& item) {
    QImage hoja(1, 1, QImage::Format_RGB32);
    hoja.setDotsPerMeterX(int(kPuntosPorMm * 1000));
    hoja.setDotsPerMeterY(int(kPuntosPorMm * 1000));
    const QFontMetricsF medida(item.style->font, &hoja);
    double ancho = 0;
    for (const QString& linea : item.text.split(u'\n'))
        ancho = std::max(ancho, medida.horizontalAdvance(linea) / kPuntosPorMm);
    // The part of the object a text is drawn in.
    const QRectF r = item.rect.adjusted(report::textGap, 0, -report::textGap, 0);
    if (item.style->textFlags & Qt::TextWordWrap) {
        const QRectF caja(0, 0, r.width() * kPuntosPorMm, 1e6);
        ancho = std::min(ancho, medida.boundingRect(caja, item.style->textFlags, item.text).width() / kPuntosPorMm);
    }
    const double visible = std::min(ancho, r.width());
    double izquierda = r.left();
    if (item.style->textFlags & Qt::AlignRight)
        izquierda = r.right() - visible;
    else if (item.style->textFlags & Qt::AlignHCenter)
        izquierda = r.left() + (r.width() - visible) / 2;
    return {item.rect, izquierda, izquierda + visible, ancho, item.text.trimmed()};
}

bool MismaLinea(const QRectF& a, const QRectF& b) {
    return std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) > 0.5;
}

QStringList FaltasPagina(const report::PreparedPage& pagina, double anchoHoja) {
    std::vector<Tinta> textos;
    // Every text object bounds the room of its neighbours, a blank one too.
    std::vector<QRectF> objetos;
    for (const report::PreparedItem& item : pagina.items)
        if (item.kind == report::ObjectKind::Text) {
            objetos.push_back(item.rect);
            if (!item.text.trimmed().isEmpty())
                textos.push_back(Medir(item));
        }
    QStringList faltas;
    // Less than this between two texts of a line reads as one word.
    constexpr double kSeparacion = 0.6;
    for (std::size_t i = 0; i < textos.size(); ++i)
        for (std::size_t j = i + 1; j < textos.size(); ++j) {
            const Tinta& a = textos[i];
            const Tinta& b = textos[j];
            if (MismaLinea(a.objeto, b.objeto) &&
                std::min(a.derecha, b.derecha) - std::max(a.izquierda, b.izquierda) > -kSeparacion)
                faltas << QStringLiteral("se juntan \"%1\" y \"%2\"").arg(a.texto, b.texto);
        }
    // A text its object cuts while the line is free beside the object for it to grow into.
    for (const Tinta& t : textos) {
        if (t.ancho <= t.objeto.width() - 2 * report::textGap + 0.05)
            continue;
        double desde = 0;
        double hasta = anchoHoja - 5;
        for (const QRectF& otro : objetos)
            if (otro != t.objeto && MismaLinea(t.objeto, otro)) {
                if (otro.right() <= t.objeto.left() + 0.01)
                    desde = std::max(desde, otro.right());
                else if (otro.left() >= t.objeto.right() - 0.01)
                    hasta = std::min(hasta, otro.left());
                else
                    hasta = desde; // objects over each other: no room to tell
            }
        if (hasta - desde >= t.ancho + 2 * report::textGap)
            faltas << QStringLiteral("texto cortado \"%1\" (%2 de %3 mm)")
                          .arg(t.texto)
                          .arg(t.objeto.width(), 0, 'f', 1)
                          .arg(t.ancho, 0, 'f', 1);
    }
    return faltas;
}

// The layouts kept by the purchases' own work are looked at there.
bool AjenoAEsta(const QString& archivo) {
    return archivo.startsWith(QLatin1String("RepAF_Compras"), Qt::CaseInsensitive);
}

TEST(DisenosImpresos, EveryShippedLayoutPrintsItsTextsWholeAndApart) {
    const QDir carpeta(QStringLiteral(BIENOR_SOURCE_DIR "/layouts"));
    const QStringList archivos =
        carpeta.entryList({QStringLiteral("*.fr3"), QStringLiteral("*.Fr3")}, QDir::Files, QDir::Name);
    ASSERT_GT(archivos.size(), 90);
    QStringList faltas;
    int impresos = 0;
    for (const QString& archivo : archivos) {
        if (AjenoAEsta(archivo))
            continue;
        SCOPED_TRACE(archivo.toStdString());
        report::Report reporte = report::Report::load(carpeta.filePath(archivo));
        std::vector<std::unique_ptr<FilasMuestra>> fuentes;
        for (const QString& nombre : Conjuntos(reporte.layout())) {
            fuentes.push_back(std::make_unique<FilasMuestra>());
            reporte.bind(nombre, *fuentes.back());
        }
        reporte.setVariables([](const QString& nombre) -> std::optional<QVariant> {
            const QString n = nombre.toLower();
            if (n.contains(QLatin1String("nit")))
                return QStringLiteral("890123456-1");
            if (n.contains(QLatin1String("nom")) || n.contains(QLatin1String("emp")))
                return QStringLiteral("MUNICIPIO DE PRUEBA");
            return std::nullopt;
        });
        try {
            const report::PreparedReport preparado = reporte.prepare();
            ++impresos;
            // Each fault once, on the first page it shows.
            QStringList propias;
            for (int p = 0; p < std::min(preparado.pageCount(), 2); ++p)
                propias << FaltasPagina(preparado.page(p), preparado.pageSize().width());
            propias.removeDuplicates();
            for (const QString& f : std::as_const(propias))
                faltas << archivo + QStringLiteral(": ") + f;
        } catch (const report::Error& e) {
            faltas << archivo + QStringLiteral(": ") + e.message();
        }
    }
    EXPECT_GT(impresos, 90);
    for (const QString& f : std::as_const(faltas))
        ADD_FAILURE() << f.toStdString();
}

report::ItemStyle Estilo(Qt::Alignment alineado, double puntos) {
    report::ItemStyle estilo;
    estilo.font = QFont(QStringLiteral("Helvetica"));
    estilo.font.setPointSizeF(puntos);
    estilo.textFlags = int(alineado | Qt::AlignVCenter);
    return estilo;
}

report::PreparedItem Texto(QRectF r, QString t, const report::ItemStyle& s) {
    report::PreparedItem i;
    i.rect = r;
    i.text = std::move(t);
    i.style = &s;
    return i;
}

// The check itself: a fixture page with the faults it must name and a page laid out whole.
TEST(DisenosImpresos, TheCheckNamesTextsThatRunTogetherOrAreCutWithRoom) {
    const report::ItemStyle estilo = Estilo(Qt::AlignLeft, 8);
    const report::ItemStyle derecha = Estilo(Qt::AlignRight, 8);
    const auto texto = Texto;
    report::PreparedPage juntos;
    juntos.items = {texto({10, 10, 20, 4}, QStringLiteral("120"), derecha),
                    texto({29, 10, 60, 4}, QStringLiteral("MUEBLES Y OFICINAS S.A.S."), estilo)};
    EXPECT_EQ(FaltasPagina(juntos, 216),
              QStringList{QStringLiteral("se juntan \"120\" y \"MUEBLES Y OFICINAS S.A.S.\"")});
    report::PreparedPage cortado;
    cortado.items = {texto({10, 20, 12, 4}, QStringLiteral("MUEBLES Y OFICINAS S.A.S."), estilo)};
    ASSERT_EQ(FaltasPagina(cortado, 216).size(), 1);
    EXPECT_TRUE(FaltasPagina(cortado, 216).value(0).startsWith(QStringLiteral("texto cortado")));
    report::PreparedPage entero;
    entero.items = {texto({10, 10, 20, 4}, QStringLiteral("120"), derecha),
                    texto({30, 10, 60, 4}, QStringLiteral("MUEBLES Y OFICINAS S.A.S."), estilo),
                    texto({10, 10, 10, 4}, QString(), estilo)};
    EXPECT_EQ(FaltasPagina(entero, 216), QStringList());
}

// Two texts in objects side by side print with blank paper between them, however full the first.
TEST(DisenosImpresos, TextsOfObjectsSideBySidePrintApart) {
    report::PreparedReport preparado(QStringLiteral("juntos"), QSizeF(100, 20));
    const report::ItemStyle derecha = Estilo(Qt::AlignRight, 10);
    const report::ItemStyle izquierda = Estilo(Qt::AlignLeft, 10);
    report::PreparedPage& pagina = preparado.addPage();
    pagina.items.push_back(Texto({10, 5, 8, 6}, QStringLiteral("1200000"), derecha)); // wider than its object
    pagina.items.push_back(Texto({18, 5, 40, 6}, QStringLiteral("MUEBLES Y OFICINAS"), izquierda));
    QImage hoja(QSize(1000, 200), QImage::Format_RGB32);
    hoja.setDotsPerMeterX(10000); // 10 dots a millimetre
    hoja.setDotsPerMeterY(10000);
    hoja.fill(Qt::white);
    {
        QPainter pintor(&hoja);
        preparado.renderPage(0, pintor);
    }
    const auto tinta = [&](int x) {
        for (int y = 50; y < 110; ++y)
            if (qGray(hoja.pixel(x, y)) < 200)
                return true;
        return false;
    };
    int blancas = 0;
    for (int x = 170; x < 190; ++x)
        blancas += tinta(x) ? 0 : 1;
    EXPECT_TRUE(tinta(160)) << "the first text reaches its object's side";
    EXPECT_TRUE(tinta(195)) << "the second text starts at its object's side";
    EXPECT_GE(blancas, 8) << "at least 0.8 mm of blank paper between them";
}

} // namespace
