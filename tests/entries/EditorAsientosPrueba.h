#pragma once
// The ledger editor as its window tests open it: the demo database as the
// main connection, prompts scripted; the window opened from the program
// (not a menu of its own) on the boxes a test fills, "Ejecutar", shown; a
// cell edited as a person types into it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <initializer_list>
#include <utility>

#include "ConexionPrincipal.h"
#include "FrmModificaAsientos.h"

namespace prueba {

class VentanaAsientos : public PrincipalDemo {
protected:
    using PrincipalDemo::PrincipalDemo;
};

// The editor `v` on the boxes `filtro` fills, its lines read and shown.
inline void AbrirEditor(FrmModificaAsientos& v,
                        std::initializer_list<std::pair<ModificaAsientos::Caja, QString>> filtro) {
    v.Logica().gLlamadoInterno = true;
    v.Cargar();
    for (const auto& [caja, texto] : filtro) v.Logica().setTexto(caja, texto);
    v.CmdEjecutar_Click();
    v.show();
}

// `texto` typed on the cell (`fila` of the editor's model, `col`): its first
// character opens the cell's box, the rest goes into it. Enter, an arrow
// or Esc is the test's.
inline void TeclearEnCelda(FrmModificaAsientos& v, int fila, int col, const QString& texto) {
    v.MSFlexGrid1->setCurrentIndex(v.Logica().Modelo().index(fila - 1, col));
    QTest::keyClicks(v.MSFlexGrid1, texto.left(1));
    ASSERT_TRUE(v.TxtEdit->isVisible());
    QTest::keyClicks(v.TxtEdit, texto.mid(1));
}

// The editor's first line on `cuenta` whose account cell takes typing; -1
// when none.
inline int LineaEditableDeCuenta(const ModeloAsientos& m, const QString& cuenta) {
    for (int r = 1; r < m.Filas(); ++r)
        if (m.Fila(r).tipo == FilaAsiento::Tipo::Linea && m.Texto(r, 1) == cuenta && m.Editable(r, 1)) return r;
    return -1;
}

}  // namespace prueba
