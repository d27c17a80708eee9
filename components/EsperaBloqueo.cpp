#include "EsperaBloqueo.h"

#include "clsConexionBD.h"

EsperaBloqueo::EsperaBloqueo(clsConexionBD& cn, int milisegundos) : m_cn(cn) { m_cn.FijarEsperaBloqueo(milisegundos); }

// A negative wait gives back the connection's own, the command time-out.
EsperaBloqueo::~EsperaBloqueo() { m_cn.FijarEsperaBloqueo(-1); }
