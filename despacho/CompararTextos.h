#pragma once
#include <QString>
#include <initializer_list>

// Voucher types, keys and destination words compare without regard to case.
inline bool EsTexto(const QString& valor, const char* texto) {
    return valor.compare(QLatin1String(texto), Qt::CaseInsensitive) == 0;
}

inline bool EsUnoDe(const QString& valor, std::initializer_list<const char*> textos) {
    for (const char* t : textos)
        if (EsTexto(valor, t)) return true;
    return false;
}
