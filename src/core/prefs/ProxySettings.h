#pragma once

#include <QString>

class FileClass;

// The pool's internet connection: direct, or through an HTTP proxy.
struct ProxySettings {
    static inline const QString kMissingMessage = QStringLiteral("Internet Settings: Missing Field.");
    static inline const QString kMissingExplanation =
        QStringLiteral("All required fields must be filled in.");
    static inline const QString kPortExplanation =
        QStringLiteral("The proxy port must be a number from 1 to 65535.");
    static inline const QString kPortMessage = QStringLiteral("Internet Settings: Incorrect Port.");

    int type = 0; // 0 direct, 1 through the proxy
    QString address;
    QString port; // as typed

    // The stored settings (a missing type reads as direct).
    static ProxySettings load(const FileClass &store);
    // Whether the manager has chosen a connection yet.
    static bool chosen(const FileClass &store);
    // The message and explanation of the first check that fails, empty when
    // the settings can be stored: with the proxy, an address that is more than
    // blanks and a port of 1 to 65535.
    QPair<QString, QString> validate() const;
    // Writes the three keys (the address without blanks and control
    // characters, the port as a number) without checking.
    void store(FileClass &store) const;
};
