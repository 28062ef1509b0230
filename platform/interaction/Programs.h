#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

class QSettings;

namespace interaction {

// The outside programs the system starts for a purpose.
enum class ProgramRole { TextEditor, Calculator, PdfReader, Browser, Spreadsheet, ImageViewer };

// A program that could not be started. The text is for the user; when the program was to open a
// file, it names the file, so the user knows where it is.
class StartError : public std::runtime_error {
public:
    explicit StartError(const QString& program);
    StartError(const QString& program, const QString& file);
    const QString& program() const noexcept { return m_program; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    QString m_program;
};

// The program of each role, from the installation settings. A role without a program of its own
// opens its file or address with the opener (xdg-open unless set otherwise); the calculator, which
// is started without a file, is the first of the desktops' usual calculators found on the path
// unless one is set.
class ExternalPrograms {
public:
    static inline const QString kDefaultOpener = QStringLiteral("xdg-open");
    static inline const QString kSettingsGroup = QStringLiteral("Programas");

    // Group "Programas": one key per role (settingKey) and "Abrir" for the opener.
    static ExternalPrograms fromSettings(QSettings& settings);
    static QString settingKey(ProgramRole role);
    static QString openerKey() { return QStringLiteral("Abrir"); }

    void setProgram(ProgramRole role, const QString& program);
    void setOpener(const QString& program) { m_opener = program; }
    const QString& opener() const noexcept { return m_opener; }
    // The program set for the role, else the opener; for a calculator that is not set, the first
    // usual calculator on the path, or empty when there is none.
    QString programFor(ProgramRole role) const;
    // The calculators looked for on the path, in order.
    static QStringList usualCalculators();

private:
    QHash<ProgramRole, QString> m_programs;
    QString m_opener = kDefaultOpener;
};

// Starts a program detached, with each argument passed as it is: no shell reads them.
void startDetached(const QString& program, const QStringList& arguments);
// Runs a program the same way, its output going where this program's goes, and waits for its end
// at most `timeoutMs` milliseconds: its exit code (-1 when it crashed), or nothing when it had not
// ended by then and was stopped. StartError when it cannot be started.
std::optional<int> runToEnd(const QString& program, const QStringList& arguments, int timeoutMs);

} // namespace interaction
