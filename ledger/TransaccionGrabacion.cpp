#include "TransaccionGrabacion.h"

#include "clsConexionBD.h"

TransaccionGrabacion::TransaccionGrabacion(clsConexionBD& cn, const QString& bloqueo) : m_cn(cn) {
    if (!m_cn.EjecutarSQL(QStringLiteral("BEGIN TRANSACTION"))) return;
    m_iniciada = true;
    if (!m_cn.EjecutarSQL(bloqueo)) Deshacer();
}

TransaccionGrabacion::~TransaccionGrabacion() {
    if (m_iniciada) Deshacer();
}

bool TransaccionGrabacion::Ejecutar(const QString& sentencia) { return m_iniciada && m_cn.EjecutarSQL(sentencia); }

bool TransaccionGrabacion::Confirmar() {
    if (!m_iniciada) return false;
    if (!m_cn.EjecutarSQL(QStringLiteral("COMMIT TRANSACTION"))) {
        Deshacer();
        return false;
    }
    m_iniciada = false;
    return true;
}

void TransaccionGrabacion::Deshacer() {
    if (!m_iniciada) return;
    const auto errores = m_cn.Errores();
    m_cn.EjecutarSQL(QStringLiteral("ROLLBACK TRANSACTION"));
    m_cn.LimpiarErrores();
    for (const ErrorInfo& e : errores) m_cn.AgregarError(e);
    m_iniciada = false;
}
