#pragma once

#include <QString>

#include <exception>
#include <string>

namespace script {

// A script that does not compile: the message alone, the position apart (1-based).
class CompileError : public std::exception {
public:
    CompileError(QString message, int line, int column, QString unit = {});
    const char* what() const noexcept override { return m_what.c_str(); }
    const QString& message() const { return m_message; }
    int line() const { return m_line; }
    int column() const { return m_column; }
    const QString& unit() const { return m_unit; }

private:
    QString m_message;
    int m_line;
    int m_column;
    QString m_unit;
    std::string m_what;
};

// An error while a script runs: conversions, bounds, `raise`, a failed library routine. The line
// is that of the statement that was running (0 while not yet known).
class RuntimeError : public std::exception {
public:
    explicit RuntimeError(QString message, int line = 0);
    const char* what() const noexcept override { return m_what.c_str(); }
    const QString& message() const { return m_message; }
    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }

private:
    QString m_message;
    int m_line;
    std::string m_what;
};

// Stops the script and whoever ran it without any further message: raised by a host function
// that has already told the user, and by cancelling a run.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Abort"; }
};

} // namespace script
