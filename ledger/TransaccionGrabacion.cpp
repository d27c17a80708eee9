#include "TransaccionGrabacion.h"

TransaccionGrabacion::TransaccionGrabacion(clsConexionBD& cn, const QString& bloqueo) : m_cn(cn), m_tx(cn) {
    if (m_tx.Vigente() && !m_cn.EjecutarSQL(bloqueo)) m_tx.Deshacer();
}

bool TransaccionGrabacion::Ejecutar(const QString& sentencia) { return m_tx.Vigente() && m_cn.EjecutarSQL(sentencia); }
