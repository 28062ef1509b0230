#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace benchsupport {

// The seconds the work takes, by the steady clock.
inline double Segundos(const std::function<void()>& trabajo) {
    const auto t0 = std::chrono::steady_clock::now();
    trabajo();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The median of the rounds' figures.
inline double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The fewest rounds a benchmark's ratio is the median of.
inline constexpr int kRondasMinimas = 5;

// What the rounds of a benchmark against its floor measured: the median seconds of each and the
// median of the rounds' ratios.
struct Medianas {
    double piso = 0;
    double trabajo = 0;
    double razon = 0;
    double Razon() const { return razon; }
};

// The line every benchmark prints for each figure: "ratio X (at most Y)", `cabeza` before it.
inline void ImprimirRazon(const std::string& cabeza, double razon, double limite) {
    std::cout << cabeza << "ratio " << razon << " (at most " << limite << ")" << std::endl;
}

// The rounds of a benchmark against its floor, the machine being shared: at least five, each
// timing the floor and then the work (the work first with `trabajoPrimero`), each starting from
// the same state and answering its seconds; each round is printed as "round r: floor … s, <que>
// … s", then the medians and the median of the rounds' ratios against `limite`, "<nombre> "
// heading every line when a name is given. The medians are the answer.
inline Medianas RondasContra(int rondas, const std::string& que, double limite, const std::function<double()>& piso,
                             const std::function<double()>& trabajo, bool trabajoPrimero = false,
                             const std::string& nombre = {}) {
    const std::string cabeza = nombre.empty() ? std::string() : nombre + ' ';
    std::vector<double> pisos, trabajos, razones;
    for (int r = 1; r <= std::max(rondas, kRondasMinimas); ++r) {
        double p = 0, t = 0;
        if (trabajoPrimero) {
            t = trabajo();
            p = piso();
        } else {
            p = piso();
            t = trabajo();
        }
        pisos.push_back(p);
        trabajos.push_back(t);
        razones.push_back(t / p);
        std::cout << cabeza << "round " << r << ": floor " << p << " s, " << que << ' ' << t << " s, ratio " << t / p
                  << "\n";
    }
    const Medianas m{.piso = Mediana(pisos), .trabajo = Mediana(trabajos), .razon = Mediana(razones)};
    std::cout << cabeza << "median floor " << m.piso << " s, median " << que << ' ' << m.trabajo << " s\n";
    ImprimirRazon(cabeza, m.razon, limite);
    return m;
}

} // namespace benchsupport
