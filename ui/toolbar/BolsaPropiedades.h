#pragma once
#include <QString>
#include <QtGlobal>
#include <variant>
#include <vector>

// The saved state a hosting window keeps for a hosted control: typed values
// under keys compared without regard to case. A writer that gives a default
// stores nothing when the value equals it; a reader gets its own default for a
// missing entry or for one whose type cannot become the type asked for.
class BolsaPropiedades {
public:
    using Valor = std::variant<bool, qint16, float, qint32, QString>;

    void Escribir(const QString& clave, const Valor& valor);
    void Escribir(const QString& clave, const Valor& valor, const Valor& porDefecto);

    bool LeerBool(const QString& clave, bool porDefecto) const;
    qint16 LeerEntero16(const QString& clave, qint16 porDefecto) const;
    float LeerSimple(const QString& clave, float porDefecto) const;
    qint32 LeerEntero32(const QString& clave, qint32 porDefecto) const;
    QString LeerTexto(const QString& clave, const QString& porDefecto) const;

    bool Contiene(const QString& clave) const { return buscar(clave) != nullptr; }
    const Valor* Entrada(const QString& clave) const { return buscar(clave); }
    // Keys in the order they were first written.
    QStringList Claves() const;
    int Cantidad() const { return int(m_entradas.size()); }

private:
    struct Entrada_ {
        QString clave;
        Valor valor;
    };
    const Valor* buscar(const QString& clave) const;
    void quitar(const QString& clave);
    std::vector<Entrada_> m_entradas;
};
