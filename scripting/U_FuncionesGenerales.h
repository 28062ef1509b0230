#pragma once

class TFuncionesScript;
class TGlobalC;

// The general functions of the script library: the user and period, settings and numbering,
// pickers and input, dates, numbers and texts, folders, copies and programs, the two text-file
// channels and the serial port of the state module. Most forward to the state module or TLib.
class TFuncionesGenerales {
public:
    explicit TFuncionesGenerales(TGlobalC& global) : m_global(global) {}
    void Definir(TFuncionesScript& funciones);

private:
    TGlobalC& m_global;
};
