/*
 * Carries a failure as a number and a text, and also as a standard exception, so a handler for
 * std::exception still gets the message. The static factories build the usual cases for a throw
 * expression.
 */
#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

// A numbered run-time error raised to the caller, with the classic numbers
// and English texts (9 subscript out of range, 6 overflow, ...).
class RunTimeError : public std::exception {
public:
    RunTimeError(int number, const QString& description)
        : number_(number), description_(description), what_(description.toUtf8()) {}

    int Number() const { return number_; }
    const QString& Description() const { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

    // The factories return a braced pair, which needs the two-argument constructor to stay
    // non-explicit.
    static RunTimeError InvalidProcedureCall() { return {5, QStringLiteral("Invalid procedure call or argument")}; }
    static RunTimeError Overflow() { return {6, QStringLiteral("Overflow")}; }
    static RunTimeError SubscriptOutOfRange() { return {9, QStringLiteral("Subscript out of range")}; }
    static RunTimeError TypeMismatch() { return {13, QStringLiteral("Type mismatch")}; }
    static RunTimeError InvalidUseOfNull() { return {94, QStringLiteral("Invalid use of Null")}; }
    static RunTimeError ObjectRequired() { return {424, QStringLiteral("Object required")}; }
    static RunTimeError DuplicateKey() {
        return {457, QStringLiteral("This key is already associated with an element of this collection")};
    }

private:
    int number_;
    QString description_;
    // Holds the UTF-8 bytes that what() points into, so that pointer lasts only as long as this
    // object.
    QByteArray what_;
};
