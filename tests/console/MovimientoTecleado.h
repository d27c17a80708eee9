#pragma once
// "Ajuste de Caja" as a cashier works it: the account typed, the amount
// typed, F2, Esc. What the window showed on the way is kept.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "BusquedaCodigo.h"
#include "FrmSalidaCaja.h"

namespace prueba {

struct MovimientoTecleado {
    QString rotulo;  // the amount's label once the account is typed
    QString numero;  // the number the window gave the movement
};

inline void TeclearMovimiento(FrmSalidaCaja& v, const char* cuenta, const char* importe, MovimientoTecleado& visto) {
    SalidaCaja& s = v.Logica();
    v.show();
    QApplication::setActiveWindow(&v);
    auto* campoCuenta = qobject_cast<QLineEdit*>(s.Campo("Cuenta"));
    campoCuenta->setFocus();
    campoCuenta->selectAll();
    QTest::keyClicks(campoCuenta, cuenta);
    QTest::keyClick(campoCuenta, Qt::Key_Return);
    v.BusquedaCodigo1->hide();
    visto.rotulo = v.lblMoneda->text();
    auto* campoImporte = qobject_cast<QLineEdit*>(s.Campo("Importe"));
    campoImporte->setFocus();
    campoImporte->selectAll();
    QTest::keyClicks(campoImporte, importe);
    QTest::keyClick(campoImporte, Qt::Key_Return);
    visto.numero = SalidaCaja::Texto(s.Campo("NUMERO"));
    QTest::keyClick(campoImporte, Qt::Key_F2);
    QTest::keyClick(campoImporte, Qt::Key_Escape);
    v.hide();
}

}  // namespace prueba
