/*
 * Reads local time through one replaceable process-wide function and falls back to the system
 * clock while that function is empty.
 */
#include "Reloj.h"

#include <ctime>

namespace {
std::function<QDateTime()> g_reloj;
}

QDateTime AhoraLocal() { return g_reloj ? g_reloj() : QDateTime::currentDateTime(); }
void EstablecerReloj(std::function<QDateTime()> reloj) { g_reloj = std::move(reloj); }

void FijarZonaHorariaDelSistema() {
    if (qEnvironmentVariableIsSet("TZ")) return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}
