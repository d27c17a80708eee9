#include "FormulasReporte.h"

#include <QDate>
#include <QRegularExpression>

QString ClavePlantilla(const QString& nombre) {
    return nombre.simplified().toUpper().replace(u' ', u'_');
}

bool LeerFormula(const QString& texto, FormulaNombrada* formula, QString* error) {
    if (error) error->clear();
    const QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    const auto fallar = [&](const QString& detalle) {
        if (error) *error = QStringLiteral("La fórmula «%1» no se puede usar: %2.").arg(t, detalle);
        return false;
    };
    const int igual = t.indexOf(u'=');
    if (igual < 0) return fallar(QStringLiteral("falta el signo ="));
    const QString nombre = t.left(igual).trimmed();
    static const QRegularExpression reNombre(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_ ]*")));
    if (!reNombre.match(nombre).hasMatch()) return fallar(QStringLiteral("el nombre de la fórmula no es válido"));
    const QString valor = t.mid(igual + 1).trimmed();

    QString resultado;
    static const QRegularExpression reFecha(
        QRegularExpression::anchoredPattern(QStringLiteral("Date\\s*\\(\\s*(\\d{1,4})\\s*,\\s*(\\d{1,2})\\s*,\\s*(\\d{1,2})\\s*\\)")),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression reNumero(QRegularExpression::anchoredPattern(QStringLiteral("-?\\d+([.,]\\d+)?")));
    if (valor.size() >= 2 && (valor.front() == u'\'' || valor.front() == u'"') && valor.back() == valor.front()) {
        resultado = valor.mid(1, valor.size() - 2);
    } else if (const auto m = reFecha.match(valor); m.hasMatch()) {
        const QDate dia(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!dia.isValid()) return fallar(QStringLiteral("la fecha no existe"));
        resultado = dia.toString(QStringLiteral("dd/MM/yyyy"));
    } else if (reNumero.match(valor).hasMatch()) {
        resultado = valor;
    } else {
        return fallar(QStringLiteral("el valor va entre comillas, o es un número o Date(año, mes, día)"));
    }
    if (formula) {
        formula->nombre = nombre;
        formula->clave = ClavePlantilla(nombre);
        formula->valor = resultado;
    }
    return true;
}

bool LeerFormulas(const QStringList& textos, QList<FormulaNombrada>* formulas, QString* error) {
    for (const QString& texto : textos) {
        FormulaNombrada f;
        QString e;
        if (!LeerFormula(texto, &f, &e)) {
            if (e.isEmpty()) continue;
            if (error) *error = e;
            return false;
        }
        bool reemplazada = false;
        for (auto& anterior : *formulas) {
            if (anterior.clave == f.clave) {
                anterior = f;
                reemplazada = true;
                break;
            }
        }
        if (!reemplazada) formulas->append(f);
    }
    return true;
}
