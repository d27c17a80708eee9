#include "EscrituraPagina.h"

#include <QFile>

#include "ArchivoEntero.h"

namespace {
// The buffer is opened before the writer takes it: the writer writes into an
// open device only.
std::unique_ptr<QBuffer> memoriaAbierta(QByteArray& pagina) {
    auto b = std::make_unique<QBuffer>(&pagina);
    b->open(QIODevice::WriteOnly);
    return b;
}
}  // namespace

EscrituraPagina::EscrituraPagina(clsConexionBD& cn, int& consultas, qint64& nanos)
    : m_memoria(memoriaAbierta(m_pagina)), cn(cn), arc(m_memoria.get()), m_consultas(consultas), m_nanos(nanos) {}

bool EscrituraPagina::cerrar(const QString& archivo) {
    arc.Cerrar();
    m_memoria->close();
    for (;;) {
        QString causa;
        if (EscribirArchivoEntero(archivo, m_pagina, &causa)) return true;
        const int r = clsFunciones::MensajeError(ErrorInformeNoEscrito(archivo, causa), 18, PaginaVisor::kRutina);
        if (r != PaginaVisor::kReintentar) break;
    }
    // An earlier page under this name belongs to another voucher.
    QFile::remove(archivo);
    return false;
}
