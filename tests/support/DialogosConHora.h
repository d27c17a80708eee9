#pragma once
// A scripted prompt form that records each notice with the moment, on the
// test's own clock, it went up.
#include <QList>
#include <QString>

#include "Dialogos.h"

namespace prueba {

class DialogosConHora : public DialogosGuion {
public:
    explicit DialogosConHora(const qint64& ahora) : m_ahora(ahora) {}
    void MostrarAviso(const QString& texto, const QString& titulo) override {
        horas << m_ahora;
        DialogosGuion::MostrarAviso(texto, titulo);
    }
    QList<qint64> horas;
    QList<Mensaje> deTipo(const QString& tipo) const {
        QList<Mensaje> r;
        for (const Mensaje& m : mensajes)
            if (m.tipo == tipo) r << m;
        return r;
    }

private:
    const qint64& m_ahora;
};

}  // namespace prueba
