#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

// The day and time the program's rules read: the system's clock, or a moment set in its place,
// which then stands still until it is set again or let go. The state module holds one, so that
// what depends on the day answers for a day a test chooses.
class TReloj {
public:
    QDateTime Ahora() const { return m_fijo ? *m_fijo : QDateTime::currentDateTime(); }
    QDate Hoy() const { return Ahora().date(); }
    void Fijar(const QDateTime& momento) { m_fijo = momento; }
    void Soltar() { m_fijo.reset(); }

private:
    std::optional<QDateTime> m_fijo;
};
