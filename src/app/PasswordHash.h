// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

/// A salted, slow hash of the installation's advanced-mode word, kept as
/// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" so that the word itself
/// is never stored.
class PasswordHash
{
public:
    static constexpr int DefaultIterations = 120000;
    /// Stored values asking for more are refused rather than stalling start-up.
    static constexpr int MaxIterations = 5000000;
    static constexpr int SaltBytes = 16;
    static constexpr int HashBytes = 32;

    /// PBKDF2 with HMAC-SHA256.
    static QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                                   int keyBytes);

    /// A new stored form of word with a random salt.
    static QString create(const QString &word, int iterations = DefaultIterations);

    /// True only when stored is a well-formed hash of exactly word (case-sensitive).
    /// An empty word or a malformed stored value never matches.
    static bool matches(const QString &word, const QString &stored);

    /// Comparison whose time does not depend on where the arrays differ.
    static bool constantTimeEquals(const QByteArray &a, const QByteArray &b);
};
