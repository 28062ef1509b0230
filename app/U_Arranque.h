#pragma once

class TGlobalC;

// The chain of modal steps between the program's start and its main window: administration
// database, welcome window, company selection, login, update period and working period. Each
// step's window is asked for by name through the interaction service; a step the user cancels
// ends the program.
class TArranque {
public:
    explicit TArranque(TGlobalC& global) : m_global(global) {}
    // True when every step passed and the main window is to be shown.
    bool Ejecutar();

private:
    TGlobalC& m_global;
};
