/*
 * Answers whether xdg-mime names a default program for a type, running the query as a child
 * process unless a replacement query has been set.
 */
#include "ProgramaEscritorio.h"

#include <QProcess>

namespace ProgramaEscritorio {

namespace {
Consulta& consultaDada() {
    static Consulta c;
    return c;
}
}  // namespace

Respuesta Consultar(const QString& tipo, int esperaMs) {
    QProcess consulta;
    consulta.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), tipo});
    if (!consulta.waitForStarted()) return Respuesta::SinConsulta;
    if (!consulta.waitForFinished(esperaMs)) {
        // After the kill, the child is waited for so that it has ended before the QProcess is
        // destroyed.
        consulta.kill();
        consulta.waitForFinished();
        return Respuesta::SinRespuesta;
    }
    return consulta.readAllStandardOutput().trimmed().isEmpty() ? Respuesta::NoHay : Respuesta::Hay;
}

Respuesta Para(const QString& tipo) { return consultaDada() ? consultaDada()(tipo) : Consultar(tipo); }

void Establecer(Consulta consulta) { consultaDada() = std::move(consulta); }

}  // namespace ProgramaEscritorio
