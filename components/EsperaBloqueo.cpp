#include "EsperaBloqueo.h"

#include <QSqlQuery>

#include "clsConexionBD.h"

namespace {
// The engine's own statement for the wait; a negative wait gives back the
// connection's.
void establecer(clsConexionBD& cn, int milisegundos) {
    if (!cn.BaseDatos().isOpen()) return;
    if (milisegundos < 0 && cn.EsSqlite()) milisegundos = qMax(1, cn.CommandTimeout) * 1000;
    const QString sql = cn.EsSqlite() ? QStringLiteral("PRAGMA busy_timeout = %1") : QStringLiteral("SET LOCK_TIMEOUT %1");
    QSqlQuery q(cn.BaseDatos());
    q.exec(sql.arg(milisegundos));
}
}  // namespace

EsperaBloqueo::EsperaBloqueo(clsConexionBD& cn, int milisegundos) : m_cn(cn) { establecer(m_cn, milisegundos); }

EsperaBloqueo::~EsperaBloqueo() { establecer(m_cn, -1); }
