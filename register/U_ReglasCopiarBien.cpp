/*
 * Turns the card's current asset into a run of new MATERIAL rows, each with its monthly rows in
 * the two balance tables. Copiar goes through the asset, the period, the permission, the code and
 * the quantity, and only then builds a TCopias, which reads the source once and prepares the
 * inserts. The loop reuses those statements for each copy and moves the code on after each
 * success. Values travel by position, so the column lists, the placeholders and the value lists
 * must stay in the same order and of the same length.
 */
#include "register/U_ReglasCopiarBien.h"

#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "app/U_Periodo.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

#include <QDate>

#include <vector>

namespace UCopiarBien {

namespace {

// The source's columns every copy takes.
constexpr const char* kCopiadas = "DESCRIP, DESMAT, OBSMAT, GRUPMATID, OBSERV, CENID, UNIDAD, FECCOMPRA, RECURSO, "
                                  "MODELO, MARCA, SERIAL, TADQUISICION, NROCOMPRA, PROVEEDOR, TIPOBIEN";
// Must equal the number of names in kCopiadas: it sets both how many values are read from the
// source and how many placeholders the insert gets.
constexpr int kNumCopiadas = 16;
// The attributes of the source's balance row of the working month each book's rows take.
constexpr const char* kAtributos = "GCMATID, RESPONSABLE, ESTADO, UBICACIONID, VUTIL, SALVAMENTO";
// Must equal the number of names in kAtributos, for the same reason.
constexpr int kNumAtributos = 6;

struct TLibro {
    const char* tabla;
    const char* costo;
};
// The constructor of TCopias walks this table once, so position 0 of its statements and of its
// attribute lists is SALAJUSTES and position 1 is SALAJUSTESNIIF.
constexpr TLibro kLibros[] = {{"SALAJUSTES", "VALORCOMP"}, {"SALAJUSTESNIIF", "VALORCOMPNIIF"}};

// The values of the columns of the first row the statement gives; nulls when it gives none.
QVariantList Valores(db::Attachment& base, const QString& sql, const QVariantList& parametros, int columnas) {
    db::Statement s(base, sql);
    for (int i = 0; i < parametros.size(); ++i)
        s.set(i, parametros[i]);
    s.execute();
    QVariantList valores;
    const bool hay = s.next();
    // The list has `columnas` entries even without a row, so the parameters set after these values
    // in an insert keep their positions.
    for (int i = 0; i < columnas; ++i)
        valores << (hay ? s.value(i) : QVariant());
    s.close();
    return valores;
}

// The months of the source's balance rows, "00" left out, from the working period to the last
// created period (months are two-digit texts, so their text order is the months' order).
std::vector<std::pair<int, QString>> Meses(const TGlobalC& global, const QVariant& matId) {
    const std::optional<TPeriodo> ultimo = TPeriodo::Leer(global.LeeVariable(QStringLiteral("GAF_ULTPERIODOCREA")),
                                                          global.LeeVariable(QStringLiteral("GAF_ULTANOCREA")));
    std::vector<std::pair<int, QString>> meses;
    // Without a last created period there are no months, and a copy is then its MATERIAL row
    // alone.
    if (!ultimo)
        return meses;
    const int ano = global.AnoDeTrabajo();
    db::Statement s(global.Datos().BDActual,
                    QStringLiteral("SELECT ANO, MES FROM SALAJUSTES WHERE MATID = ? AND MES <> '00' AND "
                                   "(ANO > ? OR (ANO = ? AND MES >= ?)) AND (ANO < ? OR (ANO = ? AND MES <= ?)) "
                                   "ORDER BY ANO, MES"));
    // The year is bound twice on each side: once for whole years inside the range, once for the
    // edge year, where the month decides. From 2023-11 to 2024-02 the rows of months 11 and 12 of
    // 2023 and 01 and 02 of 2024 pass.
    s.bind(matId, ano, ano, global.PeriodoActual(), ultimo->Ano, ultimo->Ano, ultimo->MesTexto());
    s.execute();
    while (s.next())
        meses.emplace_back(s.asInt(0), s.asString(1));
    return meses;
}

// The statements of one copy, prepared once for all of them, and what they take from the source.
class TCopias {
public:
    TCopias(const TGlobalC& global, const QVariant& matId)
        : m_base(global.Datos().BDActual),
          m_material(m_base,
                     QStringLiteral("INSERT INTO MATERIAL (CODIGO, ANOINI, MESINI, FECCREACION, FECACTUALIZA, ") +
                         QLatin1String(kCopiadas) + QStringLiteral(") VALUES (?, ?, ?, ?, ?") +
                         QStringLiteral(", ?").repeated(kNumCopiadas) + QStringLiteral(") RETURNING MATID")),
          m_meses(Meses(global, matId)) {
        m_fuente = Valores(m_base,
                           QStringLiteral("SELECT ") + QLatin1String(kCopiadas) +
                               QStringLiteral(" FROM MATERIAL WHERE MATID = ?"),
                           {matId}, kNumCopiadas);
        // The four values follow CODIGO in the insert, in the order ANOINI, MESINI, FECCREACION,
        // FECACTUALIZA. They are taken once, so all the copies of a run carry the same date.
        m_inicio = {global.AnoDeTrabajo(), global.PeriodoActual(), QDate::currentDate(), QDate::currentDate()};
        const QVariant servicio =
            m_base.scalar(QStringLiteral("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = '00'"));
        for (const TLibro& libro : kLibros) {
            // The thirteen literal zeros fill the book's cost column and the twelve amounts after
            // it. Ten parameters remain: asset, year and month, then the service, then the six
            // attributes.
            m_filas.push_back(std::make_unique<db::Statement>(
                m_base, QStringLiteral("INSERT INTO ") + QLatin1String(libro.tabla) +
                            QStringLiteral(" (MATID, ANO, MES, ") + QLatin1String(libro.costo) +
                            QStringLiteral(", AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION, DETERIORO, "
                                           "SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, SADEPRECIACION, "
                                           "SADETERIORO, SERVICIOID, ") +
                            QLatin1String(kAtributos) +
                            QStringLiteral(") VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?") +
                            QStringLiteral(", ?").repeated(kNumAtributos) + QStringLiteral(")")));
            // Each book supplies its own attributes; a book with no row for the working month
            // gives nulls, which its new rows then take.
            QVariantList atributos =
                Valores(m_base,
                        QStringLiteral("SELECT ") + QLatin1String(kAtributos) + QStringLiteral(" FROM ") +
                            QLatin1String(libro.tabla) + QStringLiteral(" WHERE MATID = ? AND ANO = ? AND MES = ?"),
                        {matId, global.AnoDeTrabajo(), global.PeriodoActual()}, kNumAtributos);
            // SERVICIOID stands before the attributes in the insert, so the service has to lead
            // the list.
            atributos.prepend(servicio);
            m_atributos.push_back(atributos);
        }
    }

