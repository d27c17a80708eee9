#pragma once
#include <QFile>
#include <QPalette>
#include <QTemporaryDir>
#include <QWidget>

#include "ArchivoIniSuite.h"
#include "EstiloLiviano.h"
#include "IBarraComandos.h"

// A suite INI file of its own for each test, the style context of user JUAN
// on database PRUEBA, and the style number as at program start.
class IniSuitePrueba {
public:
    explicit IniSuitePrueba(const QString& usuario = QStringLiteral("juan"),
                            const QString& base = QStringLiteral("Prueba")) {
        m_ruta = m_carpeta.filePath(QStringLiteral("vxcfg00.ini"));
        EstablecerArchivoIniSuite(m_ruta);
        EstablecerOrigenContextoEstilo({[usuario] { return usuario; }, [base] { return base; }});
        EstablecerEstiloLivianoActual(0);
    }
    ~IniSuitePrueba() {
        EstablecerArchivoIniSuite({});
        EstablecerOrigenContextoEstilo({});
        EstablecerEstiloLivianoActual(0);
    }
    // Replaces the whole file (Windows line ends, as the suite writes it).
    void escribir(const QString& texto) {
        QFile f(m_ruta);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QString t = texto;
        t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        f.write(t.toLatin1());
    }
    // The three entries of the styling pass for JUAN on PRUEBA.
    void estilo(const QString& styles, const QString& font = QStringLiteral("Arial"),
                const QString& size = QStringLiteral("10")) {
        escribir(QStringLiteral("[JUAN_PRUEBAFont]\nFont=%1\n[JUAN_PRUEBAFontSize]\nFontSize=%2\n"
                                "[JUAN_PRUEBAStyles]\nStyles=%3\n")
                     .arg(font, size, styles));
    }
    QString ruta() const { return m_ruta; }

private:
    QTemporaryDir m_carpeta;
    QString m_ruta;
};

inline QRgb Color(const QWidget* w, QPalette::ColorRole rol) {
    return w->palette().color(QPalette::Active, rol).rgb();
}

inline QRgb Hex(const char* texto) { return QColor(QLatin1String(texto)).rgb(); }

// A hosted command toolbar that records what the styling pass asks of it.
class BarraDePrueba : public QWidget, public IBarraComandos {
public:
    using QWidget::QWidget;
    int Theme() const override { return estilo; }
    void setTheme(int valor) override { llamadas.append(QStringLiteral("Theme=%1").arg(valor)); }
    void ApplyColorStyle(int nStyle) override {
        llamadas.append(QStringLiteral("ApplyColorStyle(%1)").arg(nStyle));
        estilo = nStyle;
    }
    QStringList llamadas;
    int estilo = 0;
};
