#pragma once
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>
#include <optional>

#include "BaseTemporal.h"
#include "DatosDemo.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "TiendaPelada.h"

// A scratch database with the demo shop's day, generated with fixed options
// (so the hand-computed totals below do not move when the defaults do), or
// a bare shop made without the demo where a test asks for one (ConDemo), the
// main connection open on it, CAJERO1 signed on and a scripted dialog set.
class DiaDemoPrueba : public ::testing::Test {
protected:
    static inline const QString kFecha = QStringLiteral("12/12/2026");
    static inline const QDate kDia{2026, 12, 12};
    static inline const QString kFechaAnterior = QStringLiteral("11/12/2026");

    static DatosDemo::Opciones Opciones() {
        DatosDemo::Opciones o;
        o.semilla = 20261213;
        o.fecha = QDate(2026, 12, 12);
        o.cajas = 3;
        o.comprobantes = 36;
        return o;
    }

    void SetUp() override {
        ReiniciarEstado();
        base = std::make_unique<BaseTemporal>(false);
        if (ConDemo()) {
            ASSERT_TRUE(DatosDemo::Cargar(base->cn(), Opciones())) << base->cn().UltimoError().descripcion.toStdString();
        } else {
            prueba::CargarTiendaPelada(*base);
        }
        clsConexionBD& cn = gConexion();
        cn.ServidorConexion = QStringLiteral("SQLITE");
        cn.BaseConexion = base->ruta();
        ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false));
        Estado().gUsuario = QStringLiteral("CAJERO1");
        Estado().gUNegocio = QStringLiteral("   1");
    }

    // The demo's day (true) or the bare shop (false).
    virtual bool ConDemo() const { return true; }

    void TearDown() override {
        gConexion().Cerrar();
        ReiniciarEstado();
    }

    // Runs SQLite text on the scratch database's own connection.
    void ejecutar(const QString& sql) {
        QSqlQuery q(base->cn().BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " [" << sql.toStdString() << "]";
    }
    QVariant valor(const QString& sql) { return base->valor(sql); }
    // An amount as text with two decimals, the way the fixtures write it.
    static QString c2(double importe) { return QString::number(importe, 'f', 2); }
    // An amount that may not have been read: "no leído" then.
    static QString c2(const std::optional<double>& importe) {
        return importe ? c2(*importe) : QStringLiteral("no leído");
    }

    std::unique_ptr<BaseTemporal> base;
    GuionDialogos dialogos;
};
