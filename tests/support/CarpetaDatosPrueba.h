#pragma once
#include <QByteArray>
#include <QString>

namespace prueba {

// Points the data folder (CIERRECAJA_HOME) at another folder for the life of
// a scope: another installation, with its own key file or none.
class OtraCarpetaDatos {
public:
    explicit OtraCarpetaDatos(const QString& carpeta) : m_anterior(qgetenv("CIERRECAJA_HOME")) {
        qputenv("CIERRECAJA_HOME", carpeta.toLocal8Bit());
    }
    ~OtraCarpetaDatos() { qputenv("CIERRECAJA_HOME", m_anterior); }
    OtraCarpetaDatos(const OtraCarpetaDatos&) = delete;
    OtraCarpetaDatos& operator=(const OtraCarpetaDatos&) = delete;

private:
    QByteArray m_anterior;
};

}  // namespace prueba
