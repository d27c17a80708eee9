/*
 * Stores and reads typed values in one vector, searched from the front with case-insensitive keys.
 * Writers replace an entry in place or append one, so a key stays unique and keeps its first
 * position and spelling. Readers look the entry up, then try to convert it: numbers pass through
 * numero or entero, while bool and text must match their type exactly.
 */
#include "BolsaPropiedades.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace {
// A number of any of the three numeric types, as a double.
std::optional<double> numero(const BolsaPropiedades::Valor& v) {
    // A bool or a text yields nothing, so a stored true read through LeerEntero16 gives the
    // caller's default, not 1.
    if (const auto* p = std::get_if<qint16>(&v)) return *p;
    if (const auto* p = std::get_if<qint32>(&v)) return *p;
    if (const auto* p = std::get_if<float>(&v)) return *p;
    return std::nullopt;
}

// A whole number within [minimo, maximo], halves to the even neighbour.
std::optional<qint64> entero(const BolsaPropiedades::Valor& v, double minimo, double maximo) {
    const auto n = numero(v);
    // NaN would slip past both range comparisons below and reach the cast, so it is refused here.
    if (!n || !std::isfinite(*n)) return std::nullopt;
    // 2.5 becomes 2 and 3.5 becomes 4. The range is tested after rounding: for qint16, 32767.5
    // becomes 32768 and is refused.
    const double r = std::nearbyint(*n);  // the default rounding mode goes to even
    if (r < minimo || r > maximo) return std::nullopt;
    return qint64(r);
}
}  // namespace

// The pointer leads into m_entradas, so it must not be kept across a write or a removal.
const BolsaPropiedades::Valor* BolsaPropiedades::buscar(const QString& clave) const {
    for (const Entrada_& e : m_entradas)
        if (e.clave.compare(clave, Qt::CaseInsensitive) == 0) return &e.valor;
    return nullptr;
}

void BolsaPropiedades::quitar(const QString& clave) {
    std::erase_if(m_entradas, [&](const Entrada_& e) { return e.clave.compare(clave, Qt::CaseInsensitive) == 0; });
}

void BolsaPropiedades::Escribir(const QString& clave, const Valor& valor) {
    for (Entrada_& e : m_entradas) {
        if (e.clave.compare(clave, Qt::CaseInsensitive) == 0) {
            e.valor = valor;
            return;
        }
    }
    m_entradas.push_back({clave, valor});
}

void BolsaPropiedades::Escribir(const QString& clave, const Valor& valor, const Valor& porDefecto) {
    // Variants are equal only when type and value both match: qint16 5 against a qint32 default of
    // 5 is stored. An equal value also removes what an earlier write left.
    if (valor == porDefecto) {
        quitar(clave);
        return;
    }
    Escribir(clave, valor);
}

QStringList BolsaPropiedades::Claves() const {
    QStringList claves;
    for (const Entrada_& e : m_entradas) claves << e.clave;
    return claves;
}

bool BolsaPropiedades::LeerBool(const QString& clave, bool porDefecto) const {
    const Valor* v = buscar(clave);
    if (!v) return porDefecto;
    if (const auto* b = std::get_if<bool>(v)) return *b;
    return porDefecto;
}

qint16 BolsaPropiedades::LeerEntero16(const QString& clave, qint16 porDefecto) const {
    const Valor* v = buscar(clave);
    if (!v) return porDefecto;
    const auto n = entero(*v, -32768.0, 32767.0);
    return n ? qint16(*n) : porDefecto;
}

qint32 BolsaPropiedades::LeerEntero32(const QString& clave, qint32 porDefecto) const {
    const Valor* v = buscar(clave);
    if (!v) return porDefecto;
    const auto n = entero(*v, -2147483648.0, 2147483647.0);
    return n ? qint32(*n) : porDefecto;
}

float BolsaPropiedades::LeerSimple(const QString& clave, float porDefecto) const {
    const Valor* v = buscar(clave);
    if (!v) return porDefecto;
    const auto n = numero(*v);
    return n ? float(*n) : porDefecto;
}

QString BolsaPropiedades::LeerTexto(const QString& clave, const QString& porDefecto) const {
    const Valor* v = buscar(clave);
    if (!v) return porDefecto;
    if (const auto* t = std::get_if<QString>(v)) return *t;
    return porDefecto;
}
