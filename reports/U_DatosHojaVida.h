#pragma once

#include "platform/report/DataSource.h"
#include "register/U_ReglasHojaVida.h"
#include "reports/U_MarcoReporte.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TGlobalC;

// The life-sheet reports: the technology assets with their computer items spread out as columns,
// the life sheets of one kind with their novelties (standard, weapons, vests, vehicles and
// technology equipment by type) and the inventory of the computers in service.
namespace UDatosHojaVida {

// The service and asset ranges of the dialogs, the page per asset and the equipment kind chosen.
struct TOpciones {
    QString servicioIni{};
    QString servicioFin = QStringLiteral("ZZ");
    QString articuloIni{};
    QString articuloFin = QStringLiteral("ZZ");
    bool artxHoja = false;
    QString tipo = QStringLiteral("Todos");
};

// A range of the life sheets: equal texts ask for that code; otherwise a start that is not empty is
// a lower bound and an end other than "ZZ" an upper bound.
void RangoHoja(TSentencia& s, const QString& columna, const QString& inicio, const QString& fin);
// The range of the computers inventory: equal texts that are not empty ask for that code; otherwise a
// lower bound only when start and end are both filled, an upper bound only when the end is not
// "ZZ" and the start is filled.
void RangoInventario(TSentencia& s, const QString& columna, const QString& inicio, const QString& fin);

// The rows of a source with columns added from memory: each added column's value on the current
// row comes from `valor`, given the row's MATID and the column's position among `nombres`. A
// column of `renombres` answers with the source's column it names.
class TColumnasAgregadas : public report::DataSource {
public:
    using TValor = std::function<QVariant(qint64 matId, int columna)>;
    TColumnasAgregadas(report::DataSource& base, QStringList nombres, TValor valor,
                       QHash<QString, QString> renombres = {});
    void first() override { m_base.first(); }
    void next() override { m_base.next(); }
    bool eof() const override { return m_base.eof(); }
    int row() const override { return m_base.row(); }
    void seek(int row) override { m_base.seek(row); }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    using report::DataSource::value;

private:
    static constexpr int kPrimera = 1 << 20;
    report::DataSource& m_base;
    QHash<QString, int> m_nombres;
    TValor m_valor;
    QHash<QString, QString> m_renombres;
};

// The software list of the asset on the current row of `maestro`, from memory: CONS ("1"),
// DESCRIP and VERSION of each program that has both a name and a version, by program number.
class TProgramasActivo : public report::DataSource {
public:
    TProgramasActivo(const report::DataSource& maestro, const QHash<qint64, UHojaVida::TProgramas>& programas)
        : m_maestro(maestro), m_programas(programas) {}
    void first() override;
    void next() override { ++m_fila; }
    bool eof() const override { return m_fila >= m_filas.size(); }
    int row() const override { return m_fila; }
    void seek(int row) override { m_fila = row; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    using report::DataSource::value;

    // The programs of an asset that have both a name and a version: name and version by number.
    static QList<UHojaVida::TSoftware> Pares(const UHojaVida::TProgramas& programas);

private:
    const report::DataSource& m_maestro;
    const QHash<qint64, UHojaVida::TProgramas>& m_programas;
    QList<UHojaVida::TSoftware> m_filas;
    int m_fila = 0;
};

// The items of the assets listed, read once after their statement.
struct TItemsListados {
    UHojaVida::TAtributos atributos;
    QHash<qint64, UHojaVida::TProgramas> programas;
    // The value of the attribute at `posicion` of CodigosHojaVidaPC of the computer sheet (null when the asset lacks
    // it).
    QVariant Atributo(qint64 matId, int posicion) const;
};

// --- The technology life sheet ("Hoja de Vida") ---
inline const QString kLayoutLista = QStringLiteral("RepAF_HojaVidaLista.fr3");
// The 22 network and peripheral items of "DataEX": sections 13 to 16.
const QStringList& CodigosRedPerifericos();
TSentencia SentenciaLista(TGlobalC& global, const TOpciones& opciones);
// Opens the statement in QGeneral and reads the listed assets' items.
bool AbrirLista(TGlobalC& global, const TOpciones& opciones, TItemsListados& items);
// Prints "DataHV", "DataSW" and "DataEX" over the open rows with "vsoftware" and "VSO".
bool ImprimirLista(TGlobalC& global, const TItemsListados& items, const TDestinoReporte& destino = {});

// --- The life sheets by kind ---
struct TMiembroHojaVida {
    QString clase;
    QString titulo;
    QString casilla;
    // The kind of the assets listed: the TIPOHOJAVIDA of MATERIAL m (empty: empty or null).
    QString tipoHojaVida;
    // The kind-specific columns over the companion row `ms`, and the catalogues they join.
    QString columnas;
    QString uniones;
    QString layout;
    // The report's name after loading: the prefix followed by the file name; empty keeps the file's.
    QString prefijoNombre;
};
// The four members: standard, weapons, vests, vehicles.
const QList<TMiembroHojaVida>& MiembrosHojaVida();
const TMiembroHojaVida& Miembro(const QString& clase);
// The armour level and fuel of a vehicle by their codes (1 to 4; any other is an empty text).
const QStringList& NivelesBlindaje();
const QStringList& Combustibles();

TSentencia SentenciaMiembro(TGlobalC& global, const TMiembroHojaVida& miembro, const TOpciones& opciones);
bool AbrirMiembro(TGlobalC& global, const TMiembroHojaVida& miembro, const TOpciones& opciones);
// The five variables of the family for the current row of `fila`: VRESPONSABLE, VUBICACION,
// VNOVEDADES, VARTXHOJA and VESTADO.
report::VariableHandler VariablesFamilia(const report::DataSource& fila, bool artxHoja);
bool ImprimirMiembro(TGlobalC& global, const TMiembroHojaVida& miembro, const TOpciones& opciones,
                     const TDestinoReporte& destino = {});

// --- The technology life sheet by equipment type ---
inline const QString kLayoutRecTec2 = QStringLiteral("RepAF_HojaVidaRecTec2.fr3");
// A kind of technology equipment: its TIPO, its title ("VTIPO") and its five lines, each a title
// and the column whose text is its value (both empty for a line the kind does not print).
struct TLineaTecnica {
    QString titulo{};
    QString columna{};
};
struct TTipoTecnologia {
    QString tipo;
    QString titulo;
    TLineaTecnica lineas[5];
};
const QList<TTipoTecnologia>& TiposTecnologia();
// The kind of TIPO `tipo` compared exactly; none for any other text.
const TTipoTecnologia* TipoTecnologia(const QString& tipo);
TSentencia SentenciaRecTec2(TGlobalC& global, const TOpciones& opciones);
bool AbrirRecTec2(TGlobalC& global, const TOpciones& opciones);
// The family's five variables and the eleven of the current row's kind (TIPOEQ): VTIPO, VTIT1 to
// VTIT5, VNOM1 to VNOM5; a kind matching none answers empty texts.
report::VariableHandler VariablesRecTec2(const report::DataSource& fila, bool artxHoja);
bool ImprimirRecTec2(TGlobalC& global, const TOpciones& opciones, const TDestinoReporte& destino = {});

// --- The computers inventory ---
inline const QString kLayoutInvSoftware = QStringLiteral("RepAF_InvSoftware.fr3");
// The item columns of the inventory and the item each holds.
struct TColumnaItem {
    QString nombre;
    QString codigo;
};
const QList<TColumnaItem>& ColumnasInventario();
TSentencia SentenciaInventario(TGlobalC& global, const TOpciones& opciones);
bool AbrirInventario(TGlobalC& global, const TOpciones& opciones, TItemsListados& items);
bool ImprimirInventario(TGlobalC& global, const TItemsListados& items, const TDestinoReporte& destino = {});

} // namespace UDatosHojaVida