    // The copy under the code, whole or not at all; db::Error when the database refuses it.
    void Copiar(const QString& codigo) {
        // It covers the MATERIAL row and the rows of both books; a db::Error on the way leaves
        // before the commit is reached.
        db::Transaction transaccion(m_base);
        int i = 0;
        m_material.set(i++, codigo);
        // One counter runs on through both lists: the code is parameter 0, the starting values are
        // 1 to 4 and the source's columns 5 to 20.
        for (const QVariantList* valores : {&m_inicio, &m_fuente})
            for (const QVariant& v : *valores)
                m_material.set(i++, v);
        m_material.execute(transaccion);
        // The id comes from the RETURNING clause, so the asset has to be inserted before its
        // balance rows can be filled.
        const QVariant matId = m_material.value(0);
        for (size_t l = 0; l < m_filas.size(); ++l) {
            db::Statement& fila = *m_filas[l];
            // Both books get the same months, those read from SALAJUSTES; four months make eight
            // rows for each copy.
            for (const auto& [ano, mes] : m_meses) {
                int p = 0;
                for (const QVariant& v : {matId, QVariant(ano), QVariant(mes)})
                    fila.set(p++, v);
                for (const QVariant& v : m_atributos[l])
                    fila.set(p++, v);
                fila.execute(transaccion);
            }
        }
        transaccion.commit();
    }

private:
    // Declared first because members are initialised in declaration order and m_material is
    // prepared on it.
    db::Attachment& m_base;
    db::Statement m_material;
    std::vector<std::unique_ptr<db::Statement>> m_filas;
    std::vector<std::pair<int, QString>> m_meses;
    QVariantList m_fuente;
    QVariantList m_inicio;
    // Runs parallel to m_filas, one list for each book: the service, then the attributes.
    std::vector<QVariantList> m_atributos;
};

} // namespace

std::optional<int> Cantidad(const QString& texto) {
    bool numero = false;
    // "12 " gives 12 and "-3" gives -3; an empty text, "2.5" or a number too large for an int
    // gives no value.
    const int n = texto.trimmed().toInt(&numero);
    return numero ? std::optional<int>(n) : std::nullopt;
}

bool ValidarCantidad(const QString& texto) {
    if (Cantidad(texto))
        return true;
    interaction::service().warning(QStringLiteral("Debe digitar un valor numérico!!"));
    return false;
}

bool Copiar(TGlobalC& global, TBienTarjeta& tarjeta, const QString& codigoInicial, const QString& cantidad,
            interaction::View* vista, const QString& cajaCodigo, const QString& cajaCantidad) {
    const std::optional<TBienActual> bien = BienActual(tarjeta.Material);
    // These refusals leave the focus where it is, and the permission is asked for only with an
    // asset current and the period open.
    if (!bien || global.PeriodoCerrado() || !global.TienePermiso(QStringLiteral("041")))
        return false;
    interaction::Service& ui = interaction::service();
    // An empty message means that the caller has already shown its own, so only the focus moves.
    const auto rechazar = [&](const QString& mensaje, const QString& caja) {
        if (!mensaje.isEmpty())
            ui.warning(mensaje);
        if (vista)
            vista->focus(caja);
        return false;
    };
    QString codigo = codigoInicial.trimmed();
    if (codigo.isEmpty())
        return rechazar(QStringLiteral("Debe asignar el Código inicial.."), cajaCodigo);
    const std::optional<int> n = Cantidad(cantidad);
    if (!n) {
        // Called only for its message; its result is already known to be false here.
        ValidarCantidad(cantidad);
        return rechazar(QString(), cajaCantidad);
    }
    if (*n == 0)
        return rechazar(QStringLiteral("Debe asignar la cantidad de articulos a crear ..."), cajaCantidad);
    int hechas = 0;
    try {
        // Built inside the try because reading the source can also fail with db::Error; `hechas`
        // is still 0 then.
        TCopias copias(global, bien->MatId);
        // Counts stored copies only, as a throw skips the increment. If five are asked for and the
        // third code exists already, it stops at 2.
        for (; hechas < *n; ++hechas) {
            copias.Copiar(codigo);
            codigo = TGlobalC::SiguienteCodigoLargo(codigo);
        }
    } catch (const db::Error& e) {
        ui.error(e.isUniqueViolation() ? kInsertarExistente.toString() : e.message());
        // Earlier copies are already committed and have to appear in the card even though the run
        // failed.
        if (hechas > 0)
            tarjeta.Material.refresh();
        return rechazar(QString(), cajaCodigo);
    }
    tarjeta.Material.refresh();
    return true;
}

} // namespace UCopiarBien
