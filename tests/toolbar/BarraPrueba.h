#pragma once
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <optional>

#include "ArchivoIniSuite.h"
#include "IVistaUtilVur.h"
#include "LineaComando.h"
#include "ModeloUtilVur.h"

// The environment a toolbar reads its style from, fixed for one test: user
// JUAN on computer CAJA01, no database named anywhere, an empty command line,
// a suite INI file of the test's own and an empty install folder.
class EntornoBarra {
public:
    EntornoBarra() {
        for (const char* v : {"USERNAME", "USER", "LOGNAME", "COMPUTERNAME", "ZKR_DBNAME", "GDBNAME", "DBNAME"}) {
            m_guardadas[v] = qEnvironmentVariableIsSet(v) ? std::optional<QByteArray>(qgetenv(v)) : std::nullopt;
            qunsetenv(v);
        }
        qputenv("USERNAME", "juan");
        qputenv("USER", "juan");
        qputenv("COMPUTERNAME", "caja01");
        m_ini = m_carpeta.filePath(QStringLiteral("vxcfg00.ini"));
        EstablecerArchivoIniSuite(m_ini);
        EstablecerLineaComando(QString());
        QDir(m_carpeta.path()).mkpath(QStringLiteral("modulo"));
        ModeloUtilVur::EstablecerCarpetaModulo(m_carpeta.filePath(QStringLiteral("modulo")));
    }
    ~EntornoBarra() {
        for (const auto& [v, valor] : m_guardadas) {
            if (valor) qputenv(v.c_str(), *valor);
            else qunsetenv(v.c_str());
        }
        EstablecerArchivoIniSuite({});
        EstablecerLineaComando(std::nullopt);
        ModeloUtilVur::EstablecerCarpetaModulo({});
    }
    void ini(const QString& texto) {
        QFile f(m_ini);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QString t = texto;
        t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        f.write(t.toLatin1());
    }
    QString carpeta() const { return m_carpeta.path(); }

private:
    QTemporaryDir m_carpeta;
    QString m_ini;
    std::map<std::string, std::optional<QByteArray>> m_guardadas;
};

// Counts what the model asks of its view.
class VistaContadora : public IVistaUtilVur {
public:
    void Disponer() override { ++disposiciones; }
    void RefrescarItem(int i) override { refrescados.append(i); }
    void PropiedadCambiada(const QString& n) override { avisos.append(n); }
    void AvisarCheckClick(const QString& c, bool m) override { eventos.append(QStringLiteral("CheckClick(%1,%2)").arg(c).arg(m)); }
    void AvisarClick(const QString& t) override { eventos.append(QStringLiteral("click(%1)").arg(t)); }
    int disposiciones = 0;
    QList<int> refrescados;
    QStringList avisos;
    QStringList eventos;
};
