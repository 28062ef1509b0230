#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TGLobalAC;
class TGlobalC;

// One document kind the batch posting knows: what the progress window shows before its number,
// the right its form asks before posting, its posting routine (post, not interactive; true when the
// posting was completed and committed), the audit text of a completed posting and the warnings-file
// line of one that was not, each followed by the document's number.
struct TTipoPendiente {
    QString tipomov;
    QString etiqueta;
    QString derecho;
    std::function<bool(const QString& transaid)> asentar;
    QString auditoria;
    QString advertencia;
    bool totalizar = false;     // the document's total rewritten first (entries)
    bool refrescaFicha = false; // the asset card refreshed after it (exits and entries)
};

// The seven kinds, on the posting engine's routines, each read in its own sense.
std::vector<TTipoPendiente> TiposPendientes(const TGLobalAC& motor);

// What the run refreshes in the program: the asset card's dataset when open, and the open document
// forms. Either may be left empty.
struct TRefrescoPendientes {
    std::function<void()> ficha;
    std::function<void()> documentos;
};

// The batch posting of pending documents ("Asentar Pendientes"): every pending document of the
// kinds chosen, of the working month or of every month, in date order and then number order (as
// text), each through its kind's routine in the routine's own transaction. The run asks nothing:
// before each document the kind's right is asked without a message and its date must lie in the
// working period, as its form asks; a document refused there, by its routine's checks or by its
// routine's failure keeps its pending state and gets its warnings-file line; a completed one gets
// its audit row. At the end "Proceso de Asentar pendientes ha finalizado." and, when some document
// was not posted, "Se Produjeron Advertencias al Asentar Pendientes." with the warnings file opened.
class TAsentarPendientes {
public:
    TAsentarPendientes(TGlobalC& global, const TGLobalAC& motor, TRefrescoPendientes refresco = {});
    TAsentarPendientes(TGlobalC& global, const TGLobalAC& motor, std::vector<TTipoPendiente> tipos,
                       TRefrescoPendientes refresco = {});

    // The codes (TIPOMOV) of the kinds known, in the dialog's order.
    QStringList Tipos() const;
    // `tipos`: the codes ticked. With `periodoActual` and none ticked, every pending document of the
    // month is read and those of other kinds passed over; over every month, none ticked stands for
    // the seven.
    void Ejecutar(const QStringList& tipos, bool periodoActual);
    // The document's COSTOT becomes the sum of its lines' COSTOU; always true.
    bool ActualizarTot(const QString& transaid) const;

private:
    struct TPendiente {
        QString transaid, tipomov, numero;
        QString fecha; // "dd/mm/yyyy"
    };
    std::vector<TPendiente> Seleccion(const QStringList& tipos, bool periodoActual) const;
    const TTipoPendiente* Tipo(const QString& tipomov) const;
    // Posts one document; false when it was not posted.
    bool Asentar(const TTipoPendiente& tipo, const TPendiente& documento);

    TGlobalC& m_global;
    const TGLobalAC& m_motor;
    std::vector<TTipoPendiente> m_tipos;
    TRefrescoPendientes m_refresco;
};
